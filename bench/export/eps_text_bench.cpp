// Speed and memory of the EPS text of an equation (Release tree). Target: the EPS text of a laid-out 20,000-node
// equation (text, scripts, fractions, fences and the generator's other templates) <= 40 ms beyond its two layouts
// (the export zoom and back), and a peak heap beyond what the layouts take <= 3 x the text size. Each iteration
// times the two layouts on their own and the whole writer, and reports the difference; "text_bytes" is the size
// of the full text, "peak_ratio" the writer's peak heap beyond the layouts' over that size, "items_ratio" the
// peak of the layout at the export zoom with the draw items alone over that size.
// QX_BENCH_SMOKE=1 shrinks the equation for the smoke run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../../tests/elements/layout_fixture.h"
#include "export/eps_pdf/epsf_writer.h"
#include "platform/messages.h"
#include "support/bench_util.h"
#include "support/counting_heap.h"
#include "support/node_count.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_EpsText(benchmark::State& state) {
    qxtest::Generator gen(4242, qxtest::Generator::kIntegralOperatorArrowTemplates |
                                    qxtest::Generator::kFenceRootDivisionBarMatrixTemplates);
    gen.UseTemplates(2, 8);
    ceqn eq;
    eq.SetRoot(gen.Equation(qxbench::Smoke() ? 2000 : 20000));
    eq.ForceLayoutBox(eq.root);
    ScriptedMessageSink sink;  // the unresolved-font warning of the generator's faces
    ScopedMessageSink useSink(sink);
    {
        mystring full;
        mystring body;
        epsf_write_equation(&eq, full, body);  // the resolver's first scan and the glyph caches
    }
    size_t textBytes = 0;
    double peakRatio = 0;
    double layoutMs = 0;
    for (auto _ : state) {
        const size_t before = heap::Live();
        heap::ResetPeak();
        const auto t0 = Clock::now();
        const uint32_t zoom = eq.zoom;
        eq.zoom = 3200;
        eq.ForceLayoutBox(eq.root);
        eq.zoom = zoom;
        eq.ForceLayoutBox(eq.root);
        const auto t1 = Clock::now();
        const size_t layoutPeak = heap::Peak() - before;

        mystring full;
        mystring body;
        heap::ResetPeak();
        const auto t2 = Clock::now();
        const bool ok = epsf_write_equation(&eq, full, body);
        const auto t3 = Clock::now();
        const size_t writePeak = heap::Peak() - before;
        if (!ok) {
            state.SkipWithError("the EPS text was not written");
            break;
        }
        textBytes = full.GetLength();
        const size_t beyond = writePeak > layoutPeak ? writePeak - layoutPeak : 0;
        peakRatio = textBytes == 0 ? 0 : static_cast<double>(beyond) / static_cast<double>(textBytes);
        layoutMs = Seconds(t0, t1) * 1000;
        state.SetIterationTime(std::max(0.0, Seconds(t2, t3) - Seconds(t0, t1)));
    }
    // What the draw items alone take (with the layout at the export zoom), against the same text size.
    double itemsRatio = 0;
    {
        const size_t before = heap::Live();
        heap::ResetPeak();
        epsf_export_scope scope(&eq);
        itemsRatio = textBytes == 0 ? 0 : static_cast<double>(heap::Peak() - before) / static_cast<double>(textBytes);
    }
    state.counters["items_ratio"] = itemsRatio;
    state.counters["nodes"] = qxbench::CountNodes(eq.root);
    state.counters["text_bytes"] = static_cast<double>(textBytes);
    state.counters["peak_ratio"] = peakRatio;
    state.counters["layouts_ms"] = layoutMs;
}
BENCHMARK(BM_EpsText)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
