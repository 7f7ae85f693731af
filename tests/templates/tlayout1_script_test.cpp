// Scripts: placement against a character base, the top rule, a pair without a base, italic weights, the gap
// between two scripts, left-hand scripts, and bases the scripts cannot be placed against.
#include "tlayout1_fixture.h"

#include "model/unit.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

void SetPoints(ceqn& eq, uint32_t entry, float value) {
    eq.GetSpacing(entry)->unit = cunit::kPoint;
    eq.GetSpacing(entry)->value = value;
}

TEST_F(TemplateLayout, SuperscriptSitsAboveTheLetterUnlessTheTopRuleRaisesIt) {
    ceq* t = Tmpl(17);
    ceq* b = Row("2");
    ceq* x = Char('x');
    Lay(With(Box(), {x, With(t, {b})}));
    EXPECT_EQ(b->box.top, 0);
    EXPECT_EQ(t->baseline - b->baseline, 5);
    EXPECT_EQ(SignedWidth(t->box), SignedWidth(b->box));
    EXPECT_EQ(SignedHeight(t->box), SignedHeight(b->box));

    // A superscript shift of -8 would put the slot's top at 8, below x's middle at 6: raised to 6.
    SetPoints(eq, 13, -8.0f);
    ceq* t2 = Tmpl(17);
    ceq* b2 = Row("2");
    Lay(With(Box(), {Char('x'), With(t2, {b2})}));
    EXPECT_EQ(t2->baseline, 10 - 6);
    EXPECT_EQ(b2->box.top, 0);
}

TEST_F(TemplateLayout, PairWithoutBaseStacksOnePointApart) {
    for (uint32_t zoom : {100u, 300u}) {
        eq.zoom = zoom;
        ceq* t = Tmpl(15);
        ceq* sub = Row("1");
        ceq* sup = Row("2");
        Lay(With(Box(), {With(t, {sub, sup})}));
        const int32_t z = static_cast<int32_t>(zoom / 100);
        EXPECT_EQ(t->baseline, 10 * z) << zoom;
        EXPECT_EQ(sup->box.top, 0);
        EXPECT_EQ(sub->box.top, sup->ink.bottom + z) << zoom;
        EXPECT_EQ(t->box.bottom, sub->box.bottom);
    }
}

TEST_F(TemplateLayout, PairAfterItalicLetterShiftsTheSubscriptLeft) {
    eq.zoom = 300;
    ceq* f = Char('F');
    f->flags |= ceq::kFlagOwnStyleBits;
    f->own.styleBits = kFontStyleItalic;
    ceq* t = Tmpl(15);
    ceq* sub = Row("1");
    ceq* sup = Row("2");
    Lay(With(Box(), {f, With(t, {sub, sup})}));
    EXPECT_EQ(sup->box.left - sub->box.left, 4);
    EXPECT_EQ(std::min(sub->box.left, sup->box.left), 0);
}

TEST_F(TemplateLayout, ScriptsCloserThanOnePointArePushedApart) {
    // No subscript drop: the subscript's ink would start above the superscript's ink bottom.
    SetPoints(eq, 14, 0.0f);
    ceq* t = Tmpl(15);
    ceq* sub = Row("1");
    ceq* sup = Row("2");
    Lay(With(Box(), {Char('x'), With(t, {sub, sup})}));
    const int32_t gap = (sub->box.top + sub->ink.top) - (sup->box.top + sup->ink.bottom);
    // Placed: sup ink 5 above, sub ink top 2 -> middle rule drops sub by 2 -> gap -1 -> each moves 1.
    EXPECT_EQ(gap, 1);
    EXPECT_EQ(sup->box.top, 0);
    EXPECT_EQ(t->baseline, 10 - (-5 - 1));
}

TEST_F(TemplateLayout, LeftSuperscriptPlacesAgainstTheFollowingLetter) {
    ceq* t = Tmpl(20);
    ceq* b = Row("2");
    ceq* x = Char('x');
    Lay(With(Box(), {With(t, {b}), x}));
    EXPECT_EQ(t->baseline - b->baseline, 5);
    EXPECT_EQ(b->box.top, 0);
    EXPECT_EQ(x->visited, 1);
}

TEST_F(TemplateLayout, ScriptAfterAnUnplaceableBaseStillTakesItsSize) {
    // A large operator under mode 0: the slot stays at the origin, the template fits it with the base-less
    // baseline instead of keeping empty or stale rectangles.
    ceq* t = Tmpl(17);
    ceq* b = Row("2");
    Lay(With(Box(), {Counted(ceq::kLargeOp, 0, 450, 1), With(t, {b})}));
    EXPECT_EQ(b->box.top, 0);
    EXPECT_EQ(SignedWidth(t->box), SignedWidth(b->box));
    EXPECT_EQ(SignedHeight(t->box), SignedHeight(b->box));
    EXPECT_EQ(t->baseline, 10);
    EXPECT_EQ(t->ink.bottom, b->ink.bottom);

    // The base changes from a letter to a phantom: the old placement does not linger.
    ceq* t2 = Tmpl(17);
    ceq* b2 = Row("2");
    ceq* x = Char('x');
    ceq* row = With(Box(), {x, With(t2, {b2})});
    Lay(row);
    EXPECT_EQ(t2->baseline, 15);
    ceq* phantom = Element(ceq::kHPhantom);
    ceq::InsertListBefore(x, phantom);
    ceq::Unlink(x);
    ceq::Delete(x);
    eq.ForceLayoutBox(row);
    EXPECT_EQ(t2->baseline, 10);
    EXPECT_EQ(SignedWidth(t2->box), SignedWidth(b2->box));
    EXPECT_EQ(SignedHeight(t2->box), SignedHeight(b2->box));
}

TEST_F(TemplateLayout, ModeOutsideTheRangeLaysOutAsModeZero) {
    ceq* t0 = Tmpl(15, 0, 0);
    ceq* t9 = Tmpl(15, 0, 9);
    ceq* s0 = Row("1");
    ceq* s9 = Row("1");
    Lay(With(Box(), {Char('x'), With(t0, {s0, Row("2")}), Char('x'), With(t9, {s9, Row("2")})}));
    EXPECT_EQ(t0->baseline, t9->baseline);
    EXPECT_EQ(s0->box, s9->box);
    EXPECT_EQ(SignedWidth(t0->box), SignedWidth(t9->box));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
