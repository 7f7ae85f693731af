// A character nudged past the equation's edge through the window's keys stays where the user sees it: in the view
// once it is deselected and drawn again piece by piece, and whole in the pictures saved of the equation.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// The pixels of a picture that are not white (nor transparent), and the rectangle around them.
struct Ink {
    int pixels = 0;
    QRect extent;
};

Ink InkOf(const QImage& picture, const QRect& within = QRect()) {
    const QImage p = picture.convertToFormat(QImage::Format_ARGB32);
    const QRect area = within.isNull() ? p.rect() : within.intersected(p.rect());
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = p.pixel(x, y);
            if (qAlpha(c) > 128 && (qRed(c) < 160 || qGreen(c) < 160 || qBlue(c) < 160)) {
                ++ink.pixels;
                ink.extent |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

class NudgedBoundsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The metafile's font notice is not asked for.
        AppProfile().WriteInt("QXSetting", "NoticeFontWMF", 0);
    }
    void TearDown() override {
        AppProfile().DeleteKey("QXSetting", "NoticeFontWMF");
        AppTest::TearDown();
    }
    // "$$a+b=c$$" pasted with Ctrl+V into a new equation.
    void PasteEquation() {
        auto* data = new QMimeData();
        data->setText(QStringLiteral("$$a+b=c$$"));
        QGuiApplication::clipboard()->setMimeData(data);
        Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(ContentOf(Doc()).find("\\C(c)"), ContentOf(Doc()).size() - 6) << ContentOf(Doc());
    }
    // Selects the first (a) or the last (c) character with the keys.
    void SelectEnd(bool last) {
        Key(last ? Qt::Key_End : Qt::Key_Home);
        Key(last ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier);
        ASSERT_EQ(Doc()->Engine()->hasSelection, 1);
    }
    QImage ViewShot() {
        QCoreApplication::processEvents();
        return View()->viewport()->grab().toImage();
    }
    QImage SavedPicture(const std::string& name) {
        const QString path = QPath(name);
        CQuintalexDoc::SetSaveAsPrompt([path](CQuintalexDoc&) { return path; });
        EXPECT_TRUE(Doc()->DoSave(QString(), true)) << name;
        return QImage(path);
    }
};

// Nudged right or down, 20 presses past the equation's box: deselected, the character is drawn again where the
// nudge put it, beside the box, and the view scrolls as far as it reaches.
TEST_F(NudgedBoundsTest, ACharacterNudgedPastTheEdgeStaysInTheView) {
    Start();
    const struct {
        Qt::Key key;
        bool right;
    } cases[] = {{Qt::Key_Right, true}, {Qt::Key_Down, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right ? "right" : "down");
        Show("\\B{}");
        PasteEquation();
        SelectEnd(true);
        for (int i = 0; i < 20; ++i) {
            Key(c.key, Qt::AltModifier);
        }
        ceqn_editor* e = Doc()->Engine();
        const myrect root = e->GetRoot()->box;
        ASSERT_NE(ContentOf(Doc()).find(c.right ? "\\C[220," : "\\C[,220"), std::string::npos) << ContentOf(Doc());
        // Beyond the equation's box, on the nudge's side, in the view's pixels.
        const QRect beyond = c.right ? QRect(CQuintalexView::kMargin + root.right + 1, 0, 400, 400)
                                     : QRect(0, CQuintalexView::kMargin + root.bottom + 1, 400, 400);
        const int selected = InkOf(ViewShot(), beyond).pixels;
        EXPECT_GT(selected, 20) << "shown while selected";
        Key(Qt::Key_Home);  // deselects; the view draws again what changed
        ASSERT_EQ(e->hasSelection, 0);
        EXPECT_GT(InkOf(ViewShot(), beyond).pixels, 20) << "still shown once deselected";
        // A new rendering of everything shows the same.
        Doc()->ApplyViewZoom(200);
        Doc()->ApplyViewZoom(300);
        EXPECT_GT(InkOf(ViewShot(), beyond).pixels, 20);
        // Zoomed in past the window's size, the view scrolls as far as the nudged character reaches.
        Doc()->ApplyViewZoom(3200);
        QCoreApplication::processEvents();
        myrect box;
        myrect ink;
        e->GetBounds(box, ink);
        const myrect large = e->GetRoot()->box;
        ASSERT_GT(c.right ? box.right - large.right : box.bottom - large.bottom, 100);
        ASSERT_GT(c.right ? large.Width() : large.Height(),
                  c.right ? View()->viewport()->width() : View()->viewport()->height());
        if (c.right) {
            EXPECT_GE(View()->horizontalScrollBar()->maximum() + View()->viewport()->width(), box.right);
        } else {
            EXPECT_GE(View()->verticalScrollBar()->maximum() + View()->viewport()->height(), box.bottom);
        }
        Doc()->ApplyViewZoom(300);
    }
}

// In every direction, 20 presses: each raster picture (PNG, BMP, GIF) holds all of the equation's ink, and reaches
// further on the nudge's side than the picture of the equation without the nudge.
TEST_F(NudgedBoundsTest, PicturesHoldEveryNudgedCharacter) {
    Start();
    PasteEquation();
    struct Picture {
        const char* name;
        Ink ink;
        QSize size;
    };
    std::vector<Picture> plain = {{"plain.png", {}, {}}, {"plain.bmp", {}, {}}, {"plain.gif", {}, {}}};
    for (Picture& p : plain) {
        const QImage image = SavedPicture(p.name);
        ASSERT_FALSE(image.isNull()) << p.name;
        p.ink = InkOf(image);
        p.size = image.size();
        ASSERT_GT(p.ink.pixels, 100) << p.name;
    }
    const struct {
        Qt::Key key;
        bool last;  // the c, else the a
        const char* what;
    } cases[] = {
        {Qt::Key_Right, true, "c right"},
        {Qt::Key_Down, true, "c down"},
        {Qt::Key_Left, false, "a left"},
        {Qt::Key_Up, false, "a up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show("\\B{}");
        PasteEquation();
        SelectEnd(c.last);
        for (int i = 0; i < 20; ++i) {
            Key(c.key, Qt::AltModifier);
        }
        ASSERT_EQ(ContentOf(Doc()).find(c.last ? "\\C(c)" : "\\C(a)"), std::string::npos) << ContentOf(Doc());
        Key(Qt::Key_Home);
        for (const Picture& p : plain) {
            SCOPED_TRACE(p.name);
            const std::string name = std::string("nudged") + (p.name + 5);
            const QImage image = SavedPicture(name);
            ASSERT_FALSE(image.isNull());
            const Ink ink = InkOf(image);
            // The same glyphs, moved: nothing of them cut off.
            EXPECT_NEAR(ink.pixels, p.ink.pixels, p.ink.pixels / 20);
            // The picture grows towards the nudge, and the ink with it.
            switch (c.key) {
                case Qt::Key_Right:
                    EXPECT_GT(image.width(), p.size.width());
                    EXPECT_GT(ink.extent.width(), p.ink.extent.width());
                    break;
                case Qt::Key_Down:
                    EXPECT_GT(image.height(), p.size.height());
                    EXPECT_GT(ink.extent.height(), p.ink.extent.height());
                    break;
                case Qt::Key_Left:
                    EXPECT_GT(image.width(), p.size.width());
                    EXPECT_GT(ink.extent.width(), p.ink.extent.width());
                    break;
                default:
                    EXPECT_GT(image.height(), p.size.height());
                    EXPECT_GT(ink.extent.height(), p.ink.extent.height());
                    break;
            }
            // No ink comes nearer an edge of the picture than without the nudge: the margins hold.
            EXPECT_GE(ink.extent.left(), p.ink.extent.left() - 1);
            EXPECT_GE(ink.extent.top(), p.ink.extent.top() - 1);
            EXPECT_GE(image.width() - ink.extent.right(), p.size.width() - p.ink.extent.right() - 1);
            EXPECT_GE(image.height() - ink.extent.bottom(), p.size.height() - p.ink.extent.bottom() - 1);
        }
    }
    EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
