// Templates read from QXF text and laid out whole: a stacked fraction, a superscript after a letter and after a
// large operator, a negated letter and an under-over script.
#include "template_support.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

class ReadAndLay : public TemplateLayout {};

TEST_F(ReadAndLay, StackedFractionFromText) {
    ceq* root = ReadLay("\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}");
    ASSERT_NE(root, nullptr);
    ceq* t = root->firstChild;
    ASSERT_TRUE(t != nullptr && t->kind == ceq::kTemplate && t->subtype == 6);
    ceq* den = Child(t, 0);
    ceq* num = Child(t, 1);
    ceq* rule = Child(t, 2);
    EXPECT_EQ(SignedWidth(rule->box), std::max(SignedWidth(num->box), SignedWidth(den->box)) + 2);
    EXPECT_EQ(SignedHeight(rule->box), 1);
    EXPECT_EQ(rule->box.top, std::max(num->baseline + 1, num->ink.bottom + 1));
    EXPECT_EQ(den->box.top, rule->box.bottom + std::max(-1, 1 - den->ink.top));
    EXPECT_EQ(t->baseline - (rule->box.top + rule->box.bottom) / 2, 4);
    EXPECT_EQ(root->baseline, t->box.top + t->baseline);
}

TEST_F(ReadAndLay, SuperscriptFromTextAfterLetterAndAfterOperator) {
    ceq* root = ReadLay("\\B{\\C(x)\\T(17){\\B{\\C(2)}}}");
    ASSERT_NE(root, nullptr);
    ceq* t = Child(root, 1);
    ASSERT_TRUE(t != nullptr && t->subtype == 17);
    EXPECT_EQ(t->baseline - t->firstChild->baseline, 5);
    // The sup's baseline in the row lies 5 above x's.
    EXPECT_EQ(root->firstChild->box.top + root->firstChild->baseline - (t->box.top + t->firstChild->baseline), 5);

    ceq* root2 = ReadLay("\\B{\\L(450,1)\\T(17){\\B{\\C(2)}}}");
    ASSERT_NE(root2, nullptr);
    ceq* t2 = Child(root2, 1);
    ASSERT_TRUE(t2 != nullptr && t2->subtype == 17);
    const ceq* slot = t2->firstChild;
    EXPECT_EQ(slot->box.top, 0);
    EXPECT_EQ(SignedWidth(t2->box), SignedWidth(slot->box));
    EXPECT_EQ(SignedHeight(t2->box), SignedHeight(slot->box));
    EXPECT_GT(SignedWidth(t2->box), 0);
    EXPECT_EQ(t2->baseline, 10);
    // The script is placed after the operator, not over it.
    EXPECT_GE(t2->box.left, Child(root2, 0)->box.right);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
