// The main window's bars and their remembered layout, on the offscreen screen with scripted floating-frame
// offsets (4, 23): where the bars stand on a first start, what a close writes, and what the next start makes of it.
#include "app_fixture.h"

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/framework/dock_host.h"
#include "app/framework/window_metrics.h"
#include "app/window_placement.h"
#include "ui/frames/edit_bar.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/palettes/detached_palette_table.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/palette_zoom.h"

namespace apptest {
namespace {

class FrameLayoutTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        metrics_.offsetX = 4;
        metrics_.offsetY = 23;
        previous_ = SetWindowMetrics(&metrics_);
    }
    void TearDown() override {
        AppTest::TearDown();
        SetWindowMetrics(previous_);
    }
    FrameBars& Bars() { return Frame()->Bars(); }
    DockHost& Docks() { return Frame()->Docks(); }
    // Closes the window (writing the layout) and ends the editor.
    void CloseAndEnd() {
        ASSERT_TRUE(Frame()->close());
        app_.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The same, and starts the editor again.
    void CloseAndRestart() {
        CloseAndEnd();
        Start();
    }
    int32_t Key(const char* key, int32_t defaultValue = -12345) {
        return AppProfile().GetInt("QXSetting", key, defaultValue);
    }
    void SetKey(const std::string& key, int32_t value) { AppProfile().WriteInt("QXSetting", key, value); }
    static QPoint Corner(const QWidget* window) { return window->frameGeometry().topLeft(); }
    static myrect WorkArea() {
        myrect area;
        GetWorkAreaRect(area);
        return area;
    }

    ScriptedWindowMetrics metrics_;
    WindowMetrics* previous_ = nullptr;
};

TEST_F(FrameLayoutTest, FirstStartWithAnEmptyProfile) {
    Start();
    EXPECT_EQ(Frame()->frameGeometry(), QRect(1, 1, 999, 699));
    EXPECT_FALSE(Frame()->isMaximized());
    // The palette bars docked at the top, each on a row of its own, in order, below the main toolbar.
    QToolBar* rows[] = {Bars().EditBar(), Bars().TemplateBar(), Bars().SymbolBar(), Bars().UserItemBar()};
    for (QToolBar* bar : rows) {
        EXPECT_EQ(Docks().GetDockEdge(bar), DockEdge::Top) << bar->windowTitle().toStdString();
        EXPECT_TRUE(Docks().IsVisible(bar)) << bar->windowTitle().toStdString();
    }
    for (int i = 1; i < 4; ++i) {
        EXPECT_GE(rows[i]->geometry().top(), rows[i - 1]->geometry().bottom()) << i;
    }
    EXPECT_EQ(Bars().TemplateBar()->windowTitle().toStdString(), "Template");
    EXPECT_EQ(Bars().UserItemBar()->windowTitle().toStdString(), "UserItem");
    EXPECT_EQ(Bars().EditBar()->windowTitle().toStdString(), "Main Toolbar");
    // The toolbar's pictures stay out of the menus that share its actions, which show their check marks.
    int pictured = 0;
    for (QAction* action : Bars().EditBar()->actions()) {
        if (!action->icon().isNull()) {
            ++pictured;
            EXPECT_FALSE(action->isIconVisibleInMenu()) << action->text().toStdString();
        }
    }
    EXPECT_GT(pictured, 10);
    // The tab bar exists, hidden.
    EXPECT_FALSE(Docks().IsVisible(Bars().TabBar()));
    // The clips, colour and size windows float, shown, at their places less the offsets.
    const struct {
        QDockWidget* bar;
        QPoint corner;
        const char* title;
    } windows[] = {{Bars().ClipsBar(), QPoint(736, 57), "Clips"},
                   {Bars().ColorBar(), QPoint(596, 247), "Color"},
                   {Bars().SizeBar(), QPoint(666, 57), "Size"}};
    for (const auto& w : windows) {
        EXPECT_TRUE(Docks().IsFloating(w.bar)) << w.title;
        EXPECT_TRUE(Docks().IsVisible(w.bar)) << w.title;
        EXPECT_EQ(Corner(w.bar), w.corner) << w.title;
        EXPECT_EQ(w.bar->windowTitle().toStdString(), w.title);
        // They never dock.
        EXPECT_FALSE(Docks().Dock(w.bar, DockEdge::Top)) << w.title;
    }
    EXPECT_EQ(Bars().ClipsBar()->height(), 550);
    EXPECT_EQ(Bars().ClipsBar()->width(), 165 + 4);
    for (int i = 0; i < kDetachedPaletteCount; ++i) {
        EXPECT_EQ(Bars().DetachedWindow(i), nullptr) << i;
    }
    EXPECT_EQ(app_->DetachedPalettes().DetachedPalettesOpened, 0);
    EXPECT_EQ(app_->DetachedPalettes().DetachedPalettesHidden, 0);
}

TEST_F(FrameLayoutTest, CloseWritesPlacementAndLayout) {
    Start();
    ASSERT_TRUE(Frame()->close());
    EXPECT_EQ(AppProfile().GetString("window size", "rect", ""), "0001 0001 1000 0700");
    EXPECT_EQ(AppProfile().GetInt("window size", "icon", -1), 0);
    EXPECT_EQ(AppProfile().GetInt("window size", "max", -1), 0);
    EXPECT_EQ(Key("CPTemp2"), 10240);
    EXPECT_EQ(Key("CPSybl2"), 10240);
    EXPECT_EQ(Key("CurPos"), 10240);
    EXPECT_EQ(Key("OtherSize"), 0);
    EXPECT_EQ(Key("MShow"), 1);
    EXPECT_EQ(Key("TShow"), 1);
    EXPECT_EQ(Key("TempFloating"), 0);
    EXPECT_EQ(Key("EditFloating"), 0);
    // Positions are the bar windows' corners: inside the floating frame for the floating ones.
    EXPECT_EQ(Key("TLx"), 736 + Bars().ClipsBar()->geometry().left() - Corner(Bars().ClipsBar()).x());
    EXPECT_EQ(Key("rMy2"), 550);
    EXPECT_EQ(Key("Cup"), 0);
    EXPECT_EQ(Key("AlignV"), 0);
}

TEST_F(FrameLayoutTest, DockedEdgeAndFloatingPlaceComeBack) {
    Start();
    ASSERT_TRUE(Docks().Dock(Bars().SymbolBar(), DockEdge::Bottom));
    CloseAndRestart();
    EXPECT_EQ(Key("CPSybl2"), 33280);
    EXPECT_EQ(Docks().GetDockEdge(Bars().SymbolBar()), DockEdge::Bottom);
    EXPECT_EQ(Docks().GetDockEdge(Bars().TemplateBar()), DockEdge::Top);

    // A template bar that floated at (400, 300) comes back with its frame corner less the offsets.
    CloseAndEnd();
    SetKey("TempFloating", 1);
    SetKey("Trx", 400);
    SetKey("Try", 300);
    Start();
    ASSERT_TRUE(Docks().IsFloating(Bars().TemplateBar()));
    EXPECT_EQ(Corner(Bars().TemplateBar()), QPoint(396, 277));
    // Floating, it writes no edge: the last one stays.
    SetKey("CPTemp2", 33280);
    ASSERT_TRUE(Frame()->close());
    EXPECT_EQ(Key("TempFloating"), 1);
    EXPECT_EQ(Key("CPTemp2"), 33280);
    EXPECT_EQ(Key("Trx"), Docks().WindowRect(Bars().TemplateBar()).left());
}

TEST_F(FrameLayoutTest, DetachedPalettesAreRestoredInsideTheWorkArea) {
    SetKey("GreekA", 1);
    SetKey("GreekA x", -2000);
    SetKey("GreekA y", 200);
    Start();
    CFloatDialogBar* greek = Bars().DetachedWindow(11);
    ASSERT_NE(greek, nullptr);
    EXPECT_TRUE(Docks().IsFloating(greek));
    EXPECT_TRUE(Docks().IsVisible(greek));
    EXPECT_EQ(Corner(greek), QPoint(WorkArea().left, 177));
    EXPECT_EQ(greek->Content()->Kind(), 1u);
    EXPECT_EQ(greek->Content()->Group(), 0u);
    EXPECT_EQ(app_->DetachedPalettes().DetachedPalettesOpened, 1);
    // The window is as large as its picture.
    const BarExtent image = greek->Content()->GetImageSize();
    EXPECT_GT(image.cx, 0);
    EXPECT_EQ(greek->Content()->size(), QSize(image.cx, image.cy));
    EXPECT_EQ(Bars().DetachedWindow(12), nullptr);
}

TEST_F(FrameLayoutTest, HiddenDetachedPalettesAreRecordedOpenAndReappear) {
    Start();
    ASSERT_TRUE(Bars().FloatPalette(11, QPoint(300, 200)));
    ASSERT_TRUE(Bars().ShowDetachedPalette(0, 3, QPoint(320, 260)));  // the accent group's window
    ASSERT_NE(Bars().DetachedWindow(32), nullptr);
    EXPECT_FALSE(Bars().ShowDetachedPalette(0, 18, QPoint(0, 0)));
    Bars().HideDetachedPalettes();
    EXPECT_FALSE(Docks().IsVisible(Bars().DetachedWindow(11)));
    app_->DetachedPalettes().DetachedPalettesHidden = 1;
    const QRect saved = Docks().WindowRect(Bars().DetachedWindow(11));
    CloseAndRestart();
    EXPECT_EQ(Key("GreekA"), 1);
    EXPECT_EQ(Key("GreekA x"), saved.left());
    EXPECT_EQ(Key("Accent"), 1);
    EXPECT_EQ(Key("Cup"), 0);
    ASSERT_NE(Bars().DetachedWindow(11), nullptr);
    EXPECT_TRUE(Docks().IsVisible(Bars().DetachedWindow(11)));
    EXPECT_EQ(Corner(Bars().DetachedWindow(11)), QPoint(saved.left() - 4, saved.top() - 23));
    // Shown again after hiding, and a palette hidden while the flag is off is recorded closed.
    Bars().HideDetachedPalettes();
    Bars().ShowDetachedPalettes();
    EXPECT_TRUE(Docks().IsVisible(Bars().DetachedWindow(11)));
    Docks().Show(Bars().DetachedWindow(32), false);
    ASSERT_TRUE(Frame()->close());
    EXPECT_EQ(Key("GreekA"), 1);
    EXPECT_EQ(Key("Accent"), 0);
}

TEST_F(FrameLayoutTest, ZoomChangeReopensDetachedPalettesWithTheirNewPictureInPlace) {
    Start();
    ASSERT_TRUE(Bars().FloatPalette(19, QPoint(300, 200)));  // the fraction group
    const QPoint corner = Corner(Bars().DetachedWindow(19));
    const int32_t before = Bars().DetachedWindow(19)->Content()->PictureId();
    ScopedPaletteZoom zoom(0, 2);
    Bars().ReopenDetachedPalettes();
    CFloatDialogBar* again = Bars().DetachedWindow(19);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Content()->PictureId(), DetachedPalettePicture(19, 1, 2));
    EXPECT_NE(again->Content()->PictureId(), before);
    EXPECT_EQ(Corner(again), corner);
    EXPECT_TRUE(Docks().IsVisible(again));
    // A hidden one is left alone.
    Docks().Show(again, false);
    ScopedPaletteZoom back(0, 0);
    Bars().ReopenDetachedPalettes();
    EXPECT_EQ(Bars().DetachedWindow(19), again);
}

TEST_F(FrameLayoutTest, MovingAPaletteBarClosesTheDropDowns) {
    Start();
    int refreshed = 0;
    Frame()->SetPaletteHook(CMainFrame::kRefreshTemplateHover, [&refreshed] { ++refreshed; });
    Bars().TemplatePaletteBar()->resize(500, 60);
    EXPECT_GT(refreshed, 0);
    Frame()->SetPaletteHook(CMainFrame::kRefreshTemplateHover, nullptr);
}

TEST_F(FrameLayoutTest, ClipsWindowSizeIsBoundedBothWays) {
    Start();
    Bars().ClipsBar()->resize(100, 300);
    QCoreApplication::processEvents();
    ASSERT_EQ(Bars().ClipsBar()->width(), 100);
    CloseAndRestart();
    EXPECT_EQ(Key("rMx2"), 160);
    EXPECT_EQ(Key("rMy2"), 300);
    EXPECT_EQ(Bars().ClipsBar()->width(), 165 + 4);
    EXPECT_EQ(Bars().ClipsBar()->height(), 300);
    // A stored size larger than the desktop is held to it.
    SetKey("rMx2", 100000);
    SetKey("rMy2", 100000);
    app_.reset();
    QCoreApplication::processEvents();
    Start();
    const QRect desktop = Frame()->screen()->virtualGeometry();
    EXPECT_LE(Bars().ClipsBar()->width(), desktop.width());
    EXPECT_LE(Bars().ClipsBar()->height(), desktop.height());
}

// The user's sizing of the clips window (the frame is 4 wide): a new width takes whole columns of cards, 115 a
// column and 49 besides; a change of height alone stays as it is; a width below 95 keeps the columns it had.
TEST_F(FrameLayoutTest, ClipsWindowWidthSnapsToWholeColumnsWhenTheUserSizesIt) {
    Start();
    struct {
        QSize before;
        QSize now;
        QSize taken;
    } const cases[] = {
        {QSize(169, 550), QSize(300, 550), QSize(115 * 2 + 49 + 4, 550)},
        {QSize(283, 550), QSize(283, 400), QSize(283, 400)},
        {QSize(283, 400), QSize(520, 400), QSize(115 * 4 + 49 + 4, 400)},
        {QSize(513, 400), QSize(80, 400), QSize(513, 400)},
        {QSize(513, 400), QSize(170, 400), QSize(115 + 49 + 4, 400)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bars().SnapClipsWindow(c.before, c.now), c.taken) << c.now.width() << "x" << c.now.height();
    }
}

TEST_F(FrameLayoutTest, MaximizedWindowComesBackMaximizedAndRestoresItsRectangle) {
    Start();
    Frame()->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Frame()->isMaximized());
    CloseAndRestart();
    EXPECT_EQ(AppProfile().GetInt("window size", "max", -1), 1);
    EXPECT_EQ(AppProfile().GetString("window size", "rect", ""), "0001 0001 1000 0700");
    EXPECT_TRUE(Frame()->isMaximized());
    Frame()->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame()->frameGeometry(), QRect(1, 1, 999, 699));
}

TEST_F(FrameLayoutTest, MinimizedFromMaximizedIsWrittenAndRestoredSo) {
    AppProfile().WriteString("window size", "rect", "0050 0060 0650 0560");
    AppProfile().WriteInt("window size", "icon", 1);
    AppProfile().WriteInt("window size", "max", 1);
    Start();
    EXPECT_TRUE(Frame()->isMinimized());
    EXPECT_TRUE((Frame()->windowState() & Qt::WindowMaximized) != 0);
    CloseAndEnd();
    EXPECT_EQ(AppProfile().GetInt("window size", "icon", -1), 1);
    EXPECT_EQ(AppProfile().GetInt("window size", "max", -1), 1);
    EXPECT_EQ(AppProfile().GetString("window size", "rect", ""), "0050 0060 0650 0560");
    // Minimized from the normal state.
    AppProfile().WriteInt("window size", "max", 0);
    Start();
    EXPECT_TRUE(Frame()->isMinimized());
    EXPECT_FALSE((Frame()->windowState() & Qt::WindowMaximized) != 0);
    Frame()->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame()->frameGeometry(), QRect(50, 60, 600, 500));
}

TEST_F(FrameLayoutTest, UnusableStoredValuesGiveTheDefaults) {
    for (const char* rect : {"12 34", "-9000 -9000 -8000 -8500", "500 500 400 600", "10 10 x 400", ""}) {
        AppProfile().WriteString("window size", "rect", rect);
        SetKey("CPSybl2", 777);
        Start();
        EXPECT_EQ(Frame()->frameGeometry(), QRect(1, 1, 999, 699)) << rect;
        EXPECT_EQ(Docks().GetDockEdge(Bars().SymbolBar()), DockEdge::Top) << rect;
        app_.reset();
        QCoreApplication::processEvents();
    }
    // A rectangle partly on the desktop stays as stored.
    AppProfile().WriteString("window size", "rect", "600 20 1000 420");
    Start();
    EXPECT_EQ(Frame()->frameGeometry(), QRect(600, 20, 400, 400));
}

TEST_F(FrameLayoutTest, CancelledCloseKeepsDocumentsButWritesTheLayout) {
    Start();
    Keys("x+1");
    ASSERT_TRUE(Doc()->IsModified());
    CQuintalexDoc* doc = Doc();
    const std::string before = QxfOf(doc);
    Frame()->move(40, 50);
    QCoreApplication::processEvents();
    sink_.QueueAnswer(kMessageCancel);
    EXPECT_FALSE(Frame()->close());
    EXPECT_EQ(Doc(), doc);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(QxfOf(doc), before);
    EXPECT_EQ(AppProfile().GetString("window size", "rect", ""), "0040 0050 1039 0749");
    EXPECT_EQ(Key("CPTemp2"), 10240);
    EXPECT_TRUE(Frame()->IsAutosaveTimerActive());
}

TEST_F(FrameLayoutTest, OpenButtonRunsOpenAndItsArrowListsRecentFiles) {
    Start();
    app_->AddToRecentFileList(QPath("first.qxf"));
    app_->AddToRecentFileList(QPath("second.qxf"));
    QToolButton* open = Bars().EditBar()->OpenButton();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->popupMode(), QToolButton::MenuButtonPopup);
    QMenu* menu = Bars().EditBar()->RecentMenu();
    QPoint shownAt(-1, -1);
    std::vector<std::string> texts;
    QTimer::singleShot(0, menu, [&] {
        shownAt = menu->pos();
        for (QAction* a : menu->actions()) {
            if (a->isEnabled()) {
                texts.push_back(a->text().toStdString());
            }
        }
        menu->close();
    });
    open->showMenu();
    EXPECT_EQ(shownAt, open->mapToGlobal(QPoint(0, open->height())));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "&1 second.qxf");
    // The button itself runs File Open.
    int prompts = 0;
    CQuintalexApp::SetOpenPrompt([&prompts] {
        ++prompts;
        return QString();
    });
    QTest::mouseClick(open, Qt::LeftButton, Qt::NoModifier, QPoint(4, open->height() / 2));
    EXPECT_EQ(prompts, 1);
    // Buttons without a handler stay disabled; those with one are enabled.
    app_->Router().UpdateActions();
    EXPECT_FALSE(Bars().EditBar()->Button(32968)->isEnabled());
    EXPECT_TRUE(Bars().EditBar()->Button(57643) != nullptr);
    EXPECT_EQ(Bars().EditBar()->Button(CEditBar::kUpdateEquationId), nullptr);
}

TEST_F(FrameLayoutTest, ModifiedChildWindowAsksOnce) {
    Start();
    Keys("a");
    QMdiSubWindow* child = Frame()->MdiArea()->currentSubWindow();
    ASSERT_NE(child, nullptr);
    // Cancel keeps the window and the modified state.
    sink_.QueueAnswer(kMessageCancel);
    EXPECT_FALSE(child->close());
    EXPECT_EQ(TakeMessages().size(), 1u);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_NE(Doc()->Engine()->modified, 0);
    // No closes it without a second question.
    sink_.QueueAnswer(kMessageNo);
    EXPECT_TRUE(child->close());
    QCoreApplication::processEvents();
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(Frame()->MdiArea()->subWindowList().size(), 0);
}

}  // namespace
}  // namespace apptest
