#include "convert/tree/ml_accent.h"

#include "convert/tree/ml_fence.h"
#include "tmpl1_fixture.h"

namespace QX_TEST_FILE {
namespace {

class AccentTest : public TemplateElementTest {
protected:
    CMlAccent* Make(int32_t position, int32_t code, int32_t templateNumber = -1, bool italic = false) {
        auto* a = Hang(new CMlAccent(position, code, templateNumber));
        Put(a->GetContent(), "x", italic);
        return a;
    }
    static const char* const kNot;
};

const char* const AccentTest::kNot = "The Equation was not converted : ";

TEST_F(AccentTest, UpperBarAsCommandAndAsTemplate) {
    CMlAccent* bar = Make(2, 2);
    EXPECT_EQ(bar->GetKind(), MlKindAccent);
    EXPECT_EQ(Latex(*bar), "\\bar{x}");
    EXPECT_EQ(Qxf(*bar), "\\A(2,2){\\C(x)}");
    EXPECT_EQ(Qxf(*Make(2, 2, 49)), "\\T(49){\\B{\\C(x)}\\A(2,2)}");
    const auto [xml, ok] = MathML(*bar);
    EXPECT_TRUE(ok);
    EXPECT_EQ(xml.rfind("<math><mover accent=\"true\"><mi>x</mi>", 0), 0u) << xml;
    EXPECT_NE(xml.find("<mo accent=\"true\">&amp;"), std::string::npos) << xml;
    EXPECT_EQ(WarningCount(), 0u);
}

TEST_F(AccentTest, MarkWithoutEntityBecomesAQuestionMark) {
    CMlAccent* unknown = Make(2, 0);
    MlMathMLOptions options;
    options.WarningComment = 1;
    const auto [xml, ok] = MathML(*unknown, options);
    EXPECT_TRUE(ok);
    EXPECT_EQ(xml, "<math><!--The Accent is not supported. Converted to '?' : 0--><mover accent=\"true\"><mi>x</mi>"
                   "<mo accent=\"true\">&amp;#x003F;</mo></mover></math>");
    EXPECT_EQ(Warnings(), "The Accent is not supported. Converted to '?' : 0\n");
    ClearReports();
    EXPECT_EQ(MathML(*unknown).first.find("<!--"), std::string::npos);
    EXPECT_EQ(WarningCount(), 1u);
}

TEST_F(AccentTest, MathMLLayoutByPosition) {
    const auto [left, ok] = MathML(*Make(0, 16));
    EXPECT_TRUE(ok);
    EXPECT_EQ(left.rfind("<math><mmultiscripts><mi>x</mi><mprescripts/><none/><mo accent=\"true\">", 0), 0u) << left;
    EXPECT_EQ(MathML(*Make(1, 5)).first.rfind("<math><msup><mi>x</mi><mo acc", 0), 0u) << MathML(*Make(1, 5)).first;
    // A prime over the row has no text form, but MathML writes it.
    EXPECT_EQ(MathML(*Make(2, 5)).first.rfind("<math><mover accent=\"true\"><mi>x</mi><mo acc", 0), 0u) << MathML(*Make(2, 5)).first;
    EXPECT_EQ(MathML(*Make(3, 2)).first, "<math/>");
}

TEST_F(AccentTest, RightDegree) {
    CMlAccent* degree = Make(1, 21, -1, true);
    EXPECT_EQ(Wolfram(*degree), " x Degree");
    EXPECT_EQ(Speech(*degree), "x degree");
    EXPECT_EQ(WarningCount(), 0u);
    // AsciiMath has no degree mark: the degree sign is the base's superscript, as MathML writes it.
    EXPECT_EQ(Ascii(*degree), " x ^(\xC2\xB0)");
    EXPECT_EQ(Warnings(), "");
    EXPECT_EQ(Latex(*Make(1, 21)), "\\mathop {x}\\nolimits^{\\circ}");
}

TEST_F(AccentTest, PrimesRightAndLeft) {
    const struct {
        int32_t position, code;
        const char* latex;
        const char* ascii;
        const char* wolfram;
        const char* speech;
        const char* warnings;
    } cases[] = {
        {1, 5, "x'", " x '", " x '", "x prime", ""},
        {1, 6, "x''", " x ''", " x ''", "x double prime", ""},
        {1, 7, "x'''", " x '''", " x '''", "x triple prime", ""},
        // A mark without a form is named in a warning; the base is written alone. AsciiMath writes the mark as a
        // script after (before) the base, as MathML does.
        {1, 9, "{x}", " x ^(\xC2\xA8)", " x ", "x", "right accent\nscript\nright accent\n"},
        {0, 5, "{x}", "{::}^(') x ", " x '", "x prime", "left accent\nscript\n"},
        {0, 16, "{x}", "{::}^(\xE2\x80\xB5) x ", " x ", "x", "left bprime accent\nscript\nleft bprime accent\n"},
        {3, 5, "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        ClearReports();
        EXPECT_EQ(Latex(*Make(c.position, c.code)), c.latex) << c.position << "," << c.code;
        CMlAccent* a = Make(c.position, c.code, -1, true);
        EXPECT_EQ(Ascii(*a), c.ascii) << c.position << "," << c.code;
        EXPECT_EQ(Wolfram(*a), c.wolfram) << c.position << "," << c.code;
        EXPECT_EQ(Speech(*a), c.speech) << c.position << "," << c.code;
        std::string expected;
        for (size_t start = 0; start < std::string(c.warnings).size();) {
            const size_t end = std::string(c.warnings).find('\n', start);
            expected += kNot + std::string(c.warnings).substr(start, end + 1 - start);
            start = end + 1;
        }
        EXPECT_EQ(Warnings(), expected) << c.position << "," << c.code;
    }
}

TEST_F(AccentTest, UpperMarksInTheTextNotations) {
    const struct {
        int32_t code;
        const char* latex;
        const char* ascii;
        const char* wolfram;
        const char* speech;
    } cases[] = {
        {2, "\\bar{x}", "bar( x )", " x ", "x over bar"},
        {3, "\\vec{x}", "vec( x )", "OverScript[x,\\[RightArrow]]", "x vector"},
        {4, "\\tilde{x}", "tilde( x )", "OverScript[x,\\[Tilde]]", "x over tilde"},
        {9, "\\ddot{x}", "ddot( x )", " x ", "x over double dot"},
        // AsciiMath sets a mark it has no word for over the base, as MathML does.
        {14, "\\acute{x}", "overset(\xC2\xB4)( x )", "OverScript[x,']", "x"},
        {19, "\\mathaccent\"707D{x}", "overset(\xCB\x9D)( x )", "OverScript[x,\"]", "x"},
        {20, "\\mathring{x}", "overset(\xC2\xB0)( x )", "OverScript[x,degree]", "x over degree"},
        {25, "{\\mathop{x}\\limits^{\\frown}}", "overset(frown)( x )", " x ", "x"},
        // Arrows and harpoons over the content: the over-arrow template's LaTeX (its command where the flavour
        // and packages have it, else the mark set over the content).
        {26, "{\\mathop{x}\\limits^{\\leftrightarrow}}", "overset(harr)( x )", "OverScript[x,\\[LeftRightArrow]]",
         "x"},
        {27, "\\overrightarrow{x}", "overset(rarr)( x )", "OverScript[x,\\[RightArrow]]", "x"},
        {28, "{\\mathop{x}\\limits^{\\rightharpoonup}}", "overset(\xE2\x87\x80)( x )",
         "OverScript[x,\\[RightVector]]", "x"},
        {29, "{\\mathop{x}\\limits^{\\leftharpoonup}}", "overset(\xE2\x86\xBC)( x )", "OverScript[x,\\[LeftVector]]",
         "x"},
        {5, "{x}", "overset(')( x )", " x ", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Latex(*Make(2, c.code)), c.latex) << c.code;
        CMlAccent* a = Make(2, c.code, -1, true);
        EXPECT_EQ(Ascii(*a), c.ascii) << c.code;
        EXPECT_EQ(Wolfram(*a), c.wolfram) << c.code;
        EXPECT_EQ(Speech(*a), c.speech) << c.code;
    }
    EXPECT_EQ(Speech(*Make(2, 9, -1, true), 0, 1), "x over double-dot");
    // MathML sets the arrow or harpoon the window draws over the content.
    const struct {
        int32_t code;
        const char* mark;
    } marks[] = {{26, "&amp;#x2194;"}, {27, "&amp;#x2192;"}, {28, "&amp;#x21c0;"}, {29, "&amp;#x21bc;"}};
    for (const auto& m : marks) {
        ClearReports();
        const std::string xml = MathML(*Make(2, m.code)).first;
        EXPECT_NE(xml.find("<mo accent=\"true\">" + std::string(m.mark) + "</mo></mover>"), std::string::npos) << xml;
        EXPECT_EQ(Warnings(), "") << m.code;
    }
    // Where the packages have the arrows' and harpoons' commands, the commands.
    ClearReports();
    EXPECT_EQ(Latex(*Make(2, 26), 0, MlLatexPackageAms), "\\overleftrightarrow{x}");
    EXPECT_EQ(Latex(*Make(2, 28), 0, MlLatexPackageMnSymbol), "\\overrightharpoon{x}");
    EXPECT_EQ(Latex(*Make(2, 29), 0, MlLatexPackageMnSymbol), "\\overleftharpoon{x}");
    EXPECT_EQ(Warnings(), "");
}

TEST_F(AccentTest, UnsupportedDetails) {
    const struct {
        int32_t code;
        const char* latex;
        const char* ascii;
        const char* wolfram;
        const char* speech;
    } cases[] = {
        // AsciiMath writes each of these marks over the base: no warning.
        {11, nullptr, nullptr, "special upper accent", "check"},
        {13, nullptr, nullptr, "special upper accent", "brave"},
        {15, nullptr, nullptr, "special upper accent", "grave"},
        {16, nullptr, nullptr, "special upper accent", "grave"},
        {19, nullptr, nullptr, nullptr, "upper hacute accent"},
        {25, nullptr, nullptr, "special upper accent", "frawn"},
        // Plain LaTeX has no arrow of both ends over a content: the arrow set over it, named as the nearest form.
        {26, "For better output : over left right arrow is written \\leftrightarrow over it  Please use AMS-Latex.",
         nullptr, nullptr, "special upper accent"},
        {5, "special upper accent", nullptr, "special upper accent", "special upper accent"},
    };
    for (const auto& c : cases) {
        CMlAccent* a = Make(2, c.code, -1, true);
        auto check = [&](const char* detail, std::string (*generate)(CMlBase&), bool ascii = false) {
            ClearReports();
            generate(*a);
            // AsciiMath says what it wrote: the content without the mark.
            const std::string message = ascii ? std::string("For better output : ") : std::string(kNot);
            const std::string written = ascii ? " is written without the mark" : "";
            const bool whole = detail != nullptr && std::string_view(detail).starts_with("For better output");
            EXPECT_EQ(Warnings(), detail == nullptr ? ""
                                  : whole       ? std::string(detail) + "\n"
                                                : message + std::string(detail) + written + "\n")
                << c.code;
        };
        check(c.latex, [](CMlBase& e) { return Latex(e); });
        check(c.ascii, [](CMlBase& e) { return Ascii(e); }, true);
        check(c.wolfram, [](CMlBase& e) { return Wolfram(e); });
        check(c.speech, [](CMlBase& e) { return Speech(e); });
    }
    // The double acute: the accent glyph of the text font in both LaTeX kinds; MediaWiki has no such form.
    ClearReports();
    EXPECT_EQ(Latex(*Make(2, 19), 0, 0, 1), "\\mathaccent\"707D{x}");
    EXPECT_EQ(Latex(*Make(2, 19), 1, 0, 1), "\\mathaccent\"707D{x}");
    EXPECT_EQ(Warnings(), "");
    EXPECT_EQ(Latex(*Make(2, 19), 2, 0, 1), "%The Equation was not converted:upper hacute accent\n{x}");
}

TEST_F(AccentTest, VectorOverAParenthesisedRow) {
    auto* a = Hang(new CMlAccent(2, 3, -1));
    auto* fence = new CMlFence(0, 3, 4);
    Put(fence->GetContent(), "y", true);
    a->GetContent()->AddChild(fence);
    EXPECT_EQ(Wolfram(*a), "OverScript[y,\\[RightArrow]]");
}

}  // namespace
}  // namespace QX_TEST_FILE
