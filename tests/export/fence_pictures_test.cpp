// The fences of a pasted \left(\frac{n}{k}\right) and of a binomial, in the semi-fixed mode the paste gives them,
// hold the content's ink in every saved picture as on the screen: the PDF and the EPS drawn by Ghostscript, the SVG
// drawn by rsvg-convert, each smoothed at 288 dpi (four pixels to the point).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/eps_pdf/pdf_converter.h"
#include "export/svg/svg_fixture.h"
#include "support/ink_compare.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using namespace svgtest;

// A run of inked columns between blank ones, and the rows its ink spans (bottom inclusive).
struct ColumnRun {
    int left = 0;
    int right = 0;  // exclusive
    int top = 0;
    int bottom = 0;
};

// Ink is any pixel that is not near white: the smoothed tips of a parenthesis are no darker than light grey.
bool Inked(const GreyPicture& p, int x, int y) { return p.pixels[static_cast<size_t>(y) * p.width + x] < 200; }

// The picture's runs of inked columns from left to right.
std::vector<ColumnRun> ColumnRuns(const GreyPicture& p) {
    std::vector<ColumnRun> runs;
    bool open = false;
    for (int x = 0; x <= p.width; ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; x < p.width && y < p.height; ++y) {
            if (Inked(p, x, y)) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top < 0) {
            open = false;
            continue;
        }
        if (!open) {
            runs.push_back(ColumnRun{x, x + 1, top, bottom});
            open = true;
            continue;
        }
        ColumnRun& r = runs.back();
        r.right = x + 1;
        r.top = std::min(r.top, top);
        r.bottom = std::max(r.bottom, bottom);
    }
    return runs;
}

class FencePicturesTest : public SvgTest {
protected:
    // Expects the picture's first and last runs of columns, the fences, to reach the ink of the runs between them,
    // the content, to within a pixel at either end.
    void ExpectFencesHoldTheContent(const std::string& png, const char* what) {
        SCOPED_TRACE(what);
        GreyPicture p;
        ASSERT_TRUE(ReadGreyPicture(png, p)) << png;
        const std::vector<ColumnRun> runs = ColumnRuns(p);
        ASSERT_GE(runs.size(), 3u) << "two fences and the content between them";
        ColumnRun content = runs[1];
        for (size_t i = 2; i + 1 < runs.size(); ++i) {
            content.top = std::min(content.top, runs[i].top);
            content.bottom = std::max(content.bottom, runs[i].bottom);
        }
        ASSERT_GT(content.bottom - content.top, 40) << "the content's two parts, at four pixels to the point";
        for (const ColumnRun& fence : {runs.front(), runs.back()}) {
            EXPECT_LE(fence.top, content.top + 1) << "the fence at x " << fence.left << " ends below the content's top";
            EXPECT_GE(fence.bottom, content.bottom - 1)
                << "the fence at x " << fence.left << " ends above the content's bottom";
        }
    }

    testtools::ScratchFolder dir{"fence-pictures-"};
};

TEST_F(FencePicturesTest, SavedPicturesKeepTheFencesAroundTheContent) {
    const struct {
        const char* name;
        const char* content;
    } cases[] = {
        {"fraction", "\\B{\\T(0,3){\\B{\\T(6){\\B{\\C(k)}\\B{\\C(n)}\\V(23)}}\\V(3)\\V(4)}}"},
        {"binomial", "\\B{\\T(0,3){\\B{\\T(52){\\B{\\C(n)}\\B{\\C(k)}}}\\V(3)\\V(4)}}"},
    };
    ScopedSetting rate("QXSetting", "ExportRate", 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        ASSERT_TRUE(LoadQxf(eq, QxfOf(c.content)));

        const std::string pdf = (dir.Path() / (name + ".pdf")).string();
        std::string failure;
        ASSERT_TRUE(pdf_save_equation(&eq, pdf, failure)) << failure;
        const std::string pdfPng = (dir.Path() / (name + "-pdf.png")).string();
        const testtools::ToolResult fromPdf = dir.Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                                       "-sDEVICE=pnggray", "-r288", "-dTextAlphaBits=4",
                                                       "-dGraphicsAlphaBits=4", "-sOutputFile=" + pdfPng, pdf});
        ASSERT_EQ(fromPdf.Exit, 0) << fromPdf.Output;
        ExpectFencesHoldTheContent(pdfPng, "PDF");

        ASSERT_TRUE(WriteLoaded());
        const std::string eps = dir.Write(name + ".eps", full);
        const std::string epsPng = (dir.Path() / (name + "-eps.png")).string();
        const testtools::ToolResult fromEps =
            dir.Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray", "-r288",
                     "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-sOutputFile=" + epsPng, eps, "-c", "showpage"});
        ASSERT_EQ(fromEps.Exit, 0) << fromEps.Output;
        ExpectFencesHoldTheContent(epsPng, "EPS");

        ASSERT_TRUE(WriteSvg());
        const std::string svgFile = dir.Write(name + ".svg", AnsiToUtf8(svg));
        const std::string svgPng = (dir.Path() / (name + "-svg.png")).string();
        const testtools::ToolResult fromSvg = dir.Run(
            {"rsvg-convert", "--dpi-x", "288", "--dpi-y", "288", "--background-color", "white", "-o", svgPng, svgFile});
        ASSERT_EQ(fromSvg.Exit, 0) << fromSvg.Output;
        ExpectFencesHoldTheContent(svgPng, "SVG");
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
