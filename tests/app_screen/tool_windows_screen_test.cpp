// On a real X server managed by openbox: the floating windows of the main window (the Clips, Color and Size
// windows, a floating palette bar and a detached palette) leave the screen while the main window is minimized and
// come back where they stood with it; meanwhile they count as shown, so a close while minimized keeps them open
// for the next start.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QTest>
#include <QToolBar>

#include <string>
#include <vector>

#include "app/framework/dock_host.h"
#include "app/quintalex_app.h"
#include "platform/profile.h"
#include "screen_app.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/palettes/palette_bars.h"
#include "x_server.h"

namespace QX_TEST_FILE {
namespace {

class AppScreenToolWindows : public ScreenAppTest {};

TEST_F(AppScreenToolWindows, FloatingWindowsLeaveWithTheMinimizedWindowAndComeBackInPlace) {
    ASSERT_TRUE(QTest::qWaitFor([] { return xserver::WindowManagerRuns(); }, 10000)) << "no window manager runs";
    ReloadAppProfile();
    Profile& p = AppProfile();
    p.WriteString("window size", "rect", "0020 0040 0520 0440");
    const struct {
        const char* key;
        int32_t value;
    } settings[] = {{"TLx", 900}, {"TLy", 100}, {"MShow", 1},       {"CLx", 300},          {"CLy", 600},
                    {"CShow", 1}, {"SzBx", 650}, {"SzBy", 120},     {"SizeBarShow", 1},     {"TempFloating", 1},
                    {"Trx", 560}, {"Try", 700},  {"GreekA", 1},     {"GreekA x", 700},      {"GreekA y", 500}};
    for (const auto& s : settings) {
        p.WriteInt("QXSetting", s.key, s.value);
    }
    CQuintalexApp app;
    CMainFrame* frame = StartActiveFrame(app);
    ASSERT_NE(frame, nullptr);
    FrameBars& bars = frame->Bars();
    DockHost& docks = frame->Docks();
    ASSERT_NE(bars.DetachedWindow(11), nullptr);
    const std::vector<std::pair<const char*, QWidget*>> windows = {{"Clips", bars.ClipsBar()},
                                                                   {"Color", bars.ColorBar()},
                                                                   {"Size", bars.SizeBar()},
                                                                   {"Template bar", bars.TemplateBar()},
                                                                   {"detached palette", bars.DetachedWindow(11)}};
    std::vector<QPoint> places;
    for (const auto& [name, w] : windows) {
        ASSERT_TRUE(QTest::qWaitFor([w = w] { return ShownOnServer(*w); }, 3000)) << name;
    }
    QTest::qWait(500);  // the window manager has placed them
    for (const auto& [name, w] : windows) {
        places.push_back(ShownAt(*w));
    }

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        frame->showMinimized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !xserver::IsShown(frame->winId()); }, 3000));
        for (const auto& [name, w] : windows) {
            EXPECT_TRUE(QTest::qWaitFor([w = w] { return !xserver::IsShown(w->winId()); }, 3000))
                << name << " stays on the screen";
            EXPECT_TRUE(docks.IsVisible(w)) << name << " no longer counts as shown";
        }
        QTest::qWait(300);
        frame->showNormal();
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        for (size_t i = 0; i < windows.size(); ++i) {
            QWidget* w = windows[i].second;
            EXPECT_TRUE(QTest::qWaitFor([&] { return ShownOnServer(*w) && ShownAt(*w) == places[i]; }, 3000))
                << windows[i].first << " is " << (ShownOnServer(*w) ? "shown" : "not shown") << " at "
                << ShownAt(*w).x() << "," << ShownAt(*w).y() << ", not at " << places[i].x() << ","
                << places[i].y();
        }
        EXPECT_FALSE(frame->isMinimized()) << "a window shown again minimized the main window again";
    }

    // Closed while minimized: the windows are stored as shown.
    frame->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !xserver::IsShown(bars.ClipsBar()->winId()); }, 3000));
    ASSERT_TRUE(frame->close());
    for (const char* key : {"MShow", "CShow", "SizeBarShow", "GreekA"}) {
        EXPECT_EQ(p.GetInt("QXSetting", key, 0), 1) << key;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
