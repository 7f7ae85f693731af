// Speed of Enter, the matrix row command and the nudges with the real fonts. Targets (Release tree): Enter in a
// one-line 5,000-node equation end to end (the split, the full relayout, the caret) <= 5 ms and its Undo <= 5 ms;
// one nudge step over Select All of 5,000 nodes <= 15 ms; Add Row on a 31 x 31 matrix <= 5 ms; bringing the
// register of nudged nodes in step with the tree <= 0.1 ms per edit at 5,000 nodes.
// The counter "nodes" gives the node count. QX_BENCH_SMOKE=1 shrinks the inputs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editing/ceqn_editor.h"
#include "foundation/myinputstream.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "support/bench_util.h"
#include "support/node_count.h"

namespace {

using qxbench::CountNodes;
using qxbench::Smoke;

ceq* Read(const std::string& content) {
    const std::string text = "\\INFORMATION\r{\r\\VERSION(5, 7, 0)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r" + content +
                             "\r}\r";
    ceqn_import_mgr reader(QxfBuiltInSettings());
    mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
    return reader.Import(&stream, 0);
}

// One root row of repeated groups: letters, digits, a fraction and a superscript, about 20 nodes a group.
std::unique_ptr<ceqn_editor> OneLine(uint32_t nodes) {
    std::string content = "\\B{";
    for (uint32_t made = 0; made < nodes; made += 20) {
        content += "\\C(ab+c2)\\T(6){\\B{\\C(xy1)}\\B{\\C(z-3)}\\V(23)}\\C(x)\\T(17){\\B{\\C(n2)}}";
    }
    content += "}";
    auto e = std::make_unique<ceqn_editor>();
    e->ReplaceEquation(Read(content));
    return e;
}

void CaretInTheMiddle(ceqn_editor& e) {
    ceq* root = e.GetRoot();
    ceq* at = root->firstChild;
    for (uint32_t i = ceq::CountSiblings(root->firstChild) / 2; i > 0 && at->next != nullptr; --i) {
        at = at->next;
    }
    e.DropSelection();
    e.currentBox = root;
    e.caretElement = at;
    e.actionManager.mergeOpen = 0;
}

void BM_Enter(benchmark::State& state) {
    auto e = OneLine(Smoke() ? 500 : 5000);
    CaretInTheMiddle(*e);
    for (auto _ : state) {
        e->actionManager.mergeOpen = 0;
        benchmark::DoNotOptimize(e->Return());
        state.PauseTiming();
        e->actionManager.Undo();
        state.ResumeTiming();
    }
    state.counters["nodes"] = CountNodes(e->GetRoot());
}
BENCHMARK(BM_Enter)->Unit(benchmark::kMillisecond);

void BM_EnterUndo(benchmark::State& state) {
    auto e = OneLine(Smoke() ? 500 : 5000);
    CaretInTheMiddle(*e);
    for (auto _ : state) {
        state.PauseTiming();
        e->actionManager.mergeOpen = 0;
        e->Return();
        state.ResumeTiming();
        benchmark::DoNotOptimize(e->actionManager.Undo());
    }
    state.counters["nodes"] = CountNodes(e->GetRoot());
}
BENCHMARK(BM_EnterUndo)->Unit(benchmark::kMillisecond);

void BM_NudgeStepOverSelectAll(benchmark::State& state) {
    auto e = OneLine(Smoke() ? 500 : 5000);
    e->SelectAll();
    for (auto _ : state) {
        benchmark::DoNotOptimize(e->NudgeRight());
        state.PauseTiming();
        e->actionManager.Undo();
        state.ResumeTiming();
    }
    state.counters["nodes"] = CountNodes(e->GetRoot());
}
BENCHMARK(BM_NudgeStepOverSelectAll)->Unit(benchmark::kMillisecond);

void BM_AddRowTo31By31(benchmark::State& state) {
    const uint32_t n = Smoke() ? 5 : 31;
    std::string content = "\\B{\\T(47," + std::to_string(n) + "," + std::to_string(n) + ",0,1){";
    for (uint32_t c = 0; c < n; ++c) {
        content += "\\R(1,0){";
        for (uint32_t r = 0; r < n; ++r) {
            content += "\\B{\\C(x2)}";
        }
        content += "}";
    }
    content += "}}";
    auto e = std::make_unique<ceqn_editor>();
    e->ReplaceEquation(Read(content));
    ceq* cell = e->GetRoot()->firstChild->firstChild->firstChild;
    for (auto _ : state) {
        state.PauseTiming();
        e->DropSelection();
        e->currentBox = cell;
        e->caretElement = nullptr;
        state.ResumeTiming();
        benchmark::DoNotOptimize(e->DoMatrixAdd(1, 0));
        state.PauseTiming();
        e->actionManager.Undo();
        state.ResumeTiming();
    }
    state.counters["nodes"] = CountNodes(e->GetRoot());
}
BENCHMARK(BM_AddRowTo31By31)->Unit(benchmark::kMillisecond);

// The routine every edit ends with: 5,000 nodes, 50 of them nudged, one of which leaves the register each time.
void BM_SyncNudgeList(benchmark::State& state) {
    auto e = OneLine(Smoke() ? 500 : 5000);
    uint32_t i = 0;
    ceq* unregister = nullptr;
    for (ceq* n = e->GetRoot()->firstChild; n != nullptr && i < 50; n = n->next, ++i) {
        n->nudge.Set(1, 0);
        unregister = n;
    }
    e->SyncNudgeList();
    for (auto _ : state) {
        state.PauseTiming();
        e->nudges.Remove(unregister);
        state.ResumeTiming();
        e->SyncNudgeList();
    }
    state.counters["nodes"] = CountNodes(e->GetRoot());
}
BENCHMARK(BM_SyncNudgeList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
