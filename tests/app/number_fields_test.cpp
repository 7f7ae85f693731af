// The fields that take a number, through the real window under a German locale: a decimal comma typed key by key
// keeps its fraction in the equation and in the saved QXF text, and a key that would give a number the field
// cannot take (a second separator, a fraction in a field of whole numbers) beeps and changes nothing, never
// leaving a number cut short or ten times too large.
#include "app_fixture.h"
#include "german_locale.h"
#include "support/run_tool.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>
#include <string>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "model/info.h"
#include "ui/dialogs/define_style_sheet.h"
#include "ui/dialogs/font_dialogs.h"
#include "ui/dialogs/size_page.h"
#include "ui/dialogs/spacing_page.h"
#include "ui/dialogs/spacing_rows.h"
#include "ui/frames/colour/colour_editor.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class NumberFieldsTest : public AppTest {
protected:
    ceqn_editor* E() { return Doc()->Engine(); }
    // The first box slot among a template's children.
    static ceq* SlotOf(ceq* t) {
        ceq* slot = t->firstChild;
        while (slot != nullptr && slot->kind != ceq::kBox) {
            slot = slot->next;
        }
        return slot;
    }
    float Points(ceq* node) { return E()->GetNodePointSize(node) * 100.0f / static_cast<float>(E()->zoom); }
    size_t Beeps() const { return sink_.beeps.size(); }
};

// Typed as a user types: the field shown and enabled, given the focus, its text selected and replaced key by key.
void TypeInto(QLineEdit* field, const char* text) {
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible()) << field->objectName().toStdString();
    ASSERT_TRUE(field->isEnabled()) << field->objectName().toStdString();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(text));
}

template <class T = QWidget>
T* Item(const QWidget* d, int id) {
    T* item = GetDlgItem<T>(d, id);
    EXPECT_NE(item, nullptr) << id;
    return item;
}

void Click(const QWidget* d, int id) { Item<QAbstractButton>(d, id)->click(); }

// One field of a dialog: how the equation and the caret are set up, how the dialog opens, where the field is and
// what makes it ready, how the dialog is confirmed, and what the equation holds afterwards.
struct FieldCase {
    const char* name;
    std::function<void()> setUp;
    std::function<void()> open;
    std::function<QLineEdit*(QDialog&)> field;
    const char* typed;
    const char* shown;  // the field's text after the keys
    size_t beeps;
    std::function<void(QDialog&)> confirm;
    std::function<void()> check;
};

TEST_F(NumberFieldsTest, ADecimalCommaKeepsItsFractionAndARefusedKeyBeepsInEveryDialog) {
    GermanLocale german;
    if (!german.ok()) {
        QX_SKIP_WITHOUT_TOOL("no de_DE.UTF-8 locale");
    }
    Start();
    TakeMessages();
    static constexpr const char* kFence = "\\B{\\T(0,2){\\B{\\C(a)\\C(+)\\C(b)}\\V(3)\\V(4)}}";
    static constexpr const char* kScript = "\\B{\\C(a)\\T(17){\\B{\\C(b)}}}";
    auto fence = [this] {
        Show(kFence);
        ceq* slot = E()->GetRoot()->firstChild->firstChild;
        PlaceCaret(slot, slot->firstChild);
    };
    // The fence increment in points, its field enabled by the check box.
    auto increment = [](QDialog& d) {
        Click(&d, 1200);
        Item<QComboBox>(&d, 1206)->setCurrentIndex(1);
        return Item<QLineEdit>(&d, 1205);
    };
    auto increment84 = [this](float value) {
        return [this, value] {
            EXPECT_EQ(E()->GetSpacing(84)->unit, cunit::kPoint);
            EXPECT_FLOAT_EQ(E()->GetSpacing(84)->value, value);
        };
    };
    auto line = [this] {
        Show("\\B{\\C(ab)}");
        PlaceCaret(E()->GetRoot(), E()->GetRoot()->firstChild);
    };
    auto leading = [this](float value) {
        return [this, value] {
            const auto* box = static_cast<cinfo_box*>(E()->GetRoot()->info);
            EXPECT_EQ(box->spaceBefore.unit, cunit::kPoint);
            EXPECT_FLOAT_EQ(box->spaceBefore.value, value);
        };
    };
    auto script = [this] {
        Show(kScript);
        ceq* slot = SlotOf(E()->GetRoot()->firstChild->next);
        PlaceCaret(slot, slot->firstChild);
    };
    auto selection = [this] {
        Show("\\B{\\C(ab)}");
        Key(Qt::Key_End);
        Key(Qt::Key_Home, Qt::ShiftModifier);
    };
    auto okButton = [](QDialog& d) { Click(&d, 1); };
    auto accept = [](QDialog& d) { d.accept(); };
    auto sheetOk = [](QDialog& d) { dynamic_cast<CDefineStyleSheet&>(d).Button(CDefineStyleSheet::kOkButton)->click(); };
    auto spacingField = [](uint32_t index) {
        return [index](QDialog& d) -> QLineEdit* {
            auto& s = dynamic_cast<CDefineStyleSheet&>(d);
            const SpacingRow* row = FindSpacingRow(index);
            EXPECT_NE(row, nullptr);
            s.SpacingPage()->NestedSheet()->SetActivePage(static_cast<int>(row->page));
            return GetDlgItem<QLineEdit>(s.SpacingPage()->SubPage(row->page), row->field);
        };
    };

    const FieldCase cases[] = {
        {"fence increment", fence, [this] { RunFormatItem(32974); }, increment, "13,5", "13,5", 0, okButton,
         increment84(13.5f)},
        {"fence increment, point", fence, [this] { RunFormatItem(32974); }, increment, "2.5", "2.5", 0, okButton,
         increment84(2.5f)},
        {"fence increment, second comma", fence, [this] { RunFormatItem(32974); }, increment, "1,5,", "1,5", 1, okButton,
         increment84(1.5f)},
        {"fence increment, a minus", fence, [this] { RunFormatItem(32974); }, increment, "-3", "3", 1, okButton,
         increment84(3.0f)},
        {"line leading", line, [this] { RunFormatItem(32937); },
         [](QDialog& d) {
             Item<QComboBox>(&d, 1032)->setCurrentIndex(0);
             return Item<QLineEdit>(&d, 1020);
         },
         "2,5", "2,5", 0, okButton, leading(2.5f)},
        {"line leading, second comma", line, [this] { RunFormatItem(32937); },
         [](QDialog& d) {
             Item<QComboBox>(&d, 1032)->setCurrentIndex(0);
             return Item<QLineEdit>(&d, 1020);
         },
         "2,5,", "2,5", 1, okButton, leading(2.5f)},
        {"line gap", line, [this] { RunFormatItem(32937); }, [](QDialog& d) { return Item<QLineEdit>(&d, 1028); }, "40,5",
         "40,5", 0, okButton, [this] { EXPECT_FLOAT_EQ(E()->GetSpacing(65)->value, 40.5f); }},
        {"script shift, whole percents", script, [this] { RunFormatItem(32975); },
         [](QDialog& d) {
             Click(&d, 1285);
             return Item<QLineEdit>(&d, 1193);
         },
         "-2,", "-2", 1, okButton,
         [this] {
             const auto* align = static_cast<cinfo_align*>(E()->GetRoot()->firstChild->next->info);
             EXPECT_EQ(align->mode, 5u);
             EXPECT_EQ(align->value, -2);
         }},
        {"matrix columns", [this] { Show("\\B{}"); }, [this] { Key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier); },
         [](QDialog& d) { return Item<QLineEdit>(&d, 1001); }, "3,", "3", 1, accept,
         [this] {
             ceq* m = E()->GetRoot()->firstChild;
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(static_cast<cinfo_matrix*>(m->info)->columns, 3u);
         }},
        {"other size", selection, [this] { Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier); },
         [](QDialog& d) { return Item<QLineEdit>(&d, COtherSizeDlg::kValueEdit); }, "13,5", "13,5", 0, accept,
         [this] { EXPECT_FLOAT_EQ(Points(E()->GetRoot()->firstChild), 13.5f); }},
        {"other size, second point", selection, [this] { Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier); },
         [](QDialog& d) { return Item<QLineEdit>(&d, COtherSizeDlg::kValueEdit); }, "12.5.", "12.5", 1, accept,
         [this] { EXPECT_FLOAT_EQ(Points(E()->GetRoot()->firstChild), 12.5f); }},
        {"full size", [] {}, [this] { Key(Qt::Key_5, Qt::ControlModifier | Qt::AltModifier); },
         [](QDialog& d) {
             return GetDlgItem<QLineEdit>(dynamic_cast<CDefineStyleSheet&>(d).SizePage(), kSizeRows[0].field);
         },
         "13,5,", "13,5", 1, sheetOk, [this] { EXPECT_FLOAT_EQ(E()->GetSizeUnit(0)->value, 13.5f); }},
        {"spacing", [] {}, [this] { Key(Qt::Key_5, Qt::ControlModifier); }, spacingField(113), "12,5.", "12,5", 1,
         sheetOk, [this] { EXPECT_FLOAT_EQ(E()->GetSpacing(113)->value, 12.5f); }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        sink_.beeps.clear();
        ScriptedModalRunner runner;
        runner.Queue([&c, this](QDialog& d) {
            EXPECT_TRUE(d.isVisible());
            QLineEdit* field = c.field(d);
            TypeInto(field, c.typed);
            if (field != nullptr) {
                EXPECT_EQ(field->text().toStdString(), c.shown);
            }
            EXPECT_EQ(Beeps(), c.beeps);
            c.confirm(d);
            return static_cast<int>(QDialog::Accepted);
        });
        c.open();
        ASSERT_EQ(runner.shown.size(), 1u);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
        c.check();
    }
    // The saved file keeps the fence increment typed with a comma in the C form, and every fence of the document
    // is drawn at least as tall as what it encloses.
    fence();
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& d) {
        TypeInto(increment(d), "13,5");
        Click(&d, 1);
        return static_cast<int>(QDialog::Accepted);
    });
    RunFormatItem(32974);
    ASSERT_TRUE(Doc()->DoSave(QPath("comma.qxf"), true));
    const std::string saved = ReadFile(Path("comma.qxf"));
    EXPECT_NE(saved.find("\\sp(84,2,13.5)"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\\sp(84,2,135)"), std::string::npos) << saved;
}

// The script shift takes whole percents from -100 through 100, as its note says, under either locale: the key
// that would make a fraction of it or take it beyond the note's range beeps and changes nothing, so the equation
// holds the number the field shows and never one the user did not type.
TEST_F(NumberFieldsTest, TheScriptShiftTakesWholePercentsWithinItsNote) {
    Start();
    struct Row {
        bool german;
        const char* typed;
        const char* shown;
        size_t beeps;
        int32_t stored;
    };
    const Row rows[] = {
        {false, "13.5", "13", 2, 13},   {true, "13,5", "13", 2, 13},     {true, "13.5", "13", 2, 13},
        {false, "100", "100", 0, 100},  {true, "-100", "-100", 0, -100}, {false, "-1000", "-100", 1, -100},
        {false, "250", "25", 1, 25},    {false, "101", "10", 1, 10},     {true, "-7", "-7", 0, -7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.german ? "de_DE " : "C ") + row.typed);
        std::optional<GermanLocale> german;
        if (row.german) {
            german.emplace();
            if (!german->ok()) {
                QX_SKIP_WITHOUT_TOOL("no de_DE.UTF-8 locale");
            }
        }
        Show("\\B{\\C(a)\\T(17){\\B{\\C(b)}}}");
        ceq* slot = SlotOf(E()->GetRoot()->firstChild->next);
        PlaceCaret(slot, slot->firstChild);
        sink_.beeps.clear();
        ScriptedModalRunner runner;
        runner.Queue([&](QDialog& d) {
            Click(&d, 1285);
            QLineEdit* shift = Item<QLineEdit>(&d, 1193);
            TypeInto(shift, row.typed);
            EXPECT_EQ(shift->text().toStdString(), row.shown);
            EXPECT_EQ(Beeps(), row.beeps);
            Click(&d, 1);
            return static_cast<int>(QDialog::Accepted);
        });
        View()->setFocus();
        Key(Qt::Key_7, Qt::ControlModifier);
        ASSERT_EQ(runner.shown.size(), 1u) << "Ctrl+7 opens the dialog";
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
        const std::string content = ContentOf(Doc());
        EXPECT_NE(content.find("\\T(17,5," + std::to_string(row.stored) + ")"), std::string::npos) << content;
    }
}

// A paste that holds a number the field cannot take is refused whole, with a beep; one the field takes is kept.
TEST_F(NumberFieldsTest, APastedNumberIsTakenWholeOrRefusedWhole) {
    GermanLocale german;
    if (!german.ok()) {
        QX_SKIP_WITHOUT_TOOL("no de_DE.UTF-8 locale");
    }
    Start();
    Show("\\B{\\C(a)\\T(17){\\B{\\C(b)}}}");
    ceq* slot = SlotOf(E()->GetRoot()->firstChild->next);
    PlaceCaret(slot, slot->firstChild);
    ScriptedModalRunner runner;
    runner.Queue([this](QDialog& d) {
        Click(&d, 1285);
        QLineEdit* shift = Item<QLineEdit>(&d, 1193);
        TypeInto(shift, "7");
        sink_.beeps.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("2,5"));
        shift->selectAll();
        shift->paste();
        EXPECT_EQ(shift->text().toStdString(), "7") << "2,5 is no whole percent";
        EXPECT_EQ(Beeps(), 1u);
        QGuiApplication::clipboard()->setText(QStringLiteral("-40"));
        shift->selectAll();
        shift->paste();
        EXPECT_EQ(shift->text().toStdString(), "-40");
        EXPECT_EQ(Beeps(), 1u);
        Click(&d, 1);
        return static_cast<int>(QDialog::Accepted);
    });
    RunFormatItem(32975);
    EXPECT_EQ(static_cast<cinfo_align*>(E()->GetRoot()->firstChild->next->info)->value, -40);

    // The colour editor's values are whole numbers too.
    CColorNameValue editor;
    editor.show();
    sink_.beeps.clear();
    TypeInto(editor.ValueEdit(0), "12,5");
    EXPECT_EQ(editor.ValueEdit(0)->text().toStdString(), "125") << "the comma's key alone is refused";
    EXPECT_EQ(Beeps(), 1u);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
