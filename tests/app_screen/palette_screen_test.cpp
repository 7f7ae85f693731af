// On a real X server: the docked template palette shows every group's face picture at its button, and an opened
// drop-down shows its group's picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <algorithm>

#include "app/app_modes.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "platform/profile.h"
#include "screen_app.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/palettes/detached_palette_table.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/palette_pictures.h"
#include "ui/frames/palettes/tool_palette.h"
#include "x_server.h"
#include "x_server.h"

namespace QX_TEST_FILE {
namespace {

class AppScreenPalettes : public ScreenAppTest {};

TEST_F(AppScreenPalettes, DockedFacesAndAnOpenedDropDownShowTheirPictures) {
    ReloadAppProfile();
    CQuintalexApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QTest::qWait(300);
    auto* palette = dynamic_cast<CToolPalette*>(frame->Bars().TemplatePaletteBar()->Palette());
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->isVisible());
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = palette->mapToGlobal(QPoint(0, 0));
    const QImage shot =
        screen->grabWindow(0, origin.x(), origin.y(), palette->width(), palette->height()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), palette->size());
    ASSERT_EQ(palette->GroupCount(), 18u);
    for (size_t g = 0; g < palette->GroupCount(); ++g) {
        const myrect button = palette->ButtonRect(g);
        ASSERT_FALSE(palette->Face(g).IsNull()) << g;
        EXPECT_EQ(PictureDifferences(palette->Face(g).Image(), shot, QPoint(button.left + 1, button.top + 1)), 0) << g;
    }

    // The fraction group's drop-down.
    const myrect button = palette->ButtonRect(1);
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier,
                      QPoint((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    CToolPopup& popup = palette->Popup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    QTest::qWait(200);
    const QPoint at = popup.mapToGlobal(QPoint(0, 0));
    const QImage drop =
        screen->grabWindow(0, at.x(), at.y(), popup.width(), popup.height()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(PictureDifferences(palette->DropDown(1).Image(), drop, QPoint(3, 2)), 0);
    RefreshPalettes(static_cast<uint32_t>(-1));
    EXPECT_FALSE(popup.isVisible());
}

// At palette size 200 % and the window's default size, the template and symbol bars wrap their group buttons onto
// further rows: every group's button stands whole inside the window, and a click there, made by the X server,
// opens its drop-down. The palette keys still open each group on whatever row it stands.
TEST_F(AppScreenPalettes, EveryGroupOpensFromItsBarAtPaletteSize200) {
    ReloadAppProfile();
    AppProfile().WriteInt("QXSetting", "PaletteIconList2", 200);
    CQuintalexApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QTest::qWait(300);
    const QRect window(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    FrameBars& bars = frame->Bars();
    for (CPaletteItemBar* bar : {static_cast<CPaletteItemBar*>(bars.TemplatePaletteBar()),
                                 static_cast<CPaletteItemBar*>(bars.SymbolPaletteBar())}) {
        auto* palette = dynamic_cast<CToolPalette*>(bar->Palette());
        ASSERT_NE(palette, nullptr);
        ASSERT_TRUE(palette->isVisible());
        SCOPED_TRACE(bar->windowTitle().toStdString() + " bar, window " + std::to_string(frame->width()) + " wide");
        EXPECT_GT(palette->RowsFor(palette->width()), 1) << "the default window is narrower than one row";
        for (size_t g = 0; g < palette->GroupCount(); ++g) {
            const myrect button = palette->ButtonRect(g);
            const QRect local(button.left, button.top, button.Width(), button.Height());
            EXPECT_TRUE(palette->visibleRegion().boundingRect().contains(local)) << "group " << g;
            const QPoint centre = palette->mapToGlobal(local.center());
            EXPECT_TRUE(window.contains(centre)) << "group " << g;
            ASSERT_TRUE(xserver::Click(centre.x(), centre.y())) << "no XTest on this display";
            EXPECT_TRUE(QTest::qWaitFor([&] { return palette->Popup().isVisible(); }, 3000)) << "group " << g;
            EXPECT_EQ(palette->OpenGroup(), static_cast<int32_t>(g));
            RefreshPalettes(static_cast<uint32_t>(-1));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !palette->Popup().isVisible(); }, 3000)) << "group " << g;
            // The group's key.
            const QPoint key = palette->GroupKeyPoint(static_cast<int32_t>(g));
            EXPECT_TRUE(palette->HitTestGroup(key.x(), key.y())) << "group " << g;
            EXPECT_EQ(palette->OpenGroup(), static_cast<int32_t>(g));
            EXPECT_TRUE(palette->Popup().isVisible());
            RefreshPalettes(static_cast<uint32_t>(-1));
            QTest::qWait(20);
        }
    }
    ASSERT_TRUE(frame->close());
}

// A torn-off window saved partly below the screen's bottom, with the size the user gave it, comes back whole on
// the screen and as large as it was.
TEST_F(AppScreenPalettes, ARestoredTornOffWindowStandsWholeOnTheScreenAtItsSize) {
    ReloadAppProfile();
    Profile& p = AppProfile();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    p.WriteInt("QXSetting", "Root", 1);
    p.WriteInt("QXSetting", "Root x", area.right() - 60);
    p.WriteInt("QXSetting", "Root y", area.bottom() - 50);
    p.WriteInt("QXSetting", "Root cx", 150);
    p.WriteInt("QXSetting", "Root cy", 420);
    CQuintalexApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    CFloatDialogBar* radicals = frame->Bars().DetachedWindow(DetachedPaletteIndex(0, 5));
    ASSERT_NE(radicals, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(radicals));
    QTest::qWait(300);
    const QRect placed = radicals->frameGeometry();
    EXPECT_TRUE(area.contains(placed)) << placed.left() << "," << placed.top() << " " << placed.width() << "x"
                                       << placed.height();
    EXPECT_EQ(placed.bottom(), area.bottom());
    EXPECT_EQ(placed.right(), area.right());
    const QSize items = radicals->Content()->size();
    EXPECT_EQ(items.width(), 150);
    EXPECT_EQ(items.height(), std::max(420, radicals->ContentMinimum(150).height()));
    // What the screen shows there is the window's own picture: its items' area is drawn where it stands.
    const QPoint corner = radicals->Content()->mapToGlobal(QPoint(0, 0));
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, corner.x(), corner.y(), items.width(), items.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    const QImage own = radicals->Content()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), own.size());
    int differences = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            differences += (shot.pixel(x, y) & 0xFFFFFF) != (own.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
    }
    EXPECT_EQ(differences, 0);
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(p.GetInt("QXSetting", "Root cx", 0), 150);
    EXPECT_EQ(p.GetInt("QXSetting", "Root y", 0), radicals->geometry().top());
}

int TopLevelCount(CQuintalexDoc* doc) {
    int n = 0;
    for (ceq* c = doc->Engine()->GetRoot()->firstChild; c != nullptr; c = c->next) {
        ++n;
    }
    return n;
}

// On the X server: a click on an item of a torn-off window while another window of the program has the keyboard
// inserts the item and gives the keyboard to the equation's window, and a key typed then lands in the equation.
TEST_F(AppScreenPalettes, AClickInATornOffWindowGivesTheKeyboardToTheEquation) {
    ReloadAppProfile();
    CQuintalexApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    ASSERT_TRUE(frame->Bars().FloatPalette(DetachedPaletteIndex(1, 0), QPoint(900, 200)));
    CFloatDialogBar* greek = frame->Bars().DetachedWindow(DetachedPaletteIndex(1, 0));
    ASSERT_NE(greek, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(greek));
    QWidget other;
    other.setGeometry(100, 600, 200, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->Engine()->GetRoot(), nullptr);
    const int before = TopLevelCount(doc);
    myrect r;
    ASSERT_TRUE(greek->Content()->GetItemRect(0, r));
    const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QTest::mouseClick(greek->windowHandle(), Qt::LeftButton, Qt::NoModifier, greek->Content()->mapTo(greek, at));
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
    EXPECT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; }, 2000));
    QWindow* keys = QGuiApplication::focusWindow();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys, frame->windowHandle());
    EXPECT_EQ(TopLevelCount(doc), before + 1) << "the item is inserted";
    ASSERT_TRUE(xserver::TypeKey("c"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return TopLevelCount(doc) == before + 2; }, 3000))
        << "the key typed did not reach the equation";
    doc->SetModifiedFlag(false);
}

// On the X server, 30 clicks in a row on an item of a torn-off window, each a press and a release with nothing
// between them, while a window manager activates the clicked window as it does on a click: sometimes before the
// program has handled the click, sometimes once the click has given the keys back. After each, the keyboard is
// the equation's window's, and a key typed through the server lands in the equation.
TEST_F(AppScreenPalettes, ShortClicksInATornOffWindowLeaveTheKeysWithTheEquation) {
    ReloadAppProfile();
    CQuintalexApp app;
    CMainFrame* frame = StartActiveFrame(app);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->Bars().FloatPalette(DetachedPaletteIndex(1, 0), QPoint(900, 200)));
    CFloatDialogBar* greek = frame->Bars().DetachedWindow(DetachedPaletteIndex(1, 0));
    ASSERT_NE(greek, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(greek));
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->Engine()->GetRoot(), nullptr);
    myrect r;
    ASSERT_TRUE(greek->Content()->GetItemRect(0, r));
    const QPoint item = greek->Content()->mapToGlobal(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    const uint64_t frameWindow = frame->winId();
    for (int i = 0; i < 30 && !HasFailure(); ++i) {
        const int before = TopLevelCount(doc);
        ASSERT_TRUE(xserver::Click(item.x(), item.y())) << "no XTest on this display";
        const bool afterRelease = i % 2 == 1;
        if (afterRelease) {
            // The release has inserted the item and given the keys back.
            ASSERT_TRUE(QTest::qWaitFor([&] { return TopLevelCount(doc) == before + 1; }, 3000)) << i;
        }
        xserver::ActivateAsWindowManager(greek->winId());
        ASSERT_TRUE(QTest::qWaitFor([&] { return TopLevelCount(doc) == before + 1; }, 3000)) << i;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return QGuiApplication::focusWindow() == frame->windowHandle() &&
                       xserver::FocusWindow() == frameWindow;
            },
            3000))
            << i << (afterRelease ? ": activated after the click" : ": activated before the click was handled")
            << ", the torn-off window keeps the keyboard";
        ASSERT_TRUE(xserver::TypeKey("c"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return TopLevelCount(doc) == before + 2; }, 3000))
            << i << ": the key typed did not reach the equation";
    }
    doc->SetModifiedFlag(false);
}

}  // namespace
}  // namespace QX_TEST_FILE
