// The main window's bars and their remembered layout, on the offscreen screen with scripted floating-frame
// offsets (4, 23): where the bars stand on a first start, what a close writes, and what the next start makes of it.
#include "app_fixture.h"

#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "app/framework/dock_host.h"
#include "app/framework/window_metrics.h"
#include "app/window_placement.h"
#include "ui/frames/child_frame.h"
#include "ui/frames/edit_bar.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/frame_commands.h"
#include "ui/frames/palettes/detached_palette_table.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/palette_zoom.h"

namespace apptest {
namespace QX_TEST_FILE {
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

    // The clips, colour and size windows where a first start and Reset Loc put them: on the screen, clear of each
    // other, clear of the frame when `besideFrame`, and the frame's own windows.
    void ExpectFloatingWindowsApart(bool besideFrame) {
        const QRect clips = Bars().ClipsBar()->frameGeometry();
        const QRect colour = Bars().ColorBar()->frameGeometry();
        const QRect size = Bars().SizeBar()->frameGeometry();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = Frame()->frameGeometry();
        for (const QRect& r : {clips, colour, size}) {
            EXPECT_TRUE(screen.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            if (besideFrame) {
                EXPECT_FALSE(r.intersects(frame)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            }
        }
        EXPECT_FALSE(clips.intersects(colour));
        EXPECT_FALSE(clips.intersects(size));
        EXPECT_FALSE(colour.intersects(size));
        for (QWidget* w : {static_cast<QWidget*>(Bars().ClipsBar()), static_cast<QWidget*>(Bars().ColorBar()),
                           static_cast<QWidget*>(Bars().SizeBar())}) {
            ASSERT_NE(w->windowHandle(), nullptr);
            EXPECT_EQ(w->windowHandle()->transientParent(), Frame()->windowHandle()) << w->windowTitle().toStdString();
        }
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
    // The clips, colour and size windows float, shown, above the frame (its own windows), clear of each other;
    // the frame takes the whole screen here, so they stand over it (FloatingWindowsStandBesideTheFrame).
    ExpectFloatingWindowsApart(false);
    const struct {
        QDockWidget* bar;
        const char* title;
    } windows[] = {{Bars().ClipsBar(), "Clips"}, {Bars().ColorBar(), "Color"}, {Bars().SizeBar(), "Size"}};
    for (const auto& w : windows) {
        EXPECT_TRUE(Docks().IsFloating(w.bar)) << w.title;
        EXPECT_TRUE(Docks().IsVisible(w.bar)) << w.title;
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
    EXPECT_EQ(Key("TLx"), Bars().ClipsBar()->geometry().left());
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
    for (const char* rect : {"12 34", "500 500 400 600", "10 10 x 400", ""}) {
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

TEST_F(FrameLayoutTest, StartExitStartKeepsTheFramesPlaceAndSize) {
    // Stored rectangles and where the frame first opens: as stored while its corner lies on the screen;
    // otherwise moved whole onto the screen (a monitor that is gone, a title bar above the screen), no larger
    // than the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.topLeft(), QPoint(0, 0));
    ASSERT_GE(screen.width(), 800);
    ASSERT_GE(screen.height(), 600);
    const struct {
        const char* stored;
        QRect opened;
    } cases[] = {
        {nullptr, QRect(1, 1, 999, 699)},
        {"0020 0040 0700 0500", QRect(20, 40, 680, 460)},
        {"0600 0020 1000 0420", QRect(600, 20, 400, 400)},
        {"-3000 -3000 800 600", QRect(0, 0, screen.width(), screen.height())},
        {"-9000 -9000 -8000 -8500", QRect(0, 0, std::min(1000, screen.width()), 500)},
        {"0000 -019 0500 0400", QRect(0, 0, 500, 419)},
        {"5000 100 5400 500", QRect(screen.width() - 400, 100, 400, 400)},
    };
    for (const auto& c : cases) {
        const std::string label = c.stored != nullptr ? c.stored : "(none)";
        if (c.stored != nullptr) {
            AppProfile().WriteString("window size", "rect", c.stored);
        }
        Start();
        EXPECT_EQ(Frame()->frameGeometry(), c.opened) << label;
        std::string written;
        for (int run = 0; run < 5; ++run) {
            CloseAndRestart();
            EXPECT_EQ(Frame()->frameGeometry(), c.opened) << label << " run " << run;
            const std::string now = AppProfile().GetString("window size", "rect", "");
            if (run > 0) {
                EXPECT_EQ(now, written) << label << " run " << run;
            }
            written = now;
        }
        const QRect& r = c.opened;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%04d %04d %04d %04d", r.left(), r.top(), r.left() + r.width(),
                      r.top() + r.height());
        EXPECT_EQ(written, expected) << label;
        CloseAndEnd();
        AppProfile().WriteString("window size", "rect", "");
    }
}

// The floating windows the user never placed stand beside the frame where it opens, wherever it was left, and
// Reset Loc puts them beside the frame as it stands.
TEST_F(FrameLayoutTest, FloatingWindowsStandBesideTheFrame) {
    // Room beside the frame on the offscreen screen (800 x 800): on its right, on its left and below it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen, QRect(0, 0, 800, 800));
    for (const char* stored : {"0000 0000 0450 0400", "0350 0000 0800 0450"}) {
        AppProfile().WriteString("window size", "rect", stored);
        Start();
        ExpectFloatingWindowsApart(true);
        // Moved over the frame and onto one another; Reset Loc after the frame moved.
        for (QDockWidget* w : {Bars().ClipsBar(), Bars().ColorBar(), Bars().SizeBar()}) {
            Docks().Float(w, Frame()->frameGeometry().center());
        }
        Frame()->move(Frame()->x() == 0 ? 350 : 0, Frame()->y());
        app_->Router().Execute(FrameCommands::kResetLocations);
        ExpectFloatingWindowsApart(true);
        CloseAndEnd();
        // Never placed by the user again for the next case.
        for (const char* key : {"TLx", "TLy", "CLx", "CLy", "SzBx", "SzBy"}) {
            AppProfile().DeleteKey("QXSetting", key);
        }
    }
}

// Where a first start puts the floating windows is where the next starts put them back.
TEST_F(FrameLayoutTest, FloatingWindowsPlacedOnAFirstStartKeepTheirPlaces) {
    AppProfile().WriteString("window size", "rect", "0000 0000 0450 0400");
    Start();
    const std::array<QDockWidget*, 3> windows = {Bars().ClipsBar(), Bars().ColorBar(), Bars().SizeBar()};
    // The floating frame's widths as this platform draws them.
    metrics_.offsetX = windows[0]->geometry().x() - windows[0]->frameGeometry().x();
    metrics_.offsetY = windows[0]->geometry().y() - windows[0]->frameGeometry().y();
    std::array<QPoint, 3> first{};
    for (size_t i = 0; i < windows.size(); ++i) {
        first[i] = windows[i]->frameGeometry().topLeft();
    }
    for (int run = 0; run < 3; ++run) {
        CloseAndRestart();
        const std::array<QDockWidget*, 3> now = {Bars().ClipsBar(), Bars().ColorBar(), Bars().SizeBar()};
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i]->frameGeometry().topLeft(), first[i]) << "run " << run << " window " << i;
        }
    }
}

TEST(FloatingWindowPlaceRule, BesideTheFrameThenBelowItThenOverItAndNeverOnOneAnother) {
    const QRect area(0, 0, 1280, 1024);
    const std::vector<QSize> sizes = {QSize(180, 580), QSize(200, 300), QSize(150, 120)};
    const struct {
        const char* label;
        QRect frame;
        std::vector<QRect> taken;
        std::vector<QPoint> places;
    } cases[] = {
        // A column from the area's top right corner beside the frame.
        {"right", QRect(1, 1, 999, 699), {}, {QPoint(1100, 0), QPoint(1080, 584), QPoint(1130, 888)}},
        // No room beside it for the first: over the frame at the bottom right; the second below the frame in a
        // row along the area's bottom edge; the third beside the frame.
        {"below", QRect(0, 0, 1100, 700), {}, {QPoint(1100, 444), QPoint(896, 724), QPoint(1130, 0)}},
        // The frame on the right: beside it on the left, from the area's left edge.
        {"left", QRect(600, 0, 680, 1024), {}, {QPoint(0, 0), QPoint(0, 584), QPoint(0, 888)}},
        // A maximized frame: over it in a row from the bottom right corner.
        {"over", area, {}, {QPoint(1100, 444), QPoint(896, 724), QPoint(742, 904)}},
        // A window left where the user put it keeps its room.
        {"taken", QRect(1, 1, 999, 699), {QRect(1050, 0, 230, 400)}, {QPoint(1100, 404), QPoint(896, 724),
                                                                      QPoint(742, 904)}},
    };
    for (const auto& c : cases) {
        const std::vector<QPoint> places = PlaceBesideFrame(area, c.frame, c.taken, sizes, 4);
        ASSERT_EQ(places.size(), sizes.size()) << c.label;
        std::vector<QRect> rects = c.taken;
        for (size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(places[i], c.places[i]) << c.label << " " << i;
            const QRect r(places[i], sizes[i]);
            EXPECT_TRUE(area.contains(r)) << c.label << " " << i;
            for (const QRect& other : rects) {
                EXPECT_FALSE(r.intersects(other)) << c.label << " " << i;
            }
            rects.push_back(r);
        }
    }
    // Larger than the area: the area's size at its corner; no room left: the top right corner.
    EXPECT_EQ(PlaceBesideFrame(area, QRect(), {}, {QSize(5000, 5000)}, 4), std::vector<QPoint>{QPoint(0, 0)});
    EXPECT_EQ(PlaceBesideFrame(area, QRect(), {area}, {QSize(100, 100)}, 4), std::vector<QPoint>{QPoint(1180, 0)});
}

// New and opened equation windows take most of the main window's work area, or the whole equation when larger.
TEST_F(FrameLayoutTest, EquationWindowsTakeMostOfTheWorkArea) {
    AppProfile().WriteString("window size", "rect", "0000 0000 0800 0600");
    Start();
    QMdiArea* area = Frame()->MdiArea();
    const QSize room = area->viewport()->size();
    auto expectUseful = [&](const char* label) {
        QMdiSubWindow* child = area->activeSubWindow();
        ASSERT_NE(child, nullptr) << label;
        EXPECT_GE(child->width(), room.width() * 9 / 10) << label;
        EXPECT_GE(child->height(), room.height() * 9 / 10) << label;
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(child->geometry())) << label;
    };
    expectUseful("first");
    app_->Router().Execute(57600);
    expectUseful("new");
    // The rule: nine tenths of the area each way, the equation's size when larger, never more than the area.
    EXPECT_EQ(EquationWindowSize(QSize(1000, 600), QSize(100, 80)), QSize(900, 540));
    EXPECT_EQ(EquationWindowSize(QSize(1000, 600), QSize(950, 80)), QSize(950, 540));
    EXPECT_EQ(EquationWindowSize(QSize(1000, 600), QSize(5000, 4000)), QSize(1000, 600));
}

TEST(FramePlacementRule, KeepsTheCornerOnAScreenAndMovesLostWindowsToTheNearest) {
    const std::vector<QRect> two = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
    // On a screen, even reaching past it: kept.
    EXPECT_EQ(KeepOnScreens(QRect(1500, 900, 400, 400), two), QRect(1500, 900, 400, 400));
    EXPECT_EQ(KeepOnScreens(QRect(2000, 100, 400, 400), two), QRect(2000, 100, 400, 400));
    // The second monitor unplugged: onto the first, whole.
    EXPECT_EQ(KeepOnScreens(QRect(2000, 100, 400, 400), {two[0]}), QRect(1200, 100, 400, 400));
    // Left of both: the nearest is the first; larger than it: shrunk.
    EXPECT_EQ(KeepOnScreens(QRect(-5000, 50, 2000, 300), two), QRect(0, 50, 1600, 300));
    // Below the second: that one shows none, but is nearest.
    EXPECT_EQ(KeepOnScreens(QRect(2000, 1500, 300, 200), two), QRect(2000, 824, 300, 200));
    // A corner above the screens but most of the window on the first: moved down onto it.
    EXPECT_EQ(KeepOnScreens(QRect(10, -30, 400, 300), two), QRect(10, 0, 400, 300));
    // No screen known: unchanged.
    EXPECT_EQ(KeepOnScreens(QRect(-10, -10, 5, 5), {}), QRect(-10, -10, 5, 5));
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
}  // namespace QX_TEST_FILE
}  // namespace apptest
