// Backspace, Delete, Cut and Copy through the window's keys, with the application's clipboard.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "editing/caction_delete.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// The characters of the equation's top box, in order.
std::string Characters(CQuintalexDoc* doc) {
    // Looks at the root's direct children alone: a template is skipped along with the characters
    // inside it, so an a followed by a fraction gives "a".
    std::string out;
    for (const ceq* n = doc->Engine()->GetRoot()->firstChild; n != nullptr; n = n->next) {
        if (n->kind == ceq::kChar) {
            out += static_cast<char>(n->param);
        }
    }
    return out;
}

// An empty result means either no clipboard data or none under this type, so the tests use it to
// show that no equation was copied.
QByteArray ClipboardQxf() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kMimeQuintalex.data(), static_cast<qsizetype>(kMimeQuintalex.size()));
    return data != nullptr ? data->data(type) : QByteArray();
}

TEST_F(AppTest, DeletionKeysRemoveAndUndoRestores) {
    Start();
    CQuintalexDoc* doc = Doc();
    Keys("abc");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Characters(doc), "ab");
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Characters(doc), "b");
    EXPECT_TRUE(doc->IsModified());
    // One undo step per deletion: the first gives "ab" again, the second "abc".
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Characters(doc), "abc");

    // Ctrl+Delete deletes as Delete does (the first Home ends the selection Undo left).
    Key(Qt::Key_Home);
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Characters(doc), "bc");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Characters(doc), "abc");
}

TEST_F(AppTest, DeleteSelectsATemplateFirstAndRemovesItNext) {
    Start();
    CQuintalexDoc* doc = Doc();
    Keys("a");
    Key(Qt::Key_F, Qt::ControlModifier);  // a fraction after a, the caret in it
    ceq* root = doc->Engine()->GetRoot();
    ASSERT_NE(root->firstChild->next, nullptr);
    ASSERT_EQ(root->firstChild->next->kind, ceq::kTemplate);
    // Leaves the fraction for the start of the equation; Right then passes a, so the caret stands
    // just before the template.
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Right);
    Key(Qt::Key_Delete);
    // The first Delete has only selected the template, which is still linked after a; the second
    // removes that selection.
    EXPECT_EQ(doc->Engine()->hasSelection, 1);
    EXPECT_NE(root->firstChild->next, nullptr);
    Key(Qt::Key_Delete);
    EXPECT_EQ(root->firstChild->next, nullptr);
    EXPECT_EQ(Characters(doc), "a");
}

TEST_F(AppTest, CtrlXCutsToTheClipboardAndShiftDeleteCutsASelection) {
    Start();
    CQuintalexDoc* doc = Doc();
    Keys("abc");
    // Cleared first, so that an empty result below shows Ctrl+X wrote nothing.
    QGuiApplication::clipboard()->clear();
    Key(Qt::Key_X, Qt::ControlModifier);  // no selection: nothing
    EXPECT_EQ(Characters(doc), "abc");
    EXPECT_TRUE(ClipboardQxf().isEmpty());

    // From the end, two Shift+Left steps select c and b, leaving a outside the cut.
    Key(Qt::Key_End);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Characters(doc), "a");
    const QByteArray qxf = ClipboardQxf();
    EXPECT_TRUE(qxf.contains("\\CONTENT")) << qxf.toStdString();
    EXPECT_TRUE(qxf.contains("bc")) << qxf.toStdString();
    // Finding "bc" would also succeed if the whole equation had been exported; this shows that
    // just the selection was.
    EXPECT_FALSE(qxf.contains("abc")) << qxf.toStdString();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Characters(doc), "abc");

    Key(Qt::Key_End);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Characters(doc), "ab");
    // Shift+Delete and a plain Delete of the selection would leave the same characters, so the
    // type of the undo action tells that this was a cut. The null check must come first, as the
    // next line dereferences the pointer.
    ASSERT_NE(doc->Engine()->actionManager.GetUndoTop(), nullptr);
    EXPECT_EQ(doc->Engine()->actionManager.GetUndoTop()->typeId, ceqn_action::kCut);
    EXPECT_TRUE(ClipboardQxf().contains("(c)")) << ClipboardQxf().toStdString();
}

TEST_F(AppTest, CtrlCCopiesASelectionAndReportsAFailedCopy) {
    Start();
    CQuintalexDoc* doc = Doc();
    Keys("ab");
    // Takes and drops the messages so far, so the next call reports just what Ctrl+C adds.
    TakeMessages();
    QGuiApplication::clipboard()->clear();
    Key(Qt::Key_C, Qt::ControlModifier);  // no selection: no copy, no message
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(ClipboardQxf().isEmpty());

    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(ClipboardQxf().contains("(ab)")) << ClipboardQxf().toStdString();
    EXPECT_EQ(Characters(doc), "ab");

    // Declaring the object is enough for the next Ctrl+C to reach it. With result false the copy
    // is recorded and then reported as failed, which gives one attempt and one message.
    RecordingEquationClipboard failing;
    failing.result = false;
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Could not register Quintalex equation to the Clipboard."});
    EXPECT_EQ(failing.copies.size(), 1u);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
