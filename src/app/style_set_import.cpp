// Style-set files applied to the active document, and the check of the fonts an opened document uses.
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <string>

#include "app/app_modes.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/qxf_reader.h"
#include "platform/import_switches.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "ui/dialogs/style_record.h"
#include "ui/dialogs/style_set_dialog.h"

namespace {

// The shortest file taken as a style set.
constexpr size_t kStyleSetMinimum = 1500;

constexpr const char* kUsedFontsMissing =
    "The following fonts are used in this document but not found in the current system.";
constexpr const char* kUsedFontsAdvice =
    "One or more of used fonts are not found on this computer.\nEquation or symbols may not be displayed "
    "correctly.\n\nMissing font checking can be turned On/Off from Preferences dialog.\n\n";

}  // namespace

bool CQuintalexDoc::ImportStyleSetFile(const QString& path) {
    const std::string file = QFile::encodeName(path).toStdString();
    auto refuse = [&file] {
        ShowFileMessage(CStyleSetDlg::kNotFoundOrInvalid, file);
        return false;
    };
    if (!QFileInfo::exists(path)) {
        return refuse();
    }
    if (GetActiveQuintalexDoc() == nullptr || GetActiveQuintalexView() == nullptr) {
        return false;
    }
    std::string bytes;
    std::string error;
    if (!ReadFileLimited(file, bytes, error, CStyleSetDlg::kFileLimit) || bytes.size() < kStyleSetMinimum) {
        return refuse();
    }
    // The settings are taken only when they were read whole: a damaged file leaves the document as it was.
    ceqn_import_mgr reader;
    mybufferinputstream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!reader.ImportSettings(&stream)) {
        return refuse();
    }
    ApplyStyleSetSettings(reader.settings, *engine_);
    engine_->formatStale = 1;
    engine_->modified = 1;
    engine_->changedSinceAutosave = 1;
    if (ceq* root = engine_->GetRoot()) {
        ceqn::SetFlagsRecursive(root, ceq::kFlagsNew, true);
    }
    OnRefresh();  // clears the laid-out marks, lays out, places the caret, draws and presents
    SetModifiedFlag(true);
    return true;
}

void CQuintalexDoc::CheckUsedFonts() {
    if (IsServerStartup() || AppProfile().GetInt("QXSetting", "CheckMissingFont", 1) != 1) {
        return;
    }
    const mystring& missing = MissingFontList();
    std::string list(missing.c_str(), missing.GetLength());
    engine_->CollectMissingFonts(list);
    if (list.empty()) {
        return;
    }
    Messages().Show(std::string(kUsedFontsMissing) + "  \n\n  " + list + " \n\n");
    Messages().Show(kUsedFontsAdvice);
}
