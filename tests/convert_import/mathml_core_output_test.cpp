// The MathML export as MathML Core browsers draw it: fences are rows between stretched fence operators (MathML Core
// has no "mfenced", which Chromium and Firefox leave undrawn), a fenced group stands in a row of its own, accents
// sit on a "mover" that says so, the hat is a spacing mark as the other accents are, and the formula is displayed
// as the window sets it. The program's own MathML reader reads every such form back as the equation written.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert_export/export_test_support.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/import_fixture.h"
#include "convert_import/tex_dialect_fixture.h"
#include "fuzz/fuzz_targets.h"

namespace QX_TEST_FILE {
namespace {

// The elements of MathML Core, and the annotation elements of "semantics".
const std::set<std::string> kCoreElements = {
    "math",   "semantics", "annotation", "annotation-xml", "maction", "merror", "mfrac",   "mi",
    "mmultiscripts", "mn", "mo",         "mover",          "mpadded", "mphantom", "mprescripts", "mroot",
    "mrow",   "ms",        "mspace",     "msqrt",          "mstyle",  "msub",   "msubsup", "msup",
    "mtable", "mtd",       "mtext",      "mtr",            "munder",  "munderover", "none"};

// What MathML Core would not draw as the window does, one line each; "" when there is nothing.
std::string CoreFaults(const std::string& mathml) {
    std::string faults;
    const std::regex tag("<([a-z:-]+)([^>]*)>");
    for (std::sregex_iterator it(mathml.begin(), mathml.end(), tag), end; it != end; ++it) {
        const std::string name = (*it)[1];
        const std::string attributes = (*it)[2];
        if (!kCoreElements.contains(name)) {
            faults += "element " + name + " is not MathML Core\n";
        }
        if (name == "mo" && attributes.find("fence=\"true\"") != std::string::npos &&
            attributes.find("stretchy=\"true\"") == std::string::npos) {
            faults += "a fence that does not stretch: " + (*it).str() + "\n";
        }
    }
    if (mathml.rfind("<math display=\"block\"", 0) != 0) {
        faults += "not a displayed formula\n";
    }
    // An accent mark over a base that does not say it is an accent is set as a script, smaller and higher.
    const std::regex accentMark("<mover>(?:(?!</?mover)[\\s\\S])*<mo accent=\"true\">&#x([0-9a-f]+);</mo></mover>");
    for (std::sregex_iterator it(mathml.begin(), mathml.end(), accentMark), end; it != end; ++it) {
        faults += "an accent on a script \"mover\": " + (*it).str() + "\n";
    }
    if (mathml.find("&#x302;") != std::string::npos) {
        faults += "the combining hat\n";
    }
    return faults;
}

struct CoreCase {
    const char* Content;  // the QXF content
    const char* Piece;    // a piece of the MathML written
};

// Fences of every kind of delimiter and side, the bar between two parts, fences in fences and around a matrix, and
// the accents (the hat among them) over one element and over a row.
const CoreCase kCases[] = {
    {"\\B{\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}",
     "<mrow><mo fence=\"true\" form=\"prefix\" stretchy=\"true\">(</mo><mi>x</mi>"
     "<mo fence=\"true\" form=\"postfix\" stretchy=\"true\">)</mo></mrow>"},
    {"\\B{\\T(0,3){\\B{\\C(x)\\S(378)\\C(1)}\\V(5)\\V(6)}}",
     "<mo fence=\"true\" form=\"prefix\" stretchy=\"true\">[</mo><mrow><mi>x</mi><mo>&#x2b;</mo><mn>1</mn></mrow>"},
    {"\\B{\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}}", "stretchy=\"true\">|</mo><mi>x</mi>"},
    {"\\B{\\T(0,3){\\B{\\C(x)}\\V(24)\\V(24)}}", "stretchy=\"true\">&#x2016;</mo><mi>x</mi>"},
    {"\\B{\\T(0,3){\\B{\\C(x)}\\V(9)\\V(10)}}", "<mi>x</mi><mo fence=\"true\" form=\"postfix\""},
    {"\\B{\\T(0,3){\\B{\\C(x)}\\V(11)\\V(12)}}", "stretchy=\"true\">&#x230a;</mo>"},
    {"\\B{\\T(0,3){\\B{\\C(x)}\\V(13)\\V(14)}}", "stretchy=\"true\">&#x2309;</mo></mrow>"},
    {"\\B{\\T(1,3){\\B{\\C(x)}\\V(7)}}",
     "<mrow><mo fence=\"true\" form=\"prefix\" stretchy=\"true\">{</mo><mi>x</mi></mrow>"},
    {"\\B{\\T(2,3){\\B{\\C(x)}\\V(4)}}",
     "<mrow><mi>x</mi><mo fence=\"true\" form=\"postfix\" stretchy=\"true\">)</mo></mrow>"},
    {"\\B{\\T(0,3){\\B{\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}\\C(b)}\\V(5)\\V(6)}}",
     "<mrow><mrow><mo fence=\"true\" form=\"prefix\" stretchy=\"true\">(</mo><mi>a</mi>"},
    {"\\B{\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}}",
     "<mrow><mi>a</mi><mo fence=\"true\" form=\"infix\" stretchy=\"true\">&#x7c;</mo><mi>b</mi></mrow>"},
    {"\\B{\\T(0,3){\\B{\\T(47,2,2,0,0){\\R(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\R(0,0){\\B{\\C(c)}\\B{\\C(d)}}}}\\V(3)\\V(4)}}",
     "<mo fence=\"true\" form=\"prefix\" stretchy=\"true\">(</mo><mtable"},
    {"\\B{\\A(2,12){\\C(x)}}", "<mover accent=\"true\"><mi>x</mi><mo accent=\"true\">&#x5e;</mo></mover>"},
    {"\\B{\\T(49){\\B{\\C(ab)}\\A(2,12)}}", "<mover accent=\"true\"><mrow><mi>a</mi><mi>b</mi></mrow>"},
    {"\\B{\\A(2,8){\\C(x)}\\A(2,9){\\C(y)}}", "<mover accent=\"true\"><mi>y</mi><mo accent=\"true\">&#xa8;</mo>"},
};

class MathMLCoreOutput : public ImportTest {};

TEST_F(MathMLCoreOutput, FencesAndAccentsAreMathMLCoreAndReadBack) {
    for (const CoreCase& c : kCases) {
        SCOPED_TRACE(c.Content);
        std::string original;
        ASSERT_TRUE(qxfuzz::EditorRead(QxfWithContent(c.Content), &original));
        std::string mathml;
        ASSERT_TRUE(MlConvertQxfToMathML(original, mathml, ExportMathMLOptions(), "", "", "")) << ErrorAt();
        EXPECT_NE(mathml.find(c.Piece), std::string::npos) << mathml;
        EXPECT_EQ(CoreFaults(mathml), "") << mathml;

        // Read back (no annotation to fall back on) and opened by the editor: the same equation.
        std::string read;
        ASSERT_TRUE(MlConvertMathMLToQxf(mathml, read, ImportOptions())) << ErrorAt() << "\n" << mathml;
        std::string opened;
        ASSERT_TRUE(qxfuzz::EditorRead(read, &opened)) << read;
        using texpaste::WithoutLineEnds;
        EXPECT_EQ(WithoutLineEnds(LatexContentOf(opened)), WithoutLineEnds(LatexContentOf(original))) << mathml;
    }
}

// The check itself finds what MathML Core does not draw.
TEST_F(MathMLCoreOutput, TheCheckFindsWhatBrowsersDoNotDraw) {
    const struct {
        const char* MathML;
        const char* Fault;
    } cases[] = {
        {"<math display=\"block\"><mfenced open=\"(\" close=\")\"><mi>x</mi></mfenced></math>", "element mfenced"},
        {"<math display=\"block\"><mrow><mo fence=\"true\">(</mo><mi>x</mi></mrow></math>", "does not stretch"},
        {"<math><mi>x</mi></math>", "not a displayed formula"},
        {"<math display=\"block\"><mover><mi>x</mi><mo accent=\"true\">&#x2d9;</mo></mover></math>",
         "accent on a script"},
        {"<math display=\"block\"><mover accent=\"true\"><mi>x</mi><mo accent=\"true\">&#x302;</mo></mover></math>",
         "combining hat"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(CoreFaults(c.MathML).find(c.Fault), std::string::npos) << c.MathML << "\n" << CoreFaults(c.MathML);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
