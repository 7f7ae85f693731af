// On a real X server: floating bars and a detached palette restored from the profile stand exactly where they were
// saved, and closing writes the same places back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QTest>
#include <QToolBar>


#include "app/framework/dock_host.h"
#include "app/quintalex_app.h"
#include "platform/messages.h"
#include "screen_app.h"
#include "platform/profile.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/palettes/palette_bars.h"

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

}  // namespace
