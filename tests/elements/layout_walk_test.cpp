// The layout walk: what an edit marks, what the incremental walk lays out again, and that it always ends where a
// full layout ends.
#include <gtest/gtest.h>

#include "elements/celem_box.h"
#include "layout_fixture.h"
#include "model/layout_math.h"

namespace QX_TEST_FILE {
using namespace qxtest;

namespace {

// Each test builds a small tree, settles it with a full layout, edits it, and then looks at either
// the dirty marks or the placements. The full layout serves as the oracle: the incremental result
// is copied into a snapshot, the same tree is laid out again in full, and the two are compared
// node by node. The order matters, because an edit must be marked with MarkDirtyUp before
// LayoutBox runs, and the snapshot must be taken before the full layout overwrites the tree. The
// last test applies the same comparison to generated trees and edits.
class LayoutWalk : public ::testing::Test {
protected:
    void SetUp() override { fonts_ = UseFixtureFonts(); }
    void Settle(ceq* root) {
        eq.SetRoot(root);
        eq.ForceLayoutBox(root);
        // LayoutBox lays out everything when the zoom differs from paintedZoom, so without this
        // line a test of the incremental path would exercise a full layout.
        eq.paintedZoom = eq.zoom;  // as after a rendering
    }
    // Covers n, its later siblings and everything below them. Tests stamp a value such as 7 that
    // the walk does not write here, so a node still holding it was not touched.
    static void SetVisited(ceq* n, uint8_t v) {
        for (; n != nullptr; n = n->next) {
            n->visited = v;
            SetVisited(n->firstChild, v);
        }
    }
    // Lays the root out in full on the same tree and compares every placement with `before`.
    static void ExpectSameAsFull(ceqn& e, const std::vector<Placement>& before, const std::string& context) {
        e.ForceLayoutBox(e.root);
        std::vector<Placement> after;
        Snapshot(e.root, after);
        // The sizes must agree first, because the loop indexes both vectors with the same i.
        ASSERT_EQ(before.size(), after.size()) << context;
        for (size_t i = 0; i < before.size(); ++i) {
            const bool same = before[i].box == after[i].box && before[i].ink == after[i].ink &&
                              before[i].baseline == after[i].baseline;
            std::ostringstream near;
            // Collects up to six placements starting at node i, so a failure shows whether one
            // node is off or the whole rest of the row has shifted.
            for (size_t j = i; j < before.size() && j < i + 6; ++j) {
                near << "\n  " << j << " kind " << before[j].node->kind << " (" << before[j].box.left << ","
                     << before[j].box.right << " ink " << before[j].ink.left << "," << before[j].ink.right << ") vs ("
                     << after[j].box.left << "," << after[j].box.right << " ink " << after[j].ink.left << ","
                     << after[j].ink.right << ")";
            }
            // Stops at the first difference; ASSERT leaves only this helper, so a caller that
            // loops has to ask HasFatalFailure itself.
            ASSERT_TRUE(same) << context << near.str() << "\nnode " << i << " kind " << before[i].node->kind << " incremental box ("
                              << before[i].box.left << "," << before[i].box.top << "," << before[i].box.right << ","
                              << before[i].box.bottom << ") full (" << after[i].box.left << "," << after[i].box.top
                              << "," << after[i].box.right << "," << after[i].box.bottom << ") baselines "
                              << before[i].baseline << " " << after[i].baseline;
        }
    }
    std::unique_ptr<ScopedReferenceFonts> fonts_;
    // Declared after fonts_ and therefore destroyed before it, so the fixture fonts outlive the
    // equation.
    ceqn eq;
};

TEST_F(LayoutWalk, InsertingMidRowLaysOutOnlyFromTheRestart) {
    ceq* root = Row("0123456789");  // digits: no function recognition moves the restart back
    Settle(root);
    SetVisited(root, 7);
    ceq* n = Char('7');
    ceq::InsertListAfter(Child(root, 5), n);
    ceqn::SetFlagsRecursive(n, 0xA000, false);
    EXPECT_TRUE(ceq::MarkDirtyUp(n, &eq));
    EXPECT_EQ(static_cast<cinfo_box*>(root->info)->restart, n);
    eq.LayoutBox(root);
    // The new node sits at index 6 of 11. Nodes 0 to 5 keep the stamp 7, node 6 is laid out and
    // gets 1, and nodes 7 to 10 are reset to 0.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(Child(root, i)->visited, i == 6 ? 1 : (i < 6 ? 7 : 0)) << i;
    }
    EXPECT_EQ(static_cast<cinfo_box*>(root->info)->restart, nullptr);
    std::vector<Placement> inc;
    Snapshot(root, inc);
    ExpectSameAsFull(eq, inc, "insert mid row");
}

TEST_F(LayoutWalk, EditAfterAnOverhangingLetterRepaintsIt) {
    ceq* root = Row("1f2");
    ceq* f = Child(root, 1);
    f->style = 2;
    f->flags |= ceq::kFlagOwnStyle;  // no function recognition around it
    Settle(root);
    // Precondition of the test: the ink of the f must reach past its advance, otherwise an
    // insertion behind it would give no reason to repaint it.
    ASSERT_GT(f->glyph.bounds.right - f->glyph.bounds.left + f->glyph.bearing, f->glyph.advance);
    ceqn::SetFlagsRecursive(root, ceq::kFlagPaintValid, true);
    ceq* n = Char('3');
    ceq::InsertListAfter(Child(root, 1), n);
    ceq::MarkDirtyUp(n, &eq);
    EXPECT_EQ(f->flags & ceq::kFlagPaintValid, 0u);
    EXPECT_NE(Child(root, 0)->flags & ceq::kFlagPaintValid, 0u);  // the 1 keeps its painting
}

TEST_F(LayoutWalk, BoxWithoutRecordIsSkipped) {
    // Created directly instead of through Box(), and given a size by hand; that 77 surviving the
    // full layout shows the walk left the box alone.
    ceq* bare = ceq::Create(ceq::kBox, 0, 0);
    ceq::SetChildren(bare, Char('a'));
    ceq* root = With(Box(), {bare, Char('b')});
    bare->box.Set(0, 0, 77, 77);
    Settle(root);
    EXPECT_EQ(SignedWidth(bare->box), 77);
    EXPECT_FALSE(ceq::MarkDirtyUp(bare->firstChild, &eq));
}

TEST_F(LayoutWalk, ZoomChangeLaysOutEverything) {
    ceq* root = Row("abc");
    Settle(root);
    const int32_t width = root->box.right;
    SetVisited(root, 7);
    // Nothing is marked dirty here; the difference from paintedZoom alone has to trigger the
    // layout of all three letters.
    eq.zoom = 200;
    eq.LayoutBox(root);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Child(root, i)->visited, 1);
    }
    EXPECT_EQ(root->box.right, 2 * width);
}

TEST_F(LayoutWalk, DeepNesting) {
    ceq* root = Box();
    ceq* inner = root;
    for (int i = 0; i < 256; ++i) {
        ceq* b = Box();
        With(inner, {Char('a'), b});
        inner = b;
    }
    With(inner, {Char('z')});
    Settle(root);
    EXPECT_GT(root->box.right, 256 * 4);
    ceq* n = Char('y');
    // The edit is in the innermost box, so the mark has to climb through all 256 levels before
    // LayoutBox, starting at the root, can find it.
    ceq::InsertListAfter(inner->firstChild, n);
    ceq::MarkDirtyUp(n, &eq);
    eq.LayoutBox(root);
    std::vector<Placement> inc;
    Snapshot(root, inc);
    ExpectSameAsFull(eq, inc, "deep");
}

TEST_F(LayoutWalk, FitAndSpanGeometry) {
    ceq* root = Row("ab");
    Settle(root);
    ceq* a = Child(root, 0);
    // Ink is relative to the node's own box, so the parent's ink top becomes the child's box top
    // minus 3.
    a->ink.top = -3;
    ceq::FitInkToChildren(root);
    EXPECT_EQ(root->ink.top, a->box.top - 3);
    myrect box;
    myrect ink;
    eq.GetSpanRects(a, a->next, box, ink);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, a->next->box.right);
    // A node and its parent are not siblings and form no span; both ends must lie in one row, or
    // the box comes back empty.
    eq.GetSpanRects(a, root, box, ink);
    EXPECT_EQ(box, myrect(0, 0, 0, 0));
    a->nudge.x = 64;  // 2 pt
    eq.GetAbsoluteRects(a, box, ink);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(ceq::RuleThicknessIndex(a), 7u);
    EXPECT_EQ(ceq::LineThicknessSpacingIndex(nullptr), 7u);
}

// Seeded random edits; after every incremental layout the tree must be placed as a full layout places it.
TEST_F(LayoutWalk, IncrementalEqualsFull) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        ceqn e;
        Generator gen(seed);
        e.SetRoot(gen.Equation(60, 8));
        // Cycles through 150, 200, 250 and 100, so rounding is tested at several scales.
        e.zoom = 100 + 50 * (seed % 4);
        e.ForceLayoutBox(e.root);
        e.paintedZoom = e.zoom;
        for (int step = 0; step < 40; ++step) {
            const std::string before = DumpTree(e.root);
            const std::string what = gen.Edit(e, e.root);
            e.LayoutBox(e.root);
            std::vector<Placement> inc;
            Snapshot(e.root, inc);
            // The comparison leaves the tree fully laid out, so every step starts from a correct
            // state and a failure belongs to the edit named in the message.
            ExpectSameAsFull(e, inc,
                             "seed " + std::to_string(seed) + " step " + std::to_string(step) + " edit " + what +
                                 "\nbefore: " + before + "\nafter:  " + DumpTree(e.root));
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
