// On a real X server: Define Spacing opened straight by its key shows its strip of kind icons above the pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <set>

#include "app/app_modes.h"
#include "app/framework/modal_runner.h"
#include "app/quintalex_app.h"
#include "app/quintalex_view.h"
#include "platform/profile.h"
#include "screen_app.h"
#include "ui/dialogs/define_style_sheet.h"
#include "ui/dialogs/spacing_page.h"
#include "ui/frames/mainframe.h"

namespace QX_TEST_FILE {
namespace {

class AppScreenSpacing : public ScreenAppTest {};

// How many colours an image holds.
size_t Colours(const QImage& image) {
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seen.insert(image.pixel(x, y) & 0xFFFFFF);
        }
    }
    return seen.size();
}

TEST_F(AppScreenSpacing, DefineSpacingByItsKeyShowsEveryKindIcon) {
    ReloadAppProfile();
    CQuintalexApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QTest::qWait(300);
    QWidget* view = GetActiveQuintalexView();
    ASSERT_NE(view, nullptr);
    ScriptedModalRunner runner;
    int checked = 0;
    runner.Queue([&checked](QDialog& d) {
        auto* sheet = dynamic_cast<CDefineStyleSheet*>(&d);
        EXPECT_NE(sheet, nullptr);
        if (sheet == nullptr || !QTest::qWaitForWindowExposed(&d)) {
            return static_cast<int>(QDialog::Rejected);
        }
        QTest::qWait(300);
        CSpacingTabStrip* strip = sheet->SpacingPage()->TabStrip();
        EXPECT_TRUE(strip != nullptr && strip->isVisible());
        if (strip == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPoint at = strip->mapToGlobal(QPoint(0, 0));
        const QImage shot = screen->grabWindow(0, at.x(), at.y(), strip->width(), strip->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(strip->Count(), 18);
        for (int i = 0; i < strip->Count(); ++i) {
            const QRect tab = strip->Tab(i)->geometry();
            // An icon, not the bare face of the band.
            EXPECT_GT(Colours(shot.copy(tab.adjusted(4, 4, -4, -4))), 2u) << i;
            ++checked;
        }
        return static_cast<int>(QDialog::Rejected);
    });
    QTest::keyClick(view, Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(checked, 18);
    frame->close();
}

}  // namespace
}  // namespace QX_TEST_FILE
