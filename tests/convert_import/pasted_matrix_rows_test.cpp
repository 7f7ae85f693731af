// Rows of matrices and blocks of lines pasted into the window as people write them: a row's extra space
// ("\\[1ex]") inside a matrix, an aligned block or an array is kept by the row's cells and drawn between the rows,
// the position of a block of lines ("[t]", "[b]") is written by every LaTeX copy that can hold it, and a table's
// own frame in MathML from other programs is the frame our own MathML's enclosure gives. Each copy compiles or
// renders in the program it is for and reads back as the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "convert_import/katex_fixture.h"
#include "convert_import/latex_copies_fixture.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/pasted_window_content.h"
#include "convert_import/tex_dialect_fixture.h"
#include "texdialect/tex_lexer.h"

namespace QX_TEST_FILE {
namespace {

// pdflatex sets a copy (a web kind's in a document of its own, with amsmath) with no fault; what it printed.
LatexPrint PrintsCleanly(const testtools::ScratchFolder& scratch, const LatexKind& kind, const std::string& copy,
                         int& n) {
    const std::string document =
        CopiesWholeDocument(kind) ? copy : FormulaDocument(WebFormula(copy), "\\usepackage{amsmath}\n");
    const LatexPrint print = PrintLatex(scratch, "copy" + std::to_string(n++), document);
    EXPECT_EQ(print.Faults, "") << document;
    EXPECT_EQ(print.Text.Exit, 0) << document;
    return print;
}

// KaTeX renders every web copy; false, with the reason, where it is missing.
bool KatexRendersEvery(const testtools::ScratchFolder& scratch, const std::vector<std::string>& web,
                       std::string& why) {
    const std::filesystem::path modules = KatexModules(scratch, why);
    if (modules.empty()) {
        return false;
    }
    const std::vector<std::string> refusals = KatexRefusals(scratch, modules, web);
    for (size_t i = 0; i < refusals.size(); ++i) {
        EXPECT_EQ(refusals[i], "") << web[i];
    }
    return true;
}

// A row's extra space in a grid is kept in the first cell of the row, as the line spacing below it that the
// window's cells hold (the same setting the lines of a block of lines hold it in; an "ex" is 43 % of the size, a
// TeX point 0.996 of the window's); a block of one column of lines keeps it in its line as before.
TEST(PastedMatrixRows, ARowsExtraSpaceIsKeptInTheGrid) {
    ExpectPastes({
        {"\\begin{aligned} a&=b\\\\[1ex] c&=d\\end{aligned}",
         "\\B{\\T(47,2,2,0,2){\\R(2,0){\\B{\\LS(2,1,43.0554)\\C(a)}\\B{\\C(c)}}\\R(0,0){\\B{\\S(187)\\C(b)}"
         "\\B{\\S(187)\\C(d)}}}}"},
        {"\\begin{matrix}1&2\\\\[2pt]3&4\\end{matrix}",
         "\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{\\LS(2,2,1.99253)\\C(1)}\\B{\\C(3)}}\\R(1,0){\\B{\\C(2)}\\B{\\C(4)}}}}"},
        {"\\begin{pmatrix}1\\\\[3mm]2\\\\3\\end{pmatrix}",
         "\\B{\\T(0,3){\\B{\\T(47,3,1,0,1){\\R(1,0){\\B{\\LS(2,4,3)\\C(1)}\\B{\\C(2)}\\B{\\C(3)}}}}\\V(3)\\V(4)}}"},
        {"\\begin{array}{cc}a&b\\\\[6pt]\\hline c&d\\end{array}",
         "\\B{\\T(47,2,2,0,1){\\HL(23,0,0,1)\\R(1,0){\\B{\\LS(2,2,5.97758)\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}"
         "\\B{\\C(d)}}}}"},
        // One column of separate lines keeps the space in its line, as before.
        {"\\begin{aligned} a\\\\[1ex] b\\end{aligned}", "\\M(2,0){\\B{\\LS(2,1,43.0554)\\C(a)}\\B{\\C(b)}}"},
    });
}

// Every LaTeX copy writes the row's space back after the row's break, and reads back as the same; the copies
// compile in pdflatex, and those meant for the web render in KaTeX.
TEST(PastedMatrixRows, EveryLatexCopyWritesTheRowsSpace) {
    const char* const formulas[] = {
        "\\begin{aligned} a&=b\\\\[1ex] c&=d\\end{aligned}",
        "\\begin{matrix}1&2\\\\[2pt]3&4\\end{matrix}",
        "\\begin{bmatrix}x\\\\[0.5em]y\\\\z\\end{bmatrix}",
        "\\begin{array}{r|l}a&b\\\\[6pt]\\hline c&d\\end{array}",
        "\\begin{cases}1&x>0\\\\[1ex]0&x\\le 0\\end{cases}",
    };
    const testtools::ScratchFolder scratch("qx_matrix_rows_");
    const bool latex = testtools::ToolsStart(scratch, {"pdflatex", "pdftotext"});
    std::vector<std::string> web;
    int n = 0;
    for (const char* formula : formulas) {
        SCOPED_TRACE(formula);
        const std::string saved = PastedDocument(formula);
        const std::string content = LatexContentTrimmed(saved);
        EXPECT_NE(content.find("\\LS(2,"), std::string::npos) << content;
        for (const LatexKind& kind : kLatexKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = LatexCopyOf(saved, kind);
            EXPECT_NE(copy.find("\\\\["), std::string::npos) << copy;
            EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(copy)), content) << copy;
            if (!CopiesWholeDocument(kind)) {
                web.push_back(WebFormula(copy));
            }
            if (latex) {
                PrintsCleanly(scratch, kind, copy, n);
            }
        }
    }
    std::string why;
    const bool katex = KatexRendersEvery(scratch, web, why);
    if (!latex) {
        QX_SKIP_WITHOUT_TOOL("pdflatex or pdftotext is missing");
    }
    if (!katex) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
}

// The position of a block of lines ("[t]" its first line on the formula's baseline, "[b]" its last) is written by
// the LaTeX and AMS LaTeX copies after the environment's opening, which pdflatex takes and the paste reads back. The
// web's renderers take the bracket for text: MediaWiki's copy and the bare text leave it out with the note, and
// read back centred.
TEST(PastedMatrixRows, TheLatexCopiesWriteTheBlocksPosition) {
    const struct {
        const char* Formula;
        const char* Position;  // the "\\M" parameters the window holds
    } cases[] = {
        {"\\begin{gathered}[t] a\\\\ b+c\\end{gathered}", "\\M(1,1)"},
        {"\\begin{gathered}[b] a\\\\ b\\\\ c\\end{gathered}", "\\M(1,2)"},
        {"\\begin{aligned}[t]&x\\\\&y=z\\end{aligned}", "\\M(0,1)"},
        {"\\begin{alignedat}[b]{1}&x\\\\&y\\end{alignedat}", "\\M(0,2)"},
        {"\\begin{aligned}[b] x\\\\ y\\\\[2pt] z\\end{aligned}", "\\M(2,2)"},
        {"\\begin{array}[t]{l}a\\\\b\\end{array}", "\\M(0,1)"},
    };
    const testtools::ScratchFolder scratch("qx_block_position_");
    const bool latex = testtools::ToolsStart(scratch, {"pdflatex", "pdftotext"});
    std::vector<std::string> web;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Formula);
        const std::string saved = PastedDocument(c.Formula);
        const std::string content = LatexContentTrimmed(saved);
        ASSERT_NE(content.find(c.Position), std::string::npos) << content;
        std::string centred = content;
        centred.replace(centred.find(c.Position) + 5, 1, "0");
        for (const LatexKind& kind : kLatexKinds) {
            SCOPED_TRACE(kind.Name);
            std::string warnings;
            const std::string copy = LatexCopyOf(saved, kind, &warnings);
            const std::string back = LatexContentTrimmed(texpaste::WindowDocumentOf(copy));
            if (CopiesWholeDocument(kind)) {
                EXPECT_EQ(back, content) << copy;
                EXPECT_EQ(copy.find("For better output"), std::string::npos) << copy;
            } else {
                EXPECT_EQ(back, centred) << copy;
                EXPECT_EQ(copy.find("}["), std::string::npos) << copy;
                EXPECT_NE(warnings.find("without their position"), std::string::npos) << warnings;
                web.push_back(WebFormula(copy));
            }
            if (!latex) {
                continue;
            }
            const LatexPrint print = PrintsCleanly(scratch, kind, copy, n);
            // No bracket of the position is printed.
            EXPECT_EQ(print.Text.Output.find('['), std::string::npos) << print.Text.Output;
        }
    }
    std::string why;
    const bool katex = KatexRendersEvery(scratch, web, why);
    if (!latex) {
        QX_SKIP_WITHOUT_TOOL("pdflatex or pdftotext is missing");
    }
    if (!katex) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
}

// A table's own frame in MathML as other programs write it ("frame" solid, or dashed as the nearest) is the frame
// our own MathML's enclosure of four sides gives, its rules between the columns and rows kept with it; an empty
// frame (MathJax's) is none. The MathML copy of the paste reads back as the same.
TEST(PastedMatrixRows, AForeignTablesFrameIsTheWindowsFrame) {
    const std::string rows = "<mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>"
                             "<mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr>";
    const auto math = [](const std::string& body) {
        return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + body + "</math>";
    };
    const std::string boxed =
        PastedContent(math("<menclose notation=\"box\"><mtable>" + rows + "</mtable></menclose>"));
    EXPECT_NE(boxed.find("\\T(57)"), std::string::npos) << boxed;
    EXPECT_EQ(PastedContent(math("<mtable frame=\"solid\">" + rows + "</mtable>")), boxed);
    EXPECT_EQ(PastedContent(math("<mtable frame=\"dashed\">" + rows + "</mtable>")), boxed);
    EXPECT_EQ(PastedContent(math("<mtable frame=\"\">" + rows + "</mtable>")),
              PastedContent(math("<mtable>" + rows + "</mtable>")));
    EXPECT_EQ(PastedContent(math("<mtable frame=\"none\">" + rows + "</mtable>")),
              PastedContent(math("<mtable>" + rows + "</mtable>")));
    // The rules between columns and rows stay inside the frame.
    const std::string ruled =
        PastedContent(math("<mtable frame=\"solid\" columnlines=\"solid\" rowlines=\"dashed\">" + rows + "</mtable>"));
    EXPECT_EQ(ruled, PastedContent(math("<menclose notation=\"box\"><mtable columnlines=\"solid\" rowlines=\"solid\">" +
                                        rows + "</mtable></menclose>")));
    EXPECT_NE(ruled.find("\\HL(23,0,0,1)\\VL(22,0,0,1)"), std::string::npos) << ruled;
    // A framed column of lines is a framed grid, as a ruled one is.
    const std::string column = PastedContent(
        math("<mtable frame=\"solid\"><mtr><mtd><mi>x</mi></mtd></mtr><mtr><mtd><mi>y</mi></mtd></mtr></mtable>"));
    EXPECT_EQ(column, "\\B{\\T(57){\\B{\\T(47,2,1,0,1){\\R(1,0){\\B{\\C(x)}\\B{\\C(y)}}}}\\V(38,0)}}");
    for (const char* frame : {"solid", "dashed"}) {
        SCOPED_TRACE(frame);
        std::string saved;
        PastedContent(math(std::string("<mtable frame=\"") + frame + "\" columnlines=\"solid\">" + rows + "</mtable>"),
                      &saved);
        const std::string mathml = MathMLOf(saved);
        EXPECT_NE(mathml.find("<menclose notation=\"box\"><mtable"), std::string::npos) << mathml;
        EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(mathml)), LatexContentTrimmed(saved)) << mathml;
    }
}

// The lengths of the vertical rules pdftex draws for a Plain TeX copy (its PDF written uncompressed, in big points):
// the thin rules it strokes as lines from the origin straight up, in the order it draws them.
std::vector<double> DrawnVerticalRules(const testtools::ScratchFolder& scratch, const std::string& name) {
    std::ifstream pdf(scratch.Path() / (name + ".pdf"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
    static const std::regex vertical(" 0 0 m 0 ([0-9.]+) l S");
    std::vector<double> lengths;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), vertical); it != std::sregex_iterator(); ++it) {
        lengths.push_back(std::stod((*it)[1].str()));
    }
    return lengths;
}

// The Plain TeX copy keeps a row's extra space (after the row's "\cr", as between separate lines) and a rule that
// stands in some rows only (a MathType matrix's, or one the matrix dialog drew): pdftex draws the space between
// the rows, the rules of a ruled matrix running on through it, and the partial rule in its rows alone; the copy
// reads back as the same.
TEST(PastedMatrixRows, PlainTexCopiesKeepRowSpacesAndPartialRules) {
    std::string ruledSpaced;
    PastedContent("\\begin{array}{c|c}a&b\\\\[6pt]c&d\\end{array}", &ruledSpaced);
    // A rule right of the first column in the first two of three rows, and another in the last two.
    const std::string full = PastedContent("\\begin{array}{c|c|c}a&b&c\\\\d&e&f\\\\g&h&i\\end{array}");
    ASSERT_NE(full.find("\\VL(22,0,0,2)\\VL(22,1,0,2)"), std::string::npos) << full;
    std::string partial = full;
    partial.replace(partial.find("\\VL(22,0,0,2)\\VL(22,1,0,2)"), 26, "\\VL(22,0,0,1)\\VL(22,1,1,2)");
    const struct {
        std::string Document;
        const char* Form;  // in the copy
        size_t Rules;      // the vertical rules pdftex strokes
    } cases[] = {
        {PastedDocument("\\begin{matrix}1&2\\\\[6pt]3&4\\end{matrix}"), "\\cr\n\\noalign{\\vskip6pt}\n", 0},
        {PastedDocument("\\begin{aligned} a&=b\\\\[1ex] c&=d\\end{aligned}"), "\\noalign{\\vskip0.430554em}", 0},
        {ruledSpaced, "\\cr\n\\omit\\vrule height6pt width0pt\\hfil\\hskip.5em\\vrule&\\omit\\cr\n", 3},
        {texpaste::WindowDocumentOf("Q:" + partial), "\\ruledmatrix{c!c!c:101101}", 4},
    };
    testtools::ScratchFolder scratch("qx_matrix_rows_plain_");
    const bool tex = texpaste::PdftexPrintRuns(scratch);
    int n = 0;
    for (const auto& c : cases) {
        const std::string content = LatexContentTrimmed(c.Document);
        SCOPED_TRACE(content);
        const texpaste::plain_tex_copy plain = texpaste::PlainTexCopyOf(c.Document);
        EXPECT_NE(plain.text.find(c.Form), std::string::npos) << plain.text;
        EXPECT_TRUE(plain.notes.empty()) << plain.notes.front();
        EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(plain.text)), content) << plain.text;
        if (!tex) {
            continue;
        }
        const std::string name = "plain" + std::to_string(n++);
        EXPECT_EQ(texpaste::PdftexFaults(scratch, name, "\\pdfcompresslevel=0\n" + plain.text), "") << plain.text;
        const std::vector<double> rules = DrawnVerticalRules(scratch, name);
        EXPECT_EQ(rules.size(), c.Rules) << plain.text;
        if (c.Rules == 3) {
            // The rule through the space is as long as the space: 6 TeX points in big points.
            EXPECT_NEAR(rules[1], 6.0 * 72.0 / 72.27, 0.01) << plain.text;
        }
    }
    if (!tex) {
        QX_SKIP_WITHOUT_TOOL("pdftex is missing");
    }
}

// A copy made before rules of some rows were written carries the earlier definition of "\ruledmatrix" in front: it
// reads back as it did.
TEST(PastedMatrixRows, EarlierRuledMatrixCopiesReadBack) {
    const std::string saved = PastedDocument("\\begin{array}{c|c}a&b\\\\c&d\\end{array}");
    std::string copy = texpaste::PlainTexCopyOf(saved).text;
    const size_t from = copy.find("\\def\\ruledmatrix");
    const size_t to = copy.find("\\ruledmatrix{c|c}");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << copy;
    copy.replace(from, to - from, kRuledMatrixDefinitionBefore);
    EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(copy)), LatexContentTrimmed(saved)) << copy;
}

}  // namespace
}  // namespace QX_TEST_FILE
