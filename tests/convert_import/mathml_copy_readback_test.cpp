// The window's MathML copy pastes back as the equation it was copied from: TeX's spaces keep their kind (each
// written at a width no other kind writes), a sign no symbol row holds keeps its plain style and a sign of text its
// text face, signs that symbol rows hold come back as those rows, bold digits stay bold, an accent over a row stays
// the accent, and a large operator alone or with its operand comes back as the operator. MathJax renders every
// copy; other programs' MathML of the same reads as it did, or as the LaTeX of the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert_import/mathjax_fixture.h"
#include "convert_import/pasted_window_content.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

// Each pasted as LaTeX, copied as MathML and the copy pasted: the same document.
const char* const kFormulas[] = {
    // TeX's spaces, which share their nominal widths with other kinds of space.
    "$a\\,b$", "$a\\:b$", "$a\\;b$", "$a\\>b$", "$a\\ b$", "$a\\quad b$", "$a\\qquad b$", "$a\\,\\,{b}$",
    "$\\ln\\tan x$", "$\\liminf$", "$x \\pod a$",
    // Signs no symbol row holds, and signs of text.
    "$\\coloneqq$", "$\\eqqcolon$", "$\\char\"263a$", "$\\circledR$", "$\\yen$", "$\\maltese$", "$a\\nobreakspace b$",
    "$\\text{\\textemdash}$", "$\\text{\\textregistered}$", "$\\text{\\textasciitilde}$", "$\\text{\\textasciicircum}$",
    "$\\eqsim$", "$\\lBrace$",
    // Signs a symbol row holds, written as characters of the code page.
    "$x_1 + \\dots + x_n$", "$\\ddag$", "$\\dag$", "$\\pounds$", "$\\text{\\S}$", "$\\text{\\P}$", "$\\lq$",
    "$\\text{\\textquotedblright}$",
    // Bold digits, which the default style does not give however few attributes the copy writes.
    "$\\mathbf{AaBb123}$", "$\\bf AaBb12$", "$\\textbf{x2}$",
    // Accents over more than one character.
    "$\\breve{eu}$", "$\\check{oe}$", "$\\grave{eu}$", "$\\widecheck{AB}$",
    // Large operators alone, with an operand, between two and with limits.
    "$\\bigcap$", "$\\bigcup x$", "$a\\bigcap b$", "$\\bigoplus$", "$\\bigotimes_{i} A_i$", "$\\bigodot$",
    "$\\biguplus$", "$\\bigcup_{k=1}^{n} B$",
};

std::vector<std::string> MathMLCopies() {
    std::vector<std::string> copies;
    for (const char* formula : kFormulas) {
        copies.push_back(MathMLOf(PastedDocument(formula)));
    }
    return copies;
}

TEST(MathMLCopyReadBack, EachCopyPastesBackAsTheEquation) {
    for (const char* formula : kFormulas) {
        SCOPED_TRACE(formula);
        const std::string saved = PastedDocument(formula);
        const std::string mathml = MathMLOf(saved);
        EXPECT_EQ(LatexContentTrimmed(PastedDocument(mathml)), LatexContentTrimmed(saved)) << mathml;
    }
}

// What the copies write for the cases above: TeX's spaces to four decimals, the n-ary sign of a large circled
// plus, the plain face of a sign of text said on its operator.
TEST(MathMLCopyReadBack, TheCopiesTellTheKindsApart) {
    const struct {
        const char* Formula;
        const char* Written;
    } cases[] = {
        {"$a\\,b$", "<mspace width=\"0.1250em\"/>"},  {"$a\\:b$", "<mspace width=\"0.1667em\"/>"},
        {"$a\\>b$", "<mspace width=\"0.2500em\"/>"},  {"$a\\;b$", "<mspace width=\"0.3333em\"/>"},
        {"$a\\quad b$", "<mspace width=\"0.5000em\"/>"}, {"$a\\qquad b$", "<mspace width=\"1.0000em\"/>"},
        {"$\\bigoplus$", "<mo>&#x2a01;</mo>"},        {"$\\text{\\textregistered}$", "<mo mathvariant=\"normal\">"},
        {"$\\circledR$", "<mo>&#xae;</mo>"},          {"$\\mathbf{12}$", "<mn mathvariant=\"bold\">12</mn>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Formula);
        const std::string mathml = MathMLOf(PastedDocument(c.Formula));
        EXPECT_NE(mathml.find(c.Written), std::string::npos) << mathml;
    }
}

// MathML of other programs reads as before, or as the LaTeX pasted for it: KaTeX's spaces and its n-ary signs.
TEST(MathMLCopyReadBack, OtherProgramsMathMLReadsAsItMeans) {
    const struct {
        std::string MathML;
        const char* Latex;
    } cases[] = {
        {KatexMathML("<mrow><mi>a</mi><mspace width=\"0.1667em\"/><mi>b</mi></mrow>", "a\\,b"), "$a\\:b$"},
        {KatexMathML("<mrow><mi>a</mi><mspace width=\"0.3333em\"/><mi>b</mi></mrow>", "a\\ b"), "$a\\;b$"},
        {BareMathML("<mi>a</mi><mspace width=\"0.33em\"/><mi>b</mi>"), "$a\\hspace{0.33em}b$"},
        {KatexMathML("<mrow><mo>&#x22C2;</mo><mi>x</mi></mrow>", "\\bigcap x"), "$\\bigcap x$"},
        {KatexMathML("<mrow><munder><mo>&#x2A01;</mo><mi>i</mi></munder><msub><mi>A</mi><mi>i</mi></msub></mrow>",
                     "\\bigoplus_i A_i"),
         "$\\bigoplus\\limits_i A_i$"},
        {KatexMathML("<mrow><mi>a</mi><mo>&#x2254;</mo><mi>b</mi></mrow>", "a\\coloneqq b"), "$a\\coloneqq b$"},
        {KatexMathML("<mrow><mi>a</mi><mo>&#x2020;</mo></mrow>", "a\\dag"), "$a\\dag$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.MathML);
        EXPECT_EQ(LatexContentTrimmed(PastedDocument(c.MathML)), LatexContentTrimmed(PastedDocument(c.Latex)));
    }
}

TEST(MathMLCopyReadBack, MathJaxRendersEveryCopy) {
    const testtools::ScratchFolder scratch("qx_mathml_readback_");
    std::vector<std::string> files;
    const std::vector<std::string> copies = MathMLCopies();
    for (size_t i = 0; i < copies.size(); ++i) {
        files.push_back(scratch.Write("eq" + std::to_string(i) + ".xml", copies[i]));
    }
    std::string why;
    const std::filesystem::path modules = MathJaxModules(scratch, why);
    if (modules.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    std::vector<std::string> args = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/mathjax_render.js",
                                     modules.string()};
    args.insert(args.end(), files.begin(), files.end());
    const testtools::ToolResult run = scratch.Run(args);
    ASSERT_EQ(run.Exit, 0) << run.Output;
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), static_cast<long>(files.size())) << run.Output;
    EXPECT_EQ(run.Output.find("merror"), std::string::npos) << run.Output;
}

}  // namespace
}  // namespace QX_TEST_FILE
