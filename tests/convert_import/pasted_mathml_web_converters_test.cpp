// MathML as KaTeX, MathJax and pandoc write it, pasted into the window: their accents are the window's accents,
// bars and wide accents, as the LaTeX paste of the same command gives them; the operator signs of the code page
// are the window's symbols; a space of any width is the window's space nearest to it.
#include <gtest/gtest.h>

#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/pasted_window_content.h"

namespace QX_TEST_FILE {
namespace {

// The MathML of the three programs for the commonest accents (KaTeX 0.19, MathJax 3.2.2 through its TeX input
// and MathML serializer, pandoc 2.17 with texmath 0.12.4), each as the window stores it after a paste: the same
// as the LaTeX paste of `SameAs` (the command itself where empty). Where the markup names a character that the
// reader's tables read otherwise, that reading stands: U+00AF over a letter (MathJax's \bar) is the bar over it,
// and the combining circumflex and tilde over a letter (pandoc's \hat and \tilde) the wide hat and tilde.
TEST(PastedMathMLFromWebConverters, AccentsAreTheWindowsAccentsAsTheLatexPasteGivesThem) {
    const struct {
        const char* Program;
        const char* Command;
        const char* MathML;
        const char* SameAs = "";
        // The window's MathML copy pastes back as the same. Not so for the circumflex and tilde accents on one
        // letter: the copy writes U+0302 and U+02DC, which the reader takes for the wide hat and the wide tilde.
        bool OwnCopyReadsBack = true;
    } rows[] = {
        {"KaTeX", "\\hat b",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mover accent=\"true\"><mi>b</mi><mo>^</mo></mover></mrow><annotation encoding=\"application/x-tex\">\\hat b</annotation></semantics></math>", "", false},
        {"KaTeX", "\\tilde b",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mover accent=\"true\"><mi>b</mi><mo>~</mo></mover></mrow><annotation encoding=\"application/x-tex\">\\tilde b</annotation></semantics></math>", "", false},
        {"KaTeX", "\\bar b",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mover accent=\"true\"><mi>b</mi><mo>\u02C9</mo></mover></mrow><annotation encoding=\"application/x-tex\">\\bar b</annotation></semantics></math>"},
        {"KaTeX", "\\acute b",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mover accent=\"true\"><mi>b</mi><mo>\u02CA</mo></mover></mrow><annotation encoding=\"application/x-tex\">\\acute b</annotation></semantics></math>"},
        {"KaTeX", "\\grave b",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mover accent=\"true\"><mi>b</mi><mo>\u02CB</mo></mover></mrow><annotation encoding=\"application/x-tex\">\\grave b</annotation></semantics></math>"},
        {"KaTeX", "\\widehat{ab}",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mover accent=\"true\"><mrow><mi>a</mi><mi>b</mi></mrow><mo stretchy=\"true\">^</mo></mover></mrow><annotation encoding=\"application/x-tex\">\\widehat{ab}</annotation></semantics></math>"},
        {"KaTeX", "\\widetilde{ab}",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mover accent=\"true\"><mrow><mi>a</mi><mi>b</mi></mrow><mo stretchy=\"true\">~</mo></mover></mrow><annotation encoding=\"application/x-tex\">\\widetilde{ab}</annotation></semantics></math>"},
        {"KaTeX", "\\overline{ab}",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mover accent=\"true\"><mrow><mi>a</mi><mi>b</mi></mrow><mo stretchy=\"true\">\u203E</mo></mover></mrow><annotation encoding=\"application/x-tex\">\\overline{ab}</annotation></semantics></math>"},
        {"KaTeX", "\\underline{ab}",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><munder accentunder=\"true\"><mrow><mi>a</mi><mi>b</mi></mrow><mo stretchy=\"true\">\u203E</mo></munder></mrow><annotation encoding=\"application/x-tex\">\\underline{ab}</annotation></semantics></math>"},
        {"KaTeX", "x_{\\hat b}+\\overline{ab}^{2}",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><msub><mi>x</mi><mover accent=\"true\"><mi>b</mi><mo>^</mo></mover></msub><mo>+</mo><msup><mover accent=\"true\"><mrow><mi>a</mi><mi>b</mi></mrow><mo stretchy=\"true\">\u203E</mo></mover><mn>2</mn></msup></mrow><annotation encoding=\"application/x-tex\">x_{\\hat b}+\\overline{ab}^{2}</annotation></semantics></math>", "", false},
        {"MathJax", "\\hat b",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow data-mjx-texclass=\"ORD\"><mover><mi>b</mi><mo stretchy=\"false\">^</mo></mover></mrow></math>", "", false},
        {"MathJax", "\\tilde b",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow data-mjx-texclass=\"ORD\"><mover><mi>b</mi><mo stretchy=\"false\">~</mo></mover></mrow></math>", "", false},
        {"MathJax", "\\bar b",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow data-mjx-texclass=\"ORD\"><mover><mi>b</mi><mo stretchy=\"false\">&#xAF;</mo></mover></mrow></math>"},
        {"MathJax", "\\acute b",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow data-mjx-texclass=\"ORD\"><mover><mi>b</mi><mo data-mjx-pseudoscript=\"true\">&#xB4;</mo></mover></mrow></math>"},
        {"MathJax", "\\grave b",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow data-mjx-texclass=\"ORD\"><mover><mi>b</mi><mo data-mjx-pseudoscript=\"true\">`</mo></mover></mrow></math>"},
        {"MathJax", "\\widehat{ab}",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow data-mjx-texclass=\"ORD\"><mover><mrow><mi>a</mi><mi>b</mi></mrow><mo>^</mo></mover></mrow></math>"},
        {"MathJax", "\\widetilde{ab}",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow data-mjx-texclass=\"ORD\"><mover><mrow><mi>a</mi><mi>b</mi></mrow><mo>~</mo></mover></mrow></math>"},
        {"MathJax", "\\overline{ab}",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mover><mrow><mi>a</mi><mi>b</mi></mrow><mo accent=\"true\">&#x2015;</mo></mover></math>"},
        {"MathJax", "\\underline{ab}",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><munder><mrow><mi>a</mi><mi>b</mi></mrow><mo accent=\"true\">&#x2015;</mo></munder></math>"},
        {"MathJax", "x_{\\hat b}+\\overline{ab}^{2}",
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><msub><mi>x</mi><mrow data-mjx-texclass=\"ORD\"><mrow data-mjx-texclass=\"ORD\"><mover><mi>b</mi><mo stretchy=\"false\">^</mo></mover></mrow></mrow></msub><mo>+</mo><msup><mover><mrow><mi>a</mi><mi>b</mi></mrow><mo accent=\"true\">&#x2015;</mo></mover><mrow data-mjx-texclass=\"ORD\"><mn>2</mn></mrow></msup></math>", "", false},
        {"pandoc", "\\hat b",
         "<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mover><mi>b</mi><mo accent=\"true\">\u0302</mo></mover><annotation encoding=\"application/x-tex\">\\hat b</annotation></semantics></math>", "\\widehat{b}"},
        {"pandoc", "\\tilde b",
         "<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mover><mi>b</mi><mo accent=\"true\">\u0303</mo></mover><annotation encoding=\"application/x-tex\">\\tilde b</annotation></semantics></math>", "\\widetilde{b}"},
        {"pandoc", "\\bar b",
         "<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mover><mi>b</mi><mo accent=\"true\">\u203E</mo></mover><annotation encoding=\"application/x-tex\">\\bar b</annotation></semantics></math>"},
        {"pandoc", "\\acute b",
         "<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mover><mi>b</mi><mo accent=\"true\">\u0301</mo></mover><annotation encoding=\"application/x-tex\">\\acute b</annotation></semantics></math>"},
        {"pandoc", "\\grave b",
         "<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mover><mi>b</mi><mo accent=\"true\">\u0300</mo></mover><annotation encoding=\"application/x-tex\">\\grave b</annotation></semantics></math>"},
        {"pandoc", "\\widehat{ab}",
         "<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mover><mrow><mi>a</mi><mi>b</mi></mrow><mo accent=\"true\">\u0302</mo></mover><annotation encoding=\"application/x-tex\">\\widehat{ab}</annotation></semantics></math>"},
        {"pandoc", "\\widetilde{ab}",
         "<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mover><mrow><mi>a</mi><mi>b</mi></mrow><mo accent=\"true\">\u0303</mo></mover><annotation encoding=\"application/x-tex\">\\widetilde{ab}</annotation></semantics></math>"},
        {"pandoc", "\\overline{ab}",
         "<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mover><mrow><mi>a</mi><mi>b</mi></mrow><mo accent=\"true\">\u00AF</mo></mover><annotation encoding=\"application/x-tex\">\\overline{ab}</annotation></semantics></math>"},
        {"pandoc", "\\underline{ab}",
         "<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><munder><mrow><mi>a</mi><mi>b</mi></mrow><mo accent=\"true\">_</mo></munder><annotation encoding=\"application/x-tex\">\\underline{ab}</annotation></semantics></math>"},
        {"pandoc", "x_{\\hat b}+\\overline{ab}^{2}",
         "<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><msub><mi>x</mi><mover><mi>b</mi><mo accent=\"true\">\u0302</mo></mover></msub><mo>+</mo><msup><mover><mrow><mi>a</mi><mi>b</mi></mrow><mo accent=\"true\">\u00AF</mo></mover><mn>2</mn></msup></mrow><annotation encoding=\"application/x-tex\">x_{\\hat b}+\\overline{ab}^{2}</annotation></semantics></math>", "x_{\\widehat{b}}+\\overline{ab}^{2}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Program) + " " + row.Command);
        const std::string latex = *row.SameAs != '\0' ? row.SameAs : row.Command;
        std::string saved;
        const std::string content = PastedContent(row.MathML, &saved);
        EXPECT_EQ(content, PastedContent("$" + latex + "$")) << row.MathML;
        if (row.OwnCopyReadsBack) {
            EXPECT_EQ(PastedContent(MathMLOf(saved)), content) << MathMLOf(saved);
        }
    }
}

// A character set over or under a base that the markup does not make an accent stays a script: no accent
// attribute and no stretching over one letter, an accent the markup denies, a character that is no operator.
TEST(PastedMathMLFromWebConverters, ScriptsTheMarkupDoesNotMakeAccentsStayScripts) {
    const struct {
        const char* MathML;
        const char* Content;
    } rows[] = {
        {"<math><mover><mi>b</mi><mo>^</mo></mover></math>", "\\B{\\T(23){\\B{\\C(b)}\\B{\\C(^)}}}"},
        {"<math><mover accent=\"false\"><mi>b</mi><mo>~</mo></mover></math>", "\\B{\\T(23){\\B{\\C(b)}\\B{\\C(~)}}}"},
        {"<math><mover><mrow><mi>a</mi><mi>b</mi></mrow><mo accent=\"false\">^</mo></mover></math>",
         "\\B{\\T(23){\\B{\\C(ab)}\\B{\\C(^)}}}"},
        {"<math><mover accent=\"true\"><mi>b</mi><mi>^</mi></mover></math>", "\\B{\\T(23){\\B{\\C(b)}\\B{\\C(^)}}}"},
        {"<math><munder><mi>x</mi><mo>_</mo></munder></math>", "\\B{\\T(22){\\B{\\C(x)}\\B{\\C(_)}}}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.MathML);
        EXPECT_EQ(PastedContent(row.MathML), row.Content);
    }
}

// The operator signs of the code page are the window's symbols with their gaps, written as characters, as
// character references or as entities, by any of the programs, and in the window's own MathML copy without its
// QXF annotation; in text they stay characters of the words.
TEST(PastedMathMLFromWebConverters, CodePageSignsAreTheWindowsSymbols) {
    const struct {
        const char* MathML;
        const char* SameAs;  // the LaTeX (or MathML) whose paste it equals
    } rows[] = {
        // KaTeX, MathJax and pandoc of 3\\times 4\\pm 5\\div 6 and \\neg a.
        {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mn>3</mn><mo>\u00D7</mo><mn>4</mn>"
         "<mo>\u00B1</mo><mn>5</mn><mo>\u00F7</mo><mn>6</mn></mrow><annotation encoding=\"application/x-tex\">"
         "3\\times 4\\pm 5\\div 6</annotation></semantics></math>",
         "$3\\times 4\\pm 5\\div 6$"},
        {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mn>3</mn><mo>&#xD7;</mo><mn>4</mn><mo>&#xB1;</mo>"
         "<mn>5</mn><mo>&#xF7;</mo><mn>6</mn></math>",
         "$3\\times 4\\pm 5\\div 6$"},
        {"<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mn>3</mn>"
         "<mo>\u00D7</mo><mn>4</mn><mo>\u00B1</mo><mn>5</mn><mo>\u00F7</mo><mn>6</mn></mrow><annotation "
         "encoding=\"application/x-tex\">3\\times 4\\pm 5\\div 6</annotation></semantics></math>",
         "$3\\times 4\\pm 5\\div 6$"},
        {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mi mathvariant=\"normal\">\u00AC</mi>"
         "<mi>a</mi></mrow><annotation encoding=\"application/x-tex\">\\neg a</annotation></semantics></math>",
         "$\\neg a$"},
        {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi mathvariant=\"normal\">&#xAC;</mi><mi>a</mi></math>",
         "$\\neg a$"},
        {"<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mo>\u00AC</mo>"
         "<mi>a</mi></mrow><annotation encoding=\"application/x-tex\">\\neg a</annotation></semantics></math>",
         "$\\neg a$"},
        // An office program's MathML: the character and its entity are one sign.
        {"<math><mi>a</mi><mo>\u00D7</mo><mi>b</mi></math>", "<math><mi>a</mi><mo>&times;</mo><mi>b</mi></math>"},
        {"<math><mn>30</mn><mo>\u00B0</mo></math>", "<math><mn>30</mn><mo>&deg;</mo></math>"},
        {"<math><mn>2</mn><mo>\u00B1</mo><mn>1</mn></math>", "<math><mn>2</mn><mo>&PlusMinus;</mo><mn>1</mn></math>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.MathML);
        const std::string content = PastedContent(row.MathML);
        EXPECT_EQ(content, PastedContent(row.SameAs));
        EXPECT_EQ(content.find("\\u"), std::string::npos) << content;
    }
    // The window's own MathML copy, without its annotation, pastes back with the window's symbols.
    std::string saved;
    const std::string content = PastedContent("$3\\times 4\\pm 5\\div 6$", &saved);
    EXPECT_EQ(content, "\\B{\\C(3)\\S(464)\\C(4)\\S(379)\\C(5)\\S(169)\\C(6)}");
    const std::string mathml = MathMLOf(saved);
    EXPECT_EQ(mathml.find("annotation"), std::string::npos) << mathml;
    EXPECT_EQ(PastedContent(mathml), content) << mathml;
    // In text the sign is a character of the words.
    EXPECT_EQ(PastedContent("<math><mtext>2\u00D73 m</mtext></math>").find("\\S("), std::string::npos);
}

// A space of any width is the window's space nearest to it at the size of its place (a fraction of that size or
// points; a negative width the negative space); the widths the window's own MathML writes are its spaces.
TEST(PastedMathMLFromWebConverters, SpacesOfAnyWidthAreTheNearestSpace) {
    const struct {
        const char* MathML;
        const char* Content;
    } rows[] = {
        // MathJax and pandoc of a\\,b\\;c\\:d\\!e\\quad f\\qquad g.
        {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>a</mi><mstyle scriptlevel=\"0\"><mspace "
         "width=\"0.167em\"></mspace></mstyle><mi>b</mi><mstyle scriptlevel=\"0\"><mspace width=\"0.278em\">"
         "</mspace></mstyle><mi>c</mi><mstyle scriptlevel=\"0\"><mspace width=\"0.222em\"></mspace></mstyle>"
         "<mi>d</mi><mstyle scriptlevel=\"0\"><mspace width=\"-0.167em\"></mspace></mstyle><mi>e</mi><mstyle "
         "scriptlevel=\"0\"><mspace width=\"1em\"></mspace></mstyle><mi>f</mi><mstyle scriptlevel=\"0\"><mspace "
         "width=\"2em\"></mspace></mstyle><mi>g</mi></math>",
         "\\B{\\C(a)\\SP(10)\\C(b)\\SP(11)\\C(c)\\SP(11)\\C(d)\\SP(33)\\C(e)\\SP(6)\\C(f)\\SP(14)\\C(g)}"},
        {"<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mi>a</mi>"
         "<mspace width=\"0.167em\"></mspace><mi>b</mi><mspace width=\"0.278em\"></mspace><mi>c</mi><mspace "
         "width=\"0.222em\"></mspace><mi>d</mi><mspace width=\"-0.167em\"></mspace><mi>e</mi><mspace "
         "width=\"1.0em\"></mspace><mi>f</mi><mspace width=\"2.0em\"></mspace><mi>g</mi></mrow><annotation "
         "encoding=\"application/x-tex\">a\\,b\\;c\\:d\\!e\\quad f\\qquad g</annotation></semantics></math>",
         "\\B{\\C(a)\\SP(10)\\C(b)\\SP(11)\\C(c)\\SP(11)\\C(d)\\SP(33)\\C(e)\\SP(6)\\C(f)\\SP(14)\\C(g)}"},
        // KaTeX writes its spaces as texts of space characters; the invisible separator after one takes it back.
        {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mi>a</mi><mtext>\u2009</mtext>"
         "<mi>b</mi><mtext>\u2005\u200A</mtext><mi>c</mi><mtext>\u2005</mtext><mi>d</mi><mtext>\u2009\u2063"
         "</mtext><mi>e</mi><mspace width=\"1em\"/><mi>f</mi><mspace width=\"2em\"/><mi>g</mi></mrow><annotation "
         "encoding=\"application/x-tex\">a\\,b\\;c\\:d\\!e\\quad f\\qquad g</annotation></semantics></math>",
         "\\B{\\C(a)\\SP(2)\\C(b)\\SP(8)\\SP(7)\\C(c)\\SP(8)\\C(d)\\SP(33)\\C(e)\\SP(6)\\C(f)\\SP(14)\\C(g)}"},
        // Every unit and the named spaces; 12 points to the em.
        {"<math><mi>a</mi><mspace width=\"2pt\"/><mi>b</mi><mspace width=\"1px\"/><mi>c</mi></math>",
         "\\B{\\C(a)\\SP(10)\\C(b)\\SP(1)\\C(c)}"},
        {"<math><mi>a</mi><mspace width=\"thinmathspace\"/><mi>b</mi><mspace width=\"negativethinmathspace\"/>"
         "<mi>c</mi><mspace width=\"3mu\"/><mi>d</mi><mspace width=\"0.5ex\"/><mi>e</mi></math>",
         "\\B{\\C(a)\\SP(10)\\C(b)\\SP(33)\\C(c)\\SP(10)\\C(d)\\SP(11)\\C(e)}"},
        {"<math><mi>a</mi><mspace width=\"0em\"/><mi>b</mi><mspace width=\"-1pt\"/><mi>c</mi><mspace "
         "width=\"1cm\"/><mi>d</mi><mspace width=\" 0.34em \"/><mi>e</mi></math>",
         "\\B{\\C(a)\\SP(0)\\C(b)\\SP(31)\\C(c)\\SP(14)\\C(d)\\SP(12)\\C(e)}"},
        // The window's own widths, however the number is written; a width that is none gives no space.
        {"<math><mi>a</mi><mspace width=\"0.17em\"/><mi>b</mi><mspace width=\"0.50em\"/><mi>c</mi><mspace "
         "width=\"wide\"/><mi>d</mi><mspace width=\"1e999em\"/><mi>e</mi></math>",
         "\\B{\\C(a)\\SP(2)\\C(b)\\SP(4)\\C(cde)}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.MathML);
        EXPECT_EQ(PastedContent(row.MathML), row.Content);
    }
    // In a subscript the em and the fractions of the size are the script's (6 points): two points are a third.
    const std::string script = PastedContent("<math><msub><mi>x</mi><mrow><mi>a</mi><mspace width=\"2pt\"/>"
                                             "<mi>b</mi></mrow></msub></math>");
    EXPECT_NE(script.find("\\SP(12)"), std::string::npos) << script;
}

}  // namespace
}  // namespace QX_TEST_FILE
