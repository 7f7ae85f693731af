/*
 * Runs undoable changes to attributes of the template or multi-line box around the caret, or of a
 * fence passed in by the caller. A command in state kNew finds its node and record, stores the
 * caret and the value about to be replaced, writes the new value and brings the layout, current
 * format and caret rectangle up to date. Undo and Redo share one private Exchange per command,
 * called with opposite pairs of states, so they can only alternate. Commands keep raw pointers
 * into the tree, so the nodes they name must still exist when Exchange runs. A refused change
 * returns false and leaves the state as it was.
 */
#include "editing/caction_template_attr.h"

#include <cstddef>
#include <new>
#include <utility>

#include "editing/template_align.h"
#include "editing/tree_walk.h"
#include "model/ceq.h"
#include "model/info.h"
#include "templates/template_common.h"

namespace {

// Gives the node's record as the requested type, or null when the node is null, has no record or
// has one of another kind. The cast is reached only after IsKindOf agrees, so callers need just
// one null test.
template <class Record>
Record* As(ceq* n) {
    return n != nullptr && n->info != nullptr && n->info->IsKindOf(Record::kClassName) ? static_cast<Record*>(n->info)
                                                                                       : nullptr;
}

// Undo and Redo come through here as well as Do, so undoing a change also leaves the document
// marked as modified.
void SetDocumentFlags(ceqn_editor& e) {
    e.formatStale = 1;
    e.modified = 1;
    e.changedSinceAutosave = 1;
}

// The whole tree marked for layout and laid out from the root, fully.
void RelayoutAll(ceqn_editor& e) {
    // An editor without a root skips the layout, while the callers still go on to the format and
    // the caret.
    if (ceq* root = e.GetRoot()) {
        ceqn::SetFlagsRecursive(root, ceq::kFlagRelayoutPending, true);
        ceqn::SetFlagsRecursive(root, ceq::kLayoutMarks, false);
        e.ForceLayoutBox(root);
    }
}

// The end of every change here: the document flags, the full layout, the current format and the caret.
void FinishFullLayout(ceqn_editor& e) {
    // The layout comes before the caret rectangle, which has to be taken from the new positions.
    SetDocumentFlags(e);
    RelayoutAll(e);
    e.UpdateCurrentFormat();
    e.UpdateCaretRect();
}

// Where a search for the template around the caret starts: the caret element, else the caret box.
ceq* CaretStart(const ceqn_editor& e) { return e.caretElement != nullptr ? e.caretElement : e.currentBox; }

// The list's length is deduced from the array, so a subtype added to a list is counted without a
// second edit.
template <size_t N>
ceq* NearestTemplate(const ceqn_editor& e, const uint32_t (&subtypes)[N]) {
    return ceq::FindTemplateOfSubtypes(CaretStart(e), subtypes, static_cast<uint32_t>(N));
}

// The selection is dropped first and the caret written last, so the stored caret stands whatever
// dropping the selection does to it.
void PutCaretBack(ceqn_editor& e, ceq* box, ceq* element) {
    e.DropSelection();
    e.currentBox = box;
    e.caretElement = element;
}

}  // namespace

// ---- Line alignment ----

bool caction_align::Do(int32_t mask, uint32_t horizontal, uint32_t vertical) {
    // Bits of the mask other than the two alignment bits are discarded, and a mask with neither of
    // them is refused before anything is stored.
    ceqn_editor* e = editor;
    const uint32_t bits = static_cast<uint32_t>(mask) & (ceqn_editor::kAlignHorizontal | ceqn_editor::kAlignVertical);
    if (e == nullptr || state != kNew || bits == 0) {
        return false;
    }
    if (e->hasSelection != 0) {
        // Exchange writes these four ends back into the editor before it uses the snapshot, so
        // they are taken along with it, ahead of the change.
        selFromBox = e->selFromBox;
        selToBox = e->selToBox;
        selFromElement = e->selFromElement;
        selToElement = e->selToElement;
        if (!e->TakeSnapshot(snapshot)) {
            ceqn_editor::FreeSelectionCopy(snapshot);
            return false;
        }
        // The snapshot has to exist before this call, since it holds the alignment as it was.
        if (!e->SetSelectionAlignment(bits, horizontal, vertical)) {
            ceqn_editor::FreeSelectionCopy(snapshot);
            // Kind 0 means there is no snapshot; Exchange tests it to tell the selection case from
            // the caret case.
            snapshot.kind = 0;
            return false;
        }
    } else {
        // A null caret element means the caret stands before the first child, so the search starts
        // at that child, or at the box itself when it is empty.
        ceq* start = e->caretElement;
        if (start == nullptr && e->currentBox != nullptr) {
            start = e->currentBox->firstChild != nullptr ? e->currentBox->firstChild : e->currentBox;
        }
        ceq* owner = ceq_walk::FindAlignmentOwner(start);
        if (owner == nullptr) {
            return false;
        }
        // Every record the change writes, with the values it holds now.
        auto keep = [this](ceq* n) {
            // The two record types name their pair differently; both are stored as horizontal,
            // then vertical. A node with neither record adds nothing to the list.
            if (auto* m = As<cinfo_multibox>(n)) {
                kept.push_back({n, m->first, m->second});
            } else if (auto* x = As<cinfo_matrix>(n)) {
                kept.push_back({n, x->columnAlign, x->rowAlign});
            }
        };
        if (owner->kind == ceq::kMultiBox) {
            keep(owner);
        } else {
            // A matrix spreads its alignment over its columns and itself: with three columns that
            // each have a matrix record, four pairs are kept, the matrix's own last.
            for (ceq* column = owner->firstChild; column != nullptr; column = column->next) {
                if (column->kind == ceq::kRowBox) {
                    keep(column);
                }
            }
            keep(owner);
        }
        target = owner;
        currentBox = e->currentBox;
        caretElement = e->caretElement;
        // The old pairs are kept; the new values are written.
        for (kept_pair& k : kept) {
            if (auto* m = As<cinfo_multibox>(k.node)) {
                // A half that the mask leaves out is kept but not written, so a later swap
                // exchanges two equal values and changes nothing.
                if ((bits & ceqn_editor::kAlignHorizontal) != 0) {
                    m->first = horizontal;
                }
                if ((bits & ceqn_editor::kAlignVertical) != 0) {
                    m->second = vertical;
                }
            } else if (auto* x = As<cinfo_matrix>(k.node)) {
                if ((bits & ceqn_editor::kAlignHorizontal) != 0) {
                    x->columnAlign = horizontal;
                }
                if ((bits & ceqn_editor::kAlignVertical) != 0) {
                    x->rowAlign = vertical;
                }
            }
        }
        ceq::MarkDirtyUp(owner);
    }
    FinishFullLayout(*e);
    e->UpdateGoalColumn();
    state = kDone;
    return true;
}

// Each swap is its own inverse, so the same pass serves Undo and Redo. If a column's code 1 was
// replaced by 2, the list holds 1; Undo puts 1 into the record and 2 into the list, and Redo
// reverses that.
void caction_align::SwapKept() {
    for (kept_pair& k : kept) {
        if (auto* m = As<cinfo_multibox>(k.node)) {
            std::swap(m->first, k.horizontal);
            std::swap(m->second, k.vertical);
        } else if (auto* x = As<cinfo_matrix>(k.node)) {
            std::swap(x->columnAlign, k.horizontal);
            std::swap(x->rowAlign, k.vertical);
        }
    }
}

// Works only when the command is in state `required`, and moves it to `after` once the values are
// exchanged. A second Undo in a row therefore returns false without touching the tree.
bool caction_align::Exchange(uint32_t required, uint32_t after) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != required) {
        return false;
    }
    if (snapshot.kind != 0) {
        // The stored selection is installed before the snapshot is exchanged, so the editor again
        // has the range the snapshot was taken from.
        e->selFromBox = selFromBox;
        e->selToBox = selToBox;
        e->selFromElement = selFromElement;
        e->selToElement = selToElement;
        e->hasSelection = 1;
        e->ExchangeWithSnapshot(snapshot);
    } else if (target != nullptr) {
        SwapKept();
        ceq::MarkDirtyUp(target);
        PutCaretBack(*e, currentBox, caretElement);
    } else {
        return false;
    }
    FinishFullLayout(*e);
    e->UpdateGoalColumn();
    state = after;
    return true;
}

// The two calls differ only in their states: Undo goes from done to undone, Redo back again.
bool caction_align::Undo() { return Exchange(kDone, kUndone); }

bool caction_align::Redo() { return Exchange(kUndone, kDone); }

// ---- Fence alignment ----

bool caction_fence_align::Do(uint32_t mode) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew || e->hasSelection != 0) {
        return false;
    }
    uint32_t old = 0;
    // The engine call writes the new mode and hands back the one it replaced. When it refuses, the
    // command stays new and holds nothing to undo.
    if (!e->ExchangeFenceAlign(mode, &old)) {
        return false;
    }
    otherMode = old;
    currentBox = e->currentBox;
    caretElement = e->caretElement;
    SetDocumentFlags(*e);
    // This command lays out from the root with LayoutBox and does not mark the whole tree first,
    // unlike the commands that end in FinishFullLayout.
    if (ceq* root = e->GetRoot()) {
        e->LayoutBox(root);
    }
    e->UpdateCurrentFormat();
    e->UpdateCaretRect();
    state = kDone;
    return true;
}

bool caction_fence_align::Exchange(uint32_t required, uint32_t after) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != required) {
        return false;
    }
    // The caret has to be back before the exchange: ExchangeFenceAlign receives no node, so the
    // fence it changes depends on where the editor stands.
    PutCaretBack(*e, currentBox, caretElement);
    uint32_t old = 0;
    if (!e->ExchangeFenceAlign(otherMode, &old)) {
        return false;
    }
    // The mode just replaced is kept for the opposite step, so one field is enough for both
    // directions.
    otherMode = old;
    SetDocumentFlags(*e);
    if (ceq* root = e->GetRoot()) {
        e->LayoutBox(root);
    }
    e->UpdateCurrentFormat();
    e->UpdateCaretRect();
    state = after;
    return true;
}

bool caction_fence_align::Undo() { return Exchange(kDone, kUndone); }

bool caction_fence_align::Redo() { return Exchange(kUndone, kDone); }

// ---- Fence height ----

bool caction_fence_height::Do(ceq* node, int32_t level) {
    ceqn_editor* e = editor;
    // The node comes from the caller and not from a search around the caret, so its kind and its
    // place in this equation are checked first.
    if (e == nullptr || state != kNew || node == nullptr || node->kind != ceq::kTemplate || !e->IsInTree(node)) {
        return false;
    }
    cinfo_align* record = As<cinfo_align>(node);
    if (record == nullptr) {
        return false;
    }
    currentBox = e->currentBox;
    caretElement = e->caretElement;
    fenceTemplate = node;
    otherLevel = record->value;
    record->value = level;
    FinishFullLayout(*e);
    state = kDone;
    return true;
}

bool caction_fence_height::Exchange(uint32_t required, uint32_t after) {
    ceqn_editor* e = editor;
    // As accepts a null node, so a command that never stored a fence ends at the record test
    // below.
    cinfo_align* record = As<cinfo_align>(fenceTemplate);
    if (e == nullptr || state != required || record == nullptr) {
        return false;
    }
    // The caret is swapped, not just restored: Undo keeps the caret it found, and Redo returns to
    // that place.
    std::swap(e->currentBox, currentBox);
    std::swap(e->caretElement, caretElement);
    std::swap(record->value, otherLevel);
    FinishFullLayout(*e);
    state = after;
    return true;
}

bool caction_fence_height::Undo() { return Exchange(kDone, kUndone); }

bool caction_fence_height::Redo() { return Exchange(kUndone, kDone); }

// ---- Fence delimiters ----

namespace {

// The three fence subtypes, named just below: 0 has both delimiters, 1 the left one only and 2 the
// right one only.
constexpr uint32_t kFenceKinds[] = {0, 1, 2};
constexpr int32_t kLeftRight = 0;
constexpr int32_t kLeftOnly = 1;
constexpr int32_t kRightOnly = 2;

// The first and the second stretchy child of a fence template.
void StretchyChildren(ceq* t, ceq** first, ceq** second) {
    *first = *second = nullptr;
    // Children of other kinds are passed over, and stretchy ones after the second are ignored.
    // Either result stays null when there are too few.
    for (ceq* c = t->firstChild; c != nullptr; c = c->next) {
        if (c->kind != ceq::kStretchy) {
            continue;
        }
        if (*first == nullptr) {
            *first = c;
        } else if (*second == nullptr) {
            *second = c;
        }
    }
}

// A detached run of siblings from `first` through `last`, linked in where `previous` and `next` stand in `parent`.
void LinkRunBetween(ceq* parent, ceq* previous, ceq* next, ceq* first, ceq* last) {
    // The outer links are set at both ends of the run; without a previous sibling the run becomes
    // the start of the parent's child list. The caller guarantees that `last` can be reached from
    // `first` through next.
    first->previous = previous;
    last->next = next;
    if (previous != nullptr) {
        previous->next = first;
    } else {
        parent->firstChild = first;
    }
    if (next != nullptr) {
        next->previous = last;
    }
    // The loop has to stop at `last` by comparison, because last->next already points at the
    // sibling after the run, or at null.
    for (ceq* n = first;; n = n->next) {
        n->parent = parent;
        if (n == last) {
            break;
        }
    }
}

// Takes the run from `first` through `last` out of its parent; the run keeps its inner links.
void UnlinkRun(ceq* first, ceq* last) {
    // The parent and both neighbours are read before any link changes, since the last two lines
    // clear the pointers that lead to them.
    ceq* parent = first->parent;
    ceq* before = first->previous;
    ceq* after = last->next;
    if (before != nullptr) {
        before->next = after;
    } else if (parent != nullptr) {
        parent->firstChild = after;
    }
    if (after != nullptr) {
        after->previous = before;
    }
    first->previous = nullptr;
    last->next = nullptr;
}

}  // namespace

caction_change_fence_type::~caction_change_fence_type() {
    if (unwrap) {
        // Done: the fence is out of the tree and the copies are in it. Undone: the copies are back in their box.
        if (state == kDone && fence != nullptr && fence->parent == nullptr) {
            // The parent test matters for a fence without content: removing its delimiters never
            // unlinked it, so it still belongs to the tree.
            ceq::DeleteTree(fence);
        }
        // Unwrap empties this box when its children move into the tree, and Rewrap gives them
        // back, so the deletion takes just what the command owns at that moment.
        if (contentCopy != nullptr) {
            ceq::DeleteTree(contentCopy);  // its children only while they are back in it
        }
        return;
    }
    // A delimiter that is not linked under the fence belongs to the command.
    if (second != nullptr && second->parent == nullptr) {
        ceq::DeleteTree(second);
    }
}

// Brings the fence to the given shape from either side of the change. The second delimiter is
// linked or unlinked only when its present place differs from the wanted one, and it keeps its
// subtype while out of the tree.
void caction_change_fence_type::ApplyShape(const shape& s) {
    fence->subtype = static_cast<uint32_t>(s.templateSubtype);
    if (first != nullptr) {
        first->subtype = static_cast<uint32_t>(s.firstSubtype);
    }
    if (second != nullptr) {
        const bool linked = second->parent != nullptr;
        if (s.secondLinked) {
            second->subtype = static_cast<uint32_t>(s.secondSubtype);
            if (!linked) {
                // The new place is right after the first delimiter, so `first` must not be null
                // here; Do refuses a fence without one unless both sides are being removed.
                ceq::InsertListAfter(first, second);
            }
        } else if (linked) {
            // An unlinked delimiter has no parent, which is how the destructor recognises that the
            // command owns it.
            ceq::Unlink(second);
        }
    }
}

// Puts the copied content where the fence stood. The fence is unlinked first, so the stored
// siblings are neighbours again when the run is linked between them.
void caction_change_fence_type::Unwrap() {
    ceq::Unlink(fence);
    // The box must let go of its children here, or deleting it later would delete nodes that are
    // now in the tree.
    contentCopy->firstChild = nullptr;
    LinkRunBetween(fenceParent, previousSibling, nextSibling, firstCopied, lastCopied);
    ceqn_editor& e = *editor;
    // The caret ends after the last copied element, because its old place may be inside the fence
    // that has just left the tree.
    e.currentBox = fenceParent;
    e.caretElement = lastCopied;
}

// Reverses Unwrap: the copies go back into their own box before the fence is linked in again.
void caction_change_fence_type::Rewrap() {
    UnlinkRun(firstCopied, lastCopied);
    ceq::SetChildren(contentCopy, firstCopied);
    // The run stood exactly where the fence stood.
    if (previousSibling != nullptr) {
        // One surviving neighbour is enough to find the place. In a row A, fence, B the fence goes
        // after A; as first child it goes before B; as only child it becomes the whole child list.
        ceq::InsertListAfter(previousSibling, fence);
    } else if (nextSibling != nullptr) {
        ceq::InsertListBefore(nextSibling, fence);
    } else {
        ceq::SetChildren(fenceParent, fence);
    }
}

bool caction_change_fence_type::Do(int32_t left, int32_t right) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew) {
        return false;
    }
    // Searches outward from the caret for a fence with any of the three delimiter forms.
    ceq* t = NearestTemplate(*e, kFenceKinds);
    if (t == nullptr) {
        return false;
    }
    ceq* content = t->firstChild;
    // A negative side means no delimiter there, and two negative sides take the fence away and
    // leave its content.
    const bool removeBoth = left < 0 && right < 0;
    if (removeBoth && (content == nullptr || content->kind != ceq::kBox || t->parent == nullptr ||
                       t->parent->kind != ceq::kBox)) {
        return false;  // only a row of content can take the fence's place in a row
    }
    ceq* firstSign = nullptr;
    ceq* secondSign = nullptr;
    StretchyChildren(t, &firstSign, &secondSign);
    if (!removeBoth && firstSign == nullptr) {
        return false;  // a fence without delimiter has nothing to change
    }
    ceq* copy = nullptr;
    // The content is copied before the editor or the tree is touched, so a failed copy leaves both
    // as they were.
    if (removeBoth && content->firstChild != nullptr) {
        copy = ceqn_editor::CloneElement(content);
        if (copy == nullptr) {
            return false;
        }
    }
    // A fence with one delimiter given both gets a new right one, of the left one's size index and colour.
    const bool hadSecond = t->subtype == static_cast<uint32_t>(kLeftRight) && secondSign != nullptr;
    // For example, a fence of subtype 1 given two sides counts as having no second delimiter, so a
    // new one is built here. A fence of subtype 0 with two stretchy children keeps the one it has.
    ceq* added = nullptr;
    if (left >= 0 && right >= 0 && !hadSecond) {
        added = tmpl::MakeStretchy(static_cast<uint32_t>(right));
        if (added == nullptr) {
            return false;
        }
        added->size = firstSign->size;
        added->color = firstSign->color;
        // The own-size and own-colour flags travel with the copied size and colour, so the new
        // delimiter counts them as its own exactly when the left one does.
        added->flags = (added->flags & ~ceq::kLayoutMarks) | ceq::kFlagsNew |
                       (firstSign->flags & (ceq::kFlagOwnSize | ceq::kFlagOwnColor));
    }
    // The selection and caret are stored before DropSelection, which may change them.
    selFromBox = e->selFromBox;
    selToBox = e->selToBox;
    selFromElement = e->selFromElement;
    selToElement = e->selToElement;
    caretElement = e->caretElement;
    currentBox = e->currentBox;
    e->DropSelection();
    fence = t;
    first = firstSign;
    second = secondSign;
    const int32_t subtype = static_cast<int32_t>(t->subtype);
    before.templateSubtype = subtype;
    before.firstSubtype = first != nullptr ? static_cast<int32_t>(first->subtype) : -1;
    before.secondLinked = hadSecond;
    before.secondSubtype = before.secondLinked ? static_cast<int32_t>(second->subtype) : -1;
    // A second stretchy child counts as the right delimiter only in a fence of subtype 0;
    // otherwise the pointer is cleared so that ApplyShape and the destructor leave that child
    // alone.
    if (!before.secondLinked) {
        second = nullptr;
    }

    if (removeBoth) {
        unwrap = true;
        if (copy != nullptr && copy->firstChild != nullptr) {
            contentCopy = copy;
            firstCopied = copy->firstChild;
            lastCopied = ceq::LastSibling(firstCopied);
            fenceParent = t->parent;
            previousSibling = t->previous;
            nextSibling = t->next;
            Unwrap();
        } else {
            ceq::DeleteTree(copy);  // an empty fence stays as it is
        }
    } else {
        after = before;
        if (left >= 0 && right >= 0) {
            after.templateSubtype = kLeftRight;
            after.firstSubtype = left;
            after.secondSubtype = right;
            after.secondLinked = true;
            if (second == nullptr) {
                second = added;  // not linked yet: ApplyShape links it
            }
        } else {
            // A one-sided fence always uses its first stretchy child. Removing the left side of a
            // fence with delimiters 5 and 6 gives template subtype 2, first subtype 6 and an
            // unlinked second.
            after.templateSubtype = left < 0 ? kRightOnly : kLeftOnly;
            after.firstSubtype = left < 0 ? right : left;
            after.secondSubtype = -1;
            after.secondLinked = false;
        }
        ApplyShape(after);
    }
    FinishFullLayout(*e);
    state = kDone;
    return true;
}

bool caction_change_fence_type::Exchange(uint32_t required, uint32_t after_) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != required || fence == nullptr) {
        return false;
    }
    // The direction has to be known here, because this command keeps two full shapes and does not
    // swap a single value.
    const bool undo = required == kDone;
    // The caret is restored before the tree changes, so that on Redo Unwrap can still move it out
    // of the fence it removes.
    PutCaretBack(*e, currentBox, caretElement);
    if (unwrap) {
        // Without a copy the fence was empty and stayed in place, so only the caret, the layout
        // and the state change.
        if (contentCopy != nullptr) {
            if (undo) {
                Rewrap();
            } else {
                Unwrap();
            }
        }
    } else {
        ApplyShape(undo ? before : after);
    }
    FinishFullLayout(*e);
    state = after_;
    return true;
}

bool caction_change_fence_type::Undo() { return Exchange(kDone, kUndone); }

bool caction_change_fence_type::Redo() { return Exchange(kUndone, kDone); }

// ---- Frame style ----

bool caction_change_frame_type::Do(uint32_t style) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew) {
        return false;
    }
    static constexpr uint32_t kBoxTemplate[] = {57};
    ceq* t = NearestTemplate(*e, kBoxTemplate);
    // The style record is expected on the template's second child. A missing child gives null,
    // which As turns into the refusal below.
    ceq* node = t != nullptr && t->firstChild != nullptr ? t->firstChild->next : nullptr;
    cinfo_boxstyle* record = As<cinfo_boxstyle>(node);
    if (record == nullptr) {
        return false;
    }
    selFromBox = e->selFromBox;
    selToBox = e->selToBox;
    selFromElement = e->selFromElement;
    selToElement = e->selToElement;
    caretElement = e->caretElement;
    currentBox = e->currentBox;
    e->DropSelection();
    frame = node;
    otherStyle = record->style;
    record->style = style;
    FinishFullLayout(*e);
    state = kDone;
    return true;
}

bool caction_change_frame_type::Exchange(uint32_t required, uint32_t after) {
    ceqn_editor* e = editor;
    cinfo_boxstyle* record = As<cinfo_boxstyle>(frame);
    if (e == nullptr || state != required || record == nullptr) {
        return false;
    }
    PutCaretBack(*e, currentBox, caretElement);
    // One field serves both directions: it holds the old style after Do and the new one after
    // Undo.
    std::swap(record->style, otherStyle);
    FinishFullLayout(*e);
    state = after;
    return true;
}

bool caction_change_frame_type::Undo() { return Exchange(kDone, kUndone); }

bool caction_change_frame_type::Redo() { return Exchange(kUndone, kDone); }

// ---- Limit position ----

int32_t caction_change_limit_position::Counterpart(int32_t subtype) {
    // Each pair is searched both ways, so 24 gives 27 and 27 gives 24, while 30 is in no pair and
    // gives -1.
    static constexpr int32_t kPairs[][2] = {{24, 27}, {25, 28}, {26, 29}, {31, 33}, {32, 34}, {36, 38}, {37, 39}};
    for (const auto& pair : kPairs) {
        if (subtype == pair[0]) {
            return pair[1];
        }
        if (subtype == pair[1]) {
            return pair[0];
        }
    }
    return -1;
}

bool caction_change_limit_position::Do() {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew) {
        return false;
    }
    // These are the same fourteen numbers as in Counterpart's pairs, so the lookup below cannot
    // give -1. A number added here needs a pair there too.
    static constexpr uint32_t kLimitTemplates[] = {31, 32, 33, 34, 36, 37, 38, 39, 25, 26, 24, 28, 29, 27};
    ceq* t = NearestTemplate(*e, kLimitTemplates);
    if (t == nullptr) {
        return false;
    }
    currentBox = e->currentBox;
    caretElement = e->caretElement;
    limitTemplate = t;
    // The old number is not stored: applying Counterpart twice gives it back, and Exchange relies
    // on that.
    t->subtype = static_cast<uint32_t>(Counterpart(static_cast<int32_t>(t->subtype)));
    FinishFullLayout(*e);
    state = kDone;
    return true;
}

bool caction_change_limit_position::Exchange(uint32_t required, uint32_t after) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != required || limitTemplate == nullptr) {
        return false;
    }
    const int32_t other = Counterpart(static_cast<int32_t>(limitTemplate->subtype));
    if (other < 0) {
        return false;
    }
    PutCaretBack(*e, currentBox, caretElement);
    limitTemplate->subtype = static_cast<uint32_t>(other);
    FinishFullLayout(*e);
    state = after;
    return true;
}

bool caction_change_limit_position::Undo() { return Exchange(kDone, kUndone); }

bool caction_change_limit_position::Redo() { return Exchange(kUndone, kDone); }

// ---- Integral sign ----

caction_change_variable_integral::~caction_change_variable_integral() { delete otherRecord; }

// Kind, subtype, parameter and record describe one form together, so all four change hands at
// once. Ownership follows the record pointer: the one on the sign belongs to the tree, the other
// is deleted with the command.
void caction_change_variable_integral::SwapForm() {
    uint32_t kind = sign->kind;
    sign->kind = otherKind;
    otherKind = kind;
    uint32_t subtype = sign->subtype;
    sign->subtype = static_cast<uint32_t>(otherSubtype);
    otherSubtype = static_cast<int32_t>(subtype);
    std::swap(sign->param, otherParam);
    std::swap(sign->info, otherRecord);
}

bool caction_change_variable_integral::Do() {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew) {
        return false;
    }
    static constexpr uint32_t kIntegralTemplates[] = {30, 31, 32, 33, 34};
    ceq* t = NearestTemplate(*e, kIntegralTemplates);
    if (t == nullptr) {
        return false;
    }
    ceq* s = nullptr;
    // The loop ends at the first child that is a fixed or a stretchy sign; later ones are not
    // considered.
    for (ceq* c = t->firstChild; c != nullptr && s == nullptr; c = c->next) {
        if (c->kind == ceq::kIntegral || c->kind == ceq::kStretchy) {
            s = c;
        }
    }
    if (s == nullptr) {
        return false;
    }
    // The new form is built beside the sign, then exchanged in.
    if (s->kind == ceq::kIntegral) {
        const cinfo_largeop* op = As<cinfo_largeop>(s);
        static constexpr uint32_t kStretchyOf[] = {1, 2, 43, 44};
        otherKind = ceq::kStretchy;
        // Subtypes 0 to 3 become 1, 2, 43 and 44, so 2 gives 43; a larger number falls back to 1.
        otherSubtype = static_cast<int32_t>(s->subtype < 4 ? kStretchyOf[s->subtype] : 1);
        // The sign count moves from the record into the parameter, and is taken as 1 when the sign
        // has no large-operator record.
        otherParam = op != nullptr ? op->GetCount() : 1;
        otherRecord = new (std::nothrow) cinfo_stretch();
    } else {
        auto* op = new (std::nothrow) cinfo_largeop();
        if (op != nullptr) {
            op->count = s->param;
        }
        otherKind = ceq::kIntegral;
        // The reverse of the table above: 2 gives 1, 43 gives 2, 44 gives 3 and anything else 0.
        otherSubtype = s->subtype == 2 ? 1 : (s->subtype == 43 ? 2 : (s->subtype == 44 ? 3 : 0));
        otherParam = 0;
        otherRecord = op;
    }
    // Only the command's own fields have been written so far, so a failed allocation leaves the
    // sign as it was.
    if (otherRecord == nullptr) {
        return false;
    }
    currentBox = e->currentBox;
    caretElement = e->caretElement;
    integralTemplate = t;
    sign = s;
    SwapForm();
    FinishFullLayout(*e);
    state = kDone;
    return true;
}

bool caction_change_variable_integral::Exchange(uint32_t required, uint32_t after) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != required || sign == nullptr) {
        return false;
    }
    PutCaretBack(*e, currentBox, caretElement);
    // Undo swaps the stored form back and does not map the subtype again. A fixed sign of subtype
    // 7 that became 1 therefore returns as 7, with its own record.
    SwapForm();
    FinishFullLayout(*e);
    state = after;
    return true;
}

bool caction_change_variable_integral::Undo() { return Exchange(kDone, kUndone); }

bool caction_change_variable_integral::Redo() { return Exchange(kUndone, kDone); }
