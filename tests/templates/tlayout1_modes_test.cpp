// Script placement modes 2-5, left-hand scripts (pair and single boxes), the one-sided under/over scripts, the
// one-limit operator templates and the left and right accent templates. Entries are set in points where a case
// depends on them, so the expected numbers follow from the fixture face alone: letter 'x' has box 0-12,
// baseline 10, ink 3-10 and middle 6; a digit row has ink 2-10; letters 'a'/'b' have ink 3-10.
#include "tlayout1_fixture.h"

#include "foundation/helpers.h"
#include "model/unit.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

void SetPoints(ceqn& eq, uint32_t entry, float value) {
    eq.GetSpacing(entry)->unit = cunit::kPoint;
    eq.GetSpacing(entry)->value = value;
}

void SetValue(ceq* t, int32_t value) { static_cast<cinfo_align*>(t->info)->value = value; }

class ScriptModes : public TemplateLayout {
protected:
    void SetUp() override {
        TemplateLayout::SetUp();
        SetPoints(eq, 13, 5.0f);   // S
        SetPoints(eq, 14, 3.0f);   // D
        SetPoints(eq, 87, 2.0f);   // SA, rd(87)
        SetPoints(eq, 88, 3.0f);   // SB, rd(88)
        SetPoints(eq, 91, 0.0f);   // Tol
    }
};

// A pair after (15) or before (18) the letter x, sub "a" and sup "2", under each explicit mode. The numbers are the
// superscript's and subscript's tops after the finish and the template's baseline.
TEST_F(ScriptModes, PairPlacementsOfModesTwoToFive) {
    const struct {
        uint32_t mode;
        int32_t value;
        int32_t subTop;
        int32_t baseline;
    } cases[] = {
        // Mode 2: sup baseline at ink top 3 - 2 = 1 (top -9), sub baseline at ink bottom 10 + 3 (top 3); inks 4
        // apart; finish by +9.
        {2, 0, 12, 19},
        // Mode 3: the sup's first ink top meets x's ink top (top 1), the sub's first ink bottom meets x's ink
        // bottom (top 0); the inks overlap by 8, so each moves half of the 9-point shortfall: -4 and +4.
        {3, 0, 7, 13},
        // Mode 4: the ink centres lie on x's ink edges: sup top 3 - 10 + 4 = -3, sub top 10 - 10 + 3 = 3; gap -1
        // -> -1 and +1.
        {4, 0, 8, 14},
        // Mode 5, value 50 (6 points at 12 pt): sup baseline 6 above the ink top (top -13), sub baseline 6 below
        // the ink bottom (top 6).
        {5, 50, 19, 23},
    };
    for (uint32_t number : {15u, 18u}) {
        for (const auto& c : cases) {
            ceq* t = Tmpl(number, 0, c.mode);
            SetValue(t, c.value);
            ceq* sub = Row("a");
            ceq* sup = Row("2");
            With(t, {sub, sup});
            ceq* x = Char('x');
            Lay(number == 15 ? With(Box(), {x, t}) : With(Box(), {t, x}));
            const std::string where = "template " + std::to_string(number) + " mode " + std::to_string(c.mode);
            EXPECT_EQ(sup->box.top, 0) << where;
            EXPECT_EQ(sub->box.top, c.subTop) << where;
            EXPECT_EQ(t->baseline, c.baseline) << where;
            EXPECT_EQ(sub->box.left, 0) << where;
            EXPECT_EQ(sup->box.left, 0) << where;
            EXPECT_EQ(SignedWidth(t->box), 6) << where;
            EXPECT_EQ(SignedHeight(t->box), c.subTop + 12) << where;
            // The row puts the template's baseline on x's.
            EXPECT_EQ(t->box.top + t->baseline, x->box.top + x->baseline) << where;
        }
    }
}

// Single boxes under the explicit modes: the box's top after the finish (or where it was left) and the baseline.
TEST_F(ScriptModes, SingleBoxPlacementsOfModesTwoToFive) {
    const struct {
        uint32_t number;
        uint32_t mode;
        int32_t value;
        int32_t top;
        int32_t baseline;
    } cases[] = {
        // Subscript (16): mode 2 puts the baseline at 13 (top 3), the bottom rule does not move it, the finish
        // brings it to 0 and the baseline to 10 - 3.
        {16, 2, 0, 0, 7},
        // Mode 3 on "a": ink bottom meets x's ink bottom (top 0); mode 4: top 3; mode 5: top 6.
        {16, 3, 0, 0, 10},
        {16, 4, 0, 0, 7},
        {16, 5, 50, 0, 4},
        // Superscript (17): mode 2 top -9; mode 3 on "2" top 1 (no rule after the formulas); mode 4 top -3.
        {17, 2, 0, 0, 19},
        {17, 3, 0, 0, 9},
        {17, 4, 0, 0, 13},
        {17, 5, 50, 0, 23},
        // Left subscript (19): never finished; mode 2 top 3 and the ink-middle rule (middle 3 + 3 = 6) keeps it.
        {19, 2, 0, 3, 10},
        {19, 3, 0, 0, 10},
        // Left superscript (20): mode 2 top -9 under the top rule, then finished.
        {20, 2, 0, 0, 19},
        {20, 5, 50, 0, 23},
    };
    for (const auto& c : cases) {
        ceq* t = Tmpl(c.number, 0, c.mode);
        SetValue(t, c.value);
        const bool sub = c.number == 16 || c.number == 19;
        ceq* b = Row(sub ? "a" : "2");
        With(t, {b});
        ceq* x = Char('x');
        Lay(c.number < 19 ? With(Box(), {x, t}) : With(Box(), {t, x}));
        const std::string where = "template " + std::to_string(c.number) + " mode " + std::to_string(c.mode);
        EXPECT_EQ(b->box.top, c.top) << where;
        EXPECT_EQ(t->baseline, c.baseline) << where;
        // The template's box spans from its origin to the slot's bottom.
        EXPECT_EQ(SignedHeight(t->box), b->box.bottom) << where;
    }
}

TEST_F(ScriptModes, LeftSubscriptCentresItsInkOnTheBaseMiddleAfterATemplate) {
    // A left subscript before a superscript-free template base (a fraction): mode 0 takes the template placement
    // and then the ink-middle rule, which the plain subscript (16) does not use.
    SetPoints(eq, 88, -20.0f);  // the free candidate lies far above: the ink-middle rule must pull the box down
    SetPoints(eq, 91, 0.0f);
    ceq* base = With(Tmpl(6), {Row("b"), Row("a"), Stretchy(23)});
    ceq* t = Tmpl(19);
    ceq* b = Row("a");
    Lay(With(Box(), {With(t, {b}), base}));
    const int32_t mid = eq.GetNodeMiddle(base) - base->box.top;
    // m = top + half of the ink height (7): the rule leaves the ink's middle on the base's middle.
    EXPECT_EQ(b->box.top + SignedHeight(b->ink) / 2, mid);
    EXPECT_EQ(t->baseline, base->baseline);
    EXPECT_EQ(base->visited, 1);
}

TEST_F(TemplateLayout, LeftPairRightAlignsItsScriptsAndLeansThemRightAfterItalics) {
    // Zoom 100, plain x: sup "22" and sub "1" end at the same right edge.
    {
        ceq* t = Tmpl(18);
        ceq* sub = Row("1");
        ceq* sup = Row("22");
        Lay(With(Box(), {With(t, {sub, sup}), Char('x')}));
        EXPECT_EQ(sup->box.left, 0);
        EXPECT_EQ(sub->box.right, sup->box.right);
        EXPECT_EQ(sub->box.left, 6);
    }
    // Zoom 300 before italic F: the superscript weight of F's italic slot (0.5 at 36 pt over 12) moves the
    // superscript 1 px right of the subscript's right edge; the subscript's weight there is 0.
    {
        eq.zoom = 300;
        ceq* f = Char('F');
        f->flags |= ceq::kFlagOwnStyleBits;
        f->own.styleBits = kFontStyleItalic;
        ceq* t = Tmpl(18);
        ceq* sub = Row("1");
        ceq* sup = Row("22");
        Lay(With(Box(), {With(t, {sub, sup}), f}));
        EXPECT_EQ(sup->box.right - sub->box.right, 1);
        EXPECT_EQ(std::min(sub->box.left, sup->box.left), 0);
        EXPECT_EQ(sup->box.left, 0);
        EXPECT_EQ(sub->box.left, 17);
    }
}

TEST_F(TemplateLayout, LeftPairWithoutBaseStacksLikeTheRightHandPair) {
    ceq* t = Tmpl(18);
    ceq* sub = Row("1");
    ceq* sup = Row("2");
    Lay(With(Box(), {With(t, {sub, sup})}));
    EXPECT_EQ(sup->box.top, 0);
    EXPECT_EQ(sub->box.top, sup->ink.bottom + 1);
    EXPECT_EQ(t->baseline, 10);
}

// ---- Under and over scripts (22, 23) ----

TEST_F(TemplateLayout, UnderScriptKeepsOnePointBelowTheInkNotEntryTwelve) {
    SetPoints(eq, 12, 5.0f);  // the under-over script's minimum gap; the under script does not read it
    for (uint32_t zoom : {100u, 300u}) {
        eq.zoom = zoom;
        const int32_t z = static_cast<int32_t>(zoom / 100);
        ceq* x = Row("abc");
        ceq* u = Row("b");
        ceq* t = Tmpl(22);
        Lay(With(Box(), {With(t, {x, u})}));
        // LD (entry 11) is 0: the baseline rule gives x.bl - u.bl = 0, the ink rule x's ink bottom + one point.
        EXPECT_EQ(u->box.top, x->box.top + x->ink.bottom + z) << zoom;
        EXPECT_EQ(x->box.top, 0);
        EXPECT_EQ(u->box.left, (SignedWidth(x->box) - SignedWidth(u->box)) / 2) << zoom;
        EXPECT_EQ(t->baseline, x->box.top + x->baseline);
        EXPECT_EQ(t->box.bottom, u->box.bottom);
    }
    // A depth of 14 points puts the under box's baseline 14 below the main baseline (the ink rule asks only 11);
    // a multi-line under box is placed by its first line.
    eq.zoom = 100;
    SetPoints(eq, 11, 14.0f);
    ceq* x = Row("a");
    ceq* m = With(MultiBox(0), {Row("bb"), Row("bb")});
    ceq* t = Tmpl(22);
    Lay(With(Box(), {With(t, {x, m})}));
    const ceq* first = m->firstChild;
    EXPECT_EQ(m->box.top + first->box.top + first->baseline, x->box.top + x->baseline + 14);
    // The wider under box: the main box is centred on it.
    EXPECT_EQ(m->box.left, 0);
    EXPECT_EQ(x->box.left, (SignedWidth(m->box) - SignedWidth(x->box)) / 2);
}

TEST_F(TemplateLayout, OverScriptPutsTheMainBaselineEntryTenBelow) {
    // Entry 10 at 12 pt is 6 points: x's baseline 6 below the over box's, unless the inks come closer than a
    // point.
    ceq* x = Row("a");
    ceq* o = Row("bcd");
    ceq* t = Tmpl(23);
    Lay(With(Box(), {With(t, {x, o})}));
    EXPECT_EQ(o->box.top, 0);
    EXPECT_EQ(x->box.top, std::max(1 + o->ink.bottom, o->baseline - x->baseline + 6));
    EXPECT_EQ(x->box.top, 11);  // ink bottom 10 + 1 beats 10 - 10 + 6
    EXPECT_EQ(x->box.left, (SignedWidth(o->box) - SignedWidth(x->box)) / 2);
    EXPECT_EQ(t->baseline, x->box.top + x->baseline);

    SetPoints(eq, 10, 20.0f);
    ceq* x2 = Row("abc");
    ceq* o2 = Row("b");
    ceq* t2 = Tmpl(23);
    Lay(With(Box(), {With(t2, {x2, o2})}));
    EXPECT_EQ(x2->box.top, 20);
    EXPECT_EQ(o2->box.left, (SignedWidth(x2->box) - SignedWidth(o2->box)) / 2);
    EXPECT_EQ(t2->baseline, 30);
}

// ---- One-limit operator templates (25, 26, 28, 29) ----

TEST_F(TemplateLayout, OneSidedLimitsBesideTheOperator) {
    for (uint32_t number : {25u, 26u}) {
        ceq* op = With(Box(3), {Char('S', 3)});
        ceq* limit = Row("i", 1);
        ceq* t = Tmpl(number);
        Lay(With(Box(), {With(t, {op, limit})}));
        const std::string where = "template " + std::to_string(number);
        EXPECT_EQ(limit->box.left, op->box.right + 1) << where;
        const int32_t opMid = eq.GetNodeMiddle(op);
        if (number == 25) {
            // Below: baseline one under the operator's ink, never above one below its middle.
            EXPECT_EQ(limit->box.top, std::max(op->box.top + op->ink.bottom + 1 - limit->baseline, opMid + 1))
                << where;
            EXPECT_EQ(op->box.top, 0) << where;
        } else {
            // Above: nothing above the template's top, the bottom at most one above the operator's middle.
            EXPECT_EQ(std::min(op->box.top, limit->box.top), 0) << where;
            EXPECT_LE(limit->box.bottom, opMid - 1) << where;
        }
        EXPECT_EQ(t->baseline, (op->box.top + op->box.bottom) / 2 - (t->glyph.ascent + t->glyph.descent) / 2 +
                                   t->glyph.ascent)
            << where;
    }
}

TEST_F(TemplateLayout, OneLimitStackedOnTheOperator) {
    // 28: a wide lower limit; the operator centres on it, the limit starts at least one point below the
    // operator's ink and its baseline at least entry 11 (0) below the operator's.
    {
        ceq* op = With(Box(3), {Char('S', 3)});
        ceq* lower = Row("i=0", 1);
        ceq* t = Tmpl(28);
        Lay(With(Box(), {With(t, {op, lower})}));
        EXPECT_EQ(op->box.top, 0);
        EXPECT_EQ(lower->box.top,
                  std::max(op->box.top + op->ink.bottom + 1, op->box.top + op->baseline - lower->baseline));
        ASSERT_GT(SignedWidth(lower->box), SignedWidth(op->box));
        EXPECT_EQ(lower->box.left, 0);
        EXPECT_EQ(op->box.left, (SignedWidth(lower->box) - SignedWidth(op->box)) / 2);
        EXPECT_EQ(t->baseline, (op->box.top + op->box.bottom) / 2 - (t->glyph.ascent + t->glyph.descent) / 2 +
                                   t->glyph.ascent);
    }
    // 29: a narrow upper limit centred on the operator, whose baseline lies 8 below the limit's (entry 10 at the
    // operator's 17.4 pt) unless the gap rule pushes it further.
    {
        ceq* op = With(Box(3), {Char('S', 3)});
        ceq* upper = Row("n", 1);
        ceq* t = Tmpl(29);
        Lay(With(Box(), {With(t, {op, upper})}));
        EXPECT_EQ(upper->box.top, 0);
        EXPECT_EQ(op->box.top, std::max(upper->ink.bottom + 1, upper->baseline + 8 - op->baseline));
        ASSERT_LT(SignedWidth(upper->box), SignedWidth(op->box));
        EXPECT_EQ(op->box.left, 0);
        EXPECT_EQ(upper->box.left, (SignedWidth(op->box) - SignedWidth(upper->box)) / 2);
        EXPECT_EQ(t->box.bottom, op->box.bottom);
    }
}

// ---- Left and right accent templates (48, 50) ----

TEST_F(TemplateLayout, SideAccentTemplatesSetTheMarkBesideTheSlot) {
    eq.GetSpacing(111)->value = 25.0f;  // the slot drops by a quarter of the accent's height (the unit is not read)
    for (uint32_t zoom : {100u, 300u}) {
        eq.zoom = zoom;
        // Entries 110 and 108 are half a point: 0 at zoom 100, 1 at 300.
        const int32_t o = zoom == 100 ? 0 : 1;
        {
            ceq* b = Row("ab");
            ceq* a = Accent(0, 16, 110);
            ceq* t = Tmpl(48);
            Lay(With(Box(), {With(t, {b, a})}));
            EXPECT_EQ(b->box.left, a->box.left + a->ink.right + o) << zoom;
            EXPECT_EQ(b->box.top, RoundToInt(static_cast<float>(SignedHeight(a->box)) * 0.25f) + a->box.top)
                << zoom;
            EXPECT_EQ(t->baseline, b->box.top + b->baseline);
            EXPECT_EQ(t->box.right, b->box.right);
        }
        {
            ceq* b = Row("ab");
            ceq* a = Accent(1, 5, 388);
            ceq* t = Tmpl(50);
            Lay(With(Box(), {With(t, {b, a})}));
            EXPECT_EQ(b->box.left, 0);
            EXPECT_EQ(a->box.left, b->ink.right + o) << zoom;
            EXPECT_EQ(b->box.top, RoundToInt(static_cast<float>(SignedHeight(a->box)) * 0.25f) + a->box.top)
                << zoom;
            EXPECT_EQ(t->baseline, b->box.top + b->baseline);
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
