// Speed of the layout walk on the real font service (after one warm-up layout). Targets (Release tree): a full
// layout (ForceLayoutBox) of a generated 20,000-node equation <= 10 ms; an incremental relayout after one
// character is linked mid-row in a 5,000-node equation (clear 0x8000 on the tree, MarkDirtyUp, LayoutBox)
// <= 1 ms. The counter "nodes" gives the node count. QX_BENCH_SMOKE=1 shrinks the sizes for the smoke run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "../../tests/elements/layout_fixture.h"

namespace {

bool Smoke() {
    const char* v = std::getenv("QX_BENCH_SMOKE");
    return v != nullptr && v[0] == '1';
}

uint32_t CountNodes(const ceq* n) {
    uint32_t k = 0;
    for (; n != nullptr; n = n->next) {
        k += 1 + CountNodes(n->firstChild);
    }
    return k;
}

void BM_FullLayout(benchmark::State& state) {
    const uint32_t target = Smoke() ? 2000 : 20000;
    ceqn eq;
    qxtest::Generator gen(12345);
    eq.SetRoot(gen.Equation(target));
    eq.ForceLayoutBox(eq.root);  // warm the font caches
    for (auto _ : state) {
        eq.ForceLayoutBox(eq.root);
        benchmark::DoNotOptimize(eq.root->box.right);
    }
    state.counters["nodes"] = CountNodes(eq.root);
}
BENCHMARK(BM_FullLayout)->Unit(benchmark::kMillisecond);

void BM_IncrementalInsert(benchmark::State& state) {
    const uint32_t target = Smoke() ? 500 : 5000;
    ceqn eq;
    qxtest::Generator gen(777);
    eq.SetRoot(gen.Equation(target));
    eq.ForceLayoutBox(eq.root);
    eq.paintedZoom = eq.zoom;
    std::vector<ceq*> rows;
    qxtest::Generator::Boxes(eq.root, rows);
    std::vector<ceq*> anchors;
    for (ceq* r : rows) {
        const uint32_t n = qxtest::Generator::CountChildren(r);
        if (n >= 2) {
            anchors.push_back(qxtest::Child(r, static_cast<int>(n / 2)));
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        ceq* anchor = anchors[i++ % anchors.size()];
        ceq* c = qxtest::Char('7');
        ceq::InsertListAfter(anchor, c);
        ceqn::SetFlagsRecursive(eq.root, ceq::kFlagPaintValid, false);
        ceq::MarkDirtyUp(c, &eq);
        eq.LayoutBox(eq.root);
        state.PauseTiming();
        ceq* next = c->next != nullptr ? c->next : anchor;
        ceq::Delete(c);
        ceq::MarkDirtyUp(next, &eq);
        eq.LayoutBox(eq.root);
        state.ResumeTiming();
    }
    state.counters["nodes"] = CountNodes(eq.root);
}
BENCHMARK(BM_IncrementalInsert)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
