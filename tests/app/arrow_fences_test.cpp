// Fences of vertical arrows, as files from other programs and older versions hold them (\V(26) up, \V(27) down,
// \V(28) up and down): opened from a file, the window draws the arrows at the fences' places, grown with the
// content, and so do the PDF and the SVG pictures of the equation.
#include "app_fixture.h"

#include <QImage>

#include "model/qxf_support.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// One run of columns holding ink, and the ink in it.
struct Cluster {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int upper = 0;  // ink pixels in the top quarter of its rows
    int lower = 0;  // ink pixels in the bottom quarter
};

bool Inked(QRgb c) { return qAlpha(c) > 128 && (qRed(c) < 128 || qGreen(c) < 128 || qBlue(c) < 128); }

// The runs of ink columns of a picture from left to right, runs closer than `join` columns taken as one.
std::vector<Cluster> Clusters(const QImage& picture, int join = 1) {
    const QImage p = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<Cluster> out;
    int lastInked = -1000;
    for (int x = 0; x < p.width(); ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < p.height(); ++y) {
            if (Inked(p.pixel(x, y))) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top < 0) {
            continue;
        }
        if (out.empty() || x - lastInked > join) {
            out.push_back(Cluster{x, x, top, bottom, 0, 0});
        }
        Cluster& c = out.back();
        c.right = x;
        c.top = std::min(c.top, top);
        c.bottom = std::max(c.bottom, bottom);
        lastInked = x;
    }
    for (Cluster& c : out) {
        const int quarter = std::max(1, (c.bottom - c.top + 1) / 4);
        for (int y = c.top; y <= c.bottom; ++y) {
            for (int x = c.left; x <= c.right; ++x) {
                if (Inked(p.pixel(x, y))) {
                    c.upper += y < c.top + quarter ? 1 : 0;
                    c.lower += y > c.bottom - quarter ? 1 : 0;
                }
            }
        }
    }
    return out;
}

std::string Describe(const std::vector<Cluster>& clusters) {
    std::ostringstream out;
    for (const Cluster& c : clusters) {
        out << "[" << c.left << "-" << c.right << " x " << c.top << "-" << c.bottom << " up " << c.upper << " low "
            << c.lower << "] ";
    }
    return out.str();
}

class ArrowFencesTest : public AppTest {
protected:
    // Opens QXF content from a file of its own, as a file written elsewhere is opened.
    CQuintalexDoc* Open(const std::string& name, const std::string& content) {
        WriteFile(Path(name), qxftest::Text("", content));
        CQuintalexDoc* doc = app_->OpenDocumentFile(QPath(name));
        QCoreApplication::processEvents();
        return doc;
    }
    QImage ViewShot() {
        Key(Qt::Key_End);
        QCoreApplication::processEvents();
        if (auto dc = View()->GetEquationDC()) {
            View()->Draw().HideCaret(dc->get());
        }
        const QImage shot = View()->viewport()->grab().toImage();
        if (auto dc = View()->GetEquationDC()) {
            View()->Draw().ShowCaret(dc->get());
        }
        return shot;
    }
    // The document saved as `name` (its kind by the extension) and drawn by a program of its own.
    QImage Picture(const testtools::ScratchFolder& dir, const std::string& name) {
        const QString path = QPath(name);
        CQuintalexDoc::SetSaveAsPrompt([path](CQuintalexDoc&) { return path; });
        EXPECT_TRUE(Doc()->DoSave(QString(), true)) << name;
        const std::string png = (dir.Path() / (name + ".png")).string();
        const bool pdf = name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0;
        const testtools::ToolResult drawn =
            pdf ? dir.Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r288",
                           "-sOutputFile=" + png, path.toStdString()})
                : dir.Run({"rsvg-convert", "-z", "4", "-b", "white", "-f", "png", "-o", png, path.toStdString()});
        EXPECT_EQ(drawn.Exit, 0) << drawn.Output;
        return QImage(QString::fromStdString(png));
    }
};

// An up arrow and a down arrow around x, and up-down arrows around a fraction: in the window, the PDF and the SVG
// each arrow is drawn where its fence stands, as tall as the content it holds (the fraction's taller than the
// x's), its head at its pointing end; the left-fence template's down arrow before y is an arrow too.
TEST_F(ArrowFencesTest, OpenedFencesOfArrowsAreDrawnEverywhere) {
    testtools::ScratchFolder dir("qx_arrow_fences_");
    Start();
    const std::string content =
        "\\B{\\T(0,0){\\B{\\C(x)}\\V(26)\\V(27)}\\S(378)\\T(0,0){\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}}"
        "\\V(28)\\V(28)}\\S(378)\\T(1,0){\\B{\\C(y)}\\V(27)}}";
    ASSERT_NE(Open("arrows.qxf", content), nullptr);
    ASSERT_EQ(ContentOf(Doc()), content);
    // Each fence node has a box of its own beside its content.
    int fences = 0;
    std::vector<const ceq*> nodes{Doc()->Engine()->GetRoot()};
    while (!nodes.empty()) {
        const ceq* n = nodes.back();
        nodes.pop_back();
        if (n->kind == ceq::kStretchy && n->subtype >= 26 && n->subtype <= 28) {
            ++fences;
            EXPECT_GT(n->box.Width(), 0) << n->subtype;
            EXPECT_GT(n->box.Height(), n->box.Width()) << n->subtype;
        }
        for (const ceq* c = n->firstChild; c != nullptr; c = c->next) {
            nodes.push_back(c);
        }
    }
    EXPECT_EQ(fences, 5);

    Doc()->ApplyViewZoom(400);
    const struct {
        const char* what;
        QImage picture;
    } pictures[] = {
        {"window", ViewShot()},
        {"pdf", Picture(dir, "arrows.pdf")},
        {"svg", Picture(dir, "arrows.svg")},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.what);
        ASSERT_FALSE(p.picture.isNull());
        // ↑ x ↓ + ↕ a/b ↕ + ↓ y: ten runs of ink (the fraction's letters and bar make one).
        const std::vector<Cluster> c = Clusters(p.picture, 2);
        ASSERT_EQ(c.size(), 10u) << Describe(c);
        const Cluster& up = c[0];
        const Cluster& x = c[1];
        const Cluster& down = c[2];
        const Cluster& updownL = c[4];
        const Cluster& fraction = c[5];
        const Cluster& updownR = c[6];
        const Cluster& downOfY = c[8];
        const Cluster& y = c[9];
        // As tall as the x and more, the head at the pointing end.
        for (const Cluster* a : {&up, &down, &downOfY}) {
            EXPECT_GE(a->bottom - a->top, x.bottom - x.top) << Describe(c);
        }
        EXPECT_GT(up.upper, up.lower) << Describe(c);
        EXPECT_LT(down.upper, down.lower) << Describe(c);
        EXPECT_LT(downOfY.upper, downOfY.lower) << Describe(c);
        // Grown with the fraction, heads at both ends.
        for (const Cluster* a : {&updownL, &updownR}) {
            EXPECT_GE(a->bottom - a->top, fraction.bottom - fraction.top) << Describe(c);
            EXPECT_GT(a->bottom - a->top, up.bottom - up.top) << Describe(c);
            EXPECT_NEAR(a->upper, a->lower, std::max(a->upper, a->lower) / 4 + 2) << Describe(c);
        }
        EXPECT_GE(downOfY.bottom - downOfY.top, y.bottom - y.top) << Describe(c);
    }
    EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
