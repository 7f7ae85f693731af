// The copies meant for the web (the "[math]" copy of the bare text, with the export options as they come, and
// MediaWiki's) render whole in KaTeX and in MathJax: text, bold signs, sizes (of text too), sideways nudges and
// strokes are written in forms both read (no \mbox, \boldmath, \sout or \textcircled), and the copy pastes back as
// the window's equation; where no form both read exists (a raised item, a circle) the nearest one stands with the
// note. A no-break space is TeX's tie in every LaTeX copy, which pdflatex and
// lualatex set as a space and which pastes back as the no-break space.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert_export/qxf_fixture.h"
#include "convert_import/katex_fixture.h"
#include "convert_import/latex_copies_fixture.h"
#include "convert_import/mathjax_fixture.h"
#include "convert_import/pasted_window_content.h"
#include "support/run_tool.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

std::string Content(const std::string& saved) { return LatexContentTrimmed(saved); }

// The web's kinds: the "[math]" copy as the options come (no package chosen) and MediaWiki's.
const LatexKind kWebKinds[] = {{"[math]", 4, 0}, {"MediaWiki", 2, 0}};

// The copy as the clipboard holds it: the bare text in the "[math]" wrapping.
std::string ClipboardText(const std::string& copy, const LatexKind& kind) {
    return kind.Flavour == 4 ? "[math]\n" + copy + "[/math]" : copy;
}

// Where a web copy pastes back as the window's content.
enum class Back { Everywhere, Nowhere };

struct WebCase {
    std::string Source;  // pasted, or with "Q:" the content of a document opened in the window
    Back Exact;
    const char* Note;    // the note of a nearest form in every web copy; null for none
    const char* Holds;   // what every web copy holds; null for nothing to look for
};

const WebCase kWebCases[] = {
    {"$x+\\text{if } y$", Back::Everywhere, nullptr, nullptr},
    {"$a =_{\\text{def}} b$", Back::Everywhere, nullptr, nullptr},
    {"$x \\mathbin{\\text{and}} y$", Back::Everywhere, nullptr, nullptr},
    {"$\\textbf{bold}+\\textit{it}+\\text{plain words}$", Back::Everywhere, nullptr, nullptr},
    {"$\\mathbf{x}+\\boldsymbol{\\alpha}+\\boldsymbol{\\le}+\\boldsymbol{\\Gamma}$", Back::Everywhere, nullptr,
     nullptr},
    {"${\\large x}+{\\Large y}+{\\small z}+{\\huge w}$", Back::Everywhere, nullptr, "{\\Large y}"},
    {"$x+{\\large \\sin} y$", Back::Everywhere, nullptr, "{\\large \\sin}"},
    // Text at a size of its own: the size in maths around the text group, where both renderers take it (MathJax
    // reads a text group's content as plain text), and never into the text beside it.
    {"$x+\\text{\\large big words}+\\text{plain}$", Back::Everywhere, nullptr, "{\\large \\text"},
    {"$\\text{a }\\text{\\Large b}\\text{ c}$", Back::Everywhere, nullptr, "}{\\Large \\text"},
    {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi><mtext mathsize=\"14pt\">big words</mtext>"
     "</math>",
     Back::Everywhere, nullptr, "{\\large \\text"},
    {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><menclose notation=\"horizontalstrike\"><mi>x</mi>"
     "<mo>+</mo><mn>1</mn></menclose></math>",
     Back::Nowhere, "horizontal through equation is written as a slash through it", nullptr},
    // The long divisions with their quotients, on the baseline and centred, and the angle division.
    {"Q:\\B{\\C(12)\\T(14){\\B{\\C(24)}\\B{\\C(2)}\\V(32)}\\C(7)\\T(55){\\B{\\C(3)}\\B{\\C(21)}\\V(35)}}",
     Back::Everywhere, nullptr, nullptr},
    {"Q:\\B{\\C(12)\\T(14,1){\\B{\\C(24)}\\B{\\C(2)}\\V(32)}\\C(7)\\T(55,1){\\B{\\C(3)}\\B{\\C(21)}\\V(35)}"
     "\\T(60){\\B{\\C(n)}\\V(55)}}",
     Back::Everywhere, nullptr, nullptr},
    // The circle: the text font's is unknown to MathJax, MathJax's enclosure to KaTeX.
    {"$a+\\textcircled{x}$", Back::Nowhere, "circle is written as a box", nullptr},
    // Lowered and raised items (the nudges of the window): the web has no shift both renderers read. An item
    // moved sideways is TeX's kern before it.
    {"Q:\\B{\\C(a)\\C[,60](x)\\C[,-40](y)\\C(b)}", Back::Nowhere,
     "A raised or lowered item is written without its shift", nullptr},
    {"Q:\\B{\\C(a)\\C[30](z)\\C(b)}", Back::Nowhere, nullptr, "a\\kern0.1emzb"},
};

std::string SavedOf(const std::string& source) {
    if (source.starts_with("Q:")) {
        const testtools::WindowDocument window = testtools::OpenInWindow(QxfWithContent(source.substr(2)));
        EXPECT_EQ(window.Reopened, window.Saved);
        return window.Saved;
    }
    return PastedDocument(source);
}

}  // namespace

// Each web copy uses none of the text-mode boxes and package commands the web's renderers lack, KaTeX and MathJax
// read every one whole, and each pastes back as the window's equation (or carries the note of its nearest form).
TEST(PastedWebCopies, EveryWebCopyRendersInKatexAndMathJax) {
    const testtools::ScratchFolder scratch("qx_web_copies_");
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch, why);
    if (katex.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    const std::filesystem::path mathjax = MathJaxModules(scratch, why);
    if (mathjax.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    std::vector<std::string> formulas;
    for (const WebCase& c : kWebCases) {
        SCOPED_TRACE(c.Source);
        const std::string saved = SavedOf(c.Source);
        for (const LatexKind& kind : kWebKinds) {
            SCOPED_TRACE(kind.Name);
            std::string warnings;
            const std::string copy = LatexCopyOf(saved, kind, &warnings);
            for (const char* never :
                 {"\\mbox", "\\boldmath", "\\sout", "\\hbox", "\\raise", "\\lower", "\\textcircled"}) {
                EXPECT_EQ(copy.find(never), std::string::npos) << copy;
            }
            if (c.Exact == Back::Everywhere) {
                EXPECT_EQ(Content(PastedDocument(ClipboardText(copy, kind))), Content(saved)) << copy;
            }
            if (c.Note != nullptr) {
                EXPECT_NE(warnings.find(c.Note), std::string::npos) << warnings;
            }
            if (c.Holds != nullptr) {
                EXPECT_NE(copy.find(c.Holds), std::string::npos) << copy;
            }
            formulas.push_back(WebFormula(copy));
        }
    }
    const std::vector<std::string> katexRefusals = KatexRefusals(scratch, katex, formulas);
    const std::vector<std::string> mathjaxRefusals = MathJaxTexRefusals(scratch, mathjax, formulas);
    for (size_t k = 0; k < formulas.size(); ++k) {
        SCOPED_TRACE(formulas[k]);
        EXPECT_EQ(katexRefusals[k], "");
        EXPECT_EQ(mathjaxRefusals[k], "");
    }
}

// A no-break space (pasted as web pages and word processors give it, or as TeX's tie) is the tie in every LaTeX
// copy and in text, never the raw character; pdflatex and lualatex set it as a space without a missing glyph, and
// each copy pastes back as the no-break space it was.
TEST(PastedWebCopies, ANoBreakSpaceIsTexsTie) {
    const testtools::ScratchFolder scratch("qx_no_break_space_");
    const std::string nbsp = "\xC2\xA0";
    const std::string reference = Content(PastedDocument("$a" + nbsp + "b$"));
    ASSERT_NE(reference.find("(160)"), std::string::npos) << reference;
    // The tie reads as the character it stands for.
    EXPECT_EQ(Content(PastedDocument("$a~b$")), reference);
    EXPECT_EQ(Content(PastedDocument("a" + nbsp + "b")), reference);
    std::vector<std::string> documents;
    for (const std::string& pasted : std::vector<std::string>{"$a" + nbsp + "b$", "$a~b+c$", "x=a" + nbsp + "b"}) {
        SCOPED_TRACE(pasted);
        const std::string saved = PastedDocument(pasted);
        for (const LatexKind& kind : kLatexKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = LatexCopyOf(saved, kind);
            EXPECT_EQ(copy.find(nbsp), std::string::npos) << copy;
            EXPECT_NE(copy.find("a~b"), std::string::npos) << copy;
            EXPECT_EQ(Content(PastedDocument(ClipboardText(copy, kind))), Content(saved)) << copy;
            documents.push_back(CopiesWholeDocument(kind)
                                    ? copy
                                    : FormulaDocument(WebFormula(copy), "\\usepackage{amsmath}\n"));
        }
    }
    // A text run holding a no-break space writes the tie in its text.
    const std::string text = PastedDocument("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi>"
                                            "<mtext>if" + nbsp + "not</mtext></math>");
    for (const LatexKind& kind : kLatexKinds) {
        const std::string copy = LatexCopyOf(text, kind);
        EXPECT_EQ(copy.find(nbsp), std::string::npos) << copy;
        EXPECT_EQ(Content(PastedDocument(ClipboardText(copy, kind))), Content(text)) << copy;
    }
    // Each engine prints every copy without a fault, and sets each formula wider than the letters without the tie.
    std::string widths = "\\documentclass{article}\\usepackage{amsmath}\\begin{document}\n"
                         "\\setbox0\\hbox{$ab$}\\typeout{W0 \\the\\wd0}\\setbox0\\hbox{$a~b$}\\typeout{W1 \\the\\wd0}\n"
                         "\\end{document}\n";
    for (const std::string engine : {"pdflatex", "lualatex"}) {
        SCOPED_TRACE(engine);
        for (size_t k = 0; k < documents.size(); ++k) {
            SCOPED_TRACE(documents[k]);
            const LatexPrint printed = PrintLatex(scratch, "tie" + std::to_string(k), documents[k], engine);
            EXPECT_EQ(printed.Faults, "");
            EXPECT_EQ(printed.Text.Exit, 0) << printed.Text.Output;
        }
        const LatexPrint measured = PrintLatex(scratch, "widths", widths, engine);
        EXPECT_EQ(measured.Faults, "");
        std::ifstream log(scratch.Path() / "widths.log");
        std::vector<double> found;
        for (std::string line; std::getline(log, line);) {
            if (line.starts_with("W") && line.ends_with("pt")) {
                found.push_back(std::stod(line.substr(line.find(' ') + 1)));
            }
        }
        ASSERT_EQ(found.size(), 2u);
        EXPECT_GT(found[1], found[0] + 2.0);  // the tie is an interword space, over 3pt
    }
}

}  // namespace QX_TEST_FILE
