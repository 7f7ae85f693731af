// The nudge commands: the selection moved by one screen pixel left, right, up or down, or given one absolute
// nudge. Each press that moves something is its own undo step; one refused at the limit for every unit beeps and is
// not recorded. The command remembers the nudge of every unit it moved before and after the change, and Undo and
// Redo put those back exactly, also where a step was refused at the limit for some of the units.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editing/ceqn_action.h"
#include "editing/ceqn_editor.h"
#include "foundation/mypoint.h"

class caction_nudge_base : public ceqn_action {
public:
    ~caction_nudge_base() override;
    bool Undo() override;
    bool Redo() override;

    // The engine's selection, caret and anchor at the change.
    ceq* fromBox = nullptr;
    ceq* toBox = nullptr;
    ceq* fromElement = nullptr;
    ceq* toElement = nullptr;
    ceq* caretBox = nullptr;
    ceq* caretElement = nullptr;
    ceq* anchorBox = nullptr;
    ceq* anchorElement = nullptr;
    std::unique_ptr<ceqn_selection_copy> copy;  // proves the selection can be copied; never read

    struct moved {
        ceq* node;
        mypoint before;
        mypoint after;
    };
    std::vector<moved> units;

protected:
    caction_nudge_base(ceqn_editor* owner, uint32_t type) : ceqn_action(owner, type, true) {}
    // The common start of Do: state, selection, saved engine state, the copy, the units' nudges before.
    bool Begin();
    // The units' nudges after the change.
    void RecordAfter();
    // The common end of Do, Undo and Redo: flags, layout, done.
    bool Complete();

private:
    void Restore(bool after);
};

template <uint32_t Type>
class caction_nudge_step final : public caction_nudge_base {
public:
    explicit caction_nudge_step(ceqn_editor* owner) : caction_nudge_base(owner, Type) {}
    bool Do() override;
    int32_t step = 0;
};

using caction_nudgedown = caction_nudge_step<ceqn_action::kNudgeDown>;
using caction_nudgeleft = caction_nudge_step<ceqn_action::kNudgeLeft>;
using caction_nudgeright = caction_nudge_step<ceqn_action::kNudgeRight>;
using caction_nudgeup = caction_nudge_step<ceqn_action::kNudgeUp>;

class caction_nudge_set final : public caction_nudge_base {
public:
    explicit caction_nudge_set(ceqn_editor* owner) : caction_nudge_base(owner, kNudgeSet) {}
    bool Do() override { return DoNothing(); }
    bool Do(int32_t x, int32_t y);
    // The change of the selection's end element, as the dialogs show it.
    int16_t dx = 0;
    int16_t dy = 0;
};
