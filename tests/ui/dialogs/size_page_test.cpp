// The Define Size page offscreen on an open document of the running editor: rows loaded from the equation,
// range checks as the user types, sizes that must stay above 0, unit changes, previews and the rows read back.
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

#include "app/app_fixture.h"
#include "app/framework/dialog_items.h"
#include "app/framework/resources.h"
#include "model/ceqn.h"
#include "ui/dialogs/size_page.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

using Messages = std::vector<std::string>;

class SizePageTest : public AppTest {
protected:
    void TearDown() override {
        sheet_.reset();
        AppTest::TearDown();
    }
    CDefineSizePage* Open() {
        sheet_ = std::make_unique<PropertySheet>(QStringLiteral("Equation Preferences"));
        page_ = new CDefineSizePage;
        sheet_->AddPage(page_);
        sheet_->show();
        QCoreApplication::processEvents();
        return page_;
    }
    QLineEdit* Field(int id) { return GetDlgItem<QLineEdit>(page_, id); }
    QComboBox* List(int id) { return GetDlgItem<QComboBox>(page_, id); }
    static std::string TextOf(const QLineEdit* field) { return field->text().toStdString(); }
    static void Type(QLineEdit* field, const char* text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromLatin1(text));
    }

    std::unique_ptr<PropertySheet> sheet_;
    CDefineSizePage* page_ = nullptr;
};

TEST_F(SizePageTest, RowsShowTheSizesAndConvertTheirUnits) {
    Start();
    *Doc()->Engine()->GetSizeUnit(0) = cunit(cunit::kPoint, 12.0f);
    *Doc()->Engine()->GetSizeUnit(1) = cunit(cunit::kPercent, 58.333f);
    Open();
    ASSERT_TRUE(page_->Loaded());
    EXPECT_EQ(List(1032)->count(), 5);  // no "%" for the full size
    EXPECT_EQ(List(1032)->currentIndex(), 0);
    EXPECT_EQ(List(1032)->currentText().toStdString(), "pt");
    EXPECT_EQ(TextOf(Field(1020)), "12");
    EXPECT_EQ(List(1033)->currentText().toStdString(), "%");
    EXPECT_EQ(TextOf(Field(1027)), "58.333");
    List(1032)->setCurrentIndex(List(1032)->findText(QStringLiteral("mm")));
    EXPECT_EQ(TextOf(Field(1020)), "4.2333269");
    EXPECT_EQ(page_->RememberedUnit(0), 4u);
    // "User 3 size" is shown but cannot be edited; the integral box starts unchecked.
    EXPECT_FALSE(Field(1021)->isEnabled());
    EXPECT_FALSE(List(1041)->isEnabled());
    EXPECT_FALSE(GetDlgItem<QCheckBox>(page_, CDefineSizePage::kIntegralBox)->isChecked());
    EXPECT_TRUE(TakeMessages().empty());

    // The rows read back as the document holds them.
    const std::vector<SizeRowValue> rows = page_->ReadRows();
    ASSERT_EQ(rows.size(), 11u);
    for (const SizeRowValue& row : rows) {
        if (row.index == 0) {
            continue;  // converted above
        }
        const cunit stored = *Doc()->Engine()->GetSizeUnit(row.index);
        EXPECT_EQ(row.unit, stored.unit) << row.index;
        EXPECT_NEAR(row.value, stored.value, 0.001) << row.index;
    }
}

TEST_F(SizePageTest, RangeOnEveryChangeAndSizesAboveZeroWhenLeft) {
    Start();
    *Doc()->Engine()->GetSizeUnit(0) = cunit(cunit::kPoint, 12.0f);
    *Doc()->Engine()->GetSizeUnit(8) = cunit(cunit::kPoint, 24.0f);
    Open();
    QLineEdit* full = Field(1020);
    Type(full, "200");
    EXPECT_EQ(TakeMessages(), Messages{"Please enter a value between 0~127"});
    EXPECT_EQ(TextOf(full), "127");
    // The integral rows are checked like the others (a pasted number: one change).
    Field(1022)->setText(QStringLiteral("5000"));
    EXPECT_EQ(TakeMessages(), Messages{"Please enter a value between 0~127"});
    EXPECT_EQ(TextOf(Field(1022)), "127");

    // "0" of "0.5" stays typable; a size of 0 or below is refused when the field is left.
    Type(full, "0");
    EXPECT_TRUE(TakeMessages().empty());
    QTest::keyClicks(full, QStringLiteral(".5"));
    QTest::keyClick(full, Qt::Key_Tab);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(TextOf(full), "0.5");
    Type(full, "-5");
    QTest::keyClick(full, Qt::Key_Tab);
    EXPECT_EQ(TakeMessages(), Messages{"Please enter a size above 0"});
    EXPECT_EQ(TextOf(full), "12");  // the text the page last filled it with
    EXPECT_TRUE(page_->FieldsValid());

    // The sheet asks: one message, the row filled again, the page invalid.
    Field(1027)->setText(QStringLiteral("0"));
    EXPECT_FALSE(page_->FieldsValid());
    EXPECT_EQ(TakeMessages(), Messages{"Please enter a size above 0"});
    EXPECT_NE(TextOf(Field(1027)), "0");
    EXPECT_TRUE(page_->FieldsValid());
}

TEST_F(SizePageTest, FocusDrawsTheRowsPreview) {
    Start();
    Open();
    EXPECT_EQ(page_->CurrentPreview(), 0);
    Field(1038)->setFocus();  // "User 2 size"
    QCoreApplication::processEvents();
    EXPECT_EQ(page_->CurrentPreview(), 8);
    const QImage picture = LoadBitmapResource(307);
    ASSERT_EQ(picture.size(), QSize(120, 120));
    const QImage shot = page_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = page_->PreviewOrigin();
    int differ = 0;
    int blue = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            const QRgb p = picture.pixel(x, y) & 0xFFFFFF;
            if (p != 0xFF00FF) {
                differ += (shot.pixel(origin + QPoint(x, y)) & 0xFFFFFF) != p ? 1 : 0;
                blue += p == 0x0000FF ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(blue, 4);  // the size is marked
    // Every preview is drawn: 246 and 302 to 309.
    for (int32_t id : {246, 302, 303, 304, 305, 306, 308, 309}) {
        EXPECT_EQ(LoadBitmapResource(id).size(), QSize(120, 120)) << id;
    }
}

TEST(SizePageWithoutDocument, StaysEmpty) {
    ASSERT_EQ(GetActiveQuintalexDoc(), nullptr);
    PropertySheet sheet(QStringLiteral("Equation Preferences"));
    auto* page = new CDefineSizePage;
    sheet.AddPage(page);
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->Loaded());
    EXPECT_EQ(GetDlgItem<QComboBox>(page, 1032)->count(), 0);
    EXPECT_TRUE(page->ReadRows().empty());
    EXPECT_TRUE(page->FieldsValid());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
