/*
 * Turns the active selection into QXF text and offers it to the clipboard under a mask of
 * flavours. Each command's Do only chooses the mask; CopySelectionToClipboard then calls
 * WriteSelectionText and passes the text on, so a refused selection ends the copy before the
 * clipboard is reached. The editor's selection fields are read but not changed, which lets another
 * command act on the same selection afterwards.
 */
#include "editing/caction_copy.h"

#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/qxf_writer.h"
#include "platform/clipboard.h"
#include "platform/profile.h"

// `out` is emptied before the first test, so a refusal does not leave the caller with text from an
// earlier call.
bool WriteSelectionText(ceqn_editor* e, mystring& out) {
    out.Empty();
    if (e == nullptr || e->hasSelection == 0 || e->selFromBox == nullptr || e->selToBox == nullptr) {
        return false;
    }
    if (e->IsPartSelection()) {
        return false;
    }
    if (e->selFromBox == e->selToBox && e->selFromBox->firstChild == nullptr) {
        return false;
    }
    qxf_selection sel;
    sel.state = 1;
    sel.caret = e->caretElement;
    if (e->selFromBox->kind == ceq::kMultiBox) {
        // A whole multi-line box is written whole, empty lines included.
        sel.startBox = sel.endBox = e->selFromBox;
    } else {
        // The ends come from GetOrderedSelection rather than from the raw selFrom and selTo
        // fields, and a selection it cannot order is refused.
        ceqn_position ordered;
        if (!e->GetOrderedSelection(ordered)) {
            return false;
        }
        sel.startBox = ordered.startBox;
        sel.endBox = ordered.endBox;
        sel.startBoundary = ordered.startElement;
        sel.endBoundary = ordered.endElement;
    }
    ceqn_export_mgr writer;
    // An empty text counts as a failure even when the writer reports success.
    return writer.WriteSelection(e, sel, out) && out.GetLength() > 0;
}

bool CopySelectionToClipboard(ceqn_editor* e, uint32_t mask, mystring* qxf) {
    mystring text;
    if (!WriteSelectionText(e, text)) {
        return false;
    }
    // The result is held back so that `qxf` receives the text even when the clipboard call fails.
    const bool copied = CopyEquationToClipboard(text, mask);
    if (qxf != nullptr) {
        *qxf = text;
    }
    return copied;
}

// Only the value 1 switches an option on. If each lookup yields the second argument given here,
// the mask is kClipQxf, kClipMetafile, kClipBitmap and kClipPng.
uint32_t CopyFlavourMask() {
    // The options live in the profile section "ImpExpOptions" until the options record is built.
    uint32_t mask = GetImpExpOption("ClipboardOLE", 0) == 1 ? kClipOleObject | kClipQxf : kClipQxf;
    if (GetImpExpOption("ClipboardWMF", 1) == 1) {
        mask |= kClipMetafile;
    }
    if (GetImpExpOption("ClipboardBITMAP", 1) == 1) {
        mask |= kClipBitmap | kClipPng;
    }
    if (GetImpExpOption("ClipboardText", 0) == 1) {
        // The index is cut to 16 bits before the choice, so 65537 selects case 1; 0 and 6 add no
        // text flavour.
        switch (static_cast<uint16_t>(GetImpExpOption("ClipboardTextIdx", 1))) {
            case 1: mask |= kClipMathML; break;
            case 2: mask |= kClipAmsLatex; break;
            case 3: mask |= kClipLatex; break;
            case 4: mask |= kClipTexDialect; break;
            case 5: mask |= kClipWikiTex; break;
            case 7: mask |= kClipQxfText; break;
            default: break;
        }
    }
    return mask;
}

uint32_t LatexFlavourMask(uint16_t flavour) {
    switch (flavour) {
        case 1: return kClipQxf | kClipAmsLatex;
        case 2: return kClipQxf | kClipWikiTex;
        case 4: return kClipQxf | kClipLatexKind4;
        case 8: return kClipQxf | kClipLatexKind4 | kClipLatexWrap;
        default: return kClipQxf | kClipLatex;
    }
}

bool caction_copy::Do() { return CopySelectionToClipboard(editor, CopyFlavourMask()); }

bool caction_copyAsLaTeX::Do(uint16_t flavour) { return CopySelectionToClipboard(editor, LatexFlavourMask(flavour)); }

bool caction_copyAsAsciiMath::Do() { return CopySelectionToClipboard(editor, kClipQxf | kClipAsciiMath); }

bool caction_copyAsMathSpeech::Do() { return CopySelectionToClipboard(editor, kClipQxf | kClipSpeech); }
