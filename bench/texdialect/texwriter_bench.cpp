// Speed and memory of the TeX-dialect writer: `tex_export` of one long equation of about 20,000 and 200,000 nodes
// (characters, fractions, scripts, sums, roots and matrices) whose top row carries long, overlapping runs of
// explicit attributes, so that the counting of shared attribute runs is measured. Counters: "nodes" in the tree,
// "text_KiB" written, "peak_heap_KiB" the heap the writer needs above what it started with (0 under
// AddressSanitizer) and "heap_per_text" that peak over the text's length. BM_TreeWalk times a bare walk over the
// same trees. QX_BENCH_SMOKE=1 shrinks the tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "model/ceq.h"
#include "model/ceqn.h"
#include "support/bench_util.h"
#include "support/counting_heap.h"
#include "texdialect/tex_actions.h"
#include "texdialect/tex_build.h"
#include "texdialect/tex_reader.h"
#include "texdialect/tex_writer.h"

namespace {

using qxbench::Smoke;

uint32_t CountNodes(const ceq* n) {
    uint32_t count = 0;
    for (; n != nullptr; n = n->next) {
        count += 1 + CountNodes(n->firstChild);
    }
    return count;
}

// A formula of `items` items in one row; a matrix every 40 items.
std::string Text(int items) {
    static const char* const kItems[] = {"abc+d",       "{x+1 \\over y}", "x_{i}^{2}", "\\sum_{k=1}^n {a_k b}",
                                         "\\sqrt{p q}", "\\alpha \\beta", "\\sin t",   "\\hat{z} f'"};
    std::string text = "$$";
    for (int i = 0; i < items; ++i) {
        text += (i % 40 == 39) ? "\\pmatrix{a&b\\cr c&d} " : kItems[i % 8];
        text += ' ';
    }
    return text + "$$";
}

// Overlapping runs of bold, script size and binary-operator class over the top row.
void MarkRuns(ceq* root) {
    uint32_t i = 0;
    for (ceq* n = root->firstChild; n != nullptr; n = n->next, ++i) {
        if ((i / 500) % 2 == 0) {
            n->flags |= ceq::kFlagOwnStyleBits;
            n->own.styleBits = 1;
        }
        if (((i + 250) / 700) % 2 == 0) {
            n->flags |= ceq::kFlagOwnSize;
            n->size = 1;
        }
        if ((i / 37) % 3 == 0) {
            n->flags |= ceq::kFlagOwnSpacingClass;
            n->spacingClass = 3;
        }
    }
}

// The equation of `items` items, sized and marked; null when the text was refused.
ceq* BuildTree(benchmark::State& state) {
    const int items = Smoke() ? 50 : static_cast<int>(state.range(0));
    const std::string source = Text(items);
    yy_input.Assign(source.data(), source.size());
    ceq* root = tex_import_tree();
    yy_clear_entries();
    if (root == nullptr) {
        state.SkipWithError("the source text was not accepted");
        return nullptr;
    }
    yy_set_size(0, root);
    MarkRuns(root);
    return root;
}

void BM_Export(benchmark::State& state) {
    ceq* root = BuildTree(state);
    if (root == nullptr) {
        return;
    }
    ceqn equation;
    equation.SetRoot(root);
    size_t textBytes = 0;
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = heap::Live();
        heap::ResetPeak();
        {
            mystring out;
            tex_export(out, &equation);
            textBytes = out.GetLength();
            peak = std::max(peak, heap::Peak() - before);
        }
    }
    state.counters["nodes"] = CountNodes(root);
    state.counters["text_KiB"] = static_cast<double>(textBytes) / 1024.0;
    state.counters["peak_heap_KiB"] = static_cast<double>(peak) / 1024.0;
    state.counters["heap_per_text"] = textBytes == 0 ? 0 : static_cast<double>(peak) / static_cast<double>(textBytes);
}
// About 20,000 and 200,000 nodes.
BENCHMARK(BM_Export)->Arg(3300)->Arg(33000)->Unit(benchmark::kMillisecond);

// The bare walk over the same trees, for comparison: how the time of visiting the nodes alone grows with the tree.
void BM_TreeWalk(benchmark::State& state) {
    ceq* root = BuildTree(state);
    if (root == nullptr) {
        return;
    }
    ceqn equation;
    equation.SetRoot(root);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountNodes(root));
    }
}
BENCHMARK(BM_TreeWalk)->Arg(3300)->Arg(33000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
