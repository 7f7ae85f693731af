// Every character of the Unicode maths blocks read from MathML stays itself: through the reader, the editor and
// the MathML and LaTeX exports, no character is traded for another that looks alike. A character the fonts lack
// may be drawn by a fallback face, but the tree and the exports keep it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert_import/import_fixture.h"
#include "fuzz/fuzz_targets.h"
#include "platform/codepage.h"

namespace QX_TEST_FILE {
namespace {

struct Block {
    uint32_t First;
    uint32_t Last;
    const char* Name;
};

// Code points of the blocks that no character is assigned to.
constexpr uint32_t kUnassigned[] = {
    0x3A2,   0x1D455, 0x1D49D, 0x1D4A0, 0x1D4A1, 0x1D4A3, 0x1D4A4, 0x1D4A7, 0x1D4A8, 0x1D4AD, 0x1D4BA, 0x1D4BC,
    0x1D4C4, 0x1D506, 0x1D50B, 0x1D50C, 0x1D515, 0x1D51D, 0x1D53A, 0x1D53F, 0x1D545, 0x1D547, 0x1D548, 0x1D549,
    0x1D551, 0x1D6A6, 0x1D6A7, 0x1D7CC, 0x1D7CD,
};

bool Unassigned(uint32_t code) {
    return std::find(std::begin(kUnassigned), std::end(kUnassigned), code) != std::end(kUnassigned);
}

constexpr Block kMathBlocks[] = {
    {0x0391, 0x03F6, "Greek"},
    {0x2100, 0x214F, "Letterlike Symbols"},
    {0x2190, 0x21FF, "Arrows"},
    {0x2200, 0x22FF, "Mathematical Operators"},
    {0x2300, 0x23FF, "Miscellaneous Technical"},
    {0x27C0, 0x27EF, "Miscellaneous Mathematical Symbols-A"},
    {0x27F0, 0x27FF, "Supplemental Arrows-A"},
    {0x2900, 0x297F, "Supplemental Arrows-B"},
    {0x2980, 0x29FF, "Miscellaneous Mathematical Symbols-B"},
    {0x2A00, 0x2AFF, "Supplemental Mathematical Operators"},
    {0x1D400, 0x1D7FF, "Mathematical Alphanumeric Symbols"},
};

// The character codes a text holds, its character references decoded.
std::vector<uint32_t> Codes(const std::string& text) {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "&#x") == 0) {
            const size_t end = text.find(';', i);
            if (end != std::string::npos) {
                codes.push_back(static_cast<uint32_t>(std::stoul(text.substr(i + 3, end - i - 3), nullptr, 16)));
                i = end + 1;
                continue;
            }
        }
        codes.push_back(NextUtf8(text, i));
    }
    return codes;
}

bool Holds(const std::string& text, uint32_t code) {
    for (const uint32_t c : Codes(text)) {
        if (c == code) {
            return true;
        }
    }
    return false;
}

// The math of a LaTeX export: the text between its first two dollar signs, blanks and line ends dropped.
std::string LatexMath(const std::string& latex) {
    const size_t open = latex.find('$');
    const size_t close = open == std::string::npos ? open : latex.find('$', open + 1);
    std::string out;
    for (const char c : close == std::string::npos ? latex : latex.substr(open + 1, close - open - 1)) {
        if (c != ' ' && c != '\n' && c != '\r') {
            out += c;
        }
    }
    return out;
}

// Characters plain LaTeX has no command of its own for, which it writes with the command of the character they
// are a variant of: the increment as a capital delta, the small element signs as the element signs, the angle
// brackets of the technical block as those of the maths block.
constexpr std::pair<uint32_t, const char*> kLatexVariants[] = {
    {0x2206, "\\Delta"}, {0x220A, "\\in"}, {0x220D, "\\ni"}, {0x2329, "\\langle"}, {0x232A, "\\rangle"},
};

// The capital Greek letters that have the form of a Latin one, which LaTeX writes as that letter upright, or
// italic as the letter alone.
constexpr std::pair<uint32_t, const char*> kGreekLookAlikes[] = {
    {0x0391, "\\mathrm{A}"}, {0x0392, "\\mathrm{B}"}, {0x0395, "\\mathrm{E}"}, {0x0396, "\\mathrm{Z}"},
    {0x0397, "\\mathrm{H}"}, {0x0399, "\\mathrm{I}"}, {0x039A, "\\mathrm{K}"}, {0x039C, "\\mathrm{M}"},
    {0x039D, "\\mathrm{N}"}, {0x039F, "\\mathrm{O}"}, {0x03A1, "\\mathrm{P}"}, {0x03A4, "\\mathrm{T}"},
    {0x03A7, "\\mathrm{X}"},
};

// Whether the LaTeX reader reads the maths as the one character: no word it does not know, and the MathML of
// what it read holds the character. A command that names another character, a negation of another sign or a
// word no table holds reads as something else.
bool ReadsBackAs(const std::string& math, uint32_t code) {
    MlResetConversionContext();
    std::string qxf;
    bool handedBack = false;
    std::string backText;
    if (!MlConvertLatexToQxf("$" + math + "$", qxf, ImportOptions(), handedBack, backText) ||
        !CMlWarning::GetInstance().GetRecords().empty()) {
        return false;
    }
    std::string written;
    if (!qxfuzz::EditorRead(qxf, &written)) {
        return false;
    }
    MlResetConversionContext();
    MlMathMLOptions options;
    options.CompactFormat = 1;
    options.Entity = 0;
    options.WarningComment = 0;
    options.MinimizeAttr = 1;
    std::string mathml;
    return MlConvertQxfToMathML(written, mathml, options, "", "", "") && Holds(mathml, code);
}

// True when the LaTeX export keeps the character: written as itself or as the command that means it (the LaTeX
// reader reads it back as this character), never left out or traded for another character. LaTeX's own ways
// stand: the minus is "-", an omicron the letter o, a capital Greek letter that has the form of a Latin one that
// letter upright, and the variants above.
bool LatexKeeps(const std::string& latex, uint32_t code) {
    const std::string math = LatexMath(latex);
    if (math.empty()) {
        return false;
    }
    if (Holds(math, code)) {
        return true;
    }
    for (const auto& [variant, command] : kLatexVariants) {
        if (variant == code && math == command) {
            return true;
        }
    }
    for (const auto& [greek, letter] : kGreekLookAlikes) {
        // Italic (a one-letter identifier is), the letter alone.
        if (greek == code && (math == letter || math == std::string_view(letter).substr(8, 1))) {
            return true;
        }
    }
    if ((code == 0x2212 && math == "-") || (code == 0x03BF && math == "o")) {
        return true;
    }
    return math.find('\\') != std::string::npos && ReadsBackAs(math, code);
}

class MathMLCharacters : public ImportTest {
protected:
    // The MathML and LaTeX exports of the document the editor makes of the reader's text for `element`.
    bool Exports(const std::string& element, std::string& mathml, std::string& latex) {
        MlResetConversionContext();
        std::string qxf;
        if (!MlConvertMathMLToQxf("<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + element + "</math>", qxf,
                                  ImportOptions())) {
            return false;
        }
        std::string written;
        if (!qxfuzz::EditorRead(qxf, &written)) {
            return false;
        }
        MlResetConversionContext();
        MlMathMLOptions mathmlOptions;
        mathmlOptions.CompactFormat = 1;
        mathmlOptions.Entity = 0;
        mathmlOptions.WarningComment = 0;
        mathmlOptions.MinimizeAttr = 1;
        MlLatexOptions latexOptions;
        latexOptions.CompactFormat = 1;
        latexOptions.Flavour = 1;
        // With the packages that give the rarer signs (the clockwise contour integrals) their commands.
        latexOptions.Packages = MlLatexPackageAms | MlLatexPackageTxfonts;
        return MlConvertQxfToMathML(written, mathml, mathmlOptions, "", "", "") &&
               MlConvertQxfToLatex(written, latex, latexOptions, "", "", "");
    }
};

TEST_F(MathMLCharacters, EveryMathsCharacterStaysItself) {
    size_t tried = 0;
    std::string lost;
    for (const Block& block : kMathBlocks) {
        for (uint32_t code = block.First; code <= block.Last; ++code) {
            if (Unassigned(code)) {
                continue;
            }
            ++tried;
            const bool letter = (code >= 0x0391 && code <= 0x03F6) || code >= 0x1D400;
            const std::string tag = letter ? "mi" : "mo";
            std::string mathml;
            std::string latex;
            if (!Exports("<" + tag + ">" + MlCodePointUtf8(code) + "</" + tag + ">", mathml, latex)) {
                lost += std::string(block.Name) + " " + std::to_string(code) + ": no conversion\n";
                continue;
            }
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", code);
            if (!Holds(mathml, code)) {
                lost += std::string(hex) + " MathML: " + mathml + "\n";
            }
            if (!LatexKeeps(latex, code)) {
                lost += std::string(hex) + " LaTeX: " + latex + "\n";
            }
        }
    }
    EXPECT_GT(tried, 1800u);
    EXPECT_EQ(lost, "");
}

// The check itself: only the command that means the character passes, not any negation nor a word no table holds.
TEST_F(MathMLCharacters, OnlyTheCommandThatMeansTheCharacterPasses) {
    const struct {
        uint32_t Code;
        const char* Math;
        bool Keeps;
    } rows[] = {
        {0x2284, "\\not\\subset", true},     {0x2284, "\\not\\alpha", false}, {0x2284, "\\not\\supset", false},
        {0x2284, "\\subset", false},          {0x2284, "\\nsubsetfoo", false}, {0x2112, "\\mathcal{L}", true},
        {0x2112, "\\mathcal{M}", false},      {0x2ACB, "\\subsetneqq", true},  {0x2ACB, "\\subsetneq", false},
        {0x27CB, "\\diagup", true},           {0x27CB, "\\diagdown", false},   {0x0391, "\\mathrm{A}", true},
        {0x0391, "\\mathrm{B}", false},       {0x2206, "\\Delta", true},       {0x2206, "\\nabla", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Math);
        EXPECT_EQ(LatexKeeps(std::string("$") + row.Math + "$", row.Code), row.Keeps);
    }
}

// The formerly traded characters one by one, as operators and as identifiers: each stays itself in MathML and
// in LaTeX.
TEST_F(MathMLCharacters, LookAlikesAreNotTraded) {
    const uint32_t codes[] = {0x21C7, 0x03B5, 0x03F5, 0x03FC, 0x2107, 0x2127, 0x2129, 0x212E, 0x220E,
                              0x22C6, 0x2A00, 0x2A01, 0x2A02, 0x2A04, 0x2A05, 0x2A06, 0x2145, 0x2146};
    for (const uint32_t code : codes) {
        for (const char* tag : {"mo", "mi"}) {
            SCOPED_TRACE(std::to_string(code) + " " + tag);
            std::string mathml;
            std::string latex;
            ASSERT_TRUE(Exports(std::string("<") + tag + ">" + MlCodePointUtf8(code) + "</" + tag + ">", mathml, latex));
            EXPECT_TRUE(Holds(mathml, code)) << mathml;
            EXPECT_TRUE(LatexKeeps(latex, code)) << latex;
        }
    }
}

// An operator sign that is also a large operator (intersection, union, the circled and square ones) is binary
// between operands and before one; largeop, or the base of limits, makes it the large operator. Signs that are
// only large operators stay large operators wherever they stand, unless largeop says otherwise.
TEST_F(MathMLCharacters, OperatorFormDecidesBinaryOrLargeOperator) {
    const struct {
        const char* Content;
        const char* Latex;
        const char* MathML;
    } rows[] = {
        {"<mi>A</mi><mo>&#x2229;</mo><mi>B</mi>", "A\\cap B", "<mi>A</mi><mo>&#x2229;</mo><mi>B</mi>"},
        {"<mi>A</mi><mo>&#x222A;</mo><mi>B</mi>", "A\\cup B", "<mi>A</mi><mo>&#x222a;</mo><mi>B</mi>"},
        {"<mi>a</mi><mo>&#x2295;</mo><mi>b</mi>", "a\\oplus b", "<mi>a</mi><mo>&#x2295;</mo><mi>b</mi>"},
        {"<mo>&#x2229;</mo><mi>B</mi>", "\\cap B", "<mo>&#x2229;</mo><mi>B</mi>"},
        {"<mo largeop=\"true\">&#x2229;</mo><mi>B</mi>", "\\bigcap{B}", "<mi>B</mi>"},
        {"<munder><mo>&#x2229;</mo><mi>i</mi></munder><msub><mi>A</mi><mi>i</mi></msub>", "\\bigcap\\limits_{i}",
         "<munder>"},
        {"<mi>x</mi><mo>&#x2211;</mo><mi>n</mi>", "x\\sum{n}", "<mo>&#x2211;</mo>"},
        {"<mo largeop=\"false\">&#x2211;</mo><mi>n</mi>", "\\sum n", "<mo>&#x2211;</mo><mi>n</mi>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Content);
        std::string mathml;
        std::string latex;
        ASSERT_TRUE(Exports(row.Content, mathml, latex));
        EXPECT_NE(latex.find(row.Latex), std::string::npos) << latex;
        EXPECT_NE(mathml.find(row.MathML), std::string::npos) << mathml;
    }
}

// Text stays text; sizes equal to the equation's are not written again.
TEST_F(MathMLCharacters, TextStaysTextAndSizesAreNotRepeated) {
    const struct {
        const char* Content;
        const char* MathML;
    } rows[] = {
        {"<mtext>&#x436;</mtext>", "<mtext>&#x436;</mtext>"},
        {"<mtext>a &#x436;</mtext>", "&#x436;</mtext>"},
        {"<mi>&#xE9;</mi>", "&#xe9;</mi>"},
        {"<mfrac><mi>a</mi><mi>b</mi></mfrac>", "<mfrac><mi>a</mi><mi>b</mi></mfrac>"},
        {"<mover accent=\"true\"><mi>x</mi><mo>&#xAF;</mo></mover>", "<semantics><mstyle><mover"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Content);
        std::string mathml;
        std::string latex;
        ASSERT_TRUE(Exports(row.Content, mathml, latex));
        EXPECT_NE(mathml.find(row.MathML), std::string::npos) << mathml;
        EXPECT_EQ(mathml.find("mathsize"), std::string::npos) << mathml;
    }
}

// A LaTeX paste: its fractions and matrices are of the equation's size, which their MathML does not repeat.
TEST_F(MathMLCharacters, PastedLatexWritesNoSizeItDoesNotChange) {
    for (const char* latex : {"$\\frac{a}{b}+\\begin{matrix} a & b \\\\ c & d \\end{matrix}$", "$\\sqrt{x}^2$"}) {
        SCOPED_TRACE(latex);
        std::string qxf;
        bool handedBack = false;
        std::string backText;
        ASSERT_TRUE(MlConvertLatexToQxf(latex, qxf, MlEditorImportOptions(), handedBack, backText)) << ErrorAt();
        std::string written;
        ASSERT_TRUE(qxfuzz::EditorRead(qxf, &written)) << qxf;
        MlResetConversionContext();
        MlMathMLOptions options;
        options.CompactFormat = 1;
        options.MinimizeAttr = 1;
        std::string mathml;
        ASSERT_TRUE(MlConvertQxfToMathML(written, mathml, options, "", "", ""));
        EXPECT_NE(mathml.find("<m"), std::string::npos) << mathml;
        EXPECT_EQ(mathml.find("mathsize"), std::string::npos) << mathml;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE

