// A template the window draws at a script or script-script size (a fraction, a root, a fence pair) keeps its size
// in the "Plain TeX" copy: the size of its own sign (the bar, the root sign, the fences), which the template's node
// does not keep, reads back with it, and pdftex sets the template in TeX's style of that size, the bar as much
// thinner as the window draws it. A group of characters at such a size is set in that style too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_import/tex_dialect_fixture.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using texpaste::Pasted;
using texpaste::PdftexPrint;
using texpaste::PdftexPrintRuns;
using texpaste::PlainTexCopyOf;

struct size_case {
    const char* Latex;
    std::string Sign;                  // the sign with its size, as the pasted document holds it
    std::vector<std::string> Holds;    // parts of the copy
    std::vector<std::string> Fonts;    // fonts pdftex sets the copy with
    std::vector<std::string> Without;  // fonts it must not use
};

const size_case kCases[] = {
    // The fraction in the script-script style: its parts in TeX's smallest font, the bar a half of TeX's rule.
    {"\\scriptscriptstyle \\frac cd", "\\V[,,,,,,006,,,,](23)", {"\\scriptscriptstyle%@tex\n{%@words \\size6\n", "\\above0.2pt"},
     {"CMMI5"}, {"CMMI10", "CMMI7"}},
    // Beside a fraction at the full size: that one keeps TeX's own bar. The parts stay at the fraction's size, as
    // the window draws them, where TeX would set them a style smaller.
    {"\\frac ab + {\\scriptstyle \\frac cd}", "\\V[,,,,,,8.4,,,,](23)", {"{{a}\\over{b}}", "\\scriptstyle%@tex", "\\above0.28pt"},
     {"CMMI10", "CMMI7"}, {"CMMI5"}},
    // Roots and fences at the script size.
    {"{\\scriptstyle \\sqrt{x}}", "\\V[,,,,,,8.4,,,,](0)", {"\\scriptstyle%@tex\n{%@words \\size8.4\n\\sqrt"}, {"CMMI7"},
     {"CMMI10"}},
    {"{\\scriptstyle \\sqrt[3]{x}}", "\\V[,,,,,,8.4,,,,](0)", {"\\root"}, {"CMMI7"}, {"CMMI10"}},
    {"{\\scriptstyle \\left( x \\right)}", "\\V[,,,,,,8.4,,,,](4)", {"\\left"}, {"CMMI7"}, {"CMMI10"}},
    {"{\\scriptscriptstyle \\left[ \\frac ab \\right]}", "\\V[,,,,,,006,,,,](23)", {"\\scriptscriptstyle"}, {"CMMI5"},
     {"CMMI10", "CMMI7"}},
    // Characters at the script size beside others at the full size.
    {"{\\scriptstyle x}+y", "", {"{%@words \\size8.4\n\\scriptstyle%@tex\nx}+y"}, {"CMMI7", "CMMI10"}, {}},
};

// Each case pasted and copied as Plain TeX reads back as the pasted document, sign sizes and all; pdftex sets the
// copy with the fonts of TeX's style of the size, not those of the full size.
TEST(PlainTexTemplateSizes, ATemplatesOwnSizeIsWrittenAndSet) {
    testtools::ScratchFolder scratch("qx_plain_tex_sizes_");
    const bool tools = PdftexPrintRuns(scratch);
    int n = 0;
    for (const size_case& c : kCases) {
        SCOPED_TRACE(c.Latex);
        const std::string first = Pasted(c.Latex);
        if (!c.Sign.empty()) {
            EXPECT_NE(first.find(c.Sign), std::string::npos) << first;
        }
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        for (const std::string& part : c.Holds) {
            EXPECT_NE(out.text.find(part), std::string::npos) << part;
        }
        EXPECT_EQ(WithoutLineEnds(LatexContentOf(Pasted(out.text))), WithoutLineEnds(LatexContentOf(first)));
        if (!tools) {
            continue;
        }
        const texpaste::pdftex_print p = PdftexPrint(scratch, "s" + std::to_string(n++), out.text);
        for (const std::string& font : c.Fonts) {
            EXPECT_NE(p.fonts.find("+" + font + " "), std::string::npos) << font << "\n" << p.fonts;
        }
        for (const std::string& font : c.Without) {
            EXPECT_EQ(p.fonts.find("+" + font + " "), std::string::npos) << font << "\n" << p.fonts;
        }
    }
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex, pdftotext or pdffonts is not installed");
    }
}

// The style words are for TeX alone: a text that has them reads as the same text without them, and a style word
// without the mark is the dialect's size as before.
TEST(PlainTexTemplateSizes, TheStyleWordsAreTexsAlone) {
    const std::string marked = "$$%Quintalex-TeX\n{%@tex\n\\scriptstyle%@tex\n{%@words \\size8.4\n\\sqrt{x}}}%@tex\n+y$$";
    const std::string bare = "$$%Quintalex-TeX\n{%@words \\size8.4\n\\sqrt{x}}+y$$";
    EXPECT_EQ(LatexContentOf(Pasted(marked)), LatexContentOf(Pasted(bare)));
    EXPECT_NE(LatexContentOf(Pasted(bare)).find("\\V[,,,,,,8.4,,,,](0)"), std::string::npos) << Pasted(bare);
    EXPECT_NE(LatexContentOf(Pasted("$$%Quintalex-TeX\n\\scriptstyle{x}+y$$")),
              LatexContentOf(Pasted("$$%Quintalex-TeX\n{x}+y$$")));
    // TeX's rule of a fraction, decimals and all, is passed over: the fraction reads as with "\\over".
    EXPECT_EQ(LatexContentOf(Pasted("$$%Quintalex-TeX\n{{c}\\above0.28pt{d}}+x$$")),
              LatexContentOf(Pasted("$$%Quintalex-TeX\n{{c}\\over{d}}+x$$")));
}

}  // namespace
}  // namespace QX_TEST_FILE
