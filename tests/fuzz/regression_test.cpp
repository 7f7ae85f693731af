// Inputs the coverage-guided runs turned up, kept as regression cases.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_vocab_words.h"
#include "convert/tree/ml_row_space.h"
#include "fuzz/fuzz_targets.h"
#include "model/qxf_tokens.h"

namespace QX_TEST_FILE {
namespace {

// A long flat row made every character ask its row for each sibling kind, so the LaTeX output of n characters
// cost n squared (minutes for a 200 KB text). The row now keeps a count of its children's kinds; these cases check
// that the counts stay right through appending and both removals.
TEST(FuzzRegression, RowKnowsItsChildKindsThroughAppendAndRemoval) {
    CMlBox row;
    row.AddChild(new CMlCharacter("a", 0, 0));
    EXPECT_TRUE(row.HasChildOfKind(MlKindCharacter));
    EXPECT_FALSE(row.HasChildOfKind(MlKindSpace));
    const std::string plain = row.GetChild(0)->GenerateLatex({});

    auto* space = new CMlSpace(1);
    row.AddChild(space);
    EXPECT_TRUE(row.HasChildOfKind(MlKindSpace));
    // A character is written bare beside a space as elsewhere: braces would make TeX drop an operator's spacing.
    EXPECT_EQ(row.GetChild(0)->GenerateLatex({}), plain);

    row.RemoveLastChild();  // hands the space back
    delete space;
    EXPECT_FALSE(row.HasChildOfKind(MlKindSpace));
    EXPECT_EQ(row.GetChild(0)->GenerateLatex({}), plain);

    CMlBase* first = row.GetChild(0);
    row.RemoveAllChildren();
    delete first;
    EXPECT_FALSE(row.HasChildOfKind(MlKindCharacter));
    EXPECT_EQ(row.GetChildCount(), 0);
    EXPECT_FALSE(row.HasChildOfKind(-1));
    EXPECT_FALSE(row.HasChildOfKind(1000));
}

// The same row read from text converts in linear time, its characters bare whether or not the row holds a space.
TEST(FuzzRegression, LongRowConvertsInLinearTimeWithItsCharactersBare) {
    std::string row;
    for (int i = 0; i < 20000; ++i) {
        row += "\\C(a)";
    }
    const std::string header = [] {
        std::string text = qxfuzz::ReadFixture("convert_export/header_compact.qxf");
        return text.substr(0, text.find("\\CONTENT"));
    }();
    for (const char* tail : {"", "\\SP(8)"}) {
        MlResetConversionContext();
        MlConversionScope scope;
        MlLatexOptions options;
        options.CompactFormat = 1;
        CMlQxfLtx parser(options, "", "", "");
        ASSERT_TRUE(parser.ReadQxf(header + "\\CONTENT{\\B{" + row + tail + "}}"));
        const std::string latex = parser.GetTopEquation()->GenerateLatex(options);
        EXPECT_EQ(latex.find("{a}"), std::string::npos) << tail;
        EXPECT_GE(latex.size(), 20000u);
    }
    MlResetConversionContext();
}

}  // namespace

namespace {

// Settings values far outside everyday use ("\sz(6,1,-2147483648)", "\sp(19,2,99999999999999999999.35)", a tiny
// "\LS" gap) were read, then written with an exponent the reader refused, so the editor could not open what it had
// just saved. Exponents now read back; values beyond a float saturate, values below it read as zero.
TEST(FuzzRegression, UnitValuesWrittenWithAnExponentReadBack) {
    const struct {
        const char* item;
        float value;
    } cases[] = {
        {"-2.14748e+09", -2.14748e9f}, {"4.29497e+09", 4.29497e9f}, {"1e+20", 1e20f}, {"1e-05", 1e-5f},
        {"2.5E3", 2500.0f},            {"1e+400", std::numeric_limits<float>::max()},
        {"-1e400", -std::numeric_limits<float>::max()},  {"1e-400", 0.0f},
        {"0.00000000000000000000000000000000000000000000000000001", 0.0f},
        {"123456789012345678901234567890123456789012345678901234567890", std::numeric_limits<float>::max()},
        {"0e999", 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(qxf::ItemToFloat(c.item), c.value) << c.item;
    }
    for (const char* bad : {"1e", "1e+", "1ex", "e5", "1e5e5"}) {
        EXPECT_THROW(qxf::ItemToFloat(bad), uint32_t) << bad;
    }

    // The whole path: read, write, read again.
    std::string text = qxfuzz::ReadFixture("qxf/document.qxf");
    for (const char* value : {"-2147483648", "99999999999999999999.35", "0.000001"}) {
        const size_t at = text.find("\\sp(19,");
        ASSERT_NE(at, std::string::npos);
        const size_t close = text.find(')', at);
        std::string damaged = text;
        damaged.replace(at, close - at, std::string("\\sp(19,2,") + value);
        std::string written;
        ASSERT_TRUE(qxfuzz::EditorRead(damaged, &written)) << value;
        std::string again;
        ASSERT_TRUE(qxfuzz::EditorRead(written, &again)) << value;
        EXPECT_EQ(again.substr(again.find("\\SETTING")), written.substr(written.find("\\SETTING"))) << value;
    }
}

}  // namespace

// A font name holding NUL bytes ("Q\x0b\0\0\0XVariableD") reached the renaming of the variable faces with a length
// longer than its text, and the copy asked for about 4 GiB. Opening such a file must read or refuse cleanly.
TEST(FuzzRegression, FontNameWithNulBytesOpensCleanly) {
    const std::string text = qxfuzz::ReadFixture("fuzz/regressions/qxf/settings-font-name-with-nul.qxf");
    ASSERT_FALSE(text.empty());
    ASSERT_NE(text.find(std::string("XVariableD", 10)), std::string::npos);
    EXPECT_NO_THROW(qxfuzz::EditorOpen(text));
}

// A script after "^" that built nothing ("\4": a backslash before a digit) left the script template without its
// slot, and the QXF text written for the tree did not read back. The tree step of TexDialectRead traps on that.
TEST(FuzzRegression, TexDialectScriptWithoutContentKeepsItsSlot) {
    const std::string text = qxfuzz::ReadFixture("fuzz/regressions/texdialect/script-without-content.tex");
    ASSERT_NE(text.find("x^\\4W"), std::string::npos);
    EXPECT_TRUE(qxfuzz::TexDialectRead(text));
}
}  // namespace QX_TEST_FILE
