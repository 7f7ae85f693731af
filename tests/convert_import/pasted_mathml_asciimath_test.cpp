// MathML and AsciiMath pasted into the window as a user pastes them: function names applied with U+2061, sizes in
// every unit MathML has, colours and sizes that leave a letter's style alone, content markup with or without its
// namespace, and compound AsciiMath bases. The window's document is checked, and what its exports make of it.
#include <gtest/gtest.h>

#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_import/asciimath_fixture.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/pasted_window_content.h"

namespace QX_TEST_FILE {
namespace {

// A document's content without the attribute blocks of its items.
std::string WithoutAttributes(const std::string& content) {
    std::string bare;
    bool block = false;
    for (const char c : content) {
        if (c == '[' && !bare.empty() && bare.back() != '\\') {
            block = true;
        } else if (block) {
            block = c != ']';
        } else {
            bare += c;
        }
    }
    return bare;
}

// The LaTeX of a kind (0 plain, 4 the clipboard's AMS kind), without the delimiters.
std::string LatexOf(const std::string& qxf, uint16_t flavour) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = flavour;
    options.Packages = flavour == 0 ? 0 : MlLatexPackageAms;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(qxf, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    MlResetConversionContext();
    const size_t first = latex.find_first_not_of("$\r\n");
    const size_t last = latex.find_last_not_of("$\r\n");
    return first == std::string::npos ? std::string() : latex.substr(first, last - first + 1);
}

// The math element's content of the MathML export, without the wrapper every export has.
std::string MathMLBody(const std::string& mathml) {
    constexpr std::string_view kOpen = "<mstyle mathsize=\"12.0pt\">";
    const size_t open = mathml.find(kOpen);
    const size_t close = mathml.rfind("</mstyle>");
    return open == std::string::npos || close == std::string::npos || close < open
               ? mathml
               : mathml.substr(open + kOpen.size(), close - open - kOpen.size());
}

// A word applied as a function (as the web's renderers write "Re z") is one upright name apart from the next
// letter: in the window, in MathML and LaTeX, and its own MathML pasted back is the same document.
TEST(PastedMathML, AppliedFunctionNamesStayOneUprightName) {
    const struct {
        const char* Pasted;
        const char* Content;
        const char* MathML;
        const char* Latex;  // the clipboard's AMS kind; "" not compared
        bool OwnMathMLReadsBack = true;
    } cases[] = {
        {"<math><mi>Re</mi><mo>&#x2061;</mo><mi>z</mi></math>", "\\B{\\C[,,,1,,,,1,,](Re)\\C(z)}",
         "<mi>Re</mi><mi mathvariant=\"italic\">z</mi>", "\\operatorname{Re}z"},
        {"<math><mi>Im</mi><mo>&#x2061;</mo><mi>z</mi></math>", "\\B{\\C[,,,1,,,,1,,](Im)\\C(z)}",
         "<mi>Im</mi><mi mathvariant=\"italic\">z</mi>", "\\operatorname{Im}z"},
        {"<math><mi>Pr</mi><mo>&#x2061;</mo><mi>z</mi></math>", "\\B{\\C[,,,1,,,,1,,](Pr)\\C(z)}",
         "<mi>Pr</mi><mi mathvariant=\"italic\">z</mi>", "\\Pr z"},
        {"<math><mi>Var</mi><mo>&#x2061;</mo><mi>X</mi></math>", "\\B{\\C[,,,1,,,,1,,](Var)\\C(X)}",
         "<mi>Var</mi><mi mathvariant=\"italic\">X</mi>", "\\operatorname{Var}X", false},
        // Where the window takes the name by itself, it is written as typed.
        {"<math><mi>Pr</mi><mo>&#x2061;</mo><mo>(</mo><mi>A</mi><mo>)</mo></math>",
         "\\B{\\C(Pr)\\C(\\()\\C(A)\\C(\\))}", "<mi>Pr</mi><mo>(</mo><mi mathvariant=\"italic\">A</mi><mo>)</mo>",
         "\\Pr(A)"},
        {"<math><mi>sin</mi><mo>&#x2061;</mo><mi>z</mi></math>", "\\B{\\C(sin)\\C(z)}",
         "<mi>sin</mi><mi mathvariant=\"italic\">z</mi>", "\\sin z"},
        // Without the function application letters are a product, and an unknown word one run.
        {"<math><mi>R</mi><mi>e</mi><mi>z</mi></math>", "\\B{\\C(Rez)}", "", ""},
        {"<math><mi>Re</mi><mi>z</mi></math>", "\\B{\\C[,,,1,,,,1,,](Re)\\C(z)}", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        std::string saved;
        EXPECT_EQ(PastedContent(c.Pasted, &saved), c.Content);
        const std::string mathml = MathMLOf(saved);
        if (*c.MathML != '\0') {
            EXPECT_EQ(MathMLBody(mathml), c.MathML);
        }
        if (*c.Latex != '\0') {
            EXPECT_EQ(LatexOf(saved, 4), c.Latex);
        }
        // The program's own MathML of it reads as the same (a name the program does not know needs the
        // function application its MathML does not write).
        if (c.OwnMathMLReadsBack) {
            EXPECT_EQ(PastedContent(mathml), c.Content);
        }
    }
}

// Sizes as MathML defines them: em and ex of the size that applies, a percentage of a script's own size inside a
// script, pixels at 96 an inch, the absolute units and the named sizes; a size or colour leaves a letter italic.
TEST(PastedMathML, SizesInEveryUnitAndLettersKeepTheirStyle) {
    const struct {
        const char* Pasted;
        const char* Content;
    } cases[] = {
        {"<mi mathsize=\"2em\">z</mi>", "\\B{\\C[,,,,,,024,4,,](z)}"},
        {"<mi mathsize=\"1.5em\">z</mi>", "\\B{\\C[,,,,,,018,4,,](z)}"},
        {"<mi mathsize=\"18px\">z</mi>", "\\B{\\C[,,,,,,13.5,4,,](z)}"},
        {"<mi mathsize=\"18pt\">z</mi>", "\\B{\\C[,,,,,,018,4,,](z)}"},
        {"<mi mathsize=\"0.25in\">z</mi>", "\\B{\\C[,,,,,,018,4,,](z)}"},
        {"<mi mathsize=\"big\">z</mi><mi mathsize=\"small\">y</mi>",
         "\\B{\\C[,,,,,,14.4,4,,](z)\\C[,,,,,,010,4,,](y)}"},
        {"<mstyle mathsize=\"20pt\"><mi mathsize=\"normal\">z</mi></mstyle>", "\\B{\\C[,,,,,,020,4,,](z)}"},
        // A percentage or an em in a script is of the script's size; an unknown value leaves the size.
        {"<msub><mi>x</mi><mi mathsize=\"140%\">n</mi></msub>", "\\B{\\C(x)\\T(16){\\B{\\C[,,,,,,8.4,4,,](n)}}}"},
        {"<msub><mi>x</mi><mi mathsize=\"1.5em\">n</mi></msub>", "\\B{\\C(x)\\T(16){\\B{\\C[,,,,,,009,4,,](n)}}}"},
        {"<msub><mi>x</mi><mi mathsize=\"2em\">n</mi></msub>", "\\B{\\C(x)\\T(16){\\B{\\C[,,,,,,012,4,,](n)}}}"},
        {"<msub><mi>x</mi><mi mathsize=\"12pt\">n</mi></msub>", "\\B{\\C(x)\\T(16){\\B{\\C[,,,,,,012,4,,](n)}}}"},
        {"<mi mathsize=\"huge\">z</mi>", "\\B{\\C(z)}"},
        // A bare number is a multiple of the size that applies, never points.
        {"<mi mathsize=\"2\">z</mi>", "\\B{\\C[,,,,,,024,4,,](z)}"},
        {"<mi fontsize=\"0.75\">z</mi>", "\\B{\\C[,,,,,,009,4,,](z)}"},
        {"<mstyle mathsize=\"1.5\"><mi>z</mi></mstyle>", "\\B{\\C[,,,,,,018,4,,](z)}"},
        {"<msub><mi>x</mi><mi mathsize=\"2\">n</mi></msub>", "\\B{\\C(x)\\T(16){\\B{\\C[,,,,,,012,4,,](n)}}}"},
        // A colour or a size changes no letter's style.
        {"<mi mathcolor=\"red\">a</mi>", "\\B{\\C[,,,,,,,4,128,](a)}"},
        {"<msub><mi mathcolor=\"red\">a</mi><mi mathcolor=\"red\">i</mi></msub>",
         "\\B{\\C[,,,,,,,4,128,](a)\\T(16){\\B{\\C[,,,,,,,4,128,](i)}}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        EXPECT_EQ(PastedContent(std::string("<math>") + c.Pasted + "</math>"), c.Content);
    }
}

// The program's own MathML of a coloured or sized a_i pastes back as the same italic letters.
TEST(PastedMathML, OwnMathMLOfColouredAndSizedLettersReadsBack) {
    for (const char* pasted : {
             "<math><mstyle mathcolor=\"blue\"><msub><mi>a</mi><mi>i</mi></msub></mstyle></math>",
             "<math><mstyle mathsize=\"18pt\"><msub><mi>a</mi><mi>i</mi></msub></mstyle></math>",
             "<math><msub><mi mathsize=\"16pt\" mathcolor=\"red\">a</mi><mi>i</mi></msub></math>",
         }) {
        SCOPED_TRACE(pasted);
        std::string saved;
        const std::string content = PastedContent(pasted, &saved);
        EXPECT_NE(content.find(",4,"), std::string::npos) << content;
        const std::string mathml = MathMLOf(saved);
        EXPECT_EQ(mathml.find("mathvariant=\"normal\""), std::string::npos) << mathml;
        EXPECT_EQ(PastedContent(mathml), content) << mathml;
    }
    // Texts under and over an arrow stand in MathML's script positions, at the script size without a size of
    // their own: the program's MathML reads back with them as they were.
    for (const char* pasted : {"B\\xrightarrow[f]{}A", "B\\xleftarrow[uv]{gh}A"}) {
        SCOPED_TRACE(pasted);
        std::string saved;
        const std::string content = PastedContent(pasted, &saved);
        const std::string mathml = MathMLOf(saved);
        EXPECT_EQ(mathml.find("mathsize=\"50%\""), std::string::npos) << mathml;
        EXPECT_EQ(PastedContent(mathml), content) << mathml;
    }
}

// An arrow over or under a base is an accent: the vector accent where the arrow keeps its size (MathJax's \\vec, and
// the program's own vector accent), the arrow over or under the base where it stretches; an arrow that carries a
// text stands in the base position; an arrow the markup calls no accent is a plain script.
TEST(PastedMathML, ArrowsOverABaseAreAccentsAndLabelledArrowsStayArrows) {
    const struct {
        const char* Pasted;
        const char* Content;
        const char* Latex;  // the clipboard's AMS kind
        bool OwnMathMLReadsBack = true;
    } cases[] = {
        // MathJax's \\vec{F}=m\\vec{a}, and its \\vec over two letters.
        {"<math><mrow><mover><mi>F</mi><mo stretchy=\"false\">&#x2192;</mo></mover></mrow><mo>=</mo><mi>m</mi>"
         "<mrow><mover><mi>a</mi><mo stretchy=\"false\">&#x2192;</mo></mover></mrow></math>",
         "\\B{\\A(2,3){\\C(F)}\\S(187)\\C(m)\\A(2,3){\\C(a)}}", "\\vec{F}=m\\vec{a}"},
        {"<math><mover><mrow><mi>A</mi><mi>B</mi></mrow><mo stretchy=\"false\">&#x2192;</mo></mover></math>",
         "\\B{\\T(49){\\B{\\C(AB)}\\A(2,3)}}", "\\vec{AB}"},
        // An operator marked as an accent, as other writers put it.
        {"<math><mover><mi>v</mi><mo accent=\"true\">&#x2192;</mo></mover></math>", "\\B{\\A(2,3){\\C(v)}}",
         "\\vec{v}"},
        // MathJax's \\overrightarrow, \\overleftarrow, \\underrightarrow and \\underset{\\to}{x}.
        {"<math><mover><mi>F</mi><mo>&#x2192;</mo></mover></math>", "\\B{\\T(44){\\B{\\C(F)}\\V(30)}}",
         "\\overrightarrow{F}"},
        {"<math><mover><mrow><mi>a</mi><mi>b</mi></mrow><mo>&#x2190;</mo></mover></math>",
         "\\B{\\T(44){\\B{\\C(ab)}\\V(29)}}", "\\overleftarrow{ab}"},
        {"<math><mover><mi>x</mi><mo>&#x2194;</mo></mover></math>", "\\B{\\T(44){\\B{\\C(x)}\\V(31)}}",
         "\\overleftrightarrow{x}"},
        {"<math><munder><mi>x</mi><mo>&#x2192;</mo></munder></math>", "\\B{\\T(43){\\B{\\C(x)}\\V(30)}}",
         "\\underrightarrow{x}"},
        {"<math><munder><mi>x</mi><mo accent=\"false\" stretchy=\"false\">&#x2192;</mo></munder></math>",
         "\\B{\\T(22){\\B{\\C(x)}\\B{\\S(", "", false},
        // Labelled arrows: MathJax's \\xrightarrow{f} and \\overset{f}{\\to}.
        {"<math><mover><mstyle scriptlevel=\"0\"><mo>&#x2192;</mo></mstyle><mpadded width=\"+0.833em\">"
         "<mi>f</mi></mpadded></mover></math>",
         "\\B{\\T(42){\\B{\\C(f)}\\V(30)}}", ""},
        {"<math><mover><mo accent=\"false\" stretchy=\"false\">&#x2192;</mo><mi>f</mi></mover></math>",
         "\\B{\\T(42){\\B{\\C(f)}\\V(30)}}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        std::string saved;
        const std::string content = WithoutAttributes(PastedContent(c.Pasted, &saved));
        EXPECT_EQ(content.substr(0, std::string(c.Content).size()), c.Content) << content;
        if (*c.Latex != '\0') {
            EXPECT_EQ(LatexOf(saved, 4), c.Latex);
        }
        // The program's own MathML of it pastes back as the same.
        if (c.OwnMathMLReadsBack) {
            EXPECT_EQ(WithoutAttributes(PastedContent(MathMLOf(saved))), content) << MathMLOf(saved);
        }
    }
    // The program's own vector accents, as copied: the arrow keeps its size, and pastes back as the accent.
    std::string saved;
    const std::string content = WithoutAttributes(PastedContent("\\vec{F}=m\\vec{a}+\\vec{AB}", &saved));
    const std::string mathml = MathMLOf(saved);
    EXPECT_NE(mathml.find("<mover><mi mathvariant=\"italic\">F</mi><mo accent=\"true\" stretchy=\"false\">"),
              std::string::npos)
        << mathml;
    EXPECT_EQ(WithoutAttributes(PastedContent(mathml)), content) << mathml;
    EXPECT_EQ(LatexOf(saved, 4), "\\vec{F}=m\\vec{a}+\\vec{AB}");
}

// Content markup is MathML with or without its namespace; a wiki's math element of LaTeX stays LaTeX.
TEST(PastedMathML, ContentMarkupWithOrWithoutTheNamespace) {
    ExpectPastes({
        {"<math><apply><power/><ci>x</ci><cn>2</cn></apply></math>", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
        {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><apply><power/><ci>x</ci><cn>2</cn></apply></math>",
         "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
        {"<math>\n  <apply>\n    <plus/>\n    <ci>a</ci>\n    <ci>b</ci>\n  </apply>\n</math>",
         "\\B{\\C(a)\\S(378)\\C(b)}"},
        {"<math><pi/></math>", "\\B{\\S[,,,,,,,1,,](376)}"},
        {"<math><semantics><apply><times/><cn>2</cn><ci>y</ci></apply></semantics></math>", "\\B{\\C(2)\\C(y)}"},
        {"<math><mi>x</mi></math>", "\\B{\\C(x)}"},
        // A wiki's math element holds LaTeX, less-than signs and all.
        {"<math>x^2</math>", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
        {"<math>a<b</math>", "\\B{\\C(a)\\C(<)\\C(b)}"},
    });
}

// A compound AsciiMath base keeps every token at every target: the scripts stand after the whole base, whatever
// sign opens it; a lone sign takes them as its limits.
TEST(PastedAsciiMath, CompoundBasesKeepEveryToken) {
    const struct {
        const char* Pasted;
        const char* Content;
    } cases[] = {
        {"{:sum x:}_i", "\\B{\\T(35,0){\\B{\\C(x)}\\L(450,1)}\\T(16){\\B{\\C(i)}}}"},
        {"{:sum x:}_i^n", "\\B{\\T(35,0){\\B{\\C(x)}\\L(450,1)}\\T(15){\\B{\\C(i)}\\B{\\C(n)}}}"},
        {"{:int x:}_0^1", "\\B{\\T(30,0){\\B{\\C(x)}\\I(0,1)}\\T(15){\\B{\\C(0)}\\B{\\C(1)}}}"},
        {"{:sum:}_i x", "\\B{\\T(36,0){\\B{\\C(x)}\\B{\\C(i)}\\L(450,1)}}"},
        {"sum_i x", "\\B{\\T(36,0){\\B{\\C(x)}\\B{\\C(i)}\\L(450,1)}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        std::string saved;
        EXPECT_EQ(PastedContent(c.Pasted, &saved), c.Content);
        // The AsciiMath copy keeps the x too.
        const std::string copy = AsciiMathOf(saved);
        EXPECT_NE(copy.find('x'), std::string::npos) << copy;
    }
    // Every target version keeps the x of the base.
    for (const uint16_t version : {300, 440, 509, 510, 600, 842}) {
        SCOPED_TRACE(version);
        MlConvertOptions options = AsciiMathOptions(version);
        for (const char* text : {"{:sum x:}_i", "{:int x dx:}_0^1", "{:prod x y:}^n"}) {
            std::string qxf;
            ASSERT_TRUE(MlConvertAsciiMathToQxf(text, qxf, options)) << text;
            EXPECT_NE(LatexContentOf(qxf).find("\\C(x"), std::string::npos) << text << ": " << qxf;
        }
    }
}

}  // namespace

// A font prefix on quoted text is one text in the prefix's style, as MathJax reads it: its apostrophe, quotation
// marks and dashes are characters of the text in that style, never signs of their own, the same as the LaTeX
// reader makes of the same text in \textbf or \mathcal.
TEST(PastedAsciiMath, FontPrefixOnQuotedTextIsOneTextInThatStyle) {
    const struct {
        const char* Pasted;
        const char* Content;
        const char* Latex;  // the same text as LaTeX; "" none
    } cases[] = {
        {"bb\"don\xE2\x80\x99t\"", "\\B{\\C[,,,,,,,2,,](don)\\u[,,,,,,,2,,](8217)\\C[,,,,,,,2,,](t)}",
         "\\textbf{don\xE2\x80\x99t}"},
        {"bb\"a \xE2\x80\x9C" "b\xE2\x80\x9D\"",
         "\\B{\\C[,,,,,,,2,,](a)\\C[,,,,,,,2,,]( )\\u[,,,,,,,2,,](8220)\\C[,,,,,,,2,,](b)\\u[,,,,,,,2,,](8221)}", ""},
        {"cc\"don\xE2\x80\x99t\"", "\\B{\\C[,,,34,,,,1,,](don)\\u[,,,34,,,,1,,](8217)\\C[,,,34,,,,1,,](t)}", ""},
        {"bb\"dont\"", "\\B{\\C[,,,,,,,2,,](dont)}", "\\textbf{dont}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const std::string content = PastedContent(c.Pasted);
        EXPECT_EQ(content, c.Content);
        // No sign of its own in the text: no symbol element, no size of a sign's own.
        EXPECT_EQ(content.find("\\S"), std::string::npos);
        if (*c.Latex != '\0') {
            EXPECT_EQ(PastedContent(c.Latex), content);
        }
    }
}

// A bracket with a size of its own (mathsize or fontsize on its "mo", as converters write a fixed-size fence)
// keeps it on the fence it opens or closes; a bracket without one takes the size of its place.
TEST(PastedMathML, SizedBracketsKeepTheirSizeOnTheFence) {
    const struct {
        const char* Pasted;
        const char* Content;
    } cases[] = {
        {"<mrow><mo mathsize=\"1.5em\" fence=\"true\" stretchy=\"false\">(</mo><mi>x</mi>"
         "<mo mathsize=\"1.5em\" fence=\"true\" stretchy=\"false\">)</mo></mrow>",
         "\\B{\\T(0,3){\\B{\\C(x)}\\V[,,,,,,018,,,,](3)\\V[,,,,,,018,,,,](4)}}"},
        {"<mrow><mo mathsize=\"2em\" stretchy=\"false\">[</mo><mi>x</mi><mo>]</mo></mrow>",
         "\\B{\\T(0,3){\\B{\\C(x)}\\V[,,,,,,024,,,,](5)\\V[,,,,,,024,,,,](6)}}"},
        {"<mrow><mo>(</mo><mi>x</mi><mo fontsize=\"20pt\">)</mo></mrow>",
         "\\B{\\T(0,3){\\B{\\C(x)}\\V[,,,,,,020,,,,](3)\\V[,,,,,,020,,,,](4)}}"},
        // Unsized brackets, and a size of the document's own base, leave the fence to its place.
        {"<mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>", "\\B{\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}"},
        {"<mrow><mo mathsize=\"12pt\">(</mo><mi>x</mi><mo>)</mo></mrow>", "\\B{\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        EXPECT_EQ(PastedContent(std::string("<math>") + c.Pasted + "</math>"), c.Content);
    }
}
}  // namespace QX_TEST_FILE
