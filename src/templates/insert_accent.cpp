// Inserting an accent template: the new template wraps a copy of the element before the caret (or of a run of
// script templates with their base) and takes its place.
#include <new>

#include "editing/caction_blockdelete.h"
#include "editing/ceqn_action.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/info.h"
#include "templates/accent_template.h"
#include "templates/insert_template.h"

namespace {

// Copies the nodes first..last (siblings, in order) into a list; null when a copy fails (nothing is left over).
ceq* CopyRange(ceq* first, ceq* last) {
    ceq* head = nullptr;
    ceq* tail = nullptr;
    for (ceq* n = first; n != nullptr; n = n->next) {
        ceq* copy = ceqn_editor::CloneElement(n);
        if (copy == nullptr) {
            while (head != nullptr) {
                ceq* next = head->next;
                head->next = nullptr;
                if (next != nullptr) {
                    next->previous = nullptr;
                }
                ceq::DeleteTree(head);
                head = next;
            }
            return nullptr;
        }
        if (tail == nullptr) {
            head = copy;
        } else {
            ceq::AppendSiblings(tail, copy);
        }
        tail = copy;
        if (n == last) {
            break;
        }
    }
    return head;
}

bool WrapBeforeCaret(ceqn_editor* editor, ceq_infoholder* holder, ceq* node) {
    if (editor == nullptr || holder == nullptr || node == nullptr || editor->hasSelection != 0 ||
        editor->currentBox == nullptr || editor->caretElement == nullptr ||
        editor->caretElement->parent != editor->currentBox) {
        ceq::DeleteTree(node);
        return false;
    }
    tmpl::ApplyInsertAttributes(editor, node, {});
    ceq* slot = node->firstChild;
    ceq* last = editor->caretElement;
    ceq* first = last;
    if (ceq::IsScriptTemplate(last)) {
        // Back through the script templates to their base, the first element that is not one.
        while (first->previous != nullptr && ceq::IsScriptTemplate(first->previous)) {
            first = first->previous;
        }
        if (first->previous != nullptr) {
            first = first->previous;
        }
    }
    ceq* copies = slot != nullptr && slot->kind == ceq::kBox ? CopyRange(first, last) : nullptr;
    if (copies == nullptr) {
        ceq::DeleteTree(node);
        return false;
    }
    ceq::SetChildren(slot, copies);

    auto* record = new (std::nothrow) cinfo_do_insert_template();
    caction_blockdelete* removal = record != nullptr ? new (std::nothrow) caction_blockdelete(editor) : nullptr;
    ceq* box = editor->currentBox;
    editor->selFromBox = box;
    editor->selToBox = box;
    editor->selFromElement = first->previous;
    editor->selToElement = last;
    editor->hasSelection = 1;
    if (removal == nullptr || !removal->Do()) {
        delete removal;
        delete record;
        ceq::DeleteTree(node);
        // Back to the caret as it was.
        editor->DropSelection();
        editor->currentBox = box;
        editor->caretElement = last;
        return false;
    }
    record->node = node;
    record->deletion = removal;
    holder->SetElement(record);
    editor->LinkAtCaret(node);
    editor->caretElement = node;
    editor->formatStale = 1;
    return true;
}

}  // namespace

bool ctempl_left_accent::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) {
    return WrapBeforeCaret(e, h, e != nullptr && e->caretElement != nullptr ? Create(kind) : nullptr);
}
bool ctempl_upper_accent::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) {
    return WrapBeforeCaret(e, h, e != nullptr && e->caretElement != nullptr ? Create(kind) : nullptr);
}
bool ctempl_right_accent::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) {
    return WrapBeforeCaret(e, h, e != nullptr && e->caretElement != nullptr ? Create(kind) : nullptr);
}
