// Aligned rows pasted into the window: the relation signs of every row stand in one column after the window's
// layout, after saving and opening again, and after pasting the window's own LaTeX and MathML exports again; other
// programs read those exports (xmllint the MathML, pandoc the LaTeX) as aligned tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/import_fixture.h"
#include "model/symbol_codes.h"
#include "support/run_tool.h"
#include "support/sign_columns.h"
#include "support/window_paste.h"

namespace {

bool IsEqualSign(const ceq* n) {
    return n->kind == ceq::kChar &&
           ((n->subtype == 2 && n->param == symbol_codes::kEqual) || (n->subtype < 2 && n->param == '='));
}

using Relations = testtools::SignRows;

Relations RelationsOf(ceqn_editor& e) { return testtools::SignRowsOf(e, IsEqualSign); }

using Window = testtools::MeasuredWindow;

Window PasteAndMeasure(const std::string& text) {
    return testtools::MeasureInWindow(std::string(), [&](ceqn_editor& e) { testtools::PasteText(e, text); },
                                      RelationsOf);
}

using testtools::ExpectSamePositions;

void ExpectAligned(const Relations& rows, size_t rowCount, size_t perRow, const std::string& what) {
    testtools::ExpectSignsInColumns(rows, rowCount, perRow, what);
}

std::string Latex(const std::string& qxf, uint16_t flavour) { return testtools::WindowLatex(qxf, flavour); }

std::string MathML(const std::string& qxf) { return testtools::WindowMathML(qxf); }

struct AlignedCase {
    const char* Pasted;   // LaTeX or MathML
    size_t Rows;
    size_t PerRow;        // relation signs in each row
    const char* Columns;  // the columns' letters the exports write, "" when the columns are not compared
};

const AlignedCase kCases[] = {
    // Each aligned environment, its columns right, left.
    {"\\begin{align*} a &= b+c \\\\ d+e &= f \\end{align*}", 2, 1, "rl"},
    {"\\begin{align} a &= b+c \\\\ d+e &= f \\end{align}", 2, 1, "rl"},
    {"\\begin{aligned} a &= b+c \\\\ d+e &= f \\end{aligned}", 2, 1, "rl"},
    {"\\begin{split} a &= b+c \\\\ d+e &= f \\end{split}", 2, 1, "rl"},
    {"\\begin{alignat*}{1} a &= b+c \\\\ d+e &= f \\end{alignat*}", 2, 1, "rl"},
    // Continuation rows keep their cells in their columns, the first one empty; three and four rows.
    {"\\begin{split} a &= b+c \\\\ &= f \\end{split}", 2, 1, "rl"},
    {"\\begin{align*} x+y+z &= b+c \\\\ &= d \\\\ &= e \\end{align*}", 3, 1, "rl"},
    {"\\begin{aligned} x &= a+b \\\\ &= c \\\\ d+e+f &= g \\\\ &= h \\end{aligned}", 4, 1, "rl"},
    // Rows that begin with "[" or "*", which "\\\\" and "\\begin{aligned}" would take for their options.
    {"\\begin{aligned} x &= y \\\\ *x &= z \\\\ [x] &= w \\end{aligned}", 3, 1, "rl"},
    // Two relation columns.
    {"\\begin{align*} a &= b & c &= d \\\\ a+b &= c & d+e+f &= g \\end{align*}", 2, 2, "rlrl"},
    {"\\begin{alignedat}{2} a &= b & c &= d \\\\ a+b &= c & d+e+f &= g \\end{alignedat}", 2, 2, "rlrl"},
    // Arrays keep each column's letter: the signs end right-aligned cells or begin left-aligned ones.
    {"\\begin{array}{rl} a & =b+c \\\\ d+e & =f \\end{array}", 2, 1, "rl"},
    {"\\begin{array}{lr} x & a= \\\\ yyy & bcd= \\end{array}", 2, 1, "lr"},
    {"\\begin{array}{cl} x & =a \\\\ y+z & =b+c \\end{array}", 2, 1, "cl"},
    // MathML's column alignment on the table, on each row, on each cell.
    {"<math><mtable columnalign=\"right left\"><mtr><mtd><mi>a</mi></mtd><mtd><mo>=</mo><mi>b</mi><mo>+</mo>"
     "<mi>c</mi></mtd></mtr><mtr><mtd><mi>d</mi><mo>+</mo><mi>e</mi></mtd><mtd><mo>=</mo><mi>f</mi></mtd></mtr>"
     "</mtable></math>",
     2, 1, "rl"},
    {"<math><mtable><mtr columnalign=\"right left\"><mtd><mi>a</mi></mtd><mtd><mo>=</mo><mi>b</mi><mo>+</mo>"
     "<mi>c</mi></mtd></mtr><mtr columnalign=\"right left\"><mtd><mi>d</mi><mo>+</mo><mi>e</mi></mtd><mtd>"
     "<mo>=</mo><mi>f</mi></mtd></mtr></mtable></math>",
     2, 1, "rl"},
    {"<math><mtable><mtr><mtd columnalign=\"right\"><mi>a</mi></mtd><mtd columnalign=\"left\"><mo>=</mo><mi>b</mi>"
     "<mo>+</mo><mi>c</mi></mtd></mtr><mtr><mtd columnalign=\"right\"><mi>d</mi><mo>+</mo><mi>e</mi></mtd>"
     "<mtd columnalign=\"left\"><mo>=</mo><mi>f</mi></mtd></mtr></mtable></math>",
     2, 1, "rl"},
    {"<math><mtable columnalign=\"right left right left\"><mtr><mtd><mi>a</mi></mtd><mtd><mo>=</mo><mi>b</mi></mtd>"
     "<mtd><mi>c</mi></mtd><mtd><mo>=</mo><mi>d</mi></mtd></mtr><mtr><mtd><mi>a</mi><mo>+</mo><mi>b</mi></mtd><mtd>"
     "<mo>=</mo><mi>c</mi></mtd><mtd><mi>d</mi><mo>+</mo><mi>e</mi></mtd><mtd><mo>=</mo><mi>g</mi></mtd></mtr>"
     "</mtable></math>",
     2, 2, "rlrl"},
};

std::string Words(const std::string& letters) {
    std::string words;
    for (const char c : letters) {
        words += words.empty() ? "" : " ";
        words += c == 'l' ? "left" : c == 'r' ? "right" : "center";
    }
    return words;
}

class AlignedRows : public ImportTest {
protected:
    testtools::ScratchFolder scratch_{"qx_aligned_rows_"};
};

// Pasted, laid out, saved and opened again, each environment's relation signs stand in one column.
TEST_F(AlignedRows, RelationSignsStandInOneColumnAfterPasteAndReopen) {
    for (const AlignedCase& c : kCases) {
        SCOPED_TRACE(c.Pasted);
        const Window w = PasteAndMeasure(c.Pasted);
        ExpectAligned(w.Shown, c.Rows, c.PerRow, "pasted");
        ExpectSamePositions(w.Reopened, w.Shown, "reopened");
    }
}

// The window's LaTeX (AMS-LaTeX and LaTeX) and MathML exports say how the columns align, xmllint and pandoc read
// them, and pasted again they give the same positions.
TEST_F(AlignedRows, ExportsKeepTheAlignmentAndPasteBackTheSame) {
    for (const AlignedCase& c : kCases) {
        SCOPED_TRACE(c.Pasted);
        const Window w = PasteAndMeasure(c.Pasted);
        const std::string columns = c.Columns;
        const bool pairs = std::regex_match(columns, std::regex("(rl)+"));
        const std::string ams = Latex(w.Saved, 1);
        const std::string plain = Latex(w.Saved, 0);
        const std::string mathml = MathML(w.Saved);
        if (pairs) {
            EXPECT_NE(ams.find("\\begin{aligned}"), std::string::npos) << ams;
        } else {
            EXPECT_NE(ams.find("\\begin{array}{" + columns + "}"), std::string::npos) << ams;
        }
        // Plain LaTeX puts each relation of a pair into a centred column of its own.
        const std::string plainColumns = pairs ? std::regex_replace(columns, std::regex("rl"), "rcl") : columns;
        EXPECT_NE(plain.find("\\begin{array}{" + plainColumns + "}"), std::string::npos) << plain;
        EXPECT_NE(mathml.find("columnalign=\"" + Words(columns) + "\""), std::string::npos) << mathml;

        const std::string file = scratch_.Write("aligned.mml", mathml);
        const testtools::ToolResult lint = scratch_.Run({"xmllint", "--noout", "--nonet", file});
        EXPECT_EQ(lint.Exit, 0) << lint.Output << mathml;

        // pandoc reads each LaTeX export as a table whose cells, row by row, align as the columns say; its MathML
        // (an alignment on every cell) pasted into the window lines the signs up again.
        for (const std::string& latex : {ams, plain}) {
            std::string everyRow;
            for (size_t r = 0; r < c.Rows; ++r) {
                everyRow += latex == plain ? plainColumns : columns;
            }
            const std::string tex = scratch_.Write("aligned.tex", latex);
            const testtools::ToolResult read = scratch_.Run({"pandoc", "-f", "latex", "-t", "html", "--mathml", tex});
            ASSERT_EQ(read.Exit, 0) << read.Output;
            const std::regex cell("<mtd( columnalign=\"(left|right|center)\")?>");
            std::string seen;
            for (auto it = std::sregex_iterator(read.Output.begin(), read.Output.end(), cell);
                 it != std::sregex_iterator(); ++it) {
                const std::string word = (*it)[2];
                seen += word.empty() ? 'c' : word[0];
            }
            EXPECT_EQ(seen, everyRow) << latex << "\n" << read.Output;
            const size_t open = read.Output.find("<math");
            const size_t close = read.Output.find("</math>");
            ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << read.Output;
            // Without the TeX annotation, so that the MathML is what is read.
            const std::string math = std::regex_replace(read.Output.substr(open, close + 7 - open),
                                                        std::regex("<annotation[\\s\\S]*?</annotation>"), "");
            ExpectAligned(PasteAndMeasure(math).Shown, c.Rows, c.PerRow, "pandoc's MathML pasted");
        }

        for (const std::string& exported : {ams, plain, mathml}) {
            SCOPED_TRACE(exported);
            const Window again = PasteAndMeasure(exported);
            ExpectSamePositions(again.Shown, w.Shown, "export pasted again");
        }
    }
}

// A row that begins with "[" or "*" is written so that neither "\\\\" nor the environment takes it for an option:
// every LaTeX kind pasted again gives the rows as they were, and pandoc reads the rows' cells.
TEST_F(AlignedRows, RowsThatBeginWithABracketOrAStarStayRows) {
    for (const char* pasted : {"\\begin{align*}[a,b]&=c\\\\[c,d]&=e\\end{align*}",
                               "\\begin{align*}*&=c\\\\*x&=e\\end{align*}"}) {
        SCOPED_TRACE(pasted);
        const Window w = PasteAndMeasure(pasted);
        ExpectAligned(w.Shown, 2, 1, "pasted");
        for (const uint16_t kind : {0, 1, 2, 4}) {
            const std::string latex = Latex(w.Saved, kind);
            SCOPED_TRACE(latex);
            // Neither "\\" nor "\begin{...}" (with the columns of an array) stands right before "[" or "*".
            const std::regex option("(\\\\\\\\|\\\\begin\\{[a-z]+\\}(\\{[a-z]+\\})?)\\s*[\\[*]");
            EXPECT_FALSE(std::regex_search(latex, option));
            ExpectSamePositions(PasteAndMeasure(latex).Shown, w.Shown, "export pasted again");
            if (kind == 2) {
                continue;
            }
            // The bare kind has no math delimiters of its own.
            const std::string tex = scratch_.Write("rows.tex", kind == 4 ? "$" + latex + "$" : latex);
            const testtools::ToolResult read = scratch_.Run({"pandoc", "-f", "latex", "-t", "html", "--mathml", tex});
            ASSERT_EQ(read.Exit, 0) << read.Output;
            EXPECT_EQ(read.Output.find("Could not convert"), std::string::npos) << read.Output;
            const std::string math = read.Output.substr(0, read.Output.find("<annotation"));
            size_t rows = 0;
            for (size_t at = math.find("<mtr>"); at != std::string::npos; at = math.find("<mtr>", at + 1)) {
                ++rows;
            }
            EXPECT_EQ(rows, 2u) << math;
        }
    }
}

// What a window holds after opening the document.
Window OpenAndMeasure(const std::string& document) {
    Window w;
    w.Saved = testtools::window_detail::InWindow(document, [&](ceqn_editor& e) { w.Shown = RelationsOf(e); }).Saved;
    return w;
}

std::string ContentOf(const std::string& document) {
    const size_t at = document.find("\\CONTENT");
    return at == std::string::npos ? document : document.substr(at);
}

// Stored matrices open as they were written: columns that carry the matrix's alignment lay out by it alone, and the
// texts of Mac creators from 5.10 on, which write a column's row alignment first, open as the same matrix written
// on Windows (or by an earlier Mac creator).
TEST_F(AlignedRows, StoredMatricesOpenAsTheyWereWritten) {
    for (const char* align : {"0", "1", "2"}) {
        SCOPED_TRACE(align);
        auto document = [&](const std::string& creator, bool rowFirst) {
            const std::string pair = rowFirst ? std::string("0,") + align : std::string(align) + ",0";
            const std::string content = std::string("\\B{\\T(47,2,2,0,") + align + "){\\R(" + pair +
                                        "){\\B{\\C(a)}\\B{\\C(bcd)}}\\R(" + pair +
                                        "){\\B{\\S(187)\\C(x)}\\B{\\S(187)\\C(yzw)}}}}";
            return QxfReplace(QxfWithContent(content), "Quintalex Solo Win v8.42", creator);
        };
        const Window windows = OpenAndMeasure(document("Quintalex Solo Win v8.42", false));
        ASSERT_EQ(windows.Shown.size(), 2u);
        // Left: the signs that begin the cells stand one above the other; centred and right they do not.
        EXPECT_EQ(windows.Shown[0][0] == windows.Shown[1][0], std::string(align) == "0");
        for (const auto& [creator, rowFirst] : {std::pair<const char*, bool>{"Quintalex Solo Mac v5.10", true},
                                                {"Quintalex Solo Mac v6.0", true},
                                                {"Quintalex Solo Mac v5.0", false}}) {
            SCOPED_TRACE(creator);
            const Window mac = OpenAndMeasure(document(creator, rowFirst));
            ExpectSamePositions(mac.Shown, windows.Shown, "opened");
            EXPECT_EQ(ContentOf(mac.Saved), ContentOf(windows.Saved));
        }
    }
}

}  // namespace
