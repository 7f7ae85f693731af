// A script over a base of more than one token, pasted as MathML or AsciiMath, is drawn as the same formula pasted
// as LaTeX: the base at the size around it and the scripts at script size. Each formula is laid out in the window
// and the point size of every character and symbol compared, in the window and in the saved document opened anew.
// Over a corpus of formulas as pandoc writes their MathML, no letter or digit is drawn larger than the equation's
// size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "convert/tree/ml_context.h"
#include "convert_import/import_fixture.h"
#include "support/read_file.h"
#include "support/sign_columns.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

// One character (its code) or symbol (its id) of the laid-out equation and the size it is drawn at.
struct Glyph {
    bool Symbol = false;
    uint32_t Code = 0;
    float Points = 0;
};

std::string Describe(const std::vector<Glyph>& glyphs) {
    std::ostringstream out;
    for (const Glyph& g : glyphs) {
        if (g.Symbol) {
            out << "S" << g.Code;
        } else if (g.Code > 32 && g.Code < 127) {
            out << static_cast<char>(g.Code);
        } else {
            out << "U+" << std::hex << g.Code << std::dec;
        }
        out << "@" << std::round(g.Points * 10) / 10 << " ";
    }
    return out.str();
}

// The brackets, which the LaTeX reader keeps as characters and the MathML reader pairs into a fence: compared
// apart from the rest.
bool IsBracket(const Glyph& g) {
    return !g.Symbol && (g.Code == '(' || g.Code == ')' || g.Code == '[' || g.Code == ']');
}

// The stretchy shapes of the brackets, from the opening parenthesis on: ( ) [ ].
constexpr uint32_t kFirstBracketShape = 3;
constexpr uint32_t kBracketShapes[] = {'(', ')', '[', ']'};
bool IsBracketShape(uint32_t shape) { return shape >= kFirstBracketShape && shape < kFirstBracketShape + 4; }

void Collect(const ceq* n, std::vector<Glyph>& out) {
    for (; n != nullptr; n = n->next) {
        if (n->kind == ceq::kChar) {
            out.push_back(Glyph{n->subtype == 2, n->param, n->glyph.size});
        }
        if (n->kind == ceq::kStretchy && IsBracketShape(n->subtype)) {
            out.push_back(Glyph{false, kBracketShapes[n->subtype - kFirstBracketShape], n->glyph.size});
        }
        Collect(n->firstChild, out);
    }
}

std::vector<Glyph> GlyphsOf(ceqn_editor& e) {
    EXPECT_TRUE(ceqn::IsLayoutClean(e.root));
    std::vector<Glyph> out;
    Collect(e.root, out);
    return out;
}

struct Shown {
    std::vector<Glyph> Pasted;
    std::vector<Glyph> Reopened;
};

// The glyphs of `text` pasted into an empty window as the Paste command takes plain text, and of the saved
// document opened again.
Shown PasteAndMeasure(const std::string& text) {
    Shown shown;
    const testtools::WindowDocument doc = testtools::window_detail::InWindow(std::string(), [&](ceqn_editor& e) {
        testtools::PasteText(e, text);
        shown.Pasted = GlyphsOf(e);
    });
    testtools::window_detail::InWindow(doc.Saved, [&](ceqn_editor& e) { shown.Reopened = GlyphsOf(e); });
    MlResetConversionContext();
    return shown;
}

// The glyphs other than the brackets, in order.
std::vector<Glyph> WithoutBrackets(const std::vector<Glyph>& glyphs) {
    std::vector<Glyph> out;
    for (const Glyph& g : glyphs) {
        if (!IsBracket(g)) {
            out.push_back(g);
        }
    }
    return out;
}

// The brackets alone, in the order of their codes and sizes: a fence lists its brackets after its content.
std::vector<Glyph> BracketsOf(const std::vector<Glyph>& glyphs) {
    std::vector<Glyph> out;
    for (const Glyph& g : glyphs) {
        if (IsBracket(g)) {
            out.push_back(g);
        }
    }
    std::sort(out.begin(), out.end(), [](const Glyph& a, const Glyph& b) {
        return a.Code != b.Code ? a.Code < b.Code : a.Points < b.Points;
    });
    return out;
}

// The same glyphs at the same sizes, to a tenth of a point.
void ExpectSameGlyphs(const std::vector<Glyph>& got, const std::vector<Glyph>& want) {
    EXPECT_EQ(Describe(got), Describe(want));
}

struct BaseCase {
    const char* Pasted;  // MathML or AsciiMath
    const char* Latex;   // the same formula as LaTeX
};

const BaseCase kCases[] = {
    // A fenced group, its brackets as operators.
    {"<math><msup><mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow><mn>2</mn></msup></math>",
     "$(a+b)^2$"},
    // As pandoc writes (1+z)^{2}.
    {"<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><msup><mrow>"
     "<mo stretchy=\"true\" form=\"prefix\">(</mo><mn>1</mn><mo>+</mo><mi>z</mi>"
     "<mo stretchy=\"true\" form=\"postfix\">)</mo></mrow><mn>2</mn></msup>"
     "<annotation encoding=\"application/x-tex\">(1+z)^{2}</annotation></semantics></math>",
     "$(1+z)^{2}$"},
    // \log_2 x as KaTeX writes it (the name with the function application in a row) and as pandoc writes it.
    {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><msub><mrow><mi>log</mi>"
     "<mo>&#x2061;</mo></mrow><mn>2</mn></msub><mi>x</mi></mrow>"
     "<annotation encoding=\"application/x-tex\">\\log_2 x</annotation></semantics></math>",
     "$\\log_2 x$"},
    {"<math display=\"inline\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><msub><mo>log</mo>"
     "<mn>2</mn></msub><mi>x</mi></mrow><annotation encoding=\"application/x-tex\">\\log_2 x</annotation>"
     "</semantics></math>",
     "$\\log_2 x$"},
    {"<math><mrow><msup><mrow><mi>sin</mi><mo>&#x2061;</mo></mrow><mn>2</mn></msup><mi>x</mi></mrow></math>",
     "$\\sin^2 x$"},
    // 3ab^2 as the window's own MathML copy writes it.
    {"<math><mn>3</mn><msup><mrow><mi>a</mi><mi>b</mi></mrow><mn>2</mn></msup></math>", "$3ab^2$"},
    // (2x)^{4} in a fraction.
    {"<math><mfrac><msup><mrow><mo>(</mo><mn>2</mn><mi>x</mi><mo>)</mo></mrow><mn>4</mn></msup><mn>3</mn></mfrac>"
     "</math>",
     "$\\frac{(2x)^{4}}{3}$"},
    // Both scripts over a row of letters and over a fenced group.
    {"<math><msubsup><mrow><mi>a</mi><mi>b</mi></mrow><mi>i</mi><mn>2</mn></msubsup></math>", "$ab_i^2$"},
    {"<math><msubsup><mrow><mo>(</mo><mi>x</mi><mo>+</mo><mi>y</mi><mo>)</mo></mrow><mi>i</mi><mn>2</mn>"
     "</msubsup></math>",
     "$(x+y)_i^2$"},
    // An accented letter, a fraction and a root as bases, as pandoc writes them.
    {"<math><msup><mover><mi>x</mi><mo accent=\"true\">&#x302;</mo></mover><mn>2</mn></msup></math>",
     "$\\hat{x}^2$"},
    {"<math><msup><mfrac><mi>a</mi><mi>b</mi></mfrac><mn>2</mn></msup></math>", "${\\frac{a}{b}}^2$"},
    {"<math><msup><msqrt><mi>x</mi></msqrt><mn>3</mn></msup></math>", "${\\sqrt{x}}^3$"},
    // AsciiMath: a fenced group, a function name, a row of letters.
    {"(a+b)^2", "$(a+b)^2$"},
    {"log_2 x", "$\\log_2 x$"},
    {"{:ab:}^2", "$ab^2$"},
};

using ScriptBases = ImportTest;

TEST_F(ScriptBases, ACompoundBaseIsDrawnAsTheSameLatex) {
    for (const BaseCase& c : kCases) {
        SCOPED_TRACE(c.Pasted);
        const Shown pasted = PasteAndMeasure(c.Pasted);
        const Shown latex = PasteAndMeasure(c.Latex);
        ExpectSameGlyphs(WithoutBrackets(pasted.Pasted), WithoutBrackets(latex.Pasted));
        ExpectSameGlyphs(WithoutBrackets(pasted.Reopened), WithoutBrackets(latex.Reopened));
        ExpectSameGlyphs(BracketsOf(pasted.Pasted), BracketsOf(latex.Pasted));
        ExpectSameGlyphs(BracketsOf(pasted.Reopened), BracketsOf(latex.Reopened));
    }
}

// The MathML pandoc writes for texmath's LaTeX test formulas (tests/data/convert_import/texmath, made by its
// generate.sh), pasted one by one: no letter or digit is drawn larger than the equation's 12 points, in the window
// or in the saved document opened again. Brackets and large operators may grow; letters never do.
TEST_F(ScriptBases, PandocFormulasDrawNoLetterLargerThanTheEquation) {
    const std::string corpus =
        testfiles::ReadFile(std::string(QX_TEST_DATA_DIR) + "/convert_import/texmath/mathml.txt");
    std::istringstream lines(corpus);
    std::string math;
    int formulas = 0;
    while (std::getline(lines, math)) {
        SCOPED_TRACE(math);
        ++formulas;
        const Shown shown = PasteAndMeasure(math);
        ASSERT_FALSE(shown.Pasted.empty());
        for (const std::vector<Glyph>* glyphs : {&shown.Pasted, &shown.Reopened}) {
            for (const Glyph& g : *glyphs) {
                const bool alphanumeric = !g.Symbol && g.Code < 128 && std::isalnum(static_cast<int>(g.Code)) != 0;
                if (alphanumeric) {
                    EXPECT_LE(g.Points, 12.0f) << Describe(*glyphs);
                }
            }
        }
    }
    EXPECT_EQ(formulas, 31);
}

}  // namespace
}  // namespace QX_TEST_FILE
