// Letters and signs pasted with Ctrl+V and copied with Ctrl+C (LaTeX, AMS LaTeX, MediaWiki) or Copy As LaTeX's
// "[math]" text: an italic letter with an accent, the letters of text LaTeX names (Ł), the colon signs, the triple
// and quadruple dots over a letter, the characters of text commands in a text, a colour. Each copy pastes back as
// the window holds it; the copies meant for the web render whole in KaTeX (with a glyph of its own fonts for every
// sign) and in MathJax, the print copies in pdflatex and lualatex.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <regex>

#include "convert_import/katex_fixture.h"
#include "convert_import/latex_copies_fixture.h"
#include "convert_import/mathjax_fixture.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class CopiedWebSignsTest : public AppTest {
protected:
    // A new document holding the text as pasted; its content (the notes of the copies are not looked at here).
    std::string Paste(const std::string& text) {
        std::string content = PasteInNewDocument(text);
        TakeMessages();
        return content;
    }
    std::string Copy(int kind) { return CopyWholeAsText(kind); }
};

// The formula of a web copy as KaTeX and MathJax read it: without MediaWiki's tags, the "[math]" wrapping or the
// comment lines of the notes.
std::string WebFormulaOf(const std::string& copy) {
    return std::regex_replace(std::regex_replace(copy, std::regex(R"(\[/?math\]|</?math>|%[^\n]*\n?)"), ""),
                              std::regex(R"(^\s+|\s+$)"), "");
}

constexpr int kKinds[] = {3, 2, 5, 0};  // LaTeX, AMS LaTeX, MediaWiki, "[math]"

struct SignCase {
    const char* Pasted;
    const char* Holds[4];  // a piece of each kind's copy, in the order of kKinds; null where not looked at
};

const SignCase kCases[] = {
    // An italic letter with an accent is italic text: \mathit would leave the text inside it upright.
    {"$\\textit{caf\xC3\xA9}$",
     {"\\textit{\xC3\xA9}", "\\textit{\\'{e}}", "\\textit{\xC3\xA9}", "\\textit{\xC3\xA9}"}},
    // The letters of text LaTeX names are those letters of the text.
    {"$\\text{\\L{}\\'od\\'z \\l}$",
     {"\\mbox{\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x82}", "\\text{\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x82}",
      "\\text{\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x82}", "{\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x82}"}},
    // The colon signs the web's fonts lack: the colons and the equal sign joined into one relation.
    {"$a\\dblcolon b\\coloneqq c\\eqqcolon d\\Coloneqq e$",
     {nullptr, nullptr, "\\mathrel{:\\kern-.1em:}", "\\mathrel{:\\kern-.1em:\\kern-.1em=}"}},
    {"$\\maltese$", {"\\maltese", "\\maltese", "\\maltese", "\\maltese"}},
    // The triple and quadruple dots over a letter, which KaTeX has no command for: the dots over it.
    {"$\\dddot{x}+\\ddddot{y}$", {nullptr, "\\ddddot{y}", "\\overset{...}{x}", "\\overset{....}{y}"}},
    // The characters of text commands in a text are characters of the text; the web's renderers take them as they
    // stand (MathJax refuses the text commands in a text and sets no ligatures of dashes there).
    {"$\\text{a\\textless{}b\\textgreater{}c\\textemdash{}d\\textendash{}e}$",
     {"\\mbox{a\\textless{}b\\textgreater{}c---d--e}", "\\text{a\\textless{}b\\textgreater{}c---d--e}",
      "\\text{a<b>c\xE2\x80\x94" "d\xE2\x80\x93" "e}", "{a<b>c\xE2\x80\x94" "d\xE2\x80\x93" "e}"}},
    // A colour: by the name it has in LaTeX, KaTeX and MathJax alike in MediaWiki, as the web colour in the "[math]"
    // text (the print copies write colour where the colour package is chosen).
    {"$\\textcolor{blue}{F}=ma$", {nullptr, nullptr, "{\\color{blue}{F}}", "{\\color{#0000FF}{F}}"}},
};

}  // namespace

TEST_F(CopiedWebSignsTest, EveryCopyPastesBackAndRendersInItsProgram) {
    Start();
    const testtools::ScratchFolder scratch("qx_copied_web_signs_");
    std::vector<std::string> web;
    std::vector<std::string> print;
    for (const SignCase& c : kCases) {
        for (size_t k = 0; k < std::size(kKinds); ++k) {
            if (c.Holds[k] == nullptr && k < 2) {
                continue;
            }
            SCOPED_TRACE(std::string(c.Pasted) + " " + std::to_string(kKinds[k]));
            CopyTextAlone(kKinds[k]);
            const std::string first = Paste(c.Pasted);
            const std::string copy = Copy(kKinds[k]);
            if (c.Holds[k] != nullptr) {
                EXPECT_NE(copy.find(c.Holds[k]), std::string::npos) << copy;
            }
            EXPECT_EQ(Paste(copy), first) << copy;
            (k >= 2 ? web : print).push_back(WebFormulaOf(copy));
        }
    }
    for (const std::string& formula : web) {
        // No text command inside a text, which MathJax refuses.
        EXPECT_EQ(formula.find("{\\text"), std::string::npos) << formula;
    }
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch, why);
    if (katex.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    const std::filesystem::path mathjax = MathJaxModules(scratch, why);
    if (mathjax.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    const std::vector<std::string> katexRefusals =
        NodeScriptRefusals(scratch, "katex_glyph_check.js", katex, web, "KaTeX");
    const std::vector<std::string> mathjaxRefusals = MathJaxTexRefusals(scratch, mathjax, web);
    for (size_t k = 0; k < web.size(); ++k) {
        SCOPED_TRACE(web[k]);
        EXPECT_EQ(katexRefusals[k], "");
        EXPECT_EQ(mathjaxRefusals[k], "");
    }
    if (!testtools::ToolsStart(scratch, {"pdflatex", "lualatex", "pdftotext"})) {
        QX_SKIP_WITHOUT_TOOL("pdflatex, lualatex or pdftotext is missing");
    }
    for (size_t k = 0; k < print.size(); ++k) {
        for (const char* engine : {"pdflatex", "lualatex"}) {
            SCOPED_TRACE(std::string(engine) + "\n" + print[k]);
            // The formula alone (the copy's dollars), in a document with the packages its notes name.
            const std::string formula = print[k].substr(1, print[k].size() - 2);
            const LatexPrint printed =
                PrintLatex(scratch, "copy" + std::to_string(k),
                           FormulaDocument(formula, "\\usepackage{amsmath}\n\\usepackage{amssymb}\n"), engine);
            EXPECT_EQ(printed.Faults, "");
            EXPECT_EQ(printed.Text.Exit, 0);
        }
    }
}

// A web colour and the name of the same colour give the same equation; three or four dots over a letter as the
// web's copies write them are the accent and the sign of the dots, as amsmath's commands give them.
TEST_F(CopiedWebSignsTest, WebColoursAndDotsOverALetterReadAsTheirCommands) {
    Start();
    EXPECT_EQ(Paste("${\\color{#0000FF}{F}}$"), Paste("${\\color{blue}{F}}$"));
    EXPECT_EQ(Paste("${\\color{#ff8800}x}$"), Paste("${\\color{#F80}x}$"));
    EXPECT_NE(Paste("${\\color{#ff8800}x}$"), Paste("$x$"));
    EXPECT_EQ(Paste("$\\overset{...}{x}$"), Paste("$\\dddot{x}$"));
    EXPECT_EQ(Paste("$\\overset{....}{ab}$"), Paste("$\\ddddot{ab}$"));
    EXPECT_EQ(Paste("$\\text{a\\textless b}$"), Paste("$\\text{a<b}$"));
    EXPECT_EQ(Paste("$\\text{\\L}$"), Paste("$\\text{\xC5\x81}$"));
}

}  // namespace QX_TEST_FILE
}  // namespace apptest
