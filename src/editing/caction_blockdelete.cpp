/*
 * Deletes the editor's selection as one step that can be undone and redone. Do sorts the selection
 * into a kind of removal (a run in one box, a box's whole content, lines joined, or a multi-line
 * box emptied), records the nodes at the cuts and relinks the tree around them. Undo and Redo work
 * from those recorded nodes alone, so the tree has to be as the previous step left it. Nothing is
 * deleted while relinking: what leaves the tree stays with the action, and the state decides who
 * owns it when FreeOwned runs.
 */
#include "editing/caction_blockdelete.h"

#include <new>

#include "editing/ceqn_editor.h"
#include "editing/tree_edit.h"
#include "editing/tree_walk.h"
#include "elements/celem_box.h"
#include "model/ceq.h"
#include "platform/messages.h"

using tree_edit::CutAfter;
using tree_edit::DeleteList;
using tree_edit::LinkAfter;
using tree_edit::SetParentOfList;

namespace {

// Null passes because it is a valid end: it stands for the place before the box's first element.
bool IsChildOf(const ceq* node, const ceq* box) { return node == nullptr || node->parent == box; }

}  // namespace

caction_blockdelete::~caction_blockdelete() { FreeOwned(); }

// Removes the siblings after `before` up to and including `last` by posing them as a selection and
// running Do on it. A null `before` starts at the first child. A null `last` does not mean "to the
// end": Do reads a null end as the box's start, so with `before` set it would remove everything up
// to and including `before`. On failure the caret returns, but a selection held earlier does not.
std::unique_ptr<caction_blockdelete> caction_blockdelete::RemoveRun(ceqn_editor* e, ceq* box, ceq* before, ceq* last) {
    std::unique_ptr<caction_blockdelete> removal(new (std::nothrow) caction_blockdelete(e));
    if (!removal || e == nullptr) {
        return nullptr;
    }
    ceq* const caretBox = e->currentBox;
    ceq* const caretAt = e->caretElement;
    e->selFromBox = e->selToBox = box;
    e->selFromElement = before;
    e->selToElement = last;
    e->currentBox = nullptr;
    e->caretElement = nullptr;
    e->hasSelection = 1;
    if (!removal->Do()) {
        e->DropSelection();
        e->currentBox = caretBox;
        e->caretElement = caretAt;
        return nullptr;
    }
    return removal;
}

// Deletes what the tree does not hold. After Do or Redo that is the removed content; after Undo
// the content is back in the tree, and only the empty box made for kMultiBoxEmptied is left over.
// Deleting by kind without looking at the state would free nodes still in use.
void caction_blockdelete::FreeOwned() {
    if (state == kDone) {
        switch (kind) {
            case kLinesJoined:
            case kLinesJoinedToBox:
                DeleteList(firstRemoved);
                // The lower line holds only its removed head; the lines between hold all they had.
                if (firstLine != nullptr && lastLine != nullptr) {
                    lastLine->next = nullptr;
                    DeleteList(firstLine);
                }
                if (kind == kLinesJoinedToBox && multiBox != nullptr) {
                    multiBox->firstChild = nullptr;  // its one line stays in the tree
                    ceq::DeleteTree(multiBox);
                }
                break;
            case kRun:
            case kWholeBox:
                DeleteList(firstRemoved);
                break;
            case kMultiBoxEmptied:
                if (multiBox != nullptr) {
                    tree_edit::DeleteDetached(multiBox);
                }
                break;
            default:
                break;
        }
    } else if (state == kUndone && kind == kMultiBoxEmptied && emptyBox != nullptr) {
        tree_edit::DeleteDetached(emptyBox);
    }
    Clear();
}

// Forgets the recorded nodes without deleting them, so owned ones must be freed first, as
// FreeOwned does. The state stays as it is.
void caction_blockdelete::Clear() {
    kind = 0;
    resultBox = resultCaret = multiBox = emptyBox = nullptr;
    fromBox = toBox = fromElement = toElement = nullptr;
    firstLine = lastLine = firstRemoved = lastRemoved = nullptr;
    keptRest_ = afterLower_ = afterRun_ = nullptr;
}

// Runs once, from kNew, on the editor's current selection. When it returns false no node has been
// relinked, though DoLines may already have moved the selection's ends.
bool caction_blockdelete::Do() {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew || e->hasSelection == 0 || e->selFromBox == nullptr || e->selToBox == nullptr) {
        return false;
    }
    Clear();
    if (e->IsPartSelection()) {
        Messages().Beep(kBeepNothingToInsert);
        return false;
    }
    ceq* S = e->selFromBox;
    ceq* T = e->selToBox;
    ceq* s = e->selFromElement;
    ceq* t = e->selToElement;

    // A selection whose from-box is the multi-line box itself removes that box entirely. An empty
    // box takes its place and copies the look of the first line; without a line it gets subtype 0
    // and the multi-line box's size.
    if (S->kind == ceq::kMultiBox) {
        ceq* line = S->firstChild;
        ceq* box = celem_box::Create(line != nullptr ? line->subtype : 0, line != nullptr ? line->size : S->size);
        if (box == nullptr) {
            return false;
        }
        if (line != nullptr) {
            box->style = line->style;
            box->flags = line->flags;
            box->color = line->color;
            box->background = line->background;
        }
        // The flags were copied from a line already in use, so its layout marks are taken out and
        // those of a new element put in.
        box->flags = (box->flags & ~ceq::kLayoutMarks) | ceq::kFlagsNew;
        fromBox = S;
        toBox = T;
        fromElement = s;
        toElement = t;
        tree_edit::TakePlace(e, S, box);
        kind = kMultiBoxEmptied;
        multiBox = S;
        emptyBox = box;
        resultBox = box;
        resultCaret = nullptr;
        Finish(box);
        return true;
    }
    if (S->kind != ceq::kBox || T->kind != ceq::kBox) {
        return false;
    }
    if (S == T) {
        if (S->firstChild == nullptr || !IsChildOf(s, S) || !IsChildOf(t, S)) {
            return false;
        }
        fromBox = S;
        toBox = T;
        fromElement = s;
        toElement = t;
        // Both ends null means the whole content. The child list leaves in one piece, so no last
        // element or follower has to be recorded.
        if (s == nullptr && t == nullptr) {
            kind = kWholeBox;
            resultBox = S;
            resultCaret = nullptr;
            firstRemoved = S->firstChild;
            S->firstChild = nullptr;
            Finish(S);
            return true;
        }
        // Turns the two ends into "after `before`, up to `last`". With children a b c, ends c and
        // a give before = a, last = c, which removes b and c; ends null and b give before = null,
        // last = b, which removes a and b. Equal ends leave before == last, which DoRun refuses.
        ceq* before = nullptr;
        ceq* last = nullptr;
        if (s == nullptr) {
            last = t;
        } else if (t == nullptr) {
            last = s;
        } else if (ceq_walk::ComesBefore(t, s)) {
            // Ordered by place among the siblings: zero-width and negative elements make edges useless.
            before = t;
            last = s;
        } else {
            before = s;
            last = t;
        }
        return DoRun(S, before, last);
    }
    // Two lines of one multi-line box.
    ceq* M = S->parent;
    if (M == nullptr || M->kind != ceq::kMultiBox || T->parent != M || !IsChildOf(s, S) || !IsChildOf(t, T)) {
        return false;
    }
    // The selection may run upwards, so the ends are sorted by line: U and u are the upper line
    // and its end, L and l the lower ones.
    ceq* U = S;
    ceq* u = s;
    ceq* L = T;
    ceq* l = t;
    if (ceq_walk::ComesBefore(T, S)) {
        U = T;
        u = t;
        L = S;
        l = s;
    }
    return DoLines(U, u, L, l);
}

// Removes the siblings after `before` through `last`; `last` must not come before `before`. The
// follower is recorded first, because ApplyRemoval clears last->next.
bool caction_blockdelete::DoRun(ceq* box, ceq* before, ceq* last) {
    ceq* first = before != nullptr ? before->next : box->firstChild;
    if (first == nullptr || last == nullptr || before == last) {
        return false;  // nothing between the two ends
    }
    kind = kRun;
    resultBox = box;
    resultCaret = before;
    firstRemoved = first;
    lastRemoved = last;
    afterRun_ = last->next;
    ApplyRemoval();
    Finish(before != nullptr ? before : (box->firstChild != nullptr ? box->firstChild : box));
    return true;
}

// Example with lines "ab" and "cd": from after b to after c, the upper end moves to the start of
// line two and only c goes, the break staying. From after b to the start of line two, both ends
// would move and cross, so they stay put and the lines join to "abcd".
bool caction_blockdelete::DoLines(ceq* U, ceq* u, ceq* L, ceq* l) {
    ceqn_editor* e = editor;
    // Normalise: an upper end at the end of its line moves to the start of the next line; a lower end at the
    // start of its line moves to the end of the line before. When the two moves cross (only a line break is
    // selected) neither is made, and the break itself is removed.
    ceq* nU = U;
    ceq* nu = u;
    ceq* nL = L;
    ceq* nl = l;
    if (nu != nullptr && nu->next == nullptr && nU->next != nullptr) {
        nU = nU->next;
        nu = nullptr;
    }
    if (nl == nullptr && nL->previous != nullptr) {
        nL = nL->previous;
        nl = ceq::LastSibling(nL->firstChild);
    }
    if (ceq_walk::ComesBefore(nL, nU)) {
        nU = U;
        nu = u;
        nL = L;
        nl = l;
    }
    // Write the normalised ends back to the selection, in its own orientation.
    const bool fromIsUpper = e->selFromBox == U;
    if (fromIsUpper) {
        e->selFromBox = nU;
        e->selFromElement = nu;
        e->selToBox = nL;
        e->selToElement = nl;
    } else {
        e->selToBox = nU;
        e->selToElement = nu;
        e->selFromBox = nL;
        e->selFromElement = nl;
    }
    fromBox = e->selFromBox;
    toBox = e->selToBox;
    fromElement = e->selFromElement;
    toElement = e->selToElement;
    if (nU == nL) {
        // Both ends in one line now: a run of that line.
        if (nl == nullptr) {
            return false;
        }
        if (nu != nullptr && !ceq_walk::ComesBefore(nu, nl)) {
            return false;
        }
        return DoRun(nU, nu, nl);
    }
    // These nodes are read before any link changes. firstRemoved is null when the upper end is at
    // its line's end, keptRest_ when the lower end is at its own; firstLine exists because nL lies
    // below nU.
    kind = kLinesJoined;
    resultBox = nU;
    resultCaret = nu;
    firstRemoved = nu != nullptr ? nu->next : nU->firstChild;
    firstLine = nU->next;
    lastLine = nL;
    lastRemoved = nl;
    keptRest_ = nl != nullptr ? nl->next : nL->firstChild;
    afterLower_ = nL->next;
    multiBox = nU->parent;
    if (nU->previous == nullptr && afterLower_ == nullptr) {
        kind = kLinesJoinedToBox;
    }
    ApplyRemoval();
    // Read after the relinking, so firstChild is already the joined line's first element; the box
    // itself serves when the line is empty.
    Finish(nu != nullptr ? nu : (nU->firstChild != nullptr ? nU->firstChild : nU));
    return true;
}

// The relinking of a removal, from the recorded nodes (Do and Redo).
void caction_blockdelete::ApplyRemoval() {
    ceqn_editor* e = editor;
    switch (kind) {
        case kLinesJoined:
        case kLinesJoinedToBox: {
            ceq* U = resultBox;
            ceq* u = resultCaret;
            ceq* L = lastLine;
            ceq* l = lastRemoved;
            // Cut the upper line after u and the lower line after l.
            CutAfter(U, u);
            if (firstRemoved != nullptr) {
                firstRemoved->previous = nullptr;
            }
            CutAfter(L, l);
            // The lower line's rest joins the upper line.
            LinkAfter(U, u, keptRest_);
            // The lines after the upper one up to the lower one leave.
            U->next = afterLower_;
            if (afterLower_ != nullptr) {
                afterLower_->previous = U;
            }
            // Closes the leaving lines, firstLine to L, into a list of their own, which FreeOwned
            // can delete without reaching lines still in the tree.
            firstLine->previous = nullptr;
            L->next = nullptr;
            if (kind == kLinesJoinedToBox) {
                ceq* M = multiBox;
                tree_edit::TakePlace(e, M, U);
                M->firstChild = nullptr;
            }
            break;
        }
        case kRun: {
            ceq* box = resultBox;
            ceq* before = resultCaret;
            if (before != nullptr) {
                before->next = afterRun_;
            } else {
                box->firstChild = afterRun_;
            }
            if (afterRun_ != nullptr) {
                afterRun_->previous = before;
            }
            // Closes the run at both ends; with lastRemoved->next left set, deleting the run would
            // go on into the siblings that stay.
            firstRemoved->previous = nullptr;
            lastRemoved->next = nullptr;
            break;
        }
        case kMultiBoxEmptied:
            tree_edit::TakePlace(e, multiBox, emptyBox);
            break;
        case kWholeBox:
            resultBox->firstChild = nullptr;
            break;
        default:
            break;
    }
}

// The relinking of Undo: the tree exactly as it was before the removal.
void caction_blockdelete::ApplyRestore() {
    ceqn_editor* e = editor;
    switch (kind) {
        case kLinesJoined:
        case kLinesJoinedToBox: {
            ceq* U = resultBox;
            ceq* u = resultCaret;
            ceq* L = lastLine;
            ceq* l = lastRemoved;
            // The box returns to the tree first, while U still has its links to the surroundings;
            // further down U->next is overwritten with the first removed line.
            if (kind == kLinesJoinedToBox) {
                ceq* M = multiBox;
                tree_edit::TakePlace(e, U, M);
                M->firstChild = U;
                U->parent = M;
            }
            // The lower line's rest leaves the upper line.
            CutAfter(U, u);
            // The upper line's tail comes back.
            LinkAfter(U, u, firstRemoved);
            // The lower line gets its rest back after its head.
            LinkAfter(L, l, keptRest_);
            // The removed lines go back between the upper line and the line after the lower one.
            U->next = firstLine;
            firstLine->previous = U;
            L->next = afterLower_;
            if (afterLower_ != nullptr) {
                afterLower_->previous = L;
            }
            // Covers the upper line through the lower one and stops there, as the lines outside
            // that range kept their content.
            for (ceq* line = U; line != nullptr; line = line == L ? nullptr : line->next) {
                line->flags &= ~ceq::kLayoutMarks;
            }
            break;
        }
        case kRun: {
            ceq* box = resultBox;
            ceq* before = resultCaret;
            firstRemoved->previous = before;
            if (before != nullptr) {
                before->next = firstRemoved;
            } else {
                box->firstChild = firstRemoved;
            }
            lastRemoved->next = afterRun_;
            if (afterRun_ != nullptr) {
                afterRun_->previous = lastRemoved;
            }
            SetParentOfList(firstRemoved, box);
            box->flags &= ~ceq::kLayoutMarks;
            break;
        }
        case kMultiBoxEmptied:
            tree_edit::TakePlace(e, emptyBox, multiBox);
            multiBox->flags &= ~ceq::kLayoutMarks;
            break;
        case kWholeBox:
            resultBox->firstChild = firstRemoved;
            SetParentOfList(firstRemoved, resultBox);
            resultBox->flags &= ~ceq::kLayoutMarks;
            break;
        default:
            break;
    }
}

// Common end of each successful Do, called once the tree is relinked. The caret lands in resultBox
// after resultCaret, or at the box's start when that is null. Setting kDone hands the removed
// nodes to this action.
void caction_blockdelete::Finish(ceq* markFrom) {
    ceqn_editor* e = editor;
    e->DropSelection();
    e->currentBox = resultBox;
    e->caretElement = resultCaret;
    e->FinishEdit(markFrom, false);
    state = kDone;
}

// Brings back the selection rather than a caret, hence the null caret fields. Valid only after Do
// or Redo.
bool caction_blockdelete::Undo() {
    ceqn_editor* e = editor;
    if (state != kDone || e == nullptr) {
        return false;
    }
    ApplyRestore();
    ceq* mark = nullptr;
    switch (kind) {
        case kLinesJoined:
        case kLinesJoinedToBox:
            mark = resultBox->firstChild != nullptr ? resultBox->firstChild : resultBox;
            break;
        // resultBox is the empty box here and has just left the tree, so the mark must come from
        // the restored multi-line box.
        case kMultiBoxEmptied:
            mark = multiBox->firstChild != nullptr ? multiBox->firstChild : multiBox;
            break;
        default:
            mark = resultBox->firstChild != nullptr ? resultBox->firstChild : resultBox;
            break;
    }
    e->selFromBox = fromBox;
    e->selToBox = toBox;
    e->selFromElement = fromElement;
    e->selToElement = toElement;
    e->currentBox = nullptr;
    e->caretElement = nullptr;
    e->hasSelection = 1;
    e->FinishEdit(mark, false);
    state = kUndone;
    return true;
}

// Repeats the removal from the recorded nodes without reading the current selection, then drops
// that selection and sets the caret where Do had put it.
bool caction_blockdelete::Redo() {
    ceqn_editor* e = editor;
    if (state != kUndone || e == nullptr) {
        return false;
    }
    ApplyRemoval();
    if (kind != kLinesJoinedToBox) {
        resultBox->flags &= ~ceq::kLayoutMarks;
    }
    e->DropSelection();
    e->currentBox = resultBox;
    e->caretElement = resultCaret;
    e->FinishEdit(e->CaretMarkNode(), false);
    state = kDone;
    return true;
}
