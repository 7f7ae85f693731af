// The template attribute commands: the line alignment of a multi-line box or matrix, a fence's alignment mode,
// height level and delimiters, a box template's frame style, an operator's limit position and an integral's
// fixed or stretching sign. Each changes the template (or multi-line box) around the caret and keeps what it
// replaced, which Undo and Redo exchange again. Each is created and recorded by its engine entry point.
#pragma once

#include <cstdint>
#include <vector>

#include "editing/ceqn_action.h"
#include "editing/ceqn_editor.h"

// The alignment of the lines of a multi-line box or matrix: the ones in the selection (kept as a snapshot), or
// the nearest one around the caret (kept value by value, a matrix with each column's own pair).
class caction_align final : public ceqn_action {
public:
    explicit caction_align(ceqn_editor* owner) : ceqn_action(owner, kAlign, true) {}
    bool Do() override { return DoNothing(); }
    // `mask`: bit 1 the horizontal code, bit 2 the vertical code.
    bool Do(int32_t mask, uint32_t horizontal, uint32_t vertical);
    bool Undo() override;
    bool Redo() override;

    // Selection case.
    ceq* selFromBox = nullptr;
    ceq* selToBox = nullptr;
    ceq* selFromElement = nullptr;
    ceq* selToElement = nullptr;
    ceqn_selection_copy snapshot;
    // Caret case: the multi-line box or matrix, the caret, and the values not installed now of every alignment
    // record it holds (a multi-line box's own; a matrix's columns' and its own).
    ceq* target = nullptr;
    ceq* currentBox = nullptr;
    ceq* caretElement = nullptr;
    struct kept_pair {
        ceq* node;  // the multi-line box, a column or the matrix
        uint32_t horizontal;
        uint32_t vertical;
    };
    std::vector<kept_pair> kept;

private:
    bool Exchange(uint32_t required, uint32_t after);
    void SwapKept();
};

// The alignment mode of the fence around the caret.
class caction_fence_align final : public ceqn_action {
public:
    explicit caction_fence_align(ceqn_editor* owner) : ceqn_action(owner, kFenceAlign, true) {}
    bool Do() override { return DoNothing(); }
    // Refused while a selection is active.
    bool Do(uint32_t mode);
    bool Undo() override;
    bool Redo() override;

    ceq* currentBox = nullptr;
    ceq* caretElement = nullptr;
    uint32_t otherMode = 2;

private:
    bool Exchange(uint32_t required, uint32_t after);
};

// The height level of a fence (or horizontal fence) template.
class caction_fence_height final : public ceqn_action {
public:
    explicit caction_fence_height(ceqn_editor* owner) : ceqn_action(owner, kFenceHeight, true) {}
    bool Do() override { return DoNothing(); }
    // Refused unless `fence` is a template of this equation with an alignment record.
    bool Do(ceq* fence, int32_t level);
    bool Undo() override;
    bool Redo() override;

    ceq* currentBox = nullptr;
    ceq* caretElement = nullptr;
    ceq* fenceTemplate = nullptr;
    int32_t otherLevel = 0;

private:
    bool Exchange(uint32_t required, uint32_t after);
};

// Which delimiters the fence around the caret has: both, the left or the right one only, or none (the content
// takes the fence's place).
class caction_change_fence_type final : public ceqn_action {
public:
    static constexpr int32_t kNoDelimiter = -1;

    explicit caction_change_fence_type(ceqn_editor* owner) : ceqn_action(owner, kChangeFenceType, true) {}
    // While done the command owns the fence it took out of the tree, and a right delimiter it took away; while
    // undone it owns the copied content and a right delimiter it had added.
    ~caction_change_fence_type() override;
    bool Do() override { return DoNothing(); }
    // Stretchy subtypes of the two sides, -1 for no delimiter on that side.
    bool Do(int32_t left, int32_t right);
    bool Undo() override;
    bool Redo() override;

    // The fence as it is on one side of the change.
    struct shape {
        int32_t templateSubtype = 0;
        int32_t firstSubtype = -1;   // the first stretchy child
        int32_t secondSubtype = -1;  // the second stretchy child, when linked
        bool secondLinked = false;
    };

    ceq* selFromBox = nullptr;
    ceq* selToBox = nullptr;
    ceq* selFromElement = nullptr;
    ceq* selToElement = nullptr;
    ceq* caretElement = nullptr;
    ceq* currentBox = nullptr;
    ceq* fence = nullptr;
    ceq* first = nullptr;   // the first stretchy child
    ceq* second = nullptr;  // the right delimiter of a left-right fence, or the one the change adds
    shape before;
    shape after;
    // Removing both delimiters.
    bool unwrap = false;
    ceq* contentCopy = nullptr;   // the copied content box; its children are in the tree while done
    ceq* firstCopied = nullptr;
    ceq* lastCopied = nullptr;
    ceq* previousSibling = nullptr;
    ceq* nextSibling = nullptr;
    ceq* fenceParent = nullptr;

private:
    void ApplyShape(const shape& s);
    void Unwrap();
    void Rewrap();
    bool Exchange(uint32_t required, uint32_t after);
};

// The frame style of the box template around the caret.
class caction_change_frame_type final : public ceqn_action {
public:
    explicit caction_change_frame_type(ceqn_editor* owner) : ceqn_action(owner, kChangeFrameType, true) {}
    bool Do() override { return DoNothing(); }
    bool Do(uint32_t style);
    bool Undo() override;
    bool Redo() override;

    ceq* selFromBox = nullptr;
    ceq* selToBox = nullptr;
    ceq* selFromElement = nullptr;
    ceq* selToElement = nullptr;
    ceq* caretElement = nullptr;
    ceq* currentBox = nullptr;
    ceq* frame = nullptr;
    uint32_t otherStyle = static_cast<uint32_t>(-1);

private:
    bool Exchange(uint32_t required, uint32_t after);
};

// Limits beside, or above and below, the operator or integral around the caret.
class caction_change_limit_position final : public ceqn_action {
public:
    explicit caction_change_limit_position(ceqn_editor* owner) : ceqn_action(owner, kChangeLimitPosition, true) {}
    bool Do() override;
    bool Undo() override;
    bool Redo() override;

    // The template number with the limits placed the other way; -1 for a number without a counterpart.
    static int32_t Counterpart(int32_t subtype);

    ceq* currentBox = nullptr;
    ceq* caretElement = nullptr;
    ceq* limitTemplate = nullptr;

private:
    bool Exchange(uint32_t required, uint32_t after);
};

// A fixed-size integral sign becomes a stretching one, or the other way. The sign gets a fresh record of its new
// kind; the record it had stays with the command, and Undo and Redo exchange the two.
class caction_change_variable_integral final : public ceqn_action {
public:
    explicit caction_change_variable_integral(ceqn_editor* owner)
        : ceqn_action(owner, kChangeVariableIntegral, true) {}
    ~caction_change_variable_integral() override;
    bool Do() override;
    bool Undo() override;
    bool Redo() override;

    ceq* currentBox = nullptr;
    ceq* caretElement = nullptr;
    ceq* integralTemplate = nullptr;
    ceq* sign = nullptr;
    // The sign's other form: kind, subtype, parameter and record (owned).
    uint32_t otherKind = 0;
    int32_t otherSubtype = 0;
    uint32_t otherParam = 0;
    ceq_info* otherRecord = nullptr;

private:
    void SwapForm();
    bool Exchange(uint32_t required, uint32_t after);
};
