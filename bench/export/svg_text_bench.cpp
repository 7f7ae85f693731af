// Speed and memory of the SVG text of an equation (Release tree). Target: the SVG text of a laid-out 20,000-node
// equation at >= 3 MB/s, and 200,000 nodes in <= 12 x that time. Each iteration times the whole writer (the two
// layouts at the export zoom and back included); "bytes_per_second" is the text size over that time, "peak_mb" the
// writer's peak heap beyond what was live before.
// QX_BENCH_SMOKE=1 shrinks the equations for the smoke run.
#include <benchmark/benchmark.h>

#include <string>

#include "../../tests/elements/layout_fixture.h"
#include "export/svg/svg_writer.h"
#include "support/bench_util.h"
#include "support/counting_heap.h"
#include "support/node_count.h"

namespace {

void BM_SvgText(benchmark::State& state) {
    qxtest::Generator gen(4242, qxtest::Generator::kIntegralOperatorArrowTemplates |
                                    qxtest::Generator::kFenceRootDivisionBarMatrixTemplates);
    gen.UseTemplates(2, 8);
    ceqn eq;
    const auto nodes = static_cast<uint32_t>(state.range(0));
    eq.SetRoot(gen.Equation(qxbench::Smoke() ? nodes / 10 : nodes));
    eq.ForceLayoutBox(eq.root);
    const std::string data = "QXF.0123456789.qxf";
    {
        std::string warm;
        svg_write_equation(&eq, data, warm);  // the glyph caches
    }
    size_t textBytes = 0;
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = heap::Live();
        heap::ResetPeak();
        std::string text;
        if (!svg_write_equation(&eq, data, text) || text.empty()) {
            state.SkipWithError("the SVG text was not written");
            break;
        }
        peak = heap::Peak() - before;
        textBytes = text.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(textBytes));
    state.counters["nodes"] = qxbench::CountNodes(eq.root);
    state.counters["text_bytes"] = static_cast<double>(textBytes);
    state.counters["peak_mb"] = static_cast<double>(peak) / 1048576.0;
}
BENCHMARK(BM_SvgText)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
