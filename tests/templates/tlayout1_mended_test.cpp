// Layouts that must not depend on what an earlier layout left behind: a line accent over a whole slot, a
// subscript without a base, and a script template whose base changes under an incremental layout.
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

TEST_F(TemplateLayout, LineAccentTemplateTakesTheSlotsBoxWhateverTheTemplateHeld) {
    for (uint32_t number : {48u, 49u, 50u}) {
        ceq* b = Row("abc");
        ceq* a = Accent(number == 48 ? 0 : (number == 49 ? 2 : 1), 1, 0);  // a line accent
        ceq* t = Tmpl(number);
        ceq* root = Lay(With(Box(), {With(t, {b, a})}));
        EXPECT_EQ(SignedWidth(a->box), SignedWidth(b->box)) << number;
        EXPECT_EQ(SignedHeight(a->box), SignedHeight(b->box)) << number;
        EXPECT_EQ(SignedWidth(a->ink), SignedWidth(b->box)) << number;
        const myrect box = t->box;
        const int32_t baseline = t->baseline;
        // What the template held before must not matter.
        t->box.Set(0, 0, 500, 300);
        eq.ForceLayoutBox(root);
        EXPECT_EQ(t->box, box) << number;
        EXPECT_EQ(t->baseline, baseline) << number;
        EXPECT_EQ(SignedWidth(a->box), SignedWidth(b->box)) << number;
    }
}

TEST_F(TemplateLayout, SubscriptWithoutBaseDoesNotReadTheRowsPreviousBaseline) {
    eq.GetSpacing(14)->unit = cunit::kPoint;
    eq.GetSpacing(14)->value = 3.0f;
    for (uint32_t number : {16u, 19u}) {
        ceq* b = Row("a");
        ceq* t = Tmpl(number);
        ceq* root = Lay(With(Box(), {With(t, {b})}));
        // The slot's baseline lies D (3) below the text baseline of its size (10 at 12 pt): top 3.
        EXPECT_EQ(b->box.top, 3) << number;
        EXPECT_EQ(SignedHeight(t->box), 15) << number;
        // The own-font baseline: (0 + 15) / 2 - 6 + 10.
        EXPECT_EQ(t->baseline, 11) << number;
        root->baseline = 400;
        eq.ForceLayoutBox(root);
        EXPECT_EQ(b->box.top, 3) << number;
        EXPECT_EQ(t->baseline, 11) << number;
    }
}

TEST_F(TemplateLayout, ScriptIsLaidOutAgainWhenItsBaseChanges) {
    struct Case {
        const char* what;
        uint32_t number;
        bool leftHand;
    } cases[] = {{"superscript", 17, false}, {"left superscript", 20, true}};
    for (const Case& c : cases) {
        ceq* t = Tmpl(c.number);
        ceq* slot = Row("2");
        ceq* x = Char('x');
        ceq* root = c.leftHand ? With(Box(), {With(t, {slot}), x}) : With(Box(), {x, With(t, {slot})});
        Lay(root);
        eq.paintedZoom = eq.zoom;
        ASSERT_EQ(t->baseline, 15) << c.what;
        // A large operator comes between the template and the letter: it is the new base, of a kind the scripts
        // are not placed against, so the template takes its base-less baseline.
        ceq* op = Counted(ceq::kLargeOp, 0, 450, 1);
        if (c.leftHand) {
            ceq::InsertListBefore(x, op);
        } else {
            ceq::InsertListAfter(x, op);
        }
        ceqn::SetFlagsRecursive(op, 0xA000, false);
        ceq::MarkDirtyUp(op, &eq);
        eq.LayoutBox(root);
        EXPECT_EQ(t->baseline, 10) << c.what;
        EXPECT_EQ(slot->box.top, 0) << c.what;
        const int32_t incremental = t->box.top;
        eq.ForceLayoutBox(root);
        EXPECT_EQ(t->box.top, incremental) << c.what;
        EXPECT_EQ(t->baseline, 10) << c.what;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
