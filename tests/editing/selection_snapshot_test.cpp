// Snapshots of the selection: taken before a format change, exchanged with the live content for Undo and Redo
// (the live nodes keep their identity), and freed with their record.
#include <functional>
#include <string>
#include <vector>

#include "editing/editing_fixture.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// The tests take a snapshot of a selection, change the live nodes and then exchange the two,
// comparing the document's text or single fields after each stage. An exchange works both ways:
// the record gives up what it holds and receives what was live, so an odd number of exchanges
// leaves the earlier state in the document and an even number the later one. The selection has to
// stay in place between these steps, because an exchange without one is refused. Text is compared
// only after a relayout.
class SelectionSnapshotTest : public EngineTest {
protected:
    void Relayout() { e->FinishEdit(nullptr, true); }
};

// One selection to try. The function runs after the content is loaded, since it looks up nodes in
// the new tree, and writes the selection fields of the engine directly.
struct snapshot_case {
    const char* name;
    const char* content;
    // The kind the snapshot must report. It also tells the loop whether the case places the caret
    // itself.
    int32_t kind;
    std::function<void(SelectionSnapshotTest&, ceqn_editor&)> select;
};

// A free function, so the lambdas of the case table can call it without capturing anything.
ceq* At(ceq* parent, int index) { return qxtest::Child(parent, index); }

TEST_F(SelectionSnapshotTest, BoldThenTwoExchangesGiveTheTextBeforeAndAfterForEveryKind) {
    using T = SelectionSnapshotTest;
    using E = ceqn_editor;
    const std::vector<snapshot_case> cases = {
        {"whole multi-line box", "\\B{\\C(a)\\T(6){\\M(1,0){\\B{\\C(xy)}\\B{\\C(z)}}\\B{\\C(w)}\\V(23)}}",
         ceqn_selection_copy::kWholeMultiBox,
         [](T&, E& e) {
             // The same box at both ends with null elements means the box as a whole. It gives
             // kWholeMultiBox here and kWholeBox for the ordinary box in the next case.
             ceq* M = At(e.GetRoot(), 1)->firstChild;
             e.selFromBox = e.selToBox = M;
             e.selFromElement = e.selToElement = nullptr;
         }},
        {"a box holding only a template", "\\B{\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}", ceqn_selection_copy::kWholeBox,
         [](T&, E& e) {
             e.selFromBox = e.selToBox = e.GetRoot();
             e.selFromElement = e.selToElement = nullptr;
         }},
        {"the whole second and third lines of three", "\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}",
         ceqn_selection_copy::kLines,
         [](T&, E& e) {
             // A null start before line two and an end after the last character of line three take
             // in both lines completely, with no partial line at either side.
             ceq* l2 = At(e.GetRoot(), 1);
             ceq* l3 = At(e.GetRoot(), 2);
             e.selFromBox = l2;
             e.selFromElement = nullptr;
             e.selToBox = l3;
             e.selToElement = At(l3, 1);
         }},
        {"a tail, two whole lines and a head, made bottom-up",
         "\\M(1,0){\\B{\\C(ab)}\\B{\\C(c)\\T(11,0){\\B{\\C(r)}\\V(0)}}\\B{\\C(d)}\\B{\\C(ef)}}",
         ceqn_selection_copy::kLines,
         [](T&, E& e) {
             // The selection runs from after "e" up to after "a", so it covers "b", the two middle
             // lines and "e".
             ceq* l1 = At(e.GetRoot(), 0);
             ceq* l4 = At(e.GetRoot(), 3);
             e.selFromBox = l4;
             e.selFromElement = At(l4, 0);
             e.selToBox = l1;
             e.selToElement = At(l1, 0);
         }},
        {"a range with a template", "\\B{\\C(xa)\\T(11,0){\\B{\\C(r)}\\V(0)}\\C(by)}", ceqn_selection_copy::kRange,
         [](T&, E& e) {
             // The children are x, a, the template, b and y. The ends lie after "b" and after "x",
             // so the range holds "a", the template and "b".
             ceq* root = e.GetRoot();
             e.selFromBox = e.selToBox = root;
             e.selFromElement = At(root, 3);  // "b", the ends given backwards
             e.selToElement = At(root, 0);
         }},
        {"a part", "\\B{\\C(a)\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}", ceqn_selection_copy::kPart,
         [](T&, E& e) {
             // The ends enclose just the template, as an ordinary range would. In addition the
             // caret element is a child of that template, which the loop below must not overwrite.
             ceq* root = e.GetRoot();
             ceq* t = At(root, 1);
             e.selFromBox = e.selToBox = root;
             e.selFromElement = At(root, 0);
             e.selToElement = t;
             e.caretElement = At(t, 2);  // the rule
         }},
    };
    for (const snapshot_case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.content);
        const std::string before = Qxf();
        // Only templates directly under the root are gathered, by address, to be compared after
        // the exchanges.
        std::vector<ceq*> templates;
        for (ceq* m = e->GetRoot()->firstChild; m != nullptr; m = m->next) {
            if (m->kind == ceq::kTemplate) {
                templates.push_back(m);
            }
        }
        Select(nullptr, nullptr, nullptr, nullptr);
        c.select(*this, *e);
        // The part case has already set its caret, and the assertion confirms that the engine sees
        // a part. For the others the caret is put at the selection's end by hand, since their
        // functions wrote only the four selection fields.
        if (c.kind == ceqn_selection_copy::kPart) {
            ASSERT_TRUE(e->IsPartSelection());
        } else {
            e->currentBox = e->selToBox;
            e->caretElement = e->selToElement;
        }
        {
            // The inner block ends the snapshot's life before the next case loads another
            // document.
            ceqn_selection_copy snapshot;
            ASSERT_TRUE(e->TakeSnapshot(snapshot));
            EXPECT_EQ(snapshot.kind, c.kind);
            e->ApplyStyleBitsToSelection(1, 1);
            Relayout();
            const std::string bold = Qxf();
            // If bold had changed nothing, the comparisons after the exchanges would prove
            // nothing.
            EXPECT_NE(bold, before);
            ASSERT_TRUE(e->ExchangeWithSnapshot(snapshot));
            Relayout();
            EXPECT_DOC_EQ(Qxf(), before);
            EXPECT_EQ(Invariants(), "");
            // The same record serves again: the first exchange left the bold state in it, so this
            // one brings bold back.
            ASSERT_TRUE(e->ExchangeWithSnapshot(snapshot));
            Relayout();
            EXPECT_DOC_EQ(Qxf(), bold);
            EXPECT_EQ(Invariants(), "");
            // The live templates are still the ones in the tree.
            std::vector<ceq*> now;
            for (ceq* m = e->GetRoot()->firstChild; m != nullptr; m = m->next) {
                if (m->kind == ceq::kTemplate) {
                    now.push_back(m);
                }
            }
            // The vectors hold pointers, so a template replaced by an equal copy would fail here
            // although the text is the same.
            EXPECT_EQ(now, templates);
        }  // the record frees its copies: LeakSanitizer checks at exit
    }
}

TEST_F(SelectionSnapshotTest, LinesAreOrderedByTheirPlaceEvenWhenANegativeSpacingPutsTheLowerOneHigher) {
    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}");
    ceq* M = e->GetRoot();
    ceq* l2 = At(M, 1);
    ceq* l3 = At(M, 2);
    // The space of -80 points pulls the third line above the second, so ordering the lines by
    // their height would give the wrong sequence.
    static_cast<cinfo_box*>(l3->info)->spaceBefore = cunit(cunit::kPoint, -80.0f);
    *e->GetSpacing(65) = cunit(cunit::kPoint, 0.0f);  // no minimum gap between lines
    Relayout();
    ASSERT_LT(l3->box.top, l2->box.top) << "the later line stands higher";
    const std::string before = Qxf();
    // Both directions must produce the same record: the line order comes from the document, not
    // from where the selection began.
    for (bool fromLower : {false, true}) {
        SCOPED_TRACE(fromLower ? "made bottom-up" : "made top-down");
        if (fromLower) {
            Select(l3, At(l3, 0), l2, At(l2, 0));
        } else {
            Select(l2, At(l2, 0), l3, At(l3, 0));
        }
        ceqn_selection_copy snapshot;
        ASSERT_TRUE(e->TakeSnapshot(snapshot));
        EXPECT_EQ(snapshot.kind, ceqn_selection_copy::kLines);
        EXPECT_EQ(snapshot.live.startBox, l2);
        EXPECT_EQ(snapshot.live.endBox, l3);
        // The selection names the element before its start, "c"; the record names the first
        // element included, "d". At the end both name "e", the last one included.
        EXPECT_EQ(snapshot.live.startElement, At(l2, 1));
        EXPECT_EQ(snapshot.live.endElement, At(l3, 0));
        e->ApplySizeToSelection(1);
        // Three exchanges undo, redo and undo again. The odd count leaves the original sizes in
        // place, which the second pass of the loop needs as well.
        ASSERT_TRUE(e->ExchangeWithSnapshot(snapshot));
        ASSERT_TRUE(e->ExchangeWithSnapshot(snapshot));
        ASSERT_TRUE(e->ExchangeWithSnapshot(snapshot));
        Relayout();
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(SelectionSnapshotTest, TheNudgeRegisterFollowsExchangedNudges) {
    Load("\\B{\\C(xy)}");
    ceq* root = e->GetRoot();
    ceq* x = At(root, 0);
    // The offset in the node and the entry in the register are separate and are set by hand
    // together, here and when they are taken away below.
    x->nudge = mypoint{11, 0};
    e->nudges.Set(x);
    Select(root, nullptr, root, At(root, 1));
    ceqn_selection_copy snapshot;
    ASSERT_TRUE(e->TakeSnapshot(snapshot));
    x->nudge = mypoint{0, 0};
    e->nudges.Remove(x);
    // The record brings back the 11 and must enter the node in the register again; the next
    // exchange takes out both.
    ASSERT_TRUE(e->ExchangeWithSnapshot(snapshot));
    EXPECT_EQ(x->nudge.x, 11);
    EXPECT_TRUE(e->nudges.Contains(x));
    ASSERT_TRUE(e->ExchangeWithSnapshot(snapshot));
    EXPECT_EQ(x->nudge.x, 0);
    EXPECT_FALSE(e->nudges.Contains(x));
}

TEST_F(SelectionSnapshotTest, NothingToCopyGivesFalseAndAnExchangeNeedsASelection) {
    Load("\\B{\\C(ab)}");
    ceq* root = e->GetRoot();
    // One record is used throughout, so it also has to withstand refused attempts and being filled
    // again.
    ceqn_selection_copy snapshot;
    PlaceCaret(root, nullptr);
    EXPECT_FALSE(e->TakeSnapshot(snapshot));
    Select(root, At(root, 0), root, At(root, 0));  // an empty range
    EXPECT_FALSE(e->TakeSnapshot(snapshot));
    Load("\\B{}");
    Select(e->GetRoot(), nullptr, e->GetRoot(), nullptr);  // an empty box
    EXPECT_FALSE(e->TakeSnapshot(snapshot));

    Load("\\B{\\C(ab)}");
    root = e->GetRoot();
    Select(root, nullptr, root, At(root, 1));
    ASSERT_TRUE(e->TakeSnapshot(snapshot));
    // The record is filled at this point, so the refusal comes from the missing selection alone.
    PlaceCaret(root, nullptr);
    EXPECT_FALSE(e->ExchangeWithSnapshot(snapshot));
    // A second snapshot into the same record frees the first copies.
    Select(root, nullptr, root, At(root, 0));
    ASSERT_TRUE(e->TakeSnapshot(snapshot));
    EXPECT_EQ(snapshot.kind, ceqn_selection_copy::kRange);
    ceqn_editor::FreeSelectionCopy(snapshot);
    // Freeing must also clear the record's pointers, because the record still goes out of scope
    // afterwards and would otherwise free the same copies again.
    EXPECT_EQ(snapshot.copy, ceqn_position{});
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
