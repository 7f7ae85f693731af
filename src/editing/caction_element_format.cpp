/*
 * Changes template alignment values and the line spacing of the current box by exchange: Do puts
 * the new value in and keeps the old one, and a Swap behind Undo and Redo trades the kept value
 * with the live one. The alignment classes differ in the engine call behind Exchange, while line
 * spacing edits the box record directly. Both families end in a Finish that raises the engine's
 * change flags. The ceqn_editor entry points at the end build a command and hand it to RunRecorded
 * with a callable that supplies the arguments.
 */
#include "editing/caction_element_format.h"

#include <new>
#include <utility>

#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"

// ---- Template alignment ----

void caction_template_align_base::Finish() {
    ceqn_editor* e = editor;
    if (laysOut_ && e->GetRoot() != nullptr) {
        e->LayoutBox(e->GetRoot());
    }
    e->formatStale = 1;
    e->modified = 1;
    e->changedSinceAutosave = 1;
}

bool caction_template_align_base::Apply(uint32_t first, uint32_t second) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew) {
        return false;
    }
    // Both start at 0 because the one-value commands leave the second out argument unwritten;
    // storedSecond is then 0.
    uint32_t oldFirst = 0;
    uint32_t oldSecond = 0;
    // The exchange runs before any field is stored, so a refused value leaves the command kNew and
    // raises no change flag.
    if (!Exchange(first, second, &oldFirst, &oldSecond)) {
        return false;
    }
    stored = oldFirst;
    storedSecond = oldSecond;
    caretBox = e->currentBox;
    caretElement = e->caretElement;
    Finish();
    state = kDone;
    return true;
}

bool caction_template_align_base::Swap(uint32_t toState) {
    ceqn_editor* e = editor;
    if (e == nullptr) {
        return false;
    }
    // Exchange is given values but no template, and the engine works around the caret, so the
    // caret has to be back in place before the call below.
    e->currentBox = caretBox;
    e->caretElement = caretElement;
    e->DropSelection();
    uint32_t oldFirst = 0;
    uint32_t oldSecond = 0;
    // Each exchange leaves the replaced value in stored, so one body serves both directions. If Do
    // changed 0 to 2, stored is 0; Undo puts 0 back and keeps 2; Redo puts 2 back and keeps 0.
    if (Exchange(stored, storedSecond, &oldFirst, &oldSecond)) {
        stored = oldFirst;
        storedSecond = oldSecond;
    }
    Finish();
    e->UpdateCaretRect();
    e->UpdateGoalColumn();
    state = toState;
    return true;
}

bool caction_template_align_base::Undo() { return Swap(kUndone); }

bool caction_template_align_base::Redo() { return Swap(kDone); }

bool caction_largeop_align::Exchange(uint32_t first, uint32_t, uint32_t* oldFirst, uint32_t*) {
    return editor->ExchangeOperatorAlign(first, oldFirst);
}

bool caction_root_align::Exchange(uint32_t first, uint32_t, uint32_t* oldFirst, uint32_t*) {
    return editor->ExchangeTemplateAlign(first, oldFirst);
}

bool caction_scriptbox_align::Exchange(uint32_t first, uint32_t second, uint32_t* oldFirst, uint32_t* oldSecond) {
    return editor->ExchangeScriptAlign(first, oldFirst, second, oldSecond);
}

// ---- Line spacing ----

namespace {

cinfo_box* BoxRecord(ceq* box) { return cinfo_box::Of(ceq::GetInfo(box)); }

}  // namespace

void caction_line_spacing::Finish() {
    ceqn_editor* e = editor;
    // The marks on the whole tree have to change before LayoutBox runs, so that it meets nodes
    // waiting for layout instead of nodes still marked as laid out.
    ceqn::SetFlagsRecursive(e->GetRoot(), ceq::kFlagRelayoutPending, true);
    ceqn::SetFlagsRecursive(e->GetRoot(), ceq::kFlagLaidOut | ceq::kFlagPaintValid, false);
    if (e->GetRoot() != nullptr) {
        e->LayoutBox(e->GetRoot());
    }
    e->formatStale = 1;
    e->modified = 1;
    e->changedSinceAutosave = 1;
    e->UpdateCaretRect();
    e->UpdateGoalColumn();
}

bool caction_line_spacing::Do(int32_t firstUnit, float firstValue, uint32_t secondUnit, float secondValue) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew || e->currentBox == nullptr) {
        return false;
    }
    cinfo_box* record = BoxRecord(e->currentBox);
    if (record == nullptr) {
        return false;
    }
    // Built first so that the comparison uses the unit and number that would be stored. Both must
    // match: an equal length in another unit still counts as a change.
    const cunit before(static_cast<uint32_t>(firstUnit), firstValue);
    const cunit after(secondUnit, secondValue);
    if (record->spaceBefore.unit == before.unit && record->spaceBefore.value == before.value &&
        record->spaceAfter.unit == after.unit && record->spaceAfter.value == after.value) {
        return false;  // nothing to record
    }
    // The box is kept twice on purpose: box stays the target for the life of the command, while
    // caretBox is exchanged with the engine's current box at each Undo and Redo.
    box = e->currentBox;
    caretBox = e->currentBox;
    caretElement = e->caretElement;
    storedBefore = record->spaceBefore;
    storedAfter = record->spaceAfter;
    record->spaceBefore = before;
    record->spaceAfter = after;
    Finish();
    state = kDone;
    return true;
}

bool caction_line_spacing::Swap(uint32_t toState) {
    ceqn_editor* e = editor;
    cinfo_box* record = BoxRecord(box);
    if (e == nullptr || record == nullptr) {
        return false;
    }
    std::swap(record->spaceBefore, storedBefore);
    std::swap(record->spaceAfter, storedAfter);
    // The caret is traded, not just restored: Undo returns it to its place at the change and keeps
    // where it was just before, and Redo takes it back there.
    std::swap(e->currentBox, caretBox);
    std::swap(e->caretElement, caretElement);
    e->DropSelection();
    Finish();
    state = toState;
    return true;
}

// The state is tested before Swap, so a call out of turn returns false without exchanging
// anything.
bool caction_line_spacing::Undo() { return state == kDone && Swap(kUndone); }

bool caction_line_spacing::Redo() { return state == kUndone && Swap(kDone); }

// ---- Entry points ----

bool ceqn_editor::DoLargeOpAlign(uint32_t value) {
    // With nothrow a failed allocation gives an empty pointer instead of an exception, and that
    // pointer is what RunRecorded then receives.
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_largeop_align(this));
    // The callable gets the base type, whose Do takes no arguments, so it casts back to the class
    // allocated just above. The two types must stay the same.
    return RunRecorded(std::move(command),
                       [value](ceqn_action& c) { return static_cast<caction_largeop_align&>(c).Do(value); });
}

bool ceqn_editor::DoRootAlign(uint32_t value) {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_root_align(this));
    return RunRecorded(std::move(command),
                       [value](ceqn_action& c) { return static_cast<caction_root_align&>(c).Do(value); });
}

bool ceqn_editor::DoScriptBoxAlign(uint32_t first, uint32_t second) {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_scriptbox_align(this));
    return RunRecorded(std::move(command), [first, second](ceqn_action& c) {
        return static_cast<caction_scriptbox_align&>(c).Do(first, second);
    });
}

bool ceqn_editor::DoLineSpacing(int32_t firstUnit, float firstValue, uint32_t secondUnit, float secondValue) {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_line_spacing(this));
    return RunRecorded(std::move(command), [=](ceqn_action& c) {
        return static_cast<caction_line_spacing&>(c).Do(firstUnit, firstValue, secondUnit, secondValue);
    });
}
