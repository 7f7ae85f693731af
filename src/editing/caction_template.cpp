/*
 * Runs one palette insertion and takes it back or repeats it. Do lets the group's handler fill the
 * holder, and the holder's kind then decides what is remembered and which branch Undo, Redo and
 * the destructor take: an accent added, accents removed, or a node inserted. The state field also
 * settles ownership, because nodes that are out of the equation belong to the command. Do must
 * come first, and Undo and Redo then alternate; each of them finishes with a refresh of layout and
 * caret.
 */
#include "editing/caction_template.h"

#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/info.h"

namespace {

// Gives null when the node has no record or one of another class, so callers must test the result
// before they touch the accent fields.
cinfo_char* CharRecord(ceq* character) {
    ceq_info* info = ceq::GetInfo(character);
    return info != nullptr && info->IsKindOf(cinfo_char::kClassName) ? static_cast<cinfo_char*>(info) : nullptr;
}

// The six accent fields of a character and of the record that saved them.
void CopyAccentFields(ceq* const (&fromSlots)[cinfo_char::kAccentPositions], ceq* fromChain,
                      ceq* (&toSlots)[cinfo_char::kAccentPositions], ceq*& toChain) {
    // Only pointers are copied, so afterwards both sides name the same accent nodes; which side
    // owns them follows from the command's state.
    for (uint32_t i = 0; i < cinfo_char::kAccentPositions; ++i) {
        toSlots[i] = fromSlots[i];
    }
    toChain = fromChain;
}

}  // namespace

// What is freed depends on the state. An added accent is the command's only after Undo, while
// removed accents are its own only as long as the removal stands. In the opposite states the
// character holds them, and deleting them here would leave it with dangling pointers. The holder
// is cleared last because its record is still read above.
caction_palette_item::~caction_palette_item() {
    switch (holder.GetKind()) {
        case ceq_infoholder::kAppendAccent:
            if (state == kUndone && insertedNode != nullptr) {
                // Taken off by Undo: it belongs to no character any more.
                ceq::DeleteTree(insertedNode);
            }
            break;
        case ceq_infoholder::kDeleteAccent:
            if (state == kDone) {
                // The accents taken off the character are the command's.
                auto* record = static_cast<cinfo_do_delete_accent*>(holder.GetRecord());
                ceq::DeleteAccentChain(record->accentChain);
            }
            break;
        default:
            break;  // the two removals free what they hold
    }
    insertedRemoval.reset();
    replacedSelection.reset();
    holder.Clear();
}

bool caction_palette_item::IsNodeKind() const {
    const uint32_t k = holder.GetKind();
    // A range test, so it relies on the node kinds lying together between kTemplate and kPhantom
    // in the enumeration, with the two accent kinds outside.
    return k >= ceq_infoholder::kTemplate && k <= ceq_infoholder::kPhantom;
}

bool caction_palette_item::Do(uint32_t group, uint32_t item) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew || e->IsPartSelection()) {
        return false;
    }
    ceqn_do* handler = symbols_ ? e->GetSymbolHandler(group) : e->GetTemplateHandler(group);
    if (handler == nullptr) {
        return false;
    }
    if (!handler->InsertItem(item, holder)) {
        holder.Clear();  // a refusing handler built nothing
        return false;
    }
    // For both accent kinds previousNode is the character itself, not a sibling before the
    // insertion; Undo and Redo depend on that.
    switch (holder.GetKind()) {
        case ceq_infoholder::kAppendAccent: {
            auto* record = static_cast<cinfo_do_append_accent*>(holder.GetRecord());
            insertedNode = record->accent;
            previousNode = record->character;
            parentBox = record->character != nullptr ? record->character->parent : nullptr;
            break;
        }
        case ceq_infoholder::kDeleteAccent: {
            auto* record = static_cast<cinfo_do_delete_accent*>(holder.GetRecord());
            previousNode = record->character;
            parentBox = record->character != nullptr ? record->character->parent : nullptr;
            break;
        }
        default:
            insertedNode = holder.GetInsertedNode();
            // The command takes over the removal of the replaced selection from the holder and
            // keeps it for Undo and Redo.
            replacedSelection.reset(holder.TakeBlockDelete());
            if (insertedNode != nullptr) {
                // A run of siblings is taken back and put in again as one piece.
                ceq* first = holder.GetRunStart() != nullptr ? holder.GetRunStart() : insertedNode;
                parentBox = insertedNode->parent;
                // With siblings a, x, y, where the run starts at x and y is the inserted node,
                // this stores a, and the first Undo passes a and y to RemoveRun. It is null when
                // the run opens the box.
                previousNode = first->previous;
            }
            break;
    }
    const bool recordsSomething = (IsNodeKind() && insertedNode != nullptr) ||
                                  (holder.GetKind() == ceq_infoholder::kAppendAccent && insertedNode != nullptr) ||
                                  (holder.GetKind() == ceq_infoholder::kDeleteAccent && previousNode != nullptr);
    if (!recordsSomething) {
        // The handler did its work through a command that records itself, or nothing at all: there is nothing
        // for this command to take back, and an empty step must not stand in the history.
        undoable = 0;
    }
    // This also runs for a command just marked as not undoable, and Do still returns true: the
    // handler succeeded even though there is nothing to record.
    RefreshAfterDo();
    state = kDone;
    return true;
}

// Templates get the same refresh as Undo and Redo. Symbols take the shorter path below, without
// UpdateCurrentFormat and without setting formatStale. The caret's node is marked dirty first so
// that the layout that follows sees the change.
void caction_palette_item::RefreshAfterDo() {
    ceqn_editor* e = editor;
    ceq* mark = e->CaretMarkNode();
    if (mark != nullptr) {
        ceq::MarkDirtyUp(mark, e);
    }
    if (!symbols_) {
        RefreshAfterStep();
        return;
    }
    // The current format is left as it was: a symbol does not change what the next character inherits.
    e->modified = 1;
    e->changedSinceAutosave = 1;
    if (e->GetRoot() != nullptr) {
        e->LayoutBox(e->GetRoot());
    }
    e->UpdateCaretRect();
    e->UpdateGoalColumn();
}

void caction_palette_item::RefreshAfterStep() {
    ceqn_editor* e = editor;
    if (e->GetRoot() != nullptr) {
        e->LayoutBox(e->GetRoot());
    }
    e->UpdateCurrentFormat();
    e->UpdateCaretRect();
    e->UpdateGoalColumn();
    e->formatStale = 1;
    e->modified = 1;
    e->changedSinceAutosave = 1;
}

void caction_palette_item::CaretAfterCharacter() {
    ceqn_editor* e = editor;
    e->DropSelection();
    e->currentBox = parentBox;
    e->caretElement = previousNode;
    ceq::MarkDirtyUp(previousNode, e);
}

bool caction_palette_item::Undo() {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kDone) {
        return false;
    }
    switch (holder.GetKind()) {
        case ceq_infoholder::kAppendAccent:
            // The accent node is not deleted. insertedNode still points to it, either for Redo to
            // attach again or for the destructor to free.
            ceq::PopLastAccent(previousNode);
            CaretAfterCharacter();
            break;
        case ceq_infoholder::kDeleteAccent: {
            auto* record = static_cast<cinfo_do_delete_accent*>(holder.GetRecord());
            cinfo_char* info = CharRecord(previousNode);
            if (info == nullptr) {
                return false;
            }
            // The record keeps its pointers after the copy, so Redo has only to empty the
            // character's fields, and a later Undo can copy from the record again.
            CopyAccentFields(record->accents, record->accentChain, info->accents, info->accentChain);
            CaretAfterCharacter();
            break;
        }
        default:
            if (!IsNodeKind()) {
                return false;
            }
            // The roles are reversed here: insertedRemoval takes the item out, so undoing the
            // insertion means redoing that removal. The first Undo creates it and later ones
            // replay it.
            if (insertedRemoval) {
                if (!insertedRemoval->Redo()) {
                    return false;
                }
            } else {
                insertedRemoval = caction_blockdelete::RemoveRun(e, parentBox, previousNode, insertedNode);
                if (!insertedRemoval) {
                    replacedSelection.reset();
                    return false;
                }
            }
            // Last in, first out: the selection was removed before the item went in, so it returns
            // only after the item is gone. Redo runs the two steps the other way round.
            if (replacedSelection) {
                replacedSelection->Undo();
            }
            break;
    }
    RefreshAfterStep();
    state = kUndone;
    return true;
}

bool caction_palette_item::Redo() {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kUndone) {
        return false;
    }
    switch (holder.GetKind()) {
        case ceq_infoholder::kAppendAccent:
            // The subtype, 0 to 4, selects the position to attach at. A missing accent is mapped
            // to 5, which lands in the default case and attaches nothing.
            switch (insertedNode != nullptr ? insertedNode->subtype : 5u) {
                case 0: ceq::AttachAccentAt0(previousNode, insertedNode); break;
                case 1: ceq::AttachAccentAt1(previousNode, insertedNode); break;
                case 2: ceq::AttachAccentAt2(previousNode, insertedNode); break;
                case 3: ceq::AttachAccentAt3(previousNode, insertedNode); break;
                case 4: ceq::AttachAccentAt4(previousNode, insertedNode); break;
                default: break;
            }
            CaretAfterCharacter();
            break;
        case ceq_infoholder::kDeleteAccent: {
            cinfo_char* info = CharRecord(previousNode);
            if (info == nullptr) {
                return false;
            }
            // Emptying the fields loses no node, since the record still points to the accents;
            // from here on they are the command's again.
            ceq* const none[cinfo_char::kAccentPositions] = {};
            CopyAccentFields(none, nullptr, info->accents, info->accentChain);
            CaretAfterCharacter();
            break;
        }
        default:
            // insertedRemoval exists only once an Undo has made it, and without it there is
            // nothing to put back.
            if (!IsNodeKind() || !insertedRemoval) {
                return false;
            }
            if (replacedSelection) {
                replacedSelection->Redo();
            }
            insertedRemoval->Undo();
            break;
    }
    RefreshAfterStep();
    state = kDone;
    return true;
}
