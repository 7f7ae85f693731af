// The shared steps of inserting a template at the caret.
#include "templates/insert_template.h"

#include <new>

#include "editing/caction_blockdelete.h"
#include "editing/ceqn_action.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/info.h"

namespace tmpl {

void ApplyNodeAttributes(const ceqn_editor* editor, ceq* node, uint32_t sizeIndex) {
    if (editor == nullptr || node == nullptr) {
        return;
    }
    node->size = sizeIndex;
    node->color = editor->currentFormat.colourId;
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
    if (!keepTemplate) {
        ApplyNodeAttributes(editor, node, s);
    }
    const slot_size* kind = sizes.begin();
    for (ceq* child = node->firstChild; child != nullptr; child = child->next) {
        const slot_size k = kind != sizes.end() ? *kind++ : slot_size::same;
        ApplyNodeAttributes(editor, child, SizeFor(k, s));
    }
}

ceq* NthChild(ceq* node, uint32_t n) {
    ceq* child = node != nullptr ? node->firstChild : nullptr;
    while (child != nullptr && n > 0) {
        child = child->next;
        --n;
    }
    return child;
}

bool InsertAtCaret(ceqn_editor* editor, ceq_infoholder* holder, ceq* node, ceq* receiving) {
    if (editor == nullptr || holder == nullptr || node == nullptr || receiving == nullptr ||
        receiving->kind != ceq::kBox) {
        ceq::DeleteTree(node);
        return false;
    }
    auto* record = new (std::nothrow) cinfo_do_insert_template();
    if (record == nullptr) {
        ceq::DeleteTree(node);
        return false;
    }
    caction_blockdelete* removal = nullptr;
    if (!editor->RemoveSelectionForInsert(&removal)) {
        delete record;
        ceq::DeleteTree(node);
        return false;
    }
    record->node = node;
    record->deletion = removal;
    holder->SetElement(record);
    editor->LinkAtCaret(node);
    editor->currentBox = receiving;
    editor->caretElement = nullptr;
    editor->formatStale = 1;
    return true;
}

bool InsertSimple(ceqn_editor* editor, ceq_infoholder* holder, ceq* node, std::initializer_list<slot_size> sizes,
                  uint32_t receivingIndex, bool keepTemplate) {
    ApplyInsertAttributes(editor, node, sizes, keepTemplate);
    return InsertAtCaret(editor, holder, node, NthChild(node, receivingIndex));
}

}  // namespace tmpl
