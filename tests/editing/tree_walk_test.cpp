// The tree walks of the caret: slots above and below by centre in child order, boxes entered through multi-line
// boxes and columns, templates among siblings, sibling order.
#include <gtest/gtest.h>

#include "editing/tree_walk.h"
#include "elements/layout_fixture.h"

namespace QX_TEST_FILE {
namespace {

using qxtest::Box;
using qxtest::Char;
using qxtest::Child;
using qxtest::MultiBox;
using qxtest::Template;
using qxtest::With;

// The nodes are built by hand and get their rectangles from here rather than from a layout, so
// each expected answer follows from the numbers in the test. Tops grow downwards, and a slot's
// centre is halfway between top and bottom. The node is returned so that calls can be nested while
// a tree is put together; each test deletes its own trees at the end.
ceq* At(ceq* n, int top, int bottom) {
    n->box.Set(0, top, 10, bottom);
    return n;
}

TEST(TreeWalk, SlotsAboveAndBelowTakeTheFirstMatchInChildOrder) {
    // Three stacked slots listed top, bottom, middle: from the bottom slot the first slot above in child order
    // is the top one, although the middle one is nearer.
    ceq* top = At(Box(), 0, 10);
    ceq* bottom = At(Box(), 40, 50);
    ceq* middle = At(Box(), 20, 30);
    // The order of this list decides the answers. The centres are 5, 45 and 25: from the bottom
    // slot, the top one (5) is met before the middle one (25), and both lie above 45.
    ceq* t = With(Template(6), {top, bottom, middle});
    EXPECT_EQ(ceq_walk::FindSlotAbove(bottom), top);
    EXPECT_EQ(ceq_walk::FindSlotBelow(top), bottom);
    EXPECT_EQ(ceq_walk::FindSlotAbove(top), nullptr);
    EXPECT_EQ(ceq_walk::FindSlotBelow(bottom), nullptr);
    // The top slot comes first in the list but its centre 5 is not below 25, so the search goes on
    // to the bottom one.
    EXPECT_EQ(ceq_walk::FindSlotBelow(middle), bottom);
    ceq::DeleteTree(t);
}

TEST(TreeWalk, SlotsWithEqualCentresAreNeitherAboveNorBelow) {
    ceq* a = At(Box(), 0, 10);
    // Both centres are 5, from 0 to 10 and from 2 to 8. The edges differ, so a comparison of tops
    // or bottoms would wrongly find a slot.
    ceq* b = At(Box(), 2, 8);
    ceq* t = With(Template(17), {a, b});
    EXPECT_EQ(ceq_walk::FindSlotAbove(b), nullptr);
    EXPECT_EQ(ceq_walk::FindSlotBelow(b), nullptr);
    ceq::DeleteTree(t);
    // Outside a template there is no slot at all.
    ceq* row = With(Box(), {At(Box(), 0, 10)});
    EXPECT_EQ(ceq_walk::FindSlotAbove(row->firstChild), nullptr);
    ceq::DeleteTree(row);
}

TEST(TreeWalk, AMultiLineSlotGivesItsNearLine) {
    ceq* first = Box();
    ceq* last = Box();
    // Only the multi-line box gets a rectangle: it is compared as one slot with centre 10, and a
    // line is picked inside it afterwards.
    ceq* lines = At(With(MultiBox(0), {first, last}), 0, 20);
    ceq* below = At(Box(), 30, 40);
    ceq* t = With(Template(6), {lines, below});
    EXPECT_EQ(ceq_walk::FindSlotAbove(below), last);
    ceq* above = At(Box(), -30, -20);
    // Placed ahead of the lines in child order. Seen from its centre of -25, both other slots lie
    // below, and the multi-line box is listed first.
    ceq::InsertListBefore(lines, above);
    EXPECT_EQ(ceq_walk::FindSlotBelow(above), first);
    ceq::DeleteTree(t);
}

TEST(TreeWalk, BoxSearchesEnterMultiLineBoxesAndColumns) {
    ceq* x = Char('x');
    ceq* line1 = Box();
    ceq* line2 = Box();
    ceq* m = With(MultiBox(0), {line1, line2});
    ceq* column = With(ceq::Create(ceq::kRowBox, 0, 0), {Box(), Box()});
    ceq* y = Char('y');
    ceq* row = With(Box(), {x, m, column, y});
    EXPECT_EQ(ceq_walk::FindNextBox(x), line1);
    // The search begins with the given node itself, so a column passed in yields its own first
    // box.
    EXPECT_EQ(ceq_walk::FindNextBox(column), column->firstChild);
    EXPECT_EQ(ceq_walk::FindNextBox(y), nullptr);
    // Going back from y, the column is met before the multi-line box, and its last box is the
    // answer.
    EXPECT_EQ(ceq_walk::FindLastBoxBackward(y), Child(column, 1));
    EXPECT_EQ(ceq_walk::FindLastBoxBackward(m), line2);
    EXPECT_EQ(ceq_walk::FindLastBoxBackward(x), nullptr);
    EXPECT_EQ(ceq_walk::FindNextBox(nullptr), nullptr);
    ceq::DeleteTree(row);
}

TEST(TreeWalk, TemplatesAmongSiblingsAndSiblingOrder) {
    ceq* a = Char('a');
    ceq* t1 = Template(6);
    ceq* b = Char('b');
    ceq* t2 = Template(17);
    ceq* c = Char('c');
    ceq* row = With(Box(), {a, t1, b, t2, c});
    EXPECT_EQ(ceq_walk::FindTemplateBackward(b), t1);
    EXPECT_EQ(ceq_walk::FindTemplateForward(b), t2);
    // The start counts here too: a template passed in is its own answer.
    EXPECT_EQ(ceq_walk::FindTemplateBackward(t2), t2);
    EXPECT_EQ(ceq_walk::FindTemplateBackward(a), nullptr);
    EXPECT_EQ(ceq_walk::FindTemplateForward(c), nullptr);
    EXPECT_EQ(ceq_walk::IndexInParent(a), 0u);
    EXPECT_EQ(ceq_walk::IndexInParent(c), 4u);
    EXPECT_TRUE(ceq_walk::ComesBefore(a, c));
    EXPECT_FALSE(ceq_walk::ComesBefore(c, a));
    EXPECT_FALSE(ceq_walk::ComesBefore(b, b));
    ceq::DeleteTree(row);
}

TEST(TreeWalk, AlignmentOwnerIsTheNearestMultiLineBoxOrMatrix) {
    ceq* inner = Box();
    ceq* matrix = With(Template(ceq::kMatrixTemplate), {With(ceq::Create(ceq::kRowBox, 0, 0), {inner})});
    ceq* line = With(Box(), {matrix});
    ceq* m = With(MultiBox(2), {line});
    // The way up goes from the column to the matrix and stops there, although the multi-line box
    // further out would also qualify.
    EXPECT_EQ(ceq_walk::FindAlignmentOwner(inner), matrix);
    // The matrix is a child of this line, not an ancestor, so it does not count.
    EXPECT_EQ(ceq_walk::FindAlignmentOwner(line), m);
    ceq* lone = Box();
    EXPECT_EQ(ceq_walk::FindAlignmentOwner(lone), nullptr);
    ceq::DeleteTree(lone);
    ceq::DeleteTree(m);
}

}  // namespace
}  // namespace QX_TEST_FILE
