// Accent templates wrap a copy of the element before the caret (or a run of scripts with their base).
#include <memory>

#include "editing/caction_blockdelete.h"
#include "editing/editing_fixture.h"
#include "templates/accent_template.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// Inserts accent templates at a caret and compares the resulting text, the caret and the record
// kept in the holder. Insert puts a copy of the wrapped elements into a new template and leaves
// the removal of the originals in the holder as a block delete. Wrap then reverses this by hand:
// it deletes the template and lets the block delete put the originals back, after which the
// document text must be the same as at the start. The other tests cover refusals and the left and
// right templates.
class AccentTemplateTest : public EngineTest {
protected:
    // Wraps what stands before the caret after child `caretAfter` of the root; checks the text, the caret and
    // the holder, then takes the template out and undoes the removal.
    void Wrap(const std::string& content, int caretAfter, const std::string& expected, int templateAt) {
        SCOPED_TRACE(content);
        Load(content);
        const std::string before = Qxf();
        ceq* root = e->GetRoot();
        PlaceCaret(root, Child(root, caretAfter));
        ceq_infoholder holder;
        // The accent number 3 returns as the second number of \A(2,3) in the expected texts.
        ASSERT_TRUE(ctempl_upper_accent::Insert(e.get(), &holder, 3));
        ceq* t = Child(root, templateAt);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->subtype, 49u);
        EXPECT_EQ(holder.GetKind(), ceq_infoholder::kTemplate);
        EXPECT_EQ(holder.GetInsertedNode(), t);
        EXPECT_NE(holder.GetBlockDelete(), nullptr);
        EXPECT_EQ(e->currentBox, root);
        // The caret stands behind the whole template in the outer box, not inside it.
        EXPECT_EQ(e->caretElement, t);
        EXPECT_EQ(e->hasSelection, 0);
        e->FinishEdit(e->CaretMarkNode(), true);
        EXPECT_EQ(Content(), expected);
        EXPECT_EQ(Invariants(), "");

        // The caret leaves the template before the template is deleted, as it would otherwise
        // still point at the freed node.
        PlaceCaret(root, nullptr);
        ceq::Delete(t);
        // Taking the block delete passes its ownership to the caller. Its Undo comes after the
        // template is gone, so the steps of Insert are reversed last one first.
        std::unique_ptr<caction_blockdelete> removal(holder.TakeBlockDelete());
        ASSERT_TRUE(removal->Undo());
        e->FinishEdit(root->firstChild, true);
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(Invariants(), "");
    }
};

TEST_F(AccentTemplateTest, AFractionIsWrappedAndTheCaretStandsAfterTheTemplate) {
    Wrap("\\B{\\C(a)\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}", 1,
         "\\B{\\C(a)\\T(49){\\B{\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}\\A(2,3)}}", 1);
}

TEST_F(AccentTemplateTest, ScriptsAreWrappedWithTheirBase) {
    // The caret follows child 3, the second script. The wrap reaches back over both scripts to b,
    // so the template takes index 1 and c stays outside.
    Wrap("\\B{\\C(ab)\\T(16){\\B{\\C(i)}}\\T(17){\\B{\\C(2)}}\\C(c)}", 3,
         "\\B{\\C(a)\\T(49){\\B{\\C(b)\\T(16){\\B{\\C(i)}}\\T(17){\\B{\\C(2)}}}\\A(2,3)}\\C(c)}", 1);
}

TEST_F(AccentTemplateTest, ScriptsAtTheStartOfABoxAreWrappedWithoutABase) {
    // The run of scripts starts at child 0 with nothing before it, so the template holds the two
    // scripts alone and takes index 0.
    Wrap("\\B{\\T(16){\\B{\\C(i)}}\\T(17){\\B{\\C(2)}}\\C(c)}", 1,
         "\\B{\\T(49){\\B{\\T(16){\\B{\\C(i)}}\\T(17){\\B{\\C(2)}}}\\A(2,3)}\\C(c)}", 0);
}

TEST_F(AccentTemplateTest, WithoutAnElementBeforeTheCaretNothingHappens) {
    Load("\\B{\\C(a)}");
    const std::string before = Qxf();
    PlaceCaret(e->GetRoot(), nullptr);
    ceq_infoholder holder;
    EXPECT_FALSE(ctempl_left_accent::Insert(e.get(), &holder, 5));
    EXPECT_FALSE(ctempl_right_accent::Insert(e.get(), &holder, 5));
    EXPECT_FALSE(ctempl_upper_accent::Insert(e.get(), &holder, 5));
    // An active selection is not wrapped either: the accent palette wraps only at a plain caret.
    Select(e->GetRoot(), nullptr, e->GetRoot(), e->GetRoot()->firstChild);
    EXPECT_FALSE(ctempl_upper_accent::Insert(e.get(), &holder, 5));
    EXPECT_EQ(e->hasSelection, 1);
    // The same holder went through all four refused calls, and none of them left anything in it.
    EXPECT_EQ(holder.GetKind(), ceq_infoholder::kNone);
    PlaceCaret(e->GetRoot(), nullptr);
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(AccentTemplateTest, LeftAndRightAccentTemplatesPutTheirAccentAtTheirSide) {
    for (bool left : {true, false}) {
        Load("\\B{\\T(11,0){\\B{\\C(x)}\\V(0)}}");
        ceq* root = e->GetRoot();
        PlaceCaret(root, root->firstChild);
        ceq_infoholder holder;
        ASSERT_TRUE(left ? ctempl_left_accent::Insert(e.get(), &holder, 5)
                         : ctempl_right_accent::Insert(e.get(), &holder, 5));
        ceq* t = root->firstChild;
        EXPECT_EQ(t->subtype, left ? 48u : 50u);
        EXPECT_EQ(Child(t, 1)->subtype, left ? 0u : 1u);
        // The wrapped element is itself a template, and its copy sits in the first box with its
        // subtype unchanged.
        EXPECT_EQ(t->firstChild->firstChild->subtype, 11u);
        // The insertion stays in this test, so the block delete is freed without being undone.
        delete holder.TakeBlockDelete();
        e->FinishEdit(e->CaretMarkNode(), true);
        EXPECT_EQ(Invariants(), "");
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
