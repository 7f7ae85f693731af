// Fence, horizontal fence and matrix templates read from QXF text and laid out whole.
#include "template_support.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

class ReadAndLay2 : public TemplateLayout {};

// The children come in text order: the slot first, then the left and right signs. Positions are
// relative to the parent, so sign edges and slot edges compare directly.
TEST_F(ReadAndLay2, EmptyParenthesisPair) {
    ceq* root = ReadLay("\\B{\\T(0,0){\\B{}\\V(3)\\V(4)}}");
    ASSERT_NE(root, nullptr);
    ceq* t = root->firstChild;
    ceq* b = Child(t, 0);
    ceq* l = Child(t, 1);
    ceq* r = Child(t, 2);
    // An empty slot still takes 6 px, which keeps the two signs apart; each gap beside it is 1 px.
    EXPECT_EQ(SignedWidth(b->box), 6);
    EXPECT_EQ(b->box.left, l->box.right + 1);
    EXPECT_EQ(r->box.left, b->box.right + 1);
    EXPECT_EQ(root->baseline, t->box.top + t->baseline);
}

// Two label lengths over the same content, meant to reach both centring cases; the measured
// widths, not the label, pick the branch below.
TEST_F(ReadAndLay2, OverBraceStacksLabelBraceAndSlot) {
    for (const char* label : {"1", "123456"}) {
        // The label's text is not copied in: for "1", label[1] is the terminating 0 and one
        // character is written, otherwise six.
        const std::string text = std::string("\\B{\\T(3){\\B{\\C(a)\\C(b)}\\B{") + (label[1] != 0 ? "\\C(1)\\C(2)\\C(3)\\C(4)\\C(5)\\C(6)" : "\\C(1)") + "}\\V(15)}}";
        ceq* root = ReadLay(text);
        ASSERT_NE(root, nullptr) << text;
        ceq* t = root->firstChild;
        ceq* m = Child(t, 0);
        ceq* l = Child(t, 1);
        ceq* k = Child(t, 2);
        EXPECT_EQ(l->box.top, 0);
        // The brace is placed from the label's ink bottom, not its box bottom, while the content
        // starts from the brace's box.
        EXPECT_EQ(k->box.top, l->box.top + l->ink.bottom + 1);
        EXPECT_EQ(m->box.top, k->box.bottom + 1);
        EXPECT_EQ(SignedWidth(k->box), SignedWidth(m->box)) << label;
        EXPECT_EQ(k->box.left, m->box.left) << label;
        const int32_t wm = SignedWidth(m->box);
        const int32_t wl = SignedWidth(l->box);
        if (wl > wm) {
            // The narrower of the two is centred under or over the wider with the half pixel
            // dropped: a label 9 px wider puts the content at 4.
            EXPECT_EQ(m->box.left, (wl - wm) / 2) << label;
            EXPECT_EQ(l->box.left, 0);
        } else {
            EXPECT_EQ(l->box.left, (wm - wl) / 2) << label;
            EXPECT_EQ(m->box.left, 0);
        }
        EXPECT_EQ(t->baseline, m->box.top + m->baseline);
    }
}

TEST_F(ReadAndLay2, UnderBraceBottomAlignTakesTheDeepestMainSizeBaseline) {
    // Shared by both readings, so that only the alignment value in the template head differs.
    const char* body = "{\\B{\\C(a)\\T(6){\\B{\\C(b)}\\B{\\C(c)}\\V(23)}}\\B{\\C(1)}\\V(16)}}";
    ceq* plain = ReadLay(std::string("\\B{\\T(4)") + body);
    ASSERT_NE(plain, nullptr);
    ceq* t0 = plain->firstChild;
    ceq* m0 = Child(t0, 0);
    ceq* k0 = Child(t0, 2);
    ceq* l0 = Child(t0, 1);
    EXPECT_EQ(m0->box.top, 0);
    EXPECT_EQ(k0->box.top, m0->ink.bottom + 1);
    EXPECT_EQ(l0->box.top, k0->box.bottom + 1);
    EXPECT_EQ(t0->baseline, m0->baseline);

    ceq* bottom = ReadLay(std::string("\\B{\\T(4,2)") + body);
    ASSERT_NE(bottom, nullptr);
    ceq* t = bottom->firstChild;
    ceq* m = Child(t, 0);
    ceq* frac = Child(m, 1);
    ceq* den = Child(frac, 0);
    // Each box top is relative to its parent, so the nested baseline is reached by adding the tops
    // of content, fraction and slot.
    EXPECT_EQ(t->baseline, m->box.top + frac->box.top + den->box.top + den->baseline);
    // Without a strictly lower baseline, the sum above could also hold for an alignment that
    // changed nothing.
    EXPECT_GT(t->baseline, m->box.top + m->baseline);
}

// Template 3 stretches sign 15 in the test above; given 16, the sign used with template 4, the
// width stays 0.
TEST_F(ReadAndLay2, BraceOfAnotherKindIsNotStretched) {
    ceq* root = ReadLay("\\B{\\T(3){\\B{\\C(a)\\C(b)}\\B{\\C(1)}\\V(16)}}");
    ASSERT_NE(root, nullptr);
    ceq* k = Child(root->firstChild, 2);
    EXPECT_EQ(SignedWidth(k->box), 0);
}

TEST_F(ReadAndLay2, EveryFamilySaturatesWithExtremeSpacing) {
    const char* text =
        "\\B{\\T(0,2){\\B{\\C(a)}\\V(3)\\V(4)}\\T(5,3){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}"
        "\\T(47,2,2,0,1,2){\\HL(23,0,0,1)\\VL(22,0,0,1)\\R(1,0){\\B{\\C(a)}\\B{\\C(b)}}\\R(1,0){\\B{\\C(c)}\\B{}}}"
        "\\T(3){\\B{\\C(a)}\\B{\\C(n)}\\V(15)}\\T(12,0){\\B{\\C(y)}\\B{\\C(3)}\\V(0)}"
        "\\T(14){\\B{\\C(1)}\\B{\\C(4)}\\V(32)}\\T(55){\\B{\\C(1)}\\B{\\C(4)}\\V(35)}"
        "\\T(60){\\B{\\C(1)}\\V(56)}\\T(46){\\B{\\C(x)}\\V(23)}\\T(45){\\B{\\C(x)}\\V(16)}}";
    // 1e30 points lies far beyond the int32_t range of box coordinates, in both directions; 0
    // covers gaps that vanish.
    for (float v : {1e30f, -1e30f, 0.0f}) {
        for (uint32_t e = 0; e < ceqn::kSpacingCount; ++e) {
            // In points the value is taken as an absolute length, not as a percentage of the size.
            eq.GetSpacing(e)->unit = cunit::kPoint;
            eq.GetSpacing(e)->value = v;
        }
        ceq* root = ReadLay(text);
        ASSERT_NE(root, nullptr);
        // A sum that wrapped round could leave the right edge before the left.
        EXPECT_GE(root->box.right, root->box.left) << v;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
