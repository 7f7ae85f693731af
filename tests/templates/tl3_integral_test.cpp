// Integral box templates: the sign sized and aligned to the integrand, limits beside or below and above the sign,
// and where the integrand goes.
#include "elements/celem_integral.h"
#include "stretchy/fence.h"
#include "stretchy/integral.h"
#include "templates/integral_box.h"
#include "template_support.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

class IntegralLayout : public TemplateLayout {
protected:
    // A hand-set child: box at the origin, its ink rows and baseline.
    static void Set(ceq* c, int32_t w, int32_t h, int32_t inkTop, int32_t inkBottom, int32_t base) {
        c->box.Set(0, 0, w, h);
        c->ink.Set(0, inkTop, w, inkBottom);
        c->baseline = base;
    }
    // A fixed sign 10 x 30 with baseline 20, glyph advance 8 and bearing 1.
    static ceq* FixedSign() {
        ceq* s = Counted(ceq::kIntegral, 0, 0, 1);
        s->size = 3;
        return s;
    }
    static void SetSign(ceq* s) {
        Set(s, 10, 30, 0, 30, 20);
        s->glyph.advance = 8;
        s->glyph.bearing = 1;
    }
    void SetSpacing(uint32_t entry, float percent) { eq.GetSpacing(entry)->value = percent; }
    ceq* ReadLay(const std::string& text) {
        ceq* root = tmpltest::Read(text);
        return root != nullptr ? Lay(root) : nullptr;
    }
};

TEST_F(IntegralLayout, StretchySignMeetsTheIntegrandBaselineAndCentringRaisesTheIntegrand) {
    struct Case {
        bool multiLine;
        uint32_t align;
        int32_t integrandBase;  // after the layout
    };
    // A one-line integrand keeps its baseline 30; align 1 or a multi-line integrand gets 4 + half its height
    // (entry 98 at 15 %: trunc(10.2 - 6) = 4).
    for (const Case c : {Case{false, 0, 30}, Case{false, 1, 24}, Case{true, 0, 24}}) {
        ceq* b = c.multiLine ? MultiBox(0) : Box();
        ceq* s = cvariable_integral::Create(1);
        ceq* t = With(Tmpl(30, c.align), {b, s});
        Lay(With(Box(), {t}));
        Set(b, 20, 40, 0, 40, 30);
        ctempl_int_box::instance.Layout(&eq, t);
        EXPECT_EQ(SignedHeight(s->box), 39) << c.align;
        EXPECT_EQ(s->baseline, 23);
        EXPECT_EQ(b->baseline, c.integrandBase);
        // The baselines meet: the sign moves down 7 (or 1 more for the raised integrand's baseline 24).
        EXPECT_EQ(s->box.top + s->baseline, b->box.top + b->baseline);
        EXPECT_EQ(b->box.top, 0);
        EXPECT_EQ(s->box.top, c.integrandBase - 23);
        // Entry 119 (20 % of 12 pt) between sign and integrand.
        EXPECT_EQ(b->box.left, s->box.right + 2);
        EXPECT_EQ(t->baseline, b->baseline);
        EXPECT_EQ(t->box, myrect(0, 0, b->box.right, std::max(b->box.bottom, s->box.bottom)));
    }
}

// Only the integral signs (stretchy subtypes 1, 2, 43 and 44) are sized to the integrand: another stretchy shape
// that a file puts in the sign's place keeps its own record and size and is only aligned, as an integral's
// designs and sizing do not fit it.
TEST_F(IntegralLayout, OnlyIntegralSignsAreSizedToTheIntegrand) {
    ceq* b = Box();
    ceq* s = cvariable_lparen::Create();
    ceq* t = With(Tmpl(30), {b, s});
    Lay(With(Box(), {t}));
    Set(b, 20, 40, 0, 40, 30);
    Set(s, 10, 30, 0, 30, 20);
    ctempl_int_box::instance.Layout(&eq, t);
    EXPECT_EQ(SignedHeight(s->box), 30);
    EXPECT_EQ(SignedWidth(s->box), 10);
    // Aligned all the same: the baselines meet.
    EXPECT_EQ(s->box.top + s->baseline, b->box.top + b->baseline);
}

TEST_F(IntegralLayout, SideLimitsPlaceTheIntegrandByItsInkHeightAndTheLimits) {
    // Hand-set sign, limits 6 x 8 (ink 1-7, baseline 6) and an integrand 12 x 12 with baseline 10. The upper
    // limit's middle goes one below the sign's top and the whole template moves down 2 to keep it inside: sign
    // at top 2, integrand at 12, lower limit at 27 (ink from 28), upper limit at 0 (ink to 7).
    struct Case {
        float entry92;
        int32_t inkTop, inkHeight;
        bool stays;
    };
    const Case cases[] = {
        {50, 2, 5, true},     // maxH 6: ink of 5 stays
        {50, 2, 6, false},    // ink of 6 moves past the limits
        {0, 2, 12, true},     // 0: stays whenever the limits clear its ink
        {0, 0, 17, false},    // ... and they do not clear ink down to 29
        {0, -6, 8, false},    // nor ink up to 6
        {-10, 2, 3, false},   // negative: always past
    };
    for (const Case& c : cases) {
        SetSpacing(92, c.entry92);
        ceq* b = Box();
        ceq* l = Box(1);
        ceq* u = Box(1);
        ceq* s = FixedSign();
        ceq* t = With(Tmpl(32), {b, l, u, s});
        eq.SetRoot(With(Box(), {t}));
        Set(b, 12, 12, c.inkTop, c.inkTop + c.inkHeight, 10);
        Set(l, 6, 8, 1, 7, 6);
        Set(u, 6, 8, 1, 7, 6);
        SetSign(s);
        ctempl_int_sub_super_box::instance.Layout(&eq, t);
        EXPECT_EQ(s->box.top, 2) << c.entry92 << " " << c.inkHeight;
        EXPECT_EQ(b->box.top, 12);
        EXPECT_EQ(l->box.top, 27);
        EXPECT_EQ(u->box.top, 0);
        EXPECT_EQ(u->box.left, 11);
        // Shape 1: after n glyph advances less the bearing, with "Integral subbox shift" -30 % (-3 px).
        EXPECT_EQ(l->box.left, 8 - 1 - 3);
        EXPECT_EQ(b->box.left, c.stays ? 10 + 2 : 17 + 2);
        EXPECT_EQ(t->baseline, 22);
        ceq::Delete(eq.GetRoot());
        eq.SetRoot(nullptr);
    }
}

TEST_F(IntegralLayout, LimitsBelowAndAboveCentreOnTheSignByShape) {
    // Sign 10 wide, advance 8, bearing 1; limits 6 wide. Slanted shapes (1, 3) centre the lower limit on
    // (10 + 1 - 8) / 2 and the upper on (10 + 8 - 1) / 2; shape 2 centres both on the sign.
    struct Case {
        uint32_t shape;
        int32_t signLeft, lowerLeft, upperLeft;
    };
    for (const Case c : {Case{1, 2, 0, 7}, Case{2, 0, 2, 2}, Case{3, 2, 0, 7}}) {
        eq.intStyle = c.shape;
        ceq* b = Box();
        ceq* l = Box(1);
        ceq* u = Box(1);
        ceq* s = FixedSign();
        ceq* t = With(Tmpl(34), {b, l, u, s});
        eq.SetRoot(With(Box(), {t}));
        Set(b, 12, 12, 2, 7, 10);
        Set(l, 6, 8, 1, 7, 6);
        Set(u, 6, 8, 1, 7, 6);
        SetSign(s);
        ctempl_int_under_over_box::instance.Layout(&eq, t);
        EXPECT_EQ(s->box.left, c.signLeft) << c.shape;
        EXPECT_EQ(l->box.left, c.lowerLeft);
        EXPECT_EQ(u->box.left, c.upperLeft);
        // The sign's ink top lies below the upper limit: max(6 + H 1, 7 + G 1) = 8; the integrand's baseline
        // meets the sign's; the lower limit starts G below the sign's ink (D 6 - 6 < 1).
        EXPECT_EQ(u->box.top, 0);
        EXPECT_EQ(s->box.top, 8);
        EXPECT_EQ(b->box.top, 18);
        EXPECT_EQ(l->box.top, 8 + 30 + 1);
        // The integrand clears both limits and is short: it stays next to the sign.
        EXPECT_EQ(b->box.left, s->box.right + 2);
        ceq::Delete(eq.GetRoot());
        eq.SetRoot(nullptr);
    }
}

TEST_F(IntegralLayout, LowerLimitBesideAFixedSignFollowsTheShapeAndTheClampedCount) {
    struct Case {
        const char* text;  // template 31 with this sign
        uint32_t shape;
        int64_t count;     // signs drawn
        int32_t extra;     // points added by the shape
    };
    const Case cases[] = {
        {"\\I(0,1)", 1, 1, 0},
        {"\\I(0,1)", 3, 1, 2},
        {"\\I(0,1)", 2, 1, 1},
        {"\\I(0,2)", 1, 2, 0},
        {"\\I(0,99)", 1, 3, 0},  // the reader holds the count to 3
    };
    for (const Case& c : cases) {
        eq.intStyle = c.shape;
        ceq* root = ReadLay(std::string("\\B{\\T(31,0){\\B{\\C(f)}\\B{\\C(i)}") + c.text + "}}");
        ASSERT_NE(root, nullptr) << c.text;
        ceq* t = root->firstChild;
        ceq* l = Child(t, 1);
        ceq* s = Child(t, 2);
        ASSERT_EQ(s->kind, ceq::kIntegral);
        const int64_t want = s->box.left + c.count * s->glyph.advance - s->glyph.bearing + c.extra - 3;
        EXPECT_EQ(l->box.left, std::max<int64_t>(s->box.left, want)) << c.text << " shape " << c.shape;
    }
}

TEST_F(IntegralLayout, HugeCountBuiltInMemoryIsLaidOutAsThreeSigns) {
    ceq* b = Row("f");
    ceq* l = Row("i", 1);
    ceq* s = Counted(ceq::kIntegral, 0, 0, 0xFFFFFFFFu);
    s->size = 3;
    ceq* t = With(Tmpl(31), {b, l, s});
    Lay(With(Box(), {t}));
    const int32_t advance = s->glyph.advance;
    ASSERT_GT(advance, 0);
    EXPECT_EQ(l->box.left, std::max(s->box.left, s->box.left + 3 * advance - s->glyph.bearing - 3));
    EXPECT_GT(SignedWidth(s->box), 2 * advance);
    EXPECT_LT(SignedWidth(t->box), 10 * advance);
}

TEST_F(IntegralLayout, StretchySignSideLimitStartsAtTheSignsRightEdge) {
    ceq* root = ReadLay("\\B{\\T(31,0){\\B{\\C(f)}\\B{\\C(i)}\\V(1,1)}}");
    ASSERT_NE(root, nullptr);
    ceq* t = root->firstChild;
    ceq* l = Child(t, 1);
    ceq* s = Child(t, 2);
    ASSERT_EQ(s->kind, ceq::kStretchy);
    EXPECT_EQ(l->box.left, std::max(s->box.left, s->box.right - 3));
}

TEST_F(IntegralLayout, TemplatesReadLayOutAndWriteBackUnchanged) {
    for (const char* text : {"\\B{\\T(30,0){\\B{\\C(f)}\\I(0,1)}}", "\\B{\\T(30,0){\\B{\\C(f)}\\V(1,1)}}",
                             "\\B{\\T(34,1){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\V(2,2)}}",
                             "\\B{\\T(33,0){\\M(0,0){\\B{\\C(x)}\\B{\\C(y)}}\\B{\\C(a)}\\I(1,3)}}"}) {
        ceq* root = ReadLay(text);
        ASSERT_NE(root, nullptr) << text;
        ceq* t = root->firstChild;
        EXPECT_GT(SignedWidth(t->box), 0) << text;
        EXPECT_EQ(root->baseline, t->box.top + t->baseline);
        EXPECT_EQ(tmpltest::Write(root), text);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
