/*
 * Applies nudges to the selection as undoable commands. Each Do runs Begin, which saves the
 * selection state and the units' present nudges, then changes the nudges through the editor, and
 * ends with RecordAfter and Complete. The order matters, since Begin has to read the nudges before
 * the change and RecordAfter after it. Undo and Redo share Restore, which brings back the saved
 * selection and one of the two recorded sets of nudges. The ceqn_editor methods at the end create
 * the commands and hand them to RunRecorded.
 */
#include "editing/caction_nudge.h"

#include <new>

#include "model/ceq.h"
#include "model/ceqn.h"

caction_nudge_base::~caction_nudge_base() {
    if (copy) {
        ceqn_editor::FreeSelectionCopy(*copy);
    }
}

bool caction_nudge_base::Begin() {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew || e->hasSelection == 0) {
        return false;
    }
    fromBox = e->selFromBox;
    toBox = e->selToBox;
    fromElement = e->selFromElement;
    toElement = e->selToElement;
    caretBox = e->currentBox;
    caretElement = e->caretElement;
    anchorBox = e->anchorBox;
    anchorElement = e->anchorElement;
    copy.reset(new (std::nothrow) ceqn_selection_copy());
    if (!copy || !e->TakeSnapshot(*copy)) {
        if (copy) {
            ceqn_editor::FreeSelectionCopy(*copy);
        }
        // With the pointer empty the destructor does not free the contents a second time, and Undo
        // and Redo refuse to run.
        copy.reset();
        return false;
    }
    units.clear();
    // A part selection counts as one unit, the caret's element; otherwise the editor supplies the
    // units. The third field is filled later by RecordAfter.
    if (e->IsPartSelection()) {
        units.push_back({e->caretElement, e->caretElement->nudge, {}});
    } else {
        e->ForEachNudgeUnit([this](ceq* u) { units.push_back({u, u->nudge, {}}); });
    }
    return true;
}

void caction_nudge_base::RecordAfter() {
    for (moved& m : units) {
        m.after = m.node->nudge;
    }
}

bool caction_nudge_base::Complete() {
    ceqn_editor* e = editor;
    e->modified = 1;
    e->changedSinceAutosave = 1;
    ceqn::SetFlagsRecursive(e->GetRoot(), ceq::kFlagRelayoutPending, true);
    ceqn::SetFlagsRecursive(e->GetRoot(), ceq::kFlagLaidOut | ceq::kFlagPaintValid, false);
    if (e->GetRoot() != nullptr) {
        e->ForceLayoutBox(e->GetRoot());
    }
    state = kDone;
    return true;
}

void caction_nudge_base::Restore(bool after) {
    ceqn_editor* e = editor;
    e->selFromBox = fromBox;
    e->selToBox = toBox;
    e->selFromElement = fromElement;
    e->selToElement = toElement;
    e->currentBox = caretBox;
    e->caretElement = caretElement;
    e->anchorBox = anchorBox;
    e->anchorElement = anchorElement;
    e->hasSelection = 1;
    for (const moved& m : units) {
        // NudgeNodeBy takes a difference, so the recorded value is turned into one: a recorded x
        // of 3 on a node now at 5 gives -2.
        const mypoint v = after ? m.after : m.before;
        // Both values lay within the limit: the move never sounds.
        e->NudgeNodeBy(m.node, v.x - m.node->nudge.x, v.y - m.node->nudge.y);
    }
    e->formatStale = 1;
    Complete();
}

bool caction_nudge_base::Undo() {
    if (editor == nullptr || state != kDone || !copy) {
        return false;
    }
    Restore(false);
    // Restore ends in Complete, which sets kDone, so this assignment has to come after it.
    state = kUndone;
    return true;
}

bool caction_nudge_base::Redo() {
    if (editor == nullptr || state != kUndone || !copy) {
        return false;
    }
    Restore(true);
    return true;
}

template <uint32_t Type>
bool caction_nudge_step<Type>::Do() {
    if (!Begin()) {
        return false;
    }
    ceqn_editor* e = editor;
    step = e->NudgeStep();
    bool moved = false;
    switch (Type) {
        case kNudgeLeft: moved = e->StepNudgeLeft(); break;
        case kNudgeRight: moved = e->StepNudgeRight(); break;
        case kNudgeUp: moved = e->StepNudgeUp(); break;
        default: moved = e->StepNudgeDown(); break;
    }
    if (!moved) {
        // Refused at the limit: nothing changed, so nothing is recorded and no undo place is taken.
        return false;
    }
    RecordAfter();
    return Complete();
}

// The body of Do is in this file only, so the four directions named in the header must be
// instantiated here for other files to link against them.
template class caction_nudge_step<ceqn_action::kNudgeDown>;
template class caction_nudge_step<ceqn_action::kNudgeLeft>;
template class caction_nudge_step<ceqn_action::kNudgeRight>;
template class caction_nudge_step<ceqn_action::kNudgeUp>;

bool caction_nudge_set::Do(int32_t x, int32_t y) {
    if (!Begin()) {
        return false;
    }
    ceqn_editor* e = editor;
    const ceq* end = e->selToElement;
    // Taken before the nudge is set, while the end element still has its old value: x 5 over an
    // old 2 stores 3. Without an end element the requested value itself is stored.
    dx = static_cast<int16_t>(end != nullptr ? x - end->nudge.x : x);
    dy = static_cast<int16_t>(end != nullptr ? y - end->nudge.y : y);
    if (e->IsPartSelection()) {
        e->SetNodeNudge(e->caretElement, x, y);
    } else {
        e->SetSelectionNudge(x, y);
    }
    e->formatStale = 1;
    RecordAfter();
    return Complete();
}

// ---- Entry points ----

namespace {

template <class Command>
bool RunStep(ceqn_editor* e) {
    return e->RunRecorded(std::unique_ptr<ceqn_action>(new (std::nothrow) Command(e)), nullptr);
}

}  // namespace

bool ceqn_editor::NudgeLeft() { return RunStep<caction_nudgeleft>(this); }
bool ceqn_editor::NudgeRight() { return RunStep<caction_nudgeright>(this); }
bool ceqn_editor::NudgeUp() { return RunStep<caction_nudgeup>(this); }
bool ceqn_editor::NudgeDown() { return RunStep<caction_nudgedown>(this); }

bool ceqn_editor::SetNudge(int32_t x, int32_t y) {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_nudge_set(this));
    // The callback is needed to pass x and y, because this class's Do without arguments is only
    // DoNothing.
    return RunRecorded(std::move(command),
                       [x, y](ceqn_action& c) { return static_cast<caction_nudge_set&>(c).Do(x, y); });
}
