#include <gtest/gtest.h>

#include "convert/tree/ml_base.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_preference.h"
#include "ml_test_elements.h"

namespace QX_TEST_FILE {
namespace {

class BaseTest : public ConvertTest {};

MlConvertOptions Target(uint16_t platform, uint16_t version) {
    MlConvertOptions o;
    o.Platform = platform;
    o.TargetVersion = version;
    return o;
}

TEST_F(BaseTest, NeutralRecordAndInheritanceWithoutSetAncestor) {
    const CMlAttribute a;
    EXPECT_EQ(a.Set, 0);
    EXPECT_EQ(a.NudgeX, 0);
    EXPECT_EQ(a.NudgeY, 0);
    EXPECT_EQ(a.Color, 0u);
    EXPECT_EQ(a.ColorId, 0);
    EXPECT_EQ(a.Size, -1.0);
    EXPECT_EQ(a.StyleFlags, -1);
    EXPECT_EQ(a.FontIndex, -1);
    EXPECT_EQ(a.StyleIndex, -1);

    TestTemplate row(MlKindBox);
    auto* leaf = new TestLeaf("x");
    row.AddChild(leaf);
    row.EditStyle().Size = 30;  // not set: never inherited
    const CMlAttribute inherited = leaf->GetInheritedAttribute();
    EXPECT_EQ(inherited.Set, 0);
    EXPECT_EQ(inherited.Size, -1.0);
    EXPECT_EQ(inherited.StyleFlags, -1);

    row.EditStyle().Set = 1;
    EXPECT_EQ(leaf->GetInheritedAttribute().Size, 30.0);
}

TEST_F(BaseTest, ScaledInheritedSizeLeavesUnsetSizes) {
    TestTemplate row(MlKindBox);
    auto* leaf = new TestLeaf("x");
    row.AddChild(leaf);
    row.EditStyle().Set = 1;
    EXPECT_EQ(leaf->GetScaledInheritedAttribute(0.7).Size, -1.0);  // unset stays unset, never -0.7
    row.EditStyle().Size = 10.0;
    EXPECT_DOUBLE_EQ(leaf->GetScaledInheritedAttribute(0.7).Size, 7.0);
    EXPECT_DOUBLE_EQ(leaf->GetScaledInheritedAttribute(1.4).Size, 14.0);
    EXPECT_EQ(row.Style->Size, 10.0);  // the ancestor keeps its own size
}

struct QxfCase {
    const char* name;
    uint16_t platform;
    uint16_t version;
    int32_t mode;
    bool sizeFlag;
    bool set;
    int32_t nudgeX, nudgeY, styleFlags, colorId, fontIndex, styleIndex;
    double size;
    const char* expected;
};

TEST_F(BaseTest, QxfAttributeLists) {
    const QxfCase cases[] = {
        {"unset", 0, 842, 1, true, false, 0, 0, -1, 0, -1, -1, -1.0, ""},
        {"unset mac 569", 1, 569, 1, true, false, 0, 0, -1, 0, -1, -1, -1.0, "[,,,,,,,,,1]"},
        {"unset mac 570", 1, 570, 1, true, false, 0, 0, -1, 0, -1, -1, -1.0, ""},
        {"plain with size only", 0, 842, 1, true, true, 0, 0, 1, 0, -1, -1, 12.0, ""},
        {"italic mode 0", 0, 842, 0, true, true, 0, 0, 4, 0, -1, -1, -1.0, "[,,,,,,,4,0,]"},
        {"italic size 12", 0, 842, 0, true, true, 0, 0, 4, 0, -1, -1, 12.0, "[,,,,,,12,4,0,]"},
        {"italic no size flag", 0, 842, 0, false, true, 0, 0, 4, 0, -1, -1, 12.0, "[,,,,,,,4,0,]"},
        {"nudges windows 370", 0, 370, 0, true, true, 10, -5, 4, 0, -1, -1, -1.0, "[10,-5,,,,,,4,0,]"},
        {"nudges windows 369", 0, 369, 0, true, true, 10, -5, 4, 0, -1, -1, -1.0, "[,,,,,,,4,0,]"},
        {"nudges mac 570", 1, 570, 0, true, true, 10, -5, 4, 0, -1, -1, -1.0, "[10,-5,,,,,,4,0,1]"},
        {"nudges mac 569", 1, 569, 0, true, true, 10, -5, 4, 0, -1, -1, -1.0, "[,,,,,,,4,0,1]"},
        {"mode 1 drops nudges", 0, 842, 1, true, true, 10, -5, 4, 0, -1, -1, -1.0, "[,,,,,,,4,0,]"},
        {"template form", 0, 842, 2, true, true, 7, 0, 0, 5, 2, 3, 11.0, "[7,,,3,,,,,5,]"},
        {"plain bits keep colour", 0, 842, 1, true, true, 0, 0, 0, 3, 2, -1, 10.5, "[,,,,,2,10.5,0,3,]"},
        {"plain bits, default colour", 0, 842, 1, true, true, 0, 0, 0, 0, 2, -1, 10.5, "[,,,,,2,10.5,0,,]"},
        {"alphabet style hides font", 0, 842, 1, true, true, 0, 0, 0, 0, 2, 33, -1.0, "[,,,33,,,,0,,]"},
        {"six significant digits", 0, 842, 1, true, true, 0, 0, 2, 1, -1, -1, 10.123456, "[,,,,,,10.1235,2,1,]"},
    };
    for (const QxfCase& c : cases) {
        TestLeaf leaf("x");
        leaf.EditStyle().Set = c.set ? 1 : 0;
        leaf.EditStyle().NudgeX = c.nudgeX;
        leaf.EditStyle().NudgeY = c.nudgeY;
        leaf.EditStyle().StyleFlags = c.styleFlags;
        leaf.EditStyle().ColorId = c.colorId;
        leaf.EditStyle().FontIndex = c.fontIndex;
        leaf.EditStyle().StyleIndex = c.styleIndex;
        leaf.EditStyle().Size = c.size;
        EXPECT_EQ(leaf.GenerateQxfAttribute(Target(c.platform, c.version), c.mode, c.sizeFlag), c.expected)
            << c.name;
    }
}

TEST_F(BaseTest, QxfAttributeFromStyleAlwaysWritesSizeBitsAndColour) {
    CMlAttribute s;
    s.Set = 1;
    s.StyleFlags = 0;
    s.ColorId = 3;
    s.FontIndex = 2;
    s.Size = 10.5;
    EXPECT_EQ(CMlBase::GenerateQxfAttributeFromStyle(Target(0, 842), s, 1, true), "[,,,,,2,10.5,0,3,]");

    TestLeaf leaf("x");
    leaf.SetStyle(s);
    EXPECT_EQ(leaf.GenerateQxfAttributeForMac(Target(0, 842)), "");
    EXPECT_EQ(leaf.GenerateQxfAttributeForMac(Target(1, 842)), "[,,,,,,,,3,]");
}

// A set parent (plain, black, 12 pt) with one child whose record the case fills.
struct LatexFixture {
    TestTemplate row{MlKindBox};
    TestLeaf* leaf = new TestLeaf("x");
    LatexFixture() {
        row.EditStyle().Set = 1;
        row.EditStyle().StyleFlags = 0;
        row.EditStyle().Size = 12.0;
        row.AddChild(leaf);
        leaf->SetStyle(row.Style);
    }
};

MlLatexOptions Latex(uint16_t flavour, uint32_t packages = 0) {
    MlLatexOptions o;
    o.Flavour = flavour;
    o.Packages = packages;
    return o;
}

TEST_F(BaseTest, LatexAttributeWrappers) {
    {
        LatexFixture f;
        f.leaf->EditStyle().StyleFlags = 6;
        // Bold italic: amsmath's bold symbol where amsmath is at hand, else the bold maths of a box in each of TeX's
        // four styles.
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(1, MlLatexPackageAms)), "\\boldsymbol{x}");
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0, MlLatexPackageAms)), "\\boldsymbol{x}");
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(2)), "\\boldsymbol{x}");
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)),
                  "\\mathchoice{\\mbox{\\boldmath$\\displaystyle x$}}{\\mbox{\\boldmath$\\textstyle x$}}"
                  "{\\mbox{\\boldmath$\\scriptstyle x$}}{\\mbox{\\boldmath$\\scriptscriptstyle x$}}");
    }
    {
        LatexFixture f;
        f.leaf->EditStyle().NudgeY = 110;
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "\\lower0.8ex\\hbox{$x$}");
        f.leaf->EditStyle().NudgeY = -110;
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "\\raise0.8ex\\hbox{$x$}");
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(2)), "x");  // MediaWiki has no nudges
    }
    {
        LatexFixture f;
        f.leaf->EditStyle().NudgeX = -110;
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "\\kern-0.5emx");
    }
    {
        LatexFixture f;
        f.leaf->EditStyle().Color = 0xFF0000;
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0, MlLatexPackageColor)), "{\\color[rgb]{1,0,0}{x}}");
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "x");  // no color package
    }
    {
        LatexFixture f;
        f.leaf->EditStyle().StyleFlags = 2;
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "\\mathbf{x}");
        f.leaf->EditStyle().StyleFlags = 4;
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "x");
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("\\alpha", Latex(0)), "\\mathit{\\alpha}");
        f.leaf->EditStyle().StyleFlags = 1;  // plain, differing from the parent's 0
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "\\mathrm{x}");
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("2", Latex(0)), "2");
    }
    {
        LatexFixture f;
        f.leaf->EditStyle().Set = 0;
        f.leaf->EditStyle().StyleFlags = 6;
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "x");
    }
}

TEST_F(BaseTest, LatexAlphabetStylesAndThePackageNote) {
    LatexFixture f;
    f.leaf->EditStyle().StyleIndex = 33;
    EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0, MlLatexPackageTxfonts)), "\\mathbb{x}");
    EXPECT_EQ(CMlWarning::GetInstance().GetText(), "");

    // Without the package plain LaTeX has no such alphabet: the alphabet of the packages that have it, with the note
    // that says what was written and names them.
    EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "\\mathbb{x}");
    EXPECT_EQ(CMlWarning::GetInstance().GetText(),
              "For better output : The double-struck style is written \\mathbb{x}  Please use "
              "AMS-Latex,txfonts,pxfonts.\n");
    CMlWarning::GetInstance().Clear();
    EXPECT_EQ(f.leaf->GenerateLatexAttribute("E", Latex(0)), "\\mathbb{E}");
    EXPECT_EQ(CMlWarning::GetInstance().GetText(),
              "For better output : \xF0\x9D\x94\xBC is written \\mathbb{E}  Please use AMS-Latex,txfonts,pxfonts.\n");

    MlLatexOptions withComment = Latex(1);
    withComment.WarningComment = 1;
    withComment.NewLine = "\r\n";
    EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", withComment),
              "\\mathbb{x}%For better output:The double-struck style is written \\mathbb{x}  Please use "
              "AMS-Latex,txfonts,pxfonts.\r\n");

    // MediaWiki writes every alphabet without a package condition.
    EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(2)), "\\mathbb{x}");
    f.leaf->EditStyle().StyleIndex = 35;
    EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(2)), "\\mathfrak{x}");
    f.leaf->EditStyle().StyleIndex = 37;
    EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "\\mathtt{x}");
    f.leaf->EditStyle().StyleIndex = 40;  // another alphabet: nothing
    EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "x");
}

TEST_F(BaseTest, LatexSizeUsesThePublishedSettingsOrTheDefaultBlock) {
    LatexFixture f;
    f.leaf->EditStyle().Size = 14.0;
    // No conversion published settings: the default block, base 12.
    EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "\\mbox{\\large $x$}");
    f.leaf->EditStyle().Size = 6.0;
    // MediaWiki, read by the web's renderers, sets the size in maths as they take it: the script script size as
    // its style, exactly; any other by the nearest size word.
    EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(2)), "{\\scriptscriptstyle x}");
    f.leaf->EditStyle().Size = 12.0;
    f.leaf->EditStyle().Unit = "%";  // the unit differs
    EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(2)), "{\\normalsize x}");
    f.leaf->EditStyle().Unit.clear();

    CMlPreference settings;
    settings.LoadDefaults(0, 842);
    settings.AddSize(0, 2, 10.0);
    settings.Sizes.erase(settings.Sizes.begin());  // full size now 10 pt
    settings.SetLatexBaseSize();
    ASSERT_EQ(settings.GetLatexBaseSize(), 10);
    f.leaf->EditStyle().Size = 12.0;
    f.row.EditStyle().Size = 10.0;
    {
        MlConversionScope scope;
        scope.Publish(&settings);
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "\\mbox{\\large $x$}");
        f.leaf->EditStyle().Size = 10.0;
        f.row.EditStyle().Size = 12.0;
        EXPECT_EQ(f.leaf->GenerateLatexAttribute("x", Latex(0)), "\\mbox{\\normalsize $x$}");
    }
    EXPECT_EQ(MlContext().CurrentPreference, nullptr);
}

TEST_F(BaseTest, OneUnitTableForWriterAndReader) {
    const struct {
        const char* unit;
        double factor;
    } cases[] = {{"em", 220}, {"ex", 140}, {"pt", 50},        {"in", 3613.5}, {"cm", 1422.6378},
                 {"mm", 142.26378}, {"pc", 600}, {"bp", 1.0}, {"", 1.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(MlGetLatexUnitFactor(c.unit), c.factor, 1e-3) << c.unit;
    }
    // "\kern1in" is a real distance, not zero.
    EXPECT_GT(static_cast<int>(1.0 * MlGetLatexUnitFactor("in")), 0);

    // A nudge written as LaTeX reads back as the same nudge.
    LatexFixture f;
    f.leaf->EditStyle().NudgeX = 330;
    f.leaf->EditStyle().NudgeY = 70;
    const std::string latex = f.leaf->GenerateLatexAttribute("x", Latex(0));
    EXPECT_EQ(latex, "\\kern1.5em\\lower0.5ex\\hbox{$x$}");
    EXPECT_EQ(static_cast<int>(1.5 * MlGetLatexUnitFactor("em")), 330);
    EXPECT_EQ(static_cast<int>(0.5 * MlGetLatexUnitFactor("ex")), 70);
}

TEST_F(BaseTest, MathMLStyleOpensMstyleOnlyForColourOrSize) {
    struct Case {
        const char* name;
        uint32_t color;
        int32_t flags;
        double size;
        const char* unit;
        uint8_t content;
        const char* expected;
    };
    const Case cases[] = {
        {"bold only", 0x0000FF, 2, -1.0, "", 0, "<r/>"},
        {"red and bold", 0xFF0000, 2, -1.0, "", 0, "<r><mstyle mathcolor=\"#ff0000\" mathvariant=\"bold\"/></r>"},
        {"black differs", 0, 0, -1.0, "", 0, "<r><mstyle/></r>"},
        {"size in percent", 0x0000FF, 0, 50.0, "%", 0, "<r><mstyle/></r>"},
        {"size in points", 0x0000FF, 0, 14.0, "", 0, "<r><mstyle mathsize=\"14.0pt\"/></r>"},
        {"size with unit", 0x0000FF, 0, 1.5, "em", 0, "<r><mstyle mathsize=\"1.5em\"/></r>"},
        {"content markup", 0x0000FF, 0, -1.0, "", 1,
         "<r><semantics><apply/><annotation-xml encoding=\"MathML-Presentation\"/></semantics></r>"},
    };
    for (const Case& c : cases) {
        TestTemplate row(MlKindBox);
        row.EditStyle().Set = 1;
        row.EditStyle().Color = 0x0000FF;  // blue parent
        row.EditStyle().StyleFlags = 0;
        row.EditStyle().Size = 12.0;
        auto* leaf = new TestLeaf("x");
        row.AddChild(leaf);
        leaf->SetStyle(row.Style);
        leaf->EditStyle().Color = c.color;
        leaf->EditStyle().StyleFlags = c.flags;
        leaf->EditStyle().Size = c.size == -1.0 ? 12.0 : c.size;
        leaf->EditStyle().Unit = c.unit;
        CMlXMLDocument doc;
        ASSERT_TRUE(doc.CreateByRoot("r", ""));
        leaf->GenerateMathMLStyle(c.content, doc, doc.GetRootElement(), 1);
        EXPECT_EQ(doc.GetXML(false), c.expected) << c.name;
    }
}

TEST_F(BaseTest, TextNodesAndComments) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByRoot("mi", ""));
    const CMlXMLElement root = doc.GetRootElement();
    CMlBase::AppendTextNode("?", doc, root);
    CMlBase::AppendTextNode("#x3b1", doc, root);
    CMlBase::AppendTextNode("alpha", doc, root);
    CMlBase::AppendCodeComment("The Symbol was not converted", 812, doc, root);
    EXPECT_EQ(doc.GetXML(false), "<mi>?&amp;#x3b1;&alpha;<!--The Symbol was not converted : 812--></mi>");
}

TEST_F(BaseTest, DefaultSlotsAndStyleSlots) {
    TestTemplate row(MlKindBox);
    row.EditStyle().Set = 1;
    auto* leaf = new CMlBase;
    row.AddChild(leaf);
    EXPECT_EQ(leaf->GenerateQxf({}), "");
    EXPECT_EQ(leaf->GenerateLatex({}), "");
    int32_t kind = 7;
    EXPECT_EQ(leaf->GenerateMathSpeechWithKind({}, kind), "");
    EXPECT_EQ(kind, 0);

    // Script sizes reach only set records without a size, below level 1.
    double s2 = 7.0, s3 = 5.0;
    int32_t level = 1;
    leaf->EditStyle().Set = 1;
    leaf->ApplyScriptSize(level, s2, "pt", s3, "pt");
    EXPECT_EQ(leaf->Style->Size, -1.0);
    level = 2;
    leaf->ApplyScriptSize(level, s2, "pt", s3, "mm");
    EXPECT_EQ(leaf->Style->Size, 7.0);
    leaf->EditStyle().Size = -1.0;
    level = 3;
    leaf->ApplyScriptSize(level, s2, "pt", s3, "mm");
    EXPECT_EQ(leaf->Style->Size, 5.0);
    EXPECT_EQ(leaf->Style->Unit, "mm");

    leaf->SetStyle(CMlAttribute());
    row.SetColor(0xFFFFFF, 1, 0);
    EXPECT_EQ(leaf->Style->Set, 0);
    row.SetColor(0xFFFFFF, 1, 1);
    EXPECT_EQ(leaf->Style->Set, 1);
    EXPECT_EQ(leaf->Style->Color, 0xFFFFFFu);
    EXPECT_EQ(leaf->Style->ColorId, 1);
    row.ResetStyle();
    EXPECT_EQ(leaf->Style->StyleFlags, 0);
    EXPECT_TRUE(leaf->ParentHasChildOfKind(MlKindOther));
    EXPECT_FALSE(leaf->ParentHasChildOfKind(MlKindCharacter));
}

// The record's texts hold their own copy (the source may go away), compare by content whatever their source,
// and an empty text equals the default one.
TEST_F(BaseTest, StyleRecordTexts) {
    CMlAttribute a;
    {
        std::string unit = "pt";
        a.Unit = unit;
        unit = "mm";
    }
    CMlAttribute b = a;
    EXPECT_EQ(b.Unit, "pt");
    EXPECT_TRUE(b.Unit == a.Unit);
    b.Unit = std::string("p") + "t";
    EXPECT_TRUE(b.Unit == a.Unit);
    b.Unit = "%";
    EXPECT_FALSE(b.Unit == a.Unit);
    EXPECT_EQ(a.Unit.str() + b.Unit.str(), "pt%");
    b.Unit = "";
    EXPECT_TRUE(b.Unit.empty());
    EXPECT_TRUE(b.Unit == CMlAttribute().Unit);
    a.Unit.clear();
    EXPECT_TRUE(a == b);
}

TEST_F(BaseTest, StyleRecordComparisons) {
    CMlAttribute a, b;
    a.FontName = b.FontName = "Times";
    a.StyleFlags = 2;
    b.StyleFlags = -1;
    EXPECT_TRUE(a == b);
    b.StyleFlags = 4;
    EXPECT_FALSE(a == b);
    a.StyleFlags = 4;
    a.NudgeX = 5;  // nudges and the set flag do not count
    b.Set = 1;
    EXPECT_TRUE(a == b);
    CMlAttribute plainItalic = a;
    plainItalic.StyleFlags = 0;
    plainItalic.FontName = "Times Italic";
    EXPECT_TRUE(a == plainItalic);
    EXPECT_FALSE(plainItalic == a);

    CMlAttribute run;
    run.Color = 5;
    CMlAttribute next = run;
    next.Size = 12;
    next.StyleFlags = 2;
    EXPECT_TRUE(run.IsCompatible(next));
    run.StyleIndex = 34;
    EXPECT_FALSE(run.IsCompatible(next));
    run.StyleIndex = -1;
    next.Color = 6;
    EXPECT_FALSE(run.IsCompatible(next));
}

TEST_F(BaseTest, SmallTextHelpers) {
    EXPECT_EQ(CMlBase::TrimBlanks("   a b  "), "a b");
    EXPECT_EQ(CMlBase::TrimBlanks("    "), "");
    EXPECT_EQ(CMlBase::TrimBlanks("\ta\t"), "\ta\t");
    EXPECT_EQ(CMlBase::WrapParenthesis("x"), "x");
    EXPECT_EQ(CMlBase::WrapParenthesis("xy"), "(xy)");
    EXPECT_EQ(CMlBase::StripParentheses("( a+b )"), "a+b");
    EXPECT_EQ(CMlBase::StripParentheses(" (a)+b "), "(a)+b");
    EXPECT_EQ(CMlBase::WrapBracket("", 1), "{}");
    EXPECT_EQ(CMlBase::WrapBracket("a", 2), "[a]");
    EXPECT_EQ(CMlBase::WrapBracket("a", 3), "");
    EXPECT_EQ(CMlBase::GetLatexPackageNotice(0), "");
    EXPECT_EQ(CMlBase::GetLatexPackageNotice(2), "  Please use .");
    EXPECT_EQ(CMlBase::GetLatexPackageNotice(1 | 8 | 2048), "  Please use AMS-Latex,mathabx,fontenc.");
    EXPECT_EQ(CMlBase::MakeLatexComment("The Equation was not converted", "align", "\n"),
              "%The Equation was not converted:align\n");

    MlMathSpeechOptions dash;
    dash.DashBetween = 1;
    EXPECT_EQ(CMlBase::JoinSpeechWords("end sub", dash, 1), " end-sub");
    EXPECT_EQ(CMlBase::JoinSpeechWords("end sub", dash, 3), " end-sub ");
    EXPECT_EQ(CMlBase::JoinSpeechWords("end sub", MlMathSpeechOptions{}, 2), "end sub ");
    EXPECT_EQ(CMlBase::JoinSpeechWords("end sub", MlMathSpeechOptions{}, 0), "end sub");
    EXPECT_EQ(CMlBase::GetSpeechSeparator(dash), "-");
    EXPECT_EQ(CMlBase::GetSpeechSeparator({}), " ");
}

}  // namespace
}  // namespace QX_TEST_FILE
