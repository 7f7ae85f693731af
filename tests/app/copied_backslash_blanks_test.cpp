// A backslash and a blank that are characters of the equation (verbatim text, a text command's backslash) are
// copied as characters in every text kind the window copies: pasted back, each is the same character, not the
// maths backslash sign, and no blank is lost. pdflatex (LaTeX, AMS LaTeX), pdftex (Plain TeX) and KaTeX (MediaWiki)
// print every copy, a backslash in an argument too.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <regex>

#include "convert_import/katex_fixture.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {

class CopiedBackslashBlanksTest : public AppTest {
protected:
    // The stored content of a new document holding the text as pasted.
    std::string Pasted(const std::string& text) { return PasteInNewDocument(text); }
    // The copied text of the whole equation.
    std::string Copied() {
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text().toStdString();
    }
    // The page's text of a TeX file set by the engine ("" when the run failed, with the log in `log`).
    std::string Printed(const char* engine, const std::string& name, const std::string& text, std::string& log) {
        const std::string file = scratch_.Write(name + ".tex", text);
        const testtools::ToolResult run = scratch_.Run({engine, "-interaction=nonstopmode", "-halt-on-error",
                                                        "-output-directory=" + scratch_.Path().string(), file});
        log = run.Output;
        if (run.Exit != 0) {
            return {};
        }
        return scratch_.Run({"pdftotext", (scratch_.Path() / (name + ".pdf")).string(), "-"}).Output;
    }
    testtools::ScratchFolder scratch_{"qx_backslash_blanks_"};
};

namespace {

struct CharacterCase {
    const char* Pasted;
    const char* Content;  // a piece of the pasted document's content
    const char* Printed;  // what the page shows of it, blanks left out
};

const CharacterCase kCases[] = {
    // Verbatim text: a backslash, letters and blanks, each a character.
    {"$\\verb!\\frac a b!$", "\\C(\\\\)\\C(frac)\\C( )\\C(a)\\C( )\\C(b)", "\\fracab"},
    // In the arguments of a fraction, where LaTeX takes no verbatim text.
    {"$\\frac{\\verb|\\|}{1\\verb| |2}$", "\\B{\\C(1)\\C( )\\C(2)}\\B{\\C(\\\\)}", "\\"},
    // A text command's backslash is the character, as its siblings' signs are.
    {"$\\text{a\\textbackslash b}$", "\\C(\\\\)", "a\\b"},
};

// The formula of a copy: what stands between its dollars or math tags, comment lines left out.
std::string FormulaOf(const std::string& copy) {
    std::string formula = std::regex_replace(copy, std::regex("</?math>|%[^\n]*|\\$"), "");
    return std::regex_replace(formula, std::regex(R"(^\s+|\s+$)"), "");
}

}  // namespace

// Pasted, copied as each text kind and pasted back, every case is the same equation; the page pdflatex or pdftex
// sets of the copy shows the backslash and the blanks, and KaTeX sets the MediaWiki copies with glyphs of its own.
TEST_F(CopiedBackslashBlanksTest, EveryKindCopiesTheCharacters) {
    Start();
    TakeMessages();  // what the start showed
    const bool tex = testtools::ToolsStart(scratch_, {"pdflatex", "pdftex", "pdftotext"});
    std::vector<std::string> wiki;
    int n = 0;
    for (const int kind : {3, 2, 5, 4}) {  // LaTeX, AMS LaTeX, MediaWiki, Plain TeX
        CopyTextAlone(kind);
        for (const CharacterCase& c : kCases) {
            SCOPED_TRACE(std::to_string(kind) + " " + c.Pasted);
            const std::string first = Pasted(c.Pasted);
            EXPECT_NE(first.find(c.Content), std::string::npos) << first;
            EXPECT_EQ(first.find("\\S(70)"), std::string::npos) << first;
            const std::string copy = Copied();
            EXPECT_EQ(Pasted(copy), first) << copy;
            if (kind == 5) {
                wiki.push_back(FormulaOf(copy));
                continue;
            }
            if (!tex) {
                continue;
            }
            std::string log;
            const std::string name = "c" + std::to_string(n++);
            const std::string page =
                kind == 4 ? Printed("pdftex", name, copy + "\n\\bye\n", log)
                          : Printed("pdflatex", name,
                                    "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n$" +
                                        FormulaOf(copy) + "$\n\\end{document}\n",
                                    log);
            std::string shown;
            for (const char ch : page) {
                if (ch != ' ' && ch != '\n' && ch != '\f') {
                    shown += ch;
                }
            }
            EXPECT_NE(shown.find(c.Printed), std::string::npos) << copy << "\n" << page << log;
        }
    }
    for (const std::string& message : TakeMessages()) {
        ADD_FAILURE() << message;
    }
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch_, why);
    if (katex.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    const std::vector<std::string> refusals =
        NodeScriptRefusals(scratch_, "katex_glyph_check.js", katex, wiki, "KaTeX");
    for (size_t k = 0; k < wiki.size(); ++k) {
        EXPECT_EQ(refusals[k], "") << wiki[k];
    }
    if (!tex) {
        QX_SKIP_WITHOUT_TOOL("pdflatex, pdftex or pdftotext is not installed");
    }
}

// The forms the copies write read as the characters when typed by hand too, and the maths sign stays the sign: the
// backslash of text (in either text command), TeX's code of it and a control space alone in braces are characters,
// "\\backslash" and a bare control space are the sign and a space.
TEST_F(CopiedBackslashBlanksTest, TheCopiesFormsReadAsTheCharacters) {
    Start();
    const std::string backslash = Pasted("$a\\verb|\\|b$");
    EXPECT_EQ(Pasted("$a\\mbox{\\textbackslash}b$"), backslash);
    EXPECT_EQ(Pasted("$a\\text{\\textbackslash}b$"), backslash);
    EXPECT_EQ(Pasted("$a\\char92 b$"), backslash);
    EXPECT_EQ(Pasted("$a{\\ }b$"), Pasted("$a\\verb| |b$"));
    EXPECT_NE(Pasted("$a\\backslash b$").find("\\S(70)"), std::string::npos);
    EXPECT_EQ(Pasted("$a\\ b$").find("\\C( )"), std::string::npos);
}

}  // namespace QX_TEST_FILE
}  // namespace apptest
