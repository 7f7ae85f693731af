// On a real X server managed by openbox, 800 x 800: the main window comes back at the size it was stored at, with
// its palette bars wrapped onto further rows in a narrow window, at every palette size; no palette size holds a
// window taller than the screen's work area; and every group of both bars opens by the mouse, from its button on
// the bar or, past the rows the window has room for, from the overflow window of the bar's extension button.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <cstdio>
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

class AppScreenFrameSize : public ScreenAppTest {};

QRect StoredRect(const std::string& text) {
    int l = 0, t = 0, r = 0, b = 0;
    if (std::sscanf(text.c_str(), "%d %d %d %d", &l, &t, &r, &b) != 4) {
        return QRect();
    }
    return QRect(l, t, r - l, b - t);
}

// Puts the window's frame back at a rectangle and waits until it stands there.
void PlaceBack(QWidget& frame, const QRect& rect) {
    const QRect inner = frame.geometry();
    const QRect outer = frame.frameGeometry();
    frame.resize(rect.width() - (outer.width() - inner.width()), rect.height() - (outer.height() - inner.height()));
    frame.move(rect.topLeft());
    (void)QTest::qWaitFor([&] { return frame.frameGeometry() == rect; }, 10000);
}

TEST_F(AppScreenFrameSize, AStoredSizeComesBackWithTheBarsWrappedAndNoWindowIsTallerThanTheWorkArea) {
    ASSERT_TRUE(QTest::qWaitFor([] { return xserver::WindowManagerRuns(); }, 10000)) << "no window manager runs";
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->geometry(), QRect(0, 0, 800, 800));
    const QRect area = screen->availableGeometry();
    const struct {
        int percent;
        const char* stored;
        bool bothWrapped;  // the stored height has room for both bars' second rows
    } cases[] = {
        {100, "0020 0040 0420 0440", true},
        {200, "0020 0040 0420 0440", false},
        {100, "0020 0040 0220 0440", false},
        {200, "0020 0040 0220 0440", false},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.percent) + " % " + c.stored;
        ReloadAppProfile();
        Profile& p = AppProfile();
        p.WriteString("window size", "rect", c.stored);
        p.WriteInt("QXSetting", "PaletteIconList2", c.percent);
        const QRect stored = StoredRect(c.stored);
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(label + " run " + std::to_string(run));
            CQuintalexApp app;
            ASSERT_TRUE(app.InitInstance({}));
            CMainFrame* frame = app.MainFrame();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
            // The window manager decorates the window, then the program fits it to its stored rectangle.
            (void)QTest::qWaitFor([&] { return frame->frameGeometry() == stored; }, 10000);
            QTest::qWait(500);
            const QRect shown = frame->frameGeometry();
            const QMargins frameWidths(frame->geometry().left() - shown.left(), frame->geometry().top() - shown.top(),
                                       shown.right() - frame->geometry().right(),
                                       shown.bottom() - frame->geometry().bottom());
            FrameBars& bars = frame->Bars();
            EXPECT_EQ(shown, stored);
            // Too narrow for one row of group buttons: both bars stand in two rows in the stored height.
            if (c.bothWrapped) {
                EXPECT_GT(bars.TemplatePaletteBar()->WrapHeight(), 0);
                EXPECT_GT(bars.SymbolPaletteBar()->WrapHeight(), 0);
            }
            // The bars and their further rows stand inside the window, above the status bar.
            for (const QToolBar* bar : {bars.TemplateBar(), bars.SymbolBar(), bars.UserItemBar()}) {
                EXPECT_LE(bar->geometry().bottom(), frame->statusBar()->geometry().top())
                    << bar->windowTitle().toStdString();
            }
            // Every group within reach of the mouse; the narrow window and the large palettes leave groups
            // without room on the bars, and those open from the overflow windows. A group reached that way
            // inserts its first item on a click.
            if (run == 0) {
                size_t overflowing = 0;
                for (CPaletteItemBar* bar : {static_cast<CPaletteItemBar*>(bars.TemplatePaletteBar()),
                                             static_cast<CPaletteItemBar*>(bars.SymbolPaletteBar())}) {
                    auto* palette = dynamic_cast<CToolPalette*>(bar->Palette());
                    ASSERT_NE(palette, nullptr);
                    overflowing += palette->GroupCount() - palette->GroupsOnBar();
                    bool inserted = false;
                    for (size_t g = 0; g < palette->GroupCount(); ++g) {
                        bool fromOverflow = false;
                        const std::string failure = palette_reach::OpenGroupByClicks(*palette, g, fromOverflow);
                        ASSERT_EQ(failure, "") << bar->windowTitle().toStdString() << " group " << g;
                        if (fromOverflow && !inserted && palette->Kind() == 1) {
                            EXPECT_EQ(palette_reach::InsertFirstItemByClick(*palette), "") << "group " << g;
                            inserted = true;
                        }
                        RefreshPalettes(static_cast<uint32_t>(-1));
                        EXPECT_TRUE(QTest::qWaitFor(
                            [&] { return !palette->Popup().isVisible() && !palette->Overflow().isVisible(); }, 10000));
                        // The group's key opens it where the mouse does.
                        const QPoint key = palette->GroupKeyPoint(static_cast<int32_t>(g));
                        EXPECT_TRUE(palette->HitTestGroup(key.x(), key.y())) << "group " << g;
                        EXPECT_EQ(palette->OpenGroup(), static_cast<int32_t>(g));
                        EXPECT_EQ(palette->Overflow().isVisible(), fromOverflow) << "group " << g;
                        RefreshPalettes(static_cast<uint32_t>(-1));
                    }
                }
                if (!c.bothWrapped) {
                    EXPECT_GT(overflowing, 0u) << "every group has room on the bars";
                }
                if (CQuintalexDoc* doc = GetActiveQuintalexDoc()) {
                    doc->SetModifiedFlag(false);
                }
            }
            // Never held taller than the work area, at this width or any other.
            EXPECT_LE(shown.height(), area.height());
            EXPECT_LE(frame->minimumSize().height() + frameWidths.top() + frameWidths.bottom(), area.height());
            EXPECT_LE(frame->minimumSizeHint().height() + frameWidths.top() + frameWidths.bottom(), area.height());
            if (run == 1) {
                // Made taller, the window has room for further rows.
                frame->resize(frame->width(), area.bottom() + 1 - shown.top() - frameWidths.top() - frameWidths.bottom());
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return bars.TemplatePaletteBar()->WrapHeight() + bars.SymbolPaletteBar()->WrapHeight() > 0; },
                    10000));
                QTest::qWait(200);
                for (const QToolBar* bar : {bars.TemplateBar(), bars.SymbolBar(), bars.UserItemBar()}) {
                    EXPECT_LE(bar->geometry().bottom(), frame->statusBar()->geometry().top())
                        << bar->windowTitle().toStdString();
                }
                PlaceBack(*frame, shown);
            }
            ASSERT_TRUE(frame->close());
            EXPECT_EQ(StoredRect(p.GetString("window size", "rect", "")), stored);
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
