// The window's "Plain TeX" copy of a character with the combining long solidus after it (U+0338, what LaTeX's
// "\not" before a letter pastes as) and of the frame styles plain TeX has no outline for: each prints with pdftex
// and pastes back through the window as the same document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_import/latex_fixture.h"
#include "convert_import/tex_dialect_fixture.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using texpaste::PdftexFaults;
using texpaste::PdftexPrintRuns;
using texpaste::PlainTexCopyOf;
using texpaste::WindowDocumentOf;

// The copies of a page, set by pdftex as one file: no error, no missing character, and no code point's name on
// the page.
void ExpectPrinted(testtools::ScratchFolder& scratch, const std::string& page) {
    EXPECT_EQ(PdftexFaults(scratch, "page", page), "") << page;
    const testtools::ToolResult text =
        scratch.Run({"pdftotext", "-enc", "UTF-8", (scratch.Path() / "page.pdf").string(), "-"});
    EXPECT_EQ(text.Exit, 0) << text.Output;
    EXPECT_EQ(text.Output.find("U+"), std::string::npos) << text.Output;
}

// A negated character in every place: alone, under a script, as a script, in a fraction and a root, a relation
// and a binary operator keeping their class. The copy sets the slash over the character's middle by the word
// defined in front, without a mark or a note, and the window's paste of it is the document copied.
TEST(PlainTexNegatedCharacters, EachPrintsSlashedAndPastesBack) {
    testtools::ScratchFolder scratch("qx_plain_tex_negated_");
    const struct {
        const char* Source;  // LaTeX pasted, or "Q:" and a document's content
        const char* Holds;   // in the copy
    } cases[] = {
        {"x \\not R y", "x\\negated\\mathord{R}y"},
        {"\\not a_1", "\\negated\\mathord{a}_{1}"},
        {"x^{\\not i}", "x^{\\negated\\mathord{i}}"},
        {"\\frac{\\not 5}{2}", "{\\negated\\mathord{5}}\\over"},
        {"\\sqrt{\\not R}+1", "\\sqrt{\\negated\\mathord{R}}"},
        {"Q:\\B{\\C(a)\\S(419)\\u(824)\\C(b)}", "a\\negated\\mathrel{\\sim}b"},
        {"Q:\\B{\\C(a=)\\u(824)\\C(b)}", "a\\negated\\mathrel{=}b"},
        {"Q:\\B{\\C(a+)\\u(824)\\C(b)}", "a\\negated\\mathbin{+}b"},
    };
    std::string page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        const std::string saved = WindowDocumentOf(c.Source);
        ASSERT_NE(LatexContentTrimmed(saved).find("824)"), std::string::npos) << LatexContentTrimmed(saved);
        const texpaste::plain_tex_copy copy = PlainTexCopyOf(saved);
        SCOPED_TRACE(copy.text);
        EXPECT_NE(copy.text.find(c.Holds), std::string::npos);
        EXPECT_NE(copy.text.find("\\def\\negated#1#2{"), std::string::npos);
        for (const std::string& note : copy.notes) {
            EXPECT_EQ(note.find("U+0338"), std::string::npos) << note;
        }
        EXPECT_EQ(LatexContentTrimmed(WindowDocumentOf(copy.text)), LatexContentTrimmed(saved));
        page += copy.text + "\n\n";
    }
    if (!PdftexPrintRuns(scratch)) {
        QX_SKIP_WITHOUT_TOOL("pdftex or pdftotext is not installed");
    }
    ExpectPrinted(scratch, page);
}

// A solidus with no character before it to stand on (first in its row, after a template or after another
// solidus), or of another size than its character's, keeps its marked form (plain TeX's slash set back over what stands before), which pastes back as the
// solidus.
TEST(PlainTexNegatedCharacters, ALoneSolidusKeepsItsMarkedForm) {
    const struct {
        const char* Content;
        const char* Holds;
    } cases[] = {
        {"Q:\\B{\\u(824)\\C(x)}", "$$%Quintalex-TeX\n%@code 0338\n"},
        {"Q:\\B{\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V(23)}\\u(824)}", "}%@code 0338\n"},
        {"Q:\\B{\\C(R)\\u(824)\\u(824)}", "\\negated\\mathord{R}%@code 0338\n"},
        {"Q:\\B{\\C(R)\\u[,,,,,,8,,,,](824)}", "R{%@words \\size8\n%@code 0338\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        const std::string saved = WindowDocumentOf(c.Content);
        const texpaste::plain_tex_copy copy = PlainTexCopyOf(saved);
        EXPECT_NE(copy.text.find(c.Holds), std::string::npos) << copy.text;
        EXPECT_EQ(LatexContentTrimmed(WindowDocumentOf(copy.text)), LatexContentTrimmed(saved)) << copy.text;
    }
}

// Every frame style with a word of its own reads back as that style, the ellipse and the rectangle with round
// ends no longer as the circle; those two are noted as the nearest form by their own words, as the box and the
// circle are by theirs. All print with pdftex.
TEST(PlainTexFrames, EachStyleWithAWordPastesBackAsItself) {
    testtools::ScratchFolder scratch("qx_plain_tex_frames_");
    const struct {
        int Style;
        const char* Word;
        const char* Note;  // "" for none
    } cases[] = {
        {0, "\\boxed", "a box"},
        {1, "\\lefttopframe", ""},
        {2, "\\toprightframe", ""},
        {3, "\\leftbottomframe", ""},
        {4, "\\rightbottomframe", ""},
        {5, "\\topbottomframe", ""},
        {6, "\\leftrightframe", ""},
        {7, "\\circled", "a circle"},
        {8, "\\ellipseframe", "an ellipse"},
        {9, "\\roundendsframe", "a rectangle with round ends"},
    };
    std::string page;
    for (const auto& c : cases) {
        for (const char* content : {"x", "x+y"}) {
            const std::string source = "Q:\\B{\\T(57){\\B{\\C(" + std::string(content) + ")}\\V(38," +
                                       std::to_string(c.Style) + ")}}";
            SCOPED_TRACE(source);
            const std::string saved = WindowDocumentOf(source);
            const texpaste::plain_tex_copy copy = PlainTexCopyOf(saved);
            SCOPED_TRACE(copy.text);
            EXPECT_NE(copy.text.find(std::string(c.Word) + "{"), std::string::npos);
            EXPECT_NE(copy.text.find("\\def" + std::string(c.Word) + "#1{"), std::string::npos);
            std::string notes;
            for (const std::string& note : copy.notes) {
                notes += note + "\n";
            }
            if (*c.Note != '\0') {
                EXPECT_NE(notes.find(std::string(c.Note) + " is written"), std::string::npos) << notes;
                EXPECT_NE(notes.find(std::string("(") + c.Word + ")"), std::string::npos) << notes;
            } else {
                EXPECT_EQ(notes, "");
            }
            EXPECT_EQ(LatexContentTrimmed(WindowDocumentOf(copy.text)), LatexContentTrimmed(saved));
            page += copy.text + "\n\n";
        }
    }
    if (!PdftexPrintRuns(scratch)) {
        QX_SKIP_WITHOUT_TOOL("pdftex or pdftotext is not installed");
    }
    ExpectPrinted(scratch, page);
}

}  // namespace
}  // namespace QX_TEST_FILE
