/*
 * Checks how sizes are turned into text and back in several units, and how numbers typed into a
 * dialog are held to a range. Formatting and percent conversion depend on a process-wide document
 * size, which ScopedDocumentSize swaps in and puts back. A 12-point document makes the percent
 * cases easy to follow. For the dialog checks a scripted sink collects the messages and FakeDialog
 * the texts written to fields, so a refusal can be seen from both sides.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <map>
#include <string>

#include "platform/messages.h"
#include "platform/size_fields.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

// Reports a fixed size and always succeeds. Tests that need no usable size install a null provider
// or a size of 0 instead.
class FakeDocumentSize final : public ActiveDocumentSize {
public:
    explicit FakeDocumentSize(double points) : points_(points) {}
    bool FullSizePoints(double& points) const override {
        points = points_;
        return true;
    }

private:
    double points_;
};

// Installs a provider and restores the previous one at the end of the scope, so guards can be
// nested. It does not own the provider, which must outlive it.
class ScopedDocumentSize {
public:
    explicit ScopedDocumentSize(ActiveDocumentSize* provider) : previous_(SetActiveDocumentSize(provider)) {}
    ~ScopedDocumentSize() { SetActiveDocumentSize(previous_); }

private:
    ActiveDocumentSize* previous_;
};

class FakeDialog final : public DialogFields {
public:
    // Copies the text, because the view need not stay valid after the call. A second write to the
    // same control replaces the first.
    void SetFieldText(int32_t controlId, std::string_view text) override { fields[controlId] = std::string(text); }
    std::map<int32_t, std::string> fields;
};

class SizeFields : public ::testing::Test {
protected:
    FakeDocumentSize document{12.0};
    // Must stay declared after document: members are destroyed in reverse order, so the old
    // provider is back before document goes.
    ScopedDocumentSize use{&document};
};

}  // namespace

TEST_F(SizeFields, ValuesInEachUnit) {
    // Unit 6 counts 12 points to the pica: 30 points are 2 picas and 6 points, "2p6", while 30.5
    // is no whole number of points and becomes 30.5 / 12 = 2.5416667. Unit 1 is a percentage of
    // the 12-point document, so 18 gives 150. Unit 9 has no factor of its own and shows plain
    // points, and a tiny negative value must not appear as "-0".
    const struct {
        uint32_t unit;
        double points;
        const char* text;
    } cases[] = {
        {6, 30.0, "2p6"},      {6, 34.0, "2p10"},       {6, 30.5, "2.5416667"}, {6, 12.0, "1p0"},
        {6, 0.0, "0p0"},       {2, 12.5, "12.5"},       {2, 0.0, "0"},          {2, -0.0000001, "0"},
        {1, 6.0, "50"},        {1, 18.0, "150"},        {5, 36.0, "0.5"},       {4, 72.0, "25.3999612"},
        {3, 10.0, "14.1111194"}, {9, 7.25, "7.25"},     {2, 1.0 / 3.0, "0.333333"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSizeValue(c.unit, c.points), c.text) << c.unit << " " << c.points;
    }
    EXPECT_DOUBLE_EQ(ConvertToPoints(1, 50.0), 6.0);
    // The factors are single-precision values widened to double. EXPECT_DOUBLE_EQ allows only 4
    // units in the last place, so the same decimal stored as a double constant would fail here and
    // on the next line.
    EXPECT_DOUBLE_EQ(ConvertToPoints(3, 1.0), 0.7086610198020935);
    EXPECT_DOUBLE_EQ(ConvertToPoints(4, 1.0), 2.8346500396728516);
    EXPECT_DOUBLE_EQ(ConvertToPoints(5, 2.0), 144.0);
    EXPECT_DOUBLE_EQ(ConvertToPoints(6, 2.5), 30.0);
    EXPECT_DOUBLE_EQ(ConvertToPoints(0, 7.0), 7.0);
}

TEST(SizeFieldsWithoutDocument, PercentStaysAndTextsAreEmpty) {
    ScopedDocumentSize none(nullptr);
    // A percentage has nothing to refer to without a document, so 50 passes through unchanged.
    // Picas need no document: 2 * 12 = 24.
    EXPECT_DOUBLE_EQ(ConvertToPoints(1, 50.0), 50.0);
    EXPECT_DOUBLE_EQ(ConvertToPoints(6, 2.0), 24.0);
    EXPECT_EQ(FormatSizeValue(2, 12.0), "");
    FakeDocumentSize zero(0.0);
    ScopedDocumentSize use(&zero);
    // A document size of 0 counts as no document, even for unit 2, which does not divide by it.
    EXPECT_EQ(FormatSizeValue(2, 12.0), "");
}

TEST(SizeFieldsFormat, TrimmedFloats) {
    // The expected texts fit rounding in two steps, first to one decimal more than asked: 1.2345
    // becomes 1.235 and then 1.24, and 0.0046 becomes 0.005 and then 0.01, while 0.004 gives 0. A
    // written sign drops the zero before the point, as in "-.25" and "+.25", and a result of zero
    // carries no sign even when a plus is asked for.
    const struct {
        float value;
        uint32_t decimals;
        bool plus;
        const char* text;
    } cases[] = {
        {1.2345f, 2, false, "1.24"}, {2.0f, 3, false, "2"},     {0.5f, 1, false, "0.5"},   {-0.25f, 2, false, "-.25"},
        {0.25f, 2, true, "+.25"},    {0.0f, 2, true, "0"},      {0.999f, 2, false, "1"},   {-3.5f, 0, false, "-4"},
        {12.0f, 0, true, "+12"},     {7.1f, 2, false, "7.1"},   {0.004f, 2, false, "0"},   {0.0046f, 2, false, "0.01"},
        {-0.001f, 2, false, "0"},   {0.001f, 2, true, "0"},
        {NAN, 2, false, "0"},        {INFINITY, 2, true, "0"},  {1.5f, 200, false, "1.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloatTrimmed(c.value, c.decimals, c.plus), c.text) << c.value << " " << c.decimals;
    }
    // The integer part is taken in full from the float, not through a 32-bit integer.
    EXPECT_EQ(FormatFloatTrimmed(1e30f, 2), "1000000015047466219876688855040");
    EXPECT_EQ(FormatFloatTrimmed(-3e9f, 1), "-3000000000");

    EXPECT_EQ(FormatSizeWithUnit(2.5f, 3, 6), "2p6");
    // 0.55 picas are 6.6 points, not a whole number, so the decimal form is kept. Above, 0.5 picas
    // are exactly 6.
    EXPECT_EQ(FormatSizeWithUnit(2.55f, 3, 6), "2.55");
    EXPECT_EQ(FormatSizeWithUnit(2.5f, 3, 2), "2.5");
    EXPECT_EQ(FormatSizeWithUnit(2.99999f, 3, 6), "2p12");  // a whole number of points, written as it falls
    EXPECT_EQ(FormatSizeWithUnit(NAN, 3, 6), "0");

    std::string digits = "-123";
    // Works in place and leaves a leading sign where it is; only the characters after it change
    // order.
    ReverseDigits(digits);
    EXPECT_EQ(digits, "-321");
    digits = "+12";
    ReverseDigits(digits);
    EXPECT_EQ(digits, "+21");
    digits = "";
    ReverseDigits(digits);
    EXPECT_EQ(digits, "");
    digits = "-";
    ReverseDigits(digits);
    EXPECT_EQ(digits, "-");
}

TEST(SizeFieldsParse, PicasNumbersAndNonFiniteTexts) {
    // The number after the p is divided by 12 and added: "1p1,5" is 1 + 1.5 / 12 = 1.125. Each
    // side is judged alone, so a part that is not finite or too large for a float counts as 0 and
    // the other still holds: "NaNp3" gives 0.25 and "1p1e999" gives 1. All expected values are
    // exact in binary, which allows EXPECT_EQ.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"2p6", 2.5f},  {"2P6", 2.5f}, {"2p", 2.0f},  {"12.5", 12.5f}, {"", 0.0f},      {"nan", 0.0f},
        {"inf", 0.0f},  {"-inf", 0.0f}, {"1e999", 0.0f}, {"1e39", 0.0f}, {"NaNp3", 0.25f}, {"abc", 0.0f},
        {"p6", 0.5f},   {"2.5pt", 2.5f}, {" 3", 3.0f}, {"1p1e999", 1.0f},
        // A decimal comma is the point, never the number's end.
        {"13,5", 13.5f}, {",25", 0.25f}, {"-1,5", -1.5f}, {"1p1,5", 1.125f}, {"1,5p6", 2.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseSizeString(c.text), c.value) << c.text;
    }
    // Only the first 255 characters are read.
    std::string longText = "1" + std::string(254, '0') + "p6";
    EXPECT_EQ(ParseSizeString(longText), 0.0f);  // "1000..." beyond the float range, and the "p6" is never seen
    std::string padded = std::string(250, ' ') + "7p6";
    // 250 blanks and three characters stay within the 255, so the p6 is still read.
    EXPECT_EQ(ParseSizeString(padded), 7.5f);
}

// A text is read whole unless a number in it has a second decimal separator, where the reading would stop.
TEST(SizeFieldsParse, ATextIsReadWholeWithOneSeparatorInEachNumber) {
    // The p starts a new number, so "1,5p6,5" may have a separator on each side. Words after the
    // number, as in "18 pt", do not make the reading incomplete.
    const struct {
        const char* text;
        bool whole;
    } cases[] = {
        {"", true},      {"13,5", true},  {"13.5", true},   {"1p6,5", true}, {"1,5p6,5", true}, {"18 pt", true},
        {"1,5,5", false}, {"2.5.", false}, {"1,5.", false}, {"1p6,5,", false}, {"1,5,P6", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SizeTextReadsWhole(c.text), c.whole) << c.text;
    }
}

TEST(SizeFieldsParse, DecimalPointUnderACommaLocale) {
    // Copied into a string because the next setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        QX_SKIP_WITHOUT_TOOL("no de_DE locale");
    }
    // All results are gathered under the comma locale and checked only after the old one is
    // restored, so neither the test output nor later tests run under it.
    const float twelveAndHalf = ParseSizeString("12.5");
    const float comma = ParseSizeString("12,5");
    const float picas = ParseSizeString("2p6");
    const float nan = ParseSizeString("nan");
    const float inf = ParseSizeString("inf");
    FakeDocumentSize document(12.0);
    // Needed because FormatSizeValue gives an empty text without a document.
    ScopedDocumentSize use(&document);
    const std::string text = FormatSizeValue(6, 30.5);
    const std::string trimmed = FormatFloatTrimmed(1.25f, 2);
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(twelveAndHalf, 12.5f);
    EXPECT_EQ(comma, 12.5f);
    EXPECT_EQ(picas, 2.5f);
    EXPECT_EQ(nan, 0.0f);
    EXPECT_EQ(inf, 0.0f);
    EXPECT_EQ(text, "2.5416667");
    EXPECT_EQ(trimmed, "1.25");
}

TEST_F(SizeFields, ConvertingTextsBetweenUnits) {
    std::string text = "72";
    // The last two arguments are the unit read and the unit written, here 72 points into unit 4.
    ConvertSizeString(text, 32, 2, 4);
    EXPECT_EQ(text, "25.3999612");
    text = "2p6";
    ConvertSizeString(text, 32, 6, 2);
    EXPECT_EQ(text, "30");
    text = "30";
    ConvertSizeString(text, 32, 2, 6);
    EXPECT_EQ(text, "2p6");
    text = "72";
    // The size counts the terminator, so 5 leaves room for four characters. The text is cut, not
    // rounded: "25.3999612" becomes "25.3".
    ConvertSizeString(text, 5, 2, 4);
    EXPECT_EQ(text, "25.3");
    text = "72";
    ConvertSizeString(text, 0, 2, 4);
    EXPECT_EQ(text, "");
    text = "nan";
    // Even with the same unit on both sides the text is parsed and written anew, so "nan" turns
    // into "0".
    ConvertSizeString(text, 32, 2, 2);
    EXPECT_EQ(text, "0");
}

TEST(DialogNumbers, RangesMessagesAndResetTexts) {
    ScriptedMessageSink sink;
    ScopedMessageSink useSink(sink);
    FakeDialog dialog;

    // Both limits belong to the range: kind 0 takes 999 and -500 themselves.
    EXPECT_TRUE(ValidateDialogNumber(dialog, 0, 999.0, 1001));
    EXPECT_TRUE(ValidateDialogNumber(dialog, 0, -500.0, 1001));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(dialog.fields.empty());

    EXPECT_FALSE(ValidateDialogNumber(dialog, 0, 999.01, 1001));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Please enter a value between 0~999");
    // A refused value is replaced by the reset text of its kind, not by the nearest limit.
    EXPECT_EQ(dialog.fields[1001], "100");

    // Kinds 4 and 5 share one message but differ in limits and reset text, so the message id does
    // not identify the kind.
    const struct {
        uint32_t kind;
        double inside;
        double outside;
        uint32_t id;
        const char* message;
        const char* reset;
    } kinds[] = {
        {0, -500.0, -500.5, 59396, "Please enter a value between 0~999", "100"},
        {1, 127.0, 127.5, 59397, "Please enter a value between 0~127", "127"},
        {2, -179.0, 180.0, 59398, "Please enter a value between 0~179", "179"},
        {3, 44.8, 44.81, 59399, "Please enter a value between 0~44", "44.8"},
        {4, 1.77, 1.78, 59400, "Please enter a value between 0~1", "1.7"},
        {5, -50.0, 99.5, 59400, "Please enter a value between 0~1", "1p0"},
    };
    for (const auto& k : kinds) {
        sink.Clear();
        dialog.fields.clear();
        EXPECT_TRUE(ValidateDialogNumber(dialog, k.kind, k.inside, 7)) << k.kind;
        EXPECT_FALSE(ValidateDialogNumber(dialog, k.kind, k.outside, 7)) << k.kind;
        // Comparisons with NaN are false, so a plain test for too small or too large would let it
        // through. It goes to control 8 so that its reset is seen apart from that of control 7.
        EXPECT_FALSE(ValidateDialogNumber(dialog, k.kind, NAN, 8)) << k.kind;
        // Two refusals give two messages, which also shows that the inside value gave none.
        ASSERT_EQ(sink.messages.size(), 2u) << k.kind;
        EXPECT_EQ(sink.messages[0].text, k.message);
        EXPECT_EQ(dialog.fields[7], k.reset);
        EXPECT_EQ(dialog.fields[8], k.reset);
        ASSERT_NE(GetDialogNumberRange(k.kind), nullptr);
        EXPECT_EQ(GetDialogNumberRange(k.kind)->messageId, k.id);
    }
    sink.Clear();
    // A kind without a range accepts everything, even NaN, and shows no message.
    EXPECT_TRUE(ValidateDialogNumber(dialog, 6, 1e9, 7));
    EXPECT_TRUE(ValidateDialogNumber(dialog, 6, NAN, 7));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(GetDialogNumberRange(6), nullptr);
}
}  // namespace QX_TEST_FILE
