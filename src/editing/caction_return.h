// Enter: the line holding the caret is split at the caret into two lines; a box that is not yet a line of a
// multi-line box is wrapped into a new one first. A run of Enter presses grows one command (the engine calls Do
// again on the command on top of the undo stack), and Undo takes every line of the run out at once.
#pragma once

#include <cstdint>
#include <memory>

#include "editing/caction_blockdelete.h"
#include "editing/ceqn_action.h"

class ceq;

class caction_return final : public ceqn_action {
public:
    // How the first press found its box.
    static constexpr uint32_t kWrapped = 1;    // a one-line box, wrapped into a new multi-line box
    static constexpr uint32_t kInMultiBox = 2;  // already a line of a multi-line box

    explicit caction_return(ceqn_editor* owner) : ceqn_action(owner, kReturn, true) {}
    ~caction_return() override;

    // Splits the current line at the caret (first press, or a further press of the same run); an active
    // selection is removed first. False, with nothing changed, on a part selection, when undone, and when a box
    // cannot be made.
    bool Do() override;
    bool Undo() override;
    bool Redo() override;

    uint32_t wrapKind = 0;
    ceq* firstBox = nullptr;      // the current box at the first press
    ceq* firstCaret = nullptr;    // the caret element at the first press (null: the start of the box)
    ceq* firstNewLine = nullptr;  // the line made by the first press
    ceq* lastNewLine = nullptr;   // the line made by the latest press
    ceq* multiBox = nullptr;      // the multi-line box holding the lines
    std::unique_ptr<caction_blockdelete> replacedSelection;

private:
    // The moved nodes: those after `caret` in `from` (all of them for a null caret) go to the end of `to`; then
    // function names are recognised again in both boxes.
    static void MoveTail(ceq* from, ceq* caret, ceq* to);
    void Finish(ceq* caretBox);

    bool multiBoxOut_ = false;  // Undo took the wrapping multi-line box out of the tree
};
