// Characters and signs plain TeX has no word for, in the window's "Plain TeX" copy: a symbol whose name plain TeX
// does not know ("\geqslant", "\triangle2") and a character above the code page (a turnstile, a double-struck d,
// a hair space, a bold capital, a variation selector, Chinese text) are written as the form TeX sets nearest, after
// a comment that names them for the dialect's reader; accents and a framed box by plain TeX's words and glyphs. pdftex sets every such copy without an error, and the copy
// pasted back through the window gives the same document.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <vector>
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

namespace QX_TEST_FILE {
namespace {

// The document's content, line ends dropped. A sign's size equal to the full size (which the LaTeX reader states)
// and an accent's point size and face as the LaTeX reader states them are what the dialect leaves to the equation:
// they are left out on both sides.
std::string ContentOf(const std::string& qxf) {
    return texpaste::SharedContentOf(qxf);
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

// Whether each of the tools runs here.
// The "Plain TeX" copy of the document the source gives, which pastes back as that document.
texpaste::plain_tex_copy CopyReadBack(const char* source) {
    const std::string first = WindowDocumentOf(source);
    texpaste::plain_tex_copy out = PlainTexCopyOf(first);
    EXPECT_EQ(ContentOf(Pasted(out.text)), ContentOf(first)) << out.text;
    return out;
}

// Letters of text plain TeX sets, pasted and copied as "Plain TeX": its own letters and text accents for the letters
// of other languages (\L, \'z, \v{C}, the ring by its glyph's code), TeX's Greek for Greek text (the capitals
// that look like Latin ones by those, the accented small letters under TeX's accents of maths), the text font's
// accents over nothing for the spacing accents. None is printed as its code: pdftex prints each, the page shows
// the letters, and the copy pastes back as the same document.
TEST(PastedTexCharacters, LettersOfTextArePrintedAsPlainTexSetsThem) {
    const struct {
        const char* Source;                 // pasted as LaTeX, or "Q:" and a document's content
        std::vector<std::string> Forms;     // in the copy
        const char* Printed;                // on the page as pdftotext reads it (letter, then mark), blanks left out
    } cases[] = {
        {"\\text{\xC5\x81\xC3\xB3" "d\xC5\xBA \xC4\x8C" "e\xC5\xA1tina}",
         {"\\hbox{\\L}", "\\hbox{\\'{z}}", "\\hbox{\\v{C}}", "\\hbox{\\v s}"},
         // (pdftotext gives the stroke of TeX's \L no character of its own)
         "Lo\xCC\x81" "dz\xCC\x81" "C\xCC\x8C" "es\xCC\x8Ctina"},
        {"\\text{\xC5\xAF \xC5\x91}", {"\\hbox{{\\accent23 u}}", "\\hbox{\\H{o}}"}, "u\xCC\x8Ao\xCC\x8B"},
        {"\\text{\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC}",
         {"{\\rm E}", "\\lambda", "\\eta", "\\nu", "\\iota", "\\kappa", "\\acute\\alpha"},
         "E\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xB1\xCC\x81"},
        {"Q:\\B{\\C(a)\\C(\x88)\\u(729)\\u(728)\\C(b)}", {"\\hbox{\\^{}}", "\\hbox{\\.{}}", "\\hbox{\\u{}}"},
         "a\xCB\x86\xCB\x99\xCB\x98" "b"},
    };
    testtools::ScratchFolder scratch("qx_plain_tex_letters_");
    const bool tools = texpaste::ToolsStart(scratch, {"pdftex", "pdftotext"});
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        const texpaste::plain_tex_copy out = CopyReadBack(c.Source);
        SCOPED_TRACE(out.text);
        for (const std::string& form : c.Forms) {
            EXPECT_NE(out.text.find(form), std::string::npos) << form;
        }
        EXPECT_EQ(out.text.find("U+"), std::string::npos);
        if (!tools) {
            continue;
        }
        const std::string name = "l" + std::to_string(n++);
        EXPECT_EQ(PdftexFaults(scratch, name, out.text), "");
        const testtools::ToolResult text = scratch.Run({"pdftotext", (scratch.Path() / (name + ".pdf")).string(), "-"});
        std::string printed;
        for (const char ch : text.Output) {
            if (ch != ' ' && ch != '\n' && ch != '\f') {
                printed += ch;
            }
        }
        EXPECT_EQ(printed, c.Printed);
    }
    // The copies were checked above; the page's text was not where a tool is missing.
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex or pdftotext is not installed");
    }
}

// A bold word of text, copied as "Plain TeX": the text word keeps the face the style word before it chose, so that
// pdftex prints the word in its bold face (the text word's roman printed it in roman); a word with no style of its
// own is roman. Each copy pastes back as it was, the bold word bold.
TEST(PastedTexCharacters, TextKeepsTheFaceChosenBeforeIt) {
    const struct {
        const char* Source;
        const char* Copied;
        const char* Face;     // the font pdftex prints the word in
        const char* NotFace;  // a font it must not print it in
    } cases[] = {
        {"\\mathbf{\\text{bold}}", "{\\bf \\text{bold}}", "CMBX10", "CMR10"},
        {"\\text{upright}", "\\text{upright}", "CMR10", "CMBX10"},
    };
    testtools::ScratchFolder scratch("qx_plain_tex_bold_text_");
    const bool tools = texpaste::ToolsStart(scratch, {"pdftex", "pdffonts"});
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        const texpaste::plain_tex_copy out = CopyReadBack(c.Source);
        SCOPED_TRACE(out.text);
        EXPECT_NE(out.text.find(c.Copied), std::string::npos);
        if (!tools) {
            continue;
        }
        const std::string name = "b" + std::to_string(n++);
        EXPECT_EQ(PdftexFaults(scratch, name, out.text), "");
        const testtools::ToolResult fonts = scratch.Run({"pdffonts", (scratch.Path() / (name + ".pdf")).string()});
        EXPECT_NE(fonts.Output.find(std::string("+") + c.Face + " "), std::string::npos) << fonts.Output;
        EXPECT_EQ(fonts.Output.find(std::string("+") + c.NotFace + " "), std::string::npos) << fonts.Output;
    }
    // The copies were checked above; the page's fonts were not where a tool is missing.
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex or pdffonts is not installed");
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
}  // namespace QX_TEST_FILE
