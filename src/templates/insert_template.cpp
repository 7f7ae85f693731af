// The shared steps of inserting a template at the caret.
#include "templates/insert_template.h"

#include <memory>
#include <new>

#include "editing/caction_blockdelete.h"
#include "editing/ceqn_action.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/info.h"
#include "model/settings.h"

namespace tmpl {

void ApplyNodeAttributes(const ceqn_editor* editor, ceq* node, uint32_t sizeIndex) {
    if (editor == nullptr || node == nullptr) {
        return;
    }
    node->size = sizeIndex;
    node->color = editor->currentFormat.colourId;
    // The flag is set or cleared explicitly, so a value left by Create never survives; the other
    // flag bits are untouched.
    if ((editor->currentFormat.attributeFlags & ceq::kFlagOwnSize) != 0) {
        node->flags |= ceq::kFlagOwnSize;
    } else {
        node->flags &= ~ceq::kFlagOwnSize;
    }
}

void ApplyInsertAttributes(const ceqn_editor* editor, ceq* node, std::initializer_list<slot_size> sizes,
                           bool keepTemplate) {
    if (editor == nullptr || node == nullptr) {
        return;
    }
    const uint32_t s = editor->currentFormat.sizeIndex;
    // Only the node itself is exempt; the children below still receive size, colour and flag.
    if (!keepTemplate) {
        ApplyNodeAttributes(editor, node, s);
    }
    const slot_size* kind = sizes.begin();
    for (ceq* child = node->firstChild; child != nullptr; child = child->next) {
        // The list is consumed in step with the children. With {same, script} and three children,
        // the third finds the list used up and falls back to same.
        const slot_size k = kind != sizes.end() ? *kind++ : slot_size::same;
        ApplyNodeAttributes(editor, child, SizeFor(k, s));
    }
}

ceq* NthChild(ceq* node, uint32_t n) {
    ceq* child = node != nullptr ? node->firstChild : nullptr;
    // Stops at whichever ends first, the chain or the count: n = 2 on a node with two children
    // gives null.
    while (child != nullptr && n > 0) {
        child = child->next;
        --n;
    }
    return child;
}

bool InsertAtCaret(ceqn_editor* editor, ceq_infoholder* holder, ceq* node, ceq* receiving) {
    // This function owns the node from the start, so each refusal deletes it. These checks come
    // before anything in the editor changes.
    if (editor == nullptr || holder == nullptr || node == nullptr || receiving == nullptr ||
        receiving->kind != ceq::kBox) {
        ceq::DeleteTree(node);
        return false;
    }
    // Allocated before the selection is removed, so running out of memory here leaves the equation
    // as it was.
    auto* record = new (std::nothrow) cinfo_do_insert_template();
    if (record == nullptr) {
        ceq::DeleteTree(node);
        return false;
    }
    // With "KeepSelection" the selected content is copied before its removal and moves into the receiving box; a
    // snapshot that cannot be made moves nothing.
    std::unique_ptr<ceqn_selection_copy> kept;
    // The copy has to be taken now, because the removal below takes the content out of the
    // equation.
    if (editor->SelectionHoldsSomething() && GetKeepSelectionSetting() == 1) {
        kept.reset(new (std::nothrow) ceqn_selection_copy());
        if (kept && !editor->TakeSnapshot(*kept)) {
            kept.reset();
        }
    }
    caction_blockdelete* removal = nullptr;
    if (!editor->RemoveSelectionForInsert(&removal)) {
        // The record has neither node nor deletion yet, so the two are freed separately.
        delete record;
        ceq::DeleteTree(node);
        return false;
    }
    // The record ties the new node to the removal it followed, so both can be undone together.
    record->node = node;
    record->deletion = removal;
    holder->SetElement(record);
    if (kept) {
        editor->AdoptSelectionCopy(receiving, *kept);
    }
    // Linking uses the caret's present position, so it must come before currentBox moves into the
    // new template.
    editor->LinkAtCaret(node);
    // Copied lines make the receiving box a multi-line box: the caret goes to its first line.
    editor->currentBox = receiving->kind == ceq::kMultiBox ? receiving->firstChild : receiving;
    // A null caret element means the start of the box, before its first element.
    editor->caretElement = nullptr;
    if (kept && receiving->firstChild != nullptr) {
        // The moved content stays selected and takes the sizes of its new place.
        editor->selFromBox = editor->selToBox = receiving;
        // Null start and last sibling as end make the selection span the whole content of the
        // receiving box.
        editor->selFromElement = nullptr;
        editor->selToElement = ceq::LastSibling(receiving->firstChild);
        editor->hasSelection = 1;
        editor->ResetSelectionFormat();
    }
    editor->formatStale = 1;
    return true;
}

bool InsertSimple(ceqn_editor* editor, ceq_infoholder* holder, ceq* node, std::initializer_list<slot_size> sizes,
                  uint32_t receivingIndex, bool keepTemplate) {
    // A null editor or node passes through here without effect and is rejected by InsertAtCaret.
    // An index past the last child ends there too, since NthChild then gives null and the template
    // is deleted.
    ApplyInsertAttributes(editor, node, sizes, keepTemplate);
    return InsertAtCaret(editor, holder, node, NthChild(node, receivingIndex));
}

}  // namespace tmpl
