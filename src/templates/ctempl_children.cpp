/*
 * Reads up to four leading children of a node into separate out-parameters. One walk along the
 * sibling chain fills a local array, and the in-order accessors copy that array out. The reordered
 * variants walk nothing themselves: they forward to an in-order accessor with their arguments
 * rearranged.
 */
#include "templates/ctempl.h"

#include "model/ceq.h"

namespace {

// The first `count` children of the node into out[0..count-1], null past the last child.
void Children(const ceq* node, ceq** out, int count) {
    ceq* child = node->firstChild;
    for (int i = 0; i < count; ++i) {
        out[i] = child;
        if (child != nullptr) {
            // Advancing only from a non-null child keeps a short chain valid: one child with count
            // 3 gives that child, null, null.
            child = child->next;
        }
    }
}

}  // namespace

bool ctempl::GetTwoBoxes(const ceq* node, ceq** first, ceq** second) {
    if (node == nullptr) {
        // The out-parameters are left unwritten here, so callers must test the result first.
        return false;
    }
    ceq* c[2];
    Children(node, c, 2);
    *first = c[0];
    *second = c[1];
    return true;
}

bool ctempl::GetTwoBoxesReversed(const ceq* node, ceq** second, ceq** first) {
    return GetTwoBoxes(node, first, second);
}

bool ctempl::GetThreeBoxesInOrder(const ceq* node, ceq** first, ceq** second, ceq** third) {
    if (node == nullptr) {
        return false;
    }
    ceq* c[3];
    Children(node, c, 3);
    *first = c[0];
    *second = c[1];
    *third = c[2];
    return true;
}

bool ctempl::GetThreeBoxes(const ceq* node, ceq** third, ceq** second, ceq** first) {
    return GetThreeBoxesInOrder(node, first, second, third);
}

bool ctempl::GetThreeBoxesB(const ceq* node, ceq** second, ceq** first, ceq** third) {
    return GetThreeBoxesInOrder(node, first, second, third);
}

bool ctempl::GetFourBoxes(const ceq* node, ceq** fourth, ceq** third, ceq** second, ceq** first) {
    if (node == nullptr) {
        return false;
    }
    ceq* c[4];
    Children(node, c, 4);
    *first = c[0];
    *second = c[1];
    *third = c[2];
    *fourth = c[3];
    return true;
}
