/*
 * Turns the two raw selection ends of the engine into one ordered description of what is selected.
 * An end names a box and the element just before the position, with null for the start of the box,
 * so selected content begins at the element after the earlier end. GetSelectionShape tests the
 * simpler cases first, and ends that do not fit together leave the form none.
 */
#include "editing/selection_walk.h"

#include "editing/ceqn_editor.h"
#include "editing/tree_walk.h"

// With no boundary the whole upper line is the tail; a boundary that is the line's last child
// gives null.
ceq* selection_shape::UpperTailStart() const {
    if (kind != form::lines || upper == nullptr) {
        return nullptr;
    }
    return upperBoundary != nullptr ? upperBoundary->next : upper->firstChild;
}

selection_shape GetSelectionShape(const ceqn_editor& e) {
    using form = selection_shape::form;
    selection_shape shape;
    if (e.hasSelection == 0 || e.selFromBox == nullptr || e.selToBox == nullptr) {
        return shape;
    }
    if (e.IsPartSelection()) {
        shape.kind = form::part;
        shape.node = e.caretElement;
        return shape;
    }
    ceq* S = e.selFromBox;
    ceq* T = e.selToBox;
    ceq* s = e.selFromElement;
    ceq* t = e.selToElement;
    if (S->kind == ceq::kMultiBox) {
        shape.kind = form::wholeMultiBox;
        shape.node = S;
        return shape;
    }
    // The sibling indexes compared below mean something only if each end element really is a child
    // of its box.
    if (S->kind != ceq::kBox || T->kind != ceq::kBox || (s != nullptr && s->parent != S) ||
        (t != nullptr && t->parent != T)) {
        return shape;
    }
    if (S == T) {
        shape.node = S;
        if (s == nullptr && t == nullptr) {
            shape.kind = form::wholeBox;
            return shape;
        }
        shape.kind = form::range;
        ceq* before = nullptr;
        ceq* last = nullptr;
        // A null end is the start of the box, so the other end must be the last element and
        // `before` stays null.
        if (s == nullptr || t == nullptr) {
            last = s != nullptr ? s : t;
        } else if (s == t) {
            return shape;  // nothing between the two ends
        } else if (ceq_walk::IndexInParent(s) < ceq_walk::IndexInParent(t)) {
            before = s;
            last = t;
        } else {
            before = t;
            last = s;
        }
        // With children a b c d and ends c and a, the indexes 2 and 0 give before = a and last =
        // c, so the range is b to c.
        shape.first = before != nullptr ? before->next : S->firstChild;
        shape.last = last;
        return shape;
    }
    ceq* M = S->parent;
    if (M == nullptr || M->kind != ceq::kMultiBox || T->parent != M) {
        return shape;
    }
    // The lines are ordered by their place in the multi-line box: a negative line spacing can put a later line
    // above an earlier one, and equal tops decide nothing.
    const bool fromIsUpper = ceq_walk::IndexInParent(S) < ceq_walk::IndexInParent(T);
    shape.kind = form::lines;
    shape.node = M;
    shape.upper = fromIsUpper ? S : T;
    shape.upperBoundary = fromIsUpper ? s : t;
    shape.lower = fromIsUpper ? T : S;
    shape.lowerBoundary = fromIsUpper ? t : s;
    return shape;
}
