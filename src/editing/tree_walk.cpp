/*
 * Answers where a node stands and which box, template or slot lies near it, by following links
 * without keeping any state. Only the slot search looks at geometry: it compares the vertical
 * centres of the stored layout boxes, so its result depends on those being up to date. The other
 * walks depend on link order alone.
 */
#include "editing/tree_walk.h"

#include "model/ceq.h"

namespace {

bool IsSlot(const ceq* n) { return n->kind == ceq::kBox || n->kind == ceq::kMultiBox; }

// The 64-bit arithmetic keeps the difference of far apart edges from overflowing. A top of 10 and
// a bottom of 30 give 20.
int32_t Centre(const ceq* n) {
    const int64_t top = n->box.top;
    const int64_t bottom = n->box.bottom;
    const int64_t height = bottom >= top ? bottom - top : top - bottom;
    return static_cast<int32_t>(top + height / 2);
}

// Going up enters a multi-line slot at its last line, going down at its first, the line met first
// in that direction.
ceq* LineOf(ceq* slot, bool last) {
    if (slot->kind != ceq::kMultiBox) {
        return slot;
    }
    return last ? ceq::LastSibling(slot->firstChild) : slot->firstChild;
}

// Works only for a direct child of a template. The strict comparisons rule out the node itself and
// slots with an equal centre; smaller values lie higher.
ceq* FindSlot(ceq* node, bool above) {
    if (node == nullptr || node->parent == nullptr || node->parent->kind != ceq::kTemplate) {
        return nullptr;
    }
    const int32_t own = Centre(node);
    for (ceq* c = node->parent->firstChild; c != nullptr; c = c->next) {
        if (!IsSlot(c)) {
            continue;
        }
        const int32_t centre = Centre(c);
        if (above ? centre < own : centre > own) {
            return LineOf(c, above);
        }
    }
    return nullptr;
}

}  // namespace

ceq* ceq_walk::FindTemplateBackward(ceq* node) {
    for (ceq* n = node; n != nullptr; n = n->previous) {
        if (n->kind == ceq::kTemplate) {
            return n;
        }
    }
    return nullptr;
}

ceq* ceq_walk::FindTemplateForward(ceq* node) {
    for (ceq* n = node; n != nullptr; n = n->next) {
        if (n->kind == ceq::kTemplate) {
            return n;
        }
    }
    return nullptr;
}

// Once inside a multi-line box or column the walk does not climb back out, so an empty one ends it
// with null. Templates are stepped over, not entered.
ceq* ceq_walk::FindNextBox(ceq* node) {
    ceq* n = node;
    while (n != nullptr) {
        if (n->kind == ceq::kBox) {
            return n;
        }
        n = (n->kind == ceq::kMultiBox || n->kind == ceq::kRowBox) ? n->firstChild : n->next;
    }
    return nullptr;
}

ceq* ceq_walk::FindLastBoxBackward(ceq* node) {
    ceq* n = node;
    while (n != nullptr) {
        if (n->kind == ceq::kBox) {
            return n;
        }
        n = (n->kind == ceq::kMultiBox || n->kind == ceq::kRowBox) ? ceq::LastSibling(n->firstChild) : n->previous;
    }
    return nullptr;
}

ceq* ceq_walk::FindSlotAbove(ceq* node) { return FindSlot(node, true); }

ceq* ceq_walk::FindSlotBelow(ceq* node) { return FindSlot(node, false); }

// Counts links on each call, so the cost grows with the position: the third sibling gives 2, and
// null gives 0 just like a first child.
uint32_t ceq_walk::IndexInParent(const ceq* node) {
    uint32_t index = 0;
    for (const ceq* n = node != nullptr ? node->previous : nullptr; n != nullptr; n = n->previous) {
        ++index;
    }
    return index;
}

bool ceq_walk::ComesBefore(const ceq* a, const ceq* b) { return ceq::ComesBefore(a, b); }

// The innermost owner wins: from a line of a multi-line box inside a matrix cell, the box is
// returned and not the matrix.
ceq* ceq_walk::FindAlignmentOwner(ceq* node) {
    for (ceq* n = node; n != nullptr; n = n->parent) {
        if (n->kind == ceq::kMultiBox || (n->kind == ceq::kTemplate && n->subtype == ceq::kMatrixTemplate)) {
            return n;
        }
    }
    return nullptr;
}
