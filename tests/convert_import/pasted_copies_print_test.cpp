// The window's LaTeX copies print what the window shows: a fence of vertical arrows is TeX's stretched arrow around
// its content, every form of mod compiles in every LaTeX kind (amsmath's \mod takes an argument), text prints the
// hyphens and dashes it holds (never a ligature of two of them), a circle stays a circle, strokes and partial
// frames are drawn (or noted where a nearest form stands), a line keeps its space below it, and the long division
// stands on the baseline. Each copy is compiled by pdflatex as a whole document and pasted back into the window;
// the copies meant for the web are read by KaTeX.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "convert_export/qxf_fixture.h"
#include "convert_import/katex_fixture.h"
#include "convert_import/latex_copies_fixture.h"
#include "convert_import/mathjax_fixture.h"
#include "convert_import/pasted_window_content.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using Kind = LatexKind;
constexpr const auto& kKinds = kLatexKinds;

// The window's document after the paste (it opens again as saved).
std::string Pasted(const std::string& text) { return PastedDocument(text); }

std::string Content(const std::string& saved) { return LatexContentTrimmed(saved); }

// The copy of a kind as the clipboard holds it; its warnings go to `warnings` where given.
std::string Copy(const std::string& saved, const Kind& kind, std::string* warnings = nullptr) {
    return LatexCopyOf(saved, kind, warnings);
}

// The copy pastes back as the window's content and copies again as itself.
void ExpectCopiesBack(const std::string& saved, const Kind& kind, const std::string& copy) {
    const std::string back = Pasted(copy);
    EXPECT_EQ(Content(back), Content(saved)) << copy;
    EXPECT_EQ(Copy(back, kind), copy);
}

// The copy as a document pdflatex compiles: the whole documents as they are; MediaWiki's formula and the bare text
// in a document with amsmath and mathtools' \mathllap, defined as mathtools does (what their renderers know).
std::string AsDocument(const std::string& copy, const Kind& kind) {
    if (CopiesWholeDocument(kind)) {
        return copy;
    }
    return FormulaDocument(WebFormula(copy), "\\usepackage{amsmath}\n\\usepackage{amssymb}\n"
                                             "\\newcommand{\\mathllap}[1]{\\mathpalette\\qxllap{#1}}\n"
                                             "\\newcommand{\\qxllap}[2]{\\llap{$\\mathsurround0pt#1{#2}$}}\n");
}

// The copies of the kinds: each as a document pdflatex compiles, and the formulas meant for the web, which KaTeX
// reads.
struct Copies {
    std::vector<std::string> Documents;
    std::vector<std::string> Web;

    void Add(const std::string& copy, const Kind& kind) {
        Documents.push_back(AsDocument(copy, kind));
        if (!CopiesWholeDocument(kind)) {
            Web.push_back(WebFormula(copy));
        }
    }
};

// `engine` prints every document without a fault (document `k` as copy<k>.pdf in the scratch folder, which Words
// reads); `check` then reads the text it printed of each.
void ExpectPrinted(const testtools::ScratchFolder& scratch, const std::vector<std::string>& documents,
                   const std::string& engine,
                   const std::function<void(size_t k, const std::string& text)>& check = nullptr) {
    std::vector<LatexPrint> printed;
    for (size_t k = 0; k < documents.size(); ++k) {
        printed.push_back(PrintLatex(scratch, "copy" + std::to_string(k), documents[k], engine));
    }
    for (size_t k = 0; k < documents.size(); ++k) {
        SCOPED_TRACE(documents[k]);
        EXPECT_EQ(printed[k].Faults, "");
        if (check) {
            const testtools::ToolResult& text = printed[k].Text;
            check(k, text.Exit == 0 ? text.Output : "(no PDF) " + text.Output);
        }
    }
}

// pdflatex and lualatex each print every document without a fault, and `check` reads what each printed.
void ExpectPrintedByBothEngines(const testtools::ScratchFolder& scratch, const std::vector<std::string>& documents,
                                const std::function<void(size_t k, const std::string& text)>& check = nullptr) {
    for (const std::string engine : {"pdflatex", "lualatex"}) {
        SCOPED_TRACE(engine);
        ExpectPrinted(scratch, documents, engine, check);
    }
}

// A word of a PDF as pdftotext places it: its text and its box, in points from the page's top (the box of a word
// is its font's height and depth around its baseline, so words on one baseline at one size have one yMin and
// yMax).
struct PrintedWord {
    std::string Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

// The words of the PDF of document `k` that ExpectPrinted compiled.
std::vector<PrintedWord> Words(const testtools::ScratchFolder& scratch, size_t k) {
    const testtools::ToolResult run =
        scratch.Run({"pdftotext", "-bbox", (scratch.Path() / ("copy" + std::to_string(k) + ".pdf")).string(), "-"});
    std::vector<PrintedWord> words;
    static const std::regex kWord(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator it(run.Output.begin(), run.Output.end(), kWord), end; it != end; ++it) {
        const std::smatch& m = *it;
        words.push_back({m[5].str(), std::stod(m[1].str()), std::stod(m[2].str()), std::stod(m[3].str()),
                         std::stod(m[4].str())});
    }
    return words;
}

// The first word that holds `text`; an empty word where none does.
PrintedWord WordWith(const std::vector<PrintedWord>& words, const std::string& text) {
    for (const PrintedWord& word : words) {
        if (word.Text.find(text) != std::string::npos) {
            return word;
        }
    }
    ADD_FAILURE() << "no word holds " << text;
    return {};
}

// KaTeX reads every formula meant for the web.
void ExpectKatexReads(const testtools::ScratchFolder& scratch, const std::filesystem::path& katex,
                      const std::vector<std::string>& web) {
    const std::vector<std::string> refusals = KatexRefusals(scratch, katex, web);
    for (size_t k = 0; k < web.size(); ++k) {
        EXPECT_EQ(refusals[k], "") << web[k];
    }
}

// MathJax's TeX input reads every formula meant for the web (an unknown command an error).
void ExpectMathJaxReads(const testtools::ScratchFolder& scratch, const std::filesystem::path& mathjax,
                        const std::vector<std::string>& web) {
    const std::vector<std::string> refusals = MathJaxTexRefusals(scratch, mathjax, web);
    for (size_t k = 0; k < web.size(); ++k) {
        EXPECT_EQ(refusals[k], "") << web[k];
    }
}

TEST(PastedCopiesPrint, AFenceOfVerticalArrowsIsTexsStretchedArrowAroundItsContent) {
    // Fences of the arrow kinds (a document's, or MathType data's: pasted MathML and LaTeX give the arrows as signs
    // at their places, since the window's fences draw none).
    struct FenceCase {
        const char* Open;  // the fence's kinds
        const char* Close;
        const char* Latex;  // every LaTeX kind's fence
    };
    const FenceCase cases[] = {
        {"26", "26", "\\left\\uparrow{x}\\right\\uparrow"},
        {"27", "28", "\\left\\downarrow{x}\\right\\updownarrow"},
        {"28", "27", "\\left\\updownarrow{x}\\right\\downarrow"},
    };
    const testtools::ScratchFolder scratch("qx_arrow_fences_");
    std::vector<std::string> documents;
    for (const FenceCase& c : cases) {
        const std::string content =
            std::string("\\B{\\T(0,3){\\B{\\C(x)}\\V(") + c.Open + ")\\V(" + c.Close + ")}}";
        SCOPED_TRACE(content);
        const testtools::WindowDocument window = testtools::OpenInWindow(QxfWithContent(content));
        EXPECT_EQ(window.Reopened, window.Saved);
        const std::string& saved = window.Saved;
        // The MathML copy keeps both operators around the content.
        const std::string copied = MathMLOf(saved);
        EXPECT_NE(copied.find("stretchy=\"true\">&#x"), std::string::npos) << copied;
        EXPECT_NE(copied.find("<mi mathvariant=\"italic\">x</mi>"), std::string::npos) << copied;
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = Copy(saved, kind);
            EXPECT_NE(copy.find(c.Latex), std::string::npos) << copy;
            EXPECT_EQ(copy.find("not converted"), std::string::npos) << copy;
            documents.push_back(AsDocument(copy, kind));
        }
    }
    ExpectPrinted(scratch, documents, "pdflatex", [](size_t, const std::string& text) {
        EXPECT_NE(text.find('x'), std::string::npos) << text;
    });
}

// Every form of mod that LaTeX and amsmath have, alone and inside TeX's class commands: each LaTeX kind's copy
// compiles; where `Exact`, it pastes back as the window's content and copies again as the same text.
TEST(PastedCopiesPrint, EveryFormOfModCompilesInEveryKind) {
    struct ModCase {
        const char* Latex;
        bool Exact;
    };
    const ModCase cases[] = {
        {"(a \\cdot b) \\mathbin{\\mathrm{mod}} 257", false},  // the upright letters read back as the name
        {"a\\mathbin{\\operatorname{mod}}b", true},
        {"a\\operatorname{mod}b", true},
        {"a{\\mathop{\\mathrm{mod}}}b", true},
        {"a\\mathbin{\\bmod}b", true},
        {"\\mathrel{\\bmod}", true},
        {"a\\mathrel{\\mod{}}b", true},
        {"a\\mathrel{\\mod} b", true},
        {"a\\mathbin{\\pmod{b}}", false},  // the space after the name is the nearest of the LaTeX spaces
        {"\\mathop{\\pmod{n}}", false},
        {"\\left(a \\mod b\\right)", true},
        {"a \\mod b + c", true},
        {"x^{\\bmod}", true},
        {"\\mod{}", true},
    };
    const testtools::ScratchFolder scratch("qx_mod_forms_");
    std::vector<std::string> documents;
    for (const ModCase& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string saved = Pasted(std::string("$") + c.Latex + "$");
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = Copy(saved, kind);
            // amsmath's \mod is written only where its argument follows it.
            EXPECT_EQ(std::regex_search(copy, std::regex(R"(\\mod(\}|$|\\right|\n))")), false) << copy;
            documents.push_back(AsDocument(copy, kind));
            if (c.Exact) {
                ExpectCopiesBack(saved, kind, copy);
            }
        }
    }
    ExpectPrinted(scratch, documents, "pdflatex", [](size_t, const std::string& text) {
        EXPECT_NE(text.find("mod"), std::string::npos) << text;
    });
}

// Text holding hyphens, dashes and quote marks side by side prints each as typed in pdflatex and in lualatex (TeX's
// text fonts join "--" into an en dash, "---" into an em dash, "''" into a closing double quote, "!`" into an
// inverted exclamation mark; lualatex joins them even across an empty group), and the copy pastes back as the same
// text.
TEST(PastedCopiesPrint, TextPrintsTheHyphensAndDashesItHolds) {
    struct TextCase {
        const char* Pasted;
        const char* Printed;  // pdftotext's text of the PDF
    };
    const TextCase cases[] = {
        {"\\text{a\xE2\x80\x94-b}", "a\xE2\x80\x94-b"},
        {"\\text{a-\xE2\x80\x94" "b}", "a-\xE2\x80\x94" "b"},
        {"\\text{-{-}-f}", "---f"},
        {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mtext>a---b</mtext></math>", "a---b"},
        {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mtext>a--b</mtext></math>", "a--b"},
        {"\\text{a-}\\text{-b}", "a--b"},
        {"\\text{c\xE2\x80\x93-d}", "c\xE2\x80\x93-d"},
        {"\\text{it\xE2\x80\x99\xE2\x80\x99s}", "it\xE2\x80\x99\xE2\x80\x99s"},
        {"\\text{no!\xE2\x80\x98}", "no!\xE2\x80\x98"},
    };
    const testtools::ScratchFolder scratch("qx_text_hyphens_");
    std::vector<std::string> documents;
    std::vector<const char*> printed;
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const std::string saved = Pasted(c.Pasted);
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = Copy(saved, kind);
            EXPECT_EQ(copy.find("\\{\\}"), std::string::npos) << copy;
            ExpectCopiesBack(saved, kind, copy);
            if (CopiesWholeDocument(kind)) {
                documents.push_back(copy);
                printed.push_back(c.Printed);
            }
        }
    }
    ExpectPrintedByBothEngines(scratch, documents, [&](size_t k, const std::string& text) {
        EXPECT_NE(text.find(printed[k]), std::string::npos) << text;
    });
}

// The circle enclosure (\textcircled) is copied by the LaTeX kinds as the text font's circle around its content in
// TeX's own box, which pastes back as the circle. The web's renderers share no circle (MathJax lacks the text
// font's, KaTeX MathJax's enclosure): MediaWiki has amsmath's box, the bare text the box of its other frames, each
// with the note that says so, and KaTeX and MathJax read both. pdflatex and lualatex set each copy.
TEST(PastedCopiesPrint, ACircleStaysACircle) {
    const testtools::ScratchFolder scratch("qx_circles_");
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch, why);
    if (katex.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    const std::filesystem::path mathjax = MathJaxModules(scratch, why);
    if (mathjax.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    Copies copies;
    for (const char* pasted : {"\\textcircled{1}", "\\left(\\textcircled{x}+1\\right)", "a+\\textcircled{b}",
                               "\\hbox{\\textcircled{$x$}}"}) {
        SCOPED_TRACE(pasted);
        const std::string saved = Pasted(pasted);
        ASSERT_NE(Content(saved).find("\\V(38,7)"), std::string::npos) << Content(saved);
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.Name);
            std::string warnings;
            const std::string copy = Copy(saved, kind, &warnings);
            if (!CopiesWholeDocument(kind)) {
                EXPECT_NE(copy.find(kind.Flavour == 2 ? "\\boxed" : "\\fbox{$"), std::string::npos) << copy;
                EXPECT_EQ(copy.find("\\textcircled"), std::string::npos) << copy;
                EXPECT_NE(warnings.find("circle is written as a box"), std::string::npos) << warnings;
                const std::string back = Content(Pasted(copy));
                EXPECT_NE(back.find("\\V(38,0)"), std::string::npos) << back;
                copies.Add(copy, kind);
                continue;
            }
            EXPECT_EQ(warnings, "");
            EXPECT_NE(copy.find("\\hbox{\\textcircled{$"), std::string::npos) << copy;
            EXPECT_EQ(copy.find("\\fbox"), std::string::npos) << copy;
            EXPECT_EQ(copy.find("\\mbox"), std::string::npos) << copy;
            ExpectCopiesBack(saved, kind, copy);
            copies.Add(copy, kind);
        }
    }
    ExpectPrintedByBothEngines(scratch, copies.Documents);
    ExpectKatexReads(scratch, katex, copies.Web);
    ExpectMathJaxReads(scratch, mathjax, copies.Web);
}

// The text font's circle is one character wide: round more than one character (the window circles the whole
// content) every LaTeX kind writes the nearest form, the box round the whole content, and says so; the box pastes
// back as the box. pdflatex and lualatex set each copy, and KaTeX reads the web's.
TEST(PastedCopiesPrint, ACircleRoundMoreThanOneCharacterIsTheBoxWithTheNote) {
    const testtools::ScratchFolder scratch("qx_wide_circles_");
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch, why);
    if (katex.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    Copies copies;
    for (const char* pasted : {"\\textcircled{x+y}", "\\left(\\textcircled{x+1}\\right)", "\\textcircled{12}"}) {
        SCOPED_TRACE(pasted);
        const std::string saved = Pasted(pasted);
        ASSERT_NE(Content(saved).find("\\V(38,7)"), std::string::npos) << Content(saved);
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.Name);
            std::string warnings;
            const std::string copy = Copy(saved, kind, &warnings);
            EXPECT_EQ(copy.find("\\textcircled"), std::string::npos) << copy;
            EXPECT_NE(copy.find(kind.Flavour == 2 ? "\\boxed" : "\\fbox{$"), std::string::npos) << copy;
            EXPECT_NE(warnings.find("circle is written as a box"), std::string::npos) << warnings;
            const std::string back = Content(Pasted(copy));
            EXPECT_NE(back.find("\\V(38,0)"), std::string::npos) << back;
            copies.Add(copy, kind);
        }
    }
    ExpectPrintedByBothEngines(scratch, copies.Documents);
    ExpectKatexReads(scratch, katex, copies.Web);
}

// Text at a size of its own (pasted as LaTeX's text with a size command in it, or as MathML's text of a size) keeps
// the size in every copy: the LaTeX kinds set the size inside the text's group (LaTeX takes no size command in
// maths), never into the text joined to it, and each copy pastes back as the window's equation and copies again as
// itself. pdflatex and lualatex print the sized words taller than the words beside them, in the ratio of the sizes
// (LaTeX's \\large is 12 points in a 10-point document, \\Large 14.4), and the others at one height.
TEST(PastedCopiesPrint, TextKeepsItsSizeInEveryCopy) {
    const testtools::ScratchFolder scratch("qx_sized_text_");
    struct SizedText {
        std::string Pasted;
        const char* Sized;  // the word set at the size, as the LaTeX kinds write it in the text's group
        double Ratio;       // its height to the plain word's
    };
    const SizedText cases[] = {
        {"$x+\\text{\\large big}+\\text{plain}$", "{\\large big}", 1.2},
        {"$\\text{plain }\\text{\\Large big}\\text{ after}$", "{\\Large big}", 1.44},
        {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi><mo>+</mo><mtext>plain</mtext><mo>+</mo>"
         "<mtext mathsize=\"14pt\">big</mtext><mo>+</mo><mtext>after</mtext></math>",
         "{\\large big}", 1.2},
    };
    Copies copies;
    std::vector<const SizedText*> printedCase;
    for (const SizedText& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const std::string saved = Pasted(c.Pasted);
        ASSERT_NE(Content(saved).find(",,,7,,,01"), std::string::npos) << Content(saved);  // text of a size
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = Copy(saved, kind);
            ExpectCopiesBack(saved, kind, copy);
            if (CopiesWholeDocument(kind)) {
                EXPECT_NE(copy.find(c.Sized), std::string::npos) << copy;
                copies.Add(copy, kind);
                printedCase.push_back(&c);
            }
        }
    }
    ExpectPrintedByBothEngines(scratch, copies.Documents, [&](size_t k, const std::string&) {
        const std::vector<PrintedWord> words = Words(scratch, k);
        const PrintedWord sized = WordWith(words, "big");
        const PrintedWord plain = WordWith(words, "plain");
        const double height = plain.YMax - plain.YMin;
        ASSERT_GT(height, 0.0);
        EXPECT_NEAR((sized.YMax - sized.YMin) / height, printedCase[k]->Ratio, 0.03);
        for (const PrintedWord& word : words) {
            if (word.Text.find("after") != std::string::npos) {
                EXPECT_NEAR(word.YMax - word.YMin, height, 0.01);
            }
        }
    });
}

// A line's space below it (LaTeX's "\\[length]", which the paste keeps as the line's space after it) is written
// back where it differs from none, in every LaTeX kind, as the length that reads back as the same space: the copy
// pastes back as the window's lines and copies again as itself, KaTeX reads the web's copies, and pdflatex and
// lualatex set the lines that much further apart than without the space.
TEST(PastedCopiesPrint, ALineKeepsItsSpaceBelowInEveryCopy) {
    struct SpaceCase {
        std::string Saved;     // the window's document
        const char* Written;   // the row break every kind writes after the first line
        double Points;         // the space in TeX's points, where the printed lines are measured; 0 where not
        bool Exact = true;     // the copy pastes back as the window's lines (aligned lines come back as a table)
    };
    const SpaceCase cases[] = {
        {Pasted("$a \\\\[6pt] b$"), "\\\\[6pt]", 6.0},
        {Pasted("\\begin{gathered} a \\\\[2mm] b \\\\ c \\end{gathered}"), "\\\\[2mm]", 2.0 * 72.27 / 25.4},
        {Pasted("$a\\\\[-0.25em] b$"), "\\\\[-0.25em]", 0.0},
        // Lines aligned at their relations; lengths in the window's own points (TeX's big points), percentages of
        // the size and picas.
        {testtools::OpenInWindow(QxfWithContent("\\M(3,0){\\B{\\LS(2,2,6)\\C(a=b)}\\B{\\C(c=d)}}")).Saved,
         "\\\\[6.0225pt]", 6.0225, false},
        {testtools::OpenInWindow(QxfWithContent("\\M(1,0){\\B{\\LS(2,1,50)\\C(a)}\\B{\\C(b)}}")).Saved,
         "\\\\[0.5em]", 0.0},
        {testtools::OpenInWindow(QxfWithContent("\\M(1,0){\\B{\\LS(2,6,1)\\C(a)}\\B{\\C(b)}}")).Saved,
         "\\\\[1.00375pc]", 12.045},
    };
    const testtools::ScratchFolder scratch("qx_line_spaces_");
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch, why);
    if (katex.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    std::vector<std::string> documents;
    std::vector<double> points;  // per document pair: the space measured between the copy and its twin
    std::vector<std::string> web;
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(Content(c.Saved));
        ASSERT_NE(Content(c.Saved).find("\\LS(2,"), std::string::npos);
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = Copy(c.Saved, kind);
            EXPECT_NE(copy.find(c.Written), std::string::npos) << copy;
            if (c.Exact) {
                ExpectCopiesBack(c.Saved, kind, copy);
            }
            if (CopiesWholeDocument(kind)) {
                // The copy, and its twin without the space.
                documents.push_back(copy);
                std::string twin = copy;
                twin.replace(twin.find(c.Written), std::string_view(c.Written).size(), "\\\\");
                documents.push_back(twin);
                points.push_back(c.Points);
            } else {
                web.push_back(WebFormula(copy));
            }
        }
    }
    ExpectPrintedByBothEngines(scratch, documents, [&](size_t k, const std::string&) {
        // Measured once both of a pair are printed, at its twin.
        if (k % 2 == 0 || points[k / 2] == 0.0) {
            return;
        }
        SCOPED_TRACE(documents[k - 1]);
        // The second line's baseline lies further below the first's by the space (PDF points are TeX's big
        // points); the lines are centred as a whole, so each document is measured on its own.
        const std::string second = documents[k - 1].find("\n{c}") != std::string::npos ? "c" : "b";
        const auto apart = [&](size_t document) {
            const std::vector<PrintedWord> words = Words(scratch, document);
            return WordWith(words, second).YMax - WordWith(words, "a").YMax;
        };
        EXPECT_NEAR(apart(k - 1) - apart(k), points[k / 2] * 72.0 / 72.27, 0.05);
    });
    ExpectKatexReads(scratch, katex, web);
}

// The long divisions, with and without their quotients, and the angle division are copied as the window draws them:
// the long division as the bar over a parenthesis and the dividend, the parenthesis sized by \left so that it grows
// with the dividend; the reversed one as the same parenthesis with the bar under the dividend; the angle division as
// the bar under a slash sized the same way. A quotient stands flush right over the dividend (under it when reversed)
// at the formula's size, never as a limit in script size: in the whole documents in one column with the sign that
// stands on the dividend's baseline; on the web, whose renderers centre every column, over (under) the sign as wide
// as the sign (a phantom of it), so that the dividend stands on the formula's baseline at its size in pdflatex and
// lualatex, and in KaTeX (the formula reaches no lower (higher) than the sign alone). Each copy pastes back as the
// same division. The MathML copy (the enclosures, in a table with the quotient) pastes back as the same division
// too.
TEST(PastedCopiesPrint, TheLongDivisionStandsOnTheBaselineAtTheFormulasSize) {
    enum class Quotient { None, Over, Under };
    struct DivisionCase {
        std::string Source;       // pasted, or with "Q:" the content of a document opened in the window
        const char* Variant;      // the template in the window
        const char* Sign;         // every kind's sign with the dividend
        const char* Digits;       // the quotient's digits; null for none
        Quotient Place;
        const char* MathML;       // in the MathML copy, which pastes back as the same division
    };
    const DivisionCase cases[] = {
        {"$12\\longdiv{24}$", "\\T(13)", "\\overline{\\left)\\,{24}\\right.\\kern-", nullptr, Quotient::None,
         "<menclose notation=\"longdiv\"><mn>24</mn></menclose>"},
        {"$12\\overset{2}{\\longdiv{24}}$", "\\T(14)", "\\overline{\\left)\\,{24}\\right.\\kern-", "2", Quotient::Over,
         "<mtd columnalign=\"right\"><menclose notation=\"longdiv\"><mn>24</mn></menclose></mtd>"},
        {"Q:\\B{\\C(12)\\T(54){\\B{\\C(24)}\\V(35)}}", "\\T(54)", "\\underline{\\left)\\,{24}\\right.\\kern-", nullptr,
         Quotient::None, "<menclose notation=\"bottom\"><mrow><mi>)</mi><mn>24</mn></mrow></menclose>"},
        {"Q:\\B{\\C(12)\\T(55){\\B{\\C(3)}\\B{\\C(24)}\\V(35)}}", "\\T(55)", "\\underline{\\left)\\,{24}\\right.\\kern-",
         "3", Quotient::Under, "<mtd columnalign=\"right\"><mn>3</mn></mtd>"},
        {"Q:\\B{\\C(12)\\T(60){\\B{\\C(24)}\\V(55)}}", "\\T(60)", "\\underline{\\left/\\,{24}\\right.\\kern-", nullptr,
         Quotient::None, "<menclose notation=\"bottom\"><mrow><mi>/</mi><mn>24</mn></mrow></menclose>"},
    };
    const testtools::ScratchFolder scratch("qx_long_division_");
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch, why);
    if (katex.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    Copies copies;
    std::vector<const DivisionCase*> printedCases;
    std::vector<bool> wholeDocument;
    std::vector<const DivisionCase*> webCases;
    for (const DivisionCase& c : cases) {
        SCOPED_TRACE(c.Source);
        std::string saved;
        if (c.Source.starts_with("Q:")) {
            const testtools::WindowDocument window = testtools::OpenInWindow(QxfWithContent(c.Source.substr(2)));
            EXPECT_EQ(window.Reopened, window.Saved);
            saved = window.Saved;
        } else {
            saved = Pasted(c.Source);
        }
        ASSERT_NE(Content(saved).find(c.Variant), std::string::npos) << Content(saved);
        const std::string mathml = MathMLOf(saved);
        EXPECT_NE(mathml.find(c.MathML), std::string::npos) << mathml;
        EXPECT_EQ(Content(Pasted(mathml)), Content(saved)) << mathml;
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = Copy(saved, kind);
            EXPECT_NE(copy.find(c.Sign), std::string::npos) << copy;
            const bool web = !CopiesWholeDocument(kind);
            for (const char* never : {"\\genfrac", "\\atop", "\\stackrel", "\\limits", "\\big)", "\\big/"}) {
                EXPECT_EQ(copy.find(never), std::string::npos) << copy;
            }
            if (!web || c.Place == Quotient::None) {
                EXPECT_EQ(copy.find("\\overset"), std::string::npos) << copy;
                EXPECT_EQ(copy.find("\\underset"), std::string::npos) << copy;
            }
            if (c.Place != Quotient::None) {
                const std::string column =
                    web ? std::string(c.Place == Quotient::Over ? "\\overset" : "\\underset") +
                              "{\\textstyle\\hphantom{" + c.Sign
                    : c.Place == Quotient::Over ? "\\begin{array}[b]{@{}r@{}}"
                                                : "\\begin{array}[t]{@{}r@{}}";
                EXPECT_NE(copy.find(column), std::string::npos) << copy;
                EXPECT_EQ(copy.find("\\begin{array}"), web ? std::string::npos : copy.find(column)) << copy;
            }
            ExpectCopiesBack(saved, kind, copy);
            copies.Add(copy, kind);
            printedCases.push_back(&c);
            wholeDocument.push_back(!web);
            if (web) {
                webCases.push_back(&c);
            }
        }
    }
    const auto exactly = [](const std::vector<PrintedWord>& words, const std::string& text) {
        for (const PrintedWord& word : words) {
            if (word.Text == text) {
                return word;
            }
        }
        ADD_FAILURE() << "no word is " << text;
        return PrintedWord{};
    };
    ExpectPrintedByBothEngines(scratch, copies.Documents, [&](size_t k, const std::string&) {
        const std::vector<PrintedWord> words = Words(scratch, k);
        const PrintedWord divisor = WordWith(words, "12");
        const PrintedWord dividend = exactly(words, "24");
        const DivisionCase& c = *printedCases[k];
        // One baseline, one size: the words' boxes are the same height at the same place.
        EXPECT_NEAR(dividend.YMin, divisor.YMin, 0.05);
        EXPECT_NEAR(dividend.YMax, divisor.YMax, 0.05);
        EXPECT_GT(dividend.XMin, divisor.XMin);
        if (c.Place == Quotient::None) {
            return;
        }
        // The quotient at the dividend's size, its last digit over (under) the dividend's.
        const PrintedWord quotient = exactly(words, c.Digits);
        EXPECT_NEAR(quotient.YMax - quotient.YMin, dividend.YMax - dividend.YMin, 0.05);
        EXPECT_NEAR(quotient.XMax, dividend.XMax, 0.05);
        if (c.Place == Quotient::Over) {
            EXPECT_LT(quotient.YMax, dividend.YMin + 1.0) << "the quotient stands over the dividend";
        } else {
            EXPECT_GT(quotient.YMin, dividend.YMax - 1.0) << "the quotient stands under the dividend";
        }
    });
    ExpectKatexReads(scratch, katex, copies.Web);

    // In KaTeX the quotient adds to the formula over (under) the sign alone and nothing under (over) it: the
    // formula's depth is the sign's with the quotient over it, its height the sign's with the quotient under it.
    const std::vector<KatexExtent> extents = KatexExtents(scratch, katex, copies.Web);
    ASSERT_EQ(extents.size(), webCases.size());
    const auto alone = [&](const char* variant, const char* sign) {
        for (size_t k = 0; k < webCases.size(); ++k) {
            if (webCases[k]->Place == Quotient::None && std::string(webCases[k]->Sign) == sign) {
                return extents[k];
            }
        }
        ADD_FAILURE() << "no web copy of " << variant << " alone";
        return KatexExtent{};
    };
    for (size_t k = 0; k < webCases.size(); ++k) {
        SCOPED_TRACE(copies.Web[k]);
        if (webCases[k]->Place == Quotient::Over) {
            const KatexExtent sign = alone("\\T(13)", webCases[k]->Sign);
            EXPECT_NEAR(extents[k].Depth, sign.Depth, 1e-6);
            EXPECT_GT(extents[k].Height, sign.Height + 0.5);
        } else if (webCases[k]->Place == Quotient::Under) {
            const KatexExtent sign = alone("\\T(54)", webCases[k]->Sign);
            EXPECT_NEAR(extents[k].Height - extents[k].Depth, sign.Height - sign.Depth, 1e-6);
            EXPECT_GT(extents[k].Depth, sign.Depth + 0.5);
        }
    }
}

// Only the long division's own forms paste as the division: the column of a quotient and the sign alone is the
// division with its quotient, centred where the column is centred by name or, as pdflatex and the web's renderers
// set a column without a position, where it names none, and on the baseline where it stands on one; the quotient
// over (under) the sign as wide as the sign, as the web's copies write it, is the division on the baseline with its
// quotient at the formula's size; the sign grown by \left with a null delimiter after the dividend is the
// division; an array with more cells or rows or another column stays an array (its cell may hold the division
// without a quotient), a bar over other content or a parenthesis closed by another delimiter stays what it is.
TEST(PastedCopiesPrint, OnlyTheLongDivisionsFormsPasteAsTheDivision) {
    const struct {
        const char* Pasted;
        const char* Holds;   // in the window's content
        bool WithQuotient;   // a long division with its quotient is in the window
    } cases[] = {
        {"\\begin{array}{r}7\\\\\\overline{\\left)\\,24\\right.}\\end{array}", "\\T(14,1){\\B{\\C(24)}\\B{\\C(7)}", true},
        {"\\begin{array}[b]{r}7\\\\\\overline{\\left)\\,24\\right.}\\end{array}", "\\T(14){\\B{\\C(24)}\\B{\\C(7)}", true},
        {"12\\overset{\\textstyle\\hphantom{\\overline{\\left)\\,24\\right.}}\\mathllap{7}}{\\overline{\\left)\\,24\\right.}}",
         "\\C(12)\\T(14){\\B{\\C(24)}\\B{\\C(7)}\\V(32)}", true},
        {"12\\underset{\\textstyle\\hphantom{\\underline{\\left)\\,24\\right.}}\\mathllap{3}}{\\underline{\\left)\\,24\\right.}}",
         "\\C(12)\\T(55){\\B{\\C(3)}\\B{\\C(24)}\\V(35)}", true},
        {"\\begin{array}[c]{@{}r@{}}7\\\\\\overline{\\left) 24 \\right.}\\end{array}", "\\T(14,1){", true},
        {"\\begin{array}[t]{@{}r@{}}\\underline{\\left)\\,24\\right.\\kern-0.12em}\\\\3\\end{array}",
         "\\T(55){\\B{\\C(3)}\\B{\\C(24)}", true},
        {"12\\overline{\\left)\\,24\\right.}", "\\T(13){\\B{\\C(24)}", false},
        {"\\begin{array}{r}7\\\\\\overline{24}\\end{array}", "\\T(46){\\B{\\C(24)}", false},
        {"\\begin{array}{r}7&1\\\\\\overline{\\left)\\,24\\right.}&2\\end{array}", "\\T(13){\\B{\\C(24)}", false},
        {"\\begin{array}{r}7\\\\8\\\\\\overline{\\left)\\,24\\right.}\\end{array}", "\\T(13){\\B{\\C(24)}", false},
        {"\\begin{array}{c}7\\\\\\overline{\\left)\\,24\\right.}\\end{array}", "\\T(13){\\B{\\C(24)}", false},
        {"\\overline{\\left)\\,24\\right)}", "\\T(46){", false},
        // The angle division: the slash grown with its content as the copies write it, and of a fixed size as
        // earlier copies wrote it.
        {"12\\underline{\\left/\\,24\\right.\\kern-\\nulldelimiterspace}", "\\C(12)\\T(60){\\B{\\C(24)}\\V(55)}", false},
        {"12\\underline{\\big/\\,24}", "\\C(12)\\T(60){\\B{\\C(24)}\\V(55)}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const std::string content = Content(Pasted(c.Pasted));
        EXPECT_NE(content.find(c.Holds), std::string::npos) << content;
        const bool withQuotient =
            content.find("\\T(14") != std::string::npos || content.find("\\T(55") != std::string::npos;
        EXPECT_EQ(withQuotient, c.WithQuotient) << content;
    }
}

// A long division the window centres on the line (its alignment 1, as a file holds "\T(55,1)") keeps its place in
// the whole documents, whose column is centred by name ([c]), and in the MathML copy, whose table is centred on the
// axis by name: each pastes back as the centred division, and pdflatex and lualatex print it centred (the reversed
// division's dividend stands above the divisor's baseline, the long division's below it), with no bar but the
// sign's. The web's renderers read no position and centre every column: their copy is the plain column, which
// KaTeX reads and which pastes back as the centred division. A tall dividend grows the sign: the quotient stands
// over the fraction's numerator.
TEST(PastedCopiesPrint, ACentredOrTallLongDivisionKeepsItsFormInEveryCopy) {
    struct CentredCase {
        const char* Content;
        const char* Digits;         // the quotient
        bool Raised;                // the dividend stands above the divisor's baseline
    };
    const CentredCase cases[] = {
        {"\\B{\\C(12)\\T(55,1){\\B{\\C(3)}\\B{\\C(24)}\\V(35)}}", "3", true},
        {"\\B{\\C(12)\\T(14,1){\\B{\\C(24)}\\B{\\C(7)}\\V(32)}}", "7", false},
    };
    const testtools::ScratchFolder scratch("qx_centred_division_");
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch, why);
    if (katex.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    std::vector<std::string> web;
    std::vector<std::string> documents;
    std::vector<const CentredCase*> printedCases;
    for (const CentredCase& c : cases) {
        SCOPED_TRACE(c.Content);
        const testtools::WindowDocument window = testtools::OpenInWindow(QxfWithContent(c.Content));
        EXPECT_EQ(window.Reopened, window.Saved);
        const std::string& saved = window.Saved;
        ASSERT_EQ(Content(saved), c.Content);
        const std::string mathml = MathMLOf(saved);
        EXPECT_NE(mathml.find("<mtable align=\"axis\""), std::string::npos) << mathml;
        EXPECT_EQ(Content(Pasted(mathml)), c.Content) << mathml;
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = Copy(saved, kind);
            ExpectCopiesBack(saved, kind, copy);
            if (!CopiesWholeDocument(kind)) {
                EXPECT_NE(copy.find("\\begin{array}{r}"), std::string::npos) << copy;
                web.push_back(WebFormula(copy));
                continue;
            }
            EXPECT_NE(copy.find("\\begin{array}[c]{@{}r@{}}"), std::string::npos) << copy;
            documents.push_back(copy);
            printedCases.push_back(&c);
        }
    }
    ExpectPrintedByBothEngines(scratch, documents, [&](size_t k, const std::string&) {
        const std::vector<PrintedWord> words = Words(scratch, k);
        const PrintedWord divisor = WordWith(words, "12");
        const PrintedWord dividend = WordWith(words, "24");
        const PrintedWord quotient = WordWith(words, printedCases[k]->Digits);
        // Centred: the dividend off the divisor's baseline by more than a point, each at the formula's size.
        if (printedCases[k]->Raised) {
            EXPECT_LT(dividend.YMax, divisor.YMax - 1.0);
        } else {
            EXPECT_GT(dividend.YMax, divisor.YMax + 1.0);
        }
        EXPECT_NEAR(quotient.YMax - quotient.YMin, divisor.YMax - divisor.YMin, 0.05);
        EXPECT_NEAR(quotient.XMax, dividend.XMax, 0.05);
    });
    ExpectKatexReads(scratch, katex, web);

    // The tall dividend.
    const testtools::WindowDocument tall = testtools::OpenInWindow(
        QxfWithContent("\\B{\\C(12)\\T(14){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\B{\\C(5)}\\V(32)}}"));
    std::vector<std::string> tallDocuments;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.Name);
        const std::string copy = Copy(tall.Saved, kind);
        EXPECT_NE(copy.find("\\overline{\\left)\\,{\\frac{a}{b}}\\right."), std::string::npos) << copy;
        ExpectCopiesBack(tall.Saved, kind, copy);
        tallDocuments.push_back(AsDocument(copy, kind));
    }
    const testtools::ScratchFolder tallScratch("qx_tall_division_");
    ExpectPrintedByBothEngines(tallScratch, tallDocuments, [&](size_t k, const std::string&) {
        const std::vector<PrintedWord> words = Words(tallScratch, k);
        const PrintedWord quotient = WordWith(words, "5");
        const PrintedWord numerator = WordWith(words, "a");
        EXPECT_LT(quotient.YMax, numerator.YMin) << "the quotient stands over the fraction";
    });
}

// The strokes and partial frames of MathML's enclosures in the LaTeX copies: the horizontal line is ulem's \sout
// in the LaTeX kinds (drawn by a whole document's preamble), which pastes back as the same stroke, and in the
// copies meant for the web, whose renderers do not all know it, the nearest stroke with the note; the vertical bars,
// which no package has, are the nearest stroke with the note in every copy; the lines beside the content are the bars of a
// fence, those over and under it an over- and underline. The MathML copy writes each notation as it was read.
// pdflatex sets each document and KaTeX reads the web's copies.
TEST(PastedCopiesPrint, StrokesAndPartialFramesAreDrawnOrNoted) {
    struct EncloseCase {
        const char* Notation;
        const char* Latex;   // in every kind's copy
        const char* Note;    // the note of a nearest form; null where the copy draws what the window shows
        bool Exact;          // the copy pastes back as the window's content
    };
    const EncloseCase cases[] = {
        {"horizontalstrike", "\\sout{x+1}", nullptr, true},
        {"verticalstrike", "\\cancel{x+1}", "vertical through equation is written as a slash through it", false},
        {"left right", "\\left|\\,{x+1}\\,\\right|", nullptr, false},
        {"top bottom", "{\\overline{\\underline{\\,{x+1}\\,}}}", nullptr, false},
    };
    const testtools::ScratchFolder scratch("qx_strokes_frames_");
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch, why);
    if (katex.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    Copies copies;
    for (const EncloseCase& c : cases) {
        SCOPED_TRACE(c.Notation);
        const std::string saved = Pasted(BareMathML(std::string("<menclose notation=\"") + c.Notation +
                                                    "\"><mi>x</mi><mo>+</mo><mn>1</mn></menclose>"));
        EXPECT_NE(MathMLOf(saved).find(std::string("<menclose notation=\"") + c.Notation + "\">"), std::string::npos)
            << MathMLOf(saved);
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.Name);
            std::string warnings;
            const std::string copy = Copy(saved, kind, &warnings);
            // The horizontal line on the web: the slash, as for the vertical bars.
            const bool webStrike = !CopiesWholeDocument(kind) && std::string(c.Notation) == "horizontalstrike";
            const EncloseCase& expected = webStrike ? cases[1] : c;
            EXPECT_NE(copy.find(webStrike ? "\\cancel{x+1}" : c.Latex), std::string::npos) << copy;
            if (expected.Note != nullptr) {
                const std::string note =
                    webStrike ? "horizontal through equation is written as a slash through it" : expected.Note;
                // The comment line where the kind has comments (MediaWiki has none), the warning in every kind.
                EXPECT_EQ(copy.find("%For better output:" + note) != std::string::npos, kind.Flavour != 2) << copy;
                EXPECT_NE(warnings.find(note), std::string::npos) << warnings;
            }
            if (c.Exact && !webStrike) {
                ExpectCopiesBack(saved, kind, copy);
            }
            copies.Add(copy, kind);
        }
    }
    // The documents of the bare text and MediaWiki have no preamble of ours: the package words are defined as the
    // web's renderers draw them.
    for (std::string& document : copies.Documents) {
        if (document.find("\\providecommand") == std::string::npos) {
            const size_t at = document.find("\\begin{document}");
            document.insert(at, "\\providecommand{\\sout}[1]{#1}\\providecommand{\\cancel}[1]{#1}\n");
        }
    }
    ExpectPrinted(scratch, copies.Documents, "pdflatex", [](size_t, const std::string& text) {
        EXPECT_NE(text.find('x'), std::string::npos) << text;
    });
    ExpectKatexReads(scratch, katex, copies.Web);
}

}  // namespace
}  // namespace QX_TEST_FILE
