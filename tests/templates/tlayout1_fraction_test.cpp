// Fractions: the stacked fraction's rule, gaps and baseline, the stroke thickness at several zooms, the diagonal
// and slash strokes, and fonts that cannot be measured.
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

struct Stack {
    ceq* t;
    ceq* den;
    ceq* num;
    ceq* rule;
};

Stack MakeStack(const char* num, const char* den, uint32_t number = 6, uint32_t rule = 23, uint32_t align = 0) {
    Stack s{Tmpl(number, align), Row(den), Row(num), Stretchy(rule)};
    With(s.t, {s.den, s.num, s.rule});
    return s;
}

TEST_F(TemplateLayout, StackedFractionPlacesRuleAndParts) {
    Stack s = MakeStack("a", "b");
    Lay(With(Box(), {s.t}));
    const int32_t wN = SignedWidth(s.num->box);
    const int32_t wD = SignedWidth(s.den->box);
    EXPECT_EQ(SignedWidth(s.rule->box), std::max(wN, wD) + 2);
    EXPECT_EQ(SignedHeight(s.rule->box), 1);
    EXPECT_EQ(s.rule->ink, myrect(0, 0, SignedWidth(s.rule->box), 1));
    EXPECT_EQ(s.rule->param, 1u);
    EXPECT_EQ(s.rule->box.top, std::max(s.num->box.top + s.num->baseline + 1, s.num->box.top + s.num->ink.bottom + 1));
    EXPECT_EQ(s.den->box.top, s.rule->box.bottom + std::max(-1, 1 - s.den->ink.top));
    // Centred on the rule.
    EXPECT_EQ(s.num->box.left, (SignedWidth(s.rule->box) - wN) / 2);
    // The rule's middle lies 4 px above the baseline (entry 98 = 15 of 12 pt).
    EXPECT_EQ(s.t->baseline - (s.rule->box.top + s.rule->box.bottom) / 2, 4);
    EXPECT_EQ(s.t->box, myrect(0, 0, SignedWidth(s.rule->box), s.den->box.bottom));
    EXPECT_EQ(s.t->ink.top, s.num->box.top + s.num->ink.top);
    EXPECT_EQ(s.t->ink.bottom, s.den->box.top + s.den->ink.bottom);
}

TEST_F(TemplateLayout, WideNumeratorCentresTheDenominatorAndAlignsChangeTheBaseline) {
    for (uint32_t align : {0u, 1u, 2u, 7u}) {
        Stack s = MakeStack("abcd", "b", 6, 23, align);
        Lay(With(Box(), {s.t}));
        const int32_t wN = SignedWidth(s.num->box);
        EXPECT_EQ(SignedWidth(s.rule->box), wN + 2) << align;
        EXPECT_EQ(s.den->box.left, (wN + 2 - SignedWidth(s.den->box)) / 2) << align;
        EXPECT_EQ(s.num->box.left, 1) << align;
        const int32_t middle = (s.rule->box.top + s.rule->box.bottom) / 2;
        switch (align) {
            case 1:  // the template font's 10 + 2 centred on the template
                EXPECT_EQ(s.t->baseline, s.t->box.bottom / 2 - 6 + 10);
                break;
            case 2:
                EXPECT_EQ(s.t->baseline, s.den->box.top + s.den->baseline);
                break;
            default:
                EXPECT_EQ(s.t->baseline, middle + 4) << align;
                break;
        }
    }
}

TEST_F(TemplateLayout, RuleThicknessFollowsZoomBoldAndScriptUse) {
    const struct {
        uint32_t number;
        uint32_t zoom;
        bool bold;
        int32_t thickness;
    } cases[] = {
        {6, 400, false, 1},
        {6, 400, true, 2},
        {6, 800, false, 3},
        {7, 800, false, 2},
    };
    for (const auto& c : cases) {
        eq.zoom = c.zoom;
        Stack s = MakeStack("a", "b", c.number);
        if (c.bold) {
            s.rule->own.styleBits = kFontStyleBold;
        }
        Lay(With(Box(), {s.t}));
        EXPECT_EQ(SignedHeight(s.rule->box), c.thickness) << c.number << " at " << c.zoom << (c.bold ? " bold" : "");
        EXPECT_EQ(s.rule->param, static_cast<uint32_t>(c.thickness));
    }
}

TEST_F(TemplateLayout, RuleKindsKeepTheirOwnShape) {
    Stack dbl = MakeStack("a", "b", 6, 25);
    Lay(With(Box(), {dbl.t}));
    EXPECT_EQ(SignedHeight(dbl.rule->box), 3);  // two strokes and a zoomed gap
    EXPECT_EQ(dbl.den->box.top, dbl.rule->box.bottom + std::max(-1, 1 - dbl.den->ink.top));
    // A stretchy that is no rule is left at no size; the parts still stack.
    Stack other = MakeStack("a", "b", 6, 15);
    Lay(With(Box(), {other.t}));
    EXPECT_EQ(SignedHeight(other.rule->box), 0);
    EXPECT_GT(other.den->box.top, other.num->box.top);
}

TEST_F(TemplateLayout, DiagonalFractionStrokeRunsThroughTheGap) {
    ceq* t = Tmpl(8);
    ceq* n = Row("a");
    ceq* d = Row("b");
    ceq* s = Stretchy(24);
    Lay(With(Box(), {With(t, {n, d, s})}));
    const int32_t gap = 1;  // entry 9 at 12 pt
    // Everything moved right by o when the stroke began left of the numerator.
    const int32_t o = n->box.left;
    const int32_t wN = SignedWidth(n->box);
    EXPECT_GE(o, 0);
    EXPECT_EQ(d->box.top, n->ink.bottom + 1);
    EXPECT_EQ(d->box.left - o, wN + 2 * gap + 1);
    // Slope 12 / 10 through (N right + gap + 1, N ink bottom + 1).
    const float inv = 10.0f / 12.0f;
    const int32_t x0 = wN + gap + 1;
    const int32_t y0 = n->ink.bottom + 1;
    EXPECT_EQ(s->box.bottom, d->box.top + d->ink.bottom);
    EXPECT_EQ(s->box.left - o, static_cast<int32_t>(x0 - (s->box.bottom - y0) * inv));
    EXPECT_EQ(s->box.right - o, static_cast<int32_t>(x0 + (n->ink.bottom + 1) * inv + 1));
    EXPECT_EQ(std::min(n->box.left, s->box.left), 0);
    EXPECT_EQ(s->ink, myrect(0, 0, SignedWidth(s->box), SignedHeight(s->box)));
    EXPECT_EQ(s->param, 1u);
    EXPECT_EQ(t->baseline, d->box.top - 6 + 10);
}

TEST_F(TemplateLayout, SlashFractionAlignsBaselinesAndTakesFontDepth) {
    ceq* t = Tmpl(10);
    ceq* n = Row("-");
    ceq* d = Row("b");
    ceq* s = Stretchy(24);
    Lay(With(Box(), {With(t, {n, d, s})}));
    EXPECT_EQ(n->box.top + n->baseline, d->box.top + d->baseline);
    EXPECT_EQ(t->baseline, n->box.top + n->baseline);
    // A lone minus has no ink below the baseline: the font's descent of 2 sets the pivot.
    const int32_t y1 = n->box.top + n->baseline + 2 + 1;
    EXPECT_EQ(s->box.bottom, std::max(n->box.bottom, d->box.bottom));
    EXPECT_GT(y1, n->box.top + n->ink.bottom);
    // Run per height 10 / 24 about the pivot (N right + gap, y1); nothing is left of x = 0.
    const float run = 10.0f / 24.0f;
    const int32_t o = std::min(n->box.left, s->box.left);
    EXPECT_EQ(o, 0);
    const int32_t nShift = static_cast<int32_t>((y1 - n->box.bottom) * run);
    const int32_t x1 = n->box.right - nShift + 1;
    EXPECT_EQ(s->box.top, 0);
    EXPECT_EQ(s->box.left, static_cast<int32_t>(x1 - (s->box.bottom - y1) * run));
    EXPECT_EQ(s->box.right, static_cast<int32_t>(x1 + y1 * run + 1));
    EXPECT_EQ(d->box.left, static_cast<int32_t>(x1 + (y1 - d->box.top) * run + 1 + 1));
    EXPECT_EQ(s->param, 1u);
}

TEST_F(TemplateLayout, UnmeasurableFontGivesUprightStrokes) {
    UseUnreadableFont();
    {
        ceq* t = Tmpl(8);
        ceq* n = Row("a");
        ceq* d = Row("b");
        ceq* s = Stretchy(24);
        Lay(With(Box(), {With(t, {n, d, s})}));
        // x0 = N right + gap + 1; a vertical stroke one thickness wide.
        const int32_t x0 = n->box.right + 1 + 1;
        EXPECT_EQ(s->box, myrect(x0, 0, x0 + 1, d->box.top + d->ink.bottom));
        EXPECT_EQ(t->box.right, d->box.right);
    }
    {
        ceq* t = Tmpl(10);
        ceq* n = Row("a");
        ceq* d = Row("b");
        ceq* s = Stretchy(24);
        Lay(With(Box(), {With(t, {n, d, s})}));
        const int32_t x1 = n->box.right + 1;
        EXPECT_EQ(n->box.left, 0);
        EXPECT_EQ(s->box, myrect(x1, 0, x1 + 1, std::max(n->box.bottom, d->box.bottom)));
        EXPECT_EQ(d->box.left, x1 + 1 + 1);
    }
}

TEST_F(TemplateLayout, FractionWithMissingChildrenIsLeftAlone) {
    ceq* t = Tmpl(6);
    ceq* n = Row("a");
    Lay(With(Box(), {With(t, {n})}));
    EXPECT_EQ(n->box.left, 0);
    ceq* slashNum = Row("a");
    Lay(With(Box(), {With(Tmpl(10), {slashNum, Row("b")})}));
    EXPECT_EQ(slashNum->box.left, 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
