// LaTeX pasted into the window with \not before what has no negated sign, and with \mathchoice. A negated letter,
// digit or one-character group keeps its slash as the combining long solidus after the character; a negated group,
// word or operator name is struck through by the up-diagonal stroke, with a note that it is the nearest form; no
// negation vanishes. \mathchoice takes the branch of the style where it stands: display in displayed maths, text
// inline, script in a script, scriptscript in a script's script, as the style commands and fractions change it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/tree/ml_error.h"
#include "convert_import/latex_copies_fixture.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/pasted_window_content.h"
#include "convert_import/tex_dialect_fixture.h"
#include "support/ink_compare.h"
#include "support/render_png.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

// The warnings the reader records for a text.
std::string ReadWarnings(const std::string& latex) {
    LatexQxf(latex);
    const std::string text = CMlWarning::Instance().GetText();
    MlResetConversionContext();
    return text;
}

// "\\not" before a character, a group or a word: the character with the combining long solidus (U+0338), or the
// up-diagonal stroke of the strike-through template around the group; scripts stay on what they stood on.
TEST(PastedLatexNegations, NothingNegatedVanishes) {
    ExpectPastes({
        {"x \\not R y", "\\B{\\C(xR)\\u(824)\\C(y)}"},
        {"\\not{R}", "\\B{\\C(R)\\u(824)}"},
        {"\\not { R }", "\\B{\\C(R)\\u(824)}"},
        {"a\\not 5", "\\B{\\C(a)\\C(5)\\u(824)}"},
        {"\\not\\mathrm{R}", "\\B{\\T(56){\\B{\\C[,,,,,0,,1,,](R)}\\V(21)}}"},
        {"\\not{abc}", "\\B{\\T(56){\\B{\\C(abc)}\\V(21)}}"},
        {"\\not\\operatorname{R}", "\\B{\\T(56){\\B{\\C[,,,,,0,,1,,](R)}\\V(21)}}"},
        {"\\not{ab}^2", "\\B{\\T(56){\\B{\\C(ab)\\T(17){\\B{\\C(2)}}}\\V(21)}}"},
        {"x \\not R_1 y", "\\B{\\C(xR)\\u(824)\\T(16){\\B{\\C(1)}}\\C(y)}"},
        // The negated signs and the struck symbols stay as they were.
        {"a \\not= b", "\\B{\\C(a)\\S(304)\\C(b)}"},
        {"a \\not\\in B", "\\B{\\C(a)\\S(603)\\C(B)}"},
    });
    // A letter is negated by its own mark, as the character pasted with the mark is; the stroke is the nearest form,
    // and the note says so.
    EXPECT_EQ(PastedContent("\\not R"), PastedContent("R\xCC\xB8"));
    EXPECT_EQ(ReadWarnings("\\not R").find("nearest form"), std::string::npos);
    for (const char* struck : {"\\not{abc}", "\\not\\operatorname{R}"}) {
        SCOPED_TRACE(struck);
        const std::string warnings = ReadWarnings(struck);
        EXPECT_NE(warnings.find("The Command is not supported. Converted to the nearest form"), std::string::npos)
            << warnings;
        EXPECT_NE(warnings.find("\\not"), std::string::npos) << warnings;
    }
    // Nothing to negate: the slash alone, as before.
    EXPECT_EQ(PastedContent("a\\not"), "\\B{\\C(a)\\C(/)}");
    EXPECT_EQ(PastedContent("a\\not{}b"), "\\B{\\C(a)\\C(/)\\C(b)}");
    // Negations of negations stay within the reader's depth.
    std::string deep;
    for (int i = 0; i < 400; ++i) {
        deep += "\\not";
    }
    EXPECT_FALSE(PastedContent(deep + "{ab}").empty());
}

// What the window draws: the slash over the letter (the equation no wider than without it, with more ink), the
// stroke through the group.
TEST(PastedLatexNegations, TheWindowDrawsTheSlash) {
    if (!RenderLayoutAvailable()) {
        GTEST_SKIP() << "no layout walk in this build";
    }
    const testtools::ScratchFolder scratch("qx_negation_pictures_");
    const auto picture = [&](const std::string& pasted, const std::string& name, InkBox& box, size_t& ink) {
        const std::string png = (scratch.Path() / (name + ".png")).string();
        std::string error;
        ASSERT_TRUE(RenderQxfToPng(texpaste::WindowDocumentOf(pasted), 400, png, &error)) << error;
        ASSERT_TRUE(FindInkBox(png, box, &ink)) << png;
    };
    const struct {
        const char* Negated;
        const char* Plain;
        int Slack;  // pixels the ink may reach farther (the stroke passes the group's ends)
    } cases[] = {{"x\\not Ry", "xRy", 3}, {"a+\\not{bc}", "a+bc", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Negated);
        InkBox negated;
        InkBox plain;
        size_t negatedInk = 0;
        size_t plainInk = 0;
        picture(c.Negated, "negated", negated, negatedInk);
        picture(c.Plain, "plain", plain, plainInk);
        EXPECT_LE(std::abs((negated.right - negated.left) - (plain.right - plain.left)), c.Slack)
            << negated.left << " " << negated.right << " / " << plain.left << " " << plain.right;
        EXPECT_GT(negatedInk, plainInk + plainInk / 20);
    }
}

// The copies of a struck group: MathML's up-diagonal strike, AsciiMath's cancel and \cancel in every LaTeX kind, each
// read back as the same stroke; every LaTeX kind compiles in pdflatex and the Plain TeX copy in pdftex, each printing
// the letters and the slash.
TEST(PastedLatexNegations, TheStrokeGoesThroughEveryCopy) {
    const std::string saved = texpaste::WindowDocumentOf("a+\\not{bc}");
    const std::string content = LatexContentTrimmed(saved);
    ASSERT_EQ(content, "\\B{\\C(a)\\S(378)\\T(56){\\B{\\C(bc)}\\V(21)}}");
    const std::string mathml = MathMLOf(saved);
    EXPECT_NE(mathml.find("<menclose notation=\"updiagonalstrike\">"), std::string::npos) << mathml;
    EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(mathml)), content);
    const std::string ascii = AsciiMathOf(saved);
    EXPECT_NE(ascii.find("cancel"), std::string::npos) << ascii;
    EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(ascii)), content) << ascii;
    const testtools::ScratchFolder scratch("qx_negation_copies_");
    const bool latex = testtools::ToolsStart(scratch, {"pdflatex"});
    const bool tex = testtools::ToolsStart(scratch, {"pdftex"});
    for (const LatexKind& kind : kLatexKinds) {
        SCOPED_TRACE(kind.Name);
        const std::string copy = LatexCopyOf(saved, kind);
        EXPECT_NE(copy.find("\\cancel{bc}"), std::string::npos) << copy;
        EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(copy)), content) << copy;
        if (!latex) {
            continue;
        }
        // The web's formulas in a document with amsmath and the stroke of the cancel package (which the web's
        // renderers know and the test machine may lack), as the whole documents' preamble draws it.
        const std::string document =
            CopiesWholeDocument(kind)
                ? copy
                : FormulaDocument(WebFormula(copy),
                                  "\\usepackage{amsmath}\n"
                                  "\\providecommand{\\cancel}[1]{\\mathpalette\\cancelover{#1}}\\def\\cancelover#1#2{"
                                  "\\setbox0\\hbox{$\\mathsurround0pt#1#2$}\\rlap{\\hbox to\\wd0{\\hss$"
                                  "\\mathsurround0pt#1/$\\hss}}\\box0}\n");
        const testtools::ToolResult text = PrintLatex(scratch, "copy" + std::to_string(kind.Flavour), document).Text;
        EXPECT_EQ(text.Exit, 0) << document;
        EXPECT_NE(text.Output.find("bc"), std::string::npos) << text.Output;
        EXPECT_NE(text.Output.find('/'), std::string::npos) << text.Output;
    }
    const texpaste::plain_tex_copy plain = texpaste::PlainTexCopyOf(saved);
    EXPECT_NE(plain.text.find("\\cancel{bc}"), std::string::npos) << plain.text;
    EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(plain.text)), content) << plain.text;
    if (tex) {
        testtools::ScratchFolder plainScratch("qx_negation_plain_");
        EXPECT_EQ(texpaste::PdftexFaults(plainScratch, "plain", plain.text), "");
    }
}

// The copies of a negated character: "\not" before the character in every LaTeX kind, plain TeX's slash set back
// over it in the Plain TeX copy, the mark in the character's own token in MathML (a script then takes both), each
// read back as the same document; the LaTeX kinds compile in pdflatex and the Plain TeX copy in pdftex, printing no
// code point's name.
TEST(PastedLatexNegations, TheSlashedCharacterGoesThroughEveryCopy) {
    const testtools::ScratchFolder scratch("qx_negated_copies_");
    const bool latex = testtools::ToolsStart(scratch, {"pdflatex"});
    const bool tex = testtools::ToolsStart(scratch, {"pdftex"});
    const struct {
        const char* Pasted;
        const char* Latex;   // the negation in every LaTeX kind
        const char* MathML;  // the token of the negated character
    } cases[] = {
        {"x \\not R y", "x\\not Ry", "R&#x338;</mi>"},
        {"\\not a_1", "{\\not a}_{1}", "a&#x338;</mi></mrow><mn>1</mn></msub>"},
        {"\\not 5", "\\not5", "<mn>5&#x338;</mn>"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const std::string saved = texpaste::WindowDocumentOf(c.Pasted);
        const std::string content = LatexContentTrimmed(saved);
        const std::string mathml = MathMLOf(saved);
        EXPECT_NE(mathml.find(c.MathML), std::string::npos) << mathml;
        EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(mathml)), content) << mathml;
        const std::string ascii = AsciiMathOf(saved);
        EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(ascii)), content) << ascii;
        for (const LatexKind& kind : kLatexKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = LatexExportedAs(saved, kind.Flavour, kind.Packages);
            MlResetConversionContext();
            EXPECT_NE(copy.find(c.Latex), std::string::npos) << copy;
            EXPECT_EQ(copy.find("\xCC\xB8"), std::string::npos) << copy;
            EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(copy)), content) << copy;
            if (!latex) {
                continue;
            }
            // The formula without the delimiters of its kind, in a document of its own.
            std::string formula = WebFormula(copy);
            for (int dollar = 0; dollar < 2; ++dollar) {
                if (const size_t at = formula.find('$'); at != std::string::npos) {
                    formula.erase(at, 1);
                }
            }
            formula.erase(0, formula.find_first_not_of(" \n"));
            formula.erase(formula.find_last_not_of(" \n") + 1);
            const testtools::ToolResult text =
                PrintLatex(scratch, "copy" + std::to_string(++number),
                           FormulaDocument(formula, "\\usepackage{amsmath}\n")).Text;
            EXPECT_EQ(text.Exit, 0) << formula;
            EXPECT_EQ(text.Output.find("U+0338"), std::string::npos) << text.Output;
            EXPECT_EQ(text.Output.find("[U+"), std::string::npos) << text.Output;
        }
        const texpaste::plain_tex_copy plain = texpaste::PlainTexCopyOf(saved);
        EXPECT_NE(plain.text.find("\\not"), std::string::npos) << plain.text;
        EXPECT_EQ(LatexContentTrimmed(texpaste::WindowDocumentOf(plain.text)), content) << plain.text;
        if (tex) {
            testtools::ScratchFolder plainScratch("qx_negated_plain_");
            EXPECT_EQ(texpaste::PdftexFaults(plainScratch, "plain", plain.text), "");
            const testtools::ToolResult text = plainScratch.Run(
                {"pdftotext", "-enc", "UTF-8", (plainScratch.Path() / "plain.pdf").string(), "-"});
            EXPECT_EQ(text.Exit, 0) << plain.text;
            EXPECT_EQ(text.Output.find("U+0338"), std::string::npos) << text.Output;
        }
    }
}

// Formulas with "#" for \mathchoice{d}{t}{s}{w}, and the same with the branch TeX takes at each: display in displayed
// maths, text inline, script in a script, scriptscript in a script's script, as the style commands switch it. A
// fraction's parts are one style smaller than the fraction, which stands in the style its command sets (\dfrac and
// amsmath's \cfrac display, \tfrac text, \genfrac its style argument); a root's index is in scriptscript style, the
// texts over and under a base or an arrow are its limits, in script style.
struct ChoiceCase {
    const char* Pasted;
    const char* Expected;
};
constexpr ChoiceCase kChoiceCases[] = {
    {"#", "t"},
    {"$#$", "$t$"},
    {"\\[#\\]", "\\[d\\]"},
    {"$$#$$", "$$d$$"},
    {"\\begin{equation}#\\end{equation}", "\\begin{equation}d\\end{equation}"},
    {"x^{#}", "x^{s}"},
    {"x_#", "x_s"},
    {"\\[x^{#}\\]", "\\[x^{s}\\]"},
    {"x^{y^{#}}", "x^{y^{w}}"},
    {"x^{y_{z^{#}}}", "x^{y_{z^{w}}}"},
    {"\\[{}^{#}x\\]", "\\[{}^{s}x\\]"},
    {"\\displaystyle #", "\\displaystyle d"},
    {"{\\displaystyle #}+#", "{\\displaystyle d}+t"},
    {"\\[\\textstyle #\\]", "\\[\\textstyle t\\]"},
    {"{\\scriptstyle #}", "{\\scriptstyle s}"},
    {"{\\scriptscriptstyle #}", "{\\scriptscriptstyle w}"},
    {"a \\scriptstyle #", "a \\scriptstyle s"},
    {"x^{\\displaystyle #}", "x^{\\displaystyle d}"},
    {"\\frac{#}{2}", "\\frac{s}{2}"},
    {"\\[\\frac{#}{2}\\]", "\\[\\frac{t}{2}\\]"},
    {"\\[\\tfrac{#}{2}\\]", "\\[\\tfrac{s}{2}\\]"},
    {"x^{\\tfrac{#}{2}}", "x^{\\tfrac{s}{2}}"},
    {"\\[\\frac{\\frac{#}{2}}{3}\\]", "\\[\\frac{\\frac{s}{2}}{3}\\]"},
    {"x^{\\frac{#}{2}}", "x^{\\frac{w}{2}}"},
    {"\\[\\dfrac{#}{#}\\]", "\\[\\dfrac{t}{t}\\]"},
    {"\\dfrac{#}{2}", "\\dfrac{t}{2}"},
    {"x^{\\dfrac{#}{2}}", "x^{\\dfrac{t}{2}}"},
    {"\\[\\frac{\\dfrac{#}{2}}{3}\\]", "\\[\\frac{\\dfrac{t}{2}}{3}\\]"},
    {"\\[\\cfrac{#}{#}\\]", "\\[\\cfrac{t}{t}\\]"},
    {"x^{\\cfrac{#}{2}}", "x^{\\cfrac{t}{2}}"},
    {"\\[\\genfrac{}{}{}{}{#}{2}\\]", "\\[\\genfrac{}{}{}{}{t}{2}\\]"},
    {"\\genfrac{}{}{}{0}{#}{#}", "\\genfrac{}{}{}{0}{t}{t}"},
    {"\\[\\genfrac(){0pt}{1}{#}{2}\\]", "\\[\\genfrac(){0pt}{1}{s}{2}\\]"},
    {"\\[\\genfrac{}{}{}{2}{#}{2}\\]", "\\[\\genfrac{}{}{}{2}{w}{2}\\]"},
    {"\\[\\binom{#}{2}\\]", "\\[\\binom{t}{2}\\]"},
    {"\\binom{#}{2}", "\\binom{s}{2}"},
    {"\\dbinom{#}{2}", "\\dbinom{t}{2}"},
    {"\\[\\tbinom{#}{2}\\]", "\\[\\tbinom{s}{2}\\]"},
    {"\\[{# \\over 2}\\]", "\\[{t \\over 2}\\]"},
    {"{# \\atop #}", "{s \\atop s}"},
    {"\\[{# \\choose 2}\\]", "\\[{t \\choose 2}\\]"},
    {"\\[{\\displaystyle # \\over #}\\]", "\\[{\\displaystyle d \\over t}\\]"},
    {"{\\displaystyle # \\over #}", "{\\displaystyle d \\over s}"},
    {"{\\scriptstyle # \\over #}", "{\\scriptstyle s \\over s}"},
    {"\\[\\sqrt[#]{#}\\]", "\\[\\sqrt[w]{d}\\]"},
    {"\\sqrt[#]{2}", "\\sqrt[w]{2}"},
    {"\\[\\overset{#}{=}\\underset{#}{x}\\]", "\\[\\overset{s}{=}\\underset{s}{x}\\]"},
    {"\\[a\\stackrel{#}{=}b\\]", "\\[a\\stackrel{s}{=}b\\]"},
    {"x^{\\overset{#}{=}}", "x^{\\overset{w}{=}}"},
    {"\\[a\\xrightarrow[#]{#}b\\]", "\\[a\\xrightarrow[s]{s}b\\]"},
    {"\\[\\begin{matrix}#\\end{matrix}\\]", "\\[\\begin{matrix}t\\end{matrix}\\]"},
    {"\\[\\sum_{\\substack{# \\\\ #}} x\\]", "\\[\\sum_{\\substack{s \\\\ s}} x\\]"},
    {"\\[\\substack{#}+\\begin{matrix}#\\end{matrix}\\]", "\\[\\substack{s}+\\begin{matrix}t\\end{matrix}\\]"},
    {"x^{\\begin{matrix}#\\end{matrix}}", "x^{\\begin{matrix}t\\end{matrix}}"},
    // Maths in amsmath's \text (and the text font commands) is in display style where the text stands in display
    // style, else in text style, and so is maths in a box within such text; in any other box in text style.
    {"\\[\\text{$#$}\\]", "\\[\\text{$d$}\\]"},
    {"\\[\\textrm{$#$}\\]", "\\[\\textrm{$d$}\\]"},
    {"\\text{$#$}", "\\text{$t$}"},
    {"x^{\\text{$#$}}", "x^{\\text{$t$}}"},
    {"\\[\\mbox{$#$}\\]", "\\[\\mbox{$t$}\\]"},
    {"\\[\\text{$\\mbox{$#$}$}\\]", "\\[\\text{$\\mbox{$d$}$}\\]"},
    {"\\[x^{\\text{$\\mbox{$#$}$}}\\]", "\\[x^{\\text{$\\mbox{$t$}$}}\\]"},
};

// The formula with "#" replaced by the \mathchoice of the four branches `d`, `t`, `s`, `w`, between `open` and
// `close`.
std::string WithChoices(const char* formula, const char* d, const char* t, const char* s, const char* w,
                        const char* open = "", const char* close = "") {
    std::string text = formula;
    const std::string choice =
        std::string(open) + "\\mathchoice{" + d + "}{" + t + "}{" + s + "}{" + w + "}" + close;
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + choice.size())) {
        text.replace(at, 1, choice);
    }
    return text;
}

// \mathchoice reads the branch of the style where it stands: each paste is the paste of that branch alone.
TEST(PastedLatexChoices, TheBranchOfTheStyleWhereItStands) {
    for (const ChoiceCase& c : kChoiceCases) {
        const std::string pasted = WithChoices(c.Pasted, "d", "t", "s", "w");
        SCOPED_TRACE(pasted);
        EXPECT_EQ(PastedContent(pasted), PastedContent(c.Expected));
    }
    // The branches may hold anything: a big operator takes its display limits only in the display branch.
    EXPECT_EQ(PastedContent("\\[\\mathchoice{\\sum_{i}}{\\sum_{j}}{k}{l}\\]"), PastedContent("\\[\\sum_{i}\\]"));
    EXPECT_EQ(PastedContent("\\mathchoice{\\sum_{i}}{\\sum_{j}}{k}{l}"), PastedContent("\\sum_{j}"));
    // The cells of mathtools' dcases are in display style, even inline.
    EXPECT_EQ(PastedContent("$\\begin{dcases}" + WithChoices("#", "d", "t", "s", "w") + "\\end{dcases}$"),
              PastedContent("$\\begin{dcases}d\\end{dcases}$"));
}

// pdflatex takes the branches the table expects: each formula is set on a page of its own with the branches as the
// capitals D, T, S and W, and the page prints the capitals of the expected branches, no other.
TEST(PastedLatexChoices, PdflatexTakesTheSameBranches) {
    const testtools::ScratchFolder scratch("qx_choice_branches_");
    if (!testtools::RunTool({"pdflatex", "-v"}, (scratch.Path() / "probe.out").string()).Started) {
        QX_SKIP_WITHOUT_TOOL("pdflatex is missing");
    }
    std::string document = "\\documentclass{article}\n\\usepackage{amsmath}\n\\pagestyle{empty}\n\\begin{document}\n";
    std::vector<std::string> expected;
    for (const ChoiceCase& c : kChoiceCases) {
        // Braced, so that a script of the choice alone ("x_#") takes it whole.
        std::string formula =
            WithChoices(c.Pasted, "\\mathrm{D}", "\\mathrm{T}", "\\mathrm{S}", "\\mathrm{W}", "{", "}");
        const bool delimited = formula.starts_with("$") || formula.starts_with("\\[") || formula.starts_with("\\begin");
        document += (delimited ? formula : "$" + formula + "$") + "\n\\newpage\n";
        std::string branches;
        for (size_t at = 0; c.Pasted[at] != '\0'; ++at) {
            if (c.Pasted[at] == '#') {
                branches += static_cast<char>(std::toupper(static_cast<unsigned char>(c.Expected[at])));
            }
        }
        std::sort(branches.begin(), branches.end());
        expected.push_back(branches);
    }
    document += "\\end{document}\n";
    const std::string file = scratch.Write("choices.tex", document);
    const testtools::ToolResult run = scratch.Run({"pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                                                   "-output-directory=" + scratch.Path().string(), file});
    ASSERT_EQ(run.Exit, 0) << run.Output;
    for (size_t page = 0; page < expected.size(); ++page) {
        SCOPED_TRACE(kChoiceCases[page].Pasted);
        const std::string number = std::to_string(page + 1);
        const testtools::ToolResult text = scratch.Run({"pdftotext", "-enc", "UTF-8", "-f", number, "-l", number,
                                                        (scratch.Path() / "choices.pdf").string(), "-"});
        ASSERT_EQ(text.Exit, 0) << text.Output;
        std::string printed;
        for (const char ch : text.Output) {
            if (ch == 'D' || ch == 'T' || ch == 'S' || ch == 'W') {
                printed += ch;
            }
        }
        std::sort(printed.begin(), printed.end());
        EXPECT_EQ(printed, expected[page]) << text.Output;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
