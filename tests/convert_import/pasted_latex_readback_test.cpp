// LaTeX pasted into the window reads as it is set, and what the window writes reads back as what it holds: a
// script written after a subscript ({x}_{i}{}^{2}) stays on its item, the function names that begin with a capital
// stay upright names apart from the next letter, the bold dollar of plain LaTeX comes back bold, and display style
// changes the large operators alone. Each case goes through the window's Paste command, the saved document opened
// again, and the exports of what the window holds (every LaTeX kind pasted back, MathML, the TeX dialect; pandoc
// for the scripts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/latex_copies_fixture.h"
#include "support/run_tool.h"
#include "support/window_paste.h"
#include "texdialect/tex_writer.h"

namespace QX_TEST_FILE {
namespace {

struct Window {
    std::string Saved;    // the document the window saves
    std::string Content;  // its content block
    std::string Tex;      // the window's TeX-dialect export
};

// `text` pasted as a user pastes it; the saved document opens again as the same.
Window Paste(const std::string& text) {
    Window out;
    const testtools::WindowDocument window =
        testtools::PasteInWindow(text, [&](ceqn_editor& engine) { tex_export(out.Tex, &engine); });
    MlResetConversionContext();
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    out.Saved = window.Saved;
    out.Content = LatexContentTrimmed(window.Saved);
    return out;
}

using Kind = LatexKind;
constexpr const auto& kKinds = kLatexKinds;

// The kind's text without the line ends around it.
std::string Latex(const std::string& qxf, const Kind& kind) {
    const std::string latex = LatexExportedAs(qxf, kind.Flavour, kind.Packages);
    const size_t first = latex.find_first_not_of("\r\n");
    const size_t last = latex.find_last_not_of("\r\n");
    return first == std::string::npos ? std::string() : latex.substr(first, last - first + 1);
}

// Every LaTeX kind of the window's document pasted back into the window holds the same content.
void ExpectLatexReadsBack(const Window& window) {
    for (const Kind& kind : kKinds) {
        const std::string latex = Latex(window.Saved, kind);
        SCOPED_TRACE(std::string(kind.Name) + ": " + latex);
        EXPECT_EQ(Paste(latex).Content, window.Content);
    }
}

// A script written after a subscript or superscript, as the LaTeX writers write a script on a scripted item
// ({x}_{i+1}{}^{2}), is a script of that item: the window holds the two scripts one after the other, as it held
// them before it wrote them, and the script never moves before what follows.
TEST(PastedLatexReadBack, AScriptAfterAScriptStaysOnItsItem) {
    const struct {
        const char* Pasted;
        const char* Content;
    } cases[] = {
        {"{x_{i+1}}^2+1", "\\B{\\C(x)\\T(16){\\B{\\C(i)\\S(378)\\C(1)}}\\T(17){\\B{\\C(2)}}\\S(378)\\C(1)}"},
        {"{x}_{i+1}{}^{2}+1", "\\B{\\C(x)\\T(16){\\B{\\C(i)\\S(378)\\C(1)}}\\T(17){\\B{\\C(2)}}\\S(378)\\C(1)}"},
        {"{w_i}^{T} I", "\\B{\\C(w)\\T(16){\\B{\\C(i)}}\\T(17){\\B{\\C(T)}}\\C(I)}"},
        {"{w}_{i}{}^{T}I", "\\B{\\C(w)\\T(16){\\B{\\C(i)}}\\T(17){\\B{\\C(T)}}\\C(I)}"},
        {"4({x_{i+1}}^2+2x_i+1^2)",
         "\\B{\\C(4)\\C(\\()\\C(x)\\T(16){\\B{\\C(i)\\S(378)\\C(1)}}\\T(17){\\B{\\C(2)}}\\S(378)\\C(2)\\C(x)"
         "\\T(16){\\B{\\C(i)}}\\S(378)\\C(1)\\T(17){\\B{\\C(2)}}\\C(\\))}"},
        {"\\boldsymbol{w_i}^{\\mathrm{T}}\\boldsymbol{I}",
         "\\B{\\C[,,,,,,,6,,](w)\\T(16){\\B{\\C[,,,,,,,6,,](i)}}\\T(17){\\B{\\C[,,,,,0,,1,,](T)}}"
         "\\C[,,,,,,,6,,](I)}"},
        // In the middle of a formula, either script first, and a whole number as the item.
        {"$a=x_n{}^2y+1$", "\\B{\\C(a)\\S(187)\\C(x)\\T(16){\\B{\\C(n)}}\\T(17){\\B{\\C(2)}}\\C(y)\\S(378)\\C(1)}"},
        {"$a+x^2{}_n b$", "\\B{\\C(a)\\S(378)\\C(x)\\T(17){\\B{\\C(2)}}\\T(16){\\B{\\C(n)}}\\C(b)}"},
        {"$f'{}^{2}+1$", "\\B{\\A(1,5){\\C(f)}\\T(17){\\B{\\C(2)}}\\S(378)\\C(1)}"},
        {"$10_2{}^{k}+1$", "\\B{\\C(10)\\T(16){\\B{\\C(2)}}\\T(17){\\B{\\C(k)}}\\S(378)\\C(1)}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const Window window = Paste(c.Pasted);
        EXPECT_EQ(window.Content, c.Content);
        EXPECT_EQ(MathMLExported(window.Saved).find("mprescripts"), std::string::npos);
        ExpectLatexReadsBack(window);
    }
}

// Scripts before a base stay there: at the start, after an operator or a relation, and after a scripted item
// when a blank or a space stands between.
TEST(PastedLatexReadBack, LeftScriptsStayBeforeTheirBase) {
    const struct {
        const char* Pasted;
        const char* Content;
    } cases[] = {
        {"{}^{14}_{6}C", "\\B{\\T(18){\\B{\\C(6)}\\B{\\C(14)}}\\C(C)}"},
        {"a+{}^{14}_{6}C", "\\B{\\C(a)\\S(378)\\T(18){\\B{\\C(6)}\\B{\\C(14)}}\\C(C)}"},
        {"$x={}_2F_1$", "\\B{\\C(x)\\S(187)\\T(19){\\B{\\C(2)}}\\C(F)\\T(16){\\B{\\C(1)}}}"},
        {"x_i {}^{14}C", "\\B{\\C(x)\\T(16){\\B{\\C(i)}}\\T(20){\\B{\\C(14)}}\\C(C)}"},
        {"x_i\\,{}^{14}C", "\\B{\\C(x)\\T(16){\\B{\\C(i)}}\\SP(9)\\T(20){\\B{\\C(14)}}\\C(C)}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const Window window = Paste(c.Pasted);
        EXPECT_EQ(window.Content, c.Content);
        EXPECT_NE(MathMLExported(window.Saved).find("mprescripts"), std::string::npos);
    }
    // Every LaTeX kind reads back as it was, also after a scripted item (the export keeps a blank there).
    for (const char* pasted : {"{}^{14}_{6}C", "a+{}^{14}_{6}C", "$x={}_2F_1$", "x_i {}^{14}C", "x_i\\,{}^{14}C"}) {
        SCOPED_TRACE(pasted);
        ExpectLatexReadsBack(Paste(pasted));
    }
}

// pandoc reads the window's LaTeX with the script after the subscript as a script of its own right after the
// subscripted item, never before what follows.
TEST(PastedLatexReadBack, PandocReadsTheScriptAfterTheSubscriptedItem) {
    const testtools::ScratchFolder scratch{"qx_latex_readback_"};
    const struct {
        const char* Pasted;
        const char* Script;  // the script pandoc must read right after the subscripted item
    } cases[] = {
        {"{x_{i+1}}^2+1", "<msup><mrow></mrow><mn>2</mn></msup><mo>+</mo>"},
        {"{w_i}^{T} I", "<msup><mrow></mrow><mi>T</mi></msup><mi>I</mi>"},
        {"4({x_{i+1}}^2+2x_i+1^2)", "<msup><mrow></mrow><mn>2</mn></msup><mo>+</mo><mn>2</mn>"},
        {"\\boldsymbol{w_i}^{\\mathrm{T}}\\boldsymbol{I}",
         "<msup><mrow></mrow><mstyle mathvariant=\"normal\"><mi>T</mi></mstyle></msup><mstyle mathvariant=\"bold\">"},
    };
    for (const auto& c : cases) {
        const Window window = Paste(c.Pasted);
        for (const Kind& kind : kKinds) {
            const std::string latex = Latex(window.Saved, kind);
            if (latex.find("\\mbox{\\boldmath") != std::string::npos) {
                continue;  // pandoc's math reader knows no \boldmath
            }
            SCOPED_TRACE(std::string(c.Pasted) + " as " + kind.Name + ": " + latex);
            const std::string math = latex.front() == '$' ? latex : "$" + latex + "$";
            const testtools::ToolResult read =
                scratch.Run({"pandoc", "-f", "latex", "-t", "html", "--mathml", scratch.Write("f.tex", math)});
            ASSERT_EQ(read.Exit, 0) << read.Output;
            const std::string mathml = read.Output.substr(0, read.Output.find("<annotation"));
            EXPECT_NE(mathml.find("</msub>" + std::string(c.Script)), std::string::npos) << mathml;
            EXPECT_EQ(mathml.find("mprescripts"), std::string::npos) << mathml;
        }
    }
}

// The AsciiMath export without the blanks around it.
std::string AsciiMath(const std::string& qxf) {
    MlAsciiMathOptions options;
    options.CompactFormat = 1;
    std::string out;
    EXPECT_TRUE(MlConvertQxfToAsciiMath(qxf, out, options));
    MlResetConversionContext();
    const size_t first = out.find_first_not_of(' ');
    const size_t last = out.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

// \Pr and the names \operatorname gives that begin with a capital, and such a name applied as a function in MathML,
// are one upright name apart from the letter after them, in the window and in every export, as \ker and \arg are;
// before anything but a small letter the name is written as typed, and the window finds it by itself.
TEST(PastedLatexReadBack, CapitalFunctionNamesStayNamesBeforeALetter) {
    const struct {
        const char* Pasted;
        const char* Content;
        const char* MathML;         // in the MathML export
        const char* Latex;          // AMS-LaTeX; "" not compared
        const char* AsciiMath = "";  // "" not compared
    } cases[] = {
        {"\\Pr z", "\\B{\\C[,,,1,,,,1,,](Pr)\\C(z)}", "<mi>Pr</mi><mi mathvariant=\"italic\">z</mi>", "\\Pr z",
         "\"Pr\" z"},
        {"\\operatorname{Pr} z", "\\B{\\C[,,,1,,,,1,,](Pr)\\C(z)}", "<mi>Pr</mi><mi mathvariant=\"italic\">z</mi>",
         "\\Pr z"},
        {"\\operatorname{Im} z", "\\B{\\C[,,,1,,,,1,,](Im)\\C(z)}", "<mi>Im</mi><mi mathvariant=\"italic\">z</mi>",
         "\\operatorname{Im}z", "\"Im\" z"},
        {"a\\Pr xy", "\\B{\\C(a)\\C[,,,1,,,,1,,](Pr)\\C(xy)}", "<mi>Pr</mi><mi mathvariant=\"italic\">x</mi>",
         "a\\Pr xy", "a \"Pr\" xy"},
        // Our own plain form of the name.
        {"\\mathop{\\mathrm{Im}}\\nolimits z", "\\B{\\C[,,,1,,,,1,,](Im)\\C(z)}",
         "<mi>Im</mi><mi mathvariant=\"italic\">z</mi>", "\\operatorname{Im}z"},
        {"\\mathop{\\rm Pr}\\nolimits z", "\\B{\\C[,,,1,,,,1,,](Pr)\\C(z)}",
         "<mi>Pr</mi><mi mathvariant=\"italic\">z</mi>", "\\Pr z"},
        // As the web's renderers write a name applied to a letter.
        {"<math><mi>Im</mi><mo>&#x2061;</mo><mi>z</mi></math>", "\\B{\\C[,,,1,,,,1,,](Im)\\C(z)}",
         "<mi>Im</mi><mi mathvariant=\"italic\">z</mi>", "\\operatorname{Im}z", "\"Im\" z"},
        {"<math><mi>Pr</mi><mo>&#x2061;</mo><mi>z</mi></math>", "\\B{\\C[,,,1,,,,1,,](Pr)\\C(z)}",
         "<mi>Pr</mi><mi mathvariant=\"italic\">z</mi>", "\\Pr z", "\"Pr\" z"},
        {"<math><mi>Re</mi><mo>&#x2061;</mo><mi>z</mi></math>", "\\B{\\C[,,,1,,,,1,,](Re)\\C(z)}",
         "<mi>Re</mi><mi mathvariant=\"italic\">z</mi>", "", "\"Re\" z"},
        {"\\Pr_{x} z", "\\B{\\C(Pr)\\T(16){\\B{\\C(x)}}\\C(z)}", "<msub><mi>Pr</mi>", ""},
        // Where the window finds the name itself: before a bracket, a capital, and \ker, \arg.
        {"\\Pr(A)", "\\B{\\C(Pr)\\C(\\()\\C(A)\\C(\\))}", "<mi>Pr</mi><mo>(</mo>", "\\Pr(A)"},
        {"\\Pr X", "\\B{\\C(Pr)\\C(X)}", "<mi>Pr</mi><mi mathvariant=\"italic\">X</mi>", "\\Pr X", "\"Pr\" X"},
        {"\\ker z", "\\B{\\C(ker)\\C(z)}", "<mi>ker</mi><mi mathvariant=\"italic\">z</mi>", "\\ker z", "\"ker\" z"},
        {"\\arg z", "\\B{\\C(arg)\\C(z)}", "<mi>arg</mi><mi mathvariant=\"italic\">z</mi>", "\\arg z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const Window window = Paste(c.Pasted);
        EXPECT_EQ(window.Content, c.Content);
        const std::string mathml = MathMLExported(window.Saved);
        EXPECT_NE(mathml.find(c.MathML), std::string::npos) << mathml;
        if (*c.Latex != '\0') {
            EXPECT_EQ(Latex(window.Saved, kKinds[1]), "$\n" + std::string(c.Latex) + "\n$");
            ExpectLatexReadsBack(window);
        }
        // The TeX dialect writes the name upright, apart from the letters. (Its displayed formula sets the
        // scripts of \Pr under it, as TeX does.)
        if (window.Content.find("\\T(") == std::string::npos) {
            EXPECT_EQ(Paste(window.Tex).Content, window.Content) << window.Tex;
        }
        // AsciiMath has none of these names: one the letter after it would join is a quoted word, which reads
        // back upright and apart (the window's own names as the names).
        if (*c.AsciiMath != '\0') {
            const std::string asciiMath = AsciiMath(window.Saved);
            EXPECT_EQ(asciiMath, c.AsciiMath);
            const size_t quote = asciiMath.find('"');
            const std::string name = asciiMath.substr(quote + 1, asciiMath.find('"', quote + 1) - quote - 1);
            const std::string back = Paste(asciiMath).Content;
            EXPECT_TRUE(back == window.Content || back.find("[,,,7,,,,,,](" + name + ")\\C(") != std::string::npos)
                << asciiMath << " -> " << back;
        }
    }
}

// The bold dollar of plain LaTeX (\mbox{\boldmath $\$$}) reads back as the bold dollar: an escaped dollar does not
// end the maths inside text, and \boldmath makes that maths bold as \boldsymbol does. Maths in text without it
// stays as maths is.
TEST(PastedLatexReadBack, MathsUnderBoldmathInTextIsBold) {
    const struct {
        const char* Pasted;
        const char* Content;
    } cases[] = {
        {"\\mbox{\\boldmath $\\$$}", "\\B{\\S[,,,,,,,2,,](583)}"},
        {"\\boldsymbol{\\$}", "\\B{\\S[,,,,,,,2,,](583)}"},
        {"\\mbox{\\boldmath $\\$$}", "\\B{\\S[,,,,,,,2,,](583)}"},
        {"\\mbox{\\boldmath $\\beta$}", "\\B{\\S[,,,,,,,6,,](81)}"},
        {"\\mbox{\\boldmath $x2$}", "\\B{\\C[,,,,,,,6,,](x)\\C[,,,,,,,2,,](2)}"},
        {"a\\mbox{ and $\\$5$}", "\\B{\\C(a)\\SP(12)\\C[,,,7,,,,,,](and)\\SP(12)\\S(583)\\C(5)}"},
        {"\\mbox{$\\{x\\}$}", "\\B{\\C(\\{)\\C(x)\\C(\\})}"},
        {"\\mbox{$x$}", "\\B{\\C(x)}"},
        {"\\textbf{$x$}", "\\B{\\C(x)}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        EXPECT_EQ(Paste(c.Pasted).Content, c.Content);
    }
    // The window's bold dollar, written in every LaTeX kind, reads back bold.
    const Window dollar = Paste("\\boldsymbol{\\$}");
    EXPECT_EQ(Latex(dollar.Saved, kKinds[0]),
              "$\n\\mathchoice{\\mbox{\\boldmath$\\displaystyle\\$$}}{\\mbox{\\boldmath$\\textstyle\\$$}}"
              "{\\mbox{\\boldmath$\\scriptstyle\\$$}}{\\mbox{\\boldmath$\\scriptscriptstyle\\$$}}\n$");
    ExpectLatexReadsBack(dollar);
}

// \displaystyle sets the large operators larger with their limits under and over them; the letters, their
// scripts and their sizes are those of text style: the same as the displayed formula (\[...\]) holds, in the
// window and in every export.
TEST(PastedLatexReadBack, DisplayStyleChangesTheLargeOperatorsAlone) {
    const struct {
        const char* Pasted;
        const char* Same;  // pasted, the same content
    } cases[] = {
        {"$\\displaystyle\\prod_{i} a_i$", "\\[\\prod_{i} a_i\\]"},
        {"\\displaystyle x_i", "x_i"},
        {"$\\displaystyle x_i$", "x_i"},
        {"${\\displaystyle\\sum_{k=1}^{n} k^2}+1$", "\\[{\\sum_{k=1}^{n} k^2}+1\\]"},
        {"a\\displaystyle{b_1}", "ab_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const Window window = Paste(c.Pasted);
        EXPECT_EQ(window.Content, Paste(c.Same).Content);
        EXPECT_EQ(window.Content.find("14.4"), std::string::npos) << window.Content;
        const std::string mathml = MathMLExported(window.Saved);
        EXPECT_EQ(mathml.find("mathsize=\"14"), std::string::npos) << mathml;
        for (const Kind& kind : kKinds) {
            EXPECT_EQ(Latex(window.Saved, kind).find("large"), std::string::npos) << kind.Name;
        }
        EXPECT_EQ(window.Tex.find("14.4"), std::string::npos) << window.Tex;
    }
    // The operator still takes its limits under and over it.
    EXPECT_EQ(Paste("$\\displaystyle\\prod_{i} a_i$").Content, "\\B{\\T(38,0){\\B{\\C(a)\\T(16){\\B{\\C(i)}}}\\B{\\C(i)}\\L(389,1)}}");
    EXPECT_EQ(Paste("$\\prod_{i} a_i$").Content.find("\\T(38,"), std::string::npos);
}

}  // namespace

namespace {

// latexsym's and amssymb's \Diamond is the white diamond ◇, not the diamond operator ⋄ of \diamond: each reads as
// its own sign, which every LaTeX kind writes back by its name and reads back as itself.
TEST(PastedLatexReadBack, DiamondAndDiamondOperatorStayApart) {
    const Window white = Paste("\\Diamond x");
    const Window operatorSign = Paste("\\diamond x");
    EXPECT_EQ(white.Content, "\\B{\\S(591)\\C(x)}");
    EXPECT_EQ(operatorSign.Content, "\\B{\\S(8)\\C(x)}");
    ExpectLatexReadsBack(white);
    ExpectLatexReadsBack(operatorSign);
}

}  // namespace

namespace {

// The MediaWiki copy writes an operator's limits under and over it with amsmath's stacking commands
// (\underset{k=1}{\overset{n}{\sum}}{{k}^{2}}). Pasted back, an integral or big operator under such limits is the
// operator with its limits and its body, as the LaTeX paste of the displayed formula holds it; every LaTeX kind of
// it reads back the same.
TEST(PastedLatexReadBack, LimitsStackedOnAnOperatorAreItsLimits) {
    const struct {
        const char* Displayed;  // pasted as LaTeX
        const char* Template;   // the operator the window holds
        const char* MediaWiki;  // the MediaWiki copy
    } cases[] = {
        {"\\[\\sum_{k=1}^{n}k^2\\]", "\\T(39", "\\underset{k=1}{\\overset{n}{\\sum}}{{k}^{2}}"},
        {"\\[\\prod_{i=1}^{n}a_i\\]", "\\T(39", "\\underset{i=1}{\\overset{n}{\\prod}}{{a}_{i}}"},
        {"\\[\\bigcup_{i\\in I}A_i\\]", "\\T(38", "\\underset{i\\in I}{\\bigcup}{{A}_{i}}"},
        {"\\[\\int\\limits_0^1 f\\,dx\\]", "\\T(34", "\\underset{0}{\\overset{1}{\\int}}{f}\\,dx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Displayed);
        const Window window = Paste(c.Displayed);
        EXPECT_NE(window.Content.find(c.Template), std::string::npos) << window.Content;
        const std::string mediaWiki = Latex(window.Saved, kKinds[2]);
        EXPECT_EQ(mediaWiki, std::string("<math>\n") + c.MediaWiki + "\n</math>");
        EXPECT_EQ(Paste(c.MediaWiki).Content, window.Content);
        ExpectLatexReadsBack(window);
    }
    // Written by hand, in either order of the two commands, with a blank or braces around the operator.
    const std::string sum = Paste("\\[\\sum_{k=1}^{n}k^2\\]").Content;
    EXPECT_EQ(Paste("\\overset{n}{\\underset{k=1}{\\sum}}k^2").Content, sum);
    EXPECT_EQ(Paste("\\underset{k=1}{\\overset{n}{ {\\sum} }} {k^2}").Content, sum);
    EXPECT_EQ(Paste("\\underset{k=1}{\\sum}k").Content, Paste("\\[\\sum_{k=1}k\\]").Content);
    // Over any other base, and with no limit under the operator, the commands set scripts, and what follows stays
    // after them.
    for (const char* other : {"\\underset{i}{\\overset{n}{x}}y", "\\overset{n}{\\sum}y", "\\underset{i}{\\lim}y",
                              "\\underset{i}{\\overset{n}{\\sum x}}y"}) {
        const std::string stacked = Paste(other).Content;
        EXPECT_TRUE(stacked.starts_with("\\B{\\T(2")) << stacked;
        EXPECT_TRUE(stacked.ends_with("}\\C(y)}")) << stacked;
    }
}

// A font switch acts on the rest of its group and on the groups in it, as TeX sets it: {\rm {\bf E}}[X] and
// \rm{\bf E} are a bold E, not the switch's name as characters.
TEST(PastedLatexReadBack, FontSwitchesActOnTheGroupsInThem) {
    const struct {
        const char* Pasted;
        const char* Same;  // pasted, the same content
    } cases[] = {
        {"{\\rm {\\bf E}}[X]", "{\\bf E}[X]"},
        {"\\rm{\\bf E}", "{\\bf E}"},
        {"{\\bf { \\rm d}}x", "{\\rm d}x"},
        {"\\it{\\bf{\\rm x}}", "{\\rm x}"},
        {"{\\rm {\\bf E} F}", "{\\bf E}{\\rm F}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const Window window = Paste(c.Pasted);
        EXPECT_EQ(window.Content, Paste(c.Same).Content);
        EXPECT_EQ(window.Content.find("bf"), std::string::npos) << window.Content;
        ExpectLatexReadsBack(window);
    }
}

}  // namespace

namespace {

// An inverted exclamation mark is that character, in LaTeX's text and in AsciiMath's quotes alike, as the
// window's Text style holds it. A Text-style ¡ opened from a document is copied as text that pdflatex prints as
// ¡ (no other glyph, no missing character), and the copy pastes back as the same document.
TEST(PastedLatexReadBack, InvertedExclamationMarkStaysItself) {
    const std::string typed = LatexContentTrimmed(testtools::OpenInWindow(QxfWithContent(
        "\\B{\\C[,,,7,,,,,,](\xA1No!)}")).Saved);
    for (const char* pasted : {"\\text{\xC2\xA1No!}", "\"\xC2\xA1No!\"", "$\\text{\xC2\xA1No!}$"}) {
        SCOPED_TRACE(pasted);
        EXPECT_EQ(Paste(pasted).Content, typed);
        EXPECT_EQ(typed.find('*'), std::string::npos) << typed;
    }

    testtools::ScratchFolder scratch("qx_inverted_mark_");
    for (const char* tool : {"pdflatex", "pdftotext"}) {
        if (!testtools::RunTool({tool, "-v"}, (scratch.Path() / "probe.out").string()).Started) {
            QX_SKIP_WITHOUT_TOOL(std::string(tool) + " is not installed");
        }
    }
    const std::string saved = testtools::OpenInWindow(QxfWithContent("\\B{\\C[,,,7,,,,,,](a\xA1" "b)}")).Saved;
    const std::string content = LatexContentTrimmed(saved);
    EXPECT_EQ(Paste("\\text{a\xC2\xA1" "b}").Content, content);
    EXPECT_EQ(content.find('*'), std::string::npos) << content;
    for (const uint16_t flavour : {uint16_t{0}, uint16_t{1}}) {
        SCOPED_TRACE(flavour);
        MlLatexOptions options;
        options.CompactFormat = 1;
        options.Flavour = flavour;
        options.DocumentClass = 1;
        std::string document;
        ASSERT_TRUE(MlConvertQxfToLatex(saved, document, options, "", "", ""));
        MlResetConversionContext();
        SCOPED_TRACE(document);
        EXPECT_NE(document.find(flavour == 0 ? "\\mbox{a\xC2\xA1" "b}" : "\\text{a\xC2\xA1" "b}"),
                  std::string::npos);
        const std::string name = "mark" + std::to_string(flavour);
        const LatexPrint printed = PrintLatex(scratch, name, document);
        EXPECT_EQ(printed.Faults, "");
        const testtools::ToolResult& text = printed.Text;
        EXPECT_EQ(text.Exit, 0) << text.Output;
        EXPECT_NE(text.Output.find("a\xC2\xA1" "b"), std::string::npos) << text.Output;
        EXPECT_EQ(Paste(document).Content, content);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
