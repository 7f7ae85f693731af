#include <gtest/gtest.h>

#include <set>
#include <string>

#include "convert/tree/ml_vocab_unicode.h"

namespace QX_TEST_FILE {
namespace {

// The in-place check of a copy's text gives what the full decoding gives, wherever a character falls in the words
// it reads eight bytes at a time: whole two-, three- and four-byte characters are kept, a stray or cut-short byte
// becomes its Windows character (or U+FFFD), an overlong or out-of-range four-byte lead is not taken for a character.
TEST(VocabUtf8, InPlaceCheckAgreesWithTheDecodingAtEveryPlace)
{
    const std::string pieces[] = {
        "\xC3\xA9",          // é
        "\xE2\x87\x90",      // ⇐
        "\xF0\x9D\x90\x80",  // 𝐀
        "\xF0\x9F\x98\x80",  // an emoji
        "\x80",              // a stray continuation byte
        "\xE9",              // a Windows byte
        "\xF0\x80\x80\x80",  // overlong
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xED\xA0\x80",      // a surrogate
        "\xF0\x9D\x90",      // cut short
        "\xF0\xC0\x80\x80",  // a lead where a continuation byte belongs
    };
    for (const std::string& piece : pieces) {
        for (std::size_t before = 0; before <= 17; ++before) {
            for (const std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{9}}) {
                const std::string text = std::string(before, 'a') + piece + std::string(after, 'b');
                std::string checked = text;
                MlMakeValidUtf8(checked);
                EXPECT_EQ(checked, MlValidUtf8(text)) << before << " " << after << " " << piece.size();
            }
        }
        // The piece twice in one word, and at the text's very end.
        for (const std::string& text : {"ab" + piece + piece + "cdefghij", "abcdefgh" + piece}) {
            std::string checked = text;
            MlMakeValidUtf8(checked);
            EXPECT_EQ(checked, MlValidUtf8(text));
        }
    }
}

TEST(VocabUnicodeTable, CoversBothCodePagesUpperHalves)
{
    ASSERT_EQ(MlUnicodeTable.size(), 148u);
    std::set<uint16_t> characters;
    int windows = 0, mac = 0, textNames = 0;
    for (std::size_t index = 0; index < MlUnicodeTable.size(); ++index) {
        const MlUnicodeRecord& row = MlUnicodeTable[index];
        characters.insert(row.unicode);
        windows += row.windowsCode != 0;
        mac += row.macCode != 0;
        textNames += std::string(row.textName) != "?";
        if (index < 123)
            EXPECT_GE(row.windowsCode, 0x80) << index;
        else
            EXPECT_EQ(row.windowsCode, 0) << index;
    }
    EXPECT_EQ(characters.size(), 148u);
    EXPECT_EQ(windows, 123);
    EXPECT_EQ(textNames, 22);
    EXPECT_EQ(MlUnicodeTable[0].unicode, 0x20AC);
    EXPECT_EQ(MlUnicodeTable[0].macCode, 0xDB); // Mac OS Roman 8.5 and later
    EXPECT_EQ(MlUnicodeTable[147].unicode, 0x02C7);
    EXPECT_GE(mac, 25);

    for (const auto* table : {&MlDoubleStruckLetterTable, &MlScriptLetterTable, &MlFrakturLetterTable})
        EXPECT_EQ(table->size(), 26u);
    EXPECT_EQ(MlIntegralTable.size(), 8u);
    EXPECT_EQ(MlBigOperatorTable.size(), 12u);
}

TEST(VocabUnicodeTable, TargetSupportNeedsTheGateAndACodeInTheTargetPage)
{
    struct Case {
        uint16_t character;
        int platform, version;
        bool expected;
    } cases[] = {
        {0x20AC, 0, 371, false}, {0x20AC, 0, 372, true}, {0x2260, 1, 585, true}, {0x20AC, 1, 585, true},
        {0x2260, 0, 842, false}, {0x2260, 1, 584, false}, {0x00A4, 0, 842, true}, {0x00A4, 1, 842, false},
        {0x0041, 0, 842, false}, {0x20AC, 2, 9999, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MlIsUnicodeSupportedByTarget(c.character, c.platform, c.version), c.expected)
            << std::hex << c.character << std::dec << " " << c.platform << " " << c.version;
}

TEST(VocabUnicodeTable, EntityLatexAndTextNames)
{
    EXPECT_EQ(CMlUnicode::GetEntityName(0x20AC, 0), "#x20ac");
    EXPECT_EQ(CMlUnicode::GetEntityName(0x20AC, 1), "euro");
    EXPECT_EQ(CMlUnicode::GetEntityName(0x201E, 1), "#x201e"); // class 2
    EXPECT_EQ(CMlUnicode::GetEntityName(0x201E, 2), "bdquo");
    EXPECT_EQ(CMlUnicode::GetEntityName(0x017D, 2), "Zcaron");
    EXPECT_EQ(CMlUnicode::GetEntityName(0x2206, 2), "#x2206");
    EXPECT_EQ(CMlUnicode::GetEntityName(0x0041, 2), "#x41");  // no row: the numeric reference
    EXPECT_EQ(CMlUnicode::GetEntityName(0xDC00, 2), "?");     // nothing XML can carry

    uint32_t packages = 0;
    EXPECT_EQ(CMlUnicode::GetLatexName(0x20AC, MlPackageAms, packages), "?");
    EXPECT_EQ(packages, 1024u);
    EXPECT_EQ(CMlUnicode::GetLatexName(0x20AC, MlPackageTextcomp, packages), "\\text{\\texteuro}");
    packages = 5;
    EXPECT_EQ(CMlUnicode::GetLatexName(0x0041, 0xFFFF, packages), "?");
    EXPECT_EQ(packages, 5u);
    struct Case {
        uint16_t character;
        const char* latex;
    } cases[] = {
        {0x00C1, "\\text{\\'{A}}"}, {0x00D1, "\\text{\\~{N}}"}, {0x0160, "\\text{\\v{S}}"}, {0x00C7, "\\text{\\c{C}}"},
        {0x00EB, "\\text{\\\"{e}}"}, {0x00E2, "\\text{\\^{a}}"}, {0x00F9, "\\text{\\`{u}}"}, {0x2018, "`"},
        {0x201C, "``"}, {0x00A1, "!`"}, {0x00BF, "\\text{?`}"}, {0x00A0, "?"}, {0x2265, "\\geq"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMlUnicode::GetLatexName(c.character, 0xFFFF, packages), c.latex) << std::hex << c.character;

    EXPECT_EQ(MlFindUnicodeByLatexName("\\text{\\texteuro}", 0, 842), 0x20AC);
    EXPECT_EQ(MlFindUnicodeByLatexName("\\text{\\texteuro}", 0, 371), 0);
    EXPECT_EQ(MlFindUnicodeByLatexName("?", 0, 842), 0); // "?" is no name
    EXPECT_EQ(MlFindUnicodeByLatexName("\\ne", 1, 585), 0x2260);

    EXPECT_EQ(MlGetUnicodeTextName(0x2265), "ge ");
    EXPECT_EQ(MlGetUnicodeTextName(0x2260), "\\[NotEqual]");
    EXPECT_EQ(MlGetUnicodeTextName(0x00B3), "sup");
    EXPECT_EQ(MlGetUnicodeTextName(0x20AC), "?");
    EXPECT_EQ(MlGetUnicodeTextName(0x0041), "?");
}

TEST(VocabLetters, StyledLettersByLetterAndByReaderCode)
{
    EXPECT_EQ(MlGetDoubleStruckEntityName('R', 0), "#x211d");
    EXPECT_EQ(MlGetDoubleStruckEntityName('R', 2), "Ropf");
    EXPECT_EQ(MlGetDoubleStruckEntityName('A', 0), "#x1d538");
    EXPECT_EQ(MlGetDoubleStruckEntityName('A', 1), "Aopf");
    EXPECT_EQ(MlGetDoubleStruckEntityName('r', 2), "?");
    EXPECT_EQ(MlGetDoubleStruckEntityName('\0', 2), "?");
    EXPECT_EQ(MlGetScriptEntityName('B', 0), "#x212c");
    EXPECT_EQ(MlGetScriptEntityName('Z', 2), "Zscr");
    EXPECT_EQ(MlGetFrakturEntityName('C', 0), "#x212d");
    EXPECT_EQ(MlGetFrakturEntityName('A', 0), "#x1d504");

    EXPECT_EQ(MlGetDoubleStruckLetter(0x2124, 0, 842), 'Z');
    EXPECT_EQ(MlGetDoubleStruckLetter(0xEF8C, 0, 842), 'A');
    EXPECT_EQ(MlGetDoubleStruckLetter(0xEF8E, 0, 842), 'D');
    EXPECT_EQ(MlGetDoubleStruckLetter(0xEF9E, 1, 585), 'Y');
    EXPECT_EQ(MlGetDoubleStruckLetter(0xEF9F, 0, 842), 0);
    EXPECT_EQ(MlGetDoubleStruckLetter(0xD538, 0, 842), 0); // plane-1 codes are never found
    EXPECT_EQ(MlGetScriptLetter(0xEF36, 0, 842), 'C');
    EXPECT_EQ(MlGetScriptLetter(0xEF46, 0, 842), 'Z');
    EXPECT_EQ(MlGetFrakturLetter(0xEF5F, 0, 842), 'D');
    EXPECT_EQ(MlGetFrakturLetter(0xEF71, 0, 842), 'Y');
    for (uint16_t character : {0x2124, 0xEF8C}) {
        EXPECT_EQ(MlGetDoubleStruckLetter(character, 0, 371), 0);
        EXPECT_EQ(MlGetDoubleStruckLetter(character, 1, 584), 0);
    }
    EXPECT_EQ(MlGetScriptLetter(0x212C, 0, 371), 0);
    EXPECT_EQ(MlGetFrakturLetter(0x212D, 0, 371), 0);
}

TEST(VocabIntegrals, RecordsByCharacterNameAndKind)
{
    MlIntegralRecord record{};
    EXPECT_FALSE(MlGetIntegralRecordByLatexName("\\lcircleleftint", 0, 371, record));
    ASSERT_TRUE(MlGetIntegralRecordByLatexName("\\lcircleleftint", 0, 372, record));
    EXPECT_EQ(record.kind, 43);
    EXPECT_EQ(record.unicode, 0x2232u);
    EXPECT_FALSE(MlGetIntegralRecordByLatexName("\\ointclockwise", 1, 553, record));
    EXPECT_TRUE(MlGetIntegralRecordByLatexName("\\ointclockwise", 1, 554, record));
    EXPECT_FALSE(MlGetIntegralRecordByLatexName("?", 0, 842, record)); // the empty second names never match
    ASSERT_TRUE(MlGetIntegralRecordByUnicode(0x222D, 0, 200, record));
    EXPECT_EQ(record.count, 3);
    EXPECT_EQ(record.fixedSign, 1);
    EXPECT_FALSE(MlGetIntegralRecordByUnicode(0x222D, 0, 199, record));
    ASSERT_TRUE(MlGetIntegralRecordByAsciiMathName("oint", 1, 440, record));
    EXPECT_EQ(record.kind, 1);
    EXPECT_FALSE(MlGetIntegralRecordByAsciiMathName("?", 0, 842, record));
    EXPECT_TRUE(MlIsIntegralSupported(1, 3, 0, 200));
    EXPECT_FALSE(MlIsIntegralSupported(44, 1, 1, 553));
    EXPECT_TRUE(MlIsIntegralSupported(44, 1, 1, 554));
    EXPECT_FALSE(MlIsIntegralSupported(0, 4, 0, 842));

    MlBigOperatorRecord op{};
    ASSERT_TRUE(MlGetBigOperatorRecordByUnicode(0x2299, 0, 842, op));
    EXPECT_EQ(op.symbolId, 87);
    ASSERT_TRUE(MlGetBigOperatorRecordByLatexName("\\bigsqcup", 1, 440, op));
    EXPECT_EQ(op.symbolId, 90);
    EXPECT_FALSE(MlGetBigOperatorRecordByLatexName("\\bigsqcup", 1, 439, op));
    ASSERT_TRUE(MlGetBigOperatorRecordByAsciiMathName("bigvee", 0, 842, op));
    EXPECT_EQ(op.symbolId, 95);
    EXPECT_FALSE(MlGetBigOperatorRecordByAsciiMathName("?", 0, 842, op));
    EXPECT_FALSE(MlGetBigOperatorRecordByAsciiMathName("coprod", 0, 842, op));
}

TEST(VocabCodeTables, FirstServingRowWins)
{
    struct Case {
        int32_t (*lookup)(uint32_t, int32_t, int32_t);
        uint32_t character;
        int platform, version, expected;
    } cases[] = {
        {MlGetOverDecorationCode, 0x02DC, 0, 371, -1}, {MlGetOverDecorationCode, 0x02DC, 0, 372, 41},
        {MlGetOverDecorationCode, 0x02DC, 1, 553, -1}, {MlGetOverDecorationCode, 0x0305, 1, 440, 23},
        {MlGetUnderArrowCode, 0x21C1, 1, 440, 54},     {MlGetOverArrowCode, 0x21C0, 1, 440, -1},
        {MlGetOverArrowCode, 0x21C0, 1, 554, 53},      {MlGetOverArrowCode, 0x20D6, 0, 200, 29},
        {MlGetUnderDecorationCode, 0x23DF, 0, 200, 16}, {MlGetWideAccentCode, 0x25B3, 0, 200, 525},
        {MlGetLongArrowCode, 0x21CC, 0, 372, 50},      {MlGetLongArrowCode2, 0x21CC, 0, 371, -1},
        {MlGetLongArrowCode3, 0x2194, 1, 440, 31},     {MlGetLongArrowCode, 0, 0, 842, -1},
        {MlGetAccentCode, 0x0307, 0, 200, 8},          {MlGetAccentCode, 0x2192, 0, 199, -1},
        {MlGetPrimeAccentCode, 0x00B0, 0, 200, 21},    {MlGetReversedPrimeCode, 0x2035, 1, 440, 16},
        {MlGetOverDecorationCode, 0x02DC, 7, 9999, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lookup(c.character, c.platform, c.version), c.expected)
            << std::hex << c.character << std::dec << " " << c.platform << " " << c.version;

    // Rows without a character are reached by the checks.
    EXPECT_TRUE(MlIsSupportedByTarget(45, 0, 372));
    EXPECT_FALSE(MlIsSupportedByTarget7(45, 0, 371));
    EXPECT_TRUE(MlIsSupportedByTarget7(30, 0, 200));
    EXPECT_TRUE(MlIsSupportedByTarget5(42, 1, 554));
    EXPECT_FALSE(MlIsSupportedByTarget5(42, 1, 553));
    EXPECT_TRUE(MlIsSupportedByTarget2(52, 1, 440));
    EXPECT_FALSE(MlIsSupportedByTarget6(51, 1, 440));
    EXPECT_TRUE(MlIsSupportedByTarget3(17, 1, 440));
    EXPECT_FALSE(MlIsSupportedByTarget3(17, 0, 371));
    EXPECT_TRUE(MlIsSupportedByTarget4(18, 0, 372));
    EXPECT_FALSE(MlIsSupportedByTarget4(15, 0, 842));
}

TEST(VocabCodeTables, SpacesAndSpecialCharacters)
{
    int32_t code = -5;
    EXPECT_TRUE(MlGetSpaceCode(0x2009, 0, 200, code));
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(MlGetSpaceCode(0x200A, 1, 440, code));
    EXPECT_EQ(code, 7);
    code = -5;
    EXPECT_FALSE(MlGetSpaceCode(0x200A, 1, 439, code));
    EXPECT_FALSE(MlGetSpaceCode(0x0020, 0, 842, code));
    EXPECT_EQ(code, -5);

    EXPECT_EQ(MlGetSpecialCharText(0x2062), "");
    EXPECT_EQ(MlGetSpecialCharText(0x2146), "d");
    EXPECT_EQ(MlGetSpecialCharText(0x2145), "D");
    EXPECT_EQ(MlGetSpecialCharText(0x0041), "?");
}

} // namespace
}  // namespace QX_TEST_FILE
