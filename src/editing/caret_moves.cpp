// Caret movement: left and right (entering and leaving templates), the over-steps of a Shift-extension, up and
// down by the goal column, the ends of the box and of the equation, Tab and BackTab through slots and matrix
// cells, the collapse of a selection, scrolling by a step, and the caret commands that run them.
#include <algorithm>
#include <memory>
#include <new>

#include "editing/caction_caret.h"
#include "editing/ceqn_editor.h"
#include "editing/tree_walk.h"
#include "model/ceq.h"
#include "model/settings.h"

namespace {

// These tests accept null and answer false, so the moves below can ask about a parent or sibling
// without checking it first.
bool IsBox(const ceq* n) { return n != nullptr && n->kind == ceq::kBox; }
bool IsMultiBox(const ceq* n) { return n != nullptr && n->kind == ceq::kMultiBox; }
bool IsColumn(const ceq* n) { return n != nullptr && n->kind == ceq::kRowBox; }
bool IsTemplate(const ceq* n) { return n != nullptr && n->kind == ceq::kTemplate; }

ceq* LastChild(const ceq* n) { return n != nullptr ? ceq::LastSibling(n->firstChild) : nullptr; }

// A matrix cell as a caret box: the cell itself, or its first (last) line when it has several.
ceq* CellLine(ceq* cell, bool last) {
    // A cell with several lines is a multi-line box, which cannot hold the caret itself. Moves
    // arriving from above or from the left take its first line, the others its last.
    if (IsMultiBox(cell)) {
        return last ? LastChild(cell) : cell->firstChild;
    }
    return cell;
}

// The child of `parent` at `index`; null past the end.
ceq* ChildAt(ceq* parent, uint32_t index) {
    // Index 0 is the first child. A column shorter than the wanted row gives null, which callers
    // must handle.
    ceq* c = parent != nullptr ? parent->firstChild : nullptr;
    for (uint32_t i = 0; c != nullptr && i < index; ++i) {
        c = c->next;
    }
    return c;
}

// Templates whose two slots Tab visits second slot first under the "Western" setting.
bool IsPairedSlotTemplate(const ceq* n) {
    if (!IsTemplate(n)) {
        return false;
    }
    switch (n->subtype) {
    case 6: case 7: case 40: case 52: case 55: return true;
    default: return false;
    }
}

// Stretchy symbols that close the first slot of those templates: the rule, the arrows, the division sign, the
// double arrows and the double harpoons.
bool IsClosingSymbol(const ceq* n) {
    // The kind is tested before the subtype because the numbers are counted per kind: 31 here is a
    // stretchy symbol, but it is also a template number.
    if (n == nullptr || n->kind != ceq::kStretchy) {
        return false;
    }
    switch (n->subtype) {
    case 23: case 29: case 30: case 31: case 35: case 45: case 46: case 47: case 48: case 49: case 50: return true;
    default: return false;
    }
}

// A caret target.
struct place {
    // A null box means there is no target. With a box, the caret stands right after `element`, or
    // before the first child when `element` is null.
    ceq* box = nullptr;
    ceq* element = nullptr;
};

place Start(ceq* box) { return {box, nullptr}; }
// In an empty box this equals Start, since there is no last child.
place End(ceq* box) { return {box, LastChild(box)}; }
// In a row a, T, b the place before T is the one after a, and the place after T has T itself as
// its element. When T is the first child, the element is null.
place Before(ceq* node) {
    // A node whose parent is not a box has no caret place beside it, so the result stays empty and
    // Go or Deliver rejects it.
    if (node == nullptr || !IsBox(node->parent)) {
        return {};
    }
    return {node->parent, node->previous};
}
place After(ceq* node) {
    if (node == nullptr || !IsBox(node->parent)) {
        return {};
    }
    return {node->parent, node};
}

}  // namespace

// ---- Commands ----

bool caction_caret::Do() {
    // The state is set before the move, so a command runs once, even when the caret turns out to
    // have nowhere to go.
    if (state != kNew || editor == nullptr) {
        return false;
    }
    state = kDone;
    ceqn_editor& e = *editor;
    // With a selection that is not being extended, the key only collapses it to one end; the
    // ordinary move is not made as well.
    if (e.extendingSelection == 0 && e.hasSelection != 0) {
        (e.*collapse_)();
        // The selection is cleared after the collapse, because the collapse reads its ends to
        // choose the caret place.
        e.hasSelection = 0;
        e.selFromBox = e.selToBox = e.selFromElement = e.selToElement = nullptr;
    } else if (overMove_ != nullptr && (e.extendingSelection != 0 || e.shiftNavigation != 0)) {
        (e.*overMove_)();
    } else {
        (e.*move_)();
    }
    e.formatStale = 1;
    e.UpdateCurrentFormat();
    e.UpdateCaretRect();
    // A command with keepsGoal_ leaves the goal column alone, so a run of such moves keeps aiming
    // at the same column even across short lines.
    if (!keepsGoal_) {
        e.UpdateGoalColumn();
    }
    return true;
}

bool caction_selectall::Do() {
    if (editor == nullptr) {
        return false;
    }
    ceq* root = editor->GetRoot();
    // An equation without content is refused before the state changes.
    if (root == nullptr || root->firstChild == nullptr) {
        return false;
    }
    state = kDone;
    editor->SelectEverything();
    editor->formatStale = 1;
    editor->UpdateCurrentFormat();
    return true;
}

namespace {

// Builds the command for one key and passes its ownership to RunNavigation; the public moves
// differ only in the command type.
template <typename Command>
bool RunCaretCommand(ceqn_editor* engine) {
    return engine->RunNavigation(std::unique_ptr<ceqn_action>(new (std::nothrow) Command(engine)));
}

}  // namespace

bool ceqn_editor::MoveTop() { return RunCaretCommand<caction_top>(this); }
bool ceqn_editor::MoveBottom() { return RunCaretCommand<caction_bottom>(this); }
bool ceqn_editor::MoveHome() { return RunCaretCommand<caction_home>(this); }
bool ceqn_editor::MoveEnd() { return RunCaretCommand<caction_end>(this); }
bool ceqn_editor::MoveLeft() { return RunCaretCommand<caction_left>(this); }
bool ceqn_editor::MoveRight() { return RunCaretCommand<caction_right>(this); }
bool ceqn_editor::MoveUp() { return RunCaretCommand<caction_up>(this); }
bool ceqn_editor::MoveDown() { return RunCaretCommand<caction_down>(this); }
bool ceqn_editor::Tab() { return RunCaretCommand<caction_tab>(this); }
bool ceqn_editor::BackTab() { return RunCaretCommand<caction_backtab>(this); }
bool ceqn_editor::SelectAll() { return RunCaretCommand<caction_selectall>(this); }

// ---- Collapse ----
// The ends are ordered by sibling index, never by coordinates: marks, fills and negative spaces have equal or
// reversed edges.

void ceqn_editor::CollapseToStart() {
    ceq* E = caretElement;
    // A caret element directly under a template or a character is not in a row, so the caret moves
    // out beside that parent.
    if (E != nullptr && E->parent != nullptr && (E->parent->kind == ceq::kTemplate || E->parent->kind == ceq::kChar)) {
        const place p = Before(E->parent);
        if (p.box != nullptr) {
            currentBox = p.box;
            caretElement = p.element;
        }
        return;
    }
    // When the selection's end is a multi-line box, the start is the front of its first line.
    if (IsMultiBox(selToBox)) {
        if (IsBox(selToBox->firstChild)) {
            currentBox = selToBox->firstChild;
            caretElement = nullptr;
        }
        return;
    }
    if (selFromBox == nullptr || selToBox == nullptr) {
        return;
    }
    if (selFromBox != selToBox) {
        // The selection may have been drawn backwards, so the box that comes first in the tree is
        // chosen, together with the element stored for that same end.
        const bool fromFirst = ceq_walk::ComesBefore(selFromBox, selToBox);
        currentBox = fromFirst ? selFromBox : selToBox;
        caretElement = fromFirst ? selFromElement : selToElement;
        return;
    }
    currentBox = selFromBox;
    // A null end stands before the first child, and nothing in the box comes earlier.
    if (selFromElement == nullptr || selToElement == nullptr) {
        caretElement = nullptr;
    } else {
        // In a row a, b, c, a selection made from c back to a collapses to a, whichever end was
        // set first.
        caretElement = ceq_walk::ComesBefore(selToElement, selFromElement) ? selToElement : selFromElement;
    }
}

void ceqn_editor::CollapseToEnd() {
    ceq* E = caretElement;
    if (E != nullptr && E->parent != nullptr && (E->parent->kind == ceq::kTemplate || E->parent->kind == ceq::kChar)) {
        const place p = After(E->parent);
        if (p.box != nullptr) {
            currentBox = p.box;
            caretElement = p.element;
        }
        return;
    }
    if (IsMultiBox(selToBox)) {
        ceq* last = LastChild(selToBox);
        if (IsBox(last)) {
            currentBox = last;
            caretElement = LastChild(last);
        }
        return;
    }
    if (selFromBox == nullptr || selToBox == nullptr) {
        return;
    }
    if (selFromBox != selToBox) {
        const bool toLast = ceq_walk::ComesBefore(selFromBox, selToBox);
        currentBox = toLast ? selToBox : selFromBox;
        caretElement = toLast ? selToElement : selFromElement;
        return;
    }
    currentBox = selFromBox;
    // A null end is the start of the box, so the other end is the later one. With both null the
    // caret goes behind the whole content of the box.
    if (selFromElement == nullptr && selToElement == nullptr) {
        caretElement = LastChild(selFromBox);
    } else if (selFromElement == nullptr) {
        caretElement = selToElement;
    } else if (selToElement == nullptr) {
        caretElement = selFromElement;
    } else {
        caretElement = ceq_walk::ComesBefore(selToElement, selFromElement) ? selFromElement : selToElement;
    }
}

// ---- Left and right ----

namespace {

// Moves the caret only to a consistent pair: a plain box, with an element that is its direct child
// or null. An empty or mismatched place leaves the caret where it was, so callers can pass on a
// failed lookup unchecked.
void Go(ceqn_editor& e, const place& p) {
    if (p.box != nullptr && p.box->kind == ceq::kBox &&
        (p.element == nullptr || p.element->parent == p.box)) {
        e.currentBox = p.box;
        e.caretElement = p.element;
    }
}

}  // namespace

void ceqn_editor::CaretLeft() {
    // While a selection stands and is not being extended the caret must not move; the commands
    // collapse it first.
    if ((hasSelection != 0 && extendingSelection == 0) || currentBox == nullptr) {
        return;
    }
    ceq* B = currentBox;
    ceq* E = caretElement;
    if (IsTemplate(E)) {
        // Going left enters a template from its far side only for a matrix, where the last column
        // is taken. Other templates are entered through their first child.
        ceq* from = E->subtype == ceq::kMatrixTemplate ? LastChild(E) : E->firstChild;
        ceq* slot = ceq::GetEnclosingBox(from);
        if (IsBox(slot)) {
            Go(*this, End(slot));
        }
        return;
    }
    if (E != nullptr) {
        // When the previous sibling is null, the caret has reached the start of the box.
        caretElement = E->previous;
        return;
    }
    // From here on the caret is at the start of its box and has to leave it, by a route that
    // depends on the parent. A root box without a parent matches none of them, so the caret stays.
    ceq* P = B->parent;
    if (IsMultiBox(P)) {
        if (B->previous != nullptr) {
            Go(*this, End(B->previous));
        } else if (P->parent != nullptr) {
            Go(*this, Before(ceq::FindTemplate(P)));
        }
    } else if (IsColumn(P)) {
        ceq* matrix = P->parent;
        // Extending a selection takes in the whole matrix at once and does not go from cell to
        // cell.
        if (extendingSelection != 0 || !IsColumn(P->previous)) {
            Go(*this, Before(matrix));
            return;
        }
        // The cell's index in its column is its row. From the second row of column two the caret
        // goes to the second row of column one, at the end of its last line.
        ceq* cell = ChildAt(P->previous, ceq_walk::IndexInParent(B));
        if (cell != nullptr) {
            Go(*this, End(CellLine(cell, true)));
        }
    } else if (IsTemplate(P)) {
        Go(*this, Before(P));
    }
}

void ceqn_editor::CaretRight() {
    if ((hasSelection != 0 && extendingSelection == 0) || currentBox == nullptr) {
        return;
    }
    ceq* B = currentBox;
    // The element to the right of the caret; at the start of the box this is the first child.
    ceq* N = caretElement != nullptr ? caretElement->next : B->firstChild;
    if (IsTemplate(N)) {
        // Entering from the left uses the first child for a matrix too, so the caret lands in its
        // first column.
        ceq* slot = ceq::GetEnclosingBox(N->firstChild);
        if (IsBox(slot)) {
            Go(*this, Start(slot));
        }
        return;
    }
    if (N != nullptr) {
        caretElement = N;
        return;
    }
    ceq* P = B->parent;
    if (IsMultiBox(P)) {
        if (B->next != nullptr) {
            Go(*this, Start(B->next));
        } else if (P->parent != nullptr) {
            // After the last line the caret leaves the template that holds the multi-line box and
            // stands right behind it.
            Go(*this, After(ceq::FindTemplate(P)));
        }
    } else if (IsColumn(P)) {
        ceq* matrix = P->parent;
        if (extendingSelection != 0 || !IsColumn(P->next)) {
            Go(*this, After(matrix));
            return;
        }
        ceq* cell = ChildAt(P->next, ceq_walk::IndexInParent(B));
        if (cell != nullptr) {
            Go(*this, Start(CellLine(cell, false)));
        }
    } else if (IsTemplate(P)) {
        Go(*this, After(P));
    }
}

// Steps over a template as one element and does not enter it, so that extending a selection takes
// in the whole template.
void ceqn_editor::CaretLeftOver() {
    if ((hasSelection != 0 && extendingSelection == 0) || currentBox == nullptr) {
        return;
    }
    if (caretElement != nullptr) {
        caretElement = caretElement->previous;
        return;
    }
    if (IsMultiBox(currentBox->parent) && currentBox->previous != nullptr) {
        // The caret is at the start of a line that has one above it, so CaretLeft takes its
        // multi-line branch and goes to the end of that line.
        CaretLeft();
        return;
    }
    Go(*this, Before(ceq::FindTemplate(currentBox)));
}

void ceqn_editor::CaretRightOver() {
    if ((hasSelection != 0 && extendingSelection == 0) || currentBox == nullptr) {
        return;
    }
    ceq* N = caretElement != nullptr ? caretElement->next : currentBox->firstChild;
    if (N != nullptr) {
        caretElement = N;
        return;
    }
    if (IsMultiBox(currentBox->parent) && currentBox->next != nullptr) {
        // Nothing follows the caret here, so CaretRight cannot enter a template and goes to the
        // start of the next line.
        CaretRight();
        return;
    }
    Go(*this, After(ceq::FindTemplate(currentBox)));
}

// ---- Up and down ----

namespace {

// The caret in box X nearest the goal column G.
place PlaceByGoal(ceq* X, int32_t G) {
    if (!IsBox(X)) {
        return {};
    }
    myrect r;
    myrect ink;
    ceq::GetRects(X, r, ink);
    // The children's edges are measured from the left of X. The sums use 64 bits so that large
    // coordinates cannot overflow.
    const int64_t L = r.left;
    if (X->firstChild == nullptr || L + X->firstChild->box.left >= G) {
        return Start(X);
    }
    for (ceq* c = X->firstChild; c != nullptr; c = c->next) {
        // The first child whose right edge reaches the goal wins, and the caret goes behind it.
        // With the box at 100, right edges at 20 and 50 and a goal of 130, the first ends at 120
        // and the second at 150, so the second is taken.
        if (L + c->box.right >= G) {
            return {X, c};
        }
    }
    return End(X);
}

}  // namespace

void ceqn_editor::CaretUp(int32_t goal) {
    if ((hasSelection != 0 && extendingSelection == 0) || currentBox == nullptr) {
        return;
    }
    ceq* B = currentBox;
    ceq* P = B->parent;
    const bool extending = extendingSelection != 0;
    // The way out when there is nothing above: a step to the left, after which the caret rectangle
    // and the goal column are taken anew, since the caret has moved sideways.
    auto leftCommand = [this] {
        if (extendingSelection != 0 || shiftNavigation != 0) {
            CaretLeftOver();
        } else {
            CaretLeft();
        }
        UpdateCaretRect();
        UpdateGoalColumn();
    };
    // A root box that is not part of a multi-line box has no line above it, so the caret stays.
    if (P == nullptr) {
        return;
    }
    if (IsMultiBox(P)) {
        if (B->previous != nullptr) {
            Go(*this, PlaceByGoal(B->previous, goal));
            return;
        }
        // When extending from the first line, the selection grows sideways out of the box and not
        // into a neighbouring slot or cell.
        if (extending) {
            leftCommand();
            return;
        }
        ceq* owner = P->parent;
        if (owner == nullptr) {
            return;
        }
        // In the first line of a cell with several lines, the way up leads to the last line of the
        // cell above. At the top cell nothing moves.
        if (IsColumn(owner)) {
            if (P->previous != nullptr) {
                Go(*this, PlaceByGoal(CellLine(P->previous, true), goal));
            }
        } else if (IsTemplate(owner)) {
            // The search starts from the multi-line box, because that is the slot as a whole.
            // Without a slot above, the caret leaves in front of the template.
            ceq* above = ceq_walk::FindSlotAbove(P);
            Go(*this, above != nullptr ? Start(above) : Before(owner));
        } else {
            leftCommand();
        }
    } else if (IsColumn(P)) {
        // The top cell has nothing above it, and an extended selection takes the whole matrix;
        // both end in front of it.
        if (B->previous == nullptr || extending) {
            Go(*this, Before(P->parent));
        } else {
            Go(*this, PlaceByGoal(CellLine(B->previous, true), goal));
        }
    } else if (IsTemplate(P)) {
        ceq* above = extending ? nullptr : ceq_walk::FindSlotAbove(B);
        if (above == nullptr) {
            leftCommand();
        } else {
            Go(*this, Start(above));
        }
    } else {
        // Under any other kind of parent the caret just goes to the start of its box, since
        // CaretLeft has no branch that leads out.
        caretElement = nullptr;
        CaretLeft();
    }
}

void ceqn_editor::CaretDown(int32_t goal) {
    if ((hasSelection != 0 && extendingSelection == 0) || currentBox == nullptr) {
        return;
    }
    ceq* B = currentBox;
    ceq* P = B->parent;
    const bool extending = extendingSelection != 0;
    // The counterpart of the step used by CaretUp: it moves right, then renews the caret rectangle
    // and the goal column.
    auto rightCommand = [this] {
        if (extendingSelection != 0 || shiftNavigation != 0) {
            CaretRightOver();
        } else {
            CaretRight();
        }
        UpdateCaretRect();
        UpdateGoalColumn();
    };
    if (P == nullptr) {
        return;
    }
    if (IsMultiBox(P)) {
        if (B->next != nullptr) {
            Go(*this, PlaceByGoal(B->next, goal));
            return;
        }
        if (extending) {
            rightCommand();
            return;
        }
        ceq* owner = P->parent;
        if (IsColumn(owner)) {
            // From the last line of a cell the caret goes to the first line of the cell below, or
            // behind the matrix when this is the bottom cell.
            if (P->next != nullptr) {
                Go(*this, PlaceByGoal(CellLine(P->next, false), goal));
            } else {
                Go(*this, After(owner->parent));
            }
        } else if (IsTemplate(owner)) {
            ceq* below = ceq_walk::FindSlotBelow(P);
            Go(*this, below != nullptr ? Start(below) : After(owner));
        }
    } else if (IsColumn(P)) {
        if (B->next == nullptr || extending) {
            Go(*this, After(P->parent));
        } else {
            Go(*this, PlaceByGoal(CellLine(B->next, false), goal));
        }
    } else if (IsTemplate(P)) {
        ceq* below = extending ? nullptr : ceq_walk::FindSlotBelow(B);
        // Here `below` is also null while extending, so a selection is widened sideways and does
        // not jump to another slot.
        if (below == nullptr) {
            rightCommand();
        } else {
            Go(*this, Start(below));
        }
    } else {
        // The caret is put behind the last child, so CaretRight finds nothing to enter and the
        // caret ends at the end of the box.
        caretElement = LastChild(B);
        CaretRight();
    }
}

// ---- Box and equation ends ----

void ceqn_editor::CaretToBoxStart() {
    if ((hasSelection != 0 && extendingSelection == 0) || currentBox == nullptr) {
        return;
    }
    caretElement = nullptr;
}

void ceqn_editor::CaretToBoxEnd() {
    if ((hasSelection != 0 && extendingSelection == 0) || currentBox == nullptr) {
        return;
    }
    caretElement = LastChild(currentBox);
}

void ceqn_editor::CaretToTop() {
    if ((hasSelection != 0 && extendingSelection == 0) || root == nullptr) {
        return;
    }
    // The root can itself be a multi-line box, which cannot hold the caret, so its first line is
    // used.
    Go(*this, Start(IsMultiBox(root) ? root->firstChild : root));
}

void ceqn_editor::CaretToBottom() {
    if ((hasSelection != 0 && extendingSelection == 0) || root == nullptr) {
        return;
    }
    Go(*this, End(IsMultiBox(root) ? LastChild(root) : root));
}

// ---- Tab and BackTab ----

namespace {

// The Tab run's record: a run continues while the same key is pressed inside the same template.
void NoteTabRun(ceqn_editor& e, int32_t kind) {
    // The scope of a run is the template around the caret, or the root when there is none.
    ceq* scope = ceq::FindTemplate(e.currentBox);
    if (scope == nullptr) {
        scope = e.GetRoot();
    }
    // A different key or another scope starts a new run and records the box it began in. The
    // caller must set lastNavKind only after this call, or a change of key would go unnoticed.
    if (e.lastNavKind != kind || scope != e.tabScope) {
        e.tabScope = scope;
        e.tabStartBox = e.currentBox;
    }
}

// Writes the outputs only for a real box, so a failed search leaves them as the caller set them.
bool Deliver(const place& p, ceq** outBox, ceq** outElement) {
    if (p.box == nullptr || p.box->kind != ceq::kBox) {
        return false;
    }
    *outBox = p.box;
    *outElement = p.element;
    return true;
}

}  // namespace

// Finds the stop after box X, where Y is the first element still ahead of the caret, or null when
// nothing is ahead. It only reports a place; moving the caret is left to the caller.
bool ceqn_editor::FindNextTabStop(ceq* X, ceq* Y, ceq** outBox, ceq** outElement) {
    if (X == nullptr || outBox == nullptr || outElement == nullptr) {
        return false;
    }
    if (Y != nullptr) {
        // A template ahead is entered at its first slot. With plain content only, the stop is the
        // end of the box.
        if (ceq* t = ceq_walk::FindTemplateForward(Y)) {
            return Deliver(Start(ceq::GetEnclosingBox(t->firstChild)), outBox, outElement);
        }
        return Deliver(End(X), outBox, outElement);
    }
    if (X == root) {
        return Deliver(End(X), outBox, outElement);
    }
    if (ceq* next = ceq_walk::FindNextBox(X->next)) {
        return Deliver(Start(next), outBox, outElement);
    }
    ceq* P = X->parent;
    // Past the last line of a multi-line root, Tab goes round to the first line.
    if (IsMultiBox(P) && P->parent == nullptr) {
        return Deliver(Start(P->firstChild), outBox, outElement);
    }
    // The next cell down a column, else the top cell of the next column, else after the matrix.
    auto nextCell = [&](ceq* cell) {
        // Cells are visited column by column. In a matrix of two by two, the order is top and
        // bottom of the first column, top and bottom of the second, then the place behind the
        // matrix.
        ceq* column = cell->parent;
        if (cell->next != nullptr) {
            return Deliver(Start(CellLine(cell->next, false)), outBox, outElement);
        }
        if (IsColumn(column->next) && column->next->firstChild != nullptr) {
            return Deliver(Start(CellLine(column->next->firstChild, false)), outBox, outElement);
        }
        return Deliver(After(column->parent), outBox, outElement);
    };
    // The caret's box is a line inside a cell here, so the cell to go on from is its parent P.
    if (IsMultiBox(P) && IsColumn(P->parent)) {
        return nextCell(P);
    }
    if (IsColumn(P)) {
        return nextCell(X);
    }
    return Deliver(After(ceq::FindTemplate(X)), outBox, outElement);
}

bool ceqn_editor::FindPrevTabStop(ceq* B, ceq* E, ceq** outBox, ceq** outElement) {
    if (B == nullptr || outBox == nullptr || outElement == nullptr) {
        return false;
    }
    // The nearest template behind the caret is entered from its end, in its last box.
    if (ceq* t = ceq_walk::FindTemplateBackward(E)) {
        return Deliver(End(ceq::FindLastBox(t->firstChild)), outBox, outElement);
    }
    // With no template behind it, the caret first goes to the start of its own box; only a further
    // BackTab leaves the box.
    if (E != nullptr) {
        return Deliver(Start(B), outBox, outElement);
    }
    // At the start of the root box the search wraps round to its end.
    if (B == root) {
        return Deliver(End(B), outBox, outElement);
    }
    if (ceq* previous = ceq_walk::FindLastBoxBackward(B->previous)) {
        return Deliver(End(previous), outBox, outElement);
    }
    ceq* P = B->parent;
    if (IsMultiBox(P) && P->parent == nullptr) {
        return Deliver(End(LastChild(P)), outBox, outElement);
    }
    // The cell above, else the bottom cell of the previous column, else before the matrix.
    auto previousCell = [&](ceq* cell) {
        // The mirror of the order used by Tab: up the column, then the bottom cell of the column
        // before, then in front of the matrix.
        ceq* column = cell->parent;
        if (cell->previous != nullptr) {
            return Deliver(End(CellLine(cell->previous, true)), outBox, outElement);
        }
        if (IsColumn(column->previous) && column->previous->firstChild != nullptr) {
            return Deliver(End(CellLine(LastChild(column->previous), true)), outBox, outElement);
        }
        return Deliver(Before(column->parent), outBox, outElement);
    };
    if (IsMultiBox(P) && IsColumn(P->parent)) {
        return previousCell(P);
    }
    if (IsColumn(P)) {
        return previousCell(B);
    }
    return Deliver(Before(ceq::FindTemplate(B)), outBox, outElement);
}

void ceqn_editor::CaretTab() {
    ceq* B = currentBox;
    if (B == nullptr) {
        return;
    }
    // This has to run before lastNavKind is overwritten, because it compares the previous key with
    // this one.
    NoteTabRun(*this, 1);
    lastNavKind = 1;
    ceq* E = caretElement;
    ceq* box = nullptr;
    ceq* element = nullptr;
    bool found = false;
    ceq* P = B->parent;
    // At the very end of a single root box Tab wraps round to its start.
    if (E != nullptr && E->next == nullptr && B == root) {
        found = Deliver(Start(B), &box, &element);
    } else if (GetWesternSetting() == 1 && IsPairedSlotTemplate(P)) {
        // Second slot first, then the first slot, then out of the template.
        const bool second = B->next == nullptr || IsClosingSymbol(B->next);
        // The two slots are the first two plain boxes among the children; the symbols between them
        // are skipped.
        ceq* firstBox = P->firstChild;
        while (firstBox != nullptr && !IsBox(firstBox)) {
            firstBox = firstBox->next;
        }
        ceq* secondBox = firstBox != nullptr ? firstBox->next : nullptr;
        while (secondBox != nullptr && !IsBox(secondBox)) {
            secondBox = secondBox->next;
        }
        // From an empty second slot the caret goes back to the box before it. From an empty first
        // slot the search starts at the second one, which has had its turn, and so leads onward
        // past it.
        if (B->firstChild == nullptr) {
            found = second ? FindPrevTabStop(B, nullptr, &box, &element)
                           : FindNextTabStop(secondBox != nullptr ? secondBox : B, nullptr, &box, &element);
        } else if (E != nullptr) {
            found = second ? Deliver(Start(firstBox), &box, &element)
                           : FindNextTabStop(secondBox != nullptr ? secondBox : B, nullptr, &box, &element);
        } else if (ceq* t = ceq_walk::FindTemplateForward(B->firstChild)) {
            found = second ? Deliver(End(firstBox), &box, &element)
                           : Deliver(Start(ceq::GetEnclosingBox(t->firstChild)), &box, &element);
        } else {
            // At the start of a slot with plain content, the first Tab only goes to the end of
            // that slot.
            found = Deliver(End(B), &box, &element);
        }
    } else {
        // The search begins with the element after the caret. It gets null when the caret is at
        // the end of its box or the box is empty, which sends it on to the next box.
        found = FindNextTabStop(B, E != nullptr ? E->next : B->firstChild, &box, &element);
    }
    if (found) {
        currentBox = box;
        caretElement = element;
    }
}

void ceqn_editor::CaretBackTab() {
    if (currentBox == nullptr) {
        return;
    }
    NoteTabRun(*this, 2);
    lastNavKind = 2;
    ceq* box = nullptr;
    ceq* element = nullptr;
    // When no stop is found the caret stays, though the run has been recorded.
    if (FindPrevTabStop(currentBox, caretElement, &box, &element)) {
        currentBox = box;
        caretElement = element;
    }
}

// ---- Scrolling ----

void ceqn_editor::ScrollBy(int32_t dx, int32_t dy) {
    if (root == nullptr) {
        return;
    }
    // Content narrower or lower than the window keeps the origin where the content starts: 0, or as far left
    // or up as the nudged elements are drawn.
    auto step = [](int32_t s, int32_t d, int32_t far, int32_t window, int32_t floor) {
        // The sum is made in 64 bits and only narrowed after clamping, so a large step cannot
        // overflow.
        const int64_t moved = static_cast<int64_t>(s) + d;
        if (d > 0) {
            // The floor is applied last and so wins when the content is smaller than the window.
            // With far 300, window 400 and floor 0, a step of 50 from 0 is cut to -100 and then
            // raised to 0. With far 1000, a step from 580 stops at 600.
            return static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(moved, int64_t{far} - window), floor));
        }
        if (d < 0) {
            // Scrolling back needs only the lower bound, since it cannot bring the origin nearer
            // to the far edge.
            return static_cast<int32_t>(std::max<int64_t>(moved, floor));
        }
        // A zero step leaves the origin untouched, without clamping it, so scrolling along one
        // axis does not disturb the other.
        return s;
    };
    // The far edges are those of the drawn content too: a nudged element past them is reached.
    const myrect content = ScrollContent();
    const mypoint floor = ScrollFloor();
    scrollOrigin.x = step(scrollOrigin.x, dx, content.right, viewRect.Width(), floor.x);
    scrollOrigin.y = step(scrollOrigin.y, dy, content.bottom, viewRect.Height(), floor.y);
}
