// MathML as KaTeX (0.19.1) and MathJax (3.2.2) write it, pasted into the window, with the TeX annotation KaTeX puts
// beside it and without: tokens that hold elements keep them, a stack without a bar is the window's binomial, a
// space taken back is the negative space, the vector accent and the degree sign are those the LaTeX paste gives,
// the rules of a table stay (also through the window's own MathML and Plain TeX copies), and the alphabet styles
// read back. Every document is saved and opened again by the paste helper.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "convert_import/pasted_window_content.h"
#include "convert_import/tex_dialect_fixture.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

// The same MathML without its annotation and "semantics" wrapper, as a page that strips the annotation gives it.
std::string WithoutAnnotation(const std::string& row) { return BareMathML(row); }

std::string MathJax(const std::string& body) { return BareMathML(body); }

// Each KaTeX row pastes, with its annotation and without it, as the other program's MathML (or the LaTeX) of the
// same formula pastes.
struct SameAs {
    const char* Tex;
    const char* KatexRow;
    std::string Other;  // MathML, or LaTeX in dollars
    const char* Content = "";  // the content both give, where it is worth stating
};

void ExpectPastesAsTheOther(const SameAs& row) {
    SCOPED_TRACE(row.Tex);
    const std::string expected = PastedContent(row.Other);
    EXPECT_EQ(PastedContent(KatexMathML(row.KatexRow, row.Tex)), expected);
    EXPECT_EQ(PastedContent(WithoutAnnotation(row.KatexRow)), expected);
    if (*row.Content != '\0') {
        EXPECT_EQ(expected, row.Content);
    }
}

// A token that holds elements holds a row of them: the dotted letters, the stacked relation, the operator name and
// the corners keep every character, as MathJax's MathML (or the LaTeX) of the same formula gives them.
TEST(PastedMathMLFromKatex, TokensHoldingElementsKeepThem) {
    const SameAs rows[] = {
        {"\\overset{\u02D9}{x} \\neq \\overset{\u02D9}{x}",
         "<mrow><mi><mover><mo><mi>x</mi></mo><mtext>\u02D9</mtext></mover></mi><mo mathvariant=\"normal\">\u2260</mo>"
         "<mi><mover><mo><mi>x</mi></mo><mtext>\u02D9</mtext></mover></mi></mrow>",
         MathJax("<mover><mi>x</mi><mrow data-mjx-texclass=\"ORD\"><mo accent=\"false\">&#x2D9;</mo></mrow></mover>"
                 "<mo>&#x2260;</mo><mover><mi>x</mi><mrow data-mjx-texclass=\"ORD\"><mo accent=\"false\">&#x2D9;</mo>"
                 "</mrow></mover>"),
         "\\B{\\A(2,8){\\C(x)}\\S(304)\\A(2,8){\\C(x)}}"},
        {"\\dddot{z}+w",
         "<mrow><mi><mover><mo><mi>z</mi></mo><mpadded voffset=\"-0.1ex\"><mstyle scriptlevel=\"0\" "
         "displaystyle=\"false\"><mstyle mathsize=\"1em\"><mtext>...</mtext></mstyle></mstyle></mpadded></mover></mi>"
         "<mo>+</mo><mi>w</mi></mrow>",
         "$\\dddot{z}+w$"},
        {"\\ddddot{y}",
         "<mrow><mi><mover><mo><mi>y</mi></mo><mpadded voffset=\"-0.1ex\"><mstyle scriptlevel=\"0\" "
         "displaystyle=\"false\"><mstyle mathsize=\"1em\"><mtext>....</mtext></mstyle></mstyle></mpadded></mover></mi>"
         "</mrow>",
         "$\\ddddot{y}$"},
        {"\\stackrel{def}{=}",
         "<mrow><mo><mover><mo><mo>=</mo></mo><mrow><mi>d</mi><mi>e</mi><mi>f</mi></mrow></mover></mo></mrow>",
         "$\\stackrel{def}{=}$", "\\B{\\T(23){\\B{\\S(187)}\\B{\\C(def)}}}"},
        {"\\overset{def}{=}",
         "<mrow><mo><mover><mo><mo>=</mo></mo><mrow><mi>d</mi><mi>e</mi><mi>f</mi></mrow></mover></mo></mrow>",
         "$\\overset{def}{=}$"},
        {"a\\mathrel{\\text{or}}b", "<mrow><mi>a</mi><mo><mtext>or</mtext></mo><mi>b</mi></mrow>",
         "$a\\mathrel{\\text{or}}b$"},
        {"\\ulcorner x \\urcorner",
         "<mrow><mo><mi mathvariant=\"normal\">\u231C</mi></mo><mi>x</mi><mo><mi "
         "mathvariant=\"normal\">\u231D</mi></mo></mrow>",
         "$\\ulcorner x \\urcorner$", "\\B{\\u[,,,,5,,,,,](8988)\\C(x)\\u[,,,,6,,,,,](8989)}"},
        {"\\llcorner x \\lrcorner",
         "<mrow><mo><mi mathvariant=\"normal\">\u231E</mi></mo><mi>x</mi><mo><mi "
         "mathvariant=\"normal\">\u231F</mi></mo></mrow>",
         "$\\llcorner x \\lrcorner$"},
    };
    for (const SameAs& row : rows) {
        ExpectPastesAsTheOther(row);
    }
    // MathJax's corners open and close as well; a corner that is no operator keeps no class.
    EXPECT_EQ(PastedContent(MathJax("<mo>&#x231C;</mo><mi>x</mi><mo>&#x231D;</mo>")),
              PastedContent("$\\ulcorner x \\urcorner$"));
    EXPECT_EQ(PastedContent(MathJax("<mo>&#x231E;</mo><mi>x</mi><mo>&#x231F;</mo>")),
              PastedContent("$\\llcorner x \\lrcorner$"));
    EXPECT_EQ(PastedContent(MathJax("<mi>&#x231C;</mi>")).find("\\u[,,,,5"), std::string::npos);
    // KaTeX's "\\bmod": the name's letters in the operator are the one name MathJax writes; KaTeX's hair spaces
    // with the operator's medium spaces are the thick spaces of the LaTeX paste. A hair space beside another
    // operator, or beside an operator without those spaces, stays a hair space.
    const std::string mod = "<mrow><mi>a</mi><mtext>\u200A</mtext><mo lspace=\"0.22em\" rspace=\"0.22em\"><mrow><mi "
                            "mathvariant=\"normal\">m</mi><mi mathvariant=\"normal\">o</mi><mi mathvariant=\"normal\">"
                            "d</mi></mrow></mo><mtext>\u200A</mtext><mi>b</mi></mrow>";
    for (const std::string& mathml : {KatexMathML(mod, "a\\bmod b"), WithoutAnnotation(mod)}) {
        EXPECT_EQ(PastedContent(mathml), "\\B{\\C(a)\\SP(5)\\C(mod)\\SP(5)\\C(b)}");
    }
    EXPECT_EQ(PastedContent(KatexMathML(mod, "a\\bmod b")), PastedContent("$a\\bmod b$"));
    EXPECT_EQ(PastedContent(WithoutAnnotation("<mi>a</mi><mtext>\u200A</mtext><mo><mrow><mi>m</mi><mi>o</mi><mi>d"
                                              "</mi></mrow></mo><mtext>\u200A</mtext><mi>b</mi>")),
              "\\B{\\C(a)\\SP(7)\\C(mod)\\SP(7)\\C(b)}");
    EXPECT_EQ(PastedContent(WithoutAnnotation("<mi>a</mi><mtext>\u200A</mtext><mo lspace=\"0.22em\" "
                                              "rspace=\"0.22em\">+</mo><mtext>\u200A</mtext><mi>b</mi>")),
              "\\B{\\C(a)\\SP(7)\\S(378)\\SP(7)\\C(b)}");
    EXPECT_EQ(PastedContent(MathJax("<mi>a</mi><mo lspace=\"thickmathspace\" rspace=\"thickmathspace\">mod</mo>"
                                    "<mi>b</mi>")),
              "\\B{\\C(a)\\C(mod)\\C(b)}");
    // A token's element keeps its own style: a coloured letter in an operator is not joined into its text.
    EXPECT_EQ(PastedContent(MathJax("<mo><mi mathcolor=\"red\">x</mi></mo>")),
              PastedContent(MathJax("<mi mathcolor=\"red\">x</mi>")));
}

// A fraction whose line has no thickness in any unit is the window's binomial stack, as the LaTeX paste of
// "\\binom" gives it; a thickness that is not zero keeps the bar.
TEST(PastedMathMLFromKatex, AZeroLineInAnyUnitIsTheBinomial) {
    ExpectPastesAsTheOther({"\\binom{n}{k}",
                            "<mrow><mo fence=\"true\">(</mo><mfrac linethickness=\"0px\"><mi>n</mi><mi>k</mi></mfrac>"
                            "<mo fence=\"true\">)</mo></mrow>",
                            "$\\binom{n}{k}$", "\\B{\\T(0,3){\\B{\\T(52){\\B{\\C(n)}\\B{\\C(k)}}}\\V(3)\\V(4)}}"});
    ExpectPastesAsTheOther({"{n \\choose k}",
                            "<mrow><mo fence=\"true\">(</mo><mfrac linethickness=\"0px\"><mi>n</mi><mi>k</mi></mfrac>"
                            "<mo fence=\"true\">)</mo></mrow>",
                            "${n \\choose k}$"});
    const struct {
        const char* Thickness;
        bool Bar;
    } rows[] = {
        {"0pt", false}, {"0", false},   {"0.0", false},  {"0em", false}, {"0ex", false},    {"0mm", false},
        {".0px", false}, {" 0px ", false}, {"0.5px", true}, {"1pt", true}, {"thin", true}, {"0.01em", true},
        {"00x1", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Thickness);
        const std::string content = PastedContent(MathJax(std::string("<mfrac linethickness=\"") + row.Thickness +
                                                          "\"><mi>n</mi><mi>k</mi></mfrac>"));
        EXPECT_EQ(content, row.Bar ? "\\B{\\T(6){\\B{\\C(k)}\\B{\\C(n)}\\V(23)}}" : "\\B{\\T(52){\\B{\\C(n)}\\B{\\C(k)}}}");
    }
}

// KaTeX's space characters followed by the invisible separator are the spaces taken back: "\\!" is the negative
// thin space MathJax's "-0.167em" gives, and the negative medium and thick spaces the nearest ones.
TEST(PastedMathMLFromKatex, ASpaceTakenBackIsNegative) {
    ExpectPastesAsTheOther({"d\\!e", "<mrow><mi>d</mi><mtext>\u2009\u2063</mtext><mi>e</mi></mrow>",
                            MathJax("<mi>d</mi><mstyle scriptlevel=\"0\"><mspace width=\"-0.167em\"></mspace></mstyle>"
                                    "<mi>e</mi>"),
                            "\\B{\\C(d)\\SP(33)\\C(e)}"});
    ExpectPastesAsTheOther(
        {"\\int\\!\\!\\int f",
         "<mrow><mo>\u222B</mo><mtext>\u2009\u2063</mtext><mtext>\u2009\u2063</mtext><mo>\u222B</mo><mi>f</mi></mrow>",
         MathJax("<mo data-mjx-texclass=\"OP\">&#x222B;</mo><mstyle scriptlevel=\"0\"><mspace width=\"-0.167em\">"
                 "</mspace></mstyle><mstyle scriptlevel=\"0\"><mspace width=\"-0.167em\"></mspace></mstyle><mo "
                 "data-mjx-texclass=\"OP\">&#x222B;</mo><mi>f</mi>")});
    for (const char* width : {"-0.222em", "-0.278em", "-0.056em"}) {
        SCOPED_TRACE(width);
        const std::string katex = width == std::string("-0.222em")   ? "\u205F\u2063"
                                  : width == std::string("-0.278em") ? "\u2005\u2063"
                                                                     : "\u200A\u2063";
        EXPECT_EQ(PastedContent(MathJax("<mi>a</mi><mtext>" + katex + "</mtext><mi>b</mi>")),
                  PastedContent(MathJax(std::string("<mi>a</mi><mspace width=\"") + width + "\"/><mi>b</mi>")));
    }
    // The positive spaces stay the spaces they were.
    EXPECT_EQ(PastedContent(MathJax("<mi>a</mi><mtext>\u2009</mtext><mi>b</mi>")), "\\B{\\C(a)\\SP(2)\\C(b)}");
}

// KaTeX's "\\vec" (a combining arrow as the accent) is the vector accent, as MathJax's MathML and the LaTeX paste
// give it; its stretched arrow is the arrow over the base. "^\\circ" is the degree sign after its base.
TEST(PastedMathMLFromKatex, VectorAccentAndDegreeSignAreTheLatexPastes) {
    ExpectPastesAsTheOther({"\\vec v", "<mrow><mover accent=\"true\"><mi>v</mi><mo>\u20D7</mo></mover></mrow>",
                            "$\\vec v$", "\\B{\\A(2,3){\\C(v)}}"});
    EXPECT_EQ(PastedContent(MathJax("<mover><mi>v</mi><mo stretchy=\"false\">&#x2192;</mo></mover>")),
              PastedContent("$\\vec v$"));
    ExpectPastesAsTheOther({"\\vec{AB}",
                            "<mrow><mover accent=\"true\"><mrow><mi>A</mi><mi>B</mi></mrow><mo>\u20D7</mo></mover>"
                            "</mrow>",
                            "$\\vec{AB}$", "\\B{\\T(49){\\B{\\C(AB)}\\A(2,3)}}"});
    // KaTeX's "\\overrightarrow" stretches its arrow: the arrow over the base.
    ExpectPastesAsTheOther({"\\overrightarrow{F}",
                            "<mrow><mover accent=\"true\"><mi>F</mi><mo stretchy=\"true\">\u2192</mo></mover></mrow>",
                            "$\\overrightarrow{F}$", "\\B{\\T(44){\\B{\\C(F)}\\V(30)}}"});
    ExpectPastesAsTheOther({"90^\\circ", "<mrow><msup><mn>90</mn><mo>\u2218</mo></msup></mrow>", "$90^\\circ$",
                            "\\B{\\C(90)\\S(544)}"});
    EXPECT_EQ(PastedContent(MathJax("<msup><mn>90</mn><mo>&#x2218;</mo></msup>")), PastedContent("$90^\\circ$"));
    EXPECT_EQ(PastedContent(MathJax("<msup><mi>x</mi><mo>&#x2218;</mo></msup>")), PastedContent("$x^\\circ$"));
}

// KaTeX's (inline) and MathJax's (displayed) MathML of a formula and the window's own MathML copy of its LaTeX
// paste (without the annotation) all paste as the LaTeX paste does: the vector accent and the stretched arrow,
// the bar accent and the line over a row, MathJax's bracket rows of "\\binom" as a fence, and a closing bracket
// carrying a script closes its group, which a large operator before it takes as its body.
TEST(PastedMathMLFromKatex, AccentsBracketsAndBinomialsOfPeersAndOwnCopies) {
    const struct {
        const char* Tex;
        const char* KatexRow;
        const char* MathJaxDisplayed;
    } rows[] = {
        {"\\vec{v}",
         "<mrow><mover accent=\"true\"><mi>v</mi><mo>\u20D7</mo></mover></mrow>",
         "<mrow data-mjx-texclass=\"ORD\"><mover><mi>v</mi><mo stretchy=\"false\">&#x2192;</mo></mover></mrow>"},
        {"\\vec{AB}",
         "<mrow><mover accent=\"true\"><mrow><mi>A</mi><mi>B</mi></mrow><mo>\u20D7</mo></mover></mrow>",
         "<mrow data-mjx-texclass=\"ORD\"><mover><mrow><mi>A</mi><mi>B</mi></mrow><mo stretchy=\"false\">"
         "&#x2192;</mo></mover></mrow>"},
        {"\\overrightarrow{AB}",
         "<mrow><mover accent=\"true\"><mrow><mi>A</mi><mi>B</mi></mrow><mo stretchy=\"true\">\u2192</mo>"
         "</mover></mrow>",
         "<mover><mrow><mi>A</mi><mi>B</mi></mrow><mo>&#x2192;</mo></mover>"},
        {"\\overrightarrow{F}",
         "<mrow><mover accent=\"true\"><mi>F</mi><mo stretchy=\"true\">\u2192</mo></mover></mrow>",
         "<mover><mi>F</mi><mo>&#x2192;</mo></mover>"},
        {"\\vec{v}+\\overrightarrow{AB}",
         "<mrow><mover accent=\"true\"><mi>v</mi><mo>\u20D7</mo></mover><mo>+</mo><mover accent=\"true\">"
         "<mrow><mi>A</mi><mi>B</mi></mrow><mo stretchy=\"true\">\u2192</mo></mover></mrow>",
         "<mrow data-mjx-texclass=\"ORD\"><mover><mi>v</mi><mo stretchy=\"false\">&#x2192;</mo></mover></mrow>"
         "<mo>+</mo><mover><mrow><mi>A</mi><mi>B</mi></mrow><mo>&#x2192;</mo></mover>"},
        {"\\binom{n}{k}",
         "<mrow><mo fence=\"true\">(</mo><mfrac linethickness=\"0px\"><mi>n</mi><mi>k</mi></mfrac>"
         "<mo fence=\"true\">)</mo></mrow>",
         "<mrow data-mjx-texclass=\"ORD\"><mrow data-mjx-texclass=\"OPEN\">"
         "<mo minsize=\"2.047em\" maxsize=\"2.047em\">(</mo></mrow><mfrac linethickness=\"0\"><mi>n</mi><mi>"
         "k</mi></mfrac><mrow data-mjx-texclass=\"CLOSE\"><mo minsize=\"2.047em\" maxsize=\"2.047em\">)</mo>"
         "</mrow></mrow>"},
        {"(a+b)^2",
         "<mrow><mo stretchy=\"false\">(</mo><mi>a</mi><mo>+</mo><mi>b</mi><msup><mo stretchy=\"false\">)</mo>"
         "<mn>2</mn></msup></mrow>",
         "<mo stretchy=\"false\">(</mo><mi>a</mi><mo>+</mo><mi>b</mi><msup><mo stretchy=\"false\">)</mo><mn>"
         "2</mn></msup>"},
        {"\\bar{x}\\overline{xy}",
         "<mrow><mover accent=\"true\"><mi>x</mi><mo>\u02C9</mo></mover><mover accent=\"true\"><mrow><mi>"
         "x</mi><mi>y</mi></mrow><mo stretchy=\"true\">\u203E</mo></mover></mrow>",
         "<mrow data-mjx-texclass=\"ORD\"><mover><mi>x</mi><mo stretchy=\"false\">&#xAF;</mo></mover></mrow>"
         "<mover><mrow><mi>x</mi><mi>y</mi></mrow><mo accent=\"true\">&#x2015;</mo></mover>"},
        {"\\overline{AB}",
         "<mrow><mover accent=\"true\"><mrow><mi>A</mi><mi>B</mi></mrow><mo stretchy=\"true\">\u203E</mo>"
         "</mover></mrow>",
         "<mover><mrow><mi>A</mi><mi>B</mi></mrow><mo accent=\"true\">&#x2015;</mo></mover>"},
        {"\\left(\\frac{a}{b}\\right)^2",
         "<mrow><msup><mrow><mo fence=\"true\">(</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo fence=\"true\">"
         ")</mo></mrow><mn>2</mn></msup></mrow>",
         "<msup><mrow data-mjx-texclass=\"INNER\"><mo data-mjx-texclass=\"OPEN\">(</mo><mfrac><mi>a</mi><mi>"
         "b</mi></mfrac><mo data-mjx-texclass=\"CLOSE\">)</mo></mrow><mn>2</mn></msup>"},
        {"s^2=\\frac{1}{n-1}\\sum_{i=1}^{n}(x_i-\\bar x)^2",
         "<mrow><msup><mi>s</mi><mn>2</mn></msup><mo>=</mo><mfrac><mn>1</mn><mrow><mi>n</mi><mo>\u2212</mo>"
         "<mn>1</mn></mrow></mfrac><msubsup><mo>\u2211</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>"
         "n</mi></msubsup><mo stretchy=\"false\">(</mo><msub><mi>x</mi><mi>i</mi></msub><mo>\u2212</mo>"
         "<mover accent=\"true\"><mi>x</mi><mo>\u02C9</mo></mover><msup><mo stretchy=\"false\">)</mo><mn>"
         "2</mn></msup></mrow>",
         "<msup><mi>s</mi><mn>2</mn></msup><mo>=</mo><mfrac><mn>1</mn><mrow><mi>n</mi><mo>&#x2212;</mo><mn>"
         "1</mn></mrow></mfrac><munderover><mo data-mjx-texclass=\"OP\">&#x2211;</mo>"
         "<mrow data-mjx-texclass=\"ORD\"><mi>i</mi><mo>=</mo><mn>1</mn></mrow>"
         "<mrow data-mjx-texclass=\"ORD\"><mi>n</mi></mrow></munderover><mo stretchy=\"false\">(</mo><msub>"
         "<mi>x</mi><mi>i</mi></msub><mo>&#x2212;</mo><mrow data-mjx-texclass=\"ORD\"><mover><mi>x</mi>"
         "<mo stretchy=\"false\">&#xAF;</mo></mover></mrow><msup><mo stretchy=\"false\">)</mo><mn>2</mn>"
         "</msup>"},
        {"((a+b)^2+c)^2",
         "<mrow><mo stretchy=\"false\">(</mo><mo stretchy=\"false\">(</mo><mi>a</mi><mo>+</mo><mi>b</mi><msup>"
         "<mo stretchy=\"false\">)</mo><mn>2</mn></msup><mo>+</mo><mi>c</mi><msup><mo stretchy=\"false\">"
         ")</mo><mn>2</mn></msup></mrow>",
         "<mo stretchy=\"false\">(</mo><mo stretchy=\"false\">(</mo><mi>a</mi><mo>+</mo><mi>b</mi><msup>"
         "<mo stretchy=\"false\">)</mo><mn>2</mn></msup><mo>+</mo><mi>c</mi><msup><mo stretchy=\"false\">"
         ")</mo><mn>2</mn></msup>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Tex);
        ExpectPastesAsTheOther({row.Tex, row.KatexRow, std::string("$") + row.Tex + "$"});
        std::string saved;
        const std::string displayed = PastedContent(std::string("$$") + row.Tex + "$$", &saved);
        EXPECT_EQ(PastedContent(std::string("<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\">") +
                                row.MathJaxDisplayed + "</math>"),
                  displayed);
        const std::string copy = MathMLOf(saved);
        EXPECT_EQ(PastedContent(copy), displayed) << copy;
    }

    // The window's copy marks the arrow over a base as stretched; the vector accent does not stretch.
    std::string saved;
    PastedContent("$\\vec{v}+\\overrightarrow{F}$", &saved);
    const std::string copy = MathMLOf(saved);
    EXPECT_NE(copy.find("<mo accent=\"true\" stretchy=\"false\">&#x2192;</mo>"), std::string::npos) << copy;
    EXPECT_NE(copy.find("<mo stretchy=\"true\">&#x2192;</mo>"), std::string::npos) << copy;

    const struct {
        const char* Label;
        std::string MathML;
        const char* Latex;
    } forms[] = {
        // The window's earlier copies of the arrow over a row, which said no more than the accent, stay that
        // arrow; over one letter the same markup is KaTeX's vector accent.
        {"earlier copy of the arrow over a row",
         MathJax("<mover accent=\"true\"><mrow><mi>A</mi><mi>B</mi></mrow><mo>&#x2192;</mo></mover>"),
         "$\\overrightarrow{AB}$"},
        {"right arrow as an accent over one letter",
         MathJax("<mover accent=\"true\"><mi>v</mi><mo>\u2192</mo></mover>"),
         "$\\vec{v}$"},
        // MathJax 2 names the bracket rows' class in "class".
        {"MathJax 2's binomial",
         MathJax("<mrow class=\"MJX-TeXAtom-ORD\"><mrow class=\"MJX-TeXAtom-OPEN\"><mo maxsize=\"2.047em\" "
                 "minsize=\"2.047em\">(</mo></mrow><mfrac linethickness=\"0\"><mi>n</mi><mi>k</mi></mfrac><mrow "
                 "class=\"MJX-TeXAtom-CLOSE\"><mo maxsize=\"2.047em\" minsize=\"2.047em\">)</mo></mrow></mrow>"),
         "$\\binom{n}{k}$"},
        // The bar the markup makes an accent over one letter is the bar accent; over a row, the line, also as
        // an accent of its operator; the window's bar accent over a row (both say accent) is the bar accent.
        {"bar accent of the operator over one letter",
         MathJax("<mover><mi>x</mi><mo accent=\"true\">&#xAF;</mo></mover>"),
         "$\\bar{x}$"},
        {"bar of the operator over a row",
         MathJax("<mover><mrow><mi>x</mi><mi>y</mi></mrow><mo accent=\"true\">&#xAF;</mo></mover>"),
         "$\\overline{xy}$"},
        {"bar over one letter said stretched",
         MathJax("<mover accent=\"true\"><mi>x</mi><mo stretchy=\"true\">&#xAF;</mo></mover>"), "$\\overline{x}$"},
        {"MathJax's line over one letter", MathJax("<mover><mi>x</mi><mo accent=\"true\">&#x2015;</mo></mover>"),
         "$\\overline{x}$"},
        {"window's bar accent over a row",
         MathJax("<mover accent=\"true\"><mrow><mi>x</mi><mi>y</mi></mrow><mo accent=\"true\">&#xAF;</mo></mover>"),
         "$\\bar{xy}$"},
        // A closing bracket with a script closes the nearest opening one, whatever is nested between, and the
        // large operator before it takes the group; what follows stays outside.
        {"script on a closing bracket after a sum",
         MathJax("<mrow><munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover><mo>(</mo><mi>f</mi>"
                 "<mo>(</mo><mi>x</mi><mo>)</mo><msubsup><mo>)</mo><mi>i</mi><mn>2</mn></msubsup><mo>+</mo>"
                 "<mn>1</mn></mrow>"),
         "$$\\sum_i^n (f(x))_i^2+1$$"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.Label);
        EXPECT_EQ(PastedContent(form.MathML), PastedContent(form.Latex)) << form.MathML;
    }
}

// The rules of a table stay: the window's own MathML copy of a ruled table reads back with them, MathJax's and
// KaTeX's enclosure of a table with a rule after its last row (KaTeX names the sides turned) paste as the LaTeX
// paste of that array, and a one-column table of many rows in "semantics" beside an annotation reads.
TEST(PastedMathMLFromKatex, TablesKeepTheirRules) {
    const std::string addition = "\\begin{array}{r} 356 \\\\ +299 \\\\ \\hline \\end{array}";
    std::string saved;
    const std::string content = PastedContent("$" + addition + "$", &saved);
    EXPECT_EQ(content, "\\B{\\T(47,3,1,0,2){\\HL(23,1,0,0)\\R(2,0){\\B{\\C(356)}\\B{\\S(378)\\C(299)}\\B{}}}}");
    const std::string copy = MathMLOf(saved);
    EXPECT_NE(copy.find("rowlines=\"none solid\""), std::string::npos) << copy;
    EXPECT_EQ(PastedContent(copy), content) << copy;
    // A ruled matrix of two columns, and one with a column rule.
    for (const char* latex : {"$\\begin{array}{cc} a & b \\\\ \\hline c & d \\end{array}$",
                              "$\\begin{array}{c|c} a & b \\\\ c & d \\end{array}$"}) {
        SCOPED_TRACE(latex);
        const std::string ruled = PastedContent(latex, &saved);
        EXPECT_NE(ruled.find("L(2"), std::string::npos) << ruled;
        EXPECT_EQ(PastedContent(MathMLOf(saved)), ruled);
    }

    ExpectPastesAsTheOther(
        {"\\begin{array}{r} 356 \\\\ +299 \\\\ \\hline \\end{array}",
         "<mrow><menclose notation=\"right\"><mtable rowspacing=\"0.16em\" columnalign=\"right\" columnspacing=\"1em\">"
         "<mtr><mtd><mstyle scriptlevel=\"0\" displaystyle=\"false\"><mn>356</mn></mstyle></mtd></mtr><mtr><mtd>"
         "<mstyle scriptlevel=\"0\" displaystyle=\"false\"><mrow><mo>+</mo><mn>299</mn></mrow></mstyle></mtd></mtr>"
         "</mtable></menclose></mrow>",
         "$" + addition + "$"});
    EXPECT_EQ(PastedContent(MathJax("<menclose notation=\"bottom\"><mtable columnalign=\"right\" columnspacing=\"1em\" "
                                    "rowspacing=\"4pt\" frame=\"\"><mtr><mtd><mn>356</mn></mtd></mtr><mtr><mtd><mo>+"
                                    "</mo><mn>299</mn></mtd></mtr></mtable></menclose>")),
              content);
    ExpectPastesAsTheOther(
        {"\\begin{array}{cc} a & b \\\\ c & d \\\\ \\hline \\end{array}",
         "<mrow><menclose notation=\"right\"><mtable rowspacing=\"0.16em\" columnalign=\"center center\" "
         "columnspacing=\"1em\"><mtr><mtd><mstyle scriptlevel=\"0\" displaystyle=\"false\"><mi>a</mi></mstyle></mtd>"
         "<mtd><mstyle scriptlevel=\"0\" displaystyle=\"false\"><mi>b</mi></mstyle></mtd></mtr><mtr><mtd><mstyle "
         "scriptlevel=\"0\" displaystyle=\"false\"><mi>c</mi></mstyle></mtd><mtd><mstyle scriptlevel=\"0\" "
         "displaystyle=\"false\"><mi>d</mi></mstyle></mtd></mtr></mtable></menclose></mrow>",
         MathJax("<menclose notation=\"bottom\"><mtable columnalign=\"center center\" columnspacing=\"1em\" "
                 "rowspacing=\"4pt\" frame=\"\"><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c"
                 "</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable></menclose>"),
         "\\B{\\T(47,3,2,0,1){\\HL(23,1,0,1)\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}\\B{}}\\R(1,0){\\B{\\C(b)}\\B{\\C(d)}\\B{}}}}"});
    // A rule above the first row: an empty row above, ruled below.
    ExpectPastesAsTheOther(
        {"\\begin{array}{c} \\hline a \\\\ b \\end{array}",
         "<mrow><menclose notation=\"left\"><mtable rowspacing=\"0.16em\" columnalign=\"center\" "
         "columnspacing=\"1em\"><mtr><mtd><mstyle scriptlevel=\"0\" displaystyle=\"false\"><mi>a</mi></mstyle></mtd>"
         "</mtr><mtr><mtd><mstyle scriptlevel=\"0\" displaystyle=\"false\"><mi>b</mi></mstyle></mtd></mtr></mtable>"
         "</menclose></mrow>",
         MathJax("<menclose notation=\"top\"><mtable columnspacing=\"1em\" rowspacing=\"4pt\" frame=\"\"><mtr><mtd>"
                 "<mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable></menclose>"),
         "\\B{\\T(47,3,1,0,1){\\HL(23,0,0,0)\\R(1,0){\\B{}\\B{\\C(a)}\\B{\\C(b)}}}}"});
    // The rules beside the columns are dropped, as the LaTeX paste drops them; the table is no frame.
    ExpectPastesAsTheOther(
        {"\\begin{array}{|c|} a \\\\ b \\end{array}",
         "<mrow><menclose notation=\"top bottom\"><mtable rowspacing=\"0.16em\" columnalign=\"center\" "
         "columnspacing=\"1em\"><mtr><mtd><mstyle scriptlevel=\"0\" displaystyle=\"false\"><mi>a</mi></mstyle></mtd>"
         "</mtr><mtr><mtd><mstyle scriptlevel=\"0\" displaystyle=\"false\"><mi>b</mi></mstyle></mtd></mtr></mtable>"
         "</menclose></mrow>",
         MathJax("<menclose notation=\"left right\"><mtable columnspacing=\"1em\" rowspacing=\"4pt\" columnlines=\"\" "
                 "frame=\"\"><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable></menclose>")});
    // Any other enclosure of a table is drawn as it says.
    EXPECT_NE(PastedContent(MathJax("<menclose notation=\"box\"><mtable><mtr><mtd><mi>a</mi></mtd></mtr></mtable>"
                                    "</menclose>"))
                  .find("\\T(57)"),
              std::string::npos);

    // KaTeX's one-column array of 100 rows beside its annotation reads as it does without the annotation: the
    // lines of a multi-line equation.
    std::string rows;
    std::string tex = "\\begin{array}{l}";
    for (int i = 1; i <= 100; ++i) {
        rows += "<mtr><mtd><mstyle scriptlevel=\"0\" displaystyle=\"false\"><mn>" + std::to_string(i) +
                "</mn></mstyle></mtd></mtr>";
        tex += std::to_string(i) + (i < 100 ? "\\\\" : "");
    }
    tex += "\\end{array}";
    const std::string table =
        "<mtable rowspacing=\"0.16em\" columnalign=\"left\" columnspacing=\"1em\">" + rows + "</mtable>";
    const std::string long_ = PastedContent(KatexMathML(table, tex));
    EXPECT_TRUE(long_.starts_with("\\M(0,0){\\B{\\C(1)}\\B{\\C(2)}")) << long_.substr(0, 80);
    EXPECT_NE(long_.find("\\B{\\C(100)}}"), std::string::npos);
    EXPECT_EQ(long_, PastedContent(WithoutAnnotation(table)));
}

// The window's Plain TeX copy of a ruled matrix writes its rules between the rows ("\\noalign{\\hrule}"), the
// dialect's reader reads them back, and pdftex prints them (a filled rectangle per rule on the page).
TEST(PastedMathMLFromKatex, PlainTexKeepsTheRulesOfAMatrix) {
    const std::string document = texpaste::Pasted("$\\begin{array}{r} 356 \\\\ +299 \\\\ \\hline \\end{array}$");
    const std::string tex = texpaste::PlainTexCopyOf(document).text;
    EXPECT_NE(tex.find("{+299}\\cr\n\\noalign{\\hrule}"), std::string::npos) << tex;
    EXPECT_EQ(texpaste::ContentWithout(texpaste::Pasted(tex), {}), texpaste::ContentWithout(document, {})) << tex;
    const std::string twoRules =
        texpaste::Pasted("$\\begin{array}{cc} a & b \\\\ \\hline c & d \\\\ \\hline e & f \\end{array}$");
    const std::string twoTex = texpaste::PlainTexCopyOf(twoRules).text;
    EXPECT_EQ(texpaste::ContentWithout(texpaste::Pasted(twoTex), {}), texpaste::ContentWithout(twoRules, {}))
        << twoTex;
    // A matrix without rules writes none.
    EXPECT_EQ(texpaste::PlainTexCopyOf(texpaste::Pasted("$\\begin{array}{cc} a & b \\\\ c & d \\end{array}$"))
                  .text.find("\\noalign"),
              std::string::npos);

    testtools::ScratchFolder scratch("qx_plain_tex_rules_");
    if (!testtools::RunTool({"pdftex", "-v"}, (scratch.Path() / "probe.out").string()).Started) {
        QX_SKIP_WITHOUT_TOOL("pdftex is not installed");
    }
    // Uncompressed page streams: a rule is a horizontal line stroked ("0 0 m <width> 0 l S").
    auto rules = [&](const std::string& name, const std::string& text) {
        EXPECT_EQ(texpaste::PdftexFaults(scratch, name, "\\pdfcompresslevel=0\n" + text), "") << text;
        std::ifstream pdf(scratch.Path() / (name + ".pdf"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
        static const std::regex fill("\\bm\\s+[0-9.]+\\s+0\\s+l\\s+S\\b");
        return std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), fill), std::sregex_iterator());
    };
    EXPECT_EQ(rules("one", tex), 1);
    EXPECT_EQ(rules("two", twoTex), 2);
}

// Every alphabet the window's MathML copy writes (lower-case letters too) reads back as that alphabet; KaTeX's and
// MathJax's same attributes give the alphabets the LaTeX paste gives.
TEST(PastedMathMLFromKatex, AlphabetsReadBack) {
    for (const char* latex : {"$\\mathsf{A}\\mathtt{B}+\\mathsf{x}$", "$\\mathfrak{g}+\\mathbb{k}$",
                              "$\\mathfrak{G}\\mathbb{K}\\mathcal{L}$", "$\\mathtt{xy}+\\mathsf{2}$"}) {
        SCOPED_TRACE(latex);
        std::string saved;
        const std::string content = PastedContent(latex, &saved);
        EXPECT_NE(content.find(",,,3"), std::string::npos) << content;
        const std::string copy = MathMLOf(saved);
        EXPECT_EQ(PastedContent(copy), content) << copy;
    }
    ExpectPastesAsTheOther({"\\mathsf{A}\\mathtt{B}+\\mathsf{x}",
                            "<mrow><mi mathvariant=\"sans-serif\">A</mi><mi mathvariant=\"monospace\">B</mi><mo>+</mo>"
                            "<mi mathvariant=\"sans-serif\">x</mi></mrow>",
                            "$\\mathsf{A}\\mathtt{B}+\\mathsf{x}$",
                            "\\B{\\C[,,,36,,,,1,,](A)\\C[,,,37,,,,1,,](B)\\S(378)\\C[,,,36,,,,1,,](x)}"});
    ExpectPastesAsTheOther({"\\mathfrak{g}+\\mathbb{k}",
                            "<mrow><mi mathvariant=\"fraktur\">g</mi><mo>+</mo><mi mathvariant=\"double-struck\">k</mi>"
                            "</mrow>",
                            "$\\mathfrak{g}+\\mathbb{k}$"});
    ExpectPastesAsTheOther({"\\mathsf{Ax}+\\mathtt{Bx}",
                            "<mrow><mrow><mi mathvariant=\"sans-serif\">A</mi><mi mathvariant=\"sans-serif\">x</mi>"
                            "</mrow><mo>+</mo><mrow><mi mathvariant=\"monospace\">B</mi><mi mathvariant=\"monospace\">"
                            "x</mi></mrow></mrow>",
                            MathJax("<mrow data-mjx-texclass=\"ORD\"><mi mathvariant=\"sans-serif\">Ax</mi></mrow><mo>+"
                                    "</mo><mrow data-mjx-texclass=\"ORD\"><mi mathvariant=\"monospace\">Bx</mi></mrow>")});
    // The bold and italic forms of an alphabet: the alphabet with the face.
    const struct {
        const char* Variant;
        const char* Content;
    } faces[] = {
        {"bold-fraktur", "\\B{\\C[,,,35,,,,2,,](g)}"},
        {"bold-script", "\\B{\\C[,,,34,,,,2,,](g)}"},
        {"bold-sans-serif", "\\B{\\C[,,,36,,,,2,,](g)}"},
        {"sans-serif-italic", "\\B{\\C[,,,36,,,,4,,](g)}"},
        {"sans-serif-bold-italic", "\\B{\\C[,,,36,,,,6,,](g)}"},
    };
    for (const auto& face : faces) {
        SCOPED_TRACE(face.Variant);
        EXPECT_EQ(PastedContent(MathJax(std::string("<mi mathvariant=\"") + face.Variant + "\">g</mi>")),
                  face.Content);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
