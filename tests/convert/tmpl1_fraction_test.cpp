#include "convert/tree/ml_fraction.h"

#include "convert/tree/ml_preference.h"
#include "tmpl1_fixture.h"

namespace QX_TEST_FILE {
namespace {

class FractionTest : public TemplateElementTest {
protected:
    CMlFraction* Make(int32_t variant, int32_t bar = -1, bool italic = false, double parentSize = -1.0) {
        auto* f = Hang(new CMlFraction(variant, bar), parentSize);
        Put(f->GetNumerator(), "a", italic);
        if (f->GetDenominator() != nullptr) {
            Put(f->GetDenominator(), "b", italic);
        }
        return f;
    }
};

TEST_F(FractionTest, StackedFractionInEveryNotation) {
    CMlFraction* f = Make(6);
    EXPECT_EQ(f->GetKind(), MlKindFraction);
    EXPECT_EQ(Latex(*f), "\\frac{a}{b}");
    EXPECT_EQ(Qxf(*f), "\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}");
    const auto [xml, ok] = MathML(*f);
    EXPECT_TRUE(ok);
    EXPECT_EQ(xml, "<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>");
    EXPECT_EQ(Speech(*f), "fraction a over b,");
    EXPECT_EQ(Speech(*f, 1, 1), "fraction a over b end-fraction");

    CMlFraction* g = Make(6, -1, true);
    EXPECT_EQ(Ascii(*g), "( a )/( b )");
    EXPECT_EQ(Wolfram(*g), "( a )/( b )");
    EXPECT_EQ(WarningCount(), 0u);
}

TEST_F(FractionTest, DerivativeQuotientIsShortenedForWolframAlpha) {
    auto* f = Hang(new CMlFraction(6, -1));
    Put(f->GetNumerator(), "d", true);
    Put(f->GetDenominator(), "dx", true);
    EXPECT_EQ(Wolfram(*f), "d/dx");
}

TEST_F(FractionTest, DefaultBarCodesAndBoxes) {
    const struct {
        int32_t variant;
        int32_t bar;
        bool twoBoxes;
    } cases[] = {{6, 23, true},  {7, 23, true},  {8, 21, true},  {9, 21, true},  {10, 21, true}, {13, 32, false},
                 {14, 32, true}, {52, -1, true}, {54, 35, false}, {55, 35, true}, {60, 55, false}, {11, -1, true}};
    for (const auto& c : cases) {
        CMlFraction f(c.variant, -1);
        EXPECT_EQ(f.GetBarCode(), c.bar) << c.variant;
        EXPECT_EQ(f.GetDenominator() != nullptr, c.twoBoxes) << c.variant;
        EXPECT_EQ(f.GetChildCount(), c.twoBoxes ? 2 : 1) << c.variant;
    }
    CMlFraction stored(6, 58);
    EXPECT_EQ(stored.GetBarCode(), 58);
}

TEST_F(FractionTest, QxfBoxOrderFollowsTheVariantAndTarget) {
    EXPECT_EQ(Qxf(*Make(8)), "\\T(8){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}");
    EXPECT_EQ(Qxf(*Make(13)), "\\T(13){\\B{\\C(a)}\\V(32)}");
    // The build relation has no bar; Mac targets from 554 on read its rows the other way round.
    CMlFraction* relation = Make(52);
    EXPECT_EQ(Qxf(*relation), "\\T(52){\\B{\\C(a)}\\B{\\C(b)}}");
    EXPECT_EQ(Qxf(*relation, 1, 553), "\\T[,,,,,,,,,1](52){\\B{\\C[,,,,,,,,,1](a)}\\B{\\C[,,,,,,,,,1](b)}}");
    EXPECT_EQ(Qxf(*relation, 1, 554), "\\T[,,,,,,,,,1](52){\\B{\\C[,,,,,,,,,1](b)}\\B{\\C[,,,,,,,,,1](a)}}");
    EXPECT_EQ(Qxf(*Make(11)), "\\T(11){\\B{\\C(b)}\\B{\\C(a)}\\V(-1)}");
}

TEST_F(FractionTest, MathMLForms) {
    const struct {
        int32_t variant;
        int32_t bar;
        const char* xml;
    } cases[] = {
        {6, 25, "<math><munderover><mi>=</mi><mi>b</mi><mi>a</mi></munderover></math>"},
        {6, 58, "<math><munderover><mi>&amp;#x2261;</mi><mi>b</mi><mi>a</mi></munderover></math>"},
        {8, -1, "<math><mfrac bevelled=\"true\"><mi>a</mi><mi>b</mi></mfrac></math>"},
        {52, -1, "<math><mfrac linethickness=\"0\"><mi>a</mi><mi>b</mi></mfrac></math>"},
        {13, -1, "<math><menclose notation=\"longdiv\"><mi>a</mi></menclose></math>"},
        {60, -1, "<math><menclose notation=\"bottom\"><mrow><mi>/</mi><mi>a</mi></mrow></menclose></math>"},
        {14, -1,
         "<math><mtable columnspacing=\"0pt\" rowspacing=\"0pt\"><mtr><mtd columnalign=\"right\"><mi>a</mi></mtd></mtr>"
         "<mtr><mtd columnalign=\"right\"><menclose notation=\"longdiv\"><mi>b</mi></menclose></mtd></mtr></mtable>"
         "</math>"},
        {55, -1,
         "<math><mtable columnspacing=\"0pt\" rowspacing=\"0pt\"><mtr><mtd columnalign=\"right\"><menclose "
         "notation=\"bottom\"><mrow><mi>)</mi><mi>a</mi></mrow></menclose></mtd></mtr><mtr><mtd "
         "columnalign=\"right\"><mi>b</mi></mtd></mtr></mtable></math>"},
        {11, -1, "<math/>"},
    };
    for (const auto& c : cases) {
        CMlFraction* f = Make(c.variant, c.bar);
        const auto [xml, ok] = MathML(*f);
        EXPECT_TRUE(ok) << c.variant;
        EXPECT_EQ(xml, c.xml) << c.variant;
    }
}

TEST_F(FractionTest, LatexForms) {
    const struct {
        int32_t variant;
        uint16_t flavour;
        const char* latex;
    } cases[] = {
        {8, 0, "\\raise0.7ex\\hbox{${a}$}\\!\\!\\left/{}\\right.\\!\\!\\lower0.7ex\\hbox{${b}$}"},
        {8, 2, "{}^{a}\\!\\!\\diagup\\!\\!{}_{b}\\;"},
        {10, 0, "{a}\\slash{b}"},
        {10, 2, "{a}\\diagup{b}"},
        // The long division: the bar over a parenthesis that grows with the dividend (\left, a null delimiter
        // after the dividend whose space is taken back: TeX's \nulldelimiterspace, its width in the web's
        // renderers); with a quotient, the quotient flush right over them in one column of an array, which stands on
        // the dividend's baseline in LaTeX. The web's renderers centre every array: there the quotient stands over
        // the sign as wide as the sign (a phantom of it) and flush right in it, in the formula's style.
        {13, 0, "\\overline{\\left)\\,{a}\\right.\\kern-\\nulldelimiterspace}"},
        {13, 2, "\\overline{\\left)\\,{a}\\right.\\kern-0.12em}"},
        {14, 0, "\\begin{array}[b]{@{}r@{}}{a}\\\\\\overline{\\left)\\,{b}\\right.\\kern-\\nulldelimiterspace}\\end{array}"},
        {14, 1, "\\begin{array}[b]{@{}r@{}}{a}\\\\\\overline{\\left)\\,{b}\\right.\\kern-\\nulldelimiterspace}\\end{array}"},
        {14, 2,
         "\\overset{\\textstyle\\hphantom{\\overline{\\left)\\,{b}\\right.\\kern-0.12em}}\\mathllap{{a}}}"
         "{\\overline{\\left)\\,{b}\\right.\\kern-0.12em}}"},
        {52, 0, "{{a}\\atop{b}}"},
        // MediaWiki: TeX's \atop, as a one-column array is the matrix's form there.
        {52, 2, "{{a}\\atop{b}}"},
        // The reversed long division: the same parenthesis before the dividend over the bar, the quotient flush
        // right under them (the array stands on the dividend's baseline; on the web the quotient under the sign as
        // wide as it); the angle division the same bar under a slash that grows with the content as the parenthesis
        // does.
        {54, 0, "\\underline{\\left)\\,{a}\\right.\\kern-\\nulldelimiterspace}"},
        {54, 2, "\\underline{\\left)\\,{a}\\right.\\kern-0.12em}"},
        {55, 0, "\\begin{array}[t]{@{}r@{}}\\underline{\\left)\\,{a}\\right.\\kern-\\nulldelimiterspace}\\\\{b}\\end{array}"},
        {55, 1, "\\begin{array}[t]{@{}r@{}}\\underline{\\left)\\,{a}\\right.\\kern-\\nulldelimiterspace}\\\\{b}\\end{array}"},
        {55, 2,
         "\\underset{\\textstyle\\hphantom{\\underline{\\left)\\,{a}\\right.\\kern-0.12em}}\\mathllap{{b}}}"
         "{\\underline{\\left)\\,{a}\\right.\\kern-0.12em}}"},
        {60, 0, "\\underline{\\left/\\,{a}\\right.\\kern-\\nulldelimiterspace}"},
        {60, 2, "\\underline{\\left/\\,{a}\\right.\\kern-0.12em}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Latex(*Make(c.variant), c.flavour), c.latex) << c.variant << "/" << c.flavour;
    }
    EXPECT_EQ(ErrorCode(), 0);
}

// A long division the window centres on the line (alignment 1) is the column centred by name in LaTeX, and the
// plain column on the web, whose renderers centre it.
TEST_F(FractionTest, ACentredLongDivisionIsTheCentredColumn) {
    const struct {
        int32_t variant;
        uint16_t flavour;
        const char* latex;
    } cases[] = {
        {14, 0, "\\begin{array}[c]{@{}r@{}}{a}\\\\\\overline{\\left)\\,{b}\\right.\\kern-\\nulldelimiterspace}\\end{array}"},
        {14, 2, "\\begin{array}{r}{a}\\\\\\overline{\\left)\\,{b}\\right.\\kern-0.12em}\\end{array}"},
        {55, 0, "\\begin{array}[c]{@{}r@{}}\\underline{\\left)\\,{a}\\right.\\kern-\\nulldelimiterspace}\\\\{b}\\end{array}"},
        {55, 2, "\\begin{array}{r}\\underline{\\left)\\,{a}\\right.\\kern-0.12em}\\\\{b}\\end{array}"},
    };
    for (const auto& c : cases) {
        CMlFraction* division = Make(c.variant);
        division->SetAlign(1);
        EXPECT_EQ(Latex(*division, c.flavour), c.latex) << c.variant << "/" << c.flavour;
    }
    EXPECT_EQ(ErrorCode(), 0);
}

// A reversed long division made the form with a quotient after it was built has no quotient's box: it is written
// without a quotient, never with a stacking command that lacks its argument.
TEST_F(FractionTest, AReversedDivisionWithoutAQuotientsBoxIsWrittenWithoutAQuotient) {
    CMlFraction* division = Make(54);
    division->SetKind(55);
    for (const uint16_t flavour : {0, 1}) {
        EXPECT_EQ(Latex(*division, flavour), "\\underline{\\left)\\,{a}\\right.\\kern-\\nulldelimiterspace}") << flavour;
    }
    EXPECT_EQ(Latex(*division, 2), "\\underline{\\left)\\,{a}\\right.\\kern-0.12em}");
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(FractionTest, UnknownVariantsAreLogicErrorsInLatex) {
    ClearReports();
    EXPECT_EQ(Latex(*Make(11)), "");
    EXPECT_EQ(ErrorCode(), MlErrLogic);
    EXPECT_EQ(ErrorDetail(), "CMlFraction::GenerateLatex");
}

TEST_F(FractionTest, SmallFractionScalesToTheInheritedSize) {
    // Without AMS-LaTeX the small fraction writes its size; with it the text-style command says it all.
    EXPECT_EQ(Latex(*Make(7, -1, false, 12.0)), "\\mbox{\\scriptsize $\\frac{a}{b}$}");
    EXPECT_EQ(Latex(*Make(7, -1, false, 12.0), 0, MlLatexPackageAms), "\\tfrac{a}{b}");
    CMlFraction* small = Make(9, -1, false, 12.0);
    Latex(*small);
    EXPECT_DOUBLE_EQ(small->Style->Size, 12.0 * 0.7);
    EXPECT_EQ(small->Style->Set, 1);
    // An unset inherited size is not scaled: nothing to shrink from, so no size command.
    EXPECT_EQ(Latex(*Make(7, -1, false, -1.0)), "\\frac{a}{b}");
    CMlFraction* unset = Make(9, -1, false, -1.0);
    Latex(*unset);
    EXPECT_EQ(unset->Style->Size, -1.0);
    // An own size that differs from the inherited one is kept.
    CMlFraction* own = Make(7, -1, false, 12.0);
    own->EditStyle().Set = 1;
    own->EditStyle().StyleFlags = 1;
    own->EditStyle().Size = 20.0;
    Latex(*own);
    EXPECT_EQ(own->Style->Size, 20.0);
}

TEST_F(FractionTest, TextNotationsOfTheOtherVariants) {
    CMlFraction* slash = Make(10, -1, true);
    EXPECT_EQ(Ascii(*slash), " a // b ");
    EXPECT_EQ(Wolfram(*slash), " a / b ");
    EXPECT_EQ(Speech(*slash), "a slash b");

    CMlFraction* division = Make(13);
    EXPECT_EQ(Speech(*division), "vertical division a,");
    EXPECT_EQ(Speech(*Make(14), 1), "vertical division b with result a end vertical division");
    EXPECT_EQ(WarningCount(), 0u);

    // Two parts without a line are AsciiMath's column of the two.
    ClearReports();
    EXPECT_EQ(Ascii(*Make(52)), "{:( \"a\" ),( \"b\" ):}");
    EXPECT_EQ(Wolfram(*Make(52)), "");
    EXPECT_EQ(Warnings(), "The Equation was not converted : fraction\n");
    // AsciiMath has no division sign: the nearest form keeps the dividend and the quotient (the first part of 14,
    // the second of 55), and says so. Wolfram Alpha has none.
    const struct {
        int32_t Variant;
        const char* Ascii;
        const char* Warning;
    } divisions[] = {
        {13, "\")\"bar( \"a\" )", "long division is written with a parenthesis and a bar over the dividend"},
        {14, "\")\"overset( \"a\" )(bar( \"b\" ))", "long division is written with a parenthesis and a bar over the dividend"},
        {54, "\")\"ul( \"a\" )", "long division is written with a parenthesis and a line under the dividend"},
        {55, "\")\"underset( \"b\" )(ul( \"a\" ))", "long division is written with a parenthesis and a line under the dividend"},
        {60, "ul(// \"a\" )", "angle division is written with a slash over a line"},
    };
    for (const auto& d : divisions) {
        ClearReports();
        CMlFraction* f = Make(d.Variant);
        EXPECT_EQ(Ascii(*f), d.Ascii);
        EXPECT_EQ(Wolfram(*f), "");
        EXPECT_EQ(Warnings(), "For better output : " + std::string(d.Warning) +
                                  "\nThe Equation was not converted : fraction\n")
            << d.Variant;
    }
    // AsciiMath places nothing by the line: a division the window centres stands on the baseline, and a second
    // note says so.
    for (const int32_t variant : {14, 55}) {
        ClearReports();
        CMlFraction* f = Make(variant);
        f->SetAlign(1);
        const std::string plain = Ascii(*Make(variant));
        ClearReports();
        EXPECT_EQ(Ascii(*f), plain);
        EXPECT_NE(Warnings().find("For better output : long division centred on the line is written on the "
                                  "baseline\n"),
                  std::string::npos)
            << variant;
    }
    for (int32_t variant : {52, 54, 55, 60}) {
        ClearReports();
        EXPECT_EQ(Speech(*Make(variant)), "");
        EXPECT_EQ(WarningCount(), 1u) << variant;
    }
}

TEST_F(FractionTest, SmallFormsPutBothRowsOneScriptLevelDeeper) {
    for (int32_t variant : {6, 7}) {
        CMlFraction* f = Make(variant);
        auto* first = static_cast<CMlBase*>(f->GetNumerator()->GetChild(0));
        first->EditStyle().Set = 1;
        int32_t level = 1;
        double script = 8.0, scriptScript = 6.0;
        f->ApplyScriptSize(level, script, "pt", scriptScript, "pt");
        EXPECT_EQ(level, 1);
        // At level 1 nothing changes; one level down a set record without a size takes the script size.
        EXPECT_EQ(first->Style->Size, variant == 7 ? 8.0 : -1.0) << variant;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
