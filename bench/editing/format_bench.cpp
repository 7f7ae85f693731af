// Speed of the format commands with the real fonts on a 5,000-node equation of rows of characters, fractions and
// scripts. Targets (Release tree): Bold over Select All end to end (the snapshot, the change and the layout from
// the root) <= 15 ms and its Undo <= 15 ms; a style sheet installed with the relayout of every node <= 10 ms.
// The counter "nodes" gives the node count. QX_BENCH_SMOKE=1 shrinks the equation.
#include <benchmark/benchmark.h>

#include <memory>

#include "editing/caction_format.h"
#include "editing/ceqn_editor.h"
#include "support/bench_util.h"
#include "support/editing_equation.h"
#include "support/node_count.h"

namespace {

using qxbench::CountNodes;
using qxbench::Smoke;

std::unique_ptr<ceqn_editor> MakeEngine(uint32_t nodes) {
    auto engine = std::make_unique<ceqn_editor>();
    engine->ReplaceEquation(qxbench::MakeEditingEquation(nodes));
    return engine;
}

// Select All, then Bold: the entry point with its snapshot, the change of every node and the layout.
void BM_BoldSelectAll(benchmark::State& state) {
    auto engine = MakeEngine(Smoke() ? 500 : 5000);
    ceqn_editor& e = *engine;
    e.SelectAll();
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.DoFace(1, 1));
        state.PauseTiming();
        e.actionManager.Undo();
        e.actionManager.Reset();  // the command and its snapshot are freed outside the measurement
        state.ResumeTiming();
    }
    state.counters["nodes"] = CountNodes(e.GetRoot());
}
BENCHMARK(BM_BoldSelectAll)->Unit(benchmark::kMillisecond);

// The Undo of that Bold: the exchange with the snapshot and the layout.
void BM_UndoBoldSelectAll(benchmark::State& state) {
    auto engine = MakeEngine(Smoke() ? 500 : 5000);
    ceqn_editor& e = *engine;
    e.SelectAll();
    for (auto _ : state) {
        state.PauseTiming();
        e.DoFace(1, 1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(e.actionManager.Undo());
        state.PauseTiming();
        e.actionManager.Reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = CountNodes(e.GetRoot());
}
BENCHMARK(BM_UndoBoldSelectAll)->Unit(benchmark::kMillisecond);

// A style sheet with larger sizes and other spacing installed, every node laid out again.
void BM_DefineStyleSheet(benchmark::State& state) {
    auto engine = MakeEngine(Smoke() ? 500 : 5000);
    ceqn_editor& e = *engine;
    ceqn_style_sheet sheet = ceqn_style_sheet::From(e);
    for (cunit& u : sheet.sizes) {
        u.value *= 1.25f;
    }
    for (cunit& u : sheet.spacing) {
        u.value += 1.0f;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.DefineStyleSheet(sheet));
        state.PauseTiming();
        e.actionManager.Undo();
        e.actionManager.Reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = CountNodes(e.GetRoot());
}
BENCHMARK(BM_DefineStyleSheet)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
