// Root templates: the sign over a hand-set radicand, the index in the crook, the gaps that grow with the tail and
// with a tall radicand, the baseline by alignment, and the gaps kept when entries 78 and 79 or the size are 0.
#include "templates/root.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

// A radicand as its own layout leaves it: 20 x 16, baseline 12, ink rows 2 to 16.
void SetRadicand(ceq* b) {
    b->box.Set(0, 0, 20, 16);
    b->ink.Set(0, 2, 20, 16);
    b->baseline = 12;
}

// An index 6 wide with its ink bottom at 5.
void SetIndex(ceq* x) {
    x->box.Set(0, 0, 6, 6);
    x->ink.Set(0, 1, 6, 5);
    x->baseline = 4;
}

struct Root {
    ceq* t;
    ceq* b;
    ceq* x;
    ceq* r;
};

Root MakeRoot(ceqn& eq, uint32_t number, uint32_t align = 0) {
    const bool indexed = number == 12 || number == 62;
    Root s{Tmpl(number, align), Row("ab"), indexed ? Box(1) : nullptr, Stretchy(number >= 61 ? 62 : 0)};
    if (indexed) {
        With(s.t, {s.b, s.x, s.r});
    } else {
        With(s.t, {s.b, s.r});
    }
    eq.SetRoot(With(Box(), {s.t}));
    SetRadicand(s.b);
    if (indexed) {
        SetIndex(s.x);
    }
    return s;
}

class RootLayout : public TemplateLayout {
protected:
    void TearDown() override {
        ceq::Delete(eq.GetRoot());
        eq.SetRoot(nullptr);
    }
    Root Lay(uint32_t number, uint32_t align = 0) {
        if (eq.GetRoot() != nullptr) {
            ceq::Delete(eq.GetRoot());
            eq.SetRoot(nullptr);
        }
        Root s = MakeRoot(eq, number, align);
        ceqn::GetTemplateHandler(number)->Layout(&eq, s.t);
        return s;
    }
};

TEST_F(RootLayout, SquareRootWrapsItsRadicand) {
    for (uint32_t number : {11u, 61u}) {
        Root s = Lay(number);
        EXPECT_EQ(s.t->box, myrect(0, 0, 29, 16)) << number;
        EXPECT_EQ(s.t->baseline, 12) << number;
        EXPECT_EQ(s.b->box.top + s.b->baseline, 12) << number;
        EXPECT_EQ(s.r->param, 1u) << number;
        if (number == 11) {
            EXPECT_EQ(s.b->box.left, 8);
        }
    }
}

TEST_F(RootLayout, BaselineByAlignment) {
    const struct {
        uint32_t align;
        bool centre;
    } cases[] = {{0, false}, {1, true}, {2, false}, {9, false}};
    for (const auto& c : cases) {
        Root s = Lay(11, c.align);
        const int32_t expect = c.centre ? (s.r->box.top + s.r->box.bottom) / 2 : s.b->box.top + s.b->baseline;
        EXPECT_EQ(s.t->baseline, expect) << c.align;
    }
}

TEST_F(RootLayout, IndexSitsInTheCrook) {
    Root plain = Lay(11);
    const myrect signAlone = plain.r->box;
    const myrect radicandAlone = plain.b->box;
    Root s = Lay(12);
    // The 6-px index needs 3 px more than the tail gives: sign and radicand move right 3. Its ink bottom 5 and
    // the vertical gap 3 (raised: 16 > 1.3 x 12) end above the tail's end: the index moves down 2.
    EXPECT_EQ(s.r->box.left, signAlone.left + 3);
    EXPECT_EQ(s.b->box.left, radicandAlone.left + 3);
    EXPECT_EQ(s.r->box.top, signAlone.top);
    EXPECT_EQ(s.x->box, myrect(0, 2, 6, 8));
    EXPECT_EQ(s.t->baseline, s.b->box.top + s.b->baseline);
}

TEST_F(RootLayout, TallIndexPushesSignAndRadicandDown) {
    Root s = MakeRoot(eq, 12);
    // 1 px wide, ink to 20: the tail reference lies 2.24 px in (12 x 0.16 + 4 x 0.5 x 0.16), so the index
    // moves right 1 and the sign stays; the index's ink and gap 3 reach 23 - 16 x 0.65 below the sign's top.
    s.x->box.Set(0, 0, 1, 20);
    s.x->ink.Set(0, 0, 1, 20);
    ctempl_root_of::instance.Layout(&eq, s.t);
    EXPECT_EQ(s.x->box, myrect(1, 0, 2, 20));
    EXPECT_EQ(s.r->box.left, 0);
    EXPECT_EQ(s.r->box.top, static_cast<int32_t>(20 + 3 - SignedHeight(s.r->box) * 0.65));
    EXPECT_EQ(s.b->box.top, s.r->box.top);
    EXPECT_EQ(s.t->box.bottom, std::max(s.r->box.bottom, s.b->box.bottom));
}

TEST_F(RootLayout, MirroredIndexStandsOverTheTailAtTheRight) {
    Root s = Lay(62);
    EXPECT_GT(s.x->box.left, s.r->box.left);
    EXPECT_GE(s.x->box.right, s.r->box.right - 10);
}

TEST_F(RootLayout, ZeroTailKeepsTheHorizontalGap) {
    // Entries 78 and 79 of 0 give no tail: the gap is entry 25 (2 pt) as it stands, not 0/0.
    eq.GetSpacing(78)->value = 0;
    eq.GetSpacing(79)->value = 0;
    eq.GetSpacing(25)->unit = cunit::kPoint;
    eq.GetSpacing(25)->value = 2;
    Root plain = Lay(11);
    const int32_t signLeft = plain.r->box.left;
    Root s = Lay(12);
    EXPECT_EQ(s.r->box.left, signLeft + 6 + 2);
    EXPECT_EQ(s.x->box.left, 0);
    // The default gap of 0 stays 0.
    eq.GetSpacing(25)->value = 0;
    Root z = Lay(12);
    EXPECT_EQ(z.r->box.left, signLeft + 6);
}

TEST_F(RootLayout, ZeroSizeKeepsTheVerticalGap) {
    // A template size of 0 points: the radicand is always "tall", and the vertical gap (entry 24 in points,
    // which does not scale with the size) stays as set instead of dividing by 0.
    eq.GetSpacing(24)->unit = cunit::kPoint;
    eq.GetSpacing(24)->value = 3;
    eq.GetSize(0)->unit = cunit::kPoint;
    eq.GetSize(0)->value = 0;
    Root s = Lay(12);
    const int32_t hr = SignedHeight(s.r->box);
    const double h = (eq.GetSpacing(76)->value + eq.GetSpacing(77)->value) / 100.0;
    const int32_t dy = static_cast<int32_t>(5 + 3 - hr * (1.0 - h));
    if (dy > 0) {
        EXPECT_EQ(s.r->box.top, dy);
        EXPECT_EQ(s.x->box.top, 0);
    } else {
        EXPECT_EQ(s.x->box.top, -dy);
    }
    EXPECT_LT(s.t->box.bottom, 1000);
}

TEST_F(TemplateLayout, RootsReadFromTextLayOutWhole) {
    for (uint32_t number : {11u, 12u, 61u, 62u}) {
        const bool indexed = number == 12 || number == 62;
        ceq* b = Row("ab");
        ceq* t = Tmpl(number);
        if (indexed) {
            With(t, {b, Row("3", 1), Stretchy(number == 12 ? 0 : 62)});
        } else {
            With(t, {b, Stretchy(number == 11 ? 0 : 62)});
        }
        Lay(With(Box(), {t}));
        EXPECT_EQ(t->baseline, b->box.top + b->baseline) << number;
        EXPECT_GT(SignedWidth(t->box), SignedWidth(b->box)) << number;
        EXPECT_GE(b->box.left, 0) << number;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
