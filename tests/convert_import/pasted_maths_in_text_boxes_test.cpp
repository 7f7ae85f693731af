// Maths inside a text box inside maths (\mbox{$\mbox{b}$}, \text{\(x\)}) reads as the text box with its maths,
// however many boxes stand side by side or nest: each "$" pair and each "\(" ... "\)" is matched within its own
// group, never across the groups of two boxes. The plain LaTeX copy of an arrow with texts over and under it
// (boxes in boxes) pastes back as the arrow with its texts. What cannot be read gets the reader's message, never a
// silent loss of the formula.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/import/ml_import_entry_points.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/pasted_window_content.h"

namespace QX_TEST_FILE {
namespace {

// Each text reads as the one beside it, through the window's paste and through the reader itself.
TEST(PastedMathsInTextBoxes, EachDollarPairIsMatchedWithinItsBox) {
    const struct {
        const char* Pasted;
        const char* Same;
    } cases[] = {
        {"\\mbox{$\\mbox{b}$}+\\mbox{$\\mbox{a}$}", "\\mbox{b}+\\mbox{a}"},
        {"x_{\\mbox{$\\mbox{b}$}}^{\\mbox{$\\mbox{a}$}}", "x_{\\mbox{b}}^{\\mbox{a}}"},
        {"\\text{$\\text{b}$}+\\text{$\\text{a}$}", "\\text{b}+\\text{a}"},
        {"\\hbox{$\\hbox{b}$}+\\textrm{$\\textrm{a}$}", "\\hbox{b}+\\textrm{a}"},
        {"\\textnormal{$\\textnormal{b}$}+\\textup{$\\textup{a}$}", "\\textnormal{b}+\\textup{a}"},
        {"\\mbox{$\\mbox{b}$} \\text{and} \\mbox{$x$}", "\\mbox{b} \\text{and} x"},
        // Nested to any depth, and a box beside a nested one.
        {"\\mbox{$\\mbox{$\\mbox{$x$}$}$}+\\mbox{$y$}", "x+y"},
        {"\\text{$\\text{$a$}\\text{$b$}$}+\\text{$c$}", "ab+c"},
        {"\\mbox{for $\\mbox{all $x$}$, $y$}", "\\mbox{for }\\mbox{all }x\\mbox{, }y"},
        // LaTeX's "\(" ... "\)" is maths in text as the dollars are.
        {"\\text{\\(x\\)}", "x"},
        {"\\text{\\(\\text{b}\\)}+\\mbox{\\(\\mbox{a}\\)}", "\\text{b}+\\mbox{a}"},
        {"\\text{if \\(x>0\\)}", "\\text{if }x>0"},
        {"\\mbox{$a$ and \\(b\\)}", "a\\mbox{ and }b"},
        {"\\text{\\(\\text{$x$}\\)}", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const std::string same = PastedContent(c.Same);
        EXPECT_EQ(PastedContent(c.Pasted), same);
        EXPECT_EQ(LatexTree(c.Pasted), LatexTree(c.Same));
    }
}

// The plain LaTeX copy of \xrightarrow with texts below and above (the texts are boxes holding maths that holds
// boxes) pastes back as the arrow with its two texts.
TEST(PastedMathsInTextBoxes, ThePlainCopyOfAnArrowWithTextsReadsBack) {
    const std::string arrow =
        "\\mathrel{\\mathop{\\longrightarrow}\\limits_{\\mbox{\\tiny $\\mbox{below}$}}^{\\mbox{\\tiny "
        "$\\mbox{above}$}}}";
    const std::string content = PastedContent(arrow);
    EXPECT_NE(content.find("(below)"), std::string::npos) << content;
    EXPECT_NE(content.find("(above)"), std::string::npos) << content;
    EXPECT_LT(content.find("(below)"), content.find("(above)")) << content;
    EXPECT_EQ(content, PastedContent("\\mathrel{\\mathop{\\longrightarrow}\\limits_{\\mbox{\\tiny below}}^{\\mbox{\\tiny "
                                     "above}}}"));
}

// A text of several formulas keeps counting each dollar pair that stands outside the boxes as a formula of its
// own; a dollar in a box, nested or not, opens none.
TEST(PastedMathsInTextBoxes, BoxesHideTheirDollarsFromTheSearchForFormulas) {
    const struct {
        const char* Text;
        uint16_t Count;
    } cases[] = {
        {"$\\mbox{$\\mbox{b}$}+\\mbox{$\\mbox{a}$}$", 1},
        {"$\\mbox{$\\mbox{b}$}$ and $\\mbox{$\\mbox{a}$}$", 2},
        {"$a$, $\\text{\\(\\text{b}\\)}$ and \\(c\\)", 3},
        {"$\\mbox{b}$ then $c$", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        uint16_t count = 0;
        EXPECT_TRUE(MlCountLatexMath(c.Text, LatexTarget(), count, true));
        EXPECT_EQ(count, c.Count);
    }
}

// A dollar or "\\(" that no partner closes within its box ends neither the box nor a formula outside it: the box
// and what follows it keep every character.
TEST(PastedMathsInTextBoxes, AnUnclosedFormulaInABoxLosesNothing) {
    const struct {
        const char* Text;
        std::vector<std::string> Letters;
    } cases[] = {
        {"\\mbox{$x}+\\mbox{$y$}", {"x", "y"}},
        {"x+\\text{$a}", {"x", "a"}},
        {"\\text{\\(a}+\\text{\\(b\\)}", {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string tree = LatexTree(c.Text);
        const std::string content = PastedContent(c.Text);
        for (const std::string& letter : c.Letters) {
            EXPECT_NE(tree.find("Char \"" + letter + "\""), std::string::npos) << tree;
            EXPECT_NE(content.find("(" + letter + ")"), std::string::npos) << content;
        }
    }
}

// A text with no whole formula in it is read as one formula: a dollar outside the boxes that no partner closes
// would end that formula early and lose the rest, so the reader reports the text instead of reading a part of it.
// The window's paste then keeps every letter, or tells the user that the text cannot be read as LaTeX.
TEST(PastedMathsInTextBoxes, AFormulaEndedEarlyIsReported) {
    const struct {
        const char* Text;
        std::vector<std::string> Letters;
    } cases[] = {
        {"\\mbox{$\\mbox{b}}$+c", {"b", "c"}},
        {"a$b+c", {"a", "b", "c"}},
        {"\\text{$x$}$+y", {"x", "y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string tree = LatexTree(c.Text);
        EXPECT_EQ(tree.rfind("FAIL " + std::to_string(MlErrIllegalLatex), 0), 0U) << tree;
        const testtools::WindowDocument window = testtools::PasteInWindow(c.Text);
        MlResetConversionContext();
        const std::string content = LatexContentOf(window.Saved);
        bool kept = true;
        for (const std::string& letter : c.Letters) {
            kept = kept && content.find(letter) != std::string::npos;
        }
        const bool told = !window.Messages.empty() &&
                          window.Messages.front().find("cannot be read as LaTeX") != std::string::npos;
        EXPECT_TRUE(kept || told) << content;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
