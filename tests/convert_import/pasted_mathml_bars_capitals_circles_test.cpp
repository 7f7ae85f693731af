// MathML of the web's converters pasted into the window reads as the LaTeX it came from pastes: KaTeX's sized bars
// ("\\Big|", "\\bigm|", "\\big|": the divides sign with a size) and its ordinary bars are the bars, a plain divides
// or parallel sign stays the relation; a Greek capital alone in an identifier is italic, as MathML draws it (TeX's
// "\\varGamma"), and upright where it says "normal"; a circle round more than one character is the ellipse round
// the whole content, as every MathML renderer draws it. The window's own MathML copy of each reads back as the
// window held it. Every document is saved and opened again by the paste helper.
#include <gtest/gtest.h>

#include <string>

#include "convert_import/pasted_window_content.h"
#include "support/ink_compare.h"
#include "support/render_png.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

// The window's MathML copy with the options it copies with by default: compact, attributes the defaults give left
// out (a one-letter identifier's italic among them); the characters as the entity option says (0 by default).
std::string MinimizedMathMLOf(const std::string& qxf, uint16_t entity = 0) {
    MlMathMLOptions options;
    options.CompactFormat = 1;
    options.MinimizeAttr = 1;
    options.Entity = entity;
    std::string mathml;
    EXPECT_TRUE(MlConvertQxfToMathML(qxf, mathml, options, "", "", "")) << CMlError::Instance().GetDetail();
    MlResetConversionContext();
    return mathml;
}

// The window's MathML copies of the pasted document, written in full and with the attributes left out (its
// characters as references, named entities or characters), paste back as the document.
void ExpectMathMLCopiesReadBack(const std::string& pasted) {
    std::string saved;
    const std::string content = PastedContent(pasted, &saved);
    const std::string full = MathMLOf(saved);
    EXPECT_EQ(PastedContent(full), content) << full;
    for (const uint16_t entity : {0, 1, 2}) {
        const std::string minimized = MinimizedMathMLOf(saved, entity);
        EXPECT_EQ(PastedContent(minimized), content) << minimized;
    }
}

struct WebForms {
    const char* Tex;
    const char* KatexRow;
    const char* MathJax;  // the body of MathJax's math element
    const char* Content;  // what the LaTeX and both programs' MathML give
};

void ExpectWebFormsPasteAsTheLatex(const WebForms& row) {
    SCOPED_TRACE(row.Tex);
    EXPECT_EQ(PastedContent(std::string("$") + row.Tex + "$"), row.Content);
    EXPECT_EQ(PastedContent(KatexMathML(row.KatexRow, row.Tex)), row.Content);
    EXPECT_EQ(PastedContent(BareMathML(row.KatexRow)), row.Content);
    EXPECT_EQ(PastedContent(BareMathML(row.MathJax)), row.Content);
    ExpectMathMLCopiesReadBack(BareMathML(row.KatexRow));
}

// KaTeX (0.19.1) writes TeX's "|" and "\\|" as the divides and parallel signs: in an identifier where they are
// ordinary, in an operator with a size where they are sized ("\\Big|_a^b", "\\bigm|", "\\big|"). Each is the bar
// the LaTeX paste and MathJax's (3.2.2) bar give, a sized one at its size ("\\bigm|", between two operands, the
// relation of that size); "\\mid" and "\\parallel", plain operators in both, stay the relations.
TEST(PastedMathMLWebBars, SizedAndOrdinaryBarsAreTheLatexPastesBars) {
    const WebForms rows[] = {
        {"\\frac{x^2}{2}\\Big|_0^1",
         "<mrow><mfrac><msup><mi>x</mi><mn>2</mn></msup><mn>2</mn></mfrac><msubsup><mo fence=\"false\" "
         "stretchy=\"true\" minsize=\"1.8em\" maxsize=\"1.8em\">\u2223</mo><mn>0</mn><mn>1</mn></msubsup></mrow>",
         "<mfrac><msup><mi>x</mi><mn>2</mn></msup><mn>2</mn></mfrac><msubsup><mrow data-mjx-texclass=\"ORD\"><mo "
         "minsize=\"1.623em\" maxsize=\"1.623em\">|</mo></mrow><mn>0</mn><mn>1</mn></msubsup>",
         "\\B{\\T(6){\\B{\\C(2)}\\B{\\C(x)\\T(17){\\B{\\C(2)}}}\\V(23)}\\T(2,5,3){\\B{}\\V[,,,,,,012,,,,](22)}"
         "\\T(15){\\B{\\C(0)}\\B{\\C(1)}}}"},
        {"a \\bigm| b",
         "<mrow><mi>a</mi><mo fence=\"false\" stretchy=\"true\" minsize=\"1.2em\" maxsize=\"1.2em\">\u2223</mo>"
         "<mi>b</mi></mrow>",
         "<mi>a</mi><mrow data-mjx-texclass=\"REL\"><mo minsize=\"1.2em\" maxsize=\"1.2em\">|</mo></mrow><mi>b</mi>",
         "\\B{\\C(a)\\T[,,,,4,,,,,](2,5,1){\\B{}\\V[,,,,,,012,,,,](22)}\\C(b)}"},
        {"\\big| x \\big|",
         "<mrow><mo fence=\"false\" stretchy=\"true\" minsize=\"1.2em\" maxsize=\"1.2em\">\u2223</mo><mi>x</mi><mo "
         "fence=\"false\" stretchy=\"true\" minsize=\"1.2em\" maxsize=\"1.2em\">\u2223</mo></mrow>",
         "<mrow data-mjx-texclass=\"ORD\"><mo minsize=\"1.2em\" maxsize=\"1.2em\">|</mo></mrow><mi>x</mi><mrow "
         "data-mjx-texclass=\"ORD\"><mo minsize=\"1.2em\" maxsize=\"1.2em\">|</mo></mrow>",
         "\\B{\\T(0,5,1){\\B{\\C(x)}\\V[,,,,,,012,,,,](22)\\V[,,,,,,012,,,,](22)}}"},
        {"|x|",
         "<mrow><mi mathvariant=\"normal\">\u2223</mi><mi>x</mi><mi mathvariant=\"normal\">\u2223</mi></mrow>",
         "<mo data-mjx-texclass=\"ORD\" stretchy=\"false\">|</mo><mi>x</mi><mo data-mjx-texclass=\"ORD\" "
         "stretchy=\"false\">|</mo>",
         "\\B{\\C(|)\\C(x)\\C(|)}"},
        {"\\bigg\\| x \\bigg\\|",
         "<mrow><mo fence=\"false\" stretchy=\"true\" minsize=\"2.4em\" maxsize=\"2.4em\">\u2225</mo><mi>x</mi><mo "
         "fence=\"false\" stretchy=\"true\" minsize=\"2.4em\" maxsize=\"2.4em\">\u2225</mo></mrow>",
         "<mrow data-mjx-texclass=\"ORD\"><mo minsize=\"2.047em\" maxsize=\"2.047em\" symmetric=\"true\">&#x2016;</mo>"
         "</mrow><mi>x</mi><mrow data-mjx-texclass=\"ORD\"><mo minsize=\"2.047em\" maxsize=\"2.047em\" "
         "symmetric=\"true\">&#x2016;</mo></mrow>",
         "\\B{\\T(0,5,6){\\B{\\C(x)}\\V[,,,,,,012,,,,](24)\\V[,,,,,,012,,,,](24)}}"},
        {"a\\|b", "<mrow><mi>a</mi><mi mathvariant=\"normal\">\u2225</mi><mi>b</mi></mrow>",
         "<mi>a</mi><mo data-mjx-texclass=\"ORD\">&#x2225;</mo><mi>b</mi>", "\\B{\\C(a)\\S(50)\\C(b)}"},
        {"a \\mid b", "<mrow><mi>a</mi><mo>\u2223</mo><mi>b</mi></mrow>", "<mi>a</mi><mo>&#x2223;</mo><mi>b</mi>",
         "\\B{\\C(a)\\S(289)\\C(b)}"},
        {"a\\parallel b", "<mrow><mi>a</mi><mo>\u2225</mo><mi>b</mi></mrow>", "<mi>a</mi><mo>&#x2225;</mo><mi>b</mi>",
         "\\B{\\C(a)\\S(366)\\C(b)}"},
    };
    for (const WebForms& row : rows) {
        ExpectWebFormsPasteAsTheLatex(row);
    }
    // The bar with its limits after a function's argument: the bar at its size, never the divides sign.
    const std::string evaluated = PastedContent(KatexMathML(
        "<mrow><mi>F</mi><mo stretchy=\"false\">(</mo><mi>x</mi><mo stretchy=\"false\">)</mo><msubsup><mo "
        "fence=\"false\" stretchy=\"true\" minsize=\"1.8em\" maxsize=\"1.8em\">\u2223</mo><mi>a</mi><mi>b</mi>"
        "</msubsup></mrow>",
        "F(x)\\Big|_a^b"));
    EXPECT_NE(evaluated.find("\\T(2,5,3){\\B{}\\V[,,,,,,012,,,,](22)}\\T(15){\\B{\\C(a)}\\B{\\C(b)}}}"), std::string::npos)
        << evaluated;
    EXPECT_EQ(evaluated.find("\\S(289)"), std::string::npos) << evaluated;
    // A bar KaTeX writes as a delimiter of its own ("\\bigl|") is the bar too; the relation written as an operator
    // of MathJax's relation class stays the relation.
    EXPECT_EQ(PastedContent(BareMathML("<mrow><mo fence=\"true\" stretchy=\"true\" minsize=\"1.2em\" "
                                       "maxsize=\"1.2em\">\u2223</mo><mi>x</mi><mo fence=\"true\" stretchy=\"true\" "
                                       "minsize=\"1.2em\" maxsize=\"1.2em\">\u2223</mo></mrow>")),
              "\\B{\\T(0,5,1){\\B{\\C(x)}\\V[,,,,,,012,,,,](22)\\V[,,,,,,012,,,,](22)}}");
    EXPECT_EQ(PastedContent(BareMathML("<mi>a</mi><mo data-mjx-texclass=\"REL\">\u2223</mo><mi>b</mi>")),
              "\\B{\\C(a)\\S(289)\\C(b)}");
}

// A Greek capital alone in an identifier is italic, as MathML draws every one-letter identifier (KaTeX's and
// MathJax's "\\varGamma"); "normal" keeps it upright ("\\Gamma"), and a small Greek letter keeps its face. The
// window's MathML copy of the italic and of the upright capital reads back as each, written in full and with the
// default attributes left out.
TEST(PastedMathMLWebCapitals, GreekCapitalAloneInAnIdentifierIsItalic) {
    const WebForms rows[] = {
        {"\\varGamma+\\Gamma", "<mrow><mi>\u0393</mi><mo>+</mo><mi mathvariant=\"normal\">\u0393</mi></mrow>",
         "<mi>&#x393;</mi><mo>+</mo><mi mathvariant=\"normal\">&#x393;</mi>",
         "\\B{\\S[,,,,,,,4,,](14)\\S(378)\\S(14)}"},
        {"\\varDelta x", "<mrow><mi>\u0394</mi><mi>x</mi></mrow>", "<mi>&#x394;</mi><mi>x</mi>",
         "\\B{\\S[,,,,,,,4,,](7)\\C(x)}"},
    };
    for (const WebForms& row : rows) {
        ExpectWebFormsPasteAsTheLatex(row);
    }
    // A small Greek letter in its own face, as before.
    EXPECT_EQ(PastedContent(KatexMathML("<mrow><mi>\u03B3</mi></mrow>", "\\gamma")), "\\B{\\S(197)}");
    EXPECT_EQ(PastedContent(BareMathML("<mi>&#x3B3;</mi>")), "\\B{\\S(197)}");
    // The capital as a named entity, alone in its identifier, and KaTeX's sized bar as one.
    EXPECT_EQ(PastedContent(BareMathML("<mi>&Gamma;</mi>")), "\\B{\\S[,,,,,,,4,,](14)}");
    EXPECT_EQ(PastedContent(BareMathML("<mi mathvariant=\"normal\">&Gamma;</mi>")), "\\B{\\S(14)}");
    EXPECT_EQ(PastedContent(BareMathML("<mi>a</mi><mo minsize=\"1.2em\">&mid;</mo><mi>b</mi>")),
              "\\B{\\C(a)\\T(2,5,1){\\B{}\\V[,,,,,,012,,,,](22)}\\C(b)}");
    // Italic said outright, and the capitals in the other faces.
    EXPECT_EQ(PastedContent(BareMathML("<mi mathvariant=\"italic\">\u0393</mi>")), "\\B{\\S[,,,,,,,4,,](14)}");
    EXPECT_EQ(PastedContent(BareMathML("<mi mathvariant=\"bold\">\u0393</mi>")),
              PastedContent("$\\boldsymbol{\\Gamma}$"));
    // More than one letter in an identifier is upright, a capital in an operator too.
    EXPECT_EQ(PastedContent(BareMathML("<mi>\u0393\u0394</mi>")), "\\B{\\S(14,7)}");
    EXPECT_EQ(PastedContent(BareMathML("<mo>\u0393</mo>")), "\\B{\\S(14)}");
    for (const char* latex : {"$\\varGamma+\\Gamma$", "$\\mathbf{\\Gamma}+\\boldsymbol{\\Gamma}+\\mathit{\\Omega}$"}) {
        SCOPED_TRACE(latex);
        ExpectMathMLCopiesReadBack(latex);
    }
}

// The widths and heights of ink of the window's drawing of a document, in pixels at 400 %.
struct InkSize {
    int Width = 0;
    int Height = 0;
};

InkSize DrawnInk(const testtools::ScratchFolder& scratch, const std::string& saved, const std::string& name) {
    const std::string png = (scratch.Path() / (name + ".png")).string();
    std::string error;
    EXPECT_TRUE(RenderQxfToPng(saved, 400, png, &error)) << error;
    InkBox box;
    EXPECT_TRUE(FindInkBox(png, box)) << png;
    return {box.right - box.left + 1, box.bottom - box.top + 1};
}

// MathJax's "\\enclose{circle}" round a sum is the ellipse round all of it; round one letter the circle, which is
// round all of it as well. The window draws either round the content, clear of it on every side, and the MathML
// copy reads back as the same frame.
TEST(PastedMathMLWebCircles, CircleIsDrawnRoundTheWholeContent) {
    ASSERT_TRUE(RenderLayoutAvailable());
    testtools::ScratchFolder scratch("qx_mathml_circles_");
    const struct {
        const char* Body;  // MathJax's "\\enclose{circle}{...}"
        const char* Bare;  // the same content without the enclosure
        const char* Content;
    } rows[] = {
        {"<menclose notation=\"circle\"><mi>x</mi><mo>+</mo><mi>y</mi></menclose>", "<mi>x</mi><mo>+</mo><mi>y</mi>",
         "\\B{\\T(57){\\B{\\C(x)\\S(378)\\C(y)}\\V(38,8)}}"},
        {"<menclose notation=\"circle\"><mi>a</mi><mi>b</mi><mi>c</mi><mi>d</mi></menclose>",
         "<mi>a</mi><mi>b</mi><mi>c</mi><mi>d</mi>", "\\B{\\T(57){\\B{\\C(abcd)}\\V(38,8)}}"},
        {"<menclose notation=\"circle\"><mi>x</mi></menclose>", "<mi>x</mi>", "\\B{\\T(57){\\B{\\C(x)}\\V(38,7)}}"},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Body);
        std::string circled;
        EXPECT_EQ(PastedContent(BareMathML(row.Body), &circled), row.Content);
        ExpectMathMLCopiesReadBack(BareMathML(row.Body));
        std::string bare;
        PastedContent(BareMathML(row.Bare), &bare);
        const InkSize outline = DrawnInk(scratch, circled, "circled" + std::to_string(n));
        const InkSize content = DrawnInk(scratch, bare, "bare" + std::to_string(n));
        // At 400 % a point is about 5 pixels: the outline stands at least a point clear of the ink on each side.
        EXPECT_GE(outline.Width, content.Width + 10) << outline.Width << " " << content.Width;
        EXPECT_GE(outline.Height, content.Height + 10) << outline.Height << " " << content.Height;
        ++n;
    }
    // A list of notations with the circle outermost: the ellipse round the box round the letter.
    EXPECT_EQ(PastedContent(BareMathML("<menclose notation=\"circle box\"><mi>x</mi></menclose>")),
              "\\B{\\T(57){\\B{\\T(57){\\B{\\C(x)}\\V(38,0)}}\\V(38,8)}}");
}

}  // namespace
}  // namespace QX_TEST_FILE
