// The window's "Plain TeX" and MediaWiki copies keep what the window holds: a row's extra space, corners round a
// fence's content, a relation struck through that no package names, an accent over nothing, and an operator word
// with a look of its own, which pdftex spaces as an operator. Each copy is pasted back through the window, the
// Plain TeX one set with pdftex and the MediaWiki one read by KaTeX.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_import/katex_fixture.h"
#include "convert_import/latex_copies_fixture.h"
#include "convert_import/tex_dialect_fixture.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using texpaste::Pasted;
using texpaste::PdftexFaults;
using texpaste::PdftexPrint;
using texpaste::PdftexPrintRuns;
using texpaste::PlainTexCopyOf;
using texpaste::SharedContentOf;

const LatexKind& MediaWiki() { return kLatexKinds[2]; }

// The MediaWiki copy of a document as a web page holds the formula, with the warnings of the copy.
std::string MediaWikiFormula(const std::string& qxf, std::string* warnings = nullptr) {
    const std::string formula = WebFormula(LatexCopyOf(qxf, MediaWiki(), warnings));
    MlResetConversionContext();
    return formula;
}

// The AsciiMath copy of a document.
std::string AsciiMathCopy(const std::string& qxf) {
    MlAsciiMathOptions options;
    options.CompactFormat = 1;
    std::string text;
    EXPECT_TRUE(MlConvertQxfToAsciiMath(qxf, text, options)) << CMlError::Instance().GetDetail();
    MlResetConversionContext();
    return text;
}

// The document a text pasted into the window gives.
std::string PastedDocument(const std::string& text) {
    const std::string saved = Pasted(text);
    MlResetConversionContext();
    return saved;
}

// The words pdftex printed of <name>.pdf in the scratch folder, with their boxes in PostScript points.
struct printed_word {
    std::string text;
    double xMin;
    double yMin;
    double xMax;
};
std::vector<printed_word> PrintedWords(testtools::ScratchFolder& scratch, const std::string& name) {
    const testtools::ToolResult run =
        scratch.Run({"pdftotext", "-bbox", (scratch.Path() / (name + ".pdf")).string(), "-"});
    EXPECT_EQ(run.Exit, 0) << run.Output;
    static const std::regex kWord(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="[-0-9.]+">([^<]*)</word>)re");
    std::vector<printed_word> words;
    for (std::sregex_iterator it(run.Output.begin(), run.Output.end(), kWord), end; it != end; ++it) {
        words.push_back({(*it)[4].str(), std::stod((*it)[1].str()), std::stod((*it)[2].str()),
                         std::stod((*it)[3].str())});
    }
    return words;
}

// KaTeX reads every formula.
void ExpectKatexReads(const testtools::ScratchFolder& scratch, const std::vector<std::string>& formulas) {
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch, why);
    if (katex.empty()) {
        GTEST_SKIP() << why;
    }
    const std::vector<std::string> refusals = KatexRefusals(scratch, katex, formulas);
    for (size_t k = 0; k < formulas.size(); ++k) {
        EXPECT_EQ(refusals[k], "") << formulas[k];
    }
}

// A row's extra space ("\\[6pt]") is plain TeX's space between the rows of the alignment, in TeX's unit where the
// reader takes it back to the same length: pdftex sets the rows that much further apart, and the copy reads back
// as the same lines with the same spaces, without a note.
TEST(PlainTexWebCopiesKeep, ARowsExtraSpaceIsTheSpaceBetweenTheRows) {
    struct space_case {
        const char* Pasted;
        const char* Holds;
    };
    const space_case cases[] = {
        {"a \\\\[6pt] b", "{a}\\cr\n\\noalign{\\vskip6pt}\n{b}\\cr"},
        {"a \\\\[0.5em] b \\\\[3mm] c \\\\ d", "\\noalign{\\vskip0.5em}\n{b}\\cr\n\\noalign{\\vskip3mm}\n{c}\\cr\n{d}"},
        {"a \\\\[-2pt] b", "\\noalign{\\vskip-2pt}"},
        // Big points: in TeX's points, which read back as the same length.
        {"a \\\\[7.5bp] b", "\\noalign{\\vskip7.52812pt}"},
    };
    for (const space_case& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const std::string first = PastedDocument(c.Pasted);
        ASSERT_NE(first.find("\\LS(2,"), std::string::npos) << first;
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        EXPECT_NE(out.text.find(c.Holds), std::string::npos);
        EXPECT_TRUE(out.notes.empty()) << out.notes.front();
        EXPECT_EQ(SharedContentOf(PastedDocument(out.text)), SharedContentOf(first));
    }
    testtools::ScratchFolder scratch("qx_plain_tex_row_space_");
    if (!PdftexPrintRuns(scratch)) {
        QX_SKIP_WITHOUT_TOOL("pdftex, pdftotext or pdffonts is not installed");
    }
    // The rows 6 TeX points (5.98 PostScript points) further apart than without the space.
    const auto rowDistance = [&](const std::string& pasted, const std::string& name) {
        const std::string tex = PlainTexCopyOf(PastedDocument(pasted)).text;
        EXPECT_EQ(PdftexFaults(scratch, name, tex), "") << tex;
        const std::vector<printed_word> words = PrintedWords(scratch, name);
        EXPECT_EQ(words.size(), 2u);
        return words.size() == 2 ? words[1].yMin - words[0].yMin : 0.0;
    };
    const double plain = rowDistance("a \\\\ b", "rows");
    const double spaced = rowDistance("a \\\\[6pt] b", "spaced");
    EXPECT_NEAR(spaced - plain, 6.0 * 72.0 / 72.27, 0.05);
}

// Corners round a fence's content: amsfonts' corners for plain TeX (their font loaded as a maths family by a word
// before the fence, which the reader passes over), amssymb's words in the kinds that have amssymb. Plain LaTeX
// without it, and MediaWiki (KaTeX stretches no corner: it refuses "\left\ulcorner"), write brackets and say so.
TEST(PlainTexWebCopiesKeep, CornersAreCornersInEveryCopy) {
    const char* const cases[] = {
        "\\left\\ulcorner A\\right\\urcorner",
        "\\left\\llcorner \\frac{a}{b}\\right\\lrcorner",
        "\\left\\ulcorner x\\right.+\\left. y\\right\\lrcorner",
    };
    testtools::ScratchFolder scratch("qx_plain_tex_corners_");
    const bool tools = PdftexPrintRuns(scratch);
    std::vector<std::string> web;
    int n = 0;
    for (const char* pasted : cases) {
        SCOPED_TRACE(pasted);
        const std::string first = PastedDocument(pasted);
        ASSERT_TRUE(std::regex_search(first, std::regex(R"(\\V\(6[3-6]\))"))) << first;
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        EXPECT_TRUE(std::regex_search(out.text, std::regex(R"(\\left(%@sizing \d\n)?\\(ul|ll)corner)")));
        EXPECT_EQ(out.text.find("\\left."), out.text.find("\\left. y"));
        EXPECT_TRUE(out.notes.empty()) << out.notes.front();
        EXPECT_EQ(SharedContentOf(PastedDocument(out.text)), SharedContentOf(first));
        if (tools) {
            const texpaste::pdftex_print p = PdftexPrint(scratch, "c" + std::to_string(n++), out.text);
            EXPECT_NE(p.fonts.find("+MSAM10 "), std::string::npos) << p.fonts;
        }
        // MediaWiki: brackets, and the note.
        std::string warnings;
        const std::string wiki = MediaWikiFormula(first, &warnings);
        EXPECT_EQ(wiki.find("corner"), std::string::npos) << wiki;
        EXPECT_NE(warnings.find("a corner is written a bracket"), std::string::npos) << warnings;
        web.push_back(wiki);
        // AMS-LaTeX's corners read back as the corners.
        const std::string ams = LatexCopyOf(first, kLatexKinds[1], &warnings);
        MlResetConversionContext();
        EXPECT_NE(ams.find("corner"), std::string::npos) << ams;
        EXPECT_EQ(warnings, "");
        EXPECT_EQ(SharedContentOf(PastedDocument(ams)), SharedContentOf(first)) << ams;
        if (tools) {
            const LatexPrint printed = PrintLatex(scratch, "ams" + std::to_string(n), ams);
            EXPECT_EQ(printed.Faults, "") << ams;
        }
        // Plain LaTeX without amssymb: brackets, and the note.
        const std::string latex = LatexCopyOf(first, kLatexKinds[0], &warnings);
        MlResetConversionContext();
        EXPECT_EQ(latex.find("corner}"), std::string::npos) << latex;
        EXPECT_NE(warnings.find("a corner is written a bracket"), std::string::npos) << warnings;
    }
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex, pdftotext or pdffonts is not installed");
    }
    ExpectKatexReads(scratch, web);
}

// A relation no package names (not approximately equal, ...) keeps its class in MediaWiki's copy, TeX's relation
// struck through, and in the AsciiMath copy, the character MathJax reads as a relation.
TEST(PlainTexWebCopiesKeep, AStruckRelationStaysARelation) {
    const char* const cases[] = {"a \\not\\approx b", "a \\not\\simeq b \\not\\asymp c",
                                 "x\\not\\sqsubseteq y\\not\\sqsupseteq z"};
    testtools::ScratchFolder scratch("qx_struck_relations_");
    std::vector<std::string> web;
    for (const char* pasted : cases) {
        SCOPED_TRACE(pasted);
        const std::string first = PastedDocument(pasted);
        ASSERT_NE(first.find("\\u[,,,,4,,,,,]("), std::string::npos) << first;
        const std::string wiki = MediaWikiFormula(first);
        EXPECT_NE(wiki.find("\\not\\"), std::string::npos) << wiki;
        EXPECT_EQ(SharedContentOf(PastedDocument(wiki)), SharedContentOf(first)) << wiki;
        web.push_back(wiki);
        const std::string ascii = AsciiMathCopy(first);
        EXPECT_EQ(SharedContentOf(PastedDocument("`" + ascii + "`")), SharedContentOf(first)) << ascii;
        EXPECT_EQ(SharedContentOf(PastedDocument(PlainTexCopyOf(first).text)), SharedContentOf(first));
    }
    // In quoted text the character is a letter of the text.
    EXPECT_EQ(SharedContentOf(PastedDocument("`\"a\xE2\x89\x89" "b\"`")).find(",4,"), std::string::npos);
    ExpectKatexReads(scratch, web);
}

// An accent over nothing (AsciiMath's "hat", "\hat{{}}") stands over an empty group in the Plain TeX and LaTeX
// copies: "\hat{}" alone reads as the circumflex character.
TEST(PlainTexWebCopiesKeep, AnAccentOverNothingReadsBackAsTheAccent) {
    const char* const cases[] = {"`hat`", "`hat()+1`", "\\hat{{}}", "\\bar{{}}x", "\\vec{{}}+\\tilde{{}}"};
    testtools::ScratchFolder scratch("qx_empty_accents_");
    const bool tools = PdftexPrintRuns(scratch);
    std::vector<std::string> web;
    int n = 0;
    for (const char* pasted : cases) {
        SCOPED_TRACE(pasted);
        const std::string first = PastedDocument(pasted);
        ASSERT_NE(first.find("\\T(49){\\B{}"), std::string::npos) << first;
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        EXPECT_NE(out.text.find("{{}}"), std::string::npos) << out.text;
        EXPECT_EQ(SharedContentOf(PastedDocument(out.text)), SharedContentOf(first)) << out.text;
        if (tools) {
            EXPECT_EQ(PdftexFaults(scratch, "a" + std::to_string(n++), out.text), "") << out.text;
        }
        const std::string wiki = MediaWikiFormula(first);
        EXPECT_NE(wiki.find("{{}}"), std::string::npos) << wiki;
        EXPECT_EQ(SharedContentOf(PastedDocument(wiki)), SharedContentOf(first)) << wiki;
        web.push_back(wiki);
        const std::string ams = LatexCopyOf(first, kLatexKinds[1]);
        MlResetConversionContext();
        EXPECT_EQ(SharedContentOf(PastedDocument(ams)), SharedContentOf(first)) << ams;
    }
    // The circumflex character itself stays the character.
    const std::string caret = PastedDocument("\\hat{}");
    EXPECT_EQ(SharedContentOf(PastedDocument(PlainTexCopyOf(caret).text)), SharedContentOf(caret));
    ExpectKatexReads(scratch, web);
}

// An operator word with a look of its own ("\operatorname{rank}" gives the letters the Function style and their
// own upright look) is an operator to pdftex: it sets the word as far from what follows as plain TeX's own
// operators ("rank A", "sgn x"), and the copy reads back as the same word.
TEST(PlainTexWebCopiesKeep, AnOperatorWordOfItsOwnLookIsSpacedAsAnOperator) {
    struct word_case {
        const char* Pasted;
        const char* Operator;  // the same formula as plain TeX writes its own operator
        const char* Ordinary;  // the word as an ordinary symbol
    };
    const word_case cases[] = {
        {"\\operatorname{rank}A", "\\mathop{\\rm rank}\\nolimits A", "{\\rm rank}A"},
        {"\\operatorname{sgn}x", "\\mathop{\\rm sgn}\\nolimits x", "{\\rm sgn}x"},
        {"\\operatorname{arcsinh}x", "\\mathop{\\rm arcsinh}\\nolimits x", "{\\rm arcsinh}x"},
        {"2\\operatorname{rank}A+1", "2\\mathop{\\rm rank}\\nolimits A+1", "2{\\rm rank}A+1"},
    };
    testtools::ScratchFolder scratch("qx_plain_tex_operator_space_");
    const bool tools = PdftexPrintRuns(scratch);
    int n = 0;
    for (const word_case& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const std::string first = PastedDocument(c.Pasted);
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        EXPECT_NE(out.text.find("\\mathop%@tex\n{%@tex\n{\\rm \\mathop{\\rm "), std::string::npos);
        const testtools::WindowDocument back = testtools::PasteInWindow(out.text);
        EXPECT_EQ(SharedContentOf(back.Saved), SharedContentOf(first));
        EXPECT_TRUE(back.Messages.empty()) << back.Messages.front();
        if (!tools) {
            continue;
        }
        // The display is centred: a formula as wide as plain TeX's operator ends where it ends.
        const auto rightEdge = [&](const std::string& tex) {
            const std::string name = "o" + std::to_string(n++);
            EXPECT_EQ(PdftexFaults(scratch, name, tex), "") << tex;
            double right = 0.0;
            for (const printed_word& word : PrintedWords(scratch, name)) {
                right = std::max(right, word.xMax);
            }
            return right;
        };
        const double copy = rightEdge(out.text);
        EXPECT_NEAR(copy, rightEdge(std::string("$$") + c.Operator + "$$"), 0.02);
        EXPECT_GT(copy, rightEdge(std::string("$$") + c.Ordinary + "$$") + 0.5);
    }
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex, pdftotext or pdffonts is not installed");
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
