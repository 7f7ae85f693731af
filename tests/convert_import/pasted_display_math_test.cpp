// LaTeX display math pasted into the window: large operators and \lim-like names take their limits under and over
// them in \[...\], $$...$$, the display environments and after \displaystyle, and keep them at the side in inline
// math, scripts, fractions and matrix cells. Plain text pasted into the window goes to the reader that writes it:
// AsciiMath's invisible brackets after a script sign and unpaired braces stay AsciiMath, braces after a script
// sign in a text whose braces pair are LaTeX.
#include <gtest/gtest.h>

#include <string>

#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "editing/commands/caction_paste.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

// The content the window saves after `text` is pasted into it, with no message shown; the saved document opened
// again holds the same.
std::string PastedContent(const std::string& text) {
    const testtools::WindowDocument window = testtools::PasteInWindow(text);
    MlResetConversionContext();
    EXPECT_TRUE(window.Messages.empty()) << text << ": " << (window.Messages.empty() ? "" : window.Messages[0]);
    EXPECT_EQ(LatexContentOf(window.Reopened), LatexContentOf(window.Saved)) << text;
    return LatexContentOf(window.Saved);
}

// The content the window holds after opening the QXF text a reader wrote.
std::string OpenedContent(const std::string& qxf) {
    const testtools::WindowDocument window = testtools::OpenInWindow(qxf);
    MlResetConversionContext();
    return LatexContentOf(window.Saved);
}

// The LaTeX copy of a content block: LaTeX (flavour 0) or AMS-LaTeX (flavour 1).
std::string LatexCopy(const std::string& content, uint16_t flavour) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = flavour;
    options.Packages = flavour == 1 ? MlPackageAms : 0;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(QxfWithContent(content), latex, options, "", "", ""))
        << content << ": " << CMlError::Instance().GetDetail();
    return latex;
}

bool Holds(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// Display math sets the limits of a large operator and of \lim under and over it, as TeX does: the MathML copy
// writes munderover or munder, and the LaTeX copies leave the operator's default limits without \nolimits.
TEST(PastedDisplayMath, LargeOperatorsTakeTheirLimitsUnderAndOver) {
    const struct {
        const char* Latex;
        const char* MathML;  // the limits element the MathML copy holds
    } cases[] = {
        {"\\begin{align*} s &= \\sum_{k=1}^{n} k \\end{align*}", "<munderover>"},
        {"\\[ \\sum_{k=1}^{n} k \\]", "<munderover>"},
        {"$$\\sum_{k=1}^{n} k$$", "<munderover>"},
        {"\\begin{equation} \\lim_{n\\to\\infty} a_n \\end{equation}", "<munder>"},
        {"\\displaystyle\\sum_{k=1}^{n} k", "<munderover>"},
        {"x = \\displaystyle\\prod_{i=1}^{n} a_i", "<munderover>"},
        {"\\begin{equation*} \\bigcup_{i \\in I} A_i \\end{equation*}", "<munder>"},
        {"\\begin{align} s &= \\sum_{k=1}^{n} k \\\\ t &= \\prod_{k=1}^{n} k \\end{align}", "<munderover>"},
        {"\\begin{gather} \\sum_{k=1}^{n} k \\end{gather}", "<munderover>"},
        {"\\begin{gather*} \\sum_{k=1}^{n} k \\end{gather*}", "<munderover>"},
        {"\\begin{multline} \\sum_{k=1}^{n} k \\end{multline}", "<munderover>"},
        {"\\begin{multline*} \\sum_{k=1}^{n} k \\end{multline*}", "<munderover>"},
        {"\\begin{flalign} s &= \\sum_{k=1}^{n} k \\end{flalign}", "<munderover>"},
        {"\\begin{equation} \\begin{split} s &= \\sum_{k=1}^{n} k \\end{split} \\end{equation}", "<munderover>"},
        {"\\begin{equation} \\begin{aligned} s &= \\max_{x} f \\end{aligned} \\end{equation}", "<munder>"},
        {"\\begin{displaymath} \\sup_{x \\in A} x \\end{displaymath}", "<munder>"},
        {"\\[ \\limsup_{n} a_n \\]", "<munder>"},
        {"\\[ \\sum^{n} k \\]", "<mover>"},
        {"\\[ \\operatorname*{argmax}_{x} f \\]", "<munder>"},
        {"\\[ \\int\\limits_{0}^{1} f \\]", "<munderover>"},
        {"<math>\\sum_{k=1}^{n} k</math>", "<munderover>"},
        // amsmath's \text in display maths sets the maths within it in display style (pdflatex sets the sum
        // large, its limit under it).
        {"\\[ x \\text{ for $\\sum_{k} a_k$} \\]", "<munder>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string content = PastedContent(c.Latex);
        const std::string mathml = MathMLExported(QxfWithContent(content));
        EXPECT_TRUE(Holds(mathml, c.MathML)) << mathml;
        EXPECT_FALSE(Holds(mathml, "<msubsup>")) << mathml;
        for (const uint16_t flavour : {0, 1}) {
            const std::string latex = LatexCopy(content, flavour);
            EXPECT_FALSE(Holds(latex, "\\nolimits_") || Holds(latex, "\\nolimits^")) << latex;
        }
    }
}

// Inline math, a formula without delimiters, \nolimits, integrals, \log and what TeX sets in text or script style
// inside display math (a script, the parts of \frac, a matrix cell, after \textstyle, "$...$" in a box) keep the
// limits at the side.
TEST(PastedDisplayMath, InlineMathKeepsSideLimits) {
    const struct {
        const char* Latex;
        const char* MathML;  // the script element the MathML copy holds
        bool NoLimits;       // the LaTeX copy of the operator writes \nolimits
    } cases[] = {
        {"$\\sum_{k=1}^{n} k$", "<msubsup>", true},
        {"\\sum_{k=1}^{n} k", "<msubsup>", true},
        {"\\(\\lim_{n\\to\\infty} a_n\\)", "<msub>", false},
        {"$\\max_{x} f$", "<msub>", false},
        {"\\[ \\sum\\nolimits_{k=1}^{n} k \\]", "<msubsup>", true},
        {"\\[ \\int_{0}^{1} f \\]", "<msubsup>", false},
        {"\\[ \\log_{2} x \\]", "<msub>", false},
        {"\\[ e^{\\sum_{k} a_k} \\]", "<msub>", true},
        {"\\[ \\frac{\\sum_{k} a_k}{n} \\]", "<msub>", true},
        {"\\[ \\textstyle\\sum_{k} a_k \\]", "<msub>", true},
        {"\\[ \\begin{pmatrix} \\sum_{k} a_k \\end{pmatrix} \\]", "<msub>", true},
        {"\\begin{equation} \\begin{array}{c} \\sum_{k} a_k \\end{array} \\end{equation}", "<msub>", true},
        {"<math>\\textstyle\\sum_{k} a_k</math>", "<msub>", true},
        {"\\[ x \\mbox{ for $\\sum_{k} a_k$} \\]", "<msub>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string content = PastedContent(c.Latex);
        const std::string mathml = MathMLExported(QxfWithContent(content));
        EXPECT_TRUE(Holds(mathml, c.MathML)) << mathml;
        EXPECT_FALSE(Holds(mathml, "<munder") || Holds(mathml, "<mover")) << mathml;
        if (c.NoLimits) {
            EXPECT_TRUE(Holds(LatexCopy(content, 0), "\\nolimits")) << LatexCopy(content, 0);
        }
    }
}

// The LaTeX copy of display limits pastes back as the same equation.
TEST(PastedDisplayMath, DisplayLimitsComeBackFromTheLatexCopy) {
    for (const char* latex : {"\\[ \\sum_{k=1}^{n} k \\]", "\\begin{equation} \\lim_{n\\to\\infty} a_n \\end{equation}",
                              "$\\sum_{k=1}^{n} k$"}) {
        SCOPED_TRACE(latex);
        const std::string content = PastedContent(latex);
        const std::string copy = LatexCopy(content, 1);
        EXPECT_EQ(PastedContent(copy), content) << copy;
    }
}

// Plain text goes to the reader that wrote it and is drawn as that reader reads it, without a message: AsciiMath
// with its invisible brackets after a script sign or with braces that do not pair, LaTeX with braces after a script
// sign in a text whose braces pair.
TEST(PastedPlainText, EachTextIsDrawnAsItsReaderReadsIt) {
    const struct {
        const char* Text;
        bool Latex;
    } cases[] = {
        {"e^{:i pi:}", false},
        {"sum_{:i=1:}^n i", false},
        {"x_{:i+1:}", false},
        {"sum_{:i=1:}^{n} i", false},
        {"x^{y", false},
        {"x_{i}}", false},
        {"}a^{2}{", false},
        {"a^{2}+b^{2}=c^{2}", true},
        {"x_{i}^{2}", true},
        {"e^{i pi}", true},
        {"x^{a{b}}", true},
    };
    const MlConvertOptions options = PasteConvertOptions();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(MlIsLatexText(c.Text), c.Latex);
        std::string qxf;
        MlResetConversionContext();
        if (c.Latex) {
            bool handedBack = false;
            std::string rest;
            ASSERT_TRUE(MlConvertLatexToQxf(c.Text, qxf, options, handedBack, rest));
            ASSERT_FALSE(handedBack);
        } else {
            ASSERT_TRUE(MlConvertAsciiMathToQxf(c.Text, qxf, options)) << CMlError::Instance().GetDetail();
        }
        const std::string expected = OpenedContent(qxf);
        EXPECT_EQ(PastedContent(c.Text), expected);
    }
    // The brackets are not drawn, and the π stays.
    const std::string power = PastedContent("e^{:i pi:}");
    EXPECT_FALSE(Holds(power, "(:)")) << power;
    EXPECT_EQ(PastedContent("e^{:i pi:}"), PastedContent("e^(i pi)"));
    EXPECT_EQ(PastedContent("sum_{:i=1:}^n i"), PastedContent("sum_(i=1)^n i"));
}
}  // namespace QX_TEST_FILE
