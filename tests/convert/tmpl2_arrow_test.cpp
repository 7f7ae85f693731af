#include "convert/tree/ml_arrow.h"
#include "tmpl2_fixture.h"

namespace QX_TEST_FILE {
namespace {

class LongArrowTest : public Tmpl2Test {
protected:
    CMlLongArrow* Make(int32_t variant, int32_t arrow, int32_t styleFlags = -1) {
        auto* e = Adopt(new CMlLongArrow(variant, arrow));
        Fill(e->underBox, "m", styleFlags);
        Fill(e->overBox, "n", styleFlags);
        return e;
    }
};

TEST_F(LongArrowTest, PlainLatexWritesTheTextAboveAtHalfSize) {
    CMlLongArrow* e = Make(42, 30);
    EXPECT_EQ(e->GenerateLatex(Latex(0)), "{\\stackrel{\\mbox{\\tiny $n$}}\\longrightarrow}");
    EXPECT_EQ(TakeWarnings(), "");
    // The box keeps its own record: a second call writes the same, and other notations see the full size.
    EXPECT_EQ(e->GenerateLatex(Latex(0)), "{\\stackrel{\\mbox{\\tiny $n$}}\\longrightarrow}");
    EXPECT_EQ(e->overBox->Style->Set, 0);

    // Without AMS the forms below the arrow and the paired arrows name the package; other arrows do not. Each is
    // written all the same as the sign with its texts as limits, set as a relation, the texts at half size, and
    // the warning says so.
    struct Case {
        int32_t variant, arrow;
        const char* warning;
        const char* latex;
    } cases[] = {
        {41, 30, "long arrow is written \\longrightarrow with its text under it  Please use AMS-Latex.",
         "\\mathrel{\\mathop{\\longrightarrow}\\limits_{\\mbox{\\tiny $m$}}}"},
        {40, 29, "long arrow is written \\longleftarrow with its texts over and under it  Please use AMS-Latex.",
         "\\mathrel{\\mathop{\\longleftarrow}\\limits_{\\mbox{\\tiny $m$}}^{\\mbox{\\tiny $n$}}}"},
        {42, 45, "long arrow is written a right arrow over a left arrow with its text over it  Please use AMS-Latex.",
         "\\mathrel{\\mathop{{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
         "\\ialign{#\\crcr{\\,\\,$\\rightarrow$}\\crcr{$\\longleftarrow$}\\crcr}}}}\\limits^{\\mbox{\\tiny $n$}}}"},
        {42, 50, "long arrow is written \\rightleftharpoons with its text over it",
         "\\mathrel{\\mathop{\\rightleftharpoons}\\limits^{\\mbox{\\tiny $n$}}}"},
        {43, 30, "long arrow is written \\longrightarrow with its texts over and under it",
         "\\mathrel{\\mathop{\\longrightarrow}}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Make(c.variant, c.arrow)->GenerateLatex(Latex(0)), c.latex) << c.variant << "/" << c.arrow;
        EXPECT_EQ(TakeWarnings(), Warning(c.warning)) << c.variant << "/" << c.arrow;
    }
}

TEST_F(LongArrowTest, AmsAndMediaWikiForms) {
    const MlLatexOptions ams = Latex(1, MlLatexPackageAms);
    EXPECT_EQ(Make(40, 31)->GenerateLatex(ams), "{\\underset{m}{\\overset{n}\\longleftrightarrow}}");
    // amsmath's extensible arrows take the text under them as their option.
    EXPECT_EQ(Make(41, 29)->GenerateLatex(ams), "\\xleftarrow[{m}]{}");
    EXPECT_EQ(Make(40, 30)->GenerateLatex(ams), "\\xrightarrow[{m}]{n}");
    EXPECT_EQ(Make(42, 47)->GenerateLatex(ams),
              "{\\overset{n}{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
              "\\ialign{#\\crcr{$\\longrightarrow$}\\crcr{$\\longleftarrow$}\\crcr}}}}");
    EXPECT_EQ(Make(42, 45)->GenerateLatex(ams),
              "{\\overset{n}{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
              "\\ialign{#\\crcr{\\,\\,$\\rightarrow$}\\crcr{$\\longleftarrow$}\\crcr}}}}");
    EXPECT_EQ(TakeWarnings(), "");
    // The harpoon pairs have no form: LaTeX's own pair of harpoons stands for them.
    EXPECT_EQ(Make(42, 50)->GenerateLatex(ams), "{\\overset{n}{\\rightleftharpoons}}");
    EXPECT_EQ(TakeWarnings(), Warning("long arrow is written \\rightleftharpoons with its text over it"));

    const MlLatexOptions wiki = Latex(2);
    EXPECT_EQ(Make(42, 30)->GenerateLatex(wiki), "{\\overset{n}\\longrightarrow}");
    EXPECT_EQ(TakeWarnings(), "");
    EXPECT_EQ(Make(42, 46)->GenerateLatex(Latex(2, MlLatexPackageAms, 1)),
              "%For better output:long arrow is written \\rightleftarrows with its text over it\n"
              "{\\overset{n}{\\rightleftarrows}}");
    EXPECT_EQ(TakeWarnings(), Warning("long arrow is written \\rightleftarrows with its text over it"));
}

TEST_F(LongArrowTest, MathMLStructures) {
    EXPECT_EQ(MathMLText(*Make(40, 30), 2),
              "<math><munderover><mo>&rarr;</mo><mi>m</mi>"
              "<mi>n</mi></munderover></math>");
    EXPECT_EQ(MathMLText(*Make(42, 29), 2),
              "<math><mover><mo>&larr;</mo><mi>n</mi></mover></math>");
    EXPECT_EQ(MathMLText(*Make(41, 45), 2),
              "<math><munder><munder><mstyle scriptlevel=\"+1\"><mo>&rarr;</mo></mstyle>"
              "<mstyle scriptlevel=\"-1\"><mo>&larr;</mo></mstyle></munder>"
              "<mi>m</mi></munder></math>");
    // The equal-length pairs are one operator.
    const std::string fifty = MathMLText(*Make(42, 50), 2);
    EXPECT_EQ(fifty.find("scriptlevel"), std::string::npos) << fifty;
    EXPECT_EQ(fifty.find("<mover><mo>"), 6u) << fifty;
    EXPECT_EQ(MathML(*Make(44, 30)), std::make_pair(std::string("<math/>"), true));
}

TEST_F(LongArrowTest, ArrowWithoutCharacterIsSkippedWithAWarning) {
    MlMathMLOptions options;
    options.WarningComment = 1;
    const auto [xml, ok] = MathML(*Make(42, 21), options);
    EXPECT_TRUE(ok);
    EXPECT_EQ(xml, "<math><!--The Variable is not supported. Ignored. : 21--></math>");
    EXPECT_EQ(CMlWarning::GetInstance().GetRecords().size(), 1u);
    EXPECT_EQ(CMlError::Instance().GetCode(), MlErrNone);
}

TEST_F(LongArrowTest, TextNotationsAndQxf) {
    // AsciiMath stacks the texts over and under the arrow.
    EXPECT_EQ(Make(42, 31, 4)->GenerateAsciiMath({}), "overset( n )(harr)");
    EXPECT_EQ(Make(41, 31, 4)->GenerateAsciiMath({}), "underset( m )(harr)");
    EXPECT_EQ(TakeWarnings(), "");
    // The other forms: the arrow where the notation has a word for it, then its texts.
    EXPECT_EQ(Make(42, 30)->GenerateWolframAlpha({}), "\\[LongRightArrow] n");
    EXPECT_EQ(Make(42, 30)->GenerateMathSpeech(Speech()), "right arrow n");
    EXPECT_EQ(TakeWarnings(), Warned("long arrow") + Warned("long arrow"));

    EXPECT_EQ(Make(40, 30)->GenerateQxf({}), "\\T(40){\\B{\\C(m)}\\B{\\C(n)}\\V(30)}");
    EXPECT_EQ(Make(41, 30)->GenerateQxf({}), "\\T(41){\\B{\\C(m)}\\V(30)}");
    EXPECT_EQ(Make(42, 30)->GenerateQxf({}), "\\T(42){\\B{\\C(n)}\\V(30)}");
}

}  // namespace
}  // namespace QX_TEST_FILE
