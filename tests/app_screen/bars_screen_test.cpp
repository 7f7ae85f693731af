// On a real X server: floating bars and a detached palette restored from the profile stand exactly where they were
// saved, and closing writes the same places back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTest>
#include <QToolBar>

#include <map>

#include "app/framework/command_router.h"
#include "app/framework/dock_host.h"
#include "app/quintalex_app.h"
#include "platform/messages.h"
#include "screen_app.h"
#include "platform/profile.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/frame_commands.h"
#include "ui/frames/palettes/detached_palette_table.h"
#include "ui/frames/palettes/palette_bars.h"
#include "x_server.h"

namespace QX_TEST_FILE {
namespace {

class AppScreenBars : public ScreenAppTest {};

TEST_F(AppScreenBars, RestoredFloatingBarsStandWhereTheyWereSaved) {
    ReloadAppProfile();
    Profile& p = AppProfile();
    const struct {
        const char* x;
        const char* y;
        int32_t vx, vy;
    } places[] = {{"Trx", "Try", 400, 300}, {"TLx", "TLy", 900, 100}, {"CLx", "CLy", 300, 600},
                  {"GreekA x", "GreekA y", 700, 500}};
    for (const auto& place : places) {
        p.WriteInt("QXSetting", place.x, place.vx);
        p.WriteInt("QXSetting", place.y, place.vy);
    }
    p.WriteInt("QXSetting", "TempFloating", 1);
    p.WriteInt("QXSetting", "GreekA", 1);
    {
        CQuintalexApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        QTest::qWait(300);
        FrameBars& bars = frame->Bars();
        DockHost& docks = frame->Docks();
        ASSERT_TRUE(docks.IsFloating(bars.TemplateBar()));
        ASSERT_NE(bars.DetachedWindow(11), nullptr);
        QWidget* windows[] = {bars.TemplateBar(), bars.ClipsBar(), bars.ColorBar(), bars.DetachedWindow(11)};
        for (size_t i = 0; i < 4; ++i) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(windows[i])) << i;
            EXPECT_EQ(docks.WindowRect(windows[i]).topLeft(), QPoint(places[i].vx, places[i].vy)) << i;
        }
        ASSERT_TRUE(frame->close());
        for (const auto& place : places) {
            EXPECT_EQ(p.GetInt("QXSetting", place.x, 0), place.vx) << place.x;
            EXPECT_EQ(p.GetInt("QXSetting", place.y, 0), place.vy) << place.y;
        }
    }
}

// Every window the settings mark as shown comes back shown, whatever stands at its place: the Sums window torn
// off over the colour window and left there at exit, and a floating template bar. The server never hears of one
// of them hidden after it was first shown (a window shown, hidden and shown again at once is lost by a window
// manager that acts on the hiding last: it stays unmapped while the View menu marks it shown), at the start nor
// when Reset Loc or a second tear-off moves them; and at the end the server shows each.
TEST_F(AppScreenBars, EveryWindowMarkedShownComesBackShown) {
    ReloadAppProfile();
    Profile& p = AppProfile();
    p.WriteInt("QXSetting", "TempFloating", 1);
    p.WriteInt("QXSetting", "Trx", 300);
    p.WriteInt("QXSetting", "Try", 700);
    const int sums = DetachedPaletteIndex(0, 7);
    // The first run: the Sums window torn off onto the colour window's place, then File > Exit.
    {
        CQuintalexApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        FrameBars& bars = frame->Bars();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bars.ColorBar()));
        ASSERT_TRUE(bars.FloatPalette(sums, bars.ColorBar()->frameGeometry().topLeft()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bars.DetachedWindow(sums)));
        ASSERT_TRUE(frame->close());
    }
    ASSERT_EQ(p.GetInt("QXSetting", "Sum", 0), 1);
    ASSERT_EQ(p.GetInt("QXSetting", "CShow", 0), 1);

    xserver::TopWindowChanges changes;
    CQuintalexApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    FrameBars& bars = frame->Bars();
    ASSERT_NE(bars.DetachedWindow(sums), nullptr);
    const struct {
        QWidget* window;
        uint32_t command;  // its View menu item (0: none)
    } windows[] = {{bars.ColorBar(), FrameCommands::kColorWindow},
                   {bars.ClipsBar(), FrameCommands::kClipsWindow},
                   {bars.SizeBar(), FrameCommands::kSizeInfoWindow},
                   {bars.TemplateBar(), FrameCommands::kTemplateBar},
                   {bars.DetachedWindow(sums), 0}};
    std::map<uint64_t, int> hidden;  // the hidings of each window before the step checked
    auto check = [&](const char* when) {
        app.Router().UpdateActions();
        for (const auto& w : windows) {
            const QString name = w.window->objectName();
            ASSERT_TRUE(w.window->isWindow()) << when << " " << name.toStdString();
            if (w.command != 0) {
                const QAction* item = app.Router().Action(w.command);
                ASSERT_NE(item, nullptr);
                EXPECT_TRUE(item->isChecked()) << when << " " << name.toStdString();
            }
            const uint64_t id = w.window->winId();
            EXPECT_TRUE(QTest::qWaitFor([id] { return xserver::IsShown(id); }, 3000))
                << when << ": the server does not show " << name.toStdString();
            changes.Read();
            EXPECT_EQ(changes.Hidings(id), hidden[id])
                << when << ": " << name.toStdString() << " was hidden on the way";
            hidden[id] = changes.Hidings(id);
        }
    };
    check("at the start");
    // Reset Loc moves the floating windows and bars; tearing off Sums again moves its window.
    ASSERT_TRUE(app.Router().Execute(FrameCommands::kResetLocations));
    ASSERT_TRUE(bars.ShowDetachedPalette(0, 7, QPoint(200, 200)));
    check("after Reset Loc and a second tear-off");
    ASSERT_TRUE(frame->close());
}

}  // namespace
}  // namespace QX_TEST_FILE
