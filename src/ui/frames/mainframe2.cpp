#include "ui/frames/mainframe2.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

#include "app/app_modes.h"
#include "app/framework/resources.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "platform/messages.h"
#include "ui/frames/colour/colour_bar.h"
#include "ui/frames/format_boxes.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/frame_commands.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/size_info_bar.h"

bool IsEquationEmpty(const CQuintalexDoc& document) {
    const ceqn_editor* engine = document.Engine();
    const ceq* root = engine != nullptr ? engine->GetRoot() : nullptr;
    if (root == nullptr || root->firstChild == nullptr) {
        return true;
    }
    return root->firstChild->kind == 1 && root->firstChild->firstChild == nullptr;
}

CMainFrame2::CMainFrame2(CommandRouter& router, CQuintalexDoc* document, View* view)
    : router_(router), document_(document) {
    if (view != nullptr) {
        setCentralWidget(view);
    }
    if (document_ != nullptr) {
        setWindowTitle(document_->GetTitle());
    }
    menus_ = BuildCommandMenus(menuBar(), nullptr, router_, this, true);
    menus_.file->addSeparator();
    menus_.file->addAction(router_.AddAction(CMainFrame::kImportExportOptionsId,
                                             QStringLiteral("Import/Export Options...\tCtrl+Shift+E"), this, true));
    OnCommand(CMainFrame::kImportExportOptionsId, [this] { EditImportExportOptions(this); });
    bars_ = std::make_unique<FrameBars>(*this, docks_, router_, true);
    bars_->Create(DefaultRect());
    commands_ = std::make_unique<FrameCommands>(*this, *this, *bars_, router_, true);
    commands_->AddViewMenuItems(menus_.view);
    // Update equation (the toolbar button): the equation goes to the container and the window stays open.
    OnCommand(FrameCommands::kUpdateEquation, [this] {
        if (IsServerStartup() && document_ != nullptr) {
            document_->OnFileUpdate();
        }
    });
    // The size and colour windows act on this window's document.
    if (CSizeInfoDialogBar* size = bars_->SizeInfo()) {
        size->SetDocumentSource([this] { return document_; });
    }
    if (CColorListDialogBar* colours = bars_->ColourWindow()) {
        colours->SetDocumentSource([this] { return document_; });
    }
    // The status bar and the format boxes of the main window, acting on this window's document.
    boxes_ = std::make_unique<FormatBoxes>(
        *this, router_, *bars_, true, [this] { return document_; }, [this] { return centralWidget(); });
    autosave_.setInterval(CMainFrame::kAutosaveIntervalMs);
    QObject::connect(&autosave_, &QTimer::timeout, this, [this] { CMainFrame::AutosaveTick({document_}); });
    autosave_.start();
    // The placement is restored when the window is first shown.
}

CMainFrame2::~CMainFrame2() = default;

void CMainFrame2::UpdateFormatCombos(ceqn_editor* engine) { boxes_->UpdateFormatCombos(engine); }

void CMainFrame2::SetZoomCombo(uint32_t zoom) { boxes_->SetZoomCombo(zoom); }

void CMainFrame2::ActivateFrame() {
    if (firstActivation_) {
        firstActivation_ = false;
        bars_->RestorePlacement(DefaultRect());
    } else {
        show();
    }
    // The colour window lists this document's colours.
    if (CColorListDialogBar* colours = bars_->ColourWindow()) {
        colours->ShowDocumentColours(nullptr);
    }
}

bool CMainFrame2::OnClose() {
    if (document_ != nullptr && IsServerStartup()) {
        const bool empty = IsEquationEmpty(*document_);
        if (empty) {
            Messages().Show(LoadStringResource(kEmptyEquationMessageId));
        }
        // A changed equation goes to the container, even an empty one.
        if (document_->Engine() != nullptr && document_->Engine()->modified != 0) {
            document_->OnFileUpdate();
        }
    }
    bars_->SavePlacement();
    bars_->SaveBarLayout();
    bars_->SaveDetachedPalettes();
    autosave_.stop();
    // The container keeps an embedded equation; a document of its own is asked about.
    if (document_ != nullptr && !IsServerStartup() && !document_->SaveModified()) {
        autosave_.start();
        return false;
    }
    return true;
}

void CMainFrame2::closeEvent(QCloseEvent* event) {
    if (!closing_ && !OnClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    QMainWindow::closeEvent(event);
}
