// The document's commands that open the matrix, font, other-size and preferences dialogs.
#include <QString>

#include <string>
#include <string_view>

#include "app/framework/modal_runner.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/caction_format.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "ui/dialogs/font_dialogs.h"
#include "ui/dialogs/matrix_dialog.h"
#include "ui/dialogs/preference_dialog.h"

namespace {

constexpr uint32_t kMatrixTemplate = 47;
constexpr uint32_t kMatrixGroup = 13;
constexpr uint32_t kMatrixDialogItem = 11;  // the matrix item that asks for the shape, 4 x 4 first

}  // namespace

void CQuintalexDoc::AddDialogCommands() {
    // The later handlers copy this lambda, since the local one is gone by the time a command runs.
    // It takes the modified state from the engine, so it can run whether or not the command
    // changed anything.
    auto refresh = [this] {
        engine_->ScrollCaretIntoView();
        OnRefresh();
        SetModifiedFlag(engine_->modified != 0);
    };
    // Add Matrix: the matrix palette's dialog item.
    OnCommand(32932, [this, refresh] {
        engine_->InsertTemplate(kMatrixGroup, kMatrixDialogItem);
        refresh();
    });
    // Change Matrix: the matrix at or around the caret.
    OnCommand(32933, [this, refresh] {
        // The search starts at the caret's element, or at the current box when there is none. If
        // no matrix is found, the command does nothing and skips the refresh.
        ceq* start = engine_->caretElement != nullptr ? engine_->caretElement : engine_->currentBox;
        if (ceq* matrix = ceq::FindTemplateOfSubtype(start, kMatrixTemplate)) {
            ChangeMatrixDialog(matrix);
            refresh();
        }
    });
    OnCommand(32777, [this] { OnFormatFont(); });
    OnCommand(32873, [this] { OnFormatOtherSize(); });
    OnCommand(32875, [this] { OnPreferences(); });
}

// The result tells failure from success, not whether the matrix changed: cancelling gives true,
// while a null matrix or one that could not be built gives false. Otherwise it is the engine's
// answer.
bool CQuintalexDoc::ChangeMatrixDialog(ceq* matrix) {
    if (matrix == nullptr) {
        return false;
    }
    CMatrixDialog dialog(nullptr, 4, 4);
    dialog.InitFromMatrix(matrix);
    if (RunModal(dialog) != QDialog::Accepted) {
        return true;  // nothing changed
    }
    ceq* built = dialog.CreateMatrix();
    if (built == nullptr) {
        return false;
    }
    return engine_->DoMatrixChange(matrix, built);
}

void CQuintalexDoc::OnFormatFont() {
    // Brings currentFormat up to date with the selection before it is read; the known bits below
    // say which of its values may be used.
    engine_->UpdateCurrentFormat();
    const ceqn_current_format& format = engine_->currentFormat;
    FontDialogStart start;
    // An attribute without its known bit keeps the default in the start values. For style and face
    // the dialog is also told to show them as mixed.
    const bool styleKnown = (format.knownMask & ceqn_current_format::kKnownFontStyle) != 0;
    const bool faceKnown = (format.knownMask & ceqn_current_format::kKnownFace) != 0;
    const bool sizeKnown = (format.knownMask & ceqn_current_format::kKnownPointSize) != 0;
    if (styleKnown) {
        start.styleBits = static_cast<int32_t>(format.fontStyle & 3);
    }
    if (faceKnown) {
        start.face = QString::fromStdString(
            Cp1252TextToUtf8(std::string_view(format.face.c_str(), format.face.GetLength())));
    }
    if (sizeKnown) {
        start.pointSize = format.pointSize;
    }
    CFontDlg1 dialog(start);
    if (!styleKnown) {
        dialog.SetStyleMixed();
    }
    if (!faceKnown) {
        dialog.SetFaceMixed();
    }
    if (RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    // OK with nothing chosen counts as a cancel: the engine is not called and the modified flag
    // stays as it was.
    if (!dialog.IsFaceChosen() && !dialog.IsStyleChosen() && !dialog.IsSizeChosen()) {
        return;
    }
    // Face names are kept in code page 1252, as in QXF text.
    mystring face;
    // The reverse of the conversion that filled the start face above.
    face.SetString(Utf8ToCp1252Text(dialog.Face().toStdString()).c_str());
    // The chosen style is the selection's exact style: "Bold" on an italic selection leaves it bold only, and
    // "Regular" clears both.
    engine_->DoFontDialog(face, dialog.IsFaceChosen() ? 1 : 0, dialog.StyleBits(), dialog.IsStyleChosen() ? 1 : 0,
                          dialog.GetExtraValue(), dialog.IsSizeChosen() ? 1 : 0, caction_fontdlg::kExactStyle, 0);
    engine_->ScrollCaretIntoView();
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnFormatOtherSize() {
    if (engine_->hasSelection == 0) {
        Messages().Show(caction_selection_format::kSelectFirst);
        return;
    }
    // Created at first use and then kept by the document, so Prepare has to set the current size
    // again at every opening.
    if (!otherSizeDlg_) {
        otherSizeDlg_ = std::make_unique<COtherSizeDlg>();
    }
    engine_->UpdateCurrentFormat();
    // Prepare comes first in the condition: when it returns false, the dialog is not run at all.
    if (!otherSizeDlg_->Prepare(true, engine_->currentFormat.pointSize) ||
        RunModal(*otherSizeDlg_) != QDialog::Accepted) {
        return;
    }
    // The empty face and the zero style each go with a 0 flag, so only the size, whose flag is 1,
    // is applied.
    engine_->DoFontDialog(mystring(), 0, 0, 0, otherSizeDlg_->SizePoints(), 1, 1, 0);
    engine_->ScrollCaretIntoView();
    OnRefresh();
    UpdateFormatCombos();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnPreferences() {
    if (!preferenceDlg_) {
        preferenceDlg_ = std::make_unique<CPreferenceDlg>();
    }
    // The outcome is not used: closing the dialog neither refreshes the document nor touches its
    // modified flag here.
    RunModal(*preferenceDlg_);
}
