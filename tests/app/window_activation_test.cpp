// Which equation window is active after one goes: the window used most recently before it comes back, and the
// keyboard goes to its view, after Ctrl+W and after a file that could not be opened.
#include "app_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "ui/frames/combos/flat_combo_box.h"
#include "ui/frames/combos/font_name_combo.h"
#include "ui/frames/edit_bar.h"
#include "ui/frames/frame_bars.h"

namespace apptest {
namespace {

class WindowActivationTest : public AppTest {
protected:
    // Three equation windows; returns their documents in the order made (Equation-1, -2, -3).
    std::vector<CQuintalexDoc*> ThreeWindows() {
        std::vector<CQuintalexDoc*> docs{Doc()};
        for (int i = 0; i < 2; ++i) {
            Key(Qt::Key_N, Qt::ControlModifier);
            docs.push_back(Doc());
        }
        QCoreApplication::processEvents();
        return docs;
    }
    // Makes a document's window the active one, as a click on it does.
    void Activate(CQuintalexDoc* doc) {
        for (QMdiSubWindow* w : Frame()->MdiArea()->subWindowList()) {
            if (auto* frame = dynamic_cast<ChildFrame*>(w); frame != nullptr && frame->GetView() != nullptr &&
                                                              frame->GetView()->GetDocument() == doc) {
                Frame()->MdiArea()->setActiveSubWindow(w);
                frame->GetView()->setFocus();
            }
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(Doc(), doc);
    }
    // The active document's view has the keyboard, and the key typed lands in it.
    void ExpectKeyboardIn(CQuintalexDoc* doc, const char* key) {
        ASSERT_EQ(Doc(), doc);
        EXPECT_EQ(Frame()->MdiArea()->activeSubWindow(), Frame()->ActiveChild());
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(View()));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QString::fromLatin1(key));
        EXPECT_NE(ContentOf(doc).find(key), std::string::npos) << ContentOf(doc);
    }
};

TEST_F(WindowActivationTest, ClosingTheFrontWindowActivatesTheOneUsedBeforeIt) {
    Start();
    Frame()->activateWindow();
    const std::vector<CQuintalexDoc*> docs = ThreeWindows();
    // Used in the order 3, 2, 1, then 3 again: closing 3 brings back 1, closing 1 then brings back 2.
    Activate(docs[1]);
    Activate(docs[0]);
    Activate(docs[2]);
    Key(Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->GetDocManager()->AllDocuments().size(), 2u);
    ExpectKeyboardIn(docs[0], "a");

    Key(Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->GetDocManager()->AllDocuments().size(), 1u);
    ExpectKeyboardIn(docs[1], "b");
}

TEST_F(WindowActivationTest, AFailedOpenLeavesTheWindowTheUserWasIn) {
    Start();
    Frame()->activateWindow();
    const std::vector<CQuintalexDoc*> docs = ThreeWindows();
    Activate(docs[1]);
    Keys("x");
    const QString path = QPath("damaged.qxf");
    WriteFile(Path("damaged.qxf"), "\\INFORMATION\r{\r\\VERSION(5, 7\r\\SETTING\r{\r");
    CQuintalexApp::SetOpenPrompt([path] { return path; });
    TakeMessages();
    Key(Qt::Key_O, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(TakeMessages().size(), 1u) << "the file's fault is said";
    EXPECT_EQ(app_->GetDocManager()->AllDocuments().size(), 3u);
    ExpectKeyboardIn(docs[1], "z");
    EXPECT_NE(ContentOf(docs[1]).find("x"), std::string::npos) << "the equation typed before is still there";
}

// With the last equation window closed, the keyboard is with the window, not with a box of the toolbar: a typed
// letter changes none of the boxes, and Alt+F opens the File menu.
TEST_F(WindowActivationTest, WithNoEquationOpenTheKeysGoToTheMenusAndNoBox) {
    Start();
    Frame()->activateWindow();
    Key(Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(app_->GetDocManager()->AllDocuments().empty());
    // The user goes to another program's window and comes back.
    {
        QWidget other;
        other.show();
        other.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_NE(QApplication::activeWindow(), static_cast<QWidget*>(Frame()));
    }
    Frame()->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(Frame()));
    CEditBar* bar = Frame()->Bars().EditBar();
    ASSERT_TRUE(bar->isVisible());
    const std::vector<QComboBox*> boxes = {static_cast<QComboBox*>(bar->FontBox()), bar->SizeBox(), bar->StyleBox(),
                                           bar->StyleSetBox(), Frame()->ZoomBox()};
    std::vector<QString> texts;
    for (QComboBox* box : boxes) {
        texts.push_back(box->currentText());
    }
    QWidget* focus = QApplication::focusWidget();
    for (QComboBox* box : boxes) {
        EXPECT_FALSE(focus != nullptr && (focus == box || box->isAncestorOf(focus)))
            << "the keyboard is in " << box->metaObject()->className();
    }
    QWidget* keys = focus != nullptr ? focus : static_cast<QWidget*>(Frame());
    QTest::keyClicks(keys, QStringLiteral("x"));
    QCoreApplication::processEvents();
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->currentText(), texts[i]) << boxes[i]->metaObject()->className();
    }
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : Frame(), Qt::Key_F,
                    Qt::AltModifier);
    QCoreApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_EQ(menu, Frame()->FileMenu()) << "Alt+F opens the File menu";
    if (menu != nullptr) {
        menu->close();
    }
    // A new equation takes the keyboard again.
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : Frame(), Qt::Key_N,
                    Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_NE(Doc(), nullptr);
    ExpectKeyboardIn(Doc(), "y");
}

}  // namespace
}  // namespace apptest
