/*
 * Pins down the results of small text, code page and list lookup helpers by calling them with
 * literal inputs. The lookups are held to fixed fallbacks for input outside their tables, and
 * pairs of opposite lookups are run through each other so that neither table can change alone. The
 * ANSI and Mac Roman conversions are also compared with a second converter. The tests share no
 * data; the date test puts its own clock in place first.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/text_routines.h"

namespace QX_TEST_FILE {
TEST(TextRoutines, HexDigitsAndCaseFreeComparison) {
    // A character that is no hex digit gives 0, the same as '0', so the result alone cannot tell
    // them apart. '/' and 'g' are the neighbours just outside the accepted ranges.
    const struct {
        int ch;
        int32_t value;
    } digits[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'f', 15}, {'F', 15}, {'g', 0}, {'G', 0}, {'/', 0}, {-1, 0}};
    for (const auto& d : digits) {
        EXPECT_EQ(HexDigitValue(d.ch), d.value) << d.ch;
    }

    // The result is exactly -1, 0 or 1, and a text that is the start of a longer one sorts first.
    // The '[' row fixes the direction of case folding: folded to upper case, 'a' would be 0x41,
    // below 0x5B, and the result would be 1.
    const struct {
        const char* a;
        const char* b;
        int32_t result;
    } pairs[] = {
        {"a", "B", -1},           {"B", "a", 1},          {"Alpha", "aLPHA", 0}, {"", "", 0},
        {"ab", "abc", -1},        {"abc", "AB", 1},       {"[", "a", -1},  // '[' (0x5B) against 'a' (0x61)
        {"\xE9", "\xC9", 1},      // bytes above 0x7F compare as they are, without case
        {"z", "\x80", -1},        // unsigned bytes
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(CompareTextNoCase(p.a, p.b), p.result) << p.a << " / " << p.b;
    }
    // Bytes after a NUL still count: the texts are compared in full.
    EXPECT_EQ(CompareTextNoCase(std::string_view("a\0b", 3), std::string_view("A\0B", 3)), 0);
    EXPECT_EQ(CompareTextNoCase(std::string_view("a\0b", 3), std::string_view("a\0c", 3)), -1);
}

TEST(TextRoutines, ColourNamesTrimmingAndAnsiText) {
    EXPECT_FALSE(HasCommaOrBracket("Dark Blue"));
    EXPECT_TRUE(HasCommaOrBracket("Blue (dark)"));
    EXPECT_TRUE(HasCommaOrBracket("a,b"));
    EXPECT_TRUE(HasCommaOrBracket(")"));
    EXPECT_FALSE(HasCommaOrBracket(""));
    // A null pointer answers true, unlike the empty text.
    EXPECT_TRUE(HasCommaOrBracket(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(HasCommaOrBracket(std::string("x(")));

    const struct {
        const char* in;
        const char* out;
    } trims[] = {{"   ", ""}, {"", ""}, {"  a b  ", "a b"}, {"\tx ", "\tx"}, {"abc", "abc"}, {" a", "a"}};
    // The text is trimmed in place and only of the space character: "\tx " loses its last space
    // but keeps the tab.
    for (const auto& t : trims) {
        std::string s = t.in;
        TrimSpaces(s);
        EXPECT_EQ(s, t.out) << '"' << t.in << '"';
    }

    // One byte can grow to three: 0x80 is U+20AC, written E2 82 AC, so these 6 bytes become 9.
    EXPECT_EQ(AnsiToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(AnsiToUtf8(""), "");
}

// ASCII runs are copied whole: every byte, alone, at the start or end of a run, doubled and beside NUL, converts as
// the code page's own conversion converts it.
TEST(TextRoutines, AnsiTextConvertsEveryByteAsTheCodePage) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // The explicit length 1 keeps the NUL, which a string built from the bare literal would
        // lose.
        const std::string texts[] = {std::string(1, c),         std::string("ab") + c,
                                     std::string(1, c) + "cd",  std::string("x") + c + c + "y",
                                     std::string("\0", 1) + c + '\xE9' + std::string("\0", 1) + "z"};
        for (const std::string& text : texts) {
            EXPECT_EQ(AnsiToUtf8(text), Cp1252TextToUtf8(text)) << "byte " << b;
        }
    }
    // The five unassigned bytes give their C1 controls.
    EXPECT_EQ(AnsiToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    EXPECT_EQ(AnsiToUtf8("plain ASCII text"), "plain ASCII text");
}

TEST(TextRoutines, ShortDateStampComesFromTheClock) {
    FixedClock clock(LocalTime{2026, 3, 7, 9, 5, 59, 0});
    ScopedClock use(clock);
    // The old content shows that the result replaces the text and is not appended. Seconds are
    // dropped, not rounded: 09:05:59 stays 09:05. The year is padded with spaces to four places,
    // the month and day are not padded.
    std::string out = "old";
    FormatDateTimeShort(out);
    EXPECT_EQ(out, "2026.3.7 09:05");
    clock.SetTime(LocalTime{987, 12, 31, 23, 59, 0, 0});
    FormatDateTimeShort(out);
    EXPECT_EQ(out, " 987.12.31 23:59");
}

TEST(TextRoutines, MacRomanCharacters) {
    EXPECT_EQ(UnicodeToCodePageChar(0x03C0), 0xB9);
    EXPECT_EQ(UnicodeToCodePageChar(0x0041), 0x41);
    EXPECT_EQ(UnicodeToCodePageChar(0x4E00), 0);
    EXPECT_EQ(UnicodeToCodePageChar(0x2206), 0xC6);
    EXPECT_EQ(UnicodeToCodePageChar(0x20AC), 0xDB);
    EXPECT_EQ(UnicodeToCodePageChar(0xF8FF), 0xF0);
    EXPECT_EQ(UnicodeToCodePageChar(0x00A4), 0);  // the old currency sign is not in the table
    EXPECT_EQ(UnicodeToCodePageChar(0x0080), 0);
    // A full round trip also proves that no two upper bytes share a character. The counter is
    // wider than a byte, since a uint8_t could never pass 0xFF to end the loop.
    for (uint32_t b = 0x80; b <= 0xFF; ++b) {
        EXPECT_EQ(UnicodeToCodePageChar(MacRomanToUnicode(static_cast<uint8_t>(b))), b) << std::hex << b;
    }
}

TEST(TextRoutines, MacRomanTableAgreesWithTheSystemConverter) {
    iconv_t cd = iconv_open("UCS-2LE", "MACINTOSH");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        GTEST_SKIP() << "the system has no MACINTOSH converter";
    }
    for (uint32_t b = 0x80; b <= 0xFF; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[2] = {0, 0};
        char* inPtr = &in;
        size_t inLeft = 1;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = 2;
        // Returns the converter to its initial state, so that a byte that failed cannot affect the
        // next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // UCS-2LE fixes the low byte first on any host: 0xB9 gives C0 03, joined as 0x03C0. A
        // failed conversion counts as 0.
        const uint32_t system = rc == static_cast<size_t>(-1) ? 0u : static_cast<uint32_t>(out[0] | (out[1] << 8));
        if (b == 0xC6 || b == 0xF0) {
            // The published table's increment sign and private-use logo, where the system converter differs.
            EXPECT_NE(MacRomanToUnicode(static_cast<uint8_t>(b)), system) << std::hex << b;
        } else {
            EXPECT_EQ(MacRomanToUnicode(static_cast<uint8_t>(b)), system) << std::hex << b;
        }
    }
    iconv_close(cd);
}

TEST(TextRoutines, TeXClassListPositionsRoundTrip) {
    // Indexed by class code, giving the list position: code 0 sits at 5 and code 17 at 0. Position
    // 27 is missing, so it falls back to code 0 below, as position 30 does.
    const uint32_t positions[29] = {5,  25, 7,  2,  8,  3,  4,  6,  28, 29, 26, 9,  10, 11, 12,
                                    13, 14, 0,  23, 1,  15, 16, 17, 24, 18, 19, 20, 21, 22};
    for (uint32_t code = 0; code < 29; ++code) {
        EXPECT_EQ(TeXClassToComboIndex(code), positions[code]) << code;
        EXPECT_EQ(TeXClassFromComboIndex(TeXClassToComboIndex(code)), code) << code;
    }
    EXPECT_EQ(TeXClassToComboIndex(29), 5u);
    EXPECT_EQ(TeXClassToComboIndex(0xFFFFFFFFu), 5u);
    EXPECT_EQ(TeXClassFromComboIndex(27), 0u);
    EXPECT_EQ(TeXClassFromComboIndex(30), 0u);
    EXPECT_EQ(TeXClassFromComboIndex(29), 9u);
}

TEST(TextRoutines, SpacingChoicesOfTheTeXRulePage) {
    // Position: kind, in the list's order ("Space char of the font" ... "5 q").
    const uint32_t kinds[29] = {5,  25, 7,  2, 8,  3,  4,  6,  28, 29, 26, 9,  10, 11, 12,
                                13, 14, 0,  23, 1, 15, 16, 17, 24, 18, 19, 20, 21, 22};
    for (uint32_t position = 0; position < 29; ++position) {
        // The same numbers as in the TeX class table, read the other way: here the index is the
        // list position and the value is the kind.
        EXPECT_EQ(SpaceKindFromListIndex(position), kinds[position]) << position;
        EXPECT_EQ(SpaceKindToListIndex(kinds[position]), position) << position;
    }
    EXPECT_EQ(SpaceKindToListIndex(27), 0u);  // no choice: the font's space character is shown
    EXPECT_EQ(SpaceKindToListIndex(30), 0u);
    EXPECT_EQ(SpaceKindToListIndex(0xFFFFu), 0u);
    // 29 is one past the last position, though it is a valid kind. The fallback kind 5 is the one
    // at position 0, so both directions fall back to the same choice.
    EXPECT_EQ(SpaceKindFromListIndex(29), 5u);
    EXPECT_EQ(SpaceKindFromListIndex(0xFFFFFFFFu), 5u);
}

TEST(TextRoutines, SystemCountsAsVersion52) {
    const struct {
        uint32_t major;
        uint32_t minor;
        bool atLeast;
    } cases[] = {{5, 1, true}, {5, 2, true}, {4, 90, true}, {5, 3, false}, {6, 0, false}, {6, 1, false}, {10, 0, false}};
    // The major number decides first: 4.90 is met although 90 exceeds 2, and 6.0 is not although 0
    // is below 2.
    for (const auto& c : cases) {
        EXPECT_EQ(IsWindowsVersionAtLeast(c.major, c.minor), c.atLeast) << c.major << "." << c.minor;
    }
}
}  // namespace QX_TEST_FILE
