// The copy commands: the selection, written as QXF text, goes to the clipboard with a mask of the flavours to
// offer. Copy takes the flavours from the import/export options; Copy As LaTeX, AsciiMath and speech text ask for
// one text flavour besides the program's own. None is recorded and none touches the undo history.
#pragma once

#include <cstdint>

#include "editing/ceqn_action.h"
#include "foundation/mystring.h"

class ceqn_editor;

// The steps every copy shares: refuses without a selection, a part selection and an empty one-box selection,
// writes the selection as QXF text into `qxf` and hands it to the clipboard with the mask. False when anything
// refuses or fails (then the clipboard was not touched unless the clipboard itself failed).
bool CopySelectionToClipboard(ceqn_editor* editor, uint32_t mask, mystring* qxf = nullptr);

// Writes the selection as a whole QXF text (information, settings, the selected content); false for no selection,
// a part selection, an empty one-box selection or a failed write.
bool WriteSelectionText(ceqn_editor* editor, mystring& out);

// The mask of Copy from the import/export options "ClipboardOLE", "ClipboardWMF", "ClipboardBITMAP",
// "ClipboardText" and "ClipboardTextIdx".
uint32_t CopyFlavourMask();
// The mask of Copy As LaTeX for a LaTeX flavour.
uint32_t LatexFlavourMask(uint16_t flavour);

class caction_copy final : public ceqn_action {
public:
    explicit caction_copy(ceqn_editor* owner) : ceqn_action(owner, kCopy, false) {}
    bool Do() override;
    bool Undo() override { return DoNothing(); }
    bool Redo() override { return DoNothing(); }
};

class caction_copyAsLaTeX final : public ceqn_action {
public:
    explicit caction_copyAsLaTeX(ceqn_editor* owner) : ceqn_action(owner, kCopyAsLaTeX, false) {}
    bool Do() override { return DoNothing(); }
    bool Do(uint16_t flavour);
    bool Undo() override { return DoNothing(); }
    bool Redo() override { return DoNothing(); }
};

class caction_copyAsAsciiMath final : public ceqn_action {
public:
    explicit caction_copyAsAsciiMath(ceqn_editor* owner) : ceqn_action(owner, kCopyAsAsciiMath, false) {}
    bool Do() override;
    bool Undo() override { return DoNothing(); }
    bool Redo() override { return DoNothing(); }
};

class caction_copyAsMathSpeech final : public ceqn_action {
public:
    explicit caction_copyAsMathSpeech(ceqn_editor* owner) : ceqn_action(owner, kCopyAsMathSpeech, false) {}
    bool Do() override;
    bool Undo() override { return DoNothing(); }
    bool Redo() override { return DoNothing(); }
};
