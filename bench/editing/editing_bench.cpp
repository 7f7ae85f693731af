// Speed of typing and of palette insertion with the real fonts. Targets (Release tree): one typed character end
// to end (the entry point, the full relayout from the root, the caret update) in a 5,000-node equation of rows of
// characters, fractions and scripts <= 3 ms; its Undo <= 3 ms; a fraction from the palette at the same caret, with
// its layout and caret refresh, <= 3 ms; its Undo <= 3 ms; one Backspace end to end <= 3 ms and its Undo <= 3 ms;
// Copy of the whole equation (Select All, the selection written as QXF text and handed to the clipboard) <= 5 ms.
// After Select All: the current-format record of the selection <= 1 ms; a snapshot and two exchanges <= 10 ms, the
// snapshot holding at most twice the heap of the selected tree.
// The counter "nodes" gives the node count. QX_BENCH_SMOKE=1 shrinks the equation.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "editing/ceqn_editor.h"
#include "foundation/myinputstream.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "platform/clipboard.h"
#include "support/bench_util.h"
#include "support/counting_heap.h"
#include "support/editing_equation.h"
#include "support/node_count.h"

namespace {

using qxbench::CountNodes;
using qxbench::Smoke;

ceq* MakeEquation(uint32_t nodes) { return qxbench::MakeEditingEquation(nodes); }

struct Fixture {
    explicit Fixture(uint32_t nodes) {
        engine = std::make_unique<ceqn_editor>();
        engine->ReplaceEquation(MakeEquation(nodes));
        ceq* root = engine->GetRoot();
        // The caret in the middle of the root row.
        const uint32_t children = ceq::CountSiblings(root->firstChild);
        ceq* at = root->firstChild;
        for (uint32_t i = 0; i < children / 2 && at->next != nullptr; ++i) {
            at = at->next;
        }
        engine->currentBox = root;
        engine->caretElement = at;
        engine->formatStale = 1;
        engine->UpdateCurrentFormat();
        engine->UpdateCaretRect();
        engine->UpdateGoalColumn();
    }
    std::unique_ptr<ceqn_editor> engine;
};

// Puts the caret back where an edit found it, once the edit is undone.
struct CaretPlace {
    explicit CaretPlace(const ceqn_editor& e) : box(e.currentBox), at(e.caretElement) {}
    void Restore(ceqn_editor& e) const {
        e.DropSelection();
        e.currentBox = box;
        e.caretElement = at;
    }
    ceq* box;
    ceq* at;
};

// Times `edit` at the caret the editor holds, undoing it after each run (the undo untimed).
template <class Edit>
void TimeEdit(benchmark::State& state, ceqn_editor& e, Edit edit) {
    const CaretPlace place(e);
    for (auto _ : state) {
        benchmark::DoNotOptimize(edit(e));
        state.PauseTiming();
        e.actionManager.Undo();
        place.Restore(e);
        state.ResumeTiming();
    }
    state.counters["nodes"] = CountNodes(e.GetRoot());
}

// Times the undo of `edit`, made untimed at the caret the editor holds before each run.
template <class Edit>
void TimeUndo(benchmark::State& state, ceqn_editor& e, Edit edit) {
    const CaretPlace place(e);
    for (auto _ : state) {
        state.PauseTiming();
        edit(e);
        state.ResumeTiming();
        benchmark::DoNotOptimize(e.actionManager.Undo());
        state.PauseTiming();
        place.Restore(e);
        state.ResumeTiming();
    }
    state.counters["nodes"] = CountNodes(e.GetRoot());
}

// Each character its own command, as after a caret move.
bool TypeX(ceqn_editor& e) {
    e.actionManager.mergeOpen = 0;
    return e.TypeChar('x');
}

bool InsertFraction(ceqn_editor& e) { return e.InsertTemplate(1, 0); }

bool Backspace(ceqn_editor& e) {
    e.actionManager.mergeOpen = 0;
    return e.BackDelete();
}

void BM_TypeChar(benchmark::State& state) {
    Fixture f(Smoke() ? 500 : 5000);
    TimeEdit(state, *f.engine, TypeX);
}
BENCHMARK(BM_TypeChar)->Unit(benchmark::kMillisecond);

void BM_UndoTyping(benchmark::State& state) {
    Fixture f(Smoke() ? 500 : 5000);
    TimeUndo(state, *f.engine, TypeX);
}
BENCHMARK(BM_UndoTyping)->Unit(benchmark::kMillisecond);

void BM_InsertFraction(benchmark::State& state) {
    Fixture f(Smoke() ? 500 : 5000);
    TimeEdit(state, *f.engine, InsertFraction);
}
BENCHMARK(BM_InsertFraction)->Unit(benchmark::kMillisecond);

void BM_UndoInsertFraction(benchmark::State& state) {
    Fixture f(Smoke() ? 500 : 5000);
    TimeUndo(state, *f.engine, InsertFraction);
}
BENCHMARK(BM_UndoInsertFraction)->Unit(benchmark::kMillisecond);

// The caret after the nearest character at or after the middle of the root row (Backspace removes it).
void CaretAfterCharacter(ceqn_editor& e) {
    ceq* at = e.caretElement;
    while (at != nullptr && at->kind != ceq::kChar) {
        at = at->next;
    }
    e.caretElement = at;
    e.UpdateCaretRect();
}

void BM_Backspace(benchmark::State& state) {
    Fixture f(Smoke() ? 500 : 5000);
    CaretAfterCharacter(*f.engine);
    TimeEdit(state, *f.engine, Backspace);
}
BENCHMARK(BM_Backspace)->Unit(benchmark::kMillisecond);

void BM_UndoBackspace(benchmark::State& state) {
    Fixture f(Smoke() ? 500 : 5000);
    CaretAfterCharacter(*f.engine);
    TimeUndo(state, *f.engine, Backspace);
}
BENCHMARK(BM_UndoBackspace)->Unit(benchmark::kMillisecond);

void BM_CopySelectAll(benchmark::State& state) {
    Fixture f(Smoke() ? 500 : 5000);
    ceqn_editor& e = *f.engine;
    RecordingEquationClipboard clipboard;
    e.SelectAll();
    size_t bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.Copy());
        state.PauseTiming();
        bytes = clipboard.copies.empty() ? 0 : clipboard.copies.back().qxf.size();
        clipboard.copies.clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = CountNodes(e.GetRoot());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CopySelectAll)->Unit(benchmark::kMillisecond);

// Select All, then the current-format record of the selection (every attribute query over the whole equation).
void BM_CurrentFormatOfSelectAll(benchmark::State& state) {
    Fixture f(Smoke() ? 500 : 5000);
    ceqn_editor& e = *f.engine;
    e.SelectAll();
    for (auto _ : state) {
        e.formatStale = 1;
        e.UpdateCurrentFormat();
        benchmark::DoNotOptimize(e.currentFormat.knownMask);
    }
    state.counters["nodes"] = CountNodes(e.GetRoot());
}
BENCHMARK(BM_CurrentFormatOfSelectAll)->Unit(benchmark::kMillisecond);

// Select All, a snapshot of it and two exchanges (an Undo and a Redo of a format command). The counter
// "snapshot_ratio" is the heap the snapshot holds over the heap of a deep copy of the selected tree (0 under
// AddressSanitizer, which keeps the heap to itself).
void BM_SnapshotAndTwoExchanges(benchmark::State& state) {
    Fixture f(Smoke() ? 500 : 5000);
    ceqn_editor& e = *f.engine;
    e.SelectAll();
    size_t before = heap::Live();
    ceq* copy = ceqn_editor::CloneElement(e.GetRoot());
    const double tree = static_cast<double>(heap::Live() - before);
    ceq::DeleteTree(copy);
    double snapshotBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto snapshot = std::make_unique<ceqn_selection_copy>();
        before = heap::Live();
        state.ResumeTiming();
        benchmark::DoNotOptimize(e.TakeSnapshot(*snapshot));
        state.PauseTiming();
        snapshotBytes = static_cast<double>(heap::Live() - before);
        state.ResumeTiming();
        benchmark::DoNotOptimize(e.ExchangeWithSnapshot(*snapshot));
        benchmark::DoNotOptimize(e.ExchangeWithSnapshot(*snapshot));
        state.PauseTiming();
        snapshot.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = CountNodes(e.GetRoot());
    state.counters["snapshot_ratio"] = tree > 0 ? snapshotBytes / tree : 0;
}
BENCHMARK(BM_SnapshotAndTwoExchanges)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
