// Splicing read content in at the caret: a box's elements between the two halves of the caret box, a multi-line
// content's lines around them, the caret at the end, refusals that change nothing.
#include <string>

#include "editing/editing_fixture.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// Reads a piece of content into a tree of its own, splices it in at the caret and checks the text,
// the caret and the reported range. Elements before the caret stay in front of the first inserted
// line and those after it move behind the last one. An accepted tree belongs to the document from
// then on, while after a refusal the caller still owns it and has to delete it. Text and
// invariants are compared after Finish, which closes the edit.
class InsertContentTest : public EngineTest {
protected:
    static ceq* Read(const std::string& content) {
        ceqn_import_mgr reader(QxfBuiltInSettings());
        ceq* root = qxftest::ImportText(qxftest::Text("", content), reader, 0);
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value. A
        // null result is therefore still passed on to the caller.
        EXPECT_NE(root, nullptr) << content;
        return root;
    }
    void Finish() { e->FinishEdit(e->CaretMarkNode(), true); }
};

TEST_F(InsertContentTest, ABoxGoesBetweenTheHalvesWithTheCaretAtItsEnd) {
    Load("\\B{\\C(xy)}");
    ceq* root = e->GetRoot();
    PlaceCaret(root, Child(root, 0));
    ceqn_position range;
    ASSERT_TRUE(e->InsertContentAtCaret(Read("\\B{\\C(ab)}"), range));
    EXPECT_EQ(range.startBox, root);
    EXPECT_EQ(range.endBox, root);
    // The range names the first and the last inserted element, here a and b. This differs from
    // Select, whose start element lies before the range.
    EXPECT_EQ(range.startElement, Child(root, 1));
    EXPECT_EQ(range.endElement, Child(root, 2));
    EXPECT_EQ(e->currentBox, root);
    EXPECT_EQ(e->caretElement, Child(root, 2));
    Finish();
    EXPECT_EQ(Content(), "\\B{\\C(xaby)}");
    EXPECT_EQ(Invariants(), "");
    // At the start of the box, and a multi-line content of one line, which goes in as a box.
    PlaceCaret(root, nullptr);
    // A single line needs no multi-line box, so the root stays a plain box and takes c in front.
    ASSERT_TRUE(e->InsertContentAtCaret(Read("\\M(1,0){\\B{\\C(c)}}"), range));
    Finish();
    EXPECT_EQ(Content(), "\\B{\\C(cxaby)}");
    EXPECT_EQ(Invariants(), "");
}

TEST_F(InsertContentTest, TwoLinesInAFractionSlotMakeItAMultiLineBox) {
    Load("\\B{\\T(6){\\B{\\C(xy)}\\B{\\C(z)}\\V(23)}}");
    ceq* fraction = e->GetRoot()->firstChild;
    ceq* slot = fraction->firstChild;
    PlaceCaret(slot, slot->firstChild);
    ceqn_position range;
    ASSERT_TRUE(e->InsertContentAtCaret(Read("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}"), range));
    // The multi-line box has taken the slot's place under the fraction, so it is fetched anew,
    // while the old slot pointer stays valid one level further down.
    ceq* M = fraction->firstChild;
    ASSERT_EQ(M->kind, ceq::kMultiBox);
    EXPECT_EQ(M->firstChild, slot) << "the slot box is the first line";
    ceq* last = Child(M, 1);
    EXPECT_EQ(range.startBox, slot);
    EXPECT_EQ(range.endBox, last);
    EXPECT_EQ(range.startElement, Child(slot, 1));
    // The second line holds c, d and then y from behind the caret. The range and the caret end at
    // d, so y is not counted as inserted.
    EXPECT_EQ(range.endElement, Child(last, 1));
    EXPECT_EQ(e->currentBox, last);
    EXPECT_EQ(e->caretElement, Child(last, 1));
    Finish();
    EXPECT_EQ(Content(), "\\B{\\T(6){\\M(1,0){\\B{\\C(xab)}\\B{\\C(cdy)}}\\B{\\C(z)}\\V(23)}}");
    EXPECT_EQ(Invariants(), "");
}

TEST_F(InsertContentTest, LinesGoAfterALineAndTheRootBecomesAMultiLineBox) {
    Load("\\M(1,0){\\B{\\C(xy)}\\B{\\C(w)}}");
    ceq* first = e->GetRoot()->firstChild;
    PlaceCaret(first, first->firstChild);
    ceqn_position range;
    // The caret line already belongs to a multi-line box, so the new lines join that box instead
    // of nesting another. Line xy becomes xa, then come b and the tail y, with w still last.
    ASSERT_TRUE(e->InsertContentAtCaret(Read("\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}\\B{}}"), range));
    Finish();
    EXPECT_EQ(Content(), "\\M(1,0){\\B{\\C(xa)}\\B{\\C(b)}\\B{\\C(y)}\\B{\\C(w)}}");
    EXPECT_EQ(range.endElement, nullptr) << "the last line brought nothing before the tail";
    EXPECT_EQ(e->currentBox, Child(e->GetRoot(), 2));
    EXPECT_EQ(e->caretElement, nullptr);
    EXPECT_EQ(Invariants(), "");

    Load("\\B{\\C(xy)}");
    // Here the root itself is a plain box and has to be replaced, so code must ask for the root
    // again after such an insertion.
    PlaceCaret(e->GetRoot(), e->GetRoot()->firstChild);
    ASSERT_TRUE(e->InsertContentAtCaret(Read("\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}"), range));
    Finish();
    EXPECT_EQ(Content(), "\\M(1,0){\\B{\\C(xa)}\\B{\\C(by)}}");
    EXPECT_EQ(Invariants(), "");
}

TEST_F(InsertContentTest, RefusedWithASelectionOrWithoutContentAndNothingChanges) {
    Load("\\B{\\C(xy)}");
    const std::string before = Qxf();
    ceq* root = e->GetRoot();
    ceqn_position range;
    EXPECT_FALSE(e->InsertContentAtCaret(nullptr, range));
    // Both count as no content: a box without elements and a single line that is empty.
    for (const char* content : {"\\B{}", "\\M(1,0){\\B{}}"}) {
        ceq* k = Read(content);
        EXPECT_FALSE(e->InsertContentAtCaret(k, range)) << content;
        ceq::DeleteTree(k);
    }
    Select(root, nullptr, root, Child(root, 0));
    ceq* k = Read("\\B{\\C(a)}");
    EXPECT_FALSE(e->InsertContentAtCaret(k, range));
    // The refused tree was not taken over, so it is deleted here.
    ceq::DeleteTree(k);
    PlaceCaret(root, nullptr);
    EXPECT_DOC_EQ(Qxf(), before);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
