// The window's "Plain TeX" copy of what plain TeX has no word for prints with pdftex and reads back as the same:
// every operator word of the function words (\lcm, \operatorname{Var}, \argmax ...) as plain TeX writes its own
// operators, letters under a spacing class in the style they are given, and the frames of some of a box's sides as
// those sides. Display math the dialect reads only in part is read by the LaTeX reader where that reads it whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "convert_import/tex_dialect_fixture.h"
#include "editing/commands/caction_paste.h"
#include "editing/commands/paste_converters.h"
#include "foundation/function_names.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using texpaste::Pasted;
using texpaste::PdftexFaults;
using texpaste::PdftexPrint;
using texpaste::PdftexPrintRuns;
using texpaste::PlainTexCopyOf;
using texpaste::SharedContentOf;
using texpaste::WindowDocumentOf;

// The math of a copy between its dollar signs, as the LaTeX reader takes it (display math).
std::string LatexReadingOf(const std::string& copy) {
    const size_t open = copy.find("$$");
    const size_t close = copy.rfind("$$");
    return LatexQxf("\\[" + copy.substr(open + 2, close - open - 2) + "\\]");
}

// Every operator word, pasted as LaTeX as it stands in a paper: in the Function style, and its copy plain TeX's
// operator form, which pdftex prints as the word and both our readers take back as the same word.
TEST(PlainTexOperatorWords, EveryOperatorWordPrintsAsTheWordAndReadsBack) {
    testtools::ScratchFolder scratch("qx_plain_tex_words_");
    const bool tools = PdftexPrintRuns(scratch);
    std::string page;
    std::string expected;
    for (const function_names::word_row& word : function_names::kOperatorWords) {
        const std::string name(word.name);
        SCOPED_TRACE(name);
        const std::string first = WindowDocumentOf("\\operatorname{" + name + "}(x)+y");
        ASSERT_NE(SharedContentOf(first).find("\\C[,,,1,,,,1,,](" + name + ")"), std::string::npos)
            << SharedContentOf(first);
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        const std::string form = "\\mathop{\\rm " + name + "}" + (word.limits_below ? "" : "\\nolimits");
        EXPECT_NE(out.text.find(form), std::string::npos);
        EXPECT_EQ(out.text.find("\\" + name), std::string::npos);
        if (word.limits_below) {
            EXPECT_EQ(out.text.find("\\nolimits"), std::string::npos);
        }
        EXPECT_TRUE(out.notes.empty());
        // The dialect's reading through the window's paste, and the LaTeX reader's.
        EXPECT_EQ(SharedContentOf(Pasted(out.text)), SharedContentOf(first));
        // LaTeX gives the group round the word the class of the operator it makes in TeX (",1,", the group's
        // ordinary class inside it ",0,").
        std::string latex = SharedContentOf(LatexReadingOf(out.text));
        const std::string grouped = "\\C[,,,1,1,,,1,0,](" + name + ")";
        if (const size_t at = latex.find(grouped); at != std::string::npos) {
            latex.replace(at, grouped.size(), "\\C[,,,1,,,,1,,](" + name + ")");
        }
        EXPECT_EQ(latex, SharedContentOf(first));
        page += out.text + "\n";
        expected += name + "(x)+y";
    }
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex, pdftotext or pdffonts is not installed");
    }
    const texpaste::pdftex_print p = PdftexPrint(scratch, "words", page);
    EXPECT_EQ(p.text, expected);
}

// Letters that spell no name or a name and more, a word of the model's names that an operator word begins (sinh before sin, arcsinh
// before arcsin), an operator word that is also a word of the dialect's own (\diag), and an operator word that sets
// its limits under it with a script beside it, as the window sets it.
TEST(PlainTexOperatorWords, WordsAmongOtherNamesAndScripts) {
    testtools::ScratchFolder scratch("qx_plain_tex_word_forms_");
    const bool tools = PdftexPrintRuns(scratch);
    struct word_case {
        const char* Source;  // "Q:" and a document's content, or LaTeX pasted
        const char* Holds;
        const char* Printed;
        const char* Back;  // the content pasted back, "" for the same
    };
    const word_case cases[] = {
        {"\\operatorname{arcsinh}x", "\\mathop{\\rm arcsinh}\\nolimits", "arcsinhx", ""},
        // Letters given the Function style without a style of their own: the text is plain TeX's alone, which the
        // LaTeX reader takes back as the words in the Function style (of their own).
        {"Q:\\B{\\C[,,,1,,,,,,](arcsinh)\\C(x)}", "$$\\mathop{\\rm arcsinh}\\nolimits x$$", "arcsinhx",
         "\\B{\\C[,,,1,,,,1,,](arcsinh)\\C(x)}"},
        {"Q:\\B{\\C[,,,1,,,,,,](sinhlcm)\\C(x)}", "$$\\sinh\\mathop{\\rm lcm}\\nolimits x$$", "sinhlcmx",
         "\\B{\\C(sinh)\\C[,,,1,,,,1,,](lcm)\\C(x)}"},
        {"Q:\\B{\\C[,,,1,,,,,,](diag)\\C(x)}", "$$\\mathop{\\rm diag}\\nolimits x$$", "diagx",
         "\\B{\\C[,,,1,,,,1,,](diag)\\C(x)}"},
        {"Q:\\B{\\C[,,,1,,,,,,](argmax)\\T(16){\\B{\\C(x)}}\\C(f)}", "$$\\mathop{\\rm argmax}\\nolimits_{x}f$$",
         "argmaxxf", "\\B{\\C[,,,1,,,,1,,](argmax)\\T(16){\\B{\\C(x)}}\\C(f)}"},
        {"Q:\\B{\\C[,,,1,,,,,,](max)\\T(16){\\B{\\C(x)}}\\C(f)}", "$$\\max\\nolimits_{x}f$$", "maxxf",
         "\\B{\\C(max)\\T(16){\\B{\\C(x)}}\\C(f)}"},
        // The same in a text of the dialect's (a style of the letters' own): the dialect reads the words.
        {"Q:\\B{\\C[,,,1,,,,,,](sinhlcm)\\C(x)\\SP(1)}", "\\sinh\\mathop{\\rm lcm}\\nolimits x\\1", "sinhlcmx",
         "\\B{\\C(sinh)\\C[,,,1,,,,,,](lcm)\\C(x)\\SP(1)}"},
        {"Q:\\B{\\C[,,,1,,,,,,](argmax)\\T(16){\\B{\\C(x)}}\\C(f)\\SP(1)}",
         "\\mathop{\\rm argmax}\\nolimits_{x}f", "argmaxxf", ""},
        {"\\argmax_x f", "{\\rm \\mathop{\\rm argmax}}_{x}f", "argmaxxf", ""},
        // A name of no list, and letters after a name: plain TeX's operator of those letters, not a word TeX lacks.
        {"Q:\\B{\\C[,,,1,,,,1,,](Foo)\\C(\\()\\C(x)\\C(\\))}",
         "\\mathop%@tex\n{%@tex\n{\\rm \\mathop{\\rm Foo}\\nolimits}}%@tex\n(x)", "Foo(x)", ""},
        {"Q:\\B{\\C[,,,1,,,,1,,](sinc)\\C(x)}", "\\mathop%@tex\n{%@tex\n{\\rm \\sin\\mathop{\\rm c}\\nolimits }}%@tex\nx",
         "sincx", ""},
        {"\\mathbb{E}[X]+\\operatorname{Var}(X)", "\\mathop%@tex\n{%@tex\n{\\rm \\mathop{\\rm Var}\\nolimits}}%@tex\n(X)",
         "E[X]+Var(X)", ""},
        // A derivation whose copy carries definitions for plain TeX: still the dialect's, read whole.
        {"\\begin{aligned}a&=\\operatorname{Var}(X)\\\\&=\\mathbb{E}[X]\\end{aligned}", "\\alignedmatrix",
         "a=Var(X)=E[X]", ""},
    };
    int n = 0;
    for (const word_case& c : cases) {
        SCOPED_TRACE(c.Source);
        const std::string first = WindowDocumentOf(c.Source);
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        EXPECT_NE(out.text.find(c.Holds), std::string::npos) << c.Holds;
        const testtools::WindowDocument back = testtools::PasteInWindow(out.text);
        EXPECT_EQ(SharedContentOf(back.Saved), *c.Back == '\0' ? SharedContentOf(first) : std::string(c.Back));
        EXPECT_TRUE(back.Messages.empty()) << back.Messages.front();
        if (tools) {
            EXPECT_EQ(PdftexPrint(scratch, "w" + std::to_string(n++), out.text).text, c.Printed);
        }
    }
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex, pdftotext or pdffonts is not installed");
    }
}

// Letters under a spacing class are written in the style they are given: upright function letters and upright
// letters of their own style print in the roman font, italic letters in the maths italic.
TEST(PlainTexOperatorWords, LettersUnderAClassKeepTheirStyle) {
    testtools::ScratchFolder scratch("qx_plain_tex_class_letters_");
    const bool tools = PdftexPrintRuns(scratch);
    struct class_case {
        const char* Content;
        const char* Holds;
        bool Italic;
        const char* Back;  // the content pasted back, "" for the same
    };
    const class_case cases[] = {
        {"\\B{\\C(1)\\C[,,,1,3,,,,,](mod)\\C(2)}", "\\mathbin{\\mod", false, ""},
        {"\\B{\\C(1)\\C[,,,,3,0,,1,,](mod)\\C(2)}", "\\rm mod}", false, ""},
        {"\\B{\\C(1)\\C[,,,1,3,,,,,](lcm)\\C(2)}", "\\mathbin{\\mathop{\\rm lcm}\\nolimits", false,
         "\\B{\\C(1)\\C[,,,1,3,,,1,,](lcm)\\C(2)}"},
        {"\\B{\\C(1)\\C[,,,1,4,,,,,](sin)\\C(2)}", "\\mathrel{\\sin", false, "\\B{\\C(1)\\C[,,,,4,,,,,](sin)\\C(2)}"},
        {"\\B{\\C(1)\\C[,,,2,3,,,,,](mod)\\C(2)}", "\\mathbin{mod}", true, ""},
    };
    int n = 0;
    for (const class_case& c : cases) {
        SCOPED_TRACE(c.Content);
        const std::string first = WindowDocumentOf(std::string("Q:") + c.Content);
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        EXPECT_NE(out.text.find(c.Holds), std::string::npos) << c.Holds;
        EXPECT_EQ(SharedContentOf(Pasted(out.text)), *c.Back == '\0' ? SharedContentOf(first) : std::string(c.Back));
        if (tools) {
            const texpaste::pdftex_print p = PdftexPrint(scratch, "c" + std::to_string(n++), out.text);
            EXPECT_EQ(p.fonts.find("+CMMI10 ") != std::string::npos, c.Italic) << p.fonts;
            EXPECT_EQ(p.text.size(), 5u) << p.text;
        }
    }
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex, pdftotext or pdffonts is not installed");
    }
}

// Names TeX sets as other glyphs than the window's rows of the same letters: the function words Re and Im are plain
// TeX's operators of those letters (TeX's "\\Re" and "\\Im" are the letters ℜ ℑ, which are marked rows of their
// own), the rows of ∉ and → the palettes do not insert carry their marks, and a big operator says on which side its
// limits stand. Each copy prints with pdftex and reads back as the same equation (the function words through the
// LaTeX reader in the Function style, upright as it sets them).
TEST(PlainTexOperatorWords, NamesTexSetsOtherwiseReadBack) {
    testtools::ScratchFolder scratch("qx_plain_tex_names_");
    const bool tools = PdftexPrintRuns(scratch);
    struct name_case {
        const char* Content;
        const char* Holds;
        const char* Printed;  // pdftotext's text without blanks, "" not compared
        const char* Back;     // the content pasted back, "" for the same
    };
    const name_case cases[] = {
        {"\\B{\\C[,,,1,,,,,,](Re)\\C(z)\\S(378)\\C[,,,1,,,,,,](Im)\\C(w)}",
         "$$\\mathop{\\rm Re}\\nolimits z+\\mathop{\\rm Im}\\nolimits w$$", "Rez+Imw",
         "\\B{\\C[,,,1,,,,1,,](Re)\\C(z)\\S(378)\\C[,,,1,,,,1,,](Im)\\C(w)}"},
        {"\\B{\\C[,,,1,,,,,,](sinRe)\\C(x)}", "$$\\sin\\mathop{\\rm Re}\\nolimits x$$", "sinRex",
         "\\B{\\C(sin)\\C[,,,1,,,,1,,](Re)\\C(x)}"},
        {"\\B{\\S(35)\\C(z)\\S(378)\\S(15)\\C(w)}", "%@sign \\Re\n\\Re z+%@sign \\Im\n\\Im w", "", ""},
        {"\\B{\\C(a)\\S(321)\\C(b)\\S(465)\\C(c)\\S(603)\\C(d)\\S(401)\\C(e)}",
         "a%@sign \\notin\n\\notin b%@sign \\to\n\\to c", "", ""},
        {"\\B{\\T(37,0){\\B{\\C(x)}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}\\T(39,0){\\B{\\C(y)}\\B{\\C(j)}\\B{\\C(m)}\\L(450,1)}}",
         "$$\\sum\\nolimits_{i}^{n}{x}\\sum\\limits_{j}^{m}{y}$$", "", ""},
    };
    int n = 0;
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.Content);
        const std::string first = WindowDocumentOf(std::string("Q:") + c.Content);
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        EXPECT_NE(out.text.find(c.Holds), std::string::npos) << c.Holds;
        EXPECT_EQ(SharedContentOf(Pasted(out.text)), *c.Back == '\0' ? SharedContentOf(first) : std::string(c.Back));
        if (tools) {
            const texpaste::pdftex_print p = PdftexPrint(scratch, "n" + std::to_string(n++), out.text);
            if (*c.Printed != '\0') {
                EXPECT_EQ(p.text, c.Printed);
            }
        }
    }
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex, pdftotext or pdffonts is not installed");
    }
}

// Every frame style: the sides of a box as rules of those sides, a circle, an ellipse and a rectangle with round
// ends as the big circle (noted), the box and the other outlines as the frame of rules. Each prints with pdftex and
// reads back as the same frame (the nearest forms as the frame they are written as).
TEST(PlainTexOperatorWords, FramesDrawTheSidesTheyHave) {
    testtools::ScratchFolder scratch("qx_plain_tex_frames_");
    const bool tools = PdftexPrintRuns(scratch);
    struct frame_case {
        int Style;
        const char* Word;
        int ReadBack;
        const char* Note;  // "" for none
        int HorizontalRules;
        int VerticalRules;
    };
    const frame_case cases[] = {
        {0, "\\boxed{", 0, "For better output : a box is written a frame of rules (\\boxed)", 2, 2},
        {1, "\\lefttopframe{", 1, "", 1, 1},
        {2, "\\toprightframe{", 2, "", 1, 1},
        {3, "\\leftbottomframe{", 3, "", 1, 1},
        {4, "\\rightbottomframe{", 4, "", 1, 1},
        {5, "\\topbottomframe{", 5, "", 2, 0},
        {6, "\\leftrightframe{", 6, "", 0, 2},
        {7, "\\circled{", 7, "For better output : a circle is written the big circle laid over its content (\\circled)",
         0, 0},
        // The ellipse and the rectangle with round ends: parentheses round the content, the latter with rules over
        // and under it, each by a word of its own that reads back as its style.
        {8, "\\ellipseframe{", 8,
         "For better output : an ellipse is written parentheses round its content (\\ellipseframe)", 0, 0},
        {9, "\\roundendsframe{", 9,
         "For better output : a rectangle with round ends is written parentheses round its content, rules over and "
         "under it (\\roundendsframe)",
         2, 0},
        {10, "\\boxed{", 0, "For better output : a frame of another outline is written a frame of rules (\\boxed)", 2,
         2},
    };
    int n = 0;
    for (const frame_case& c : cases) {
        SCOPED_TRACE(c.Style);
        const std::string frame = "\\T(57){\\B{\\C(b)}\\V(38," + std::to_string(c.Style) + ")}";
        const std::string first = WindowDocumentOf("Q:\\B{\\C(a)" + frame + "\\C(c)}");
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        EXPECT_NE(out.text.find(c.Word), std::string::npos) << c.Word;
        if (*c.Note == '\0') {
            EXPECT_TRUE(out.notes.empty()) << out.notes.front();
        } else {
            EXPECT_EQ(out.notes, std::vector<std::string>{c.Note});
        }
        const std::string readBack = "\\T(57){\\B{\\C(b)}\\V(38," + std::to_string(c.ReadBack) + ")}";
        EXPECT_EQ(SharedContentOf(Pasted(out.text)), "\\B{\\C(a)" + readBack + "\\C(c)}");
        if (!tools) {
            continue;
        }
        // The rules: pdftex strokes each as a line from the origin, along x (horizontal) or y (vertical).
        const std::string name = "f" + std::to_string(n++);
        std::string printed = PdftexPrint(scratch, name, "\\pdfcompresslevel=0 " + out.text).text;
        if (c.Style == 8 || c.Style == 9) {
            // The parentheses, of the extension font where they grow with the rules, are no text of the page.
            std::erase_if(printed, [](char ch) { return ch < 'a' || ch > 'z'; });
        }
        EXPECT_EQ(printed, "abc");
        std::ifstream file(scratch.Path() / (name + ".pdf"), std::ios::binary);
        const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        int horizontal = 0;
        int vertical = 0;
        for (size_t at = pdf.find(" w 0 0 m "); at != std::string::npos; at = pdf.find(" w 0 0 m ", at + 1)) {
            double x = 0;
            double y = 0;
            if (std::sscanf(pdf.c_str() + at + 9, "%lf %lf l S", &x, &y) == 2) {
                (x != 0 ? horizontal : vertical) += 1;
            }
        }
        EXPECT_EQ(horizontal, c.HorizontalRules);
        EXPECT_EQ(vertical, c.VerticalRules);
    }
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex, pdftotext or pdffonts is not installed");
    }
}

// Display math the dialect reads only in part goes to the LaTeX reader, which reads it whole: nothing is left out
// and nothing is reported. A text both readers read only in part keeps the dialect's reading and its warning.
TEST(PlainTexOperatorWords, DisplayMathTheDialectReadsInPartIsReadWhole) {
    const char* const texts[] = {"$$\\frac 1x$$", "$$f\\left(x_{1}\\right)$$", "$$\\operatorname{sin}x$$",
                                 "$$\\scriptstyle a$$"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TexDisplayReading reading = ReadTexDisplayMath(text, PasteConvertOptions());
        EXPECT_EQ(reading.tree, nullptr);
        EXPECT_EQ(reading.warning, "");
        EXPECT_EQ(SharedContentOf(reading.qxf), SharedContentOf(LatexReadingOf(text)));
        FreeTexDialectTree(reading.tree);
        // The same inside a text that goes to the dialect first when pasted (a symbol in a style of its own).
        const std::string owned = "$${\\rm \\alpha}+" + std::string(text).substr(2);
        const testtools::WindowDocument window = testtools::PasteInWindow(owned);
        EXPECT_TRUE(window.Messages.empty()) << window.Messages.front();
        const std::string content = SharedContentOf(LatexReadingOf(text));
        const std::string inner = content.substr(3, content.size() - 4);  // "\\B{" ... "}"
        EXPECT_NE(SharedContentOf(window.Saved).find(inner), std::string::npos)
            << SharedContentOf(window.Saved) << "\n" << inner;
    }
    TexDisplayReading lost = ReadTexDisplayMath("$$x + {a \\atopwithdelims x y b} + y}$$", PasteConvertOptions());
    EXPECT_NE(lost.tree, nullptr);
    EXPECT_TRUE(lost.qxf.empty());
    EXPECT_TRUE(lost.warning.starts_with("Part of the TeX text could not be read and was left out")) << lost.warning;
    FreeTexDialectTree(lost.tree);
    // Our own signed copy still comes back through the dialect.
    const std::string first = WindowDocumentOf("\\mathbb{E}[X]+\\operatorname{Var}(X)");
    const std::string copy = PlainTexCopyOf(first).text;
    ASSERT_NE(copy.find("%Quintalex-TeX"), std::string::npos) << copy;
    TexDisplayReading own = ReadTexDisplayMath(copy, PasteConvertOptions());
    EXPECT_NE(own.tree, nullptr);
    EXPECT_EQ(own.warning, "");
    FreeTexDialectTree(own.tree);
}

}  // namespace
}  // namespace QX_TEST_FILE
