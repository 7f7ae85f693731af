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
#include "convert_import/latex_examples.h"
#include "convert_import/latex_fixture.h"
#include "fuzz/fuzz_targets.h"

namespace QX_TEST_FILE {
namespace {

using LatexExamples = ImportTest;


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
    for (const LatexExample& c : kLatexExamples) {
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
}  // namespace QX_TEST_FILE
