// Bars around a main window: docking edges and their stored values, floating by screen point, and a floating
// bar's place surviving save and restore.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QTest>
#include <QToolBar>

#include <algorithm>

#include "app/framework/doc_view.h"
#include "app/framework/dock_host.h"
#include "app/framework/window_metrics.h"

namespace QX_TEST_FILE {
namespace {

// Drives the docking host of an MdiFrame through real Qt windows, together with the window metrics
// that floating depends on. The fixture puts a toolbar at the bottom, a dock window at the top and
// an always-floating window into one frame, then shows it. Fixture tests move these bars through
// Docks() and read back edge, visibility and geometry, processing events first where a move or
// layout may still be pending. Metrics() is shared by the whole program, so the test that swaps in
// scripted measures puts the former ones back at its end.
class DockHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame_.resize(800, 600);
        toolBar_ = new QToolBar(QStringLiteral("Format"));
        toolBar_->addAction(QStringLiteral("B"));
        dock_ = new QDockWidget(QStringLiteral("Symbols"));
        dock_->setWidget(new QLabel(QStringLiteral("palette")));
        floater_ = new QDockWidget(QStringLiteral("Clips"));
        floater_->setWidget(new QLabel(QStringLiteral("clips")));
        Docks().AddToolBar(toolBar_, DockEdge::Bottom, true);
        Docks().AddDockWindow(dock_, DockEdge::Top);
        // For a dock window the last argument means always floating: the bar starts hidden and
        // later refuses Dock().
        Docks().AddDockWindow(floater_, DockEdge::Floating, true);
        frame_.show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test reads geometry from
        // a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
    }
    DockHost& Docks() { return frame_.Docks(); }
    // Floating and Top give the same stored value, 10240, so this cannot tell a floating bar from
    // one at the top. Tests that care about floating call GetDockEdge() or IsFloating() instead.
    uint32_t Style(QWidget* bar) { return DockHost::EdgeToStyle(Docks().GetDockEdge(bar)); }

    // gtest builds a new fixture for each test, so a bar moved in one test is back in its starting
    // place for the next.
    MdiFrame frame_;
    QToolBar* toolBar_ = nullptr;
    QDockWidget* dock_ = nullptr;
    QDockWidget* floater_ = nullptr;
};

TEST_F(DockHostTest, ToolbarEdgesReadAsStoredValues) {
    EXPECT_EQ(Style(toolBar_), 33280u);
    EXPECT_EQ(frame_.toolBarArea(toolBar_), Qt::BottomToolBarArea);
    ASSERT_TRUE(Docks().Dock(toolBar_, DockEdge::Top));
    EXPECT_EQ(Style(toolBar_), 10240u);
    EXPECT_EQ(frame_.toolBarArea(toolBar_), Qt::TopToolBarArea);
    // A bar on a row of its own: a bar docked later along the same edge goes on the next row.
    auto* other = new QToolBar(QStringLiteral("Other"));
    other->addAction(QStringLiteral("I"));
    Docks().AddToolBar(other, DockEdge::Top);
    // Toolbar layout may wait for the event loop, and until it has run the geometry compared below
    // can still be the old one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Docks().IsVisible(other));
    // QRect::bottom() is top + height - 1, so a bar directly below satisfies this too: a first row
    // from 0 with height 30 has bottom 29, and the next starts at 30.
    EXPECT_GE(other->geometry().top(), toolBar_->geometry().bottom());
    EXPECT_FALSE(Docks().Dock(toolBar_, DockEdge::Left));  // toolbars dock along the top and bottom only
    // The refused call left the bar on the edge it had.
    EXPECT_EQ(Docks().GetDockEdge(toolBar_), DockEdge::Top);
    // A toolbar floats in a window of its own at the point, and docks again on its row.
    ASSERT_TRUE(Docks().Float(toolBar_, QPoint(110, 120)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Docks().IsFloating(toolBar_));
    EXPECT_EQ(Docks().GetDockEdge(toolBar_), DockEdge::Floating);
    EXPECT_TRUE(Docks().IsVisible(toolBar_));
    // The point given to Float() is the corner of the outer frame, title bar included, not of the
    // contents.
    EXPECT_EQ(toolBar_->frameGeometry().topLeft(), QPoint(110, 120));
    ASSERT_TRUE(Docks().Dock(toolBar_, DockEdge::Bottom));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Docks().IsFloating(toolBar_));
    EXPECT_EQ(Docks().GetDockEdge(toolBar_), DockEdge::Bottom);
    EXPECT_TRUE(Docks().IsVisible(toolBar_));
}

TEST(DockHostStyles, StoredValuesToEdges) {
    // Of these values 33280 alone selects Bottom. Unknown ones, 0 and the largest value included,
    // fall back to Top, so a damaged setting still yields a usable edge.
    const struct {
        uint32_t style;
        DockEdge edge;
    } cases[] = {{10240, DockEdge::Top}, {33280, DockEdge::Bottom}, {777, DockEdge::Top},
                 {0, DockEdge::Top},     {5120, DockEdge::Top},     {0xFFFFFFFFu, DockEdge::Top}};
    for (const auto& c : cases) {
        EXPECT_EQ(DockHost::StyleToEdge(c.style), c.edge) << c.style;
    }
    EXPECT_EQ(DockHost::EdgeToStyle(DockEdge::Top), 10240u);
    EXPECT_EQ(DockHost::EdgeToStyle(DockEdge::Bottom), 33280u);
    // Floating has no stored value of its own. It is written as Top, so Floating to 10240 and back
    // gives Top, and the floating state has to be kept some other way.
    EXPECT_EQ(DockHost::EdgeToStyle(DockEdge::Floating), 10240u);
}

TEST_F(DockHostTest, ShowHideAndVisibility) {
    EXPECT_TRUE(Docks().IsVisible(toolBar_));
    EXPECT_TRUE(Docks().IsVisible(dock_));
    EXPECT_FALSE(Docks().IsVisible(floater_));  // always-floating windows start hidden
    Docks().Show(toolBar_, false);
    EXPECT_FALSE(Docks().IsVisible(toolBar_));
    Docks().Show(toolBar_, true);
    EXPECT_TRUE(Docks().IsVisible(toolBar_));
    Docks().Show(floater_, true);
    EXPECT_TRUE(Docks().IsVisible(floater_));
    EXPECT_TRUE(Docks().IsFloating(floater_));
    // A docked bar stays shown while its window is hidden.
    frame_.hide();
    // QWidget::isVisible() would be false here, because a child of a hidden window is not visible.
    // The host has to answer from the bar's own shown state.
    EXPECT_TRUE(Docks().IsVisible(toolBar_));
    // A widget that was never added to the host gets a plain false from both calls.
    QWidget stranger;
    EXPECT_FALSE(Docks().IsVisible(&stranger));
    EXPECT_FALSE(Docks().Dock(&stranger, DockEdge::Top));
}

TEST_F(DockHostTest, FloatedBarComesBackToItsPlaceAfterSaveAndRestore) {
    ASSERT_TRUE(Docks().Float(dock_, QPoint(400, 300)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Docks().IsFloating(dock_));
    EXPECT_EQ(Docks().GetDockEdge(dock_), DockEdge::Floating);
    EXPECT_EQ(dock_->frameGeometry().topLeft(), QPoint(400, 300));
    const QRect saved = Docks().WindowRect(dock_);
    // WindowRect() gives the contents without the frame, while Float() takes the frame corner.
    // With a frame 4 wide at the left and 23 high at the top, floating at (400, 300) saves (404,
    // 323).
    EXPECT_EQ(saved.topLeft(), QPoint(400, 300) + (dock_->geometry().topLeft() - dock_->frameGeometry().topLeft()));

    // The bar is docked in between, then restored from the saved corner less the floating-frame offsets.
    ASSERT_TRUE(Docks().Dock(dock_, DockEdge::Left));
    EXPECT_FALSE(Docks().IsFloating(dock_));
    EXPECT_EQ(Docks().GetDockEdge(dock_), DockEdge::Left);
    // Turns the saved contents corner back into a frame corner: (404, 323) less offsets of (4, 23)
    // is (400, 300), the point first floated to.
    const QPoint restoreAt(saved.left() - Metrics().FloatingOffsetX(), saved.top() - Metrics().FloatingOffsetY());
    ASSERT_TRUE(Docks().Float(dock_, restoreAt));
    QCoreApplication::processEvents();
    EXPECT_EQ(Docks().WindowRect(dock_).topLeft(), saved.topLeft());
    // Repeated save and restore does not drift.
    for (int i = 0; i < 3; ++i) {
        const QRect again = Docks().WindowRect(dock_);
        // An offset left out here would add up: with (4, 23), three rounds would move the bar by
        // (12, 69). Hence the check against the first saved corner, not the previous round's.
        Docks().Float(dock_, again.topLeft() - QPoint(Metrics().FloatingOffsetX(), Metrics().FloatingOffsetY()));
        QCoreApplication::processEvents();
        EXPECT_EQ(Docks().WindowRect(dock_).topLeft(), saved.topLeft());
    }
}

TEST_F(DockHostTest, AlwaysFloatingWindowNeverDocks) {
    ASSERT_TRUE(Docks().Float(floater_, QPoint(50, 60)));
    EXPECT_FALSE(Docks().Dock(floater_, DockEdge::Top));
    EXPECT_TRUE(Docks().IsFloating(floater_));
    // Qt is told as well: with no allowed areas, dragging the window by mouse cannot dock it
    // either.
    EXPECT_EQ(floater_->allowedAreas(), Qt::NoDockWidgetArea);
    EXPECT_EQ(floater_->frameGeometry().topLeft(), QPoint(50, 60));
}

TEST(WindowMetrics, ScriptedMeasuresReplaceTheWindowSystems) {
    EXPECT_GE(Metrics().FloatingOffsetX(), 0);
    EXPECT_GE(Metrics().FloatingOffsetY(), 0);
    ScriptedWindowMetrics scripted;
    scripted.offsetX = 4;
    scripted.offsetY = 23;
    scripted.screenHeight = 900;
    scripted.minimumFloating = QSize(120, 40);
    // The call hands back the metrics in use until now, kept here so they can be reinstated below.
    WindowMetrics* previous = SetWindowMetrics(&scripted);
    EXPECT_EQ(Metrics().FloatingOffsetX(), 4);
    EXPECT_EQ(Metrics().FloatingOffsetY(), 23);
    EXPECT_EQ(Metrics().ScreenHeight(), 900);

    // A floated bar is at least the minimum floating size.
    MdiFrame frame;
    auto* dock = new QDockWidget(QStringLiteral("Tiny"));
    dock->setWidget(new QWidget);
    // Far below the scripted minimum of 120 by 40, so the sizes checked later can come about only
    // if floating enlarges the bar.
    dock->resize(2, 2);
    frame.Docks().AddDockWindow(dock, DockEdge::Top);
    frame.show();
    ASSERT_TRUE(frame.Docks().Float(dock, QPoint(10, 10)));
    EXPECT_GE(dock->width(), 120);
    EXPECT_GE(dock->height(), 40);
    SetWindowMetrics(previous);
    EXPECT_GT(Metrics().ScreenHeight(), 0);
}

TEST(WindowMetrics, OffsetsAreLearntFromAFramedWindowAndNeverNegative) {
    QtWindowMetrics metrics;
    // A new instance knows no frame yet and reports 0 until it has measured a window.
    EXPECT_EQ(metrics.FloatingOffsetX(), 0);
    QWidget window;
    window.resize(50, 50);
    window.show();
    metrics.LearnFromFloatingWindow(window);
    // The offset is the distance from frame to contents: contents at 104 in a frame at 100 give 4.
    // Without a frame it is 0, and a negative difference is raised to 0.
    EXPECT_EQ(metrics.FloatingOffsetX(), std::max(window.geometry().left() - window.frameGeometry().left(), 0));
    EXPECT_EQ(metrics.FloatingOffsetY(), std::max(window.geometry().top() - window.frameGeometry().top(), 0));
    EXPECT_GE(metrics.MinimumFloatingSize().width(), 32);
}

}  // namespace
}  // namespace QX_TEST_FILE
