#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_multiline.h"
#include "tmpl2_alloc_counter.h"
#include "tmpl2_fixture.h"

namespace QX_TEST_FILE {
namespace {

class MatrixTest : public Tmpl2Test {
protected:
    // A matrix whose cell (r, c) holds the letter 'a' + r * columns + c.
    CMlMatrix* Make(int32_t rows, int32_t columns, int32_t vertical = 0, int32_t horizontal = 1,
                    int32_t styleFlags = -1) {
        CMlMatrix* m = Adopt(CMlMatrix::Create(rows, columns, vertical, horizontal));
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                Fill(m->GetCell(r, c), std::string(1, static_cast<char>('a' + r * columns + c)), styleFlags);
            }
        }
        return m;
    }
    static void LineBelow(CMlMatrix* m, int32_t r, int32_t c) { ASSERT_TRUE(m->SetLine(r, c, 1, 0, 1, 0)); }
};

TEST_F(MatrixTest, RuledThreeByFour) {
    CMlMatrix* m = Make(3, 4);
    EXPECT_EQ(m->GetChildCount(), 12);
    LineBelow(m, 1, 0);
    LineBelow(m, 1, 1);
    LineBelow(m, 1, 3);

    const std::string qxf = m->GenerateQxf({});
    EXPECT_EQ(qxf.rfind("\\T(47,3,4,0,1){\\HL(23,1,0,1)\\R(1,0){\\B{\\C(a)}\\B{\\C(e)}\\B{\\C(i)}}", 0), 0u) << qxf;
    EXPECT_EQ(qxf.find("\\HL"), qxf.rfind("\\HL"));
    EXPECT_EQ(qxf.find("\\VL"), std::string::npos);

    const std::string xml = MathMLText(*m);
    EXPECT_EQ(xml.rfind("<math><mtable columnlines=\"none none none\" rowlines=\"none solid\"><mtr><mtd><mi>a</mi></mtd>", 0),
              0u)
        << xml;
    EXPECT_EQ(m->GenerateLatex(Latex(0)),
              "\\begin{array}{cccc}{a}&{b}&{c}&{d}\\\\{e}&{f}&{g}&{h}\\\\\\hline{i}&{j}&{k}&{l}\\end{array}");
}

TEST_F(MatrixTest, AlignmentsAndColumnLines) {
    CMlMatrix* m = Make(2, 3);
    ASSERT_TRUE(m->SetLine(0, 0, 0, 1, 0, 1));  // left, top, line right of column 0
    ASSERT_TRUE(m->SetLine(0, 2, 2, 2, 0, 0));  // right, bottom
    ASSERT_TRUE(m->SetLine(1, 1, 2, 0, 0, 1));  // right, line right of column 1
    // The table says how its columns align (as its first row does); a cell that differs says so itself.
    EXPECT_EQ(MathMLText(*m),
              "<math><mtable columnalign=\"left center right\" columnlines=\"solid solid\" rowlines=\"none\"><mtr>"
              "<mtd columnalign=\"left\" rowalign=\"top\"><mi>a</mi></mtd><mtd><mi>b</mi></mtd>"
              "<mtd columnalign=\"right\" rowalign=\"bottom\"><mi>c</mi></mtd></mtr><mtr><mtd><mi>d</mi></mtd>"
              "<mtd columnalign=\"right\"><mi>e</mi></mtd><mtd><mi>f</mi></mtd></mtr></mtable></math>");
    // QXF writes each column's line in the rows whose cells carry it: row 0 for column 0, row 1 for column 1.
    const std::string qxf = m->GenerateQxf({});
    EXPECT_NE(qxf.find("\\VL(22,0,0,0)\\VL(22,1,1,1)\\R(0,1){"), std::string::npos) << qxf;
    // LaTeX takes position and alignments from the first row; a line that stands in some rows only is in the column
    // layout, and a cell of a row without it a column of its own.
    EXPECT_EQ(m->GenerateLatex(Latex(0)),
              "\\begin{array}[t]{l|c|r}{a}&\\multicolumn{1}{c}{b}&{c}\\\\\\multicolumn{1}{l}{d}&{e}&{f}\\end{array}");
}

TEST_F(MatrixTest, ColumnNumbersFollowTheTargetsOrder) {
    CMlMatrix* m = Make(1, 2, 2, 0);
    MlConvertOptions windows;
    windows.TargetVersion = 842;
    EXPECT_EQ(m->GenerateQxf(windows), "\\T(47,1,2,2,0){\\R(0,2){\\B{\\C(a)}}\\R(0,2){\\B{\\C(b)}}}");
    MlConvertOptions mac;
    mac.Platform = 1;
    mac.TargetVersion = 510;
    const std::string text = m->GenerateQxf(mac);
    EXPECT_NE(text.find("\\R(2,0){"), std::string::npos) << text;
    mac.TargetVersion = 509;
    EXPECT_NE(m->GenerateQxf(mac).find("\\R(0,2){"), std::string::npos);
}

TEST_F(MatrixTest, OneByOne) {
    CMlMatrix* m = Make(1, 1);
    EXPECT_EQ(MathMLText(*m), "<math><mtable columnlines=\"none\" rowlines=\"none\"><mtr><mtd><mi>a</mi></mtd></mtr></mtable></math>");
    EXPECT_EQ(m->GenerateQxf({}), "\\T(47,1,1,0,1){\\R(1,0){\\B{\\C(a)}}}");
    ASSERT_TRUE(m->SetLine(0, 0, 1, 0, 1, 1));
    EXPECT_EQ(MathMLText(*m), "<math><mtable columnlines=\"solid\" rowlines=\"solid\"><mtr><mtd><mi>a</mi></mtd></mtr></mtable></math>");
    EXPECT_EQ(m->GenerateQxf({}), "\\T(47,1,1,0,1){\\R(1,0){\\B{\\C(a)}}}");
}

TEST_F(MatrixTest, TextNotations) {
    CMlMatrix* m = Make(2, 3, 0, 1, 4);
    EXPECT_EQ(m->GenerateAsciiMath({}), "{:( a , b , c ),( d , e , f ):}");
    EXPECT_EQ(m->GenerateWolframAlpha({}), "{{ a , b , c },{ d , e , f }}");
    EXPECT_EQ(m->GenerateMathSpeech(Speech()),
              "table 2 by 3 row 1 column 1 a column 2 b column 3 c row 2 column 1 d column 2 e column 3 f,");
    EXPECT_EQ(m->GenerateMathSpeech(Speech(1, 1)).substr(0, 26), "table 2 by 3 row 1 column ");
    const std::string closed = m->GenerateMathSpeech(Speech(1, 1));
    EXPECT_EQ(closed.substr(closed.size() - 10), " end-table");
}

TEST_F(MatrixTest, EmptyGridReadsNoCell) {
    CMlMatrix* m = Make(0, 2);
    EXPECT_EQ(m->GetChildCount(), 0);
    EXPECT_EQ(m->GetCell(0, 0), nullptr);
    EXPECT_EQ(MathML(*m), std::make_pair(std::string("<math><mtable columnlines=\"none\" rowlines=\"none\"/></math>"), true));
    EXPECT_EQ(m->GenerateQxf({}), "\\T(47,0,2,0,1){\\R(1,0){}\\R(1,0){}}");
    EXPECT_EQ(m->GenerateLatex(Latex(0)), "\\begin{array}{cc}\\end{array}");
    EXPECT_EQ(m->GenerateAsciiMath({}), "{::}");
    EXPECT_EQ(m->GenerateMathSpeech(Speech()), "table 0 by 2,");

    CMlMatrix* noColumns = Make(3, 0);
    EXPECT_EQ(noColumns->GenerateQxf({}), "\\T(47,3,0,0,1){}");
    EXPECT_EQ(MathMLText(*noColumns), "<math><mtable columnlines=\"none\" rowlines=\"none none\"><mtr/><mtr/><mtr/></mtable></math>");
}

TEST_F(MatrixTest, CellAccessIsChecked) {
    CMlMatrix* m = Make(2, 2);
    for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT32_MIN, INT32_MAX}}) {
        EXPECT_EQ(m->GetCell(r, c), nullptr) << r << "," << c;
        EXPECT_FALSE(m->SetLine(r, c, 0, 0, 1, 1)) << r << "," << c;
    }
    EXPECT_EQ(m->GetCell(1, 1), m->GetChild(3));  // column by column, top row first
    EXPECT_EQ(m->GetCell(1, 0), m->GetChild(1));
    EXPECT_EQ(MathMLText(*m).find("solid"), std::string::npos);
}

TEST_F(MatrixTest, FactoryRefusesGridsBeforeAllocating) {
    struct Case {
        int32_t rows, columns;
    } refused[] = {{2000000000, 1}, {-1, 2}, {2, -1}, {1001, 1}, {1, 1001}, {317, 317}, {INT32_MIN, INT32_MIN}};
    for (const Case& c : refused) {
        tmpl2::AllocationCount count;
        EXPECT_EQ(CMlMatrix::Create(c.rows, c.columns, 0, 1), nullptr) << c.rows << "x" << c.columns;
        EXPECT_EQ(count.Get(), 0u) << c.rows << "x" << c.columns;
    }
    // The largest grids are still made.
    auto wide = CMlMatrix::Create(100, 1000, 0, 1);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetChildCount(), 100000);
    EXPECT_NE(CMlMatrix::Create(1000, 1, 0, 1), nullptr);
    // The counter does see allocations (the cell formats at least; elements may come from the node pools' slabs).
    tmpl2::AllocationCount count;
    auto small = CMlMatrix::Create(2, 2, 0, 1);
    EXPECT_GE(count.Get(), 1u);
}

// ---------------------------------------------------------------------------------------------------------------

// A leaf that writes a fixed LaTeX text.
class LatexLeaf : public CMlBase {
public:
    explicit LatexLeaf(std::string text) : text_(std::move(text)) {}
    std::string GenerateLatex(const MlLatexOptions&) override { return text_; }

private:
    std::string text_;
};

class MultiLineTest : public Tmpl2Test {
protected:
    CMlMultiLine* Make(int32_t horizontal, std::initializer_list<const char*> lines, int32_t styleFlags = -1) {
        CMlMultiLine* e = Adopt(CMlMultiLine::Create(horizontal, 0, static_cast<int32_t>(lines.size())));
        int32_t i = 0;
        for (const char* text : lines) {
            Fill(static_cast<CMlBox*>(e->GetLine(i++)), text, styleFlags);
        }
        return e;
    }
};

TEST_F(MultiLineTest, LatexEnvironments) {
    CMlMultiLine* centred = Make(1, {"a", "b", "c"});
    EXPECT_EQ(centred->Kind, MlKindMultiLine);
    EXPECT_EQ(centred->GenerateLatex(Latex(0)), "\\begin{array}{c}\n{a}\\\\\n{b}\\\\\n{c}\n\\end{array}");
    EXPECT_EQ(centred->GenerateLatex(Latex(1)), "\\begin{gathered}\n{a}\\\\\n{b}\\\\\n{c}\n\\end{gathered}");
    EXPECT_EQ(centred->GenerateLatex(Latex(2)), "\\begin{gathered}\n{a}\\\\\n{b}\\\\\n{c}\n\\end{gathered}");

    CMlMultiLine* left = Make(0, {"a", "b"});
    EXPECT_EQ(left->GenerateLatex(Latex(1)), "\\begin{gathered}\n{a} \\hfill\\\\\n{b} \\hfill\n\\end{gathered}");
    EXPECT_EQ(left->GenerateLatex(Latex(2)), "\\begin{aligned}\n& {a}\\\\\n& {b}\n\\end{aligned}");
    EXPECT_EQ(left->GenerateLatex(Latex(0)), "\\begin{array}{l}\n{a}\\\\\n{b}\n\\end{array}");
    MlLatexOptions crlf = Latex(1);
    crlf.NewLine = "\r\n";
    EXPECT_EQ(Make(2, {"a", "b"})->GenerateLatex(crlf),
              "\\begin{gathered}\r\n \\hfill{a}\\\\\r\n \\hfill{b}\r\n\\end{gathered}");
}

TEST_F(MultiLineTest, AlignedLinesAreCutOutsideGroupsOnly) {
    auto e = CMlMultiLine::Create(1, 0, 0);
    e->AddChild(new LatexLeaf("a&b"));
    e->AddChild(new LatexLeaf("\\begin{array}{cc}{p}&{q}\\\\{r}&{s}\\end{array}=x&y&z"));
    e->AddChild(new LatexLeaf("{u&v}\\&w"));
    e->CollectLines();
    e->hasAlignment = 1;
    EXPECT_EQ(e->GetLineCount(), 3);
    EXPECT_EQ(e->GenerateLatex(Latex(0)),
              "\\begin{array}{ccc}\n{a} & {b}\\\\\n"
              "{\\begin{array}{cc}{p}&{q}\\\\{r}&{s}\\end{array}=x} & {y} & {z}\\\\\n{{u&v}\\&w}\n\\end{array}");
    EXPECT_EQ(e->GenerateLatex(Latex(1)).rfind("\\begin{aligned}\n{a} & {b}", 0), 0u);

    struct Case {
        const char* latex;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a&b", {"a", "b"}},
        {"&a", {"&a"}},
        {"a\\&b", {"a\\&b"}},
        {"a\\\\&b", {"a\\\\", "b"}},
        {"{a&b}&c", {"{a&b}", "c"}},
        {"\\begin{aligned}{a}&{b}\\end{aligned}&c", {"\\begin{aligned}{a}&{b}\\end{aligned}", "c"}},
        {"\\left\\{a&b", {"\\left\\{a", "b"}},
        {"a}&b", {"a}", "b"}},
        {"", {""}},
        {"a&", {"a", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMlMultiLine::SplitAlignedLine(c.latex), c.pieces) << c.latex;
    }
}

TEST_F(MultiLineTest, MathMLAndQxf) {
    CMlMultiLine* e = Make(2, {"a", "b"});
    e->verticalAlign = 1;
    EXPECT_EQ(MathMLText(*e), "<math><mtable><mtr><mtd columnalign=\"right\" rowalign=\"top\"><mi>a</mi></mtd></mtr>"
                              "<mtr><mtd columnalign=\"right\" rowalign=\"top\"><mi>b</mi></mtd></mtr></mtable></math>");
    e->hasAlignment = 1;
    EXPECT_NE(MathMLText(*e).find("<mtd columnalign=\"right\" rowalign=\"top\"><maligngroup/><mi>a</mi><maligngroup/></mtd>"),
              std::string::npos);
    EXPECT_EQ(e->GenerateQxf({}), "\\M(2,1){\\B{\\C(a)}\\B{\\C(b)}}");
}

TEST_F(MultiLineTest, TextNotationsAtTheTopAndNested) {
    CMlMultiLine* nested = Make(1, {"a", "b"}, 4);
    EXPECT_EQ(nested->GenerateAsciiMath({}), "{:( a ),( b ):}");
    EXPECT_EQ(nested->GenerateWolframAlpha({}), " a , b ");
    EXPECT_EQ(nested->GenerateMathSpeech(Speech()), "table 2 by 1 row 1 column 1 a row 2 column 1 b,");
    EXPECT_EQ(nested->GenerateMathSpeech(Speech(1)), "table 2 by 1 row 1 column 1 a row 2 column 1 b end table");

    CMlTopEquation top;
    auto owned = CMlMultiLine::Create(1, 0, 2);
    CMlMultiLine* e = owned.get();
    top.AddChild(owned.release());
    Fill(static_cast<CMlBox*>(e->GetLine(0)), "a", 4);
    Fill(static_cast<CMlBox*>(e->GetLine(1)), "b", 4);
    MlAsciiMathOptions backQuotes;
    backQuotes.Delimiter = 1;
    EXPECT_EQ(e->GenerateAsciiMath(backQuotes), " a `\n\n` b ");
    MlAsciiMathOptions blocks;
    blocks.Delimiter = 2;
    EXPECT_EQ(e->GenerateAsciiMath(blocks), " a endamath\n\namath b ");
    // Without delimiters the lines are the rows of one table: one after the other they would read as one line.
    EXPECT_EQ(e->GenerateAsciiMath({}), "{:( a ),( b ):}");
    EXPECT_EQ(e->GenerateMathSpeech(Speech()), "a newline \nb");
}

TEST_F(MultiLineTest, LineCountsAreChecked) {
    for (int32_t count : {-1, 10001, INT32_MIN, INT32_MAX}) {
        tmpl2::AllocationCount allocations;
        EXPECT_EQ(CMlMultiLine::Create(1, 0, count), nullptr) << count;
        EXPECT_EQ(allocations.Get(), 0u) << count;
    }
    auto most = CMlMultiLine::Create(1, 0, 10000);
    ASSERT_NE(most, nullptr);
    EXPECT_EQ(most->GetLineCount(), 10000);
    EXPECT_EQ(most->GetLine(10000), nullptr);
    EXPECT_EQ(most->GetLine(-1), nullptr);

    auto none = CMlMultiLine::Create(0, 0, 0);
    ASSERT_NE(none, nullptr);
    none->CollectLines();
    EXPECT_EQ(none->GetLineCount(), 0);
    EXPECT_EQ(none->GenerateLatex(Latex(0)), "\\begin{array}{l}\n\n\\end{array}");
    EXPECT_EQ(none->GenerateQxf({}), "\\M(0,0){}");
}

}  // namespace
}  // namespace QX_TEST_FILE
