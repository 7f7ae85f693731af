// The window of an equation edited for another program: its default place, its bars, its title and its close, its
// Import/Export Options, and the format boxes, the status bar and the colour window following its document and
// acting on it, as in the main window.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QDockWidget>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
#include "support/menu_keys.h"
#include "model/ceq.h"
#include "model/qxf_equation.h"
#include "ui/frames/child_frame.h"
#include "ui/frames/colour/colour_bar.h"
#include "ui/frames/combos/flat_combo_box.h"
#include "ui/frames/combos/font_name_combo.h"
#include "ui/frames/combos/format_combo_rules.h"
#include "ui/frames/edit_bar.h"
#include "ui/frames/format_boxes.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe2.h"

namespace QX_TEST_FILE {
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

    CEditBar* Bar() { return frame_->Bars().EditBar(); }
    ceqn_editor* E() { return doc_->Engine(); }
    std::string ZoomText() { return frame_->Boxes().ZoomBox()->currentText().toStdString(); }
    // Opens a box's list and clicks an entry in it.
    static void Pick(QComboBox* box, int index) {
        box->showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView* view = box->view();
        ASSERT_TRUE(view->isVisible());
        const QModelIndex item = box->model()->index(index, 0);
        view->scrollTo(item);
        view->setCurrentIndex(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(item).center());
        QCoreApplication::processEvents();
    }
    static std::vector<std::string> Texts(const QComboBox* box) {
        std::vector<std::string> out;
        for (int i = 0; i < box->count(); ++i) {
            out.push_back(box->itemText(i).toStdString());
        }
        return out;
    }
    // The format at the caret, worked out afresh.
    const ceqn_current_format& FormatNow() {
        E()->formatStale = 1;
        E()->UpdateCurrentFormat();
        return E()->currentFormat;
    }
    // The point size of each character of the top box.
    std::vector<float> Sizes() {
        std::vector<float> out;
        for (ceq* n = E()->GetRoot()->firstChild; n != nullptr; n = n->next) {
            out.push_back(E()->GetNodeSymbolPointSize(n));
        }
        return out;
    }
    void TypeAndSelectAll(const char* text) {
        QTest::keyClicks(view_, QString::fromLatin1(text));
        doc_->OnEditSelectAll();
        QCoreApplication::processEvents();
    }
    void Activate() {
        frame_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    }

    ScriptedMessageSink sink_;
    // The document's commands first, then the window's, as the running program routes them.
    CommandRouter router_{[this] { return std::vector<CommandTarget*>{doc_.get(), frame_.get()}; }};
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

// The embedded window's menus share no access key either, but for the fixed texts the main window's menus share.
TEST_F(EmbeddedFrameTest, NoTwoItemsOfAMenuShareAnAccessKeyUnlessBothTextsAreFixed) {
    const menukeys::Findings found = menukeys::Check(frame_->menuBar());
    EXPECT_TRUE(found.unexpected.empty()) << ::testing::PrintToString(found.unexpected);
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

// The status bar: the style pane shows the style of the record, the zoom box 32846 lists the zooms and shows the
// document's.
TEST_F(EmbeddedFrameTest, TheStatusBarShowsTheStyleAndTheZoom) {
    QStatusBar* status = frame_->statusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(frame_->rect().contains(status->geometry()));
    QComboBox* zoom = frame_->Boxes().ZoomBox();
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_EQ(zoom->parentWidget(), status);
    EXPECT_EQ(zoom->objectName().toStdString(), "32846");
    EXPECT_EQ(Texts(zoom), (std::vector<std::string>{"100%", "150%", "200%", "300%", "400%", "300%"}));

    ceqn_current_format& format = E()->currentFormat;
    struct Case {
        uint32_t style;
        bool known;
        const char* shown;
    };
    for (const Case& c : {Case{2, true, "Variable"}, Case{0, false, "Multi Styles"}, Case{1, true, "Function"},
                          Case{33, true, "Blackboard Bold"}}) {
        E()->formatStale = 0;
        format.styleIndex = c.style;
        if (c.known) {
            format.knownMask |= ceqn_current_format::kKnownStyle;
        } else {
            format.knownMask &= ~ceqn_current_format::kKnownStyle;
        }
        E()->zoom = 125;
        doc_->UpdateFormatCombos();
        EXPECT_EQ(frame_->Boxes().StylePaneText().toStdString(), std::string("\t") + c.shown);
        // Seen in the pane, whole.
        const auto* pane = status->findChild<QLabel*>();
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->isVisible());
        EXPECT_EQ(pane->text().toStdString(), c.shown);
        EXPECT_LE(pane->fontMetrics().horizontalAdvance(pane->text()), pane->contentsRect().width());
        EXPECT_EQ(ZoomText(), "125%");
        EXPECT_EQ(E()->formatStale, 0);
    }
}

// A zoom from the box, the View menu's commands or Ctrl with the wheel shows in this window's zoom box. Showing a
// zoom the list holds leaves the keyboard where it is; showing any other zoom gives it to the equation.
TEST_F(EmbeddedFrameTest, TheZoomBoxFollowsAndAppliesTheZoomWithItsOwnFocusRule) {
    Activate();
    QComboBox* zoom = frame_->Boxes().ZoomBox();
    HFlatComboBox* size = Bar()->SizeBox();
    size->setFocus();
    ASSERT_TRUE(size->hasFocus());
    frame_->SetZoomCombo(200);
    EXPECT_EQ(ZoomText(), "200%");
    EXPECT_TRUE(size->hasFocus());
    frame_->SetZoomCombo(125);
    EXPECT_EQ(ZoomText(), "125%");
    EXPECT_EQ(zoom->count(), 6);
    EXPECT_TRUE(view_->hasFocus());

    // A pick in the box: the document takes the zoom, and the keys go on into the equation.
    zoom->setFocus();
    Pick(zoom, 4);
    EXPECT_EQ(E()->zoom, 400u);
    EXPECT_EQ(ZoomText(), "400%");
    EXPECT_TRUE(view_->hasFocus());
    doc_->OnZoom150();
    EXPECT_EQ(E()->zoom, 150u);
    EXPECT_EQ(ZoomText(), "150%");

    // Ctrl+Shift with the wheel zooms by 10.
    const QPoint at = view_->viewport()->rect().center();
    QWheelEvent wheel(at, view_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier | Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_->viewport(), &wheel);
    EXPECT_EQ(E()->zoom, 160u);
    EXPECT_EQ(ZoomText(), "160%");
}

// The font, style and size boxes act on this window's document: a pick from the open list, a typed size with
// Enter, and the size list refilled in the document's unit when it opens. The keys then go to the equation.
TEST_F(EmbeddedFrameTest, TheFormatBoxesActOnItsDocument) {
    Activate();
    TypeAndSelectAll("ab");
    ASSERT_NE(E()->hasSelection, 0u);

    Pick(Bar()->StyleBox(), 9);  // Bold
    EXPECT_TRUE(view_->hasFocus());
    EXPECT_EQ(FormatNow().fontStyle & 1u, 1u) << FormatNow().fontStyle;

    doc_->OnEditSelectAll();
    E()->sizeUnit = cunit::kPoint;
    Pick(Bar()->SizeBox(), 7);
    for (float points : Sizes()) {
        EXPECT_FLOAT_EQ(points, 14.0f);
    }
    EXPECT_TRUE(view_->hasFocus());

    // Enter in the size box applies the typed size, once.
    doc_->OnEditSelectAll();
    HFlatComboBox* size = Bar()->SizeBox();
    size->setFocus();
    size->lineEdit()->setText(QStringLiteral("20"));
    const uint32_t steps = E()->actionManager.undoCount;
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    for (float points : Sizes()) {
        EXPECT_FLOAT_EQ(points, 20.0f);
    }
    EXPECT_EQ(E()->actionManager.undoCount, steps + 1);
    EXPECT_TRUE(view_->hasFocus());

    // The list opens in the document's unit.
    for (uint32_t unit : {cunit::kPoint, cunit::kMillimetre, cunit::kPica}) {
        E()->sizeUnit = unit;
        size->showPopup();
        EXPECT_EQ(Texts(size), format_combos::SizeListTexts(unit)) << unit;
        size->hidePopup();
    }

    // A face picked from the font box.
    doc_->OnEditSelectAll();
    HFontComboBox* fonts = Bar()->FontBox();
    ASSERT_GE(fonts->count(), 2);
    const int face = fonts->count() > 2 ? 1 : 0;
    const std::string name = fonts->itemText(face).toStdString();
    ASSERT_GE(name.size(), 3u);
    Pick(fonts, face);
    EXPECT_EQ(std::string(FormatNow().face.c_str()), name);
    EXPECT_TRUE(view_->hasFocus());
}

// The style-set box lists the folder's sets only while it is open, and applies the entry picked to this window's
// document.
TEST_F(EmbeddedFrameTest, TheStyleSetBoxListsTheSetsWhileOpenAndAppliesAPick) {
    std::string folder;
    ASSERT_TRUE(QxfStyleSetsFolder(folder));
    std::filesystem::create_directories(folder);
    std::ofstream(std::filesystem::path(folder) / "Gamma.qxs") << "x";
    std::vector<std::string> read;
    FormatBoxes::SetStyleSetImporter([&read](CQuintalexDoc&, const std::string& path) {
        read.push_back(path);
        return true;
    });
    CStyleSetComboBox* sets = Bar()->StyleSetBox();
    sets->showPopup();
    const std::vector<std::string> listed = Texts(sets);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Gamma"), listed.end());
    sets->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(sets->count(), format_combos::kStyleSetFixed);

    // Factory Setting gives the equation the built-in spacing.
    cunit* margin = E()->GetSpacing(57);
    const float factory = margin->value;
    margin->value = factory + 5.0f;
    Pick(sets, 2);
    EXPECT_FLOAT_EQ(E()->GetSpacing(57)->value, factory);
    // A set file goes to the reader.
    sets->showPopup();
    QCoreApplication::processEvents();
    const int at = sets->findText(QStringLiteral("Gamma"));
    ASSERT_GE(at, 0);
    sets->hidePopup();
    QCoreApplication::processEvents();
    Pick(sets, at);
    EXPECT_EQ(read, (std::vector<std::string>{folder + "Gamma.qxs"}));
    EXPECT_EQ(sets->currentIndex(), 0);
    EXPECT_EQ(sets->count(), format_combos::kStyleSetFixed);
    FormatBoxes::SetStyleSetImporter(nullptr);
    std::filesystem::remove(std::filesystem::path(folder) / "Gamma.qxs");
}

// The colour window is told the colour at the caret and enables its apply button exactly while a selection is
// active.
TEST_F(EmbeddedFrameTest, TheColourWindowFollowsTheCaret) {
    CColorListDialogBar* colours = frame_->Bars().ColourWindow();
    ASSERT_NE(colours, nullptr);
    QPushButton* apply = colours->Button(CColorListDialogBar::kApplyId);
    ASSERT_NE(apply, nullptr);
    TypeAndSelectAll("ab");
    ceqn_current_format& format = E()->currentFormat;
    E()->formatStale = 0;
    format.colourId = 3;
    format.knownMask |= ceqn_current_format::kKnownColor;
    doc_->UpdateFormatCombos();
    EXPECT_EQ(colours->CurrentColourId(), 3);
    EXPECT_TRUE(apply->isEnabled());
    // No selection: the apply button is off; colours that differ show as none.
    E()->DropSelection();
    format.knownMask &= ~ceqn_current_format::kKnownColor;
    doc_->UpdateFormatCombos();
    EXPECT_EQ(colours->CurrentColourId(), -1);
    EXPECT_FALSE(apply->isEnabled());
}

// The colour window lists this window's document's colours, and its Apply colours the selection of that document.
TEST_F(EmbeddedFrameTest, TheColourWindowAppliesToItsDocument) {
    CColorListDialogBar* colours = frame_->Bars().ColourWindow();
    ASSERT_NE(colours, nullptr);
    frame_->Bars().ColorBar()->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(colours->isVisible());
    EXPECT_EQ(colours->DocumentList()->GetTable(), &E()->colors);
    TypeAndSelectAll("ab");
    doc_->UpdateFormatCombos();
    QPushButton* apply = colours->Button(CColorListDialogBar::kApplyId);
    ASSERT_TRUE(apply->isVisible());
    ASSERT_TRUE(apply->isEnabled());
    // A colour of the program's list: Apply copies it into the document and colours the selection with it.
    color_unit_t chosen;
    ASSERT_TRUE(colours->ApplicationList()->GetTable()->GetAt(2, &chosen));
    colours->DocumentList()->ClearSelection();
    colours->ApplicationList()->SelectById(chosen.id);
    QTest::mouseClick(apply, Qt::LeftButton);
    QCoreApplication::processEvents();
    ceq* first = E()->GetRoot()->firstChild;
    ASSERT_NE(first, nullptr);
    color_unit_t applied;
    ASSERT_TRUE(E()->colors.FindById(first->color, &applied));
    EXPECT_STREQ(applied.name, chosen.name);
    for (ceq* n = first; n != nullptr; n = n->next) {
        EXPECT_EQ(n->color, first->color);
    }
    EXPECT_NE(E()->modified, 0u);
}

}  // namespace
}  // namespace QX_TEST_FILE
