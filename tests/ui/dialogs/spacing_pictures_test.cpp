// The Spacing page's pictures as the program draws them: every row's preview card with its sample typeset in the
// program's fonts and the row's length marked, the Baseline Location and spacing-class cards, and the tab strip.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/framework/resources.h"
#include "platform/fonts/program_fonts.h"
#include "ui/dialogs/spacing_pictures.h"
#include "ui/dialogs/spacing_rows.h"

namespace QX_TEST_FILE {
namespace {

constexpr QRgb kKey = 0xFF00FF;
constexpr QRgb kBlue = 0x0000FF;

struct Census {
    int key = 0;
    int blue = 0;
    int ink = 0;  // dark, neutral pixels: glyphs and rules of the sample
};

Census Count(const QImage& image, const QRect& area) {
    Census c;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            c.key += p == kKey ? 1 : 0;
            c.blue += p == kBlue ? 1 : 0;
            c.ink += qRed(p) < 110 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) ? 1 : 0;
        }
    }
    return c;
}

class SpacingPicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/"));
        RegisterSpacingPictures();
    }
    void TearDown() override { ClearBitmapCache(); }
};

TEST_F(SpacingPicturesTest, EveryRowPreviewIsACardWithItsSampleAndItsLengthMarked) {
    std::set<int32_t> ids;
    for (const SpacingRow& row : SpacingRows()) {
        SCOPED_TRACE(row.index);
        ids.insert(row.preview);
        const QImage image = LoadBitmapResource(row.preview);
        ASSERT_EQ(image.size(), QSize(120, 179));
        // Key colour around the card, the card light grey inside.
        EXPECT_EQ(Count(image, QRect(0, 0, 120, 1)).key, 120);
        EXPECT_EQ(Count(image, QRect(119, 0, 1, 179)).key, 179);
        EXPECT_EQ(image.pixel(60, 170) & 0xFFFFFF, qRgb(236, 236, 236) & 0xFFFFFF);
        const Census inside = Count(image, QRect(2, 2, 116, 175));
        EXPECT_EQ(inside.key, 0);
        EXPECT_GT(inside.ink, 30);
        EXPECT_GT(inside.blue, 2);
    }
    EXPECT_EQ(ids.size(), SpacingRows().size());  // no two rows share a picture
}

TEST_F(SpacingPicturesTest, BaselineCardsMarkTheirLevel) {
    // The first five choices are levels: a blue line across the card.
    int levels[5];
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const QImage image = LoadBitmapResource(kBaselinePreviews[k]);
        ASSERT_EQ(image.size(), QSize(120, 179));
        EXPECT_GT(Count(image, QRect(2, 2, 116, 175)).ink, 20);
        int level = -1;
        for (int y = 2; y < 177; ++y) {
            if (Count(image, QRect(3, y, 114, 1)).blue >= 110) {
                level = y;
            }
        }
        if (k < 5) {
            EXPECT_GE(level, 0);
            levels[k] = level;
        } else {
            EXPECT_EQ(level, -1);  // the displacement is a length
            EXPECT_GT(Count(image, QRect(2, 2, 116, 175)).blue, 2);
        }
    }
    // First line above the centre line above the last; the top above all, the bottom below all.
    EXPECT_LT(levels[0], levels[1]);
    EXPECT_LT(levels[1], levels[2]);
    EXPECT_LT(levels[4], levels[0]);
    EXPECT_GT(levels[3], levels[2]);
}

// The Export page's previews show E = mc squared in the exported picture's frame: right of the c, the 2 stands
// raised, above the c's baseline and reaching over its top.
TEST_F(SpacingPicturesTest, TheExportPreviewsDrawTheSquare) {
    const SpacingRow* row = FindSpacingRow(57);  // Left Margin
    ASSERT_NE(row, nullptr);
    const QImage image = LoadBitmapResource(row->preview);
    ASSERT_EQ(image.size(), QSize(120, 179));
    // The frame: the rows and then the columns inked over most of their length.
    int top = -1;
    int bottom = -1;
    for (int y = 2; y < 177; ++y) {
        if (Count(image, QRect(2, y, 116, 1)).ink > 40) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    ASSERT_GT(bottom - top, 10);
    int left = -1;
    int right = -1;
    for (int x = 2; x < 118; ++x) {
        if (Count(image, QRect(x, top, 1, bottom - top + 1)).ink > (bottom - top) / 2) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    ASSERT_GT(right - left, 20);
    // The glyphs inside it, as runs of inked columns, each with its top and bottom ink row.
    struct Run {
        int top = 1000;
        int bottom = -1;
    };
    std::vector<Run> runs;
    bool inRun = false;
    for (int x = left + 2; x <= right - 2; ++x) {
        bool inked = false;
        for (int y = top + 2; y <= bottom - 2; ++y) {
            if (Count(image, QRect(x, y, 1, 1)).ink == 1) {
                if (!inRun) {
                    runs.emplace_back();
                }
                inRun = inked = true;
                runs.back().top = std::min(runs.back().top, y);
                runs.back().bottom = std::max(runs.back().bottom, y);
            }
        }
        inRun = inked;
    }
    ASSERT_GE(runs.size(), 5u);  // E, =, m, c, 2
    const Run& square = runs.back();
    const Run& c = runs[runs.size() - 2];
    EXPECT_LT(square.bottom, c.bottom - (c.bottom - c.top) / 3);
    EXPECT_LT(square.top, c.top);
}

TEST_F(SpacingPicturesTest, ClassCardsFunctionCardAndTabStrip) {
    for (int32_t id = 1662; id <= 1672; ++id) {
        SCOPED_TRACE(id);
        const QImage image = LoadBitmapResource(id);
        ASSERT_EQ(image.size(), QSize(120, 179));
        const Census c = Count(image, QRect(2, 2, 116, 175));
        EXPECT_GT(c.ink, 40);  // the class name and its sample
        EXPECT_GT(c.blue, 2);
    }
    const QImage function = LoadBitmapResource(1568);
    ASSERT_FALSE(function.isNull());
    EXPECT_GT(Count(function, QRect(2, 2, function.width() - 4, function.height() - 4)).blue, 4);

    const QImage strip = LoadBitmapResource(250);
    ASSERT_EQ(strip.size(), QSize(540, 30));
    for (int i = 0; i < kSpacingPageCount; ++i) {
        SCOPED_TRACE(i);
        const QRect icon(30 * i, 0, 30, 30);
        int grey = 0;
        int other = 0;
        for (int y = icon.top(); y <= icon.bottom(); ++y) {
            for (int x = icon.left(); x <= icon.right(); ++x) {
                const QRgb p = strip.pixel(x, y) & 0xFFFFFF;
                if (p == kKey) {
                    continue;
                }
                (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) ? grey : other) += 1;
            }
        }
        EXPECT_GT(grey, 15);  // a grey drawing on the key colour, nothing else
        EXPECT_EQ(other, 0);
        EXPECT_GT(Count(strip, icon).key, 300);
    }
    EXPECT_TRUE(DrawSpacingPicture(1).isNull());
}

}  // namespace
}  // namespace QX_TEST_FILE
