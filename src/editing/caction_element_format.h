// The element format commands: the alignment value of the large operator, of the other aligned templates and the
// two values of the script template around the caret, and the line spacing of the current box. Each keeps only
// the value(s) it replaced; Undo and Redo exchange them back with the caret put where it was at the change.
#pragma once

#include <cstdint>

#include "editing/ceqn_action.h"
#include "model/unit.h"

class ceq;

// The template alignment commands share their steps; `Family` picks the engine's exchange.
class caction_template_align_base : public ceqn_action {
public:
    bool Do() override { return DoNothing(); }
    bool Undo() override;
    bool Redo() override;

    ceq* caretBox = nullptr;
    ceq* caretElement = nullptr;
    uint32_t stored = 0;        // the value replaced (the first value of a script template)
    uint32_t storedSecond = 0;  // script templates: the second value replaced

protected:
    caction_template_align_base(ceqn_editor* owner, uint32_t type, bool laysOut)
        : ceqn_action(owner, type, true), laysOut_(laysOut) {}
    // Exchanges the new value(s) in; true when a template took them, the old value(s) then in the out arguments.
    virtual bool Exchange(uint32_t first, uint32_t second, uint32_t* oldFirst, uint32_t* oldSecond) = 0;
    bool Apply(uint32_t first, uint32_t second);

private:
    bool Swap(uint32_t toState);
    void Finish();
    bool laysOut_;
};

class caction_largeop_align final : public caction_template_align_base {
public:
    explicit caction_largeop_align(ceqn_editor* owner) : caction_template_align_base(owner, kLargeOpAlign, true) {}
    using caction_template_align_base::Do;
    bool Do(uint32_t value) { return Apply(value, 0); }

private:
    bool Exchange(uint32_t first, uint32_t, uint32_t* oldFirst, uint32_t*) override;
};

class caction_root_align final : public caction_template_align_base {
public:
    explicit caction_root_align(ceqn_editor* owner) : caction_template_align_base(owner, kRootAlign, true) {}
    using caction_template_align_base::Do;
    bool Do(uint32_t value) { return Apply(value, 0); }

private:
    bool Exchange(uint32_t first, uint32_t, uint32_t* oldFirst, uint32_t*) override;
};

// Leaves the layout to the refresh that follows every command.
class caction_scriptbox_align final : public caction_template_align_base {
public:
    explicit caction_scriptbox_align(ceqn_editor* owner)
        : caction_template_align_base(owner, kScriptBoxAlign, false) {}
    using caction_template_align_base::Do;
    bool Do(uint32_t first, uint32_t second) { return Apply(first, second); }

private:
    bool Exchange(uint32_t first, uint32_t second, uint32_t* oldFirst, uint32_t* oldSecond) override;
};

class caction_line_spacing final : public ceqn_action {
public:
    explicit caction_line_spacing(ceqn_editor* owner) : ceqn_action(owner, kLineSpacing, true) {}
    bool Do() override { return DoNothing(); }
    // False without a current box and when the box has these values already.
    bool Do(int32_t firstUnit, float firstValue, uint32_t secondUnit, float secondValue);
    bool Undo() override;
    bool Redo() override;

    ceq* box = nullptr;
    ceq* caretBox = nullptr;
    ceq* caretElement = nullptr;
    cunit storedBefore;
    cunit storedAfter;

private:
    bool Swap(uint32_t toState);
    void Finish();
};
