#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace QX_TEST_FILE {
namespace {

// Puts the default page back whatever a test selected.
class CodePage : public testing::Test {
protected:
    void TearDown() override { ASSERT_TRUE(SetDoubleByteCodePage(kDefaultDoubleByteCodePage)); }
};

}  // namespace

TEST_F(CodePage, DefaultPageMapsCodesBothWays) {
    EXPECT_EQ(GetDoubleByteCodePage(), 932u);
    const struct {
        uint16_t code;
        uint32_t unicode;
    } cases[] = {
        {0x82A0, 0x3042},  // hiragana a
        {0x8140, 0x3000},  // ideographic space
        {0x889F, 0x4E9C},  // first level-1 kanji
        {0x41, 0x41},
        {0xB1, 0xFF71},  // half-width katakana, one byte
        {0x815F, 0xFF3C},  // full-width reverse solidus
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoubleByteToUnicode(c.code), c.unicode) << std::hex << c.code;
        EXPECT_EQ(UnicodeToDoubleByte(c.unicode), c.code) << std::hex << c.unicode;
    }
    EXPECT_EQ(DoubleByteToUnicode(0x8100), 0u);  // no such character
    EXPECT_EQ(DoubleByteToUnicode(0x81), 0u);    // a lead byte alone
    EXPECT_EQ(UnicodeToDoubleByte(0x20AC), 0u);  // the euro sign is not in this page
    EXPECT_EQ(UnicodeToDoubleByte(0), 0u);
    // Two codes for one character: the system encoder's choice (the JIS row, not the vendor extension).
    EXPECT_EQ(DoubleByteToUnicode(0x8790), 0x2252u);
    EXPECT_EQ(DoubleByteToUnicode(0x81E0), 0x2252u);
    EXPECT_EQ(UnicodeToDoubleByte(0x2252), 0x81E0);

    EXPECT_TRUE(IsDoubleByteLeadByte(0x81));
    EXPECT_TRUE(IsDoubleByteLeadByte(0xE0));
    EXPECT_FALSE(IsDoubleByteLeadByte(0x41));
    EXPECT_FALSE(IsDoubleByteLeadByte(0xA1));
}

TEST_F(CodePage, TextConvertsBothWaysAndMarksWhatItCannotCarry) {
    const std::string utf8 = "x=\xE3\x81\x82\xE6\xBC\xA2\xE5\xAD\x97\xEF\xBD\xB1!";  // x=あ漢字ｱ!
    bool all = false;
    const std::string bytes = Utf8ToDoubleByteText(utf8, &all);
    EXPECT_TRUE(all);
    EXPECT_EQ(bytes, "x=\x82\xA0\x8A\xBF\x8E\x9A\xB1!");
    EXPECT_EQ(DoubleByteTextToUtf8(bytes), utf8);

    EXPECT_EQ(Utf8ToDoubleByteText("a\xE2\x82\xAC" "b", &all), "a?b");  // a€b
    EXPECT_FALSE(all);
    EXPECT_EQ(Utf8ToDoubleByteText("\xC0\xAF", &all), "??");  // overlong UTF-8
    EXPECT_FALSE(all);
    // A lead byte at the end, or before a byte that cannot follow it.
    EXPECT_EQ(DoubleByteTextToUtf8("a\x82"), "a\xEF\xBF\xBD");
    EXPECT_EQ(DoubleByteTextToUtf8("\x82 b"), "\xEF\xBF\xBD b");
    EXPECT_EQ(DoubleByteTextToUtf8(std::string("\0z", 2)), std::string("\0z", 2));
}

TEST_F(CodePage, OtherPagesCanBeSelectedAndUnknownOnesAreRefused) {
    const struct {
        uint32_t page;
        uint16_t code;
        uint32_t unicode;
    } cases[] = {
        {936, 0xD6D0, 0x4E2D},   // 中
        {950, 0xA4A4, 0x4E2D},   // 中
        {949, 0xC7D1, 0xD55C},   // 한
        {1361, 0xD065, 0xD55C},  // 한 in Johab
        {932, 0x9286, 0x4E2D},   // 中
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetDoubleByteCodePage(c.page)) << c.page;
        EXPECT_EQ(GetDoubleByteCodePage(), c.page);
        EXPECT_EQ(DoubleByteToUnicode(c.code), c.unicode) << c.page;
        EXPECT_EQ(UnicodeToDoubleByte(c.unicode), c.code) << c.page;
    }
    for (const uint32_t bad : {0u, 1252u, 65001u, 20932u}) {
        EXPECT_FALSE(SetDoubleByteCodePage(bad)) << bad;
        EXPECT_EQ(GetDoubleByteCodePage(), 932u);
    }
}

TEST(Utf8, EncodesAndDecodesWithReplacementForBadInput) {
    const struct {
        uint32_t cp;
        const char* utf8;
    } cases[] = {
        {0x41, "A"},       {0xE9, "\xC3\xA9"},         {0x20AC, "\xE2\x82\xAC"},  {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"}, {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out, c.utf8) << std::hex << c.cp;
    }
    const std::string bad = "\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82";  // surrogate, above U+10FFFF, cut
    size_t pos = 0;
    int replaced = 0;
    while (pos < bad.size()) {
        EXPECT_EQ(NextUtf8(bad, pos), 0xFFFDu);
        ++replaced;
    }
    EXPECT_EQ(replaced, static_cast<int>(bad.size()));  // one byte at a time, never past the end
    pos = 0;
    EXPECT_EQ(NextUtf8("\xF0\x9F\x98\x80", pos), 0x1F600u);
    EXPECT_EQ(pos, 4u);
}

TEST(Cp1252Text, EveryByteSurvivesARoundTripThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    bool mapped = false;
    EXPECT_EQ(Utf8ToCp1252Text(Cp1252TextToUtf8(all), &mapped), all);
    EXPECT_TRUE(mapped);
    EXPECT_EQ(Cp1252TextToUtf8("\x80\xE9\x97"), "\xE2\x82\xAC\xC3\xA9\xE2\x80\x94");  // euro, e acute, em dash
    EXPECT_EQ(Cp1252TextToUtf8("\x81"), "\xC2\x81");
    // No byte for CJK, for the C1 control whose byte means the euro sign, or for malformed UTF-8.
    EXPECT_EQ(Utf8ToCp1252Text("a\xE4\xB8\xAD\xC2\x80\xFF" "b", &mapped), "a???b");
    EXPECT_FALSE(mapped);
}
}  // namespace QX_TEST_FILE
