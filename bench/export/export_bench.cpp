// Speed of the vector exports' front end (Release tree). Targets: collecting the draw items of a laid-out
// 20,000-node equation (text, scripts, fractions, fences and the generator's other templates) <= 5 ms, and of a
// row of 20,000 equal characters (one long chain) <= 5 ms; each iteration also frees the items. The first scan of
// the PostScript name resolver is timed once, with the number of font files it read ("files") and the faces found.
// QX_BENCH_SMOKE=1 shrinks the sizes for the smoke run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../../tests/elements/layout_fixture.h"
#include "export/eps_pdf/epsf_fontname.h"
#include "export/eps_pdf/epsf_items.h"
#include "support/bench_util.h"
#include "support/node_count.h"

namespace {

using qxbench::CountNodes;
using qxbench::Smoke;

// Lays the equation out at the export zoom and publishes it, as the front end does, then times the collection.
void CollectLoop(benchmark::State& state, ceqn& eq) {
    eq.zoom = epsf_export_scope::kExportZoom;
    eq.ForceLayoutBox(eq.root);
    epsf_state().equation = &eq;
    size_t items = 0;
    for (auto _ : state) {
        epsf_items tree(epsf_compare_items, epsf_free_items);
        const bool ok = epsf_collect_items(tree, eq.root, eq.root->box);
        benchmark::DoNotOptimize(ok);
        items = tree.GetCount();
    }
    epsf_state().equation = nullptr;
    state.counters["nodes"] = CountNodes(eq.root);
    state.counters["chains"] = static_cast<double>(items);
}

void BM_CollectGenerated(benchmark::State& state) {
    qxtest::Generator gen(4242, qxtest::Generator::kIntegralOperatorArrowTemplates |
                                    qxtest::Generator::kFenceRootDivisionBarMatrixTemplates);
    gen.UseTemplates(2, 8);
    ceqn eq;
    eq.SetRoot(gen.Equation(Smoke() ? 2000 : 20000));
    CollectLoop(state, eq);
}
BENCHMARK(BM_CollectGenerated)->Unit(benchmark::kMillisecond);

void BM_CollectEqualRow(benchmark::State& state) {
    const uint32_t count = Smoke() ? 2000 : 20000;
    ceq* root = qxtest::Box();
    ceq* last = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        ceq* c = qxtest::Char('a');
        if (last == nullptr) {
            ceq::SetChildren(root, c);
        } else {
            ceq::InsertListAfter(last, c);
        }
        last = c;
    }
    ceqn eq;
    eq.SetRoot(root);
    CollectLoop(state, eq);
}
BENCHMARK(BM_CollectEqualRow)->Unit(benchmark::kMillisecond);

void BM_ResolverFirstScan(benchmark::State& state) {
    for (auto _ : state) {
        cepsf_fontname names;
        mystring out;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(names.Find("Times New Roman", 0, out));
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        state.counters["files"] = names.GetScannedFileCount();
        state.counters["faces"] = names.GetFaceCount();
    }
}
BENCHMARK(BM_ResolverFirstScan)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
