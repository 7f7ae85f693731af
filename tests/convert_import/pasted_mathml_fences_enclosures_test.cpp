// MathML of the web's converters pasted into the window: the delimiters KaTeX (0.19.1), MathJax (3.2.2) and
// texmath write for "\left ... \right" (bars, double bars, angle brackets, ceilings, floors, arrows, none) are the
// fence the LaTeX paste of the same formula gives, each opening paired with its own partner; every "menclose"
// notation keeps its line; "mfenced" keeps its delimiters and separators as written. Every document is saved and
// opened again by the paste helper.
#include <gtest/gtest.h>

#include <string>

#include "convert/import/ml_import_entry_points.h"
#include "convert_import/import_fixture.h"
#include "convert_import/pasted_window_content.h"

namespace QX_TEST_FILE {
namespace {

// "\\left" and "\\right" of every delimiter the LaTeX reader draws: KaTeX's row (with its annotation and without)
// and MathJax's inner row paste as the LaTeX does, one stretching fence around the content.
TEST(PastedMathMLFences, WebDelimitersAreTheLatexPastesFence) {
    const struct {
        const char* Tex;
        const char* KatexRow;
        const char* MathJax;
        const char* Content;  // what all of them give
    } rows[] = {
        {"\\left|\\frac{a}{b}\\right|",
         "<mrow><mo fence=\"true\">\u2223</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo fence=\"true\">\u2223</mo>"
         "</mrow>",
         "<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\">|</mo><mfrac><mi>a</mi><mi>b</mi></mfrac>"
         "<mo data-mjx-texclass=\"CLOSE\">|</mo></mrow>",
         "\\B{\\T(0,3){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(22)\\V(22)}}"},
        {"\\left\\|\\frac{a}{b}\\right\\|",
         "<mrow><mo fence=\"true\">\u2225</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo fence=\"true\">\u2225</mo>"
         "</mrow>",
         "<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\" symmetric=\"true\">&#x2016;</mo><mfrac>"
         "<mi>a</mi><mi>b</mi></mfrac><mo data-mjx-texclass=\"CLOSE\" symmetric=\"true\">&#x2016;</mo></mrow>",
         "\\B{\\T(0,3){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(24)\\V(24)}}"},
        {"\\left\\langle\\frac{a}{b}\\right\\rangle",
         "<mrow><mo fence=\"true\">\u27E8</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo fence=\"true\">\u27E9</mo>"
         "</mrow>",
         "<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\">&#x27E8;</mo><mfrac><mi>a</mi><mi>b</mi>"
         "</mfrac><mo data-mjx-texclass=\"CLOSE\">&#x27E9;</mo></mrow>",
         "\\B{\\T(0,3){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(9)\\V(10)}}"},
        {"\\left\\lceil\\frac{a}{b}\\right\\rceil",
         "<mrow><mo fence=\"true\">\u2308</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo fence=\"true\">\u2309</mo>"
         "</mrow>",
         "<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\">&#x2308;</mo><mfrac><mi>a</mi><mi>b</mi>"
         "</mfrac><mo data-mjx-texclass=\"CLOSE\">&#x2309;</mo></mrow>",
         "\\B{\\T(0,3){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(13)\\V(14)}}"},
        {"\\left\\lfloor\\frac{a}{b}\\right\\rfloor",
         "<mrow><mo fence=\"true\">\u230A</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo fence=\"true\">\u230B</mo>"
         "</mrow>",
         "<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\">&#x230A;</mo><mfrac><mi>a</mi><mi>b</mi>"
         "</mfrac><mo data-mjx-texclass=\"CLOSE\">&#x230B;</mo></mrow>",
         "\\B{\\T(0,3){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(11)\\V(12)}}"},
        {"\\left\\vert x\\right\\Vert",
         "<mrow><mo fence=\"true\">\u2223</mo><mi>x</mi><mo fence=\"true\">\u2225</mo></mrow>",
         "<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\">|</mo><mi>x</mi><mo "
         "data-mjx-texclass=\"CLOSE\" symmetric=\"true\">&#x2016;</mo></mrow>",
         "\\B{\\T(0,3){\\B{\\C(x)}\\V(22)\\V(24)}}"},
        {"\\left< x\\right>",
         "<mrow><mo fence=\"true\">&lt;</mo><mi>x</mi><mo fence=\"true\">&gt;</mo></mrow>",
         "<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\">&#x27E8;</mo><mi>x</mi><mo "
         "data-mjx-texclass=\"CLOSE\">&#x27E9;</mo></mrow>",
         "\\B{\\T(0,3){\\B{\\C(x)}\\V(9)\\V(10)}}"},
        // "." for no delimiter: KaTeX leaves the operator out, MathJax writes an empty one.
        {"\\left. \\frac{a}{b}\\right|",
         "<mrow><mfrac><mi>a</mi><mi>b</mi></mfrac><mo fence=\"true\">\u2223</mo></mrow>",
         "<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\" fence=\"true\" stretchy=\"true\" "
         "symmetric=\"true\"></mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo data-mjx-texclass=\"CLOSE\">|</mo></mrow>",
         "\\B{\\T(2,3){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(22)}}"},
        {"\\left| x\\right.",
         "<mrow><mo fence=\"true\">\u2223</mo><mi>x</mi></mrow>",
         "<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\">|</mo><mi>x</mi><mo "
         "data-mjx-texclass=\"CLOSE\" fence=\"true\" stretchy=\"true\" symmetric=\"true\"></mo></mrow>",
         "\\B{\\T(1,3){\\B{\\C(x)}\\V(22)}}"},
        // Two fences in a row, and one inside another.
        {"\\left|a\\right|+\\left|b\\right|",
         "<mrow><mrow><mo fence=\"true\">\u2223</mo><mi>a</mi><mo fence=\"true\">\u2223</mo></mrow><mo>+</mo><mrow>"
         "<mo fence=\"true\">\u2223</mo><mi>b</mi><mo fence=\"true\">\u2223</mo></mrow></mrow>",
         "<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\">|</mo><mi>a</mi><mo "
         "data-mjx-texclass=\"CLOSE\">|</mo></mrow><mo>+</mo><mrow data-mjx-texclass=\"INNER\"><mo "
         "data-mjx-texclass=\"OPEN\">|</mo><mi>b</mi><mo data-mjx-texclass=\"CLOSE\">|</mo></mrow>",
         "\\B{\\T(0,3){\\B{\\C(a)}\\V(22)\\V(22)}\\S(378)\\T(0,3){\\B{\\C(b)}\\V(22)\\V(22)}}"},
        {"\\left(\\left|a\\right|\\right)",
         "<mrow><mo fence=\"true\">(</mo><mrow><mo fence=\"true\">\u2223</mo><mi>a</mi><mo fence=\"true\">\u2223"
         "</mo></mrow><mo fence=\"true\">)</mo></mrow>",
         "<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\">(</mo><mrow data-mjx-texclass=\"INNER\">"
         "<mo data-mjx-texclass=\"OPEN\">|</mo><mi>a</mi><mo data-mjx-texclass=\"CLOSE\">|</mo></mrow><mo "
         "data-mjx-texclass=\"CLOSE\">)</mo></mrow>",
         "\\B{\\T(0,3){\\B{\\T(0,3){\\B{\\C(a)}\\V(22)\\V(22)}}\\V(3)\\V(4)}}"},
        // A norm with a subscript: the script on the fence.
        {"\\left\\| A \\right\\|_2",
         "<mrow><msub><mrow><mo fence=\"true\">\u2225</mo><mi>A</mi><mo fence=\"true\">\u2225</mo></mrow><mn>2</mn>"
         "</msub></mrow>",
         "<msub><mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\" symmetric=\"true\">&#x2016;</mo>"
         "<mi>A</mi><mo data-mjx-texclass=\"CLOSE\" symmetric=\"true\">&#x2016;</mo></mrow><mn>2</mn></msub>",
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Tex);
        const std::string latex = PastedContent(std::string("$") + row.Tex + "$");
        EXPECT_EQ(PastedContent(KatexMathML(row.KatexRow, row.Tex)), latex);
        EXPECT_EQ(PastedContent(BareMathML(row.KatexRow)), latex);
        EXPECT_EQ(PastedContent(BareMathML(row.MathJax)), latex);
        if (*row.Content != '\0') {
            EXPECT_EQ(latex, row.Content);
        }
    }
}

// "\\middle" stands between the fence's delimiters as the character it is; KaTeX's sized delimiters ("\\bigl|")
// are no "\\left": a bar of a size of its own stays a character, as MathJax's does.
TEST(PastedMathMLFences, MiddleBarsAndSizedBarsStayInside) {
    const std::string middle = PastedContent(
        BareMathML("<mrow><mo fence=\"true\">\u2223</mo><mi>x</mi><mo fence=\"true\" lspace=\"0.05em\" rspace=\"0.05em\">|"
             "</mo><mi>y</mi><mo fence=\"true\">\u2223</mo></mrow>"));
    EXPECT_EQ(middle, PastedContent(BareMathML("<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\">|</mo>"
                                         "<mi>x</mi><mrow data-mjx-texclass=\"CLOSE\"></mrow><mo>|</mo><mrow "
                                         "data-mjx-texclass=\"OPEN\"></mrow><mi>y</mi><mo "
                                         "data-mjx-texclass=\"CLOSE\">|</mo></mrow>")));
    EXPECT_EQ(middle.rfind("\\B{\\T(0,3){\\B{\\C(x", 0), 0u) << middle;
    EXPECT_NE(middle.find("\\V(22)\\V(22)}}"), std::string::npos) << middle;
    const std::string sized = PastedContent(
        BareMathML("<mrow><mo fence=\"true\" stretchy=\"true\" minsize=\"1.2em\" maxsize=\"1.2em\">\u2223</mo><mi>x</mi>"
             "<mo fence=\"true\" stretchy=\"true\" minsize=\"1.2em\" maxsize=\"1.2em\">\u2223</mo><mo>+</mo><mi>y"
             "</mi></mrow>"));
    EXPECT_EQ(sized.find("\\T(0,3)"), std::string::npos) << sized;
    EXPECT_NE(sized.find("\\C(x)"), std::string::npos) << sized;
}

// texmath writes "\\left" and "\\right" as operators of the prefix and postfix forms: the double bar is a fence,
// an arrow (which no fence draws) stands as its sign at its place, and nothing refuses the formula.
TEST(PastedMathMLFences, PrefixAndPostfixDelimitersOfEveryKind) {
    const auto texmath = [](const char* open, const char* body, const char* close) {
        return BareMathML(std::string("<mrow><mo form=\"prefix\" fence=\"true\" stretchy=\"true\">") + open + "</mo>" +
                    body + "<mo form=\"postfix\" fence=\"true\" stretchy=\"true\">" + close + "</mo></mrow>");
    };
    const std::string fraction = "<mfrac><mi>a</mi><mi>b</mi></mfrac>";
    const struct {
        std::string MathML;
        const char* Content;
    } rows[] = {
        {texmath("\u2225", fraction.c_str(), "\u2225"), "\\B{\\T(0,3){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(24)\\V(24)}}"},
        {texmath("\u2016", "<mi>x</mi>", "\u2016"), "\\B{\\T(0,3){\\B{\\C(x)}\\V(24)\\V(24)}}"},
        {texmath("|", "<mi>x</mi>", "|"), "\\B{\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}}"},
        {texmath("\u27E6", "<mi>x</mi>", "\u27E7"), "\\B{\\T(0,3){\\B{\\C(x)}\\V(33)\\V(34)}}"},
        // pandoc's texmath says stretchy where it says no fence.
        {BareMathML("<mrow><mo stretchy=\"true\" form=\"prefix\">|</mo><mi>z</mi><mo stretchy=\"true\" form=\"postfix\">|"
              "</mo></mrow>"),
         "\\B{\\T(0,3){\\B{\\C(z)}\\V(22)\\V(22)}}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.MathML);
        EXPECT_EQ(PastedContent(row.MathML), row.Content);
    }
    // The window's fences draw no arrow: every vertical arrow, single or double, is the sign at its place, as the
    // LaTeX paste of the same "\\left ... \\right" gives, and nothing is refused or lost.
    const struct {
        const char* Tex;
        std::string MathML;
    } arrows[] = {
        {"\\left\\uparrow x\\right\\downarrow", texmath("\u2191", "<mi>x</mi>", "\u2193")},
        {"\\left\\uparrow x\\right\\downarrow",
         KatexMathML("<mrow><mo fence=\"true\">\u2191</mo><mi>x</mi><mo fence=\"true\">\u2193</mo></mrow>",
               "\\left\\uparrow x\\right\\downarrow")},
        {"\\left\\uparrow x\\right\\downarrow",
         BareMathML("<mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\" fence=\"true\" "
              "symmetric=\"true\">&#x2191;</mo><mi>x</mi><mo data-mjx-texclass=\"CLOSE\" fence=\"true\" "
              "symmetric=\"true\">&#x2193;</mo></mrow>")},
        {"\\left\\updownarrow x\\right\\updownarrow", texmath("\u2195", "<mi>x</mi>", "\u2195")},
        {"\\left\\Uparrow x\\right\\Downarrow", texmath("\u21D1", "<mi>x</mi>", "\u21D3")},
        {"\\left\\Updownarrow x\\right\\Updownarrow", texmath("\u21D5", "<mi>x</mi>", "\u21D5")},
        {"\\left( x\\right\\Uparrow", texmath("(", "<mi>x</mi>", "\u21D1")},
    };
    for (const auto& arrow : arrows) {
        SCOPED_TRACE(arrow.MathML);
        const std::string pasted = PastedContent(arrow.MathML);
        EXPECT_EQ(pasted, PastedContent(std::string("$") + arrow.Tex + "$"));
        EXPECT_NE(pasted.find("\\C(x)"), std::string::npos) << pasted;
        EXPECT_EQ(pasted.find("\\V(2"), std::string::npos) << pasted;
    }
}

// In a flat row an opening is paired only with its own partner: what follows the partner stays outside, a pair
// inside another stays inside it, and a closing without an opening holds what stands before it.
TEST(PastedMathMLFences, FlatRowsPairOpeningsWithTheirPartners) {
    const auto op = [](const char* form, const char* text) {
        return std::string("<mo fence=\"true\" form=\"") + form + "\">" + text + "</mo>";
    };
    const struct {
        std::string Row;
        const char* Content;
    } rows[] = {
        {op("prefix", "(") + "<mi>a</mi>" + op("postfix", ")") + "<mo>+</mo><mi>b</mi>",
         "\\B{\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}\\S(378)\\C(b)}"},
        {op("prefix", "|") + "<mi>a</mi>" + op("postfix", "|") + "<mo>+</mo>" + op("prefix", "|") + "<mi>b</mi>" +
             op("postfix", "|"),
         "\\B{\\T(0,3){\\B{\\C(a)}\\V(22)\\V(22)}\\S(378)\\T(0,3){\\B{\\C(b)}\\V(22)\\V(22)}}"},
        {op("prefix", "[") + op("prefix", "|") + "<mi>a</mi>" + op("postfix", "|") + "<mi>b</mi>" +
             op("postfix", "]") + "<mi>c</mi>",
         "\\B{\\T(0,3){\\B{\\T(0,3){\\B{\\C(a)}\\V(22)\\V(22)}\\C(b)}\\V(5)\\V(6)}\\C(c)}"},
        {"<mi>a</mi>" + op("postfix", "|") + "<mi>b</mi>", "\\B{\\T(2,3){\\B{\\C(a)}\\V(22)}\\C(b)}"},
        {"<mi>a</mi>" + op("prefix", "\u2308") + "<mi>b</mi>", "\\B{\\C(a)\\T(1,3){\\B{\\C(b)}\\V(13)}}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Row);
        EXPECT_EQ(PastedContent(BareMathML("<mrow>" + row.Row + "</mrow>")), row.Content);
        EXPECT_EQ(PastedContent(BareMathML(row.Row)), row.Content);
    }
    // The brackets of a row pair beside its fences.
    EXPECT_EQ(PastedContent(BareMathML("<mrow><mo>(</mo><mi>a</mi><mo>)</mo>" + op("prefix", "|") + "<mi>b</mi>" +
                                 op("postfix", "|") + "</mrow>")),
              "\\B{\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}\\T(0,3){\\B{\\C(b)}\\V(22)\\V(22)}}");
    // A thousand openings in one row nest no deeper than the reader can go, and lose nothing.
    std::string deep;
    for (int i = 0; i < 1000; ++i) {
        deep += op("prefix", "(");
    }
    const std::string content = PastedContent(BareMathML(deep + "<mi>q</mi>"));
    EXPECT_NE(content.find("\\C(q)"), std::string::npos);
    // Rows within rows, each opening fence after fence, are read within the reader's stack as well: the formula
    // comes out whole, or (nested deeper than an equation may be) is refused with the error that says so.
    std::string nested;
    for (int level = 0; level < 120; ++level) {
        nested += "<mrow>";
        for (int i = 0; i < 120; ++i) {
            nested += op("prefix", "|");
        }
    }
    nested += "<mi>q</mi>";
    for (int level = 0; level < 120; ++level) {
        nested += "</mrow>";
    }
    const std::string shallow = "<mrow>" + op("prefix", "|") + "<mrow>" + op("prefix", "(") + "<mi>q</mi></mrow></mrow>";
    const struct {
        const std::string* Formula;
        bool MayBeRefused;
    } cases[] = {{&shallow, false}, {&nested, true}};
    for (const auto& c : cases) {
        std::string qxf;
        if (MlConvertMathMLToQxf(BareMathML(*c.Formula), qxf, ImportOptions())) {
            EXPECT_NE(qxf.find("\\C(q)"), std::string::npos);
        } else {
            EXPECT_TRUE(c.MayBeRefused);
            EXPECT_EQ(CMlError::Instance().GetDetail(), "CMlMathML::OutputQxf");
        }
        MlResetConversionContext();
    }
}

// Every notation of "menclose" keeps its line: the long division (also MathML's default), the bars over and
// under, the frames of any sides, the root, the strikes, each notation of a list.
TEST(PastedMathMLEnclosures, EveryNotationKeepsItsLine) {
    const auto enclose = [](const char* notation, const char* content = "<mi>x</mi>") {
        return BareMathML(std::string("<menclose") + (notation != nullptr ? std::string(" notation=\"") + notation + "\""
                                                                    : std::string()) +
                    ">" + content + "</menclose>");
    };
    const struct {
        const char* Notation;
        std::string Content;
    } rows[] = {
        {nullptr, PastedContent("$\\longdiv{x}$")},
        {"longdiv", PastedContent("$\\longdiv{x}$")},
        {"top", PastedContent("$\\overline{x}$")},
        {"bottom", PastedContent("$\\underline{x}$")},
        {"radical", PastedContent("$\\sqrt{x}$")},
        {"box", PastedContent("$\\boxed{x}$")},
        {"left right", "\\B{\\T(57){\\B{\\C(x)}\\V(38,6)}}"},
        {"right left", "\\B{\\T(57){\\B{\\C(x)}\\V(38,6)}}"},
        {"madruwb", "\\B{\\T(57){\\B{\\C(x)}\\V(38,4)}}"},
        {"actuarial", "\\B{\\T(57){\\B{\\C(x)}\\V(38,2)}}"},
        {"top  bottom", "\\B{\\T(57){\\B{\\C(x)}\\V(38,5)}}"},
        {"left top right", "\\B{\\T(57){\\B{\\T(46){\\B{\\C(x)}\\V(23)}}\\V(38,6)}}"},
        {"top bottom left right", PastedContent("$\\boxed{x}$")},
        {"phasorangle", PastedContent("$\\phase{x}$")},
        {"circle", "\\B{\\T(57){\\B{\\C(x)}\\V(38,7)}}"},
        {"updiagonalstrike", "\\B{\\T(56){\\B{\\C(x)}\\V(21)}}"},
        {"updiagonalarrow", "\\B{\\T(56){\\B{\\C(x)}\\V(21)}}"},
        {"downdiagonalstrike updiagonalstrike", "\\B{\\T(56){\\B{\\C(x)}\\V(37)}}"},
        {"horizontalstrike verticalstrike", "\\B{\\T(56){\\B{\\T(56){\\B{\\C(x)}\\V(22)}}\\V(23)}}"},
        {"box updiagonalstrike", "\\B{\\T(57){\\B{\\T(56){\\B{\\C(x)}\\V(21)}}\\V(38,0)}}"},
        {"circle circle", "\\B{\\T(57){\\B{\\C(x)}\\V(38,7)}}"},
        {"", "\\B{\\C(x)}"},
        {"sideways", "\\B{\\C(x)}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Notation != nullptr ? row.Notation : "(none)");
        EXPECT_EQ(PastedContent(enclose(row.Notation)), row.Content);
    }
    // A side alone beside the content is the bar that a fence open on the other side draws.
    EXPECT_EQ(PastedContent(enclose("left")), "\\B{\\T(1,3){\\B{\\C(x)}\\V(22)}}");
    EXPECT_EQ(PastedContent(enclose("right")), "\\B{\\T(2,3){\\B{\\C(x)}\\V(22)}}");
    // Where the equation has no such line, the nearest one says so; a notation it does not know is named too.
    for (const char* notation : {"updiagonalarrow", "phasorangle", "left", "sideways"}) {
        std::string qxf;
        ASSERT_TRUE(MlConvertMathMLToQxf(enclose(notation), qxf, ImportOptions()));
        EXPECT_NE(CMlWarning::GetInstance().GetText().find(std::string(" : ") + notation),
                  std::string::npos)
            << notation;
        MlResetConversionContext();
    }
    // The long division of a number, as the LaTeX paste writes it.
    EXPECT_EQ(PastedContent(BareMathML("<mn>12</mn><menclose><mn>24</mn></menclose>")), PastedContent("$12\\longdiv{24}$"));
}

// "mfenced" as written: an empty or blank separator list puts nothing between the children; "||" is the double
// bar (a norm around a matrix, not a determinant's single bars); a delimiter no fence draws stands as its sign.
TEST(PastedMathMLFenced, SeparatorsAndDelimitersAsWritten) {
    const std::string children = "<mi>a</mi><mi>b</mi><mi>c</mi>";
    EXPECT_EQ(PastedContent(BareMathML("<mfenced separators=\"\">" + children + "</mfenced>")),
              "\\B{\\T(0,3){\\B{\\C(abc)}\\V(3)\\V(4)}}");
    EXPECT_EQ(PastedContent(BareMathML("<mfenced separators=\"  \">" + children + "</mfenced>")),
              "\\B{\\T(0,3){\\B{\\C(abc)}\\V(3)\\V(4)}}");
    EXPECT_EQ(PastedContent(BareMathML("<mfenced>" + children + "</mfenced>")),
              "\\B{\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)\\C(\\,)\\C(c)}\\V(3)\\V(4)}}");
    const std::string matrix = "<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi>"
                               "</mtd><mtd><mi>d</mi></mtd></mtr></mtable>";
    const std::string norm = PastedContent(BareMathML("<mfenced open=\"||\" close=\"||\">" + matrix + "</mfenced>"));
    EXPECT_EQ(norm, PastedContent("$\\left\\|\\begin{matrix}a&b\\\\c&d\\end{matrix}\\right\\|$"));
    EXPECT_NE(norm.find("\\V(24)\\V(24)"), std::string::npos) << norm;
    EXPECT_NE(PastedContent(BareMathML("<mfenced open=\"|\" close=\"|\">" + matrix + "</mfenced>")).find("\\V(22)\\V(22)"),
              std::string::npos);
    const std::string arrow = PastedContent(BareMathML("<mfenced open=\"\u21D1\" close=\")\"><mi>x</mi></mfenced>"));
    EXPECT_EQ(arrow, PastedContent("$\\left\\Uparrow x\\right)$"));
    EXPECT_EQ(arrow.rfind("\\B{\\S[,,,,5,,,,,](", 0), 0u) << arrow;
    EXPECT_NE(arrow.find("\\T(2,3){\\B{\\C(x)}\\V(4)}"), std::string::npos) << arrow;
}

// KaTeX's negative thin space (older releases write it as a negative width, the current one as a thin space
// taken back) pastes as the window's negative thin space, as MathJax's does.
TEST(PastedMathMLSpaces, KatexNegativeThinSpace) {
    const std::string expected = "\\B{\\C(a)\\SP(33)\\C(b)}";
    EXPECT_EQ(PastedContent(KatexMathML("<mrow><mi>a</mi><mspace width=\"-0.1667em\"/><mi>b</mi></mrow>", "a\\!b")),
              expected);
    EXPECT_EQ(PastedContent(BareMathML("<mrow><mi>a</mi><mspace width=\"-0.1667em\"></mspace><mi>b</mi></mrow>")),
              expected);
    EXPECT_EQ(PastedContent(KatexMathML("<mrow><mi>a</mi><mtext>\u2009\u2063</mtext><mi>b</mi></mrow>", "a\\!b")),
              expected);
    EXPECT_EQ(PastedContent(BareMathML("<mi>a</mi><mstyle scriptlevel=\"0\"><mspace width=\"-0.167em\"></mspace>"
                                 "</mstyle><mi>b</mi>")),
              expected);
}

}  // namespace
}  // namespace QX_TEST_FILE
