// The selection and the mouse: hit tests that map a point of equation coordinates to a box and an element
// boundary, the click (with the nudged nodes first and the left-Alt part selection), the extension of the
// selection by a drag, a Shift+click or a Shift+key, the run, box and whole-equation selections, and the
// ordering of the selection's two ends.
#include <cstdint>
#include <utility>

#include "editing/ceqn_editor.h"
#include "editing/tree_walk.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/info.h"
#include "model/style.h"
#include "platform/keyboard.h"

namespace {

// Stands in for the right or bottom edge of an area that is open on that side, so a click beyond
// the ink at the top level still finds a box.
constexpr int32_t kFar = ceqn_editor::kFarEdge;

bool IsBox(const ceq* n) { return n != nullptr && n->kind == ceq::kBox; }
bool IsMultiBox(const ceq* n) { return n != nullptr && n->kind == ceq::kMultiBox; }

// The bounds are closed on all four sides, so two areas that touch share their common edge, and
// whichever the caller tests first gets the point.
bool Inside(const myrect& r, mypoint p) { return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom; }

// Child rectangles are stored relative to their parent's top left corner, so the hit tests shift a
// child's box by the parent's origin at each level down.
myrect Moved(const myrect& r, int32_t dx, int32_t dy) {
    myrect m = r;
    m.Offset(dx, dy);
    return m;
}

myrect Absolute(const ceq* node) {
    myrect box;
    myrect ink;
    ceq::GetRects(node, box, ink);
    return box;
}

// The width is taken in 64 bits because the difference of two 32-bit edges may not fit in 32 bits,
// while a third of it does. A rectangle from 10 to 40 gives 10.
int32_t Third(const myrect& r) { return static_cast<int32_t>((static_cast<int64_t>(r.right) - r.left) / 3); }

// The boundary that a point in a box's hit area gives: boundaries lie one third into each element.
ceq* CaretBoundary(const ceq* box, int32_t left, int32_t top, const myrect& hit, mypoint p) {
    // The box must have children here, which the caller checks. With the box and its hit area
    // starting at 100 and elements at 0 to 30 and 30 to 60, x below 110 gives null (before the
    // first), 110 to 139 gives the first, and 140 up to the right edge gives the second.
    ceq* first = box->firstChild;
    if (p.x >= hit.left && p.x < hit.left + Third(first->box)) {
        return nullptr;
    }
    for (ceq* c = first; c != nullptr; c = c->next) {
        const myrect cr = Moved(c->box, left, top);
        const int64_t from = static_cast<int64_t>(cr.left) + Third(cr);
        // The last element owns the rest of the area, including the right edge itself, because the
        // area test before this accepted that edge too.
        int64_t to = hit.right;
        if (c->next != nullptr) {
            const myrect nr = Moved(c->next->box, left, top);
            to = static_cast<int64_t>(nr.left) + Third(nr);
        }
        if (p.x >= from && (p.x < to || (c->next == nullptr && p.x <= to))) {
            return c;
        }
    }
    // Reached when the point lies right of the first test's limit but left of the first element's
    // third, as when the ink starts before the element's box. That still means the box start.
    return nullptr;
}

// A part of a template, a character's accents or a matrix's lines under the point (Alt+click).
ceq* PartAt(const ceq* box, mypoint p) {
    // A part counts only if it has no children and is not a box, so the boxes inside a template
    // are left to the tree descent. The test uses absolute rectangles and needs no origin from the
    // caller.
    auto leafAt = [p](ceq* n) { return n != nullptr && n->firstChild == nullptr && !IsBox(n) && Inside(Absolute(n), p); };
    for (ceq* c = box->firstChild; c != nullptr; c = c->next) {
        if (c->kind == ceq::kTemplate && c->subtype == ceq::kMatrixTemplate) {
            // The cast below relies on this class check; a matrix template without matrix
            // information is passed over.
            if (c->info == nullptr || !c->info->IsKindOf(cinfo_matrix::kClassName)) {
                continue;
            }
            const auto* m = static_cast<const cinfo_matrix*>(c->info);
            // For one index the horizontal line is tried before the vertical one, so it wins where
            // those two cross.
            for (uint32_t i = 0; i < cinfo_matrix::kLines; ++i) {
                if (leafAt(m->GetHLineNode(i))) {
                    return m->GetHLineNode(i);
                }
                if (leafAt(m->GetVLineNode(i))) {
                    return m->GetVLineNode(i);
                }
            }
        } else if (c->kind == ceq::kTemplate) {
            for (ceq* part = c->firstChild; part != nullptr; part = part->next) {
                if (leafAt(part)) {
                    return part;
                }
            }
        } else if (c->kind == ceq::kChar && c->info != nullptr && c->info->IsKindOf(cinfo_char::kClassName)) {
            // Accents hang on the character's information and not among its children, so they are
            // reached through their own chain; the first one under the point wins.
            for (ceq* a = static_cast<cinfo_char*>(c->info)->accentChain; a != nullptr; a = a->nextAccent) {
                if (leafAt(a)) {
                    return a;
                }
            }
        }
    }
    return nullptr;
}

// The box test with a hit area the caller has put in place (the box's own place, or stretched by the caller).
bool HitBoxArea(ceq** outElement, ceq* box, myrect hit, mypoint p, uint32_t mode) {
    *outElement = nullptr;
    if (!IsBox(box)) {
        return false;
    }
    // The corner of the incoming area is the origin of the children's coordinates. It has to be
    // saved before the area may be replaced by the ink rectangle, whose corner can differ.
    const int32_t left = hit.left;
    const int32_t top = hit.top;
    const ceq* parent = box->parent;
    // A root box and the lines of a root multi-line box keep the area the caller stretched. Boxes
    // deeper in the tree are hit by their ink, so a stretched area does not widen them.
    if (parent != nullptr && !(IsMultiBox(parent) && parent->parent == nullptr)) {
        hit = Moved(box->ink, left, top);
    }
    if (!Inside(hit, p)) {
        return false;
    }
    // An empty box is a hit with a null element: the caret can stand in it, but there is no
    // boundary to choose.
    if (box->firstChild == nullptr) {
        return true;
    }
    *outElement = mode == 0 ? CaretBoundary(box, left, top, hit, p) : PartAt(box, p);
    // In part mode this is true even when no part lies under the point; the element is then null
    // and the caller treats the box as the target.
    return true;
}

// The tree test of one node whose hit area is given.
bool HitNode(ceq** outBox, ceq** outElement, ceq* node, const myrect& hit, mypoint p, uint32_t mode, int depth) {
    // The depth limit bounds the recursion, and a childless node that is not a box is dropped
    // because no caret position can lie in it.
    if (node == nullptr || depth > 4096 || (!IsBox(node) && node->firstChild == nullptr)) {
        return false;
    }
    // A root is searched even if the point is outside its rectangle, since its lines or its own
    // box get stretched areas further down.
    if (node->parent != nullptr && !Inside(hit, p)) {
        return false;
    }
    const int32_t left = hit.left;
    const int32_t top = hit.top;
    if (node->kind == ceq::kMultiBox || node->kind == ceq::kRowBox) {
        const bool top_node = node->parent == nullptr;
        for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
            myrect area = Moved(line->box, left, top);
            // A line's area reaches down to the top of the next line. With root lines at 0 to 20
            // and 26 to 46, a point at 23 belongs to the first line and does not fall into the
            // gap.
            if (line->next != nullptr) {
                area.bottom = top + line->next->box.top;
            } else if (top_node) {
                area.bottom = kFar;
            }
            if (top_node) {
                area.right = kFar;
            }
            if (HitNode(outBox, outElement, line, area, p, mode, depth + 1)) {
                return true;
            }
        }
        return false;
    }
    // Children are tried before the node itself, so the innermost box that holds the point wins.
    // Testing the node first would keep the caret out of a fraction's or root's inner boxes.
    for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
        if (HitNode(outBox, outElement, c, Moved(c->box, left, top), p, mode, depth + 1)) {
            return true;
        }
    }
    if (!IsBox(node)) {
        return false;
    }
    myrect area = hit;
    if (node->parent == nullptr) {
        area.right = kFar;
        area.bottom = kFar;
    }
    // The result goes into a local first, so a miss leaves the caller's outputs untouched.
    ceq* element = nullptr;
    if (!HitBoxArea(&element, node, area, p, mode)) {
        return false;
    }
    *outBox = node;
    *outElement = element;
    return true;
}

// What an anchor looks like from the level of `focusBox`: the anchor element lifted until its parent is the
// focus box (or a line of the focus box's multi-line box). `first` receives the node the lift started from.
bool LiftAnchor(ceq* anchorBox, ceq* anchorElement, ceq* focusBox, ceq** outBox, ceq** outElement, ceq** first) {
    // A null anchor element is replaced by the first child just to have a node to climb from, and
    // an empty anchor box by its parent. If the anchor is in a numerator inside template T and T
    // lies in the focus box, the climb goes from character to numerator box to T, and the result
    // is the focus box with T as its element.
    ceq* x = anchorElement != nullptr ? anchorElement
             : anchorBox->firstChild != nullptr ? anchorBox->firstChild
                                                : anchorBox->parent;
    if (x == nullptr) {
        return false;
    }
    *first = x;
    // When the focus box is a line, the climb may stop in a sibling line too, so the resulting box
    // can differ from the focus box but shares its multi-line box.
    ceq* lines = IsMultiBox(focusBox->parent) ? focusBox->parent : nullptr;
    while (x->parent != nullptr) {
        if (lines != nullptr ? x->parent->parent == lines : x->parent == focusBox) {
            break;
        }
        x = x->parent;
    }
    if (x->parent == nullptr || !IsBox(x->parent)) {
        return false;  // the anchor does not lie under the focus box
    }
    *outBox = x->parent;
    *outElement = (x->parent == anchorBox && anchorElement == nullptr) ? nullptr : x;
    return true;
}

}  // namespace

// The marker is a function-local static, so all editors in the process share one; a click clears
// it first of all.
uint8_t& ceqn_editor::DoubleClickMarker() {
    static uint8_t marker = 0;
    return marker;
}

// Membership is decided by climbing to the topmost parent and comparing it with the root. The step
// limit ends the climb if the links form a loop. The node's memory must still be valid, since its
// parent link is read.
bool ceqn_editor::IsInTree(const ceq* node) const {
    if (node == nullptr || root == nullptr) {
        return false;
    }
    const ceq* n = node;
    for (int depth = 0; n->parent != nullptr && depth < 1 << 20; ++depth) {
        n = n->parent;
    }
    return n == root;
}

// ---- Hit tests ----

bool ceqn_editor::HitTestBox(ceq** outElement, ceq* box, mypoint point, uint32_t mode) {
    ceq* element = nullptr;
    // The element output is optional here, unlike in the two tests below, which refuse a null
    // output.
    if (outElement != nullptr) {
        *outElement = nullptr;
    }
    if (!IsBox(box)) {
        return false;
    }
    myrect hit = Absolute(box);
    if (box->parent == nullptr) {
        hit.right = kFar;
    }
    const bool found = HitBoxArea(&element, box, hit, point, mode);
    if (outElement != nullptr) {
        *outElement = element;
    }
    return found;
}

// The origin is the place of the node's parent, because the node's own offset is added here. For
// the root an empty rectangle serves as the origin.
bool ceqn_editor::HitTestTree(ceq** outBox, ceq** outElement, ceq* node, const myrect& origin, mypoint point,
                              uint32_t mode) {
    if (node == nullptr || outBox == nullptr || outElement == nullptr) {
        return false;
    }
    return HitNode(outBox, outElement, node, Moved(node->box, origin.left, origin.top), point, mode, 0);
}

// Climbs from the given box and never descends into other branches, so the box found is the
// starting box, one that encloses it, or a line beside one of these. Extending a selection depends
// on that, as both ends must be brought to one level.
bool ceqn_editor::HitTestTowardsRoot(ceq** outBox, ceq** outElement, ceq* box, mypoint point) {
    if (outBox == nullptr || outElement == nullptr) {
        return false;
    }
    for (ceq* b = box; b != nullptr; b = b->parent) {
        if (!IsBox(b)) {
            continue;
        }
        ceq* element = nullptr;
        if (IsMultiBox(b->parent)) {
            ceq* lines = b->parent;
            const bool topNode = lines->parent == nullptr;
            const myrect owner = Absolute(lines);
            for (ceq* line = lines->firstChild; line != nullptr; line = line->next) {
                myrect area = Moved(line->box, owner.left, owner.top);
                if (line->next != nullptr) {
                    area.bottom = owner.top + line->next->box.top;
                } else if (topNode) {
                    area.bottom = kFar;
                }
                if (topNode) {
                    area.right = kFar;
                }
                if (HitBoxArea(&element, line, area, point, 0)) {
                    *outBox = line;
                    *outElement = element;
                    return true;
                }
            }
            // All lines of this multi-line box have been tried, so the loop's own step continues
            // from its parent and does not test the starting line again.
            b = lines;  // go on above the multi-line box
            continue;
        }
        myrect area = Absolute(b);
        if (b->parent == nullptr) {
            area.right = kFar;
            area.bottom = kFar;
        }
        if (HitBoxArea(&element, b, area, point, 0)) {
            *outBox = b;
            *outElement = element;
            return true;
        }
    }
    return false;
}

// ---- Click ----

bool ceqn_editor::ClickAt(mypoint point) {
    DoubleClickMarker() = 0;
    if (root == nullptr) {
        return false;
    }
    ceq* box = nullptr;
    ceq* element = nullptr;
    bool hit = false;
    // Nudged nodes first, at their displaced places.
    for (const ceq_nudge* entry = nudges.First(); entry != nullptr && !hit; entry = nudges.Next(entry)) {
        ceq* n = entry->node;
        // An entry may name a node that is no longer part of the equation; such entries and the
        // root are skipped.
        if (n == nullptr || n == root || !IsInTree(n)) {
            continue;
        }
        myrect displaced;
        myrect ink;
        GetAbsoluteRects(n, displaced, ink);
        if (IsBox(n) || n->firstChild != nullptr) {
            // The tree test adds the node's own offset again, so it is subtracted here. A node
            // with offset 40 displaced to 150 gets the origin 110 and is tested at 150.
            const myrect origin = Moved(displaced, -n->box.left, -n->box.top);
            hit = HitTestTree(&box, &element, n, origin, point, 0);
        } else if (IsBox(n->parent) && Inside(displaced, point)) {
            // A leaf: the caret rule of its box at the displaced place.
            box = n->parent;
            // The left third gives the boundary before the leaf, which is its previous sibling, or
            // null when the leaf comes first in its box.
            element = point.x < displaced.left + Third(displaced) ? n->previous : n;
            hit = true;
        }
    }
    if (hit) {
        DropSelection();
        currentBox = anchorBox = box;
        caretElement = anchorElement = element;
        lastNavKind = 0;
        actionManager.mergeOpen = 0;
        formatStale = 1;
        UpdateCurrentFormat();
        UpdateCaretRect();
        UpdateGoalColumn();
        return true;
    }
    if (Keyboard().IsLeftAltDown()) {
        if (!HitTestTree(&box, &element, root, myrect{}, point, 1)) {
            // Clearing the anchor makes a following drag do nothing, because the extension returns
            // at once without one.
            anchorBox = anchorElement = nullptr;
            DropSelection();
            return false;
        }
        DropSelection();
        // For a part, both ends of the selection name the same leaf. Otherwise both are null,
        // which the ordering at the end reads as the whole box.
        const bool part = element != nullptr && element->parent != nullptr &&
                          (element->parent->kind == ceq::kTemplate || element->parent->kind == ceq::kChar);
        selFromBox = selToBox = box;
        selFromElement = part ? element : nullptr;
        selToElement = element;
        hasSelection = 1;
        anchorBox = anchorElement = nullptr;
        currentBox = box;
        caretElement = element;
    } else {
        // The old selection goes before the hit test, so a click that hits nothing also removes
        // it, while the current box and caret element are not reassigned here.
        DropSelection();
        if (!HitTestTree(&box, &element, root, myrect{}, point, 0)) {
            anchorBox = anchorElement = nullptr;
            return false;
        }
        currentBox = anchorBox = box;
        caretElement = anchorElement = element;
    }
    lastNavKind = 0;
    formatStale = 1;
    actionManager.mergeOpen = 0;
    UpdateCurrentFormat();
    UpdateCaretRect();
    UpdateGoalColumn();
    SetFlagsRecursive(root, ceq::kFlagPaintValid, false);
    return true;
}

// ---- Extension ----

namespace {

// An anchor that no longer lies in the tree is not followed: the selection's from side stands in, else the
// caret.
void CheckAnchor(ceqn_editor& e) {
    // The anchor is good if its box is still a box in the tree and its element, if set, is still a
    // child of that box; an edit since the click can break either.
    if (e.anchorBox != nullptr && e.IsInTree(e.anchorBox) && e.anchorBox->kind == ceq::kBox &&
        (e.anchorElement == nullptr || e.anchorElement->parent == e.anchorBox)) {
        return;
    }
    // A null anchor stays null: one caller fills it in beforehand, the other takes it as a reason
    // to stop.
    if (e.anchorBox == nullptr) {
        return;
    }
    if (e.hasSelection != 0 && e.IsInTree(e.selFromBox) && e.selFromBox->kind == ceq::kBox &&
        (e.selFromElement == nullptr || e.selFromElement->parent == e.selFromBox)) {
        e.anchorBox = e.selFromBox;
        e.anchorElement = e.selFromElement;
    } else {
        e.anchorBox = e.currentBox;
        e.anchorElement = e.caretElement;
    }
}

// Two different lines of one multi-line box can serve as selection ends directly, so callers skip
// the lift for them.
bool LinesOfOneBox(const ceq* a, const ceq* b) {
    return a != nullptr && b != nullptr && a != b && a->parent != nullptr && a->parent == b->parent &&
           a->parent->kind == ceq::kMultiBox;
}

// Only the anchor and the selection are cleared; the caret keeps its place.
void EndExtension(ceqn_editor& e) {
    e.anchorBox = e.anchorElement = nullptr;
    e.extendingSelection = 0;
    e.hasSelection = 0;
    e.selFromBox = e.selToBox = e.selFromElement = e.selToElement = nullptr;
}

}  // namespace

void ceqn_editor::NormalizeSelection() {
    // The anchor has to be set before the caret moves. One filled in here equals the caret, so
    // with the caret still in the tree the comparison below ends the extension.
    if (anchorBox == nullptr) {
        anchorBox = currentBox;
        anchorElement = caretElement;
    }
    CheckAnchor(*this);
    if (anchorBox == nullptr || currentBox == nullptr) {
        EndExtension(*this);
        return;
    }
    // Both ends lie in the same empty box, so there is nothing that could be selected.
    if (anchorBox == currentBox && currentBox->firstChild == nullptr) {
        EndExtension(*this);
        return;
    }
    ceq* fromBox = anchorBox;
    ceq* fromElement = anchorElement;
    ceq* first = nullptr;
    if (!LinesOfOneBox(anchorBox, currentBox) && anchorBox != currentBox &&
        !LiftAnchor(anchorBox, anchorElement, currentBox, &fromBox, &fromElement, &first)) {
        EndExtension(*this);
        return;
    }
    // After the lift the two ends can coincide, which would be an empty selection.
    if (fromBox == currentBox && fromElement == caretElement) {
        EndExtension(*this);
        return;
    }
    // Only the selection gets the lifted end. The anchor fields keep the original place, so when
    // the caret later goes back into the inner box the selection shrinks to that level again.
    selFromBox = fromBox;
    selFromElement = fromElement;
    selToBox = currentBox;
    selToElement = caretElement;
    hasSelection = 1;
}

void ceqn_editor::ExtendSelectionTo(mypoint point) {
    CheckAnchor(*this);
    if (anchorBox == nullptr) {
        return;
    }
    ceq* box = nullptr;
    ceq* element = nullptr;
    if (HitTestTowardsRoot(&box, &element, anchorBox, point)) {
        // In an empty box any two positions are the same, so the elements are compared only when
        // the box has children.
        bool same = box == anchorBox && (box->firstChild == nullptr || element == anchorElement);
        ceq* fromBox = anchorBox;
        ceq* fromElement = anchorElement;
        if (!same && !LinesOfOneBox(anchorBox, box) && anchorBox != box) {
            ceq* first = nullptr;
            if (LiftAnchor(anchorBox, anchorElement, box, &fromBox, &fromElement, &first)) {
                // A drag that began in the left half of the enclosing element takes that element in.
                if (fromElement != nullptr && first != fromElement) {
                    // Moving the start back one boundary includes the enclosing element. If it
                    // spans 100 to 160, the middle is 130; a starting node whose right edge is at
                    // 120 lies in the left half, so the selection starts before the element.
                    const myrect x = Absolute(fromElement);
                    const int32_t middle = static_cast<int32_t>((static_cast<int64_t>(x.left) + x.right) / 2);
                    if (Absolute(first).right < middle) {
                        fromElement = fromElement->previous;
                    }
                }
            } else {
                same = true;  // the point lies in no box that encloses the anchor
            }
        }
        // The adjustment above can bring the start onto the target boundary, so the ends are
        // compared once more before a selection is made.
        if (!same && (fromBox != box || fromElement != element)) {
            selFromBox = fromBox;
            selFromElement = fromElement;
            selToBox = box;
            selToElement = element;
            hasSelection = 1;
        } else {
            // Dragging back to the start collapses the selection into a caret at the anchor, and
            // the anchor stays set so the drag can go on.
            currentBox = anchorBox;
            caretElement = anchorElement;
            hasSelection = 0;
            selFromBox = selToBox = selFromElement = selToElement = nullptr;
        }
    }
    formatStale = 1;
    UpdateCurrentFormat();
    UpdateCaretRect();
    UpdateGoalColumn();
    actionManager.mergeOpen = 0;
}

// ---- Whole selections ----

namespace {

// A selection inside the current box after a further click: from the boundary `from` through `to`, the caret at
// the box start and the anchor there.
void SelectInCurrentBox(ceqn_editor& e, ceq* from, ceq* to) {
    // The start is a boundary, so the element named by it is not itself selected; null means from
    // the box start.
    e.hasSelection = 1;
    e.selFromBox = e.selToBox = e.currentBox;
    e.selFromElement = from;
    e.selToElement = to;
    e.caretElement = nullptr;
    e.anchorBox = e.currentBox;
    e.anchorElement = nullptr;
    e.lastNavKind = 0;
    e.formatStale = 1;
    e.actionManager.mergeOpen = 0;
    e.UpdateCurrentFormat();
}

}  // namespace

bool ceqn_editor::SelectRunAtCaret() {
    if (currentBox == nullptr || currentBox->firstChild == nullptr) {
        return false;
    }
    // With the caret at the box start, the first element decides the kind of the run.
    ceq* start = caretElement != nullptr ? caretElement : currentBox->firstChild;
    ceq* first = start;
    ceq* last = start;
    while (last->next != nullptr && last->next->kind == start->kind) {
        last = last->next;
    }
    while (first->previous != nullptr && first->previous->kind == start->kind) {
        first = first->previous;
    }
    // The element before the run is the start boundary. For characters a and b followed by a
    // template, with the caret after b, the ends are null and b.
    SelectInCurrentBox(*this, first->previous, last);
    return true;
}

bool ceqn_editor::SelectCurrentBox() {
    if (currentBox == nullptr) {
        return false;
    }
    SelectInCurrentBox(*this, nullptr, ceq::LastSibling(currentBox->firstChild));
    return true;
}

void ceqn_editor::SelectEverything() {
    if (root == nullptr) {
        return;
    }
    // A root that is a single box counts as its own first and last line, so one path serves both
    // shapes.
    ceq* first = IsMultiBox(root) ? root->firstChild : root;
    if (!IsBox(first)) {
        return;
    }
    ceq* last = ceq::LastSibling(first);
    selFromBox = first;
    selToBox = last;
    selFromElement = nullptr;
    selToElement = ceq::LastSibling(last->firstChild);
    currentBox = first;
    caretElement = nullptr;
    hasSelection = 1;
}

// ---- Order ----

bool ceqn_editor::GetOrderedSelection(ceqn_position& out) const {
    // The raw ends are copied first, so a false result still leaves them in the output. The
    // editor's own ends are not reordered.
    out.startBox = selFromBox;
    out.endBox = selToBox;
    out.startElement = selFromElement;
    out.endElement = selToElement;
    if (selFromBox == nullptr || selToBox == nullptr) {
        return false;
    }
    if (selFromBox != selToBox) {
        // Position among siblings gives the order, which fits ends in two lines of one multi-line
        // box, the form the extension produces.
        if (ceq_walk::IndexInParent(selFromBox) > ceq_walk::IndexInParent(selToBox)) {
            std::swap(out.startBox, out.endBox);
            std::swap(out.startElement, out.endElement);
        }
    } else if (!IsMultiBox(selFromBox)) {
        // A null element means the box start, so an end of null lies before a start that is not
        // null. From c3 to null becomes null to c3.
        if (selFromElement != nullptr && selToElement == nullptr) {
            out.startElement = nullptr;
            out.endElement = selFromElement;
        } else if (selFromElement == nullptr && selToElement == nullptr) {
            // Two null ends stand for the whole box, as after a left-Alt click that hit no part,
            // so the end becomes the last element.
            out.endElement = ceq::LastSibling(selFromBox->firstChild);
        } else if (selFromElement != nullptr && selToElement != nullptr &&
                   ceq_walk::IndexInParent(selFromElement) > ceq_walk::IndexInParent(selToElement)) {
            std::swap(out.startElement, out.endElement);
        }
    } else {
        // A multi-line box given as both ends is spelled out as its first line's start through its
        // last line's end, so the caller gets lines and not their container.
        ceq* firstLine = selFromBox->firstChild;
        ceq* lastLine = ceq::LastSibling(firstLine);
        out.startBox = firstLine;
        out.endBox = lastLine;
        out.startElement = nullptr;
        out.endElement = ceq::LastSibling(lastLine != nullptr ? lastLine->firstChild : nullptr);
    }
    return true;
}
