// Which equation window is active after one goes: the window used most recently before it comes back, and the
// keyboard goes to its view, after Ctrl+W and after a file that could not be opened.
#include "app_fixture.h"

#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QMenu>

#include "ui/frames/combos/flat_combo_box.h"
#include "ui/frames/combos/font_name_combo.h"
#include "ui/frames/edit_bar.h"
#include "ui/frames/frame_bars.h"
#include "app/framework/qt_platform.h"
#include "platform/messages.h"

namespace apptest {
namespace QX_TEST_FILE {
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

// With the last equation window closed, the keyboard is with the window, not with a box of the toolbar: after the
// user comes back from another program's window, a typed letter changes none of the boxes, Alt+F opens the File
// menu, and a new equation takes the keyboard again.
void ExpectKeysWithNoEquation(CQuintalexApp& app) {
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(app.GetDocManager()->AllDocuments().empty());
    {
        QWidget other;
        other.show();
        other.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_NE(QApplication::activeWindow(), static_cast<QWidget*>(frame));
    }
    frame->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(frame));
    CEditBar* bar = frame->Bars().EditBar();
    ASSERT_TRUE(bar->isVisible());
    const std::vector<QComboBox*> boxes = {static_cast<QComboBox*>(bar->FontBox()), bar->SizeBox(), bar->StyleBox(),
                                           bar->StyleSetBox(), frame->ZoomBox()};
    std::vector<QString> texts;
    for (QComboBox* box : boxes) {
        texts.push_back(box->currentText());
    }
    QWidget* focus = QApplication::focusWidget();
    for (QComboBox* box : boxes) {
        EXPECT_FALSE(focus != nullptr && (focus == box || box->isAncestorOf(focus)))
            << "the keyboard is in " << box->metaObject()->className();
    }
    QWidget* keys = focus != nullptr ? focus : static_cast<QWidget*>(frame);
    QTest::keyClicks(keys, QStringLiteral("x"));
    QCoreApplication::processEvents();
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->currentText(), texts[i]) << boxes[i]->metaObject()->className();
    }
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : frame, Qt::Key_F,
                    Qt::AltModifier);
    QCoreApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_EQ(menu, frame->FileMenu()) << "Alt+F opens the File menu";
    if (menu != nullptr) {
        menu->close();
    }
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : frame, Qt::Key_N,
                    Qt::ControlModifier);
    QCoreApplication::processEvents();
}

TEST_F(WindowActivationTest, WithNoEquationOpenTheKeysGoToTheMenusAndNoBox) {
    Start();
    Frame()->activateWindow();
    Key(Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ExpectKeysWithNoEquation(*app_);
    ASSERT_NE(Doc(), nullptr);
    ExpectKeyboardIn(Doc(), "y");
}

// The same after the last equation closes through the "Save changes?" box (the program's own box, answered No),
// through File > Close, and through the equation window's own close button.
TEST_F(WindowActivationTest, WhateverClosesTheLastEquationTheKeysGoWhereTheyGoWithNone) {
    QtMessageSink boxes;
    const ScopedMessageSink useBoxes(boxes);
    enum class How { SaveBoxAnsweredNo, FileClose, WindowCloseButton };
    for (How how : {How::SaveBoxAnsweredNo, How::FileClose, How::WindowCloseButton}) {
        SCOPED_TRACE(static_cast<int>(how));
        Start();
        Frame()->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_NE(Doc(), nullptr);
        ScriptedModalRunner runner;
        if (how == How::SaveBoxAnsweredNo) {
            Keys("ab");
            ASSERT_TRUE(Doc()->IsModified());
            runner.Queue([](QDialog& dialog) {
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                EXPECT_NE(box, nullptr);
                EXPECT_EQ(QApplication::activeWindow(), &dialog) << "the box has the keyboard while it is shown";
                if (box != nullptr) {
                    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Save changes to ")));
                    box->button(QMessageBox::No)->click();
                }
                return static_cast<int>(QDialog::Rejected);
            });
            Key(Qt::Key_W, Qt::ControlModifier);
        } else if (how == How::FileClose) {
            QTest::keyClick(View(), Qt::Key_F, Qt::AltModifier);
            QCoreApplication::processEvents();
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_EQ(menu, Frame()->FileMenu());
            QAction* close = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Close"))) {
                    close = action;
                    break;
                }
            }
            ASSERT_NE(close, nullptr);
            menu->close();
            close->trigger();
        } else {
            Frame()->MdiArea()->activeSubWindow()->close();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(runner.shown.size(), how == How::SaveBoxAnsweredNo ? 1u : 0u);
        ExpectKeysWithNoEquation(*app_);
        ASSERT_NE(Doc(), nullptr);
        ExpectKeyboardIn(Doc(), "y");
        app_.reset();
        QCoreApplication::processEvents();
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
