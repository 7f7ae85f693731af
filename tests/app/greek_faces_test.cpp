// Every Greek letter in every style drawn as Greek by the window, the SVG and the pictures, as the PDF export draws
// it, also late in a long run: after other faces, styles and sizes were drawn, documents opened and closed, and a
// print (whose face copies leave fontconfig without the program's fonts).
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <string>
#include <utility>
#include <vector>

#include "app/app_fixture.h"
#include "app/view_printing.h"
#include "platform/canvas/cairo_canvas.h"
#include "support/ink_compare.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// The Greek letters among the symbols, capitals then small letters, in rows short enough for the window.
const std::vector<std::vector<uint32_t>> kGreekRows = {
    {0, 2, 5, 7, 10, 32, 14, 11, 16, 18, 19, 27, 28},
    {30, 33, 45, 36, 41, 44, 48, 29, 52, 34, 53, 673},
    {57, 81, 133, 163, 501, 375, 503, 197, 189, 233, 239, 240, 294, 339, 348, 376},
    {504, 460, 512, 400, 418, 507, 458, 498, 347, 528, 391, 530, 183, 674, 675},
};

struct GreekStyle {
    const char* name;
    int bits;  // the attribute's style field: 2 bold, 4 italic
};
constexpr GreekStyle kStyles[] = {{"plain", 0}, {"bold", 2}, {"italic", 4}, {"bold italic", 6}};

// A row of the letters, each with its own style.
std::string Letters(const std::vector<uint32_t>& ids, int bits) {
    std::string content = "\\B{";
    for (const uint32_t id : ids) {
        content += "\\S[,,,,,,," + std::to_string(bits) + ",,](" + std::to_string(id) + ")";
    }
    return content + "}";
}

class GreekFacesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        SetPrintDialogHook([](PrintDialogKind, QPrinter&, const PrintPagesRoutine&, QWidget*) { return true; });
    }
    void TearDown() override {
        SetPrintDialogHook(nullptr);
        AppTest::TearDown();
    }
    // Prints the active equation to a PDF file through Ctrl+P.
    void Print() {
        QPrinter& printer = app_->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((tools_.Path() / "print.pdf").string()));
        printer.setResolution(300);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                          QPageLayout::Millimeter));
        Key(Qt::Key_P, Qt::ControlModifier);
        ASSERT_TRUE(std::filesystem::exists(tools_.Path() / "print.pdf"));
    }
    void Paste(const char* latex) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(latex));
        Key(Qt::Key_V, Qt::ControlModifier);
    }
    // The equation as the window shows it at 400 %, as Save Copy As writes it as a picture of every kind (at 400 %)
    // and as SVG drawn by librsvg, each against the PDF export drawn by pdftoppm at the same scale.
    void ExpectDrawnAsThePdf(const std::string& name) {
        SCOPED_TRACE(name);
        const std::string base = (tools_.Path() / name).string();
        Doc()->SetZoom(400);
        QCoreApplication::processEvents();
        // The window without the insertion point, as it shows when another window has the keyboard.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(View(), &away);
        const CairoCanvas* screen = View()->ScreenImage();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->WritePng(base + "-window.png"));

        // The pictures at 400 %: BMP, JPEG, GIF and PNG (the first three read back and written as PNG).
        AppProfile().WriteInt("QXSetting", "ExportRate", 400);
        std::vector<std::pair<std::string, std::string>> drawn = {{"window", base + "-window.png"}};
        const struct {
            int filter;
            const char* extension;
        } pictures[] = {{4, ".bmp"}, {5, ".jpg"}, {6, ".gif"}, {7, ".png"}};
        for (const auto& picture : pictures) {
            SaveCopy(picture.filter, QString::fromStdString(name + picture.extension));
            std::string png = Path(name + picture.extension);
            if (std::string(picture.extension) != ".png") {
                const QImage image(QString::fromStdString(png));
                ASSERT_FALSE(image.isNull()) << png;
                png = base + "-" + (picture.extension + 1) + ".png";
                ASSERT_TRUE(image.save(QString::fromStdString(png), "PNG"));
            }
            drawn.emplace_back(picture.extension + 1, png);
        }
        AppProfile().WriteInt("QXSetting", "ExportRate", 100);  // the SVG page in points, as the PDF's
        SaveCopy(8, QString::fromStdString(name + ".svg"));
        SaveCopy(3, QString::fromStdString(name + ".pdf"));
        EXPECT_TRUE(TakeMessages().empty());

        testtools::ToolResult r =
            tools_.Run({"pdftoppm", "-png", "-r", "288", "-singlefile", Path(name + ".pdf"), base + "-pdf"});
        ASSERT_EQ(r.Exit, 0) << r.Output;
        r = tools_.Run({"rsvg-convert", "--dpi-x", "288", "--dpi-y", "288", "--background-color", "white", "-o",
                        base + "-svg.png", Path(name + ".svg")});
        ASSERT_EQ(r.Exit, 0) << r.Output;

        const InkTolerance tolerance = InkToleranceAtZoom(400);
        drawn.emplace_back("svg", base + "-svg.png");
        for (const auto& [kind, png] : drawn) {
            const InkComparison c = CompareInk(png, base + "-pdf.png", base + "-" + kind, tolerance);
            EXPECT_TRUE(c.match) << kind << ": " << c.message;
        }
    }

    testtools::ScratchFolder tools_{"qx_greek_faces_"};
};

// Drawn late in a long run: other faces, styles and sizes first, a document opened and closed, a picture saved and a
// print; plain Greek was drawn before the print, the other styles are first asked for after it.
TEST_F(GreekFacesTest, EveryLetterInEveryStyleDrawsAsThePdfAfterALongRun) {
    Start();
    Keys("x+1");
    Paste("\\mathbf{A}+\\mathrm{sin}\\,y_{k_{n}}+\\sum_{i=1}^{n}\\frac{a}{b}+\\mathit{Q}");
    AppProfile().WriteInt("QXSetting", "ExportRate", 300);
    SaveCopy(7, QStringLiteral("before.png"));
    Doc()->SetZoom(150);
    QCoreApplication::processEvents();
    SaveCopy(1, QStringLiteral("before.qxf"));
    CQuintalexDoc* first = Doc();
    // Another document shows plain Greek, then closes unsaved.
    CQuintalexDoc* opened = app_->OpenDocumentFile(QPath("before.qxf"));
    ASSERT_NE(opened, nullptr);
    Paste("\\alpha\\beta\\Gamma+\\mathbf{Bold}\\,\\mathsf{T}");
    QCoreApplication::processEvents();
    sink_.QueueAnswer(kMessageNo);  // not saved
    Frame()->MdiArea()->activeSubWindow()->close();
    QCoreApplication::processEvents();
    TakeMessages();
    ASSERT_EQ(Doc(), first);
    Print();

    for (const GreekStyle& style : kStyles) {
        for (size_t row = 0; row < kGreekRows.size(); ++row) {
            Show(Letters(kGreekRows[row], style.bits));
            ExpectDrawnAsThePdf(std::string(style.name == std::string("bold italic") ? "bolditalic" : style.name) +
                                "-" + std::to_string(row));
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
