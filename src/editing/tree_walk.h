// The tree walks the caret, the selection and the editing commands share. They read only the next, previous,
// parent and first-child links and change nothing; a null argument gives null (or 0).
#pragma once

#include <cstdint>

class ceq;

struct ceq_walk {
    // First template among the node and its previous (respectively following) siblings, nearest first.
    static ceq* FindTemplateBackward(ceq* node);
    static ceq* FindTemplateForward(ceq* node);
    // First box among the node and its following siblings; a multi-line box or column on the way is entered at
    // its first child.
    static ceq* FindNextBox(ceq* node);
    // First box among the node and its previous siblings; a multi-line box or column is entered at its last child.
    static ceq* FindLastBoxBackward(ceq* node);
    // The slot of the node's parent template whose centre lies above (below) the node's: the first such child in
    // child order; a multi-line slot gives its last (first) line.
    static ceq* FindSlotAbove(ceq* node);
    static ceq* FindSlotBelow(ceq* node);
    // The number of previous siblings.
    static uint32_t IndexInParent(const ceq* node);
    // True when `a` comes before `b` among the same siblings (by sibling index, never by coordinates).
    static bool ComesBefore(const ceq* a, const ceq* b);
    // The nearest multi-line box or matrix template from the node upwards (the node included); null for none.
    static ceq* FindAlignmentOwner(ceq* node);
};
