// The editor's own aligned lines (at "=", at a point, at a comma, at alignment marks) opened in the window, exported
// as LaTeX, AMS-LaTeX and MathML and pasted into the window again: the anchors of the lines stand in one column
// after the window's layout, as they do in the lines themselves. Other programs read the exports as aligned
// tables: xmllint the MathML, pandoc the LaTeX.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert_export/qxf_fixture.h"
#include "model/ceqn_table.h"
#include "model/symbol_codes.h"
#include "support/run_tool.h"
#include "support/sign_columns.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

using Anchors = testtools::SignRows;

bool IsAnchor(const ceq* n, uint32_t code) {
    if (n->kind != ceq::kChar) {
        return false;
    }
    if (n->subtype == 2) {
        return code == '=' && n->param == symbol_codes::kEqual;
    }
    return n->param == code;
}

// The anchors of the laid-out equation, grouped into rows by their baselines.
Anchors AnchorsOf(ceqn_editor& e, uint32_t code) {
    return testtools::SignRowsOf(e, [code](const ceq* n) { return IsAnchor(n, code); });
}

void ExpectAligned(const Anchors& rows, size_t rowCount, size_t perRow, const std::string& what) {
    testtools::ExpectSignsInColumns(rows, rowCount, perRow, what);
}

using Window = testtools::MeasuredWindow;

template <typename Act>
Window InWindow(const std::string& start, uint32_t code, const Act& act) {
    return testtools::MeasureInWindow(start, act, [code](ceqn_editor& e) { return AnchorsOf(e, code); });
}

Window Open(const std::string& content, uint32_t code) {
    return InWindow(QxfWithContent(content), code, [](ceqn_editor&) {});
}

Window Paste(const std::string& text, uint32_t code) {
    return InWindow(std::string(), code, [&](ceqn_editor& e) { testtools::PasteText(e, text); });
}

std::string Latex(const std::string& qxf, uint16_t flavour) { return testtools::WindowLatex(qxf, flavour); }

std::string MathML(const std::string& qxf) { return testtools::WindowMathML(qxf); }

struct LinesCase {
    const char* Content;  // the editor's multi-line box
    uint32_t Anchor;      // the character the lines align at
    size_t Rows;
};

const LinesCase kCases[] = {
    // "Align at =", two and three lines, "=" typed and "=" as the symbol.
    {"\\M(3,0){\\B{\\C(a=b+c)}\\B{\\C(d+e=f)}}", '=', 2},
    {"\\M(3,0){\\B{\\C(x)\\S(378)\\C(yy=1)}\\B{\\C(a)\\S(187)\\C(bc)}\\B{\\C(long)\\S(378)\\C(t=z)}}", '=', 3},
    // "Align All Lines at =": four lines, continuation lines that begin with "=".
    {"\\M(4,0){\\B{\\C(a+b=c)}\\B{\\C(=d)}\\B{\\C(=e+f)}\\B{\\C(gh=k)}}", '=', 4},
    // "Align at ." and "Align at ,".
    {"\\M(5,0){\\B{\\C(1.5)}\\B{\\C(12.25)}\\B{\\C(123.125)}}", '.', 3},
    {"\\M(6,0){\\B{\\C(x\\,yz)}\\B{\\C(abc\\,d)}}", ',', 2},
    // Alignment marks, before the signs.
    {"\\M(0,0){\\B{\\C(a)&\\C(=bcd)}\\B{\\C(ddd)&\\C(=e)}}", '=', 2},
};

class AlignedLinesRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { MlResetConversionContext(); }
    void TearDown() override { MlResetConversionContext(); }
    testtools::ScratchFolder scratch_{"qx_aligned_lines_"};
};

// The window aligns the lines; saved and opened again they stay so. Each export pasted into the window again
// gives the same column of anchors.
TEST_F(AlignedLinesRoundTrip, EachExportPastedAgainKeepsTheAnchorsInOneColumn) {
    for (const LinesCase& c : kCases) {
        SCOPED_TRACE(c.Content);
        const Window own = Open(c.Content, c.Anchor);
        ExpectAligned(own.Shown, c.Rows, 1, "in the window");
        ExpectAligned(own.Reopened, c.Rows, 1, "reopened");
        const struct {
            const char* Name;
            std::string Text;
        } exports[] = {
            {"LaTeX", Latex(own.Saved, 0)},
            {"AMS-LaTeX", Latex(own.Saved, 1)},
            {"MathML", MathML(own.Saved)},
        };
        for (const auto& x : exports) {
            const Window pasted = Paste(x.Text, c.Anchor);
            ExpectAligned(pasted.Shown, c.Rows, 1, std::string(x.Name) + " pasted: " + x.Text);
            ExpectAligned(pasted.Reopened, c.Rows, 1, std::string(x.Name) + " pasted and reopened: " + x.Text);
        }
    }
}

// xmllint finds the MathML valid (against the MathML 3 DTD where the system has it); pandoc reads the LaTeX as a
// table whose every row holds the part before the anchor in a right-aligned cell and the anchor first in a
// left-aligned one.
TEST_F(AlignedLinesRoundTrip, OtherProgramsReadTheExportsAsAlignedTables) {
    const std::filesystem::path dtd = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-MathML3-20101021/mathml3.dtd";
    const bool havePandoc = testtools::RunTool({"pandoc", "--version"}, (scratch_.Path() / "v.out").string()).Started;
    for (const LinesCase& c : kCases) {
        SCOPED_TRACE(c.Content);
        const std::string qxf = Open(c.Content, c.Anchor).Saved;
        const std::string mathml = MathML(qxf);
        const std::string file = scratch_.Write("lines.xml", mathml);
        std::vector<std::string> lint = {"xmllint", "--noout", "--nonet"};
        if (std::filesystem::exists(dtd)) {
            lint.insert(lint.end(), {"--dtdvalid", dtd.string()});
        }
        lint.push_back(file);
        const testtools::ToolResult linted = scratch_.Run(lint);
        EXPECT_EQ(linted.Exit, 0) << linted.Output << mathml;
        EXPECT_NE(mathml.find("<mtable columnalign=\"right left\""), std::string::npos) << mathml;

        if (!havePandoc) {
            continue;
        }
        const std::string anchor = c.Anchor == '=' ? "=" : c.Anchor == '.' ? "." : ",";
        // Plain LaTeX sets each relation in a centred column of its own. Lines aligned at a point or a comma meet
        // without the array's gap ("@{}" between the columns), which pandoc's math reader does not know: only
        // pdflatex reads them (latex_in_tex_test).
        const bool relation = c.Anchor == '=';
        for (const uint16_t flavour : {0, 1}) {
            if (flavour == 0 && !relation) {
                continue;
            }
            const std::string tex = scratch_.Write("lines.tex", Latex(qxf, flavour));
            const testtools::ToolResult read = scratch_.Run({"pandoc", "-f", "latex", "-t", "html", "--mathml", tex});
            ASSERT_EQ(read.Exit, 0) << read.Output;
            const std::string out = read.Output.substr(0, read.Output.find("<annotation"));
            const std::string column = flavour == 0 ? "center" : "left";
            const std::regex row("<mtr><mtd columnalign=\"right\">.*?</mtd><mtd columnalign=\"" + column +
                                 "\"><m[on]>\\" + anchor);
            const auto rows = std::distance(std::sregex_iterator(out.begin(), out.end(), row), std::sregex_iterator());
            EXPECT_EQ(static_cast<size_t>(rows), c.Rows) << flavour << "\n" << out;
        }
    }
}

// The writers know a relation sign by the symbol numbers of the window's symbol table: every symbol of the
// relation class, and no other.
TEST_F(AlignedLinesRoundTrip, RelationSymbolsAreThoseOfTheSymbolTable) {
    for (uint32_t id = 0; id < ceqn_table::kSymbolCount; ++id) {
        EXPECT_EQ(CMlMultiLine::IsRelationSymbol(static_cast<int32_t>(id)),
                  ceqn_table::GetSymbol(id).spacingClass == 4)
            << id;
    }
}

// One table answers "is this a relation" for the aligned writers, the array reader and the bold form of plain
// LaTeX: the window's relation class. The name written for every symbol begins a text as a relation, and is set
// bold with TeX's relation class, exactly when the window spaces and aligns the symbol as a relation (the
// top and bottom tacks among them); the colon, which the window spaces as punctuation, is none.
TEST_F(AlignedLinesRoundTrip, OneRelationTableAnswersTheWritersTheReaderAndTheBoldForm) {
    size_t relations = 0;
    for (uint32_t id = 0; id < ceqn_table::kSymbolCount; ++id) {
        uint32_t packages = 0;
        const std::string name = CMlSymbol::GetLatexName(static_cast<int32_t>(id), ~0u, packages);
        if (name.size() < 2 || name[0] != '\\' ||
            !std::all_of(name.begin() + 1, name.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
            continue;
        }
        // A name that reads as a row of another class (a relation row written "\\S") is that row's.
        const int32_t read = MlFindSymbolByLatexName(name);
        const uint32_t owner = read == -1 ? id : static_cast<uint32_t>(read);
        const bool relation = ceqn_table::GetSymbol(owner).spacingClass == 4;
        SCOPED_TRACE(name);
        EXPECT_EQ(CMlMultiLine::LeadingRelationLength(name + " x") == name.size(), relation) << id;
        EXPECT_EQ(MlPlainLatexBold(name).starts_with("\\mathrel{"), relation) << id;
        relations += relation ? 1 : 0;
    }
    EXPECT_GT(relations, 200u);
    for (const char* sign : {"\\top", "\\bot", "=", "<", "\\not\\equiv", "\\gets"}) {
        EXPECT_TRUE(MlPlainLatexBold(sign).starts_with("\\mathrel{")) << sign;
        EXPECT_TRUE(CMlMultiLine::IsLoneRelationLatex(sign)) << sign;
    }
    for (const char* sign : {":", "\\S", "\\not", "\\notx"}) {
        EXPECT_FALSE(MlPlainLatexBold(sign).starts_with("\\mathrel{")) << sign;
        EXPECT_FALSE(CMlMultiLine::IsLoneRelationLatex(sign)) << sign;
    }
}

// Through the window: "Align at =" aligns the lines at the top tack as at "=", and every export pasted again
// keeps them aligned; the array reader joins a middle column of top tacks to the next as it joins one of "=".
TEST_F(AlignedLinesRoundTrip, TheTopTackIsARelationForTheWindowAndEveryExport) {
    const auto isTop = [](const ceq* n) { return n->kind == ceq::kChar && n->subtype == 2 && n->param == 466; };
    const auto tops = [&](ceqn_editor& e) { return testtools::SignRowsOf(e, isTop); };
    const testtools::MeasuredWindow own =
        testtools::MeasureInWindow(QxfWithContent("\\M(3,0){\\B{\\C(a)\\S(466)\\C(b)}\\B{\\C(ccc)\\S(466)\\C(d)}}"),
                                   [](ceqn_editor&) {}, tops);
    ExpectAligned(own.Shown, 2, 1, "in the window");
    for (const uint16_t flavour : {0, 1}) {
        const std::string latex = Latex(own.Saved, flavour);
        const testtools::MeasuredWindow pasted = testtools::MeasureInWindow(
            std::string(), [&](ceqn_editor& e) { testtools::PasteText(e, latex); }, tops);
        ExpectAligned(pasted.Shown, 2, 1, "pasted: " + latex);
        if (flavour == 0) {
            EXPECT_NE(latex.find("\\begin{array}{rcl}"), std::string::npos) << latex;
            EXPECT_NE(pasted.Saved.find("\\T(47,2,2,0,2)"), std::string::npos) << pasted.Saved;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
