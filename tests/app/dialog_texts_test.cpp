// Every text of the dialogs fits its control in this system's window fonts: each dialog opened from its command (a
// property sheet through every one of its pages) and its labels, check boxes, radio buttons, buttons and group
// titles measured against their controls. The suite runs again at 144 dpi (DialogTexts.At144Dpi).
#include "app_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "app/framework/property_sheet.h"
#include "app/framework/resources.h"
#include "app/framework/text_fitting.h"
#include "model/ceq.h"
#include "ui/dialogs/fence_pickers.h"
#include "ui/dialogs/import_export_sheet.h"
#include "ui/dialogs/sample_pictures.h"
#include "ui/dialogs/spacing_page.h"
#include "ui/dialogs/spacing_pictures.h"
#include "ui/dialogs/notice_tips.h"
#include "ui/dialogs/style_set_dialog.h"
#include "ui/frames/clips/clips_window.h"
#include "ui/frames/colour/colour_editor.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// An item of a menu as the menu shows it: without its mnemonic mark, its key and its dots.
QStringList MenuItemTexts(const QMenu* menu) {
    QStringList items;
    for (const QAction* action : menu->actions()) {
        QString text = action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        while (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
        items.push_back(text);
    }
    return items;
}

// The text of the first label of `root` that holds `part`; empty when none does.
QString LabelHolding(const QWidget* root, const QString& part) {
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->text().contains(part)) {
            return label->text();
        }
    }
    return QString();
}

// The sub-page of the Define Spacing page in a sheet, or null.
CDefineSpacingPage* SpacingPageIn(QDialog& dialog) {
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (auto* page = dynamic_cast<CDefineSpacingPage*>(widget)) {
            return page;
        }
    }
    return nullptr;
}

class DialogTextsTest : public AppTest {
protected:
    // Places the caret after the first element of the first slot of the first template, as a click there would.
    void CaretIntoFirstTemplate() {
        ceqn_editor* e = Doc()->Engine();
        ceq* first = e->GetRoot()->firstChild;
        ASSERT_TRUE(first != nullptr && first->kind == ceq::kTemplate);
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
    const QStringList items = MenuItemTexts(Frame()->FormatMenu());
    EXPECT_TRUE(items.contains(named)) << named.toStdString() << " in "
                                       << items.join(QStringLiteral(", ")).toStdString();
}

// Adjust Fence Height says where the incremental unit is set for the whole document: the Style menu's Define
// Spacing, on its fence page, named as the page names itself.
TEST_F(DialogTextsTest, AdjustFenceHeightNamesTheSpacingPageAsTheMenusHaveIt) {
    Start();
    Show("\\B{\\T(0,2){\\B{\\C(a)}\\V(3)\\V(4)}}");
    CaretIntoFirstTemplate();
    QString note;
    QString level;
    ScriptedModalRunner runner;
    runner.Queue([&note, &level](QDialog& dialog) {
        note = LabelHolding(&dialog, QStringLiteral("This value is from "));
        level = LabelHolding(&dialog, QStringLiteral("This value is for "));
        return static_cast<int>(QDialog::Rejected);
    });
    app_->Router().Execute(32974);
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(level.toStdString(), "(This value is for the fence at the cursor.)");
    EXPECT_EQ(note.toStdString(),
              "(This value is from Style -> Define Spacing -> Fences and Vertical Bars, and valid for the whole "
              "document.)");
    const QStringList path = note.section(QStringLiteral("from "), 1).section(QLatin1Char(','), 0, 0).split(
        QStringLiteral(" -> "));
    ASSERT_EQ(path.size(), 3);
    EXPECT_EQ(path[0].toStdString(), "Style");
    EXPECT_TRUE(MenuItemTexts(Frame()->StyleMenu()).contains(path[1]));
    // The page, as the Define Spacing page shows it.
    QStringList titles;
    ScriptedModalRunner spacing;
    spacing.Queue([&titles](QDialog& dialog) {
        if (CDefineSpacingPage* page = SpacingPageIn(dialog)) {
            for (int i = 0; i < page->NestedSheet()->GetPageCount(); ++i) {
                titles.push_back(page->NestedSheet()->GetPage(i)->Title());
            }
        }
        return static_cast<int>(QDialog::Rejected);
    });
    app_->Router().Execute(32938);
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.front(), path[2]);
}

// The Over/Under dialog names no menu that does not exist: the width is adjusted later by opening the dialog again
// with the cursor inside the template, where it then changes the current fence.
TEST_F(DialogTextsTest, OverUnderTellsHowToAdjustTheWidthLater) {
    Start();
    Show("\\B{\\T(46){\\B{\\C(x)}\\V(23)}}");
    CaretIntoFirstTemplate();
    CHorizontalFenceTypeDlg dialog(nullptr, false);
    const QString note = LabelHolding(&dialog, QStringLiteral("Fence Width"));
    EXPECT_EQ(note.toStdString(),
              "To adjust Fence Width later, place the cursor inside the template and open this dialog again from "
              "the palette. Or, click this button now.");
    EXPECT_FALSE(note.contains(QStringLiteral("menu")));
    ScriptedModalRunner runner;
    bool changesCurrent = false;
    runner.Queue([&changesCurrent](QDialog& shown) {
        auto* change = GetDlgItem<QCheckBox>(&shown, 3303);
        changesCurrent = change != nullptr && change->isEnabled() && change->isChecked();
        return static_cast<int>(QDialog::Rejected);
    });
    dialog.DoModal();
    EXPECT_TRUE(changesCurrent);
}

// The Export page of Define Spacing shows every unit and every baseline choice whole, beside its label and clear
// of the previews; the TeX page's check box reads as it must.
TEST_F(DialogTextsTest, DefineSpacingShowsItsListsWhole) {
    Start();
    ScriptedModalRunner runner;
    runner.Queue([](QDialog& dialog) {
        CDefineSpacingPage* page = SpacingPageIn(dialog);
        EXPECT_NE(page, nullptr);
        if (page == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        page->NestedSheet()->SetActivePage(kSpacingBounding);
        QCoreApplication::processEvents();
        CSpacingSubPage* bounding = page->SubPage(kSpacingBounding);
        EXPECT_TRUE(bounding->isVisible());
        const QRect previews = GetDlgItem(bounding, kPreviewFrameId)->geometry();
        const QList<QComboBox*> lists = bounding->findChildren<QComboBox*>();
        EXPECT_GE(lists.size(), 9);
        bool baselineSeen = false;
        bool millimetresSeen = false;
        for (QComboBox* list : lists) {
            EXPECT_TRUE(list->isVisible());
            EXPECT_LT(list->geometry().right(), previews.left());
            QStyleOptionComboBox option;
            option.initFrom(list);
            const QRect field =
                list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
            auto* baseline = dynamic_cast<CElidingComboBox*>(list);
            const int chosen = list->currentIndex();
            for (int i = 0; i < list->count(); ++i) {
                const QString text = list->itemText(i);
                const bool whole = list->fontMetrics().horizontalAdvance(text) <= field.width();
                if (text == QStringLiteral("Center line's baseline") || text == QStringLiteral("mm") ||
                    baseline == nullptr) {
                    EXPECT_TRUE(whole) << text.toStdString();
                }
                if (baseline != nullptr) {
                    // A choice too long for the field shows cut short, whole in its tooltip.
                    list->setCurrentIndex(i);
                    const QString shown = baseline->ShownText();
                    if (whole) {
                        EXPECT_EQ(shown, text);
                        EXPECT_TRUE(list->toolTip().isEmpty());
                    } else {
                        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
                        EXPECT_TRUE(text.startsWith(shown.chopped(1))) << shown.toStdString();
                        EXPECT_EQ(list->toolTip(), text);
                    }
                }
                baselineSeen |= text == QStringLiteral("Center line's baseline");
                millimetresSeen |= text == QStringLiteral("mm");
            }
            list->setCurrentIndex(chosen);
            // Nothing it covers: a label on its row ends before it.
            for (const QLabel* label : bounding->findChildren<QLabel*>()) {
                if (label->geometry().intersects(list->geometry())) {
                    ADD_FAILURE() << label->text().toStdString() << " under " << list->currentText().toStdString();
                }
            }
        }
        EXPECT_TRUE(baselineSeen);
        EXPECT_TRUE(millimetresSeen);
        const QStringList cut = TextsThatDoNotFit(bounding);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();

        page->NestedSheet()->SetActivePage(kSpacingTeXRule);
        QCoreApplication::processEvents();
        auto* alpha = GetDlgItem<QCheckBox>(page->TeXRulePage(), CPageTeXRule::kAlphaBox);
        EXPECT_NE(alpha, nullptr);
        if (alpha != nullptr) {
            EXPECT_EQ(alpha->text().toStdString(), "Separate Alpha and Numeric from Ordinary");
        }
        return static_cast<int>(QDialog::Rejected);
    });
    app_->Router().Execute(32938);
    EXPECT_EQ(runner.shown.size(), 1u);
}

// Every row label of the Define Spacing pages shows whole and clear of the fields and lists: the long ones, such as
// "Incremental unit for fixed fence", move the fields along instead of running into them.
TEST_F(DialogTextsTest, DefineSpacingRowLabelsStandClearOfTheirFields) {
    Start();
    ScriptedModalRunner runner;
    int pagesSeen = 0;
    runner.Queue([&pagesSeen](QDialog& dialog) {
        CDefineSpacingPage* page = SpacingPageIn(dialog);
        EXPECT_NE(page, nullptr);
        if (page == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        for (int k = 0; k < kSpacingTeXRule; ++k) {
            page->NestedSheet()->SetActivePage(k);
            QCoreApplication::processEvents();
            CSpacingSubPage* sub = page->SubPage(static_cast<SpacingPageKind>(k));
            SCOPED_TRACE(GetSpacingPageText(static_cast<SpacingPageKind>(k)).heading);
            ++pagesSeen;
            QList<QWidget*> fields;
            for (QWidget* w : sub->findChildren<QWidget*>()) {
                if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr) {
                    fields.push_back(w);
                }
            }
            EXPECT_FALSE(fields.isEmpty());
            for (const QLabel* label : sub->findChildren<QLabel*>()) {
                if (label->wordWrap() ||
                    label->text() == QLatin1String(GetSpacingPageText(static_cast<SpacingPageKind>(k)).heading)) {
                    continue;  // the notes and the heading
                }
                EXPECT_TRUE(label->isVisible()) << label->text().toStdString();
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
                // Its text ends a few pixels before the field of its row.
                const int textEnd = label->x() + label->fontMetrics().boundingRect(label->text()).width();
                for (const QWidget* field : fields) {
                    EXPECT_FALSE(label->geometry().intersects(field->geometry()))
                        << label->text().toStdString() << " under a field at " << field->x();
                    if (field->geometry().top() <= label->geometry().bottom() &&
                        field->geometry().bottom() >= label->geometry().top()) {
                        EXPECT_GE(field->x() - textEnd, 3) << label->text().toStdString();
                    }
                }
            }
        }
        return static_cast<int>(QDialog::Rejected);
    });
    app_->Router().Execute(32938);
    EXPECT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(pagesSeen, static_cast<int>(kSpacingTeXRule));
}

// Import/Export Options keeps its width on every tab: the MathType page wraps its long check boxes within the
// page's own width instead of widening the sheet, and going back to a narrower page finds the sheet as it was.
TEST_F(DialogTextsTest, ImportExportOptionsKeepsItsWidthOnEveryPage) {
    Start();
    ScriptedModalRunner runner;
    runner.Queue([](QDialog& dialog) {
        auto* sheet = dynamic_cast<PropertySheet*>(&dialog);
        EXPECT_NE(sheet, nullptr);
        if (sheet == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        QCoreApplication::processEvents();
        const int width = dialog.width();
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            sheet->SetActivePage(i);
            QCoreApplication::processEvents();
            PropertyPage* page = sheet->GetPage(i);
            SCOPED_TRACE(page->Title().toStdString());
            EXPECT_EQ(dialog.width(), width);
            const QStringList cut = TextsThatDoNotFit(page);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
            for (const QCheckBox* box : page->findChildren<QCheckBox*>()) {
                EXPECT_TRUE(page->rect().contains(box->geometry())) << box->text().toStdString();
            }
        }
        // The MathType page's long check boxes wrap onto lines of their own, whole.
        sheet->SetActivePage(3);
        QCoreApplication::processEvents();
        int wrapped = 0;
        for (const QCheckBox* box : sheet->GetPage(3)->findChildren<QCheckBox*>()) {
            EXPECT_TRUE(box->isVisible());
            if (box->hasHeightForWidth()) {
                ++wrapped;
                EXPECT_GE(box->height(), box->heightForWidth(box->width())) << box->text().toStdString();
                EXPECT_GT(box->heightForWidth(box->width()), 2 * box->fontMetrics().height() - 2);
            }
        }
        EXPECT_EQ(wrapped, 2);
        // A blank after every comma.
        for (const auto& [page, id, text] :
             {std::tuple{1, 1217, "Use TeX annotation if found, instead of parsing MathML"},
              std::tuple{3, 1228,
                         "When opening or pasting MathType(tm) equation, use MathML data over the native MTEF data, "
                         "if MathML data found"}}) {
            const auto* box = GetDlgItem<QCheckBox>(sheet->GetPage(page), id);
            EXPECT_NE(box, nullptr) << id;
            if (box != nullptr) {
                EXPECT_EQ(box->text().toStdString(), text);
            }
        }
        sheet->SetActivePage(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.width(), width);
        return static_cast<int>(QDialog::Rejected);
    });
    app_->Router().Execute(32772);
    EXPECT_EQ(runner.shown.size(), 1u);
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
    // The room the label asks for its text, which may be a pixel more than the text's advance.
    const int excess = label->sizeHint().width() - 40;
    ASSERT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(label->text()));
    ASSERT_GT(excess, 0);

    FitTextsToControls(&dialog);
    EXPECT_TRUE(TextsThatDoNotFit(&dialog).isEmpty()) << TextsThatDoNotFit(&dialog).join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(label->width(), label->sizeHint().width());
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
}  // namespace QX_TEST_FILE
}  // namespace apptest

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// The rectangle of a widget that its parents leave visible, in its own coordinates.
QRect VisiblePart(const QWidget* widget) {
    QRect visible = widget->rect();
    QPoint offset(0, 0);  // the widget's origin in the coordinates of the parent reached
    for (const QWidget* w = widget; w->parentWidget() != nullptr && !w->isWindow(); w = w->parentWidget()) {
        offset += w->pos();
        visible &= w->parentWidget()->rect().translated(-offset);
    }
    return visible;
}

// Every help text of the Define Spacing pages shows whole: each wrapped note has the height its lines need at its
// width, and the page and the sheet show all of it (no line cut off at the page's edge), clear of the controls.
TEST_F(DialogTextsTest, DefineSpacingNotesShowEveryLine) {
    Start();
    ScriptedModalRunner runner;
    int notes = 0;
    runner.Queue([&notes](QDialog& dialog) {
        CDefineSpacingPage* page = SpacingPageIn(dialog);
        EXPECT_NE(page, nullptr);
        if (page == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        for (int k = 0; k < kSpacingTeXRule; ++k) {
            page->NestedSheet()->SetActivePage(k);
            QCoreApplication::processEvents();
            CSpacingSubPage* sub = page->SubPage(static_cast<SpacingPageKind>(k));
            SCOPED_TRACE(GetSpacingPageText(static_cast<SpacingPageKind>(k)).heading);
            for (const QLabel* label : sub->findChildren<QLabel*>()) {
                if (!label->wordWrap()) {
                    continue;
                }
                ++notes;
                const std::string text = label->text().toStdString();
                EXPECT_TRUE(label->isVisible()) << text;
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << text;
                // Its lines as the label draws them, all inside the part of it the page and sheet show.
                const QRect lines = label->fontMetrics().boundingRect(label->contentsRect(),
                                                                      Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                                                      label->text());
                EXPECT_TRUE(VisiblePart(label).contains(lines)) << text << ": lines to y " << lines.bottom()
                                                                << ", shown to y " << VisiblePart(label).bottom();
                for (const QWidget* other : sub->findChildren<QWidget*>()) {
                    if (other != label && other->isVisible() && other->parentWidget() == sub &&
                        qobject_cast<const QLabel*>(other) == nullptr) {
                        EXPECT_FALSE(lines.translated(label->pos()).intersects(other->geometry()))
                            << text << " under " << other->metaObject()->className();
                    }
                }
            }
        }
        return static_cast<int>(QDialog::Rejected);
    });
    app_->Router().Execute(32938);
    EXPECT_EQ(runner.shown.size(), 1u);
    EXPECT_GE(notes, 6);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// The Accents page's previews show the primed character they are about: the page draws its preview picture, and
// that picture differs from the same sample with the accents on its characters taken off, around the character.
TEST_F(DialogTextsTest, DefineSpacingAccentPreviewShowsThePrime) {
    const std::string sample = SpacingPageSample(kSpacingAccent);
    // The sample with every accent taken off its character (an accent around nothing left out).
    const std::string bare = std::regex_replace(
        std::regex_replace(sample, std::regex(R"(\\A\(\d+,\d+\)\{(\\C\([^)]*\))\})"), "$1"),
        std::regex(R"(\\A\(\d+,\d+\)\{\})"), "");
    ASSERT_NE(bare, sample) << "no accent on a character";
    const QImage primed = DrawSampleCard(120, 179, sample.c_str(), nullptr, 0);
    const QImage plain = DrawSampleCard(120, 179, bare.c_str(), nullptr, 0);
    ASSERT_FALSE(primed.isNull());
    ASSERT_FALSE(plain.isNull());
    int differing = 0;
    for (int y = 0; y < primed.height(); ++y) {
        for (int x = 0; x < primed.width(); ++x) {
            differing += primed.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 4) << "the preview shows no prime";

    // The page in the real dialog draws the picture of its first preview at the preview's place.
    Start();
    ScriptedModalRunner runner;
    bool seen = false;
    runner.Queue([&seen](QDialog& dialog) {
        CDefineSpacingPage* page = SpacingPageIn(dialog);
        EXPECT_NE(page, nullptr);
        if (page == nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        page->NestedSheet()->SetActivePage(kSpacingAccent);
        QCoreApplication::processEvents();
        CSpacingSubPage* sub = page->SubPage(kSpacingAccent);
        EXPECT_EQ(sub->CurrentPreview(), 1);
        const QImage picture = LoadBitmapResource(sub->PreviewPicture(1)).convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(picture.isNull());
        // At the picture's own size (a screen of more dots to the inch draws it scaled).
        const QImage shown = sub->grab(QRect(sub->PreviewOrigin(), picture.size()))
                                 .toImage()
                                 .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        int same = 0, drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if ((picture.pixel(x, y) & 0xFFFFFF) != 0xFF00FF) {
                    ++drawn;
                    same += std::abs(qGray(picture.pixel(x, y)) - qGray(shown.pixel(x, y))) < 48 ? 1 : 0;
                }
            }
        }
        EXPECT_GT(drawn, 1000);
        EXPECT_GE(same * 100, drawn * 95);
        seen = true;
        return static_cast<int>(QDialog::Rejected);
    });
    app_->Router().Execute(32938);
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
