// The pictures of one equation (EPS, PDF, SVG, PNG) saved through the window's Save As: each is bounded by the ink it
// draws with the same pad around it, whatever kind it is; an item nudged with the keys leaves no blank where it was
// laid out, and a phantom keeps its room in every kind alike. Each picture is drawn by a program of its own
// (ghostscript for EPS and PDF, rsvg-convert for SVG; the PNG as it is) at 4 pixels a point, and the blank between
// its ink and its edges is measured.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>

#include "app/framework/modal_runner.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

constexpr double kPixelsPerPoint = 4;  // every picture is drawn at 288 dpi, the PNG at an export rate of 400 %

// The blank between a picture's ink and its edges on each side, and its size, in points.
struct Blank {
    double left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
};

std::ostream& operator<<(std::ostream& out, const Blank& b) {
    return out << "blank left " << b.left << ", top " << b.top << ", right " << b.right << ", bottom " << b.bottom
               << "; size " << b.width << " x " << b.height;
}

Blank BlankOf(const QImage& picture) {
    const QImage p = picture.convertToFormat(QImage::Format_ARGB32);
    QRect ink;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const QRgb c = p.pixel(x, y);
            if (qAlpha(c) > 128 && qGray(c) < 128) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    Blank b;
    EXPECT_FALSE(ink.isEmpty());
    b.width = p.width() / kPixelsPerPoint;
    b.height = p.height() / kPixelsPerPoint;
    b.left = ink.left() / kPixelsPerPoint;
    b.top = ink.top() / kPixelsPerPoint;
    b.right = (p.width() - 1 - ink.right()) / kPixelsPerPoint;
    b.bottom = (p.height() - 1 - ink.bottom()) / kPixelsPerPoint;
    return b;
}

// The kinds, in the order the blanks are kept.
constexpr const char* kKinds[] = {"eps", "pdf", "svg", "png"};
// Pictures drawn by different programs place an edge's anti-aliased pixels a little differently.
constexpr double kSlack = 0.5;

class PictureBoundsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        AppProfile().WriteInt("QXSetting", "ExportRate", 400);
    }
    // A new document holding the LaTeX as pasted with Ctrl+V.
    void Paste(const char* latex) {
        app_->Router().Execute(57600);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(latex));
        Key(Qt::Key_V, Qt::ControlModifier);
    }
    // Save As from its command, the name typed into its dialog; the extension chooses the kind.
    void SaveAs(const std::string& name) {
        ScriptedModalRunner runner;
        runner.Queue([&](QDialog& dialog) {
            auto* file = dynamic_cast<CKSFileDialog*>(&dialog);
            EXPECT_NE(file, nullptr);
            if (file != nullptr) {
                file->setDirectory(QString::fromStdString(dir_.string()));
                file->FileNameBox()->setText(QString::fromStdString(name));
            }
            return static_cast<int>(QDialog::Accepted);
        });
        app_->Router().Execute(57604);
        EXPECT_EQ(runner.shown.size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(dir_ / name)) << name;
    }
    // The blanks of the equation's picture in each kind, saved under the stem.
    std::vector<Blank> Pictures(const std::string& stem) {
        std::vector<Blank> blanks;
        for (const std::string kind : kKinds) {
            const std::string file = Path(stem + "." + kind);
            SaveAs(stem + "." + kind);
            const std::string png = Path(stem + "-" + kind + "-drawn.png");
            testtools::ToolResult r;
            r.Exit = 0;
            if (kind == "png") {
                blanks.push_back(BlankOf(QImage(QString::fromStdString(file))));
                continue;
            }
            if (kind == "svg") {
                // The SVG's size is in points at the export rate: 72 dpi draws it at 4 pixels a point.
                r = tools_.Run({"rsvg-convert", "--dpi-x", "72", "--dpi-y", "72", "--background-color", "white", "-o",
                                png, file});
            } else {
                r = tools_.Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray",
                                "-r288", "-sOutputFile=" + png, file});
            }
            EXPECT_EQ(r.Exit, 0) << r.Output;
            blanks.push_back(BlankOf(QImage(QString::fromStdString(png))));
        }
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
        return blanks;
    }
    // Every kind has the EPS's pad on every side.
    static void ExpectTheSamePad(const std::vector<Blank>& blanks) {
        ASSERT_EQ(blanks.size(), std::size(kKinds));
        const Blank& eps = blanks[0];
        for (size_t k = 1; k < blanks.size(); ++k) {
            SCOPED_TRACE(kKinds[k]);
            const Blank& b = blanks[k];
            EXPECT_NEAR(b.left, eps.left, kSlack) << b << " against the EPS's " << eps;
            EXPECT_NEAR(b.top, eps.top, kSlack) << b << " against the EPS's " << eps;
            EXPECT_NEAR(b.right, eps.right, kSlack) << b << " against the EPS's " << eps;
            EXPECT_NEAR(b.bottom, eps.bottom, kSlack) << b << " against the EPS's " << eps;
        }
    }
    testtools::ScratchFolder tools_{"qx_picture_bounds_"};
};

// The sum selected with Shift+Right and nudged up with Alt+Up, 30 presses (as far as a nudge goes): every picture
// holds it where it now stands, with the pad of the picture before the nudge at the top and at the bottom, where it
// was laid out; nothing blank is left there. The four kinds agree with each other before and after.
TEST_F(PictureBoundsTest, ANudgedItemLeavesNoBlankWhereItWasLaidOut) {
    Start();
    Paste("\\sum_{i=1}^{n} i = \\frac{n(n+1)}{2}");
    ASSERT_EQ(ContentOf(Doc()).find("\\B{\\T(37,0){"), 0u) << ContentOf(Doc());
    const std::vector<Blank> plain = Pictures("plain");
    ExpectTheSamePad(plain);
    Key(Qt::Key_Home);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    for (int i = 0; i < 30; ++i) {
        Key(Qt::Key_Up, Qt::AltModifier);
    }
    Key(Qt::Key_End);
    ASSERT_EQ(ContentOf(Doc()).find("\\B{\\T[,-319,,,,,,,,](37,0){"), 0u) << ContentOf(Doc());
    const std::vector<Blank> nudged = Pictures("nudged");
    ExpectTheSamePad(nudged);
    for (size_t k = 0; k < std::size(kKinds); ++k) {
        SCOPED_TRACE(kKinds[k]);
        const Blank& p = plain[k];
        const Blank& n = nudged[k];
        // The sum went up almost 10 points past the fraction: the picture grows by as much, no more.
        EXPECT_GT(n.height, p.height + 5) << n << " against " << p;
        EXPECT_LT(n.height, p.height + 10) << n << " against " << p;
        EXPECT_NEAR(n.top, p.top, kSlack) << n << " against " << p;
        EXPECT_NEAR(n.bottom, p.bottom, kSlack) << n << " against " << p;
        EXPECT_NEAR(n.left, p.left, kSlack) << n << " against " << p;
        EXPECT_NEAR(n.right, p.right, kSlack) << n << " against " << p;
    }
}

// An equation ending in a phantom: every picture keeps the phantom's room at the right, as wide as the letter it
// hides, and is as large as the picture of the same equation with the letter shown. The four kinds agree.
TEST_F(PictureBoundsTest, APhantomKeepsItsRoomInEveryKindAlike) {
    Start();
    Paste("a+bw");
    const std::vector<Blank> shown = Pictures("shown");
    ExpectTheSamePad(shown);
    Paste("a+b\\phantom{w}");
    ASSERT_NE(ContentOf(Doc()).find("(w)"), std::string::npos) << ContentOf(Doc());
    const std::vector<Blank> hidden = Pictures("phantom");
    ExpectTheSamePad(hidden);
    for (size_t k = 0; k < std::size(kKinds); ++k) {
        SCOPED_TRACE(kKinds[k]);
        const Blank& s = shown[k];
        const Blank& h = hidden[k];
        EXPECT_NEAR(h.width, s.width, kSlack) << h << " against " << s;
        EXPECT_NEAR(h.height, s.height, kSlack) << h << " against " << s;
        EXPECT_NEAR(h.left, s.left, kSlack) << h << " against " << s;
        // The w's room: some 8 points at the 12-point size, besides the pad.
        EXPECT_GT(h.right, s.right + 6) << h << " against " << s;
    }
}

// With "Use Minimum Bounding Box" off every kind takes the layout's full frame (the font's whole height, not only the
// ink, and the room the layout leaves after the last letter), and still all four alike.
TEST_F(PictureBoundsTest, TheFullFrameIsTheSameInEveryKind) {
    Start();
    Paste("a+b");
    const std::vector<Blank> tight = Pictures("tight");
    ExpectTheSamePad(tight);
    SetOption("EPSUseMinBoundingBox", 0);
    Paste("a+b");
    const std::vector<Blank> frame = Pictures("frame");
    SetOption("EPSUseMinBoundingBox", 1);
    ExpectTheSamePad(frame);
    for (size_t k = 0; k < std::size(kKinds); ++k) {
        SCOPED_TRACE(kKinds[k]);
        EXPECT_GT(frame[k].top + frame[k].bottom, tight[k].top + tight[k].bottom + 2) << frame[k] << " against "
                                                                                      << tight[k];
        EXPECT_GE(frame[k].right, tight[k].right - kSlack) << frame[k] << " against " << tight[k];
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
