#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_largeop.h"
#include "tmpl1_fixture.h"

namespace QX_TEST_FILE {
namespace {

class SumTest : public TemplateElementTest {
protected:
    CMlSum* Make(int32_t number, int32_t id = 450, const char* lower = "i=1", const char* upper = "n",
                 bool italic = false) {
        auto* s = Hang(new CMlSum(number, id));
        Put(s->GetOperand(), "x", italic);
        Put(s->GetLowerLimit(), lower, italic);
        Put(s->GetUpperLimit(), upper, italic);
        return s;
    }
};

TEST_F(SumTest, LatexOfEveryLimitPlacement) {
    const struct {
        int32_t number;
        uint16_t flavour;
        const char* latex;
    } cases[] = {
        {35, 0, "\\sum{x}"},
        {36, 0, "\\sum\\nolimits_{i=1}{x}"},
        {37, 2, "\\sum\\nolimits_{i=1}^{n}{x}"},
        {38, 1, "\\sum\\limits_{i=1}{x}"},
        {38, 2, "\\underset{i=1}{\\sum}{x}"},
        {39, 0, "\\sum\\limits_{i=1}^{n}{x}"},
        {39, 2, "\\underset{i=1}{\\overset{n}{\\sum}}{x}"},
        {40, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Latex(*Make(c.number), c.flavour), c.latex) << c.number << "/" << c.flavour;
    }
    EXPECT_EQ(Latex(*Make(35, 88)), "\\bigoplus{x}");
    EXPECT_EQ(Latex(*Make(35, 100000)), "{x}");
}

TEST_F(SumTest, QxfByTarget) {
    CMlSum* sum = Make(37);
    const std::string boxes = "\\B{\\C(x)}\\B{\\C(i=1)}\\B{\\C(n)}";
    EXPECT_EQ(Qxf(*sum), "\\T(37){" + boxes + "\\L(450,1)}");
    EXPECT_EQ(Qxf(*sum, 1, 570).rfind("\\T(37,0){", 0), 0u);
    const std::string old = Qxf(*sum, 1, 569);
    EXPECT_EQ(old.rfind("\\T[,,,,,,,,,1](37){", 0), 0u) << old;
    EXPECT_NE(old.find("\\L[,,,,,,,,,1](450,1)}"), std::string::npos) << old;
    EXPECT_EQ(Qxf(*Make(35)), "\\T(35){\\B{\\C(x)}\\L(450,1)}");
    EXPECT_EQ(Qxf(*Make(36)), "\\T(36){\\B{\\C(x)}\\B{\\C(i=1)}\\L(450,1)}");
}

TEST_F(SumTest, MathML) {
    const auto [presentation, ok] = MathML(*Make(39));
    EXPECT_TRUE(ok);
    EXPECT_EQ(presentation.rfind("<math><mrow><munderover><mo>", 0), 0u) << presentation;
    EXPECT_NE(presentation.find("</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover><mi>x</mi></mrow></math>"),
              std::string::npos)
        << presentation;

    MlMathMLOptions content;
    content.ContentMarkup = 1;
    const auto [applied, contentOk] = MathML(*Make(37), content);
    EXPECT_TRUE(contentOk);
    EXPECT_EQ(applied.rfind("<math><apply><sum/><lowlimit>", 0), 0u) << applied;
    const size_t up = applied.find("<uplimit>");
    EXPECT_NE(up, std::string::npos);
    EXPECT_LT(applied.find("</lowlimit>"), up);
    EXPECT_LT(up, applied.rfind("x"));
    // Operators without a content form fall back to presentation markup; the others become products.
    EXPECT_EQ(MathML(*Make(35, 145), content).first.rfind("<math><mrow><mo>", 0), 0u);
    EXPECT_EQ(MathML(*Make(35, 88), content).first.rfind("<math><apply><product/>", 0), 0u);
}

TEST_F(SumTest, OperatorWithoutEntityFailsPresentationMarkup) {
    const auto [xml, ok] = MathML(*Make(35, 100000));
    EXPECT_FALSE(ok);
    EXPECT_EQ(xml, "<math/>");
    EXPECT_EQ(ErrorCode(), MlErrIllegalQxf);
    EXPECT_EQ(ErrorDetail(), "CMlSum::GenerateMathML");
}

TEST_F(SumTest, TextNotations) {
    auto* open = Hang(new CMlSum(36, 450));
    Put(open->GetOperand(), "x");
    Put(open->GetLowerLimit(), "i=0");
    // Boxes of unstyled characters write their text bare in Wolfram Alpha input.
    EXPECT_EQ(Wolfram(*open), "sum  x  from i=0 to \\[Infinity]");
    EXPECT_EQ(Speech(*Make(39)), "sum under i = 1 over n,x");
    EXPECT_EQ(Speech(*Make(36), 1, 1), "sum sub i = 1 end-sub x");
    EXPECT_EQ(Speech(*Make(35)), "sum x");
    CMlSum* italic = Make(37, 389, "i", "n+1", true);
    EXPECT_EQ(Ascii(*italic), "prod_( i )^( n+1 ) x ");
    EXPECT_EQ(Wolfram(*italic), "prod  x  from i to ( n+1 )");
    EXPECT_EQ(WarningCount(), 0u);

    // An operator without a word is named in a warning; its operand and limits are written all the same. AsciiMath
    // writes the operator's character, or AsciiMath's own word for it.
    EXPECT_EQ(Ascii(*Make(35, 88)), "o+ \"x\" ");
    EXPECT_EQ(Wolfram(*Make(35, 88)), " x ");
    EXPECT_EQ(Speech(*Make(35, 88)), "x");
    EXPECT_EQ(Warnings(), "The Equation was not converted : big circled plus\nThe Equation was not converted : big "
                          "circled plus\n");
    ClearReports();
    EXPECT_EQ(Ascii(*Make(35, 145)), "\xE2\x88\x90 \"x\" ");
    EXPECT_EQ(Wolfram(*Make(35, 145)), " x ");
    EXPECT_EQ(Speech(*Make(35, 145)), "coproduct x");
    EXPECT_EQ(Warnings(), "The Equation was not converted : co-product\n");
    ClearReports();
    EXPECT_EQ(Ascii(*Make(37, 95)), "vvv_( i=1 )^( \"n\" ) \"x\" ");
    EXPECT_EQ(Wolfram(*Make(37, 95)), " x  from i=1 to ( n )");
    EXPECT_EQ(Speech(*Make(39, 95)), "under i = 1 over n,x");
    EXPECT_EQ(WarningCount(), 2u);
}

TEST_F(SumTest, LimitsAreOneLevelDeeper) {
    CMlSum* s = Make(39);
    auto* operand = s->GetOperand()->GetChild(0);
    auto* limit = s->GetLowerLimit()->GetChild(0);
    operand->EditStyle().Set = limit->EditStyle().Set = 1;
    int32_t level = 1;
    double script = 7.0, scriptScript = 5.0;
    s->ApplyScriptSize(level, script, "pt", scriptScript, "pt");
    EXPECT_EQ(level, 1);
    EXPECT_EQ(operand->Style->Size, -1.0);
    EXPECT_EQ(limit->Style->Size, 7.0);
}

class IntegralTest : public TemplateElementTest {
protected:
    CMlIntegral* Make(int32_t variant, uint8_t fixed, int32_t kind, int32_t count, bool italic = false,
                      double parentSize = -1.0) {
        auto* i = Hang(new CMlIntegral(variant, fixed, kind, count), parentSize);
        Put(i->GetIntegrand(), "f", italic);
        Put(i->GetLowerLimit(), "a", italic);
        Put(i->GetUpperLimit(), "b", italic);
        return i;
    }
    static const char* const kNot;
};

const char* const IntegralTest::kNot = "The Equation was not converted : ";

TEST_F(IntegralTest, QxfWritesTheLimitsTheVariantUses) {
    EXPECT_EQ(Qxf(*Make(32, 1, 0, 1)), "\\T(32){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,1)}");
    EXPECT_EQ(Qxf(*Make(30, 1, 0, 2)), "\\T(30){\\B{\\C(f)}\\I(0,2)}");
    EXPECT_EQ(Qxf(*Make(33, 0, 43, 1)), "\\T(33){\\B{\\C(f)}\\B{\\C(a)}\\V(43,1)}");
}

TEST_F(IntegralTest, MathMLSigns) {
    const struct {
        uint8_t fixed;
        int32_t kind, count;
        const char* reference;
    } cases[] = {
        {1, 0, 1, "#x222b"}, {1, 0, 2, "#x222c"}, {1, 0, 3, "#x222d"}, {1, 1, 1, "#x222e"},
        {1, 1, 3, "#x2230"}, {1, 2, 7, "#x2232"}, {1, 3, 1, "#x2233"}, {0, 43, 1, "#x2232"},
        {0, 44, 1, "#x2233"}, {1, 0, 4, "#x222b"}, {1, 1, 0, "#x222e"},
        // The stretchy integral and contour integral take the fixed sign of their count.
        {0, 1, 1, "#x222b"}, {0, 1, 2, "#x222c"}, {0, 1, 3, "#x222d"}, {0, 2, 1, "#x222e"}, {0, 2, 2, "#x222f"},
        {0, 2, 3, "#x2230"},
    };
    for (const auto& c : cases) {
        const auto [xml, ok] = MathML(*Make(34, c.fixed, c.kind, c.count));
        EXPECT_TRUE(ok);
        std::string lower = xml;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_NE(lower.find(c.reference), std::string::npos) << xml;
        // A stretchy sign says it stretches; a fixed one does not.
        const char* opening = c.fixed == 1 ? "<math><mrow><munderover><mo>"
                                           : "<math><mrow><munderover><mo stretchy=\"true\">";
        EXPECT_EQ(xml.rfind(opening, 0), 0u) << xml;
        EXPECT_NE(xml.find("</mo><mi>a</mi><mi>b</mi></munderover><mi>f</mi></mrow></math>"), std::string::npos)
            << xml;
    }
    EXPECT_NE(MathML(*Make(31, 1, 0, 1)).first.find("<msub><mo>"), std::string::npos);
    EXPECT_NE(MathML(*Make(30, 1, 0, 1)).first.find("<mrow><mo>"), std::string::npos);
}

TEST_F(IntegralTest, SignsWithoutAFormAreErrors) {
    const auto [xml, ok] = MathML(*Make(32, 1, 5, 1));
    EXPECT_FALSE(ok);
    EXPECT_EQ(xml, "<math/>");
    EXPECT_EQ(ErrorCode(), MlErrIllegalMathML);
    EXPECT_EQ(ErrorDetail(), "CMlIntegral::GenerateMathML");
    CMlIntegral* bad = Make(32, 0, 12, 1);
    for (auto* generate : {+[](CMlBase& e) { return Latex(e); }, +[](CMlBase& e) { return Ascii(e); },
                           +[](CMlBase& e) { return Wolfram(e); }, +[](CMlBase& e) { return Speech(e); }}) {
        ClearReports();
        EXPECT_EQ(generate(*bad), "");
        EXPECT_EQ(ErrorCode(), MlErrLogic);
        EXPECT_EQ(ErrorDetail(), "CMlIntegral::GenerateLatex");
    }
}

// A sign built of joined signs is one operator (\mathop), with or without limits.
TEST_F(IntegralTest, LatexSignsByPackage) {
    const std::string noteDouble = "double integral  Please use AMS-Latex,mathabx,txfonts,pxfonts,wasysym,MnSymbol.";
    const struct {
        uint8_t fixed;
        int32_t kind, count;
        uint16_t flavour;
        uint32_t packages;
        const char* sign;
        std::string warning;
    } cases[] = {
        {1, 0, 1, 0, 0, "\\int", ""},
        {1, 0, 2, 0, 0, "\\mathop{\\int\\!\\!\\!\\int}", "For better output : " + noteDouble + "\n"},
        {1, 0, 2, 0, MlLatexPackageAms, "\\iint", ""},
        {1, 0, 3, 0, MlLatexPackageWasysym, "\\iiint", ""},
        {1, 1, 1, 0, 0, "\\oint", ""},
        {1, 1, 2, 2, 0, "\\mathop{\\int\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\;\\;\\bigcirc}", ""},
        {1, 1, 2, 0, MlLatexPackageMathdesign, "\\oiint", ""},
        {1, 1, 2, 0, 0, "\\mathop{\\int\\!\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\circ\\,}",
         "For better output : double contour integral  Please use mathabx,txfonts,pxfonts,wasysym,MnSymbol,"
         "mathdesign.\n"},
        {1, 1, 3, 0, MlLatexPackagePxfonts, "\\oiiint", ""},
        {1, 1, 3, 0, 0, "\\mathop{\\int\\!\\!\\!\\!\\!\\!\\!\\;\\int\\!\\!\\!\\!\\!\\!\\!\\;\\int\\!\\!\\!\\!\\circ\\,}",
         "For better output : triple contour integral  Please use txfonts,pxfonts,mathdesign.\n"},
        {1, 2, 1, 2, 0, "\\mathop{\\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowright}", ""},
        {1, 2, 1, 0, MlLatexPackageMnSymbol, "\\lcircleleftint", ""},
        {0, 43, 1, 0, MlLatexPackageTxfonts, "\\ointclockwise", ""},
        {0, 44, 1, 0, MlLatexPackageMnSymbol, "\\rcirclerightint", ""},
        {1, 3, 1, 0, MlLatexPackageMathdesign, "\\ointctrclockwise", ""},
        {1, 0, 4, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        ClearReports();
        EXPECT_EQ(Latex(*Make(30, c.fixed, c.kind, c.count), c.flavour, c.packages), c.sign + std::string("{f}"))
            << c.sign;
        EXPECT_EQ(Warnings(), c.warning) << c.sign;
    }
    ClearReports();
    EXPECT_EQ(Latex(*Make(30, 1, 0, 2), 0, 0, 1),
              "\\mathop{\\int\\!\\!\\!\\int}{f}%For better output:" + noteDouble + "\n");
}

TEST_F(IntegralTest, ArrowContourWithoutPackageIsNotConverted) {
    const std::string detail =
        "right arrow integral is written \\oint  Please use txfonts,pxfonts,MnSymbol,mathdesign.";
    // The contour integral stands for the sign, with its limits and integrand; the warning says what the sign
    // became, not that the integral was lost.
    EXPECT_EQ(Latex(*Make(32, 1, 2, 1)), "\\oint_{a}^{b}{f}");
    EXPECT_EQ(Warnings(), "For better output : " + detail + "\n");
    ClearReports();
    EXPECT_EQ(Latex(*Make(32, 0, 44, 1), 0, 0, 1),
              "%For better output:left arrow integral is written \\oint  Please use txfonts,pxfonts,MnSymbol,"
              "mathdesign.\n\\oint_{a}^{b}{f}");
}

TEST_F(IntegralTest, CircleOfJoinedContoursIsSizedFromTheText) {
    // 1.6 times the 12 points around it, and 1.6 times the base size when no ancestor sets one.
    const std::string sized = Latex(*Make(30, 1, 1, 2, false, 12.0), 0, MlLatexPackageAms);
    EXPECT_EQ(sized.rfind("\\mathop{\\int\\!\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\!\\!\\mbox{\\Large\\lower0.3ex\\hbox{$\\circ$}}"
                          "\\,}{f}",
                          0),
              0u)
        << sized;
    CMlIntegral* unset = Make(30, 1, 1, 3, false, -1.0);
    const std::string fromBase = Latex(*unset, 0, MlLatexPackageAms);
    EXPECT_NE(fromBase.find("\\mbox{\\Large\\lower0.3ex"), std::string::npos) << fromBase;
    EXPECT_EQ(unset->Style->Size, -1.0);
    EXPECT_EQ(unset->Style->Set, 0);
}

TEST_F(IntegralTest, LatexBodiesByVariant) {
    const struct {
        int32_t variant;
        uint16_t flavour;
        const char* latex;
    } cases[] = {
        {31, 0, "\\int_{a}{f}"},
        {32, 0, "\\int_{a}^{b}{f}"},
        {33, 1, "\\int\\limits_{a}{f}"},
        {33, 2, "\\underset{a}{\\int}{f}"},
        {34, 0, "\\int\\limits_{a}^{b}{f}"},
        {34, 2, "\\underset{a}{\\overset{b}{\\int}}{f}"},
        {35, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Latex(*Make(c.variant, 1, 0, 1), c.flavour), c.latex) << c.variant;
    }
}

TEST_F(IntegralTest, StretchySignsWriteAsTheFixedSignOfTheirForm) {
    for (int32_t variant = 30; variant <= 34; ++variant) {
        for (int32_t count = 1; count <= 3; ++count) {
            for (const auto& [stretchy, fixed] : {std::pair{1, 0}, std::pair{2, 1}}) {
                SCOPED_TRACE(std::to_string(variant) + " " + std::to_string(stretchy) + "/" + std::to_string(count));
                CMlIntegral* s = Make(variant, 0, stretchy, count, true);
                CMlIntegral* f = Make(variant, 1, fixed, count, true);
                for (uint16_t flavour : {0, 1, 2}) {
                    ClearReports();
                    EXPECT_EQ(Latex(*s, flavour), Latex(*f, flavour));
                    EXPECT_EQ(ErrorCode(), 0);
                }
                EXPECT_EQ(Ascii(*s), Ascii(*f));
                EXPECT_EQ(Wolfram(*s), Wolfram(*f));
                EXPECT_EQ(Speech(*s), Speech(*f));
                EXPECT_EQ(ErrorCode(), 0);
            }
        }
    }
}

TEST_F(IntegralTest, TextNotations) {
    CMlIntegral* definite = Make(32, 1, 0, 1, true);
    EXPECT_EQ(Ascii(*definite), "int_( a )^( b ) f ");
    EXPECT_EQ(Wolfram(*definite), "int  f  from a to b");
    EXPECT_EQ(Speech(*definite), "integral sub a super b,f");
    EXPECT_EQ(Speech(*Make(33, 1, 0, 2, true), 1, 1), "double-integral under a end-under f");
    EXPECT_EQ(Wolfram(*Make(31, 1, 0, 2, true)), "int int  f  from a to \\[Infinity]");
    EXPECT_EQ(Wolfram(*Make(30, 1, 2, 1, true)), "\\[ClockwiseContourIntegral] f ");
    EXPECT_EQ(Ascii(*Make(30, 1, 1, 1, true)), "oint f ");
    EXPECT_EQ(Speech(*Make(30, 1, 0, 1, true)), "integral f");
    EXPECT_EQ(WarningCount(), 0u);

    const struct {
        uint8_t fixed;
        int32_t kind, count;
        const char* ascii;
        const char* wolfram;
        const char* speech;
        // The nearest sign each notation has, with the integrand: the integrals joined, a contour sign alone.
        // AsciiMath writes the sign's character where it has no word for it.
        const char* asciiText;
        const char* wolframText;
        const char* speechText;
    } cases[] = {
        {1, 0, 3, nullptr, "integral", nullptr, "\xE2\x88\xAD f ", "int int int f ", "triple integral f"},
        {1, 0, 2, nullptr, nullptr, nullptr, "\xE2\x88\xAC f ", "int int f ", "double integral f"},
        // Speech names every contour sign: over a curve, a closed surface, a closed volume, and the way round.
        {1, 1, 3, nullptr, "contour integral", nullptr, "\xE2\x88\xB0 f ", "\\[ContourIntegral] f ",
         "volume integral f"},
        {1, 1, 2, nullptr, nullptr, nullptr, "\xE2\x88\xAF f ", "\\[DoubleContourIntegral] f ", "surface integral f"},
        {1, 1, 1, nullptr, nullptr, nullptr, "oint f ", "\\[ContourIntegral] f ", "contour integral f"},
        {1, 2, 1, nullptr, nullptr, nullptr, "\xE2\x88\xB2 f ", "\\[ClockwiseContourIntegral] f ",
         "clockwise contour integral f"},
        {1, 3, 1, nullptr, nullptr, nullptr, "\xE2\x88\xB3 f ", "\\[CounterClockwiseContourIntegral] f ",
         "anticlockwise contour integral f"},
        {0, 43, 1, nullptr, "right arrow integral", nullptr, "\xE2\x88\xB2 f ", "\\[ClockwiseContourIntegral] f ",
         "clockwise contour integral f"},
        {0, 44, 1, nullptr, "left arrow integral", nullptr, "\xE2\x88\xB3 f ",
         "\\[CounterClockwiseContourIntegral] f ", "anticlockwise contour integral f"},
    };
    for (const auto& c : cases) {
        CMlIntegral* sign = Make(30, c.fixed, c.kind, c.count, true);
        auto check = [&](const char* detail, const char* expected, std::string (*generate)(CMlBase&)) {
            ClearReports();
            const std::string text = generate(*sign);
            EXPECT_EQ(Warnings(), detail == nullptr ? "" : kNot + std::string(detail) + "\n")
                << c.kind << "/" << c.count;
            EXPECT_EQ(text, expected) << c.kind << "/" << c.count;
        };
        check(c.ascii, c.asciiText, [](CMlBase& e) { return Ascii(e); });
        check(c.wolfram, c.wolframText, [](CMlBase& e) { return Wolfram(e); });
        check(c.speech, c.speechText, [](CMlBase& e) { return Speech(e); });
    }
}

TEST_F(IntegralTest, LimitsAreOneLevelDeeper) {
    CMlIntegral* i = Make(34, 1, 0, 1);
    auto* integrand = i->GetIntegrand()->GetChild(0);
    auto* upper = i->GetUpperLimit()->GetChild(0);
    integrand->EditStyle().Set = upper->EditStyle().Set = 1;
    int32_t level = 1;
    double script = 7.0, scriptScript = 5.0;
    i->ApplyScriptSize(level, script, "pt", scriptScript, "pt");
    EXPECT_EQ(level, 1);
    EXPECT_EQ(integrand->Style->Size, -1.0);
    EXPECT_EQ(upper->Style->Size, 7.0);
}

}  // namespace
}  // namespace QX_TEST_FILE
