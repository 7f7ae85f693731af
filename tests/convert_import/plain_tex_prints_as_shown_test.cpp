// The window's "Plain TeX" copy prints what the window shows: a word of italic letters stays letters (no function
// name cut out of it), a fence of arrows keeps its arrows, a hyphen of text is a hyphen (not a minus sign) and a
// run of them stays a run of hyphens, a circle round a content is a circle, and an address in typewriter keeps its
// signs in typewriter. pdftex (plain format) prints each so, and the copy pasted back through the window gives the
// same document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_import/tex_dialect_fixture.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

std::string ContentOf(const std::string& qxf) {
    return texpaste::SharedContentOf(qxf);
}

using texpaste::Pasted;
using texpaste::PdftexFaults;
using texpaste::PdftexPrint;
using texpaste::PdftexPrintRuns;
using texpaste::PlainTexCopyOf;
using texpaste::WindowDocumentOf;

struct shown_case {
    const char* Source;                  // pasted as text (LaTeX or MathML), or "Q:" and a document's content
    std::vector<std::string> Holds;      // parts of the copy
    std::vector<std::string> Lacks;      // what the copy must not hold
    const char* Printed;                 // the page's text, blanks left out; "" not compared
    std::vector<std::string> Without;    // fonts the page must not use
};

const shown_case kCases[] = {
    // Italic words (the letters' own style keeps the window from taking sec and cos out of them; the thin space
    // makes the copy the dialect's): letters, which pdftex sets in the maths italic, not the roman of a function.
    {"Q:\\B{\\T(6){\\B{\\C[,,,2,,,,,,](second)}\\B{\\C(first)}\\V(23)}\\SP(1)}", {"{second}"}, {"\\sec"}, "firstsecond",
     {"CMR10"}},
    {"Q:\\B{\\C(x)\\T(16){\\B{\\C[,,,2,,,,,,](cost)}}\\SP(1)}", {"x_{cost}"}, {"\\cos"}, "xcost", {"CMR7"}},
    {"Q:\\B{\\C[,,,2,,,,,,](tangent)\\S(378)\\C[,,,2,,,,,,](logic)\\SP(1)}", {"tangent+logic"}, {"\\tan", "\\log"},
     "tangent+logic", {}},
    // The same words pasted as LaTeX: the window holds them as italic letters, and its copy (made from the saved
    // document) keeps them so.
    {"\\frac{first}{second}\\,", {"{second}"}, {"\\sec"}, "firstsecond", {"CMR10"}},
    {"x_{cost}\\,", {"x_{cost}"}, {"\\cos"}, "xcost", {"CMR7"}},
    // Function names stay function names.
    {"Q:\\B{\\C(sin)\\C(x)\\S(378)\\C(cos)\\C(y)}", {"\\sin x+\\cos y"}, {}, "sinx+cosy", {}},
    // Fences of arrows: TeX's own \left and \right words for them, grown with the content. (The window's fences
    // draw no arrow: pasted MathML gives the arrows as signs at their places, which print as such.)
    {"<math><mrow><mo form=\"prefix\" fence=\"true\" stretchy=\"true\">\xE2\x86\x91</mo><mi>x</mi>"
     "<mo form=\"postfix\" fence=\"true\" stretchy=\"true\">\xE2\x86\x91</mo></mrow></math>",
     {"\\uparrow", "x"}, {"\\right.", "\\left."}, "\xE2\x86\x91x\xE2\x86\x91", {}},
    {"Q:\\B{\\T(0,0){\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}}\\V(26)\\V(27)}\\C(y)\\SP(1)}",
     {"\\left%@sizing 0\n\\uparrow{{{b}\\over{a}}}\\right\\downarrow y"}, {}, "", {}},
    {"Q:\\B{\\T(0,0){\\B{\\C(x)}\\V(28)\\V(28)}\\SP(1)}", {"\\left%@sizing 0\n\\updownarrow{x}\\right\\updownarrow"}, {}, "", {}},
    {"Q:\\B{\\T(1,0){\\B{\\C(x)}\\V(27)}\\T(2,0){\\B{\\C(y)}\\V(26)}\\SP(1)}",
     {"\\left%@sizing 0\n\\downarrow{x}\\right.", "\\left%@sizing 0\n.{y}\\right\\uparrow"}, {}, "", {}},
    // Hyphens of text print as typed: one, a run of three (no dash made of them), one after a dash.
    {"\\text{well-known}", {}, {"well-known"}, "well-known", {"CMSY10"}},
    {"\\text{-{-}-f}", {}, {"---"}, "---f", {"CMSY10"}},
    {"\\text{a\xE2\x80\x94-b}", {"\\hbox{---}"}, {}, "a\xE2\x80\x94-b", {"CMSY10"}},
    {"<math><mtext>a---b</mtext></math>", {}, {"---"}, "a---b", {"CMSY10"}},
    {"Q:\\B{\\C[,,,7,,,,,,](x--y)\\S(291)\\C(z)}", {"x\\mathchar\"702D {}\\mathchar\"702D y"}, {},
     "x--y\xE2\x88\x92z", {}},
    // A circle round a content: the big circle laid over it, not a frame.
    {"\\textcircled{1}+x", {"\\circled{1}"}, {"\\boxed"}, "", {}},
    {"Q:\\B{\\C(a)\\T(16){\\B{\\T(57){\\B{\\C(b)}\\V(38,7)}}}\\SP(1)}", {"\\circled{b}"}, {"\\boxed"}, "", {}},
    // A web address in typewriter: its colon, slashes and dot are typewriter signs as its letters are, marked with
    // the alphabet, and print in TeX's typewriter font.
    {"\\footnotesize\\url{https://katex.org/}", {"%@alphabet \\mathtt :\n\\mathord{\\hbox{\\tt :}}"}, {},
     "https://katex.org/", {"CMR10", "CMMI10"}},
    // The open phi by TeX's name for it (\\varphi), the stroked one by \\phi, each marked with the row's own name; the
    // double dagger by its name.
    {"Q:\\B{\\S(375)\\C(x)\\S(503)\\S(159)\\C(y)}",
     {"%@sign \\phi\n\\varphi x", "%@sign \\varphi\n\\phi", "\\ddagger y"}, {}, "", {}},
};

TEST(PlainTexPrintsAsShown, EachCopyPrintsWhatTheWindowShowsAndReadsBack) {
    testtools::ScratchFolder scratch("qx_plain_tex_shown_");
    const bool tools = PdftexPrintRuns(scratch);
    int n = 0;
    for (const shown_case& c : kCases) {
        SCOPED_TRACE(c.Source);
        const std::string first = WindowDocumentOf(c.Source);
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        for (const std::string& part : c.Holds) {
            EXPECT_NE(out.text.find(part), std::string::npos) << part;
        }
        for (const std::string& part : c.Lacks) {
            EXPECT_EQ(out.text.find(part), std::string::npos) << part;
        }
        EXPECT_EQ(ContentOf(Pasted(out.text)), ContentOf(first));
        if (!tools) {
            continue;
        }
        const texpaste::pdftex_print p = PdftexPrint(scratch, "s" + std::to_string(n++), out.text);
        if (*c.Printed != '\0') {
            EXPECT_EQ(p.text, c.Printed);
        }
        for (const std::string& font : c.Without) {
            EXPECT_EQ(p.fonts.find("+" + font + " "), std::string::npos) << font << "\n" << p.fonts;
        }
    }
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex, pdftotext or pdffonts is not installed");
    }
}

// The circle is drawn round the content, and the fence's arrows stand at its sides: the page holds the big circle's
// glyph (the maths symbols' font) and the arrows' extensible pieces (the maths extension font) for a tall content.
TEST(PlainTexPrintsAsShown, CirclesAndArrowFencesUseTheirGlyphs) {
    testtools::ScratchFolder scratch("qx_plain_tex_glyphs_");
    if (!PdftexPrintRuns(scratch)) {
        QX_SKIP_WITHOUT_TOOL("pdftex, pdftotext or pdffonts is not installed");
    }
    const texpaste::pdftex_print circle =
        PdftexPrint(scratch, "circle", PlainTexCopyOf(WindowDocumentOf("\\textcircled{a}")).text);
    EXPECT_NE(circle.fonts.find("+CMSY10 "), std::string::npos) << circle.fonts;
    const texpaste::pdftex_print fence = PdftexPrint(
        scratch, "fence",
        PlainTexCopyOf(WindowDocumentOf("Q:\\B{\\T(0,0){\\B{\\T(6){\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}}"
                                        "\\B{\\T(6){\\B{\\C(c)}\\B{\\C(d)}\\V(23)}}\\V(23)}}\\V(28)\\V(28)}}"))
            .text);
    EXPECT_NE(fence.fonts.find("+CMEX10 "), std::string::npos) << fence.fonts;
}

}  // namespace
}  // namespace QX_TEST_FILE
