// The reader state's text form and the records both MTEF readers share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/myinputstream.h"
#include "mtef/mtef_state.h"

namespace QX_TEST_FILE {
namespace {

class MtefRecordsTest : public ::testing::Test {
protected:
    // The state is shared and outlives a test. An old failure message must not remain, since the
    // decoding test takes a message that is not empty as proof that its own call failed.
    void SetUp() override {
        state_.ResetReading();
        state_.failure.clear();
        state_.LoadDefaults();
    }
    void TearDown() override { state_.ResetReading(); }

    void Use(const std::vector<uint8_t>& bytes) { state_.SetData(bytes.data(), bytes.size()); }

    MtefReaderState& state_ = MtefState();
};

TEST_F(MtefRecordsTest, TextFormDecodesUpToItsFirstForeignCharacter) {
    // The letter d stands for 3 and a for 0, and the first character fills the lowest six bits, so
    // the first byte is 3. The buffer has (4 + 4) / 4 x 3 = 6 bytes, and those the text does not
    // reach stay zero.
    ASSERT_EQ(mtef_decode_text("daaa", 4), 1);
    EXPECT_EQ(state_.data, (std::vector<uint8_t>{3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(state_.cursor.Length(), 6u);

    // Decoding stops at the exclamation mark, so bcd leaves no trace, yet the buffer is sized from
    // the full length: (8 + 4) / 4 x 3 = 9 bytes.
    ASSERT_EQ(mtef_decode_text("daaa!bcd", 8), 1);
    EXPECT_EQ(state_.data, (std::vector<uint8_t>{3, 0, 0, 0, 0, 0, 0, 0, 0}));

    EXPECT_EQ(mtef_decode_text("", 0), -1);
    EXPECT_EQ(mtef_decode_text(nullptr, 4), -1);
    // Refused before (length + 4) / 4 x 3 is computed or anything allocated.
    EXPECT_EQ(mtef_decode_text("a", MtefReaderState::kMaxData + 1), -1);
    EXPECT_FALSE(state_.failure.empty());
}

std::string Find(const std::string& text, bool& found) {
    mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
    mystring out;
    found = mtef_find_in_text(stream, out);
    return std::string(out.c_str(), out.GetLength());
}

// The rest of the marker line is ignored, and the following lines are joined without their percent
// sign. Collecting ends after a line with an exclamation mark, which is itself kept, or at a line
// of ordinary text. A marker with nothing after it still counts as found, with an empty result.
TEST_F(MtefRecordsTest, TextFormIsCollectedFromTheCommentLinesAfterTheMarker) {
    const struct {
        const char* text;
        bool found;
        const char* collected;
    } cases[] = {
        {"x\r\n%MTEF!x\r\n%abcd\r\n%efgh!\r\n%ijkl\r\n", true, "abcdefgh!"},
        {"%MTEF!\n%abcd\nplain\n%efgh\n", true, "abcd"},
        {"%MTEF!\r\n%abcd\r\n\r\n%efgh!", true, "abcdefgh!"},  // blank lines between are skipped
        {"%xyz MTEF! more\n%ab", true, "ab"},
        {"%MTEF!", true, ""},
        {"MTEF!\n%abcd\n", false, ""},   // the marker line starts with "%"
        {"%MTE\n%abcd\n", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        bool found = false;
        EXPECT_EQ(Find(c.text, found), c.collected) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
    }
}

TEST_F(MtefRecordsTest, TextLinesEndAtALineEndOrAfterAHighByte) {
    const std::string text = "\r\n\nab\xC3z\r\ncd";
    mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
    mystring line;
    // Leading line ends are skipped, so the first line is not empty. Byte C3 closes it without any
    // line end, which leaves z as a line of its own.
    mtef_read_text_line(stream, line);
    EXPECT_EQ(std::string(line.c_str(), line.GetLength()), "ab\xC3");
    mtef_read_text_line(stream, line);
    EXPECT_EQ(std::string(line.c_str(), line.GetLength()), "z");
    mtef_read_text_line(stream, line);
    EXPECT_EQ(std::string(line.c_str(), line.GetLength()), "cd");
    // Nothing left: the line is kept as it was.
    mtef_read_text_line(stream, line);
    EXPECT_EQ(std::string(line.c_str(), line.GetLength()), "cd");
}

// The trailing 9 in the good cases must stay unread. A nudge takes two bytes, and four more only
// if both are 128, so 128, 5 uses two. A ruler takes a count and three bytes for each stop: 1 + 2
// x 3 = 7. Cut data returns -1 with the cursor at the end of the data.
TEST_F(MtefRecordsTest, NudgesAndRulersTakeTheirBytes) {
    const struct {
        std::vector<uint8_t> bytes;
        int (*read)(MtefReaderState&);
        int result;
        size_t used;
    } cases[] = {
        {{128, 128, 1, 2, 3, 4, 9}, mtef_read_nudge, 1, 6},
        {{128, 5, 9}, mtef_read_nudge, 1, 2},
        {{128, 128, 1, 2, 3}, mtef_read_nudge, -1, 5},
        {{7}, mtef_read_nudge, -1, 1},
        {{2, 1, 0, 0, 2, 0, 0, 9}, mtef_read_ruler, 1, 7},
        {{0xFF, 9}, mtef_read_ruler, 1, 1},  // a negative count has no stops
        {{3, 1, 0, 0}, mtef_read_ruler, -1, 4},
    };
    for (const auto& c : cases) {
        state_.failure.clear();
        Use(c.bytes);
        EXPECT_EQ(c.read(state_), c.result);
        EXPECT_EQ(state_.cursor.Position(), c.used);
    }
}

// Sizes are counted in 32nds, low byte first. Kind 101 with 40 01 is 320 / 32 = 10; kind 100 with
// C0 FF is -64 / 32 = -2, a difference added to entry 3. The short form holds the entry and a
// one-byte difference, so 64 gives 2 and C0, read as signed, gives -2.
TEST_F(MtefRecordsTest, SizeRecordsSetTheSizeState) {
    const struct {
        std::vector<uint8_t> bytes;
        int16_t lsize, dsize;
        uint16_t kind;
        size_t used;
    } cases[] = {
        {{101, 0x40, 0x01}, 10, 0, 101, 3},
        {{100, 3, 0x40, 0x00}, 3, 2, 100, 4},
        {{100, 3, 0xC0, 0xFF}, 3, -2, 100, 4},
        {{2, 64}, 2, 2, 0, 2},
        {{2, 0xC0}, 2, -2, 0, 2},
    };
    for (const auto& c : cases) {
        Use(c.bytes);
        EXPECT_EQ(mtef_read_size(state_), 1);
        EXPECT_EQ(state_.lsize, c.lsize);
        EXPECT_EQ(state_.dsize, c.dsize);
        EXPECT_EQ(state_.sizeKind, c.kind);
        EXPECT_EQ(state_.cursor.Position(), c.used);
        EXPECT_TRUE(state_.explicitSize);
    }
    // Type sizes 5 and 6 become the point sizes of those entries.
    Use({5, 0});
    EXPECT_EQ(mtef_read_size(state_), 1);
    EXPECT_EQ(state_.sizeKind, 101);
    // The expected value comes from the state's own size table: entry 0 in points goes into the
    // conversion of entry 5, and the cast drops the fraction.
    EXPECT_EQ(state_.lsize, static_cast<int16_t>(state_.sizes[5].Convert(
                                cunit::kPoint, state_.sizes[0].Convert(cunit::kPoint, 0.0f))));

    // Kind 101 needs two value bytes and only one is there, so the record fails.
    Use({101, 0x40});
    EXPECT_EQ(mtef_read_size(state_), -1);

    // Choosing an entry by its number ends the explicit size that the records above switched on,
    // and sets lsize back to 0.
    EXPECT_EQ(mtef_read_type_size(state_, 2), 1);
    EXPECT_EQ(state_.sizeIndex, 2u);
    EXPECT_FALSE(state_.explicitSize);
    EXPECT_EQ(state_.lsize, 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
