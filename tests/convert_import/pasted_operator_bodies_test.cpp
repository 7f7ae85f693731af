// What a big operator takes as its body when pasted: an opening bracket takes its whole group and the group's
// scripts, a relation, a punctuation sign or a closing bracket stays after the operator, in LaTeX and in MathML
// alike. Besides, amsmath's \mod keeps the letter before it, plain TeX's \cr ends a row in every environment, and a
// text may end in a comment.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "convert_import/pasted_window_content.h"

namespace QX_TEST_FILE {
namespace {

// The window's content after the paste, attribute blocks aside; the saved document opens again as the same.
std::string PastedBare(const std::string& text, std::string* saved = nullptr) {
    static const std::regex blocks(R"(\[[^\]]*\])");
    return std::regex_replace(PastedContent(text, saved), blocks, "");
}

struct BodyCase {
    const char* Pasted;
    const char* Bare;  // the window's content, attribute blocks aside
};

// The sum's (or product's, or integral's) first box is its body; what follows the operator's template stands
// after it in the row.
TEST(PastedOperatorBodies, ABracketTakesItsGroupAndARelationStaysOutside) {
    const BodyCase cases[] = {
        // The whole bracket and its square, not "(" alone.
        {"s^2=\\frac{1}{n-1}\\sum_{i=1}^{n}(x_i-\\bar x)^2",
         "\\B{\\C(s)\\T(17){\\B{\\C(2)}}\\S(187)\\T(6){\\B{\\C(n)\\S(291)\\C(1)}\\B{\\C(1)}\\V(23)}"
         "\\T(37,0){\\B{\\C(\\()\\C(x)\\T(16){\\B{\\C(i)}}\\S(291)\\A(2,2){\\C(x)}\\C(\\))\\T(17){\\B{\\C(2)}}}"
         "\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
        // A relation after the limits is no body: it keeps its gaps.
        {"\\underset{i}{\\overset{n}{\\sum}} = 0", "\\B{\\T(39,0){\\B{}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}\\S(187)\\C(0)}"},
        {"\\sum\\limits_i^n = 0", "\\B{\\T(39,0){\\B{}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}\\S(187)\\C(0)}"},
        // Nor a punctuation sign or a closing bracket.
        {"\\sum_i, x", "\\B{\\T(36,0){\\B{}\\B{\\C(i)}\\L(450,1)}\\C(\\,)\\C(x)}"},
        {"(\\sum_i) x", "\\B{\\C(\\()\\T(36,0){\\B{}\\B{\\C(i)}\\L(450,1)}\\C(\\))\\C(x)}"},
        // Brackets of any kind pair, as in a half-open interval; what follows the partner stays outside.
        {"\\sum_{i}[0,1) x", "\\B{\\T(36,0){\\B{\\C(\\[)\\C(0)\\C(\\,)\\C(1)\\C(\\))}\\B{\\C(i)}\\L(450,1)}\\C(x)}"},
        {"\\prod_{k}\\{a_k\\}_n b",
         "\\B{\\T(36,0){\\B{\\C(\\{)\\C(a)\\T(16){\\B{\\C(k)}}\\C(\\})\\T(16){\\B{\\C(n)}}}\\B{\\C(k)}\\L(389,1)}\\C(b)}"},
        // A sum inside the bracket takes its own bracket; the outer partner closes the outer body.
        {"\\sum_i (a \\sum_j (b_j) c)^2 d",
         "\\B{\\T(36,0){\\B{\\C(\\()\\C(a)\\T(36,0){\\B{\\C(\\()\\C(b)\\T(16){\\B{\\C(j)}}\\C(\\))}\\B{\\C(j)}"
         "\\L(450,1)}\\C(c)\\C(\\))\\T(17){\\B{\\C(2)}}}\\B{\\C(i)}\\L(450,1)}\\C(d)}"},
        // A fence is one element, with its script; an integral takes a bracket as a sum does.
        {"\\sum_{i}\\left(x\\right)^2 y",
         "\\B{\\T(36,0){\\B{\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}\\T(17){\\B{\\C(2)}}}\\B{\\C(i)}\\L(450,1)}\\C(y)}"},
        {"\\int_0^1 (x+1)\\,dx",
         "\\B{\\T(32,0){\\B{\\C(\\()\\C(x)\\S(378)\\C(1)\\C(\\))}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}\\SP(9)\\C(dx)}"},
        // A bar opens an absolute value that the next bar of its kind closes.
        {"\\sum_i |x_i|^2+1",
         "\\B{\\T(36,0){\\B{\\C(|)\\C(x)\\T(16){\\B{\\C(i)}}\\C(|)\\T(17){\\B{\\C(2)}}}\\B{\\C(i)}\\L(450,1)}"
         "\\S(378)\\C(1)}"},
        // Anything else is the body as before.
        {"\\sum_i x_i", "\\B{\\T(36,0){\\B{\\C(x)\\T(16){\\B{\\C(i)}}}\\B{\\C(i)}\\L(450,1)}}"},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.Pasted);
        EXPECT_EQ(PastedBare(c.Pasted), c.Bare);
    }
}

TEST(PastedOperatorBodies, MathMLLargeOperatorsTakeTheirBodiesAsLatexDoes) {
    const BodyCase cases[] = {
        // The bracket, the closing bracket's square with it; the sum after it is outside.
        {"<math><munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover><mo>(</mo><mi>x</mi><mo>-</mo>"
         "<mi>y</mi><msup><mo>)</mo><mn>2</mn></msup><mo>+</mo><mi>z</mi></math>",
         "\\B{\\T(39,0){\\B{\\C(\\()\\C(x)\\S(291)\\C(y)\\C(\\))\\T(17){\\B{\\C(2)}}}\\B{\\C(i)}\\B{\\C(n)}"
         "\\L(450,1)}\\S(378)\\C(z)}"},
        {"<math><munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover><mo>=</mo><mn>0</mn></math>",
         "\\B{\\T(39,0){\\B{}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}\\S(187)\\C(0)}"},
        {"<math><msubsup><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></msubsup><mo>,</mo><mi>x</mi></math>",
         "\\B{\\T(37,0){\\B{}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}\\C(\\,)\\C(x)}"},
        {"<math><munder><mo>&#x2211;</mo><mi>i</mi></munder><mo>[</mo><mn>0</mn><mo>,</mo><mn>1</mn><mo>)</mo>"
         "<mi>x</mi></math>",
         "\\B{\\T(38,0){\\B{\\C(\\[)\\C(0)\\C(\\,)\\C(1)\\C(\\))}\\B{\\C(i)}\\L(450,1)}\\C(x)}"},
        {"<math><munder><mo>&#x2211;</mo><mi>i</mi></munder><mo>|</mo><mi>x</mi><msup><mo>|</mo><mn>2</mn></msup>"
         "<mo>+</mo><mn>1</mn></math>",
         "\\B{\\T(38,0){\\B{\\C(|)\\C(x)\\C(|)\\T(17){\\B{\\C(2)}}}\\B{\\C(i)}\\L(450,1)}\\S(378)\\C(1)}"},
        {"<math><munder><mo>&#x2211;</mo><mi>i</mi></munder><mi>x</mi><mo>+</mo><mi>y</mi></math>",
         "\\B{\\T(38,0){\\B{\\C(x)}\\B{\\C(i)}\\L(450,1)}\\S(378)\\C(y)}"},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.Pasted);
        EXPECT_EQ(PastedBare(c.Pasted), c.Bare);
    }
    // The window's MathML copy of a sum over a bracket, without its annotation, pastes back with the bracket's
    // content in the sum (the reader makes the bracket a fence) and what follows outside.
    for (const char* latex : {"\\sum_{i=1}^{n}(x_i-1)+1", "\\sum_{i=1}^{n}(x_i-1)^2+1"}) {
        SCOPED_TRACE(latex);
        std::string saved;
        const std::string pasted = PastedBare(latex, &saved);
        std::string mathml = MathMLOf(saved);
        mathml = std::regex_replace(mathml, std::regex("<annotation[^]*</annotation>"), "");
        const std::string back = PastedBare(mathml);
        EXPECT_EQ(back.rfind("\\B{\\T(37,0){\\B{", 0), 0u) << back;
        EXPECT_NE(back.find("\\C(x)\\T(16){\\B{\\C(i)}}\\S(291)\\C(1)"), std::string::npos) << back;
        EXPECT_TRUE(back.ends_with("\\L(450,1)}\\S(378)\\C(1)}")) << back;
        EXPECT_NE(pasted.find("\\C(x)\\T(16){\\B{\\C(i)}}\\S(291)\\C(1)"), std::string::npos) << pasted;
    }
}

// amsmath's \mod: the letter before it stays a variable (the name does not join it), a wide space, the name, two
// thin spaces.
TEST(PastedOperatorBodies, ModKeepsTheLetterBeforeIt) {
    std::string saved;
    EXPECT_EQ(PastedBare("a \\equiv b \\mod n", &saved),
              "\\B{\\C(a)\\S(188)\\C(b)\\SP(13)\\C(mod)\\SP(9)\\SP(9)\\C(n)}");
    // b keeps the variables' style (no style of its own), mod is upright.
    const std::string content = PastedContent("a \\equiv b \\mod n");
    EXPECT_NE(content.find("\\C(b)\\SP(13)"), std::string::npos) << content;
    // The AMS copy writes amsmath's word, which sets the space itself, and reads back as the same.
    const std::string copy = LatexExportedAs(saved, 1, 0);
    EXPECT_NE(copy.find("b\\mod n"), std::string::npos) << copy;
    EXPECT_EQ(PastedBare(copy), PastedBare("a \\equiv b \\mod n"));
}

// "\cr" ends a row in every environment, as "\\" does.
TEST(PastedOperatorBodies, CrEndsARowInEveryEnvironment) {
    for (const char* environment : {"matrix", "pmatrix", "array}{cc", "aligned", "cases"}) {
        SCOPED_TRACE(environment);
        const std::string name = std::string(environment).substr(0, std::string(environment).find('}'));
        const std::string open = std::string("\\begin{") + environment + "}";
        const std::string close = "\\end{" + name + "}";
        EXPECT_EQ(PastedBare(open + " a & b\\cr c & d " + close), PastedBare(open + " a & b\\\\ c & d " + close));
    }
    // The word "\crcr" too; an escaped backslash before "cr" is no row end.
    EXPECT_EQ(PastedBare("\\begin{matrix} a \\crcr b \\end{matrix}"), PastedBare("\\begin{matrix} a \\\\ b \\end{matrix}"));
    EXPECT_EQ(PastedBare("\\begin{matrix} a & b\\cr c & d \\end{matrix}"),
              "\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}\\B{\\C(d)}}}}");
}

// A comment at the end of a text without a line end after it is a comment.
TEST(PastedOperatorBodies, ATextMayEndInAComment) {
    EXPECT_EQ(PastedBare("\\alpha+1 % c"), PastedBare("\\alpha+1"));
    EXPECT_EQ(PastedBare("\\alpha+1 % c\n"), PastedBare("\\alpha+1"));
    EXPECT_EQ(LatexContentBare("x+1 % c"), LatexContentBare("x+1"));
    EXPECT_EQ(LatexContentBare("x % a\ny % b"), LatexContentBare("xy"));
    // An escaped percent sign is the character, and the text goes on after it.
    EXPECT_EQ(LatexContentBare("50\\% x"), LatexContentBare("50\\%x"));
}

}  // namespace
}  // namespace QX_TEST_FILE
