// The bounds-checked byte cursor and the 6-bit text alphabet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/byte_cursor.h"
#include "foundation/sixbit.h"

namespace QX_TEST_FILE {
namespace {

// The eight bytes are used up exactly by reads of 1, 2, 4 and 1 bytes. Reaching the end is not an
// overrun; only the next read sets the flag, and it leaves the position where it was.
TEST(ByteCursor, ReadsLittleEndianValuesAndGivesZeroPastTheEnd) {
    const uint8_t data[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE};
    ByteCursor cursor(data, sizeof data);
    EXPECT_EQ(cursor.ReadByte(), 0x01);
    EXPECT_EQ(cursor.ReadU16(), 0x1234);
    EXPECT_EQ(cursor.ReadU32(), 0x12345678u);
    EXPECT_EQ(cursor.ReadSignedByte(), -2);
    EXPECT_FALSE(cursor.Overrun());
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_EQ(cursor.ReadByte(), 0);
    EXPECT_TRUE(cursor.Overrun());
    EXPECT_EQ(cursor.Position(), sizeof data);

    // A value cut by the end keeps the bytes that are there; the missing ones are 0.
    ByteCursor cut(data, 2);
    cut.ReadByte();
    // Only 0x34 is left. It is the low byte in little-endian order, so the value is 0x0034.
    EXPECT_EQ(cut.ReadU16(), 0x34);
    EXPECT_TRUE(cut.Overrun());

    // The flag stays set until the cursor is opened again.
    cut.SetPosition(0);
    EXPECT_TRUE(cut.Overrun());
    cut.Open(data, 1);
    EXPECT_FALSE(cut.Overrun());
}

// Peeking at an empty block gives 0 without setting the flag, while reading sets it. A null
// pointer makes the length 0 whatever length was passed with it.
TEST(ByteCursor, EmptyAndNullBlocksReadNothing) {
    ByteCursor none;
    EXPECT_EQ(none.Length(), 0u);
    EXPECT_EQ(none.PeekByte(), 0);
    EXPECT_FALSE(none.Overrun());
    EXPECT_EQ(none.ReadByte(), 0);
    EXPECT_TRUE(none.Overrun());

    ByteCursor null(nullptr, 100);
    EXPECT_EQ(null.Length(), 0u);
    EXPECT_EQ(null.ReadU32(), 0u);
    EXPECT_TRUE(null.Overrun());
}

TEST(ByteCursor, PeekSkipAndPositionStayInsideTheBlock) {
    const uint8_t data[] = {10, 20, 30};
    ByteCursor cursor(data, sizeof data);
    EXPECT_EQ(cursor.PeekByte(), 10);
    EXPECT_EQ(cursor.PeekByte(2), 30);
    EXPECT_EQ(cursor.PeekByte(3), 0);
    // The largest offset must count as past the end and must not wrap round to a valid index.
    EXPECT_EQ(cursor.PeekByte(SIZE_MAX), 0);
    EXPECT_FALSE(cursor.Overrun());
    EXPECT_EQ(cursor.Position(), 0u);

    cursor.Skip(2);
    EXPECT_EQ(cursor.ReadByte(), 30);
    cursor.SetPosition(1);
    EXPECT_EQ(cursor.Remaining(), 2u);
    // From position 1, a plain addition of SIZE_MAX would wrap to 0. The cursor has to stop at the
    // end and set the flag instead.
    cursor.Skip(SIZE_MAX);
    EXPECT_EQ(cursor.Position(), 3u);
    EXPECT_TRUE(cursor.Overrun());

    ByteCursor far(data, sizeof data);
    // A position beyond the end is moved back to the end, and the flag records that it was out of
    // range.
    far.SetPosition(4);
    EXPECT_EQ(far.Position(), 3u);
    EXPECT_TRUE(far.Overrun());
}

// Values up to 254 take one byte. A first byte of 255 announces a 16-bit little-endian value,
// which may itself be small. In the last row that value is cut short: the low byte 7 is kept, the
// high byte counts as 0 and the overrun is flagged.
TEST(ByteCursor, MtefIntegersAndNibbles) {
    const struct {
        std::vector<uint8_t> bytes;
        uint16_t value;
        size_t used;
        bool overrun;
    } integers[] = {
        {{0}, 0, 1, false},
        {{254, 9}, 254, 1, false},
        {{255, 0x34, 0x12}, 0x1234, 3, false},
        {{255, 0xFF, 0xFF}, 0xFFFF, 3, false},
        {{255, 7}, 7, 2, true},
    };
    for (const auto& c : integers) {
        ByteCursor cursor(c.bytes);
        EXPECT_EQ(cursor.ReadMtefInteger(), c.value);
        EXPECT_EQ(cursor.Position(), c.used);
        EXPECT_EQ(cursor.Overrun(), c.overrun);
    }

    const uint8_t data[] = {0x1A, 0xF3, 0x42};
    ByteCursor cursor(data, sizeof data);
    // The high half of a byte comes first, so 0x1A gives 1 and then 0xA.
    EXPECT_EQ(cursor.ReadNibble(), 0x1);
    EXPECT_EQ(cursor.ReadNibble(), 0xA);
    EXPECT_EQ(cursor.ReadNibble(), 0xF);
    // A whole-byte read drops the half-read byte's low half.
    EXPECT_EQ(cursor.ReadByte(), 0x42);
    EXPECT_EQ(cursor.ReadNibble(), 0);
    EXPECT_TRUE(cursor.Overrun());

    ByteCursor reset(data, sizeof data);
    reset.ReadNibble();
    // Drops the pending 0xA, so the next nibble comes from the following byte, 0xF3.
    reset.ResetNibbles();
    EXPECT_EQ(reset.ReadNibble(), 0xF);
}

TEST(SixBit, AlphabetRoundTripsAndRejectsEverythingElse) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
    for (int value = 0; value < 64; ++value) {
        EXPECT_EQ(SixBitCharacter(static_cast<uint8_t>(value)), alphabet[value]);
        EXPECT_EQ(SixBitValue(alphabet[value]), value);
    }
    // A value just past the six-bit range gives the same character as 0.
    EXPECT_EQ(SixBitCharacter(64), 'a');
    // The loop runs through every value a signed char can hold, so bytes with the top bit set are
    // covered too and must not be used as a negative index.
    for (int c = -128; c < 128; ++c) {
        if (alphabet.find(static_cast<char>(c)) == std::string::npos) {
            EXPECT_EQ(SixBitValue(static_cast<char>(c)), -1) << c;
        }
    }
}

// The four values form one 24-bit number, with value i shifted left by 6 * i, and the lowest byte
// is stored first. For example, a second value of 4 is 4 << 6 = 0x100, which sets the second byte
// to 1.
TEST(SixBit, FourValuesPackIntoThreeBytesLowBitsFirst) {
    const struct {
        uint8_t values[4];
        uint8_t bytes[3];
    } cases[] = {
        {{3, 0, 0, 0}, {3, 0, 0}},
        {{0, 1, 0, 0}, {0x40, 0, 0}},
        {{0, 4, 0, 0}, {0, 1, 0}},
        {{0, 0, 1, 0}, {0, 0x10, 0}},
        {{0, 0, 16, 0}, {0, 0, 1}},
        {{0, 0, 0, 1}, {0, 0, 4}},
        {{63, 63, 63, 63}, {0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        uint8_t bytes[3];
        SixBitPack(c.values, bytes);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 3), std::vector<uint8_t>(c.bytes, c.bytes + 3));
        uint8_t values[4];
        SixBitUnpack(c.bytes, values);
        EXPECT_EQ(std::vector<uint8_t>(values, values + 4), std::vector<uint8_t>(c.values, c.values + 4));
    }
}

TEST(SixBit, DecodingStopsAtTheFirstCharacterOutsideTheAlphabet) {
    std::vector<uint8_t> bytes(6, 0xAA);
    // The result counts the characters decoded, not the bytes written: four characters fill three
    // bytes. The 0xAA filling shows that the rest of the buffer is left alone.
    EXPECT_EQ(SixBitDecode("daaa", bytes), 4u);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{3, 0, 0, 0xAA, 0xAA, 0xAA}));

    std::vector<uint8_t> zeros(6, 0);
    // The characters after the '!' are valid, but they are not decoded, since decoding does not
    // resume.
    EXPECT_EQ(SixBitDecode("daaa!bcd", zeros), 4u);
    EXPECT_EQ(zeros, (std::vector<uint8_t>{3, 0, 0, 0, 0, 0}));

    // A short last group counts its missing values as 0; a full buffer ends the decoding.
    std::vector<uint8_t> shortGroup(3, 0xAA);
    EXPECT_EQ(SixBitDecode("bb", shortGroup), 2u);
    // Two values of 1 give 1 + (1 << 6) = 0x41. The whole group of three bytes is written, so the
    // old 0xAA bytes become 0.
    EXPECT_EQ(shortGroup, (std::vector<uint8_t>{0x41, 0, 0}));
    std::vector<uint8_t> small(2, 0);
    // The group would fill three bytes, but only the two that fit are stored.
    SixBitDecode("----", small);
    EXPECT_EQ(small, (std::vector<uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(SixBitDecode("", small), 0u);
}

}  // namespace
}  // namespace QX_TEST_FILE
