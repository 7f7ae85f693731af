// Braces in LaTeX group, they are never drawn: a sign alone in braces ("1{,}5", the decimal comma of German
// papers, or TeX's ordinary plus "{+}") is the sign as an ordinary character, with none of the space its class
// takes, as \mathord{,} is. A text whose only LaTeX is such a group is LaTeX, not AsciiMath (where braces are a
// visible fence). Every copy of the comma reads back as the same comma, and pdflatex and pdftex set "1,5" as TeX
// sets 1{,}5: without space after the comma.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "convert/import/ml_import_entry_points.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/pasted_window_content.h"
#include "convert_import/tex_dialect_fixture.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

// A sign in braces reads as the sign of the ordinary class, as TeX's \mathord gives it, through the window's
// paste and the reader; the braces are never a fence.
TEST(PastedSignGroups, ASignInBracesIsTheOrdinarySign) {
    const struct {
        const char* Pasted;
        const char* Same;
    } cases[] = {
        {"1{,}5", "1\\mathord{,}5"},
        {"1{,}5 + 2.25 = 3.75", "1\\mathord{,}5 + 2.25 = 3.75"},
        {"1{.}5", "1\\mathord{.}5"},
        {"a{;}b", "a\\mathord{;}b"},
        {"a{:}b", "a\\mathord{:}b"},
        {"a{+}b", "a\\mathord{+}b"},
        {"a{-}b", "a\\mathord{-}b"},
        {"a{=}b", "a\\mathord{=}b"},
        {"a{<}b", "a\\mathord{<}b"},
        {"a { , } b", "a\\mathord{,}b"},
        {"$1{,}5$", "1\\mathord{,}5"},
        {"\\frac{a}{b}{,}c", "\\frac{a}{b}\\mathord{,}c"},
        // An explicit class before the group still decides.
        {"a\\mathrel{{+}}b", "a\\mathrel{+}b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        EXPECT_TRUE(MlIsLatexText(c.Pasted));
        const std::string content = PastedContent(c.Pasted);
        EXPECT_EQ(content, PastedContent(c.Same));
        EXPECT_EQ(content.find("\\T(0,"), std::string::npos) << content;  // no fence
        EXPECT_EQ(LatexTree(c.Pasted), LatexTree(c.Same));
    }
    // The ordinary comma is not the punctuation comma, which takes space after it.
    EXPECT_NE(PastedContent("1{,}5"), PastedContent("1,5"));
    // Braces that do hold more, or a sign in a script, read as they did.
    EXPECT_EQ(PastedContent("x^{+}"), PastedContent("x^+"));
    EXPECT_EQ(PastedContent("\\alpha{a,b}"), PastedContent("\\alpha a,b"));
}

// Texts with no other LaTeX in them than such a group: LaTeX. AsciiMath's braces around more than one sign, or its
// invisible brackets, stay AsciiMath.
TEST(PastedSignGroups, TheGroupMakesTheTextLatex) {
    for (const char* text : {"1{,}5", "1{,}5 + 2.25 = 3.75", "a{+}b", "x{;}y", "a{:}b"}) {
        EXPECT_TRUE(MlIsLatexText(text)) << text;
    }
    for (const char* text : {"{1,2}", "{:x:}", "{,,}+1", "{,}}", "(a,b)"}) {
        EXPECT_FALSE(MlIsLatexText(text)) << text;
    }
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \r\n");
    const size_t last = text.find_last_not_of(" \r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The formula of a copy without the delimiters around it ("$", "\[", "<math>").
std::string FormulaOf(const std::string& copy) {
    std::string formula = Trimmed(copy);
    for (const auto& [open, close] : std::vector<std::pair<std::string, std::string>>{
             {"<math>", "</math>"}, {"\\[", "\\]"}, {"$$", "$$"}, {"$", "$"}}) {
        if (formula.starts_with(open) && formula.ends_with(close) && formula.size() >= open.size() + close.size()) {
            formula = Trimmed(formula.substr(open.size(), formula.size() - open.size() - close.size()));
        }
    }
    return formula;
}

// The widths TeX gives the formulas, each set in an \hbox of its own in maths, as the engine reports them, in
// points; the log's error lines go to `faults`. `latex` sets them in a LaTeX document with amsmath and amssymb,
// else in plain TeX.
std::vector<std::string> Widths(const testtools::ScratchFolder& scratch, const std::vector<std::string>& formulas,
                                bool latex, std::string& faults, std::string& printed) {
    std::string body;
    for (const std::string& formula : formulas) {
        body += "\\setbox0\\hbox{$" + formula + "$}\\immediate\\write16{QXWIDTH=\\the\\wd0}\\noindent\\box0\\par\n";
    }
    const std::string name = latex ? "widths_latex" : "widths_plain";
    const std::string text =
        latex ? "\\documentclass{article}\\usepackage{amsmath}\\usepackage{amssymb}\\begin{document}\n" + body +
                    "\\end{document}\n"
              : "\\nopagenumbers\n" + body + "\\bye\n";
    const std::string file = scratch.Write(name + ".tex", text);
    scratch.Run({latex ? "pdflatex" : "pdftex", "-interaction=nonstopmode",
                 "-output-directory=" + scratch.Path().string(), file});
    std::ifstream log(scratch.Path() / (name + ".log"));
    std::vector<std::string> widths;
    faults.clear();
    for (std::string line; std::getline(log, line);) {
        if (line.starts_with("QXWIDTH=")) {
            widths.push_back(line.substr(8));
        } else if (line.starts_with("! ")) {
            faults += line + "\n";
        }
    }
    const testtools::ToolResult pdf =
        scratch.Run({"pdftotext", "-enc", "UTF-8", (scratch.Path() / (name + ".pdf")).string(), "-"});
    printed = pdf.Output;
    return widths;
}

// Every copy of the window's 1{,}5 pastes back as the same content; the LaTeX copies and the Plain TeX copy are set
// by pdflatex and pdftex as wide as TeX sets 1{,}5, narrower than 1,5, and print "1,5".
TEST(PastedSignGroups, EveryCopyOfTheDecimalCommaReadsBackAndPrintsWithoutSpace) {
    std::string saved;
    const std::string content = PastedContent("1{,}5", &saved);
    std::vector<std::string> latexFormulas;
    for (const LatexKind& kind : kLatexKinds) {
        const std::string copy = LatexExportedAs(saved, kind.Flavour, kind.Packages);
        SCOPED_TRACE(std::string(kind.Name) + ": " + copy);
        EXPECT_EQ(PastedContent(copy), content);
        latexFormulas.push_back(FormulaOf(copy));
    }
    const std::string mathml = MathMLOf(saved);
    EXPECT_EQ(PastedContent(mathml), content) << mathml;
    // AsciiMath and speech have no word for a sign's class: they give the comma, which reads back as the comma.
    std::string punctuationSaved;
    const std::string punctuation = PastedContent("1,5", &punctuationSaved);
    const std::string asciiMath = AsciiMathOf(saved);
    EXPECT_EQ(asciiMath, "1,5");
    EXPECT_EQ(PastedContent(asciiMath), punctuation) << asciiMath;
    EXPECT_EQ(SpeechOf(saved), SpeechOf(punctuationSaved));
    const std::string plainTex = texpaste::PlainTexCopyOf(saved).text;
    EXPECT_EQ(PastedContent(plainTex), content) << plainTex;

    const testtools::ScratchFolder scratch("qx_sign_groups_");
    std::string faults;
    std::string printed;
    std::vector<std::string> formulas = latexFormulas;
    formulas.push_back("1{,}5");
    formulas.push_back("1,5");
    const std::vector<std::string> widths = Widths(scratch, formulas, true, faults, printed);
    EXPECT_EQ(faults, "");
    ASSERT_EQ(widths.size(), formulas.size()) << printed;
    const std::string ordinary = widths[widths.size() - 2];
    EXPECT_NE(ordinary, widths.back());
    for (size_t k = 0; k < latexFormulas.size(); ++k) {
        EXPECT_EQ(widths[k], ordinary) << latexFormulas[k];
    }
    EXPECT_NE(printed.find("1,5"), std::string::npos) << printed;

    const std::vector<std::string> plain = {FormulaOf(plainTex), "1{,}5", "1,5"};
    const std::vector<std::string> plainWidths = Widths(scratch, plain, false, faults, printed);
    EXPECT_EQ(faults, "");
    ASSERT_EQ(plainWidths.size(), plain.size()) << printed;
    EXPECT_EQ(plainWidths[0], plainWidths[1]) << plain[0];
    EXPECT_NE(plainWidths[1], plainWidths[2]);
    EXPECT_NE(printed.find("1,5"), std::string::npos) << printed;
}

}  // namespace
}  // namespace QX_TEST_FILE
