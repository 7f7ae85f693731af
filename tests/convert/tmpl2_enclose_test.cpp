#include "convert/tree/ml_frame.h"
#include "convert/tree/ml_phantom.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_wideaccent.h"
#include "tmpl2_fixture.h"

namespace QX_TEST_FILE {
namespace {

class WideAccentTest : public Tmpl2Test {
protected:
    CMlWide* Make(int32_t id, int32_t styleFlags = -1) {
        auto* e = Adopt(new CMlWide(id));
        Fill(e->contentBox, "x", styleFlags);
        return e;
    }
};

TEST_F(WideAccentTest, HatAndTriangle) {
    const std::string accentOpen =
        "<mstyle thickmathspace=\"100%\"><mo accent=\"true\" lspace=\"thickmathspace\" rspace=\"thickmathspace\">";
    CMlWide* hat = Make(523);
    EXPECT_EQ(MathMLText(*hat, 0), "<math><mover accent=\"true\"><mi>x</mi>" + accentOpen + "&amp;#x2227;</mo></mstyle></mover></math>");
    EXPECT_EQ(MathMLText(*hat, 1), "<math><mover accent=\"true\"><mi>x</mi>" + accentOpen + "&and;</mo></mstyle></mover></math>");
    EXPECT_EQ(MathMLText(*hat, 2), "<math><mover accent=\"true\"><mi>x</mi>" + accentOpen + "&and;</mo></mstyle></mover></math>");
    EXPECT_EQ(hat->GenerateLatex(Latex(0)), "\\widehat{x}");
    EXPECT_EQ(hat->GenerateQxf({}), "\\T(53){\\B{\\C(x)}\\VS(523)}");

    CMlWide* triangle = Make(525);
    EXPECT_EQ(MathMLText(*triangle, 1), "<math><mover accent=\"true\"><mi>x</mi>" + accentOpen + "&xutri;</mo></mstyle></mover></math>");
    EXPECT_EQ(triangle->GenerateLatex(Latex(2)), "\\stackrel\\bigtriangleup{x}");
    EXPECT_EQ(TakeWarnings(), "");

    // Two characters under the accent stand in a row.
    Fill(hat->contentBox, "y");
    EXPECT_NE(MathMLText(*hat, 2).find("<mover accent=\"true\"><mrow><mi>x</mi><mi>y</mi></mrow>"), std::string::npos);
}

// The other text notations have no wide accent: it is named in a warning and the content written alone.
// AsciiMath's hat stretches over its argument, and the triangle stands over the content as in MathML.
TEST_F(WideAccentTest, OtherNotationsWriteTheContentAlone) {
    struct Case {
        int32_t id;
        const char* warning;
        const char* ascii;
    } cases[] = {{523, "wide hat", "hat( x )"}, {525, "wide triangle", "overset(/_\\)( x )"},
                 {524, "wide accent", " x "}};
    for (const Case& c : cases) {
        CMlWide* e = Make(c.id, 4);
        EXPECT_EQ(e->GenerateAsciiMath({}), c.ascii);
        const std::string asciiWarning = TakeWarnings();
        EXPECT_EQ(asciiWarning, c.id == 524 ? Warned(c.warning) : "") << c.id;
        EXPECT_EQ(e->GenerateWolframAlpha({}), " x ");
        EXPECT_EQ(e->GenerateMathSpeech(Speech()), "x");
        const std::string once = Warned(c.warning);
        EXPECT_EQ(TakeWarnings(), once + once) << c.id;
    }
    // An accent without a LaTeX command: the content alone, and the warning.
    CMlWide* tilde = Make(524);
    EXPECT_EQ(tilde->GenerateLatex(Latex(0)), "{x}");
    EXPECT_EQ(TakeWarnings(), Warned("wide accent"));
    EXPECT_NE(MathMLText(*tilde, 2).find("<mo accent=\"true\" lspace=\"thickmathspace\" rspace=\"thickmathspace\">?</mo>"),
              std::string::npos);
    EXPECT_EQ(tilde->GenerateQxf({}), "\\T(53){\\B{\\C(x)}\\VS(524)}");
    EXPECT_EQ(TakeWarnings(), "");
}

// ---------------------------------------------------------------------------------------------------------------

class StrikeTest : public Tmpl2Test {
protected:
    CMlThrough* Make(int32_t kind, int32_t code, int32_t styleFlags = -1) {
        auto* e = Adopt(new CMlThrough(kind, code));
        Fill(e->contentBox, "x", styleFlags);
        return e;
    }
};

TEST_F(StrikeTest, TemplateSlash) {
    CMlThrough* e = Make(21, -1);
    EXPECT_EQ(MathMLText(*e), "<math><menclose notation=\"updiagonalstrike\"><mi>x</mi></menclose></math>");
    EXPECT_EQ(e->GenerateQxf({}), "\\T(56){\\B{\\C(x)}\\V(21)}");
    // The three diagonal strokes are the cancel package's, the horizontal line ulem's in the LaTeX kinds (MediaWiki,
    // whose renderers do not all know it, has the slash with the note); the bars these have no word for are the
    // nearest stroke, with the note in every kind.
    const struct {
        int32_t Kind;
        const char* Latex;
        const char* Note;
        const char* WebNote = nullptr;  // MediaWiki's note of the slash it writes instead
    } strokes[] = {{21, "\\cancel{x}", nullptr},
                   {36, "\\bcancel{x}", nullptr},
                   {37, "\\xcancel{x}", nullptr},
                   {23, "\\sout{x}", nullptr, "horizontal through equation is written as a slash through it"},
                   {25, "\\sout{x}", "horizontal double through equation is written as a single line",
                    "horizontal double through equation is written as a slash through it"},
                   {22, "\\cancel{x}", "vertical through equation is written as a slash through it"},
                   {24, "\\cancel{x}", "vertical double through equation is written as a slash through it"}};
    for (const auto& stroke : strokes) {
        SCOPED_TRACE(stroke.Kind);
        for (const uint16_t flavour : {0, 1, 2}) {
            const bool web = flavour == 2 && stroke.WebNote != nullptr;
            const char* note = web ? stroke.WebNote : stroke.Note;
            EXPECT_EQ(Make(stroke.Kind, -1)->GenerateLatex(Latex(flavour)), web ? "\\cancel{x}" : stroke.Latex);
            EXPECT_EQ(TakeWarnings(), note != nullptr ? Warning(note) : std::string());
        }
        const std::string comment =
            stroke.Note != nullptr ? "%For better output:" + std::string(stroke.Note) + "\n" : std::string();
        EXPECT_EQ(Make(stroke.Kind, -1)->GenerateLatex(Latex(0, 0, 1)), comment + stroke.Latex);
        TakeWarnings();
    }
    CMlThrough* italic = Make(21, -1, 4);
    EXPECT_EQ(italic->GenerateMathSpeech(Speech()), "crossout x,");
    EXPECT_EQ(italic->GenerateMathSpeech(Speech(1, 1)), "crossout x end-crossout");
}

TEST_F(StrikeTest, AccentKindsAndTheirLatexOverlays) {
    struct Case {
        int32_t accent, kind;
    } translations[] = {{0, 21}, {1, 23}, {17, 36}, {18, 37}, {22, 25}, {23, 22}, {24, 24}, {5, 5}, {99, 99}};
    for (const Case& c : translations) {
        EXPECT_EQ(CMlThrough(-1, c.accent).strikeKind, c.kind) << c.accent;
    }
    EXPECT_EQ(CMlThrough(22, 0).strikeKind, 22);  // a kind given outright is kept

    EXPECT_EQ(Make(-1, 0)->GenerateLatex(Latex(0)), "\\rlap{/}{x}");
    EXPECT_EQ(Make(-1, 0)->GenerateLatex(Latex(2)), "\\diagup\\!\\!\\!\\!{x}");
    EXPECT_EQ(Make(-1, 1)->GenerateLatex(Latex(1)), "\\rlap{--}{x}");
    EXPECT_EQ(Make(-1, 1)->GenerateLatex(Latex(2)), "{-}\\!\\!\\!{x}");
    EXPECT_EQ(TakeWarnings(), "");
    // Built from an accent, written back as the template.
    EXPECT_EQ(Make(-1, 0)->GenerateQxf({}), "\\T(56){\\B{\\C(x)}\\V(21)}");
    EXPECT_EQ(Make(-1, 23)->GenerateLatex(Latex(0)), "\\cancel{x}");
    EXPECT_EQ(TakeWarnings(), Warning("vertical through equation is written as a slash through it"));
}

TEST_F(StrikeTest, KindsInMathMLAndText) {
    struct Case {
        int32_t kind;
        const char* notation;
        const char* name;
    } cases[] = {{22, "verticalstrike", "vertical through equation"},
                 {23, "horizontalstrike", "horizontal through equation"},
                 {24, "verticalstrike", "vertical double through equation"},
                 {25, "horizontalstrike", "horizontal double through equation"},
                 {36, "downdiagonalstrike", "backslash through equation"},
                 {37, "updiagonalstrike downdiagonalstrike", "cross through equation"}};
    for (const Case& c : cases) {
        CMlThrough* e = Make(c.kind, -1);
        EXPECT_EQ(MathMLText(*e), std::string("<math><menclose notation=\"") + c.notation +
                                      "\"><mi>x</mi></menclose></math>");
        // The text notations have no stroke: the content alone, and the warning (in AsciiMath, what it wrote).
        EXPECT_EQ(e->GenerateAsciiMath({}), " \"x\" ");
        EXPECT_EQ(e->GenerateWolframAlpha({}), " x ");
        EXPECT_EQ(e->GenerateMathSpeech(Speech()), "x");
        EXPECT_EQ(TakeWarnings(),
                  Warning(std::string(c.name) + " is written without the stroke") + Warned(c.name) + Warned(c.name))
            << c.kind;
    }
    // AsciiMath's "cancel" is the slash.
    EXPECT_EQ(Make(21, -1)->GenerateAsciiMath({}), "cancel( \"x\" )");
    EXPECT_EQ(TakeWarnings(), "");
    // A kind outside the table writes its content alone, succeeds, and warns nowhere.
    CMlThrough* other = Make(-1, 5);
    EXPECT_EQ(MathML(*other), std::make_pair(std::string("<math><mi>x</mi></math>"), true));
    EXPECT_EQ(other->GenerateLatex(Latex(0)), "{x}");
    EXPECT_EQ(other->GenerateAsciiMath({}), " \"x\" ");
    EXPECT_EQ(other->GenerateMathSpeech(Speech()), "x");
    EXPECT_EQ(TakeWarnings(), "");
}

// ---------------------------------------------------------------------------------------------------------------

class FrameTest : public Tmpl2Test {
protected:
    CMlTempBox* Make(int32_t style) {
        auto* e = Adopt(new CMlTempBox(style));
        Fill(e->contentBox, "x");
        return e;
    }
};

TEST_F(FrameTest, StylesInMathMLAndLatex) {
    struct Case {
        int32_t style;
        const char* notation;
        const char* latex;  // plain LaTeX
    } cases[] = {
        {0, "box", "\\fbox{${x}$}"},
        {1, "left top", "\\left|\\!{\\overline {\\,{{x}}\\,}}\\right."},
        {2, "actuarial", "\\left.{\\overline{\\,{{x}}\\,}}\\!\\right|"},
        {3, "left bottom", "\\left|\\!{\\underline{\\,{{x}}\\,}}\\right."},
        {4, "right bottom", "\\left.{\\underline{\\,{{x}}\\,}}\\!\\right|"},
        {5, "top bottom", "{\\overline{\\underline{\\,{x}\\,}}}"},
        {6, "left right", "\\left|\\,{x}\\,\\right|"},
        {7, "circle", "\\hbox{\\textcircled{${x}$}}"},
        {9, "circle", "\\hbox{\\textcircled{${x}$}}"},
        {37, "box", "\\fbox{${x}$}"},
        {-1, "box", "\\fbox{${x}$}"},
    };
    for (const Case& c : cases) {
        CMlTempBox* e = Make(c.style);
        EXPECT_EQ(MathMLText(*e), std::string("<math><menclose notation=\"") + c.notation +
                                      "\"><mi>x</mi></menclose></math>");
        EXPECT_EQ(e->GenerateLatex(Latex(0)), c.latex) << c.style;
    }
    EXPECT_EQ(TakeWarnings(), "");
    EXPECT_EQ(Make(0)->GenerateLatex(Latex(1, MlLatexPackageAms)), "\\fbox{${x}$}");
    EXPECT_EQ(Make(2)->GenerateLatex(Latex(2)), "\\left.{\\overline{\\,{{x}}\\,}}\\!\\right|");
    EXPECT_EQ(TakeWarnings(), "");
    // MediaWiki has no \fbox: amsmath's box is the same frame, and nothing is changed or lost to warn of. It has no
    // circle: the box, and the note that says so.
    EXPECT_EQ(Make(0)->GenerateLatex(Latex(2)), "\\boxed{x}");
    EXPECT_EQ(TakeWarnings(), "");
    EXPECT_EQ(Make(7)->GenerateLatex(Latex(2, 0, 1)), "%For better output:circle is written as a box\n\\boxed{x}");
    EXPECT_EQ(TakeWarnings(), Warning("circle is written as a box"));
    // The rounded box and the shaped frames are LaTeX's box in every kind, and the note says so.
    const std::string shaped = "Rounded or shaped frame is written as a box";
    for (const int32_t style : {10, 11, 36}) {
        SCOPED_TRACE(style);
        EXPECT_EQ(Make(style)->GenerateLatex(Latex(0, 0, 1)), "%For better output:" + shaped + "\n\\fbox{${x}$}");
        EXPECT_EQ(Make(style)->GenerateLatex(Latex(1)), "\\fbox{${x}$}");
        EXPECT_EQ(Make(style)->GenerateLatex(Latex(2)), "\\boxed{x}");
        EXPECT_EQ(TakeWarnings(), Warning(shaped) + Warning(shaped) + Warning(shaped));
    }
    EXPECT_EQ(MathMLText(*Make(10)), "<math><menclose notation=\"roundedbox\"><mi>x</mi></menclose></math>");
}

TEST_F(FrameTest, TextNotationsAndQxf) {
    // The text notations have no frame: the content alone, and the warning (in AsciiMath, what it wrote).
    CMlTempBox* e = Make(2);
    EXPECT_EQ(e->GenerateAsciiMath({}), " \"x\" ");
    EXPECT_EQ(e->GenerateWolframAlpha({}), " x ");
    EXPECT_EQ(e->GenerateMathSpeech(Speech()), "x");
    EXPECT_EQ(TakeWarnings(),
              Warning("Frame box is written without the frame") + Warned("Frame box") + Warned("Frame box"));
    EXPECT_EQ(Make(3)->GenerateQxf({}), "\\T(57){\\B{\\C(x)}\\V(38,3)}");
    EXPECT_EQ(Make(-4)->GenerateQxf({}), "\\T(57){\\B{\\C(x)}\\V(38,-4)}");
}

// ---------------------------------------------------------------------------------------------------------------

class PhantomTest : public Tmpl2Test {
protected:
    CMlPhantom* Make() {
        auto* e = Adopt(new CMlPhantom());
        auto* box = new CMlBox();
        e->AddChild(box);
        Fill(box, "x", 4);
        return e;
    }
};

TEST_F(PhantomTest, HiddenOnlyWhereTheNotationCanHideIt) {
    CMlPhantom* e = Make();
    EXPECT_EQ(e->Kind, MlKindOther);
    EXPECT_EQ(MathMLText(*e), "<math><mphantom><mi mathvariant=\"italic\">x</mi></mphantom></math>");
    EXPECT_EQ(e->GenerateLatex(Latex(0)), "\\phantom{x}");
    EXPECT_EQ(e->GenerateAsciiMath({}), "");
    EXPECT_EQ(e->GenerateWolframAlpha({}), " x ");
    EXPECT_EQ(e->GenerateMathSpeech(Speech()), "x");
    EXPECT_EQ(e->GenerateQxf({}), "\\B{\\C[,,,,,,,4,0,](x)}");
    EXPECT_EQ(TakeWarnings(), "");

    CMlPhantom empty;
    EXPECT_EQ(empty.GenerateLatex(Latex(0)), "\\phantom{}");

    // Two children with grouping stand in a row inside the phantom.
    CMlPhantom two;
    two.AddChild(new CMlCharacter("a", 0, 0));
    two.AddChild(new CMlCharacter("b", 0, 0));
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByRoot("math", ""));
    ASSERT_TRUE(two.GenerateMathML(doc, doc.GetRootElement(), 0, 1, {}));
    EXPECT_EQ(doc.GetXML(false), "<math><mphantom><mrow><mi>a</mi><mi>b</mi></mrow></mphantom></math>");
}

TEST_F(PhantomTest, ColourAlwaysReachesTheContent) {
    CMlPhantom* e = Make();
    auto* leaf = static_cast<CMlTemplate*>(e->GetChild(0))->GetChild(0);
    e->SetColor(0x00FF00, 7, 0);
    EXPECT_EQ(leaf->Style->Color, 0x00FF00u);
    EXPECT_EQ(leaf->Style->ColorId, 7);
    EXPECT_EQ(leaf->Style->Set, 1);

    // Other templates honour the flag.
    auto* frame = Adopt(new CMlTempBox(0));
    Fill(frame->contentBox, "y");
    frame->SetColor(0x00FF00, 7, 0);
    EXPECT_EQ(frame->contentBox->GetChild(0)->Style->Set, 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
