#include "exchange/qxf_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace QX_TEST_FILE {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::string Body(const std::string& text) {
    EXPECT_TRUE(text.starts_with("QXF.") && text.ends_with(".qxf")) << text;
    return text.substr(4, text.size() - 8);
}

TEST(QxfText, EncodesTheExampleAndTheBodyLengths) {
    EXPECT_EQ(EncodeQXFData(std::string_view("abc")), "QXF.HF9S.qxf");
    EXPECT_EQ(EncodeQXFData(std::string_view("")), "QXF..qxf");
    const size_t lengths[] = {0, 2, 3, 4};
    for (size_t n = 0; n <= 3; ++n) {
        EXPECT_EQ(Body(EncodeQXFData(std::string(n, 'x'))).size(), lengths[n]) << n;
    }
    EXPECT_EQ(Body(EncodeQXFData(std::string(7, 'x'))).size(), 10u);
}

TEST(QxfText, WritesTheFourReplacementsButNotInTheBareForm) {
    // 'a' = 0x61: units 24 and 16; 16 + 0x30 is '@', written '*'.
    EXPECT_EQ(Body(EncodeQXFData(std::string_view("a"))), "H*");
    std::string bare;
    EXPECT_EQ(EncodeSixBitGroups(Bytes("a"), bare), 2u);
    EXPECT_EQ(bare, "H@");
    EXPECT_EQ(Body(EncodeQXFData(std::vector<uint8_t>{0xFF, 0xFF, 0xFF})), "oooo");
    EXPECT_EQ(Body(EncodeQXFData(std::vector<uint8_t>{0, 0, 0})), "0000");
    // Units 12, 14, 16 and 44 in one group each: 12 = '<', 14 = '>', 44 = '\'.
    const std::vector<uint8_t> all = {0x30, 0xE4, 0x2C};  // units 12, 14, 16, 44
    bare.clear();
    EncodeSixBitGroups(all, bare);
    EXPECT_EQ(bare, "<>@\\");
    EXPECT_EQ(Body(EncodeQXFData(all)), "()*|");
    EXPECT_EQ(DecodeQXFData(EncodeQXFData(all)), all);
    // The bare form decodes as it stands, replacement characters included.
    EXPECT_EQ(DecodeQXFData(bare), all);
}

TEST(QxfText, DecodingSkipsLineBreaksBlanksAndPercentAfterTheMarker) {
    const std::vector<uint8_t> data = Bytes("The equation's compressed container");
    const std::string text = EncodeQXFData(data);
    std::string broken;
    for (size_t i = 0; i < text.size(); ++i) {
        broken += text[i];
        if (i % 5 == 4) {
            broken += i % 3 == 0 ? "\r\n%% " : (i % 3 == 1 ? "\t\n" : " %");
        }
    }
    EXPECT_EQ(DecodeQXFData(broken), data);
    // Without the suffix every unit is decoded as well.
    EXPECT_EQ(DecodeQXFData(text.substr(0, text.size() - 4)), data);
}

TEST(QxfText, TextWithoutTheMarkerIsTakenWholeAsUnits) {
    std::string bare;
    EncodeSixBitGroups(Bytes("xyz12"), bare);
    EXPECT_EQ(DecodeQXFData(bare), Bytes("xyz12"));
    // Nothing is skipped and ".qxf" is not a suffix there: the blank is a unit of its own.
    EXPECT_NE(DecodeQXFData(bare.substr(0, 2) + " " + bare.substr(2)), Bytes("xyz12"));
    EXPECT_TRUE(DecodeQXFData("").empty());
    EXPECT_TRUE(DecodeQXFData("H").empty());
    EXPECT_TRUE(DecodeQXFData("QXF.H.qxf").empty());
}

TEST(QxfText, RandomBytesRoundTrip) {
    std::mt19937 random(37);
    for (size_t n : {0, 1, 2, 3, 4, 5, 6, 7, 255, 256, 257, 1000, 4999, 5000}) {
        std::vector<uint8_t> data(n);
        for (auto& b : data) {
            b = static_cast<uint8_t>(random());
        }
        const std::string text = EncodeQXFData(data);
        ASSERT_EQ(text.size(), 8 + (4 * n + 2) / 3) << n;
        EXPECT_EQ(DecodeQXFData(text), data) << n;
        std::string bare;
        EncodeSixBitGroups(data, bare);
        EXPECT_EQ(DecodeQXFData(bare), data) << n;
    }
}

// A block as the EPS and PDF writers put it: "%% " before every data line.
std::string Block(const std::string& data, const char* eol, size_t lineLength = 64) {
    std::string text = std::string("%!PS-Adobe-3.0") + eol + "%%QXFDataBegin" + eol;
    for (size_t i = 0; i < data.size(); i += lineLength) {
        text += "%% " + data.substr(i, lineLength) + eol;
    }
    return text + "%%QXFDataEnd" + eol + "showpage" + eol;
}

TEST(QxfText, ExtractCollectsTheSameDataWhateverTheLineEnds) {
    const std::string data = EncodeQXFData(std::string_view("an equation in a PostScript block"));
    for (const char* eol : {"\r", "\n", "\r\n"}) {
        std::string out = "old";
        EXPECT_TRUE(ExtractQXFDataFromText(Block(data, eol), out)) << eol[0];
        EXPECT_EQ(out, data);
    }
    std::string out;
    EXPECT_FALSE(ExtractQXFDataFromText("%!PS\n%%QXFDataBegi\n%% abc\n", out));
    EXPECT_TRUE(out.empty());
    // A begin line without an end line collects to the end of the text; short lines add nothing.
    EXPECT_TRUE(ExtractQXFDataFromText("x\n%%QXFDataBegin here\n%% abc\n%%\n%% def", out));
    EXPECT_EQ(out, "abcdef");
    // Only the first 1,024 characters of a line are read.
    EXPECT_TRUE(ExtractQXFDataFromText("%%QXFDataBegin\n%% " + std::string(2000, 'u') + "\n%%QXFDataEnd", out));
    EXPECT_EQ(out, std::string(1021, 'u'));
}

TEST(QxfText, ALargeTextIsReadButTheCollectedDataIsCapped) {
    // A PDF carries its block after the last byte of the document, which is usually far above the data cap.
    const std::string data = EncodeQXFData(std::string_view("after three hundred kilobytes"));
    const std::string pdf = std::string(300 * 1024, 'p') + "\n" + Block(data, "\n");
    std::string out;
    EXPECT_TRUE(ExtractQXFDataFromText(pdf, out));
    EXPECT_EQ(out, data);

    const std::string full(kMaxQXFBlockData, 'a');
    EXPECT_TRUE(ExtractQXFDataFromText(Block(full, "\n"), out));
    EXPECT_EQ(out.size(), kMaxQXFBlockData);
    EXPECT_FALSE(ExtractQXFDataFromText(Block(full + "a", "\n"), out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
