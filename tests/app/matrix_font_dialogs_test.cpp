// The matrix, font and other-size dialogs through the real window: their keys and menu items open them, the
// dialogs are driven through their controls, and what they give reaches the equation as one undo step.
#include "app_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "editing/caction_format.h"
#include "model/info.h"
#include "model/symbol_codes.h"
#include "support/sign_columns.h"
#include "ui/dialogs/font_dialogs.h"
#include "ui/dialogs/matrix_dialog.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class MatrixFontDialogsTest : public AppTest {
protected:
    ceqn_editor* E() { return Doc()->Engine(); }
    // A node's point size at 100 %.
    float Points(ceq* node) { return E()->GetNodePointSize(node) * 100.0f / static_cast<float>(E()->zoom); }
    void Menu(uint32_t id) {
        QAction* action = app_->Router().Action(id);
        ASSERT_NE(action, nullptr) << id;
        app_->Router().UpdateActions();
        action->trigger();
    }
    static void Type(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    // The middle of cell (row, column) along the gap below `row` of the grid view.
    static QPoint BelowRow(const CMatrixDialog& d, int row, int column) {
        const MatrixGridLayout& g = d.Layout();
        const MatrixRect& s = g.horizontal[row].strip;
        return {g.gridLeft + column * (g.cellWidth + g.columnGap) + g.cellWidth / 2, (s.top + s.bottom) / 2};
    }
    // A two-row derivation pasted as LaTeX with Ctrl+V.
    void PasteAligned() {
        auto* data = new QMimeData();
        data->setText(QStringLiteral("\\begin{align*} a &= b+c \\\\ d+e &= f \\end{align*}"));
        QGuiApplication::clipboard()->setMimeData(data);
        Key(Qt::Key_V, Qt::ControlModifier);
    }
    // The first matrix of the root row.
    ceq* Matrix() {
        for (ceq* n = E()->GetRoot()->firstChild; n != nullptr; n = n->next) {
            if (n->kind == ceq::kTemplate && n->subtype == 47) {
                return n;
            }
        }
        return nullptr;
    }
};

TEST_F(MatrixFontDialogsTest, AddMatrixDrawsALineAndChangeMatrixShowsIt) {
    Start();
    const std::string empty = QxfOf(Doc());
    ScriptedModalRunner runner;
    runner.Queue([](QDialog& dialog) {
        auto* d = dynamic_cast<CMatrixDialog*>(&dialog);
        EXPECT_NE(d, nullptr);
        if (d == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        EXPECT_EQ(d->Spec().rows, 4u);
        EXPECT_EQ(d->Spec().columns, 4u);
        Type(GetDlgItem<QLineEdit>(d, 1004), "3");
        Type(GetDlgItem<QLineEdit>(d, 1001), "3");
        EXPECT_EQ(d->Spec().rows, 3u);
        EXPECT_EQ(d->Spec().columns, 3u);
        // Below row 1 over column 3, dragged to column 1.
        QWidget* view = GetDlgItem(d, 1000);
        QTest::mousePress(view, Qt::LeftButton, {}, BelowRow(*d, 0, 2));
        QTest::mouseMove(view, BelowRow(*d, 0, 0));
        QTest::mouseRelease(view, Qt::LeftButton, {}, BelowRow(*d, 0, 0));
        EXPECT_EQ(d->Spec().hlines[0].present, 1);
        EXPECT_EQ(d->Spec().hlines[0].first, 2);
        EXPECT_EQ(d->Spec().hlines[0].last, 0);
        return static_cast<int>(QDialog::Accepted);
    });
    Key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(runner.shown[0].title.toStdString(), "Matrix");
    ceq* matrix = Matrix();
    ASSERT_NE(matrix, nullptr);
    const auto* info = static_cast<const cinfo_matrix*>(matrix->info);
    EXPECT_EQ(info->rows, 3u);
    EXPECT_EQ(info->columns, 3u);
    const std::string withMatrix = QxfOf(Doc());
    EXPECT_NE(withMatrix.find("\\HL(23,0,0,2)"), std::string::npos) << withMatrix;

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(Doc()), empty);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(QxfOf(Doc()), withMatrix);

    // Change Matrix on it: the same shape and line; the strip below the last row takes no click; right clicks
    // cycle the dash style, which shows in the grid's pixels.
    ceq* m = Matrix();
    ASSERT_NE(m, nullptr);
    E()->currentBox = m->firstChild->firstChild;
    E()->caretElement = nullptr;
    E()->hasSelection = 0;
    runner.Queue([](QDialog& dialog) {
        auto* d = dynamic_cast<CMatrixDialog*>(&dialog);
        EXPECT_NE(d, nullptr);
        if (d == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        EXPECT_EQ(d->Spec().rows, 3u);
        EXPECT_EQ(d->Spec().columns, 3u);
        EXPECT_EQ(d->Spec().hlines[0].present, 1);
        EXPECT_EQ(std::min(d->Spec().hlines[0].first, d->Spec().hlines[0].last), 0);
        EXPECT_EQ(std::max(d->Spec().hlines[0].first, d->Spec().hlines[0].last), 2);
        QWidget* view = GetDlgItem(d, 1000);
        const ctempl_matrix::spec before = d->Spec();
        QTest::mouseClick(view, Qt::LeftButton, {}, BelowRow(*d, 2, 1));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d->Spec().hlines[i].present, before.hlines[i].present) << i;
        }
        EXPECT_EQ(d->Spec().hlines[2].present, 0) << "no line below the last row";
        QTest::mouseClick(view, Qt::RightButton, {}, BelowRow(*d, 0, 1));
        EXPECT_EQ(d->Layout().horizontal[0].style, 1);
        // The dashed line: along it, black pixels and gaps alternate.
        const QImage image = view->grab().toImage();
        const MatrixSegment seg = MatrixLineSegment(d->Spec(), d->Layout(), true, 0);
        int black = 0, white = 0, changes = 0;
        bool last = false;
        for (int x = std::max(seg.x1, 8); x < seg.x2 - 1; ++x) {
            const bool ink = qGray(image.pixel(x, seg.y1)) < 100;
            (ink ? black : white) += 1;
            changes += x > std::max(seg.x1, 8) && ink != last ? 1 : 0;
            last = ink;
        }
        EXPECT_GT(black, 10);
        EXPECT_GT(white, 10);
        EXPECT_GT(changes, 6);
        return static_cast<int>(QDialog::Rejected);
    });
    Key(Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(runner.shown.size(), 2u);
    EXPECT_EQ(QxfOf(Doc()), withMatrix) << "Cancel changes nothing";
}

TEST_F(MatrixFontDialogsTest, ChangeMatrixKeepsAnOuterLineAndTheFlags) {
    Start();
    ScriptedModalRunner runner;
    runner.QueueAccept();
    Key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);  // 4 x 4, no lines
    ceq* m = Matrix();
    ASSERT_NE(m, nullptr);
    // A line below the last row, as a file may hold one, and the same-width flag.
    auto* info = static_cast<cinfo_matrix*>(m->info);
    ctempl_matrix::spec s;
    s.rows = 2;
    s.columns = 2;
    s.sameWidth = 1;
    s.hlines[1] = {1, 0, 31};
    ceq* outer = ctempl_matrix::CreateFromSpec(s);
    ASSERT_NE(outer, nullptr);
    ASSERT_TRUE(E()->DoMatrixChange(m, outer));
    m = Matrix();
    ASSERT_NE(m, nullptr);
    info = static_cast<cinfo_matrix*>(m->info);
    ASSERT_NE(info->GetHLineNode(1), nullptr);
    const std::string before = QxfOf(Doc());
    E()->currentBox = m->firstChild->firstChild;
    E()->caretElement = nullptr;
    runner.Queue([](QDialog& dialog) {
        auto* d = dynamic_cast<CMatrixDialog*>(&dialog);
        if (d != nullptr) {
            EXPECT_EQ(d->Spec().hlines[1].present, 1);
            EXPECT_EQ(d->Spec().sameWidth, 1);
            EXPECT_FALSE(GetDlgItem<QWidget>(d, 1257)->isEnabled());
        }
        return static_cast<int>(QDialog::Accepted);
    });
    Menu(32933);
    ASSERT_EQ(runner.shown.size(), 2u);
    m = Matrix();
    ASSERT_NE(m, nullptr);
    info = static_cast<cinfo_matrix*>(m->info);
    EXPECT_NE(info->GetHLineNode(1), nullptr) << "the outer line goes back out";
    EXPECT_EQ(info->sameWidth, 1);
    EXPECT_EQ(QxfOf(Doc()), before);
}

// A pasted derivation keeps its right and left columns through Change Matrix unless the user picks a column
// alignment: OK untouched, a row added or a rule added leave every "=" where it was.
TEST_F(MatrixFontDialogsTest, ChangeMatrixKeepsEachColumnsAlignmentUnlessOneIsChosen) {
    const auto isEqual = [](const ceq* n) {
        return n->kind == ceq::kChar &&
               ((n->subtype == 2 && n->param == symbol_codes::kEqual) || (n->subtype < 2 && n->param == '='));
    };
    const auto columnAligns = [](const ceq* m) {
        std::vector<uint32_t> aligns;
        for (const ceq* c = m->firstChild; c != nullptr; c = c->next) {
            aligns.push_back(static_cast<const cinfo_multibox*>(c->info)->first);
        }
        return aligns;
    };
    struct Case {
        const char* what;
        std::function<void(CMatrixDialog&)> act;
        bool samePlace;  // a rule may move the whole matrix, the "=" stay in one column
    };
    const std::vector<Case> cases = {
        {"OK untouched", [](CMatrixDialog&) {}, true},
        {"a row added", [](CMatrixDialog& d) { Type(GetDlgItem<QLineEdit>(&d, 1004), "3"); }, true},
        {"a rule added",
         [](CMatrixDialog& d) {
             QWidget* view = GetDlgItem(&d, 1000);
             QTest::mousePress(view, Qt::LeftButton, {}, BelowRow(d, 0, 0));
             QTest::mouseMove(view, BelowRow(d, 0, 1));
             QTest::mouseRelease(view, Qt::LeftButton, {}, BelowRow(d, 0, 1));
             EXPECT_EQ(d.Spec().hlines[0].present, 1);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        PasteAligned();
        ceq* m = Matrix();
        ASSERT_NE(m, nullptr) << QxfOf(Doc());
        const std::vector<uint32_t> aligns = columnAligns(m);
        ASSERT_EQ(aligns.size(), 2u);
        ASSERT_NE(aligns[0], aligns[1]) << "a right and a left column";
        const testtools::SignRows before = testtools::SignRowsOf(*E(), isEqual);
        testtools::ExpectSignsInColumns(before, 2, 1, "pasted");

        E()->currentBox = m->firstChild->firstChild;
        E()->caretElement = nullptr;
        E()->hasSelection = 0;
        ScriptedModalRunner runner;
        bool noneChecked = false;
        runner.Queue([&](QDialog& dialog) {
            auto* d = dynamic_cast<CMatrixDialog*>(&dialog);
            if (d == nullptr) {
                ADD_FAILURE() << "no matrix dialog";
                return static_cast<int>(QDialog::Rejected);
            }
            noneChecked = true;
            for (int a = 0; a <= 6; ++a) {
                noneChecked = noneChecked && !GetDlgItem<QRadioButton>(d, 1263 + a)->isChecked();
            }
            c.act(*d);
            EXPECT_FALSE(d->ColumnAlignChosen());
            return static_cast<int>(QDialog::Accepted);
        });
        Menu(32933);
        ASSERT_EQ(runner.shown.size(), 1u);
        EXPECT_TRUE(noneChecked) << "columns of two alignments check no alignment";
        m = Matrix();
        ASSERT_NE(m, nullptr);
        const std::vector<uint32_t> after = columnAligns(m);
        ASSERT_GE(after.size(), 2u);
        EXPECT_EQ(after[0], aligns[0]);
        EXPECT_EQ(after[1], aligns[1]);
        const testtools::SignRows changed = testtools::SignRowsOf(*E(), isEqual);
        testtools::ExpectSignsInColumns(changed, 2, 1, c.what);
        if (c.samePlace) {
            testtools::ExpectSamePositions(changed, before, c.what);
        }
        app_.reset();
    }

    // A column alignment clicked in the dialog goes to every column.
    Start();
    PasteAligned();
    ceq* m = Matrix();
    ASSERT_NE(m, nullptr);
    E()->currentBox = m->firstChild->firstChild;
    E()->caretElement = nullptr;
    E()->hasSelection = 0;
    ScriptedModalRunner runner;
    runner.Queue([](QDialog& dialog) {
        auto* d = dynamic_cast<CMatrixDialog*>(&dialog);
        if (d != nullptr) {
            GetDlgItem<QRadioButton>(d, 1263 + 1)->click();
            EXPECT_TRUE(d->ColumnAlignChosen());
        }
        return static_cast<int>(QDialog::Accepted);
    });
    Menu(32933);
    m = Matrix();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(columnAligns(m), std::vector<uint32_t>(2, 1u));
    EXPECT_EQ(static_cast<const cinfo_matrix*>(m->info)->columnAlign, 1u);
}

// Ctrl+Shift+M opens the dialog with the Column field's "4" selected, as Tab leaves it: the digit typed first
// replaces it, and the matrix inserted has that many columns.
TEST_F(MatrixFontDialogsTest, TheFirstFieldOpensSelectedSoTypingReplacesIt) {
    Start();
    ScriptedModalRunner runner;
    runner.Queue([](QDialog& dialog) {
        auto* d = dynamic_cast<CMatrixDialog*>(&dialog);
        EXPECT_NE(d, nullptr);
        if (d == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        auto* columns = GetDlgItem<QLineEdit>(d, 1001);
        EXPECT_EQ(d->focusWidget(), columns);
        EXPECT_EQ(columns->selectedText().toStdString(), "4");
        // What the field shows: its text on the selection's colour.
        auto highlighted = [columns] {
            const QImage shot = columns->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRgb mark = columns->palette().color(QPalette::Active, QPalette::Highlight).rgb();
            int n = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    n += (shot.pixel(x, y) & 0xFFFFFF) == (mark & 0xFFFFFF) ? 1 : 0;
                }
            }
            return n;
        };
        EXPECT_GT(highlighted(), 20) << "the selection is shown";
        QTest::keyClicks(d->focusWidget(), QStringLiteral("2"));
        EXPECT_EQ(columns->text().toStdString(), "2");
        EXPECT_EQ(highlighted(), 0);
        EXPECT_EQ(d->Spec().columns, 2u);
        EXPECT_EQ(d->Spec().rows, 4u);
        return static_cast<int>(QDialog::Accepted);
    });
    Key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(runner.shown.size(), 1u);
    ceq* m = Matrix();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(static_cast<const cinfo_matrix*>(m->info)->columns, 2u);
    EXPECT_EQ(static_cast<const cinfo_matrix*>(m->info)->rows, 4u);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(MatrixFontDialogsTest, CountFieldsCorrectWhatIsTyped) {
    CMatrixDialog d(nullptr, 4, 1);
    EXPECT_EQ(d.Layout().cellWidth, 36);
    EXPECT_EQ(d.Layout().cellHeight, 54);
    EXPECT_EQ(d.Layout().gridLeft, 7);
    EXPECT_EQ(d.Layout().gridTop, 62);
    d.show();
    auto* columns = GetDlgItem<QLineEdit>(&d, 1001);
    Type(columns, "40");
    EXPECT_EQ(columns->text().toStdString(), "31");
    EXPECT_EQ(d.Spec().columns, 31u);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Input the value 1~31"}) << "a count too large says so";
    Type(GetDlgItem<QLineEdit>(&d, 1004), "99");
    EXPECT_EQ(GetDlgItem<QLineEdit>(&d, 1004)->text().toStdString(), "31");
    EXPECT_EQ(d.Spec().rows, 31u);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Input the value 1~31"});
    Type(columns, "0");
    EXPECT_EQ(columns->text().toStdString(), "4");
    EXPECT_EQ(d.Spec().columns, 4u);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Input the value 1~31"});
    Type(columns, "x");
    EXPECT_EQ(columns->text().toStdString(), "4") << "digits only";
    columns->clear();
    EXPECT_EQ(d.Spec().columns, 4u) << "an empty field waits";
    EXPECT_TRUE(TakeMessages().empty());
    d.accept();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Input the value 1~31"});
    EXPECT_TRUE(d.isVisible()) << "OK over an empty field keeps the dialog open";
    EXPECT_EQ(columns->text().toStdString(), "4");
}

TEST_F(MatrixFontDialogsTest, FontOnTwoFacesSetsTheSizeAndKeepsEachFace) {
    Start();
    Keys("ab");
    ceqn_editor* e = E();
    Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_TRUE(e->DoFontDialog(mystring("Courier"), 1, 0, 0, 0.0f, 0, 1, 0));
    e->SelectEverything();
    ceq* a = e->GetRoot()->firstChild;
    ceq* b = a->next;
    const std::string faceA = e->GetNodeFontNameText(a);
    const std::string faceB = e->GetNodeFontNameText(b);
    ASSERT_NE(faceA, faceB);
    const std::string before = QxfOf(Doc());
    ScriptedModalRunner runner;
    runner.Queue([](QDialog& dialog) {
        EXPECT_EQ(GetDlgItem<QComboBox>(&dialog, CFontDlg1::kFaceCombo)->currentIndex(), -1) << "mixed faces";
        auto* size = GetDlgItem<QComboBox>(&dialog, CFontDlg1::kSizeCombo);
        size->setFocus();
        size->lineEdit()->selectAll();
        QTest::keyClicks(size->lineEdit(), QStringLiteral("10.5"));
        return static_cast<int>(QDialog::Accepted);
    });
    Menu(32777);
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(runner.shown[0].title.toStdString(), "Font");
    EXPECT_FLOAT_EQ(Points(a), 10.5f);
    EXPECT_FLOAT_EQ(Points(b), 10.5f);
    EXPECT_EQ(e->GetNodeFontNameText(a), faceA);
    EXPECT_EQ(e->GetNodeFontNameText(b), faceB);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(Doc()), before);

    // A size outside 1 to 127 keeps the dialog open; Cancel then changes nothing.
    runner.Queue([this](QDialog& dialog) {
        auto* size = GetDlgItem<QComboBox>(&dialog, CFontDlg1::kSizeCombo);
        size->lineEdit()->setText(QStringLiteral("0.5"));
        TakeMessages();
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{kDialogSizeRangeMessage});
        return static_cast<int>(QDialog::Rejected);
    });
    Menu(32777);
    EXPECT_EQ(QxfOf(Doc()), before);
}

TEST_F(MatrixFontDialogsTest, FontStylesSetAndRegularClears) {
    Start();
    Keys("ab");
    ceqn_editor* e = E();
    e->SelectEverything();
    auto chooseStyle = [](int index) {
        return [index](QDialog& dialog) {
            GetDlgItem<QComboBox>(&dialog, CFontDlg1::kStyleCombo)->setCurrentIndex(index);
            return static_cast<int>(QDialog::Accepted);
        };
    };
    ScriptedModalRunner runner;
    runner.Queue(chooseStyle(3));  // Bold Italic
    Menu(32777);
    EXPECT_EQ(e->GetNodeFontStyle(e->GetRoot()->firstChild) & 3, 3u);
    EXPECT_EQ(e->GetNodeFontStyle(e->GetRoot()->firstChild->next) & 3, 3u);
    runner.Queue([](QDialog& dialog) {
        EXPECT_EQ(GetDlgItem<QComboBox>(&dialog, CFontDlg1::kStyleCombo)->currentText().toStdString(),
                  "Bold Italic");
        GetDlgItem<QComboBox>(&dialog, CFontDlg1::kStyleCombo)->setCurrentIndex(0);  // Regular
        return static_cast<int>(QDialog::Accepted);
    });
    Menu(32777);
    EXPECT_EQ(e->GetNodeFontStyle(e->GetRoot()->firstChild) & 3, 0u);
    EXPECT_EQ(e->GetNodeFontStyle(e->GetRoot()->firstChild->next) & 3, 0u);
    // A single style is exact: "Bold" on a bold italic selection leaves it bold only, then "Italic" italic only.
    runner.Queue(chooseStyle(3));
    Menu(32777);
    for (const auto& [index, bits] : {std::pair{2, 1u}, std::pair{1, 2u}}) {  // Bold, then Italic
        runner.Queue(chooseStyle(index));
        Menu(32777);
        EXPECT_EQ(e->GetNodeFontStyle(e->GetRoot()->firstChild) & 3, bits) << index;
        EXPECT_EQ(e->GetNodeFontStyle(e->GetRoot()->firstChild->next) & 3, bits) << index;
    }
    // Nothing chosen at all: nothing is recorded.
    const uint32_t steps = e->actionManager.undoCount;
    runner.Queue([](QDialog& dialog) {
        GetDlgItem<QComboBox>(&dialog, CFontDlg1::kFaceCombo)->setCurrentIndex(-1);
        GetDlgItem<QComboBox>(&dialog, CFontDlg1::kStyleCombo)->setCurrentIndex(-1);
        GetDlgItem<QComboBox>(&dialog, CFontDlg1::kSizeCombo)->setEditText(QString());
        return static_cast<int>(QDialog::Accepted);
    });
    Menu(32777);
    EXPECT_EQ(e->actionManager.undoCount, steps);
}

TEST_F(MatrixFontDialogsTest, OtherSizeInUnits) {
    Start();
    Keys("ab");
    ScriptedModalRunner runner;
    TakeMessages();
    Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(runner.shown.empty()) << "no dialog without a selection";
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{std::string(caction_selection_format::kSelectFirst)});

    Key(Qt::Key_Home, Qt::ShiftModifier);
    ceqn_editor* e = E();
    ceq* a = e->GetRoot()->firstChild;
    const float start = Points(a);
    const std::string before = QxfOf(Doc());
    // Cancel after typing leaves everything as it was.
    runner.Queue([](QDialog& dialog) {
        EXPECT_EQ(GetDlgItem<QLineEdit>(&dialog, COtherSizeDlg::kValueEdit)->text().toStdString(), "12")
            << "the current size in points";
        Type(GetDlgItem<QLineEdit>(&dialog, COtherSizeDlg::kValueEdit), "30");
        return static_cast<int>(QDialog::Rejected);
    });
    Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(runner.shown[0].title.toStdString(), "Other Size");
    EXPECT_EQ(QxfOf(Doc()), before);
    EXPECT_FLOAT_EQ(Points(a), start);

    // "pt" to "pica" rewrites 12 pt; 200 is answered and set back to 12 pt in the unit shown; 0 and OK is
    // refused; 10 mm and OK gives about 28.35 pt.
    runner.Queue([this](QDialog& dialog) {
        auto* value = GetDlgItem<QLineEdit>(&dialog, COtherSizeDlg::kValueEdit);
        auto* units = GetDlgItem<QComboBox>(&dialog, COtherSizeDlg::kUnitList);
        Type(value, "12");
        units->setCurrentIndex(4);
        emit units->activated(4);
        EXPECT_EQ(value->text().toStdString(), "1p0");
        units->setCurrentIndex(0);
        emit units->activated(0);
        EXPECT_EQ(value->text().toStdString(), "12");
        TakeMessages();
        Type(value, "200");
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please enter a value between 0~127"});
        EXPECT_EQ(value->text().toStdString(), "12");
        Type(value, "0");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << "0 pt is refused";
        EXPECT_EQ(TakeMessages().size(), 1u);
        units->setCurrentIndex(2);
        emit units->activated(2);
        Type(value, "10");
        return static_cast<int>(QDialog::Accepted);
    });
    Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(runner.shown.size(), 2u);
    EXPECT_NEAR(Points(e->GetRoot()->firstChild), 28.3465f, 0.01f);
    EXPECT_NEAR(Points(e->GetRoot()->firstChild->next), 28.3465f, 0.01f);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(Doc()), before);
}

// A size typed with a decimal comma keeps its fraction in the Font dialog and in Other Size, as with a point.
TEST_F(MatrixFontDialogsTest, SizesTypedWithADecimalCommaKeepTheirFraction) {
    Start();
    Keys("ab");
    Key(Qt::Key_Home, Qt::ShiftModifier);
    ceqn_editor* e = E();
    ceq* a = e->GetRoot()->firstChild;
    ScriptedModalRunner runner;
    runner.Queue([](QDialog& dialog) {
        auto* size = GetDlgItem<QComboBox>(&dialog, CFontDlg1::kSizeCombo);
        size->setFocus();
        size->lineEdit()->selectAll();
        QTest::keyClicks(size->lineEdit(), QStringLiteral("10,5"));
        return static_cast<int>(QDialog::Accepted);
    });
    TakeMessages();
    Menu(32777);
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(Points(a), 10.5f);
    runner.Queue([](QDialog& dialog) {
        Type(GetDlgItem<QLineEdit>(&dialog, COtherSizeDlg::kValueEdit), "13,5");
        return static_cast<int>(QDialog::Accepted);
    });
    Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(runner.shown.size(), 2u);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(Points(a), 13.5f);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
