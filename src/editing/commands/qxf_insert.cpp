// The QXF insertion and the undo scheme the paste, MathML and clip commands share.
#include <memory>
#include <new>

#include "editing/commands/caction_paste.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/color_table.h"
#include "model/info.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "platform/clipboard.h"
#include "platform/import_switches.h"
#include "platform/messages.h"

namespace {

struct TreeDeleter {
    void operator()(ceq* node) const { ceq::DeleteTree(node); }
};
using owned_tree = std::unique_ptr<ceq, TreeDeleter>;

// Clears the quiet-import byte however the read ends.
class QuietImport {
public:
    // When off, neither the constructor nor the destructor touches the flag, so a value set
    // elsewhere survives.
    explicit QuietImport(bool on) : on_(on) {
        if (on_) {
            QuietImportFlag = 1;
        }
    }
    ~QuietImport() {
        if (on_) {
            QuietImportFlag = 0;
        }
    }
    QuietImport(const QuietImport&) = delete;
    QuietImport& operator=(const QuietImport&) = delete;

private:
    bool on_;
};

// The size index the read content takes: that of the selection's first box, or of the caret's box.
ceq* SizeBox(const ceqn_editor& e) {
    if (e.hasSelection != 0) {
        ceqn_position ordered;
        if (e.GetOrderedSelection(ordered) && ordered.startBox != nullptr) {
            return ordered.startBox;
        }
        return e.selFromBox;
    }
    return e.currentBox;
}

}  // namespace

caction_insert_qxf::~caction_insert_qxf() = default;

bool caction_insert_qxf::MayRun() const {
    return editor != nullptr && state == kNew && !editor->IsPartSelection();
}

// Everything that can be refused cheaply, and the reading itself, comes before the selection is
// removed. From then on each failure must undo that removal before returning. The command becomes
// kDone only at the end, so a refused one still counts as new.
bool caction_insert_qxf::InsertQxf(std::string_view qxf, const insert_mode& mode) {
    ceqn_editor* e = editor;
    if (e == nullptr) {
        return false;
    }
    if (mode.minimumLength && qxf.size() < caction_paste::kMinPasteQxf) {
        Messages().Beep(kBeepNothingToInsert);
        return false;
    }
    if (qxf.empty() || qxf.size() > kMaxClipboardRead) {
        return false;
    }
    // Taken while the selection still exists, because the size is needed for reading and the
    // selection is removed only afterwards.
    ceq* sizeBox = SizeBox(*e);
    if (sizeBox == nullptr) {
        return false;
    }
    ceqn_import_mgr reader;
    owned_tree box;
    {
        const QuietImport quiet(mode.quiet);
        mybufferinputstream stream(qxf.data(), static_cast<uint32_t>(qxf.size()));
        box.reset(reader.Import(&stream, ceq::GetSizeIndex(sizeBox)));
    }
    if (!box || (box->kind != ceq::kBox && box->kind != ceq::kMultiBox)) {
        // Set for this refusal alone, so a caller can tell unreadable text from a failed splice.
        readFailed_ = true;
        return false;
    }

    caction_blockdelete* removedRaw = nullptr;
    const bool placed = e->RemoveSelectionForInsert(&removedRaw);
    std::unique_ptr<caction_blockdelete> removed(removedRaw);
    auto range = std::unique_ptr<ceqn_position>(new (std::nothrow) ceqn_position());
    if (!placed || !range) {
        // A removal may have been handed back even though placing failed or the range could not be
        // allocated, so it is checked separately.
        if (removed) {
            removed->Undo();
        }
        return false;
    }

    // The pasted colours become colours of this equation.
    ceqn_color_table colours;
    for (const qxf_color& c : reader.settings.colors) {
        color_unit_t unit;
        QxfColorToUnit(c, unit);
        colours.Add(&unit);
    }
    e->MergeColorTable(&colours, box.get());
    if (mode.recognize && box->kind == ceq::kBox) {
        ceqn::RecognizeFunctions(box.get());
    }

    ceq* const caretLine = e->currentBox;
    const cinfo_box* caretLineRecord = cinfo_box::Of(ceq::GetInfo(caretLine));
    // Copied by value before the splice, because the record is read again afterwards for the
    // pasted value.
    const cunit ownSpaceAfter = caretLineRecord != nullptr ? caretLineRecord->spaceAfter : cunit();
    if (!e->InsertContentAtCaret(box.get(), *range, mode.recognize)) {
        // Nothing may be lost: the removed selection comes back.
        if (removed) {
            removed->Undo();
        }
        return false;
    }
    // Without the release the smart pointer would delete the box a second time.
    box.release();  // the splice freed the emptied box
    // The range starts in the caret's line but ends in another box only when several lines went
    // in. For a single line spacedLine_ stays null.
    if (range->startBox == caretLine && range->endBox != caretLine && caretLineRecord != nullptr) {
        spacedLine_ = caretLine;
        ownSpaceAfter_ = ownSpaceAfter;
        pastedSpaceAfter_ = caretLineRecord->spaceAfter;
    }
    inserted = std::move(range);
    replacedSelection = std::move(removed);
    ceq* root = e->GetRoot();
    if (mode.markAll && root != nullptr) {
        ceqn::SetFlagsRecursive(root, ceq::kFlagLayoutRequested | ceq::kFlagRelayoutPending, true);
        ceqn::SetFlagsRecursive(root, ceq::kFlagLaidOut | ceq::kFlagPaintValid, false);
    }
    e->FinishEdit(nullptr, mode.forceLayout);
    state = kDone;
    return true;
}

bool caction_insert_qxf::Undo() {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kDone || !inserted) {
        return false;
    }
    if (insertedRemoval) {
        // Replays the removal made by the first Undo. If it fails, the state stays kDone.
        if (!insertedRemoval->Redo()) {
            return false;
        }
    } else {
        // The first Undo has no removal yet, so it selects the inserted range and lets a block
        // removal take it out. The old caret is kept in case that fails.
        std::unique_ptr<caction_blockdelete> removal(new (std::nothrow) caction_blockdelete(e));
        if (!removal) {
            replacedSelection.reset();
            return false;
        }
        ceq* const caretBox = e->currentBox;
        ceq* const caretAt = e->caretElement;
        e->DropSelection();
        e->selFromBox = inserted->startBox;
        e->selToBox = inserted->endBox;
        // The selection's start names the element before the first selected one. If b and c were
        // inserted after a, it runs from a to c; at the start of a box it is null.
        e->selFromElement =
            inserted->startBox != nullptr && inserted->startElement != nullptr ? inserted->startElement->previous
                                                                                : nullptr;
        e->selToElement = inserted->endElement;
        e->hasSelection = 1;
        e->currentBox = inserted->endBox;
        e->caretElement = inserted->endElement;
        if (!removal->Do()) {
            e->DropSelection();
            e->currentBox = caretBox;
            e->caretElement = caretAt;
            replacedSelection.reset();
            return false;
        }
        insertedRemoval = std::move(removal);
    }
    SetSpacedLine(false);
    // Comes last, because the old selection belongs to the tree as it was before the insertion.
    if (replacedSelection) {
        replacedSelection->Undo();
    }
    state = kUndone;
    return true;
}

// Runs Undo's steps in the opposite order: the old selection is removed again first, then undoing
// the second removal brings the inserted content back. It needs the removal that the first Undo
// made.
bool caction_insert_qxf::Redo() {
    if (editor == nullptr || state != kUndone || !insertedRemoval) {
        return false;
    }
    if (replacedSelection) {
        replacedSelection->Redo();
    }
    insertedRemoval->Undo();
    SetSpacedLine(true);
    state = kDone;
    return true;
}

void caction_insert_qxf::SetSpacedLine(bool pasted) {
    // A line without a box record is left alone.
    if (cinfo_box* record = cinfo_box::Of(ceq::GetInfo(spacedLine_)); record != nullptr) {
        record->spaceAfter = pasted ? pastedSpaceAfter_ : ownSpaceAfter_;
        // The changed spacing affects layout, so the line is marked dirty together with what lies
        // above it.
        ceq::MarkDirtyUp(spacedLine_);
    }
}
