// Rich equations read from LaTeX, opened as the editor opens them and exported, then read by other programs: the
// MathML passes xmllint, its tokens are the kinds MathML means, and MathJax 3 typesets it without an error; the
// LaTeX reads in pandoc as the same formula as hand-written TeX, with no operator in braces.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_import/latex_examples.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/mathjax_fixture.h"
#include "fuzz/fuzz_targets.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

struct OtherProgramCase {
    const char* Latex;     // what the reader reads
    const char* Tokens;    // the MathML tokens in order, "kind:text" joined by blanks; empty: not checked
    const char* HandTex;   // the same formula as TeX, written by hand; empty: not compared
};

// One equation of each template family, and the rich one.
const OtherProgramCase kOtherProgramCases[] = {
    {"\\alpha+\\int_{0}^{1}\\frac{x^{2}}{\\sqrt{y}}dx=\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}+\\sum_{i=1}^{n}i",
     "mi:\xCE\xB1 mo:+ mo:\xE2\x88\xAB mn:0 mn:1 mi:x mn:2 mi:y mi:d mi:x mo:= mo:( mi:a mi:b mi:c mi:d mo:) mo:+ "
     "mo:\xE2\x88\x91 mi:i mo:= mn:1 mi:n mi:i",
     ""},
    {"a+b=c", "mi:a mo:+ mi:b mo:= mi:c", "a+b=c"},
    {"\\sum_{i=1}^{n}i", "", "\\sum\\nolimits_{i=1}^{n}i"},
    {"\\int_{0}^{1}x\\,dx", "", "\\int_{0}^{1}x\\,dx"},
    {"\\sqrt[3]{x}+\\frac{a}{b}", "mi:x mn:3 mo:+ mi:a mi:b", "\\sqrt[3]{x}+\\frac{a}{b}"},
    {"\\left(x+1\\right)^{2}", "", ""},
    {"\\overbrace{a+b}^{n}", "mi:a mo:+ mi:b mo:\xE2\x8F\x9E mi:n", ""},
    {"\\hat{a}+\\vec{v}+\\overset{x}{\\hat{a}}", "", ""},
    {"x_{i}^{2}+\\lim_{n\\to\\infty}a_{n}", "", ""},
    {"\\text{if }x\\leq y", "", ""},
    {"\\overrightarrow{AB}\\cdot\\mathbb{R}", "", ""},
    // Formulas as papers write them: a decimal number, two functions side by side, scripts before a letter, text
    // with a hyphen, an accent over an operator, a prime and a script without a base.
    {"12.34+x", "mn:12.34 mo:+ mi:x", "12.34+x"},
    {"\\ln\\tan x", "mi:ln mi:tan mi:x", "\\ln\\tan x"},
    {"{}_2F_1(a)", "mi:F mn:1 mn:2 mo:( mi:a mo:)", "{}_2F_1(a)"},
    {"\\text{non-residue}", "mtext:non-residue", "\\text{non-residue}"},
    {"\\hat{\\sum}", "mo:\xE2\x88\x91 mo:^", ""},
    {"f'(x)", "", "f'(x)"},
    {"^3", "mn:3", "{}^{3}"},
    // Primes written as TeX writes them, the label of a brace, and a word in italic.
    {"x^{\\prime}+y^{\\prime\\prime}", "mi:x mo:\xE2\x80\xB2 mo:+ mi:y mo:\xE2\x80\xB3", "x'+y''"},
    {"\\underbrace{a+b}_{n}", "mi:a mo:+ mi:b mo:\xE2\x8F\x9F mi:n", "\\underbrace{a+b}_{n}"},
    {"\\overbrace{a+b}^{n}", "", "\\overbrace{a+b}^{n}"},
    {"\\mathit{single}", "", "\\mathit{single}"},
};

// The QXF text the editor writes of what the LaTeX reader made of `latex`.
std::string EditorQxfOfLatex(const std::string& latex) {
    const std::string qxf = LatexQxf(latex);
    std::string written;
    EXPECT_TRUE(qxfuzz::EditorRead(qxf, &written)) << latex;
    MlResetConversionContext();
    return written;
}

std::string MathMLOf(const std::string& qxf) {
    MlMathMLOptions options;
    options.CompactFormat = 1;
    options.Format = 2;
    options.MinimizeAttr = 1;
    std::string mathml;
    EXPECT_TRUE(MlConvertQxfToMathML(qxf, mathml, options, "", "", "")) << CMlError::Instance().GetDetail();
    return mathml;
}

std::string LatexOf(const std::string& qxf, uint32_t packages = 0) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = 4;
    options.Packages = packages;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(qxf, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    while (!latex.empty() && (latex.back() == '\n' || latex.back() == '\r')) {
        latex.pop_back();
    }
    return latex;
}

// The token elements of a MathML text as "kind:text", in document order; character references resolved to UTF-8.
std::string TokensOf(const std::string& mathml) {
    static const std::regex token("<(mi|mo|mn|mtext)(?: [^>]*)?>([^<]*)</\\1>");
    std::string out;
    for (auto it = std::sregex_iterator(mathml.begin(), mathml.end(), token); it != std::sregex_iterator(); ++it) {
        std::string text = (*it)[2];
        std::string utf8;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 3, "&#x") == 0) {
                const size_t end = text.find(';', i);
                uint32_t c = static_cast<uint32_t>(std::stoul(text.substr(i + 3, end - i - 3), nullptr, 16));
                if (c < 0x80) {
                    utf8 += static_cast<char>(c);
                } else if (c < 0x800) {
                    utf8 += static_cast<char>(0xC0 | (c >> 6));
                    utf8 += static_cast<char>(0x80 | (c & 0x3F));
                } else {
                    utf8 += static_cast<char>(0xE0 | (c >> 12));
                    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                    utf8 += static_cast<char>(0x80 | (c & 0x3F));
                }
                i = end;
            } else {
                utf8 += text[i];
            }
        }
        out += (out.empty() ? "" : " ") + std::string((*it)[1]) + ":" + utf8;
    }
    return out;
}

class ExportsInOtherPrograms : public ::testing::Test {
protected:
    testtools::ScratchFolder scratch_{"qx_exports_other_"};
};

TEST_F(ExportsInOtherPrograms, MathMLIsValidAndItsTokensMeanTheEquation) {
    for (const OtherProgramCase& c : kOtherProgramCases) {
        SCOPED_TRACE(c.Latex);
        const std::string mathml = MathMLOf(EditorQxfOfLatex(c.Latex));
        const std::string file = scratch_.Write("math.xml", mathml);
        const testtools::ToolResult lint = scratch_.Run({"xmllint", "--noout", "--nonet", file});
        EXPECT_EQ(lint.Exit, 0) << lint.Output << mathml;
        if (*c.Tokens != '\0') {
            EXPECT_EQ(TokensOf(mathml), c.Tokens) << mathml;
        }
    }
}

// Skipped with a message where MathJax cannot be had.
TEST_F(ExportsInOtherPrograms, MathJaxTypesetsEveryMathMLWithoutAnError) {
    std::string why;
    const fs::path modules = MathJaxModules(scratch_, why);
    if (modules.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    std::vector<std::string> args = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/mathjax_render.js",
                                     modules.string()};
    int n = 0;
    for (const OtherProgramCase& c : kOtherProgramCases) {
        args.push_back(scratch_.Write("eq" + std::to_string(n++) + ".xml", MathMLOf(EditorQxfOfLatex(c.Latex))));
    }
    for (const LatexExample& c : kLatexExamples) {
        args.push_back(scratch_.Write("eq" + std::to_string(n++) + ".xml", MathMLOf(EditorQxfOfLatex(c.Latex))));
    }
    const testtools::ToolResult run = scratch_.Run(args);
    ASSERT_EQ(run.Exit, 0) << run.Output;
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), n) << run.Output;
    EXPECT_EQ(run.Output.find("merror"), std::string::npos) << run.Output;
}

// MathJax draws the accents of the program's MathML with the glyphs it draws the same TeX with: the vector accent
// as its \\vec (the arrow that keeps its size), over one letter and over two, and the arrow over a base that
// stretches as its \\overrightarrow.
TEST_F(ExportsInOtherPrograms, MathJaxDrawsTheVectorAccentsAsTheirTeX) {
    std::string why;
    const fs::path modules = MathJaxModules(scratch_, why);
    if (modules.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    const char* const formulas[] = {"\\vec{F}=m\\vec{a}", "\\vec{AB}", "\\overrightarrow{AB}", "\\overleftarrow{x}"};
    std::vector<std::string> args = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/mathjax_glyphs.js",
                                     modules.string()};
    int n = 0;
    for (const char* latex : formulas) {
        args.push_back(scratch_.Write("eq" + std::to_string(n++) + ".xml", MathMLOf(EditorQxfOfLatex(latex))));
        args.push_back(std::string("tex:") + latex);
    }
    const testtools::ToolResult run = scratch_.Run(args);
    ASSERT_EQ(run.Exit, 0) << run.Output;
    std::vector<std::string> lines;
    for (size_t at = 0; at < run.Output.size();) {
        const size_t end = run.Output.find('\n', at);
        lines.push_back(run.Output.substr(at, end - at));
        at = end == std::string::npos ? run.Output.size() : end + 1;
    }
    ASSERT_EQ(lines.size(), 2 * std::size(formulas)) << run.Output;
    for (size_t i = 0; i < std::size(formulas); ++i) {
        SCOPED_TRACE(formulas[i]);
        EXPECT_EQ(lines[2 * i], lines[2 * i + 1]) << run.Output;
    }
}

// The math element pandoc makes of a LaTeX formula, without its annotation.
std::string PandocMath(testtools::ScratchFolder& scratch, const std::string& latex) {
    const std::string file = scratch.Write("f.tex", "$" + latex + "$\n");
    const testtools::ToolResult read = scratch.Run({"pandoc", "-f", "latex", "-t", "html", "--mathml", file});
    EXPECT_EQ(read.Exit, 0) << read.Output;
    const size_t begin = read.Output.find("<semantics>");
    const size_t end = read.Output.find("<annotation");
    return begin == std::string::npos || end == std::string::npos ? read.Output
                                                                   : read.Output.substr(begin, end - begin);
}

TEST_F(ExportsInOtherPrograms, LatexReadsInPandocAsTheHandWrittenFormula) {
    for (const OtherProgramCase& c : kOtherProgramCases) {
        SCOPED_TRACE(c.Latex);
        const std::string latex = LatexOf(EditorQxfOfLatex(c.Latex));
        // No operator in braces, and one \limits or \nolimits per operator.
        for (const char* braced : {"{+}", "{=}", "{-}"}) {
            EXPECT_EQ(latex.find(braced), std::string::npos) << latex;
        }
        static const std::regex doubled(R"(limits_\{[^{}]*\}\\(no)?limits\^)");
        EXPECT_FALSE(std::regex_search(latex, doubled)) << latex;
        if (*c.HandTex != '\0') {
            EXPECT_EQ(PandocMath(scratch_, latex), PandocMath(scratch_, c.HandTex)) << latex;
        }
    }
}

// Every LaTeX export of the reader's table of formulas reads in pandoc: its TeX reader refuses none that it reads
// as the formula was written, and the maths it makes holds the same letters and numbers.
TEST_F(ExportsInOtherPrograms, PandocReadsTheExportOfEveryTableFormula) {
    auto tokens = [](const std::string& math) {
        static const std::regex token("<(mi|mn)(?: [^>]*)?>([^<]*)</\\1>");
        std::string out;
        for (auto it = std::sregex_iterator(math.begin(), math.end(), token); it != std::sregex_iterator(); ++it) {
            if ((*it)[2].length() > 0) {
                out += std::string((*it)[2]) + " ";
            }
        }
        return out;
    };
    for (const LatexExample& c : kLatexExamples) {
        SCOPED_TRACE(c.Latex);
        const std::string latex = LatexOf(EditorQxfOfLatex(c.Latex), MlLatexPackageAms | MlLatexPackageColor);
        const std::string input = PandocMath(scratch_, c.Latex);
        const std::string output = PandocMath(scratch_, latex);
        if (input.find("<semantics>") == std::string::npos) {
            continue;  // pandoc does not read the formula as written either
        }
        ASSERT_NE(output.find("<semantics>"), std::string::npos) << latex << "\n" << output;
        // Where pandoc reads the written formula otherwise than TeX sets it (text, a lone \not, a tag, the empty
        // delimiter of \bigl), its letters are not compared.
        const std::string_view written = c.Latex;
        const bool otherwise = written.find("\\text") != written.npos || written.find("\\not x") != written.npos ||
                               written.find("\\tag") != written.npos || written.find("\\bigl.") != written.npos;
        if (!otherwise) {
            EXPECT_EQ(tokens(output), tokens(input)) << latex;
        }
    }
}

// The commands the LaTeX reader knows beyond plain LaTeX come back from the export as the commands (amsmath at
// hand) and read in pandoc as the hand-written formula.
TEST_F(ExportsInOtherPrograms, ReaderCommandsComeBackAsCommandsPandocReads) {
    const struct {
        const char* Latex;
        const char* HandTex;
    } cases[] = {
        {"\\lfloor x \\rfloor+\\lceil y\\rceil", "\\lfloor x\\rfloor+\\lceil y\\rceil"},
        {"\\varrho\\hookrightarrow\\setminus", "\\varrho\\hookrightarrow\\setminus"},
        {"\\sum_{\\substack{i<n\\\\j<m}} a", "\\sum\\nolimits_{\\substack{i<n\\\\j<m}}a"},
        {"a\\xrightarrow[b]{c}d", "a\\xrightarrow[b]{c}d"},
        {"\\operatorname{sgn}x", "\\operatorname{sgn}x"},
        // The web's renderers lack amsmath's \ddddot (KaTeX): the four dots over the base.
        {"\\mathring{A}+\\ddddot{x}", "\\mathring{A}+\\overset{....}{x}"},
        {"\\begin{align*}a&=b\\\\c&=d\\end{align*}", "\\begin{aligned}a&=b\\\\c&=d\\end{aligned}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string latex = LatexOf(EditorQxfOfLatex(c.Latex), MlLatexPackageAms);
        EXPECT_EQ(PandocMath(scratch_, latex), PandocMath(scratch_, c.HandTex)) << latex;
    }
}

// The double acute in the bare text, which web renderers read: they know no accent of maths for it, so the spacing
// double acute stands as text over its base (amsmath's \overset where amsmath is at hand, the limit of an operator
// without it, in LaTeX's \textrm, as they know no \mbox), where the mark was dropped, the base
// alone written.
TEST_F(ExportsInOtherPrograms, BareTextKeepsTheDoubleAcute) {
    const std::string qxf = EditorQxfOfLatex("\\mathaccent\"707D H+x");
    ASSERT_NE(qxf.find("(2,19)"), std::string::npos) << qxf;
    EXPECT_NE(LatexOf(qxf, MlLatexPackageAms).find("\\overset{\\text{\xCB\x9D}}{H}+x"), std::string::npos)
        << LatexOf(qxf, MlLatexPackageAms);
    EXPECT_NE(LatexOf(qxf).find("{\\mathop{H}\\limits^{\\textrm{\xCB\x9D}}}+x"), std::string::npos) << LatexOf(qxf);
}

}  // namespace
}  // namespace QX_TEST_FILE
