#include <gtest/gtest.h>

#include <string>

#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_words.h"

namespace QX_TEST_FILE {
namespace {

TEST(VocabWords, WordsOfWholeNames)
{
    EXPECT_EQ(CMlCharacter::GetFunctionWord("sinh"), "hyperbolic sine");
    EXPECT_EQ(CMlCharacter::GetFunctionWord("det"), "determinant");
    EXPECT_EQ(CMlCharacter::GetFunctionWord("Sin"), "");
    EXPECT_EQ(CMlCharacter::GetFunctionWord("sin "), "");
    EXPECT_EQ(CMlCharacter::GetPunctuationWord("-"), "negative");
    EXPECT_EQ(CMlCharacter::GetPunctuationWord("\\"), "backslash");
    EXPECT_EQ(CMlCharacter::GetPunctuationWord("--"), "");
    EXPECT_EQ(CMlCharacter::GetPunctuationWord(""), "");
}

TEST(VocabWords, MatchesEndAtABlankOrTheEnd)
{
    struct Case {
        bool function;
        const char* text;
        std::size_t start;
        const char* expected;
        std::size_t end;
    } cases[] = {
        {true, "hyperbolic sine of x", 0, "sinh", 15},
        {true, "cosine", 0, "cos", 6},
        {true, "cosines", 0, "", 0},
        {true, "determinant", 0, "det", 11},
        {true, "the sine x", 4, "sin", 8},
        {true, "sine", 5, "", 5}, // a position past the end reads nothing
        {true, "", 0, "", 0},
        {false, "left parenthesis x", 0, "(", 16},
        {false, "at", 0, "@", 2},
        {false, "atom", 0, "", 0},
        {false, "x less than y", 2, "<", 11},
        {false, "Comma", 0, "", 0},
    };
    for (const Case& c : cases) {
        std::size_t position = c.start;
        const std::string result = c.function ? CMlCharacter::MatchFunctionWord(c.text, position)
                                              : CMlCharacter::MatchPunctuationWord(c.text, position);
        EXPECT_EQ(result, c.expected) << c.text;
        EXPECT_EQ(position, c.end) << c.text;
    }
}

TEST(VocabWords, EveryWordReadsBackAsItsName)
{
    for (const auto* table : {&MlFunctionWordTable, &MlPunctuationWordTable}) {
        for (const MlWordRecord& row : *table) {
            std::size_t position = 0;
            const std::string text = std::string(row.word) + " x";
            const std::string name = table == &MlFunctionWordTable ? CMlCharacter::MatchFunctionWord(text, position)
                                                                   : CMlCharacter::MatchPunctuationWord(text, position);
            EXPECT_EQ(name, row.name) << row.word;
            EXPECT_EQ(position, std::string(row.word).size()) << row.word;
        }
    }
    EXPECT_EQ(MlFunctionWordTable.size(), 20u);
    EXPECT_EQ(MlPunctuationWordTable.size(), 29u);
}

} // namespace
}  // namespace QX_TEST_FILE
