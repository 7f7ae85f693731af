// Splicing read content (a box or a multi-line box) in at the caret, for paste and the MathML insertion.
#include "editing/ceqn_editor.h"
#include "editing/tree_edit.h"
#include "model/ceq.h"

namespace {

constexpr uint32_t kNoBackground = 2;  // background colour ids below this mean none

void TakeBackground(ceq* box, const ceq* from) {
    if (box->background < kNoBackground) {
        box->background = from->background;
    }
}

// Lines pasted into the caret's line `line`: it goes on with the first of them, so the space after that one is its
// space after now, and its own follows its tail to the end of the last line (unless the last line has one).
void TakeLineSpacing(ceq* line, const ceq* first, ceq* last) {
    cinfo_box* own = cinfo_box::Of(ceq::GetInfo(line));
    const cinfo_box* pastedFirst = cinfo_box::Of(ceq::GetInfo(first));
    if (own == nullptr) {
        return;
    }
    const cunit after = own->spaceAfter;
    own->spaceAfter = pastedFirst != nullptr ? pastedFirst->spaceAfter : cunit();
    if (cinfo_box* pastedLast = cinfo_box::Of(ceq::GetInfo(last));
        pastedLast != nullptr && pastedLast->spaceAfter.value == 0.0f) {
        pastedLast->spaceAfter = after;
    }
}

}  // namespace

bool ceqn_editor::InsertContentAtCaret(ceq* content, ceqn_position& inserted, bool recognize) {
    inserted.Clear();
    ceq* B = currentBox;
    if (hasSelection != 0 || content == nullptr || B == nullptr || B->kind != ceq::kBox || content == B) {
        return false;
    }
    NoteEdit();
    ceq* K = content;
    ceq* single = nullptr;  // the box whose children go in when the content is one box
    if (K->kind == ceq::kBox) {
        single = K;
    } else if (K->kind == ceq::kMultiBox) {
        if (K->firstChild == nullptr) {
            return false;
        }
        if (K->firstChild->next == nullptr) {
            single = K->firstChild;  // one line: inserted as that line's box
        }
    } else {
        return false;
    }
    ceq* affected = B;
    if (single != nullptr) {
        if (single->firstChild == nullptr) {
            return false;
        }
        ceq* first = ceq::TakeChildren(single);
        ceq* last = ceq::LastSibling(first);
        LinkAtCaret(first);
        TakeBackground(B, single);
        ceq::DeleteTree(K);
        inserted.startBox = inserted.endBox = B;
        inserted.startElement = first;
        inserted.endElement = last;
    } else {
        ceq* firstLine = K->firstChild;
        ceq* lastLine = ceq::LastSibling(firstLine);
        if (firstLine->kind != ceq::kBox || lastLine->kind != ceq::kBox) {
            return false;
        }
        // B keeps its head and takes the first line's elements; its tail goes to the end of the last line.
        ceq* tail = caretElement != nullptr ? caretElement->next : B->firstChild;
        tree_edit::CutAfter(B, caretElement);
        if (tail != nullptr) {
            tail->previous = nullptr;
        }
        ceq* first = ceq::TakeChildren(firstLine);
        LinkAtCaret(first);
        ceq* lastBefore = ceq::LastSibling(lastLine->firstChild);
        if (lastBefore != nullptr) {
            ceq::AppendSiblings(lastBefore, tail);
        } else {
            ceq::SetChildren(lastLine, tail);
        }
        TakeBackground(B, firstLine);
        TakeLineSpacing(B, firstLine, lastLine);
        ceq* further = firstLine->next;
        firstLine->next = nullptr;
        if (further != nullptr) {
            further->previous = nullptr;
        }
        K->firstChild = nullptr;
        ceq::DeleteTree(firstLine);
        ceq* holder = B->parent;
        if (holder == nullptr || holder->kind != ceq::kMultiBox) {
            // The content's multi-line box takes B's place, with B as its first line.
            K->subtype = B->subtype;
            K->size = B->size;
            tree_edit::TakePlace(this, B, K);
            ceq::SetChildren(K, B);
            ceq::AppendSiblings(B, further);
            affected = K;
        } else {
            // B is a line already: the further lines follow it.
            ceq::InsertListAfter(B, further);
            ceq::DeleteTree(K);
            affected = holder;
        }
        inserted.startBox = B;
        inserted.endBox = lastLine;
        inserted.startElement = first;
        inserted.endElement = lastBefore;
    }
    ceqn::SetFlagsRecursive(affected, ceq::kLayoutMarks, false);
    if (recognize && affected->kind == ceq::kMultiBox) {
        for (ceq* line = affected->firstChild; line != nullptr; line = line->next) {
            ceqn::RecognizeFunctions(line);
        }
    } else if (recognize) {
        ceqn::RecognizeFunctions(affected);
    }
    ceq::MarkDirtyUp(affected);
    currentBox = inserted.endBox;
    caretElement = inserted.endElement;
    formatStale = 1;
    return true;
}
