#include "app/quintalex_app.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <string>

#include "app/app_modes.h"
#include "app/equation_clipboard.h"
#include "app/file_dialogs.h"
#include "app/file_kinds.h"
#include "app/name_format.h"
#include "app/framework/palette_view_type.h"
#include "app/framework/qt_platform.h"
#include "app/framework/system_colors.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "app/startup_services.h"
#include "app/view_printing.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "foundation/helpers.h"
#include "model/settings.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fonts/program_fonts.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/size_fields.h"
#include "texdialect/tex_lexer.h"
#include "ui/frames/controls/custom_controls.h"
#include "ui/dialogs/fence_pickers.h"
#include "ui/frames/child_frame.h"
#include "ui/frames/mainframe.h"
#include "ui/dialogs/matrix_dialog.h"
#include "ui/dialogs/preference_dialog.h"

namespace {

CQuintalexApp* g_app = nullptr;
int32_t g_newDocumentCounter = 0;

// The size fields' percent unit is a share of the active document's full size.
class ActiveDocumentFullSize final : public ActiveDocumentSize {
public:
    bool FullSizePoints(double& points) const override {
        CQuintalexDoc* doc = GetActiveQuintalexDoc();
        if (doc == nullptr || doc->Engine() == nullptr) {
            return false;
        }
        points = doc->Engine()->GetFullSizePoints();
        return true;
    }
};

void InstallActiveDocumentSize() {
    static ActiveDocumentFullSize provider;
    ActiveDocumentSize* previous = SetActiveDocumentSize(&provider);
    if (previous != nullptr && previous != &provider) {
        SetActiveDocumentSize(previous);  // a test's own provider stays
    }
}

CQuintalexApp::OpenPrompt& OpenPromptHook() {
    static CQuintalexApp::OpenPrompt prompt;
    return prompt;
}

constexpr uint32_t kCmdNew = 57600;
constexpr uint32_t kCmdOpen = 57601;
constexpr uint32_t kCmdExit = 57665;
constexpr uint32_t kCmdRecentFirst = 57616;

constexpr const char* kAlreadyOpened = "File already opened!";

// The naming options of the Save As prompt.
struct NamingOptions {
    bool useDefaultFormat = true;
    QString format = QStringLiteral("{DOCNAME}");
    int32_t nextValue = 1;
    bool useDefaultFolder = false;
    QString defaultFolder;
};

// The options record of the application; null without one.
CImportExportOptions* AppOptions() { return g_app != nullptr ? &g_app->ImportExportOptions() : nullptr; }

NamingOptions ReadNamingOptions() {
    NamingOptions naming;
    if (const CImportExportOptions* options = AppOptions()) {
        naming.useDefaultFormat = options->UseDafaultNameFormatSaveAs == 1;
        // Texts of the options are code page 1252; folders are file-system paths.
        naming.format = QString::fromStdString(Cp1252TextToUtf8(options->GetUserDefineNameFormatSaveAs()));
        naming.nextValue = NormalizeNameCounter(options->NextValueInNameSaveAs);
        naming.useDefaultFolder = options->UseDefaultPathSaveAs == 1;
        naming.defaultFolder = QString::fromStdString(options->GetDefaultPathSaveAs());
    }
    return naming;
}

// Into the options record, which goes to the profile at the end of the program.
void WriteNamingChoice(const NamingChoice& choice) {
    CImportExportOptions* options = AppOptions();
    if (options == nullptr) {
        return;
    }
    options->UseDafaultNameFormatSaveAs = choice.useDefaultFormat ? 1 : 0;
    if (!choice.useDefaultFormat) {
        options->SetUserDefineNameFormatSaveAs(Utf8ToCp1252Text(choice.format));
        options->NextValueInNameSaveAs = choice.nextValue;
    }
}

}  // namespace

// ---- Modes and accessors ----


CMainFrame* GetMainFrameWnd() {
    if (IsRunningEmbedded() || g_app == nullptr) {
        return nullptr;
    }
    return g_app->MainFrame();
}

CQuintalexDoc* GetActiveQuintalexDoc() {
    CMainFrame* frame = GetMainFrameWnd();
    return frame != nullptr ? dynamic_cast<CQuintalexDoc*>(frame->ActiveDocument()) : nullptr;
}

CQuintalexView* GetActiveQuintalexView() {
    CMainFrame* frame = GetMainFrameWnd();
    return frame != nullptr ? dynamic_cast<CQuintalexView*>(frame->ActiveView()) : nullptr;
}

void RefreshPalettes(uint32_t flags) {
    if (CMainFrame* frame = GetMainFrameWnd()) {
        frame->RefreshPalettes(flags);
    }
}

// ---- Document manager ----

void CMyDocManager::OnFileNew() {
    if (Templates().empty()) {
        Messages().Show("Failed to create empty document.");
        return;
    }
    if (Templates().front()->OpenDocumentFile(QString()) == nullptr) {
        Messages().Beep(kBeepDefault);
        return;
    }
    CMainFrame* frame = GetMainFrameWnd();
    Document* active = frame != nullptr ? frame->ActiveDocument() : nullptr;
    if (active == nullptr) {
        return;
    }
    ++g_newDocumentCounter;
    active->SetTitle(QStringLiteral("%1-%2").arg(active->GetTitle()).arg(g_newDocumentCounter));
}

int32_t CMyDocManager::NewDocumentCounter() { return g_newDocumentCounter; }

void CMyDocManager::ResetCounterForTests() { g_newDocumentCounter = 0; }

// ---- Application ----

const char* const CQuintalexApp::kDocumentString =
    "Quintalex\n\nQuintalex\nQuintalex Files (*.qxf)\n.qxf\nEquation.Quintalex\nQuintalex Equation";

CQuintalexApp::CQuintalexApp()
    : router_([this] {
          std::vector<CommandTarget*> chain;
          if (CMainFrame* frame = mainFrame_.get()) {
              chain.push_back(frame->ActiveView());
              chain.push_back(frame->ActiveDocument());
              chain.push_back(frame);
          }
          chain.push_back(this);
          return chain;
      }) {
    g_app = this;
    OnCommand(kCmdNew, [this] { OnFileNew(); });
    OnCommand(kCmdOpen, [this] { OnFileOpen(); });
    OnCommand(kCmdExit, [this] {
        if (mainFrame_) {
            mainFrame_->close();
        }
    });
    // Print Setup: with an active document and view only.
    OnCommand(57606, [this] { RunPrintDialog(PrintDialogKind::Setup, Printer(), {}, mainFrame_.get()); });
    OnUpdate(57606, [](CmdUI& ui) { ui.Enable(GetActiveQuintalexDoc() != nullptr && GetActiveQuintalexView() != nullptr); });
    for (int i = 0; i < kRecentFiles; ++i) {
        const uint32_t id = kCmdRecentFirst + static_cast<uint32_t>(i);
        OnCommand(id, [this, i] {
            if (i < recent_.size()) {
                OpenDocumentFile(recent_[i]);
            }
        });
        OnUpdate(id, [this, i](CmdUI& ui) {
            ui.Enable(i < recent_.size());
            if (i < recent_.size()) {
                ui.SetText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(recent_[i]).fileName()));
            }
        });
    }
}

QPrinter& CQuintalexApp::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *printer_;
}

CQuintalexApp::~CQuintalexApp() {
    ReleaseVoice();  // still held when the program ends without ExitInstance
    mainFrame_.reset();
    docManager_.reset();
    if (matrixDialogs_ && &PaletteDialogs() == matrixDialogs_.get()) {
        SetPaletteDialogs(matrixDialogs_->Next());
    }
    SetRecentFileSink(nullptr);
    RemoveEquationClipboard();
    RemoveClipboardReader();
    if (g_app == this) {
        g_app = nullptr;
    }
}

CQuintalexApp* CQuintalexApp::Instance() { return g_app; }

void CQuintalexApp::SetOpenPrompt(OpenPrompt prompt) { OpenPromptHook() = std::move(prompt); }

void CQuintalexApp::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate) {
    if (!docManager_) {
        docManager_ = std::make_unique<CMyDocManager>();
    }
    docManager_->AddDocTemplate(std::move(docTemplate));
}

bool CQuintalexApp::InitInstance(const QStringList& arguments) {
    InstallQtPlatform();  // keeps a message sink or clock a test installed
    InstallEquationClipboard();  // keeps a clipboard a test installed
    InstallClipboardReader();
    InstallSystemColors();
    InstallActiveDocumentSize();
    RegisterNudgeButtonsClass();
    RegisterTransparentBitmapClass();
    InstallElementDialogs();  // the palette items' pickers and the element dialogs' pictures
    // No file chosen yet: the file dialogs start in the documents folder.
    RememberFileDialogFolder(QString());
    // The recent files, 4 of them.
    LoadRecentFiles();
    SetRecentFileSink([this](const QString& path) { AddToRecentFileList(path); });

    auto docTemplate = std::make_unique<DocTemplate>(
        QString::fromLatin1(kDocumentString), [] { return std::make_unique<CQuintalexDoc>(); },
        [](Document* document) -> View* {
            auto* doc = dynamic_cast<CQuintalexDoc*>(document);
            return doc != nullptr ? new CQuintalexView(doc) : nullptr;
        });
    multiDocTemplate_ = docTemplate.get();
    multiDocTemplate_->SetFrameFactory([](View* view) { return new CChildFrame(view); });
    AddDocTemplate(std::move(docTemplate));

    // The switches of the command line: embedding, registration and unregistration end the start-up here.
    if (HandleStartupSwitches(arguments)) {
        return false;
    }
    QStringList files;
    for (const QString& argument : arguments) {
        if (!argument.isEmpty()) {
            files.push_back(argument);
        }
    }

    // Settings and the program's fonts come before any document; the first document's engine checks the fonts.
    LoadSettings();
    // The automatic update check, before the window, when it is due.
    CheckForUpdateIfDue();
    // The matrix palette items and Add Matrix ask the matrix dialog.
    if (!matrixDialogs_) {
        matrixDialogs_ = std::make_unique<CMatrixPaletteDialogs>(&PaletteDialogs());
        SetPaletteDialogs(matrixDialogs_.get());
    }
    ceqn_editor::RegisterStartupHook(&ceqn_editor::CheckRequiredFontsHook);
    // The TeX-dialect reader's keyword and symbol indices, built by the first engine.
    ceqn_editor::RegisterStartupHook(&yy_startup_hook);

    mainFrame_ = std::make_unique<CMainFrame>(router_);
    multiDocTemplate_->SetFrame(mainFrame_.get());
    // A style set picked in the format bar's box is read into the active document.
    CMainFrame::SetStyleSetImporter([](CQuintalexDoc& document, const std::string& path) {
        return document.ImportStyleSetFile(QFile::decodeName(QByteArray::fromStdString(path)));
    });
    AddHelpCommands();
    RebuildRecentMenu();
    // The recovery copies a crash left, before the documents the command line asks for.
    if (IsAutoRecoverEnabled() != 0) {
        if (RecoveryReopenerHook()) {
            RecoveryReopenerHook()(*mainFrame_);
        } else {
            mainFrame_->ReopenRecoveredEquations();
        }
    }

    if (files.isEmpty()) {
        docManager_->OnFileNew();
    } else {
        for (const QString& file : files) {
            OpenDocumentFile(file);
        }
    }
    mainFrame_->show();
    mainFrame_->setAcceptDrops(true);
    router_.UpdateActions();
    // The tip of the day, unless switched off.
    if (AppProfile().GetInt("QXSetting", "StartUp", 0) == 0) {
        ShowStartupTips();
    }
    return true;
}

void CQuintalexApp::LoadSettings() {
    // Start-up values.
    paletteKeys_ = true;
    caretShown_ = true;
    SetCaretBlinkFlag(1);
    Profile& p = AppProfile();
    Settings& s = settings_;
    const char* section = "QXSetting";
#define QX_SETTING(name) s.name = p.GetInt(section, #name, s.name)
    QX_SETTING(Space2);
    QX_SETTING(SpaceShift);
    QX_SETTING(SBound);
    QX_SETTING(SBaseLine);
    QX_SETTING(SCenterLine);
    QX_SETTING(SMBaseLine);
    QX_SETTING(SMCenterLine);
    QX_SETTING(SNestingLevel);
    QX_SETTING(SNudgedParts);
    QX_SETTING(SInsBaseLine);
    QX_SETTING(SColorInGray);
    QX_SETTING(AntiAliasingOFF);
    QX_SETTING(Western);
    QX_SETTING(ralign);
    QX_SETTING(AlertDiffFormat);
    QX_SETTING(CheckMissingFont);
    QX_SETTING(KeepSelection);
    QX_SETTING(GoogleEqTooLong);
    QX_SETTING(AutoSaveWhenSuspended);
    QX_SETTING(AutoStyle_Function);
    QX_SETTING(AutoStyle_Variable);
    QX_SETTING(AutoStyle_Number);
    QX_SETTING(AutoCheckUpdate2);
    QX_SETTING(PaletteIconList2);
    QX_SETTING(PaletteIconWin2);
    QX_SETTING(PaletteViewType);
#undef QX_SETTING
    // The drawing options every view renders with, and the grey display, as this profile holds them.
    DrawViewOptions::ReloadShared();
    LoadGrayMode();
    LoadSpaceKindSettings();  // the kinds typing uses, kept beside the application's copy
    // A missing or broken time of the last update check counts as a check made now.
    if (!ParseCheckTime(p.GetString(section, "LastCheckUpdate2", ""), &lastCheckUpdate_)) {
        lastCheckUpdate_ = GetClock().UnixTime();
    }
    SetPaletteViewType(s.PaletteViewType);
    if (s.PaletteViewType == 0) {
        if (s.PaletteIconList2 == 300) {
            s.PaletteIconList2 = 200;
            p.WriteInt(section, "PaletteIconList2", 200);
        }
        if (s.PaletteIconWin2 == 300) {
            s.PaletteIconWin2 = 200;
            p.WriteInt(section, "PaletteIconWin2", 200);
        }
    }
    // The program's own fonts join the installed families.
    fontsRegistered_ = RegisterProgramFonts();
    // The import/export options come last; from here on they answer from memory.
    impExpOptions_.Load();
}

int CQuintalexApp::ExitInstance(int exitCode) {
    impExpOptions_.Save();
    ReleaseVoice();
    return exitCode;
}

bool CQuintalexApp::OpenVoice(std::string& why) {
    why.clear();
    if (g_pSpVoice != nullptr) {
        return true;
    }
    // Opened when Speak first needs it, and tried again at the next Speak after a failure (a device may have come).
    voice_ = CreateSpeechVoice(&why);
    g_pSpVoice = voice_.get();
    return g_pSpVoice != nullptr;
}

void CQuintalexApp::ReleaseVoice() {
    if (g_pSpVoice != nullptr && g_pSpVoice == voice_.get()) {
        g_pSpVoice = nullptr;
    }
    voice_.reset();
}

// ---- Commands ----

void CQuintalexApp::OnFileNew() {
    if (docManager_) {
        docManager_->OnFileNew();
    }
}

bool CQuintalexApp::PromptOpen(QString& fileName, const QString& title, uint32_t flags, bool openMode,
                              int32_t& kind) {
    const std::vector<FileKindFilter> filters = OpenKindFilters();
    CKSFileDialog dialog(openMode, fileName, flags, filters, GetMainFrameWnd());
    dialog.setWindowTitle(title);
    dialog.SetFilterIndex(1);
    const int result = dialog.DoModal();
    kind = dialog.GetFilterIndex();
    if (result != 1) {
        return false;
    }
    fileName = dialog.GetPathName();
    // A document whose title names the chosen file is not opened again. A title with an extension is compared
    // with the name as chosen plus the kind's extension, one without with the name as chosen.
    const QString name = dialog.GetFileName();
    const QString extension =
        kind >= 1 && static_cast<size_t>(kind) <= filters.size()
            ? QString::fromStdString(filters[static_cast<size_t>(kind - 1)].extension)
            : QString();
    if (docManager_) {
        for (Document* document : docManager_->AllDocuments()) {
            const QString& title = document->GetTitle();
            const bool same = HasOpenExtension(title.toStdString()) ? title == name + extension
                                                                     : title + extension == name;
            if (same) {
                Messages().Show(kAlreadyOpened);
                return false;
            }
        }
    }
    return true;
}

void CQuintalexApp::OnFileOpen() {
    QString path;
    int32_t kind = kOpenQxf;
    if (OpenPromptHook()) {
        path = OpenPromptHook()();
        kind = kOpenAllFiles;
        if (path.isEmpty()) {
            return;
        }
    } else if (!PromptOpen(path, QStringLiteral("Open"), kFileDialogHideReadOnly, true, kind)) {
        return;
    }
    OpenChosenFile(path, kind);
}

void CQuintalexApp::OpenChosenFile(QString path, int32_t kind) {
    // A name typed without an extension takes the filter's, unless a file of that very name is there. The filter
    // only narrows the list: the file's content, then its name, decides how it is read.
    const std::vector<FileKindFilter> filters = OpenKindFilters();
    if (!HasOpenExtension(FileNamePart(path.toStdString())) && kind >= 1 &&
        static_cast<size_t>(kind) <= filters.size() && !QFileInfo(path).isFile()) {
        path += QString::fromStdString(filters[static_cast<size_t>(kind - 1)].extension);
    }
    if (IsRunningEmbedded()) {
        if (CQuintalexDoc* doc = GetActiveQuintalexDoc()) {
            doc->ReadFileIntoDocument(path);
        }
        return;
    }
    // A file no reader takes leaves no window behind; its message has been said.
    OpenDocumentFile(path);
}

bool CQuintalexApp::PromptSaveAs(QString& fileName, const QString& title, uint32_t flags, CQuintalexDoc& document,
                                 int32_t& kind) {
    const NamingOptions options = ReadNamingOptions();
    // The name proposed is that of the document being saved, which need not be the active one.
    CNamingMacroSaveFileDialog dialog(options.useDefaultFormat, options.format, options.nextValue,
                                      options.useDefaultFolder, options.defaultFolder, document.GetTitle(),
                                      kFileDialogOverwritePrompt | flags, SaveKindFilters(), GetMainFrameWnd());
    dialog.setWindowTitle(title);
    // A document that has a file starts in that file's folder (the default folder of the options, when switched
    // on, still takes precedence as the dialog sets itself up).
    if (const QFileInfo file(document.GetPathName()); !document.GetPathName().isEmpty() && file.dir().exists()) {
        dialog.setDirectory(file.dir());
    }
    const std::vector<FileKindFilter>& filters = SaveKindFilters();
    for (size_t i = 0; i < filters.size(); ++i) {
        if (kind >= 1 && filters[i].kind == kind) {
            dialog.SetFilterIndex(static_cast<int32_t>(i) + 1);
        }
    }
    if (dialog.DoModal() != 1) {
        return false;
    }
    fileName = dialog.GetPathName();
    const int32_t filter = dialog.GetFilterIndex();
    kind = filter >= 1 && static_cast<size_t>(filter) <= filters.size() ? filters[static_cast<size_t>(filter - 1)].kind
                                                                        : 1;
    WriteNamingChoice(dialog.CheckNumberMacro());
    return true;
}

CQuintalexDoc* CQuintalexApp::OpenDocumentFile(const QString& path) {
    if (multiDocTemplate_ == nullptr) {
        return nullptr;
    }
    return dynamic_cast<CQuintalexDoc*>(multiDocTemplate_->OpenDocumentFile(path));
}

// ---- Recent files ----

void CQuintalexApp::LoadRecentFiles() {
    recent_.clear();
    for (int i = 1; i <= kRecentFiles; ++i) {
        const std::string key = "File" + std::to_string(i);
        const std::string value = AppProfile().GetString("Recent File List", key, "");
        if (!value.empty()) {
            recent_.push_back(QString::fromStdString(value));
        }
    }
}

void CQuintalexApp::SaveRecentFiles() {
    Profile::Batch batch(AppProfile());
    for (int i = 1; i <= kRecentFiles; ++i) {
        const std::string key = "File" + std::to_string(i);
        if (i <= recent_.size()) {
            AppProfile().WriteString("Recent File List", key, recent_[i - 1].toStdString());
        } else {
            AppProfile().DeleteKey("Recent File List", key);
        }
    }
}

void CQuintalexApp::AddToRecentFileList(const QString& path) {
    recent_.removeAll(path);
    recent_.prepend(path);
    while (recent_.size() > kRecentFiles) {
        recent_.removeLast();
    }
    SaveRecentFiles();
    RebuildRecentMenu();
}

void CQuintalexApp::RebuildRecentMenu() {
    // Only the files there are get rows: an empty list shows none.
    for (int i = 0; i < kRecentFiles; ++i) {
        if (QAction* action = router_.Action(kCmdRecentFirst + static_cast<uint32_t>(i))) {
            action->setVisible(i < recent_.size());
        }
    }
    router_.UpdateActions();
}
