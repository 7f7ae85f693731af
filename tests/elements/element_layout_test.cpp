// Sizes of the elements of a row on the fixture face: placeholders, marks, spaces, fills, struts, characters with
// accents, operators and integrals; hostile file values.
#include <gtest/gtest.h>

#include <climits>

#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "foundation/font/myfont.h"
#include "foundation/helpers.h"
#include "layout_fixture.h"
#include "model/layout_math.h"

namespace QX_TEST_FILE {
using namespace qxtest;

namespace {

class ElementLayout : public ::testing::Test {
protected:
    void SetUp() override { fonts_ = UseFixtureFonts(&fake_); }
    ceq* Lay(ceq* root) { return LayOutAsRoot(eq, root); }
    std::unique_ptr<ScopedReferenceFonts> fonts_;
    FakeFontService* fake_ = nullptr;
    ceqn eq;
};

TEST_F(ElementLayout, PlaceholderAndMarks) {
    // 12 pt, zoom 100, entry 98 = 15: A = 10.2, D = 1.8; trunc(A + D) in f32 is 12 (in double it would be 11).
    ceq* empty = Lay(Box());
    EXPECT_EQ(empty->box, myrect(0, 0, 5, 12));
    EXPECT_EQ(empty->ink, myrect(1, 0, 5, 11));
    EXPECT_EQ(empty->baseline, 10);

    ceq* mark = Element(ceq::kAlignMark);
    ceq* row = Lay(With(Box(), {Char('a'), mark}));
    EXPECT_EQ(SignedWidth(mark->box), 0);
    EXPECT_EQ(SignedHeight(mark->box), 2);
    EXPECT_EQ(mark->ink, myrect(-1, 0, 1, 2));
    EXPECT_EQ(row->box.right, Child(row, 0)->glyph.advance - Child(row, 0)->glyph.bearing);

    eq.zoom = 150;
    ceq* fill = Element(ceq::kFill);
    Lay(With(Box(), {fill}));
    EXPECT_EQ(SignedWidth(fill->box), 0);
    EXPECT_EQ(SignedHeight(fill->box), 3);
}

TEST_F(ElementLayout, Spaces) {
    eq.zoom = 300;
    ceq* thin = Element(ceq::kSpace, 0);
    ceq* neg = Element(ceq::kSpace, 33);
    ceq* neg2 = Element(ceq::kSpace, 33);
    Lay(With(Box(), {neg, Char('a'), thin, Char('b'), neg2, Char('c')}));
    EXPECT_EQ(SignedWidth(thin->box), 3);  // one zoomed point whatever the size
    EXPECT_EQ(SignedWidth(neg->box), 0);   // a negative space first in its row
    EXPECT_LT(SignedWidth(neg2->box), 0);
    // The negative space pulls the next character back over it.
    EXPECT_EQ(neg2->next->box.left, neg2->box.left + SignedWidth(neg2->box));
}

TEST_F(ElementLayout, Struts) {
    ceq* strut = Element(ceq::kStrut);
    ceq* asc = Element(ceq::kAscentStrut);
    ceq* desc = Element(ceq::kDescentStrut);
    ceq* h = Element(ceq::kHeightStrut, 0, 3);
    Lay(With(Box(), {strut, asc, desc, h, Char('a')}));
    EXPECT_EQ(strut->box, myrect(0, 0, 0, 11));
    EXPECT_EQ(strut->ink, myrect(-1, 0, 1, 11));
    EXPECT_EQ(strut->baseline, 10);
    EXPECT_EQ(SignedHeight(asc->box), 10);
    EXPECT_EQ(SignedHeight(desc->box), 1);
    EXPECT_EQ(desc->baseline, 0);
    EXPECT_EQ(h->ink, myrect(0, 8, 12, 10));
    // The character after a height strut of code 3 is as wide as the strut, its ink centred.
    ceq* a = h->next;
    EXPECT_EQ(SignedWidth(a->box), 12);
    EXPECT_EQ(a->ink.left, (12 - 4) / 2);
}

TEST_F(ElementLayout, CharactersStandOnTheLeastAscent) {
    ceq* row = Lay(Row("a1"));
    ceq* a = Child(row, 0);
    EXPECT_EQ(a->box, myrect(0, 0, 4, 12));  // ink width; ascent max(10, 7) + descent 2
    EXPECT_EQ(a->ink, myrect(0, 3, 4, 10));
    EXPECT_EQ(a->baseline, 10);
    EXPECT_EQ(row->baseline, 10);
    EXPECT_EQ(Child(row, 1)->box.left, 6 - 1 + 0);  // advance - bearing + bearing of the digit
}

TEST_F(ElementLayout, SignsAreCentredBetweenAscentAndDescent) {
    ceq* plus = Symbol(378);
    Lay(With(Box(), {plus}));
    // ink top 4, bottom 8 (glyph y 2..6 under ascent 10); A 10, D 1.
    EXPECT_EQ(plus->ink.top, 10 - plus->glyph.bounds.bottom);
    const int32_t expected = (plus->ink.top + plus->ink.bottom) / 2 - (1 + 10) / 2 + 10;
    EXPECT_EQ(plus->baseline, expected);
    ceq* alpha = Symbol(57);
    Lay(With(Box(), {alpha}));
    EXPECT_EQ(alpha->baseline, 10);
}

TEST_F(ElementLayout, AccentsStackAboveAndBeside) {
    ceq* x = Char('x');
    ceq* hat1 = Accent(2, 12, 217);
    ceq* hat2 = Accent(2, 12, 217);
    ceq::AttachAccentAt2(x, hat1);
    ceq::AttachAccentAt2(x, hat2);
    eq.zoom = 200;
    Lay(With(Box(), {x}));
    // Two hats stand one zoomed point apart.
    EXPECT_EQ(hat1->box.top - hat2->box.bottom, 2);
    EXPECT_GE(hat1->box.top, 0);
    EXPECT_EQ(hat2->box.top, 0);  // everything moved so the box starts at the origin
    EXPECT_LE(x->ink.top, hat2->box.top + hat2->ink.top);

    ceq* y = Char('y');
    ceq* prime = Accent(1, 5, 388);
    ceq::AttachAccentAt1(y, prime);
    Lay(With(Box(), {y, Char('z')}));
    EXPECT_GT(prime->box.left, y->ink.right - 1);
    EXPECT_GE(SignedWidth(y->box), prime->box.right);
}

TEST_F(ElementLayout, LineAccentsThroughTheCharacter) {
    ceq* x = Char('x');
    ceq* bar = Accent(4, 1, 290);
    ceq::AttachAccentAt4(x, bar);
    Lay(With(Box(), {x}));
    EXPECT_EQ(SignedWidth(bar->box), SignedWidth(x->ink));
    EXPECT_GE(SignedHeight(bar->box), 1);
}

TEST_F(ElementLayout, OperatorsAndIntegrals) {
    // A 20-pixel summation glyph of the design \SUM 2 stands on the math axis: 20 / 2 + (10 - 11 / 2) = 15.
    eq.sumStyle = 2;
    const ceqn_symbol design = eq.GetEffectiveSymbol(450);
    FakeFace face = FixtureFace("Operators");
    face.glyphs[CodeToCharacter(design.code, false)] = FakeGlyph{9, 1, -5, 8, 15, true};
    auto fake = std::make_unique<FakeFontService>();
    fake->AddFace(std::move(face));
    ScopedReferenceFonts scope(std::move(fake));

    ceq* sum = Counted(ceq::kLargeOp, 450, 450, 1);
    ceq* triple = Counted(ceq::kLargeOp, 450, 450, 3);
    Lay(With(Box(), {sum, triple}));
    EXPECT_EQ(sum->box, myrect(0, 0, 6, 20));
    EXPECT_EQ(sum->baseline, 15);
    EXPECT_EQ(SignedWidth(triple->box), 7 + 2 * 9 - 1);  // bounds + 2 advances - 1

    // Counts held to 1..3 whatever a node built in memory says.
    ceq* none = Counted(ceq::kLargeOp, 450, 450, 0);
    ceq* huge = Counted(ceq::kLargeOp, 450, 450, 0xFFFFFFFFu);
    Lay(With(Box(), {none, huge}));
    EXPECT_EQ(SignedWidth(none->box), 6);
    EXPECT_EQ(SignedWidth(huge->box), 7 + 2 * 9 - 1);

    // An integral narrower than s is s wide.
    ceq* integral = Counted(ceq::kIntegral, 0, 0, 1);
    eq.spacing[114] = cunit(cunit::kPercent, 400.0f);
    Lay(With(Box(), {integral}));
    const int32_t s = eq.GetIntegralSignWidth(integral);
    EXPECT_GT(s, integral->glyph.bounds.right - integral->glyph.bounds.left);
    EXPECT_EQ(SignedWidth(integral->box), s);
}

TEST_F(ElementLayout, MeasuringAsksThePixelHeightFunction) {
    // 10.5 pt at zoom 150: 15.75 px rounds to 16 through the one pixel-height function.
    eq.sizes[0] = cunit(cunit::kPoint, 10.5f);
    eq.zoom = 150;
    fake_->ClearLog();
    Lay(Row("a"));
    ASSERT_FALSE(fake_->OpenLog().empty());
    EXPECT_EQ(fake_->OpenLog().back().pixelHeight, FontPixelHeight(10.5f, 150.0f));
    EXPECT_EQ(fake_->OpenLog().back().pixelHeight, 16);
}

TEST_F(ElementLayout, FullSizeZeroCountsAsTwelve) {
    // "\sz(0,1,100)": the full size is 100 percent of nothing. Sizes and scaling count it as 12 points.
    ceqn reference;
    reference.SetRoot(With(Box(), {Row("a-b", 1), Box()}));
    reference.ForceLayoutBox(reference.root);
    eq.sizes[0] = cunit(cunit::kPercent, 100.0f);
    EXPECT_EQ(eq.GetFullSizePoints(), 0.0f);
    ceq* root = Lay(With(Box(), {Row("a-b", 1), Box()}));
    std::vector<Placement> a;
    std::vector<Placement> b;
    Snapshot(root, a);
    Snapshot(reference.root, b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].box, b[i].box) << i;
        EXPECT_EQ(a[i].ink, b[i].ink) << i;
        EXPECT_EQ(a[i].baseline, b[i].baseline) << i;
    }
    eq.sizes[0] = cunit(cunit::kPoint, 0.0f);
    EXPECT_EQ(eq.GetFullSizeDivisor(), 12.0f);
    EXPECT_EQ(eq.ScaleToSize(6.0f, 2.0f), 1.0f);
}

TEST_F(ElementLayout, HugeSpacingValuesSaturate) {
    // Entry 98 of 39 digits: the ascent share overflows to -inf, the descent share to +inf, their sum is NaN;
    // every conversion saturates (NaN gives 0).
    eq.spacing[98] = cunit(cunit::kPercent, 1e38f);
    ceq* empty = Lay(Box());
    EXPECT_EQ(empty->box, myrect(0, 0, INT32_MIN, 0));
    EXPECT_EQ(empty->ink, myrect(1, 0, INT32_MIN, -1));
    EXPECT_EQ(empty->baseline, INT32_MIN);
    ceq* row = Lay(With(Box(), {Char('a'), Element(ceq::kSpace, 5), Element(ceq::kStrut), Symbol(378)}));
    EXPECT_EQ(Child(row, 0)->baseline, 7);  // the glyph's own ascent beats the saturated least ascent
    EXPECT_GE(row->baseline, 7);
    // Gaps of 10^38 points.
    eq.spacing[98] = cunit(cunit::kPercent, 15.0f);
    eq.spacing[15] = cunit(cunit::kPoint, 1e38f);
    ceq* x = Char('x');
    ceq* sup = With(Template(17), {Box(1)});
    Lay(With(Box(), {x, sup, Char('y')}));
    EXPECT_EQ(sup->box.left, INT32_MAX);
}

}  // namespace

namespace {

// Every spacing entry and size at the ends of the float range, on a random equation of every element kind: the
// layout finishes and the sanitizers report nothing (every conversion and sum saturates).
TEST(HostileSettings, ExtremeSpacingAndSizes) {
    auto fonts = UseFixtureFonts();
    const float values[] = {1e38f, -1e38f, 0.0f, 3.0e-39f};
    for (float v : values) {
        ceqn eq;
        for (uint32_t i = 0; i < ceqn::kSpacingCount; ++i) {
            eq.spacing[i] = cunit(i % 7, v);
        }
        for (uint32_t i = 1; i < ceqn::kSizeCount; ++i) {
            eq.sizes[i] = cunit(cunit::kPercent, v);
        }
        for (auto& row : eq.gaps) {
            for (int32_t& g : row) {
                g = 0x7FFFFFFF;
            }
        }
        Generator gen(99);
        eq.SetRoot(gen.Equation(150, 10));
        for (uint32_t zoom : {1u, 100u, 6400u}) {
            eq.zoom = zoom;
            eq.ForceLayoutBox(eq.root);
            ceq* leaf = Char('x');
            ceq::InsertListAfter(eq.root->firstChild, leaf);
            ceq::MarkDirtyUp(leaf, &eq);
            eq.paintedZoom = eq.zoom;
            eq.LayoutBox(eq.root);
        }
        EXPECT_GE(eq.root->box.right, 0) << v;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
