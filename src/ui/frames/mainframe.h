// The main window of a normal run: menus, the status bar with the zoom box, and the MDI area of the equation
// windows. The title never carries a document name.
#pragma once

#include <QRect>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/doc_view.h"

class CommandRouter;
class FormatBoxes;
class QComboBox;
class QMenu;
class QMimeData;
class ceqn_editor;
class CQuintalexDoc;
class FrameBars;
class FrameCommands;

// What either frame (this one and the embedded run's) does the same way:
// Import/Export Options (Ctrl+Shift+E): the options sheet over the application's options, over `parent`; OK copies
// the edited record, the three folder switches and the three folders back, Cancel changes nothing.
void EditImportExportOptions(QWidget* parent);

class CMainFrame : public MdiFrame {
public:
    static constexpr const char* kTitle = "Quintalex Mini v8.4";
    // The default normal rectangle: left, top, right, bottom.
    static constexpr int kDefaultLeft = 1, kDefaultTop = 1, kDefaultRight = 1000, kDefaultBottom = 700;
    static constexpr uint32_t kImportExportOptionsId = 32772;
    static constexpr int kImportExportCaptionId = 59410;

    explicit CMainFrame(CommandRouter& router);
    ~CMainFrame() override;

    // ---- The format boxes and the status bar (shared with the embedded run's frame) ----
    FormatBoxes& Boxes() { return *boxes_; }
    // 100, 150, 200, 300 and 400 select items 0 to 4; any other value is written into item 5 as "%d%%".
    void SetZoomCombo(uint32_t zoom);
    // The user chose an item: it is applied to the active document.
    void OnZoomSelected(int index);
    QComboBox* ZoomBox() const;
    // Shows the format at the caret: the style in the status bar, the style, size and font boxes, the zoom, the
    // colour window's colours and the size window's values.
    void UpdateFormatCombos(ceqn_editor* engine);
    // The texts the status bar's first pane was last given ("\t" centres).
    const QString& StylePaneText() const;
    // Shows the size window's values again.
    void UpdateSizeBar();
    // With no document window left, the keyboard goes to the document area, out of the bars' boxes.
    void KeepKeyboardOutOfTheBars();
    // The size window and the keyboard follow the active document: after another one is activated and after a
    // document window goes, whatever closed it.
    void OnActiveChildChanged() override;
    // The reader of style-set files: (document, path) -> whether it applied the file. Until one is installed the
    // style-set box lists its files disabled.
    using StyleSetImporter = std::function<bool(CQuintalexDoc& document, const std::string& path)>;
    static void SetStyleSetImporter(StyleSetImporter importer);
    static bool HasStyleSetImporter();

    QMenu* FileMenu() const { return fileMenu_; }
    QMenu* EditMenu() const { return editMenu_; }
    QMenu* ViewMenu() const { return viewMenu_; }
    QMenu* FormatMenu() const { return formatMenu_; }
    QMenu* HelpMenu() const { return helpMenu_; }
    QMenu* StyleMenu() const { return styleMenu_; }
    QMenu* SizeMenu() const { return sizeMenu_; }
    // Opens the QXF and clip files among dropped data; the number opened.
    int OpenDroppedFiles(const QMimeData* data);
    // Asks to save every modified document and closes the window; false when the user cancelled.
    bool OnClose();
    // Closes as OnClose does and, when no document refused, takes the window down.
    void SaveAndClose();
    // Import/Export Options (Ctrl+Shift+E): the options sheet over the application's options; OK copies the
    // edited record, the three folder switches and the three folders back.
    void OnImportExportOptions();

    // ---- Idle ----
    // The idle timer's ticks so far, and those that brought the command states up to date: a tick does that only
    // when the user did something (a key, a click, the wheel, a drop, a window activated), the clipboard changed or
    // the active equation's state (document, caret, selection, undo steps, zoom, modified flag) differs from the
    // last update's, so that an idle window asks nothing of its documents.
    uint64_t IdleTicks() const { return idleTicks_; }
    uint64_t IdleUpdates() const { return idleUpdates_; }
    // One tick of the idle timer.
    void OnIdle();

    // ---- The autosave timer ----
    static constexpr uint32_t kAutosaveTimerId = 5;
    static constexpr int kAutosaveIntervalMs = 15000;
    // A timer tick. The autosave timer's first tick after start-up and after a document closed only arms it;
    // later ticks save the active document's autosave copy when it changed since its last autosave.
    void OnTimer(uint32_t id);
    // The autosave tick on documents (either frame): arms on the first tick, then writes the copy of each
    // document that needs one (CQuintalexDoc::AutosaveIfDue).
    static void AutosaveTick(const std::vector<CQuintalexDoc*>& documents);
    bool IsAutosaveTimerActive() const { return autosave_.isActive(); }
    // Tests drive the ticks themselves: a window test slowed past the interval must not see one of its own.
    void SetAutosaveIntervalForTests(int ms) { autosave_.setInterval(ms); }

    // ---- Palette hooks ----
    // What RefreshPalettes calls, registered by the palettes: flag 1 clears the template palette bar's hover
    // state, flag 2 the symbol palette bar's, flag 4 refreshes the user-item palette. An empty hook unregisters.
    static constexpr uint32_t kRefreshTemplateHover = 1;
    static constexpr uint32_t kRefreshSymbolHover = 2;
    static constexpr uint32_t kRefreshUserItems = 4;
    void SetPaletteHook(uint32_t flag, std::function<void()> hook);
    // Calls the hooks of the flags given (unregistered ones do nothing).
    void RefreshPalettes(uint32_t flags);

    // ---- Bars and layout ----
    // The toolbar, the palette bars, the floating windows and the detached palettes.
    FrameBars& Bars() { return *bars_; }
    // Shows the window; the first call places it where it was left.
    void ActivateFrame();
    // Writes the placement, the bar layout and the detached palettes to the profile.
    void SaveLayout();
    QRect DefaultRect() const { return QRect(QPoint(kDefaultLeft, kDefaultTop), QPoint(kDefaultRight - 1, kDefaultBottom - 1)); }

    // ---- Bar, palette-size and detached-palette commands (frame_commands.cpp) ----
    FrameCommands& Commands() { return *commands_; }
    // The view's keyboard access to the palettes: every drop-down and hover frame of the template and symbol
    // bars closed; their shortcut labels shown; the group at a palette point opened with its item labels; the
    // two palettes shown again without labels.
    void ResetPaletteBars();
    void ShowPaletteShortcutLabels();
    bool TemplateBarCommand(int32_t x, int32_t y);
    bool SymbolBarCommand(int32_t x, int32_t y);
    void ReshowPaletteBars();
    // Sends File Close to the frame (the document asks for it).
    void PostFileClose();

    // ---- Recovery ----
    // Reopens the recovery copies a crash left behind as "Recovered Equation-n" documents (at most 100 per
    // start; Shift held discards them all).
    void ReopenRecoveredEquations();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Keys that no child took (no document open, or a bar's control ignoring them) still reach the frame's
    // accelerators, so Ctrl+N and Ctrl+O work with an empty frame.
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    // What the command states of the active equation follow, compared from tick to tick.
    struct IdleState {
        const void* document = nullptr;
        const void* view = nullptr;
        const void* root = nullptr;
        const void* firstNode = nullptr;
        const void* box = nullptr;
        const void* caret = nullptr;
        const void* selection[4] = {};
        const void* undo = nullptr;
        const void* redo = nullptr;
        uint32_t zoom = 0;
        uint32_t flags = 0;
        bool operator==(const IdleState&) const = default;
    };
    IdleState ActiveIdleState() const;

    CommandRouter& router_;
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* formatMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* styleMenu_ = nullptr;
    QMenu* sizeMenu_ = nullptr;
    QTimer idle_;
    uint64_t idleTicks_ = 0;
    uint64_t idleUpdates_ = 0;
    bool idleInput_ = true;  // something happened since the last update
    IdleState idleState_;
    std::unique_ptr<QObject> idleWatch_;
    QTimer autosave_;
    bool closing_ = false;
    std::function<void()> paletteHooks_[3];
    std::unique_ptr<FrameBars> bars_;
    std::unique_ptr<FrameCommands> commands_;
    std::unique_ptr<FormatBoxes> boxes_;
    bool firstActivation_ = true;
};
