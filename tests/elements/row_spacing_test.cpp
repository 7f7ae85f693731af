// Class-based gaps and pair rules between the children of a row, on the fixture face.
#include <gtest/gtest.h>

#include "elements/celem_box.h"
#include "foundation/helpers.h"
#include "layout_fixture.h"
#include "model/layout_math.h"

namespace QX_TEST_FILE {
using namespace qxtest;

namespace {

class RowSpacing : public ::testing::Test {
protected:
    // At zoom 400 the space kinds of the fixture differ in width.
    void SetUp() override {
        fonts_ = UseFixtureFonts();
        eq.zoom = 400;
    }

    // Lays the root out in full.
    ceq* Lay(ceq* root) { return LayOutAsRoot(eq, root); }
    // The gap between children i and i+1 beyond the glyph advance: what the gap kind added.
    static int32_t Extra(ceq* row, int i) {
        ceq* l = Child(row, i);
        ceq* r = Child(row, i + 1);
        return r->box.left - l->box.left - (l->glyph.advance - l->glyph.bearing + r->glyph.bearing);
    }
    // The width of a space kind between 12-point characters at the zoom.
    int32_t Kind(uint32_t k, float points = 12.0f) { return RoundToInt(eq.GetSpaceWidth(k, eq.ApplyZoom(points))); }

    std::unique_ptr<ScopedReferenceFonts> fonts_;
    ceqn eq;
};

TEST_F(RowSpacing, SpaceKindsDifferOnTheFixture) {
    // The tests below tell kinds apart by width.
    EXPECT_EQ(Kind(0), 0);
    EXPECT_EQ(Kind(1), 4);
    EXPECT_GT(Kind(7), 0);
    EXPECT_GT(Kind(8), Kind(7));
    EXPECT_NE(Kind(7), Kind(1));
}

TEST_F(RowSpacing, ClassGapsOfCharacterPairs) {
    const struct {
        const char* text;
        std::vector<uint32_t> kinds;  // gap kind after each child but the last
        bool comma;
    } rows[] = {
        {"2,5", {0, 7}, false},   // punctuation then digit: kind 7 after the comma
        {"2,5", {0, 0}, true},    // comma as decimal separator: no gap either side
        {"-a", {1}, false},       // a leading minus is a single operator: [2][0] = 1
        {"a-b", {8, 8}, false},   // binary minus: kind 8 both sides
        {"=-b", {1, 8}, false},   // [4][2] = 1, then [3][0] = 8: only the right class is demoted
        {"a=b", {3, 3}, false},   // relation
        {"(a)", {0, 0}, false},
        {"a,b", {0, 7}, false},
    };
    for (const auto& r : rows) {
        eq.gaps[11][10] = r.comma ? static_cast<int32_t>(ceqn::kOptionCommaDecimalSeparator) : 0;
        ceq* row = Lay(Row(r.text));
        for (size_t i = 0; i < r.kinds.size(); ++i) {
            EXPECT_EQ(Extra(row, static_cast<int>(i)), Kind(r.kinds[i])) << r.text << " gap " << i;
        }
    }
}

// A hyphen of text (the text style, or a face of its own) is an ordinary character: the words beside it touch it.
// Its own class still decides, and a '-' of maths stays a binary operator.
TEST_F(RowSpacing, AHyphenOfTextHasNoOperatorGaps) {
    const struct {
        const char* name;
        void (*give)(ceq* hyphen);
        std::vector<uint32_t> kinds;
    } cases[] = {
        {"maths", [](ceq*) {}, {8, 8}},
        {"text style", [](ceq* h) { h->style = 7; }, {0, 0}},
        {"own face",
         [](ceq* h) {
             h->flags |= ceq::kFlagOwnFace;
             h->own.face = "QXTimes";
         },
         {0, 0}},
        {"own class",
         [](ceq* h) {
             h->style = 7;
             h->flags |= ceq::kFlagOwnSpacingClass;
             h->spacingClass = 3;
         },
         {8, 8}},
    };
    for (const auto& c : cases) {
        ceq* row = Row("a-b");
        c.give(Child(row, 1));
        Lay(row);
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(Extra(row, static_cast<int>(i)), Kind(c.kinds[i])) << c.name << " gap " << i;
        }
    }
    // After a hyphen of text a '-' of maths is binary, not demoted to a single operator (whose gap after a binary
    // operator is set to none here, so that the two differ).
    eq.gaps[3][2] = 0;
    ceq* row = Row("a--b");
    Child(row, 1)->style = 7;
    Lay(row);
    EXPECT_EQ(Extra(row, 1), Kind(8));
}

TEST_F(RowSpacing, SizeSwitchWords) {
    // Size index 10 reads the \INT word (1 by default): no class spacing; size 9 reads \SUM (2): spacing on.
    ceq* row10 = Lay(Row("a-b", 10));
    EXPECT_EQ(Extra(row10, 0), 0);
    EXPECT_EQ(Extra(row10, 1), 0);
    const float p9 = eq.GetSizeIndexPoints(9);
    ceq* row9 = Lay(Row("a-b", 9));
    EXPECT_GT(Extra(row9, 0), 0);
    int32_t w = RoundToInt(eq.GetSpaceWidth(8, eq.ApplyZoom(p9)) * p9 / eq.GetFullSizeDivisor());
    EXPECT_EQ(Extra(row9, 0), w);
    // A switch word of 1 turns a size off; an index outside the table has no class spacing at all.
    eq.gaps[11][2] = 1;
    EXPECT_EQ(eq.GetGapKind(0, 3, 0), 0u);
    eq.gaps[11][2] = 0;
    EXPECT_EQ(eq.GetGapKind(0, 3, 0), 8u);
    EXPECT_EQ(eq.GetGapKind(0, 3, 11), 0u);
    EXPECT_EQ(eq.GetGapKind(0, 3, 0xFFFFFFFF), 0u);
    eq.intStyle = 2;
    EXPECT_EQ(eq.GetGapKind(0, 3, 10), 8u);
}

TEST_F(RowSpacing, OwnClassesOutsideTheTableCountAsOrdinary) {
    EXPECT_EQ(eq.GetGapKind(12, 3, 0), eq.GetGapKind(0, 3, 0));
    EXPECT_EQ(eq.GetGapKind(0xFFFFFFFF, 4, 0), eq.GetGapKind(0, 4, 0));
    EXPECT_EQ(eq.GetGapKind(3, 11, 0), eq.GetGapKind(3, 0, 0));
    EXPECT_EQ(eq.GetGapKind(11, 0, 0), 2u);  // row 11 is a left class
    ceq* row = Row("ab");
    Child(row, 0)->flags |= ceq::kFlagOwnSpacingClass;
    Child(row, 0)->spacingClass = 4000000000u;
    Child(row, 1)->flags |= ceq::kFlagOwnSpacingClass;
    Child(row, 1)->spacingClass = 3;
    Lay(row);
    EXPECT_EQ(Extra(row, 0), Kind(8));  // [0][3]
}

TEST_F(RowSpacing, TrailingSignOfAScriptRowIsOrdinary) {
    // "2\plus" in a size-1 box: the sign ends its row, so it is class 0 and the digit gets the ordinary gap.
    ceq* row = With(Box(1), {Char('2', 1), Symbol(378, 1)});
    Lay(row);
    EXPECT_EQ(Extra(row, 0), 0);
    // Followed by another digit it is a binary operator again.
    ceq* row2 = With(Box(1), {Char('2', 1), Symbol(378, 1), Char('3', 1)});
    Lay(row2);
    EXPECT_GT(Extra(row2, 0), 0);
    // At the text size the trailing sign stays binary.
    ceq* row3 = With(Box(0), {Char('2'), Symbol(378)});
    Lay(row3);
    EXPECT_EQ(Extra(row3, 0), Kind(8));
}

TEST_F(RowSpacing, FunctionStyleLetters) {
    // Two function letters: [11][1] (0); a function letter next to a variable: [11][0] (kind 2) when wider.
    ceq* row = Row("sinx");
    for (int i = 0; i < 3; ++i) {
        Child(row, i)->style = 1;
    }
    Lay(row);
    EXPECT_EQ(Extra(row, 0), 0);
    EXPECT_EQ(Extra(row, 1), 0);
    EXPECT_EQ(Extra(row, 2), Kind(2));
}

TEST_F(RowSpacing, SubscriptThenSuperscriptPulledBackNeverBelowZero) {
    ceq* root = Box();
    ceq* sub = With(Template(16), {Box(1)});
    ceq* sup = With(Template(17), {Box(1)});
    With(root, {sub, sup});
    eq.SetRoot(root);
    sub->box.Set(0, 0, 10, 8);
    eq.zoom = 100;
    eq.spacing[118] = cunit(cunit::kPoint, -3.0f);
    EXPECT_EQ(celem_box::PairAdvance(&eq, sub, sup), 8);  // -3 rounds as -2.5 toward zero: -2
    eq.spacing[118] = cunit(cunit::kPoint, -30.0f);
    EXPECT_EQ(celem_box::PairAdvance(&eq, sub, sup), 0);
    // Rules give 0 for pairs of other forms.
    EXPECT_EQ(celem_box::AdvanceTemplateTemplate(&eq, sub, nullptr), 0);
    EXPECT_EQ(celem_box::AdvanceCharChar(&eq, sub, sup), 0);
}

TEST_F(RowSpacing, TemplateSpacingClassesAndCurvedFences) {
    const ceqn_element* h0 = ceqn::GetTemplateHandler(0);
    EXPECT_EQ(h0->LeftSpacingClass(), 5u);
    EXPECT_EQ(h0->RightSpacingClass(), 6u);
    EXPECT_EQ(ceqn::GetTemplateHandler(17)->RightSpacingClass(), 8u);
    EXPECT_EQ(ceqn::GetTemplateHandler(30)->LeftSpacingClass(), 1u);
    EXPECT_EQ(ceqn::GetTemplateHandler(41)->RightSpacingClass(), 4u);
    EXPECT_EQ(ceqn::GetTemplateHandler(63)->LeftSpacingClass(), 0u);

    ceq* paren = With(Template(0), {Box(), Element(ceq::kStretchy, 4), Element(ceq::kStretchy, 4)});
    ceq* square = With(Template(0), {Box(), Element(ceq::kStretchy, 6), Element(ceq::kStretchy, 6)});
    ceq* right = With(Template(2), {Box(), Element(ceq::kStretchy, 10)});
    ceq* bare = Template(2);
    EXPECT_TRUE(celem_box::IsCurvedFence(paren));
    EXPECT_FALSE(celem_box::IsCurvedFence(square));
    EXPECT_TRUE(celem_box::IsCurvedFence(right));
    EXPECT_FALSE(celem_box::IsCurvedFence(bare));
    for (ceq* n : {paren, square, right, bare}) {
        ceq::DeleteTree(n);
    }
}

TEST_F(RowSpacing, LetterBeforeSuperscript) {
    // The superscript starts at the letter's advance minus bearing plus e15 minus the scaled weight.
    ceq* x = Char('x');
    ceq* sup = With(Template(17), {Box(1)});
    ceq* root = With(Box(), {x, sup});
    Lay(root);
    for (uint32_t style : {0u, 2u}) {
        x->style = style;
        eq.ForceLayoutBox(root);
        const uint32_t t = eq.GetNodeFontStyle(x);
        const float P = static_cast<float>(RoundToInt(eq.GetNodePointSize(x)));
        const int32_t weight =
            static_cast<int32_t>(eq.ScaleToSize(P, ceqn_table::GetSuperscriptWeight('x').weights[4 + t]));
        EXPECT_EQ(sup->box.left, x->glyph.advance - x->glyph.bearing + eq.GetSpacingPixels(15, 12.0f) - weight)
            << "style " << style;
    }
}

}  // namespace

namespace {

class TemplatePairs : public ::testing::Test {
protected:
    void SetUp() override { fonts_ = UseFixtureFonts(); }
    void Lay(ceq* root) {
        eq.SetRoot(root);
        eq.ForceLayoutBox(root);
    }
    std::unique_ptr<ScopedReferenceFonts> fonts_;
    ceqn eq;
};

TEST_F(TemplatePairs, BaseBoxRules) {
    // An under script (22) leads with its base: a letter before it is spaced against the base's first element,
    // here a binary minus, so the gap is the binary-operator gap [0][3] and not the template's class gap.
    ceq* a = Char('a');
    ceq* base = Row("-b");
    ceq* under = With(Template(22), {base, Box(1)});
    ceq* root = With(Box(), {a, under});
    Lay(root);
    const int32_t inner = celem_box::PairAdvance(&eq, a, base->firstChild);
    EXPECT_EQ(celem_box::PairAdvance(&eq, a, under), inner > 0 ? inner : SignedWidth(a->box));
    EXPECT_EQ(inner, a->glyph.advance - a->glyph.bearing + base->firstChild->glyph.bearing +
                         RoundToInt(eq.GetSpaceWidth(8, eq.ApplyZoom(12.0f))));
    // Bars and arrows (43-46, 63) join the rule only when entry 143 is 1.
    ceq* bar = Template(46);
    eq.spacing[143] = cunit(cunit::kNumber, 0.0f);
    EXPECT_FALSE(celem_box::LeadsWithBase(&eq, bar));
    eq.spacing[143] = cunit(cunit::kNumber, 1.0f);
    EXPECT_TRUE(celem_box::LeadsWithBase(&eq, bar));
    EXPECT_TRUE(celem_box::EndsWithBase(&eq, Child(root, 1)));
    ceq* integralBox = Template(31);
    EXPECT_TRUE(celem_box::EndsWithBase(&eq, integralBox));
    EXPECT_FALSE(celem_box::LeadsWithBase(&eq, integralBox));
    ceq::DeleteTree(bar);
    ceq::DeleteTree(integralBox);
}

TEST_F(TemplatePairs, ScriptAfterACurvedFence) {
    eq.spacing[116] = cunit(cunit::kPoint, 3.0f);
    eq.spacing[90] = cunit(cunit::kPoint, 1.0f);
    for (uint32_t delimiter : {4u, 6u}) {
        ceq* fence = With(Template(0), {Box(), Element(ceq::kStretchy, delimiter), Element(ceq::kStretchy, delimiter)});
        ceq* sub = With(Template(16), {Box(1)});
        ceq* root = With(Box(), {fence, sub});
        if (eq.root != nullptr) {
            ceq::Delete(eq.root);
        }
        eq.SetRoot(root);
        fence->box.Set(0, 0, 20, 12);
        EXPECT_EQ(celem_box::PairAdvance(&eq, fence, sub), 20 + (delimiter == 4 ? 3 : 1)) << delimiter;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
