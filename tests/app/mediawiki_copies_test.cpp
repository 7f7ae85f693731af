// The MediaWiki copy (Ctrl+C with MediaWiki as the copied text) of what the window holds pastes back as the same
// equation, and KaTeX, the renderer of such copies at hand, sets each copy with glyphs of its own fonts: letters of
// text however they were typed, the medium and en spaces, binomials and stacks, phantoms, the wide tilde and the
// arrows over and under a base, the signs of the symbol rows' text commands and the signs of text.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <regex>

#include "convert_import/katex_fixture.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {

class MediaWikiCopiesTest : public AppTest {
protected:
    void StartCopyingMediaWiki() {
        Start();
        SetOption("ClipboardText", 1);
        SetOption("ClipboardTextIdx", 5);  // MediaWiki
        // Without the QXF the copy carries, the paste reads the LaTeX itself.
        SetOption("LaTeXExpQXFAnno", 0);
    }
    // The stored content of a new document holding the text as pasted.
    std::string Pasted(const std::string& text) {
        app_->Router().Execute(57600);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
        Key(Qt::Key_V, Qt::ControlModifier);
        return ContentOf(Doc());
    }
    // The copied text of the whole equation.
    std::string Copied() {
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text().toStdString();
    }
    testtools::ScratchFolder scratch_{"qx_mediawiki_copies_"};
};

namespace {

// The formula of a MediaWiki copy, without its tags and comment lines.
std::string FormulaOf(const std::string& copy) {
    std::string formula = std::regex_replace(copy, std::regex("</?math>|%[^\n]*"), "");
    return std::regex_replace(formula, std::regex(R"(^\s+|\s+$)"), "");
}

struct WikiCase {
    const char* Pasted;
    const char* Copy;  // a piece of the MediaWiki copy
};

const WikiCase kCases[] = {
    // A letter of text, by its accent command, by its name or as itself, is one letter of the text.
    {"\\text{\\'{a}}", "\\text{\xC3\xA1}"},
    {"\\text{\\ss}", "\\text{\xC3\x9F}"},
    {"\\text{\\AE}", "\\text{\xC3\x86}"},
    {"\\text{\\O}", "\\text{\xC3\x98}"},
    {"\\text{\\oe}", "\\text{\xC5\x93}"},
    {"\\text{a\\ss{}b}", "\\text{a\xC3\x9F" "b}"},
    // The medium and en spaces are written as themselves.
    {"a\\:\\:b", "a\\:\\:b"},
    {"a\\>\\>b", "a\\>\\>b"},
    {"a\\enspace b", "a\\enspace b"},
    // Two parts without a line stack as TeX's \atop, which is no matrix.
    {"\\binom n k", "\\atop"},
    {"{a \\atop b}", "{{a}\\atop{b}}"},
    {"{n\\brace k}", "\\left\\{"},
    {"x^{\\dbinom{a}{b}}+\\begin{matrix}a\\\\b\\end{matrix}", "\\begin{array}{c}{a}\\\\{b}\\end{array}"},
    // A phantom (white content) is the phantom: the web's renderers take no colour model.
    {"a\\hphantom{bc}d", "a\\phantom{bc}d"},
    {"\\Gamma^{\\phantom{i}j}_{i\\phantom{j}k}", "\\phantom{j}"},
    // The wide tilde and the arrows under and over a base keep their commands.
    {"\\widetilde{AB}", "\\widetilde{AB}"},
    {"\\overleftrightarrow{AB}", "\\overleftrightarrow{AB}"},
    {"\\underleftarrow{AB}+\\underrightarrow{CD}+\\underleftrightarrow{EF}", "\\underleftrightarrow{EF}"},
    // Signs the symbol rows name by text commands, and signs of text, by their commands.
    {"\\dag+\\ddag", "\\dag+\\ddag"},
    {"\\pounds", "\\pounds"},
    {"\\unlhd \\unrhd", "\\unlhd"},
    {"a\\leadsto b \\Join c", "\\leadsto"},
    {"\\lq a\\rq", "\\text{\\textquoteleft}"},
    {"\\text{\\textquotedblleft}x\\text{\\textquotedblright}", "\\text{\\textquotedblright}"},
    {"\\text{\\textregistered}", "\\text{\\textregistered}"},
    {"\\text{\\textasciitilde}+\\text{\\textasciicircum}", "\\text{\\textasciicircum}"},
};

}  // namespace

// Each case pasted, copied as MediaWiki and the copy pasted again gives the same equation; KaTeX sets every copy
// with no unknown sign and no glyph missing from its fonts.
TEST_F(MediaWikiCopiesTest, CopiesPasteBackAsTheWindowHoldsThem) {
    StartCopyingMediaWiki();
    std::vector<std::string> formulas;
    for (const WikiCase& c : kCases) {
        SCOPED_TRACE(c.Pasted);
        const std::string first = Pasted(c.Pasted);
        const std::string copy = Copied();
        EXPECT_NE(copy.find(c.Copy), std::string::npos) << copy;
        EXPECT_EQ(copy.find("\\color"), std::string::npos) << copy;
        EXPECT_EQ(Pasted(copy), first) << copy;
        formulas.push_back(FormulaOf(copy));
    }
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch_, why);
    if (katex.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    const std::vector<std::string> refusals =
        NodeScriptRefusals(scratch_, "katex_glyph_check.js", katex, formulas, "KaTeX");
    for (size_t k = 0; k < formulas.size(); ++k) {
        EXPECT_EQ(refusals[k], "") << formulas[k];
    }
}

// A letter of text is one rule whichever way it is written: the accent command, the letter's name and the letter
// itself give the same equation.
TEST_F(MediaWikiCopiesTest, ALetterOfTextIsTheSameHoweverItIsWritten) {
    Start();
    EXPECT_EQ(Pasted("\\text{\\'{a}}"), Pasted("\\text{\xC3\xA1}"));
    EXPECT_EQ(Pasted("\\text{\\ss}"), Pasted("\\text{\xC3\x9F}"));
    EXPECT_EQ(Pasted("\\text{\\o}"), Pasted("\\text{\xC3\xB8}"));
    EXPECT_EQ(Pasted("\\text{\\AA}"), Pasted("\\text{\xC3\x85}"));
    EXPECT_EQ(Pasted("\\text{Stra\\ss{}e}"), Pasted("\\text{Stra\xC3\x9F" "e}"));
}

}  // namespace QX_TEST_FILE
}  // namespace apptest
