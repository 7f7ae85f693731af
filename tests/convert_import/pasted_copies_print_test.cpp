// The window's LaTeX copies print what the window shows: a fence of vertical arrows is TeX's stretched arrow around
// its content, every form of mod compiles in every LaTeX kind (amsmath's \mod takes an argument), text prints the
// hyphens and dashes it holds (never a ligature of two of them), and a circle stays a circle. Each copy is compiled
// by pdflatex as a whole document and pasted back into the window.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "convert_export/qxf_fixture.h"
#include "convert_import/pasted_window_content.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using Kind = LatexKind;
constexpr const auto& kKinds = kLatexKinds;

// The window's document after the paste (it opens again as saved).
std::string Pasted(const std::string& text) {
    const testtools::WindowDocument window = testtools::PasteInWindow(text);
    MlResetConversionContext();
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    return window.Saved;
}

std::string Content(const std::string& saved) { return LatexContentTrimmed(saved); }

// The copy of a kind as the clipboard holds it: LaTeX and AMS-LaTeX as whole documents, MediaWiki and the bare text
// as they stand.
std::string Copy(const std::string& saved, const Kind& kind) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = kind.Flavour;
    options.Packages = kind.Packages;
    options.WarningComment = 1;
    options.DocumentClass = kind.Flavour == 0 || kind.Flavour == 1 ? 1 : 0;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(saved, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    MlResetConversionContext();
    return latex;
}

// The copy as a document pdflatex compiles: the whole documents as they are; MediaWiki's formula and the bare text
// in a document with amsmath (what their renderers know).
std::string AsDocument(const std::string& copy, const Kind& kind) {
    if (kind.Flavour == 0 || kind.Flavour == 1) {
        return copy;
    }
    const std::string formula =
        std::regex_replace(std::regex_replace(copy, std::regex("</?math>"), ""), std::regex(R"(^\s+|\s+$)"), "");
    return "\\documentclass{article}\n\\usepackage{amsmath}\n\\usepackage{amssymb}\n\\begin{document}\n$" + formula +
           "$\n\\end{document}\n";
}

// What pdflatex made of the documents: the errors and warnings of each log ("" for none) and the text of each PDF.
struct Printed {
    std::vector<std::string> Faults;
    std::vector<std::string> Text;
};

Printed Print(const testtools::ScratchFolder& scratch, const std::vector<std::string>& documents,
              const std::string& engine = "pdflatex") {
    Printed out;
    for (size_t k = 0; k < documents.size(); ++k) {
        const std::string name = "copy" + std::to_string(k);
        const std::string file = scratch.Write(name + ".tex", documents[k]);
        scratch.Run({engine, "-interaction=nonstopmode", "-output-directory=" + scratch.Path().string(), file});
        std::ifstream log(scratch.Path() / (name + ".log"));
        std::string faults;
        for (std::string line; std::getline(log, line);) {
            if (line.starts_with("! ") || line.find("invalid in math mode") != std::string::npos ||
                line.find("Missing character") != std::string::npos) {
                faults += line + "\n";
            }
        }
        out.Faults.push_back(faults);
        const testtools::ToolResult text =
            scratch.Run({"pdftotext", "-enc", "UTF-8", (scratch.Path() / (name + ".pdf")).string(), "-"});
        out.Text.push_back(text.Exit == 0 ? text.Output : "(no PDF) " + text.Output);
    }
    return out;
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
    const Printed printed = Print(scratch, documents);
    for (size_t k = 0; k < documents.size(); ++k) {
        SCOPED_TRACE(documents[k]);
        EXPECT_EQ(printed.Faults[k], "");
        EXPECT_NE(printed.Text[k].find('x'), std::string::npos) << printed.Text[k];
    }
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
                const std::string back = Pasted(copy);
                EXPECT_EQ(Content(back), Content(saved)) << copy;
                EXPECT_EQ(Copy(back, kind), copy);
            }
        }
    }
    const Printed printed = Print(scratch, documents);
    for (size_t k = 0; k < documents.size(); ++k) {
        SCOPED_TRACE(documents[k]);
        EXPECT_EQ(printed.Faults[k], "");
        EXPECT_NE(printed.Text[k].find("mod"), std::string::npos) << printed.Text[k];
    }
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
            const std::string back = Pasted(copy);
            EXPECT_EQ(Content(back), Content(saved)) << copy;
            EXPECT_EQ(Copy(back, kind), copy);
            if (kind.Flavour == 0 || kind.Flavour == 1) {
                documents.push_back(copy);
                printed.push_back(c.Printed);
            }
        }
    }
    for (const std::string engine : {"pdflatex", "lualatex"}) {
        SCOPED_TRACE(engine);
        const Printed pdf = Print(scratch, documents, engine);
        for (size_t k = 0; k < documents.size(); ++k) {
            SCOPED_TRACE(documents[k]);
            EXPECT_EQ(pdf.Faults[k], "");
            EXPECT_NE(pdf.Text[k].find(printed[k]), std::string::npos) << pdf.Text[k];
        }
    }
}

// The circle enclosure (\textcircled) is copied as the text font's circle around its content, which pastes back as
// the circle; MediaWiki, which has none, has amsmath's box and the note that says so.
TEST(PastedCopiesPrint, ACircleStaysACircle) {
    const testtools::ScratchFolder scratch("qx_circles_");
    std::vector<std::string> documents;
    for (const char* pasted : {"\\textcircled{1}", "\\left(\\textcircled{x+1}\\right)", "a+\\textcircled{b}"}) {
        SCOPED_TRACE(pasted);
        const std::string saved = Pasted(pasted);
        ASSERT_NE(Content(saved).find("\\V(38,7)"), std::string::npos) << Content(saved);
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = Copy(saved, kind);
            if (kind.Flavour == 2) {
                EXPECT_NE(copy.find("\\boxed"), std::string::npos) << copy;
                continue;
            }
            EXPECT_NE(copy.find("\\mbox{\\textcircled{$"), std::string::npos) << copy;
            EXPECT_EQ(copy.find("\\fbox"), std::string::npos) << copy;
            const std::string back = Pasted(copy);
            EXPECT_EQ(Content(back), Content(saved)) << copy;
            EXPECT_EQ(Copy(back, kind), copy);
            documents.push_back(AsDocument(copy, kind));
        }
    }
    const Printed printed = Print(scratch, documents);
    for (size_t k = 0; k < documents.size(); ++k) {
        SCOPED_TRACE(documents[k]);
        EXPECT_EQ(printed.Faults[k], "");
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
