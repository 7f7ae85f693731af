#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_root.h"
#include "convert/tree/ml_script.h"
#include "tmpl1_fixture.h"

namespace QX_TEST_FILE {
namespace {

class RootTest : public TemplateElementTest {
protected:
    CMlRoot* Make(int32_t number, const char* index = "3", bool italic = false) {
        auto* r = Hang(new CMlRoot(number));
        Put(r->GetRadicand(), "x", italic);
        if (index[0] != '\0') {
            Put(r->GetIndex(), index);
        }
        return r;
    }
};

TEST_F(RootTest, RootWithIndexInEveryNotation) {
    CMlRoot* root = Make(12);
    EXPECT_EQ(root->GetKind(), MlKindOther);
    const auto [xml, ok] = MathML(*root);
    EXPECT_TRUE(ok);
    EXPECT_EQ(xml, "<math><mroot><mi>x</mi><mn>3</mn></mroot></math>");
    EXPECT_EQ(Latex(*root), "\\sqrt[3]{x}");
    EXPECT_EQ(Qxf(*root), "\\T(12, 0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}");
    EXPECT_EQ(Speech(*root), "cuberoot x,");
    EXPECT_EQ(Speech(*root, 1), "cuberoot x end root");
    CMlRoot* italic = Make(12, "3", true);
    EXPECT_EQ(Ascii(*italic), "root(3)( x )");
    EXPECT_EQ(Wolfram(*italic), "( x )^1/3");
    EXPECT_EQ(Latex(*Make(12, "")), "\\sqrt[]{x}");
}

TEST_F(RootTest, SpokenIndexes) {
    EXPECT_EQ(Speech(*Make(12, "4")), "quadroot x,");
    EXPECT_EQ(Speech(*Make(12, "5")), "root index 5 root x,");
    EXPECT_EQ(Speech(*Make(62, "5"), 0, 1), "root-index 5 root x,");
    EXPECT_EQ(Speech(*Make(11), 1, 1), "squareroot x end-squareroot");
    EXPECT_EQ(Speech(*Make(13)), "");
}

TEST_F(RootTest, RightToLeftFormsDifferOnlyInMathMLAndQxf) {
    CMlRoot* rtl = Make(61);
    CMlRoot* plain = Make(11);
    EXPECT_EQ(MathML(*rtl).first, "<math><mrow dir=\"rtl\"><msqrt><mi>x</mi></msqrt></mrow></math>");
    EXPECT_EQ(MathML(*plain).first, "<math><msqrt><mi>x</mi></msqrt></math>");
    EXPECT_EQ(Qxf(*rtl), "\\T(61, 0){\\B{\\C(x)}\\V(62)}");
    EXPECT_EQ(Qxf(*plain), "\\T(11, 0){\\B{\\C(x)}\\V(0)}");
    EXPECT_EQ(Latex(*rtl), Latex(*plain));
    EXPECT_EQ(Latex(*rtl), "\\sqrt{x}");
    EXPECT_EQ(Ascii(*rtl), Ascii(*plain));
    EXPECT_EQ(Wolfram(*rtl), Wolfram(*plain));
    EXPECT_EQ(Speech(*rtl), Speech(*plain));
    EXPECT_EQ(MathML(*Make(62)).first,
              "<math><mrow dir=\"rtl\"><mroot><mi>x</mi><mn>3</mn></mroot></mrow></math>");
}

TEST_F(RootTest, ContentMarkupAndUnknownNumbers) {
    MlMathMLOptions content;
    content.ContentMarkup = 1;
    const auto [xml, ok] = MathML(*Make(12), content);
    EXPECT_TRUE(ok);
    EXPECT_EQ(xml.rfind("<math><apply><root/><degree>", 0), 0u) << xml;
    const auto [none, noneOk] = MathML(*Make(13));
    EXPECT_TRUE(noneOk);
    EXPECT_EQ(none, "<math/>");
    EXPECT_EQ(Latex(*Make(13)), "");
}

class ScriptTest : public TemplateElementTest {
protected:
    CMlScript* Make(int32_t number, const char* base = "B", bool italic = false) {
        auto* s = Hang(new CMlScript(number), 12.0);
        Put(s->GetBase(), base, italic);
        Put(s->GetLower(), "L", italic);
        Put(s->GetUpper(), "U", italic);
        return s;
    }
};

TEST_F(ScriptTest, MathMLEnlargesTheBaseOfTheOperatorForms) {
    const struct {
        int32_t number;
        const char* xml;
    } cases[] = {
        {21, "<math><munderover><mi>B</mi><mi>L</mi><mi>U</mi></munderover></math>"},
        {22, "<math><munder><mi>B</mi><mi>L</mi></munder></math>"},
        {23, "<math><mover><mi>B</mi><mi>U</mi></mover></math>"},
        {24, "<math><msubsup><mstyle displaystyle=\"true\" mathsize=\"140%\"><mi>B</mi></mstyle><mi>L</mi><mi>U</mi>"
             "</msubsup></math>"},
        {26, "<math><msup><mstyle displaystyle=\"true\" mathsize=\"145%\"><mi>B</mi></mstyle><mi>U</mi></msup></math>"},
        {28, "<math><munder><mstyle displaystyle=\"true\" mathsize=\"140%\"><mi>B</mi></mstyle><mi>L</mi></munder>"
             "</math>"},
        {30, "<math/>"},
    };
    for (const auto& c : cases) {
        const auto [xml, ok] = MathML(*Make(c.number));
        EXPECT_TRUE(ok);
        EXPECT_EQ(xml, c.xml) << c.number;
    }
}

TEST_F(ScriptTest, LatexByFlavour) {
    const struct {
        int32_t number;
        uint16_t flavour;
        const char* latex;
    } cases[] = {
        {21, 0, "\\mathop{B}\\limits_{L}^{U}"},
        {21, 2, "\\underset{L}{\\overset{U}{B}}"},
        {22, 2, "\\underset{L}{B}"},
        {23, 1, "\\mathop{B}\\limits^{U}"},
        {23, 2, "\\overset{U}{B}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Latex(*Make(c.number), c.flavour), c.latex) << c.number;
    }
    // The enlarged forms write their base at 1.4 times the inherited 12 points, the same on every call.
    CMlScript* sub = Make(25);
    const std::string first = Latex(*sub, 2);
    EXPECT_EQ(first, "\\mathop{{\\Large B}}\\nolimits_{L}");
    EXPECT_DOUBLE_EQ(sub->GetBase()->Style->Size, 12.0 * 1.4);
    CMlScript* limits = Make(27);
    const std::string once = Latex(*limits);
    EXPECT_EQ(once, "\\mathop{\\mbox{\\Large $B$}}\\limits_{L}^{U}");
    EXPECT_EQ(Latex(*limits), once);
}

TEST_F(ScriptTest, TextNotations) {
    CMlScript* over = Make(21, "B", true);
    // Written in full: no warning.
    EXPECT_EQ(Ascii(*over), "underset( L )(overset( U )( B ))");
    EXPECT_EQ(Warnings(), "");
    EXPECT_EQ(Wolfram(*over), "UnderOverScript[B,L,U]");
    EXPECT_EQ(Speech(*over), "underoverscript capital b under capital l over capital u,");
    CMlScript* both = Make(24, "B", true);
    EXPECT_EQ(Ascii(*both), " B _( L )^( U )");
    EXPECT_EQ(Speech(*both, 1), "subsuperscript capital b sub capital l super capital u end subsuperscript");
    EXPECT_EQ(Qxf(*Make(22)), "\\T(22){\\B{\\C(B)}\\B{\\C(L)}}");
    EXPECT_EQ(Qxf(*Make(26)), "\\T(26){\\B{\\C(B)}\\B{\\C(U)}}");
    auto* empty = Hang(new CMlScript(25));
    Put(empty->GetBase(), "B", true);
    // An empty script is an empty argument, never a "_" with nothing after it.
    EXPECT_EQ(Ascii(*empty), " B _()");
    EXPECT_EQ(Wolfram(*empty), " B _");
}

TEST_F(ScriptTest, LimitBaseTurnsTheRowIntoALimit) {
    std::string range = "unchanged";
    EXPECT_FALSE(Make(21, "lim", true)->IsLimBase(MlAsciiMathOptions{}, range));
    EXPECT_FALSE(Make(22, "sin", true)->IsLimBase(MlAsciiMathOptions{}, range));
    EXPECT_EQ(range, "unchanged");

    auto* row = Hang(new CMlBox());
    auto* limit = new CMlScript(22);
    Put(limit->GetBase(), "lim", true);
    Put(limit->GetLower(), "n", true);
    row->AddChild(limit);
    Put(row, "a", true);
    EXPECT_TRUE(limit->IsLimBase(MlAsciiMathOptions{}, range));
    EXPECT_EQ(range, " n ");
    EXPECT_EQ(Wolfram(*row), "limit  a  as  n ");
}

class MultiScriptTest : public TemplateElementTest {
protected:
    CMlMultiScript* Square(const char* power = "2") {
        CMlMultiScript* m = CMlMultiScript::Create(0, 1);
        Hang(m);
        Put(m->GetBase(), "x", true);
        m->SetPostScriptKind(0, 17);
        Put(m->GetPostSuperscript(0), power);
        return m;
    }
};

TEST_F(MultiScriptTest, SuperscriptInEveryNotation) {
    CMlMultiScript* m = Square();
    EXPECT_EQ(m->GetKind(), MlKindMultiScript);
    const auto [xml, ok] = MathML(*m);
    EXPECT_TRUE(ok);
    EXPECT_EQ(xml, "<math><msup><mi mathvariant=\"italic\">x</mi><mn>2</mn></msup></math>");
    EXPECT_EQ(Latex(*m), "{x}^{2}");
    EXPECT_EQ(Ascii(*m), " x ^2");
    EXPECT_EQ(Wolfram(*m), " x ^2");
    EXPECT_EQ(Speech(*m), "x squared ");
    EXPECT_EQ(Speech(*Square("3")), "x cubed");
    EXPECT_EQ(Speech(*Square("5")), "x to the power of 5,");
    EXPECT_EQ(Qxf(*Square()), "\\C[,,,,,,,4,0,](x)\\T(17){\\B{\\C(2)}}");
}

TEST_F(MultiScriptTest, ScriptsOnBothSides) {
    CMlMultiScript* m = Hang(CMlMultiScript::Create(1, 1));
    Put(m->GetBase(), "x");
    m->SetPreScriptKind(0, 19);
    Put(m->GetPreSubscript(0), "i");
    m->SetPostScriptKind(0, 17);
    Put(m->GetPostSuperscript(0), "2");
    EXPECT_EQ(MathML(*m).first,
              "<math><mmultiscripts><mi>x</mi><none/><mn>2</mn><mprescripts/><mi>i</mi><none/></mmultiscripts></math>");
    EXPECT_EQ(Qxf(*m), "\\T(19){\\B{\\C(i)}}\\C(x)\\T(17){\\B{\\C(2)}}");
    EXPECT_EQ(Latex(*m), "{}_{i}{x}^{2}");
    EXPECT_EQ(Wolfram(*m), "");
    EXPECT_EQ(Speech(*m), "");
    EXPECT_EQ(Warnings(), "The Equation was not converted : mid\nThe Equation was not converted : script\n");
}

TEST_F(MultiScriptTest, SeveralPostPositions) {
    CMlMultiScript* m = Hang(CMlMultiScript::Create(0, 2));
    Put(m->GetBase(), "T");
    m->SetPostScriptKind(0, 16);
    Put(m->GetPostSubscript(0), "a");
    m->SetPostScriptKind(1, 15);
    Put(m->GetPostSubscript(1), "b");
    Put(m->GetPostSuperscript(1), "c");
    EXPECT_EQ(Latex(*m), "{T}_{a}{}_{b}^{c}");
    EXPECT_EQ(MathML(*m).first,
              "<math><mmultiscripts><mi>T</mi><mi>a</mi><none/><mi>b</mi><mi>c</mi></mmultiscripts></math>");
}

TEST_F(MultiScriptTest, ConstructionOrderAndRefusedCounts) {
    CMlMultiScript* m = Hang(CMlMultiScript::Create(2, 3));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetChildCount(), 11);
    std::vector<CMlBase*> expected = {m->GetBase()};
    for (int32_t i = 0; i < 2; ++i) {
        expected.push_back(m->GetPreSubscript(i));
        expected.push_back(m->GetPreSuperscript(i));
    }
    for (int32_t j = 0; j < 3; ++j) {
        expected.push_back(m->GetPostSubscript(j));
        expected.push_back(m->GetPostSuperscript(j));
        EXPECT_EQ(m->GetPostScriptKind(j), 0);
    }
    for (int32_t k = 0; k < 11; ++k) {
        EXPECT_EQ(m->GetChild(k), expected[k]) << k;
        EXPECT_EQ(m->GetChild(k)->GetKind(), MlKindBox);
    }
    // Indexes outside a side give nothing and change nothing.
    EXPECT_EQ(m->GetPreSubscript(2), nullptr);
    EXPECT_EQ(m->GetPostSuperscript(-1), nullptr);
    EXPECT_EQ(m->GetPostSubscript(3), nullptr);
    m->SetPreScriptKind(2, 18);
    m->SetPostScriptKind(-1, 15);
    EXPECT_EQ(m->GetPreScriptKind(0), 0);
    EXPECT_EQ(m->GetPreScriptKind(1), 0);

    std::unique_ptr<CMlMultiScript> empty(CMlMultiScript::Create(0, 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetChildCount(), 1);
    std::unique_ptr<CMlMultiScript> largest(CMlMultiScript::Create(CMlMultiScript::kMaxPositions, 0));
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->GetChildCount(), 1 + 2 * CMlMultiScript::kMaxPositions);
    for (const auto& counts : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{1001, 0}, std::pair{0, 1001},
                               std::pair{INT32_MIN, INT32_MAX}}) {
        EXPECT_EQ(CMlMultiScript::Create(counts.first, counts.second), nullptr)
            << counts.first << "," << counts.second;
    }
}

TEST_F(MultiScriptTest, SubscriptedLogarithm) {
    auto* row = Hang(new CMlBox());
    CMlMultiScript* log = CMlMultiScript::Create(0, 1);
    row->AddChild(log);
    Put(log->GetBase(), "log", true);
    log->SetPostScriptKind(0, 16);
    Put(log->GetPostSubscript(0), "10");
    Put(row, "x", true);
    EXPECT_TRUE(log->IsLogBase(MlAsciiMathOptions{}));
    EXPECT_EQ(Wolfram(*log), " log(10)");
    EXPECT_EQ(Wolfram(*row), " log(10)( x )");
    log->SetPostScriptKind(0, 15);
    EXPECT_FALSE(log->IsLogBase(MlAsciiMathOptions{}));
}

TEST_F(MultiScriptTest, WolframAlphaParenthesisesACompoundBase) {
    CMlMultiScript* m = Hang(CMlMultiScript::Create(0, 1));
    auto* fraction = new CMlFraction(6, -1);
    Put(fraction->GetNumerator(), "a", true);
    Put(fraction->GetDenominator(), "b", true);
    m->GetBase()->AddChild(fraction);
    m->SetPostScriptKind(0, 17);
    Put(m->GetPostSuperscript(0), "2");
    EXPECT_EQ(Wolfram(*m), "(( a )/( b ))^2");
}

TEST_F(MultiScriptTest, ScriptsAreOneLevelDeeper) {
    CMlMultiScript* m = Square();
    auto* base = m->GetBase()->GetChild(0);
    auto* power = m->GetPostSuperscript(0)->GetChild(0);
    power->EditStyle().Set = 1;
    int32_t level = 1;
    double script = 7.0, scriptScript = 5.0;
    m->ApplyScriptSize(level, script, "pt", scriptScript, "pt");
    EXPECT_EQ(level, 1);
    EXPECT_EQ(power->Style->Size, 7.0);
    EXPECT_EQ(base->Style->Size, -1.0);
}

}  // namespace
}  // namespace QX_TEST_FILE
