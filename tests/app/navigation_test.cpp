// Caret keys, Shift selection, Select All, the mouse (click, drag with auto-scroll, Shift+click, Alt+click,
// double and triple click), the key tables of the shortcuts and the prefix commands, through the real window.
#include "app_fixture.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "app/framework/qt_platform.h"
#include "app/virtual_keys.h"
#include "editing/tree_walk.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_support.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class NavigationTest : public AppTest {
protected:
    ceqn_editor* E() const { return Doc()->Engine(); }

    // The client point of an equation point.
    QPoint Client(int32_t x, int32_t y) const {
        return QPoint(x - E()->scrollOrigin.x + CQuintalexView::kMargin,
                      y - E()->scrollOrigin.y + CQuintalexView::kMargin);
    }
    static myrect Abs(const ceq* n) {
        myrect box;
        myrect ink;
        ceq::GetRects(n, box, ink);
        return box;
    }
    // A point a fraction `fx` across a node and in its vertical middle, in client coordinates.
    QPoint Across(const ceq* n, double fx) const {
        const myrect r = Abs(n);
        return Client(r.left + static_cast<int32_t>((r.right - r.left) * fx), (r.top + r.bottom) / 2);
    }

    QWidget* Port() const { return View()->viewport(); }
    void Click(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseClick(Port(), Qt::LeftButton, m, p);
    }
    void Press(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::mousePress(Port(), Qt::LeftButton, m, p); }
    void Release(QPoint p) { QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, p); }
    void MoveHeld(QPoint p) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), Port()->mapToGlobal(QPointF(p)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Port(), &move);
    }
    void DoubleClick(QPoint p) {
        Press(p);
        Release(p);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(p), Port()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Port(), &dbl);
        Release(p);
    }

    ceq* RootChild(int i) const { return qxtest_child(E()->GetRoot(), i); }
    static ceq* qxtest_child(ceq* parent, int i) {
        ceq* c = parent != nullptr ? parent->firstChild : nullptr;
        for (int k = 0; c != nullptr && k < i; ++k) {
            c = c->next;
        }
        return c;
    }
};

TEST_F(NavigationTest, ShiftEndSelectsAndTypingReplacesTheSelection) {
    Start();
    Keys("abc");
    Key(Qt::Key_Home);
    Key(Qt::Key_Right);
    Key(Qt::Key_End, Qt::ShiftModifier);
    ceqn_editor* e = E();
    ASSERT_EQ(e->hasSelection, 1);
    ceqn_position p;
    ASSERT_TRUE(e->GetOrderedSelection(p));
    EXPECT_EQ(p.startElement, RootChild(0));
    EXPECT_EQ(p.endElement, RootChild(2));
    Keys("x");
    const std::string typed = ContentOf(Doc());
    EXPECT_NE(typed.find("ax"), std::string::npos) << typed;
    EXPECT_EQ(typed.find("b"), std::string::npos) << typed;

    Key(Qt::Key_Z, Qt::ControlModifier);
    const std::string undone = ContentOf(Doc());
    EXPECT_NE(undone.find("abc"), std::string::npos) << undone;
    ASSERT_EQ(e->hasSelection, 1);
    ASSERT_TRUE(e->GetOrderedSelection(p));
    EXPECT_EQ(p.startElement, RootChild(0));
    EXPECT_EQ(p.endElement, RootChild(2));

    Key(Qt::Key_Left);
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(e->caretElement, RootChild(0));

    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(e->hasSelection, 1);
    Key(Qt::Key_Right);
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(e->caretElement, RootChild(2));
}

TEST_F(NavigationTest, CaretKeysMoveAndTabWalksSlots) {
    Start();
    Show("\\B{\\C(x)\\T(6){\\B{\\C(ab)}\\B{\\C(cd)}\\V(23)}\\C(y)}");
    ceqn_editor* e = E();
    ceq* fraction = RootChild(1);
    Key(Qt::Key_End);
    EXPECT_EQ(e->caretElement, RootChild(2));
    Key(Qt::Key_Home);
    EXPECT_EQ(e->caretElement, nullptr);
    Key(Qt::Key_Tab);  // into the fraction's slot entered first
    EXPECT_EQ(e->currentBox->parent, fraction);
    ceq* firstStop = e->currentBox;
    Key(Qt::Key_Tab, Qt::ShiftModifier);  // the key of Shift+Tab
    EXPECT_NE(e->currentBox, firstStop);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(e->currentBox, e->GetRoot());
    EXPECT_EQ(e->caretElement, RootChild(2));
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(e->caretElement, nullptr);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(e->caretElement, RootChild(2));
    EXPECT_EQ(e->extendingSelection, 0);
    // Shift+Left out of the end grows by whole elements: y, then the fraction.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    ceqn_position p;
    ASSERT_TRUE(e->GetOrderedSelection(p));
    EXPECT_EQ(p.startElement, RootChild(0));
    EXPECT_EQ(p.endElement, RootChild(2));
    EXPECT_EQ(e->extendingSelection, 0);
    EXPECT_EQ(e->shiftNavigation, 0);
}

TEST_F(NavigationTest, AClickPutsTheCaretByThirdsAndLinesOwnTheSpaceBelowThem) {
    Start();
    Show("\\M(1,0){\\B{\\C(abc)}\\B{\\C(de)}}");
    ceqn_editor* e = E();
    ceq* line0 = RootChild(0);
    ceq* line1 = RootChild(1);
    ceq* b = qxtest_child(line0, 1);
    Click(Across(b, 0.2));
    EXPECT_EQ(e->currentBox, line0);
    EXPECT_EQ(e->caretElement, b->previous);
    Click(Across(b, 0.5));
    EXPECT_EQ(e->caretElement, b);
    // Right of line 1: its end.
    const myrect r0 = Abs(line0);
    Click(Client(r0.right + 40, (r0.top + r0.bottom) / 2));
    EXPECT_EQ(e->currentBox, line0);
    EXPECT_EQ(e->caretElement, qxtest_child(line0, 2));
    // Between the lines: the upper one.
    const myrect r1 = Abs(line1);
    if (r1.top > r0.bottom + 1) {
        Click(Client(r0.left + 1, (r0.bottom + r1.top) / 2));
        EXPECT_EQ(e->currentBox, line0);
    }
    // Below the last line: the last line.
    Click(Client(r1.left + 1, r1.bottom + 30));
    EXPECT_EQ(e->currentBox, line1);
    EXPECT_EQ(e->hasSelection, 0);
}

TEST_F(NavigationTest, DraggingOverATemplateTakesItOnlyFromItsLeftHalf) {
    Start();
    Show("\\B{\\C(x)\\T(6){\\B{\\C(ab)}\\B{\\C(cd)}\\V(23)}\\C(yz)}");
    ceqn_editor* e = E();
    ceq* fraction = RootChild(1);
    ceq* numerator = fraction->firstChild;
    const QPoint farRight = Across(RootChild(3), 0.9);
    // From a's left half (the fraction's left half) rightwards: the fraction is selected.
    Press(Across(numerator->firstChild, 0.1));
    MoveHeld(farRight);
    Release(farRight);
    ceqn_position right;
    ASSERT_TRUE(e->GetOrderedSelection(right));
    EXPECT_EQ(right.startBox, e->GetRoot());
    EXPECT_EQ(right.startElement, RootChild(0));
    EXPECT_EQ(right.endElement, RootChild(3));
    // The other direction gives the same record.
    Press(farRight);
    MoveHeld(Across(numerator->firstChild, 0.1));
    Release(Across(numerator->firstChild, 0.1));
    ceqn_position left;
    ASSERT_TRUE(e->GetOrderedSelection(left));
    EXPECT_EQ(left, right);
    // From b (the fraction's right half) rightwards: only what follows the fraction.
    Click(Client(0, 0));
    Press(Across(numerator->firstChild->next, 0.9));
    MoveHeld(farRight);
    Release(farRight);
    ceqn_position after;
    ASSERT_TRUE(e->GetOrderedSelection(after));
    EXPECT_EQ(after.startElement, fraction);
    EXPECT_EQ(after.endElement, RootChild(3));
}

TEST_F(NavigationTest, DoubleClickSelectsTheRunAndAThirdClickTheBox) {
    Start();
    Show("\\B{\\SP(5)\\C(abc)\\SP(5)}");
    ceqn_editor* e = E();
    DoubleClick(Across(RootChild(2), 0.5));
    ASSERT_EQ(e->hasSelection, 1);
    ceqn_position p;
    ASSERT_TRUE(e->GetOrderedSelection(p));
    EXPECT_EQ(p.startElement, RootChild(0));
    EXPECT_EQ(p.endElement, RootChild(3));
    EXPECT_EQ(ceqn_editor::DoubleClickMarker(), 1);
    // A third press inside the selection and its release: the whole box.
    const QPoint inside = Across(RootChild(2), 0.5);
    ASSERT_TRUE(View()->IsPointInSelection(inside.x() - CQuintalexView::kMargin,
                                           inside.y() - CQuintalexView::kMargin));
    Press(inside);
    EXPECT_TRUE(View()->DragArmed());
    Release(inside);
    ASSERT_TRUE(e->GetOrderedSelection(p));
    EXPECT_EQ(p.startElement, nullptr);
    EXPECT_EQ(p.endElement, RootChild(4));
    EXPECT_EQ(ceqn_editor::DoubleClickMarker(), 0);
}

TEST_F(NavigationTest, ShiftClickExtendsAndAltClickSelectsAFractionBar) {
    Start();
    Show("\\B{\\C(ab)\\T(6){\\B{\\C(c)}\\B{\\C(d)}\\V(23)}\\C(ef)}");
    ceqn_editor* e = E();
    Click(Across(RootChild(0), 0.8));
    EXPECT_EQ(e->caretElement, RootChild(0));
    Click(Across(RootChild(4), 0.8), Qt::ShiftModifier);
    ASSERT_EQ(e->hasSelection, 1);
    ceqn_position p;
    ASSERT_TRUE(e->GetOrderedSelection(p));
    EXPECT_EQ(p.startElement, RootChild(0));
    EXPECT_EQ(p.endElement, RootChild(4));
    EXPECT_EQ(e->extendingSelection, 0);

    ceq* bar = ceq::LastSibling(RootChild(2)->firstChild);
    ASSERT_EQ(bar->kind, ceq::kStretchy);
    const myrect r = Abs(bar);
    // A press inside the selection only arms a drag; a press outside it places the caret.
    const QPoint inside = Client((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Click(inside, Qt::AltModifier);
    EXPECT_TRUE(View()->DragArmed());
    EXPECT_EQ(e->hasSelection, 1);
    Click(Across(RootChild(4), 0.9));
    EXPECT_EQ(e->hasSelection, 0);
    Click(Client((r.left + r.right) / 2, (r.top + r.bottom) / 2), Qt::AltModifier);
    ASSERT_EQ(e->hasSelection, 1);
    EXPECT_EQ(e->caretElement, bar);
    EXPECT_TRUE(e->IsPartSelection());
    // Alt+click on a plain character: its whole box.
    Click(Across(RootChild(0), 0.5), Qt::AltModifier);
    ASSERT_TRUE(e->GetOrderedSelection(p));
    EXPECT_EQ(p.startElement, nullptr);
    EXPECT_EQ(p.endElement, RootChild(4));
}

TEST_F(NavigationTest, DraggingPastTheRightEdgeScrollsFivePixelsATick) {
    Start();
    CQuintalexView* view = View();
    view->parentWidget()->resize(600, 400);
    view->resize(300 + view->width() - view->viewport()->width(), 200 + view->height() - view->viewport()->height());
    QCoreApplication::processEvents();
    Show("\\B{\\C(abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij)}");
    ceqn_editor* e = E();
    ASSERT_GT(e->GetRoot()->box.Width(), view->viewport()->width() + 200);
    e->scrollOrigin = {0, 0};
    const int w = view->viewport()->width();
    Press(QPoint(20, 20));
    EXPECT_TRUE(view->Selecting());
    EXPECT_TRUE(view->DragTimerOn());
    MoveHeld(QPoint(w + 20, 20));
    const int32_t start = e->scrollOrigin.x;
    for (int i = 0; i < 10; ++i) {
        view->OnDragTimer();
    }
    EXPECT_EQ(e->scrollOrigin.x, start + 50);
    EXPECT_EQ(e->hasSelection, 1);
    Release(QPoint(w + 20, 20));
    EXPECT_FALSE(view->DragTimerOn());
    view->OnDragTimer();
    EXPECT_EQ(e->scrollOrigin.x, start + 50);
}

// The key tables through the window: (keys, then the palette call the engine saw).
TEST_F(NavigationTest, ShortcutsAndPaletteKeysReachTheEngine) {
    Start();
    ceqn_editor* e = E();
    // Ctrl+T, Shift+F: the prefix takes the letter, which is not typed.
    const std::string empty = ContentOf(Doc());
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(e->shortcutPrefix, 1);
    Key(Qt::Key_F, Qt::ShiftModifier);
    EXPECT_EQ(e->shortcutPrefix, 0);
    EXPECT_TRUE(e->actionManager.CanUndo());  // the fraction
    EXPECT_EQ(ContentOf(Doc()).find("F"), std::string::npos);
    EXPECT_EQ(e->swallowNextChar, 0);
    // The prefix commands.
    app_->Router().Execute(32897);
    EXPECT_EQ(e->shortcutPrefix, 2);
    app_->Router().Execute(32898);
    EXPECT_EQ(e->shortcutPrefix, 3);
    Key(Qt::Key_Shift, Qt::ShiftModifier);  // Shift alone keeps the prefix
    EXPECT_EQ(e->shortcutPrefix, 3);
    Key(Qt::Key_Left);
    EXPECT_EQ(e->shortcutPrefix, 0);
    // The Application key with 3 picks a group; 4 after its release the item; neither is typed.
    QKeyEvent appsDown(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    QCoreApplication::sendEvent(View(), &appsDown);
    Keys("3");
    EXPECT_EQ(e->paletteKeyState, 3);
    QKeyEvent appsUp(QEvent::KeyRelease, Qt::Key_Menu, Qt::NoModifier);
    QCoreApplication::sendEvent(View(), &appsUp);
    Keys("4");
    EXPECT_EQ(e->paletteKeyState, 0);
    // Only templates came in: no key's character was typed.
    const std::string content = ContentOf(Doc());
    EXPECT_NE(content, empty);
    EXPECT_EQ(content.find("\\C("), std::string::npos) << content;
    // Caps Lock comes from the key event's native modifiers.
    QKeyEvent caps(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier, 0, 0,
                   ScopedEventModifiers::kNativeLockBit, QString());
    QCoreApplication::sendEvent(View(), &caps);
    EXPECT_TRUE(Keyboard().IsCapsLockOn());
    QKeyEvent noCaps(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, 0, 0, 0, QString());
    QCoreApplication::sendEvent(View(), &noCaps);
    EXPECT_FALSE(Keyboard().IsCapsLockOn());
}

TEST(VirtualKeys, PunctuationAndShiftedDigitsGiveTheirKeys) {
    struct {
        int key;
        uint32_t vk;
    } const cases[] = {{Qt::Key_Percent, '5'},       {Qt::Key_ParenRight, '0'}, {Qt::Key_Underscore, 189},
                       {Qt::Key_Minus, 189},         {Qt::Key_Semicolon, 186},  {Qt::Key_Equal, 187},
                       {Qt::Key_Comma, 188},         {Qt::Key_Period, 190},     {Qt::Key_Slash, 191},
                       {Qt::Key_QuoteLeft, 192},     {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},
                       {Qt::Key_BraceRight, 221},    {Qt::Key_Apostrophe, 222}, {Qt::Key_Q, 'Q'}};
    for (const auto& c : cases) {
        EXPECT_EQ(QtKeyToVirtualKey(c.key), c.vk) << c.key;
    }
    EXPECT_EQ(QtKeyToVirtualKey(Qt::Key_Backslash, kNativeIsoExtraKey), 226u);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
