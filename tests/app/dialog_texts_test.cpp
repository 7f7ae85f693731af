// Every text of the dialogs fits its control in this system's window fonts: each dialog opened from its command (a
// property sheet through every one of its pages) and its labels, check boxes, radio buttons, buttons and group
// titles measured against their controls. The suite runs again at 144 dpi (DialogTexts.At144Dpi).
#include "app_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <memory>
#include <utility>
#include <vector>

#include "app/framework/modal_runner.h"
#include "app/framework/property_sheet.h"
#include "app/framework/resources.h"
#include "app/framework/text_fitting.h"
#include "model/ceq.h"
#include "ui/dialogs/fence_pickers.h"
#include "ui/dialogs/notice_tips.h"
#include "ui/dialogs/style_set_dialog.h"
#include "ui/frames/clips/clips_window.h"
#include "ui/frames/colour/colour_editor.h"

namespace apptest {
namespace {

class DialogTextsTest : public AppTest {
protected:
    // The texts that do not fit in the dialog a command opens (every page of a sheet), or a note that none opened.
    QStringList CutTextsOf(uint32_t command) {
        ScriptedModalRunner runner;
        QStringList cut;
        runner.Queue([&cut](QDialog& dialog) {
            // Every page of the sheet, and every page of the sheets inside its pages (the spacing kinds).
            auto visit = [](PropertySheet* sheet) {
                for (int i = 0; i < sheet->GetPageCount(); ++i) {
                    sheet->SetActivePage(i);
                    QCoreApplication::processEvents();
                }
            };
            if (auto* sheet = dynamic_cast<PropertySheet*>(&dialog)) {
                visit(sheet);
                for (PropertySheet* nested : dialog.findChildren<PropertySheet*>()) {
                    for (int i = 0; i < sheet->GetPageCount(); ++i) {
                        sheet->SetActivePage(i);
                        QCoreApplication::processEvents();
                        if (nested->isVisible()) {
                            visit(nested);
                        }
                    }
                }
            }
            QCoreApplication::processEvents();
            cut = TextsThatDoNotFit(&dialog);
            return static_cast<int>(QDialog::Rejected);
        });
        app_->Router().Execute(command);
        if (runner.shown.empty()) {
            cut << QStringLiteral("no dialog opened");
        }
        return cut;
    }
};

TEST_F(DialogTextsTest, EveryTextFitsItsControl) {
    Start();
    Keys("x+1");
    // Add Matrix inserts at the caret; Other Size asks for a selection.
    const QStringList matrix = CutTextsOf(32932);
    EXPECT_TRUE(matrix.isEmpty()) << matrix.join(QLatin1Char('\n')).toStdString();
    Key(Qt::Key_A, Qt::ControlModifier);
    const uint32_t commands[] = {
        32777,  // Font
        32811,  // Define Style (the sheet with every page)
        32873,  // Other Size
        32875,  // Preferences
        32900,  // StyleSet
        32772,  // Import/Export Options
        57664,  // About
    };
    for (uint32_t command : commands) {
        const QStringList cut = CutTextsOf(command);
        EXPECT_TRUE(cut.isEmpty()) << command << ":\n" << cut.join(QLatin1Char('\n')).toStdString();
    }
}

// The element dialogs, each opened from its command with the caret in the template it works on, and the file
// dialogs of Open, Save As and Save Copy As.
TEST_F(DialogTextsTest, ElementAndFileDialogTextsFit) {
    Start();
    struct Case {
        const char* content;  // the caret goes after the first element of the first template's first slot
        uint32_t command;
    };
    const Case cases[] = {
        {"\\B{\\T(0,2){\\B{\\C(a)}\\V(3)\\V(4)}}", 32795},         // Fence Alignment
        {"\\B{\\T(0,2){\\B{\\C(a)}\\V(3)\\V(4)}}", 32974},         // Adjust Fence Height
        {"\\B{\\T(0,2){\\B{\\C(a)}\\V(3)\\V(4)}}", 33122},         // Change Fence Type
        {"\\B{\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}", 32796},   // Template Alignment
        {"\\B{\\T(30){\\B{\\C(f)}\\I(0,2)}}", 32977},              // Large Operator Alignment
        {"\\B{\\T(17){\\B{\\C(b)}}}", 32975},                       // Script Box Alignment
        {"\\B{\\C(a)}", 32937},                                     // Line Spacing
        {"\\B{\\C(a)}", 57601},                                     // Open
        {"\\B{\\C(a)}", 57604},                                     // Save As
        {"\\B{\\C(a)}", 32881},                                     // Save Copy As
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Show(c.content);
        ceqn_editor* e = Doc()->Engine();
        ceq* first = e->GetRoot()->firstChild;
        if (first != nullptr && first->kind == ceq::kTemplate) {
            ceq* slot = first->firstChild;
            while (slot != nullptr && slot->kind != ceq::kBox) {
                slot = slot->next;
            }
            ASSERT_NE(slot, nullptr);
            e->DropSelection();
            e->currentBox = slot;
            e->caretElement = slot->firstChild;
            e->formatStale = 1;
            e->UpdateCurrentFormat();
        }
        const QStringList cut = CutTextsOf(c.command);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    }
}

// The dialogs opened from inside other windows (the clips' folders, the colour editor, the style set names, the
// fence and frame pickers of the palettes, the notices and tips), fitted as every dialog is before it shows.
TEST_F(DialogTextsTest, InnerDialogTextsFit) {
    Start();
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<CMacroItemFolderDialog>());
    // New and Rename of a clips folder, with their own titles and prompts.
    for (const auto& [title, prompt] : {std::pair{59508, 59506}, std::pair{59514, 59507}}) {
        dialogs.push_back(std::make_unique<CMacroItemFolderNameDialog>(
            QString::fromStdString(LoadStringResource(title)), QString::fromStdString(LoadStringResource(prompt)),
            "folder", nullptr));
    }
    dialogs.push_back(std::make_unique<CColorNameValue>());
    dialogs.push_back(std::make_unique<CStyleSetNewDlg>());
    dialogs.push_back(std::make_unique<CStyleSetRenameDlg>());
    dialogs.push_back(std::make_unique<CFenceTypeDlg>(nullptr, true));
    dialogs.push_back(std::make_unique<CHorizontalFenceTypeDlg>(nullptr, true));
    dialogs.push_back(std::make_unique<CFrameCornerDlg>(nullptr, 10u, true));
    dialogs.push_back(std::make_unique<NoticeBox>());
    dialogs.push_back(std::make_unique<CTipsDlgQX>());
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog->metaObject()->className());
        FitTextsToControls(dialog.get());
        dialog->show();
        QCoreApplication::processEvents();
        const QStringList cut = TextsThatDoNotFit(dialog.get());
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        dialog->hide();
    }
}

// The Fence Types dialog says where the fence height is adjusted later: the Format menu holds the item it names.
TEST_F(DialogTextsTest, FenceTypesNamesAFormatMenuItem) {
    Start();
    CFenceTypeDlg dialog(nullptr, true);
    const QString lead = QStringLiteral("select Format -> ");
    QString named;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        const qsizetype at = label->text().indexOf(lead);
        if (at >= 0) {
            named = label->text().mid(at + lead.size());
            named = named.left(named.indexOf(QStringLiteral(" later")));
        }
    }
    ASSERT_FALSE(named.isEmpty());
    QStringList items;
    for (const QAction* action : Frame()->FormatMenu()->actions()) {
        // The item as the menu shows it: without its mnemonic mark, its key and its dots.
        QString text = action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        while (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
        items.push_back(text);
    }
    EXPECT_TRUE(items.contains(named)) << named.toStdString() << " in "
                                       << items.join(QStringLiteral(", ")).toStdString();
}

// Fitting widens a cut one-line text and moves what stands to its right, makes a cut wrapped text taller and moves
// what stands below it, and grows a fixed-size dialog by as much.
TEST(TextFitting, CutTextsGetRoomAndTheirNeighboursMove) {
    QDialog dialog;
    dialog.setFixedSize(200, 100);
    auto* label = new QLabel(QStringLiteral("A label much longer than its little box"), &dialog);
    label->setGeometry(5, 5, 40, 14);
    auto* field = new QLineEdit(&dialog);
    field->setGeometry(50, 5, 60, 14);
    auto* group = new QGroupBox(&dialog);
    group->setGeometry(0, 0, 120, 20);  // spans the label's right edge
    auto* note = new QLabel(QStringLiteral("A wrapped note of many words that needs more than one line of its box"),
                            &dialog);
    note->setWordWrap(true);
    note->setGeometry(5, 25, 120, 14);
    auto* below = new QLineEdit(&dialog);
    below->setGeometry(5, 60, 60, 14);
    ASSERT_FALSE(TextsThatDoNotFit(&dialog).isEmpty());
    const int excess = label->fontMetrics().horizontalAdvance(label->text()) - 40;
    ASSERT_GT(excess, 0);

    FitTextsToControls(&dialog);
    EXPECT_TRUE(TextsThatDoNotFit(&dialog).isEmpty()) << TextsThatDoNotFit(&dialog).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(field->x(), 50 + excess);
    EXPECT_EQ(group->width(), 120 + excess);
    EXPECT_GT(below->y(), 60);
    EXPECT_EQ(below->y() - 60, note->height() - 14);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_GE(dialog.width(), field->geometry().right());
    EXPECT_GE(dialog.height(), below->geometry().bottom());
    // A second fitting changes nothing.
    const QRect fieldAt = field->geometry();
    FitTextsToControls(&dialog);
    EXPECT_EQ(field->geometry(), fieldAt);
}

}  // namespace
}  // namespace apptest
