// The dot cells of the accent palette: the row of accent kinds 8, 9 and 10 shows one, two and three dots over its
// letter, at every zoom level of the drop-down.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/framework/palette_view_type.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/info.h"
#include "platform/canvas/canvas.h"
#include "platform/fonts/program_fonts.h"
#include "ui/frames/palettes/palette_geometry.h"
#include "ui/frames/palettes/palette_group_table.h"
#include "ui/frames/palettes/palette_item_painter.h"
#include "ui/frames/palettes/palette_pictures.h"

namespace QX_TEST_FILE {
namespace {

constexpr uint32_t kAccentGroup = 3;
// Items 9, 10 and 11 put accent kinds 8, 9 and 10 above the letter.
constexpr int32_t kDotItems[] = {9, 10, 11};

// One connected piece of ink (pixels touching at edges or corners) of a cell.
struct Piece {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive
};

// The pieces of a rectangle of the picture whose pixels differ from `paper` enough to be seen as ink.
std::vector<Piece> PiecesOf(const QImage& image, const myrect& r, QRgb paper) {
    const auto inked = [&](int x, int y) {
        if (x < r.left || y < r.top || x >= r.right || y >= r.bottom) {
            return false;
        }
        const QRgb c = image.pixel(x, y);
        const int d = std::abs(qRed(c) - qRed(paper)) + std::abs(qGreen(c) - qGreen(paper)) +
                      std::abs(qBlue(c) - qBlue(paper));
        return d > 3 * 64;
    };
    const int w = r.Width();
    std::vector<uint8_t> seen(static_cast<size_t>(w) * static_cast<size_t>(r.Height()), 0);
    const auto mark = [&](int x, int y) -> uint8_t& { return seen[(y - r.top) * w + (x - r.left)]; };
    std::vector<Piece> pieces;
    std::vector<std::pair<int, int>> stack;
    for (int y0 = r.top; y0 < r.bottom; ++y0) {
        for (int x0 = r.left; x0 < r.right; ++x0) {
            if (!inked(x0, y0) || mark(x0, y0) != 0) {
                continue;
            }
            Piece p{x0, y0, x0 + 1, y0 + 1};
            mark(x0, y0) = 1;
            stack.assign(1, {x0, y0});
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                p.left = std::min(p.left, x);
                p.top = std::min(p.top, y);
                p.right = std::max(p.right, x + 1);
                p.bottom = std::max(p.bottom, y + 1);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (inked(x + dx, y + dy) && mark(x + dx, y + dy) == 0) {
                            mark(x + dx, y + dy) = 1;
                            stack.emplace_back(x + dx, y + dy);
                        }
                    }
                }
            }
            pieces.push_back(p);
        }
    }
    return pieces;
}

// The dots of a cell: the pieces that end above the top of its tallest piece, the letter.
int DotsOver(const std::vector<Piece>& pieces) {
    const auto tallest = std::max_element(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.bottom - a.top < b.bottom - b.top;
    });
    if (tallest == pieces.end()) {
        return 0;
    }
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [&](const Piece& p) {
        return p.bottom <= tallest->top;
    }));
}

class AccentDotCellsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/"));
        ceqn_editor first;  // the palette handlers register with the first engine
    }
    void SetUp() override { PalettePictures::Forget(); }
    void TearDown() override { PalettePictures::Forget(); }
};

TEST_F(AccentDotCellsTest, TheDotRowShowsOneTwoAndThreeDots) {
    // The items put the dot accents of kinds 8, 9 and 10 above the letter.
    for (size_t i = 0; i < std::size(kDotItems); ++i) {
        PaletteItemPainter painter;
        ASSERT_TRUE(painter.Build(PaletteItemRef{0, kAccentGroup, static_cast<uint32_t>(kDotItems[i])}));
        const ceq* letter = painter.Engine().GetRoot()->firstChild;
        ASSERT_NE(letter, nullptr);
        ASSERT_EQ(letter->kind, ceq::kChar);
        const auto* character = static_cast<const cinfo_char*>(ceq::GetInfo(letter));
        ASSERT_NE(character, nullptr);
        const ceq* accent = character->accents[2];  // above the letter
        ASSERT_NE(accent, nullptr);
        const auto* record = static_cast<const cinfo_accent*>(ceq::GetInfo(accent));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->kind, 8 + i);
    }
    const PaletteGroupRecord* accents = FindPaletteGroup(0, kAccentGroup);
    ASSERT_NE(accents, nullptr);
    const PaletteLook look = PaletteLookFor(false, kPaletteViewLightGrey);
    const QRgb paper = qRgb(CanvasRed(look.paper), CanvasGreen(look.paper), CanvasBlue(look.paper));
    for (uint32_t level = 0; level < kPaletteZoomLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const QImage picture = PalettePictures::Draw(accents->dropDownBase + static_cast<int32_t>(level),
                                                     kPaletteViewLightGrey);
        const PaletteMetrics& m = PaletteLevelMetrics(level);
        std::vector<int> dots;
        for (const int32_t item : kDotItems) {
            const myrect cell = PerZoomPictureItemRect(m, item % accents->columns, item / accents->columns);
            dots.push_back(DotsOver(PiecesOf(picture, cell, paper)));
        }
        EXPECT_EQ(dots, (std::vector<int>{1, 2, 3}));
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
