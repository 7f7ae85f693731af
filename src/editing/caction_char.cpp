#include "editing/caction_char.h"

#include <new>

#include "editing/ceqn_editor.h"
#include "elements/celem_char.h"
#include "elements/celem_space.h"
#include "model/settings.h"
#include "platform/keyboard.h"

uint32_t caction_char::SpaceKind(bool shift) { return GetSpaceKindSetting(shift); }

bool caction_char::Do(uint32_t code) {
    ceqn_editor* e = editor;
    if (e == nullptr) {
        return false;
    }
    nudgesUntouched = false;
    ceq_infoholder holder;
    bool inserted = false;
    if (code == 32 || code < 16) {
        inserted = celem_space::Insert(e, &holder, SpaceKind(Keyboard().IsShiftDown()));
    } else if (code == 45) {
        inserted = celem_char::InsertChar(e, &holder, 2, kSymbolMinus);
    } else if (code == 43) {
        inserted = celem_char::InsertChar(e, &holder, 2, kSymbolPlus);
    } else if (code == 61) {
        inserted = celem_char::InsertChar(e, &holder, 2, kSymbolEqual);
    } else {
        inserted = celem_char::InsertChar(e, &holder, 0, code);
    }
    if (!inserted) {
        return false;  // the holder frees its record
    }
    ceq* node = holder.GetInsertedNode();
    // The new node carries no nudge: only a replaced selection can have taken nudged nodes out.
    caction_blockdelete* removal = holder.TakeBlockDelete();
    const bool removedNothing = removal == nullptr;
    if (state == kNew) {
        firstTyped = lastTyped = node;
        replacedSelection.reset(removal);
        runBox = node != nullptr ? node->parent : nullptr;
        beforeRun = node != nullptr ? node->previous : nullptr;
    } else {
        lastTyped = node;
        // A merged character never replaces a selection (every selection change ends the run); should one have
        // been removed all the same, its removal stays with the tree's history rather than leak.
        delete removal;
    }
    e->extendingSelection = 0;
    e->formatStale = 1;
    e->modified = 1;
    e->changedSinceAutosave = 1;
    e->RepaintAll();
    // Only what the insertion changed is laid out again: the marks from the new node up to the root. With one
    // node put in and nothing taken out, the rows keep the advances of the children the insertion left alone.
    ceq* root = e->GetRoot();
    const bool wasClean = root != nullptr && ceqn::IsLayoutClean(root);
    ceq* mark = e->CaretMarkNode();
    ceq::MarkDirtyUp(mark, e);
    if (root != nullptr) {
        if (removedNothing && node != nullptr && mark == node) {
            e->LayoutAfterLocalEdit(root, wasClean);
        } else {
            e->LayoutBox(root);
        }
    }
    e->UpdateCurrentFormat();
    e->UpdateCaretRect();
    e->UpdateGoalColumn();
    nudgesUntouched = removedNothing;
    state = kDone;
    return true;
}

bool caction_char::Undo() {
    ceqn_editor* e = editor;
    if (state != kDone || e == nullptr) {
        return false;
    }
    if (runRemoval) {
        if (!runRemoval->Redo()) {
            return false;
        }
    } else {
        runRemoval = caction_blockdelete::RemoveRun(e, runBox, beforeRun, lastTyped);
        if (!runRemoval) {
            replacedSelection.reset();
            return false;
        }
    }
    if (replacedSelection) {
        replacedSelection->Undo();
    }
    state = kUndone;
    return true;
}

bool caction_char::Redo() {
    ceqn_editor* e = editor;
    if (state != kUndone || !runRemoval || e == nullptr) {
        return false;
    }
    if (replacedSelection) {
        replacedSelection->Redo();
    }
    runRemoval->Undo();
    state = kDone;
    return true;
}
