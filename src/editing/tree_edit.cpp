/*
 * Pointer steps from which larger edits of the equation tree are put together. Cutting does not
 * detach the tail from its old parent and neighbours, so a caller that still needs the tail must
 * hold its first node before CutAfter and then relink or delete it.
 */
#include "editing/tree_edit.h"

#include "editing/ceqn_editor.h"
#include "model/ceq.h"

namespace tree_edit {

// The former neighbours of `replacement` are not updated, so it must be detached beforehand.
void TakePlace(ceqn_editor* e, ceq* old, ceq* replacement) {
    replacement->parent = old->parent;
    replacement->previous = old->previous;
    replacement->next = old->next;
    if (old->previous != nullptr) {
        old->previous->next = replacement;
    }
    if (old->next != nullptr) {
        old->next->previous = replacement;
    }
    if (old->parent != nullptr) {
        if (old->parent->firstChild == old) {
            old->parent->firstChild = replacement;
        }
    } else if (e != nullptr && e->GetRoot() == old) {
        e->SetRoot(replacement);
    }
    old->parent = old->previous = old->next = nullptr;
}

void SetParentOfList(ceq* first, ceq* parent) {
    for (ceq* n = first; n != nullptr; n = n->next) {
        n->parent = parent;
    }
}

void CutAfter(ceq* box, ceq* at) {
    if (at != nullptr) {
        at->next = nullptr;
    } else {
        box->firstChild = nullptr;
    }
}

// An empty list changes nothing. Otherwise the old followers of `at` drop out of the chain, so
// keep a pointer to them if they are still needed.
void LinkAfter(ceq* box, ceq* at, ceq* list) {
    if (list != nullptr) {
        list->previous = at;
        if (at != nullptr) {
            at->next = list;
        } else {
            box->firstChild = list;
        }
        SetParentOfList(list, box);
    }
}

void DeleteList(ceq* first) {
    while (first != nullptr) {
        // The next link is read first because the following line clears it and the node is then
        // deleted.
        ceq* following = first->next;
        first->next = first->previous = first->parent = nullptr;
        ceq::DeleteTree(first);
        first = following;
    }
}

void DeleteDetached(ceq* node) {
    if (node != nullptr) {
        node->next = node->previous = node->parent = nullptr;
        ceq::DeleteTree(node);
    }
}

}  // namespace tree_edit
