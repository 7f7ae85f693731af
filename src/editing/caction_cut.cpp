/*
 * Copies first, while the selection still exists, then leaves the removal to a caction_blockdelete
 * that Undo and Redo replay.
 */
#include "editing/caction_cut.h"

#include <new>

#include "editing/ceqn_editor.h"

bool caction_cut::Do() {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew || !e->Copy()) {
        return false;
    }
    std::unique_ptr<caction_blockdelete> remove(new (std::nothrow) caction_blockdelete(e));
    if (!remove || !remove->Do()) {
        return false;
    }
    // Stored only after its Do succeeded; a failed one is destroyed and the state stays kNew.
    removal = std::move(remove);
    state = kDone;
    return true;
}

bool caction_cut::Undo() {
    if (state != kDone || !removal || !removal->Undo()) {
        return false;
    }
    state = kUndone;
    return true;
}

bool caction_cut::Redo() {
    if (state != kUndone || !removal || !removal->Redo()) {
        return false;
    }
    state = kDone;
    return true;
}
