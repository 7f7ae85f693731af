// The editor's multi-line boxes aligned at "=" (and the other relations), at a point, at a comma or at alignment
// marks, written by LaTeX and MathML as aligned tables: each line cut where the window aligns it, the part before
// in a right-aligned column, the rest in a left-aligned one. Lines with nothing to align at, and the kinds that do
// not align at anchors, are written as before.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert_export/export_test_support.h"

namespace QX_TEST_FILE {
namespace {

class AlignedLinesTest : public ExportTest {};

// The text between the dollars of the LaTeX export.
std::string LatexOf(const std::string& content, uint16_t flavour) {
    MlLatexOptions options = ExportLatexOptions(flavour);
    options.WarningComment = 0;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(QxfWithContent(content), latex, options, "", "", ""))
        << CMlError::Instance().GetDetail();
    const size_t first = latex.find_first_not_of("$\r\n");
    const size_t last = latex.find_last_not_of("$\r\n");
    return first == std::string::npos ? std::string() : latex.substr(first, last - first + 1);
}

// The MathML inside the equation's mstyle.
std::string MathMLOf(const std::string& content) {
    std::string mathml;
    EXPECT_TRUE(MlConvertQxfToMathML(QxfWithContent(content), mathml, ExportMathMLOptions(), "", "", ""))
        << CMlError::Instance().GetDetail();
    const std::string open = "<mstyle>";
    const size_t from = mathml.find(open);
    const size_t to = mathml.rfind("</mstyle>");
    return from == std::string::npos || to == std::string::npos ? mathml
                                                                : mathml.substr(from + open.size(), to - from - open.size());
}

std::string Unblanked(std::string text) {
    std::erase(text, ' ');
    return text;
}

struct AlignedCase {
    const char* Content;
    // The lines' parts in an array whose columns meet without a gap: the plain LaTeX of lines cut elsewhere
    // than before relations. The AMS-LaTeX and MediaWiki texts are the same lines in "aligned".
    const char* Latex;
    const char* MathML;
    // The plain LaTeX of lines cut before relations only: each relation in a centred column of its own.
    const char* Relations = nullptr;
};

constexpr const char* kTable = "<mtable columnalign=\"right left\" columnspacing=\"0em\">";

const AlignedCase kCases[] = {
    // "Align at =": each line cut before its "=".
    {"\\M(3,0){\\B{\\C(a=b+c)}\\B{\\C(d+e=f)}}", "\\begin{array}{r@{}l}\n{a}&{}=b+c\\\\\n{d+e}&{}=f\n\\end{array}",
     "<mtr><mtd><mi>a</mi></mtd><mtd><mo>=</mo><mi>b</mi><mo>+</mo><mi>c</mi></mtd></mtr>"
     "<mtr><mtd><mi>d</mi><mo>+</mo><mi>e</mi></mtd><mtd><mo>=</mo><mi>f</mi></mtd></mtr>",
     "\\begin{array}{rcl}\n{a}&=&b+c\\\\\n{d+e}&=&f\n\\end{array}"},
    // Three lines; the relation is the first of "<", "=", ">" or a relation symbol, and "=" read as a symbol.
    // Different relations, which TeX would centre in a column of their own, start at one x as in the window: the
    // parts meet as for lines cut elsewhere.
    {"\\M(3,0){\\B{\\C(x<y=z)}\\B{\\C(xx)\\S(187)\\C(1)}\\B{\\C(a)\\S(378)\\C(b)\\S(257)\\C(c)}}",
     "\\begin{array}{r@{}l}\n{x}&{}<y=z\\\\\n{xx}&{}=1\\\\\n{a+b}&{}\\leq c\n\\end{array}",
     "<mtr><mtd><mi>x</mi></mtd><mtd><mo>&lt;</mo><mi>y</mi><mo>=</mo><mi>z</mi></mtd></mtr>"
     "<mtr><mtd><mi>x</mi><mi>x</mi></mtd><mtd><mo>&#x3d;</mo><mn>1</mn></mtd></mtr>"
     "<mtr><mtd><mi>a</mi><mo>&#x2b;</mo><mi>b</mi></mtd><mtd><mo>&#x2264;</mo><mi>c</mi></mtd></mtr>"},
    // The same relation in every line, as the symbol and as the character.
    {"\\M(3,0){\\B{\\C(x=y)}\\B{\\C(xx)\\S(187)\\C(1)}}",
     "\\begin{array}{r@{}l}\n{x}&{}=y\\\\\n{xx}&{}=1\n\\end{array}", "",
     "\\begin{array}{rcl}\n{x}&=&y\\\\\n{xx}&=&1\n\\end{array}"},
    // A relation after a space of kind 0 or after a strut is not the anchor: the next one is.
    {"\\M(3,0){\\B{\\C(a)\\SP(0)\\C(=b=c)}\\B{\\C(d)\\MS\\C(=e)\\S(187)\\C(f)}\\B{\\MS\\C(g=h)}}",
     "\\begin{array}{r@{}l}\n{a =b}&{}=c\\\\\n{d=e}&{}=f\\\\\n{g}&{}=h\n\\end{array}", "",
     "\\begin{array}{rcl}\n{a =b}&=&c\\\\\n{d=e}&=&f\\\\\n{g}&=&h\n\\end{array}"},
    // A run of characters of one kind is cut at its anchor.
    {"\\M(3,0){\\B{\\C(x)\\C(+=)\\C(y)}\\B{\\C(z)\\C(=)}}", "\\begin{array}{r@{}l}\n{x+}&{}=y\\\\\n{z}&{}=\n\\end{array}",
     "<mtr><mtd><mi>x</mi><mo>+</mo></mtd><mtd><mo>=</mo><mi>y</mi></mtd></mtr>"
     "<mtr><mtd><mi>z</mi></mtd><mtd><mo>=</mo></mtd></mtr>",
     "\\begin{array}{rcl}\n{x+}&=&y\\\\\n{z}&=&\n\\end{array}"},
    // "Align at =" leaves a line without "=", or beginning with it, at the left; "Align All Lines at =" puts such
    // a line at the signs.
    {"\\M(3,0){\\B{\\C(a=b)}\\B{\\C(=c)}\\B{\\C(d)}}", "\\begin{array}{r@{}l}\n{a}&{}=b\\\\\n{=c}\\\\\n{d}\n\\end{array}",
     "<mtr><mtd><mi>a</mi></mtd><mtd><mo>=</mo><mi>b</mi></mtd></mtr>"
     "<mtr><mtd columnalign=\"left\"><mo>=</mo><mi>c</mi></mtd></mtr>"
     "<mtr><mtd columnalign=\"left\"><mi>d</mi></mtd></mtr>",
     "\\begin{array}{rcl}\n{a}&=&b\\\\\n{=c}\\\\\n{d}\n\\end{array}"},
    {"\\M(4,0){\\B{\\C(a=b)}\\B{\\C(=c)}\\B{\\C(d)}}", "\\begin{array}{r@{}l}\n{a}&{}=b\\\\\n&{}=c\\\\\n&{}d\n\\end{array}",
     "<mtr><mtd><mi>a</mi></mtd><mtd><mo>=</mo><mi>b</mi></mtd></mtr>"
     "<mtr><mtd/><mtd><mo>=</mo><mi>c</mi></mtd></mtr><mtr><mtd/><mtd><mi>d</mi></mtd></mtr>"},
    // "Align at ." and "Align at ,".
    {"\\M(5,0){\\B{\\C(1.5)}\\B{\\C(12.25)}}", "\\begin{array}{r@{}l}\n{1}&{}.5\\\\\n{12}&{}.25\n\\end{array}",
     "<mtr><mtd><mn>1</mn></mtd><mtd><mn>.5</mn></mtd></mtr><mtr><mtd><mn>12</mn></mtd><mtd><mn>.25</mn></mtd></mtr>"},
    {"\\M(6,0){\\B{\\C(x\\,y)}\\B{\\C(ab\\,c)}}", "\\begin{array}{r@{}l}\n{x}&{},y\\\\\n{ab}&{},c\n\\end{array}",
     "<mtr><mtd><mi>x</mi></mtd><mtd><mo>,</mo><mi>y</mi></mtd></mtr>"
     "<mtr><mtd><mi>a</mi><mi>b</mi></mtd><mtd><mo>,</mo><mi>c</mi></mtd></mtr>"},
    // Marks of the line itself cut it; a line without one stands at the left. Every further mark begins a
    // further left-aligned column.
    {"\\M(0,0){\\B{\\C(a)&\\C(=b)&\\C(+c)}\\B{\\C(dd)&\\C(=e)}\\B{\\C(f)}}",
     "\\begin{array}{r@{}l@{}l}\n{a}&{}=b&{}+c\\\\\n{dd}&{}=e\\\\\n{f}\n\\end{array}",
     "<mtr><mtd><mi>a</mi></mtd><mtd><mo>=</mo><mi>b</mi></mtd><mtd><mo>+</mo><mi>c</mi></mtd></mtr>"
     "<mtr><mtd><mi>d</mi><mi>d</mi></mtd><mtd><mo>=</mo><mi>e</mi></mtd></mtr>"
     "<mtr><mtd columnalign=\"left\"><mi>f</mi></mtd></mtr>"},
    // The block's vertical alignment reaches every cell, and is the position of the LaTeX environment (which the
    // web's renderers take for text: MediaWiki's leaves it out).
    {"\\M(3,1){\\B{\\C(a=b)}}", "\\begin{array}[t]{r@{}l}\n{a}&{}=b\n\\end{array}",
     "<mtr><mtd rowalign=\"top\"><mi>a</mi></mtd><mtd rowalign=\"top\"><mo>=</mo><mi>b</mi></mtd></mtr>",
     "\\begin{array}[t]{rcl}\n{a}&=&b\n\\end{array}"},
};

TEST_F(AlignedLinesTest, LinesAreCutWhereTheWindowAlignsThem) {
    for (const AlignedCase& c : kCases) {
        SCOPED_TRACE(c.Content);
        const std::string plain = LatexOf(c.Content, 0);
        EXPECT_EQ(plain, c.Relations != nullptr ? c.Relations : c.Latex);
        // AMS-LaTeX and MediaWiki: the same lines in pairs of columns.
        std::string body = c.Latex;
        body = body.substr(body.find('\n'), body.rfind('\n') - body.find('\n') + 1);
        // (Without the empty group before each part, which only the array needs.)
        body = std::regex_replace(body, std::regex("&\\{\\}"), "&");
        const std::string pairs = std::regex_replace(body, std::regex("&([^&\n]*)&"), "&$1&&");
        const std::string position = std::string_view(c.Latex).starts_with("\\begin{array}[t]") ? "[t]" : "";
        EXPECT_EQ(LatexOf(c.Content, 1), "\\begin{aligned}" + position + pairs + "\\end{aligned}");
        // MediaWiki writes a space of kind 0 as nothing.
        EXPECT_EQ(Unblanked(LatexOf(c.Content, 2)), Unblanked("<math>\n\\begin{aligned}" + pairs + "\\end{aligned}\n</math>"));
        if (*c.MathML != '\0') {
            EXPECT_EQ(MathMLOf(c.Content), kTable + std::string(c.MathML) + "</mtable>");
        }
    }
}

// The kinds that do not align at anchors, and a box of marks without one, are written as they always were; the
// kinds 3 to 6 without any anchor stand at the left, as the window draws them.
TEST_F(AlignedLinesTest, UnalignedLinesKeepTheirEnvironments) {
    const struct {
        const char* Content;
        const char* Plain;
        const char* Ams;
        const char* MathMLCell;
    } cases[] = {
        {"\\M(1,0){\\B{\\C(a=b)}\\B{\\C(c=d)}}", "\\begin{array}{c}\n{a=b}\\\\\n{c=d}\n\\end{array}",
         "\\begin{gathered}\n{a=b}\\\\\n{c=d}\n\\end{gathered}", "<mtd>"},
        {"\\M(2,0){\\B{\\C(a=b)}\\B{\\C(c=d)}}", "\\begin{array}{r}\n{a=b}\\\\\n{c=d}\n\\end{array}",
         "\\begin{gathered}\n \\hfill{a=b}\\\\\n \\hfill{c=d}\n\\end{gathered}", "<mtd columnalign=\"right\">"},
        {"\\M(0,0){\\B{\\C(a=b)}\\B{\\C(c=d)}}", "\\begin{array}{l}\n{a=b}\\\\\n{c=d}\n\\end{array}",
         "\\begin{gathered}\n{a=b} \\hfill\\\\\n{c=d} \\hfill\n\\end{gathered}", "<mtd columnalign=\"left\">"},
        {"\\M(3,0){\\B{\\C(ab)}\\B{\\C(=c)}}", "\\begin{array}{l}\n{ab}\\\\\n{=c}\n\\end{array}",
         "\\begin{gathered}\n{ab} \\hfill\\\\\n{=c} \\hfill\n\\end{gathered}", "<mtd columnalign=\"left\">"},
        {"\\M(5,0){\\B{\\C(1)}\\B{\\C(2)}}", "\\begin{array}{l}\n{1}\\\\\n{2}\n\\end{array}",
         "\\begin{gathered}\n{1} \\hfill\\\\\n{2} \\hfill\n\\end{gathered}", "<mtd columnalign=\"left\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        EXPECT_EQ(LatexOf(c.Content, 0), c.Plain);
        EXPECT_EQ(LatexOf(c.Content, 1), c.Ams);
        const std::string mathml = MathMLOf(c.Content);
        EXPECT_EQ(mathml.rfind("<mtable><mtr>" + std::string(c.MathMLCell), 0), 0u) << mathml;
    }
}

// The window aligns the first hundred lines at their anchors; the lines after them stay at the left. A box
// nested in a line aligns its own lines.
TEST_F(AlignedLinesTest, TheHundredFirstLinesAndNestedBoxes) {
    std::string content = "\\M(3,0){";
    for (int i = 0; i < 101; ++i) {
        content += "\\B{\\C(a=b)}";
    }
    content += "}";
    const std::string latex = LatexOf(content, 0);
    EXPECT_TRUE(latex.ends_with("\\\\\n{a}&=&b\\\\\n{a=b}\n\\end{array}")) << latex;

    const std::string nested = "\\M(1,0){\\B{\\C(x)\\T(0,0){\\M(3,0){\\B{\\C(a=b)}\\B{\\C(cd=e)}}\\V(3)\\V(4)}}\\B{\\C(y)}}";
    EXPECT_NE(LatexOf(nested, 1).find("\\begin{aligned}\n{a}&=b\\\\\n{cd}&=e\n\\end{aligned}"), std::string::npos)
        << LatexOf(nested, 1);
    EXPECT_NE(MathMLOf(nested).find(std::string(kTable) + "<mtr><mtd><mi>a</mi></mtd>"), std::string::npos);
}

// The cut belongs to LaTeX and MathML: the text notations read the lines as those of a centred box.
TEST_F(AlignedLinesTest, TextNotationsAreUnchanged) {
    const std::string lines = "{\\B{\\C(x)\\C(+=)\\C(y)}\\B{\\C(z=1)}}";
    const ExportOutputs aligned = ExportConvertAll(QxfWithContent("\\M(3,0)" + lines));
    const ExportOutputs centred = ExportConvertAll(QxfWithContent("\\M(1,0)" + lines));
    EXPECT_EQ(aligned.AsciiMath, centred.AsciiMath);
    EXPECT_EQ(aligned.WolframAlpha, centred.WolframAlpha);
    EXPECT_EQ(aligned.Speech, centred.Speech);
    EXPECT_NE(aligned.Latex, centred.Latex);
}

// The relation characters the writers know by a table are those the symbol table's look-up reads as relation
// symbols, and no other.
TEST_F(AlignedLinesTest, RelationCharactersAreThoseTheSymbolTableReadsAsRelations) {
    size_t relations = 0;
    for (uint32_t code = 0; code < 0x30000; ++code) {
        const int32_t id = MlFindSymbolByLookAlike(code);
        const bool relation = id != -1 && CMlMultiLine::IsRelationSymbol(id);
        EXPECT_EQ(CMlMultiLine::IsRelationCharacter(code), relation) << std::hex << code;
        relations += relation ? 1 : 0;
    }
    EXPECT_GT(relations, 200u);
    EXPECT_TRUE(CMlMultiLine::IsRelationCharacter(0x2264));   // less-than or equal to
    EXPECT_FALSE(CMlMultiLine::IsRelationCharacter(0x2212));  // minus
    EXPECT_FALSE(CMlMultiLine::IsRelationCharacter(0x110000));
}

// A LaTeX text begins with a relation sign when its first sign is "=", "<", ">", a relation character or the
// name of a relation symbol, the whole name.
TEST_F(AlignedLinesTest, LeadingRelationSigns) {
    const struct {
        const char* Latex;
        size_t Length;
    } cases[] = {
        {"=b", 1},           {"<", 1},           {">x", 1},       {"\\leq c", 4},     {"\\leqslant", 9},
        {"\\lex", 0},        {"\\to x", 3},      {"\xE2\x89\xA4x", 3}, {"\xE2\x88\x92x", 0}, {"+=", 0},
        {"", 0},             {"\\", 0},          {"{=}", 0},      {"\xE2\x89", 0},
        // The negation and the relation it strikes are one sign; names the writers write; the colon is none.
        {"\\not\\equiv x", 10}, {"\\not =b", 6},      {"\\not x", 0},   {"\\gets x", 5},     {"\\top", 4},
        {":=", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMlMultiLine::LeadingRelationLength(c.Latex), c.Length) << c.Latex;
    }
    EXPECT_TRUE(CMlMultiLine::IsLoneRelationLatex(" \\leq "));
    EXPECT_TRUE(CMlMultiLine::IsLoneRelationLatex("="));
    EXPECT_FALSE(CMlMultiLine::IsLoneRelationLatex("=b"));
    EXPECT_FALSE(CMlMultiLine::IsLoneRelationLatex(""));
}

TEST_F(AlignedLinesTest, RelationSymbolRanges) {
    EXPECT_FALSE(CMlMultiLine::IsRelationSymbol(-1));
    EXPECT_FALSE(CMlMultiLine::IsRelationSymbol(0));
    EXPECT_TRUE(CMlMultiLine::IsRelationSymbol(3));
    EXPECT_TRUE(CMlMultiLine::IsRelationSymbol(187));  // =
    EXPECT_FALSE(CMlMultiLine::IsRelationSymbol(378));  // +
    EXPECT_TRUE(CMlMultiLine::IsRelationSymbol(712));
    EXPECT_FALSE(CMlMultiLine::IsRelationSymbol(713));
    EXPECT_FALSE(CMlMultiLine::IsRelationSymbol(100000));
}

// A line's space below it ("\LS(2,unit,value)" in its box) is the row break's length in every LaTeX kind, in the
// unit that reads back as the same length: TeX's points, picas, ems, millimetres and inches for the window's points
// (its points are TeX's big points), picas, percentages, millimetres and inches; a Q in millimetres. A length
// TeX would read as another number (an exponent) is written out, one that rounds to nothing and one of no unit
// are left out, a length past a hundred inches is held there, and a space above a line or deeper in its row
// changes nothing. The last line's space below the lines has no row break to carry it.
TEST_F(AlignedLinesTest, ALinesSpaceBelowItIsTheRowBreaksLength) {
    const struct {
        const char* Space;  // the first line's spacing commands
        const char* Break;  // the row break after it
    } cases[] = {
        {"\\LS(2,2,5.97758)", "\\\\[6pt]"},
        {"\\LS(2,2,6)", "\\\\[6.0225pt]"},
        {"\\LS(2,2,-3)", "\\\\[-3.01125pt]"},
        {"\\LS(2,2,1e-05)", "\\\\[0.00001bp]"},
        {"\\LS(2,2,1e-09)", "\\\\\n"},
        {"\\LS(2,2,1e+30)", "\\\\[7227pt]"},
        {"\\LS(2,1,50)", "\\\\[0.5em]"},
        {"\\LS(2,3,4)", "\\\\[1mm]"},
        {"\\LS(2,4,2.5)", "\\\\[2.5mm]"},
        {"\\LS(2,5,0.25)", "\\\\[0.25in]"},
        {"\\LS(2,6,1)", "\\\\[1.00375pc]"},
        {"\\LS(2,0,6)", "\\\\\n"},
        {"\\LS(2,9,6)", "\\\\\n"},
        {"\\LS(1,2,6)", "\\\\\n"},
        {"\\LS(2,2,0)", "\\\\\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Space);
        const std::string content = std::string("\\M(1,0){\\B{") + c.Space + "\\C(a)}\\B{\\C(b)}}";
        for (const uint16_t flavour : {0, 1, 2, 4}) {
            SCOPED_TRACE(flavour);
            const std::string latex = LatexOf(content, flavour);
            EXPECT_NE(latex.find(std::string("{a}") + c.Break), std::string::npos) << latex;
        }
    }
    // Aligned lines carry their spaces too; a space deeper in a line's row, and the last line's, write none.
    EXPECT_NE(LatexOf("\\M(3,0){\\B{\\LS(2,1,50)\\C(a=b)}\\B{\\C(c=d)}}", 1).find("\\\\[0.5em]"), std::string::npos);
    EXPECT_EQ(LatexOf("\\M(1,0){\\B{\\C(a)\\T(0,3){\\B{\\LS(2,2,6)\\C(x)}\\V(3)\\V(4)}}\\B{\\LS(2,2,6)\\C(b)}}", 0)
                  .find("\\\\["),
              std::string::npos);
    // A line-spacing command without its three numbers is malformed.
    std::string latex;
    EXPECT_FALSE(MlConvertQxfToLatex(QxfWithContent("\\M(1,0){\\B{\\LS(2,2)\\C(a)}\\B{\\C(b)}}"), latex,
                                     ExportLatexOptions(0), "", "", ""));
    MlResetConversionContext();
}

}  // namespace
}  // namespace QX_TEST_FILE
