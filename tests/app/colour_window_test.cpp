// The colour window through the real main window: its lists, the program's colour file, applying, editing and
// deleting colours with clicks on the lists and buttons, the panel and the editor dialog.
#include "app_fixture.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDockWidget>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/framework/modal_runner.h"
#include "platform/clipboard_formats.h"
#include "platform/folders.h"
#include "ui/frames/colour/colour_bar.h"
#include "ui/frames/colour/colour_editor.h"
#include "ui/frames/colour/colour_list.h"
#include "ui/frames/frame_bars.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Names come out in table order, so a position in the result is also a table index. A null table
// gives an empty list, because the loop tests the pointer before it asks for the count.
std::vector<std::string> Names(const ceqn_color_table* table) {
    std::vector<std::string> out;
    for (uint32_t i = 0; table != nullptr && i < table->GetCount(); ++i) {
        color_unit_t c;
        table->GetAt(i, &c);
        out.emplace_back(c.name);
    }
    return out;
}

// The match is exact, case included, and the first of several equal names wins. A missing name
// gives -1, which callers must rule out before casting the result to uint32_t for GetAt.
int IndexOf(const ceqn_color_table* table, const std::string& name) {
    const std::vector<std::string> names = Names(table);
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// No separator is added, so the folder has to end in one. The check is an EXPECT because a gtest
// ASSERT cannot be used in a function that returns a value.
std::string UserColorFile() {
    std::string folder;
    EXPECT_TRUE(GetColorFolder(folder));
    return folder + "UserDefaultColor";
}

// Drives the colour window inside the running application. A test writes any colour file it needs,
// calls StartShown, then works through the helpers, which look up the window, lists and document
// afresh on every call. Clicks go to points taken from the lists' own row rectangles, and results
// are read back from the tables, the engine and the message sink.
class ColourWindowTest : public AppTest {
protected:
    // The picker is static and would outlive the test that set it, so it is cleared here. The gray
    // mode, which a test may have switched with SetGrayMode, is loaded again last, after the base
    // class has finished.
    void TearDown() override {
        CColorNameValue::SetPicker(nullptr);
        AppTest::TearDown();
        LoadGrayMode();
    }
    // A colour file that the test prepares must be on disk before this call. The events are
    // processed so that the dock is really shown before sizes are read or clicks are sent.
    void StartShown() {
        Start();
        Frame()->Bars().ColorBar()->show();
        QCoreApplication::processEvents();
    }
    // The document's colours: the nine built-ins.
    void BuiltInDocumentColours() {
        // A new equation's table already holds Normal Text, so it is emptied before the defaults
        // go in. The table is changed directly here, and handing it to the bar again brings the
        // list in step.
        DocColours().RemoveAll();
        DocColours().AddDefaults();
        Bar()->SetDocumentColors(&DocColours());
    }
    CColorListDialogBar* Bar() { return Frame()->Bars().ColourWindow(); }
    CColorList* AppList() { return Bar()->ApplicationList(); }
    CColorList* DocList() { return Bar()->DocumentList(); }
    // Goes through Doc() unchecked, so it needs an open document. Once the last one is closed,
    // Doc() is null and this must not be called.
    ceqn_color_table& DocColours() { return Doc()->Engine()->colors; }
    // The middle of the row showing table index `index`.
    QPoint RowPoint(CColorList* list, int index) {
        // Rows are counted from the top of the visible part: with FirstRow at 3, table index 5 is
        // row 2. An index scrolled out of sight fails the expectations, and the clamp then keeps
        // the lookup inside the vector so that the test can go on.
        const auto rows = list->Rows();
        const int row = index - list->FirstRow();
        EXPECT_GE(row, 0);
        EXPECT_LT(row, static_cast<int>(rows.size()));
        const auto& r = rows[static_cast<size_t>(std::clamp(row, 0, static_cast<int>(rows.size()) - 1))];
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Takes a row on the screen instead of a table index, so it can also point at an empty row
    // below the last colour. A row outside the list's rectangles makes at() throw.
    static QPoint RowPointOfRow(CColorList* list, int row) {
        const auto r = list->Rows().at(static_cast<size_t>(row));
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickRow(CColorList* list, int index) {
        // A negative amount scrolls towards the end: from FirstRow 0 to index 12 it is -12. The
        // list stops at its last page, so the row need not end up on top; RowPoint is therefore
        // worked out after the scroll.
        list->ScrollBy(list->FirstRow() - index);  // bring the row into sight
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, RowPoint(list, index));
    }
    void DoubleClickRow(CColorList* list, int index) {
        list->ScrollBy(list->FirstRow() - index);
        // The point is taken once, after the scroll, so the first click and the double click land
        // on the same spot. A plain press and release go first, as they do with a real mouse.
        const QPoint at = RowPoint(list, index);
        QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list, Qt::LeftButton, Qt::NoModifier, at);
    }
    // A disabled button fails here instead of silently swallowing the click. The ASSERTs leave
    // only this helper, and the calling test goes on. If the button opens a dialog, its answers
    // must be queued before the call, as the dialog runs inside the click.
    void Press(int id) {
        QPushButton* button = Bar()->Button(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << id;
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The arrows are painted paths and not widgets, so the click goes to the bar itself, at the
    // centre of the path's bounds. Nothing checks here that the arrow is enabled; callers do so
    // first.
    void ClickArrow(const QPainterPath& arrow) {
        const QPoint at = arrow.boundingRect().center().toPoint();
        QTest::mouseClick(Bar(), Qt::LeftButton, Qt::NoModifier, at);
    }
    void SelectAll() { Key(Qt::Key_A, Qt::ControlModifier); }
    // Types into an editor's field as the user would: the old text selected and replaced.
    static void Type(QLineEdit* edit, const char* text) {
        // With the old text selected, the first key replaces it. The keys arrive one by one, so a
        // field's limits act on each step of the typing and not on the finished text.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    // The colour id of the equation's first character.
    uint32_t FirstCharColour() {
        ceq* first = Doc()->Engine()->GetRoot()->firstChild;
        // An equation without characters gives 0xFFFFFFFF, which cannot be mistaken for 0, the id
        // of the default text colour.
        return first != nullptr ? first->color : 0xFFFFFFFFu;
    }
};

TEST_F(ColourWindowTest, FloatsWithBuiltInColoursFromAnEmptyFolder) {
    StartShown();
    QDockWidget* dock = Frame()->Bars().ColorBar();
    EXPECT_EQ(dock->windowTitle().toStdString(), "Color");
    EXPECT_TRUE(dock->isFloating());
    EXPECT_EQ(dock->allowedAreas(), Qt::NoDockWidgetArea);
    EXPECT_EQ(Bar()->size(), QSize(320, 273));
    // The two lists mirror each other in the 320 wide window: the left one starts at 10, and the
    // right one ends at 173 + 137 = 310, which leaves 10 again.
    EXPECT_EQ(AppList()->geometry(), QRect(10, 22, 137, 139));
    EXPECT_EQ(DocList()->geometry(), QRect(173, 22, 137, 139));
    EXPECT_EQ(Names(AppList()->GetTable()),
              (std::vector<std::string>{"Normal Text", "White", "RGB-Red", "RGB-Green", "RGB-Blue", "CMYK-Cyan",
                                        "CMYK-Magenta", "CMYK-Yellow", "Gray=50"}));
    EXPECT_EQ(std::string(DefaultUserColor().name), "Normal Text");
    EXPECT_EQ(DefaultUserColor().id, 0u);
    // The active document's colours beside them, its colour 0 selected.
    EXPECT_EQ(DocList()->GetTable(), &DocColours());
    color_unit_t selected;
    ASSERT_TRUE(DocList()->GetSelectedColor(&selected));
    EXPECT_EQ(selected.id, 0u);
    // A selected colour is not enough to enable Apply. The tests that press it type and select
    // text beforehand.
    EXPECT_FALSE(Bar()->Button(CColorListDialogBar::kApplyId)->isEnabled());
}

TEST_F(ColourWindowTest, AFileWithoutColoursGivesNormalTextAlone) {
    {
        // A saved table without colours is a different case from no file at all: no file brings
        // the nine built-ins, this one Normal Text alone.
        ceqn_color_table none;
        ASSERT_TRUE(QxfSaveUserColors(none, 0));
    }
    StartShown();
    EXPECT_EQ(Names(AppList()->GetTable()), (std::vector<std::string>{"Normal Text"}));
}

TEST_F(ColourWindowTest, ADamagedFileIsKeptAsideBeforeTheSave) {
    // The text breaks off in the middle of a colour record, and the version entry is not closed
    // either, so it cannot be read as a whole.
    const std::string damaged = "\\INFORMATION\r{\r\\VERSION(5, 7\r\\SETTING\r{\r\\CLR(0,Broken";
    WriteFile(UserColorFile(), damaged);
    StartShown();
    // An unreadable file counts like a missing one: the list falls back to the built-ins, and the
    // record that broke off adds nothing.
    EXPECT_EQ(AppList()->GetTable()->GetCount(), ceqn_color_table::kBuiltInCount);
    ASSERT_TRUE(Bar()->SaveUserColors());
    EXPECT_EQ(ReadFile(UserColorFile() + ".unreadable"), damaged);
    // The new file reads back as the list.
    ceqn_color_table back;
    ASSERT_TRUE(QxfLoadUserColors(back, nullptr));
    EXPECT_EQ(Names(&back), Names(AppList()->GetTable()));
}

TEST_F(ColourWindowTest, DoubleClickAppliesAndReAssignRecoloursTheEquation) {
    StartShown();
    SetGrayMode(false);  // colours drawn as they are
    Keys("x");
    SelectAll();
    // A new equation holds its default text colour only: the red is copied in once.
    ASSERT_EQ(Names(&DocColours()), (std::vector<std::string>{"Normal Text"}));
    const int appRed = IndexOf(AppList()->GetTable(), "RGB-Red");
    ASSERT_GE(appRed, 0);
    DoubleClickRow(AppList(), appRed);
    color_unit_t docRed;
    const int docRedIndex = IndexOf(&DocColours(), "RGB-Red");
    // The copy is appended behind Normal Text, hence index 1.
    ASSERT_EQ(docRedIndex, 1);
    ASSERT_TRUE(DocColours().GetAt(static_cast<uint32_t>(docRedIndex), &docRed));
    EXPECT_EQ(FirstCharColour(), docRed.id);
    DoubleClickRow(AppList(), appRed);
    EXPECT_EQ(DocColours().GetCount(), 2u) << "the document has that red now";
    EXPECT_EQ(FirstCharColour(), docRed.id);

    // ReAssign on the document's red: blue.
    Doc()->SetModifiedFlag(false);
    // Typing and applying have already marked the document as changed. Both marks are cleared so
    // that the checks below can only be met by ReAssign.
    Doc()->Engine()->modified = 0;
    ClickRow(DocList(), docRedIndex);
    ScriptedModalRunner runner;
    // The queued function plays the user while the dialog is open, and its return value is the
    // dialog's result. It has to be queued before the button is pressed.
    runner.Queue([](QDialog& d) {
        auto& editor = dynamic_cast<CColorNameValue&>(d);
        EXPECT_EQ(editor.windowTitle().toStdString(), "Edit Color Name & Color Value");
        EXPECT_EQ(editor.NameEdit()->text().toStdString(), "RGB-Red");
        // Red is 255, 0, 0. Changing the first field to 0 and the third to 255 gives 0, 0, 255;
        // the middle field is already 0.
        Type(editor.ValueEdit(0), "0");
        Type(editor.ValueEdit(2), "255");
        return int(QDialog::Accepted);
    });
    Press(CColorListDialogBar::kReAssignId);
    ASSERT_EQ(runner.shown.size(), 1u);
    // The record is looked up by its old id: ReAssign changes the value in place, so the character
    // that refers to this id turns blue without being touched.
    ASSERT_TRUE(DocColours().FindById(docRed.id, &docRed));
    EXPECT_EQ(docRed.rgb, colour_rules::MakeColorRef(0, 0, 255));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->Engine()->modified, 1);
    EXPECT_EQ(Doc()->Engine()->changedSinceAutosave, 1);
    // The view shows x in blue.
    // Out of the selection, so that the glyph shows in its own colour.
    Key(Qt::Key_Right);
    QCoreApplication::processEvents();
    const CairoCanvas* screen = View()->ScreenImage();
    ASSERT_NE(screen, nullptr);
    int blue = 0, red = 0;
    for (int y = 0; y < screen->Height(); ++y) {
        for (int x = 0; x < screen->Width(); ++x) {
            const CanvasColor c = screen->Pixel(x, y);
            // A pixel holds red in its lowest byte, then green, then blue. The limits of 200 and
            // 80 count strongly coloured pixels and pass over the pale ones where the glyph's edge
            // blends into the paper.
            const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
                      b = static_cast<int>((c >> 16) & 0xFF);
            blue += b > 200 && r < 80 && g < 80 ? 1 : 0;
            red += r > 200 && b < 80 && g < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 10);
    EXPECT_EQ(red, 0);
    // Closing asks to save.
    sink_.QueueAnswer(kMessageCancel);
    // The Cancel answer is queued first because the question comes up inside close(). Cancel also
    // keeps the document open.
    Frame()->MdiArea()->activeSubWindow()->close();
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Save changes to", 0), 0u) << messages[0];
}

TEST_F(ColourWindowTest, ApplyingCopiesAColourOnlyWhenTheDocumentLacksIt) {
    StartShown();
    BuiltInDocumentColours();
    Keys("x");
    SelectAll();
    // The document's red is another red.
    color_unit_t docRed;
    ASSERT_TRUE(DocColours().FindById(2, &docRed));
    // The document's red keeps its name but gets another value, so the program's red is no longer
    // found there and needs both a new entry and a new name.
    docRed.channels[0] = 40000;
    DocColours().Update(&docRed);
    Bar()->SetDocumentColors(&DocColours());
    const uint32_t before = DocColours().GetCount();
    DoubleClickRow(AppList(), IndexOf(AppList()->GetTable(), "RGB-Red"));
    ASSERT_EQ(DocColours().GetCount(), before + 1);
    color_unit_t copy;
    // New colours are appended, so the old count is the index of the copy: with nine colours
    // before, it sits at index 9.
    ASSERT_TRUE(DocColours().GetAt(before, &copy));
    EXPECT_EQ(std::string(copy.name), "RGB-Red - 2");
    EXPECT_EQ(FirstCharColour(), copy.id);
    // The copy cannot keep the program's id 2, since the document's own red holds it. New ids
    // start at kFirstNewId.
    EXPECT_GE(copy.id, ceqn_color_table::kFirstNewId);
}

TEST_F(ColourWindowTest, ArrowsCopyWithUniqueNames) {
    StartShown();
    // A program colour "Red" beside a document "Red" of another value.
    color_unit_t red = ceqn_color_table::BuiltIn(2);
    red.SetName("Red");
    uint32_t id = 0;
    ASSERT_TRUE(AppList()->AddColor(red, &id));
    // The same record is changed after it went into the program's list, so the document gets a
    // colour of equal name but different value.
    red.channels[1] = 100;
    ASSERT_TRUE(DocColours().AddNew(&red, &id));
    Bar()->SetDocumentColors(&DocColours());
    EXPECT_FALSE(Bar()->RightArrowEnabled());
    ClickRow(AppList(), IndexOf(AppList()->GetTable(), "Red"));
    color_unit_t none;
    EXPECT_FALSE(DocList()->GetSelectedColor(&none)) << "a click in one list clears the other";
    ASSERT_TRUE(Bar()->RightArrowEnabled());
    EXPECT_FALSE(Bar()->LeftArrowEnabled());
    // Unlike applying, the arrow copies even when the document already has the colour: the first
    // click adds "Red - 2", the second "Red - 3".
    ClickArrow(Bar()->RightArrow());
    ClickArrow(Bar()->RightArrow());
    const auto names = Names(&DocColours());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Red - 2"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Red - 3"), 1);
    EXPECT_TRUE(Doc()->IsModified());

    // The left arrow copies a document colour into the program's list.
    ClickRow(DocList(), IndexOf(&DocColours(), "Red - 3"));
    ASSERT_TRUE(Bar()->LeftArrowEnabled());
    ClickArrow(Bar()->LeftArrow());
    EXPECT_GE(IndexOf(AppList()->GetTable(), "Red - 3"), 0);
    EXPECT_FALSE(Bar()->LeftArrowEnabled());
}

TEST_F(ColourWindowTest, NewColourChecksInOrderAndReopensWithItsValues) {
    StartShown();
    const std::string tooLong(64, 'L');
    struct Step {
        std::string name;
    };
    // Four names that are refused, then a good one: 64 characters, a name that differs from
    // RGB-Red in case alone, one with a comma, and an empty one.
    const std::vector<std::string> names = {tooLong, "rgb-red", "Bad,Name", "", "Orange"};
    ScriptedModalRunner runner;
    for (size_t i = 0; i < names.size(); ++i) {
        // A refused name opens the dialog again, so one press of New uses up all five functions.
        // The index is captured by value because the functions run after the loop has ended.
        runner.Queue([i, &names](QDialog& d) {
            auto& editor = dynamic_cast<CColorNameValue&>(d);
            if (i == 0) {
                Type(editor.ValueEdit(0), "255");
                Type(editor.ValueEdit(1), "128");
            } else {
                // Reopened with what was typed before.
                EXPECT_EQ(editor.ValueEdit(0)->text().toStdString(), "255");
                EXPECT_EQ(editor.ValueEdit(1)->text().toStdString(), "128");
                EXPECT_EQ(editor.NameEdit()->text().toStdString(), names[i - 1]);
            }
            editor.NameEdit()->selectAll();
            // The old text is deleted explicitly because the empty name types no key that would
            // replace it.
            editor.NameEdit()->del();
            QTest::keyClicks(editor.NameEdit(), QString::fromStdString(names[i]));
            return int(QDialog::Accepted);
        });
    }
    Press(CColorListDialogBar::kNewId);
    // The messages come in the order of the refused names: too long, already taken, bad character,
    // empty. "Orange" adds none.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{colour_rules::MessageText(32908),
                                                         colour_rules::MessageText(57638),
                                                         colour_rules::MessageText(32909),
                                                         colour_rules::MessageText(32910)}));
    const int orange = IndexOf(AppList()->GetTable(), "Orange");
    ASSERT_GE(orange, 0);
    color_unit_t c;
    ASSERT_TRUE(AppList()->GetTable()->GetAt(static_cast<uint32_t>(orange), &c));
    EXPECT_EQ(c.model, color_unit_t::kModelRgb);
    EXPECT_EQ(colour_rules::Separation(c), colour_rules::kSeparationProcess);
    EXPECT_FLOAT_EQ(c.tint, 1.0f);

    // The panel shows the clicked colour for 3 seconds, then the colour at the caret.
    Bar()->SetCurrentColors(0, 0);
    ClickRow(AppList(), orange);
    EXPECT_EQ(Bar()->PanelName().toStdString(), "Orange");
    EXPECT_EQ(Bar()->PanelValues().toStdString(), "RGB :  255,  128,  0  (Process)");
    // The test clock is moved one millisecond past the 3 seconds, so nothing has to wait.
    clock_.Advance(3001);
    EXPECT_EQ(Bar()->PanelName().toStdString(), "Normal Text");
    Bar()->SetCurrentColors(-1, 0);
    EXPECT_EQ(Bar()->PanelName().toStdString(), "");
    ClickRow(AppList(), orange);
    EXPECT_EQ(Bar()->PanelName().toStdString(), "Orange");
    clock_.Advance(3001);
    EXPECT_EQ(Bar()->PanelName().toStdString(), "") << "the caret's colour varies";

    // A click below the last colour clears that list's selection only.
    ClickRow(AppList(), orange);
    // Selected by id and not by a click, because a click in this list would clear the other one,
    // and both selections are needed here.
    DocList()->SelectById(0);
    color_unit_t any;
    ASSERT_TRUE(DocList()->GetSelectedColor(&any));
    ASSERT_EQ(DocList()->GetTable()->GetCount(), 1u);
    // The document list holds one colour, so row 3 is an empty row below it.
    QTest::mouseClick(DocList(), Qt::LeftButton, Qt::NoModifier, RowPointOfRow(DocList(), 3));
    EXPECT_FALSE(DocList()->GetSelectedColor(&any));
    EXPECT_TRUE(AppList()->GetSelectedColor(&any));
}

TEST_F(ColourWindowTest, DeletingAndBackgrounds) {
    StartShown();
    BuiltInDocumentColours();
    Keys("x");
    SelectAll();
    const int redIndex = IndexOf(&DocColours(), "RGB-Red");
    ClickRow(DocList(), redIndex);
    Press(CColorListDialogBar::kApplyId);
    color_unit_t red;
    ASSERT_TRUE(DocColours().GetAt(static_cast<uint32_t>(redIndex), &red));
    ASSERT_EQ(FirstCharColour(), red.id);
    // In use by a character: kept.
    ClickRow(DocList(), redIndex);
    Press(CColorListDialogBar::kDeleteId);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{colour_rules::MessageText(59395)}));
    EXPECT_TRUE(DocColours().FindById(red.id, nullptr));
    // The full background: kept too.
    const int greenIndex = IndexOf(&DocColours(), "RGB-Green");
    color_unit_t green;
    ASSERT_TRUE(DocColours().GetAt(static_cast<uint32_t>(greenIndex), &green));
    // Set directly in the engine, so the colour is in use without any character having it. The
    // same message must come as for a colour used by text.
    Doc()->Engine()->background = green.id;
    ClickRow(DocList(), greenIndex);
    Press(CColorListDialogBar::kDeleteId);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{colour_rules::MessageText(59395)}));
    Doc()->Engine()->background = 0;
    // Unused: gone, and the document is modified.
    Doc()->SetModifiedFlag(false);
    // No new click is needed: the refused delete left green selected, and with the background back
    // at 0 nothing uses it any more.
    Press(CColorListDialogBar::kDeleteId);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FALSE(DocColours().FindById(green.id, nullptr));
    EXPECT_TRUE(Doc()->IsModified());

    // A box background of 1 reads "Apply" and is removed by the button.
    Key(Qt::Key_Right);
    ceq* box = Doc()->Engine()->currentBox;
    ASSERT_NE(box, nullptr);
    box->background = 1;
    // The box was changed behind the window's back, so a paint is forced before the button's text
    // is read.
    Bar()->repaint();
    EXPECT_EQ(Bar()->Button(CColorListDialogBar::kApplyBoxId)->text().toStdString(), "Apply Box Background");
    Press(CColorListDialogBar::kApplyBoxId);
    EXPECT_EQ(Doc()->Engine()->currentBox->background, 0u);
    // A background with nothing chosen: the default text colour is refused.
    AppList()->ClearSelection();
    DocList()->ClearSelection();
    Press(CColorListDialogBar::kApplyFullId);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{colour_rules::MessageText(32907)}));
    EXPECT_EQ(Doc()->Engine()->background, 0u);
    // A chosen colour becomes the full background, and the button offers its removal.
    ClickRow(DocList(), IndexOf(&DocColours(), "RGB-Blue"));
    Press(CColorListDialogBar::kApplyFullId);
    // 0 means no background, and 1 is the special value used for the box above, so a chosen colour
    // shows as 2 or more.
    EXPECT_GE(Doc()->Engine()->background, 2u);
    Bar()->repaint();
    EXPECT_EQ(Bar()->Button(CColorListDialogBar::kApplyFullId)->text().toStdString(), "Remove Full Background");
    EXPECT_EQ(Bar()->FullBackgroundName().toStdString(), "RGB-Blue");
    Press(CColorListDialogBar::kApplyFullId);
    EXPECT_EQ(Doc()->Engine()->background, 0u);

    // "Apply" with nothing chosen gives the default text colour.
    SelectAll();
    AppList()->ClearSelection();
    DocList()->ClearSelection();
    Press(CColorListDialogBar::kApplyId);
    // The character was red until now, so 0 shows that Apply really put the default colour back.
    EXPECT_EQ(FirstCharColour(), 0u);
}

TEST_F(ColourWindowTest, ClosingTheLastDocumentEmptiesTheDocumentList) {
    StartShown();
    BuiltInDocumentColours();
    ClickRow(DocList(), IndexOf(&DocColours(), "RGB-Green"));
    // Without this the close would stop to ask about saving, and the document would stay open.
    Doc()->SetModifiedFlag(false);
    Frame()->MdiArea()->activeSubWindow()->close();
    QCoreApplication::processEvents();
    // Qt holds back objects passed to deleteLater until such events are delivered; sending them
    // here makes sure that the closed window and its document are gone before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(Doc(), nullptr);
    EXPECT_EQ(DocList()->GetTable(), nullptr);
    // Delete touches only the program's list.
    const uint32_t count = AppList()->GetTable()->GetCount();
    ClickRow(AppList(), IndexOf(AppList()->GetTable(), "CMYK-Cyan"));
    Press(CColorListDialogBar::kDeleteId);
    EXPECT_EQ(AppList()->GetTable()->GetCount(), count - 1);
    EXPECT_EQ(IndexOf(AppList()->GetTable(), "CMYK-Cyan"), -1);
    EXPECT_FALSE(Bar()->Button(CColorListDialogBar::kApplyBoxId)->isEnabled());
    // Written at the end, read back equal.
    const std::vector<std::string> names = Names(AppList()->GetTable());
    app_.reset();
    ceqn_color_table back;
    ASSERT_TRUE(QxfLoadUserColors(back, nullptr));
    EXPECT_EQ(Names(&back), names);
}

TEST_F(ColourWindowTest, EditorModesWebNamesAndPicking) {
    StartShown();
    ClickRow(AppList(), IndexOf(AppList()->GetTable(), "RGB-Red"));
    // Stands in for the system's colour dialog. It expects the colour of web entry 3, which the
    // script below selects just before it presses the pick button.
    CColorNameValue::SetPicker([](const QColor& initial, QWidget*) -> std::optional<QColor> {
        EXPECT_EQ(initial, QColor(0, 255, 255));
        return QColor(0, 128, 255);
    });
    ScriptedModalRunner runner;
    // The whole script runs in one open dialog, and the steps build on one another: values left by
    // one mode are converted by the next, so their order matters.
    runner.Queue([](QDialog& d) {
        auto& e = dynamic_cast<CColorNameValue&>(d);
        auto texts = [&e](int n) {
            std::vector<std::string> out;
            for (int k = 0; k < n; ++k) {
                out.push_back(e.ValueEdit(k)->text().toStdString());
            }
            return out;
        };
        // The mode box, as the user reads it.
        std::vector<std::string> modes;
        for (int k = 0; k < e.ModeBox()->count(); ++k) {
            modes.push_back(e.ModeBox()->itemText(k).toStdString());
        }
        EXPECT_EQ(modes, (std::vector<std::string>{"RGB", "CMYK", "Gray", "Web (RGB)"}));
        EXPECT_EQ(texts(3), (std::vector<std::string>{"255", "0", "0"}));
        EXPECT_FALSE(e.SeparationGroup()->isEnabled());
        EXPECT_FALSE(e.OverprintGroup()->isEnabled());
        e.ModeBox()->setCurrentIndex(colour_rules::kModeCmyk);
        // Red 255, 0, 0 in percent of ink: no cyan, full magenta and yellow, no black.
        EXPECT_EQ(texts(4), (std::vector<std::string>{"0", "100", "100", "0"}));
        EXPECT_TRUE(e.ValueEdit(3)->isVisibleTo(&e));
        // 101 is refused: the old value returns.
        Type(e.ValueEdit(0), "101");
        EXPECT_EQ(e.ValueEdit(0)->text().toStdString(), "10");
        // Cyan was left at 10 by the refused input. It goes back to 0 so that the return to RGB
        // gives exactly 255, 0, 0.
        Type(e.ValueEdit(0), "0");
        e.ModeBox()->setCurrentIndex(colour_rules::kModeRgb);
        EXPECT_EQ(texts(3), (std::vector<std::string>{"255", "0", "0"}));
        Type(e.ValueEdit(1), "256");
        // Typed key by key, 2 and 25 are accepted, and the 6 that would make 256 is refused.
        EXPECT_EQ(e.ValueEdit(1)->text().toStdString(), "25");
        Type(e.ValueEdit(1), "0");
        // Web: Aqua and Cyan.
        e.ModeBox()->setCurrentIndex(colour_rules::kModeWeb);
        EXPECT_TRUE(e.WebBox()->isVisibleTo(&e));
        EXPECT_FALSE(e.ValueEdit(3)->isVisibleTo(&e));
        Type(e.ValueEdit(0), "0");
        Type(e.ValueEdit(1), "255");
        Type(e.ValueEdit(2), "255");
        EXPECT_EQ(e.WebNamesLabel()->text().toStdString(), "(Aqua =\n Cyan)");
        EXPECT_EQ(e.WebBox()->currentIndex(), 3);
        EXPECT_EQ(e.UnitLabel(1)->text().toStdString(), "(0xFF)");
        e.WebBox()->setCurrentIndex(21);
        EXPECT_EQ(e.WebBox()->currentIndex(), 21);
        // Two web entries share this colour, 3 and 21. Retyping the blue value passes through 2
        // and 25, yet the box ends on the chosen 21 and not on the first match, 3.
        Type(e.ValueEdit(2), "255");
        EXPECT_EQ(e.WebBox()->currentIndex(), 21);
        e.WebBox()->setCurrentIndex(3);
        e.WebBox()->setCurrentIndex(120);
        // This entry's colour has a single web name, so there is no pair of equal names to show.
        EXPECT_EQ(e.WebNamesLabel()->text().toStdString(), "");
        EXPECT_EQ(texts(3), (std::vector<std::string>{"255", "0", "0"}));
        e.WebBox()->setCurrentIndex(3);
        // Grey: 30 gives 70.
        e.ModeBox()->setCurrentIndex(colour_rules::kModeGray);
        Type(e.ValueEdit(0), "30");
        EXPECT_EQ(e.ValueEdit(1)->text().toStdString(), "70");
        EXPECT_FALSE(e.ValueEdit(1)->isEnabled());
        // 70 percent of 255 is 178.5, rounded to 179 in the three channels.
        EXPECT_EQ(e.Sample()->Color(), colour_rules::MakeColorRef(179, 179, 179));
        // Automatic names, and the typed name back.
        e.ModeBox()->setCurrentIndex(colour_rules::kModeRgb);
        Type(e.ValueEdit(0), "12");
        Type(e.ValueEdit(1), "0");
        Type(e.ValueEdit(2), "0");
        // The click goes near the left edge, where the check mark is; the middle of a wide check
        // box can lie outside the part that reacts.
        QTest::mouseClick(e.AutoNameBox(), Qt::LeftButton, Qt::NoModifier, QPoint(6, e.AutoNameBox()->height() / 2));
        EXPECT_EQ(e.NameEdit()->text().toStdString(), "R=12 G=0 B=0");
        QTest::mouseClick(e.AutoNameBox(), Qt::LeftButton, Qt::NoModifier, QPoint(6, e.AutoNameBox()->height() / 2));
        EXPECT_EQ(e.NameEdit()->text().toStdString(), "RGB-Red");
        // A picked colour.
        e.ModeBox()->setCurrentIndex(colour_rules::kModeWeb);
        e.WebBox()->setCurrentIndex(3);
        QTest::mouseClick(e.PickButton(), Qt::LeftButton);
        EXPECT_EQ(texts(3), (std::vector<std::string>{"0", "128", "255"}));
        // Characters outside the names' code page are refused.
        e.NameEdit()->selectAll();
        QTest::keyClicks(e.NameEdit(), QStringLiteral("Blau"));
        // Built by hand so that the event carries the character itself as its text, which is what
        // the name field has to refuse.
        QKeyEvent wide(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x4E00)));
        QApplication::sendEvent(e.NameEdit(), &wide);
        EXPECT_EQ(e.NameEdit()->text().toStdString(), "Blau");
        return int(QDialog::Rejected);
    });
    Press(CColorListDialogBar::kReAssignId);
    EXPECT_EQ(runner.shown.size(), 1u);
    color_unit_t red;
    ASSERT_TRUE(AppList()->GetTable()->FindById(2, &red));
    EXPECT_EQ(red.rgb, colour_rules::MakeColorRef(255, 0, 0)) << "Cancel changes nothing";
}

TEST_F(ColourWindowTest, WheelAndScrollingKeepTheSelectionInSight) {
    StartShown();
    // Twenty colours on top of the nine built-ins make 29. They share one value and differ in name
    // alone, which AddColor accepts.
    for (int i = 0; i < 20; ++i) {
        color_unit_t c = ceqn_color_table::BuiltIn(2);
        c.SetName(("Extra " + std::to_string(i)).c_str());
        uint32_t id = 0;
        ASSERT_TRUE(AppList()->AddColor(c, &id));
    }
    const int visible = AppList()->VisibleRows();
    ASSERT_EQ(visible, 9);
    ClickRow(AppList(), 0);
    // A wheel turn down by three notches scrolls three rows.
    QWheelEvent down(QPointF(20, 20), AppList()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -360),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // A notch is 120 units, so -360 is three notches down, one row for each.
    QApplication::sendEvent(AppList(), &down);
    EXPECT_EQ(AppList()->FirstRow(), 3);
    EXPECT_EQ(AppList()->Selection(), 3) << "the selection follows into sight";
    EXPECT_EQ(AppList()->ScrollBar()->value(), 3);
    // Held at the end.
    AppList()->ScrollBy(-100);
    EXPECT_EQ(AppList()->FirstRow(), 29 - visible);
    // The frame's wheel entry: over a list it scrolls that list; elsewhere in the window it is only taken.
    EXPECT_TRUE(Bar()->ScrollIfUnderPoint(2, AppList()->mapToGlobal(QPoint(20, 20))));
    // Positive amounts scroll towards the start: from the last page at 29 - 9 = 20 up to 18.
    EXPECT_EQ(AppList()->FirstRow(), 29 - visible - 2);
    // The lists end at 22 + 139 = 161, so a point at height 200 is inside the window but below
    // them.
    EXPECT_TRUE(Bar()->ScrollIfUnderPoint(2, Bar()->mapToGlobal(QPoint(5, 200))));
    EXPECT_EQ(AppList()->FirstRow(), 29 - visible - 2);
    EXPECT_FALSE(Bar()->ScrollIfUnderPoint(2, Bar()->mapToGlobal(QPoint(-50, -50))));

    // Colours the document gains elsewhere (a paste) reach the scroll bar at the next paint.
    EXPECT_FALSE(DocList()->ScrollBar()->isEnabled());
    for (int i = 0; i < 15; ++i) {
        color_unit_t c = ceqn_color_table::BuiltIn(3);
        c.SetName(("Pasted " + std::to_string(i)).c_str());
        uint32_t id = 0;
        ASSERT_TRUE(DocColours().AddNew(&c, &id));
    }
    // The colours went straight into the table, so the list learns of them when it paints. With 1
    // + 15 = 16 colours and nine rows, the last first row is 7.
    DocList()->repaint();
    EXPECT_TRUE(DocList()->ScrollBar()->isEnabled());
    EXPECT_EQ(DocList()->ScrollBar()->maximum(), 16 - visible);
}

// An equation dropped onto the view brings its colours into the document's list, and the colour chosen in that
// list stays chosen.
TEST_F(ColourWindowTest, ADropKeepsTheChosenDocumentColour) {
    StartShown();
    BuiltInDocumentColours();
    Keys("ab");
    ClickRow(DocList(), 3);
    ASSERT_EQ(DocList()->Selection(), 3);
    ASSERT_EQ(IndexOf(&DocColours(), "Dropped"), -1);
    QMimeData data;
    // The dropped text defines colour 200 and uses the same number on its z, so the colour has to
    // come along with the character.
    data.setData(QString::fromLatin1(kMimeQuintalex.data()),
                 QByteArray::fromStdString(qxftest::Text("\\CLR(200,Dropped,1,1,0,65535,0,0,1.0,1)\r",
                                                         "\\B{\\C[,,,,,,,,200,](z)}")));
    const QPoint at(5, 5);
    // Qt's order is kept: a drag enters before it drops. Both events go to the viewport, the
    // widget that receives the mouse in a scroll area.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(View()->viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(View()->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    QCoreApplication::processEvents();
    EXPECT_NE(qxftest::WriteElement(Doc()->Engine()->GetRoot()).find('z'), std::string::npos);
    // The drop has added a tenth colour to the table, yet the selection must neither jump to it
    // nor be cleared.
    EXPECT_EQ(DocList()->Selection(), 3);
    EXPECT_NE(IndexOf(&DocColours(), "Dropped"), -1);
    // Ten colours in nine rows: the list scrolls to the dropped one.
    DocList()->repaint();
    EXPECT_TRUE(DocList()->ScrollBar()->isEnabled());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
