// Enter through the window's keys, the matrix row and column commands and the nudge commands reached through
// the command router, each undone and redone through the keys.
#include "app_fixture.h"

#include "model/info.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class EnterMatrixNudgeTest : public AppTest {
protected:
    ceqn_editor* E() const { return Doc()->Engine(); }
    ceq* Line(int i) const { return ceq::GetChildAt(E()->GetRoot(), static_cast<int16_t>(i)); }
    void Run(uint32_t id) { ASSERT_TRUE(app_->Router().Execute(id)) << id; }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
};

TEST_F(EnterMatrixNudgeTest, EnterSplitsTheLineAndARunOfEntersIsOneStep) {
    Start();
    CQuintalexDoc* doc = Doc();
    Keys("abcd");
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Return);
    ASSERT_EQ(E()->GetRoot()->kind, ceq::kMultiBox);
    EXPECT_EQ(ContentOf(doc).find("\\B{\\C(ab)}\\B{\\C(cd)}"), ContentOf(doc).find("\\B{")) << ContentOf(doc);
    EXPECT_EQ(E()->currentBox, Line(1));
    EXPECT_EQ(E()->caretElement, nullptr);
    EXPECT_TRUE(doc->IsModified());
    Undo();
    EXPECT_EQ(ContentOf(doc), "\\B{\\C(abcd)}");

    Key(Qt::Key_End);
    const uint32_t steps = E()->actionManager.undoCount;
    Key(Qt::Key_Return);
    Key(Qt::Key_Enter);  // the keypad's Enter is the same key
    Key(Qt::Key_Return);
    EXPECT_EQ(E()->actionManager.undoCount, steps + 1);
    EXPECT_EQ(ceq::CountSiblings(Line(0)), 4u);
    const std::string fourLines = ContentOf(doc);
    Undo();
    EXPECT_EQ(ContentOf(doc), "\\B{\\C(abcd)}");
    Redo();
    EXPECT_EQ(ContentOf(doc), fourLines);
    EXPECT_EQ(E()->currentBox, Line(3));

    // In a line of the multi-line box: one more line, no new wrapper.
    ceq* root = E()->GetRoot();
    Key(Qt::Key_Up);
    Key(Qt::Key_Return);
    EXPECT_EQ(E()->GetRoot(), root);
    EXPECT_EQ(ceq::CountSiblings(Line(0)), 5u);

    // Over a selection: the selection goes first, and Undo brings lines and content back.
    Show("\\B{\\C(wxyz)}");
    Key(Qt::Key_End);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(E()->hasSelection, 1);
    Key(Qt::Key_Return);
    EXPECT_EQ(ContentOf(doc).find("\\C(x)"), std::string::npos) << ContentOf(doc);
    Undo();
    EXPECT_EQ(ContentOf(doc), "\\B{\\C(wxyz)}");
    // Shift+Enter is not a line break.
    Key(Qt::Key_End);
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(ContentOf(doc), "\\B{\\C(wxyz)}");
}

TEST_F(EnterMatrixNudgeTest, MatrixCommandsThroughTheRouterUndoExactly) {
    Start();
    CQuintalexDoc* doc = Doc();
    Show("\\B{\\T(47,3,3,0,1){\\HL(23,1,0,2)\\VL(22,0,0,2)\\R(1,0){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}"
         "\\R(1,0){\\B{\\C(d)}\\B{\\C(e)}\\B{\\C(f)}}\\R(1,0){\\B{\\C(g)}\\B{\\C(h)}\\B{\\C(i)}}}}");
    ceq* matrix = E()->GetRoot()->firstChild;
    auto* record = static_cast<cinfo_matrix*>(matrix->info);
    auto cell = [matrix](int c, int r) {
        return ceq::GetChildAt(ceq::GetChildAt(matrix, static_cast<int16_t>(c)), static_cast<int16_t>(r));
    };
    E()->currentBox = cell(1, 2);
    E()->caretElement = nullptr;
    const std::string start = QxfOf(doc);
    Run(32983);  // Add Row Below
    EXPECT_EQ(record->rows, 4u);
    EXPECT_EQ(E()->currentBox, cell(1, 3));
    const std::string added = QxfOf(doc);
    Undo();
    EXPECT_EQ(QxfOf(doc), start);
    Redo();
    EXPECT_EQ(QxfOf(doc), added);
    Undo();

    E()->currentBox = cell(0, 0);
    E()->caretElement = nullptr;
    Run(32934);  // Add Column Left
    EXPECT_EQ(record->columns, 4u);
    EXPECT_NE(record->GetVLineNode(1), nullptr);
    EXPECT_EQ(record->hlines[1].last, 3u);
    Undo();
    EXPECT_EQ(QxfOf(doc), start);

    const struct {
        uint32_t id;
        uint32_t rows, columns;
    } rows[] = {{32982, 4, 3}, {32929, 3, 4}, {32930, 2, 3}, {32931, 3, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        E()->currentBox = cell(1, 1);
        E()->caretElement = nullptr;
        Run(row.id);
        EXPECT_EQ(record->rows, row.rows);
        EXPECT_EQ(record->columns, row.columns);
        Undo();
        EXPECT_EQ(QxfOf(doc), start);
    }
}

TEST_F(EnterMatrixNudgeTest, NudgeCommandsMoveTheSelectionByOneScreenPixel) {
    Start();
    CQuintalexDoc* doc = Doc();
    Keys("xy");
    doc->SetZoom(300);
    ASSERT_EQ(E()->zoom, 300u);
    Key(Qt::Key_A, Qt::ControlModifier);
    const std::string before = ContentOf(doc);
    Run(32954);  // right
    EXPECT_EQ(E()->GetRoot()->firstChild->nudge, mypoint(11, 0));
    Run(32956);  // down
    EXPECT_EQ(E()->GetRoot()->firstChild->nudge, mypoint(11, 11));
    Undo();
    Undo();
    EXPECT_EQ(ContentOf(doc), before);
    EXPECT_TRUE(E()->nudges.First() == nullptr);
    Run(32953);  // left
    Run(32955);  // up
    EXPECT_EQ(E()->GetRoot()->firstChild->nudge, mypoint(-11, -11));
    Run(32957);  // reset
    EXPECT_EQ(ContentOf(doc), before);
    Undo();
    EXPECT_EQ(E()->GetRoot()->firstChild->nudge, mypoint(-11, -11));
}

// The nudges within reach: the Edit menu's Nudge submenu names them with their keys and says the keys in its status
// tips; Alt with an arrow nudges the selection by one screen pixel and Alt+Home takes the nudge away; without a
// selection they are disabled and their keys do nothing. A nudge made by the keys is saved and comes back when the
// file is opened again, as QXF and in the pictures that carry it.
TEST_F(EnterMatrixNudgeTest, NudgeKeysStandInTheEditMenuAndTheirNudgeSurvivesSaveAndReopen) {
    Start();
    CQuintalexDoc* doc = Doc();
    Keys("xy");
    doc->SetZoom(200);
    const int16_t step = 16;  // one screen pixel at 200 percent, in 1/32 point
    QMenu* nudge = nullptr;
    for (QAction* a : Frame()->EditMenu()->actions()) {
        if (a->menu() != nullptr && a->text() == QLatin1String("&Nudge")) {
            nudge = a->menu();
        }
    }
    ASSERT_NE(nudge, nullptr);
    auto items = [nudge] {
        emit nudge->aboutToShow();
        return nudge->actions();
    };
    std::vector<std::string> texts;
    for (QAction* a : items()) {
        texts.push_back(a->text().toStdString());
        const QString keys = a->text().section(QLatin1Char('\t'), 1);
        EXPECT_TRUE(a->statusTip().contains(QStringLiteral("(%1)").arg(keys))) << a->statusTip().toStdString();
        EXPECT_FALSE(a->isEnabled()) << "nothing selected";
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"&Left\tAlt+Left", "&Right\tAlt+Right", "&Up\tAlt+Up",
                                               "&Down\tAlt+Down", "Re&move Nudge\tAlt+Home"}));

    // Without a selection the keys change nothing and leave the caret where it is.
    const std::string plain = QxfOf(doc);
    const ceq* caret = E()->caretElement;
    const uint32_t steps = E()->actionManager.undoCount;
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home}) {
        Key(key, Qt::AltModifier);
    }
    EXPECT_EQ(QxfOf(doc), plain);
    EXPECT_EQ(E()->caretElement, caret);
    EXPECT_EQ(E()->actionManager.undoCount, steps);

    // y selected and nudged by the keys, each press one step of its own.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_NE(E()->hasSelection, 0);
    ceq* x = E()->GetRoot()->firstChild;
    ceq* y = x->next;
    ASSERT_NE(y, nullptr);
    Key(Qt::Key_Right, Qt::AltModifier);
    Key(Qt::Key_Right, Qt::AltModifier);
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(y->nudge, mypoint(2 * step, step));
    Key(Qt::Key_Left, Qt::AltModifier);
    Key(Qt::Key_Up, Qt::AltModifier);
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(y->nudge, mypoint(step, step));
    EXPECT_EQ(x->nudge, mypoint(0, 0));
    EXPECT_EQ(E()->actionManager.undoCount, steps + 6);
    for (QAction* a : items()) {
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
    EXPECT_TRUE(doc->IsModified());

    for (const char* name : {"nudged.qxf", "nudged.png", "nudged.svg", "nudged.pdf"}) {
        SCOPED_TRACE(name);
        const QString path = QPath(name);
        CQuintalexDoc::SetSaveAsPrompt([path](CQuintalexDoc&) { return path; });
        ASSERT_TRUE(doc->DoSave(QString(), true));
        CQuintalexDoc* opened = app_->OpenDocumentFile(path);
        ASSERT_NE(opened, nullptr);
        ASSERT_NE(opened, doc);
        const ceq* first = opened->Engine()->GetRoot()->firstChild;
        ASSERT_NE(first, nullptr);
        ASSERT_NE(first->next, nullptr);
        EXPECT_EQ(first->nudge, mypoint(0, 0));
        EXPECT_EQ(first->next->nudge, mypoint(step, step));
        EXPECT_EQ(ContentOf(opened), ContentOf(doc));
    }

    // In the reopened equation, Alt+Home takes y's nudge away and Undo gives it back.
    CQuintalexDoc* opened = Doc();
    ASSERT_NE(opened, doc);
    ceq* reopenedY = opened->Engine()->GetRoot()->firstChild->next;
    Key(Qt::Key_End);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_NE(opened->Engine()->hasSelection, 0);
    Key(Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(reopenedY->nudge, mypoint(0, 0));
    EXPECT_TRUE(opened->IsModified());
    Undo();
    EXPECT_EQ(reopenedY->nudge, mypoint(step, step));
    EXPECT_TRUE(TakeMessages().empty());
}

// A selection whose elements carry different nudges, read from a file: Alt+Home takes every nudge away, Ctrl+Z
// gives each element its own nudge back (the element without one stays without), Ctrl+Y takes them away again.
// The four moves on the same selection undo and redo to each element's own nudge, also where one element stands
// at the limit and its step is refused.
TEST_F(EnterMatrixNudgeTest, UndoGivesEachElementOfAMixedSelectionItsOwnNudge) {
    Start();
    Show("\\B{\\C(abcd)}");
    auto element = [this](int i) { return ceq::GetChildAt(E()->GetRoot(), static_cast<int16_t>(i)); };
    E()->SetNodeNudge(element(0), 40, -8);
    E()->SetNodeNudge(element(2), -16, 24);
    E()->SetNodeNudge(element(3), 96, 0);
    E()->SyncNudgeList();
    const std::string path = Path("mixed.qxf");
    WriteFile(path, QxfOf(Doc()));
    CQuintalexDoc* doc = app_->OpenDocumentFile(QString::fromStdString(path));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(Doc(), doc);
    doc->SetZoom(100);
    const std::vector<mypoint> read = {{40, -8}, {0, 0}, {-16, 24}, {96, 0}};
    auto nudges = [element] {
        std::vector<mypoint> out;
        for (int i = 0; i < 4; ++i) {
            out.push_back(element(i)->nudge);
        }
        return out;
    };
    ASSERT_EQ(nudges(), read);
    const std::string start = QxfOf(doc);

    // a, b and c selected: c, the end of the selection, has a nudge that a and b do not share.
    Key(Qt::Key_Home);
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_Right, Qt::ShiftModifier);
    }
    ASSERT_NE(E()->hasSelection, 0);
    Key(Qt::Key_Home, Qt::AltModifier);
    const std::vector<mypoint> removed = {{0, 0}, {0, 0}, {0, 0}, {96, 0}};
    EXPECT_EQ(nudges(), removed);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(nudges(), read);
    EXPECT_EQ(QxfOf(doc), start);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(nudges(), removed);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(nudges(), read);

    // The moves, one screen pixel (32 at 100 percent) each, on b, c and d; d at the limit keeps its x.
    E()->SetNodeNudge(element(3), 300, 0);
    E()->SyncNudgeList();
    Key(Qt::Key_End);  // the selection gives way first
    Key(Qt::Key_End);
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_Left, Qt::ShiftModifier);
    }
    ASSERT_NE(E()->hasSelection, 0);
    const std::vector<mypoint> before = nudges();
    const struct {
        Qt::Key key;
        std::vector<mypoint> after;
        size_t beeps;  // d's refused step sounds once, its Undo and Redo never
    } rows[] = {
        {Qt::Key_Right, {{40, -8}, {32, 0}, {16, 24}, {300, 0}}, 1},
        {Qt::Key_Left, {{40, -8}, {-32, 0}, {-48, 24}, {268, 0}}, 0},
        {Qt::Key_Up, {{40, -8}, {0, -32}, {-16, -8}, {300, -32}}, 0},
        {Qt::Key_Down, {{40, -8}, {0, 32}, {-16, 56}, {300, 32}}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        sink_.beeps.clear();
        Key(row.key, Qt::AltModifier);
        EXPECT_EQ(nudges(), row.after);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(nudges(), before);
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(nudges(), row.after);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(nudges(), before);
        EXPECT_EQ(sink_.beeps.size(), row.beeps);
    }
    EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
