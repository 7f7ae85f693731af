// Nudges of the selection (steps of one screen pixel, the absolute nudge, the shared nudge, the register of
// nudged nodes) and the element format commands (template alignments, line spacing).
#include <vector>

#include "editing/editing_fixture.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// The nudge tests compare node pointers as well as nudge values, so a node that Undo replaced with
// an equal copy would fail them. The usual path is to load a formula, select, run a command, then
// check the nodes, the register and the written text, both after Undo and after Redo.
class NudgeTest : public EngineTest {
protected:
    // The nodes the register holds, in its order.
    std::vector<ceq*> Registered() {
        std::vector<ceq*> out;
        // The register is a chain that ends at null, so an empty register gives an empty vector.
        // Comparing the result with a list therefore checks which nodes are held and their order.
        for (const ceq_nudge* n = e->nudges.First(); n != nullptr; n = e->nudges.Next(n)) {
            out.push_back(n->node);
        }
        return out;
    }
    // Selects the elements `first` through `last` of the root box.
    void SelectRange(int first, int last) {
        ceq* box = e->GetRoot();
        // A caret position is a box plus the element just before the caret, with null for the
        // start of the box. Selecting elements 1 through 2 thus runs from after element 0 to after
        // element 2; starting at element 0 there is nothing before it, hence the null.
        Select(box, first > 0 ? Child(box, first - 1) : nullptr, box, Child(box, last));
    }
};

// The expected steps fit 3200 divided by the zoom and rounded to the nearest whole: 3200 / 300 is
// 10.67 and gives 11, 3200 / 400 gives 8. Zoom 0 must not divide; it gives the same 32 as zoom
// 100.
TEST_F(NudgeTest, OneStepIsOneScreenPixelAtTheZoom) {
    const struct {
        uint32_t zoom;
        int32_t step;
    } rows[] = {{300, 11}, {400, 8}, {100, 32}, {200, 16}, {0, 32}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zoom);
        Load("\\B{\\C(abc)}");
        e->zoom = row.zoom;
        EXPECT_EQ(e->NudgeStep(), row.step);
        SelectRange(0, 1);
        const std::string before = Qxf();
        ASSERT_TRUE(e->NudgeRight());
        EXPECT_EQ(Invariants(), "");
        EXPECT_EQ(Child(e->GetRoot(), 0)->nudge, mypoint(row.step, 0));
        EXPECT_EQ(Child(e->GetRoot(), 1)->nudge, mypoint(row.step, 0));
        // The third letter lies outside the selection, so it must stay at rest and out of the
        // register.
        EXPECT_EQ(Child(e->GetRoot(), 2)->nudge, mypoint(0, 0));
        EXPECT_EQ(Registered(), (std::vector<ceq*>{Child(e->GetRoot(), 0), Child(e->GetRoot(), 1)}));
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_EQ(Invariants(), "");
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_TRUE(Registered().empty());
        // Undo must bring back the selection too, so that a further nudge would act on the same
        // elements.
        EXPECT_EQ(e->hasSelection, 1);
    }
}

// A relative step that would pass the limit is dropped for that axis, not shortened: 315 + 32 =
// 347 is beyond 320, so a stays at 315 while b goes from 0 to 32. The two nodes need different
// starting nudges to show that the limit is judged per node.
TEST_F(NudgeTest, AStepPastTheLimitBeepsKeepsThatAxisAndUndoesExactly) {
    Load("\\B{\\C(ab)}");
    e->zoom = 100;
    ceq* a = Child(e->GetRoot(), 0);
    ceq* b = Child(e->GetRoot(), 1);
    SelectRange(0, 1);
    ASSERT_TRUE(e->SetNudge(315, 0));
    e->SetNodeNudge(b, 0, 0);  // b alone back at rest
    // SetNodeNudge is used here to set up a node directly, outside the undoable commands, so the
    // register is brought in line by hand before the state is taken as the starting point.
    e->SyncNudgeList();
    const std::string before = Qxf();
    // Beeps from the setup must not count: the next check wants exactly one beep for the whole
    // command.
    sink_.beeps.clear();
    ASSERT_TRUE(e->NudgeRight());
    EXPECT_EQ(sink_.beeps, (std::vector<uint32_t>{16}));
    EXPECT_EQ(a->nudge, mypoint(315, 0));
    EXPECT_EQ(b->nudge, mypoint(32, 0));
    ASSERT_TRUE(e->NudgeDown());
    EXPECT_EQ(a->nudge, mypoint(315, 32)) << "the other axis still moves";
    ASSERT_TRUE(e->actionManager.Undo());
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(a->nudge, mypoint(315, 0));
    // Only the first of the two undone steps is redone. Its result must again be 315 for a and 32
    // for b, which a redo that blindly added the step to both nodes would miss.
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_EQ(Invariants(), "");
    EXPECT_EQ(a->nudge, mypoint(315, 0));
    EXPECT_EQ(b->nudge, mypoint(32, 0));
}

// Typing keeps the register with the tree: typed keys elsewhere leave it as it is, typing over a selection that
// holds a nudged node takes the node out, and Undo puts it back.
TEST_F(NudgeTest, TypingKeepsTheRegisterWithTheTree) {
    Load("\\B{\\C(abc)}");
    ceq* b = Child(e->GetRoot(), 1);
    SelectRange(1, 1);
    ASSERT_TRUE(e->NudgeLeft());
    EXPECT_EQ(Registered(), std::vector<ceq*>{b});
    // The caret goes behind c, so the typed letters land after the nudged b and leave its node
    // alone.
    PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 2));
    e->TypeChar('x');
    e->TypeChar('y');  // merged into the run
    EXPECT_EQ(Registered(), std::vector<ceq*>{b});
    EXPECT_EQ(Invariants(), "");
    SelectRange(0, 1);  // a and the nudged b
    e->TypeChar('z');
    EXPECT_TRUE(Registered().empty());
    EXPECT_EQ(Invariants(), "");
    ASSERT_TRUE(e->actionManager.Undo());
    // The same pointer is expected, so the replaced node has to stay alive in the history until
    // Undo links it back in.
    EXPECT_EQ(Registered(), std::vector<ceq*>{b});
    EXPECT_EQ(Invariants(), "");
}

// Each press is its own undo step, even when it repeats the one before. Two steps left and two
// right add up to (0, 0), and a node back at rest must drop out of the register even though no
// Undo took place.
TEST_F(NudgeTest, PressesAreStepsAndRightThenLeftLeavesTheRegister) {
    Load("\\B{\\C(ab)}");
    SelectRange(0, 0);
    ASSERT_TRUE(e->NudgeLeft());
    ASSERT_TRUE(e->NudgeLeft());
    EXPECT_EQ(e->actionManager.undoCount, 2u);
    EXPECT_EQ(Child(e->GetRoot(), 0)->nudge, mypoint(-2 * e->NudgeStep(), 0));
    ASSERT_TRUE(e->NudgeRight());
    ASSERT_TRUE(e->NudgeRight());
    EXPECT_TRUE(Registered().empty());
    EXPECT_TRUE(e->nudges.First() == nullptr);
    // Without a selection nothing is nudged or recorded.
    PlaceCaret(e->GetRoot(), nullptr);
    EXPECT_FALSE(e->NudgeUp());
    EXPECT_FALSE(e->SetNudge(5, 5));
    // The four presses count, the two refused commands do not.
    EXPECT_EQ(e->actionManager.undoCount, 4u);
}

// Unlike a step, an absolute nudge beyond the limit is cut to it: -400 becomes -320. The nodes
// start at (11, 0), (0, -22) and (0, 0) and all end at the same value, so Undo can only succeed if
// the old nudge was kept for each node.
TEST_F(NudgeTest, TheAbsoluteNudgeIsHeldToTheLimitAndUndoRestoresEveryNode) {
    Load("\\B{\\C(abc)}");
    ceq* box = e->GetRoot();
    e->SetNodeNudge(Child(box, 0), 11, 0);
    e->SetNodeNudge(Child(box, 1), 0, -22);
    e->SyncNudgeList();
    SelectRange(0, 2);
    const std::string before = Qxf();
    sink_.beeps.clear();
    ASSERT_TRUE(e->SetNudge(-400, 0));
    // One beep is expected for the command, although three nodes were held to the limit.
    EXPECT_EQ(sink_.beeps, (std::vector<uint32_t>{16}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Child(box, i)->nudge, mypoint(-320, 0));
    }
    const std::string after = Qxf();
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(Child(box, 0)->nudge, mypoint(11, 0));
    EXPECT_EQ(Child(box, 1)->nudge, mypoint(0, -22));
    EXPECT_EQ(Child(box, 2)->nudge, mypoint(0, 0));
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_EQ(Invariants(), "");
    EXPECT_DOC_EQ(Qxf(), after);
    // The reset command's form: (0, 0) for all, the register emptied.
    ASSERT_TRUE(e->SetNudge(0, 0));
    EXPECT_TRUE(Registered().empty());
}

// A selection over three lines whose units carry different nudges (the end element one the others lack): every
// command, the reset among them, is undone to each unit's own nudge and redone to what it made; a nudge inside a
// whole selected line and the elements outside the selection are never touched.
TEST_F(NudgeTest, EveryCommandOnAMixedSelectionUndoesAndRedoesEachUnitExactly) {
    const struct {
        const char* name;
        bool (*run)(ceqn_editor&);
    } rows[] = {
        {"reset", [](ceqn_editor& x) { return x.SetNudge(0, 0); }},
        {"left", [](ceqn_editor& x) { return x.NudgeLeft(); }},
        {"right", [](ceqn_editor& x) { return x.NudgeRight(); }},
        {"up", [](ceqn_editor& x) { return x.NudgeUp(); }},
        {"down", [](ceqn_editor& x) { return x.NudgeDown(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}");
        // At zoom 100 a step is 32, so even the largest coordinate here, 96, stays well under the
        // limit at 128 and every direction really moves all the units.
        e->zoom = 100;
        ceq* root = e->GetRoot();
        ceq* a = Child(Child(root, 0), 0);
        ceq* b = Child(Child(root, 0), 1);
        ceq* middle = Child(root, 1);
        ceq* c = Child(middle, 0);
        ceq* lower = Child(root, 2);
        ceq* f = Child(lower, 1);
        e->SetNodeNudge(a, 5, 5);
        e->SetNodeNudge(middle, -16, 24);
        e->SetNodeNudge(c, 8, 8);
        e->SetNodeNudge(Child(lower, 0), 96, 0);
        e->SetNodeNudge(f, 3, 0);
        e->SyncNudgeList();
        // The selection starts behind a and ends behind e, which leaves a and f outside it. The
        // middle line is covered whole and counts as one unit, so its own nudge changes while that
        // of c inside it does not.
        Select(Child(root, 0), a, lower, Child(lower, 0));  // b, the middle line and e
        const std::string before = Qxf();
        ASSERT_TRUE(row.run(*e));
        EXPECT_EQ(Invariants(), "");
        const std::string after = Qxf();
        // Without this check a command that did nothing would pass the Undo and Redo comparisons
        // below.
        EXPECT_NE(after, before);
        EXPECT_EQ(a->nudge, mypoint(5, 5));
        EXPECT_EQ(c->nudge, mypoint(8, 8));
        EXPECT_EQ(f->nudge, mypoint(3, 0));
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_EQ(Invariants(), "");
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(b->nudge, mypoint(0, 0));
        EXPECT_EQ(middle->nudge, mypoint(-16, 24));
        EXPECT_EQ(Child(lower, 0)->nudge, mypoint(96, 0));
        // The five are a, the middle line, c, e and f; b is back at (0, 0) and so must not be
        // listed.
        EXPECT_EQ(Registered().size(), 5u);
        ASSERT_TRUE(e->actionManager.Redo());
        EXPECT_EQ(Invariants(), "");
        EXPECT_DOC_EQ(Qxf(), after);
    }
}

TEST_F(NudgeTest, TheSharedNudgeLooksBelowEveryUnit) {
    Load("\\B{\\C(a)\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}");
    ceq* box = e->GetRoot();
    ceq* a = Child(box, 0);
    ceq* fraction = Child(box, 1);
    SelectRange(0, 1);
    ASSERT_TRUE(e->SetNudge(11, 0));
    mypoint shared;
    ASSERT_TRUE(e->GetSelectionNudge(shared));
    EXPECT_EQ(shared, mypoint(11, 0));
    EXPECT_EQ(fraction->nudge, mypoint(11, 0));
    EXPECT_EQ(fraction->firstChild->firstChild->nudge, mypoint(0, 0)) << "a unit moves whole, not its inside";
    // Both selected units still carry (11, 0), yet the nudge on x inside the fraction is enough to
    // make the query report no shared value.
    e->SetNodeNudge(fraction->firstChild->firstChild, 0, 3);
    EXPECT_FALSE(e->GetSelectionNudge(shared)) << "a nudged child";
    // With a bare caret the query answers for the element before it, here a. At the start of the
    // box there is no such element, so the query fails.
    PlaceCaret(box, a);
    ASSERT_TRUE(e->GetSelectionNudge(shared));
    EXPECT_EQ(shared, mypoint(11, 0));
    PlaceCaret(box, nullptr);
    EXPECT_FALSE(e->GetSelectionNudge(shared));
}

// The register holds pointers to nodes owned by the tree or the history, so an entry must go as
// soon as its node leaves the tree; otherwise it would outlive the node once the history drops it.
TEST_F(NudgeTest, TheRegisterFollowsRemovalsUndoAndLoads) {
    Load("\\B{\\C(axb)}");
    ceq* x = Child(e->GetRoot(), 1);
    SelectRange(1, 1);
    ASSERT_TRUE(e->NudgeRight());
    EXPECT_EQ(Registered(), std::vector<ceq*>{x});
    PlaceCaret(e->GetRoot(), x);
    ASSERT_TRUE(e->BackDelete());
    EXPECT_EQ(Invariants(), "");
    EXPECT_TRUE(Registered().empty()) << "x left the tree";
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(Registered(), std::vector<ceq*>{x});
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_TRUE(Registered().empty());
    // Twenty further commands push the removal out of the history and free x: nothing reads it afterwards.
    for (int i = 0; i < 20; ++i) {
        // Going back to the start of the box before each key keeps the keys from continuing one
        // typed run, which could end up as fewer than twenty commands and leave x in the history.
        PlaceCaret(e->GetRoot(), nullptr);
        e->TypeChar('z');
    }
    myrect bounds;
    myrect ink;
    e->GetBounds(bounds, ink);
    // This fails only if the click reports success and leaves no current box; a click that finds
    // nothing passes. The main point of this call and of GetBounds is to walk the tree and the
    // register after x is gone.
    EXPECT_FALSE(e->ClickAt(mypoint(-500, -500)) && e->currentBox == nullptr);
    EXPECT_EQ(Invariants(), "");

    // A file with a nudge registers the node, and the bounds take the displaced node in.
    Load("\\B{\\C(a)\\C[,-300,,,,,,,,](b)}");
    ceq* b = Child(e->GetRoot(), 1);
    ASSERT_FALSE(b->nudge.IsZero());
    EXPECT_EQ(Registered(), std::vector<ceq*>{b});
    EXPECT_EQ(Invariants(), "");
    e->GetBounds(bounds, ink);
    myrect nb;
    myrect ni;
    e->GetAbsoluteRects(b, nb, ni);
    // These are inequalities because the undisplaced a may reach further out than b; only
    // containment is required.
    EXPECT_LE(bounds.top, nb.top);
    EXPECT_LE(bounds.left, nb.left);
    EXPECT_GE(bounds.bottom, nb.bottom);
}

class ElementFormatTest : public EngineTest {
protected:
    // The cast is unchecked, so pass only templates whose record is a cinfo_align, as the fence,
    // fraction, operator and script in these tests are.
    static cinfo_align* Align(ceq* t) { return static_cast<cinfo_align*>(t->info); }
};

// The caret sits in a fraction that itself sits in a fence, so the command has two enclosing
// templates to choose from and must change the inner one only.
TEST_F(ElementFormatTest, RootAlignmentChangesTheFractionInsideAFenceAndUndoPutsTheCaretBack) {
    Load("\\B{\\C(z)\\T(0,2){\\B{\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}\\V(3)\\V(4)}}");
    ceq* fence = Child(e->GetRoot(), 1);
    ceq* fraction = Child(fence, 0)->firstChild;
    ceq* numerator = fraction->firstChild;
    PlaceCaret(numerator, numerator->firstChild);
    const std::string before = Qxf();
    // The record is copied by value; a pointer would compare the fence with itself after the
    // command.
    const cinfo_align fenceBefore = *Align(fence);
    ASSERT_TRUE(e->DoRootAlign(2));
    EXPECT_EQ(Align(fraction)->align, 2u);
    EXPECT_EQ(Align(fence)->align, fenceBefore.align);
    EXPECT_EQ(Align(fence)->mode, fenceBefore.mode);
    const std::string after = Qxf();
    // Moving the caret away first proves that Undo restores the position held when the command
    // ran, rather than leaving the caret where it happens to be.
    PlaceCaret(e->GetRoot(), nullptr);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->currentBox, numerator);
    EXPECT_EQ(e->caretElement, numerator->firstChild);
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_DOC_EQ(Qxf(), after);
    EXPECT_EQ(Invariants(), "");
    // With a selection, or away from such a template, nothing is recorded.
    Select(numerator, nullptr, numerator, numerator->firstChild);
    EXPECT_FALSE(e->DoRootAlign(1));
    PlaceCaret(e->GetRoot(), e->GetRoot()->firstChild);
    EXPECT_FALSE(e->DoRootAlign(1));
    EXPECT_FALSE(e->DoLargeOpAlign(1));
    EXPECT_FALSE(e->DoScriptBoxAlign(1, 1));
    // The one step is the alignment that was redone; none of the refused calls added to it.
    EXPECT_EQ(e->actionManager.undoCount, 1u);
}

TEST_F(ElementFormatTest, OperatorAndScriptAlignmentsUndoAndStayApart) {
    Load("\\B{\\T(36,0){\\B{\\C(a)}\\B{}\\L(84,1)}\\C(b)\\T(17){\\B{\\C(c)}}}");
    ceq* op = Child(e->GetRoot(), 0);
    ceq* script = Child(e->GetRoot(), 2);
    const std::string before = Qxf();
    PlaceCaret(op->firstChild, op->firstChild->firstChild);
    ASSERT_TRUE(e->DoLargeOpAlign(2));
    ASSERT_TRUE(e->DoLargeOpAlign(1));
    EXPECT_EQ(e->actionManager.undoCount, 2u) << "commands of type 1 never merge";
    EXPECT_EQ(Align(op)->align, 1u);
    // The first child of the script template need not be a slot, so the loop skips to the first
    // box, where a caret can be placed.
    ceq* slot = script->firstChild;
    while (slot != nullptr && slot->kind != ceq::kBox) {
        slot = slot->next;
    }
    ASSERT_NE(slot, nullptr);
    PlaceCaret(slot, nullptr);
    ASSERT_TRUE(e->DoScriptBoxAlign(1, 7));
    EXPECT_EQ(Align(script)->mode, 1u);
    EXPECT_EQ(Align(script)->value, 7);
    e->FinishEdit(nullptr, true);  // the document's refresh lays out after the script command
    // Three undos match the three recorded commands: the script alignment, then the two operator
    // alignments, newest first.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(e->actionManager.Undo());
    }
    e->FinishEdit(nullptr, true);
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(Invariants(), "");
}

// A command that would set the values the line already has returns false and records nothing, so
// Undo never has a step without effect here.
TEST_F(ElementFormatTest, TheSameLineSpacingTwiceIsOneStep) {
    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}");
    ceq* line = Child(e->GetRoot(), 1);
    PlaceCaret(line, line->firstChild);
    const std::string before = Qxf();
    ASSERT_TRUE(e->DoLineSpacing(2, 6.0f, 2, 3.0f));
    EXPECT_FALSE(e->DoLineSpacing(2, 6.0f, 2, 3.0f));
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    const auto* record = static_cast<cinfo_box*>(line->info);
    EXPECT_EQ(record->spaceBefore.value, 6.0f);
    EXPECT_EQ(record->spaceAfter.value, 3.0f);
    const std::string after = Qxf();
    EXPECT_NE(after, before);
    // The caret goes to the other line so that its return to the changed line can only come from
    // Undo.
    PlaceCaret(Child(e->GetRoot(), 0), nullptr);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->currentBox, line);
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_DOC_EQ(Qxf(), after);
    EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
