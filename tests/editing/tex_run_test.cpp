// Whether Convert TeX can act: the answer follows typing, deleting, Undo and Redo, caret moves made by the
// commands and by direct placement, selections and a newly installed equation, although it is kept between
// changes.
#include "editing/editing_fixture.h"
#include "editing/tex_run.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using TexRunTest = EngineTest;

bool CanConvert(const ceqn_editor& engine) { return tex_run::CanConvertTex(engine); }

TEST_F(TexRunTest, AnswerFollowsTypingDeletingUndoAndRedo) {
    Type("xy");
    EXPECT_FALSE(CanConvert(*e)) << "no mark before the caret";
    e->TypeChar('^');  // merged into the typing run
    EXPECT_TRUE(CanConvert(*e)) << "a script mark typed";
    e->TypeChar('2');
    EXPECT_TRUE(CanConvert(*e));
    e->BackDelete();
    e->BackDelete();
    EXPECT_FALSE(CanConvert(*e)) << "the mark deleted";
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_TRUE(CanConvert(*e)) << "Undo brings the mark back";
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_FALSE(CanConvert(*e)) << "Redo deletes it again";
    ASSERT_TRUE(e->actionManager.Undo());
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_FALSE(CanConvert(*e)) << "nothing typed";
    EXPECT_EQ(e->GetRoot()->firstChild, nullptr);
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_TRUE(CanConvert(*e));
}

TEST_F(TexRunTest, AnswerFollowsCaretMovesAndSelections) {
    Load("\\B{\\C(ab$c)\\T(6){\\B{\\C(1)}\\B{\\C(2)}\\V(23)}\\C(de)}");
    ceq* root = e->GetRoot();
    ceq* fraction = Child(root, 4);
    ASSERT_EQ(fraction->kind, ceq::kTemplate);
    const struct {
        const char* what;
        ceq* box;
        ceq* element;
        bool can;
    } places[] = {
        {"after c: the dollar before it", root, Child(root, 3), true},
        {"after the dollar", root, Child(root, 2), true},
        {"after b: no mark yet", root, Child(root, 1), false},
        {"at the start", root, nullptr, false},
        {"after the fraction: a template ends the run", root, fraction, false},
        {"after e: the run stops at the fraction", root, Child(root, 6), false},
        {"after c again", root, Child(root, 3), true},
    };
    for (const auto& p : places) {
        PlaceCaret(p.box, p.element);
        EXPECT_EQ(CanConvert(*e), p.can) << p.what;
        EXPECT_EQ(CanConvert(*e), p.can) << p.what << ", asked again";
    }
    // The caret commands.
    PlaceCaret(root, Child(root, 3));
    ASSERT_TRUE(CanConvert(*e));
    ASSERT_TRUE(e->MoveHome());
    EXPECT_FALSE(CanConvert(*e)) << "Home";
    ASSERT_TRUE(e->MoveRight());
    ASSERT_TRUE(e->MoveRight());
    EXPECT_FALSE(CanConvert(*e)) << "after b";
    ASSERT_TRUE(e->MoveRight());
    EXPECT_TRUE(CanConvert(*e)) << "after the dollar";
    // Selections: one that starts at the mark, one whose run goes on to it, one in a run without a mark.
    Select(root, Child(root, 1), root, Child(root, 3));
    EXPECT_TRUE(CanConvert(*e)) << "the dollar and c";
    Select(root, nullptr, root, Child(root, 1));
    EXPECT_TRUE(CanConvert(*e)) << "a and b, from where the run goes on to the dollar";
    Select(root, fraction, root, Child(root, 6));
    EXPECT_FALSE(CanConvert(*e)) << "d and e";
    Select(root, nullptr, root, Child(root, 1));
    EXPECT_TRUE(CanConvert(*e)) << "a and b again";
    e->DropSelection();
    e->caretElement = Child(root, 2);
    EXPECT_TRUE(CanConvert(*e)) << "the selection dropped";
}

TEST_F(TexRunTest, AnswerFollowsANewEquationAndEditsInsideTheRun) {
    Load("\\B{\\C(ab)}");
    PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 1));
    EXPECT_FALSE(CanConvert(*e));
    // A new equation whose caret sits at the same start.
    Load("\\B{\\C($a)}");
    PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 1));
    EXPECT_TRUE(CanConvert(*e));
    // The mark deleted, and one typed, away from the caret's place.
    PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 0));
    EXPECT_TRUE(CanConvert(*e));
    ASSERT_TRUE(e->MoveHome());
    e->Delete();  // the '$'
    ASSERT_TRUE(e->MoveEnd());
    EXPECT_FALSE(CanConvert(*e)) << "a alone";
    PlaceCaret(e->GetRoot(), nullptr);
    e->TypeChar('_');
    ASSERT_TRUE(e->MoveEnd());
    EXPECT_TRUE(CanConvert(*e)) << "_a";
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
