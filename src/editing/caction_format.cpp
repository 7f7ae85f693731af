/*
 * Applies formats to the selection, background colours, the rule below a box and the style sheet,
 * and takes them back by exchange. Each Do keeps the state it replaces, and the Exchange of each
 * command family serves both Undo and Redo by trading that state with the live one. The two state
 * arguments enforce the order: Undo needs kDone and leaves kUndone, Redo the reverse, and a call
 * out of turn returns false. Selection commands trade a snapshot; the others trade a colour id, a
 * rule mode or the sheet's tables. A successful change raises the document flags and lays out from
 * the root.
 */
#include "editing/caction_format.h"

#include <utility>

#include "model/ceq.h"
#include "platform/messages.h"

namespace {

// The three document flags and the layout from the root that end every format change.
void LayOut(ceqn_editor& e) {
    e.formatStale = 1;
    e.modified = 1;
    e.changedSinceAutosave = 1;
    if (ceq* root = e.GetRoot()) {
        e.LayoutBox(root);
    }
}

}  // namespace

// ---- Style sheet tables ----

ceqn_style_sheet ceqn_style_sheet::From(const ceqn& equation) {
    // Reads the same four tables that SwapTables exchanges. A table added to the sheet must go
    // into both, or applying a sheet built here would put a value never read from the equation
    // into it.
    ceqn_style_sheet sheet;
    for (uint32_t i = 0; i < ceqn::kSizeCount; ++i) {
        sheet.sizes[i] = equation.sizes[i];
    }
    for (uint32_t i = 0; i < ceqn::kStyleCount; ++i) {
        sheet.styles[i].face = equation.styles[i].face;
        sheet.styles[i].bits = equation.styles[i].bits;
    }
    for (uint32_t i = 0; i < ceqn::kSpacingCount; ++i) {
        sheet.spacing[i] = equation.spacing[i];
    }
    for (uint32_t r = 0; r < ceqn::kGapRows; ++r) {
        for (uint32_t c = 0; c < ceqn::kGapColumns; ++c) {
            sheet.gaps[r][c] = equation.gaps[r][c];
        }
    }
    return sheet;
}

// ---- Selection commands ----

bool caction_selection_format::Begin(bool askForSelection) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew) {
        return false;
    }
    if (e->hasSelection == 0) {
        if (askForSelection) {
            Messages().Show(kSelectFirst);
        }
        return false;
    }
    // The ends of the selection are kept apart from the snapshot because Exchange must select the
    // same range again, whatever is selected by then.
    selFromBox = e->selFromBox;
    selToBox = e->selToBox;
    selFromElement = e->selFromElement;
    selToElement = e->selToElement;
    // Exchange writes the caret back under the same test; if the two tests differed, it could
    // restore a caret that was never saved.
    if (keepsCaret_) {
        caretElement = e->caretElement;
        currentBox = e->currentBox;
    }
    // Has to come before the format change, since Undo needs the content as it was. After a
    // failure whatever the snapshot holds is freed at once and the command stays kNew.
    if (!e->TakeSnapshot(snapshot)) {
        ceqn_editor::FreeSelectionCopy(snapshot);
        return false;
    }
    return true;
}

void caction_selection_format::End() {
    LayOut(*editor);
    editor->UpdateCurrentFormat();
    // Only from kDone does Undo pass the state test in Exchange.
    state = kDone;
}

bool caction_selection_format::Exchange(uint32_t required, uint32_t after) {
    ceqn_editor* e = editor;
    // A snapshot of kind 0 is refused like a wrong state, before the engine's selection or caret
    // is touched.
    if (e == nullptr || state != required || snapshot.kind == 0) {
        return false;
    }
    // ExchangeWithSnapshot is passed only the snapshot, so the range it works on has to be the
    // engine's selection again first.
    e->selFromBox = selFromBox;
    e->selToBox = selToBox;
    e->selFromElement = selFromElement;
    e->selToElement = selToElement;
    if (keepsCaret_) {
        e->caretElement = caretElement;
        e->currentBox = currentBox;
    }
    e->hasSelection = 1;
    // The snapshot must come out holding the content just replaced, because the next Redo or Undo
    // uses the same one.
    e->ExchangeWithSnapshot(snapshot);
    if (repaintAll_) {
        ceqn::SetFlagsRecursive(e->GetRoot(), ceq::kLayoutMarks, false);
    }
    LayOut(*e);
    state = after;
    return true;
}

bool caction_selection_format::Undo() { return Exchange(kDone, kUndone); }

bool caction_selection_format::Redo() { return Exchange(kUndone, kDone); }

bool caction_face::Do(uint16_t bit, uint32_t on) {
    // Only 1 sets the bits; any other value of on clears them.
    return Apply(true, [&](ceqn_editor& e) { e.ApplyStyleBitsToSelection(bit, on == 1 ? 1 : 0); });
}

bool caction_eqsize::Do(uint32_t sizeIndex) {
    return Apply(true, [&](ceqn_editor& e) { e.ApplySizeToSelection(sizeIndex); });
}

bool caction_eqstyle::Do(uint32_t styleIndex) {
    return Apply(true, [&](ceqn_editor& e) { e.ApplyStyleToSelection(styleIndex); });
}

bool caction_fontdlg::Do(const mystring& face, uint32_t applyFace, uint16_t bits, uint32_t applyStyle, float size,
                         uint32_t applySize, uint32_t on, uint32_t sizeMode) {
    // Face, style and size changes share one snapshot, so a single Undo takes all of them back.
    // Each part runs only when its own flag is exactly 1.
    return Apply(false, [&](ceqn_editor& e) {
        if (applyFace == 1) {
            e.ApplyFaceToSelection(face);
        }
        if (applyStyle == 1 && on == kExactStyle) {
            constexpr uint16_t kBoldItalic = 3;
            // An exact style first clears the bold and italic bits missing from bits, then sets
            // those present. With bits 1, 3 & ~1 is 2, so 2 is cleared and 1 set; with 0 both are
            // cleared and nothing is set; with 3 nothing is cleared.
            if ((kBoldItalic & ~bits) != 0) {
                e.ApplyStyleBitsToSelection(kBoldItalic & ~bits, 0);
            }
            if (bits != 0) {
                e.ApplyStyleBitsToSelection(bits, 1);
            }
        } else if (applyStyle == 1) {
            e.ApplyStyleBitsToSelection(bits, on == 1 ? 1 : 0);
        }
        if (applySize == 1) {
            e.ApplyPointSizeToSelection(size, sizeMode != 0 ? 1 : 0);
        }
    });
}

bool caction_color::Do(int32_t colourId) {
    return Apply(false, [&](ceqn_editor& e) { e.ApplyColorToSelection(static_cast<uint32_t>(colourId)); });
}

bool caction_defaultstyle::Do() {
    return Apply(false, [](ceqn_editor& e) { e.ResetSelectionFormat(); });
}

// ---- Background colour ----

namespace {

// Writes a colour id into a box and keeps its background bit in step: set exactly for ids of 2 and more.
void SetBackground(ceq* box, uint32_t colourId) {
    box->background = colourId;
    ceqn_editor::SetMaskBits(box->flags, ceq::kFlagBackground, colourId >= 2 ? 1 : 0);
}

}  // namespace

bool caction_backcolor::Do(uint32_t colourId, ceq* box) {
    ceqn_editor* e = editor;
    // A null box is valid and stands for the background of the whole equation. Any other box must
    // be in this engine's tree, because its address is kept in target for Undo and Redo.
    if (e == nullptr || state != kNew || (box != nullptr && !e->IsInTree(box))) {
        return false;
    }
    currentBox = e->currentBox;
    caretElement = e->caretElement;
    target = box;
    if (box != nullptr) {
        otherColour = box->background;
        SetBackground(box, colourId);
    } else {
        otherColour = e->background;
        e->background = colourId;
    }
    ceqn::SetFlagsRecursive(e->GetRoot(), ceq::kLayoutMarks, false);
    LayOut(*e);
    e->UpdateCurrentFormat();
    state = kDone;
    return true;
}

bool caction_backcolor::Exchange(uint32_t required, uint32_t after) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != required) {
        return false;
    }
    // A caret box or element that was null at Do is not written back; the engine keeps the one it
    // has.
    if (currentBox != nullptr) {
        e->currentBox = currentBox;
    }
    if (caretElement != nullptr) {
        e->caretElement = caretElement;
    }
    if (target != nullptr) {
        // For a box changed from colour 0 to 5, Do keeps 0. Undo writes 0, which clears the
        // background bit, and keeps 5; Redo writes 5, which sets the bit again, and keeps 0.
        const uint32_t now = target->background;
        SetBackground(target, otherColour);
        otherColour = now;
        ceqn::SetFlagsRecursive(e->currentBox, ceq::kLayoutMarks, false);
    } else {
        std::swap(e->background, otherColour);
        ceqn::SetFlagsRecursive(e->GetRoot(), ceq::kLayoutMarks, false);
    }
    LayOut(*e);
    state = after;
    return true;
}

bool caction_backcolor::Undo() { return Exchange(kDone, kUndone); }

bool caction_backcolor::Redo() { return Exchange(kUndone, kDone); }

// ---- The rule below a box ----

uint32_t caction_boxunderline::ReadMode(const ceq* box) {
    // The block bit is tested first, so it decides if both bits are set.
    if ((box->flags & ceq::kFlagRuleUnderBlock) != 0) {
        return kWidestBoxWide;
    }
    return (box->flags & ceq::kFlagRuleUnderLine) != 0 ? kBoxWide : kNoRule;
}

void caction_boxunderline::WriteMode(ceq* box, uint32_t mode) {
    // Both bits are written each time, so at most one stays set and a mode other than the two
    // named here clears both.
    ceqn_editor::SetMaskBits(box->flags, ceq::kFlagRuleUnderLine, mode == kBoxWide ? 1 : 0);
    ceqn_editor::SetMaskBits(box->flags, ceq::kFlagRuleUnderBlock, mode == kWidestBoxWide ? 1 : 0);
}

bool caction_boxunderline::Do(ceq* box, uint32_t mode) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew || box == nullptr || box->kind != ceq::kBox) {
        return false;
    }
    const uint32_t current = ReadMode(box);
    // A mode the box already has returns false before anything is stored, so the command stays
    // kNew.
    if (current == mode) {
        return false;
    }
    target = box;
    otherMode = current;
    WriteMode(box, mode);
    // The marks have to be in place before LayOut, which starts at the root and not at this box.
    ceq::MarkDirtyUp(box);
    LayOut(*e);
    e->UpdateCurrentFormat();
    state = kDone;
    return true;
}

bool caction_boxunderline::Exchange(uint32_t required, uint32_t after) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != required || target == nullptr || target->kind != ceq::kBox) {
        return false;
    }
    const uint32_t now = ReadMode(target);
    WriteMode(target, otherMode);
    otherMode = now;
    ceq::MarkDirtyUp(target);
    LayOut(*e);
    state = after;
    return true;
}

bool caction_boxunderline::Undo() { return Exchange(kDone, kUndone); }

bool caction_boxunderline::Redo() { return Exchange(kUndone, kDone); }

// ---- Style sheet ----

namespace {

// Exchanges every table of the sheet with the equation's, in the order sizes, styles, spacing, gaps.
void SwapTables(ceqn& equation, ceqn_style_sheet& sheet) {
    // Running this twice with the same sheet restores both sides, which is why Do, Undo and Redo
    // can all use it.
    for (uint32_t i = 0; i < ceqn::kSizeCount; ++i) {
        std::swap(equation.sizes[i], sheet.sizes[i]);
    }
    for (uint32_t i = 0; i < ceqn::kStyleCount; ++i) {
        std::swap(equation.styles[i].face, sheet.styles[i].face);
        std::swap(equation.styles[i].bits, sheet.styles[i].bits);
    }
    for (uint32_t i = 0; i < ceqn::kSpacingCount; ++i) {
        std::swap(equation.spacing[i], sheet.spacing[i]);
    }
    for (uint32_t r = 0; r < ceqn::kGapRows; ++r) {
        for (uint32_t c = 0; c < ceqn::kGapColumns; ++c) {
            std::swap(equation.gaps[r][c], sheet.gaps[r][c]);
        }
    }
}

// Every node is laid out again with the new tables.
void RelayoutEverything(ceqn_editor& e) {
    e.formatStale = 1;
    e.modified = 1;
    e.changedSinceAutosave = 1;
    if (ceq* root = e.GetRoot()) {
        // Tables can affect nodes anywhere, so the whole tree is marked instead of one branch.
        // Clearing comes second and therefore wins for any bit that both masks share.
        ceqn::SetFlagsRecursive(root, ceq::kFlagsNew, true);
        ceqn::SetFlagsRecursive(root, ceq::kLayoutMarks, false);
        e.ForceLayoutBox(root);
    }
}

}  // namespace

bool caction_definestylesheet::Do(const ceqn_style_sheet& sheet) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != kNew) {
        return false;
    }
    // The swap writes into the sheet, so it works on a copy of the const argument. If a size is 12
    // and the sheet says 14, the equation gets 14 and other is left with 12 for Undo.
    other = sheet;
    SwapTables(*e, other);
    RelayoutEverything(*e);
    e->UpdateCurrentFormat();
    // Comes after the layout, since the new tables can move the element the caret stands at.
    e->UpdateCaretRect();
    state = kDone;
    return true;
}

bool caction_definestylesheet::Exchange(uint32_t required, uint32_t after) {
    ceqn_editor* e = editor;
    if (e == nullptr || state != required) {
        return false;
    }
    // After Undo other holds the newer tables again, ready for Redo; no third copy is needed.
    SwapTables(*e, other);
    RelayoutEverything(*e);
    e->UpdateCurrentFormat();
    e->UpdateCaretRect();
    state = after;
    return true;
}

bool caction_definestylesheet::Undo() { return Exchange(kDone, kUndone); }

bool caction_definestylesheet::Redo() { return Exchange(kUndone, kDone); }
