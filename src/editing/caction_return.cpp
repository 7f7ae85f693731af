#include "editing/caction_return.h"

#include <new>

#include "editing/ceqn_editor.h"
#include "editing/tree_edit.h"
#include "elements/celem_box.h"
#include "model/ceq.h"
#include "model/ceqn.h"

caction_return::~caction_return() {
    if (state != kUndone) {
        return;  // every line is in the equation
    }
    if (multiBoxOut_ && multiBox != nullptr) {
        multiBox->firstChild = nullptr;  // its one line went back into the tree
        tree_edit::DeleteDetached(multiBox);
    }
    if (firstNewLine != nullptr && lastNewLine != nullptr) {
        lastNewLine->next = nullptr;
        firstNewLine->previous = nullptr;
        tree_edit::DeleteList(firstNewLine);
    }
}

void caction_return::MoveTail(ceq* from, ceq* caret, ceq* to) {
    ceq* moving = caret != nullptr ? caret->next : from->firstChild;
    if (moving != nullptr) {
        tree_edit::CutAfter(from, caret);
        tree_edit::LinkAfter(to, ceq::LastSibling(to->firstChild), moving);
    }
    ceqn::RecognizeFunctions(from);
    ceqn::RecognizeFunctions(to);
}

void caction_return::Finish(ceq* caretBox) {
    ceqn_editor* e = editor;
    e->currentBox = caretBox;
    e->caretElement = nullptr;
    e->DropSelection();
    ceqn::SetFlagsRecursive(e->GetRoot(), ceq::kFlagsNew, true);
    ceqn::SetFlagsRecursive(e->GetRoot(), ceq::kFlagLaidOut | ceq::kFlagPaintValid, false);
    e->FinishEdit(caretBox, true);
}

bool caction_return::Do() {
    ceqn_editor* e = editor;
    if (e == nullptr || state == kUndone || e->IsPartSelection()) {
        return false;
    }
    // The new line takes the subtype and size of the box it splits (of the selection's start box).
    ceq* model = e->currentBox;
    if (e->hasSelection != 0) {
        ceqn_position ordered;
        if (e->GetOrderedSelection(ordered) && ordered.startBox != nullptr) {
            model = ordered.startBox;
        }
    }
    if (model == nullptr) {
        return false;
    }
    ceq* line = celem_box::Create(model->subtype, ceq::GetSizeIndex(model));
    if (line == nullptr) {
        return false;
    }
    caction_blockdelete* removedRaw = nullptr;
    if (e->hasSelection != 0 && !e->RemoveSelectionForInsert(&removedRaw)) {
        tree_edit::DeleteDetached(line);
        return false;
    }
    std::unique_ptr<caction_blockdelete> removed(removedRaw);
    ceq* box = e->currentBox;
    if (box == nullptr || box->kind != ceq::kBox) {
        if (removed) {
            removed->Undo();
        }
        tree_edit::DeleteDetached(line);
        return false;
    }
    ceq* multi = box->parent;
    uint32_t wrap = kInMultiBox;
    if (multi == nullptr || multi->kind != ceq::kMultiBox) {
        const bool wasRoot = box->parent == nullptr;
        multi = ceq::CreateMultiBox(box);
        if (multi == nullptr) {
            if (removed) {
                removed->Undo();
            }
            tree_edit::DeleteDetached(line);
            return false;
        }
        if (wasRoot) {
            e->SetRoot(multi);
        }
        wrap = kWrapped;
    }
    if (state == kNew) {
        firstBox = box;
        firstCaret = e->caretElement;
        wrapKind = wrap;
        replacedSelection = std::move(removed);
        firstNewLine = line;
    }
    // A further press of the run never replaces a selection (any selection change ends the run); should one have
    // been removed all the same, it is dropped with `removed` here, its nodes with it.
    multiBox = multi;
    ceq::InsertListAfter(box, line);
    line->glyph.CopyFrom(box->glyph);
    line->baseline = box->baseline;
    line->size = box->size;
    MoveTail(box, e->caretElement, line);
    box->flags &= ~(ceq::kFlagLaidOut | ceq::kFlagPaintValid);
    line->flags &= ~(ceq::kFlagLaidOut | ceq::kFlagPaintValid);
    ceq::MarkDirtyUp(box);
    lastNewLine = line;
    e->currentBox = line;
    e->caretElement = nullptr;
    e->DropSelection();
    e->FinishEdit(nullptr, true);
    state = kDone;
    return true;
}

bool caction_return::Undo() {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kDone || firstBox == nullptr || lastNewLine == nullptr) {
        return false;
    }
    // The run's content went on from line to line and ends in the last new line: it joins the first box again.
    ceq* content = lastNewLine->firstChild;
    lastNewLine->firstChild = nullptr;
    if (content != nullptr) {
        tree_edit::LinkAfter(firstBox, ceq::LastSibling(firstBox->firstChild), content);
    }
    // The new lines leave the chain together, still linked among themselves.
    ceq* after = lastNewLine->next;
    firstBox->next = after;
    if (after != nullptr) {
        after->previous = firstBox;
    }
    // A multi-line box this command made gives its place back to the box it wrapped. One the box already stood
    // in (read from a file, or made by an earlier command) stays, even with a single line.
    multiBoxOut_ = false;
    if (wrapKind == kWrapped && multiBox != nullptr && firstBox->parent == multiBox && firstBox->previous == nullptr &&
        firstBox->next == nullptr) {
        tree_edit::TakePlace(e, multiBox, firstBox);
        multiBox->firstChild = nullptr;
        multiBoxOut_ = true;
    }
    ceqn::RecognizeFunctions(firstBox);
    e->currentBox = firstBox;
    e->caretElement = firstCaret;
    e->DropSelection();
    if (replacedSelection) {
        replacedSelection->Undo();
    }
    ceqn::SetFlagsRecursive(e->GetRoot(), ceq::kFlagsNew, true);
    ceqn::SetFlagsRecursive(e->GetRoot(), ceq::kFlagLaidOut | ceq::kFlagPaintValid, false);
    e->FinishEdit(firstBox, true);
    state = kUndone;
    return true;
}

bool caction_return::Redo() {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kUndone || firstBox == nullptr || firstNewLine == nullptr || multiBox == nullptr) {
        return false;
    }
    if (replacedSelection) {
        replacedSelection->Redo();
    }
    e->DropSelection();
    if (multiBoxOut_) {
        tree_edit::TakePlace(e, firstBox, multiBox);
        multiBox->firstChild = firstBox;
        firstBox->parent = multiBox;
        multiBoxOut_ = false;
    }
    ceq* after = firstBox->next;
    firstBox->next = firstNewLine;
    firstNewLine->previous = firstBox;
    lastNewLine->next = after;
    if (after != nullptr) {
        after->previous = lastNewLine;
    }
    tree_edit::SetParentOfList(firstNewLine, multiBox);
    MoveTail(firstBox, firstCaret, lastNewLine);
    Finish(lastNewLine);
    state = kDone;
    return true;
}

bool ceqn_editor::Return() {
    // The run grows only where it ends: at the start of its last line, with no selection.
    auto continuesRun = [this](ceqn_action& top) {
        if (top.typeId != ceqn_action::kReturn) {
            return false;
        }
        const auto& run = static_cast<const caction_return&>(top);
        return hasSelection == 0 && currentBox == run.lastNewLine && caretElement == nullptr;
    };
    if (TryMerge(continuesRun, [](ceqn_action& top) { top.Do(); })) {
        return false;
    }
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_return(this));
    return RunRecorded(std::move(command), nullptr, [](ceqn_action&) -> uint8_t { return 1; });
}
