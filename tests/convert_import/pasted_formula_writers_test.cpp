// Formulas pasted into the window (LaTeX, or QXF as the window stores typed input), opened as the editor opens them
// and written by every export: the QXF the editor keeps, the MathML, plain LaTeX, AsciiMath and speech text. Numbers
// with a decimal point, function names (alone and side by side), scripts without a base, primes and the alphabets
// LaTeX has only with a package.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/export/ml_frontend_mathml.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "fuzz/fuzz_targets.h"
#include "support/run_tool.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

struct PastedCase {
    const char* Pasted;     // LaTeX, or "Q:" and the QXF content of what the window holds
    const char* Content;    // the editor's QXF content; "" not compared
    const char* MathML;     // the MathML inside the equation's outermost mstyle; "" not compared
    const char* Latex;      // plain LaTeX without packages; "" not compared
    const char* AsciiMath;  // "" not compared
    const char* Speech;     // "" not compared
};

const PastedCase kCases[] = {
    // A decimal point between digits belongs to the number, whether read or typed.
    {"12.34", "", "<mn>12.34</mn>", "12.34", "12.34", ""},
    {"Q:\\B{\\C(12.34)}", "\\B{\\C(12.34)}", "<mn>12.34</mn>", "12.34", "", ""},
    {"Q:\\B{\\C(0.5)\\C(x)}", "", "<mn>0.5</mn><mi>x</mi>", "", "", ""},
    {"Q:\\B{\\C(1.2.3)}", "", "<mn>1.2</mn><mo>.</mo><mn>3</mn>", "", "", ""},
    {"Q:\\B{\\C(1.)\\C(x)}", "", "<mn>1</mn><mo>.</mo><mi>x</mi>", "", "", ""},
    {"Q:\\B{\\C(x.5)}", "", "<mi>x</mi><mo>.</mo><mn>5</mn>", "", "", ""},
    // A function name is stored as the same letters typed in the window.
    {"\\sin x", "\\B{\\C(sin)\\C(x)}", "<mi>sin</mi><mi>x</mi>", "\\sin x", " sin x ", "sine x"},
    {"\\ln x+\\max y", "\\B{\\C(ln)\\C(x)\\S(378)\\C(max)\\C(y)}", "", "\\ln x+\\max y", "", ""},
    // Two names side by side stay two, with TeX's thin space between them.
    {"\\ln\\tan x", "\\B{\\C(ln)\\SP(9)\\C(tan)\\C(x)}",
     "<mi>ln</mi><mspace width=\"0.1250em\"/><mi>tan</mi><mi>x</mi>",
     "\\ln\\tan x", " ln tan x ", "natural logarithm tangent x"},
    {"\\sin\\cos x", "\\B{\\C(sin)\\SP(9)\\C(cos)\\C(x)}",
     "<mi>sin</mi><mspace width=\"0.1250em\"/><mi>cos</mi><mi>x</mi>", "\\sin\\cos x", "", "sine cosine x"},
    {"\\ln\\,\\tan x", "\\B{\\C(ln)\\SP(9)\\C(tan)\\C(x)}", "", "\\ln\\tan x", "", ""},
    {"Q:\\B{\\C(ln)\\C(tan)}", "", "<mi>ln</mi><mspace width=\"0.1250em\"/><mi>tan</mi>", "\\ln\\tan", "", ""},
    // A script with no base stands on an empty one.
    {"^3", "\\B{\\T(17){\\B{\\C(3)}}}", "<msup><mrow/><mn>3</mn></msup>", "{}^{3}", "{::}^3", "cubed"},
    {"Q:\\B{\\T(16){\\B{\\C(i)}}\\C(x)}", "", "<msub><mrow/><mi>i</mi></msub><mi>x</mi>", "{}_{i}x", "", ""},
    {"Q:\\B{\\T(15){\\B{\\C(n)}\\B{\\C(k)}}}", "", "<msubsup><mrow/><mi>n</mi><mi>k</mi></msubsup>", "{}_{n}^{k}", "",
     ""},
    // A prime after its base is TeX's quote mark, never a bare \prime on the baseline.
    {"Q:\\B{\\A(1,5){\\C(f)}\\C(\\()\\C(x)\\C(\\))}", "", "", "f'(x)", "", ""},
    {"Q:\\B{\\A(1,6){\\C(f)}}", "", "", "f''", "", ""},
    {"Q:\\B{\\A(1,7){\\C(f)}}", "", "", "f'''", "", ""},
    // Pasted as plain text, f'(x) is AsciiMath: the prime symbol after f and a fence. The exports write the prime
    // symbols after their base as TeX's quote marks and as an msup of the base, the double prime as U+2033.
    {"f'(x)", "\\B{\\C(f)\\S(388)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}", "", "f'\\left({x}\\right)", "", ""},
    {"f'(x)+f''(x)", "",
     "<msup><mi>f</mi><mo accent=\"true\">&#x2032;</mo></msup><mrow><mo fence=\"true\" form=\"prefix\" "
     "stretchy=\"true\">(</mo><mi>x</mi><mo fence=\"true\" form=\"postfix\" stretchy=\"true\">)</mo></mrow>"
     "<mo>&#x2b;</mo><msup><mi>f</mi><mo accent=\"true\">&#x2033;</mo></msup>"
     "<mrow><mo fence=\"true\" form=\"prefix\" stretchy=\"true\">(</mo><mi>x</mi><mo fence=\"true\" "
     "form=\"postfix\" stretchy=\"true\">)</mo></mrow>",
     "f'\\left({x}\\right)+f''\\left({x}\\right)", "", ""},
    {"Q:\\B{\\C(xf)\\S(388,388)\\S(378)\\C(1)}", "",
     "<mi>x</mi><msup><mi>f</mi><mo accent=\"true\">&#x2033;</mo></msup><mo>&#x2b;</mo><mn>1</mn>", "xf''+1", "", ""},
    {"Q:\\B{\\A(1,5){\\C(g)}\\S(388)\\C(x)\\S(475)}", "",
     "<msup><mi>g</mi><mo accent=\"true\">&#x2033;</mo></msup><msup><mi>x</mi><mo accent=\"true\">&#x2034;</mo></msup>",
     "g''x'''", "", ""},
    // A prime after an operator or at the start of a row stands on nothing: it stays the symbol.
    {"Q:\\B{\\S(388)\\C(a)\\S(378)\\S(388)}", "", "<mo>&#x2032;</mo><mi>a</mi><mo>&#x2b;</mo><mo>&#x2032;</mo>",
     "\\prime a+\\prime", "", ""},
    // A size of its own is written where it differs from the size inherited there: inside a script that is the
    // script size, so a full-size 2 in a superscript says so; outside, the equation's size.
    {"Q:\\B{\\C(x)\\T(17){\\B{\\C[,,,,,,12,,,](2)}}}", "", "<msup><mi>x</mi><mn mathsize=\"12.0pt\">2</mn></msup>",
     "", "", ""},
    {"Q:\\B{\\C(x)\\T(17){\\B{\\C(2)}}}", "", "<msup><mi>x</mi><mn>2</mn></msup>", "", "", ""},
    {"Q:\\B{\\C[,,,,,,12,,,](2)\\C[,,,,,,18,,,](y)}", "", "<mn>2</mn><mi mathsize=\"18.0pt\">y</mi>", "", "", ""},
};

// What the window holds after the paste: the text pasted as a user pastes it (the paste stages, the insertion and
// the function-name matching), or the QXF opened as a document; saved, it opens again as the same.
std::string EditorHolds(const std::string& pasted) {
    const testtools::WindowDocument window = pasted.rfind("Q:", 0) == 0
                                                 ? testtools::OpenInWindow(QxfWithContent(pasted.substr(2)))
                                                 : testtools::PasteInWindow(pasted);
    EXPECT_EQ(LatexContentOf(window.Reopened), LatexContentOf(window.Saved)) << pasted;
    MlResetConversionContext();
    return window.Saved;
}

// The text without the line ends and, for LaTeX, the dollars around it.
std::string Trimmed(std::string text) {
    const size_t first = text.find_first_not_of("$\r\n");
    const size_t last = text.find_last_not_of("$\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The MathML between the equation's outermost "mstyle" tags.
std::string MathMLBody(const std::string& qxf) {
    MlMathMLOptions options;
    options.CompactFormat = 1;
    options.Format = 2;
    options.MinimizeAttr = 1;
    std::string mathml;
    EXPECT_TRUE(MlConvertQxfToMathML(qxf, mathml, options, "", "", "")) << CMlError::Instance().GetDetail();
    const size_t open = mathml.find("<mstyle>");
    const size_t close = mathml.rfind("</mstyle>");
    return open == std::string::npos || close == std::string::npos ? mathml
                                                                    : mathml.substr(open + 8, close - open - 8);
}

std::string PlainLatex(const std::string& qxf, uint32_t packages = 0) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = 0;
    options.Packages = packages;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(qxf, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    return Trimmed(latex);
}

class PastedFormulaWriters : public ImportTest {
protected:
    testtools::ScratchFolder scratch_{"qx_pasted_writers_"};
};

TEST_F(PastedFormulaWriters, EachExportWritesWhatTheWindowHolds) {
    for (const PastedCase& c : kCases) {
        SCOPED_TRACE(c.Pasted);
        const std::string qxf = EditorHolds(c.Pasted);
        if (*c.Content != '\0') {
            EXPECT_EQ(Trimmed(LatexContentOf(qxf)), c.Content);
        }
        if (*c.MathML != '\0') {
            EXPECT_EQ(MathMLBody(qxf), c.MathML);
        }
        if (*c.Latex != '\0') {
            EXPECT_EQ(PlainLatex(qxf), c.Latex);
        }
        if (*c.AsciiMath != '\0') {
            MlAsciiMathOptions options;
            options.CompactFormat = 1;
            std::string ascii;
            EXPECT_TRUE(MlConvertQxfToAsciiMath(qxf, ascii, options));
            EXPECT_EQ(ascii, c.AsciiMath);
        }
        if (*c.Speech != '\0') {
            MlMathSpeechOptions options;
            options.CompactFormat = 1;
            std::string speech;
            EXPECT_TRUE(MlConvertQxfToMathSpeech(qxf, speech, options));
            EXPECT_EQ(speech, c.Speech);
        }
    }
}

// A pasted function name is the node the window makes of typed letters: the editor gives it the function style,
// while the same letters with an attribute list of their own stay letters.
TEST_F(PastedFormulaWriters, PastedFunctionNamesAreTheTypedForm) {
    for (const char* latex : {"\\sin x", "\\operatorname{ln} x", "\\lim_{n} a", "\\det A"}) {
        SCOPED_TRACE(latex);
        const std::string content = Trimmed(LatexContentOf(EditorHolds(latex)));
        EXPECT_EQ(content.find("\\C["), std::string::npos) << content;
    }
    // Colour is the name's own: kept.
    EXPECT_NE(LatexContentOf(EditorHolds("\\color{red}{\\sin} x")).find("](sin)"), std::string::npos);
}

// The double-struck and fraktur alphabets: plain LaTeX has them only with a package. Without one the letter is
// still written in its alphabet, with the note that says so and names the packages; with one, with no note.
TEST_F(PastedFormulaWriters, AlphabetsFollowThePackageSwitch) {
    const std::string notice = "  Please use AMS-Latex,txfonts,pxfonts.\n";
    const struct {
        const char* Pasted;
        const char* Written;
        const char* Notes;  // what each note says was written
    } cases[] = {
        {"\\mathbb{k}+\\mathbb{R}+\\mathfrak{A}", "\\mathbb{k}+\\mathbb{R}+\\mathfrak{A}",
         "The double-struck style is written \\mathbb{k}|\xE2\x84\x9D is written \\mathbb{R}|"
         "\xF0\x9D\x94\x84 is written \\mathfrak{A}"},
        {"\xE2\x84\x9D", "\\mathbb{R}", "\xE2\x84\x9D is written \\mathbb{R}"},           // the character ℝ pasted
        {"\xF0\x9D\x94\x84", "\\mathfrak{A}", "\xF0\x9D\x94\x84 is written \\mathfrak{A}"},  // 𝔄
        {"\\mathcal{L}", "\\mathcal{L}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const std::string qxf = EditorHolds(c.Pasted);
        CMlWarning::GetInstance().Clear();
        EXPECT_EQ(PlainLatex(qxf), c.Written);
        std::string notes;
        std::istringstream each(c.Notes);
        for (std::string note; std::getline(each, note, '|');) {
            notes += "For better output : " + note + notice;
        }
        EXPECT_EQ(CMlWarning::GetInstance().GetText(), notes);
        for (const uint32_t package : {MlLatexPackageAms, MlLatexPackageTxfonts, MlLatexPackagePxfonts}) {
            CMlWarning::GetInstance().Clear();
            EXPECT_EQ(PlainLatex(qxf, package), c.Written) << package;
            EXPECT_EQ(CMlWarning::GetInstance().GetText(), "");
        }
    }
}

// pandoc reads the exports of a script without a base, of two names side by side, of primes and of a brace's label
// as TeX sets them: the script on an empty row, two operators, the primes and the label under the brace.
TEST_F(PastedFormulaWriters, PandocReadsTheExportsAsTeXSetsThem) {
    const auto pandoc = [&](const std::string& latex) {
        const std::string file = scratch_.Write("f.tex", "$" + latex + "$\n");
        const testtools::ToolResult read = scratch_.Run({"pandoc", "-f", "latex", "-t", "html", "--mathml", file});
        EXPECT_EQ(read.Exit, 0) << read.Output;
        return read.Output;
    };
    if (!testtools::RunTool({"pandoc", "--version"}, (scratch_.Path() / "v.out").string()).Started) {
        QX_SKIP_WITHOUT_TOOL("pandoc is not installed");
    }
    EXPECT_NE(pandoc(PlainLatex(EditorHolds("^3"))).find("<msup><mrow></mrow><mn>3</mn></msup>"), std::string::npos);
    EXPECT_NE(pandoc(PlainLatex(EditorHolds("\\ln\\tan x"))).find("<mo>ln</mo><mo>tan</mo><mi>x</mi>"),
              std::string::npos);
    // The primes of f' pasted as plain text read as the primes of hand-written TeX (pandoc cannot convert
    // \doubleprime at all); the label of a brace stands under it.
    const auto maths = [&](const std::string& latex) {
        const std::string out = pandoc(latex);
        return out.substr(0, out.find("<annotation"));
    };
    EXPECT_EQ(maths(PlainLatex(EditorHolds("f'(x)+f''(x)"))), maths("f'\\left(x\\right)+f''\\left(x\\right)"));
    const std::string brace = pandoc(PlainLatex(EditorHolds("\\underbrace{a+b}_{n}")));
    EXPECT_NE(brace.find("<munder><munder>"), std::string::npos) << brace;
}

// The failure after serialising is a seam of the tests alone: this program, like the product, defines no hook, so
// its MathML conversions never fail there.
TEST_F(PastedFormulaWriters, NoMathMLConversionFailsAfterSerialising) {
    EXPECT_TRUE(MlMathMLFailsAfterSerialisingForTests == nullptr);
    EXPECT_EQ(MathMLBody(EditorHolds("x")), "<mi>x</mi>");
}

}  // namespace
}  // namespace QX_TEST_FILE
