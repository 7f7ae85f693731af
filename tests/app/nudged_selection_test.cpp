// An equation nudged as a whole, seen through the window: selecting it again draws everything its templates hold,
// a click draws the caret where the items are drawn, and a nudge refused at its limit takes no undo place.
#include "app_fixture.h"

#include <QImage>
#include <QPoint>
#include <QRect>

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// x, a fraction of ab over cd, y.
constexpr const char* kWithFraction = "\\B{\\C(x)\\T(6){\\B{\\C(ab)}\\B{\\C(cd)}\\V(23)}\\C(y)}";
// One screen pixel at 200 percent, in 1/32 point: 20 presses reach the limit of 320.
constexpr int16_t kStep = 16;

class NudgedSelectionTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        clock_.SetCaretBlinkMs(3600 * 1000);  // the caret stays as drawn
    }
    ceqn_editor* E() const { return Doc()->Engine(); }
    // What the view shows once pending events have run.
    QImage Picture() const {
        QCoreApplication::processEvents();
        return View()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // View > Refresh: every node painted again.
    void Refresh() { ASSERT_TRUE(app_->Router().Execute(32775)); }
    // The equation of QXF content opened from a file, at 200 percent.
    void StartWith(const char* content) {
        Start();
        Show(content);
        const std::string path = Path("equation.qxf");
        WriteFile(path, QxfOf(Doc()));
        ASSERT_NE(app_->OpenDocumentFile(QString::fromStdString(path)), nullptr);
        Doc()->SetZoom(200);
        ASSERT_EQ(E()->zoom, 200u);
    }
    // Ctrl+A, then Alt+Right and Alt+Down `presses` times each.
    void NudgeWhole(int presses) {
        Key(Qt::Key_A, Qt::ControlModifier);
        for (int i = 0; i < presses; ++i) {
            Key(Qt::Key_Right, Qt::AltModifier);
            Key(Qt::Key_Down, Qt::AltModifier);
        }
    }
    // A click at the view's right edge, level with the middle of the equation: away from every item, the caret
    // goes to the end of the equation.
    void ClickAway() {
        const ceq* root = E()->GetRoot();
        const int y = CQuintalexView::kMargin + (root->box.top + root->box.bottom) / 2 - E()->scrollOrigin.y;
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, QPoint(View()->viewport()->width() - 4, y));
    }
    // Where the caret is drawn: the pixels that change when it is hidden (it is drawn inverting).
    QRect CaretPixels() {
        const QImage shown = Picture();
        {
            auto dc = View()->GetEquationDC();
            EXPECT_TRUE(dc);
            View()->Draw().HideCaret(dc->get());
        }
        const QImage hidden = Picture();
        {
            auto dc = View()->GetEquationDC();
            View()->Draw().ShowCaret(dc->get());
        }
        EXPECT_TRUE(Picture() == shown);
        QRect changed;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != hidden.pixel(x, y)) {
                    changed |= QRect(x, y, 1, 1);
                }
            }
        }
        return changed;
    }
};

// The whole equation nudged right and down as far as it goes: selecting it again shows what a refresh shows,
// the fraction's numerator and denominator among it, and so does a click away and the selection after it.
TEST_F(NudgedSelectionTest, SelectingANudgedEquationAgainDrawsWhatARefreshDraws) {
    StartWith(kWithFraction);
    NudgeWhole(20);
    for (const ceq* n = E()->GetRoot()->firstChild; n != nullptr; n = n->next) {
        ASSERT_EQ(n->nudge, mypoint(20 * kStep, 20 * kStep));
    }
    const QImage selected = Picture();
    Key(Qt::Key_A, Qt::ControlModifier);
    const QImage again = Picture();
    Refresh();
    const QImage refreshed = Picture();
    EXPECT_TRUE(again == refreshed) << "a second Ctrl+A leaves out what a refresh draws";
    EXPECT_TRUE(again == selected);

    ClickAway();
    ASSERT_EQ(E()->hasSelection, 0);
    const QImage clicked = Picture();
    Refresh();
    EXPECT_TRUE(clicked == Picture()) << "a click away leaves on screen what a refresh paints";
    Key(Qt::Key_A, Qt::ControlModifier);
    const QImage reselected = Picture();
    Refresh();
    EXPECT_TRUE(reselected == Picture());
    EXPECT_TRUE(reselected == selected);
}

// A click away from the selected equation draws the caret after its last item; nudged, where that item is drawn:
// the caret of the same click on the equation not nudged, moved by the nudge (20 screen pixels right and down).
TEST_F(NudgedSelectionTest, AClickAwayDrawsTheCaretWhereTheNudgedItemsStand) {
    for (const char* content : {kWithFraction, "\\B{\\C(ab)}"}) {
        SCOPED_TRACE(content);
        StartWith(content);
        Key(Qt::Key_A, Qt::ControlModifier);
        ClickAway();
        ASSERT_EQ(E()->hasSelection, 0);
        ASSERT_EQ(E()->caretElement, ceq::LastSibling(E()->GetRoot()->firstChild));
        const QRect plain = CaretPixels();
        ASSERT_FALSE(plain.isEmpty());

        NudgeWhole(20);
        ClickAway();
        ASSERT_EQ(E()->hasSelection, 0);
        ASSERT_EQ(E()->caretElement, ceq::LastSibling(E()->GetRoot()->firstChild));
        ASSERT_EQ(E()->caretElement->nudge, mypoint(20 * kStep, 20 * kStep));
        EXPECT_EQ(CaretPixels(), plain.translated(20, 20));

        // Typed after the caret, the new item stands un-nudged where the layout puts it; the caret follows it.
        Keys("z");
        const ceq* z = ceq::LastSibling(E()->GetRoot()->firstChild);
        ASSERT_EQ(E()->caretElement, z);
        EXPECT_TRUE(z->nudge.IsZero());
        const QImage typed = Picture();
        Refresh();
        EXPECT_TRUE(typed == Picture());
        app_.reset();
    }
}

// Twenty nudges reach the limit; ten more presses are refused: each beeps and records nothing, so that twenty
// Undos take the twenty nudges back and leave the typing before them. A refused press changes nothing else: the
// document stays unmodified after a save, the steps that can be redone stay.
TEST_F(NudgedSelectionTest, ARefusedNudgeBeepsAndTakesNoUndoPlace) {
    Start();
    Doc()->SetZoom(200);
    Keys("ab");
    const std::string typed = ContentOf(Doc());
    NudgeWhole(0);
    ASSERT_NE(E()->hasSelection, 0);
    for (int i = 0; i < 20; ++i) {
        Key(Qt::Key_Right, Qt::AltModifier);
    }
    const ceq* a = E()->GetRoot()->firstChild;
    ASSERT_EQ(a->nudge, mypoint(20 * kStep, 0));
    const ceqn_action* top = E()->actionManager.GetUndoTop();
    const uint32_t steps = E()->actionManager.undoCount;
    const std::string atLimit = QxfOf(Doc());
    sink_.beeps.clear();
    for (int i = 0; i < 10; ++i) {
        Key(Qt::Key_Right, Qt::AltModifier);
    }
    EXPECT_EQ(sink_.beeps.size(), 20u) << "each press beeps once for each of a and b";
    EXPECT_EQ(E()->actionManager.undoCount, steps);
    EXPECT_EQ(E()->actionManager.GetUndoTop(), top);
    EXPECT_EQ(QxfOf(Doc()), atLimit);
    EXPECT_NE(E()->hasSelection, 0) << "the selection stays for the next press";

    for (int i = 0; i < 20; ++i) {
        Key(Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(a->nudge, mypoint(0, 0));
    EXPECT_EQ(a->next->nudge, mypoint(0, 0));
    EXPECT_TRUE(E()->nudges.First() == nullptr);
    EXPECT_EQ(ContentOf(Doc()), typed);

    // Redo to the limit and save: a refused press leaves the document unmodified.
    for (int i = 0; i < 20; ++i) {
        Key(Qt::Key_Y, Qt::ControlModifier);
    }
    ASSERT_EQ(a->nudge, mypoint(20 * kStep, 0));
    const QString path = QPath("limit.qxf");
    CQuintalexDoc::SetSaveAsPrompt([path](CQuintalexDoc&) { return path; });
    ASSERT_TRUE(Doc()->DoSave(QString(), true));
    ASSERT_FALSE(Doc()->IsModified());
    sink_.beeps.clear();
    Key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(sink_.beeps.size(), 2u);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(E()->modified, 0);

    // A step down taken back can be redone after a refused press to the right.
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_EQ(a->nudge, mypoint(20 * kStep, kStep));
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(E()->actionManager.CanRedo());
    Key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_TRUE(E()->actionManager.CanRedo()) << "a refused press leaves the steps that can be redone";
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(a->nudge, mypoint(20 * kStep, kStep));
    EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
