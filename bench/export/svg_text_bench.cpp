// Speed and memory of the SVG text of an equation (Release tree). Target: the SVG text of a laid-out 20,000-node
// equation at >= 3 MB/s, and 200,000 nodes in <= 12 x that time. Each iteration times the whole writer (the two
// layouts at the export zoom and back included); "bytes_per_second" is the text size over that time, "peak_mb" the
// writer's peak heap beyond what was live before.
// BM_SvgOutlineOverText writes the same equation with glyph outlines (the default) and as text (outlines off) side by
// side, either the writer alone (second argument 0) or the whole document a save writes (1: the QXF text, its
// compression and the UTF-8 conversion included). Target: the outline form at most 1.25 x the text form.
// QX_BENCH_SMOKE=1 shrinks the equations for the smoke run.
#include <benchmark/benchmark.h>

#include <string>

#include "../../tests/elements/layout_fixture.h"
#include "export/svg/svg_file.h"
#include "export/svg/svg_writer.h"
#include "support/bench_util.h"
#include "support/counting_heap.h"
#include "support/node_count.h"
#include "support/svg_side_by_side.h"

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

void BM_SvgOutlineOverText(benchmark::State& state) {
    qxbench::UseProgramFonts();
    qxtest::Generator gen(4242, qxtest::Generator::kIntegralOperatorArrowTemplates |
                                    qxtest::Generator::kFenceRootDivisionBarMatrixTemplates);
    gen.UseTemplates(2, 8);
    ceqn eq;
    const auto nodes = static_cast<uint32_t>(state.range(0));
    eq.SetRoot(gen.Equation(qxbench::Smoke() ? nodes / 10 : nodes));
    eq.ForceLayoutBox(eq.root);
    const bool whole = state.range(1) != 0;
    const std::string data = "QXF.0123456789.qxf";
    std::string text;
    std::string error;
    const auto write = [&] {
        text.clear();
        const bool ok = whole ? svg_equation_document(&eq, text, error) : svg_write_equation(&eq, data, text);
        return ok && !text.empty();
    };
    for (const bool outlines : {false, true}) {  // the glyph caches of both forms
        const qxbench::SvgOutlines option(outlines);
        write();
    }
    qxbench::SvgOutlineOverText(state, write);
    state.counters["nodes"] = qxbench::CountNodes(eq.root);
}
BENCHMARK(BM_SvgOutlineOverText)
    ->ArgNames({"nodes", "whole"})
    ->ArgsProduct({{20000, 200000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
