// The document's style-definition sheet commands, the style-set command and the default-settings file.
#include <string>

#include "app/framework/modal_runner.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "model/qxf_equation.h"
#include "model/qxf_writer.h"
#include "platform/messages.h"
#include "ui/dialogs/define_style_sheet.h"
#include "ui/dialogs/style_set_dialog.h"

// The first three commands open one and the same sheet and differ only in the page it starts on.
void CQuintalexDoc::AddStyleSheetCommands() {
    OnCommand(32811, [this] { OnDefineStyleSheet(CDefineStyleSheet::kStylePage); });
    OnCommand(32874, [this] { OnDefineStyleSheet(CDefineStyleSheet::kSizePage); });
    OnCommand(32938, [this] { OnDefineStyleSheet(CDefineStyleSheet::kSpacingPage); });
    OnCommand(32900, [this] { OnStyleSet(); });
}

// startPage has to be set before DoModal, which returns only once the sheet is closed. The
// document's modified flag is then copied from the engine, so closing the sheet without a change
// leaves the flag in step with the engine.
void CQuintalexDoc::OnDefineStyleSheet(int page) {
    CDefineStyleSheet sheet(kStyleSheetCaption, nullptr, 0);
    sheet.startPage = page;
    sheet.DoModal();  // the sheet applies its own changes
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnDefineSpacingSheet() { OnDefineStyleSheet(CDefineStyleSheet::kShapePage); }

void CQuintalexDoc::OnStyleSet() {
    // The dialog is created at the first use and kept by the document, so later runs use the same
    // object.
    if (!styleSetDlg_) {
        styleSetDlg_ = std::make_unique<CStyleSetDlg>();
    }
    styleSetDlg_->Run();
    SetModifiedFlag(engine_->modified != 0);
}

bool CQuintalexDoc::SaveDefaultStyleSet() {
    const std::string path = QxfDefaultSettingsPath();
    ceqn_export_mgr writer;
    mystring text;
    // The steps run in order and stop at the first failure, so nothing is written unless the
    // settings text was made. An empty path ends in the same message.
    if (path.empty() || !writer.WriteSettingsOnly(engine_.get(), text) ||
        !QxfWriteFileAtomically(path, text.c_str(), text.GetLength())) {
        ShowFileMessage("The default settings file could not be written:", path);
        return false;
    }
    return true;
}
