// Under and over scripts, buildrel, large-operator limits and accent templates.
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

TEST_F(TemplateLayout, UnderOverScriptStacksAroundTheMainBox) {
    ceq* t = Tmpl(21);
    ceq* x = Row("abc");
    ceq* u = Row("b", 1);
    ceq* o = Row("c", 1);
    Lay(With(Box(), {With(t, {x, u, o})}));
    // Entries 10, 11, 12 at 12 pt: 6, 3 and 1 px.
    EXPECT_EQ(o->box.top, 0);
    EXPECT_EQ(x->box.top, std::max(o->ink.bottom + 1, o->baseline - x->baseline + 6));
    EXPECT_GE(x->box.top + x->baseline - o->baseline, 6);
    EXPECT_EQ(u->box.top, x->box.top + std::max(x->baseline - u->baseline + 3, x->ink.bottom + 1));
    EXPECT_EQ(x->box.left, 0);
    EXPECT_EQ(o->box.left, (SignedWidth(x->box) - SignedWidth(o->box)) / 2);
    EXPECT_EQ(t->baseline, x->box.top + x->baseline);
    EXPECT_EQ(SignedHeight(t->box), u->box.bottom);
}

TEST_F(TemplateLayout, BuildrelKeepsOnePointBetweenInksAndTheLowerBaseline) {
    for (uint32_t zoom : {100u, 300u}) {
        eq.zoom = zoom;
        ceq* t = Tmpl(52);
        ceq* a = Row("=");
        ceq* r = Row("abc");
        Lay(With(Box(), {With(t, {a, r})}));
        const int32_t z = static_cast<int32_t>(zoom / 100);
        EXPECT_EQ(r->box.top + r->ink.top, a->box.top + a->ink.bottom + z) << zoom;
        EXPECT_EQ(t->baseline, r->box.top + r->baseline);
        EXPECT_EQ(a->box.left, (SignedWidth(r->box) - SignedWidth(a->box)) / 2);
    }
}

TEST_F(TemplateLayout, LimitsUnderAndOverCentreOnTheWidestBox) {
    ceq* t = Tmpl(27);
    ceq* op = With(Box(3), {Char('S', 3)});
    ceq* lower = Row("i=0", 1);
    ceq* upper = Row("n", 1);
    Lay(With(Box(), {With(t, {op, lower, upper})}));
    // Entry 10 at the operator's 17.4 pt: 8 px between the upper limit's baseline and the operator's.
    EXPECT_GE(op->box.top + op->baseline - (upper->box.top + upper->baseline), 8);
    EXPECT_GE(op->box.top, upper->box.top + upper->ink.bottom + 1);
    EXPECT_GE(lower->box.top, op->box.top + op->ink.bottom + 1);
    // The lower limit is the widest: the others centre on it.
    ASSERT_GT(SignedWidth(lower->box), SignedWidth(op->box));
    EXPECT_EQ(lower->box.left, 0);
    EXPECT_EQ(op->box.left, (SignedWidth(lower->box) - SignedWidth(op->box)) / 2);
    EXPECT_EQ(upper->box.left, (SignedWidth(lower->box) - SignedWidth(upper->box)) / 2);
    // Centred baseline on the operator box: the template font's 10 + 2 (at the operator's size) centred on it.
    EXPECT_EQ(t->baseline, (op->box.top + op->box.bottom) / 2 - (t->glyph.ascent + t->glyph.descent) / 2 +
                               t->glyph.ascent);
}

TEST_F(TemplateLayout, SideLimitsStartOneRightOfTheOperator) {
    for (uint32_t zoom : {100u, 300u}) {
        eq.zoom = zoom;
        ceq* t = Tmpl(24);
        ceq* op = With(Box(3), {Char('S', 3)});
        ceq* lower = Row("i", 1);
        ceq* upper = Row("n", 1);
        Lay(With(Box(), {With(t, {op, lower, upper})}));
        const int32_t one = static_cast<int32_t>(zoom / 100);
        EXPECT_EQ(upper->box.left, op->box.right + one) << zoom;
        EXPECT_EQ(lower->box.left, op->box.right + one);
        EXPECT_GE(upper->box.top, 0);
        EXPECT_LE(upper->box.bottom, eq.GetNodeMiddle(op) - one);
        EXPECT_GE(lower->box.top, eq.GetNodeMiddle(op) + one);
        EXPECT_EQ(std::min({op->box.top, lower->box.top, upper->box.top}), 0);
    }
}

TEST_F(TemplateLayout, UpperAccentTemplateSitsTheSlotUnderTheMark) {
    for (uint32_t zoom : {100u, 300u}) {
        eq.zoom = zoom;
        ceq* t = Tmpl(49);
        ceq* b = Row("abc");
        ceq* a = Accent(2, 1, 0x5E);
        Lay(With(Box(), {With(t, {b, a})}));
        const int32_t z = static_cast<int32_t>(zoom / 100);
        EXPECT_EQ(b->box.top, a->box.top + a->ink.bottom + z) << zoom;
        EXPECT_EQ(t->baseline, b->box.top + b->baseline);
        const int32_t wb = SignedWidth(b->ink);
        const int32_t wa = SignedWidth(a->ink);
        if (wb > wa) {
            EXPECT_EQ(a->box.left, (wb - wa) / 2);
        } else {
            EXPECT_EQ(b->box.left, (wa - wb) / 2);
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
