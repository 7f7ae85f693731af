// Comments in a TeX text pasted into the window: in a user's text a comment is a comment, whatever it holds (a
// sign's name, a code point, an alphabet's letter), as TeX reads it; only the window's own "Plain TeX" copy, which
// signs itself, carries what plain TeX cannot say in comments. The copy prints every character of code page 1252
// in pdftex and reads back as the same document.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "convert/tree/ml_context.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/tex_dialect_fixture.h"
#include "platform/codepage.h"
#include "platform/text_routines.h"
#include "support/run_tool.h"
#include "support/window_paste.h"
#include "texdialect/tex_lexer.h"
#include "texdialect/tex_writer.h"

namespace QX_TEST_FILE {
namespace {

using texpaste::Pasted;
using texpaste::PdftexFaults;
using texpaste::WindowDocumentOf;
using texpaste::WithoutLineEnds;

std::string ContentOf(const std::string& qxf) { return texpaste::ContentWithout(qxf, {"\\V[,,,,,,012,,,,]"}); }

// The window's "Plain TeX" copy of a document, in UTF-8 as the clipboard carries it.
std::string CopyOf(const std::string& qxf) {
    std::string tex;
    testtools::window_detail::InWindow(qxf, [&](ceqn_editor& engine) { tex_export(tex, &engine); });
    return AnsiToUtf8(tex);
}

struct commented {
    const char* Text;     // a user's text whose comment holds what the window's copy would put in a mark
    const char* Without;  // the same text with the comment left out (its line end kept)
    const char* Back = "";  // what the copy reads back as where it differs: "" the same document
};

const commented kCommented[] = {
    {"$$x_i %\\cdot\n+ y$$", "$$x_i \n+ y$$"},
    {"$$a=b %\\leq\n+c$$", "$$a=b \n+c$$"},
    // The two backslashes break the line, as KaTeX and MathJax break it: the copy's lines read back as those lines.
    {"$$E=mc^2 %\\approx\n\\\\ x=1$$", "$$E=mc^2 \n\\\\ x=1$$"},
    {"$$a+b %\\mathbb R\nc$$", "$$a+b \nc$$"},
    {"$$x %U+2200\ny$$", "$$x \ny$$"},
    // The window's other marks: a fence's sizing, a space's kind, a line's alignment, a face, bold italic.
    {"$$\\left%3\n(a\\right)+x\\,%12\ny$$", "$$\\left\n(a\\right)+x\\,\ny$$"},
    {"$$\\eqalign%\\eqright\n{{x}\\cr{yy}\\cr}$$", "$$\\eqalign\n{{x}\\cr{yy}\\cr}$$"},
    {"$${\\bf%\\it\na}+{%\\size20\nb}$$", "$${\\bf\na}+{\nb}$$"},
};

// Pasted, each text reads as the text without its comment, and the window's copy of what it gave reads back as the
// same document.
TEST(PastedTexComments, AUsersCommentIsAComment) {
    for (const commented& c : kCommented) {
        SCOPED_TRACE(c.Text);
        const std::string first = Pasted(c.Text);
        EXPECT_EQ(ContentOf(first), ContentOf(Pasted(c.Without)));
        const std::string copy = CopyOf(first);
        SCOPED_TRACE(copy);
        EXPECT_EQ(ContentOf(Pasted(copy)), *c.Back != '\0' ? std::string(c.Back) : ContentOf(first));
    }
    // Signed as the window signs its copy, the same comment is the mark it reads: the text is the program's own.
    EXPECT_EQ(ContentOf(Pasted(std::string("$$") + std::string(kTexSignature) + "\nx %@code 2200\ny$$")),
              "\\B{\\C(x)\\u(8704)}");
    EXPECT_EQ(ContentOf(Pasted(std::string("$$") + std::string(kTexSignature) + "\r\na=b %@sign \\leq\r\n+c$$")),
              "\\B{\\C(a)\\S(187)\\C(b)\\S(" + std::to_string(yy_lookup_symbol(mystring("\\leq"))) + ")\\C(c)}");
}

struct printed_case {
    const char* Source;  // pasted as LaTeX
    const char* Copy;    // the copy with its line ends dropped; "" not compared
};

const printed_case kPrinted[] = {
    {"\\text{caf\xC3\xA9}+x", ""},
    {"\\text{don't}+x", ""},
    {"\\text{\xE2\x80\x9C" "a\xE2\x80\x9D and \xC3\xBC}", ""},
    {"x\\cdot y+\\text{\xC3\x9F\xC3\xB8\xE2\x80\x94\xC2\xA9}", ""},
    {"a\\#b", "$$a\\#b$$"},
    {"\\#\\$\\%", ""},
    {"100\\%", "$$100\\%$$"},
    // The characters whose values are the program's dashes are marked by their own code points.
    {"\xC4\xAD\xC7\x90\xC7\x91", "$$%Quintalex-TeX%@code 012D\\mathord{\\hbox{\\u{\\i}}}%@code 01D0\\mathord{\\hbox{\\v{\\i}}}"
                                 "%@code 01D1\\mathord{\\hbox{\\v{O}}}$$"},
};

// pdftex (plain format) sets each copy with no error and prints every character ("Missing character" in its log
// would say it dropped one); lines end with a line feed; the copy pasted back gives the same document.
TEST(PastedTexComments, PlainTexPrintsEveryCharacterOfTheCopy) {
    testtools::ScratchFolder scratch("qx_plain_tex_printed_");
    if (!testtools::RunTool({"pdftex", "-v"}, (scratch.Path() / "probe.out").string()).Started) {
        QX_SKIP_WITHOUT_TOOL("pdftex is not installed");
    }
    int n = 0;
    for (const printed_case& c : kPrinted) {
        SCOPED_TRACE(c.Source);
        const std::string first = WindowDocumentOf(c.Source);
        const std::string copy = CopyOf(first);
        SCOPED_TRACE(copy);
        if (*c.Copy != '\0') {
            EXPECT_EQ(WithoutLineEnds(copy), c.Copy);
        }
        EXPECT_EQ(copy.find('\r'), std::string::npos);
        // Every character above 0x7F stands in a form of plain TeX's, none as a byte of its own.
        for (const char byte : Utf8ToCp1252Text(copy)) {
            EXPECT_EQ(static_cast<unsigned char>(byte) & 0x80, 0);
        }
        EXPECT_EQ(ContentOf(Pasted(copy)), ContentOf(first));

        EXPECT_EQ(PdftexFaults(scratch, "p" + std::to_string(n++), Utf8ToCp1252Text(copy)), "");
    }
}

}  // namespace

namespace {

// TeX passes over a comment whatever it holds: a dollar or a brace in a comment within maths closes nothing and
// counts as no brace, and in a whole document a dollar or "\begin{document}" in a comment opens no maths and
// begins no body. Each text pastes as the text without its comments. Around the maths of prose (a page's text)
// a "%" is the percent sign its renderer shows.
TEST(PastedTexComments, NothingInACommentOpensOrClosesMaths) {
    const struct {
        const char* Text;
        const char* Same;  // pasted, the same document
    } cases[] = {
        {"\\documentclass{article}\n\\begin{document}\n% $a$ in a comment\n$x+1$\n\\end{document}", "$x+1$"},
        {"\\documentclass{article}\r\n\\begin{document}\r\n% $a$ in a comment\r\n$x+1$\r\n\\end{document}",
         "$x+1$"},
        {"$$a % $$\n+b$$", "$$a+b$$"},
        {"% \\begin{document}\n\\newcommand{\\z}{$z$}\n\\begin{document}\n$x$\n\\end{document}", "$x$"},
        {"$x % a price in $\n+1$", "$x+1$"},
        {"\\(x % \\)\n+1\\)", "$x+1$"},
        {"$\\frac{a}{b % }\n}$", "$\\frac{a}{b}$"},
        {"$50\\%$ and % $y$\n", "$50\\%$"},
        {"$a\\\\% $b$\n+c$", "$a\\\\+c$"},
        {"text % \\text{a $b$}\n$x^2$", "$x^2$"},
        {"Rates rise 5% when $x>0$", "$x>0$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ContentOf(Pasted(c.Text)), ContentOf(Pasted(c.Same)));
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
