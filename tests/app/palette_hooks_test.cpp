// The work area of floating windows and the palette refresh of the main frame.
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <string>

#include "app/framework/resources.h"
#include "app/window_placement.h"
#include "app_fixture.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class PaletteHooksTest : public AppTest {};

TEST_F(PaletteHooksTest, RefreshReachesTheRegisteredHooksOfItsFlagsOnly) {
    RefreshPalettes(7);  // no main frame yet: nothing happens
    Start();
    int templates = 0, symbols = 0, users = 0;
    Frame()->SetPaletteHook(CMainFrame::kRefreshTemplateHover, [&] { ++templates; });
    Frame()->SetPaletteHook(CMainFrame::kRefreshSymbolHover, [&] { ++symbols; });
    Frame()->SetPaletteHook(CMainFrame::kRefreshUserItems, [&] { ++users; });
    Frame()->SetPaletteHook(3, [&] { templates += 100; });  // not one flag: ignored
    RefreshPalettes(1);
    RefreshPalettes(6);
    RefreshPalettes(7 | 8);
    EXPECT_EQ(templates, 2);
    EXPECT_EQ(symbols, 2);
    EXPECT_EQ(users, 2);
    Frame()->SetPaletteHook(CMainFrame::kRefreshUserItems, nullptr);
    RefreshPalettes(4);
    EXPECT_EQ(users, 2);
}

// The started application hands out every palette picture by id, in the palette view of the process.
TEST_F(PaletteHooksTest, StartedFrameServesThePalettePictures) {
    Start();
    const QImage fences = LoadBitmapResource(2535);  // template fences, level 0
    EXPECT_EQ(fences.size(), QSize(4 * 34 - 2 + 6, 6 * 38 - 2 + 6));
    EXPECT_EQ(LoadBitmapResource(157).size(), QSize(32, 32));
    EXPECT_EQ(LoadBitmapResource(2503).size(), QSize(8 * 102 - 6 + 20, 12 * 114 - 6 + 20));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest

namespace QX_TEST_FILE {
TEST(WindowPlacement, WorkAreaOfTheOffscreenScreenAndClamps) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect g = screen->virtualGeometry();
    myrect area;
    GetWorkAreaRect(area);
    EXPECT_EQ(area, myrect(g.x(), g.y() + 5, g.x() + g.width() - 50, g.y() + 5 + g.height() - 75));
    // Run on an offscreen screen of 800 x 600 by the test WindowPlacement.Offscreen800x600.
    const char* expected = std::getenv("QX_EXPECT_SCREEN");
    if (expected != nullptr && std::string(expected) == "800x600") {
        EXPECT_EQ(g, QRect(0, 0, 800, 600));
        EXPECT_EQ(area, myrect(0, 5, 750, 530));
    }

    const myrect r(0, 5, 750, 530);
    const struct {
        int32_t v, x, y;
    } cases[] = {{-10, 0, 5}, {0, 0, 5}, {4, 4, 5}, {100, 100, 100}, {529, 529, 529}, {749, 749, 530},
                 {750, 750, 530}, {10000, 750, 530}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClampToRectX(c.v, r), c.x) << c.v;
        EXPECT_EQ(ClampToRectY(c.v, r), c.y) << c.v;
    }
}
}  // namespace QX_TEST_FILE
