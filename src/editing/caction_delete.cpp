/*
 * Carries out a Delete or Backspace press and keeps what is needed to reverse it. Do gives an
 * active selection to a caction_blockdelete; without one, the element beside the caret decides
 * whether an element or accent is removed, an accent template unwrapped, a template selected or
 * two lines joined. The outcome is held in `blockRemoval` or `record`, from which Undo and Redo
 * move the same nodes back and forth rather than copies. `state` tells which detached nodes the
 * command must free, so it changes only after the tree has changed. A further Do in kDone extends
 * a run of removed elements.
 */
#include "editing/caction_delete.h"

#include <new>

#include "editing/ceqn_editor.h"
#include "editing/tree_edit.h"
#include "elements/celem_box.h"
#include "model/ceq.h"

using tree_edit::CutAfter;
using tree_edit::LinkAfter;
using tree_edit::SetParentOfList;

namespace {

bool IsAccentTemplate(const ceq* node) {
    return node->kind == ceq::kTemplate && (node->subtype == 48 || node->subtype == 49 || node->subtype == 50);
}

// The content slot of an accent template: its first child, a box.
ceq* AccentSlot(const ceq* templateNode) {
    ceq* slot = templateNode->firstChild;
    return slot != nullptr && slot->kind == ceq::kBox ? slot : nullptr;
}

// Gives every node from `first` through `last` the parent `parent`.
void SetParentOfRun(ceq* first, ceq* last, ceq* parent) {
    // The walk ends at `last`, not at the end of the list, because LinkRun calls this when the run
    // is already joined to the siblings behind it.
    for (ceq* n = first; n != nullptr; n = n == last ? nullptr : n->next) {
        n->parent = parent;
    }
}

// Takes the run `first`..`last` out of its sibling list, relinking its neighbours; the run keeps its inner links.
void UnlinkRun(ceq* box, ceq* first, ceq* last) {
    // Both neighbours are read before any link changes. Clearing the outer links and the parents
    // at the end makes the run a list of its own, so callers that still need the old previous or
    // parent must read them beforehand.
    ceq* before = first->previous;
    ceq* after = last->next;
    if (before != nullptr) {
        before->next = after;
    } else if (box != nullptr && box->firstChild == first) {
        box->firstChild = after;
    }
    if (after != nullptr) {
        after->previous = before;
    }
    first->previous = nullptr;
    last->next = nullptr;
    SetParentOfRun(first, last, nullptr);
}

// Puts the detached run `first`..`last` into `box` after `before` (at its front with no `before`).
void LinkRun(ceq* box, ceq* before, ceq* first, ceq* last) {
    // `after` has to be read before the front links are set, since they overwrite the very pointer
    // it comes from. A given `before` must already be a child of `box`, and the run must be
    // detached.
    ceq* after = before != nullptr ? before->next : box->firstChild;
    first->previous = before;
    if (before != nullptr) {
        before->next = first;
    } else {
        box->firstChild = first;
    }
    last->next = after;
    if (after != nullptr) {
        after->previous = last;
    }
    SetParentOfRun(first, last, box);
}

}  // namespace

caction_deletion::~caction_deletion() { FreeOwned(); }

// Frees by state: in kDone the removed nodes are outside the tree and belong to this command,
// while in kUndone they are back in the tree and only the box made for a two-line join is left
// over. Freeing by the wrong state would delete nodes the equation still uses.
void caction_deletion::FreeOwned() {
    if (state == kDone) {
        switch (record.kind) {
            case ceqn_delete_info::kNormal: {
                auto* r = static_cast<cdelete_normal_info*>(record.GetRecord());
                // UnlinkRun cleared the next pointer of the last node and GrowRun keeps the run
                // linked, so the list from `first` holds exactly the removed elements.
                tree_edit::DeleteList(r->first);
                r->first = r->last = r->lastRemoved = nullptr;
                break;
            }
            case ceqn_delete_info::kMultiboxToMultibox: {
                auto* r = static_cast<cdelete_multibox_to_multibox_info*>(record.GetRecord());
                tree_edit::DeleteDetached(r->removedLine);  // its content stays in the kept line
                r->removedLine = nullptr;
                break;
            }
            case ceqn_delete_info::kMultiboxToBox: {
                auto* r = static_cast<cdelete_multibox_to_box_info*>(record.GetRecord());
                tree_edit::DeleteDetached(r->multiBox);  // its two lines, emptied into the new box
                r->multiBox = nullptr;
                break;
            }
            case ceqn_delete_info::kAccent: {
                auto* r = static_cast<cdelete_accent_info*>(record.GetRecord());
                tree_edit::DeleteDetached(r->accent);
                r->accent = nullptr;
                break;
            }
            case ceqn_delete_info::kTemplateAccent: {
                auto* r = static_cast<cdelete_template_accent_info*>(record.GetRecord());
                tree_edit::DeleteDetached(r->templateNode);  // its slot was emptied into the box
                r->templateNode = nullptr;
                break;
            }
            default:
                break;
        }
    } else if (state == kUndone && record.kind == ceqn_delete_info::kMultiboxToBox) {
        auto* r = static_cast<cdelete_multibox_to_box_info*>(record.GetRecord());
        tree_edit::DeleteDetached(r->newBox);  // emptied back into the two lines
        r->newBox = nullptr;
    }
    blockRemoval.reset();
}

// Null counts as not plain, so a run stops growing at the edge of its box; templates and accented
// characters stop it too, because they need a command of their own.
bool caction_deletion::IsPlainElement(const ceq* node) {
    return node != nullptr && node->kind != ceq::kTemplate && !ceq::HasAccents(node);
}

// A null caret element means the front of the box. In a box holding a b with the caret after a,
// Backspace gets a and Delete gets b; with the caret in front of a, Backspace gets null and Delete
// gets a. Null here means that the press is at a line edge, which Do passes to JoinLines.
ceq* caction_deletion::ElementAtCaret() const {
    const ceqn_editor* e = editor;
    if (e == nullptr || e->currentBox == nullptr) {
        return nullptr;
    }
    if (backward_) {
        return e->caretElement;
    }
    return e->caretElement != nullptr ? e->caretElement->next : e->currentBox->firstChild;
}

bool caction_deletion::CanGrowRun() const {
    const ceqn_editor* e = editor;
    if (e == nullptr || state != kDone || record.kind != ceqn_delete_info::kNormal || e->hasSelection != 0) {
        return false;
    }
    // Only where the run stopped: the caret stands at the gap the run left.
    const auto* r = static_cast<const cdelete_normal_info*>(record.GetRecord());
    if (e->currentBox != r->box || e->caretElement != r->before) {
        return false;
    }
    // The state, kind and position tests come first because `r` may be read as a normal record
    // only when the kind is kNormal.
    return IsPlainElement(ElementAtCaret());
}

// ---- Do ----

bool caction_deletion::Do() {
    ceqn_editor* e = editor;
    if (e == nullptr) {
        return false;
    }
    // A command that is already done is being asked to take in another press, not to start again.
    if (state == kDone) {
        return GrowRun();
    }
    if (state != kNew) {
        return false;
    }
    // The selection is tested before the current box because SelectTemplate sets currentBox to
    // null for Delete. A second press on a selected template must therefore get here before the
    // box test below would refuse it.
    if (e->hasSelection != 0) {
        return RemoveSelection();
    }
    // The caret element must be a child of the current box, since the removals below relink
    // siblings within that box.
    ceq* box = e->currentBox;
    if (box == nullptr || box->kind != ceq::kBox || (e->caretElement != nullptr && e->caretElement->parent != box)) {
        return false;
    }
    ceq* node = ElementAtCaret();
    if (node == nullptr) {
        return JoinLines(box);
    }
    // This test must come before the general template test, which would otherwise select the
    // accent template. Delete lets accent templates fall through to that test, so only Backspace
    // unwraps them.
    if (backward_ && IsAccentTemplate(node)) {
        return UnwrapAccentTemplate(box, node);
    }
    if (node->kind == ceq::kTemplate) {
        return SelectTemplate(box, node);
    }
    if (ceq::HasAccents(node)) {
        return RemoveAccent(node);
    }
    return RemoveElement(box, node);
}

// `record` is left alone here; Undo and Redo recognise this case by `blockRemoval` being set and
// look there first.
bool caction_deletion::RemoveSelection() {
    std::unique_ptr<caction_blockdelete> removal(new (std::nothrow) caction_blockdelete(editor));
    if (!removal || !removal->Do()) {
        return false;
    }
    blockRemoval = std::move(removal);
    state = kDone;
    return true;
}

// A template beside the caret is selected, not removed; nothing is recorded.
bool caction_deletion::SelectTemplate(ceq* box, ceq* node) {
    ceqn_editor* e = editor;
    e->selFromBox = e->selToBox = box;
    // The start boundary is the element before the selection, so null means from the front of the
    // box. In a b with template b, the pair is a and b, and only b is selected.
    e->selFromElement = node->previous;
    e->selToElement = node;
    if (!backward_) {
        e->currentBox = nullptr;
    }
    e->caretElement = nullptr;
    e->hasSelection = 1;
    e->formatStale = 1;
    // False although the selection changed: no node was taken out, the state stays kNew and there
    // is nothing to undo.
    return false;
}

bool caction_deletion::RemoveElement(ceq* box, ceq* node) {
    std::unique_ptr<cdelete_normal_info> r(new (std::nothrow) cdelete_normal_info());
    if (!r) {
        return false;
    }
    ceqn_editor* e = editor;
    r->box = box;
    // `before` must be stored ahead of the unlinking, which clears node->previous. It marks the
    // gap for Undo and is where the caret goes now; null stands for the front of the box.
    r->before = node->previous;
    r->lastRemoved = r->first = r->last = node;
    UnlinkRun(box, node, node);
    record.SetNormal(r.release());
    e->caretElement = static_cast<cdelete_normal_info*>(record.GetRecord())->before;
    // Painted again as a whole, without a walk over the box; with no nudged node in the equation, none was
    // taken out.
    e->RepaintAll();
    nudgesUntouched = e->nudges.First() == nullptr;
    e->FinishEdit(e->CaretMarkNode(), false, true);
    state = kDone;
    return true;
}

// A merged press: one more plain element joins the run, on its right for Delete, on its left for Backspace.
bool caction_deletion::GrowRun() {
    if (!CanGrowRun()) {
        return false;
    }
    ceqn_editor* e = editor;
    auto* r = static_cast<cdelete_normal_info*>(record.GetRecord());
    ceq* node = ElementAtCaret();
    ceq* box = r->box;
    if (backward_) {
        // Read before UnlinkRun clears it; the element left of the removed one becomes the new
        // edge of the gap.
        r->before = node->previous;
        UnlinkRun(box, node, node);
        node->next = r->first;
        r->first->previous = node;
        r->first = node;
        e->caretElement = r->before;
    } else {
        UnlinkRun(box, node, node);
        node->previous = r->last;
        r->last->next = node;
        r->last = node;
    }
    r->lastRemoved = node;
    // Painted again as a whole, without a walk over the box; with no nudged node in the equation, none was
    // taken out.
    e->RepaintAll();
    nudgesUntouched = e->nudges.First() == nullptr;
    e->FinishEdit(e->CaretMarkNode(), false, true);
    return true;
}

// Takes off one accent per press and leaves the character in place. The record is allocated first,
// so running out of memory fails before anything has changed.
bool caction_deletion::RemoveAccent(ceq* character) {
    std::unique_ptr<cdelete_accent_info> r(new (std::nothrow) cdelete_accent_info());
    if (!r) {
        return false;
    }
    ceq* accent = ceq::PopLastAccent(character);
    if (accent == nullptr) {
        return false;
    }
    r->character = character;
    r->accent = accent;
    record.SetAccent(r.release());
    editor->FinishEdit(character, false);
    state = kDone;
    return true;
}

bool caction_deletion::UnwrapAccentTemplate(ceq* box, ceq* node) {
    ceq* slot = AccentSlot(node);
    if (slot == nullptr || slot->firstChild == nullptr) {
        // Nothing would stand where the template stood: it is selected as other templates are.
        return SelectTemplate(box, node);
    }
    std::unique_ptr<cdelete_template_accent_info> r(new (std::nothrow) cdelete_template_accent_info());
    if (!r) {
        return false;
    }
    // The ends of the content are recorded while the slot still holds it; UnwrapAgain empties the
    // slot, and both Redo and RestoreTemplate rely on these two pointers.
    r->templateNode = node;
    r->firstContent = slot->firstChild;
    r->lastContent = ceq::LastSibling(slot->firstChild);
    record.SetTemplateAccent(r.release());
    UnwrapAgain();
    state = kDone;
    return true;
}

// The recorded accent template gives its content to its place in the box; the caret stands after the content.
void caction_deletion::UnwrapAgain() {
    ceqn_editor* e = editor;
    auto* r = static_cast<cdelete_template_accent_info*>(record.GetRecord());
    ceq* node = r->templateNode;
    ceq* slot = AccentSlot(node);
    // The box is found through the template's parent, so the template must be in the tree on
    // entry, both from Do and from Redo after RestoreTemplate.
    ceq* box = node->parent;
    // Emptying the slot first keeps the content from having two owners: the template is freed
    // later, and its contents must survive in the box. For x T y where T holds a b, the box
    // becomes x a b T y and, after the unlinking, x a b y with the caret after b.
    slot->firstChild = nullptr;
    LinkRun(box, node->previous, r->firstContent, r->lastContent);
    ceq::Unlink(node);
    e->DropSelection();
    e->currentBox = box;
    e->caretElement = r->lastContent;
    box->flags &= ~ceq::kLayoutMarks;
    e->FinishEdit(r->firstContent, true);
}

// Reached when nothing stands beside the caret in the direction of the press. Backspace joins the
// line with the one above, Delete with the one below; outside a multi-line box, or at its first or
// last line, nothing happens.
bool caction_deletion::JoinLines(ceq* box) {
    ceq* block = box->parent;
    if (block == nullptr || block->kind != ceq::kMultiBox) {
        return false;
    }
    ceq* upper = backward_ ? box->previous : box;
    ceq* lower = backward_ ? box : box->next;
    if (upper == nullptr || lower == nullptr || upper->kind != ceq::kBox || lower->kind != ceq::kBox) {
        return false;
    }
    // The last element of the upper line marks the seam. It is the only trace of where the lines
    // met, so it is recorded for Undo to split them again.
    ceq* joinAt = ceq::LastSibling(upper->firstChild);
    if (upper->previous != nullptr || lower->next != nullptr) {
        std::unique_ptr<cdelete_multibox_to_multibox_info> r(new (std::nothrow) cdelete_multibox_to_multibox_info());
        if (!r) {
            return false;
        }
        r->keptLine = upper;
        r->removedLine = lower;
        r->caretElement = joinAt;
        record.SetMultiboxToMultibox(r.release());
        JoinInto(upper, lower, joinAt);
    } else {
        // Exactly two lines: one plain box with the first line's attributes replaces the multi-line box.
        std::unique_ptr<cdelete_multibox_to_box_info> r(new (std::nothrow) cdelete_multibox_to_box_info());
        // Both allocations are checked before the tree is touched, so a failure leaves the two
        // lines as they were.
        ceq* merged = r ? celem_box::Create(upper->subtype, upper->size) : nullptr;
        if (merged == nullptr) {
            return false;
        }
        merged->style = upper->style;
        merged->color = upper->color;
        merged->background = upper->background;
        merged->flags = (upper->flags & ~ceq::kLayoutMarks) | ceq::kFlagsNew;
        merged->nudge = upper->nudge;
        merged->own = upper->own;
        merged->baseline = upper->baseline;
        merged->ink = upper->ink;
        merged->box = block->box;
        r->multiBox = block;
        r->newBox = merged;
        r->caretElement = joinAt;
        record.SetMultiboxToBox(r.release());
        CollapseInto(block, merged, joinAt);
    }
    state = kDone;
    return true;
}

// The removed line's content follows the kept line's; the removed line leaves the multi-line box.
void caction_deletion::JoinInto(ceq* kept, ceq* removed, ceq* joinAt) {
    ceqn_editor* e = editor;
    // The content is detached from the removed line before being linked to the kept one, because
    // the command frees that line later and must not take the moved elements with it.
    ceq* moved = removed->firstChild;
    removed->firstChild = nullptr;
    LinkAfter(kept, joinAt, moved);
    ceq::Unlink(removed);
    e->DropSelection();
    e->currentBox = kept;
    e->caretElement = joinAt;
    kept->flags &= ~ceq::kLayoutMarks;
    e->FinishEdit(e->CaretMarkNode(), false);
}

// Both lines' content goes into the new box, which takes the multi-line box's place.
void caction_deletion::CollapseInto(ceq* block, ceq* merged, ceq* joinAt) {
    ceqn_editor* e = editor;
    // The two lines stay children of `block` while it is out of the tree, which is how
    // RestoreCollapse finds them again without recording them.
    ceq* upper = block->firstChild;
    ceq* lower = upper->next;
    ceq* head = upper->firstChild;
    ceq* tail = lower->firstChild;
    upper->firstChild = nullptr;
    lower->firstChild = nullptr;
    merged->firstChild = nullptr;
    // The upper content must go in first, as `joinAt` is its last element and has to be in
    // `merged` before the lower content can follow it. Lines a b and c give a b c with the caret
    // after b; with an empty upper line `joinAt` is null and c goes to the front.
    LinkAfter(merged, nullptr, head);
    LinkAfter(merged, joinAt, tail);
    tree_edit::TakePlace(e, block, merged);
    e->DropSelection();
    e->currentBox = merged;
    e->caretElement = joinAt;
    merged->flags &= ~ceq::kLayoutMarks;
    e->FinishEdit(e->CaretMarkNode(), true);
}

// ---- Undo ----

bool caction_deletion::Undo() {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kDone) {
        return false;
    }
    if (blockRemoval) {
        if (!blockRemoval->Undo()) {
            return false;
        }
        state = kUndone;
        return true;
    }
    switch (record.kind) {
        case ceqn_delete_info::kNormal: RestoreRun(); break;
        case ceqn_delete_info::kMultiboxToMultibox: RestoreJoin(); break;
        case ceqn_delete_info::kMultiboxToBox: RestoreCollapse(); break;
        case ceqn_delete_info::kAccent: RestoreAccent(); break;
        case ceqn_delete_info::kTemplateAccent: RestoreTemplate(); break;
        default: return false;
    }
    state = kUndone;
    return true;
}

// The run goes back between the element before it and the element that followed it, and is selected.
void caction_deletion::RestoreRun() {
    ceqn_editor* e = editor;
    auto* r = static_cast<cdelete_normal_info*>(record.GetRecord());
    ceq* box = r->box;
    // A grown run returns in one piece and is selected from `before` to `last`, just as
    // SelectTemplate marks a node, so the next Delete or Backspace removes it as a selection.
    LinkRun(box, r->before, r->first, r->last);
    box->flags &= ~ceq::kLayoutMarks;
    e->DropSelection();
    e->selFromBox = e->selToBox = box;
    e->selFromElement = r->before;
    e->selToElement = r->last;
    e->hasSelection = 1;
    e->currentBox = backward_ ? box : nullptr;
    e->caretElement = nullptr;
    ceqn::SetFlagsRecursive(box, ceq::kFlagPaintValid, false);
    e->FinishEdit(box->firstChild, false);
}

void caction_deletion::RestoreJoin() {
    ceqn_editor* e = editor;
    auto* r = static_cast<cdelete_multibox_to_multibox_info*>(record.GetRecord());
    ceq* kept = r->keptLine;
    ceq* removed = r->removedLine;
    // The first element of the lower line is found before the cut removes the link to it. If the
    // kept line reads a b c with the seam at b, c goes back to the removed line; a null seam means
    // that the upper line was empty and everything moves back.
    ceq* moved = r->caretElement != nullptr ? r->caretElement->next : kept->firstChild;
    CutAfter(kept, r->caretElement);
    // With nothing behind the seam the lower line was empty, and it keeps the null firstChild that
    // JoinInto gave it.
    if (moved != nullptr) {
        moved->previous = nullptr;
        removed->firstChild = moved;
        SetParentOfList(moved, removed);
    }
    ceq::InsertListAfter(kept, removed);
    kept->flags &= ~ceq::kLayoutMarks;
    removed->flags &= ~ceq::kLayoutMarks;
    e->DropSelection();
    e->currentBox = kept;
    e->caretElement = r->caretElement;
    e->FinishEdit(kept->firstChild != nullptr ? kept->firstChild : kept, false);
}

void caction_deletion::RestoreCollapse() {
    ceqn_editor* e = editor;
    auto* r = static_cast<cdelete_multibox_to_box_info*>(record.GetRecord());
    ceq* block = r->multiBox;
    ceq* merged = r->newBox;
    ceq* upper = block->firstChild;
    ceq* lower = upper->next;
    ceq* list = merged->firstChild;
    // With a null seam the whole list belongs to the lower line; otherwise it is divided after the
    // seam, so a b c with the seam at b gives a b and c.
    ceq* tail = r->caretElement != nullptr ? r->caretElement->next : list;
    CutAfter(merged, r->caretElement);
    // The box leaves the tree now and is owned by this command while undone. It must be empty, or
    // freeing it would also free the elements returned to the lines.
    merged->firstChild = nullptr;
    if (r->caretElement != nullptr) {
        upper->firstChild = list;
        SetParentOfList(list, upper);
    }
    if (tail != nullptr) {
        tail->previous = nullptr;
        lower->firstChild = tail;
        SetParentOfList(tail, lower);
    }
    tree_edit::TakePlace(e, merged, block);
    for (ceq* n : {block, upper, lower}) {
        n->flags &= ~ceq::kLayoutMarks;
    }
    e->DropSelection();
    e->currentBox = upper;
    e->caretElement = r->caretElement;
    e->FinishEdit(upper->firstChild != nullptr ? upper->firstChild : upper, true);
}

void caction_deletion::RestoreAccent() {
    ceqn_editor* e = editor;
    auto* r = static_cast<cdelete_accent_info*>(record.GetRecord());
    ceq::AttachAccentBySubtype(r->character, r->accent);
    e->DropSelection();
    e->currentBox = r->character->parent;
    // The caret returns to the side it was on: after the character for Backspace, before it for
    // Delete.
    e->caretElement = backward_ ? r->character : r->character->previous;
    e->FinishEdit(r->character, false);
}

void caction_deletion::RestoreTemplate() {
    ceqn_editor* e = editor;
    auto* r = static_cast<cdelete_template_accent_info*>(record.GetRecord());
    ceq* node = r->templateNode;
    // Box and position are taken from the content, since the template itself is detached;
    // UnlinkRun clears both pointers, so they have to be read first.
    ceq* box = r->firstContent->parent;
    ceq* before = r->firstContent->previous;
    UnlinkRun(box, r->firstContent, r->lastContent);
    ceq* slot = AccentSlot(node);
    // The template takes the place its content had, then the content goes back into its slot. This
    // also gives the template the parent that UnwrapAgain needs on Redo.
    LinkRun(box, before, node, node);
    LinkRun(slot, nullptr, r->firstContent, r->lastContent);
    node->flags &= ~ceq::kLayoutMarks;
    slot->flags &= ~ceq::kLayoutMarks;
    box->flags &= ~ceq::kLayoutMarks;
    e->DropSelection();
    e->currentBox = box;
    e->caretElement = node;
    e->FinishEdit(node, true);
}

// ---- Redo ----

bool caction_deletion::Redo() {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kUndone) {
        return false;
    }
    if (blockRemoval) {
        if (!blockRemoval->Redo()) {
            return false;
        }
        state = kDone;
        return true;
    }
    switch (record.kind) {
        case ceqn_delete_info::kNormal: {
            auto* r = static_cast<cdelete_normal_info*>(record.GetRecord());
            // Takes out the whole run at once, however many presses built it, and puts the caret
            // back at the gap where CanGrowRun expects it.
            UnlinkRun(r->box, r->first, r->last);
            e->DropSelection();
            e->currentBox = r->box;
            e->caretElement = r->before;
            ceqn::SetFlagsRecursive(r->box, ceq::kFlagPaintValid, false);
            e->FinishEdit(e->CaretMarkNode(), false);
            break;
        }
        case ceqn_delete_info::kMultiboxToMultibox: {
            auto* r = static_cast<cdelete_multibox_to_multibox_info*>(record.GetRecord());
            // The seam recorded by Do is still the last element of the upper line after
            // RestoreJoin, so the same three pointers serve again.
            JoinInto(r->keptLine, r->removedLine, r->caretElement);
            break;
        }
        case ceqn_delete_info::kMultiboxToBox: {
            auto* r = static_cast<cdelete_multibox_to_box_info*>(record.GetRecord());
            CollapseInto(r->multiBox, r->newBox, r->caretElement);
            break;
        }
        case ceqn_delete_info::kAccent: {
            auto* r = static_cast<cdelete_accent_info*>(record.GetRecord());
            // The pop is how the accent to remove is identified, so it is compared afterwards. On
            // a mismatch the state stays kUndone, in which FreeOwned does not free the recorded
            // accent.
            ceq* accent = ceq::PopLastAccent(r->character);
            if (accent != r->accent) {
                ceq::AttachAccentBySubtype(r->character, accent);  // not the recorded one: leave it
                return false;
            }
            e->DropSelection();
            e->currentBox = r->character->parent;
            e->caretElement = backward_ ? r->character : r->character->previous;
            e->FinishEdit(r->character, false);
            break;
        }
        case ceqn_delete_info::kTemplateAccent:
            UnwrapAgain();
            break;
        default:
            return false;
    }
    state = kDone;
    return true;
}
