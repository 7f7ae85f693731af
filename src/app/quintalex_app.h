// The application: start-up, the settings the rest of the program reads, the document template and manager, the
// recent files and the New and Open commands.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/command_router.h"
#include "app/framework/doc_view.h"
#include "exchange/update_check.h"
#include "platform/import_export_options.h"
#include "platform/speech/voice.h"

class CMainFrame;
class CMatrixPaletteDialogs;
class CQuintalexDoc;
class QPrinter;

// The document manager: numbers new documents "Equation-1", "Equation-2", ... for the whole process.
class CMyDocManager : public DocManager {
public:
    void OnFileNew() override;
    static int32_t NewDocumentCounter();
    // Starts the numbering again (tests that start the editor more than once in one process).
    static void ResetCounterForTests();
};

// The detached palettes' flags.
struct DetachedPaletteFlags {
    int32_t DetachedPalettesOpened = 0;  // set when any detached palette was opened
    int32_t DetachedPalettesHidden = 0;  // 1 while the hide-all command keeps them hidden
};

class CQuintalexApp : public CommandTarget {
public:
    static constexpr int kRecentFiles = 4;
    // The document string of the equation documents.
    static const char* const kDocumentString;

    CQuintalexApp();
    ~CQuintalexApp() override;
    // The one application of the process (null before it is made and after it went).
    static CQuintalexApp* Instance();

    // Start-up with the command-line arguments (without the program name). False: the program ends.
    bool InitInstance(const QStringList& arguments);
    // Reads the settings of section "QXSetting", then the import/export options.
    void LoadSettings();
    // The normal end of the program, after the event loop: writes the import/export options back to the
    // profile. Returns the exit code to report.
    int ExitInstance(int exitCode = 0);

    void AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
    CMyDocManager* GetDocManager() const { return docManager_.get(); }
    DocTemplate* MultiDocTemplate() const { return multiDocTemplate_; }
    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    CommandRouter& Router() { return router_; }

    // ---- Commands ----
    void OnFileNew();
    // File Open: the Open prompt, then the chosen file read by its kind into a new document.
    void OnFileOpen();
    // Opens a path chosen in the Open prompt under an open kind (1 to 13, whose extension a bare name takes) as a
    // new document (into the active one when running embedded): read by its content, then its name, whatever the
    // kind; a file no reader takes opens no window and says why.
    void OpenChosenFile(QString path, int32_t kind);

    // The Open prompt: the chosen path into fileName and the chosen filter (from 1) into kind, also on Cancel.
    // False on Cancel and for a name whose document is open already (by title).
    bool PromptOpen(QString& fileName, const QString& title, uint32_t flags, bool openMode, int32_t& kind);
    // The Save As prompt for a document: proposes a name from the naming options and preselects the kind when it
    // is from 1 to 9. On OK: the full chosen path, the chosen kind, and the naming choices stored. False on Cancel.
    static bool PromptSaveAs(QString& fileName, const QString& title, uint32_t flags, CQuintalexDoc& document,
                             int32_t& kind);
    // Opens a file in a new document; null when it could not be opened.
    CQuintalexDoc* OpenDocumentFile(const QString& path);

    // ---- Recent files (most recent first) ----
    const QStringList& RecentFiles() const { return recent_; }
    void AddToRecentFileList(const QString& path);

    // In place of the Open prompt (tests): returns the chosen path, empty on Cancel; the path is read in the kind
    // its name shows, as under the all-files filter.
    using OpenPrompt = std::function<QString()>;
    static void SetOpenPrompt(OpenPrompt prompt);

    // ---- Settings of section "QXSetting" ----
    struct Settings {
        int32_t Space2 = 5, SpaceShift = 6, SBound = 0, SBaseLine = 0, SCenterLine = 0, SMBaseLine = 0,
                SMCenterLine = 0, SNestingLevel = 0, SNudgedParts = 0, SInsBaseLine = 0, SColorInGray = 1,
                AntiAliasingOFF = 2, Western = 1, ralign = 0, AlertDiffFormat = 0, CheckMissingFont = 1,
                KeepSelection = 1, GoogleEqTooLong = 1, AutoSaveWhenSuspended = 0, AutoStyle_Function = 1,
                AutoStyle_Variable = 1, AutoStyle_Number = 1, AutoCheckUpdate2 = 1, PaletteIconList2 = 100,
                PaletteIconWin2 = 150, PaletteViewType = 1;
    };
    const Settings& GetSettings() const { return settings_; }
    // The Preferences dialog puts the switches it changed back into the loaded copy.
    void SetSettings(const Settings& settings) { settings_ = settings; }
    // The time of the last update check (seconds since 1970; 0 when none was stored), read from
    // "LastCheckUpdate2" at start-up.
    int64_t LastCheckUpdate() const { return lastCheckUpdate_; }
    void SetLastCheckUpdate(int64_t seconds) { lastCheckUpdate_ = seconds; }
    bool PaletteKeysEnabled() const { return paletteKeys_; }
    // The palette-key switch of the Edit menu (not saved).
    void SetPaletteKeysEnabled(bool on) { paletteKeys_ = on; }
    bool FontsRegistered() const { return fontsRegistered_; }
    // The import/export options of the process (loaded by LoadSettings, saved by ExitInstance).
    CImportExportOptions& ImportExportOptions() { return impExpOptions_; }

    // ---- Detached palettes (0 at start) ----
    DetachedPaletteFlags& DetachedPalettes() { return detachedPalettes_; }

    // ---- Help menu, update check and start-up services ----
    // The About box (57664), the home page (32840) and the shortcut-key page (32841) shipped beside the program,
    // and the update check on demand (59403, enabled only when an update host is set).
    void OnAppAbout();
    void OnHomePage();
    void OnShortcutKeys();
    void OnCheckForUpdate();
    // Runs the update check against "UpdateHost" and shows its answer (an automatic check is silent when the
    // program is up to date).
    void CheckForUpdate(bool automatic);
    // "UpdateHost" of section "QXSetting": "name" or "name:port"; empty when no update host is set.
    static std::string UpdateHost();
    // The download of the update check (tests install a recording one; an empty one restores the network).
    static void SetUpdateFetcher(UpdateFetcher fetcher);
    // Opens a page's file URL in the user's browser (tests install a recording one; empty restores xdg-open).
    using PageOpener = std::function<void(const QString& url)>;
    static void SetPageOpener(PageOpener opener);
    // Opens an address with the desktop opener (the installed page opener in tests); the address is its one
    // argument, no shell sees it.
    static void OpenWebPage(const QString& url);
    // Reopens the recovery copies when recovery is on (tests replace it; empty restores the main frame's own
    // CMainFrame::ReopenRecoveredEquations).
    using RecoveryReopener = std::function<void(CMainFrame& frame)>;
    static void SetRecoveryReopener(RecoveryReopener reopener);
    // The tip of the day at start-up, modal (tests may replace it; empty restores the tips dialog).
    using StartupTips = std::function<void()>;
    static void SetStartupTips(StartupTips tips);

    // ---- Printing ----
    // The one printer of the application: every print, preview and print setup uses it, so a setup holds for
    // the prints after it. Made on first use.
    QPrinter& Printer();
    // The speech voice, opened with its sound output on first use (g_pSpVoice then points to it). False when there
    // is none; `why` then holds what is missing, or "" when the engine gave no reason.
    bool OpenVoice(std::string& why);

private:
    // The Help menu's items after the frame's own, and their command handlers.
    void AddHelpCommands();
    // What the arguments ask of the start-up besides opening files: true when start-up ends here.
    bool HandleStartupSwitches(const QStringList& arguments);
    // The due automatic update check, then the time of this start stored whatever its result.
    void CheckForUpdateIfDue();
    void ReleaseVoice();

    void LoadRecentFiles();
    void SaveRecentFiles();
    void RebuildRecentMenu();

    CommandRouter router_;
    std::unique_ptr<CMyDocManager> docManager_;
    DocTemplate* multiDocTemplate_ = nullptr;
    std::unique_ptr<CMainFrame> mainFrame_;
    QStringList recent_;
    Settings settings_;
    bool paletteKeys_ = true;
    bool caretShown_ = true;
    bool fontsRegistered_ = false;
    CImportExportOptions impExpOptions_;
    DetachedPaletteFlags detachedPalettes_;
    int64_t lastCheckUpdate_ = 0;
    // The speech voice g_pSpVoice points to once Speak opened it.
    std::unique_ptr<SpeechVoice> voice_;
    // The matrix dialog in the palette's dialog service while the application runs.
    std::unique_ptr<CMatrixPaletteDialogs> matrixDialogs_;
    std::unique_ptr<QPrinter> printer_;
};
