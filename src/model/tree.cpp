// Link, search, wrapping, accent and deletion operations of the node tree. They keep the four links and the
// parent of every moved node consistent. Operations that take a list accept any of its nodes and rewind it to
// its first node.
#include <cstdint>

#include "elements/celem_multibox.h"
#include "model/ceq.h"
#include "model/char_info.h"
#include "model/info.h"
#include "model/settings.h"

namespace {

// The three container kinds that FindLastBox may stop at or descend through; every other kind is
// passed over there.
bool IsBoxLike(const ceq* n) {
    return n->kind == ceq::kBox || n->kind == ceq::kMultiBox || n->kind == ceq::kRowBox;
}

// Templates whose two slots the caret treats as one unit under the "Western" setting: the fractions 6 and 7,
// the arrow with text above and below, the built relation and the long division with quotient.
bool IsPairedSlotTemplate(const ceq* n) {
    if (n == nullptr || n->kind != ceq::kTemplate) {
        return false;
    }
    switch (n->subtype) {
        case 6: case 7: case 40: case 52: case 55: return true;
        default: return false;
    }
}

// Checks the class name before the cast, because a node's info may belong to another class. Null
// means that there is no accent record to work on, and the accent functions then do nothing.
cinfo_char* CharInfoOf(ceq* character) {
    ceq_info* info = ceq::GetInfo(character);
    if (info == nullptr || !info->IsKindOf(cinfo_char::kClassName)) {
        return nullptr;
    }
    return static_cast<cinfo_char*>(info);
}

// Walks forward only, so callers pass the first node of a list; nodes before `head` would keep
// their old parent.
void SetParentOfList(ceq* head, ceq* parent) {
    for (ceq* n = head; n != nullptr; n = n->next) {
        n->parent = parent;
    }
}

}  // namespace

// ---- Links ----

void ceq::SetChildren(ceq* parent, ceq* list) {
    // A null list leaves the present children in place, so this cannot be used to empty a parent.
    // Children that are replaced are neither unlinked nor deleted here.
    if (parent == nullptr || list == nullptr) {
        return;
    }
    ceq* head = FirstSibling(list);
    parent->firstChild = head;
    SetParentOfList(head, parent);
}

void ceq::AppendSiblings(ceq* node, ceq* list) {
    if (node == nullptr || list == nullptr) {
        return;
    }
    // The list should already be detached: its old parent is not visited, and a firstChild there
    // would go on naming this head.
    ceq* head = FirstSibling(list);
    if (head == FirstSibling(node)) {
        return;  // the same list: linking it after itself would make a cycle
    }
    ceq* last = LastSibling(node);
    last->next = head;
    head->previous = last;
    SetParentOfList(head, node->parent);
}

// Puts the whole list between `node` and its successor: A-C with the list X-Y becomes A-X-Y-C. The
// list must not contain `node` itself, since no check for that is made here.
void ceq::InsertListAfter(ceq* node, ceq* list) {
    if (node == nullptr || list == nullptr) {
        return;
    }
    ceq* head = FirstSibling(list);
    ceq* tail = LastSibling(head);
    SetParentOfList(head, node->parent);
    // The tail takes over the successor before `node->next` is overwritten below; in the other
    // order the rest of the list would be lost.
    tail->next = node->next;
    if (node->next != nullptr) {
        node->next->previous = tail;
    }
    node->next = head;
    head->previous = node;
}

void ceq::InsertListBefore(ceq* node, ceq* list) {
    if (node == nullptr || list == nullptr) {
        return;
    }
    ceq* head = FirstSibling(list);
    ceq* tail = LastSibling(head);
    SetParentOfList(head, node->parent);
    // Kept because `node->previous` is redirected to the new tail at the end. With no predecessor,
    // the parent's firstChild has to move to the new head instead, or the inserted nodes could not
    // be reached from the parent.
    ceq* before = node->previous;
    head->previous = before;
    if (before != nullptr) {
        before->next = head;
    } else if (node->parent != nullptr && node->parent->firstChild == node) {
        node->parent->firstChild = head;
    }
    tail->next = node;
    node->previous = tail;
}

// Takes one node out with its own children still attached and joins its neighbours. Its info and
// its nextAccent link are not touched.
void ceq::Unlink(ceq* node) {
    if (node == nullptr) {
        return;
    }
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else if (node->parent != nullptr && node->parent->firstChild == node) {
        // Reached only when the parent really lists this node first. An attached accent also has a
        // parent, its character, but is held by that character's info and not as a child.
        node->parent->firstChild = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    }
    node->next = nullptr;
    node->previous = nullptr;
    node->parent = nullptr;
}

// Counts the whole list from its first node, whichever of its nodes is given.
uint32_t ceq::CountSiblings(const ceq* node) {
    if (node == nullptr) {
        return 0;
    }
    while (node->previous != nullptr) {
        node = node->previous;
    }
    uint32_t count = 0;
    for (; node != nullptr; node = node->next) {
        ++count;
    }
    return count;
}

ceq* ceq::FirstSibling(ceq* node) {
    if (node == nullptr) {
        return nullptr;
    }
    while (node->previous != nullptr) {
        node = node->previous;
    }
    return node;
}

ceq* ceq::LastSibling(ceq* node) {
    if (node == nullptr) {
        return nullptr;
    }
    while (node->next != nullptr) {
        node = node->next;
    }
    return node;
}

// Order within one sibling list, or by position when the nodes lie in different lists. With a at
// index 1 and b at index 3, fromA starts at 2 and meets b on the next step, giving true.
bool ceq::ComesBefore(const ceq* a, const ceq* b) {
    if (a == nullptr || b == nullptr || a == b) {
        return false;
    }
    // Walk from both ends at once: the nearer one finds the answer first.
    const ceq* fromA = a->next;
    const ceq* fromB = b->next;
    // Within one list, one of the two walks must meet the other node, so leaving this loop proves
    // that the lists differ. A walk that has ended stays null and matches neither node.
    while (fromA != nullptr || fromB != nullptr) {
        if (fromA == b) {
            return true;
        }
        if (fromB == a) {
            return false;
        }
        fromA = fromA != nullptr ? fromA->next : nullptr;
        fromB = fromB != nullptr ? fromB->next : nullptr;
    }
    // Not in one sibling list: compare their places among their own siblings.
    uint32_t indexA = 0;
    uint32_t indexB = 0;
    for (const ceq* n = a->previous; n != nullptr; n = n->previous) {
        ++indexA;
    }
    for (const ceq* n = b->previous; n != nullptr; n = n->previous) {
        ++indexB;
    }
    // Equal positions in different lists give false whichever node is passed first.
    return indexA < indexB;
}

// ---- Searches ----

ceq* ceq::GetEnclosingBox(ceq* node) {
    // The search runs to the right from `node` and down through the first child of each multi box
    // or row box; it does not climb to parents. Once it has gone down, it does not return to the
    // outer list, so a container without a box inside ends it with null.
    ceq* n = node;
    while (n != nullptr && n->kind != kBox) {
        n = (n->kind == kMultiBox || n->kind == kRowBox) ? n->firstChild : n->next;
    }
    if (n == nullptr) {
        return nullptr;
    }
    // When the box found is the first of two neighbouring slots, the second is returned.
    // FindLastBox does the reverse, so under this setting the two searches swap the slots in which
    // they land.
    if (GetWesternSetting() == 1 && IsPairedSlotTemplate(n->parent) && n->next != nullptr && n->next->kind == kBox) {
        return n->next;
    }
    return n;
}

// Takes the last container at each level and goes down until that container is a plain box. For a
// box followed by a multi box holding boxes P and Q, the result is Q. Only `node` and the siblings
// after it are looked at on the first level.
ceq* ceq::FindLastBox(ceq* node) {
    ceq* list = node;
    ceq* found = nullptr;
    while (list != nullptr) {
        ceq* last = nullptr;
        for (ceq* n = list; n != nullptr; n = n->next) {
            if (IsBoxLike(n)) {
                last = n;
            }
        }
        // No container at this level means there is no box to enter; earlier containers of the
        // level above are not tried.
        if (last == nullptr) {
            return nullptr;
        }
        if (last->kind == kBox) {
            found = last;
            break;
        }
        list = last->firstChild;
    }
    if (found == nullptr) {
        return nullptr;
    }
    if (GetWesternSetting() == 1 && IsPairedSlotTemplate(found->parent) && found->previous != nullptr &&
        found->previous->kind == kBox) {
        return found->previous;
    }
    return found;
}

// The node itself counts, so a template passed in is returned unchanged.
ceq* ceq::FindTemplate(ceq* node) {
    for (ceq* n = node; n != nullptr; n = n->parent) {
        if (n->kind == kTemplate) {
            return n;
        }
    }
    return nullptr;
}

ceq* ceq::FindTemplateOfSubtypes(ceq* node, const uint32_t* numbers, uint32_t count) {
    if (numbers == nullptr) {
        return nullptr;
    }
    // The outer loop climbs and the inner one compares, so the nearest matching template wins
    // whatever the order of `numbers`. Templates with other subtypes are climbed past.
    for (ceq* n = node; n != nullptr; n = n->parent) {
        if (n->kind != kTemplate) {
            continue;
        }
        for (uint32_t i = 0; i < count; ++i) {
            if (n->subtype == numbers[i]) {
                return n;
            }
        }
    }
    return nullptr;
}

ceq* ceq::FindTemplateOfSubtype(ceq* node, uint32_t number) {
    return FindTemplateOfSubtypes(node, &number, 1);
}

// Counts from zero: n = 2 takes two steps from the first child and gives the third. A negative n
// takes no step and gives the first child; an n past the end gives null.
ceq* ceq::GetChildAt(ceq* node, int16_t n) {
    ceq* child = node != nullptr ? node->firstChild : nullptr;
    for (int32_t i = 0; i < n && child != nullptr; ++i) {
        child = child->next;
    }
    return child;
}

// Climbs the parent links, beginning with the node itself, and returns the nearest node of a
// listed kind. Siblings are not visited.
ceq* ceq::FindSiblingOfKinds(ceq* node, const uint32_t* kinds, uint32_t count) {
    if (kinds == nullptr) {
        return nullptr;
    }
    for (ceq* n = node; n != nullptr; n = n->parent) {
        for (uint32_t i = 0; i < count; ++i) {
            if (n->kind == kinds[i]) {
                return n;
            }
        }
    }
    return nullptr;
}

// ---- Wrapping ----

ceq* ceq::CreateMultiBoxFor(ceq* box, uint32_t first, uint32_t second) {
    if (box == nullptr || box->kind != kBox) {
        return nullptr;
    }
    // Created before any link changes, so a failure leaves the box where it was.
    ceq* multi = celem_multibox::Create(first, second);
    if (multi == nullptr) {
        return nullptr;
    }
    // The new node first copies the box's place, then the neighbours or the parent are pointed at
    // it, and only then are the box's own links cleared. A-box-C becomes A-multi-C, with the box
    // as the only child of multi.
    multi->size = box->size;
    multi->parent = box->parent;
    multi->previous = box->previous;
    multi->next = box->next;
    if (box->previous != nullptr) {
        box->previous->next = multi;
    } else if (box->parent != nullptr && box->parent->firstChild == box) {
        box->parent->firstChild = multi;
    }
    if (box->next != nullptr) {
        box->next->previous = multi;
    }
    box->next = nullptr;
    box->previous = nullptr;
    box->parent = multi;
    multi->firstChild = box;
    return multi;
}

ceq* ceq::CreateMultiBox(ceq* box) {
    return CreateMultiBoxFor(box, 0, 0);
}

// The target receives the content of a box or multi box, and the emptied source is deleted, so
// callers must not use `source` afterwards. A source of another kind is not deleted: it becomes
// the content itself, together with its siblings.
void ceq::MergeBoxInto(ceq* target, ceq* source) {
    if (target == nullptr || target->kind != kBox || source == nullptr) {
        return;
    }
    if (source->kind == kBox || source->kind == kMultiBox) {
        ceq* children = source->firstChild;
        source->firstChild = nullptr;  // they belong to the target now
        SetChildren(target, children);
        // Unlinked first, because DeleteTree does not repair the links of neighbours or of the
        // parent.
        Unlink(source);
        DeleteTree(source);
        return;
    }
    SetChildren(target, source);
}

// Removes a container and returns its former children, still linked to each other, for the caller
// to place or delete. They are not put back where the container stood.
ceq* ceq::Unwrap(ceq* node) {
    if (node == nullptr) {
        return nullptr;
    }
    Unlink(node);
    ceq* first = node->firstChild;
    // Every former child loses its parent, so none is left pointing at the deleted node.
    SetParentOfList(first, nullptr);
    // Without this, DeleteTree would delete the children that are about to be returned.
    node->firstChild = nullptr;
    DeleteTree(node);
    return first;
}

// ---- Accents ----

void ceq::AttachAccentAt(ceq* character, ceq* accent, uint32_t position) {
    if (character == nullptr || accent == nullptr || position >= cinfo_char::kAccentPositions) {
        return;
    }
    cinfo_char* info = CharInfoOf(character);
    if (info == nullptr) {
        return;
    }
    ceq* chainEnd = nullptr;
    for (ceq* a = info->accentChain; a != nullptr; a = a->nextAccent) {
        if (a == accent) {
            return;  // already attached; a second link would close the chain into a loop
        }
        chainEnd = a;
    }
    // Old sibling links are dropped without repairing former neighbours, so the accent must be
    // unlinked beforehand.
    accent->nextAccent = nullptr;
    accent->next = nullptr;
    if (info->accents[position] == nullptr) {
        info->accents[position] = accent;
        accent->previous = nullptr;
    } else {
        ceq* last = LastSibling(info->accents[position]);
        last->next = accent;
        accent->previous = last;
    }
    accent->parent = character;
    if (chainEnd == nullptr) {
        info->accentChain = accent;
    } else {
        chainEnd->nextAccent = accent;
    }
}

void ceq::AttachAccentAt0(ceq* character, ceq* accent) { AttachAccentAt(character, accent, 0); }
void ceq::AttachAccentAt1(ceq* character, ceq* accent) { AttachAccentAt(character, accent, 1); }
void ceq::AttachAccentAt2(ceq* character, ceq* accent) { AttachAccentAt(character, accent, 2); }
void ceq::AttachAccentAt3(ceq* character, ceq* accent) { AttachAccentAt(character, accent, 3); }
void ceq::AttachAccentAt4(ceq* character, ceq* accent) { AttachAccentAt(character, accent, 4); }

// Detaches the accent attached last and returns it undeleted, leaving its ownership to the caller.
ceq* ceq::PopLastAccent(ceq* character) {
    cinfo_char* info = CharInfoOf(character);
    if (info == nullptr || info->accentChain == nullptr) {
        return nullptr;
    }
    ceq* before = nullptr;
    ceq* last = info->accentChain;
    while (last->nextAccent != nullptr) {
        before = last;
        last = last->nextAccent;
    }
    // AttachAccentAt appends to the slot list and to the chain alike, so the end of the chain is
    // also the end of its slot list and has no successor to repair.
    if (last->previous != nullptr) {
        last->previous->next = nullptr;
    } else if (last == info->accentChain) {
        // The end of the chain is also its start here, so this was the only accent and no slot has
        // anything left to hold.
        for (ceq*& slot : info->accents) {
            slot = nullptr;
        }
    } else {
        // The slot that holds it; the accent's subtype names its position, but a subtype read from a file may
        // lie outside the five slots, so the slots themselves are searched.
        for (ceq*& slot : info->accents) {
            if (slot == last) {
                slot = nullptr;
            }
        }
    }
    if (before != nullptr) {
        before->nextAccent = nullptr;
    } else {
        info->accentChain = nullptr;
    }
    last->previous = nullptr;
    last->next = nullptr;
    last->parent = nullptr;
    return last;
}

void ceq::AttachAccentBySubtype(ceq* character, ceq* accent) {
    cinfo_char* info = CharInfoOf(character);
    if (info == nullptr || accent == nullptr) {
        return;
    }
    // A subtype of 5 or more has no slot; such an accent goes on the chain alone, where
    // PopLastAccent and DeleteTree still find it.
    if (accent->subtype < cinfo_char::kAccentPositions) {
        AttachAccentAt(character, accent, accent->subtype);
        return;
    }
    // `end` is the address of the link to fill, either accentChain or the nextAccent of the last
    // accent, so an empty chain needs no case of its own.
    ceq** end = &info->accentChain;
    while (*end != nullptr) {
        if (*end == accent) {
            return;  // already on the chain
        }
        end = &(*end)->nextAccent;
    }
    accent->next = accent->previous = nullptr;
    accent->nextAccent = nullptr;
    accent->parent = character;
    *end = accent;
}

bool ceq::HasAccents(const ceq* node) {
    if (node == nullptr || node->kind != kChar || node->info == nullptr ||
        !node->info->IsKindOf(cinfo_char::kClassName)) {
        return false;
    }
    // The chain is tested and not the slots, since an accent without a slot appears only there.
    return static_cast<const cinfo_char*>(node->info)->accentChain != nullptr;
}

// Follows nextAccent, which reaches the accents of every position. The caller must clear the chain
// and the slots, as they still name the deleted nodes.
void ceq::DeleteAccentChain(ceq* firstAccent) {
    ceq* a = firstAccent;
    while (a != nullptr) {
        ceq* following = a->nextAccent;
        delete a;
        a = following;
    }
}

// ---- Deletion ----

void ceq::DeleteTree(ceq* node) {
    if (node == nullptr) {
        return;
    }
    for (ceq* child = node->firstChild; child != nullptr;) {
        // Read before the child is deleted, as its links are gone afterwards.
        ceq* following = child->next;
        DeleteTree(child);
        child = following;
    }
    node->firstChild = nullptr;

    ceq_info* info = node->info;
    if (node->kind == kTemplate && node->subtype == kMatrixTemplate && info != nullptr &&
        info->IsKindOf(cinfo_matrix::kClassName)) {
        // Every entry that holds a line node, whatever the row and column counts say (they come from files).
        auto* matrix = static_cast<cinfo_matrix*>(info);
        // Clears every entry of both arrays that names the line, so a node held as hlines[0] and
        // vlines[3] is not met again.
        auto forget = [matrix](const ceq* line) {
            for (uint32_t i = 0; i < cinfo_matrix::kLines; ++i) {
                if (matrix->hlines[i].node == line) {
                    matrix->hlines[i].node = nullptr;
                }
                if (matrix->vlines[i].node == line) {
                    matrix->vlines[i].node = nullptr;
                }
            }
        };
        for (uint32_t i = 0; i < cinfo_matrix::kLines; ++i) {
            // Each entry is read after the previous deletion forgot its node: one node held twice is deleted once.
            if (ceq* line = matrix->hlines[i].node) {
                forget(line);
                DeleteTree(line);
            }
            if (ceq* line = matrix->vlines[i].node) {
                forget(line);
                DeleteTree(line);
            }
        }
    } else if (node->kind == kChar && info != nullptr && info->IsKindOf(cinfo_char::kClassName)) {
        auto* ch = static_cast<cinfo_char*>(info);
        // The slots name accents that are on this chain too, so they are only cleared and not
        // deleted a second time.
        DeleteAccentChain(ch->accentChain);
        ch->accentChain = nullptr;
        for (ceq*& slot : ch->accents) {
            slot = nullptr;
        }
    } else if ((node->kind == kVPhantom || node->kind == kHPhantom) && info != nullptr &&
               info->IsKindOf(cinfo_phantom::kClassName)) {
        auto* phantom = static_cast<cinfo_phantom*>(info);
        ceq* content = phantom->content;
        // Phantom content is not in the child list, so the loop above has not reached it.
        phantom->content = nullptr;
        DeleteTree(content);
    }
    delete node;
}

void ceq::Delete(ceq* node) {
    Unlink(node);
    DeleteTree(node);
}
