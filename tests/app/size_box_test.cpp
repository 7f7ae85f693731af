// The main toolbar's size box through the real window, under the C and a German locale: a size opened from a
// file shows whole in the box, and a size typed into the box after a click on it is applied by Enter to the
// selection, in the window and in the saved file.
#include "app_fixture.h"
#include "german_locale.h"
#include "support/run_tool.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>

#include <optional>

#include "model/unit.h"
#include "ui/frames/combos/flat_combo_box.h"
#include "ui/frames/edit_bar.h"
#include "ui/frames/frame_bars.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class SizeBoxTest : public AppTest {
protected:
    CEditBar* Bar() { return Frame()->Bars().EditBar(); }
    HFlatComboBox* Box() { return Bar()->SizeBox(); }
    ceqn_editor* E() { return Doc()->Engine(); }
    // The point size of each character of the top box.
    std::vector<float> Sizes() {
        std::vector<float> out;
        for (ceq* n = E()->GetRoot()->firstChild; n != nullptr; n = n->next) {
            out.push_back(E()->GetNodeSymbolPointSize(n));
        }
        return out;
    }
    // A file of "ab" whose full size is 13.5 pt, opened through the program.
    void OpenThirteenAndAHalf(const std::string& name) {
        Show("\\B{\\C(ab)}");
        *E()->GetSizeUnit(0) = cunit(cunit::kPoint, 13.5f);
        WriteFile(Path(name), QxfOf(Doc()));
        OpenByCommand(name);
    }
    // Ctrl+O and a file by name: the key goes down in the equation's view, the program opens the file in a view
    // of its own, which has the keyboard when the key comes up.
    void OpenByCommand(const std::string& name) {
        CQuintalexDoc* before = Doc();
        const QString path = QPath(name);
        CQuintalexApp::SetOpenPrompt([path] { return path; });
        QTest::keyPress(View(), Qt::Key_O, Qt::ControlModifier);
        CQuintalexApp::SetOpenPrompt(nullptr);
        QCoreApplication::processEvents();
        ASSERT_NE(Doc(), before);
        ASSERT_TRUE(View()->hasFocus());
        QTest::keyRelease(View(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_FLOAT_EQ(E()->GetFullSizePoints(), 13.5f);
    }
    // What the user sees of the box's text: "" when it shows whole, else what is wrong.
    std::string ShowsWhole() {
        QLineEdit* edit = Box()->lineEdit();
        const QString text = edit->text();
        if (!Box()->isVisible() || !edit->isVisible()) {
            return "the box is hidden";
        }
        const QFontMetrics metrics(edit->font());
        // Room for the text between the edit's own margins, with the caret at the end as after typing.
        const int room = edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right() - 4;
        if (metrics.horizontalAdvance(text) > room) {
            return "\"" + text.toStdString() + "\" needs " + std::to_string(metrics.horizontalAdvance(text)) +
                   " pixels of " + std::to_string(room);
        }
        const int cursor = edit->cursorPosition();
        edit->setCursorPosition(static_cast<int>(text.size()));
        const int first = edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 1, edit->height() / 2));
        edit->setCursorPosition(cursor);
        if (first != 0) {
            return "the first " + std::to_string(first) + " characters are scrolled out of view";
        }
        return "";
    }
    // Clicked into the box and typed into whatever took the keyboard, then Enter.
    void TypeIntoBox(const char* text) {
        QLineEdit* edit = Box()->lineEdit();
        ASSERT_TRUE(edit->isVisible());
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == Box() || focus == edit) << "the click left the keyboard with "
                                                      << (focus != nullptr ? focus->metaObject()->className() : "none");
        edit->selectAll();
        QTest::keyClicks(focus, QString::fromLatin1(text));
        EXPECT_EQ(edit->text().toStdString().substr(0, std::string(text).size()), text);
        QTest::keyClick(focus, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    void ShowAndApply(const char* comma) {
        Start();
        TakeMessages();
        OpenThirteenAndAHalf("full.qxf");
        EXPECT_EQ(Box()->currentText().toStdString(), "13.5 pt");
        EXPECT_EQ(ShowsWhole(), "");
        // Every unit's widest form shows whole too.
        for (const char* wide : {"888.888 mm", "179.211 q", "10.583 pc", "1.764 in"}) {
            Box()->setEditText(QString::fromLatin1(wide));
            EXPECT_EQ(ShowsWhole(), "") << wide;
        }
        Doc()->UpdateFormatCombos();

        // Select all, click the box, type, Enter: the selection takes the size, one undo step, the keyboard goes
        // back to the equation and the box shows the new size.
        struct Typed {
            const char* text;
            float points;
            const char* shown;
        };
        const Typed typed[] = {{"20", 20.0f, "20 pt"}, {"18 pt", 18.0f, "18 pt"}, {comma, 13.5f, "13.5 pt"}};
        for (const Typed& t : typed) {
            SCOPED_TRACE(t.text);
            View()->setFocus();
            Key(Qt::Key_A, Qt::ControlModifier);
            const uint32_t steps = E()->actionManager.undoCount;
            TypeIntoBox(t.text);
            for (float size : Sizes()) {
                EXPECT_FLOAT_EQ(size, t.points);
            }
            EXPECT_EQ(E()->actionManager.undoCount, steps + 1);
            EXPECT_EQ(Box()->currentText().toStdString(), t.shown);
            EXPECT_EQ(ShowsWhole(), "");
            EXPECT_TRUE(View()->hasFocus());
        }
        // Saved and opened again, the equation keeps the size typed last.
        ASSERT_TRUE(Doc()->DoSave(QPath("typed.qxf"), true));
        WriteFile(Path("again.qxf"), ReadFile(Path("typed.qxf")));
        OpenByCommand("again.qxf");
        for (float size : Sizes()) {
            EXPECT_FLOAT_EQ(size, 13.5f);
        }

        // A text that is no size beeps and changes nothing; the box shows the size again.
        Key(Qt::Key_A, Qt::ControlModifier);
        const std::string before = QxfOf(Doc());
        sink_.beeps.clear();
        for (const char* wrong : {"abc", "1,5,5"}) {
            SCOPED_TRACE(wrong);
            View()->setFocus();
            TypeIntoBox(wrong);
            EXPECT_EQ(QxfOf(Doc()), before);
            EXPECT_EQ(Box()->currentText().toStdString(), "13.5 pt");
        }
        EXPECT_EQ(sink_.beeps.size(), 2u);
    }
};

TEST_F(SizeBoxTest, ShowsTheWholeSizeAndEnterAppliesATypedSize) { ShowAndApply("13.5"); }

TEST_F(SizeBoxTest, ShowsTheWholeSizeAndEnterAppliesATypedSizeUnderAGermanLocale) {
    GermanLocale german;
    if (!german.ok()) {
        QX_SKIP_WITHOUT_TOOL("no de_DE.UTF-8 locale");
    }
    ShowAndApply("13,5");
}

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets) {
            w->installEventFilter(this);
        }
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// Typing leaves the size box alone while the size at the caret stays the same: 200 letters and 200 Backspaces,
// each handled and painted as the event loop does, repaint neither the box, nor its edit, nor the toolbar at
// every key. A change of the size at the caret still shows in the box.
TEST_F(SizeBoxTest, TypingRepaintsTheSizeBoxOnlyWhenTheSizeChanges) {
    Start();
    Show("\\B{\\C(ab)}");
    View()->setFocus();
    Doc()->UpdateFormatCombos();
    QCoreApplication::processEvents();
    ASSERT_EQ(Box()->currentText().toStdString(), "12 pt");
    PaintCounter counter{Box(), Box()->lineEdit(), Bar()};
    for (const Qt::Key key : {Qt::Key_X, Qt::Key_Backspace}) {
        for (int i = 0; i < 200; ++i) {
            Key(key);
            QCoreApplication::processEvents();
        }
    }
    EXPECT_EQ(ContentOf(Doc()), "\\B{\\C(ab)}") << "every letter typed was taken out again";
    EXPECT_LE(counter.paints, 10) << "paints of the size box, its edit and the toolbar for 400 keys";
    EXPECT_EQ(Box()->currentText().toStdString(), "12 pt");

    // The caret in a superscript shows the script's size, and the full size again when it comes back.
    Show("\\B{\\C(a)\\T(17){\\B{\\C(b)}}}");
    ceq* slot = E()->GetRoot()->firstChild->next->firstChild;
    while (slot != nullptr && slot->kind != ceq::kBox) {
        slot = slot->next;
    }
    ASSERT_NE(slot, nullptr);
    PlaceCaret(slot, slot->firstChild);
    Doc()->UpdateFormatCombos();
    const std::string script = Box()->currentText().toStdString();
    EXPECT_NE(script, "12 pt");
    EXPECT_NE(script, "");
    PlaceCaret(E()->GetRoot(), E()->GetRoot()->firstChild);
    Doc()->UpdateFormatCombos();
    EXPECT_EQ(Box()->currentText().toStdString(), "12 pt");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
