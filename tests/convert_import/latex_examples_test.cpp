// Formulas as real documents write them, pasted as they stand: each gives its equation, the MathML export's
// tokens mean it, and the LaTeX export of what the editor writes reads back to the same QXF. Then every character
// of the Unicode maths blocks through the LaTeX reader and writer: each comes back as itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert_import/latex_fixture.h"
#include "fuzz/fuzz_targets.h"

namespace {

using LatexExamples = ImportTest;

struct Example {
    const char* Latex;
    const char* Content;  // the QXF content block
    const char* Tokens;   // the MathML tokens, "kind:text" joined by blanks
};

// clang-format off
const Example kExamples[] = {
    // A control word is all its letters.
    {"\\int\\limits_0^1 x", "\\B{\\T(34){\\B{\\C(x)}\\B{\\C(0)}\\B{\\C(1)}\\I[,,,,,,12,0,,](0,1)}}",
     "mo:&#x222b; mn:0 mn:1 mi:x"},
    {"x\\overset?=1", "\\B{\\C(x)\\T(23){\\B{\\S(187)}\\B{\\C(?)}}\\C(1)}", "mi:x mo:&#x3d; mo:? mn:1"},
    {"\\textit{single}", "\\B{\\C(s)\\C(i)\\C(n)\\C(g)\\C(l)\\C(e)}", "mi:s mi:i mi:n mi:g mi:l mi:e"},
    // Arguments by TeX's rule.
    {"\\frac12+\\dfrac12+\\sqrt2+\\frac1{x}",
     "\\B{\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V[,,,,,,12,0,,](23)}\\S(378)\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V[,,,,,,12,0,,](23)}"
     "\\S(378)\\T(11, 0){\\B{\\C(2)}\\V[,,,,,,12,0,,](0)}\\S(378)\\T(6){\\B{\\C(x)}\\B{\\C(1)}\\V[,,,,,,12,0,,](23)}}",
     "mn:1 mn:2 mo:&#x2b; mn:1 mn:2 mo:&#x2b; mn:2 mo:&#x2b; mn:1 mi:x"},
    {"x^\\alpha+\\hat a", "\\B{\\C(x)\\T(17){\\B{\\S[,,,,,,,0,,](57)}}\\S(378)\\A[,,,,,,12,0,,](2,12){\\C(a)}}",
     "mi:x mi:&#x3b1; mo:&#x2b; mi:a mo:&#x302;"},
    // Nothing lost.
    {"\\left\\lbrack x \\right\\rbrack", "\\B{\\T(0,3){\\B{\\C(x)}\\V[,,,,,,12,0,,](5)\\V[,,,,,,12,0,,](6)}}", "mi:x"},
    {"\\text{for $a$ and $b$}",
     "\\B{\\C[,,,,,0,,1,0,](f)\\C[,,,,,0,,1,0,](o)\\C[,,,,,0,,1,0,](r)\\SP(12)\\C(a)\\SP(12)\\C[,,,,,0,,1,0,](a)"
     "\\C[,,,,,0,,1,0,](n)\\C[,,,,,0,,1,0,](d)\\SP(12)\\C(b)}",
     "mtext:for mi:a mtext:and mi:b"},
    {"\\not x", "\\B{\\C(x)}", "mi:x"},
    {"\\not<", "\\B{\\S(318)}", "mo:&#x226e;"},
    {"\\not\\prec", "\\B{\\S(323)}", "mo:&#x2280;"},
    {"\\sum\\nolimits^n_{i=1} i",
     "\\B{\\T(37){\\B{\\C(i)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L[,,,,,,,0,,](450,1)}}",
     "mo:&#x2211; mi:i mo:&#x3d; mn:1 mi:n mi:i"},
    {"^3 x", "\\B{\\T(20){\\B{\\C(3)}}\\C(x)}", "mi:x mn:3"},
    {"a\\tag{$1$} b", "\\B{\\C(a)\\SP(14)\\C(\\()\\C(1)\\C(\\))\\C(b)}", "mi:a mo:( mn:1 mo:) mi:b"},
    // The characters TeX means.
    {"A \\cap B \\cup C", "\\B{\\C(A)\\S(128)\\C(B)\\S(147)\\C(C)}", "mi:A mo:&#x2229; mi:B mo:&#x222a; mi:C"},
    {"\\check{x}+\\grave{x}", "\\B{\\A[,,,,,,12,0,,](2,11){\\C(x)}\\S(378)\\A[,,,,,,12,0,,](2,15){\\C(x)}}",
     "mi:x mo:&#x2c7; mo:&#x2b; mi:x mo:&#x60;"},
    {"\\epsilon+\\phi+\\varphi+\\jmath+\\star+\\longrightarrow",
     "\\B{\\S[,,,,,,,0,,](183)\\S(378)\\S(503)\\S(378)\\S[,,,,,,,0,,](375)\\S(378)\\S(238)\\S(378)\\S(436)\\S(378)"
     "\\S(278)}",
     "mi:&#x3f5; mo:&#x2b; mi:&#x3d5; mo:&#x2b; mi:&#x3c6; mo:&#x2b; mi:&#x237; mo:&#x2b; mo:&#x22c6; mo:&#x2b; "
     "mo:&#x27f6;"},
    // Valid input read.
    {"\\begin{matrix} a \\end {matrix}", "\\B{\\T(47,1,1,0,1){\\R(1,0){\\B{\\C(a)}}}}", "mi:a"},
    {"a \\bigl. b", "\\B{\\C(a)\\C(b)}", "mi:a mi:b"},
    {"\\begin{matrix} \\$ \\end{matrix}", "\\B{\\T(47,1,1,0,1){\\R(1,0){\\B{\\S(583)}}}}", "mo:&#x24;"},
    {"\\begin{matrix} \\text{a\\&b} \\end{matrix}",
     "\\B{\\T(47,1,1,0,1){\\R(1,0){\\B{\\C[,,,,,0,,1,0,](a)\\C(&)\\C[,,,,,0,,1,0,](b)}}}}",
     "mtext:a mo:&amp; mtext:b"},
    // Styles kept.
    {"\\mathbb{k}+\\mathfrak{j}+\\mathscr{A}",
     "\\B{\\C[,,,33,,,,1,0,](k)\\S(378)\\C[,,,35,,,,1,0,](j)\\S(378)\\C[,,,34,,,,1,0,](A)}",
     "mi:k mo:&#x2b; mi:j mo:&#x2b; mi:&#x1d49c;"},
    {"\\textcolor{red}{x}+y", "\\B{\\C[,,,,,,,,128,](x)\\S(378)\\C(y)}", "mi:x mo:&#x2b; mi:y"},
    // Accents: the editor's accent over one character or symbol, the accent template over more.
    {"\\hat{ab}+\\vec{x+1}+\\tilde{\\alpha\\beta}+\\bar{xy}",
     "\\B{\\T(49){\\B{\\C(a)\\C(b)}\\A[,,,,,,12,0,,](2,12)}\\S(378)\\T(49){\\B{\\C(x)\\S(378)\\C(1)}"
     "\\A[,,,,,,12,0,,](2,3)}\\S(378)\\T(49){\\B{\\S[,,,,,,,0,,](57)\\S[,,,,,,,0,,](81)}\\A[,,,,,,12,0,,](2,4)}"
     "\\S(378)\\T(49){\\B{\\C(x)\\C(y)}\\A[,,,,,,12,0,,](2,2)}}",
     "mi:a mi:b mo:&#x302; mo:&#x2b; mi:x mo:&#x2b; mn:1 mo:&#x2192; mo:&#x2b; mi:&#x3b1; mi:&#x3b2; mo:&#x2dc; "
     "mo:&#x2b; mi:x mi:y mo:&#xaf;"},
    {"\\hat{a}+\\hat{\\alpha}+\\hat{abc}",
     "\\B{\\A[,,,,,,12,0,,](2,12){\\C(a)}\\S(378)\\A[,,,,,,12,0,,](2,12){\\S[,,,,,,,0,,](57)}\\S(378)"
     "\\T(49){\\B{\\C(a)\\C(b)\\C(c)}\\A[,,,,,,12,0,,](2,12)}}",
     "mi:a mo:&#x302; mo:&#x2b; mi:&#x3b1; mo:&#x302; mo:&#x2b; mi:a mi:b mi:c mo:&#x302;"},
    // Words that were letters.
    {"\\lvert x \\rvert+\\lVert y \\rVert+\\|+\\dots",
     "\\B{\\C(|)\\C(x)\\C(|)\\S(378)\\S(50)\\C(y)\\S(50)\\S(378)\\S(50)\\S(378)\\S(246)}",
     "mo:| mi:x mo:| mo:&#x2b; mo:&#x2016; mi:y mo:&#x2016; mo:&#x2b; mo:&#x2016; mo:&#x2b; mo:&#x2026;"},
    {"a\\mod n+a\\pod{m}",
     "\\B{\\C(a)\\C[,,,,,0,,1,0,](mod)\\C(n)\\S(378)\\C(a)\\C(\\()\\C(m)\\C(\\))}",
     "mi:a mi:mod mi:n mo:&#x2b; mi:a mo:( mi:m mo:)"},
    {"\\tfrac12", "\\B{\\T(7){\\B{\\C(2)}\\B{\\C(1)}\\V[,,,,,,12,0,,](23)}}", "mn:1 mn:2"},
    {"\\iiiint+\\backprime+\\eqsim+\\Doteq+\\lgroup x\\rgroup",
     "\\B{\\u(10764)\\S(378)\\u(8245)\\S(378)\\u(8770)\\S(378)\\S(173)\\S(378)\\u(10222)\\C(x)\\u(10223)}",
     "mo:&#x2a0c; mo:&#x2b; mo:&#x2035; mo:&#x2b; mo:&#x2242; mo:&#x2b; mo:&#x2251; mo:&#x2b; mo:&#x27ee; mi:x "
     "mo:&#x27ef;"},
    {"\\underbar{x}+\\mathstrut y", "\\B{\\T(45){\\B{\\C(x)}\\V[,,,,,,12,0,,](23)}\\S(378)\\C(y)}",
     "mi:x mo:&#x2500; mo:&#x2b; mi:y"},
    {"x \\rm dx", "\\B{\\C(x)\\C[,,,,,0,,1,0,](d)\\C[,,,,,0,,1,0,](x)}", "mi:x mtext:dx"},
    {"a\\xRightarrow{f}b\\xhookrightarrow[g]{}c",
     "\\B{\\C(a)\\T(23){\\B{\\S(25)}\\B{\\C(f)}}\\C(b)\\T(22){\\B{\\S(221)}\\B{\\C(g)}}\\C(c)}",
     "mi:a mo:&#x27f9; mi:f mi:b mo:&#x21aa; mi:g mi:c"},
    {"\\text{\\textasciicircum\\textbackslash}", "\\B{\\C(^)\\S(70)}", "mo:^ mo:&#x2216;"},
    {"\\ensuremath{x}", "\\B{\\C(x)}", "mi:x"},
    {"\\begin{alignedat}{2} a &= b & c &= d \\end{alignedat}",
     "\\B{\\T(47,1,4,0,1){\\R(1,0){\\B{\\C(a)}}\\R(1,0){\\B{\\S(187)\\C(b)}}\\R(1,0){\\B{\\C(c)}}"
     "\\R(1,0){\\B{\\S(187)\\C(d)}}}}",
     "mi:a mo:&#x3d; mi:b mi:c mo:&#x3d; mi:d"},
    {"\\begin{rcases} a \\\\ b \\end{rcases}",
     "\\B{\\T(2,3){\\B{\\T(47,2,1,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(b)}}}}\\V[,,,,,,12,0,,](8)}}", "mi:a mi:b"},
    {"\\begin{CD} A @>f>> B \\\\ @VgVV @VVhV \\\\ C @>>k> D \\end{CD}",
     "\\B{\\T(47,3,3,0,1){\\R(1,0){\\B{\\C(A)}\\B{\\C(g)\\S(177)}\\B{\\C(C)}}\\R(1,0){\\B{\\T(42){\\B{\\C(f)}"
     "\\V[,,,,,,12,0,,](30)}}\\B{}\\B{\\T(41){\\B{\\C(k)}\\V[,,,,,,12,0,,](30)}}}\\R(1,0){\\B{\\C(B)}\\B{\\S(177)"
     "\\C(h)}\\B{\\C(D)}}}}",
     "mi:A mo:&#x2192; mi:f mi:B mi:g mo:&#x2193; mo:&#x2193; mi:h mi:C mo:&#x2192; mi:k mi:D"},
};
// clang-format on

// The QXF text the editor writes of what the reader made of `latex` (the paste's conversion).
std::string EditorWritten(const std::string& latex) {
    const std::string qxf = LatexQxf(latex);
    std::string written;
    EXPECT_TRUE(qxfuzz::EditorRead(qxf, &written)) << latex;
    MlResetConversionContext();
    return written;
}

// The MathML token elements of the project's MathML export, "kind:text" in document order.
std::string MathMLTokens(const std::string& qxf) {
    const std::string mathml = MathMLExported(qxf);
    static const std::regex token("<(mi|mo|mn|mtext)(?: [^>]*)?>([^<]*)</\\1>");
    std::string out;
    for (auto it = std::sregex_iterator(mathml.begin(), mathml.end(), token); it != std::sregex_iterator(); ++it) {
        out += (out.empty() ? "" : " ") + std::string((*it)[1]) + ":" + std::string((*it)[2]);
    }
    return out;
}

// The LaTeX export of the editor's QXF text with the packages the examples use.
std::string LatexExport(const std::string& qxf) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = 4;
    options.Packages = MlPackageAms | MlLatexPackageColor;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(qxf, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    return latex;
}

TEST_F(LatexExamples, EachGivesItsEquationAndItsExportReadsBack) {
    for (const Example& c : kExamples) {
        SCOPED_TRACE(c.Latex);
        // Pasted, and opened as a .tex document that holds it between dollars.
        EXPECT_EQ(LatexContentBare(c.Latex), c.Content);
        EXPECT_EQ(LatexContentBare(std::string("Text before $") + c.Latex + "$ and after.\n"), c.Content);
        const std::string written = EditorWritten(c.Latex);
        EXPECT_EQ(MathMLTokens(written), c.Tokens);
        const std::string latex = LatexExport(written);
        EXPECT_EQ(LatexContentOf(EditorWritten(latex)), LatexContentOf(written)) << latex;
    }
}

// The words no element of the program can hold are dropped, each named; none is kept as letters.
TEST_F(LatexExamples, WordsWithoutAnElementAreNamedAndDropped) {
    const struct {
        const char* Latex;
        std::vector<std::string> Named;
    } cases[] = {
        {"a \\hline b", {"\\hline"}},
        {"\\mathstrut x", {"\\mathstrut"}},
        {"\\colorbox{red}{x}", {"\\colorbox"}},
        {"\\mathrlap{x}\\mathllap{y}\\mathclap{z}\\llap{u}\\clap{v}",
         {"\\mathrlap", "\\mathllap", "\\mathclap", "\\llap", "\\clap"}},
        {"\\smash[b]{x}", {"\\smash"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string tree = LatexTree(c.Latex);
        EXPECT_EQ(tree.rfind("FAIL", 0), std::string::npos) << tree;
        EXPECT_EQ(LatexWarnings(), c.Named);
        EXPECT_EQ(tree.find("Char \"\\"), std::string::npos) << tree;
    }
}

// Code points of the blocks that no character is assigned to.
constexpr uint32_t kUnassigned[] = {
    0x3A2,   0x1D455, 0x1D49D, 0x1D4A0, 0x1D4A1, 0x1D4A3, 0x1D4A4, 0x1D4A7, 0x1D4A8, 0x1D4AD, 0x1D4BA, 0x1D4BC,
    0x1D4C4, 0x1D506, 0x1D50B, 0x1D50C, 0x1D515, 0x1D51D, 0x1D53A, 0x1D53F, 0x1D545, 0x1D547, 0x1D548, 0x1D549,
    0x1D551, 0x1D6A6, 0x1D6A7, 0x1D7CC, 0x1D7CD,
};

// Characters the LaTeX export writes in LaTeX's own way, which reads back as the character they stand for: the
// capital Greek letters of Latin form and the omicron as those letters, the increment, the small element signs
// and the technical angle brackets as the characters of their commands.
constexpr uint32_t kWrittenAsAnother[] = {
    0x391, 0x392, 0x395, 0x396, 0x397, 0x399, 0x39A, 0x39C, 0x39D, 0x39F, 0x3A1, 0x3A4, 0x3A7, 0x3BF,
    0x2206, 0x220A, 0x220D, 0x2329, 0x232A,
};

// Every character of the maths blocks pasted as LaTeX, written by the LaTeX export and read again: the equation
// means the same (its MathML tokens are the same), and the export holds something for it.
TEST_F(LatexExamples, EveryMathsCharacterComesBackAsItself) {
    const struct {
        uint32_t First;
        uint32_t Last;
    } blocks[] = {{0x0391, 0x03F6}, {0x2100, 0x214F}, {0x2190, 0x21FF}, {0x2200, 0x22FF}, {0x2300, 0x23FF},
                  {0x27C0, 0x27EF}, {0x27F0, 0x27FF}, {0x2900, 0x297F}, {0x2980, 0x29FF}, {0x2A00, 0x2AFF},
                  {0x1D400, 0x1D7FF}};
    std::vector<std::string> changed;
    for (const auto& block : blocks) {
        for (uint32_t code = block.First; code <= block.Last; ++code) {
            if (std::find(std::begin(kUnassigned), std::end(kUnassigned), code) != std::end(kUnassigned)) {
                continue;
            }
            if (std::find(std::begin(kWrittenAsAnother), std::end(kWrittenAsAnother), code) !=
                std::end(kWrittenAsAnother)) {
                continue;
            }
            const std::string written = EditorWritten(MlCodePointUtf8(code));
            const std::string tokens = MathMLTokens(written);
            const std::string latex = LatexExport(written);
            const std::string again = MathMLTokens(EditorWritten(latex));
            char hex[16];
            std::snprintf(hex, sizeof hex, "%X", code);
            if (tokens != again || latex.find_first_not_of(" \r\n$") == std::string::npos) {
                changed.push_back(std::string(hex) + " " + latex + " " + tokens + " / " + again);
            }
        }
    }
    EXPECT_TRUE(changed.empty()) << changed.size() << " characters change:\n" << [&] {
        std::string all;
        for (const std::string& line : changed) {
            all += line + "\n";
        }
        return all;
    }();
}

}  // namespace
