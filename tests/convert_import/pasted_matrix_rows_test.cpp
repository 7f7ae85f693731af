// Rows of matrices and blocks of lines pasted into the window as people write them: a row's extra space
// ("\\[1ex]") inside a matrix, an aligned block or an array is kept by the row's cells and drawn between the rows,
// the position of a block of lines ("[t]", "[b]") is written by every LaTeX copy that can hold it, and a table's
// own frame in MathML from other programs is the frame our own MathML's enclosure gives. Each copy compiles or
// renders in the program it is for and reads back as the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "convert_import/katex_fixture.h"
#include "convert_import/latex_copies_fixture.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/mathjax_fixture.h"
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

// The vertical rules pdflatex draws for a copy (its PDF written uncompressed): each stroke's x and the y it starts
// from, in big points, in the order drawn.
std::vector<std::pair<double, double>> DrawnRulePieces(const testtools::ScratchFolder& scratch,
                                                       const std::string& name) {
    std::ifstream pdf(scratch.Path() / (name + ".pdf"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
    static const std::regex piece("1 0 0 1 ([0-9.]+) ([0-9.]+) cm\n[^\n]* 0 0 m 0 [0-9.]+ l S");
    std::vector<std::pair<double, double>> pieces;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), piece); it != std::sregex_iterator(); ++it) {
        pieces.emplace_back(std::stod((*it)[1].str()), std::stod((*it)[2].str()));
    }
    return pieces;
}

// The window's MathML copy of a document with the notes the conversion gave.
std::string MathMLWithNotes(const std::string& qxf, std::string& notes) {
    MlMathMLOptions options;
    options.CompactFormat = 1;
    std::string mathml;
    EXPECT_TRUE(MlConvertQxfToMathML(qxf, mathml, options, "", "", "")) << CMlError::Instance().GetDetail();
    notes = CMlWarning::GetInstance().GetText();
    MlResetConversionContext();
    return mathml;
}

// A rule between columns that stands in some rows only (as the matrix dialog draws it): the LaTeX and AMS LaTeX
// copies write it in the column layout where it stands in most rows and make the cells of the other rows columns of
// their own ("\multicolumn{1}{c}{g}"), which pdflatex draws in those rows alone and the paste reads back as the
// same rule; a pasted "\multicolumn{1}{c|}" is a rule in its row. The web's copies and MathML have no such cells:
// the rule stands the whole height there, with the note.
TEST(PastedMatrixRows, ARuleInSomeRowsStandsInThemInEveryPrintCopy) {
    const std::string full = PastedContent("\\begin{array}{c|c|c}a&b&c\\\\d&e&f\\\\g&h&i\\end{array}");
    ASSERT_NE(full.find("\\VL(22,0,0,2)\\VL(22,1,0,2)"), std::string::npos) << full;
    // The first rule in the first two rows, the second in the last two.
    std::string partial = full;
    partial.replace(partial.find("\\VL(22,0,0,2)\\VL(22,1,0,2)"), 26, "\\VL(22,0,0,1)\\VL(22,1,1,2)");
    const std::string saved = texpaste::WindowDocumentOf("Q:" + partial);
    const std::string content = LatexContentTrimmed(saved);
    ASSERT_NE(content.find("\\VL(22,0,0,1)\\VL(22,1,1,2)"), std::string::npos) << content;
    std::string wholeHeight = content;
    wholeHeight.replace(wholeHeight.find("\\VL(22,0,0,1)\\VL(22,1,1,2)"), 26, "\\VL(22,0,0,2)\\VL(22,1,0,2)");

    const testtools::ScratchFolder scratch("qx_matrix_partial_rules_");
    const bool latex = testtools::ToolsStart(scratch, {"pdflatex", "pdftotext"});
    std::vector<std::string> web;
    int n = 0;
    for (const LatexKind& kind : kLatexKinds) {
        SCOPED_TRACE(kind.Name);
        std::string notes;
        const std::string copy = LatexCopyOf(saved, kind, &notes);
        const std::string back = LatexContentTrimmed(texpaste::WindowDocumentOf(copy));
        if (!CopiesWholeDocument(kind)) {
            EXPECT_NE(copy.find("{c|c|c}"), std::string::npos) << copy;
            EXPECT_EQ(copy.find("multicolumn"), std::string::npos) << copy;
            EXPECT_NE(notes.find("stands in some rows only is written the whole height"), std::string::npos) << notes;
            EXPECT_EQ(back, wholeHeight) << copy;
            web.push_back(WebFormula(copy));
            continue;
        }
        EXPECT_NE(copy.find("{c|c|c}"), std::string::npos) << copy;
        EXPECT_NE(copy.find("\\multicolumn{1}{c}{b}"), std::string::npos) << copy;
        EXPECT_NE(copy.find("\\multicolumn{1}{c}{g}"), std::string::npos) << copy;
        EXPECT_EQ(notes.find("rows only"), std::string::npos) << notes;
        EXPECT_EQ(back, content) << copy;
        if (!latex) {
            continue;
        }
        const std::string name = "copy" + std::to_string(n++);
        const LatexPrint print = PrintLatex(scratch, name, "\\pdfcompresslevel=0\n" + copy);
        EXPECT_EQ(print.Faults, "") << copy;
        // Two pieces of each rule, a row high each: the first rule's in the top two rows, the second's in the
        // bottom two (PDF's y grows upwards).
        std::vector<std::pair<double, double>> pieces = DrawnRulePieces(scratch, name);
        ASSERT_EQ(pieces.size(), 4u) << copy;
        std::sort(pieces.begin(), pieces.end());
        EXPECT_NEAR(pieces[0].first, pieces[1].first, 0.01);
        EXPECT_NEAR(pieces[2].first, pieces[3].first, 0.01);
        EXPECT_GT(pieces[2].first, pieces[1].first + 5.0);
        const double rowHeight = pieces[1].second - pieces[0].second;
        EXPECT_GT(rowHeight, 5.0);
        EXPECT_NEAR(pieces[2].second, pieces[0].second - rowHeight, 0.01);  // the second rule one row lower
        EXPECT_NEAR(pieces[3].second, pieces[0].second, 0.01);
    }
    std::string why;
    const bool katex = KatexRendersEvery(scratch, web, why);
    // MathML rules whole columns.
    std::string notes;
    const std::string mathml = MathMLWithNotes(saved, notes);
    EXPECT_NE(mathml.find("columnlines=\"solid solid\""), std::string::npos) << mathml;
    EXPECT_NE(notes.find("stands in some rows only is written the whole height"), std::string::npos) << notes;
    EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(mathml)), wholeHeight) << mathml;
    // Pasted: a cell that is a column of its own has its own rule; its column keeps its alignment and material, and
    // a wider span is no column of its own.
    ExpectPastes({
        {"\\begin{array}{lc}\\multicolumn{1}{c|}{a}&b\\\\c&d\\end{array}",
         "\\B{\\T(47,2,2,0,0){\\VL(22,0,0,0)\\R(0,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}\\B{\\C(d)}}}}"},
        {"\\begin{array}{c|c}a&b\\\\ \\multicolumn{1}{c}{c} &d\\\\e&f\\end{array}",
         "\\B{\\T(47,3,2,0,1){\\VL(22,0,0,0)\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}\\B{\\C(e)}}\\R(1,0){\\B{\\C(b)}"
         "\\B{\\C(d)}\\B{\\C(f)}}}}"},
        {"\\begin{array}{cc}a&\\multicolumn{1}{|c}{b}\\\\c&d\\end{array}",
         "\\B{\\T(47,2,2,0,1){\\VL(22,0,0,0)\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}\\B{\\C(d)}}}}"},
        {"\\begin{array}{cc}\\multicolumn{1}{c@{:}}{a}&b\\end{array}",
         "\\B{\\T(47,1,2,0,1){\\R(1,0){\\B{\\C(a)\\C(:)}}\\R(1,0){\\B{\\C(b)}}}}"},
    });
    EXPECT_EQ(PastedContent("\\begin{array}{cc}\\multicolumn{2}{c}{ab}\\\\c&d\\end{array}").find("\\VL("),
              std::string::npos);
    if (!latex) {
        QX_SKIP_WITHOUT_TOOL("pdflatex or pdftotext is missing");
    }
    if (!katex) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
}

// The MathML copy widens the gap after a row (or line) with extra space below it: "rowspacing" gives each gap,
// MathML's own 1ex where a row has none and 1ex with the space in the space's unit where it has one, which
// MathJax draws (as much taller as its own TeX input draws "\\[6pt]") and the paste reads back as the same space.
// The gaps of other programs' tables (KaTeX's 0.16em, MathJax's 4pt and .5em: no wider than MathML's own, or in
// ems as the web's renderers give their own) are no space.
TEST(PastedMatrixRows, TheMathMLCopyWritesTheRowsSpace) {
    const struct {
        const char* Formula;
        const char* Gaps;  // the copy's "rowspacing"
    } cases[] = {
        {"\\begin{matrix}1&2\\\\[6pt]3&4\\end{matrix}", "rowspacing=\"11.144228pt\""},
        {"\\begin{pmatrix}1\\\\2\\\\[1ex]3\\end{pmatrix}", "rowspacing=\"1.0ex 2ex\""},
        {"\\begin{aligned} a&=b\\\\[0.5em] c&=d\\\\e&=f\\end{aligned}", "rowspacing=\"2.161294518ex 1.0ex\""},
        {"\\begin{array}{r|l}a&b\\\\[2mm]\\hline c&d\\end{array}", "rowspacing=\"3.822675815mm\""},
        {"\\begin{gathered} a\\\\[1in] b\\end{gathered}", "rowspacing=\"1.071759in\""},
        {"a\\\\[3pt] b\\\\ c", "rowspacing=\"8.155438pt 1.0ex\""},
    };
    testtools::ScratchFolder scratch("qx_matrix_rows_mathml_");
    std::vector<std::string> files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Formula);
        const std::string saved = PastedDocument(c.Formula);
        const std::string content = LatexContentTrimmed(saved);
        EXPECT_NE(content.find("\\LS(2,"), std::string::npos) << content;
        const std::string mathml = MathMLOf(saved);
        EXPECT_NE(mathml.find(c.Gaps), std::string::npos) << mathml;
        EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(mathml)), content) << mathml;
        files.push_back(scratch.Write("eq" + std::to_string(files.size()) + ".xml", mathml));
    }
    const std::string rows = "<mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr>";
    for (const char* gap : {"0.16em", "4pt", "1ex", "0.5ex 0.2em", ".5em", "1em 0.4em", ""}) {
        SCOPED_TRACE(gap);
        const std::string table = std::string("<mtable rowspacing=\"") + gap + "\">" + rows + "</mtable>";
        EXPECT_EQ(PastedContent(BareMathML("<mrow><mi>x</mi>" + table + "</mrow>")),
                  PastedContent(BareMathML("<mrow><mi>x</mi><mtable>" + rows + "</mtable></mrow>")));
    }
    // A wider gap from another program is the space beyond MathML's own.
    EXPECT_NE(PastedContent(BareMathML("<mtable rowspacing=\"3ex\">" + rows + "</mtable>")).find("\\LS(2,1,86.1108)"),
              std::string::npos);

    std::string why;
    const std::filesystem::path modules = MathJaxModules(scratch, why);
    if (modules.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    const testtools::ToolResult run = scratch.Run(
        {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/mathjax_render.js", modules.string(), files[0],
         files[1], files[2], files[3], files[4], files[5]});
    ASSERT_EQ(run.Exit, 0) << run.Output;
    EXPECT_EQ(run.Output.find("merror"), std::string::npos) << run.Output;
    // The matrix with its space against the same without it, beside MathJax's own TeX of both.
    const std::string plain = scratch.Write(
        "plain.xml", MathMLOf(PastedDocument("\\begin{matrix}1&2\\\\3&4\\end{matrix}")));
    const testtools::ToolResult heights = scratch.Run(
        {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/mathjax_extents.js", "--height", modules.string(), files[0],
         plain, "tex:\\begin{matrix}1&2\\\\[6pt]3&4\\end{matrix}", "tex:\\begin{matrix}1&2\\\\3&4\\end{matrix}"});
    ASSERT_EQ(heights.Exit, 0) << heights.Output;
    std::istringstream lines(heights.Output);
    double spaced = 0.0, unspaced = 0.0, texSpaced = 0.0, texUnspaced = 0.0;
    lines >> spaced >> unspaced >> texSpaced >> texUnspaced;
    EXPECT_GT(texSpaced - texUnspaced, 0.5) << heights.Output;
    EXPECT_NEAR((spaced - unspaced) / (texSpaced - texUnspaced), 1.0, 0.25) << heights.Output;
}

// Where pdftotext finds the first word `word` on the first page of a PDF: its top, in big points from the page's top.
double WordTop(const testtools::ScratchFolder& scratch, const std::string& name, const std::string& word) {
    const testtools::ToolResult box =
        scratch.Run({"pdftotext", "-bbox", (scratch.Path() / (name + ".pdf")).string(), "-"});
    EXPECT_EQ(box.Exit, 0) << box.Output;
    static const std::regex found("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    for (auto it = std::sregex_iterator(box.Output.begin(), box.Output.end(), found); it != std::sregex_iterator();
         ++it) {
        if ((*it)[2].str() == word) {
            return std::stod((*it)[1].str());
        }
    }
    ADD_FAILURE() << word << " not in " << box.Output;
    return 0.0;
}

// A row's extra space above it (TeX's "\noalign{\vskip...}" at the row's start, or the window's line spacing above a
// cell) is the row's own: the LaTeX and AMS LaTeX copies write it so after the break and read back as the same,
// and pdflatex sets the row as low as the same space below the row before it sets it. The web's renderers have no
// "\noalign": their copies and MathML write it below the row before, with the note, which draws the same.
TEST(PastedMatrixRows, ARowsSpaceAboveItIsKept) {
    ExpectPastes({
        {"\\begin{matrix}1&2\\\\ \\noalign{\\vskip 4pt} 3&4\\end{matrix}",
         "\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{\\C(1)}\\B{\\LS(1,2,3.98506)\\C(3)}}\\R(1,0){\\B{\\C(2)}\\B{\\C(4)}}}}"},
        {"\\begin{array}{c|c}a&b\\\\\\noalign{\\vspace{1ex}}\\hline c&d\\end{array}",
         "\\B{\\T(47,2,2,0,1){\\HL(23,0,0,1)\\VL(22,0,0,1)\\R(1,0){\\B{\\C(a)}\\B{\\LS(1,1,43.0554)\\C(c)}}"
         "\\R(1,0){\\B{\\C(b)}\\B{\\C(d)}}}}"},
        {"\\begin{gathered} a\\\\ \\noalign{\\vskip 2mm} b\\end{gathered}",
         "\\M(1,0){\\B{\\C(a)}\\B{\\LS(1,4,2)\\C(b)}}"},
    });
    // Anything else there is no space.
    EXPECT_EQ(PastedContent("\\begin{matrix}1\\\\ \\noalign{\\vskip x} 3\\end{matrix}").find("\\LS("),
              std::string::npos);
    const char* const formulas[] = {
        "\\begin{matrix}1&2\\\\ \\noalign{\\vskip 4pt} 3&4\\end{matrix}",
        "\\begin{array}{c|c}a&b\\\\[2pt]\\noalign{\\vskip 1ex}c&d\\end{array}",
        "\\begin{gathered} a\\\\ \\noalign{\\vskip 2mm} b\\end{gathered}",
    };
    testtools::ScratchFolder scratch("qx_matrix_rows_above_");
    const bool latex = testtools::ToolsStart(scratch, {"pdflatex", "pdftotext"});
    const bool tex = texpaste::PdftexPrintRuns(scratch);
    std::vector<std::string> web;
    int n = 0;
    for (const char* formula : formulas) {
        SCOPED_TRACE(formula);
        const std::string saved = PastedDocument(formula);
        const std::string content = LatexContentTrimmed(saved);
        ASSERT_NE(content.find("\\LS(1,"), std::string::npos) << content;
        // As the web's copies read back: the space below the row before.
        const auto below = [](const std::string& back) {
            return back.find("\\LS(1,") == std::string::npos && back.find("\\LS(2,") != std::string::npos;
        };
        for (const LatexKind& kind : kLatexKinds) {
            SCOPED_TRACE(kind.Name);
            std::string notes;
            const std::string copy = LatexCopyOf(saved, kind, &notes);
            const std::string back = LatexContentTrimmed(texpaste::WindowDocumentOf(copy));
            if (!CopiesWholeDocument(kind)) {
                EXPECT_EQ(copy.find("noalign"), std::string::npos) << copy;
                EXPECT_NE(notes.find("the space above a row is written below the row before it"), std::string::npos)
                    << notes;
                EXPECT_TRUE(below(back)) << back << "\n" << copy;
                web.push_back(WebFormula(copy));
                continue;
            }
            EXPECT_NE(copy.find("\\noalign{\\vskip"), std::string::npos) << copy;
            EXPECT_EQ(notes.find("space above"), std::string::npos) << notes;
            EXPECT_EQ(back, content) << copy;
            if (!latex) {
                continue;
            }
            // The row below stands as low as with the space below the row above it, lower than with none.
            static const std::regex breakAbove(R"(\\\\(\[[^\]]*\])?\\noalign\{\\vskip([^}]*)\})");
            const std::string spaced = std::regex_replace(copy, breakAbove, "\\\\[$2]");
            const std::string unspaced = std::regex_replace(copy, breakAbove, "\\\\");
            const std::string word = content.find("\\C(3)") != std::string::npos   ? "3"
                                     : content.find("\\C(c)") != std::string::npos ? "c"
                                                                                   : "b";
            double tops[3] = {};
            int k = 0;
            for (const std::string& document : {copy, spaced, unspaced}) {
                const std::string name = "copy" + std::to_string(n++);
                const LatexPrint print = PrintLatex(scratch, name, document);
                EXPECT_EQ(print.Faults, "") << document;
                tops[k++] = WordTop(scratch, name, word);
            }
            if (content.find("\\LS(2,") == std::string::npos) {
                EXPECT_NEAR(tops[0], tops[1], 0.01) << copy;
            }
            EXPECT_GT(tops[0], tops[2] + 2.0) << copy;
        }
        std::string notes;
        const std::string mathml = MathMLWithNotes(saved, notes);
        EXPECT_NE(mathml.find("rowspacing=\""), std::string::npos) << mathml;
        EXPECT_NE(notes.find("space above a"), std::string::npos) << notes;
        EXPECT_TRUE(below(LatexContentTrimmed(texpaste::WindowDocumentOf(mathml)))) << mathml;
        // The Plain TeX copy too: TeX's alignments put space only below a row (in a ruled matrix a gap row).
        const texpaste::plain_tex_copy plain = texpaste::PlainTexCopyOf(saved);
        EXPECT_TRUE(plain.text.find("\\noalign{\\vskip") != std::string::npos ||
                    plain.text.find("\\omit\\vrule height") != std::string::npos)
            << plain.text;
        EXPECT_NE(std::find(plain.notes.begin(), plain.notes.end(),
                            "For better output : the space above a row is written below the row before it"),
                  plain.notes.end())
            << plain.text;
        EXPECT_TRUE(below(LatexContentTrimmed(texpaste::WindowDocumentOf(plain.text)))) << plain.text;
        if (tex) {
            EXPECT_EQ(texpaste::PdftexFaults(scratch, "plain" + std::to_string(n++), plain.text), "") << plain.text;
        }
    }
    std::string why;
    const bool katex = KatexRendersEvery(scratch, web, why);
    if (!latex || !tex) {
        QX_SKIP_WITHOUT_TOOL("pdflatex, pdftotext or pdftex is missing");
    }
    if (!katex) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
