// The engine's side of the mouse: clicks by thirds, nudged nodes hit at their displaced places, points outside
// the content, runs and boxes selected by further clicks, and an anchor that left the tree.
#include "editing/editing_fixture.h"
#include "elements/celem_box.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using ClickTest = EngineTest;

myrect Abs(const ceq* n) {
    myrect box;
    myrect ink;
    ceq::GetRects(n, box, ink);
    return box;
}

mypoint At(const ceq* n, double fx) {
    const myrect r = Abs(n);
    return {r.left + static_cast<int32_t>((r.right - r.left) * fx), (r.top + r.bottom) / 2};
}

TEST_F(ClickTest, AClickFindsTheBoundaryByThirds) {
    Load("\\B{\\C(abc)}");
    ceq* root = e->GetRoot();
    ceq* b = Child(root, 1);
    e->actionManager.mergeOpen = 1;
    e->lastNavKind = 1;
    ASSERT_TRUE(e->ClickAt(At(b, 0.2)));
    EXPECT_EQ(e->caretElement, Child(root, 0));
    EXPECT_EQ(e->anchorBox, root);
    EXPECT_EQ(e->anchorElement, Child(root, 0));
    EXPECT_EQ(e->actionManager.mergeOpen, 0);
    EXPECT_EQ(e->lastNavKind, 0);
    ASSERT_TRUE(e->ClickAt(At(b, 0.5)));
    EXPECT_EQ(e->caretElement, b);
    ASSERT_TRUE(e->ClickAt(At(Child(root, 0), 0.1)));
    EXPECT_EQ(e->caretElement, nullptr);
    // Far right of the top box: its end.
    ASSERT_TRUE(e->ClickAt({Abs(root).right + 500, At(b, 0.5).y}));
    EXPECT_EQ(e->caretElement, Child(root, 2));
    // Left of or above the content: nothing, and no anchor.
    ceqn_editor::DoubleClickMarker() = 1;
    EXPECT_FALSE(e->ClickAt({Abs(root).left - 5, At(b, 0.5).y}));
    EXPECT_EQ(e->anchorBox, nullptr);
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(ceqn_editor::DoubleClickMarker(), 0);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(ClickTest, ANudgedCharacterIsHitAtItsDisplacedPlace) {
    // x is moved right by the width of b and more: a click there finds x, not b, and ends the selection.
    Load("\\B{\\C(axbcd)}");
    ceq* root = e->GetRoot();
    ceq* x = Child(root, 1);
    ceq* b = Child(root, 2);
    const int32_t shift = Abs(b).left - Abs(x).left + 2;
    x->nudge.x = shift * 3200 / static_cast<int32_t>(e->zoom);
    e->nudges.Set(x);
    myrect displaced;
    myrect ink;
    e->GetAbsoluteRects(x, displaced, ink);
    ASSERT_GT(displaced.left, Abs(b).left);
    Select(root, nullptr, root, Child(root, 4));
    auto into = [&displaced](double fx) {
        return mypoint{displaced.left + static_cast<int32_t>((displaced.right - displaced.left) * fx),
                       (displaced.top + displaced.bottom) / 2};
    };
    ASSERT_TRUE(e->ClickAt(into(0.7)));
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(e->currentBox, root);
    EXPECT_EQ(e->caretElement, x);
    ASSERT_TRUE(e->ClickAt(into(0.1)));
    EXPECT_EQ(e->caretElement, Child(root, 0));
    // Where x stood without its nudge, the click goes by the other elements.
    ASSERT_TRUE(e->ClickAt(At(Child(root, 4), 0.8)));
    EXPECT_EQ(e->caretElement, Child(root, 4));
    EXPECT_EQ(Invariants(), "");
    e->nudges.Remove(x);
}

TEST_F(ClickTest, RunsStopAtOtherKindsAndEmptyBoxesHaveNone) {
    Load("\\B{\\SP(5)\\C(ab+cd)\\SP(5)}");
    ceq* root = e->GetRoot();
    PlaceCaret(root, Child(root, 3));
    ASSERT_TRUE(e->SelectRunAtCaret());
    ceqn_position p;
    ASSERT_TRUE(e->GetOrderedSelection(p));
    EXPECT_EQ(p, (ceqn_position{root, root, Child(root, 0), Child(root, 5)}));
    EXPECT_EQ(e->anchorBox, root);
    // From the box start the run begins with the first element.
    PlaceCaret(root, nullptr);
    ASSERT_TRUE(e->SelectRunAtCaret());
    ASSERT_TRUE(e->GetOrderedSelection(p));
    EXPECT_EQ(p, (ceqn_position{root, root, nullptr, Child(root, 0)}));
    ASSERT_TRUE(e->SelectCurrentBox());
    ASSERT_TRUE(e->GetOrderedSelection(p));
    EXPECT_EQ(p, (ceqn_position{root, root, nullptr, Child(root, 6)}));
    EXPECT_EQ(Invariants(), "");
    Load("\\B{}");
    EXPECT_FALSE(e->SelectRunAtCaret());
    EXPECT_EQ(e->hasSelection, 0);
}

TEST_F(ClickTest, AnAnchorThatLeftTheTreeIsNotFollowed) {
    Load("\\B{\\C(abc)}");
    ceq* root = e->GetRoot();
    ceq* gone = celem_box::Create(0, 0);
    ASSERT_NE(gone, nullptr);
    PlaceCaret(root, Child(root, 0));
    e->anchorBox = gone;
    e->anchorElement = nullptr;
    e->ExtendSelectionTo(At(Child(root, 2), 0.9));
    EXPECT_NE(e->anchorBox, gone);
    ASSERT_EQ(e->hasSelection, 1);
    ceqn_position p;
    ASSERT_TRUE(e->GetOrderedSelection(p));
    EXPECT_EQ(p, (ceqn_position{root, root, Child(root, 0), Child(root, 2)}));
    e->anchorBox = gone;  // and through a Shift+key
    e->NormalizeSelection();
    EXPECT_NE(e->anchorBox, gone);
    EXPECT_EQ(Invariants(), "");
    ceq::DeleteTree(gone);
}

TEST_F(ClickTest, DraggingBackToTheAnchorEndsTheSelection) {
    Load("\\B{\\C(abc)}");
    ceq* root = e->GetRoot();
    ASSERT_TRUE(e->ClickAt(At(Child(root, 0), 0.8)));
    e->ExtendSelectionTo(At(Child(root, 2), 0.8));
    EXPECT_EQ(e->hasSelection, 1);
    e->ExtendSelectionTo(At(Child(root, 0), 0.8));
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(e->caretElement, Child(root, 0));
    EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
