// On a real X server managed by openbox: a palette's drop-down and its "More groups" window stand where the
// palette puts them each time they open, and leave the screen with their window: when the main window is
// minimized and when another program's window is activated.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <string>

#include "app/quintalex_app.h"
#include "platform/profile.h"
#include "screen_app.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/tool_palette.h"
#include "palette_reach.h"
#include "x_server.h"

namespace QX_TEST_FILE {
namespace {

class AppScreenDropDowns : public ScreenAppTest {};

// The group's drop-down, opened by a click on its button (on the bar or in the "More groups" window), stands
// where the palette asked for it and shows its picture there; "" or what went wrong.
std::string OpensInPlace(CToolPalette& palette, size_t g) {
    bool fromOverflow = false;
    const std::string failure = palette_reach::OpenGroupByClicks(palette, g, fromOverflow);
    if (!failure.empty()) {
        return failure;
    }
    CToolPopup& popup = palette.Popup();
    QPoint want;
    if (fromOverflow) {
        CToolOverflow& overflow = palette.Overflow();
        want = overflow.mapToGlobal(QPoint(overflow.ButtonRect(g).left, overflow.height() + 2));
    } else {
        const myrect button = palette.ButtonRect(g);
        want = palette.mapToGlobal(QPoint(button.left, button.bottom + 3));
    }
    // Where the server shows it, and where the program takes it to stand (its clicks' points come from there).
    if (!QTest::qWaitFor(
            [&] { return ShownOnServer(popup) && ShownAt(popup) == want && popup.mapToGlobal(QPoint()) == want; },
            3000)) {
        const QPoint at = ShownAt(popup);
        const QPoint own = popup.mapToGlobal(QPoint());
        return "the drop-down stands at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " (by its own " +
               std::to_string(own.x()) + "," + std::to_string(own.y()) + "), not at " + std::to_string(want.x()) +
               "," + std::to_string(want.y());
    }
    QTest::qWait(150);
    const QImage& picture = palette.DropDown(g).Image();
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, want.x(), want.y(), popup.width(), popup.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const int wrong = PictureDifferences(picture, screen, QPoint(3, 2));
    if (wrong != 0) {
        return std::to_string(wrong) + " pixels of the drop-down's picture differ on the screen";
    }
    if (palette.window()->isMinimized() || !xserver::IsShown(palette.window()->winId())) {
        return "the palette's window went with the drop-down's opening";
    }
    return "";
}

TEST_F(AppScreenDropDowns, DropDownsStandInPlaceEachTimeAndLeaveWithTheirWindow) {
    ASSERT_TRUE(QTest::qWaitFor([] { return xserver::WindowManagerRuns(); }, 10000)) << "no window manager runs";
    ReloadAppProfile();
    // A narrow window at palette size 200 %: the template bar has a "More groups" button.
    AppProfile().WriteString("window size", "rect", "0020 0040 0420 0440");
    AppProfile().WriteInt("QXSetting", "PaletteIconList2", 200);
    CQuintalexApp app;
    CMainFrame* frame = StartActiveFrame(app);
    ASSERT_NE(frame, nullptr);
    QTest::qWait(300);
    auto* palette = dynamic_cast<CToolPalette*>(frame->Bars().TemplatePaletteBar()->Palette());
    ASSERT_NE(palette, nullptr);
    const size_t onBar = palette->GroupsOnBar();
    ASSERT_GT(onBar, 2u);
    ASSERT_LT(onBar, palette->GroupCount()) << "no group stands in the \"More groups\" window";
    CToolPopup& popup = palette->Popup();
    CToolOverflow& overflow = palette->Overflow();
    const auto closed = [&] { return !ShownOnServer(popup) && !ShownOnServer(overflow); };

    // The same drop-down again and again, others between, from the bar and from the "More groups" window.
    const size_t last = palette->GroupCount() - 1;
    for (const size_t g : {size_t{1}, size_t{1}, size_t{0}, size_t{1}, last, last, size_t{1}, last}) {
        SCOPED_TRACE("group " + std::to_string(g));
        EXPECT_EQ(OpensInPlace(*palette, g), "");
        RefreshPalettes(static_cast<uint32_t>(-1));
        EXPECT_TRUE(QTest::qWaitFor(closed, 3000));
    }

    // Minimized with a drop-down open, and with the "More groups" window open: both leave the screen, and
    // neither comes back with the window.
    for (const size_t g : {size_t{1}, last}) {
        SCOPED_TRACE("minimized with group " + std::to_string(g) + " open");
        ASSERT_EQ(OpensInPlace(*palette, g), "");
        EXPECT_EQ(ShownOnServer(overflow), g == last);
        frame->showMinimized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !xserver::IsShown(frame->winId()); }, 3000));
        EXPECT_TRUE(QTest::qWaitFor(closed, 3000));
        frame->showNormal();
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::qWait(300);
        EXPECT_TRUE(closed());
    }

    // Another program's window activated.
    for (const size_t g : {size_t{1}, last}) {
        SCOPED_TRACE("another program activated with group " + std::to_string(g) + " open");
        ASSERT_EQ(OpensInPlace(*palette, g), "");
        {
            xserver::OtherProgramWindow other(700, 500, 300, 200);
            QTest::qWait(300);
            other.Activate();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::applicationState() != Qt::ApplicationActive; },
                                        3000));
            EXPECT_TRUE(QTest::qWaitFor(closed, 3000));
        }
        // The program active again, for good: the window manager has settled the focus.
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::qWait(500);
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 3000));
    }
    // And the drop-downs and the "More groups" window still open in place afterwards, the main window staying.
    for (const size_t g : {last, size_t{1}, last}) {
        SCOPED_TRACE("afterwards group " + std::to_string(g));
        EXPECT_EQ(OpensInPlace(*palette, g), "");
        RefreshPalettes(static_cast<uint32_t>(-1));
        EXPECT_TRUE(QTest::qWaitFor(closed, 3000));
    }
    ASSERT_TRUE(frame->close());
}

}  // namespace
}  // namespace QX_TEST_FILE
