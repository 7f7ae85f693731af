// Speed of the layout walk on the real font service (after one warm-up layout). Targets (Release tree): a full
// layout (ForceLayoutBox) of a generated 20,000-node equation <= 10 ms; an incremental relayout after one
// character is linked mid-row in a 5,000-node equation (clear 0x8000 on the tree, MarkDirtyUp, LayoutBox)
// <= 1 ms; both also with a third of the nodes inside templates nested up to 8 deep (argument 2) and with close to
// half (argument 6); the counter "in_templates" gives how many. The counter "nodes" gives the node count.
// QX_BENCH_SMOKE=1 shrinks the sizes for the smoke run.
// Templates: one character linked into the numerator of the innermost of 30 nested fractions, then MarkDirtyUp and
// LayoutBox, <= 0.3 ms; the counter "allocs" is the number of heap allocations of one such relayout and must be 0,
// as must that of a repeated full layout. Allocation counts read 0 in a sanitizer build.
// Matrix: a full layout of a 31 x 31 matrix of one-character cells <= 3 ms, with no allocation when repeated.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "../../tests/elements/layout_fixture.h"
#include "support/counting_heap.h"
#include "support/bench_util.h"
#include "support/node_count.h"
#include "templates/fraction.h"
#include "templates/matrix.h"

namespace {

using qxbench::CountNodes;
using qxbench::Smoke;

uint32_t NodesInTemplates(const ceq* n, bool inside) {
    uint32_t k = 0;
    for (; n != nullptr; n = n->next) {
        k += inside ? 1 : 0;
        k += NodesInTemplates(n->firstChild, inside || n->kind == ceq::kTemplate);
    }
    return k;
}

// The generator's equation, with `templatePercent` of the row elements templates nested up to 8 deep.
ceq* Generated(uint32_t seed, uint32_t nodes, uint32_t templatePercent) {
    qxtest::Generator gen(seed, qxtest::Generator::kIntegralOperatorArrowTemplates |
                                    qxtest::Generator::kFenceRootDivisionBarMatrixTemplates);
    gen.UseTemplates(templatePercent, 8);
    return gen.Equation(nodes);
}

void BM_FullLayout(benchmark::State& state) {
    const uint32_t target = Smoke() ? 2000 : 20000;
    ceqn eq;
    eq.SetRoot(Generated(12345, target, static_cast<uint32_t>(state.range(0))));
    eq.ForceLayoutBox(eq.root);  // warm the font caches
    for (auto _ : state) {
        eq.ForceLayoutBox(eq.root);
        benchmark::DoNotOptimize(eq.root->box.right);
    }
    state.counters["nodes"] = CountNodes(eq.root);
    state.counters["in_templates"] = NodesInTemplates(eq.root, false);
}
// Argument: percent of row elements that are fraction, script, limit, accent or box templates, beside the other
// families the generator always mixes in (0: those alone; 2: about a third of the nodes inside templates).
BENCHMARK(BM_FullLayout)->Arg(0)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_IncrementalInsert(benchmark::State& state) {
    const uint32_t target = Smoke() ? 500 : 5000;
    ceqn eq;
    eq.SetRoot(Generated(777, target, static_cast<uint32_t>(state.range(0))));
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
    state.counters["in_templates"] = NodesInTemplates(eq.root, false);
}
BENCHMARK(BM_IncrementalInsert)->Arg(0)->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);

// A row holding `depth` fractions, each in the numerator of the one before (after a letter); returns the row and
// the numerator of the innermost.
ceq* NestedFractions(uint32_t depth, ceq** innermost) {
    ceq* root = qxtest::Box(0);
    ceq* slot = root;
    for (uint32_t i = 0; i < depth; ++i) {
        ceq* f = ctempl_vertical_fraction::Create(23);
        qxtest::With(slot, {qxtest::Char('a'), f});
        qxtest::With(f->firstChild, {qxtest::Char('b')});  // denominator
        slot = f->firstChild->next;                         // numerator
    }
    qxtest::With(slot, {qxtest::Char('x')});
    *innermost = slot;
    return root;
}

void BM_NestedFractionInsert(benchmark::State& state) {
    ceqn eq;
    ceq* innermost = nullptr;
    eq.SetRoot(NestedFractions(30, &innermost));
    eq.ForceLayoutBox(eq.root);
    eq.paintedZoom = eq.zoom;
    // The same character is linked and unlinked again, so its face name is allocated once, not per relayout.
    ceq* c = qxtest::Char('7');
    size_t allocs = 0;
    size_t layouts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ceq::InsertListAfter(innermost->firstChild, c);
        ceqn::SetFlagsRecursive(c, 0xA000, false);
        const size_t before = heap::Count();
        state.ResumeTiming();
        ceq::MarkDirtyUp(c, &eq);
        eq.LayoutBox(eq.root);
        state.PauseTiming();
        allocs += heap::Count() - before;
        ++layouts;
        ceq::Unlink(c);
        ceq::MarkDirtyUp(innermost->firstChild, &eq);
        eq.LayoutBox(eq.root);
        state.ResumeTiming();
    }
    ceq::Delete(c);
    state.counters["nodes"] = CountNodes(eq.root);
    state.counters["allocs"] = layouts > 0 ? static_cast<double>(allocs) / static_cast<double>(layouts) : 0.0;
}
BENCHMARK(BM_NestedFractionInsert)->Unit(benchmark::kMicrosecond);

// A full relayout of the nested fractions, repeated: it allocates nothing.
void BM_NestedFractionFullLayout(benchmark::State& state) {
    ceqn eq;
    ceq* innermost = nullptr;
    eq.SetRoot(NestedFractions(30, &innermost));
    eq.ForceLayoutBox(eq.root);
    const size_t before = heap::Count();
    size_t layouts = 0;
    for (auto _ : state) {
        eq.ForceLayoutBox(eq.root);
        ++layouts;
    }
    state.counters["allocs"] =
        layouts > 0 ? static_cast<double>(heap::Count() - before) / static_cast<double>(layouts) : 0.0;
}
BENCHMARK(BM_NestedFractionFullLayout)->Unit(benchmark::kMicrosecond);

// A full layout of a 31 x 31 matrix of one-character cells (9 x 9 for the smoke run), repeated.
void BM_MatrixFullLayout(benchmark::State& state) {
    const uint32_t n = Smoke() ? 9 : 31;
    ceqn eq;
    ceq* m = ctempl_matrix::Create(n, n, 1, 0);
    uint32_t k = 0;
    for (ceq* col = m->firstChild; col != nullptr; col = col->next) {
        for (ceq* cell = col->firstChild; cell != nullptr; cell = cell->next) {
            qxtest::With(cell, {qxtest::Char(static_cast<unsigned char>('a' + (k++ % 26)))});
        }
    }
    eq.SetRoot(qxtest::With(qxtest::Box(0), {m}));
    eq.ForceLayoutBox(eq.root);
    const size_t before = heap::Count();
    size_t layouts = 0;
    for (auto _ : state) {
        eq.ForceLayoutBox(eq.root);
        benchmark::DoNotOptimize(eq.root->box.right);
        ++layouts;
    }
    state.counters["nodes"] = CountNodes(eq.root);
    state.counters["allocs"] =
        layouts > 0 ? static_cast<double>(heap::Count() - before) / static_cast<double>(layouts) : 0.0;
}
BENCHMARK(BM_MatrixFullLayout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
