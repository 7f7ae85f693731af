// Removing the active selection as one undoable block. Every command that replaces a selection (typing, Enter,
// paste, palette insertion, Delete and Backspace with a selection, Cut) runs one of these first, keeps it in its
// own undo record and undoes and redoes it with itself.
//
// Kinds of removal: 1 lines joined, 2 lines joined and the multi-line box reduced to its one remaining line,
// 3 a run of one box, 4 a whole multi-line box replaced by an empty box, 5 the whole content of one box.
// While done the command owns everything it removed; while undone only the empty box it made for kind 4.
#pragma once

#include <cstdint>
#include <memory>

#include "editing/ceqn_action.h"

class ceq;

class caction_blockdelete final : public ceqn_action {
public:
    static constexpr uint32_t kLinesJoined = 1;
    static constexpr uint32_t kLinesJoinedToBox = 2;
    static constexpr uint32_t kRun = 3;
    static constexpr uint32_t kMultiBoxEmptied = 4;
    static constexpr uint32_t kWholeBox = 5;

    explicit caction_blockdelete(ceqn_editor* owner) : ceqn_action(owner, kBlockDelete, true) {}
    ~caction_blockdelete() override;

    // Removes the active selection; false (nothing changed) without one, for an empty one-box selection and for
    // a part selection (which beeps).
    bool Do() override;
    // Puts the removed parts back and selects them again.
    bool Undo() override;
    // Removes the same parts again.
    bool Redo() override;

    // Removes what a command inserted, the run of `box` after `before` (null: from the start) up to `last`, as a
    // new removal. Null, with no selection and the caret as it was, when it cannot be made.
    static std::unique_ptr<caction_blockdelete> RemoveRun(ceqn_editor* editor, ceq* box, ceq* before, ceq* last);

    uint32_t kind = 0;
    ceq* resultBox = nullptr;       // the box holding the caret after the removal
    ceq* resultCaret = nullptr;     // the caret element after the removal
    ceq* multiBox = nullptr;        // kinds 2 and 4: the multi-line box taken out
    ceq* emptyBox = nullptr;        // kind 4: the box put in its place
    ceq* fromBox = nullptr;         // the selection as normalised
    ceq* toBox = nullptr;
    ceq* fromElement = nullptr;
    ceq* toElement = nullptr;
    ceq* firstLine = nullptr;       // kinds 1 and 2: the removed lines, the line after the upper one to the lower
    ceq* lastLine = nullptr;
    ceq* firstRemoved = nullptr;    // kinds 1 and 2: the removed tail of the upper line; 3: the run; 5: the content
    ceq* lastRemoved = nullptr;     // kinds 1 and 2: the end of the lower line's removed head; 3: the run's end

private:
    void Clear();
    bool DoLines(ceq* upper, ceq* upperEnd, ceq* lower, ceq* lowerEnd);
    bool DoRun(ceq* box, ceq* before, ceq* last);
    void ApplyRemoval();
    void ApplyRestore();
    void Finish(ceq* markFrom);
    void FreeOwned();

    // Kinds 1 and 2: the upper line's element after which the lower line's rest was appended, the rest itself,
    // and the line that followed the lower line.
    ceq* keptRest_ = nullptr;
    ceq* afterLower_ = nullptr;
    // Kind 3: the element after the run.
    ceq* afterRun_ = nullptr;
};
