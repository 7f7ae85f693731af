// The selected content as the format operations, the selection queries and the snapshots see it: one of five
// shapes read from the engine's selection fields, and the enumeration of the elements it holds.
#pragma once

#include <cstdint>

class ceq;
class ceqn_editor;

struct selection_shape {
    enum class form {
        none,           // no selection, or ends that do not fit together
        part,           // a child of a template or of a character held as the caret element
        wholeMultiBox,  // selFromBox is a multi-line box
        wholeBox,       // one box, both ends null
        range,          // one box, the elements from `first` through `last` (an empty range has `first` null)
        lines,          // two lines of one multi-line box
    };
    form kind = form::none;
    ceq* node = nullptr;    // part: the part; wholeMultiBox, wholeBox, range: the box; lines: the multi-line box
    ceq* first = nullptr;   // range: the first selected element
    ceq* last = nullptr;    // range: the last selected element
    // lines: the upper and the lower line (ordered by their place among the lines, never by coordinates) and the
    // boundary element in each (null: the start of the line).
    ceq* upper = nullptr;
    ceq* upperBoundary = nullptr;
    ceq* lower = nullptr;
    ceq* lowerBoundary = nullptr;

    // The first element of the upper line's selected tail (null when the tail is empty).
    ceq* UpperTailStart() const;
};

// Reads the shape of the active selection; a shape of form none without one.
selection_shape GetSelectionShape(const ceqn_editor& e);

// Calls `visit` for every node of the sibling run from `first` through `last` (first..end of list when `last` is
// not met); stops early and returns false when `visit` does.
template <class Visit>
bool ForEachInRun(ceq* first, ceq* last, Visit&& visit);

// The elements of the selection as the queries look at them: a whole multi-line box gives the direct elements of
// every line, a whole box its direct elements, a range the range, two lines the upper tail, the direct elements
// of every line between and the lower head. With `linesWhole` a line strictly between two selected ends, and a
// whole multi-line box, count as one element each. Not for the part form. False when `visit` stopped.
template <class Visit>
bool ForEachSelectedElement(const selection_shape& shape, bool linesWhole, Visit&& visit);

// ---- Template definitions ----

#include "model/ceq.h"

template <class Visit>
bool ForEachInRun(ceq* first, ceq* last, Visit&& visit) {
    for (ceq* n = first; n != nullptr;) {
        ceq* following = n->next;  // the visit may not unlink, but it may change the node
        if (!visit(n)) {
            return false;
        }
        if (n == last) {
            break;
        }
        n = following;
    }
    return true;
}

template <class Visit>
bool ForEachSelectedElement(const selection_shape& shape, bool linesWhole, Visit&& visit) {
    using form = selection_shape::form;
    switch (shape.kind) {
        case form::wholeMultiBox:
            if (linesWhole) {
                return visit(shape.node);
            }
            for (ceq* line = shape.node->firstChild; line != nullptr; line = line->next) {
                if (!ForEachInRun(line->firstChild, nullptr, visit)) {
                    return false;
                }
            }
            return true;
        case form::wholeBox:
            return ForEachInRun(shape.node->firstChild, nullptr, visit);
        case form::range:
            return shape.first == nullptr || ForEachInRun(shape.first, shape.last, visit);
        case form::lines: {
            if (ceq* tail = shape.UpperTailStart(); tail != nullptr && !ForEachInRun(tail, nullptr, visit)) {
                return false;
            }
            for (ceq* line = shape.upper->next; line != nullptr && line != shape.lower; line = line->next) {
                if (linesWhole ? !visit(line) : !ForEachInRun(line->firstChild, nullptr, visit)) {
                    return false;
                }
            }
            if (shape.lowerBoundary != nullptr && !ForEachInRun(shape.lower->firstChild, shape.lowerBoundary, visit)) {
                return false;
            }
            return true;
        }
        default:
            return true;
    }
}
