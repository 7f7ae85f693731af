// Formulas as papers write them, pasted: numbers with a decimal point, scripts before a letter, text with its
// hyphens and blanks, accents over operators, starred tags and the old spellings of the alphabets. Each row gives
// the QXF the reader writes and, where the editor merges runs, what the editor keeps of it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "convert/tree/ml_context.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "fuzz/fuzz_targets.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

using LatexPaperFormulas = ImportTest;

// The text without the line ends around it.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of("\r\n");
    const size_t last = text.find_last_not_of("\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The content block the window saves of `latex` pasted into it (the paste stages, the insertion and the
// function-name matching); opened again, it is the same.
std::string EditorContent(const std::string& latex) {
    const testtools::WindowDocument window = testtools::PasteInWindow(latex);
    EXPECT_EQ(LatexContentOf(window.Reopened), LatexContentOf(window.Saved)) << latex;
    MlResetConversionContext();
    return Trimmed(LatexContentOf(window.Saved));
}

// The MathML export of a document, its elements without their attributes.
std::string BareMathMLOf(const std::string& qxf) {
    static const std::regex attributes("<([a-z]+)(?: [^>/]*)?(/?)>");
    return std::regex_replace(MathMLExported(qxf), attributes, "<$1$2>");
}

// The MathML export of the reader's QXF content, its elements without their attributes.
std::string BareMathML(const std::string& content) { return BareMathMLOf(QxfWithContent(content)); }

struct PastedCase {
    const char* Latex;
    const char* Content;  // the reader's QXF content
    const char* Kept;     // what the editor keeps of it; null: not checked
};

void RunPastedCases(const std::vector<PastedCase>& cases) {
    for (const PastedCase& c : cases) {
        SCOPED_TRACE(c.Latex);
        EXPECT_EQ(LatexContentBare(std::string("$") + c.Latex + "$"), c.Content);
        if (c.Kept != nullptr) {
            EXPECT_EQ(EditorContent(std::string("$") + c.Latex + "$"), c.Kept);
        }
    }
}

// A decimal point between digits belongs to the number: one element, as TeX sets it (no space after the
// point). A point without a digit on both sides stays a point; a script after a number is the number's.
TEST_F(LatexPaperFormulas, ANumberKeepsItsDecimalPoint) {
    RunPastedCases({
        {"12.34", "\\B{\\C(12.34)}", nullptr},
        {"x = 3.5 + .5 + 5.", "\\B{\\C(x)\\S(187)\\C(3.5)\\S(378)\\C(.)\\C(5)\\S(378)\\C(5)\\C(.)}", nullptr},
        {"1.2.3", "\\B{\\C(1.2)\\C(.)\\C(3)}", nullptr},
        {"12^2", "\\B{\\C(12)\\T(17){\\B{\\C(2)}}}", "\\B{\\C(12)\\T(17){\\B{\\C(2)}}}"},
        // A script takes one digit, as TeX's argument rule has it: x^12 is x to the 1, then 2.
        {"x^12", "\\B{\\C(x)\\T(17){\\B{\\C(1)}}\\C(2)}", "\\B{\\C(x)\\T(17){\\B{\\C(1)}}\\C(2)}"},
    });
    // So are the arguments of a command: \frac12 is a half.
    EXPECT_EQ(LatexContentBare("$\\frac12$"), LatexContentBare("$\\frac{1}{2}$"));
    // The number is one token of the MathML export.
    EXPECT_EQ(BareMathML("\\B{\\C(12)\\T(17){\\B{\\C(2)}}}"), BareMathML(LatexContentBare("$12^2$")));
}

// A script without a base sets on what follows it, as a script before it; the base keeps its own scripts after
// it ({}_2F_1 is F with 2 before and 1 after, the hypergeometric function). TeX sets x{}^2 and a{}^2_3 on the
// empty group after the letter: with nothing after them the scripts stay on an empty base, after the letter.
TEST_F(LatexPaperFormulas, AScriptWithoutABaseStandsBeforeWhatFollowsIt) {
    struct Case {
        const char* Latex;
        const char* Content;
        const char* MathML;  // the export, attributes aside; empty: not checked
    };
    const Case cases[] = {
        {"{}_2F_1(a)", "\\B{\\T(19){\\B{\\C(2)}}\\C(F)\\T(16){\\B{\\C(1)}}\\C(\\()\\C(a)\\C(\\))}",
         "<mmultiscripts><mi>F</mi><mn>1</mn><none/><mprescripts/><mn>2</mn><none/></mmultiscripts>"
         "<mo>(</mo><mi>a</mi><mo>)</mo>"},
        {"{}_2F_1^3", "\\B{\\T(19){\\B{\\C(2)}}\\C(F)\\T(15){\\B{\\C(1)}\\B{\\C(3)}}}",
         "<mmultiscripts><mi>F</mi><mn>1</mn><mn>3</mn><mprescripts/><mn>2</mn><none/></mmultiscripts>"},
        {"{}^{14}_{6}C", "\\B{\\T(18){\\B{\\C(6)}\\B{\\C(14)}}\\C(C)}",
         "<mmultiscripts><mi>C</mi><mprescripts/><mn>6</mn><mn>14</mn></mmultiscripts>"},
        {"{}^{14}_{6}C^{2+}", "\\B{\\T(18){\\B{\\C(6)}\\B{\\C(14)}}\\C(C)\\T(17){\\B{\\C(2)\\S(378)}}}", ""},
        {"{}^2 x", "\\B{\\T(20){\\B{\\C(2)}}\\C(x)}",
         "<mmultiscripts><mi>x</mi><mprescripts/><none/><mn>2</mn></mmultiscripts>"},
        {"x{}^2", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}", ""},
        {"a {}^2_3", "\\B{\\C(a)\\T(15){\\B{\\C(3)}\\B{\\C(2)}}}", ""},
        // A sum after the scripts keeps its limits and its body.
        {"{}^2\\sum_i x", "\\B{\\T(20){\\B{\\C(2)}}\\T(36){\\B{\\C(x)}\\B{\\C(i)}\\L(450,1)}}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string content = LatexContentBare(std::string("$") + c.Latex + "$");
        EXPECT_EQ(content, c.Content);
        if (*c.MathML != '\0') {
            EXPECT_NE(BareMathML(content).find(c.MathML), std::string::npos) << BareMathML(content);
        }
        // The program's own LaTeX reads back the same.
        EXPECT_EQ(LatexContentBare(LatexExported(QxfWithContent(content))), content);
    }
}

// Text is text: in \text, \mbox, \hbox and \fbox a hyphen, a point, a comma and a digit stay characters of the
// text (no minus sign, no operator between two runs of text) and the blanks stay word spaces. The editor keeps
// each word as one run of text. \boxed frames maths.
TEST_F(LatexPaperFormulas, TextKeepsItsHyphensPointsAndBlanks) {
    const std::string t = "\\C[,,,,,0,,1,0,]";
    const std::string k = "\\C[,,,,,0,,1,,]";
    // \text and \mbox hold text as the window's Text style holds it.
    const std::string tt = "\\C[,,,7,,,,,,]";
    const std::string kt = "\\C[,,,7,,,,,,]";
    const std::string frame = "\\V(38,0)";
    const std::string keptFrame = "\\V(38,0)";
    const struct {
        std::string Latex;
        std::string Content;
        std::string Kept;
    } cases[] = {
        {"\\text{non-residue}",
         "\\B{" + tt + "(n)" + tt + "(o)" + tt + "(n)" + tt + "(-)" + tt + "(r)" + tt + "(e)" + tt + "(s)" + tt +
             "(i)" + tt + "(d)" + tt + "(u)" + tt + "(e)}",
         "\\B{" + kt + "(non-residue)}"},
        {"\\text{a, b. 1.5}",
         "\\B{" + tt + "(a)" + tt + "(\\,)\\SP(12)" + tt + "(b)" + tt + "(.)\\SP(12)" + tt + "(1.5)}",
         "\\B{" + kt + "(a\\,)\\SP(12)" + kt + "(b.)\\SP(12)" + kt + "(1.5)}"},
        // The editor holds a plus and an equals sign as its symbols, in the style of the text.
        {"\\mbox{a+b=c}", "\\B{" + tt + "(a)" + tt + "(+)" + tt + "(b)" + tt + "(=)" + tt + "(c)}",
         "\\B{" + kt + "(a)\\S(378)" + kt + "(b)\\S(187)" + kt + "(c)}"},
        {"\\hbox{a b-c}", "\\B{" + t + "(a)\\SP(12)" + t + "(b)" + t + "(-)" + t + "(c)}",
         "\\B{" + k + "(a)\\SP(12)" + k + "(b-c)}"},
        {"\\fbox{a b-c}", "\\B{\\T(57){\\B{" + t + "(a)\\SP(12)" + t + "(b)" + t + "(-)" + t + "(c)}" + frame + "}}",
         "\\B{\\T(57){\\B{" + k + "(a)\\SP(12)" + k + "(b-c)}" + keptFrame + "}}"},
        {"\\boxed{a b-c}", "\\B{\\T(57){\\B{\\C(a)\\C(b)\\S(291)\\C(c)}" + frame + "}}",
         "\\B{\\T(57){\\B{\\C(ab)\\S(291)\\C(c)}" + keptFrame + "}}"},
        // The characters a command names keep what the command means.
        {"\\text{a\\&b}", "\\B{" + tt + "(a)" + tt + "(&)" + tt + "(b)}", "\\B{" + kt + "(a&b)}"},
        // Maths keeps its minus.
        {"\\mathrm{a}-b", "\\B{" + t + "(a)\\S(291)\\C(b)}", "\\B{" + k + "(a)\\S(291)\\C(b)}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        EXPECT_EQ(LatexContentBare("$" + c.Latex + "$"), c.Content);
        EXPECT_EQ(EditorContent("$" + c.Latex + "$"), c.Kept);
    }
}

// What the window holds after a paste, and what the
// MathML and LaTeX exports make of it: a number keeps its decimal point as a typed number does, and text keeps its
// hyphens, commas, points and blanks as one run of text.
TEST_F(LatexPaperFormulas, PastedNumbersAndTextThroughTheEditor) {
    const std::string k = "\\C[,,,,,0,,1,,]";
    const std::string kt = "\\C[,,,7,,,,,,]";  // the window's Text style
    const struct {
        std::string Latex;
        std::string Kept;     // the editor's QXF content
        std::string MathML;   // in the MathML export, attributes aside
        std::string Exported; // in the LaTeX export
    } cases[] = {
        // A number is kept as typed, one run with its point.
        {"12.34", "\\B{\\C(12.34)}", "<mn>12.34</mn>", "12.34"},
        {"x=0.5", "\\B{\\C(x)\\S(187)\\C(0.5)}", "<mi>x</mi><mo>&#x3d;</mo><mn>0.5</mn>", "x=0.5"},
        {"1.2.3", "\\B{\\C(1.2)\\C(.)\\C(3)}", "<mn>1.2</mn><mo>.</mo><mn>3</mn>", "1.2.3"},
        {"5.", "\\B{\\C(5)\\C(.)}", "<mn>5</mn><mo>.</mo>", "5."},
        {".5", "\\B{\\C(.)\\C(5)}", "<mo>.</mo><mn>5</mn>", ".5"},
        {"\\text{non-residue}", "\\B{" + kt + "(non-residue)}", "<mtext>non-residue</mtext>",
         "\\text{non-residue}"},
        {"\\text{a, b. 1.5}", "\\B{" + kt + "(a\\,)\\SP(12)" + kt + "(b.)\\SP(12)" + kt + "(1.5)}",
         "<mtext>a,&#xA0;b.&#xA0;1.5</mtext>", "\\text{a, b. 1.5}"},
        // Maths keeps its minus; upright letters alone keep their LaTeX.
        {"\\mathrm{a}-b", "\\B{" + k + "(a)\\S(291)\\C(b)}", "<mtext>a</mtext><mo>&#x2212;</mo><mi>b</mi>",
         "\\mathrm{a}-b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string written = testtools::PasteInWindow("$" + c.Latex + "$").Saved;
        MlResetConversionContext();
        if (!c.Kept.empty()) {
            EXPECT_EQ(EditorContent("$" + c.Latex + "$"), c.Kept);
        }
        const std::string bare = BareMathMLOf(written);
        if (!c.MathML.empty()) {
            EXPECT_NE(bare.find(c.MathML), std::string::npos) << bare;
        }
        const std::string latex = LatexExported(written);
        EXPECT_NE(latex.find(c.Exported), std::string::npos) << latex;
    }
}

// Primes, brace labels and italic words as the window keeps them after a paste, and as the exports write them.
// x^{\prime} (how LaTeX itself writes f') is the prime accent at the base's shoulder, at the size of the pasted f'
// (as a script the small raised prime would shrink again); any other superscript stays a script. The label of
// \underbrace and \overbrace stands centred under or over the brace, and the export writes it as the label. A
// word in \mathit or \textit keeps its italic as its own, so no function name is found in it ("single" stays one
// word, also in the saved file and after opening it), and the export says \mathit; a bare word still meets the
// function-name matcher.
TEST_F(LatexPaperFormulas, PrimesBraceLabelsAndItalicWordsInTheWindow) {
    const std::string sum = "\\T(35,0){\\B{}\\L(450,1)}";
    const struct {
        std::string Latex;
        std::string Kept;      // the content the window saves
        std::string MathML;    // in the MathML export, attributes aside; empty: not checked
        std::string Exported;  // in the LaTeX export
        bool ReadsBack;        // the export pasted again gives the same content
    } cases[] = {
        {"x^{\\prime}", "\\B{\\A(1,5){\\C(x)}}", "<msup><mi>x</mi><mo>&#x2032;</mo></msup>", "x'", false},
        {"f^\\prime(x)", "\\B{\\A(1,5){\\C(f)}\\C(\\()\\C(x)\\C(\\))}", "<msup><mi>f</mi><mo>&#x2032;</mo></msup>",
         "f'(x)", false},
        {"x^{\\prime\\prime}", "\\B{\\A(1,6){\\C(x)}}", "<msup><mi>x</mi><mo>&#x2033;</mo></msup>", "x''", false},
        {"x^{\\prime \\prime \\prime}", "\\B{\\A(1,7){\\C(x)}}", "<msup><mi>x</mi><mo>&#x2034;</mo></msup>",
         "x'''", false},
        {"{ab}^{\\prime}", "\\B{\\T(50){\\B{\\C(ab)}\\A(1,5)}}",
         "<msup><mrow><mi>a</mi><mi>b</mi></mrow><mo>&#x2032;</mo></msup>", "{ab}'", false},
        {"e^{x^{\\prime}}", "\\B{\\C(e)\\T(17){\\B{\\A(1,5){\\C(x)}}}}",
         "<msup><mi>e</mi><msup><mi>x</mi><mo>&#x2032;</mo></msup></msup>", "x'", false},
        {"x^{\\prime 2}", "\\B{\\C(x)\\T(17){\\B{\\S(388)\\C(2)}}}", "", "{x}^{\\prime2}", true},
        {"x_1^{\\prime}", "\\B{\\C(x)\\T(15){\\B{\\C(1)}\\B{\\S(388)}}}", "", "{x}_{1}^{\\prime}", true},
        {"\\sum^{\\prime}", "\\B{" + sum + "\\T(17){\\B{\\S(388)}}}", "", "^{\\prime}", false},
        {"\\underbrace{a+b}_{n}",
         "\\B{\\T(22){\\B{\\T(45){\\B{\\C(a)\\S(378)\\C(b)}\\V(16)}}\\B{\\C(n)}}}",
         "<munder><munder><mrow><mi>a</mi><mo>&#x2b;</mo><mi>b</mi></mrow><mo>&#x23df;</mo></munder><mi>n</mi>"
         "</munder>",
         "\\underbrace{a+b}_{n}", true},
        {"\\overbrace{a+b}^{n}",
         "\\B{\\T(23){\\B{\\T(46){\\B{\\C(a)\\S(378)\\C(b)}\\V(15)}}\\B{\\C(n)}}}",
         "<mover><mover><mrow><mi>a</mi><mo>&#x2b;</mo><mi>b</mi></mrow><mo>&#x23de;</mo></mover><mi>n</mi>"
         "</mover>",
         "\\overbrace{a+b}^{n}", true},
        {"\\underbrace{x}_{a}^{b}",
         "\\B{\\T(21){\\B{\\T(45){\\B{\\C(x)}\\V(16)}}\\B{\\C(a)}\\B{\\C(b)}}}",
         "<munderover><munder><mi>x</mi><mo>&#x23df;</mo></munder><mi>a</mi><mi>b</mi></munderover>",
         "\\underbrace{x}_{a}^{b}", true},
        {"\\mathit{single}", "\\B{\\C[,,,,,,,4,,](single)}", "<mi>s</mi><mi>i</mi><mi>n</mi>", "\\mathit{single}",
         true},
        {"\\textit{single}", "\\B{\\C[,,,,,,,4,,](single)}", "", "\\mathit{single}", true},
        {"{\\it single}", "\\B{\\C[,,,,,,,4,,](single)}", "", "\\mathit{single}", true},
        {"\\mathit{sin}\\,x", "\\B{\\C[,,,,,,,4,,](sin)\\SP(9)\\C(x)}", "", "\\mathit{sin}\\,x", true},
        {"\\mathrm{single}", "\\B{\\C[,,,,,0,,1,,](single)}", "<mtext>single</mtext>", "", true},
        {"single", "\\B{\\C(sin)\\C(gle)}", "<mi>sin</mi><mi>g</mi>", "\\sin gle", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        const testtools::WindowDocument window = testtools::PasteInWindow("$" + c.Latex + "$");
        MlResetConversionContext();
        EXPECT_EQ(Trimmed(LatexContentOf(window.Saved)), c.Kept);
        EXPECT_EQ(Trimmed(LatexContentOf(window.Reopened)), c.Kept);
        if (!c.MathML.empty()) {
            EXPECT_NE(BareMathMLOf(window.Saved).find(c.MathML), std::string::npos) << BareMathMLOf(window.Saved);
        }
        const std::string latex = LatexExported(window.Saved);
        EXPECT_NE(latex.find(c.Exported), std::string::npos) << latex;
        if (c.ReadsBack) {
            EXPECT_EQ(EditorContent(latex), c.Kept) << latex;
        }
    }
}

// An accent over anything but one character or symbol is the accent template over its box, as the MathML reader
// reads it: the editor keeps the accent over a sum or an integral (the sign with its limits is no character).
TEST_F(LatexPaperFormulas, AnAccentOverAnOperatorIsTheAccentTemplate) {
    RunPastedCases({
        {"\\hat{\\sum}", "\\B{\\T(49){\\B{\\T(35){\\B{}\\L(450,1)}}\\A(2,12)}}",
         "\\B{\\T(49){\\B{\\T(35,0){\\B{}\\L(450,1)}}\\A(2,12)}}"},
        {"\\vec{\\int}", "\\B{\\T(49){\\B{\\T(30){\\B{}\\I(0,1)}}\\A(2,3)}}",
         "\\B{\\T(49){\\B{\\T(30,0){\\B{}\\I(0,1)}}\\A(2,3)}}"},
        {"\\hat{12}", "\\B{\\T(49){\\B{\\C(12)}\\A(2,12)}}",
         "\\B{\\T(49){\\B{\\C(12)}\\A(2,12)}}"},
        // One character or symbol keeps the editor's accent.
        {"\\hat{x}+\\bar\\alpha",
         "\\B{\\A(2,12){\\C(x)}\\S(378)\\A(2,2){\\S(57)}}",
         "\\B{\\A(2,12){\\C(x)}\\S(378)\\A(2,2){\\S(57)}}"},
    });
}

// "\tag*" is the tag as it stands, upright, without parentheses; "\tag" puts it in parentheses.
TEST_F(LatexPaperFormulas, AStarredTagHasNoParentheses) {
    RunPastedCases({
        {"x \\tag*{A}", "\\B{\\C(x)\\SP(14)\\C[,,,,,0,,1,0,](A)}", "\\B{\\C(x)\\SP(14)\\C[,,,,,0,,1,,](A)}"},
        {"x \\tag{A}", "\\B{\\C(x)\\SP(14)\\C(\\()\\C[,,,,,0,,1,0,](A)\\C(\\))}",
         "\\B{\\C(x)\\SP(14)\\C(\\()\\C[,,,,,0,,1,,](A)\\C(\\))}"},
    });
}

// The signs of real papers are the characters their commands mean, in the reader, the MathML export and the
// LaTeX export: the diagonals, the negated less-or-equal and greater-or-equal over two lines (no closer single
// character than the negated one-line signs), the subset and superset signs not equal over two lines. The old
// spellings \cal and \Bbb switch the alphabet to the end of their group.
TEST_F(LatexPaperFormulas, SignsAndOldAlphabetSpellings) {
    const struct {
        const char* Latex;
        const char* Content;
        const char* MathML;
        const char* Exported;
    } cases[] = {
        {"\\diagup", "\\B{\\S(165)}", "<mo>&#x27cb;</mo>", "\\diagup"},
        {"\\diagdown", "\\B{\\S(164)}", "<mo>&#x27cd;</mo>", "\\diagdown"},
        {"\\ngeqq", "\\B{\\S(309)}", "<mo>&#x2271;</mo>", "\\ngeqq"},
        {"\\nleqq", "\\B{\\S(316)}", "<mo>&#x2270;</mo>", "\\nleqq"},
        {"\\subsetneqq", "\\B{\\S(441)}", "<mo>&#x2acb;</mo>", "\\subsetneqq"},
        {"\\varsubsetneqq", "\\B{\\S(509)}", "<mo>&#x2acb;</mo>", "\\varsubsetneqq"},
        {"\\supsetneqq", "\\B{\\S(455)}", "<mo>&#x2acc;</mo>", "\\supsetneqq"},
        {"\\varsupsetneqq", "\\B{\\S(511)}", "<mo>&#x2acc;</mo>", "\\varsupsetneqq"},
        {"{\\cal L}", "\\B{\\C[,,,34,,,,1,0,](L)}", "<mi>&#x2112;</mi>", "\\mathcal{L}"},
        {"{\\Bbb R}", "\\B{\\C[,,,33,,,,1,0,](R)}", "<mi>&#x211d;</mi>", "\\mathbb{R}"},
        {"{a \\cal L M} b", "\\B{\\C(a)\\C[,,,34,,,,1,0,](L)\\C[,,,34,,,,1,0,](M)\\C(b)}", "<mi>&#x2133;</mi>",
         "a\\mathcal{L}\\mathcal{M}b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string content = LatexContentBare(std::string("$") + c.Latex + "$");
        EXPECT_EQ(content, c.Content);
        EXPECT_TRUE(LatexWarnings().empty());
        EXPECT_NE(BareMathML(content).find(c.MathML), std::string::npos) << BareMathML(content);
        EXPECT_NE(LatexExported(QxfWithContent(content)).find(c.Exported), std::string::npos)
            << LatexExported(QxfWithContent(content));
    }
}

// A sized delimiter pairs with the closing after it the way nested pairs pair; an opening left over is a size
// word of its own, not a fence that fails to find its end.
TEST_F(LatexPaperFormulas, SizedDelimitersPairAsNestedPairs) {
    // A sized pair is a fence of that fixed height; an opening or closing word without a partner is its delimiter
    // alone, at the size it asks for.
    const std::string fence = "\\T(0,5,1){\\B{\\C(x)}\\V[,,,,,,12,0,,](3)\\V[,,,,,,12,0,,](4)}";
    EXPECT_EQ(LatexContentBare("$\\bigl( \\bigl( x \\bigr)$"), "\\B{\\T(1,5,1){\\B{}\\V[,,,,,,12,0,,](3)}" + fence + "}");
    EXPECT_EQ(LatexContentBare("$\\bigl( x \\bigr) \\bigr)$"), "\\B{" + fence + "\\T(2,5,1){\\B{}\\V[,,,,,,12,0,,](4)}}");
    EXPECT_EQ(LatexContentBare("$\\bigl( x \\bigr)$"), "\\B{" + fence + "}");
    // Many openings without a partner read as their delimiters.
    std::string unpaired = "$";
    for (int i = 0; i < 2000; ++i) {
        unpaired += "\\bigl( x ";
    }
    const std::string content = LatexContentBare(unpaired + "$");
    EXPECT_EQ(content.find("\\T(0"), std::string::npos);
    EXPECT_EQ(content.substr(0, 44), "\\B{\\T(1,5,1){\\B{}\\V[,,,,,,12,0,,](3)}\\C(x)\\T");
}

}  // namespace
}  // namespace QX_TEST_FILE
