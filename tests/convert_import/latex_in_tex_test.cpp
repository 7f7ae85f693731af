// The LaTeX exports compiled by pdflatex: every kind (LaTeX, AMS-LaTeX, MediaWiki) compiles with the packages its
// lines name, and TeX sets what the window draws: the relation columns and the gap before the relation, the gap
// between a matrix's columns, bold ink, the sign of every symbol row. Many formulas go into one document, one page
// each, so that pdflatex runs a few times per test; pdftoppm draws the pages that are compared.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert_export/qxf_fixture.h"
#include "support/ink_compare.h"
#include "support/render_png.h"
#include "support/run_tool.h"
#include "support/sign_columns.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

// pdftoppm draws at four pixels a point, as the window's pictures at 400 %.
constexpr int kDpi = 288;
constexpr uint32_t kZoom = 400;
constexpr double kPixelsPerPoint = 4.0;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path == nullptr ? "" : path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program)) {
            return true;
        }
    }
    return false;
}

// The LaTeX of a kind (0 LaTeX, 1 AMS-LaTeX, 2 MediaWiki) as the window exports it, the math delimiters
// included ("$" for the LaTeX kinds; the MediaWiki text is put between "$" in place of its <math> tags).
std::string Export(const std::string& qxf, uint16_t kind, std::string* warnings = nullptr) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = kind;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(qxf, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    if (warnings != nullptr) {
        *warnings = CMlWarning::GetInstance().GetText();
    }
    MlResetConversionContext();
    if (kind == 2) {
        latex = std::regex_replace(latex, std::regex("</?math>"), "$");
    }
    return latex;
}

// The package lines a kind's notes name: AMS-LaTeX and MediaWiki have amsmath and amssymb, LaTeX nothing.
std::string Preamble(uint16_t kind) {
    std::string text = "\\documentclass[12pt]{article}\n";
    if (kind != 0) {
        text += "\\usepackage{amsmath}\n\\usepackage{amssymb}\n";
    }
    // Small pages, each formula a quarter inch from the top left corner: pdftoppm and the ink counts then go over
    // a sixth of a letter page's pixels.
    text += "\\pdfpagewidth=6in \\pdfpageheight=2.5in \\hoffset=-1in \\voffset=-1in \\oddsidemargin=0.25in\n"
            "\\evensidemargin=0.25in \\topmargin=0.25in \\headheight=0pt \\headsep=0pt\n";
    return text + "\\pagestyle{empty}\n\\begin{document}\n";
}

struct Compiled {
    bool Ok = false;
    std::string Errors;  // each formula TeX stopped on, with TeX's message
    std::string Pdf;
};

// Compiles the formulas, one page each, in one document; names each formula on which TeX reports an error.
Compiled CompileFormulas(const testtools::ScratchFolder& scratch, const std::string& name, uint16_t kind,
                         const std::vector<std::string>& formulas) {
    std::string tex = Preamble(kind);
    std::vector<std::pair<int, size_t>> firstLines;  // the line each formula starts on
    int line = static_cast<int>(std::count(tex.begin(), tex.end(), '\n')) + 1;
    for (size_t i = 0; i < formulas.size(); ++i) {
        firstLines.emplace_back(line, i);
        const std::string page = formulas[i] + "\n\\newpage\n";
        tex += page;
        line += static_cast<int>(std::count(page.begin(), page.end(), '\n'));
    }
    tex += "\\end{document}\n";
    const std::string file = scratch.Write(name + ".tex", tex);
    const testtools::ToolResult run =
        scratch.Run({"pdflatex", "-interaction=nonstopmode", "-output-directory=" + scratch.Path().string(), file});
    Compiled result;
    result.Pdf = (scratch.Path() / (name + ".pdf")).string();
    std::ifstream logFile(scratch.Path() / (name + ".log"));
    std::stringstream log;
    log << logFile.rdbuf();
    const std::string text = log.str();
    const std::regex error("\\n(! [^\\n]*)[\\s\\S]*?\\nl\\.(\\d+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), error); it != std::sregex_iterator(); ++it) {
        const int at = std::stoi((*it)[2]);
        size_t formula = 0;
        for (const auto& [first, index] : firstLines) {
            if (first <= at) formula = index;
        }
        result.Errors += (*it)[1].str() + " in: " + (formula < formulas.size() ? formulas[formula] : "?") + "\n";
    }
    result.Ok = run.Exit == 0 && result.Errors.empty() && std::filesystem::exists(result.Pdf);
    if (!result.Ok && result.Errors.empty()) {
        result.Errors = run.Output;
    }
    return result;
}

// Page `page` (from 1) of the PDF as a grey PNG at kDpi.
std::string DrawPage(const testtools::ScratchFolder& scratch, const std::string& pdf, size_t page,
                     const std::string& name) {
    const std::string prefix = (scratch.Path() / name).string();
    const std::string number = std::to_string(page);
    const testtools::ToolResult run = scratch.Run({"pdftoppm", "-r", std::to_string(kDpi), "-gray", "-png", "-f",
                                                   number, "-l", number, "-singlefile", pdf, prefix});
    EXPECT_EQ(run.Exit, 0) << run.Output;
    return prefix + ".png";
}

std::string WindowPicture(const testtools::ScratchFolder& scratch, const std::string& qxf, const std::string& name) {
    const std::string png = (scratch.Path() / (name + ".png")).string();
    std::string error;
    EXPECT_TRUE(RenderQxfToPng(qxf, kZoom, png, &error)) << error;
    return png;
}

// The lines of ink of a picture (bands of rows with ink between rows without), top to bottom, each as its runs of
// columns with ink, in points from the left edge of the picture.
std::vector<std::vector<std::pair<double, double>>> InkLines(const std::string& path) {
    std::vector<std::vector<std::pair<double, double>>> lines;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        ADD_FAILURE() << "cannot read " << path;
        return lines;
    }
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "cannot read " << path;
        return lines;
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    auto ink = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x] < 128; };
    auto rowHasInk = [&](int y) {
        for (int x = 0; x < width; ++x) {
            if (ink(x, y)) return true;
        }
        return false;
    };
    for (int top = 0; top < height;) {
        if (!rowHasInk(top)) {
            ++top;
            continue;
        }
        int bottom = top;
        while (bottom < height && rowHasInk(bottom)) ++bottom;
        std::vector<std::pair<double, double>> runs;
        int start = -1;
        for (int x = 0; x <= width; ++x) {
            bool column = false;
            for (int y = top; x < width && y < bottom && !column; ++y) {
                column = ink(x, y);
            }
            if (column && start < 0) {
                start = x;
            } else if (!column && start >= 0) {
                runs.emplace_back(start / kPixelsPerPoint, x / kPixelsPerPoint);
                start = -1;
            }
        }
        lines.push_back(runs);
        top = bottom;
    }
    return lines;
}

// The ink of the first line of a picture as runs of columns with ink, in points from the left of that ink.
std::vector<std::pair<double, double>> FirstLineInkRuns(const std::string& path) {
    const auto lines = InkLines(path);
    std::vector<std::pair<double, double>> runs = lines.empty() ? std::vector<std::pair<double, double>>() : lines[0];
    const double left = runs.empty() ? 0.0 : runs[0].first;
    for (auto& [from, to] : runs) {
        from -= left;
        to -= left;
    }
    return runs;
}

// The gap between ink run `run` (from 0) of the first line and the next one, in points.
double GapAfterRun(const std::string& png, size_t run = 0) {
    const auto runs = FirstLineInkRuns(png);
    if (runs.size() < run + 2) {
        ADD_FAILURE() << png << " has fewer than " << run + 2 << " ink runs in its first line";
        return -1;
    }
    return runs[run + 1].first - runs[run].second;
}

size_t InkPixels(const std::string& png) {
    InkBox box;
    size_t pixels = 0;
    EXPECT_TRUE(FindInkBox(png, box, &pixels)) << png;
    return pixels;
}

std::string Pasted(const std::string& text) {
    const std::string saved = testtools::window_detail::InWindow(
                                  std::string(), [&](ceqn_editor& e) { testtools::PasteText(e, text); })
                                  .Saved;
    MlResetConversionContext();
    return saved;
}

// The pasted formulas of the aligned-row tests and the formulas TeX once stopped on or set otherwise.
const char* const kPastedFormulas[] = {
    "\\begin{align*} a &= b+c \\\\ d+e &= f \\end{align*}",
    "\\begin{align} a &= b+c \\\\ d+e &= f \\end{align}",
    "\\begin{aligned} a &= b+c \\\\ d+e &= f \\end{aligned}",
    "\\begin{split} a &= b+c \\\\ d+e &= f \\end{split}",
    "\\begin{alignat*}{1} a &= b+c \\\\ d+e &= f \\end{alignat*}",
    "\\begin{split} a &= b+c \\\\ &= f \\end{split}",
    "\\begin{align*} x+y+z &= b+c \\\\ &= d \\\\ &= e \\end{align*}",
    "\\begin{aligned} x &= a+b \\\\ &= c \\\\ d+e+f &= g \\\\ &= h \\end{aligned}",
    "\\begin{align*} a &= b & c &= d \\\\ a+b &= c & d+e+f &= g \\end{align*}",
    "\\begin{alignedat}{2} a &= b & c &= d \\\\ a+b &= c & d+e+f &= g \\end{alignedat}",
    "\\begin{array}{rl} a & =b+c \\\\ d+e & =f \\end{array}",
    "\\begin{array}{lr} x & a= \\\\ yyy & bcd= \\end{array}",
    "\\begin{array}{cl} x & =a \\\\ y+z & =b+c \\end{array}",
    "<math><mtable columnalign=\"right left\"><mtr><mtd><mi>a</mi></mtd><mtd><mo>=</mo><mi>b</mi><mo>+</mo>"
    "<mi>c</mi></mtd></mtr><mtr><mtd><mi>d</mi><mo>+</mo><mi>e</mi></mtd><mtd><mo>=</mo><mi>f</mi></mtd></mtr>"
    "</mtable></math>",
    "x^{2}{}^{\\circ}",
    "x_{1}{}^{\\circ}+\\sin^{2}x{}^{\\circ}",
    "\\boldsymbol{\\alpha}+\\boldsymbol{\\beta x}",
    "\\mathbf{x}+\\boldsymbol{\\alpha}+\\boldsymbol{+}",
    "\\left(\\begin{array}{rl}1&2\\\\10&20\\end{array}\\right)",
    "\\begin{pmatrix}1&2\\\\3&4\\end{pmatrix}",
    // Rows that begin with "[" or "*", which "\\\\" and the environment would take for their options.
    "\\begin{align*}[a,b]&=c\\\\[c,d]&=e\\end{align*}",
    "\\begin{aligned} x &= y \\\\ *x &= z \\\\ [x] &= w \\end{aligned}",
    "\\begin{array}{cc}[a]&b\\\\*&[c]\\end{array}",
    "\\begin{pmatrix}[1]&2\\\\*&4\\end{pmatrix}",
    "\\sum_{\\substack{i<n\\\\[j]}}x_{i}",
    // Relation columns written by hand, different relations and the same one; cases.
    "\\begin{array}{rcl}a&=&b\\\\c&\\Longleftrightarrow&d\\end{array}",
    "\\begin{array}{rcl}a&=&b+c\\\\d+e&=&f\\end{array}",
    "\\begin{aligned}a&=b\\\\c&\\Longleftrightarrow d\\end{aligned}",
    "f(x)=\\begin{cases}\\lambda e^{-\\lambda x}&x\\geq 0\\\\0&x<0\\end{cases}",
    "\\begin{rcases}a+b+c&x\\\\d&yyy\\end{rcases}",
};

// The editor's own lines of the aligned-line tests: aligned at "=", at ".", at ",", at marks.
const char* const kLines[] = {
    "\\M(3,0){\\B{\\C(a=b+c)}\\B{\\C(d+e=f)}}",
    "\\M(3,0){\\B{\\C(x)\\S(378)\\C(yy=1)}\\B{\\C(a)\\S(187)\\C(bc)}\\B{\\C(long)\\S(378)\\C(t=z)}}",
    "\\M(4,0){\\B{\\C(a+b=c)}\\B{\\C(=d)}\\B{\\C(=e+f)}\\B{\\C(gh=k)}}",
    "\\M(5,0){\\B{\\C(1.5)}\\B{\\C(12.25)}\\B{\\C(123.125)}}",
    "\\M(6,0){\\B{\\C(x\\,yz)}\\B{\\C(abc\\,d)}}",
    "\\M(0,0){\\B{\\C(a)&\\C(=bcd)}\\B{\\C(ddd)&\\C(=e)}}",
    "\\M(3,0){\\B{\\C(x<y=z)}\\B{\\C(xx)\\S(187)\\C(1)}\\B{\\C(a)\\S(378)\\C(b)\\S(257)\\C(c)}}",
};

class LatexInTex : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("pdflatex")) {
            QX_SKIP_WITHOUT_TOOL("pdflatex is not installed (Debian package texlive-latex-base)");
        }
        MlResetConversionContext();
    }
    void TearDown() override { MlResetConversionContext(); }

    testtools::ScratchFolder scratch_{"qx_latex_in_tex_"};
};

// Every kind's export of the pasted formulas and of the editor's aligned lines compiles.
TEST_F(LatexInTex, EveryKindOfEveryExportCompiles) {
    std::vector<std::string> documents;
    for (const char* pasted : kPastedFormulas) {
        documents.push_back(Pasted(pasted));
    }
    for (const char* lines : kLines) {
        documents.push_back(QxfWithContent(lines));
    }
    for (const uint16_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> formulas;
        for (const std::string& qxf : documents) {
            formulas.push_back(Export(qxf, kind));
        }
        const Compiled compiled = CompileFormulas(scratch_, "kind" + std::to_string(kind), kind, formulas);
        EXPECT_TRUE(compiled.Ok) << compiled.Errors;
    }
}

// The degree sign after a script stands on an empty base of its own: no double superscript.
TEST_F(LatexInTex, DegreeAfterAScriptIsNoDoubleScript) {
    const std::string qxf = Pasted("x^{2}{}^{\\circ}");
    for (const uint16_t kind : {0, 1, 2}) {
        const std::string latex = Export(qxf, kind);
        EXPECT_EQ(latex.find("}^{\\circ}"), latex.find("{}^{\\circ}") + 1) << latex;
        const Compiled compiled = CompileFormulas(scratch_, "degree", kind, {latex});
        EXPECT_TRUE(compiled.Ok) << compiled.Errors;
    }
}

// Bold Greek letters and bold signs are set bold by TeX as the window draws them: more ink than the plain ones.
TEST_F(LatexInTex, BoldSignsAreSetBold) {
    const std::string signs[] = {"\\alpha", "\\beta", "\\nabla"};
    std::vector<std::pair<std::string, std::string>> pasted;  // bold, plain
    for (const std::string& sign : signs) {
        SCOPED_TRACE(sign);
        pasted.emplace_back(Pasted("\\boldsymbol{" + sign + "}"), Pasted(sign));
        const double window = static_cast<double>(InkPixels(WindowPicture(scratch_, pasted.back().first, "wb"))) /
                              static_cast<double>(InkPixels(WindowPicture(scratch_, pasted.back().second, "wp")));
        EXPECT_GT(window, 1.15) << "the window draws the pasted sign bold";
    }
    for (const uint16_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> pages;
        for (const auto& [bold, plain] : pasted) {
            pages.push_back(Export(bold, kind));
            pages.push_back(Export(plain, kind));
        }
        const Compiled compiled = CompileFormulas(scratch_, "bold", kind, pages);
        ASSERT_TRUE(compiled.Ok) << compiled.Errors;
        for (size_t i = 0; i < pasted.size(); ++i) {
            const double tex = static_cast<double>(InkPixels(DrawPage(scratch_, compiled.Pdf, 2 * i + 1, "tb"))) /
                               static_cast<double>(InkPixels(DrawPage(scratch_, compiled.Pdf, 2 * i + 2, "tp")));
            EXPECT_GT(tex, 1.15) << pages[2 * i];
        }
    }
}

// TeX sets each export as it sets the formula that was pasted: a matrix of columns right and left keeps the gap
// between its columns, relation columns keep the space on both sides of the relation.
TEST_F(LatexInTex, ExportsSetAsThePastedFormula) {
    const struct {
        const char* Pasted;
        const char* Tex;  // the same formula as TeX users write it
    } cases[] = {
        {"\\left(\\begin{array}{rl}1&2\\\\10&20\\end{array}\\right)",
         "\\left(\\begin{array}{rl}1&2\\\\10&20\\end{array}\\right)"},
        {"\\begin{array}{cl} x & =a \\\\ y+z & =b+c \\end{array}",
         "\\begin{array}{cl} x & {}=a \\\\ y+z & {}=b+c \\end{array}"},
        {"\\begin{align*} a &= b+c \\\\ d+e &= f \\end{align*}",
         "\\begin{aligned} a &= b+c \\\\ d+e &= f \\end{aligned}"},
        {"\\begin{align*} a &= b & c &= d \\\\ a+b &= c & d+e+f &= g \\end{align*}",
         "\\begin{aligned} a &= b & c &= d \\\\ a+b &= c & d+e+f &= g \\end{aligned}"},
        {"\\begin{array}{rcl}a&=&b\\\\c&\\Longleftrightarrow&d\\end{array}",
         "\\begin{array}{rcl}a&=&b\\\\c&\\Longleftrightarrow&d\\end{array}"},
        {"f(x)=\\begin{cases}\\lambda e^{-\\lambda x}&x\\geq 0\\\\0&x<0\\end{cases}",
         "f(x)=\\begin{cases}\\lambda e^{-\\lambda x}&x\\geq 0\\\\0&x<0\\end{cases}"},
    };
    std::vector<std::string> pages;
    for (const auto& c : cases) {
        pages.push_back(Export(Pasted(c.Pasted), 1));
        pages.push_back(std::string("$") + c.Tex + "$");
    }
    const Compiled compiled = CompileFormulas(scratch_, "same", 1, pages);
    ASSERT_TRUE(compiled.Ok) << compiled.Errors;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Pasted);
        const InkComparison same = CompareInk(DrawPage(scratch_, compiled.Pdf, 2 * i + 1, "export"),
                                              DrawPage(scratch_, compiled.Pdf, 2 * i + 2, "source"),
                                              (scratch_.Path() / "fail").string(), InkToleranceAtZoom(kZoom));
        EXPECT_TRUE(same.match) << same.message << "\n" << pages[2 * i];
    }
}

// The editor's own lines aligned at "=" (or at marks before "=") stand in the window as the line itself would, the
// relation with its own space before it: TeX sets the AMS kinds' exports with the gap it sets before the relation
// of the first line written alone, not with the array's gap between columns. Plain LaTeX sets the relation in a
// column of its own, with the same space on both sides of it.
TEST_F(LatexInTex, TheGapBeforeTheRelationIsTheLinesOwn) {
    const struct {
        const char* Content;
        const char* FirstLine;
    } cases[] = {
        {"\\M(3,0){\\B{\\C(a=b+c)}\\B{\\C(d+e=f)}}", "$a=b+c$"},
        {"\\M(0,0){\\B{\\C(a)&\\C(=bcd)}\\B{\\C(ddd)&\\C(=e)}}", "$a=bcd$"},
    };
    std::vector<std::string> documents;
    for (const auto& c : cases) {
        documents.push_back(testtools::window_detail::InWindow(QxfWithContent(c.Content), [](ceqn_editor&) {}).Saved);
        MlResetConversionContext();
    }
    for (const uint16_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> pages;
        for (size_t i = 0; i < std::size(cases); ++i) {
            pages.push_back(Export(documents[i], kind));
            pages.push_back(cases[i].FirstLine);
        }
        const Compiled compiled = CompileFormulas(scratch_, "gap", kind, pages);
        ASSERT_TRUE(compiled.Ok) << compiled.Errors;
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].Content);
            const std::string exportedPage = DrawPage(scratch_, compiled.Pdf, 2 * i + 1, "export");
            const double exported = GapAfterRun(exportedPage);
            const double alone = GapAfterRun(DrawPage(scratch_, compiled.Pdf, 2 * i + 2, "alone"));
            EXPECT_GT(alone, 2.0);
            if (kind == 0) {
                EXPECT_GT(exported, alone) << pages[2 * i];
                EXPECT_NEAR(GapAfterRun(exportedPage, 1), exported, 0.5) << pages[2 * i];
            } else {
                EXPECT_NEAR(exported, alone, 0.5) << pages[2 * i];
            }
        }
    }
}

// Plain LaTeX: the hand-written array of different relations is set as written (three columns, b and d at one x);
// aligned rows of different relations and lines aligned at them are set with the relations at one x, as the
// window shows them, not centred in a column of their own; cases are set with both columns flush left, as an array
// of two left columns after the brace, not centred.
TEST_F(LatexInTex, PlainLatexSetsRelationColumnsAndCasesAsTheWindow) {
    const std::string array = Pasted("\\begin{array}{rcl}a&=&b\\\\c&\\Longleftrightarrow&d\\end{array}");
    const std::string pairs = Pasted("\\begin{aligned}a&=b\\\\c&\\Longleftrightarrow d\\\\e&<f\\end{aligned}");
    const std::string lines = QxfWithContent("\\M(3,0){\\B{\\C(a<b)}\\B{\\C(c)\\S(24)\\C(d)}\\B{\\C(e=f)}}");
    const std::string cases = Pasted("f(x)=\\begin{cases}\\lambda e^{-\\lambda x}&x\\geq 0\\\\0&x<0\\end{cases}");
    const std::vector<std::string> pages = {
        Export(array, 0),
        "$\\begin{array}{rcl}a&=&b\\\\c&\\Longleftrightarrow&d\\end{array}$",
        Export(pairs, 0),
        Export(lines, 0),
        Export(cases, 0),
        "$f(x)=\\left\\{\\begin{array}{ll}\\lambda e^{-\\lambda x}&x\\geq 0\\\\0&x<0\\end{array}\\right.$",
        "$f(x)=\\left\\{\\begin{array}{cc}\\lambda e^{-\\lambda x}&x\\geq 0\\\\0&x<0\\end{array}\\right.$",
    };
    const Compiled compiled = CompileFormulas(scratch_, "plain", 0, pages);
    ASSERT_TRUE(compiled.Ok) << compiled.Errors;
    const auto fail = (scratch_.Path() / "fail").string();
    const InkComparison arrays = CompareInk(DrawPage(scratch_, compiled.Pdf, 1, "export"),
                                            DrawPage(scratch_, compiled.Pdf, 2, "source"), fail,
                                            InkToleranceAtZoom(kZoom));
    EXPECT_TRUE(arrays.match) << arrays.message << "\n" << pages[0];
    for (const size_t page : {3, 4}) {
        SCOPED_TRACE(pages[page - 1]);
        const auto rows = InkLines(DrawPage(scratch_, compiled.Pdf, page, "relations"));
        ASSERT_EQ(rows.size(), 3u);
        for (const auto& row : rows) {
            ASSERT_EQ(row.size(), 3u);
            EXPECT_NEAR(row[1].first, rows[0][1].first, 0.5) << "the relations start at one x";
        }
        EXPECT_GT(rows[1][2].first, rows[0][2].first + 3) << "what follows the wide arrow stands further right";
    }
    const std::string exported = DrawPage(scratch_, compiled.Pdf, 5, "cases");
    const InkComparison left = CompareInk(exported, DrawPage(scratch_, compiled.Pdf, 6, "left"), fail,
                                          InkToleranceAtZoom(kZoom));
    EXPECT_TRUE(left.match) << left.message << "\n" << pages[4];
    const InkComparison centred = CompareInk(exported, DrawPage(scratch_, compiled.Pdf, 7, "centred"), fail + "2",
                                             InkToleranceAtZoom(kZoom));
    EXPECT_FALSE(centred.match) << pages[4];
}

// Every symbol row's LaTeX name compiles, in LaTeX and in AMS-LaTeX, all in one document each. The rows written
// as their character (no name in LaTeX or amssymb) are left out: the other tests list them; so are the plain kind's
// commands whose notice names the package they need (compiled with it in ExportsKeepContent).
TEST_F(LatexInTex, EverySymbolRowsNameCompiles) {
    std::map<int32_t, const MlSymbolRecord*> rows;
    for (const MlSymbolRecord& row : MlSymbolTable) {
        rows.emplace(row.id, &row);
    }
    for (const uint16_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> lines;
        size_t count = 0;
        for (const auto& [id, row] : rows) {
            std::string warnings;
            const std::string latex =
                Export(QxfWithContent("\\B{\\C(a)\\S(" + std::to_string(id) + ")\\C(b)}"), kind, &warnings);
            if (std::any_of(latex.begin(), latex.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) ||
                warnings.find("Please use") != std::string::npos) {
                continue;
            }
            lines.push_back(latex);
            ++count;
        }
        EXPECT_GT(count, kind == 0 ? 300u : 500u);
        const Compiled compiled = CompileFormulas(scratch_, "symbols", kind, lines);
        EXPECT_TRUE(compiled.Ok) << compiled.Errors;
    }
}

// The \\ddagger row writes the double dagger: TeX sets its export as \\ddagger, not as the dagger.
TEST_F(LatexInTex, TheDoubleDaggerRowIsSetAsTheDoubleDagger) {
    const std::string latex = Export(QxfWithContent("\\B{\\S(159)}"), 1);
    EXPECT_NE(testtools::WindowMathML(QxfWithContent("\\B{\\S(159)}")).find("&#x2021;"), std::string::npos);
    const Compiled compiled = CompileFormulas(scratch_, "dagger", 1, {latex, "$\\ddagger$", "$\\dagger$"});
    ASSERT_TRUE(compiled.Ok) << compiled.Errors;
    const std::string exported = DrawPage(scratch_, compiled.Pdf, 1, "export");
    const InkComparison ddagger = CompareInk(exported, DrawPage(scratch_, compiled.Pdf, 2, "ddagger"),
                                             (scratch_.Path() / "fail").string(), InkToleranceAtZoom(kZoom));
    EXPECT_TRUE(ddagger.match) << ddagger.message << "\n" << latex;
    const InkComparison dagger = CompareInk(exported, DrawPage(scratch_, compiled.Pdf, 3, "dagger"),
                                            (scratch_.Path() / "fail2").string(), InkToleranceAtZoom(kZoom));
    EXPECT_FALSE(dagger.match) << latex;
}

// A pasted \Vvdash, the triple-bar turnstile no symbol row holds, compiles in every kind, and so does the forcing
// sign: the AMS kinds write amssymb's \Vvdash, plain LaTeX three of its own turnstiles, which TeX sets as it sets
// \Vvdash, not as \vdash.
TEST_F(LatexInTex, TheTripleBarTurnstileCompilesInEveryKind) {
    const std::string qxf = Pasted("a\\Vvdash b");
    // The forcing sign beside it, which only mathabx names: LaTeX's own signs joined in every kind.
    const std::string forcing = QxfWithContent("\\B{\\C(a)\\S(51)\\C(b)}");
    for (const uint16_t kind : {0, 1, 2}) {
        const Compiled compiled = CompileFormulas(scratch_, "turnstile" + std::to_string(kind), kind,
                                                  {Export(qxf, kind), Export(forcing, kind)});
        EXPECT_TRUE(compiled.Ok) << compiled.Errors;
    }
    // The signs alone, so that the pictures line up at their first stems.
    const Compiled compiled =
        CompileFormulas(scratch_, "turnstiles", 1, {Export(Pasted("\\Vvdash"), 0), "$\\Vvdash$", "$\\vdash$"});
    ASSERT_TRUE(compiled.Ok) << compiled.Errors;
    // LaTeX's turnstile has a longer bar than amssymb's sign: its box is a point wider, and a twentieth of its ink
    // lies beyond amssymb's.
    InkTolerance tolerance = InkToleranceAtZoom(kZoom);
    tolerance.boxSlack = 5;
    tolerance.maxStray = 0.06;
    const std::string plain = DrawPage(scratch_, compiled.Pdf, 1, "plain");
    const InkComparison amssymb = CompareInk(plain, DrawPage(scratch_, compiled.Pdf, 2, "amssymb"),
                                             (scratch_.Path() / "fail").string(), tolerance);
    EXPECT_TRUE(amssymb.match) << amssymb.message;
    const InkComparison single = CompareInk(plain, DrawPage(scratch_, compiled.Pdf, 3, "vdash"),
                                            (scratch_.Path() / "fail2").string(), tolerance);
    EXPECT_FALSE(single.match);
}

// The width and the height above the baseline TeX gives each formula, in points: each set in a box of its own,
// whose dimensions TeX writes to its log.
std::vector<std::pair<double, double>> BoxSizes(const testtools::ScratchFolder& scratch, const std::string& name,
                                                uint16_t kind, const std::vector<std::string>& formulas) {
    std::vector<std::string> pages;
    for (size_t i = 0; i < formulas.size(); ++i) {
        // The line end after the closing "$" would be a blank in the box.
        const size_t end = formulas[i].find_last_not_of("\r\n ");
        const std::string formula = formulas[i].substr(0, end == std::string::npos ? 0 : end + 1);
        pages.push_back("\\setbox0\\hbox{" + formula + "}\\immediate\\write16{QXBOX " + std::to_string(i) +
                        " \\the\\wd0 \\space\\the\\ht0}\\box0");
    }
    const Compiled compiled = CompileFormulas(scratch, name, kind, pages);
    EXPECT_TRUE(compiled.Ok) << compiled.Errors;
    std::ifstream logFile(scratch.Path() / (name + ".log"));
    std::stringstream log;
    log << logFile.rdbuf();
    const std::string text = log.str();
    std::vector<std::pair<double, double>> sizes(formulas.size(), {-1.0, -1.0});
    const std::regex line("QXBOX (\\d+) ([0-9.]+)pt ([0-9.]+)pt");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        const size_t index = std::stoul((*it)[1]);
        if (index < sizes.size()) {
            sizes[index] = {std::stod((*it)[2]), std::stod((*it)[3])};
        }
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_GE(sizes[i].first, 0.0) << "no size for " << formulas[i];
    }
    return sizes;
}

// A script on a function name keeps the operator's space after the name: every kind's export is as wide as the
// formula as TeX users write it, where the name in a group of its own is narrower.
TEST_F(LatexInTex, ScriptsOnFunctionNamesKeepTheOperatorSpace) {
    const struct {
        const char* Pasted;
        const char* Plain;   // as written without amsmath
        const char* Ams;     // as written with amsmath
        const char* Braced;  // the name as an ordinary atom
    } cases[] = {
        {"\\sin^2 x+\\cos^2 x=1", "$\\sin^{2}x+\\cos^{2}x=1$", "$\\sin^{2}x+\\cos^{2}x=1$",
         "${\\sin}^{2}x+{\\cos}^{2}x=1$"},
        {"\\operatorname{Var}^2 X", "$\\mathop{\\mathrm{Var}}\\nolimits^{2}X$", "$\\operatorname{Var}^{2}X$",
         "${\\mathrm{Var}}^{2}X$"},
        {"\\lim_{n} a_n", "$\\lim_{n}a_n$", "$\\lim_{n}a_n$", "${\\lim}_{n}a_n$"},
    };
    for (const uint16_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> formulas;
        for (const auto& c : cases) {
            formulas.push_back(Export(Pasted(c.Pasted), kind));
            formulas.push_back(kind == 0 ? c.Plain : c.Ams);
            formulas.push_back(c.Braced);
        }
        const auto sizes = BoxSizes(scratch_, "names" + std::to_string(kind), kind, formulas);
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].Pasted);
            EXPECT_NEAR(sizes[3 * i].first, sizes[3 * i + 1].first, 0.01) << formulas[3 * i];
            EXPECT_GT(sizes[3 * i].first, sizes[3 * i + 2].first + 1.0) << formulas[3 * i];
        }
    }
}

// Plain LaTeX's bold Greek letter in a subscript is set at the subscript's size: the formula is as wide as with the
// plain letter within a tenth (the bold letter is a little wider than the plain one at any size), where the text-size
// box once written made the subscript half as wide again. A bold sign keeps its class: the formula is wider than
// with the plain sign by the bold sign's own extra width alone, the space around it being the same.
TEST_F(LatexInTex, PlainBoldTakesTheScriptSizeAndTheSignsClass) {
    const std::string beta = Export(Pasted("x_{\\boldsymbol{\\beta}}"), 0);
    const std::string plus = Export(QxfWithContent("\\B{\\S(57,81)\\S[,,,,,,,2,,](378)\\C(x)}"), 0);
    const std::string leq = Export(QxfWithContent("\\B{\\C(a)\\S[,,,,,,,2,,](257)\\C(b)}"), 0);
    const std::vector<std::string> formulas = {
        beta, "$x_{\\beta}$", "$x$", "$x_{\\mbox{\\boldmath $\\beta$}}$",
        plus, "$\\alpha\\beta+x$", "\\mbox{\\boldmath $+$}", "$+$",
        leq,  "$a\\leq b$", "\\mbox{\\boldmath $\\leq$}", "$\\leq$",
    };
    const auto sizes = BoxSizes(scratch_, "bold", 0, formulas);
    const double x = sizes[2].first;
    const double boldScript = sizes[0].first - x;
    const double plainScript = sizes[1].first - x;
    EXPECT_NEAR(sizes[0].first / sizes[1].first, 1.0, 0.1) << beta;
    EXPECT_NEAR(boldScript / plainScript, 1.0, 0.15) << beta;
    EXPECT_GT((sizes[3].first - x) / plainScript, 1.4);
    for (const size_t i : {4, 8}) {
        SCOPED_TRACE(formulas[i]);
        EXPECT_NEAR(sizes[i].first - sizes[i + 1].first, sizes[i + 2].first - sizes[i + 3].first, 0.01);
    }
}

// The degree sign in a superscript is one superscript: the exports of a superscript holding it set as "30^{\circ}"
// does, where a superscript inside the superscript is set higher.
TEST_F(LatexInTex, DegreeInASuperscriptIsSetAsTheDegree) {
    const std::string qxf = QxfWithContent("\\B{\\C(30)\\T(17){\\B{\\S(544)}}}");
    for (const uint16_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        const std::vector<std::string> formulas = {Export(qxf, kind), "$30^{\\circ}$", "${30}^{^{\\circ}}$"};
        const auto sizes = BoxSizes(scratch_, "degree" + std::to_string(kind), kind, formulas);
        // TeX sets a superscript on a group ("{30}") a fraction of a point higher than on characters.
        EXPECT_NEAR(sizes[0].first, sizes[1].first, 0.01) << formulas[0];
        EXPECT_NEAR(sizes[0].second, sizes[1].second, 0.25) << formulas[0];
        EXPECT_GT(sizes[2].second, sizes[0].second + 0.5);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
