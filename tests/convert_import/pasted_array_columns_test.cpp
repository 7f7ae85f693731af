// Arrays pasted into the window as people write them: the position argument of amsmath's blocks and the side of
// \cfrac are taken as pdflatex takes them, never pasted as text; the material of an array's column layout (the
// decimal point of "r@{.}l", "!{...}", ">{...}", "<{...}") stays as characters in its place, and every rule of the
// layout the window can draw is kept: between the columns in the matrix, beside the array as bars, round it as a
// frame. Each copy of such an array (LaTeX, MathML, Plain TeX) keeps them, compiles or renders in the program it is
// for and reads back as the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "convert_import/latex_copies_fixture.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/mathjax_fixture.h"
#include "convert_import/pasted_window_content.h"
#include "convert_import/tex_dialect_fixture.h"

namespace QX_TEST_FILE {
namespace {

// The position of "aligned", "alignedat" and "gathered" and the side of \cfrac are taken with their command: each
// text pastes as the same text without them, apart from a position the window's lines hold (the first line's
// baseline on the formula's for "[t]", the last line's for "[b]").
TEST(PastedArrayOptions, PositionAndSideAreTakenNotPasted) {
    const struct {
        const char* WithOption;
        const char* Without;
    } cases[] = {
        {"\\begin{aligned}[b] x&=1\\\\y&=2\\end{aligned}", "\\begin{aligned} x&=1\\\\y&=2\\end{aligned}"},
        {"\\begin{aligned} [t]x&=1\\\\y&=2\\end{aligned}", "\\begin{aligned} x&=1\\\\y&=2\\end{aligned}"},
        {"\\begin{aligned}[c]x&=1\\end{aligned}", "\\begin{aligned}x&=1\\end{aligned}"},
        {"\\begin{gathered}[t]a+b\\end{gathered}", "\\begin{gathered}a+b\\end{gathered}"},
        {"\\begin{alignedat}[b]{2} x&=1&y&=2\\\\u&=3&v&=4\\end{alignedat}",
         "\\begin{alignedat}{2} x&=1&y&=2\\\\u&=3&v&=4\\end{alignedat}"},
        {"\\begin{alignedat}[c]{1}&x\\\\&y\\end{alignedat}", "\\begin{alignedat}{1}&x\\\\&y\\end{alignedat}"},
        {"\\cfrac[l]{a}{b+c}", "\\cfrac{a}{b+c}"},
        {"\\cfrac[r]{1}{1+\\cfrac[l]{1}{x}}", "\\cfrac{1}{1+\\cfrac{1}{x}}"},
        {"\\cfrac[c] 1 2", "\\cfrac12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.WithOption);
        const std::string content = PastedContent(c.WithOption);
        EXPECT_EQ(content, PastedContent(c.Without));
        EXPECT_EQ(content.find("\\C(\\["), std::string::npos) << content;
    }
    ExpectPastes({
        {"\\cfrac[l]{a}{b+c}", "\\B{\\T(6){\\B{\\C(b)\\S(378)\\C(c)}\\B{\\C(a)}\\V(23)}}"},
        {"\\begin{gathered}[t] a\\\\ b\\end{gathered}", "\\M(1,1){\\B{\\C(a)}\\B{\\C(b)}}"},
        {"\\begin{gathered}[b] a\\\\ b\\end{gathered}", "\\M(1,2){\\B{\\C(a)}\\B{\\C(b)}}"},
        {"\\begin{aligned}[t]&x\\\\&y\\end{aligned}", "\\M(0,1){\\B{\\C(x)}\\B{\\C(y)}}"},
        {"\\begin{alignedat}[b]{1}&x\\\\&y\\end{alignedat}", "\\M(0,2){\\B{\\C(x)}\\B{\\C(y)}}"},
        // A bracket that holds no position is the first cell's (a commutator).
        {"\\begin{aligned}[A,B]&=0\\end{aligned}",
         "\\B{\\T(47,1,2,0,2){\\R(2,0){\\B{\\C(\\[)\\C(A)\\C(\\,)\\C(B)\\C(\\])}}\\R(0,0){\\B{\\S(187)\\C(0)}}}}"},
        {"\\begin{gathered}[x] a\\\\ b\\end{gathered}", "\\M(1,0){\\B{\\C(\\[)\\C(x)\\C(\\])\\C(a)}\\B{\\C(b)}}"},
    });
}

// The material of the column layout as characters in its cells, where TeX sets it: what stands between two columns
// at the end of the cell before it, or at the start of a flush-left column's cell after a column not flush right;
// ">{...}" before and "<{...}" after each cell of its column ("\displaystyle" then sets the cell, as in TeX). A
// column layout repeated with "*{n}{...}" is written out, and a paragraph column "p{width}" is one column, flush
// left. A row of nothing after the last "\\" takes no material.
TEST(PastedArrayColumns, TheLayoutsMaterialStaysInItsPlace) {
    ExpectPastes({
        {"\\begin{array}{r@{.}l}3&14\\\\2&72\\end{array}",
         "\\B{\\T(47,2,2,0,2){\\R(2,0){\\B{\\C(3)\\C(.)}\\B{\\C(2)\\C(.)}}\\R(0,0){\\B{\\C(14)}\\B{\\C(72)}}}}"},
        {"\\begin{array}{l@{,}l}3&14\\end{array}",
         "\\B{\\T(47,1,2,0,0){\\R(0,0){\\B{\\C(3)}}\\R(0,0){\\B{\\C(\\,)\\C(14)}}}}"},
        {"\\begin{array}{c!{:}c}a&b\\end{array}",
         "\\B{\\T(47,1,2,0,1){\\R(1,0){\\B{\\C(a)\\C(:)}}\\R(1,0){\\B{\\C(b)}}}}"},
        {"\\begin{array}{@{(}c@{)}}a\\end{array}", "\\B{\\T(47,1,1,0,1){\\R(1,0){\\B{\\C(\\()\\C(a)\\C(\\))}}}}"},
        {"\\begin{array}{>{x}c<{!}c}a&b\\end{array}",
         "\\B{\\T(47,1,2,0,1){\\R(1,0){\\B{\\C(xa)\\C(!)}}\\R(1,0){\\B{\\C(b)}}}}"},
        {"\\begin{array}{*{2}{r@{.}l}}1&5&2&25\\end{array}",
         "\\B{\\T(47,1,4,0,2){\\R(2,0){\\B{\\C(1)\\C(.)}}\\R(0,0){\\B{\\C(5)}}\\R(2,0){\\B{\\C(2)\\C(.)}}"
         "\\R(0,0){\\B{\\C(25)}}}}"},
        {"\\begin{array}{p{3cm}r}a&b\\end{array}",
         "\\B{\\T(47,1,2,0,0){\\R(0,0){\\B{\\C(a)}}\\R(2,0){\\B{\\C(b)}}}}"},
        {"\\begin{array}{c@{.}c}\\hline 1&2\\\\ \\hline\\end{array}",
         "\\B{\\T(57){\\B{\\T(47,1,2,0,1){\\R(1,0){\\B{\\C(1)\\C(.)}}\\R(1,0){\\B{\\C(2)}}}}\\V(38,5)}}"},
    });
    // ">{\displaystyle}" sets the cells of its column in display style: a sum takes its limits over and under.
    EXPECT_EQ(PastedContent("\\begin{array}{>{\\displaystyle}c}\\sum_{i=1}^n i\\end{array}"),
              PastedContent("\\begin{array}{c}\\displaystyle\\sum_{i=1}^n i\\end{array}"));
}

// Every rule of the layout the window draws: a rule between two columns in the matrix, a rule before the first column
// or after the last a bar beside the array that grows with it, rules on sides the window's frames have (all four,
// over and under, two that meet at a corner) that frame; the frame draws the last row's rule and takes no row of
// nothing for it.
TEST(PastedArrayColumns, EveryRuleTheWindowDrawsIsKept) {
    ExpectPastes({
        {"\\begin{array}{|c|c|}a&b\\\\c&d\\end{array}",
         "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\VL(22,0,0,1)\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}"
         "\\B{\\C(d)}}}}\\V(22)\\V(22)}}"},
        {"\\begin{array}{|c}a\\\\b\\end{array}", "\\B{\\T(1,3){\\B{\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}}\\V(22)}}"},
        {"\\begin{array}{c||}a\\end{array}", "\\B{\\T(2,3){\\B{\\T(47,1,1,0,1){\\R(1,0){\\B{\\C(a)}}}}\\V(22)}}"},
        {"\\begin{array}{|c|c|}\\hline a&b\\\\\\hline c&d\\\\\\hline\\end{array}",
         "\\B{\\T(57){\\B{\\T(47,2,2,0,1){\\HL(23,0,0,1)\\VL(22,0,0,1)\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}"
         "\\R(1,0){\\B{\\C(b)}\\B{\\C(d)}}}}\\V(38,0)}}"},
        {"\\begin{array}{cc}\\hline a&b\\\\ c&d\\\\ \\hline\\end{array}",
         "\\B{\\T(57){\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}\\B{\\C(d)}}}}"
         "\\V(38,5)}}"},
        {"\\begin{array}{|c}\\hline a\\\\b\\end{array}",
         "\\B{\\T(57){\\B{\\T(47,2,1,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(b)}}}}\\V(38,1)}}"},
        {"\\begin{array}{c|}a\\\\b\\\\\\hline\\end{array}",
         "\\B{\\T(57){\\B{\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}}\\V(38,4)}}"},
        // Three sides: rules over and under frame the array, the rule beside it a bar.
        {"\\begin{array}{|c}\\hline a\\\\\\hline\\end{array}",
         "\\B{\\T(57){\\B{\\T(1,3){\\B{\\T(47,1,1,0,1){\\R(1,0){\\B{\\C(a)}}}}\\V(22)}}\\V(38,5)}}"},
        // A rule over the array alone stays as before: the window has no frame of that side.
        {"\\begin{array}{cc}\\hline a&b\\end{array}",
         "\\B{\\T(47,1,2,0,1){\\R(1,0){\\B{\\C(a)}}\\R(1,0){\\B{\\C(b)}}}}"},
    });
}

// The copies of arrays with their material and rules keep both: every LaTeX kind compiles in pdflatex and prints
// the decimal points, the MathML copy keeps the rules between the columns, the bars and the frame and renders in
// MathJax, the Plain TeX copy draws the rules between the columns in pdftex; each copy reads back as the same.
class PastedArrayCopies : public ::testing::Test {
protected:
    const char* const formulas_[4] = {
        "\\begin{array}{r@{.}l}3&14\\\\2&72\\end{array}",
        "\\begin{array}{|c|c|}a&b\\\\c&d\\end{array}",
        "\\begin{array}{|r|l|}\\hline 1&x\\\\\\hline 22&yy\\\\\\hline\\end{array}",
        "\\begin{array}{c|c|c}a&b&c\\\\d&e&f\\end{array}",
    };
};

TEST_F(PastedArrayCopies, LatexCopiesCompileAndReadBack) {
    const testtools::ScratchFolder scratch("qx_array_copies_");
    const bool latex = testtools::ToolsStart(scratch, {"pdflatex", "pdftotext"});
    int n = 0;
    for (const char* formula : formulas_) {
        SCOPED_TRACE(formula);
        const std::string saved = PastedDocument(formula);
        const std::string content = LatexContentTrimmed(saved);
        for (const LatexKind& kind : kLatexKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = LatexCopyOf(saved, kind);
            EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(copy)), content) << copy;
            if (!latex) {
                continue;
            }
            const std::string document =
                CopiesWholeDocument(kind) ? copy : FormulaDocument(WebFormula(copy), "\\usepackage{amsmath}\n");
            const LatexPrint print = PrintLatex(scratch, "copy" + std::to_string(n++), document);
            EXPECT_EQ(print.Faults, "") << document;
            EXPECT_EQ(print.Text.Exit, 0) << document;
            if (n <= 4) {
                // The decimal points line up between the digits.
                std::string words;
                for (const char c : print.Text.Output) {
                    words += c == ' ' || c == '\n' || c == '\f' ? "" : std::string(1, c);
                }
                EXPECT_NE(words.find("3.14"), std::string::npos) << print.Text.Output;
                EXPECT_NE(words.find("2.72"), std::string::npos) << print.Text.Output;
            }
        }
    }
    if (!latex) {
        QX_SKIP_WITHOUT_TOOL("pdflatex or pdftotext is missing");
    }
}

TEST_F(PastedArrayCopies, MathMLCopiesKeepTheRulesAndRenderInMathJax) {
    const std::string expected[] = {
        "<mtable columnalign=\"right left\" columnlines=\"none\" rowlines=\"none\"><mtr><mtd columnalign=\"right\">"
        "<mrow><mn>3</mn><mo>.</mo></mrow></mtd>",
        "<mrow><mo fence=\"true\" form=\"prefix\" stretchy=\"true\">|</mo><mtable columnlines=\"solid\"",
        "<menclose notation=\"box\"><mtable columnalign=\"right left\" columnlines=\"solid\" rowlines=\"solid\">",
        "<mtable columnlines=\"solid solid\" rowlines=\"none\">",
    };
    testtools::ScratchFolder scratch("qx_array_mathml_");
    std::vector<std::string> files;
    for (size_t i = 0; i < std::size(formulas_); ++i) {
        SCOPED_TRACE(formulas_[i]);
        const std::string saved = PastedDocument(formulas_[i]);
        const std::string mathml = MathMLOf(saved);
        EXPECT_NE(mathml.find(expected[i]), std::string::npos) << mathml;
        EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(mathml)), LatexContentTrimmed(saved)) << mathml;
        files.push_back(scratch.Write("eq" + std::to_string(i) + ".xml", mathml));
    }
    std::string why;
    const std::filesystem::path modules = MathJaxModules(scratch, why);
    if (modules.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    std::vector<std::string> args = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/mathjax_render.js",
                                     modules.string()};
    args.insert(args.end(), files.begin(), files.end());
    const testtools::ToolResult run = scratch.Run(args);
    ASSERT_EQ(run.Exit, 0) << run.Output;
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), static_cast<long>(files.size())) << run.Output;
    EXPECT_EQ(run.Output.find("merror"), std::string::npos) << run.Output;
}

// The vertical rules pdftex draws for a Plain TeX copy (its PDF written uncompressed): the thin rules it strokes as
// lines from the origin straight up.
int DrawnVerticalRules(const testtools::ScratchFolder& scratch, const std::string& name) {
    std::ifstream pdf(scratch.Path() / (name + ".pdf"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
    static const std::regex vertical(" 0 0 m 0 [0-9.]+ l S");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), vertical),
                                          std::sregex_iterator()));
}

TEST_F(PastedArrayCopies, PlainTexCopiesDrawTheRulesBetweenColumns) {
    const struct {
        const char* Formula;
        const char* Word;  // the matrix word of the copy
        int Rules;         // the vertical rules pdftex draws: one a row for each rule between columns
    } cases[] = {
        {"\\begin{array}{c|c|c}a&b&c\\\\d&e&f\\end{array}", "\\ruledmatrix{c|c|c}", 4},
        {"\\begin{array}{r|l}x&y\\\\\\hline\\frac{1}{2}&z\\\\w&v\\end{array}", "\\ruledmatrix{r|l}", 3},
        {"\\begin{array}{cc|c}a&b&c\\end{array}", "\\ruledmatrix{cc|c}", 1},
        {"\\begin{array}{|c|c|}a&b\\\\c&d\\end{array}", "\\ruledmatrix{c|c}", 2},
        {"\\begin{array}{cc}a&b\\\\c&d\\end{array}", "\\matrix", 0},
    };
    testtools::ScratchFolder scratch("qx_array_plain_");
    const bool tex = texpaste::PdftexPrintRuns(scratch);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Formula);
        const std::string saved = PastedDocument(c.Formula);
        const texpaste::plain_tex_copy plain = texpaste::PlainTexCopyOf(saved);
        EXPECT_NE(plain.text.find(c.Word), std::string::npos) << plain.text;
        EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(plain.text)), LatexContentTrimmed(saved))
            << plain.text;
        if (!tex) {
            continue;
        }
        const std::string name = "plain" + std::to_string(n++);
        EXPECT_EQ(texpaste::PdftexFaults(scratch, name, "\\pdfcompresslevel=0\n" + plain.text), "") << plain.text;
        EXPECT_EQ(DrawnVerticalRules(scratch, name), c.Rules) << plain.text;
    }
    if (!tex) {
        QX_SKIP_WITHOUT_TOOL("pdftex is missing");
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
