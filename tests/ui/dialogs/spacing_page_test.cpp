// The Define Spacing page driven offscreen on an open document of the running editor: rows loaded from the
// equation, checks as the user types, unit changes, previews, the rows read back for the style-definition sheet
// and the TeX spacing rule page, which writes into the equation at once.
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "app/app_fixture.h"
#include "app/framework/dialog_items.h"
#include "app/framework/resources.h"
#include "model/ceqn.h"
#include "ui/dialogs/spacing_page.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Checks how spacing values travel from the equation into the fields and unit lists of the
// sub-pages and back out through ReadRows. A test calls Start, writes its values into the equation
// and then calls Open, since the page loads them at that moment. The sub-pages sit in a nested
// sheet that a strip of icon tabs switches, and a row is reached by its sub-page kind and control
// id. Edits stay in the controls until ReadRows collects them, except on the TeX rule page, which
// changes the equation's gaps table directly. Warnings raised on the way are collected with
// TakeMessages.
class SpacingPageTest : public AppTest {
protected:
    // The sheet owns the widgets under test and must be gone before the base fixture takes down
    // the rest.
    void TearDown() override {
        sheet_.reset();
        AppTest::TearDown();
    }
    // The page in a sheet of its own, shown as the style-definition sheet shows it.
    CDefineSpacingPage* Open() {
        sheet_ = std::make_unique<PropertySheet>(QStringLiteral("Equation Preferences"));
        page_ = new CDefineSpacingPage;
        sheet_->AddPage(page_);
        sheet_->show();
        // Lets the pending show and layout events run before a test reads geometry or sends focus.
        QCoreApplication::processEvents();
        return page_;
    }
    // This is the document's own equation, so a write through it before Open is what the page
    // loads.
    ceqn* Equation() { return Doc()->Engine(); }
    // Control ids repeat between sub-pages (1038 is on both the text and the bounding page), so
    // the kind is needed to find the right one.
    QLineEdit* Field(SpacingPageKind kind, int id) { return GetDlgItem<QLineEdit>(page_->SubPage(kind), id); }
    QComboBox* List(SpacingPageKind kind, int id) { return GetDlgItem<QComboBox>(page_->SubPage(kind), id); }
    static std::string TextOf(const QLineEdit* field) { return field->text().toStdString(); }
    // Each key is a change of its own, so the checks see every text on the way: "150" passes
    // through "1" and "15".
    static void Type(QLineEdit* field, const char* text) {
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
    // Sends the event straight to the widget, so the test does not depend on the offscreen window
    // being active.
    static void Focus(QWidget* widget, QEvent::Type type) {
        QFocusEvent event(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(widget, &event);
    }

    std::unique_ptr<PropertySheet> sheet_;
    CDefineSpacingPage* page_ = nullptr;
};

TEST_F(SpacingPageTest, EverySubPageIsBuiltBehindIconTabsAndTheFencePageShows) {
    Start();
    Open();
    PropertySheet* nested = page_->NestedSheet();
    ASSERT_EQ(nested->GetPageCount(), 18);
    // All sub-pages must exist although only the first is shown, because their controls are read
    // without opening them.
    for (int i = 0; i < 18; ++i) {
        EXPECT_TRUE(nested->GetPage(i)->IsCreated()) << i;
        EXPECT_TRUE(nested->Tabs()->tabText(i).isEmpty()) << i;
    }
    EXPECT_EQ(nested->GetActiveIndex(), 0);
    EXPECT_EQ(nested->GetPage(0), page_->SubPage(kSpacingFence));
    EXPECT_EQ(nested->GetPage(17), page_->TeXRulePage());
    EXPECT_EQ(nested->Tabs()->tabToolTip(17).toStdString(), "Customizing TeX Spacing Rule");
    const SpacingTabLayout layout = page_->TabLayout();
    EXPECT_GE(layout.width, 34);
    // The nested sheet follows the page's size.
    page_->resize(400, 300);
    // The nested sheet fills the page from its top left corner.
    EXPECT_EQ(nested->geometry(), QRect(0, 0, 400, 300));
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(SpacingPageTest, FenceRowShowsTheValueAndConvertsItsUnit) {
    Start();
    *Equation()->GetSpacing(1) = cunit(cunit::kPoint, 18.0f);
    Open();
    QLineEdit* field = Field(kSpacingFence, 1027);
    QComboBox* units = List(kSpacingFence, 1033);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(TextOf(field), "18");
    EXPECT_EQ(units->currentText().toStdString(), "pt");
    EXPECT_EQ(units->count(), 6);
    EXPECT_EQ(units->itemText(5).toStdString(), "pica");

    // 18 pt are 1.5 pica, written as whole picas and points: 1p6.
    units->setCurrentIndex(5);
    EXPECT_EQ(TextOf(field), "1p6");
    units->setCurrentIndex(1);
    EXPECT_EQ(TextOf(field), "18");
    Type(field, "36");
    // 36 pt / 72 = 0.5 inch.
    units->setCurrentIndex(4);
    EXPECT_EQ(TextOf(field), "0.5");
    // A longer result is cut to nine characters.
    units->setCurrentIndex(1);
    Type(field, "101");
    units->setCurrentIndex(3);  // 35.6305006 mm
    EXPECT_EQ(TextOf(field).size(), 9u);
    // Only seven characters are compared; the digits after them depend on rounding.
    EXPECT_EQ(TextOf(field).substr(0, 7), "35.6305");
    // The remembered unit is a unit code, not a list position: mm is entry 3 but code 4.
    EXPECT_EQ(page_->SubPage(kSpacingFence)->RememberedUnit(1), 4u);
    // A letter beeps and is refused.
    Type(field, "1x");
    // The "1" stays, and refusing the "x" raises no message.
    EXPECT_EQ(TextOf(field), "1");
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(SpacingPageTest, RangeChecksRunOnEveryChange) {
    Start();
    Open();
    // "Left/Right accent height" is a percent row with the range check.
    QLineEdit* accent = Field(kSpacingAccent, 1021);
    ASSERT_EQ(List(kSpacingAccent, 1041)->count(), 1);
    // "1", "10" and "100" are in range; only the fourth key passes 999, so there is exactly one
    // message.
    Type(accent, "1000");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please enter a value between 0~999"});
    EXPECT_EQ(TextOf(accent), "100");
    // A lone minus may be the start of a number, so it is neither reset nor reported.
    Type(accent, "-");
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(TextOf(accent), "-");

    // "Overhang adjustment" takes any number.
    QLineEdit* overhang = Field(kSpacingFence, 1020);
    Type(overhang, "99999");
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(TextOf(overhang), "99999");

    // A pica row resets to "1p0".
    QLineEdit* gap = Field(kSpacingFence, 1027);
    // The unit is set first because the bounds depend on it: 0~1 here in pica, 0~999 on the
    // percent row above.
    List(kSpacingFence, 1033)->setCurrentIndex(5);
    Type(gap, "100");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please enter a value between 0~1"});
    EXPECT_EQ(TextOf(gap), "1p0");
}

TEST_F(SpacingPageTest, MaxEquationWidthCheck) {
    Start();
    Open();
    QLineEdit* width = Field(kSpacingBounding, 1038);
    QComboBox* units = List(kSpacingBounding, 1040);
    ASSERT_NE(width, nullptr);
    // Emptied before the unit is set, so that the change of unit has no old number to convert.
    width->clear();
    units->setCurrentIndex(1);
    // 2835 pt is the last width accepted. It equals 39.375 inches, which is why 39 passes and 40
    // (2880 pt) fails in inches below.
    Type(width, "2835");
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(TextOf(width), "2835");
    Type(width, "2836");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please enter a value between 0~999"});
    // The reset text is a fixed "100", not the typed number with its last digit removed.
    EXPECT_EQ(TextOf(width), "100");

    width->clear();
    units->setCurrentIndex(4);
    Type(width, "39");
    EXPECT_TRUE(TakeMessages().empty());
    Type(width, "40");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please enter a value between 0~999"});
    EXPECT_EQ(TextOf(width), "100");
    Type(width, "0");
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(SpacingPageTest, IntegralCircleSizeKeepsItsBoundsWithoutFightingTheTyping) {
    Start();
    Open();
    QLineEdit* circle = Field(kSpacingSum, 1031);
    ASSERT_NE(circle, nullptr);
    circle->clear();
    // insert() brings the whole text in as one change, unlike Type. The upper bound acts at once:
    // 250 becomes 200.
    circle->insert(QStringLiteral("250"));  // pasted
    EXPECT_EQ(TextOf(circle), "200");
    // "1" and "15" are below the lower bound of 50 but must survive, or 150 could never be typed.
    Type(circle, "150");  // "1", "15", "150"
    EXPECT_EQ(TextOf(circle), "150");
    Type(circle, "2");
    EXPECT_EQ(TextOf(circle), "2");
    // The lower bound is applied only when the focus leaves: 2 becomes 50.
    Focus(circle, QEvent::FocusOut);
    EXPECT_EQ(TextOf(circle), "50");
    // The sheet reads a bound that the field never left.
    Type(circle, "7");
    // No focus event was sent after the 7, so ReadRows has to apply the lower bound itself. Row
    // 114 is the circle size, and unit 1 is percent.
    for (const SpacingRowValue& row : page_->ReadRows()) {
        if (row.index == 114) {
            EXPECT_EQ(row.value, 50.0f);
            EXPECT_EQ(row.unit, 1u);
        }
    }
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(SpacingPageTest, FocusSelectsTheRowsPreviewDrawnAtTheFrame) {
    Start();
    Open();
    CSpacingSubPage* text = page_->SubPage(kSpacingText);
    // The kind also serves as the page's index in the nested sheet.
    page_->NestedSheet()->SetActivePage(kSpacingText);
    QCoreApplication::processEvents();
    EXPECT_EQ(text->CurrentPreview(), 1);
    Focus(Field(kSpacingText, 1038), QEvent::FocusIn);  // "Line btwn Boxes Overhang"
    EXPECT_EQ(text->CurrentPreview(), 8);
    EXPECT_EQ(text->PreviewPicture(8), 1679);
    const QImage shot = text->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = LoadBitmapResource(1679);
    ASSERT_EQ(picture.size(), QSize(120, 179));
    // Pixel for pixel the generated picture where it is not the key colour; the page as it was where it is.
    const QPoint origin = text->PreviewOrigin();
    // A second page of the same kind supplies the background expected where the picture has the
    // key colour. It gets the same size so that one origin fits both grabs.
    const QImage blank = [&] {
        CSpacingSubPage other(kSpacingText);
        other.resize(text->size());
        return other.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }();
    int ink = 0;
    int mismatches = 0;
    for (int y = 0; y < 179; ++y) {
        for (int x = 0; x < 120; ++x) {
            const QRgb drawn = picture.pixel(x, y) & 0xFFFFFF;
            const QRgb shown = shot.pixel(origin + QPoint(x, y)) & 0xFFFFFF;
            if (drawn == 0xFF00FF) {
                mismatches += shown != (blank.pixel(origin + QPoint(x, y)) & 0xFFFFFF) ? 1 : 0;
            } else {
                mismatches += shown != drawn ? 1 : 0;
                // Counts in the picture, not in the grab: red below 100 and equal to blue. Green
                // is not looked at.
                ink += qRed(drawn) < 100 && qRed(drawn) == qBlue(drawn) ? 1 : 0;  // dark grey glyph pixels
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(ink, 50);  // the sample is typeset with the program's fonts
    // Focus on a row's unit list selects its preview just as focus on its field does.
    Focus(List(kSpacingText, 1032), QEvent::FocusIn);
    EXPECT_EQ(text->CurrentPreview(), 1);
    // The Baseline Location list shows previews 7 to 12.
    CSpacingSubPage* bounding = page_->SubPage(kSpacingBounding);
    // Entry 2 shows preview 7 + 2 = 9.
    GetDlgItem<QComboBox>(bounding, kBaselineListId)->setCurrentIndex(2);
    EXPECT_EQ(bounding->CurrentPreview(), 9);
    EXPECT_EQ(bounding->PreviewPicture(9), 1658);
}

TEST_F(SpacingPageTest, TabsStandInTheComputedRowsAndSwitchPages) {
    Start();
    Open();
    CSpacingTabStrip* strip = page_->TabStrip();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->Count(), 18);
    // The strip takes the place of the nested sheet's own tab bar, which stays hidden.
    EXPECT_FALSE(page_->NestedSheet()->Tabs()->tabBar()->isVisible());
    // Six tabs of 49 fit into 300, so 18 tabs need three rows.
    page_->resize(300, 400);
    EXPECT_EQ(page_->TabLayout().rows, 3);
    EXPECT_EQ(strip->Tab(0)->geometry(), QRect(0, 0, 49, 34));
    EXPECT_EQ(strip->Tab(5)->geometry(), QRect(5 * 49, 0, 49, 34));
    EXPECT_EQ(strip->Tab(6)->geometry(), QRect(0, 34, 49, 34));
    // Tab i stands in column i % 6 and row i / 6: tab 17 is in column 5 of row 2, so at x 245 and
    // y 68.
    EXPECT_EQ(strip->Tab(17)->geometry(), QRect(5 * 49, 68, 49, 34));
    // The pages stand below the three rows.
    EXPECT_GE(page_->SubPage(kSpacingFence)->mapTo(page_, QPoint(0, 0)).y(), 3 * 34);
    // Every tab carries its icon, drawn grey on the key colour.
    EXPECT_FALSE(strip->Tab(3)->icon().isNull());
    EXPECT_EQ(strip->Tab(17)->toolTip().toStdString(), "Customizing TeX Spacing Rule");

    // Checks both directions: a click on the strip switches the sheet, and a switch made on the
    // sheet moves the checked tab.
    QTest::mouseClick(strip->Tab(8), Qt::LeftButton);
    EXPECT_EQ(page_->NestedSheet()->GetActiveIndex(), 8);
    EXPECT_TRUE(strip->Tab(8)->isChecked());
    EXPECT_FALSE(strip->Tab(0)->isChecked());
    page_->NestedSheet()->SetActivePage(2);
    EXPECT_TRUE(strip->Tab(2)->isChecked());

    page_->resize(38, 400);  // one tab per row
    EXPECT_EQ(page_->TabLayout().rows, 18);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(strip->Tab(i)->geometry(), QRect(0, 34 * i, 33, 34)) << i;
    }
}

TEST_F(SpacingPageTest, RowsReadBackAsTheDocumentHoldsThem) {
    Start();
    ceqn* equation = Equation();
    *equation->GetSpacing(121) = cunit(cunit::kNumber, 3.0f);
    *equation->GetSpacing(96) = cunit(cunit::kPercent, 40.0f);
    *equation->GetSpacing(10) = cunit(cunit::kPica, 1.5f);
    Open();
    // A pica value loaded from the document is shown as a decimal, unlike the "1p6" that a change
    // of unit produces.
    EXPECT_EQ(TextOf(Field(kSpacingLimit, 1020)), "1.5");
    // The baseline location is stored counting from 1 and the list counts from 0, so 3 is entry 2.
    EXPECT_EQ(GetDlgItem<QComboBox>(page_->SubPage(kSpacingBounding), kBaselineListId)->currentIndex(), 2);
    EXPECT_FALSE(GetDlgItem<QCheckBox>(page_->SubPage(kSpacingScript2), 1370)->isEnabled());
    const std::vector<SpacingRowValue> rows = page_->ReadRows();
    EXPECT_EQ(rows.size(), 134u);
    int compared = 0;
    for (const SpacingRowValue& row : rows) {
        const cunit stored = *equation->GetSpacing(row.index);
        // The baseline row is a list choice without a unit, so it is checked by value alone and
        // left out of the count.
        if (row.index == kBaselineIndex) {
            EXPECT_EQ(row.value, 3.0f);
            continue;
        }
        const SpacingRow* spec = FindSpacingRow(row.index);
        ASSERT_NE(spec, nullptr);
        // A percent-only row reads back as percent whatever unit the equation holds.
        EXPECT_EQ(row.unit, spec->percentOnly ? 1u : stored.unit) << row.index;
        // Values come back through the text of a field, so a small rounding difference is allowed.
        EXPECT_NEAR(row.value, stored.value, 0.0005) << row.index;
        ++compared;
    }
    // The 134 rows less the baseline row; this proves that each of the others was compared.
    EXPECT_EQ(compared, 133);
    EXPECT_TRUE(TakeMessages().empty());

    // The sheet's Factory Setting and Use Default write rows back.
    EXPECT_TRUE(page_->WriteRow(1, 2.5f, cunit::kPica));
    EXPECT_EQ(TextOf(Field(kSpacingFence, 1027)), "2.5");
    EXPECT_EQ(List(kSpacingFence, 1033)->currentText().toStdString(), "pica");
    EXPECT_EQ(page_->SubPage(kSpacingFence)->RememberedUnit(1), 6u);
    // Writing works like loading: value 5 selects entry 4 of the baseline list.
    EXPECT_TRUE(page_->WriteRow(121, 5.0f, 0));
    EXPECT_EQ(GetDlgItem<QComboBox>(page_->SubPage(kSpacingBounding), kBaselineListId)->currentIndex(), 4);
    // Index 38 is turned down, so a caller has to look at the result.
    EXPECT_FALSE(page_->WriteRow(38, 1.0f, 2));
}

TEST_F(SpacingPageTest, PercentRowShowsAnotherStoredUnitAsPercent) {
    Start();
    ceqn* equation = Equation();
    // Half the full size in points must show as 50 percent: with a full size of 12 pt, for
    // example, the stored value is 6 pt.
    const float full = equation->GetFullSizePoints();
    *equation->GetSpacing(96) = cunit(cunit::kPoint, full / 2.0f);
    Open();
    EXPECT_EQ(TextOf(Field(kSpacingText, 1031)), "50");
    for (const SpacingRowValue& row : page_->ReadRows()) {
        if (row.index == 96) {
            // The row comes back as percent and not in the points it was stored in.
            EXPECT_EQ(row.unit, 1u);
            EXPECT_EQ(row.value, 50.0f);
        }
    }
}

TEST_F(SpacingPageTest, TeXRulePageShowsTheMatrixAndWritesFunctionSpacingsAtOnce) {
    Start();
    ceqn* equation = Equation();
    // The first index is the left class and the second the right one, each by list position: 4 is
    // "Relation", 5 is "Opening".
    equation->gaps[4][5] = 9;          // "1/8 Full Size"
    equation->gaps[0][0] = 27 | 0x10000;  // no choice of its own; the high bits are no kind
    // This bit does not belong to the comma box; it is set to show that toggling the box leaves it
    // alone.
    equation->gaps[11][10] = 0x2;
    Open();
    CPageTeXRule* page = page_->TeXRulePage();
    auto* left = GetDlgItem<QComboBox>(page, CPageTeXRule::kLeftList);
    auto* right = GetDlgItem<QComboBox>(page, CPageTeXRule::kRightList);
    auto* between = GetDlgItem<QComboBox>(page, CPageTeXRule::kBetweenList);
    auto* inside = GetDlgItem<QComboBox>(page, CPageTeXRule::kInsideFunctionList);
    auto* comma = GetDlgItem<QCheckBox>(page, CPageTeXRule::kCommaBox);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->count(), 9);
    EXPECT_EQ(between->count(), 29);
    EXPECT_FALSE(between->isEnabled());
    EXPECT_FALSE(GetDlgItem<QCheckBox>(page, CPageTeXRule::kAlphaBox)->isEnabled());
    EXPECT_FALSE(GetDlgItem<QCheckBox>(page, CPageTeXRule::kScriptBox)->isEnabled());
    // Both lists start at entry 0, so this is gaps[0][0]: 27 has no entry and falls back to this
    // text.
    EXPECT_EQ(between->currentText().toStdString(), "Space char of the font");
    EXPECT_FALSE(comma->isChecked());

    left->setCurrentIndex(4);  // "Relation"
    // The preview follows the list changed last and is its entry plus one: 4 gives 5, and the
    // right list's 5 gives 6.
    EXPECT_EQ(page->CurrentPreview(), 5);
    right->setCurrentIndex(5);  // "Opening"
    EXPECT_EQ(left->currentText().toStdString(), "Relation");
    EXPECT_EQ(right->currentText().toStdString(), "Opening");
    EXPECT_EQ(between->currentText().toStdString(), "1/8 Full Size");
    EXPECT_EQ(page->CurrentPreview(), 6);

    inside->setCurrentIndex(inside->findText(QStringLiteral("1/2 'n' space")));
    // The choice is in the equation at once, without ReadRows or closing the sheet.
    EXPECT_EQ(equation->gaps[11][1], 29);
    auto* around = GetDlgItem<QComboBox>(page, CPageTeXRule::kAroundFunctionList);
    equation->gaps[11][0] = 0x7FFF0000;
    // Choosing an entry that is already current signals no change, so the list goes to 0 first to
    // make the next choice count.
    around->setCurrentIndex(0);
    around->setCurrentIndex(19);  // "1 pt": the whole entry is written
    // The high bits put in above are gone, and the stored kind is 1 although the entry is 19.
    EXPECT_EQ(equation->gaps[11][0], 1);

    // Clicks near the left edge, on the box itself, because the middle of a wide check box may lie
    // beyond its label.
    QTest::mouseClick(comma, Qt::LeftButton, Qt::NoModifier, QPoint(6, comma->height() / 2));
    // The comma box owns bit 0x4: 0x2 | 0x4 = 0x6, and the second click removes only that bit.
    EXPECT_EQ(equation->gaps[11][10], 0x6);
    QTest::mouseClick(comma, Qt::LeftButton, Qt::NoModifier, QPoint(6, comma->height() / 2));
    EXPECT_EQ(equation->gaps[11][10], 0x2);
    // The page edits no spacing value: the style-definition sheet does not read it.
    EXPECT_EQ(page_->ReadRows().size(), 134u);
}

// With no document active the sub-pages and the rule page are still built, but nothing fills them,
// and ReadRows returns no rows instead of zero values.
TEST(SpacingPageWithoutDocument, ListsAndFieldsStayEmpty) {
    ASSERT_EQ(GetActiveQuintalexDoc(), nullptr);
    PropertySheet sheet(QStringLiteral("Equation Preferences"));
    auto* page = new CDefineSpacingPage;
    sheet.AddPage(page);
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(GetDlgItem<QComboBox>(page->TeXRulePage(), CPageTeXRule::kLeftList)->count(), 0);
    EXPECT_EQ(GetDlgItem<QComboBox>(page->TeXRulePage(), CPageTeXRule::kInsideFunctionList)->count(), 0);
    EXPECT_EQ(GetDlgItem<QComboBox>(page->SubPage(kSpacingFence), 1033)->count(), 0);
    EXPECT_TRUE(GetDlgItem<QLineEdit>(page->SubPage(kSpacingFence), 1027)->text().isEmpty());
    EXPECT_FALSE(page->SubPage(kSpacingFence)->Loaded());
    EXPECT_TRUE(page->ReadRows().empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
