// Printing through the real window: the keys and the File menu's commands print the active equation on the
// application's printer, here a PDF file at 300 dpi that poppler's tools read back.
#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/framework/painter_canvas.h"
#include "app/view_printing.h"
#include "exchange/equation_metafile.h"
#include "support/pasted_latex.h"
#include "support/text_characters.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// A grey image as pdftoppm writes it (P5, 8 bits).
struct Grey {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool Ink(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] < 128; }
    // The box of every inked pixel: left, top, right, bottom (right and bottom excluded); all 0 without ink.
    std::array<int, 4> InkBox() const {
        std::array<int, 4> box{width, height, 0, 0};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (Ink(x, y)) {
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
                }
            }
        }
        return box[2] == 0 ? std::array<int, 4>{0, 0, 0, 0} : box;
    }
};

Grey ReadPgm(const std::string& path) {
    Grey g;
    const std::string bytes = ReadFile(path);
    std::istringstream in(bytes);
    std::string magic;
    int maxValue = 0;
    in >> magic >> g.width >> g.height >> maxValue;
    in.get();
    if (magic != "P5" || g.width <= 0 || g.height <= 0 || maxValue != 255) {
        ADD_FAILURE() << "not a grey image: " << path;
        return {};
    }
    g.pixels.resize(static_cast<size_t>(g.width) * g.height);
    in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
    return g;
}

class PrintTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        SetPrintDialogHook([this](PrintDialogKind kind, QPrinter&, const PrintPagesRoutine& pages, QWidget*) {
            dialogs_.push_back(kind);
            if (kind == PrintDialogKind::Preview && pages) {
                QPrinter preview(QPrinter::HighResolution);
                SetUpPdf(preview, previewPdf_);
                pages(&preview);
            }
            return answer_;
        });
    }
    void TearDown() override {
        SetPrintDialogHook(nullptr);
        AppTest::TearDown();
    }
    // A PDF printer at 300 dpi on the page layout of the test (A4 with 10 mm margins unless a test sets one).
    void SetUpPdf(QPrinter& printer, const std::string& path) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setResolution(300);
        printer.setPageLayout(layout_);
        printer.setPrintRange(QPrinter::AllPages);
    }
    void UsePdf() { SetUpPdf(app_->Printer(), pdf_); }
    int Pages(const std::string& pdf) {
        const testtools::ToolResult info = tools_.Run({"pdfinfo", pdf});
        EXPECT_EQ(info.Exit, 0) << info.Output;
        const size_t at = info.Output.find("Pages:");
        return at == std::string::npos ? -1 : std::atoi(info.Output.c_str() + at + 6);
    }
    Grey Page(const std::string& pdf, int page, int dpi) {
        const std::string prefix = (tools_.Path() / ("page" + std::to_string(page))).string();
        const testtools::ToolResult r = tools_.Run({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-f",
                                                    std::to_string(page), "-l", std::to_string(page), "-singlefile",
                                                    pdf, prefix});
        EXPECT_EQ(r.Exit, 0) << r.Output;
        return ReadPgm(prefix + ".pgm");
    }

    testtools::ScratchFolder tools_{"qx_print_"};
    std::string pdf_ = (tools_.Path() / "print.pdf").string();
    std::string previewPdf_ = (tools_.Path() / "preview.pdf").string();
    QPageLayout layout_{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                        QPageLayout::Millimeter};
    std::vector<PrintDialogKind> dialogs_;
    bool answer_ = true;
};

TEST_F(PrintTest, CtrlPPrintsOnePageWithRealFontsAndLeavesTheScreenAsItWas) {
    Start();
    Keys("x+1");
    UsePdf();
    ceqn_editor* e = Doc()->Engine();
    ASSERT_EQ(e->zoom, 300u);
    ASSERT_EQ(e->showControls, 1);
    ASSERT_EQ(e->showEmptySlots, 1);
    const myrect boxBefore = e->GetRoot()->box;
    const CairoCanvas* screen = View()->ScreenImage();
    const std::vector<uint8_t> imageBefore(screen->Data(),
                                           screen->Data() + static_cast<size_t>(screen->Stride()) * screen->Height());
    const uint32_t rendersBefore = View()->Renders();

    Key(Qt::Key_P, Qt::ControlModifier);

    EXPECT_EQ(dialogs_, std::vector<PrintDialogKind>{PrintDialogKind::Print});
    EXPECT_EQ(Pages(pdf_), 1);
    const testtools::ToolResult fonts = tools_.Run({"pdffonts", pdf_});
    ASSERT_EQ(fonts.Exit, 0) << fonts.Output;
    bool embeddedProgramFace = false;
    std::istringstream lines(fonts.Output);
    for (std::string line; std::getline(lines, line);) {
        // The face's name, after a subset's "ABCDEF+" when the font was cut down.
        const size_t plus = line.find('+');
        const size_t name = plus != std::string::npos && plus == 6 ? plus + 1 : 0;
        if (line.compare(name, 2, "QX") == 0 && line.find(" yes ") != std::string::npos) {
            embeddedProgramFace = true;
        }
    }
    EXPECT_TRUE(embeddedProgramFace) << fonts.Output;

    // At 72 dpi the ink lies in the equation's printed area, from the top-left corner inside the margins.
    const Grey page = Page(pdf_, 1, 72);
    ASSERT_GT(page.width, 0);
    const auto ink = page.InkBox();
    ASSERT_LT(ink[0], ink[2]) << "nothing printed";
    const double margin = 10.0 / 25.4 * 72.0;
    const double width = boxBefore.Width() * (416.0 / 300.0) * 72.0 / 300.0;
    const double height = boxBefore.Height() * (416.0 / 300.0) * 72.0 / 300.0;
    EXPECT_GE(ink[0], static_cast<int>(margin) - 1);
    EXPECT_GE(ink[1], static_cast<int>(margin) - 1);
    EXPECT_LE(ink[2], static_cast<int>(margin + width * 1.1) + 3);
    EXPECT_LE(ink[3], static_cast<int>(margin + height * 1.1) + 3);

    // The screen's zoom, switches, layout and image are what they were, and the screen was not rendered.
    EXPECT_EQ(e->zoom, 300u);
    EXPECT_EQ(e->showControls, 1);
    EXPECT_EQ(e->showEmptySlots, 1);
    EXPECT_EQ(e->GetRoot()->box, boxBefore);
    EXPECT_EQ(View()->Renders(), rendersBefore);
    screen = View()->ScreenImage();
    EXPECT_TRUE(std::equal(imageBefore.begin(), imageBefore.end(), screen->Data()));

    // Cancel in the print dialog prints nothing.
    std::filesystem::remove(pdf_);
    answer_ = false;
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(std::filesystem::exists(pdf_));
}

// A pasted formula printed to a PDF file: the page's text is the formula's characters (the sum, integral and
// relations of the program's faces, not the codes that carry their glyphs), and the program's faces stay embedded.
TEST_F(PrintTest, APrintedFormulaExtractsAsItsCharacters) {
    Start();
    const std::string qxf = testtools::QxfOfPastedLatex(testtools::kPdfTextFormula);
    ASSERT_FALSE(qxf.empty());
    ceqn_import_mgr reader(QxfBuiltInSettings());
    ceq* root = qxftest::ImportText(qxf, reader, 0);
    ASSERT_NE(root, nullptr) << qxf;
    ASSERT_TRUE(Doc()->Engine()->ReplaceEquation(root));
    View()->UpdateScrollSizes();
    UsePdf();
    Key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(Pages(pdf_), 1);
    const testtools::ToolResult text = tools_.Run({"pdftotext", pdf_, "-"});
    ASSERT_EQ(text.Exit, 0) << text.Output;
    EXPECT_EQ(testtools::SortedCharacters(text.Output), testtools::PdfTextFormulaCharacters()) << text.Output;
    // The program's faces go out embedded, each with its character map.
    const testtools::ToolResult fonts = tools_.Run({"pdffonts", pdf_});
    std::istringstream lines(fonts.Output);
    int programFaces = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 2, "QX") == 0 || (line.size() > 7 && line[6] == '+' && line.compare(7, 2, "QX") == 0)) {
            ++programFaces;
            // ... emb sub uni object-number generation
            std::istringstream words(line);
            std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
            ASSERT_GE(w.size(), 6u) << line;
            EXPECT_EQ(w[w.size() - 5], "yes") << line;
            EXPECT_EQ(w[w.size() - 3], "yes") << line;
        }
    }
    EXPECT_GE(programFaces, 2) << fonts.Output;
    // The faces' copies made for the document are gone from the font lists once it is printed.
    for (const QString& family : QFontDatabase::families()) {
        EXPECT_FALSE(family.startsWith(QLatin1String("QX")) && family.contains(QLatin1String(" Text")))
            << family.toStdString();
    }
    // A second print makes them again.
    std::filesystem::remove(pdf_);
    Key(Qt::Key_P, Qt::ControlModifier);
    const testtools::ToolResult again = tools_.Run({"pdftotext", pdf_, "-"});
    EXPECT_EQ(testtools::SortedCharacters(again.Output), testtools::PdfTextFormulaCharacters()) << again.Output;
}

TEST_F(PrintTest, ATallEquationTakesThePagesItsHeightNeedsInPrintPreviewAndRange) {
    Start();
    // Twenty lines inside one pair of parentheses, whose stretched sides ink every page from its top.
    std::string lines;
    for (int i = 0; i < 20; ++i) {
        lines += "\\B{\\C(x)}";
    }
    Show("\\B{\\T(0,0){\\B{\\M(0,0){" + lines + "}}\\V(3)\\V(4)}}");
    ceqn_editor* e = Doc()->Engine();
    int32_t printedHeight = 0;
    {
        const EquationPictureState state(*e, PrintZoom(300));
        e->ForceLayoutBox(e->GetRoot());
        printedHeight = e->GetRoot()->box.Height();
    }
    ASSERT_GT(printedHeight, 100);
    // Pages of 1/2.3 of that height, without margins.
    const double pagePoints = printedHeight / 2.3 * 72.0 / 300.0;
    layout_ = QPageLayout(QPageSize(QSizeF(400, pagePoints), QPageSize::Point), QPageLayout::Portrait, QMarginsF());
    UsePdf();
    ASSERT_EQ(PrintPageCount(printedHeight, app_->Printer().height()), 3u);

    ASSERT_TRUE(app_->Router().Execute(57608));  // without the dialog
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_EQ(Pages(pdf_), 3);
    // Page 2 goes on where page 1 stopped: inked from its first rows.
    const Grey second = Page(pdf_, 2, 72);
    ASSERT_GT(second.width, 0);
    bool inkOnTop = false;
    for (int x = 0; x < second.width; ++x) {
        inkOnTop = inkOnTop || second.Ink(x, 0) || second.Ink(x, 1);
    }
    EXPECT_TRUE(inkOnTop);

    ASSERT_TRUE(app_->Router().Execute(57609));
    EXPECT_EQ(dialogs_, std::vector<PrintDialogKind>{PrintDialogKind::Preview});
    EXPECT_EQ(Pages(previewPdf_), 3);

    // Pages 2 to 3 of 3, then 2 to 9: two pages each time.
    for (int to : {3, 9}) {
        std::filesystem::remove(pdf_);
        app_->Printer().setPrintRange(QPrinter::PageRange);
        app_->Printer().setFromTo(2, to);
        ASSERT_TRUE(app_->Router().Execute(57608));
        EXPECT_EQ(Pages(pdf_), 2) << to;
    }
    // A range beyond the last page prints nothing.
    std::filesystem::remove(pdf_);
    app_->Printer().setFromTo(4, 5);
    ASSERT_TRUE(app_->Router().Execute(57608));
    EXPECT_FALSE(std::filesystem::exists(pdf_));
}

// A character nudged past the equation's box on each side is printed whole, inside the page's margins, and the
// page count takes it in: on pages just high enough for the equation without the nudge, a nudge up or down needs
// a second page.
TEST_F(PrintTest, ANudgedCharacterIsPrintedWholeAndCountsInThePages) {
    Start();
    const std::string plainContent = "\\B{\\C(a)\\S(378)\\C(b)\\S(187)\\C(c)}";
    Show(plainContent);
    ceqn_editor* e = Doc()->Engine();
    int32_t printedHeight = 0;
    {
        const EquationPictureState state(*e, PrintZoom(300));
        e->ForceLayoutBox(e->GetRoot());
        printedHeight = e->GetRoot()->box.Height();
    }
    ASSERT_GT(printedHeight, 50);
    const double margin = 10.0;  // millimetres
    const double marginPixels = margin / 25.4 * 150.0;
    // Pages without anything else: the printable area is the equation's height and a little more.
    const double pagePoints = printedHeight * 1.05 * 72.0 / 300.0 + 2 * margin / 25.4 * 72.0;
    layout_ = QPageLayout(QPageSize(QSizeF(400, pagePoints), QPageSize::Point), QPageLayout::Portrait,
                          QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    UsePdf();
    auto print = [&](const std::string& content) {
        Show(content);
        std::filesystem::remove(pdf_);
        EXPECT_TRUE(app_->Router().Execute(57608));  // without the dialog
    };
    // The ink of every page at 150 dpi: the pixels and their box.
    struct Printed {
        int pages = 0;
        int pixels = 0;
        std::array<int, 4> box{};  // of the first page
    };
    auto read = [&]() {
        Printed p;
        p.pages = Pages(pdf_);
        for (int page = 1; page <= p.pages; ++page) {
            const Grey g = Page(pdf_, page, 150);
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    p.pixels += g.Ink(x, y) ? 1 : 0;
                }
            }
            if (page == 1) {
                p.box = g.InkBox();
            }
        }
        return p;
    };
    print(plainContent);
    const Printed plain = read();
    ASSERT_EQ(plain.pages, 1);
    ASSERT_GT(plain.pixels, 200);
    const struct {
        const char* from;
        const char* to;
        int pages;
    } cases[] = {
        {"\\C(c)", "\\C[220,](c)", 1},
        {"\\C(c)", "\\C[,220](c)", 2},
        {"\\C(a)", "\\C[-220,](a)", 1},
        {"\\C(a)", "\\C[,-220](a)", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string content = plainContent;
        content.replace(content.find(c.from), std::strlen(c.from), c.to);
        print(content);
        const Printed p = read();
        EXPECT_EQ(p.pages, c.pages);
        // The same glyphs, moved: none of them cut off nor drawn twice.
        EXPECT_NEAR(p.pixels, plain.pixels, plain.pixels / 20);
        // Nothing in the page's margins; the ink on the first page starts where it does without the nudge or
        // further in.
        EXPECT_GE(p.box[0], static_cast<int>(marginPixels) - 1);
        EXPECT_GE(p.box[1], static_cast<int>(marginPixels) - 1);
        EXPECT_GE(p.box[0], plain.box[0] - 1);
        EXPECT_GE(p.box[1], plain.box[1] - 1);
        if (c.pages == 1) {
            // Wider, towards the nudge.
            EXPECT_GT(p.box[2] - p.box[0], plain.box[2] - plain.box[0] + 5);
        }
    }
}

TEST_F(PrintTest, PrintCommandsNeedADocumentAndAView) {
    Start();
    QAction* setup = app_->Router().Action(57606);
    ASSERT_NE(setup, nullptr);
    for (uint32_t id : {57606u, 57607u, 57608u, 57609u}) {
        EXPECT_TRUE(app_->Router().Query(id).IsEnabled()) << id;
    }
    ASSERT_TRUE(app_->Router().Execute(57606));
    EXPECT_EQ(dialogs_, std::vector<PrintDialogKind>{PrintDialogKind::Setup});
    ASSERT_TRUE(app_->Router().Execute(57602));  // the only document closes
    QCoreApplication::processEvents();
    ASSERT_EQ(Doc(), nullptr);
    for (uint32_t id : {57606u, 57607u, 57608u, 57609u}) {
        EXPECT_FALSE(app_->Router().Query(id).IsEnabled()) << id;
    }
}

TEST(PrintPages, CountsWholePagesAndOneMoreForARemainder) {
    const struct {
        int64_t printed;
        int32_t page;
        uint32_t pages;
    } cases[] = {{0, 100, 1},   {-40, 100, 1}, {100, 100, 1},       {101, 100, 2},
                 {230, 100, 3}, {50, 0, 1},    {int64_t{1} << 40, 1, 0xFFFF}};
    for (const auto& c : cases) {
        EXPECT_EQ(PrintPageCount(c.printed, c.page), c.pages) << c.printed << " / " << c.page;
    }
    EXPECT_EQ(PrintZoom(300), 416u);
    EXPECT_EQ(PrintZoom(600), 833u);
    EXPECT_EQ(PrintZoom(0), 0u);
}

// The painter canvas keeps the raster rules where pixels can be checked: lines without their end point, areas
// without their right and bottom edges; text goes out as the font file's glyphs unless the style is made up.
TEST(PainterCanvasTest, KeepsTheRasterRulesAndDrawsTheFilesGlyphs) {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        canvas.SetWindowOrigin(-2, -1);
        canvas.MoveTo(0, 0);
        canvas.LineTo(10, 0);  // device x 2..11 at y 1
        canvas.SelectPen(CanvasPen::Solid(kCanvasBlack));
        canvas.MoveTo(20, 10);
        canvas.LineTo(20, 4);  // device y 6..11 at x 22 (the start included, the end excluded)
        canvas.FillRect({30, 20, 33, 22}, CanvasBrush::Solid(CanvasRgb(255, 0, 0)));
        canvas.BitBlt(0, 0, 10, 10, canvas, 0, 0);  // nothing on paper
    }
    auto black = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); };
    EXPECT_TRUE(black(2, 1));
    EXPECT_TRUE(black(11, 1));
    EXPECT_FALSE(black(12, 1));
    EXPECT_FALSE(black(1, 1));
    EXPECT_TRUE(black(22, 11));
    EXPECT_TRUE(black(22, 6));
    EXPECT_FALSE(black(22, 5));
    EXPECT_EQ(image.pixelColor(32, 21), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(34, 22), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(35, 22), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(32, 23), QColor(Qt::white));

    QImage text(80, 60, QImage::Format_RGB32);
    text.fill(Qt::white);
    QPainter painter(&text);
    PainterCanvas canvas(painter);
    canvas.SetBkMode(BackgroundMode::Transparent);
    const CanvasFont serif{"Times New Roman", false, false, 30, 2};
    canvas.DrawChar(serif, 5, 40, 'x', false);
    EXPECT_EQ(canvas.RunGlyphs(), 1);
    EXPECT_EQ(canvas.OutlineGlyphs(), 0);
    canvas.DrawGlyphInRect(serif, {40, 10, 70, 50}, 'x');
    EXPECT_EQ(canvas.RunGlyphs(), 2);
    // A face of one style only: its slant is made from the upright outlines, so the outline is what is drawn.
    canvas.DrawChar({"TeX Gyre Termes Math", false, false, 30, 2}, 5, 40, 'y', false);
    EXPECT_EQ(canvas.RunGlyphs(), 3);
    canvas.DrawChar({"TeX Gyre Termes Math", false, true, 30, 2}, 5, 40, 'y', false);
    EXPECT_EQ(canvas.RunGlyphs(), 3);
    EXPECT_EQ(canvas.OutlineGlyphs(), 1);
    painter.end();
    int inkInRect = 0;
    int inkOutside = 0;
    for (int y = 0; y < text.height(); ++y) {
        for (int x = 40; x < text.width(); ++x) {
            const bool ink = text.pixelColor(x, y).lightness() < 128;
            if (x < 70 && y >= 10 && y < 50) {
                inkInRect += ink ? 1 : 0;
            } else if (x > 70 || y < 9 || y > 50) {
                inkOutside += ink ? 1 : 0;  // a pixel of edge coverage aside
            }
        }
    }
    EXPECT_GT(inkInRect, 100);
    EXPECT_EQ(inkOutside, 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
