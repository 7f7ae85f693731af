// Reading tips from the tips file: comments skipped, carriage returns dropped, long lines cut, the end wrapping
// to the first tip, and a file without tips read once.
#include "ui/dialogs/tips_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QX_TEST_FILE {
namespace {

std::vector<std::string> Read(TipsReader& reader, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        std::string tip;
        reader.ReadNextTip(tip);
        out.push_back(tip);
    }
    return out;
}

TEST(TipsReader, SkipsCommentsAndWraps) {
    // Lines beginning with a semicolon, a space or a tab give no tip, nor do empty lines. A tip
    // keeps its newline; C ends the text without one, and the next read starts over at A.
    TipsReader reader(";c\n x\nA\n\tt\n\nB\r\nC");
    EXPECT_EQ(Read(reader, 5), (std::vector<std::string>{"A\n", "B\n", "C", "A\n", "B\n"}));
}

TEST(TipsReader, ContinuesFromAStoredPosition) {
    const std::string text = ";c\nA\nB\nC\n";
    TipsReader first(text);
    Read(first, 2);
    const int64_t stop = first.Position();
    // After two tips the reader stands at offset 7, past the comment line of 3 bytes and the 2
    // bytes each of A and B.
    EXPECT_EQ(stop, static_cast<int64_t>(text.find("C")));
    TipsReader second(text);
    ASSERT_TRUE(second.Seek(stop));
    EXPECT_EQ(Read(second, 2), (std::vector<std::string>{"C\n", "A\n"}));
    EXPECT_FALSE(second.Seek(static_cast<int64_t>(text.size()) + 1));
    EXPECT_FALSE(second.Seek(-1));
    EXPECT_TRUE(second.Seek(static_cast<int64_t>(text.size()))) << "the end is a place to read from: it wraps";
    EXPECT_EQ(Read(second, 1), (std::vector<std::string>{"A\n"}));
}

TEST(TipsReader, LongLinesGiveSeveralTips) {
    const std::string longLine = std::string(kTipLineLimit, 'x') + "yz\n";
    TipsReader reader(longLine);
    const std::vector<std::string> tips = Read(reader, 2);
    EXPECT_EQ(tips[0], std::string(kTipLineLimit, 'x'));
    // The rest of a cut line is not dropped but becomes a tip of its own.
    EXPECT_EQ(tips[1], "yz\n");
}

TEST(TipsReader, AFileWithoutTipsEndsWithAnEmptyTip) {
    for (const char* text : {"", ";a\n b\n\n\t\n", "\r\n\r\n"}) {
        // Reading wraps at the end, so it needs a stop when a whole pass finds no tip: it returns
        // false and clears the old text.
        TipsReader reader(text);
        std::string tip = "old";
        EXPECT_FALSE(reader.ReadNextTip(tip)) << text;
        EXPECT_TRUE(tip.empty());
    }
}

TEST(TipsReader, CtimeTextInTheCLocaleForm) {
    const std::string text = CtimeText(0);
    // The text is 24 characters without a newline, as in Thu Jan  1 00:00:00 1970. West of
    // Greenwich, time 0 still falls in 1969.
    ASSERT_EQ(text.size(), 24u) << text;
    EXPECT_EQ(text[3], ' ');
    EXPECT_NE(text.back(), '\n');
    EXPECT_TRUE(text.find("1970") != std::string::npos || text.find("1969") != std::string::npos) << text;
}

}  // namespace
}  // namespace QX_TEST_FILE
