// The Define Shape page offscreen on an open document of the running editor: space kinds, designs with their
// pictures, and the arrow numbers with their spins, limits, presets and preview.
#include <QComboBox>
#include <QLabel>

#include "app/app_fixture.h"
#include "app/framework/dialog_items.h"
#include "app/framework/resources.h"
#include "model/ceqn.h"
#include "platform/profile.h"
#include "ui/dialogs/arrow_preview.h"
#include "ui/dialogs/shape_page.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Drives the page with key presses and list choices, then checks its labels, spins, lists and
// preview. A test calls Start, puts its styles or arrow numbers into the document's engine and
// only then calls Open, because the page takes its values from the document as it loads. The five
// labels, the spins and the preview hold the same arrow numbers and must stay in step. The last
// test runs without the fixture, so that no document is active.
class ShapePageTest : public AppTest {
protected:
    // The sheet, with the page in it, goes first, so no widget is left when the base fixture is
    // torn down.
    void TearDown() override {
        sheet_.reset();
        AppTest::TearDown();
    }
    CDefineShapePage* Open() {
        sheet_ = std::make_unique<PropertySheet>(QStringLiteral("Equation Preferences"));
        page_ = new CDefineShapePage;
        sheet_->AddPage(page_);
        sheet_->show();
        QCoreApplication::processEvents();
        return page_;
    }
    // The five number labels have consecutive ids: 0 is the height, 1 the peak, 3 the thickness
    // and 4 the scale.
    std::string Number(int label) const {
        return GetDlgItem<QLabel>(page_, CDefineShapePage::kFirstNumberLabel + label)->text().toStdString();
    }
    std::vector<std::string> Numbers() const {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i) {
            out.push_back(Number(i));
        }
        return out;
    }
    // A real key event makes the spin apply its own steps and limits, and a disabled spin ignores
    // it.
    void Press(int spin, Qt::Key key) { QTest::keyClick(page_->Spin(spin), key); }

    std::unique_ptr<PropertySheet> sheet_;
    CDefineShapePage* page_ = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(ShapePageTest, FactoryHeadDesignsAndSpaceKinds) {
    AppProfile().WriteInt("QXSetting", "Space2", 27);  // a kind the list lacks
    Start();
    // Both styles must be set before Open: 2 is expected as "Western shape" and 3 as "Vertical
    // shape".
    Doc()->Engine()->sumStyle = 2;
    Doc()->Engine()->intStyle = 3;
    Open();
    EXPECT_TRUE(page_->Loaded());
    EXPECT_EQ(Numbers(), (Texts{"80", "120", "80", "14", "1/33"}));
    // The stored kind 27 has no entry of its own, so the list shows this one instead.
    EXPECT_EQ(page_->List(CDefineShapePage::kSpaceList)->currentText().toStdString(), "Space char of the font");
    EXPECT_EQ(page_->List(CDefineShapePage::kShiftSpaceList)->count(), 29);
    EXPECT_EQ(page_->List(CDefineShapePage::kSumList)->currentText().toStdString(), "Western shape");
    EXPECT_EQ(page_->List(CDefineShapePage::kIntegralList)->currentText().toStdString(), "Vertical shape");
    EXPECT_EQ(page_->List(CDefineShapePage::kPresetList)->count(), 12);
    EXPECT_EQ(page_->List(CDefineShapePage::kPresetList)->currentText().toStdString(), "Document Setting");
    auto* preview = GetDlgItem<CArrowPreviewItem>(page_, CDefineShapePage::kPreviewId);
    ASSERT_NE(preview, nullptr);
    // The preview takes its numbers from the same set as the labels: the first (80) and the fourth
    // (14).
    EXPECT_EQ(preview->arrowHeight, 80);
    EXPECT_EQ(preview->lineThickness, 14);

    // The design pictures: the program's own glyphs, different for each design, drawn at their frames.
    const QImage western = LoadBitmapResource(1702);
    const QImage eastern = LoadBitmapResource(1701);
    ASSERT_EQ(western.size(), QSize(38, 38));
    EXPECT_NE(western, eastern);
    EXPECT_NE(LoadBitmapResource(1706), LoadBitmapResource(1708));
    int ink = 0;
    for (int y = 0; y < 38; ++y) {
        for (int x = 0; x < 38; ++x) {
            // The mask drops alpha. 0xFF00FF is the key colour, which stands for "not drawn", so
            // only glyph pixels count.
            ink += (western.pixel(x, y) & 0xFFFFFF) != 0xFF00FF ? 1 : 0;
        }
    }
    // An empty picture would pass the comparison below as 0 == 0; this rules it out.
    EXPECT_GT(ink, 40);
    const QImage shot = page_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // pos() is relative to the frame's parent, so it fits the grab only while the frame is a
    // direct child of the page.
    const QPoint frame = GetDlgItem<QWidget>(page_, CDefineShapePage::kSumFrame)->pos();
    int same = 0;
    int drawn = 0;
    for (int y = 0; y < 38; ++y) {
        for (int x = 0; x < 38; ++x) {
            if ((western.pixel(x, y) & 0xFFFFFF) != 0xFF00FF) {
                ++drawn;
                same += shot.pixel(frame + QPoint(x, y)) == western.pixel(x, y) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(same, drawn);
}

TEST_F(ShapePageTest, SpinsKeepHeightAndThicknessApartAndTheScaleRunsBackwards) {
    Start();
    Doc()->Engine()->leftArrow.SetLeftArrow(60, 80, 55, 8, 28);
    Open();
    EXPECT_EQ(Numbers(), (Texts{"60", "80", "55", "8", "1/28"}));
    // Down from 60 in steps of two, to the thickness and no further.
    for (int expected = 58; expected >= 8; expected -= 2) {
        Press(CDefineShapePage::kHeightSpin, Qt::Key_Down);
        ASSERT_EQ(Number(0), std::to_string(expected));
    }
    // Another step would give 6, below the thickness of 8, so label, spin and preview all stay at
    // 8.
    Press(CDefineShapePage::kHeightSpin, Qt::Key_Down);
    EXPECT_EQ(Number(0), "8");
    EXPECT_EQ(page_->Spin(CDefineShapePage::kHeightSpin)->value(), 8);
    EXPECT_EQ(GetDlgItem<CArrowPreviewItem>(page_, CDefineShapePage::kPreviewId)->arrowHeight, 8);

    // The up arrow of the scale makes the fraction larger: 1/27 ... 1/1, then no further; down stops at 1/50.
    Press(CDefineShapePage::kScaleSpin, Qt::Key_Up);
    EXPECT_EQ(Number(4), "1/27");
    // 26 presses lead from 1/27 to 1/1; the other 14 push against the limit.
    for (int i = 0; i < 40; ++i) {
        Press(CDefineShapePage::kScaleSpin, Qt::Key_Up);
    }
    EXPECT_EQ(Number(4), "1/1");
    // The spin holds the denominator, so its up arrow lowers the value.
    EXPECT_EQ(page_->Spin(CDefineShapePage::kScaleSpin)->value(), 1);
    for (int i = 0; i < 60; ++i) {
        Press(CDefineShapePage::kScaleSpin, Qt::Key_Down);
    }
    EXPECT_EQ(Number(4), "1/50");
    EXPECT_EQ(page_->Spin(CDefineShapePage::kScaleSpin)->text().toStdString(), "1/50");
}

TEST_F(ShapePageTest, ThicknessMayNotPassTheHeight) {
    Start();
    // Height and thickness are one apart, less than a step of two, so the first step up is already
    // too far.
    Doc()->Engine()->leftArrow.SetLeftArrow(11, 80, 55, 10, 28);
    Open();
    EXPECT_EQ(Number(3), "10");
    Press(CDefineShapePage::kThicknessSpin, Qt::Key_Up);  // 12 would pass 11
    EXPECT_EQ(Number(3), "10");
    EXPECT_EQ(page_->Spin(CDefineShapePage::kThicknessSpin)->value(), 10);
    Press(CDefineShapePage::kThicknessSpin, Qt::Key_Down);
    EXPECT_EQ(Number(3), "8");
}

TEST_F(ShapePageTest, PresetsShowTheirNumbersAndLockTheSpins) {
    Start();
    Open();
    // The peak moves in steps of one, unlike the height and the thickness.
    Press(CDefineShapePage::kPeakSpin, Qt::Key_Up);  // an edit that "Document Setting" does not keep
    EXPECT_EQ(Number(1), "121");
    QComboBox* presets = page_->List(CDefineShapePage::kPresetList);
    presets->setCurrentIndex(presets->findText(QStringLiteral("Triangle Large")));
    EXPECT_EQ(Numbers(), (Texts{"100", "80", "80", "10", "1/28"}));
    for (int id : {CDefineShapePage::kHeightSpin, CDefineShapePage::kScaleSpin}) {
        EXPECT_FALSE(page_->Spin(id)->isEnabled());
    }
    // The spin is locked, so the key must leave the preset's 100 as it is.
    Press(CDefineShapePage::kHeightSpin, Qt::Key_Down);
    EXPECT_EQ(Number(0), "100");
    // Entry 0 is "Document Setting": it loads the document's numbers again, so the peak is back at
    // 120, not 121, and the spins are unlocked.
    presets->setCurrentIndex(0);
    EXPECT_EQ(Numbers(), (Texts{"80", "120", "80", "14", "1/33"}));
    EXPECT_TRUE(page_->Spin(CDefineShapePage::kHeightSpin)->isEnabled());
    // The scale is kept here as the plain denominator 33, where the label reads "1/33".
    EXPECT_EQ(page_->SpinNumbers(), (ArrowNumbers{80, 120, 80, 14, 33}));
}

// Uses no fixture; the assertion makes sure no earlier test left a document active. The page must
// still build its controls and leave the lists empty.
TEST(ShapePageWithoutDocument, StaysEmpty) {
    ASSERT_EQ(GetActiveQuintalexDoc(), nullptr);
    PropertySheet sheet(QStringLiteral("Equation Preferences"));
    auto* page = new CDefineShapePage;
    sheet.AddPage(page);
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->Loaded());
    EXPECT_EQ(page->List(CDefineShapePage::kSpaceList)->count(), 0);
    EXPECT_EQ(page->List(CDefineShapePage::kPresetList)->count(), 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
