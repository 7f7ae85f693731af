// What an accent covers in the window: the editor's accent command marks one character (the rest of its run
// follows without the mark), and the accent template centres its mark over the whole slot, as the MathML and
// LaTeX readers write an accent over more than one character.
#include "template_support.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

class AccentCover : public TemplateLayout {};

int32_t CentreX(const myrect& box) { return (box.left + box.right) / 2; }

TEST_F(AccentCover, TheAccentTemplateCentresItsMarkOverTheWholeSlot) {
    for (const char* text : {"\\B{\\T(49){\\B{\\C(xy)}\\A(2,8)}}", "\\B{\\T(49){\\B{\\C(abc)}\\A(2,9)}}"}) {
        ceq* root = ReadLay(text);
        ASSERT_NE(root, nullptr) << text;
        ceq* t = root->firstChild;
        ceq* slot = Child(t, 0);
        ceq* mark = Child(t, 1);
        ASSERT_NE(slot, nullptr) << text;
        ASSERT_NE(mark, nullptr) << text;
        EXPECT_NEAR(CentreX(mark->box), CentreX(slot->box), 1) << text;
        // The first letter alone would put the mark well left of the slot's centre.
        ceq* first = slot->firstChild;
        ASSERT_NE(first, nullptr) << text;
        EXPECT_LT(CentreX(first->box), CentreX(slot->box) - 1) << text;
        EXPECT_FALSE(ceq::HasAccents(first)) << text;
    }
}

TEST_F(AccentCover, TheAccentCommandMarksTheFirstCharacterOfItsRunOnly) {
    ceq* root = ReadLay("\\B{\\A(2,8){\\C(xy)}}");
    ASSERT_NE(root, nullptr);
    ceq* x = root->firstChild;
    ASSERT_NE(x, nullptr);
    ceq* y = x->next;
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(ceq::HasAccents(x));
    EXPECT_FALSE(ceq::HasAccents(y));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
