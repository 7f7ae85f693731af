// The native data codec: the 28-byte header written and checked, the text found after it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "exchange/native_data.h"

namespace QX_TEST_FILE {
namespace {

TEST(NativeData, HeaderFieldsAndRoundTrip) {
    const std::string text = "\\INFORMATION{}\\SETTING{}\\CONTENT{\\B{}}";
    const std::string data = EncodeNativeData(text);
    ASSERT_EQ(data.size(), 28 + text.size());
    // The explicit length of 8 keeps the zero bytes; without it the string would end at its first
    // zero and be empty.
    EXPECT_EQ(data.substr(0, 8), std::string("\x00\x00\x01\x00\x00\x00\x00\x00", 8));
    // The length is little-endian, so this 38-byte text is stored as 26 00 00 00. Each byte goes
    // through uint8_t first, because a signed char above 0x7F would spread its sign over the
    // higher bits.
    const uint32_t n = static_cast<uint8_t>(data[8]) | static_cast<uint8_t>(data[9]) << 8 |
                       static_cast<uint8_t>(data[10]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(data[11])) << 24;
    EXPECT_EQ(n, text.size());
    EXPECT_EQ(data.substr(12, 16), std::string(16, '\0'));
    EXPECT_EQ(data.substr(28), text) << "no terminator, nothing after the text";

    std::string_view read;
    ASSERT_EQ(DecodeNativeData(data, read), NativeDataStatus::kOk);
    EXPECT_EQ(read, text);

    // An empty text: n = 0 and nothing after the header.
    const std::string none = EncodeNativeData("");
    EXPECT_EQ(none.size(), 28u);
    // `read` still holds the earlier text here, so an empty result shows that decoding replaced
    // it.
    ASSERT_EQ(DecodeNativeData(none, read), NativeDataStatus::kOk);
    EXPECT_TRUE(read.empty());
}

TEST(NativeData, OnlyVersionOffsetFourAndLengthAreChecked) {
    const std::string text = "abcdef";
    const std::string good = EncodeNativeData(text);
    auto with = [&](size_t at, char value) {
        std::string d = good;
        d[at] = value;
        return d;
    };
    // Writes n little-endian over bytes 8 to 11 of a copy and leaves the six text bytes alone: 7
    // claims one byte more than is there, and 3 leaves "def" unread.
    auto lengthOf = [&](uint32_t n) {
        std::string d = good;
        for (int i = 0; i < 4; ++i) {
            d[8 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        }
        return d;
    };
    // The data is 34 bytes long. In 32 bits, 0xFFFFFFFF plus the 28-byte header would wrap to 27
    // and seem to fit, which is what the "n huge" row guards against. The `text` of a failing row
    // is not compared.
    const struct {
        const char* what;
        std::string data;
        NativeDataStatus status;
        std::string_view text;
    } cases[] = {
        {"junk at 0", with(0, '\x7F'), NativeDataStatus::kOk, text},
        {"junk at 1", with(1, '\x01'), NativeDataStatus::kOk, text},
        {"junk at 6", with(6, '\xFF'), NativeDataStatus::kOk, text},
        {"junk at 7", with(7, '\x12'), NativeDataStatus::kOk, text},
        {"junk at 12", with(12, '\x01'), NativeDataStatus::kOk, text},
        {"junk at 27", with(27, '\xFF'), NativeDataStatus::kOk, text},
        {"version 2", with(2, '\x02'), NativeDataStatus::kUnsupported, {}},
        {"version 0x101", with(3, '\x01'), NativeDataStatus::kUnsupported, {}},
        {"offset 4 not 0", with(4, '\x01'), NativeDataStatus::kUnsupported, {}},
        {"offset 5 not 0", with(5, '\x01'), NativeDataStatus::kUnsupported, {}},
        {"n one past the data", lengthOf(7), NativeDataStatus::kTruncated, {}},
        {"n huge", lengthOf(0xFFFFFFFFu), NativeDataStatus::kTruncated, {}},
        {"n short of the data", lengthOf(3), NativeDataStatus::kOk, "abc"},
        {"27 bytes", good.substr(0, 27), NativeDataStatus::kShort, {}},
        {"nothing", std::string(), NativeDataStatus::kShort, {}},
    };
    for (const auto& c : cases) {
        // Marks the output, so that a refused decode can be shown to leave the caller's view as it
        // was.
        std::string_view read = "untouched";
        EXPECT_EQ(DecodeNativeData(c.data, read), c.status) << c.what;
        if (c.status == NativeDataStatus::kOk) {
            EXPECT_EQ(read, c.text) << c.what;
        } else {
            EXPECT_EQ(read, "untouched") << c.what;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
