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
#include "platform/fonts/code_mapping.h"
#include "platform/fonts/fake_font_service.h"
#include "support/run_tool.h"
#include "support/sign_columns.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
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

// The cells of the window's first matrix as laid out, column by column: the left and right of each cell's first
// node and the right of the cell, in points; an empty cell has no nodes.
struct CellBox {
    double Left;
    double Right;
    double LastRight;
    bool Empty;
    double Centre() const { return (Left + Right) / 2; }
};
using Grid = std::vector<std::vector<CellBox>>;

const ceq* FirstMatrix(const ceq* n) {
    for (; n != nullptr; n = n->next) {
        if (n->kind == ceq::kTemplate && n->subtype == ceq::kMatrixTemplate) {
            return n;
        }
        if (const ceq* inner = FirstMatrix(n->firstChild)) {
            return inner;
        }
    }
    return nullptr;
}

Grid GridOf(ceqn_editor& e) {
    EXPECT_TRUE(ceqn::IsLayoutClean(e.root));
    Grid grid;
    const ceq* matrix = FirstMatrix(e.root);
    if (matrix == nullptr) {
        return grid;
    }
    const double perPoint = e.zoom / 100.0;
    for (const ceq* column = matrix->firstChild; column != nullptr; column = column->next) {
        if (column->kind != ceq::kRowBox) {
            continue;
        }
        grid.emplace_back();
        for (const ceq* cell = column->firstChild; cell != nullptr; cell = cell->next) {
            myrect first;
            myrect end;
            myrect ink;
            e.GetAbsoluteRects(cell->firstChild != nullptr ? cell->firstChild : cell, first, ink);
            e.GetAbsoluteRects(cell, end, ink);
            grid.back().push_back(
                {first.left / perPoint, first.right / perPoint, end.right / perPoint, cell->firstChild == nullptr});
        }
    }
    return grid;
}

// The fixture face draws every sign as wide as a letter: here the double arrow is three times as wide, so that
// relations of different widths stand in the rows.
std::unique_ptr<ScopedReferenceFonts> WideDoubleArrowFonts() {
    auto fake = std::make_unique<FakeFontService>();
    FakeFace face = qxtest::FixtureFace();
    face.glyphs[CodeToCharacter(symbol_codes::Code(24), false)] = FakeGlyph{18, 1, 0, 17, 7, true};
    fake->AddFace(face);
    return std::make_unique<ScopedReferenceFonts>(std::move(fake));
}

// The text pasted into the window with the wide double arrow: the matrix's cells and the document saved.
Grid PasteWide(const std::string& text, std::string* saved = nullptr) {
    Grid grid;
    const testtools::WindowDocument doc = testtools::window_detail::InWindow(std::string(), [&](ceqn_editor& e) {
        const auto wide = WideDoubleArrowFonts();
        testtools::PasteText(e, text);
        grid = GridOf(e);
    });
    if (saved != nullptr) {
        *saved = doc.Saved;
    }
    MlResetConversionContext();
    return grid;
}

void ExpectSameGrid(const Grid& got, const Grid& want, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(got.size(), want.size());
    for (size_t c = 0; c < got.size(); ++c) {
        ASSERT_EQ(got[c].size(), want[c].size());
        for (size_t r = 0; r < got[c].size(); ++r) {
            EXPECT_NEAR(got[c][r].Left, want[c][r].Left, 0.5) << "column " << c << " row " << r;
        }
    }
}

// A hand-written "rcl" array whose middle column holds different relations pastes as TeX sets it: three columns,
// the left one right-aligned, the relations centred, and what follows them starting at one x. Every LaTeX kind of
// its export pastes back the same, and pdflatex sets the export as the array written by hand (latex_in_tex_test).
TEST_F(AlignedRows, HandWrittenRelationColumnsStayThreeColumns) {
    for (const char* pasted : {"\\begin{array}{rcl}a&=&b\\\\c&\\Longleftrightarrow&d\\end{array}",
                               "\\begin{array}{rcl} x+y &=& b \\\\ c &\\Longleftrightarrow& d+e \\\\ f &=& g "
                               "\\end{array}",
                               // A row without its relation starts its right-hand part where the others' start.
                               "\\begin{array}{rcl}a&=&b\\\\&&d\\end{array}"}) {
        SCOPED_TRACE(pasted);
        std::string saved;
        const Grid grid = PasteWide(pasted, &saved);
        ASSERT_EQ(grid.size(), 3u) << saved;
        for (size_t r = 1; r < grid[2].size(); ++r) {
            EXPECT_NEAR(grid[2][r].Left, grid[2][0].Left, 0.5) << "right-hand part of row " << r;
            if (!grid[0][r].Empty) {
                EXPECT_NEAR(grid[0][r].LastRight, grid[0][0].LastRight, 0.5) << "left-hand part of row " << r;
            }
            if (!grid[1][r].Empty) {
                EXPECT_NEAR(grid[1][r].Centre(), grid[1][0].Centre(), 0.5) << "relation of row " << r;
            }
        }
        for (const uint16_t kind : {0, 1, 2}) {
            const std::string latex = Latex(saved, kind);
            EXPECT_NE(latex.find("\\begin{array}{rcl}"), std::string::npos) << latex;
            ExpectSameGrid(PasteWide(latex), grid, "export pasted again: " + latex);
        }
    }
}

// The same relation in every row sets alike as three columns and as aligned rows: it is read as the aligned rows
// the plain LaTeX export of relation pairs writes, and its relations stand in one column after every paste.
TEST_F(AlignedRows, OneRelationInEveryRowReadsAsAlignedRows) {
    const char* const pasted = "\\begin{array}{rcl}a&=&b+c\\\\d+e&=&f\\end{array}";
    const Window w = PasteAndMeasure(pasted);
    ExpectAligned(w.Shown, 2, 1, "pasted");
    EXPECT_NE(w.Saved.find("\\T(47,2,2,0,2)"), std::string::npos) << w.Saved;
    const std::string plain = Latex(w.Saved, 0);
    EXPECT_NE(plain.find("\\begin{array}{rcl}{a}&=&b+c\\\\{d+e}&=&f\\end{array}"), std::string::npos) << plain;
    ExpectSamePositions(PasteAndMeasure(plain).Shown, w.Shown, "plain export pasted again");
    ExpectSameGrid(PasteWide(plain), PasteWide(pasted), "plain export pasted again");
}

// Aligned rows of different relations stand at one x in the window. Plain LaTeX writes them as right and left
// columns, each relation after an empty group (TeX would centre them in a column of their own): pasted again they
// are the same rows, and pandoc reads the two columns.
TEST_F(AlignedRows, DifferentRelationsStartAtOneXInEveryExport) {
    const char* const pasted = "\\begin{aligned} a &= b \\\\ c &\\Longleftrightarrow d \\\\ e+f &= g \\end{aligned}";
    std::string saved;
    const Grid grid = PasteWide(pasted, &saved);
    ASSERT_EQ(grid.size(), 2u) << saved;
    for (size_t r = 1; r < grid[1].size(); ++r) {
        EXPECT_NEAR(grid[1][r].Left, grid[1][0].Left, 0.5) << "relation of row " << r;
    }
    EXPECT_GT(grid[1][1].Right, grid[1][0].Right + 5) << "the double arrow is the wider relation";
    const std::string plain = Latex(saved, 0);
    EXPECT_NE(plain.find("\\begin{array}{rl}{a}&{}=b\\\\{c}&{}\\Longleftrightarrow d\\\\{e+f}&{}=g\\end{array}"),
              std::string::npos)
        << plain;
    for (const uint16_t kind : {0, 1, 2}) {
        const std::string latex = Latex(saved, kind);
        ExpectSameGrid(PasteWide(latex), grid, "export pasted again: " + latex);
    }
    // The editor's lines aligned at their relations, different ones: each kind's export pasted again stands the
    // relations at one x.
    const std::string lines =
        QxfWithContent("\\M(3,0){\\B{\\C(a<b)}\\B{\\C(c)\\S(24)\\C(d)}\\B{\\C(e=f)}}");
    for (const uint16_t kind : {0, 1, 2}) {
        const std::string latex = Latex(lines, kind);
        const Grid again = PasteWide(latex);
        ASSERT_EQ(again.size(), 2u) << latex;
        for (size_t r = 1; r < again[1].size(); ++r) {
            EXPECT_NEAR(again[1][r].Left, again[1][0].Left, 0.5) << "relation of row " << r << ": " << latex;
        }
    }
    const std::string tex = scratch_.Write("relations.tex", plain);
    const testtools::ToolResult read = scratch_.Run({"pandoc", "-f", "latex", "-t", "html", "--mathml", tex});
    ASSERT_EQ(read.Exit, 0) << read.Output;
    EXPECT_EQ(read.Output.find("Could not convert"), std::string::npos) << read.Output;
    const std::regex row("<mtr><mtd columnalign=\"right\">.*?</mtd><mtd columnalign=\"left\">");
    const std::string math = read.Output.substr(0, read.Output.find("<annotation"));
    EXPECT_EQ(std::distance(std::sregex_iterator(math.begin(), math.end(), row), std::sregex_iterator()), 3) << math;
}

// TeX's cases sets both columns flush left: pasted, the cells of each column start at one x (the window centred
// them once, "0" under the middle of "λe^{−λx}"); AMS-LaTeX and MediaWiki write cases again, plain LaTeX an array
// of two left columns after the brace; each pasted again gives the same cells.
TEST_F(AlignedRows, CasesCellsStandFlushLeft) {
    for (const char* pasted : {"f(x)=\\begin{cases}\\lambda e^{-\\lambda x}&x\\geq 0\\\\0&x<0\\end{cases}",
                               "\\begin{dcases}\\frac{1}{2}&n=0\\\\n^{2}+1&\\text{otherwise}\\end{dcases}",
                               "\\begin{rcases}a+b+c&x\\\\d&yyy\\end{rcases}"}) {
        SCOPED_TRACE(pasted);
        std::string saved;
        const Grid grid = PasteWide(pasted, &saved);
        ASSERT_EQ(grid.size(), 2u) << saved;
        for (const auto& column : grid) {
            ASSERT_EQ(column.size(), 2u);
            EXPECT_NEAR(column[1].Left, column[0].Left, 0.5);
        }
        for (const uint16_t kind : {0, 1, 2, 4}) {
            const std::string latex = Latex(saved, kind);
            const bool cases = std::string(pasted).find("rcases") == std::string::npos && (kind == 1 || kind == 2);
            EXPECT_EQ(latex.find("\\begin{cases}") != std::string::npos, cases) << latex;
            if (!cases) {
                EXPECT_NE(latex.find("\\begin{array}{ll}"), std::string::npos) << latex;
            }
            ExpectSameGrid(PasteWide(latex), grid, "export pasted again: " + latex);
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
}  // namespace QX_TEST_FILE
