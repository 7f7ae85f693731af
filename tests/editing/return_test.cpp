// Enter: the line split at the caret, the wrapping of a one-line box, runs of presses as one undo step, and the
// exact Undo and Redo of each, the invariants checked after every step.
#include "editing/caction_return.h"
#include "editing/editing_fixture.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// Drives the Enter command through the engine and compares the resulting tree and its written text
// with what was there before. A test loads a small equation, places a caret or a selection, calls
// Return, then usually runs Undo and sometimes Redo on the action manager. Text snapshots show
// that the content came back, while pointer comparisons show that the same boxes came back and not
// equal copies. ExpectSound passes when Invariants returns an empty string.
class ReturnTest : public EngineTest {
protected:
    ceq* Line(int i) { return Child(e->GetRoot(), i); }
    void ExpectSound() { EXPECT_EQ(Invariants(), ""); }
};

TEST_F(ReturnTest, SplitsAOneLineEquationIntoANewMultiLineRootAndUndoGivesTheBoxBack) {
    Load("\\B{\\C(abcd)}");
    ceq* box = e->GetRoot();
    // The caret sits after the element given, here b, so the split falls between ab and cd.
    PlaceCaret(box, Child(box, 1));
    const std::string before = Qxf();
    EXPECT_TRUE(e->Return());
    ExpectSound();
    ceq* root = e->GetRoot();
    // Fatal on purpose: Line looks up children of the current root, so without the wrapper Line(0)
    // would no longer mean a line and the checks below would say nothing useful.
    ASSERT_EQ(root->kind, ceq::kMultiBox);
    // The original box stays as the first line and keeps the text before the caret; the text after
    // it goes to a new box.
    EXPECT_EQ(Line(0), box);
    EXPECT_EQ(qxftest::WriteElement(Line(0)), "\\B{\\C(ab)}");
    EXPECT_EQ(qxftest::WriteElement(Line(1)), "\\B{\\C(cd)}");
    EXPECT_EQ(Line(2), nullptr);
    EXPECT_EQ(e->currentBox, Line(1));
    // A null caret element with the second line as current box means the caret stands at the start
    // of that line, before c.
    EXPECT_EQ(e->caretElement, nullptr);
    EXPECT_EQ(e->actionManager.mergeOpen, 1);
    const std::string after = Qxf();

    ASSERT_TRUE(e->actionManager.Undo());
    ExpectSound();
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->GetRoot(), box);
    EXPECT_EQ(e->currentBox, box);
    EXPECT_EQ(e->caretElement, Child(box, 1));
    ASSERT_TRUE(e->actionManager.Redo());
    ExpectSound();
    EXPECT_DOC_EQ(Qxf(), after);
    // Redo puts back the very wrapper that Undo took out, so pointers held across the pair stay
    // valid.
    EXPECT_EQ(e->GetRoot(), root);
    EXPECT_EQ(e->currentBox, Line(1));
    // Undone once more and dropped from the history: the command frees the box it made and the wrapper.
    ASSERT_TRUE(e->actionManager.Undo());
    e->actionManager.Reset();
    ExpectSound();
    EXPECT_DOC_EQ(Qxf(), before);
}

TEST_F(ReturnTest, ThreePressesAtTheEndAreOneStepThatUndoesAndRedoesWhole) {
    Load("\\B{\\C(ab)}");
    PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 1));
    const std::string before = Qxf();
    EXPECT_TRUE(e->Return());
    EXPECT_FALSE(e->Return()) << "a merged press reports false";
    EXPECT_FALSE(e->Return());
    ExpectSound();
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    // One line at the start plus three presses gives four, all held by the single undo step
    // counted above.
    EXPECT_EQ(ceq::CountSiblings(Line(0)), 4u);
    EXPECT_EQ(e->currentBox, Line(3));
    const std::string after = Qxf();
    ASSERT_TRUE(e->actionManager.Undo());
    ExpectSound();
    EXPECT_DOC_EQ(Qxf(), before);
    ASSERT_TRUE(e->actionManager.Redo());
    ExpectSound();
    EXPECT_DOC_EQ(Qxf(), after);
    EXPECT_EQ(e->currentBox, Line(3));
    EXPECT_EQ(e->caretElement, nullptr);
    // A caret moved away ends the run: the next press is a step of its own.
    PlaceCaret(Line(0), Child(Line(0), 0));
    EXPECT_TRUE(e->Return());
    EXPECT_EQ(e->actionManager.undoCount, 2u);
    ExpectSound();
}

TEST_F(ReturnTest, InAMultiLineBoxALineIsAddedAndUndoKeepsABoxReadAsOneLine) {
    // The second text is a multi-line box that already holds just one line. Undo takes it from two
    // lines back to one, and must not mistake it for a wrapper that Return had made.
    for (const char* text : {"\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}", "\\M(1,0){\\B{\\C(ab)}}"}) {
        SCOPED_TRACE(text);
        Load(text);
        ceq* multi = e->GetRoot();
        PlaceCaret(Line(0), Child(Line(0), 0));
        const std::string before = Qxf();
        const uint32_t lines = ceq::CountSiblings(Line(0));
        ASSERT_TRUE(e->Return());
        ExpectSound();
        EXPECT_EQ(e->GetRoot(), multi) << "no new wrapper";
        EXPECT_EQ(ceq::CountSiblings(Line(0)), lines + 1);
        // The cast relies on the press having left its own command on top of the undo stack.
        EXPECT_EQ(static_cast<caction_return*>(e->actionManager.GetUndoTop())->wrapKind, caction_return::kInMultiBox);
        ASSERT_TRUE(e->actionManager.Undo());
        ExpectSound();
        EXPECT_EQ(e->GetRoot(), multi) << "the multi-line box read from the file stays";
        EXPECT_DOC_EQ(Qxf(), before);
        e->actionManager.Reset();
        ExpectSound();
    }
}

TEST_F(ReturnTest, ASlotOfATemplateIsWrappedInPlaceAndGivenBack) {
    Load("\\B{\\T(6){\\B{\\C(xy)}\\B{\\C(z)}\\V(23)}}");
    ceq* fraction = e->GetRoot()->firstChild;
    ceq* numerator = fraction->firstChild;
    PlaceCaret(numerator, numerator->firstChild);
    const std::string before = Qxf();
    ASSERT_TRUE(e->Return());
    ExpectSound();
    // Only the slot changes: the new multi-line box takes the numerator's place as first child of
    // the template, and the root stays a plain box.
    EXPECT_EQ(fraction->firstChild->kind, ceq::kMultiBox);
    EXPECT_EQ(e->GetRoot()->kind, ceq::kBox);
    ASSERT_TRUE(e->actionManager.Undo());
    ExpectSound();
    EXPECT_EQ(fraction->firstChild, numerator);
    EXPECT_DOC_EQ(Qxf(), before);
}

TEST_F(ReturnTest, ASelectionIsRemovedFirstAndUndoRestoresItsContent) {
    Load("\\B{\\C(abcd)}");
    ceq* box = e->GetRoot();
    const std::string before = Qxf();
    // Both ends name the element before them, so the range runs from after a to after c.
    Select(box, Child(box, 0), box, Child(box, 2));  // b and c
    ASSERT_TRUE(e->Return());
    ExpectSound();
    EXPECT_EQ(qxftest::WriteElement(Line(0)), "\\B{\\C(a)}");
    EXPECT_EQ(qxftest::WriteElement(Line(1)), "\\B{\\C(d)}");
    ASSERT_TRUE(e->actionManager.Undo());
    ExpectSound();
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->hasSelection, 1) << "the removed content comes back selected";
    ASSERT_TRUE(e->actionManager.Redo());
    ExpectSound();
    EXPECT_EQ(qxftest::WriteElement(Line(1)), "\\B{\\C(d)}");
}

TEST_F(ReturnTest, AcrossLinesTheJoinedLinesAreSplitAgainAndAllComeBack) {
    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}");
    const std::string before = Qxf();
    // This covers b, the whole cd line and e, so a single Undo has to bring back text in three
    // lines as well as the line breaks.
    Select(Line(0), Child(Line(0), 0), Line(2), Child(Line(2), 0));  // from after a to after e
    ASSERT_TRUE(e->Return());
    ExpectSound();
    ASSERT_TRUE(e->actionManager.Undo());
    ExpectSound();
    EXPECT_DOC_EQ(Qxf(), before);
}

TEST_F(ReturnTest, APartSelectionIsRefused) {
    Load("\\B{\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}");
    ceq* fraction = e->GetRoot()->firstChild;
    const std::string before = Qxf();
    Select(e->GetRoot(), nullptr, e->GetRoot(), nullptr);
    // Set by hand after Select, which would otherwise leave the null caret passed to it.
    e->caretElement = fraction->firstChild;  // the numerator held as a part
    e->currentBox = e->GetRoot();
    // Confirms the setup first, so that the false from Return below is known to come with a part
    // selection.
    ASSERT_TRUE(e->IsPartSelection());
    EXPECT_FALSE(e->Return());
    EXPECT_DOC_EQ(Qxf(), before);
    // A refused press must leave no step behind, or the next Undo would appear to do nothing.
    EXPECT_FALSE(e->actionManager.CanUndo());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
