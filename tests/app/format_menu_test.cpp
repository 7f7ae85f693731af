// The Format menu and its keys through the real window: bold and italic of a selection, size indices, line
// alignment, each undone and redone through the Edit keys.
#include "app_fixture.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <iterator>

#include "model/info.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class FormatMenuTest : public AppTest {
protected:
    ceqn_editor* E() { return Doc()->Engine(); }
    // The bold and italic bits every node of the root row is drawn with (-1 when they differ).
    int RowStyleBits() {
        int bits = -2;
        for (ceq* n = E()->GetRoot()->firstChild; n != nullptr; n = n->next) {
            const int own = static_cast<int>(E()->GetNodeFontStyle(n) & 3);
            bits = bits == -2 ? own : (bits == own ? bits : -1);
        }
        return bits;
    }
    // Runs a Format or Style menu item the way a click does.
    void Menu(uint32_t id) {
        QAction* action = app_->Router().Action(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(Frame()->FormatMenu()->actions().contains(action) ||
                    Frame()->StyleMenu()->actions().contains(action))
            << id;
        app_->Router().UpdateActions();
        action->trigger();
    }
};

TEST_F(FormatMenuTest, BoldThroughKeysUndoesToTheSameTextAndRange) {
    Start();
    Keys("1+2");
    Key(Qt::Key_Home, Qt::ShiftModifier);
    ceqn_editor* e = E();
    ASSERT_EQ(e->hasSelection, 1);
    const std::string before = QxfOf(Doc());
    const ceq* ends[] = {e->selFromBox, e->selToBox, e->selFromElement, e->selToElement};

    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(RowStyleBits(), 1) << "bold, and no frame box from the view's own Ctrl+B";
    EXPECT_EQ(e->GetRoot()->firstChild->kind, ceq::kChar);
    const std::string bold = QxfOf(Doc());
    EXPECT_TRUE(Doc()->IsModified());

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(Doc()), before);
    EXPECT_EQ(e->hasSelection, 1);
    const ceq* after[] = {e->selFromBox, e->selToBox, e->selFromElement, e->selToElement};
    EXPECT_TRUE(std::equal(std::begin(ends), std::end(ends), std::begin(after))) << "the same range is selected";

    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QxfOf(Doc()), bold);

    // Ctrl+B again toggles bold off; Ctrl+Shift+I makes the row italic.
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(RowStyleBits(), 0);
    Key(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(RowStyleBits(), 2);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(FormatMenuTest, BoldItalicClearsBothOnlyWhenBothAreSet) {
    Start();
    Keys("12");
    Key(Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(RowStyleBits(), 0) << "numbers are upright";
    Menu(32799);  // bold only
    ASSERT_EQ(RowStyleBits(), 1);
    Menu(32943);
    EXPECT_EQ(RowStyleBits(), 3) << "over bold only, both are set";
    Menu(32943);
    EXPECT_EQ(RowStyleBits(), 0) << "over bold and italic, both are cleared";
    Menu(32943);
    ASSERT_EQ(RowStyleBits(), 3);
    Key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(RowStyleBits(), 0) << "Plain";
}

TEST_F(FormatMenuTest, SubscriptWithoutASelectionAsksAndRecordsNothing) {
    Start();
    Keys("ab");
    ceqn_editor* e = E();
    const uint32_t steps = e->actionManager.undoCount;
    const std::string before = QxfOf(Doc());
    TakeMessages();
    Menu(32785);
    EXPECT_EQ(QxfOf(Doc()), before);
    EXPECT_EQ(e->actionManager.undoCount, steps);
    const std::vector<std::string> shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "Please select a part before you apply this command.\n\nQuintalex automatically applies the default "
              "setting while typing. So some settings should be applied after typing.\n");
    // With a selection the size index is given.
    Key(Qt::Key_Home, Qt::ShiftModifier);
    Menu(32785);
    EXPECT_EQ(ceq::GetSizeIndex(e->GetRoot()->firstChild), 1u);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(FormatMenuTest, AlignRightOfTwoLinesThroughItsKeysAndUndo) {
    Start();
    Show("\\M(0,0){\\B{\\C(a=b)}\\B{\\C(xxxx=y)}}");
    ceqn_editor* e = E();
    ceq* first = e->GetRoot()->firstChild;
    e->currentBox = first;
    e->caretElement = first->firstChild;
    const std::string before = QxfOf(Doc());
    Key(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(static_cast<cinfo_multibox*>(e->GetRoot()->info)->first, 2u);
    EXPECT_NE(QxfOf(Doc()), before);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(Doc()), before);
    Key(Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(static_cast<cinfo_multibox*>(e->GetRoot()->info)->first, 1u);
    Key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(static_cast<cinfo_multibox*>(e->GetRoot()->info)->first, 0u);
    // Align Top acts on a matrix column only: a plain multi-line box offers it disabled and keeps its code.
    app_->Router().UpdateActions();
    EXPECT_FALSE(app_->Router().Action(32792)->isEnabled());
    Menu(32792);
    EXPECT_EQ(static_cast<cinfo_multibox*>(e->GetRoot()->info)->second, 0u);
}

TEST_F(FormatMenuTest, MathDefaultAndStylesThroughTheMenu) {
    Start();
    Keys("ab");
    Key(Qt::Key_Home, Qt::ShiftModifier);
    Menu(32783);  // Text
    EXPECT_EQ(E()->GetRoot()->firstChild->style, 7u);
    Key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(E()->GetRoot()->firstChild->flags & ceq::kFlagOwnStyle, 0u) << "Math Default";
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
