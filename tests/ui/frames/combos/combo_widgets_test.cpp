// The program's combo boxes as widgets, offscreen: the flat looks, Alt+letter keys, typing completion, the font
// box's list and recent names, and the separator box's lines.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include "platform/fonts/fake_font_service.h"
#include "ui/frames/combos/flat_combo_box.h"
#include "ui/frames/combos/font_name_combo.h"
#include "ui/frames/combos/separator_combo.h"

namespace QX_TEST_FILE {
namespace {

// Returns the rows in list order as standard strings, so whole lists can be compared at once and a
// failure prints readable names.
std::vector<std::string> Texts(const QComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.count(); ++i) {
        out.push_back(box.itemText(i).toStdString());
    }
    return out;
}

TEST(FlatComboTest, EnterLeaveAndPressChangeTheLook) {
    HFlatComboBox box;
    box.addItems({QStringLiteral("a"), QStringLiteral("b")});
    box.resize(80, 22);
    box.show();
    EXPECT_EQ(box.CurrentLook(), HFlatComboBox::Look::Flat);
    // sendEvent delivers at once, so the look can be read straight after it without running the
    // event loop.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), box.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&box, &enter);
    EXPECT_EQ(box.CurrentLook(), HFlatComboBox::Look::Raised);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&box, &leave);
    EXPECT_EQ(box.CurrentLook(), HFlatComboBox::Look::Flat);
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(box.CurrentLook(), HFlatComboBox::Look::Pressed);
    // A press on a combo box can open its list, so the list is closed before the button is
    // released.
    box.hidePopup();
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Only Pressed is ruled out, since the box may end up flat or raised depending on where it
    // believes the pointer to be.
    EXPECT_NE(box.CurrentLook(), HFlatComboBox::Look::Pressed);
    // The looks are drawn: a raised box differs from a flat one.
    const QImage flat = box.grab().toImage();
    // The same enter event is sent again to raise the box. grab() paints the widget into an image,
    // so the comparison covers the painting and not just the stored look.
    QApplication::sendEvent(&box, &enter);
    const QImage raised = box.grab().toImage();
    EXPECT_NE(flat, raised);
    // The zoom box always looks raised.
    CStatusCombo zoom;
    // This holds straight after construction, with no pointer over the box and without it being
    // shown.
    EXPECT_EQ(zoom.CurrentLook(), HFlatComboBox::Look::Raised);
}

TEST(FlatComboTest, AltLettersAreSwallowedWhileABoxHasTheFocus) {
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Item"));
    // The layout and the main window take ownership of these widgets, so nothing here deletes
    // them.
    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    auto* box = new HFlatComboBox;
    box->MakeEditable();
    box->addItems({QStringLiteral("12"), QStringLiteral("14")});
    auto* list = new CStyleComboBox;
    list->addItems({QStringLiteral("Plain"), QStringLiteral("Bold")});
    auto* other = new QLineEdit;
    layout->addWidget(box);
    layout->addWidget(list);
    layout->addWidget(other);
    window.setCentralWidget(central);
    window.show();
    window.activateWindow();
    // Focus and Alt shortcuts need an active window; without the wait, the key presses below could
    // go nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int opened = 0;
    // Counting aboutToShow tells whether the menu was opened, even if it has closed again by the
    // time of the check.
    QObject::connect(file, &QMenu::aboutToShow, file, [&opened] { ++opened; });

    // Elsewhere Alt+F opens the menu.
    other->setFocus();
    // This is the control case. Without proof that Alt+F works from a plain line edit, an
    // unchanged count later would mean nothing.
    QTest::keyClick(other, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(opened, 1);
    // An open menu would take the following keys, so it is hidden and the window made active again
    // first.
    file->hide();
    QApplication::processEvents();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The casts give both pointers one type, which the braced list needs.
    for (QWidget* target : {static_cast<QWidget*>(box), static_cast<QWidget*>(list)}) {
        target->setFocus();
        QApplication::processEvents();
        // The key goes to the widget that really holds the focus, and a missing one ends the test
        // before it is used.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        const QString before = box->currentText();
        QTest::keyClick(focused, Qt::Key_F, Qt::AltModifier);
        // The count is still 1 from the control case, so the key did not reach the menu bar.
        EXPECT_EQ(opened, 1);
        // The letter must not be typed into the editable box either.
        EXPECT_EQ(box->currentText(), before);
        // Focus raises a box just as the pointer does. When the other box has the focus, this one
        // must be flat again.
        EXPECT_EQ(box->CurrentLook(), target == box ? HFlatComboBox::Look::Raised : HFlatComboBox::Look::Flat);
    }
}

TEST(FlatComboTest, TypingCompletesFromTheListOrKeepsTheText) {
    HFlatComboBox sizes;
    sizes.MakeEditable();
    sizes.addItems({QStringLiteral("6 pt"), QStringLiteral("12 pt"), QStringLiteral("14 pt")});
    sizes.show();
    // An editable box takes its first item as text when items are added, so the line is emptied
    // before typing.
    sizes.lineEdit()->clear();
    QTest::keyClicks(sizes.lineEdit(), QStringLiteral("13"));
    // The "1" first completes to "12 pt" with "2 pt" selected. The "3" replaces that selection,
    // and as no entry begins with "13" the typed text stays, with the caret at its end.
    EXPECT_EQ(sizes.currentText().toStdString(), "13");
    EXPECT_EQ(sizes.lineEdit()->cursorPosition(), 2);
    EXPECT_FALSE(sizes.lineEdit()->hasSelectedText());
    sizes.lineEdit()->clear();
    QTest::keyClicks(sizes.lineEdit(), QStringLiteral("1"));
    EXPECT_EQ(sizes.currentText().toStdString(), "12 pt");
    // The completed part is selected, so the next key overwrites it.
    EXPECT_EQ(sizes.lineEdit()->selectedText().toStdString(), "2 pt");
    // Typing on replaces the completed part.
    QTest::keyClicks(sizes.lineEdit(), QStringLiteral("4"));
    EXPECT_EQ(sizes.currentText().toStdString(), "14 pt");
    EXPECT_EQ(sizes.lineEdit()->selectedText().toStdString(), " pt");
}

// Gives each test a fresh font box filled from a fake service with a fixed set of families, so the
// results do not depend on the machine's fonts.
class FontBoxTest : public ::testing::Test {
protected:
    // The families are added out of order to show that the box sorts them. "@Mincho" and the
    // bitmap "Fixed" are there to be left out. The blank row comes last because it has to follow
    // the filled list.
    void SetUp() override {
        fonts.AddFamily("Times", FontFamilyFormat::kTrueType);
        fonts.AddFamily("Arial Black", FontFamilyFormat::kTrueType);
        fonts.AddFamily("@Mincho", FontFamilyFormat::kTrueType);
        fonts.AddFamily("Fixed", FontFamilyFormat::kBitmap);
        fonts.AddFamily("Arial", FontFamilyFormat::kOpenTypeCff);
        fonts.AddFamily("Tiger", FontFamilyFormat::kType1);
        fonts.AddFamily("QXTimes", FontFamilyFormat::kTrueType);
        box.FillFontList(fonts);
        box.AppendBlank();
    }
    // Declared before the box, so the service is destroyed after it.
    FakeFontService fonts;
    HFontComboBox box;
};

TEST_F(FontBoxTest, ListsOutlineFamiliesSortedWithTheirTypes) {
    // The two-space entry is the row from AppendBlank, and it stays below the sorted names.
    EXPECT_EQ(Texts(box), (std::vector<std::string>{"Arial", "Arial Black", "QXTimes", "Tiger", "Times", "  "}));
    // QXTimes becomes the current font after filling, although it is not the first row.
    EXPECT_EQ(box.currentText().toStdString(), "QXTimes");
    // TrueType is not the only format behind type 1: Arial was added as OpenType CFF. Type 1 fonts
    // give 2, and a family that is not listed gives 0.
    EXPECT_EQ(box.FontObj(QStringLiteral("Arial")).type, 1u);
    EXPECT_EQ(box.FontObj(QStringLiteral("Tiger")).type, 2u);
    EXPECT_EQ(box.FontObj(QStringLiteral("Fixed")).type, 0u);
    // A second fill adds nothing twice.
    box.FillFontList(fonts);
    EXPECT_EQ(box.count(), 6);
}

TEST_F(FontBoxTest, RecentNamesMatchExactly) {
    ASSERT_TRUE(box.MoveToRecent(QStringLiteral("Arial Black")));
    ASSERT_TRUE(box.MoveToRecent(QStringLiteral("Arial")));
    // Recent names are extra copies at the top, newest first; the sorted list below keeps its own
    // entries.
    EXPECT_EQ(Texts(box), (std::vector<std::string>{"Arial", "Arial Black", "Arial", "Arial Black", "QXTimes",
                                                    "Tiger", "Times", "  "}));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_TRUE(box.FontObj(QStringLiteral("Arial Black")).recent);
    ASSERT_TRUE(box.SelectFace("Arial Black"));
    // "Arial" in row 0 is only the beginning of the wanted name and must not be taken for it.
    EXPECT_EQ(box.currentIndex(), 1);
    ASSERT_TRUE(box.SelectFace("Arial"));
    EXPECT_EQ(box.currentText().toStdString(), "Arial");
    ASSERT_TRUE(box.SelectFace(""));
    // An empty face name selects the blank row.
    EXPECT_EQ(box.currentText().toStdString(), "  ");
    // Selecting needs the whole name; the prefix matching used while typing does not apply.
    EXPECT_FALSE(box.SelectFace("Aria"));
    // With the two moves above, these seven would make nine entries if repeats were kept and there
    // were no limit.
    for (const char* name : {"Times", "Tiger", "QXTimes", "Arial Black", "Arial", "Times", "Tiger"}) {
        box.MoveToRecent(QString::fromLatin1(name));
    }
    EXPECT_LE(box.RecentCount(), 6);
    // The bitmap family never entered the list, so there is nothing to move.
    EXPECT_FALSE(box.MoveToRecent(QStringLiteral("Fixed")));
}

TEST_F(FontBoxTest, TypingCompletesAndAnUnknownNameIsClearedOnClose) {
    box.show();
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("Ti"));
    // Tiger sorts before Times, so it is the first entry beginning with "Ti".
    EXPECT_EQ(box.currentText().toStdString(), "Tiger");
    EXPECT_EQ(box.lineEdit()->selectedText().toStdString(), "ger");
    box.lineEdit()->setText(QStringLiteral("Nothing"));
    // setText skips the completion done for typed keys. Opening and closing the list is what makes
    // the box check the name.
    box.showPopup();
    box.hidePopup();
    EXPECT_EQ(box.currentText().toStdString(), "");
    box.lineEdit()->setText(QStringLiteral("times"));
    box.showPopup();
    box.hidePopup();
    // A name matching in all but case is accepted and keeps the spelling that was typed.
    EXPECT_EQ(box.currentText().toStdString(), "times");
}

TEST(SeparatorComboTest, LinesUnderRecordedRowsOnly) {
    CSeparatorComboBox box;
    box.addItems({QStringLiteral("Clips"), QStringLiteral("Greek"), QStringLiteral("Logic"), QStringLiteral("Sets")});
    QAbstractItemView* view = box.view();
    const QStyleOptionViewItem option;
    // Measured before any separator exists, so that the growth can be checked below.
    const int plain = box.itemDelegate()->sizeHint(option, box.model()->index(0, 0)).height();
    box.AddSeparator(1);
    // Negative positions count from the end: with four rows, -1 puts the line above the last row,
    // which is under row 2.
    box.AddSeparator(-1);
    EXPECT_EQ(box.ExtraItemHeight(), 3);
    // Row 0 has no line, yet it grows by the same 3 pixels.
    EXPECT_EQ(box.itemDelegate()->sizeHint(option, box.model()->index(0, 0)).height(), plain + 3);
    EXPECT_EQ(box.SeparatorRows(), (std::vector<int>{1, 2}));
    // Drawn: a dark dotted line near the bottom of rows 1 and 2.
    for (int row = 0; row < 4; ++row) {
        QImage image(100, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image's pixels are read.
            QPainter painter(&image);
            QStyleOptionViewItem item;
            // Palette and font come from the list's view, so the delegate paints as it would in
            // the open list.
            item.initFrom(view);
            item.rect = QRect(0, 0, 100, 20);
            box.itemDelegate()->paint(&painter, item, box.model()->index(row, 0));
        }
        int dark = 0;
        for (int x = 0; x < 100; ++x) {
            // y = 18 is the second pixel row from the bottom of the 20-pixel item. Pixels darker
            // than 64 on the white ground are counted.
            dark += qGray(image.pixel(x, 18)) < 64 ? 1 : 0;
        }
        // A dotted line across 100 pixels leaves well over 20 dark ones, while letters reaching
        // down this far would add only a few.
        EXPECT_EQ(dark > 20, row == 1 || row == 2) << row << " " << dark;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
