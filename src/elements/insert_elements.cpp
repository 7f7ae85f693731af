// Insertion at the caret of characters in a chosen style, accents on a character, alignment marks and struts.
#include <memory>
#include <new>

#include "editing/caction_blockdelete.h"
#include "editing/ceqn_action.h"
#include "editing/ceqn_editor.h"
#include "elements/celem_accent.h"
#include "elements/celem_align.h"
#include "elements/celem_char.h"
#include "elements/celem_mathstrut.h"
#include "elements/celem_mathstrut_ascent.h"
#include "elements/celem_mathstrut_descent.h"
#include "elements/celem_mathstrut_h.h"
#include "model/ceq.h"
#include "model/info.h"

namespace {

// Inserts characters with a forced style, accents, alignment marks and struts, and fills the
// action record for each. Marks and struts allocate their record before the selection is removed
// and give it to the holder only after the removal has succeeded, so a failed allocation leaves
// the content untouched. Accents instead attach to an existing character and refuse to work while
// there is a selection. Alignment marks must not stand side by side, which is checked before the
// removal and again after it.
bool IsMark(const ceq* node) { return node != nullptr && node->kind == ceq::kAlignMark; }

// A mark at the caret would stand beside another mark: the caret element is one or is followed by one, or, at
// the start of the box, the box's first child is one.
bool MarkBesideCaret(const ceqn_editor* e) {
    if (e->caretElement != nullptr) {
        return IsMark(e->caretElement) || IsMark(e->caretElement->next);
    }
    return e->currentBox != nullptr && IsMark(e->currentBox->firstChild);
}

// Struts: the record first, then the selection removed, then the node linked at the caret.
bool InsertStrut(ceqn_editor* e, ceq_infoholder* holder, ceq* node) {
    // InsertStrut owns the node from the moment it is called. The callers run Create while
    // building the argument list, before editor and holder are checked, so even this first refusal
    // has to dispose of the node.
    if (e == nullptr || holder == nullptr || node == nullptr) {
        ceq::DeleteTree(node);
        return false;
    }
    auto* record = new (std::nothrow) cinfo_do_insert_phantom();
    if (record == nullptr) {
        ceq::DeleteTree(node);
        return false;
    }
    caction_blockdelete* removal = nullptr;
    if (!e->RemoveSelectionForInsert(&removal)) {
        // The holder does not have the record yet, so it must be deleted here; after SetKind4 that
        // would no longer be right.
        delete record;
        ceq::DeleteTree(node);
        return false;
    }
    record->node = node;
    record->deletion = removal;
    holder->SetKind4(record);
    e->LinkAtCaret(node);
    e->modified = 1;
    return true;
}

}  // namespace

bool celem_char::InsertCharWithStyle(ceqn_editor* editor, ceq_infoholder* holder, uint32_t code, uint32_t style) {
    if (!InsertPlainChar(editor, holder, code)) {
        return false;
    }
    // Relies on the insertion having left the caret on the new node, which is how the node is
    // found again without being returned.
    ceq* node = editor->caretElement;
    node->style = style;
    // Style bits taken from the current format are dropped along with their flag, so that the
    // style passed in decides the look and the node is marked as having its own style.
    node->own.styleBits = 0;
    node->flags = (node->flags | ceq::kFlagOwnStyle) & ~ceq::kFlagOwnStyleBits;
    return true;
}

bool celem_accent::Insert(ceqn_editor* editor, ceq_infoholder* holder, ceq* character, uint32_t position,
                          uint32_t kind) {
    // The checks on kind and info make sure the target is a character whose info is a cinfo_char,
    // the type that carries the accent chain.
    if (editor == nullptr || holder == nullptr || editor->hasSelection != 0 || character == nullptr ||
        character->kind != ceq::kChar || character->info == nullptr ||
        !character->info->IsKindOf(cinfo_char::kClassName)) {
        return false;
    }
    // Layout places 0 at the left, 1 at the right, 2 above and 4 over the character. It has no
    // place for 3, so 3 is refused along with larger values.
    if (position != 0 && position != 1 && position != 2 && position != 4) {
        return false;
    }
    // The unique_ptr frees the record if Create fails; release() later passes it to the holder
    // once both of its fields are set.
    std::unique_ptr<cinfo_do_append_accent> record(new (std::nothrow) cinfo_do_append_accent());
    ceq* accent = record ? Create(position, kind) : nullptr;
    if (accent == nullptr) {
        return false;
    }
    accent->color = editor->currentFormat.colourId;
    switch (position) {
        case 0: ceq::AttachAccentAt0(character, accent); break;
        case 1: ceq::AttachAccentAt1(character, accent); break;
        case 2: ceq::AttachAccentAt2(character, accent); break;
        default: ceq::AttachAccentAt4(character, accent); break;
    }
    // An accent follows the size of its character, not the size in the current format, so it still
    // fits when the caret's format differs.
    accent->size = ceq::GetSizeIndex(character);
    record->character = character;
    record->accent = accent;
    holder->SetKind5(record.release());
    ceq::MarkDirtyUp(accent);
    return true;
}

bool celem_align::Insert(ceqn_editor* editor, ceq_infoholder* holder) {
    if (editor == nullptr || holder == nullptr || MarkBesideCaret(editor)) {
        return false;
    }
    ceq* mark = Create();
    // The record is allocated only if the mark exists, so the single null test below covers both
    // failures.
    auto* record = mark != nullptr ? new (std::nothrow) cinfo_do_insert_symbol() : nullptr;
    if (record == nullptr) {
        ceq::DeleteTree(mark);
        return false;
    }
    mark->style = 0;
    mark->size = editor->currentFormat.sizeIndex;
    // Of the current format's flags only the own-size bit is carried over; a mark takes no style,
    // face or point size flags.
    mark->flags = (editor->currentFormat.attributeFlags & ceq::kFlagOwnSize) | ceq::kFlagsNew;
    caction_blockdelete* removal = nullptr;
    if (!editor->RemoveSelectionForInsert(&removal)) {
        delete record;
        ceq::DeleteTree(mark);
        return false;
    }
    // The first check saw the caret before the removal. With a mark, then a selected "ab" and the
    // caret after "b", it passes, yet removing "ab" leaves the caret next to the mark. Without a
    // removal nothing has changed and no second check is needed.
    if (removal != nullptr && MarkBesideCaret(editor)) {
        // The removal brought two marks together: put the selection back and refuse.
        removal->Undo();
        delete removal;
        delete record;
        ceq::DeleteTree(mark);
        return false;
    }
    record->node = mark;
    record->deletion = removal;
    holder->SetKind2(record);
    editor->LinkAtCaret(mark);
    return true;
}

bool celem_mathstrut::Insert(ceqn_editor* editor, ceq_infoholder* holder) {
    // Create may fail; InsertStrut tests for a null node, so the result is passed on unchecked.
    return InsertStrut(editor, holder, Create());
}

bool celem_mathstrut_ascent::Insert(ceqn_editor* editor, ceq_infoholder* holder) {
    return InsertStrut(editor, holder, Create());
}

bool celem_mathstrut_descent::Insert(ceqn_editor* editor, ceq_infoholder* holder) {
    return InsertStrut(editor, holder, Create());
}

bool celem_mathstrut_h::Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t param) {
    // Only 3, 4 and 5 read back from QXF.
    if (param < 3 || param > 5) {
        return false;
    }
    return InsertStrut(editor, holder, Create(param));
}
