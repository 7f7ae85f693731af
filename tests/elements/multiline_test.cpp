// Multi-line boxes: line spacing, minimum line distance, alignment at "=" and at marks, the block's baseline.
#include <gtest/gtest.h>

#include "elements/celem_multibox.h"
#include "layout_fixture.h"
#include "model/layout_math.h"

namespace QX_TEST_FILE {
using namespace qxtest;

namespace {

class MultiLine : public ::testing::Test {
protected:
    void SetUp() override { fonts_ = UseFixtureFonts(); }
    // A root box holding one multi-line box of the given lines; lays it out and returns the block.
    ceq* Block(uint32_t alignment, std::initializer_list<ceq*> lines) {
        ceq* m = MultiBox(alignment);
        for (ceq* l : lines) {
            With(m, {l});
        }
        LayOutAsRoot(eq, With(Box(), {m}));
        return m;
    }
    static cinfo_box* Info(ceq* line) { return static_cast<cinfo_box*>(line->info); }
    std::unique_ptr<ScopedReferenceFonts> fonts_;
    ceqn eq;
};

TEST_F(MultiLine, SpaceBeforeAndAfterLines) {
    // Line 2 has space before -3 pt, line 1 space after 2 pt: line 2 moves by RoundToInt(-zoom / 100) pixels
    // against a block without spacing (the first line's own -3 counts as 0).
    for (uint32_t zoom : {100u, 300u}) {
        eq.zoom = zoom;
        ceq* plain = Block(1, {Row("a"), Row("b")});
        const int32_t plainTop = Child(plain, 1)->box.top;
        const int32_t plainFirstTop = Child(plain, 0)->box.top;
        ceq* l1 = Row("a");
        ceq* l2 = Row("b");
        Info(l1)->spaceBefore = cunit(cunit::kPoint, -3.0f);
        Info(l1)->spaceAfter = cunit(cunit::kPoint, 2.0f);
        Info(l2)->spaceBefore = cunit(cunit::kPoint, -3.0f);
        ceq* spaced = Block(1, {l1, l2});
        EXPECT_EQ(Child(spaced, 0)->box.top, plainFirstTop) << zoom;
        EXPECT_EQ(Child(spaced, 1)->box.top - plainTop, zoom == 300 ? -2 : 0) << zoom;
    }
}

TEST_F(MultiLine, MinimumDistancePushesTallLinesDown) {
    eq.spacing[55] = cunit(cunit::kPoint, 0.0f);
    eq.spacing[65] = cunit(cunit::kPoint, 4.0f);
    ceq* tall = With(Box(), {Counted(ceq::kLargeOp, 450, 450, 1), Char('x')});
    ceq* m = Block(1, {Row("a"), tall});
    EXPECT_EQ(Child(m, 1)->box.top - Child(m, 0)->box.bottom, 4);
    // Without a minimum the lines may overlap.
    eq.spacing[65] = cunit(cunit::kPoint, 0.0f);
    ceq* tall2 = With(Box(), {Counted(ceq::kLargeOp, 450, 450, 1), Char('x')});
    ceq* m2 = Block(1, {Row("a"), tall2});
    EXPECT_LT(Child(m2, 1)->box.top - Child(m2, 0)->box.bottom, 4);
}

TEST_F(MultiLine, AlignAtEquals) {
    // Kind 3 lines up the "=" signs and leaves a line without one; kind 4 shifts that line too.
    for (uint32_t kind : {3u, 4u}) {
        ceq* m = Block(kind, {Row("a=b"), Row("abc=d"), Row("xy")});
        ceq* eq1 = Child(Child(m, 0), 1);
        ceq* eq2 = Child(Child(m, 1), 3);
        EXPECT_EQ(eq1->box.left, eq2->box.left) << kind;
        EXPECT_GT(eq1->box.left, 0) << kind;
        ceq* first = Child(Child(m, 2), 0);
        if (kind == 3) {
            EXPECT_EQ(first->box.left, 0);
        } else {
            EXPECT_EQ(first->box.left, eq2->box.left);
        }
        // The line's box follows its last element.
        ceq* line0 = Child(m, 0);
        ceq* last = Child(line0, 2);
        EXPECT_EQ(line0->box.right, line0->box.left + last->box.right);
    }
}

TEST_F(MultiLine, AlignAtMarksAndCentre) {
    ceq* l1 = With(Box(), {Char('a'), Char('b'), Element(ceq::kAlignMark), Char('c')});
    ceq* l2 = With(Box(), {Char('a'), Element(ceq::kAlignMark), Char('c')});
    Block(0, {l1, l2});
    EXPECT_EQ(Child(l1, 2)->box.left, Child(l2, 1)->box.left);
    EXPECT_EQ(Child(l1, 3)->box.left, Child(l2, 2)->box.left);

    ceq* c = Block(1, {Row("abcd"), Row("a")});
    const int32_t wide = SignedWidth(Child(c, 0)->box);
    const int32_t narrow = SignedWidth(Child(c, 1)->box);
    EXPECT_EQ(Child(c, 1)->box.left, (wide - narrow) / 2);
}

TEST_F(MultiLine, BaselineOfTheBlock) {
    // An odd number of lines: the middle line's baseline; a root block of mode 1: the first line's.
    ceq* m = Block(1, {Row("a"), Row("b"), Row("c")});
    EXPECT_EQ(m->baseline, Child(m, 1)->box.top + Child(m, 1)->baseline);
    ceq* root = MultiBox(1);
    With(root, {Row("a"), Row("b")});
    if (eq.root != nullptr) {
        ceq::Delete(eq.root);
    }
    eq.SetRoot(root);
    eq.spacing[121] = cunit(cunit::kNumber, 1.0f);
    eq.ForceLayoutBox(root);
    eq.LayoutNode(root);
    EXPECT_EQ(root->baseline, Child(root, 0)->box.top + Child(root, 0)->baseline);
    eq.spacing[121] = cunit(cunit::kNumber, 3.0f);
    eq.LayoutNode(root);
    EXPECT_EQ(root->baseline, Child(root, 1)->box.top + Child(root, 1)->baseline);
}

}  // namespace
}  // namespace QX_TEST_FILE
