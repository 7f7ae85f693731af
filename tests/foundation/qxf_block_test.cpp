// What a QXF attribute block gives: the positions whose item holds more than blanks, whether that says how the
// letters look, and whether it gives no position but one (the rule the window's reader and the converters' parser
// both ask).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/qxf_block.h"

namespace QX_TEST_FILE {
namespace {

using namespace qxf_block;

TEST(QxfBlock, TheGivenPositionsAreTheItemsThatHoldMoreThanBlanks) {
    const struct {
        std::string_view Block;
        uint32_t Given;
        bool LetterStyle;
        bool OnlyClass;  // gives no position but the spacing class
    } cases[] = {
        {"", 0, false, true},
        {",,,,,,,,,,", 0, false, true},
        {" ,\t,\n, ,\r", 0, false, true},
        {std::string_view("\0,\x01,\x1F", 5), 0, false, true},
        {",,,,3", Bit(kSpacingClass), false, true},
        {",,,, 3 ,,", Bit(kSpacingClass), false, true},
        {",,,2,4", Bit(kStyle) | Bit(kSpacingClass), true, false},
        {",,,,,0,,1,,", Bit(kFont) | Bit(kStyleBits), true, false},
        {",,,,,,,1", Bit(kStyleBits), true, false},
        {"1,-2,3", Bit(kNudgeX) | Bit(kNudgeY) | Bit(kSize), false, false},
        {",,,,,,012,,,,", Bit(kPointSize), false, false},
        {",,,,,,,,255,1,7", Bit(kColor) | Bit(kAlignment) | Bit(kBackground), false, false},
        // Marks past the last position, however many commas stand before them, are one more position.
        {",,,,,,,,,,,x", kBeyond, false, false},
        {",,,,3,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,x", Bit(kSpacingClass) | kBeyond, false, false},
        {",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,1", kBeyond, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.Block << '"');
        EXPECT_EQ(GivenPositions(c.Block), c.Given);
        EXPECT_EQ(BlockSaysLetterStyle(c.Block), c.LetterStyle);
        EXPECT_EQ(BlockSaysLetterStyle(c.Block), SaysLetterStyle(c.Given));
        EXPECT_EQ(GivesNoneBut(c.Block, kSpacingClass), c.OnlyClass);
    }
    // Each position alone gives none but itself.
    for (uint32_t p = kNudgeX; p <= kBackground; ++p) {
        std::string block(p, ',');
        block += '1';
        SCOPED_TRACE(block);
        EXPECT_EQ(GivenPositions(block), Bit(static_cast<position>(p)));
        EXPECT_TRUE(GivesNoneBut(block, static_cast<position>(p)));
        EXPECT_FALSE(GivesNoneBut(block, static_cast<position>((p + 1) % (kBackground + 1))));
    }
    static_assert(GivenPositions(",,,1,3") == (Bit(kStyle) | Bit(kSpacingClass)));
}

}  // namespace
}  // namespace QX_TEST_FILE
