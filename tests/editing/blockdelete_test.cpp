// Removing the selection: the three-line cases, runs ordered by place and not by edges, restoring exactly.
#include <memory>

#include "editing/caction_blockdelete.h"
#include "editing/editing_fixture.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// Drives the command directly, without the undo manager, so the test owns it and decides when it
// is destroyed.
class BlockDeleteTest : public EngineTest {
protected:
    // Runs a removal of the current selection; checks the text after Do, after Undo (the old text and the
    // selection back) and after Redo.
    void RemoveAndRestore(const std::string& expected, uint32_t kind) {
        const std::string before = Qxf();
        // Kept as a pointer because Undo must bring back the same node, not an equal one.
        ceq* const from = e->selFromBox;
        auto remove = std::make_unique<caction_blockdelete>(e.get());
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(remove->Do());
        EXPECT_EQ(remove->kind, kind);
        EXPECT_EQ(Content(), expected);
        EXPECT_EQ(e->hasSelection, 0);
        EXPECT_EQ(Invariants(), "");
        // Redo is compared with this text, so it has to repeat the exact result of Do.
        const std::string after = Qxf();
        ASSERT_TRUE(remove->Undo());
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(e->hasSelection, 1);
        EXPECT_EQ(Invariants(), "");
        if (kind != caction_blockdelete::kLinesJoined && kind != caction_blockdelete::kLinesJoinedToBox) {
            EXPECT_EQ(e->selFromBox, from);  // line selections come back normalised
        }
        ASSERT_TRUE(remove->Redo());
        EXPECT_DOC_EQ(Qxf(), after);
        EXPECT_EQ(Invariants(), "");
        // Destroyed while done: what it removed goes with it (LeakSanitizer watches).
    }
    // Holds for a multi-line root, whose children are the lines; with a plain root it would give
    // an element.
    ceq* Line(int i) { return Child(e->GetRoot(), i); }
};

TEST_F(BlockDeleteTest, MiddleOfLineOneToMiddleOfLineThreeLeavesOneLine) {
    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}");
    // A selection end names the element just before it, so this runs from after a to after e. With
    // b, cd and e gone, a and f share a single line and the multi-line box gives way to a plain
    // one.
    Select(Line(0), Child(Line(0), 0), Line(2), Child(Line(2), 0));
    RemoveAndRestore("\\B{\\C(af)}", caction_blockdelete::kLinesJoinedToBox);
}

TEST_F(BlockDeleteTest, MiddleOfLineOneToStartOfLineTwoKeepsTheLineBreak) {
    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}");
    // A null element means the start of the box. The lower end moves back to the end of line one,
    // so just b goes, as a run inside one line.
    Select(Line(0), Child(Line(0), 0), Line(1), nullptr);
    RemoveAndRestore("\\M(1,0){\\B{\\C(a)}\\B{\\C(cd)}\\B{\\C(ef)}}", caction_blockdelete::kRun);
}

TEST_F(BlockDeleteTest, ALowerEndAtALineStartMovesToTheEmptyLineBefore) {
    Load("\\M(1,0){\\B{\\C(ab)}\\B{}\\B{\\C(cd)}}");
    // The lower end moves from the start of line three to the end of the empty line two. That
    // removes b and the first break; the break before cd survives.
    Select(Line(0), Child(Line(0), 0), Line(2), nullptr);
    RemoveAndRestore("\\M(1,0){\\B{\\C(a)}\\B{\\C(cd)}}", caction_blockdelete::kLinesJoined);
}

TEST_F(BlockDeleteTest, OnlyALineBreakSelectedJoinsTheLines) {
    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}");
    Select(Line(1), nullptr, Line(0), Child(Line(0), 1));  // end of line 1 to start of line 2, dragged up
    RemoveAndRestore("\\M(1,0){\\B{\\C(abcd)}\\B{\\C(ef)}}", caction_blockdelete::kLinesJoined);
}

TEST_F(BlockDeleteTest, WholeBoxAndWholeMultiLineBox) {
    Load("\\B{\\C(ab)\\SP(5)\\C(c)}");
    // Two null elements in the same box stand for all of its content, not for an empty selection.
    Select(e->GetRoot(), nullptr, e->GetRoot(), nullptr);
    RemoveAndRestore("\\B{}", caction_blockdelete::kWholeBox);

    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}");
    Select(e->GetRoot(), nullptr, e->GetRoot(), nullptr);
    RemoveAndRestore("\\B{}", caction_blockdelete::kMultiBoxEmptied);
}

TEST_F(BlockDeleteTest, ARunIsOrderedByPlaceWhateverItsEdgesSay) {
    for (bool dragLeft : {false, true}) {
        // Loaded anew in each pass, since the edges are overwritten by hand below.
        Load("\\B{\\C(a)\\SP(3)\\C(b)}");
        ceq* root = e->GetRoot();
        ceq* a = Child(root, 0);
        ceq* space = Child(root, 1);
        // A space that pulls the next element left ends left of the character before it.
        space->box.left = a->box.right - 9;
        // The space now ends 6 units left of a's right edge, so ordering by edges would put it
        // before a and remove the wrong element.
        space->box.right = a->box.right - 6;
        if (dragLeft) {
            Select(root, space, root, a);
        } else {
            Select(root, a, root, space);
        }
        auto remove = std::make_unique<caction_blockdelete>(e.get());
        ASSERT_TRUE(remove->Do());
        EXPECT_EQ(Content(), "\\B{\\C(ab)}") << dragLeft;
        // The caret lands after the last element before the gap, and the run is the space alone,
        // so its first and last node coincide.
        EXPECT_EQ(e->caretElement, a);
        EXPECT_EQ(remove->firstRemoved, space);
        EXPECT_EQ(remove->lastRemoved, space);
        ASSERT_TRUE(remove->Undo());
        EXPECT_EQ(Content(), "\\B{\\C(a)\\SP(3)\\C(b)}");
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(BlockDeleteTest, ARunAtTheStartLinksBackToTheFirstRemainingElement) {
    Load("\\B{\\C(abc)}");
    ceq* root = e->GetRoot();
    ceq* c = Child(root, 2);
    // From the box start to after b: c becomes the first child and must lose its back link, which
    // Undo then points at b again.
    Select(root, nullptr, root, Child(root, 1));
    auto remove = std::make_unique<caction_blockdelete>(e.get());
    ASSERT_TRUE(remove->Do());
    EXPECT_EQ(root->firstChild, c);
    EXPECT_EQ(c->previous, nullptr);
    ASSERT_TRUE(remove->Undo());
    EXPECT_EQ(c->previous, Child(root, 1));
    EXPECT_EQ(Invariants(), "");
}

TEST_F(BlockDeleteTest, RefusalsChangeNothing) {
    Load("\\B{\\C(a)}");
    const std::string before = Qxf();
    caction_blockdelete none(e.get());
    EXPECT_FALSE(none.Do());  // no selection
    Load("\\B{\\C(ab)}");
    ceq* root = e->GetRoot();
    // Equal non-null elements make an empty selection, unlike two nulls.
    Select(root, Child(root, 0), root, Child(root, 0));  // both ends at one place
    caction_blockdelete empty(e.get());
    EXPECT_FALSE(empty.Do());
    // Do refused, so there is nothing to take back or repeat and both calls return false.
    EXPECT_FALSE(empty.Undo());
    EXPECT_FALSE(empty.Redo());
    EXPECT_EQ(Content(), "\\B{\\C(ab)}");
    EXPECT_TRUE(sink_.beeps.empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
