// The window of an equation edited for another program: its default place, its bars, its title and its close, its
// Import/Export Options and the format boxes following its document.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QDockWidget>
#include <QToolBar>

#include <memory>

#include "app/app_modes.h"
#include "app/framework/modal_runner.h"
#include "app/framework/dock_host.h"
#include "app/framework/resources.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "app/virtual_keys.h"
#include "editing/ceqn_editor.h"
#include "platform/messages.h"
#include "model/unit.h"
#include "platform/import_export_options.h"
#include "platform/profile.h"
#include "ui/dialogs/import_export_sheet.h"
#include "ui/frames/child_frame.h"
#include "ui/frames/combos/flat_combo_box.h"
#include "ui/frames/combos/format_combo_rules.h"
#include "ui/frames/edit_bar.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe2.h"

namespace {

class EmbeddedFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetServerStartupFlags();
        ReloadAppProfile();
        SetMessageSink(&sink_);
        doc_ = std::make_unique<CQuintalexDoc>();
        view_ = new CQuintalexView(doc_.get());
        frame_ = std::make_unique<CMainFrame2>(router_, doc_.get(), view_);
        ASSERT_TRUE(doc_->OnNewDocument());
        frame_->ActivateFrame();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        frame_.reset();
        doc_.reset();
        QCoreApplication::processEvents();
        SetMessageSink(nullptr);
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& m : sink_.messages) {
            out.push_back(m.text);
        }
        return out;
    }

    ScriptedMessageSink sink_;
    CommandRouter router_{[] { return std::vector<CommandTarget*>{}; }};
    std::unique_ptr<CQuintalexDoc> doc_;
    CQuintalexView* view_ = nullptr;
    std::unique_ptr<CMainFrame2> frame_;
};

TEST_F(EmbeddedFrameTest, OpensAtItsRectangleWithTheBarsAndTheDocumentsTitle) {
    ASSERT_TRUE(IsRunningEmbedded());
    EXPECT_EQ(frame_->frameGeometry(), QRect(10, 10, 790, 590));
    EXPECT_EQ(frame_->centralWidget(), view_);
    doc_->SetTitle(QStringLiteral("Equation in Report"));
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Equation in Report");
    FrameBars& bars = frame_->Bars();
    EXPECT_EQ(frame_->Docks().GetDockEdge(bars.TemplateBar()), DockEdge::Top);
    EXPECT_TRUE(frame_->Docks().IsFloating(bars.ClipsBar()));
    // The embedded run's toolbar ends with "Update equation".
    EXPECT_NE(bars.EditBar()->Button(CEditBar::kUpdateEquationId), nullptr);
    EXPECT_TRUE(frame_->IsAutosaveTimerActive());
    // In-place activation always ends: the equation is edited in this window.
    CInPlaceFrame inPlace;
    EXPECT_FALSE(inPlace.OnCreateControlBars(frame_.get(), view_));
}

TEST_F(EmbeddedFrameTest, ClosingAnEmptyEquationOnlyNoticesIt) {
    ASSERT_TRUE(IsEquationEmpty(*doc_));
    frame_->move(30, 40);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame_->close());
    const std::vector<std::string> shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], LoadStringResource(kEmptyEquationMessageId));
    EXPECT_EQ(shown[0].rfind("This equation is empty.", 0), 0u);
    EXPECT_FALSE(frame_->IsAutosaveTimerActive());
    // The same keys as the main window.
    EXPECT_EQ(AppProfile().GetString("window size", "rect", ""), "0030 0040 0820 0630");
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "CPTemp2", 0), 10240);
}

TEST_F(EmbeddedFrameTest, ClosingATypedEquationAsksNothing) {
    QTest::keyClicks(view_, QStringLiteral("x+1"));
    ASSERT_FALSE(IsEquationEmpty(*doc_));
    ASSERT_NE(doc_->Engine()->modified, 0u);
    EXPECT_TRUE(frame_->close());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(EmbeddedFrameTest, ItsMenusBeginWithUpdateWhoseCtrlSStaysSave) {
    const CommandMenus& menus = frame_->Menus();
    ASSERT_NE(menus.file, nullptr);
    ASSERT_FALSE(menus.file->actions().isEmpty());
    QAction* update = menus.file->actions().front();
    EXPECT_EQ(update->data().toUInt(), 57610u);
    EXPECT_EQ(update->text().toStdString(), "&Update\tCtrl+S");
    EXPECT_EQ(update->statusTip().toStdString(), "Update the container to show any changes");
    EXPECT_EQ(update->toolTip().toStdString(), "Update");
    EXPECT_NE(router_.AcceleratorForKey('S', vk::kModCtrl), 57610u);
    for (QMenu* menu : {menus.edit, menus.view, menus.format, menus.style, menus.size}) {
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->isEmpty());
    }
}

// Import/Export Options is on the File menu with Ctrl+Shift+E, as in the main window: OK copies the sheet's
// folders and switches into the application's options, Cancel changes nothing.
TEST_F(EmbeddedFrameTest, ImportExportOptionsEditsTheApplicationsOptions) {
    QAction* item = nullptr;
    for (QAction* a : frame_->Menus().file->actions()) {
        if (a->data().toUInt() == 32772u) {
            item = a;
        }
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Import/Export Options...\tCtrl+Shift+E");
    EXPECT_EQ(router_.AcceleratorForKey('E', vk::kModCtrl | vk::kModShift), 32772u);

    CQuintalexApp app;
    CImportExportOptions& options = app.ImportExportOptions();
    options.UseDefaultPathConvert = 0;
    options.SetDefaultPathConvert("/before");
    const CommandTarget::Handler* run = frame_->FindCommand(32772);
    ASSERT_NE(run, nullptr);
    for (const bool ok : {false, true}) {
        ScriptedModalRunner runner;
        runner.Queue([ok](QDialog& dialog) {
            auto* sheet = dynamic_cast<CImportExportSheet*>(&dialog);
            if (sheet == nullptr) {
                return static_cast<int>(QDialog::Rejected);
            }
            sheet->UseFolder(CImportExportSheet::kConvert) = 1;
            sheet->FolderText(CImportExportSheet::kConvert) = "/after";
            return static_cast<int>(ok ? QDialog::Accepted : QDialog::Rejected);
        });
        (*run)();
        ASSERT_EQ(runner.shown.size(), 1u);
        EXPECT_EQ(runner.shown[0].title.toStdString(), "Import/Export Options");
        EXPECT_EQ(options.UseDefaultPathConvert, ok ? 1 : 0);
        EXPECT_EQ(options.GetDefaultPathConvert(), ok ? "/after" : "/before");
    }
}

// The format boxes of this window show its document's format record as it stands, picas as a plain number
// with " pc".
TEST_F(EmbeddedFrameTest, FormatBoxesFollowItsDocument) {
    ceqn_editor* engine = doc_->Engine();
    ASSERT_NE(engine, nullptr);
    CEditBar* bar = frame_->Bars().EditBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->SizeBox(), nullptr);
    engine->sizeUnit = cunit::kPica;
    engine->formatStale = 0;
    ceqn_current_format& format = engine->currentFormat;
    format.pointSize = 18.0f;
    format.knownMask |= ceqn_current_format::kKnownPointSize;
    format.fontStyle = 2;
    doc_->UpdateFormatCombos();
    EXPECT_EQ(bar->SizeBox()->currentText().toStdString(), "1.5 pc");
    EXPECT_EQ(bar->StyleBox()->currentIndex(), format_combos::FontStyleItem(2));
    // The record is shown as it is, not worked out again from the caret.
    EXPECT_EQ(engine->currentFormat.pointSize, 18.0f);
    EXPECT_EQ(engine->formatStale, 0);

    // A size the selection does not share shows as none.
    format.knownMask &= ~ceqn_current_format::kKnownPointSize;
    doc_->UpdateFormatCombos();
    EXPECT_TRUE(bar->SizeBox()->currentText().isEmpty());
}

}  // namespace
