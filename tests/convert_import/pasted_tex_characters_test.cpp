// Characters and signs plain TeX has no word for, in the window's "Plain TeX" copy: a symbol whose name plain TeX
// does not know ("\geqslant", "\triangle2") and a character above the code page (a turnstile, a double-struck d,
// a hair space, a bold capital, a variation selector, Chinese text) are written as the form TeX sets nearest, after
// a comment that names them for the dialect's reader; accents and a framed box by plain TeX's words and glyphs. pdftex sets every such copy without an error, and the copy
// pasted back through the window gives the same document.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "convert/tree/ml_context.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/tex_dialect_fixture.h"
#include "platform/text_routines.h"
#include "support/run_tool.h"
#include "support/window_paste.h"
#include "texdialect/tex_reader.h"
#include "texdialect/tex_writer.h"

namespace {

// The document's content, line ends dropped. A sign's size equal to the full size (which the LaTeX reader states)
// and an accent's point size and face as the LaTeX reader states them are what the dialect leaves to the equation:
// they are left out on both sides.
std::string ContentOf(const std::string& qxf) {
    return texpaste::ContentWithout(qxf, {"\\V[,,,,,,012,,,,]", "\\A[,,,,,,012,1,,]"});
}

using texpaste::Pasted;
using texpaste::PdftexFaults;
using texpaste::WindowDocumentOf;

using texpaste::PlainTexCopyOf;

struct character_case {
    const char* Source;  // pasted as LaTeX, or "Q:" and a document's content
    const char* Copy;    // the copy, "" not compared
    const char* Note;    // the note the copy makes, "" for none
};

const character_case kCases[] = {
    // A symbol's variant by its family's sign: no digit printed after it.
    {"\\triangle ABC", "$$%Quintalex-TeX\n%@sign \\triangle2\n\\triangle ABC$$", "For better output : a variant of \\triangle is written \\triangle"},
    {"a\\geqslant b\\leqslant c", "$$%Quintalex-TeX\na%@sign \\geqslant\n\\geq b%@sign \\leqslant\n\\leq c$$",
     "For better output : \\geqslant is written \\geq"},
    {"Q:\\B{\\C(a)\\S(574)\\C(b)\\S(575)\\C(c)}", "$$%Quintalex-TeX\na%@sign \\less\n<b%@sign \\greater\n>c$$",
     "For better output : \\less is written <"},
    {"Q:\\B{\\C(x)\\S(200)\\C(0)}", "", ""},
    {"\\varnothing\\ne A", "", "For better output : \\varnothing is written \\emptyset"},
    {"x\\in\\varnothing,\\therefore y", "", ""},
    // A built form stands in its class word, so TeX spaces it as the sign.
    {"a\\lesssim b", "$$%Quintalex-TeX\na%@sign \\lesssim\n\\mathrel{\\buildrel<\\over\\sim}b$$", ""},
    // A sign plain TeX has nothing near: its name in type.
    {"Q:\\B{\\C(a)\\S(55)\\C(b)}", "", ""},
    // Characters above the code page.
    {"Q:\\B{\\C(a)\\u(8874)\\C(b)}", "$$%Quintalex-TeX\na%@code 22AA\n\\mathord{\\hbox{\\tt U+22AA}}b$$",
     "For better output : \xE2\x8A\xAA (U+22AA) is written \\hbox{\\tt U+22AA}"},
    {"Q:\\B{\\u(8518)\\C(x)}", "$$%Quintalex-TeX\n%@code 2146\n{\\rm d}x$$", "For better output : \xE2\x85\x86 (U+2146) is written {\\rm d}"},
    {"Q:\\B{\\C(a)\\u(8202)\\C(b)}", "$$%Quintalex-TeX\na%@code 200A\n\\mathord{\\mskip1mu}b$$",
     "For better output : U+200A is written \\mskip1mu"},
    {"Q:\\B{\\u(55349,56320)\\C(x)}", "$$%Quintalex-TeX\n%@code 1D400\n{\\bf A}x$$", ""},
    {"Q:\\B{\\C(a)\\u(65024)}", "$$%Quintalex-TeX\na%@code FE00\n{}$$", "For better output : U+FE00 is written {}"},
    {"Q:\\B{\\u(55349,57294)}", "$$%Quintalex-TeX\n%@code 1D7CE\n{\\bf 0}$$", ""},
    {"Q:\\B{\\u(20013,25991)}", "$$%Quintalex-TeX\n%@code 4E2D\n\\mathord{\\hbox{\\tt U+4E2D}}%@code 6587\n\\mathord{\\hbox{\\tt U+6587}}$$", ""},
    {"Q:\\B{\\u(12354)\\C(x)\\u(8203)}", "", ""},
    // In a script, a fraction and a fence; under an accent, which takes the form in braces.
    {"Q:\\B{\\C(x)\\T(17){\\B{\\u(8874)}}\\T(6){\\B{\\S(200)}\\B{\\u(8518)}\\V(23)}}", "", ""},
    {"Q:\\B{\\A(2,12){\\S(200)}\\A(2,12){\\u(8874)}\\C(x)}",
     "$$%Quintalex-TeX\n\\hat%@sign \\geqslant\n{\\geq}\\hat %@code 22AA\n{\\mathord{\\hbox{\\tt U+22AA}}}x$$", ""},
    {"Q:\\B{\\A(1,5){\\u(8874)}\\C(y)}", "", ""},
    // Accents plain TeX has a word or a glyph for, read back by the dialect's reader (the mark makes the text the
    // dialect's): the ring by its glyph's code, the stretched hat and tilde by plain TeX's words.
    {"\\mathring{A}+\\widehat{CD}+\\widetilde{bc}+\\hat{x}", "$$\\mathaccent\"7017  A+\\widehat{CD}+\\widetilde{bc}+\\hat x$$",
     "For better output : the ring accent is written \\mathaccent\"7017"},
    {"\\widehat{CD}+\\widetilde{bc}+\\triangle ABC", "", ""},
    // A framed box: plain TeX's frame of rules, defined where it is used.
    {"\\boxed{x^2}+y", "", "For better output : a box is written a frame of rules (\\boxed)"},
    {"\\boxed{a}\\boxed{\\frac{1}{2}}", "", ""},
    // What plain TeX knows stays as it was, with no note.
    {"a\\geq b+c\\cdot d", "$$a\\geq b+c\\cdot d$$", ""},
};

TEST(PastedTexCharacters, EachCopyReadsBackAsTheSameDocument) {
    for (const character_case& c : kCases) {
        SCOPED_TRACE(c.Source);
        const std::string first = WindowDocumentOf(c.Source);
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        if (*c.Copy != '\0') {
            EXPECT_EQ(out.text, c.Copy);
        }
        if (*c.Note != '\0') {
            EXPECT_NE(std::find(out.notes.begin(), out.notes.end(), std::string(c.Note)), out.notes.end());
        }
        EXPECT_EQ(ContentOf(Pasted(out.text)), ContentOf(first));
    }
}

// pdftex (plain format) sets every copy with no error and with every character in its fonts: its log names no
// missing character, and the page shows something.
TEST(PastedTexCharacters, PlainTexSetsEveryCopyWithoutAnError) {
    testtools::ScratchFolder scratch("qx_plain_tex_chars_");
    for (const char* tool : {"pdftex", "pdftotext"}) {
        if (!testtools::RunTool({tool, "-v"}, (scratch.Path() / "probe.out").string()).Started) {
            QX_SKIP_WITHOUT_TOOL(std::string(tool) + " is not installed");
        }
    }
    int n = 0;
    for (const character_case& c : kCases) {
        SCOPED_TRACE(c.Source);
        const texpaste::plain_tex_copy out = PlainTexCopyOf(WindowDocumentOf(c.Source));
        SCOPED_TRACE(out.text);
        const std::string name = "c" + std::to_string(n++);
        EXPECT_EQ(PdftexFaults(scratch, name, out.text), "");
        const testtools::ToolResult text = scratch.Run({"pdftotext", (scratch.Path() / (name + ".pdf")).string(), "-"});
        EXPECT_EQ(text.Exit, 0) << text.Output;
        EXPECT_NE(text.Output.find_first_not_of(" \n\f"), std::string::npos);
    }
}

// The reader takes a mark only with the form after it: a comment of the same look anywhere else stays a comment,
// and the names plain TeX lacks still read in their old form.
TEST(PastedTexCharacters, OnlyAMarkWithItsFormIsACharacter) {
    const struct {
        const char* Text;
        const char* Content;
    } cases[] = {
        {"$$a\\geqslant b\\1c$$", "\\B{\\C(a)\\S(200)\\C(b)\\SP(1)\\C(c)}"},
        {"$$%Quintalex-TeX\na\\1%@code 22AA\n$$", "\\B{\\C(a)\\SP(1)}"},
        {"$$%Quintalex-TeX\na%@code 110000\n{b}\\1$$", "\\B{\\C(ab)\\SP(1)}"},
        {"$$%Quintalex-TeX\na%@sign \\nosuchsign\n{b}\\1$$", "\\B{\\C(ab)\\SP(1)}"},
        {"$$%Quintalex-TeX\na%@code 22AA b\n{b}\\1$$", "\\B{\\C(ab)\\SP(1)}"},
        {"$$%Quintalex-TeX\na%@code 22AA\n{b}\\1$$", "\\B{\\C(a)\\u(8874)\\SP(1)}"},
        {"$$%Quintalex-TeX\na%@code 22AA\n\\mathrel{b}c\\1$$", "\\B{\\C(a)\\u(8874)\\C(c)\\SP(1)}"},
        {"$$%Quintalex-TeX\na^%@sign \\geqslant\n\\geq b$$", "\\B{\\C(a)\\T(17){\\B{\\S(200)}}\\C(b)}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_TRUE(tex_is_dialect_text(c.Text));
        EXPECT_EQ(ContentOf(Pasted(c.Text)), c.Content);
    }
}

}  // namespace
