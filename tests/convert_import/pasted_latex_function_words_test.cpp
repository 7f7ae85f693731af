// The function words pasted into the window: \lcm, \rank, \argmax and every other operator word read in the
// Function style, as the window's own function names are, and the window's MathML and AsciiMath copies of them paste
// back as the same functions.
#include <gtest/gtest.h>

#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert_import/pasted_window_content.h"
#include "foundation/function_names.h"

namespace QX_TEST_FILE {
namespace {

// Each operator word, written as its command or as \operatorname of it, is one name in the Function style (style 1),
// never an upright run of face 0; a word of no list stays upright letters.
TEST(PastedLatexFunctionWords, EveryOperatorWordIsInTheFunctionStyle) {
    for (const function_names::word_row& word : function_names::kOperatorWords) {
        const std::string name(word.name);
        SCOPED_TRACE(name);
        const std::string function = "\\B{\\C[,,,1,,,,1,,](" + name + ")\\C(x)}";
        EXPECT_EQ(PastedContent("\\" + name + " x"), function);
        EXPECT_EQ(PastedContent("\\operatorname{" + name + "}x"), function);
    }
    EXPECT_EQ(PastedContent("\\operatorname{foo}x"), "\\B{\\C[,,,,,0,,1,,](foo)\\C(x)}");
    // The names the window finds by itself stay as typed, and \cosec (no LaTeX command) is one of them.
    EXPECT_EQ(PastedContent("\\gcd(a,b)"), "\\B{\\C(gcd)\\C(\\()\\C(a)\\C(\\,)\\C(b)\\C(\\))}");
    EXPECT_EQ(PastedContent("\\cosec x"), "\\B{\\C(cosec)\\C(x)}");
}

// The window's copies of an operator word read back as that function: its MathML (a multi-letter identifier) and its
// AsciiMath (where AsciiMath knows the name), with a script on the whole name.
TEST(PastedLatexFunctionWords, CopiesReadBackAsFunctions) {
    const struct {
        const char* Pasted;
        const char* Content;
        const char* AsciiMathName;  // the name AsciiMath knows, which its copy reads back as; "" for none
    } cases[] = {
        {"\\lcm(a,b)", "\\B{\\C[,,,1,,,,1,,](lcm)\\C(\\()\\C(a)\\C(\\,)\\C(b)\\C(\\))}", "lcm"},
        {"\\sech x", "\\B{\\C[,,,1,,,,1,,](sech)\\C(x)}", "sech"},
        {"\\rank A", "\\B{\\C[,,,1,,,,1,,](rank)\\C(A)}", ""},
        {"\\tr B", "\\B{\\C[,,,1,,,,1,,](tr)\\C(B)}", ""},
        {"\\operatorname{Var}^2 X", "\\B{\\C[,,,1,,,,1,,](Var)\\T(17){\\B{\\C(2)}}\\C(X)}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        std::string saved;
        EXPECT_EQ(PastedContent(c.Pasted, &saved), c.Content);
        const std::string mathml = MathMLOf(saved);
        EXPECT_EQ(PastedContent(mathml), c.Content) << mathml;
        if (*c.AsciiMathName != '\0') {
            // AsciiMath reads the brackets as a fence: the name is compared.
            const std::string asciimath = AsciiMathOf(saved);
            EXPECT_TRUE(PastedContent(asciimath).starts_with(std::string("\\B{\\C[,,,1,,,,1,,](") + c.AsciiMathName +
                                                             ")"))
                << asciimath;
        }
    }
    // KaTeX's MathML of \lcm (an upright identifier) pastes as the LaTeX does.
    EXPECT_EQ(PastedContent("<math><mi>lcm</mi><mo>&#x2061;</mo><mo>(</mo><mi>a</mi><mo>)</mo></math>"),
              PastedContent("\\lcm(a)"));
}

// An operator word that takes its limits under and over it in display style does so, as \lim does.
TEST(PastedLatexFunctionWords, LimitsWordsSetTheirLimitsBelow) {
    EXPECT_EQ(PastedContent("\\[\\argmax_x f\\]"), PastedContent("\\[\\operatorname*{argmax}_x f\\]"));
    EXPECT_NE(PastedContent("\\[\\argmax_x f\\]"), PastedContent("\\[\\operatorname{argmax}_x f\\]"));
}

}  // namespace
}  // namespace QX_TEST_FILE
