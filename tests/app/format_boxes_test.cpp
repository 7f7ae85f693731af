// The format toolbar's boxes, the zoom box and the size window through the real window: what they show at the
// caret after edits and caret moves, and what picking an entry or typing a size does.
#include "app_fixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCollator>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include "model/qxf_equation.h"
#include "model/unit.h"
#include "ui/frames/combos/flat_combo_box.h"
#include "ui/frames/combos/font_name_combo.h"
#include "ui/frames/combos/format_combo_rules.h"
#include "ui/frames/edit_bar.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/frame_commands.h"
#include "ui/frames/size_info_bar.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

std::vector<std::string> Texts(const QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) {
        out.push_back(box->itemText(i).toStdString());
    }
    return out;
}

class FormatBoxesTest : public AppTest {
protected:
    void TearDown() override {
        CMainFrame::SetStyleSetImporter(nullptr);
        AppTest::TearDown();
    }
    CEditBar* Bar() { return Frame()->Bars().EditBar(); }
    CSizeInfoDialogBar* SizeBar() { return Frame()->Bars().SizeInfo(); }
    ceqn_editor* E() { return Doc()->Engine(); }
    std::string Pane() { return Frame()->StylePaneText().toStdString(); }
    std::string SizeText() { return Bar()->SizeBox()->currentText().toStdString(); }
    void SelectAll() { Key(Qt::Key_A, Qt::ControlModifier); }
    // The point size of each character of the top box.
    std::vector<float> Sizes() {
        std::vector<float> out;
        for (ceq* n = E()->GetRoot()->firstChild; n != nullptr; n = n->next) {
            out.push_back(E()->GetNodeSymbolPointSize(n));
        }
        return out;
    }
    // Opens a box's list and clicks an entry in it.
    void Pick(QComboBox* box, int index) {
        box->showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView* view = box->view();
        ASSERT_TRUE(view->isVisible());
        const QModelIndex item = box->model()->index(index, 0);
        view->scrollTo(item);
        view->setCurrentIndex(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(item).center());
        QCoreApplication::processEvents();
    }
    std::array<std::string, 7> Values() {
        std::array<std::string, 7> out;
        const auto texts = SizeBar()->ValueTexts();
        for (size_t i = 0; i < 7; ++i) {
            out[i] = texts[i].toStdString();
        }
        return out;
    }
};

TEST_F(FormatBoxesTest, TheToolbarAndTheZoomBoxAtStart) {
    Start();
    CEditBar* bar = Bar();
    // The boxes stand before the Open button, in order.
    const QList<QAction*> actions = bar->actions();
    ASSERT_GE(actions.size(), 5);
    EXPECT_EQ(bar->widgetForAction(actions[0]), bar->FontBox());
    EXPECT_EQ(bar->widgetForAction(actions[1]), bar->StyleBox());
    EXPECT_EQ(bar->widgetForAction(actions[2]), bar->SizeBox());
    EXPECT_EQ(bar->widgetForAction(actions[3]), bar->StyleSetBox());
    EXPECT_EQ(bar->widgetForAction(actions[4]), bar->OpenButton());
    EXPECT_EQ(bar->FontBox()->width(), 150);
    // The boxes of a few entries are at least their own widths, and wide enough for their longest entry.
    EXPECT_GE(bar->StyleBox()->width(), 80);
    EXPECT_GE(bar->SizeBox()->width(), 60);
    EXPECT_GE(bar->StyleSetBox()->width(), 125);
    for (QComboBox* box : {static_cast<QComboBox*>(bar->StyleBox()), static_cast<QComboBox*>(bar->SizeBox()),
                           static_cast<QComboBox*>(bar->StyleSetBox())}) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        const QRect field =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        for (int i = 0; i < box->count(); ++i) {
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), field.width())
                << box->itemText(i).toStdString();
        }
    }

    // The font box: the fonts sorted, the blank entry last, "QXTimes" shown.
    const std::vector<std::string> fonts = Texts(bar->FontBox());
    ASSERT_GE(fonts.size(), 2u);
    EXPECT_EQ(fonts.back(), "  ");
    EXPECT_EQ(bar->FontBox()->currentText().toStdString(), "QXTimes");
    QCollator collator;
    for (size_t i = 1; i + 1 < fonts.size(); ++i) {
        EXPECT_LE(collator.compare(QString::fromStdString(fonts[i - 1]), QString::fromStdString(fonts[i])), 0)
            << fonts[i - 1] << " " << fonts[i];
    }
    EXPECT_EQ(bar->StyleBox()->currentText().toStdString(), "Math Default");
    EXPECT_EQ(bar->StyleBox()->count(), 12);
    EXPECT_EQ(SizeText(), "12");
    EXPECT_EQ(Texts(bar->StyleSetBox()), (std::vector<std::string>{"User Setting", "Default Setting",
                                                                   "Factory Setting", "StyleSet dialog...",
                                                                   "-----------------------------"}));
    EXPECT_EQ(bar->StyleSetBox()->currentIndex(), 0);

    // The zoom box.
    auto* zoom = dynamic_cast<CStatusCombo*>(Frame()->ZoomBox());
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(ZoomText(), "300%");
    Frame()->SetZoomCombo(125);
    EXPECT_EQ(zoom->count(), 6);
    EXPECT_EQ(zoom->itemText(5).toStdString(), "125%");
    EXPECT_EQ(ZoomText(), "125%");
    Frame()->SetZoomCombo(175);
    EXPECT_EQ(zoom->count(), 6);
    EXPECT_EQ(ZoomText(), "175%");
    Frame()->SetZoomCombo(200);
    EXPECT_EQ(ZoomText(), "200%");
}

TEST_F(FormatBoxesTest, TheStyleBoxRunsTheMenuCommandAndTheStatusShowsTheStyle) {
    Start();
    Keys("x");
    EXPECT_EQ(Pane(), "\tVariable");
    SelectAll();
    Pick(Bar()->StyleBox(), 9);  // Bold
    const std::string picked = QxfOf(Doc());
    EXPECT_TRUE(View()->hasFocus());
    EXPECT_EQ(Bar()->StyleBox()->currentText().toStdString(), "Bold Italic");  // a bold variable
    // The same as the menu's Bold.
    app_->Router().Execute(57643);  // Undo
    SelectAll();
    ASSERT_NE(QxfOf(Doc()), picked);
    app_->Router().Execute(32799);
    EXPECT_EQ(QxfOf(Doc()), picked);

    // Mixed styles over a selection, then a function name.
    Key(Qt::Key_End);
    Keys("2");
    SelectAll();
    EXPECT_EQ(Pane(), "\tMulti Styles");
    Key(Qt::Key_Delete);
    Keys("sin");
    EXPECT_EQ(Pane(), "\tFunction");
}

TEST_F(FormatBoxesTest, TheSizeBoxShowsTheSizeInTheDocumentsUnit) {
    Start();
    Keys("ab");
    SelectAll();
    struct Case {
        uint32_t unit;
        float points;
        const char* text;
    };
    const Case cases[] = {{cunit::kPica, 13.5f, "1.125 pc"}, {cunit::kPica, 12.0f, "1p0"},
                          {cunit::kPoint, 12.0f, "12 pt"},   {cunit::kInch, 12.0f, "0.167 in"},
                          {cunit::kQ, 12.0f, "16.933 q"}};
    for (const Case& c : cases) {
        E()->sizeUnit = c.unit;
        Doc()->SetSelectionSize(c.points, false);
        Doc()->UpdateFormatCombos();
        EXPECT_EQ(SizeText(), c.text) << c.unit;
    }
    // Two sizes in the selection: no size, an empty box.
    E()->sizeUnit = cunit::kPoint;
    Key(Qt::Key_End);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Doc()->SetSelectionSize(20.0f, false);
    SelectAll();
    Doc()->UpdateFormatCombos();
    EXPECT_EQ(SizeText(), "");
    // The list opens in the document's unit.
    for (uint32_t unit : {cunit::kPoint, cunit::kQ, cunit::kMillimetre, cunit::kInch, cunit::kPica}) {
        E()->sizeUnit = unit;
        Bar()->SizeBox()->showPopup();
        EXPECT_EQ(Texts(Bar()->SizeBox()), format_combos::SizeListTexts(unit)) << unit;
        Bar()->SizeBox()->hidePopup();
    }
}

TEST_F(FormatBoxesTest, SizeItemsApplyTheUnitsValues) {
    Start();
    Keys("ab");
    SelectAll();
    // Before the list ever opened it shows points; a key pick still takes the Q value of the index.
    E()->sizeUnit = cunit::kQ;
    HFlatComboBox* box = Bar()->SizeBox();
    box->setFocus();
    box->setCurrentIndex(3);
    QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    for (float size : Sizes()) {
        EXPECT_NEAR(size, 8.50393f, 1e-4f);
    }
    // Picked from the open list.
    E()->sizeUnit = cunit::kPoint;
    SelectAll();
    Pick(box, 7);
    for (float size : Sizes()) {
        EXPECT_FLOAT_EQ(size, 14.0f);
    }
    EXPECT_EQ(SizeText(), "14 pt");
    EXPECT_TRUE(View()->hasFocus());
}

TEST_F(FormatBoxesTest, EnterAppliesATypedSizeOnlyInTheSizeBox) {
    Start();
    Keys("ab");
    SelectAll();
    HFlatComboBox* box = Bar()->SizeBox();
    box->setFocus();
    box->lineEdit()->setText(QStringLiteral("14"));
    const uint32_t steps = E()->actionManager.undoCount;
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    for (float size : Sizes()) {
        EXPECT_FLOAT_EQ(size, 14.0f);
    }
    EXPECT_EQ(E()->actionManager.undoCount, steps + 1);
    EXPECT_TRUE(View()->hasFocus());
    EXPECT_EQ(SizeText(), "14 pt");
    // Shown in inches the size reads 0.194 in; Enter in the view leaves it alone and only makes a new line.
    E()->sizeUnit = cunit::kInch;
    Doc()->UpdateFormatCombos();
    ASSERT_EQ(SizeText(), "0.194 in");
    const uint32_t before = E()->actionManager.undoCount;
    Key(Qt::Key_End);
    Key(Qt::Key_Return);
    EXPECT_EQ(E()->actionManager.undoCount, before + 1);
    Key(Qt::Key_Up);
    SelectAll();
    Doc()->UpdateFormatCombos();
    EXPECT_EQ(SizeText(), "0.194 in");
    // A typed text reads at most 255 characters; an empty one changes nothing.
    EXPECT_EQ(box->lineEdit()->maxLength(), 255);
    box->setFocus();
    box->lineEdit()->clear();
    const uint32_t now = E()->actionManager.undoCount;
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(E()->actionManager.undoCount, now);
}

TEST_F(FormatBoxesTest, TheFontBoxAppliesAFaceAndShowsTheFaceAtTheCaret) {
    Start();
    Keys("ab");
    SelectAll();
    HFontComboBox* fonts = Bar()->FontBox();
    const int at = fonts->findText(QStringLiteral("QXTimes"));
    ASSERT_GE(at, 0);
    Pick(fonts, at);
    EXPECT_EQ(fonts->RecentCount(), 1);
    EXPECT_EQ(fonts->itemText(0).toStdString(), "QXTimes");
    EXPECT_NE(QxfOf(Doc()).find("QXTimes"), std::string::npos);
    Doc()->UpdateFormatCombos();
    EXPECT_EQ(fonts->currentText().toStdString(), "QXTimes");
    // The blank entry changes nothing.
    const std::string before = QxfOf(Doc());
    SelectAll();
    Pick(fonts, fonts->count() - 1);
    EXPECT_EQ(QxfOf(Doc()), before);
}

TEST_F(FormatBoxesTest, StyleSetsApplyWhenPickedAndListTheirFilesOnlyWhileOpen) {
    Start();
    std::string folder;
    ASSERT_TRUE(QxfStyleSetsFolder(folder));
    WriteFile(std::filesystem::path(folder) / "Beta.qxs", "x");
    WriteFile(std::filesystem::path(folder) / "A.qxs", "x");
    WriteFile(std::filesystem::path(folder) / "notes.txt", "x");
    CStyleSetComboBox* box = Bar()->StyleSetBox();

    // The program's reader is installed at start; without one the files are listed disabled.
    EXPECT_TRUE(CMainFrame::HasStyleSetImporter());
    CMainFrame::SetStyleSetImporter(nullptr);
    box->showPopup();
    EXPECT_EQ(box->count(), 7);
    EXPECT_EQ(box->itemText(5).toStdString(), "A");
    EXPECT_EQ(box->itemText(6).toStdString(), "Beta");
    EXPECT_FALSE(box->model()->index(6, 0).flags() & Qt::ItemIsEnabled);
    box->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->count(), 5);

    std::vector<std::string> read;
    CMainFrame::SetStyleSetImporter([&read](CQuintalexDoc&, const std::string& path) {
        read.push_back(path);
        return true;
    });
    // Factory Setting takes effect once; opening and closing the list again changes nothing.
    cunit* margin = E()->GetSpacing(57);
    const float factory = margin->value;
    margin->value = factory + 5.0f;
    Pick(box, 2);
    EXPECT_FLOAT_EQ(E()->GetSpacing(57)->value, factory);
    EXPECT_EQ(box->currentIndex(), 2);
    E()->GetSpacing(57)->value = factory + 5.0f;
    box->showPopup();
    box->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(E()->GetSpacing(57)->value, factory + 5.0f);

    // A file: read through the reader, entry 0 shown, the files gone.
    Pick(box, 6);
    EXPECT_EQ(read, (std::vector<std::string>{folder + "Beta.qxs"}));
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->count(), 5);
    Pick(box, 1);
    EXPECT_EQ(read.back(), folder + "DefaultSetting7.5.qxd");
    EXPECT_EQ(box->currentIndex(), 1);
    // The separator goes back to entry 0 and runs nothing.
    Pick(box, 4);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(read.size(), 2u);
}

// After a pick from the zoom box or the style-set box, or Escape or Enter in any box, the keys typed next reach the
// equation: they neither pick another zoom nor another style set (Factory Setting would replace the document's
// settings with no undo step).
TEST_F(FormatBoxesTest, BoxesGiveTheKeyboardBackToTheEquation) {
    Start();
    auto typeIntoFocus = [](const char* text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QString::fromLatin1(text));
        QCoreApplication::processEvents();
    };
    QComboBox* zoom = Frame()->ZoomBox();
    zoom->setFocus();
    Pick(zoom, 2);
    ASSERT_EQ(ZoomText(), "200%");
    EXPECT_TRUE(View()->hasFocus());
    std::string before = ContentOf(Doc());
    typeIntoFocus("1");
    EXPECT_EQ(ZoomText(), "200%");
    EXPECT_EQ(E()->zoom, 200u);
    EXPECT_NE(ContentOf(Doc()), before);

    CStyleSetComboBox* sets = Bar()->StyleSetBox();
    sets->setFocus();
    Pick(sets, 0);
    EXPECT_TRUE(View()->hasFocus());
    cunit* margin = E()->GetSpacing(57);
    margin->value += 5.0f;
    const float changed = margin->value;
    before = ContentOf(Doc());
    typeIntoFocus("sf");
    EXPECT_EQ(sets->currentIndex(), 0);
    EXPECT_FLOAT_EQ(E()->GetSpacing(57)->value, changed);
    EXPECT_NE(ContentOf(Doc()), before);

    // Escape and Enter with the list closed, in every box.
    for (QComboBox* box : {static_cast<QComboBox*>(Bar()->FontBox()), static_cast<QComboBox*>(Bar()->StyleBox()),
                           static_cast<QComboBox*>(Bar()->SizeBox()), static_cast<QComboBox*>(sets), zoom}) {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            box->setFocus();
            ASSERT_TRUE(box->hasFocus());
            QTest::keyClick(box, key);
            QCoreApplication::processEvents();
            EXPECT_TRUE(View()->hasFocus()) << box->metaObject()->className() << " " << key;
        }
    }
}

TEST_F(FormatBoxesTest, TheSizeWindowFollowsTheActiveDocument) {
    Start();
    ASSERT_NE(SizeBar(), nullptr);
    EXPECT_EQ(SizeBar()->windowTitle().toStdString(), "Size");
    Keys("abc");
    QComboBox* unit = SizeBar()->UnitBox();
    ASSERT_TRUE(unit->isEnabled());
    EXPECT_EQ(Texts(unit), (std::vector<std::string>{"pt", "q", "mm", "inch", "pica"}));
    std::array<std::string, 7> values = Values();
    // The window writes sizes with a decimal point whatever the locale; read them the same way.
    const float width = QString::fromStdString(values[0]).toFloat();
    EXPECT_GT(width, 0.0f);
    unit->setCurrentIndex(3);  // inch
    EXPECT_NEAR(QString::fromStdString(Values()[0]).toFloat(), width / 72.0f, 0.01f);

    // Margins of 2 points in points, millimetres and picas.
    for (uint32_t entry = 57; entry <= 60; ++entry) {
        *E()->GetSpacing(entry) = cunit(cunit::kPoint, 2.0f);
    }
    struct Case {
        int unit;
        const char* margin;
    };
    for (const Case& c : {Case{0, "2"}, Case{2, "0.706"}, Case{4, "0p2"}}) {
        unit->setCurrentIndex(c.unit);
        values = Values();
        for (size_t i = 3; i < 7; ++i) {
            EXPECT_EQ(values[i], c.margin) << c.unit << " " << i;
        }
    }
    // At zoom 0 nothing is shown, and nothing breaks.
    const uint32_t zoom = E()->zoom;
    E()->zoom = 0;
    Frame()->UpdateSizeBar();
    for (const std::string& v : Values()) {
        EXPECT_EQ(v, "");
    }
    E()->zoom = zoom;
    unit->setCurrentIndex(0);

    // A second window: activating either shows its own values.
    CQuintalexDoc* first = Doc();
    QMdiSubWindow* firstWindow = Frame()->MdiArea()->activeSubWindow();
    Frame()->UpdateSizeBar();
    const std::array<std::string, 7> firstValues = Values();
    app_->Router().Execute(57600);
    QCoreApplication::processEvents();
    ASSERT_NE(Doc(), first);
    Keys("abcdefgh");
    const std::array<std::string, 7> secondValues = Values();
    EXPECT_NE(secondValues[0], firstValues[0]);
    Frame()->MdiArea()->setActiveSubWindow(firstWindow);
    QCoreApplication::processEvents();
    ASSERT_EQ(Doc(), first);
    EXPECT_EQ(Values(), firstValues);

    // Closing every document empties the values and disables the unit box.
    for (int i = 0; i < 2; ++i) {
        Doc()->SetModifiedFlag(false);
        app_->Router().Execute(57602);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(Doc(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(unit->isEnabled());
    for (const std::string& v : Values()) {
        EXPECT_EQ(v, "");
    }
}

// A long equation's width shows whole in the Size window in every unit: each value fits its text, and the window
// is wide enough for each value. A short one afterwards still shows whole.
TEST_F(FormatBoxesTest, TheSizeWindowShowsALongWidthWhole) {
    Start();
    QDockWidget* window = Frame()->Bars().SizeBar();
    if (!window->isVisible()) {
        app_->Router().Execute(FrameCommands::kSizeInfoWindow);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(window->isVisible());
    auto whole = [&] {
        std::string wrong;
        const QFontMetrics metrics(SizeBar()->font());
        for (int id : CSizeInfoDialogBar::kValueIds) {
            QLabel* value = SizeBar()->Value(id);
            const QString text = value->text();
            if (!value->isVisible()) {
                wrong += " " + std::to_string(id) + " hidden;";
            }
            if (metrics.horizontalAdvance(text) > value->contentsRect().width()) {
                wrong += " \"" + text.toStdString() + "\" in " + std::to_string(value->contentsRect().width()) + " pixels;";
            }
            const QRect in = QRect(value->mapTo(window, QPoint(0, 0)), value->size());
            if (!window->rect().contains(in)) {
                wrong += " \"" + text.toStdString() + "\" beyond the window;";
            }
        }
        return wrong;
    };
    Show("\\B{\\C(" + std::string(6000, 'x') + ")}");
    Frame()->UpdateSizeBar();
    QCoreApplication::processEvents();
    QComboBox* unit = SizeBar()->UnitBox();
    for (int u = 0; u < unit->count(); ++u) {
        unit->setCurrentIndex(u);
        QCoreApplication::processEvents();
        SCOPED_TRACE(unit->currentText().toStdString());
        EXPECT_GE(Values()[0].size(), 6u) << Values()[0];
        EXPECT_EQ(whole(), "");
    }
    unit->setCurrentIndex(0);
    Show("\\B{\\C(x)}");
    Frame()->UpdateSizeBar();
    QCoreApplication::processEvents();
    EXPECT_LT(Values()[0].size(), 6u) << Values()[0];
    EXPECT_EQ(whole(), "");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
