/*
 * Checks the free helper functions: rounding and scaling, code page and colour conversion, text
 * hashing, date and message formatting, and two system queries. Mostly they are compared with
 * fixed tables of inputs and results. Helpers that depend on the clock, the message display or the
 * profile are run against a fixed clock, a recording sink or a key written by the test. Grey mode
 * is process-wide state, so its test switches it back on at the end.
 */
#include "foundation/helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/mystring.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/profile.h"

namespace QX_TEST_FILE {
// Truncation goes toward zero after 0.5 is added, so negative halves move up: -1.5 + 0.5 gives -1,
// and -0.7 + 0.5 = -0.2 gives 0. The lowest int becomes -2147483647.5 and ends at -2147483647. NaN
// gives 0, and values out of range stop at the limits.
TEST(RoundToInt, AddsHalfInDoubleThenTruncatesAndSaturates) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in;
        int32_t out;
    } cases[] = {
        {2.5f, 3},           {-0.7f, 0},          {-1.7f, -1},         {-1.5f, -1},          {0.0f, 0},
        {0.49999997f, 0},  // in float arithmetic 0.49999997f + 0.5f would round up to 1
        {1e30f, INT32_MAX},  {-1e30f, INT32_MIN}, {inf, INT32_MAX},    {-inf, INT32_MIN},    {nan, 0},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, INT32_MAX},   {-2147483648.0f, -2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToInt(c.in), c.out) << "input " << c.in;
    }
}

// 5 * 3 / 2 = 7.5 becomes 8, and -7.5 becomes -8. The product needs 64 bits, as INT32_MAX squared
// over INT32_MAX shows. A zero divisor or a result outside +-2147483647 gives -1, which a caller
// cannot tell from a genuine -1.
TEST(MulDiv, RoundsHalvesAwayFromZeroAndFlagsOverflow) {
    const struct {
        int32_t a, b, c, out;
    } cases[] = {
        {5, 3, 2, 8},           {-5, 3, 2, -8},        {5, -3, 2, -8},   {-5, -3, -2, -8},      {5, 3, -2, -8},
        {7, 1, 2, 4},           {-7, 1, 2, -4},        {1, 1, 3, 0},     {-1, 1, 3, 0},         {2, 1, 3, 1},
        {1, 1, 0, -1},          {12, 72, 72, 12},      {300, 96, 72, 400},
        {INT32_MAX, 1, 1, INT32_MAX},                  {-INT32_MAX, 1, 1, -INT32_MAX},
        {INT32_MIN, 1, 1, -1},  // beyond -2147483647
        {INT32_MAX, 2, 1, -1},  {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, INT32_MIN, INT32_MIN, -1},  // +2^31
        {INT32_MIN, INT32_MIN, INT32_MAX, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.out) << c.a << " * " << c.b << " / " << c.c;
    }
    // Getting 10 back from a division by 72 pins the horizontal resolution to 72 as well.
    EXPECT_EQ(MulDiv(10, GetDeviceResolutionX(), 72), 10);
    EXPECT_EQ(GetDeviceResolutionY(), 72);
}

// The five bytes with no character give 0 on the way to Unicode. Values outside 0x80 to 0x9F pass
// through, even those above 0xFF, so a code that is already Unicode is left alone.
TEST(Cp1252, MapsTheUpperControlRangeBothWays) {
    EXPECT_EQ(Cp1252ToUnicode(0x80), 0x20ACu);
    EXPECT_EQ(Cp1252ToUnicode(0x97), 0x2014u);
    EXPECT_EQ(Cp1252ToUnicode(0x9F), 0x0178u);
    for (const uint32_t undefined : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) {
        EXPECT_EQ(Cp1252ToUnicode(undefined), 0u) << undefined;
    }
    for (const uint32_t same : {0x00u, 0x41u, 0x7Fu, 0xA0u, 0xE9u, 0xFFu, 0x100u, 0x20ACu}) {
        EXPECT_EQ(Cp1252ToUnicode(same), same) << same;
    }
    int assigned = 0;
    for (uint32_t b = 0x80; b <= 0x9F; ++b) {
        const uint32_t u = Cp1252ToUnicode(b);
        // Undefined bytes have no round trip, so they are skipped. The range holds 32 bytes, and
        // 32 - 5 = 27 remain.
        if (u != 0) {
            ++assigned;
            EXPECT_EQ(UnicodeToCp1252(u), b) << std::hex << u;
        }
    }
    EXPECT_EQ(assigned, 27);
    // Codes without a counterpart come back unchanged, so the result may be larger than a byte, as
    // with 0x4E00.
    for (const uint32_t same : {0x41u, 0xE9u, 0x81u, 0x9Du, 0x4E00u, 0x03B1u}) {
        EXPECT_EQ(UnicodeToCp1252(same), same) << same;
    }
}

// The toggle turns a zero high byte into 0xFF and a non-zero one into 0, so 0x01 is not restored
// by a second call. Red sits in the low byte. Grey weighs red, green and blue by 0.30, 0.59 and
// 0.11, truncates, and repeats the result in three bytes: 255 * 0.30 = 76.5 gives 0x4C.
TEST(Colors, ToggleHighByteAndGreyInDouble) {
    EXPECT_EQ(ToggleColorHighByte(0x00123456u), 0xFF123456u);
    EXPECT_EQ(ToggleColorHighByte(0xFF123456u), 0x00123456u);
    EXPECT_EQ(ToggleColorHighByte(0x01000000u), 0x00000000u);

    EXPECT_EQ(ColorToGray(0x0000FFu), 0x4C4C4Cu);    // red: trunc(76.5)
    EXPECT_EQ(ColorToGray(0x00FF00u), 0x969696u);    // green: trunc(150.45)
    EXPECT_EQ(ColorToGray(0xFF0000u), 0x1C1C1Cu);    // blue: trunc(28.05)
    EXPECT_EQ(ColorToGray(0x808080u), 0x7F7F7Fu);    // 127.99999999999999 in double
    EXPECT_EQ(ColorToGray(0xFF0000FFu), 0x4C4C4Cu);  // the high byte is dropped
    EXPECT_EQ(ColorToGray(0x000000u), 0u);
}

// A profile write has no effect until LoadGrayMode runs, hence the call after each change.
// SetGrayMode changes the mode directly.
TEST(Colors, GrayModeFollowsTheProfileAndItsSwitch) {
    AppProfile().DeleteKey("QXSetting", "SColorInGray");
    LoadGrayMode();
    EXPECT_EQ(ApplyGrayMode(0x0000FFu), 0x4C4C4Cu);  // default 1: on
    AppProfile().WriteInt("QXSetting", "SColorInGray", 0);
    LoadGrayMode();
    EXPECT_EQ(ApplyGrayMode(0x0000FFu), 0x0000FFu);
    AppProfile().WriteInt("QXSetting", "SColorInGray", 2);  // any value but 0 is on
    LoadGrayMode();
    EXPECT_TRUE(IsGrayMode());
    SetGrayMode(false);
    EXPECT_EQ(ApplyGrayMode(0x123456u), 0x123456u);
    // The mode outlives this test, so it is left at its default, on.
    SetGrayMode(true);
}

// Each step is h * 31 + byte, starting at the last byte, so "ab" is 98 * 31 + 97 = 3135. An
// embedded NUL counts like any other byte.
TEST(HashText31, RunsFromTheLastByteWithUnsignedBytes) {
    EXPECT_EQ(HashText31(""), 0u);
    EXPECT_EQ(HashText31("a"), 97u);
    EXPECT_EQ(HashText31("ab"), 98u * 31u + 97u);
    EXPECT_EQ(HashText31("\xE9"), 233u);  // never negative
    // Against a reference on a long text that wraps many times.
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        // 37 is odd, so the low byte runs through all 256 values, zero and those above 127
        // included.
        text += static_cast<char>(i * 37);
    }
    uint64_t h = 0;
    for (size_t i = text.size(); i-- > 0;) {
        // The mask after each step gives the same wrap as 32-bit unsigned arithmetic.
        h = (h * 31 + static_cast<unsigned char>(text[i])) & 0xFFFFFFFFu;
    }
    EXPECT_EQ(HashText31(text), static_cast<uint32_t>(h));
    // The string type's own hash takes bytes signed; this one never does.
    const mystring accented("\xE9");
    EXPECT_EQ(HashText31(accented), 233u);
    // 0xE9 is 233 unsigned but 233 - 256 = -23 signed, so the two hashes differ.
    EXPECT_NE(HashText31(accented), accented.Hash());
    mystring withNul;
    withNul.Append("a\0b", 3);
    EXPECT_EQ(HashText31(withNul), HashText31(std::string_view("a\0b", 3)));
    EXPECT_EQ(HashText31(mystring("ab")), 3135u);
}

// Month and day are not padded, the year is padded with a space to four places and the time with
// zeros. Old content of the output is replaced, not extended.
TEST(FormatDateTimeLong, UsesTheClockInMonthDayYearOrder) {
    FixedClock clock(LocalTime{2024, 1, 2, 3, 4, 5, 0});
    ScopedClock use(clock);
    std::string out = "old text";
    FormatDateTimeLong(out);
    EXPECT_EQ(out, "1, 2, 2024, 03:04:05");
    // The installed clock is this same object, so the change takes effect without installing it
    // again.
    clock.SetTime(LocalTime{987, 12, 31, 23, 59, 58, 0});
    FormatDateTimeLong(out);
    EXPECT_EQ(out, "12, 31,  987, 23:59:58");
    mystring stamp("previous");
    FormatDateTimeLong(stamp);
    EXPECT_TRUE(stamp == "12, 31,  987, 23:59:58");
    EXPECT_EQ(stamp.GetLength(), 22u);
}

TEST(ShowMessageF, FormatsBoundedAndShowsOnce) {
    ScriptedMessageSink sink;
    ScopedMessageSink use(sink);
    EXPECT_EQ(ShowMessageF("Error while Importing %s!!\n%s from %s.", "x.tex", "LaTeX", "file"), kMessageOk);
    const std::string long5000(5000, 'q');
    ShowMessageF("%s", long5000.c_str());
    ShowMessageF("%s", "100%s of %d");  // outside text is never a format
    ShowMessageF("%.2f", 1.5);
    // Stops the test on a wrong count, since the lines below index the messages.
    ASSERT_EQ(sink.messages.size(), 4u);
    EXPECT_EQ(sink.messages[0].text, "Error while Importing x.tex!!\nLaTeX from file.");
    // 5000 characters are cut to 1023, without an error.
    EXPECT_EQ(sink.messages[1].text, std::string(1023, 'q'));
    EXPECT_EQ(sink.messages[2].text, "100%s of %d");
    EXPECT_EQ(sink.messages[3].text, "1.50");
    EXPECT_EQ(sink.messages[0].buttons, MessageButtons::Ok);
}

TEST(FormatCLocale, CutsAtTheLimitWithoutOverflow) {
    // The limit applies to the finished text: "12345-abc" is cut to its first five characters.
    EXPECT_EQ(FormatCLocale(5, "%d-%s", 12345, "abc"), "12345");
    EXPECT_EQ(FormatCLocale(100, "%d-%s", 1, "abc"), "1-abc");
    EXPECT_EQ(FormatCLocale(300, "%0300d", 7).size(), 300u);  // longer than the first-pass buffer
    EXPECT_EQ(FormatCLocale(0, "%d", 7), "");
}

TEST(SystemQueries, ReportAModernUnembeddedRun) {
    EXPECT_FALSE(IsRunningEmbedded());
    EXPECT_EQ(GetWindowsVersionCode(), 8);
}
}  // namespace QX_TEST_FILE
