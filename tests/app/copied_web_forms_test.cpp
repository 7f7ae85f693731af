// Text at a size of its own, a sign TeX's class command put in another class and a circle, pasted with Ctrl+V and
// copied with Ctrl+C (LaTeX, AMS LaTeX, MediaWiki, MathML) or Copy As LaTeX's "[math]" text: each copy keeps what
// the window holds and pastes back as it, the copies meant for the web render whole in KaTeX and MathJax, and a
// circle the web's renderers do not share is the box with the note.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include "convert_import/katex_fixture.h"
#include "convert_import/mathjax_fixture.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class CopiedWebFormsTest : public AppTest {
protected:
    // A new document holding the text as pasted; its content (the notes of the copies are not looked at here).
    std::string Paste(const std::string& text) {
        std::string content = PasteInNewDocument(text);
        TakeMessages();
        return content;
    }
    // What the window said of the last copy, one message a line.
    std::string notes_;
    std::string Copy(int kind) { return CopyWholeAsText(kind, &notes_); }
};

// The formula of a web copy as KaTeX and MathJax read it: without MediaWiki's tags or the "[math]" wrapping.
std::string WebFormula(std::string copy) {
    for (const char* tag : {"[math]", "[/math]", "<math>", "</math>"}) {
        for (size_t at; (at = copy.find(tag)) != std::string::npos;) {
            copy.erase(at, std::string_view(tag).size());
        }
    }
    return copy;
}

}  // namespace

TEST_F(CopiedWebFormsTest, SizedTextAndClassesGoRoundEveryCopy) {
    Start();
    const testtools::ScratchFolder scratch("qx_copied_web_forms_");
    const struct {
        const char* Pasted;
        const char* Holds[4];   // LaTeX, AMS LaTeX, MediaWiki, "[math]"
        const char* BackFromMathML;  // what the MathML copy pastes back as (MathML names a letter's italic itself)
    } cases[] = {
        {"$x+\\text{\\large big}+\\text{plain}$",
         {"\\mbox{{\\large big}}", "\\text{{\\large big}}", "{\\large \\text{big}}", "{\\large \\text"},
         "\\C[,,,7,,,014,,,](big)"},
        {"$a\\mathrel{\\triangleleft}b+{\\Large y}$",
         {"\\mathrel{\\triangleleft}", "\\mathrel{\\triangleleft}", "{\\Large y}", "{\\Large y}"},
         "\\S[,,,,4,,,,,](469)"},
    };
    const int kinds[] = {3, 2, 5, 0};
    std::vector<std::string> web;
    for (const auto& c : cases) {
        for (size_t k = 0; k < std::size(kinds); ++k) {
            SCOPED_TRACE(std::string(c.Pasted) + " " + std::to_string(kinds[k]));
            CopyTextAlone(kinds[k]);
            const std::string first = Paste(c.Pasted);
            const std::string copy = Copy(kinds[k]);
            EXPECT_NE(copy.find(c.Holds[k]), std::string::npos) << copy;
            EXPECT_EQ(Paste(copy), first) << copy;
            if (k >= 2) {
                web.push_back(WebFormula(copy));
            }
        }
        // The MathML copy keeps the class and the size.
        CopyTextAlone(1);
        Paste(c.Pasted);
        const std::string mathml = Copy(1);
        EXPECT_NE(Paste(mathml).find(c.BackFromMathML), std::string::npos) << mathml;
    }
    // A circle: the print kinds' text font circle, the web's box with the note.
    for (size_t k = 0; k < std::size(kinds); ++k) {
        SCOPED_TRACE(kinds[k]);
        CopyTextAlone(kinds[k]);
        Paste("$a+\\textcircled{x}$");
        const std::string copy = Copy(kinds[k]);
        const bool forWeb = k >= 2;
        EXPECT_EQ(copy.find("\\textcircled") == std::string::npos, forWeb) << copy;
        if (forWeb) {
            EXPECT_NE((copy + notes_).find("circle is written as a box"), std::string::npos) << copy << notes_;
            EXPECT_NE(Paste(copy).find("\\V(38,0)"), std::string::npos) << copy;
            web.push_back(WebFormula(copy));
        } else {
            EXPECT_NE(Paste(copy).find("\\V(38,7)"), std::string::npos) << copy;
        }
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
    const std::vector<std::string> katexRefusals = KatexRefusals(scratch, katex, web);
    const std::vector<std::string> mathjaxRefusals = MathJaxTexRefusals(scratch, mathjax, web);
    for (size_t k = 0; k < web.size(); ++k) {
        SCOPED_TRACE(web[k]);
        EXPECT_EQ(katexRefusals[k], "");
        EXPECT_EQ(mathjaxRefusals[k], "");
    }
}

}  // namespace QX_TEST_FILE
}  // namespace apptest
