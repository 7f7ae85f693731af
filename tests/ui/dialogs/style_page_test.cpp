// The Define Style page offscreen on an open document, with a fake font service: the font lists, the box levels,
// and the styles the page keeps as the user picks faces and marks.
#include <QCheckBox>
#include <QComboBox>

#include "app/app_fixture.h"
#include "app/framework/dialog_items.h"
#include "model/ceqn.h"
#include "platform/fonts/fake_font_service.h"
#include "platform/fonts/font_service.h"
#include "ui/dialogs/style_page.h"
#include "ui/frames/controls/font_combo_box.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Seven entries, of which four reach the lists: Arial, Arial Black, Cff Sans and Nimbus Roman.
// Arial Black goes in ahead of Arial, so the expected order has to come from the lists and not
// from these calls.
std::unique_ptr<FakeFontService> FakeFonts() {
    auto fake = std::make_unique<FakeFontService>();
    fake->AddFace(FakeFace::Standard("Arial Black"));
    fake->AddFace(FakeFace::Standard("Arial"));
    fake->AddFamily("Nimbus Roman", FontFamilyFormat::kType1);
    fake->AddFamily("Fixed", FontFamilyFormat::kBitmap);
    fake->AddFamily("@Mincho", FontFamilyFormat::kTrueType);
    fake->AddFamily("Cff Sans", FontFamilyFormat::kOpenTypeCff);
    fake->AddFamily("arial", FontFamilyFormat::kType1);  // the same family again, another case
    return fake;
}

class StylePageTest : public AppTest {
protected:
    void TearDown() override {
        // The sheet goes first, while what AppTest set up still exists, since the page works on
        // the fixture's document.
        sheet_.reset();
        AppTest::TearDown();
    }
    CDefineStylePage* Open() {
        // The fake service is in force for this scope alone, so the page has to fill its font
        // lists while it is built and shown here.
        ScopedReferenceFonts fonts(FakeFonts());
        sheet_ = std::make_unique<PropertySheet>(QStringLiteral("Equation Preferences"));
        page_ = new CDefineStylePage;
        sheet_->AddPage(page_);
        sheet_->show();
        QCoreApplication::processEvents();
        return page_;
    }
    // Writes straight into the engine's style, past the page, and so has to run before the page
    // opens and loads it. In bits, 1 shows as bold and 2 as italic.
    void SetStyle(uint32_t index, const char* face, uint32_t bits) {
        ceqn_style* style = Doc()->Engine()->GetStyle(index);
        style->face.SetString(face);
        style->bits = bits;
    }

    std::unique_ptr<PropertySheet> sheet_;
    CDefineStylePage* page_ = nullptr;
};

TEST_F(StylePageTest, FontListsHoldTheInstalledFamiliesOnce) {
    Start();
    Open();
    ASSERT_TRUE(page_->Loaded());
    for (int row = 0; row < kStyleRowCount; ++row) {
        SCOPED_TRACE(row);
        CFontComboBoxEx* list = page_->FontList(row);
        ASSERT_EQ(list->count(), 4);
        EXPECT_EQ(list->itemText(0).toStdString(), "Arial");
        EXPECT_EQ(list->itemText(1).toStdString(), "Arial Black");
        EXPECT_EQ(list->FontType(0), static_cast<int32_t>(kFontTypeTrueType));
        EXPECT_EQ(list->FontType(list->FindFace("cff sans")), static_cast<int32_t>(kFontTypeTrueType));
        const int nimbus = list->FindFace("Nimbus Roman");
        ASSERT_GE(nimbus, 0);
        EXPECT_EQ(list->FontType(nimbus), -1);  // a plain entry
        EXPECT_EQ(list->FindFace("Fixed"), -1);
        EXPECT_EQ(list->FindFace("@Mincho"), -1);
    }
    EXPECT_EQ(page_->LevelList()->count(), 3);
    EXPECT_EQ(page_->FontSetList()->count(), 4);
    EXPECT_EQ(page_->FontSetList()->currentText().toStdString(), "Factory Setting");
    EXPECT_EQ(page_->FontSetList()->itemText(3).toStdString(), "Document defined set of Operators & Symbols fonts");
}

TEST_F(StylePageTest, LevelsFacesAndMarksChangeOnlyTheirStyle) {
    Start();
    // A row of the page stands for styles 11 apart: row 7 is style 7 on the first level, 18 on the
    // second and 29 on the third. Styles 7 and 18 therefore share a font list, and style 11 is row
    // 0 of the second level.
    SetStyle(7, "Arial Black", 1);
    SetStyle(18, "Nimbus Roman", 2);
    SetStyle(11, "Not Installed", 4);
    Open();
    CFontComboBoxEx* text = page_->FontList(7);
    EXPECT_EQ(text->currentText().toStdString(), "Arial Black");
    EXPECT_TRUE(page_->BoldBox(7)->isChecked());

    page_->LevelList()->setCurrentIndex(1);  // "Sub boxes": styles 11 to 21
    EXPECT_EQ(text->currentText().toStdString(), "Nimbus Roman");
    EXPECT_TRUE(page_->ItalicBox(7)->isChecked());
    EXPECT_EQ(page_->FontList(0)->currentIndex(), -1);  // a face that is not installed shows nothing
    // A pick made from code has to reach the kept styles too. The second level is showing, so row
    // 7 writes style 18, while 7 and 29 stay as they were.
    text->setCurrentIndex(text->FindFace("Arial"));
    EXPECT_EQ(page_->Styles()[18].face, "Arial");
    EXPECT_EQ(page_->Styles()[7].face, "Arial Black");
    EXPECT_EQ(page_->Styles()[29].face, Doc()->Engine()->GetStyle(29)->face.c_str());
    EXPECT_EQ(page_->Styles()[11].face, "Not Installed");  // kept

    // Italic clicked on a style of bits 4: the word becomes 2.
    QTest::mouseClick(page_->ItalicBox(0), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The marks replace the word as a whole; merely adding italic to 4 would give 6.
    EXPECT_EQ(page_->Styles()[11].bits, 2u);
    page_->LevelList()->setCurrentIndex(0);
    EXPECT_EQ(text->currentText().toStdString(), "Arial Black");
    EXPECT_EQ(page_->Styles()[0].bits, Doc()->Engine()->GetStyle(0)->bits);
}

// The Windows faces the default styles name show in their boxes under their own names where their metric twins are
// installed (this system's fonts), and the stored names stay.
TEST_F(StylePageTest, WindowsFacesShowUnderTheirNamesWhereTheirTwinsAreInstalled) {
    Start();
    SetStyle(7, "Times New Roman", 0);
    SetStyle(8, "Courier New", 0);
    SetStyle(9, "Arial", 0);
    {
        // Open() would install the fake fonts, so the sheet is built here by the same steps under
        // the system's font service.
        ScopedReferenceFonts fonts(MakeSystemFontService());
        sheet_ = std::make_unique<PropertySheet>(QStringLiteral("Equation Preferences"));
        page_ = new CDefineStylePage;
        sheet_->AddPage(page_);
        sheet_->show();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(page_->FontList(7)->currentText().toStdString(), "Times New Roman");
    EXPECT_EQ(page_->FontList(8)->currentText().toStdString(), "Courier New");
    EXPECT_EQ(page_->FontList(9)->currentText().toStdString(), "Arial");
    EXPECT_EQ(page_->Styles()[7].face, "Times New Roman");
}

// AddFont and AddPlainFont return the position of the new entry, or -1 when the face is already
// listed. Arial lands at 0 and moves Arial Black to 1, so Zapf gets 2.
TEST(FontComboBox, SameFaceOnceWhateverItsCaseAndPrefixesAreNoMatch) {
    CFontComboBox list;
    EXPECT_EQ(list.AddFont("Arial Black", kFontTypeTrueType), 0);
    EXPECT_EQ(list.AddFont("Arial", kFontTypeTrueType), 0);  // no entry beginning with it counts
    EXPECT_EQ(list.AddFont("ARIAL", kFontTypeTrueType), -1);
    EXPECT_EQ(list.AddPlainFont("Zapf"), 2);
    EXPECT_EQ(list.AddPlainFont("zapf"), -1);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.FontType(2), -1);
    EXPECT_EQ(list.FontType(7), -1);
    // Of these three, arial black is already listed, so three entries become five: Arial, Arial
    // Black, Bitstream, Courier, Zapf.
    list.AddFonts({{"Courier", true, kFontTypeTrueType}, {"arial black", false, 0}, {"Bitstream", false, 0}});
    EXPECT_EQ(list.count(), 5);
    EXPECT_EQ(list.itemText(0).toStdString(), "Arial");
    EXPECT_EQ(list.itemText(2).toStdString(), "Bitstream");
    EXPECT_FALSE(list.itemIcon(0).isNull());  // the TrueType mark
    list.ClearFonts();
    EXPECT_EQ(list.count(), 0);
    // Clearing must also forget the known faces, or Arial would be refused as a duplicate here.
    EXPECT_EQ(list.AddFont("Arial", kFontTypeTrueType), 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
