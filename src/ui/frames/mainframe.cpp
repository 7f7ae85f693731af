#include "ui/frames/mainframe.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

#include "app/app_modes.h"
#include "app/framework/command_router.h"
#include "app/framework/modal_runner.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/virtual_keys.h"
#include "editing/ceqn_editor.h"
#include "ui/dialogs/import_export_sheet.h"
#include "ui/dialogs/notice_tips.h"
#include "exchange/autosave_file.h"
#include "ui/frames/command_menus.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/format_boxes.h"
#include "ui/frames/frame_commands.h"
#include "ui/frames/palettes/palette_pictures.h"

namespace {

bool IsQxfPath(const QString& path) {
    return path.endsWith(QLatin1String(".qxf"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".qxc"), Qt::CaseInsensitive);
}

// Tells its owner of every event of the application that the user makes (keys, clicks, the wheel, drops, windows
// activated or focused): each can change what the commands may do.
class InputWatch final : public QObject {
public:
    explicit InputWatch(std::function<void()> seen) : seen_(std::move(seen)) {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationStateChange:
            seen_();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> seen_;
};

}  // namespace

CMainFrame::CMainFrame(CommandRouter& router) : router_(router) {
    setWindowTitle(QString::fromLatin1(kTitle));
    // The palette pictures are drawn when a palette first asks for them.
    PalettePictures::Register();
    BuildMenus();
    // Command states follow the active document at idle as well as before a menu opens; an idle tick brings them
    // up to date only after a change (OnIdle).
    idleWatch_ = std::make_unique<InputWatch>([this] { idleInput_ = true; });
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        QObject::connect(clipboard, &QClipboard::dataChanged, this, [this] { idleInput_ = true; });
    }
    idle_.setInterval(250);
    QObject::connect(&idle_, &QTimer::timeout, this, [this] { OnIdle(); });
    idle_.start();
    // The autosave tick runs from creation to the start of the close; its first tick only arms it.
    cautosave_file::SetArmed(false);
    autosave_.setInterval(kAutosaveIntervalMs);
    QObject::connect(&autosave_, &QTimer::timeout, this, [this] { OnTimer(kAutosaveTimerId); });
    autosave_.start();
    // The bars in their order, where the user left them, then the window at its stored placement.
    // The document area gives way to the bars: the window's smallest height is that of its menu, bars and status
    // bar, so that a window of any size the user stored comes back at that size.
    MdiArea()->setMinimumHeight(1);
    bars_ = std::make_unique<FrameBars>(*this, Docks(), router_, false);
    bars_->Create(DefaultRect());
    commands_ = std::make_unique<FrameCommands>(*this, *this, *bars_, router_, false);
    commands_->AddViewMenuItems(viewMenu_);
    // The status bar and the format boxes, acting on the active document.
    boxes_ = std::make_unique<FormatBoxes>(
        *this, router_, *bars_, false, [this] { return dynamic_cast<CQuintalexDoc*>(ActiveDocument()); },
        [this]() -> QWidget* { return ActiveView(); });
    // The size window follows the active document, and empties when the last one closes. Without a document the
    // keyboard goes to the document area, where a letter edits no box of the bars and the menus' keys work.
    QObject::connect(MdiArea(), &QMdiArea::subWindowActivated, this,
                     [this] { QTimer::singleShot(0, this, [this] { OnActiveChildChanged(); }); });
    ActivateFrame();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::OnActiveChildChanged() {
    UpdateSizeBar();
    KeepKeyboardOutOfTheBars();
}

void CMainFrame::KeepKeyboardOutOfTheBars() {
    if (!MdiArea()->subWindowList().isEmpty()) {
        return;
    }
    // The window's focus is where it comes back to when the window is activated again; with none, that would be
    // the first widget that takes the keyboard, the toolbar's font box.
    QWidget* focus = focusWidget();
    if (focus == nullptr || (focus != MdiArea() && !MdiArea()->isAncestorOf(focus))) {
        MdiArea()->setFocus(Qt::OtherFocusReason);
    }
}

CMainFrame::IdleState CMainFrame::ActiveIdleState() const {
    IdleState state;
    auto* doc = dynamic_cast<CQuintalexDoc*>(ActiveDocument());
    state.document = doc;
    state.view = ActiveView();
    const ceqn_editor* e = doc != nullptr ? doc->Engine() : nullptr;
    if (e == nullptr) {
        return state;
    }
    const ceq* root = e->GetRoot();
    state.root = root;
    state.firstNode = root != nullptr ? root->firstChild : nullptr;
    state.box = e->currentBox;
    state.caret = e->caretElement;
    state.selection[0] = e->selFromBox;
    state.selection[1] = e->selFromElement;
    state.selection[2] = e->selToBox;
    state.selection[3] = e->selToElement;
    state.undo = e->actionManager.GetUndoTop();
    state.redo = e->actionManager.GetRedoTop();
    state.zoom = e->zoom;
    state.flags = uint32_t{e->hasSelection} | uint32_t{e->modified} << 1 | (doc->IsModified() ? 4u : 0u) |
                  uint32_t{e->showControls} << 3 | uint32_t{e->showEmptySlots} << 4 |
                  static_cast<uint32_t>(e->shortcutPrefix & 0xFF) << 8;
    return state;
}

void CMainFrame::OnIdle() {
    ++idleTicks_;
    const IdleState state = ActiveIdleState();
    if (!idleInput_ && state == idleState_) {
        return;
    }
    idleInput_ = false;
    idleState_ = state;
    ++idleUpdates_;
    router_.UpdateActions();
}

void CMainFrame::ActivateFrame() {
    if (firstActivation_) {
        firstActivation_ = false;
        bars_->RestorePlacement(DefaultRect());
        return;
    }
    show();
}

void CMainFrame::SaveLayout() {
    bars_->SavePlacement();
    bars_->SaveBarLayout();
    bars_->SaveDetachedPalettes();
}

void CMainFrame::ResetPaletteBars() { commands_->ResetPaletteBars(); }
void CMainFrame::ShowPaletteShortcutLabels() { commands_->ShowPaletteShortcutLabels(); }
bool CMainFrame::TemplateBarCommand(int32_t x, int32_t y) { return commands_->TemplateBarCommand(x, y); }
bool CMainFrame::SymbolBarCommand(int32_t x, int32_t y) { return commands_->SymbolBarCommand(x, y); }
void CMainFrame::ReshowPaletteBars() { commands_->ReshowPaletteBars(); }
void CMainFrame::PostFileClose() { router_.Execute(57602); }

void CMainFrame::OnTimer(uint32_t id) {
    if (id != kAutosaveTimerId) {
        return;
    }
    // Every open document is protected, not only the active one.
    std::vector<CQuintalexDoc*> documents;
    if (CQuintalexApp* app = CQuintalexApp::Instance(); app != nullptr && app->GetDocManager() != nullptr) {
        for (Document* document : app->GetDocManager()->AllDocuments()) {
            if (auto* doc = dynamic_cast<CQuintalexDoc*>(document)) {
                documents.push_back(doc);
            }
        }
    }
    AutosaveTick(documents);
}

void CMainFrame::AutosaveTick(const std::vector<CQuintalexDoc*>& documents) {
    if (!cautosave_file::IsArmed()) {
        cautosave_file::SetArmed(true);
        return;
    }
    for (CQuintalexDoc* doc : documents) {
        if (doc != nullptr) {
            doc->AutosaveIfDue();
        }
    }
}

void CMainFrame::SetPaletteHook(uint32_t flag, std::function<void()> hook) {
    for (uint32_t i = 0; i < 3; ++i) {
        if (flag == (1u << i)) {
            paletteHooks_[i] = std::move(hook);
        }
    }
}

void CMainFrame::RefreshPalettes(uint32_t flags) {
    for (uint32_t i = 0; i < 3; ++i) {
        if ((flags & (1u << i)) != 0 && paletteHooks_[i]) {
            paletteHooks_[i]();
        }
    }
}

void CMainFrame::BuildMenus() {
    struct Item {
        uint32_t id;
        const char* text;
        bool bindKeys;
    };
    auto fill = [this](QMenu* menu, std::initializer_list<Item> items) {
        for (const Item& item : items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            menu->addAction(router_.AddAction(item.id, QString::fromLatin1(item.text), this, item.bindKeys));
        }
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { router_.UpdateMenu(menu); });
    };
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    fill(fileMenu_, {{57600, "&New\tCtrl+N", true},
                     {57601, "&Open...\tCtrl+O", true},
                     {32901, "&Close\tCtrl+W", true},
                     {57603, "&Save\tCtrl+S", true},
                     {57604, "Sav&e As...", false},
                     {0, nullptr, false},
                     {57616, "Recent File", false},
                     {57617, "Recent File 2", false},
                     {57618, "Recent File 3", false},
                     {57619, "Recent File 4", false},
                     {0, nullptr, false},
                     {32772, "Import/Export Options...\tCtrl+Shift+E", true},
                     {0, nullptr, false},
                     {57665, "E&xit", false}});
    // Printing, between Save As and the recent files.
    if (QAction* recent = router_.Action(57616)) {
        for (const Item& item : {Item{57607, "&Print...\tCtrl+P", true}, Item{57609, "Print Pre&view", false},
                                 Item{57606, "P&rint Setup...", false}}) {
            fileMenu_->insertAction(recent, router_.AddAction(item.id, QString::fromLatin1(item.text), this,
                                                              item.bindKeys));
        }
        fileMenu_->insertSeparator(recent);
    }
    // Edit, View, Format, Style and Size: the document's commands from its table.
    const CommandMenus menus = BuildCommandMenus(menuBar(), fileMenu_, router_, this, false);
    editMenu_ = menus.edit;
    viewMenu_ = menus.view;
    formatMenu_ = menus.format;
    styleMenu_ = menus.style;
    sizeMenu_ = menus.size;
    helpMenu_ = menuBar()->addMenu(QStringLiteral("&Help"));
    fill(helpMenu_, {{32903, "Ti&p of the day...", false}});
    OnCommand(32903, [] {
        CTipsDlgQX tips(nullptr);
        RunModal(tips);
    });
    // The frame's own commands: closing a document the way the keys and menus ask for it.
    OnCommand(32901, [this] { router_.Execute(57602); });
    OnCommand(kImportExportOptionsId, [this] { OnImportExportOptions(); });
}

void CMainFrame::OnImportExportOptions() { EditImportExportOptions(this); }

void EditImportExportOptions(QWidget* parent) {
    CQuintalexApp* app = CQuintalexApp::Instance();
    if (app == nullptr) {
        return;
    }
    CImportExportOptions& options = app->ImportExportOptions();
    CImportExportSheet sheet(CMainFrame::kImportExportCaptionId, options, parent, 0);
    if (sheet.DoModal() != QDialog::Accepted) {
        return;  // Cancel changes nothing
    }
    // The options reach the profile when the program ends.
    options.SetValues(sheet.GetValues());
    options.UseDefaultPathSaveAs = sheet.GetUseDefaultPathSaveAs();
    options.SetDefaultPathSaveAs(sheet.GetDefaultPathSaveAs());
    options.UseDefaultPathConvert = sheet.GetUseDefaultPathConvert();
    options.SetDefaultPathConvert(sheet.GetDefaultPathConvert());
    options.UseDefaultPathStyleSet = sheet.GetUseDefaultPathStyleSet();
    options.SetDefaultPathStyleSet(sheet.GetDefaultPathStyleSet());
}

QComboBox* CMainFrame::ZoomBox() const { return boxes_->ZoomBox(); }
void CMainFrame::SetZoomCombo(uint32_t zoom) { boxes_->SetZoomCombo(zoom); }
void CMainFrame::OnZoomSelected(int index) { boxes_->OnZoomSelected(index); }
void CMainFrame::UpdateFormatCombos(ceqn_editor* engine) { boxes_->UpdateFormatCombos(engine); }
const QString& CMainFrame::StylePaneText() const { return boxes_->StylePaneText(); }
void CMainFrame::UpdateSizeBar() { boxes_->UpdateSizeBar(); }
void CMainFrame::SetStyleSetImporter(StyleSetImporter importer) {
    FormatBoxes::SetStyleSetImporter(std::move(importer));
}
bool CMainFrame::HasStyleSetImporter() { return FormatBoxes::HasStyleSetImporter(); }

bool CMainFrame::OnClose() {
    idle_.stop();
    autosave_.stop();
    // The placement and the layout are written first; they stay written when the user then cancels.
    SaveLayout();
    CQuintalexApp* app = CQuintalexApp::Instance();
    if (app != nullptr && app->GetDocManager() != nullptr) {
        // Every modified document may be saved; Cancel keeps the window, and autosave goes on.
        for (Document* document : app->GetDocManager()->AllDocuments()) {
            if (!document->SaveModified()) {
                idle_.start();
                autosave_.start();
                return false;
            }
        }
        for (Document* document : app->GetDocManager()->AllDocuments()) {
            if (auto* doc = dynamic_cast<CQuintalexDoc*>(document)) {
                doc->Engine()->modified = 0;
                doc->Engine()->changedSinceAutosave = 0;
            }
            document->SetModifiedFlag(false);
        }
        for (Document* document : app->GetDocManager()->AllDocuments()) {
            document->OnCloseDocument();
        }
    }
    return true;
}

void CMainFrame::SaveAndClose() {
    if (OnClose()) {
        closing_ = true;
        close();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!closing_ && !OnClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    MdiFrame::closeEvent(event);
}

void CMainFrame::keyPressEvent(QKeyEvent* event) {
    if (CQuintalexApp* app = CQuintalexApp::Instance(); app != nullptr && RunKeyAccelerator(app->Router(), *event)) {
        event->accept();
        return;
    }
    MdiFrame::keyPressEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile() && IsQxfPath(url.toLocalFile())) {
                event->acceptProposedAction();
                return;
            }
        }
    }
    event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    if (OpenDroppedFiles(event->mimeData()) > 0) {
        event->acceptProposedAction();
    }
}

int CMainFrame::OpenDroppedFiles(const QMimeData* data) {
    CQuintalexApp* app = CQuintalexApp::Instance();
    if (app == nullptr || data == nullptr || !data->hasUrls()) {
        return 0;
    }
    int opened = 0;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && IsQxfPath(url.toLocalFile()) && app->OpenDocumentFile(url.toLocalFile()) != nullptr) {
            ++opened;
        }
    }
    return opened;
}
