// A character nudged past the equation's edge through the window's keys stays where the user sees it: in the view
// once it is deselected and drawn again piece by piece, and whole in the pictures saved of the equation.
#include "app_fixture.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>

#include <regex>

#include "support/run_tool.h"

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

// The columns of the leftmost glyph of a picture (from its leftmost ink to the first column without any) and the
// rows its ink takes in them.
QRect LeadingGlyph(const QImage& picture) {
    const Ink all = InkOf(picture);
    if (all.pixels == 0) {
        return QRect();
    }
    int right = all.extent.left();
    while (right + 1 < picture.width() && InkOf(picture, QRect(right + 1, 0, 1, picture.height())).pixels > 0) {
        ++right;
    }
    return InkOf(picture, QRect(all.extent.left(), 0, right - all.extent.left() + 1, picture.height())).extent;
}


// How far a picture's ink lies from its edges, on each side, and the picture's size, in its own units (pixels, or
// points for the vector pictures).
struct InkPlace {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width = 0, height = 0;
};

std::ostream& operator<<(std::ostream& out, const InkPlace& p) {
    return out << "margins " << p.left << " " << p.top << " " << p.right << " " << p.bottom << ", size " << p.width
               << " x " << p.height;
}

InkPlace PlaceOf(const QImage& image) {
    const Ink ink = InkOf(image);
    InkPlace p;
    p.width = image.width();
    p.height = image.height();
    if (ink.pixels == 0) {
        return p;
    }
    p.left = ink.extent.left();
    p.top = ink.extent.top();
    p.right = image.width() - 1 - ink.extent.right();
    p.bottom = image.height() - 1 - ink.extent.bottom();
    return p;
}

// Four numbers after `key` at the start of a line of the text; false without one.
bool FourNumbers(const std::string& text, const std::string& key, double v[4]) {
    const std::regex line("(^|[\r\n])" + key + " *([-0-9.]+) +([-0-9.]+) +([-0-9.]+) +([-0-9.]+)");
    std::smatch m;
    if (!std::regex_search(text, m, line)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        v[i] = QByteArray::fromStdString(m[i + 2].str()).toDouble();  // a point whatever the locale
    }
    return true;
}

// The ink ghostscript finds in a page (EPS or PDF) placed in the page's box: the EPS's exact bounding box, or the
// PDF page's media box.
InkPlace PlaceOfPage(const testtools::ScratchFolder& dir, const std::string& path, bool pdf) {
    InkPlace p;
    const std::string text = ReadFile(path);
    double page[4] = {0, 0, 0, 0};
    if (pdf) {
        EXPECT_TRUE(FourNumbers(text, "/MediaBox *\\[", page)) << path;
    } else {
        EXPECT_TRUE(FourNumbers(text, "%%HiResBoundingBox:", page)) << text.substr(0, 300);
    }
    std::vector<std::string> args{"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox"};
    std::string input = path;
    double away = 0;
    if (!pdf) {
        // Drawn on a page of its own, as a document that takes the picture draws it: moved into the page, as the
        // box may start left of or below its origin.
        away = 100;
        input = dir.Write("page.eps", "100 100 translate\n" + text + "\nshowpage\n");
    }
    args.push_back(input);
    const testtools::ToolResult ink = dir.Run(args);
    EXPECT_EQ(ink.Exit, 0) << ink.Output;
    double drawn[4] = {0, 0, 0, 0};
    EXPECT_TRUE(FourNumbers(ink.Output, "%%HiResBoundingBox:", drawn)) << ink.Output;
    for (double& v : drawn) {
        v -= away;
    }
    p.left = drawn[0] - page[0];
    p.bottom = drawn[1] - page[1];
    p.right = page[2] - drawn[2];
    p.top = page[3] - drawn[3];
    p.width = page[2] - page[0];
    p.height = page[3] - page[1];
    return p;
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
    // The view's pixels with the caret (and the line under its box) taken off for the while: what the equation
    // itself shows, whatever the caret's blink.
    QImage ViewShotWithoutCaret() {
        QCoreApplication::processEvents();
        if (auto dc = View()->GetEquationDC()) {
            View()->Draw().HideCaret(dc->get());
        }
        const QImage shot = ViewShot();
        if (auto dc = View()->GetEquationDC()) {
            View()->Draw().ShowCaret(dc->get());
        }
        return shot;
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
        const QImage marked = ViewShot();
        const int selected = InkOf(marked, beyond).pixels;
        EXPECT_GT(selected, 20) << "shown while selected";
        // The selection is marked where the character is drawn, not where it was laid out (now blank).
        myrect placed;
        myrect placedInk;
        ceq::GetRects(ceq::LastSibling(e->GetRoot()->firstChild), placed, placedInk);
        const QRect laidOut(CQuintalexView::kMargin + placed.left + 1,
                            CQuintalexView::kMargin + placed.top + placedInk.top + 1, placed.Width() - 2,
                            placedInk.Height() - 2);
        EXPECT_EQ(InkOf(marked, laidOut).pixels, 0) << "nothing is marked where the character no longer is";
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

// Nudged left or up, 20 presses past the equation's box: the view starts where the character is drawn, so that
// it is shown whole beside the rest, as it is when the equation is read again; a click on it puts the caret
// beside it; zoomed in past the window's size, the bars reach back as far as it lies, and its file opened in a
// window zoomed as far shows it from the start.
TEST_F(NudgedBoundsTest, ACharacterNudgedPastTheLeftOrTopEdgeIsShownAndHit) {
    Start();
    const struct {
        Qt::Key key;
        bool horizontal;
    } cases[] = {{Qt::Key_Left, true}, {Qt::Key_Up, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.horizontal ? "left" : "up");
        Show("\\B{}");
        PasteEquation();
        Key(Qt::Key_End);  // the caret stands after the c, away from the a
        // Drawn anew as a whole, as the view draws it once the origin moves.
        Doc()->ApplyViewZoom(200);
        Doc()->ApplyViewZoom(300);
        const QImage plainShot = ViewShotWithoutCaret();
        const Ink plain = InkOf(plainShot);
        const Ink plainA = InkOf(plainShot, LeadingGlyph(plainShot));
        ASSERT_GT(plainA.pixels, 20);
        SelectEnd(false);
        for (int i = 0; i < 20; ++i) {
            Key(c.key, Qt::AltModifier);
        }
        ceqn_editor* e = Doc()->Engine();
        const std::string content = ContentOf(Doc());
        ASSERT_EQ(content.find(c.horizontal ? "\\C[-220," : "\\C[,-220"), 3u) << content;
        for (const bool opened : {false, true}) {
            SCOPED_TRACE(opened ? "opened again" : "nudged by the keys");
            if (opened) {
                Show(content);
            }
            Key(Qt::Key_End);  // deselects
            ASSERT_EQ(e->hasSelection, 0);
            // The same ink as before (the glyphs' edges may fall a shade otherwise), reaching further on the
            // nudge's side; the a whole, none of it cut by the view's edge, and the margin kept before it.
            const QImage shot = ViewShotWithoutCaret();
            const Ink nudged = InkOf(shot);
            EXPECT_NEAR(nudged.pixels, plain.pixels, plain.pixels / 10);
            const QRect glyph = LeadingGlyph(shot);
            const Ink a = InkOf(shot, glyph);
            EXPECT_NEAR(a.pixels, plainA.pixels, plainA.pixels / 10);
            EXPECT_EQ(a.extent.size(), plainA.extent.size());
            if (c.horizontal) {
                EXPECT_GT(nudged.extent.width(), plain.extent.width());
                EXPECT_EQ(nudged.extent.left(), plain.extent.left());
                EXPECT_EQ(a.extent.top(), plainA.extent.top());
            } else {
                EXPECT_GT(nudged.extent.height(), plain.extent.height());
                EXPECT_EQ(a.extent.left(), plainA.extent.left());
                EXPECT_GE(a.extent.top(), CQuintalexView::kMargin);
                EXPECT_LT(a.extent.top(), plainA.extent.top());
            }
            // A click on the a where it is seen: in its right part the caret goes after it, in its left part
            // before it.
            const ceq* aNode = e->GetRoot();
            while (aNode != nullptr && aNode->kind != ceq::kChar) {
                aNode = aNode->firstChild;
            }
            ASSERT_NE(aNode, nullptr);
            ASSERT_FALSE(aNode->nudge.IsZero());
            const int y = a.extent.center().y();
            for (const bool after : {true, false}) {
                Key(Qt::Key_End);
                const int x = a.extent.left() + a.extent.width() * (after ? 5 : 1) / 6;
                QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                QCoreApplication::processEvents();
                EXPECT_EQ(e->hasSelection, 0);
                EXPECT_EQ(e->currentBox, aNode->parent);
                EXPECT_EQ(e->caretElement, after ? aNode : nullptr) << (after ? "after" : "before");
            }
        }
        // Zoomed in past the window's size, the bar goes back as far as the a lies, and there it is.
        Doc()->ApplyViewZoom(3200);
        QCoreApplication::processEvents();
        const myrect drawn = e->GetDrawnBox(e->GetRoot());
        const int32_t reach = c.horizontal ? drawn.left : drawn.top;
        ASSERT_LT(reach, -150);
        QScrollBar* bar = c.horizontal ? View()->horizontalScrollBar() : View()->verticalScrollBar();
        QScrollBar* across = c.horizontal ? View()->verticalScrollBar() : View()->horizontalScrollBar();
        EXPECT_EQ(bar->minimum(), reach);
        bar->setValue(bar->minimum());
        QCoreApplication::processEvents();
        EXPECT_EQ(c.horizontal ? e->scrollOrigin.x : e->scrollOrigin.y, reach);
        // What lies before the equation's origin is the a alone; it is looked for along the other axis.
        const QRect before = c.horizontal ? QRect(0, 0, CQuintalexView::kMargin - reach, 100000)
                                          : QRect(0, 0, 100000, CQuintalexView::kMargin - reach);
        int seen = 0;
        for (int at = across->minimum();; at += across->pageStep()) {
            across->setValue(std::min(at, across->maximum()));
            seen += InkOf(ViewShot(), before).pixels;
            if (at >= across->maximum()) {
                break;
            }
        }
        EXPECT_GT(seen, 500);
        Doc()->ApplyViewZoom(300);
        // Saved and opened in a window of its own zoomed in as far: it shows from the a's corner on.
        const std::string name = c.horizontal ? "left.qxf" : "up.qxf";
        CQuintalexDoc::SetSaveAsPrompt([this, name](CQuintalexDoc&) { return QPath(name); });
        ASSERT_TRUE(Doc()->DoSave(QString(), true));
        AppProfile().WriteInt("QXSetting", "Zoom", 3200);
        CQuintalexDoc* opened = app_->OpenDocumentFile(QPath(name));
        AppProfile().DeleteKey("QXSetting", "Zoom");
        ASSERT_NE(opened, nullptr);
        ASSERT_EQ(Doc(), opened);
        QCoreApplication::processEvents();
        ceqn_editor* o = opened->Engine();
        ASSERT_EQ(o->zoom, 3200u);
        EXPECT_EQ(c.horizontal ? o->scrollOrigin.x : o->scrollOrigin.y, reach);
        QScrollBar* openedBar = c.horizontal ? View()->horizontalScrollBar() : View()->verticalScrollBar();
        EXPECT_EQ(openedBar->minimum(), reach);
        EXPECT_EQ(openedBar->value(), reach);
        EXPECT_GT(InkOf(ViewShot(), before).pixels, 500);
        Doc()->ApplyViewZoom(300);  // the next case goes on in this window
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


// Every kind of picture saved of "$$a+b=c$$" with its first item nudged past the left edge (20 presses of Alt+Left),
// nudged left and up, and with the whole equation nudged left and up (Ctrl+A first): each holds all of the ink,
// with as much room around it on every side as the picture of the equation without a nudge, so that nothing is cut
// off and no blank stays where the nudge took the content away. Ghostscript finds the ink of the EPS and PDF
// pages, the SVG is drawn by a renderer of its own, the raster pictures are read as they are.
TEST_F(NudgedBoundsTest, EveryPictureIsBoundedByTheInkOfWhatIsDrawn) {
    testtools::ScratchFolder dir("qx_nudged_pictures_");
    Start();
    const struct Kind {
        const char* extension;
        double tolerance;  // in the picture's units: points for the vector pictures, else pixels
    } kinds[] = {{"eps", 0.25}, {"pdf", 0.25}, {"svg", 1}, {"png", 1}, {"bmp", 1},
                 {"gif", 1},    {"jpg", 2},     {"wmf", 1}};
    const auto save = [&](const Kind& kind) {
        const std::string name = std::string("picture.") + kind.extension;
        const QString path = QPath(name);
        CQuintalexDoc::SetSaveAsPrompt([path](CQuintalexDoc&) { return path; });
        EXPECT_TRUE(Doc()->DoSave(QString(), true)) << name << ": " << ::testing::PrintToString(TakeMessages());
        const std::string file = path.toStdString();
        const std::string ext = kind.extension;
        if (ext == "eps" || ext == "pdf") {
            return PlaceOfPage(dir, file, ext == "pdf");
        }
        if (ext == "svg") {
            const std::string png = (dir.Path() / "svg.png").string();
            const testtools::ToolResult drawn = dir.Run({"rsvg-convert", "-f", "png", "-o", png, file});
            EXPECT_EQ(drawn.Exit, 0) << drawn.Output;
            return PlaceOf(QImage(QString::fromStdString(png)));
        }
        if (ext == "wmf") {
            // The enhanced metafile, drawn by a program of its own on a white page of the metafile's frame.
            const std::string emf = (dir.Path() / "picture.emf").string();
            std::filesystem::copy_file(file, emf, std::filesystem::copy_options::overwrite_existing);
            const std::string png = (dir.Path() / "emf.png").string();
            const testtools::ToolResult drawn =
                dir.Run({"inkscape", "--export-type=png", "--export-area-page", "--export-background=white",
                         "--export-background-opacity=1", "--export-filename=" + png, emf});
            EXPECT_EQ(drawn.Exit, 0) << drawn.Output;
            return PlaceOf(QImage(QString::fromStdString(png)));
        }
        return PlaceOf(QImage(path));
    };
    PasteEquation();
    std::vector<InkPlace> plain;
    for (const Kind& k : kinds) {
        plain.push_back(save(k));
        ASSERT_GT(plain.back().width, 0) << k.extension;
        EXPECT_GT(std::min({plain.back().left, plain.back().top, plain.back().right, plain.back().bottom}), 0)
            << k.extension << ": " << plain.back();
    }
    const struct {
        const char* what;
        bool all;  // the whole equation, else its first item
        bool up;
    } cases[] = {{"a left", false, false}, {"a left and up", false, true}, {"all left and up", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show("\\B{}");
        PasteEquation();
        if (c.all) {
            Key(Qt::Key_A, Qt::ControlModifier);
        } else {
            SelectEnd(false);
        }
        for (int i = 0; i < 20; ++i) {
            Key(Qt::Key_Left, Qt::AltModifier);
            if (c.up) {
                Key(Qt::Key_Up, Qt::AltModifier);
            }
        }
        Key(Qt::Key_End);
        const std::string content = ContentOf(Doc());
        ASSERT_NE(content.find(c.up ? "[-220,-220" : "[-220,"), std::string::npos) << content;
        for (size_t k = 0; k < std::size(kinds); ++k) {
            SCOPED_TRACE(kinds[k].extension);
            const InkPlace p = save(kinds[k]);
            const InkPlace& q = plain[k];
            const double t = kinds[k].tolerance;
            // Away from the nudge, the room the picture of the plain equation leaves, not a unit more.
            EXPECT_NEAR(p.right, q.right, t) << p << " against " << q;
            EXPECT_NEAR(p.bottom, q.bottom, t) << p << " against " << q;
            if (c.all) {
                // The same picture, moved: as much room on every side, and not a unit larger.
                EXPECT_NEAR(p.left, q.left, t) << p << " against " << q;
                EXPECT_NEAR(p.top, q.top, t) << p << " against " << q;
                EXPECT_NEAR(p.width, q.width, t) << p << " against " << q;
                EXPECT_NEAR(p.height, q.height, t) << p << " against " << q;
                continue;
            }
            // Towards the nudge, the picture grows with the item: none of it cut off, and around it the room its
            // own box leaves, which is far less than the way it went.
            EXPECT_GT(p.width, q.width + 2 * t) << p << " against " << q;
            EXPECT_GE(p.left, q.left - t) << p << " against " << q;
            EXPECT_LE(p.left, q.left + (p.width - q.width) / 2) << p << " against " << q;
            if (c.up) {
                EXPECT_GT(p.height, q.height + 2 * t) << p << " against " << q;
                EXPECT_GE(p.top, q.top - t) << p << " against " << q;
                EXPECT_LE(p.top, q.top + (p.height - q.height) / 2) << p << " against " << q;
            } else {
                EXPECT_NEAR(p.top, q.top, t) << p << " against " << q;
                EXPECT_NEAR(p.height, q.height, t) << p << " against " << q;
            }
        }
    }
    EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
