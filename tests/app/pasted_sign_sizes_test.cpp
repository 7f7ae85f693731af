// Formulas pasted into the window draw each sign at the size of its place: a fence, an accent, a brace or an
// integral sign inside a script is what the window's own template there holds, and the MathML copy says no size
// inside the script. A size the text asked for stays.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/text_exports.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class PastedSignSizesTest : public AppTest {
protected:
    // The stored content of a new document holding the text as pasted.
    std::string Pasted(const char* text) {
        app_->Router().Execute(57600);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        Key(Qt::Key_V, Qt::ControlModifier);
        return ContentOf(Doc());
    }
    // The stored content of the window's own templates read from `content`.
    std::string Own(const std::string& content) {
        app_->Router().Execute(57600);
        Show(content);
        return ContentOf(Doc());
    }
};

TEST_F(PastedSignSizesTest, SignsInScriptsTakeTheSizeOfTheirPlace) {
    Start();
    const struct {
        const char* Pasted;
        const char* Own;  // the same equation of the window's own templates
    } cases[] = {
        {"$x_{\\left(a\\right)}$", "\\B{\\C(x)\\T(16){\\B{\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}}}}"},
        {"$x_{\\left[i\\right]}$", "\\B{\\C(x)\\T(16){\\B{\\T(0,3){\\B{\\C(i)}\\V(5)\\V(6)}}}}"},
        {"$e^{-\\frac{1}{2}\\left(\\frac{x-\\mu}{\\sigma}\\right)^2}$",
         "\\B{\\C(e)\\T(17){\\B{\\S(291)\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V(23)}\\T(0,3){\\B{\\T(6){\\B{\\S(418)}"
         "\\B{\\C(x)\\S(291)\\S(294)}\\V(23)}}\\V(3)\\V(4)}\\T(17){\\B{\\C(2)}}}}}"},
        {"$\\sum_{\\left(i,j\\right)}a_{ij}$",
         "\\B{\\T(36){\\B{\\C(a)\\T(16){\\B{\\C(ij)}}}\\B{\\T(0,3){\\B{\\C(i)\\C(\\,)\\C(j)}\\V(3)\\V(4)}}\\L(450,1)}}"},
        {"$y_{\\hat b}$", "\\B{\\C(y)\\T(16){\\B{\\A(2,12){\\C(b)}}}}"},
        {"$x^{\\widetilde{ab}}$", "\\B{\\C(x)\\T(17){\\B{\\T(46){\\B{\\C(ab)}\\V(41)}}}}"},
        {"$x_{\\overbrace{a+b}}$", "\\B{\\C(x)\\T(16){\\B{\\T(46){\\B{\\C(a)\\S(378)\\C(b)}\\V(15)}}}}"},
        {"$x_{\\int_0^1 f}$", "\\B{\\C(x)\\T(16){\\B{\\T(32){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}}}}"},
        {"<math><msub><mi>x</mi><mfenced><mi>a</mi></mfenced></msub></math>",
         "\\B{\\C(x)\\T(16){\\B{\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}}}}"},
        {"<math><msub><mi>x</mi><mrow><mo>(</mo><mi>a</mi><mo>)</mo></mrow></msub></math>",
         "\\B{\\C(x)\\T(16){\\B{\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}}}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const std::string pasted = Pasted(c.Pasted);
        EXPECT_EQ(pasted, Own(c.Own));
        // The MathML copy of the pasted equation gives the script no size of its own, and reads back as it was.
        Show(pasted);
        std::string mathml;
        ASSERT_TRUE(BuildTextFile(*Doc()->Engine(), 25, mathml));
        EXPECT_EQ(mathml.find("mathsize=\"12.0pt\"", mathml.find("<msub")), std::string::npos) << mathml;
        EXPECT_EQ(Pasted(mathml.c_str()), pasted) << mathml;
    }
    EXPECT_TRUE(TakeMessages().empty());
}

// A size the text asks for stays: a sized delimiter pair keeps the size it is set in inside a script as TeX draws
// it, and so do a size command's and MathML's own size.
TEST_F(PastedSignSizesTest, AskedSizesStay) {
    Start();
    const struct {
        const char* Pasted;
        const char* Sign;
    } cases[] = {
        {"$x_{\\bigl(a\\bigr)}$", "(3)"},
        {"${\\large x_{\\left(a\\right)}}$", "(3)"},
        {"<math><mstyle mathsize=\"20pt\"><msub><mi>x</mi><mfenced><mi>a</mi></mfenced></msub></mstyle></math>",
         "(3)"},
        {"<math><msub><mi>x</mi><mstyle mathsize=\"12pt\"><mfenced><mi>a</mi></mfenced></mstyle></msub></math>",
         "(3)"},
        {"$x^{\\large\\hat b}$", "(2,12)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const std::string pasted = Pasted(c.Pasted);
        const size_t sign = pasted.find(c.Sign);
        ASSERT_NE(sign, std::string::npos) << pasted;
        // The sign carries its size: an attribute block stands right before its parameters.
        EXPECT_EQ(pasted[sign - 1], ']') << pasted;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
