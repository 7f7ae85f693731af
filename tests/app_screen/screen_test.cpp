// On a real X server: after typing, the pixels of the view's client area on the screen are the view's screen
// image (caret hidden).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>


#include "app/app_modes.h"
#include "app/quintalex_app.h"
#include "app/quintalex_view.h"
#include "platform/messages.h"
#include "screen_app.h"
#include "ui/frames/mainframe.h"

namespace QX_TEST_FILE {
namespace {

class AppScreen : public ScreenAppTest {};

TEST_F(AppScreen, ViewShowsItsScreenImage) {
    {
        CQuintalexApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        CQuintalexView* view = GetActiveQuintalexView();
        ASSERT_NE(view, nullptr);
        QTest::keyClicks(view, QStringLiteral("y=2x+1"));
        // Losing the focus stops the blink and hides the caret.
        view->clearFocus();
        QTest::qWait(300);
        view->viewport()->repaint();
        QTest::qWait(300);

        const CairoCanvas* image = view->ScreenImage();
        ASSERT_NE(image, nullptr);
        const QImage want = QImage(image->Data(), image->Width(), image->Height(), image->Stride(),
                                   QImage::Format_ARGB32_Premultiplied)
                                .convertToFormat(QImage::Format_RGB32);
        const QPoint origin = view->viewport()->mapToGlobal(QPoint(0, 0));
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0)
                                .toImage()
                                .copy(QRect(origin, view->viewport()->size()))
                                .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), want.size());
        int differing = 0;
        for (int y = 0; y < want.height(); ++y) {
            for (int x = 0; x < want.width(); ++x) {
                if ((shot.pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF)) {
                    ++differing;
                }
            }
        }
        EXPECT_EQ(differing, 0);
        // The equation is on the screen: not every pixel is white.
        int ink = 0;
        for (int y = 0; y < want.height(); ++y) {
            for (int x = 0; x < want.width(); ++x) {
                ink += (want.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
