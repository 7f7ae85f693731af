// The window-free rules of the element format dialogs: the number filter, the fence-kind tables, the gap entry
// of a line, the script-box keys and shift, and the fence height read-outs.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "ui/dialogs/element_dialog_rules.h"

namespace QX_TEST_FILE {
namespace {

struct FilterCase {
    const char32_t* text;
    int caret;
    DigitFilterOptions options;
    bool changed;
    const char* out;
    int outCaret;
    bool refused = false;
};

TEST(DigitFilter, KeepsWhatTheOptionsAllowAndFollowsTheCaret) {
    const FilterCase cases[] = {
        {U"1a2", 2, {}, true, "12", 1},           // caret after the letter stays between the digits
        {U"12", 1, {}, false, "12", 1},           // nothing dropped: the text stays as typed
        {U"abc", 3, {}, true, "0", 0},            // no digit left
        {U"", 0, {}, false, "", 0},
        {U"0.5a", 4, {true, false}, true, "0.5", 3},
        {U"0,5a", 4, {true, false}, true, "0,5", 3},    // a decimal comma is kept as typed
        {U"13,5", 4, {true, false}, false, "13,5", 4},
        {U"-3x0", 4, {false, true}, true, "-30", 3},
        {U"-", 1, {false, true}, false, "-", 1},
        {U"-x", 2, {false, true}, true, "0", 1},        // a sign alone is no number
        {U"1\u00e92", 1, {}, true, "12", 1},              // a character outside ASCII is dropped
        // A separator or a sign the field cannot take would leave another number: the text is refused whole.
        {U"0.5", 3, {}, false, "", 3, true},             // a fraction in a field of whole numbers
        {U"2,5", 2, {false, true}, false, "", 2, true},
        {U"1.2.3", 5, {true, false}, false, "", 5, true},  // one separator only
        {U"1,2.3", 5, {true, false}, false, "", 5, true},
        {U"3-0", 3, {false, true}, false, "", 3, true},    // a minus only in the first place
        {U"-5", 2, {true, false}, false, "", 2, true},     // no sign where the field takes none
        {U"+5", 2, {false, true}, false, "", 2, true},
        {U"1a,", 3, {}, false, "", 3, true},              // refused, whatever else it holds
        // A number beyond the field's bounds is refused whole; the bounds themselves are taken.
        {U"135", 3, {false, true, -100, 100}, false, "", 3, true},
        {U"100", 3, {false, true, -100, 100}, false, "100", 3},
        {U"-100", 4, {false, true, -100, 100}, false, "-100", 4},
        {U"-101", 4, {false, true, -100, 100}, false, "", 4, true},
        {U"1x01", 4, {false, true, -100, 100}, false, "", 4, true},  // the letter dropped would leave 101
        {U"-", 1, {false, true, -100, 100}, false, "-", 1},
        {U"2,0", 3, {true, false, 0, 2}, false, "2,0", 3},
        {U"2,01", 4, {true, false, 0, 2}, false, "", 4, true},
        {U"99999999999999999999999", 23, {false, true, -100, 100}, false, "", 23, true},  // saturates, never wraps
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const FilterCase& c = cases[i];
        const DigitFilterResult r = FilterDigitsOnly(c.text, c.caret, c.options);
        EXPECT_EQ(r.refused, c.refused) << "case " << i;
        EXPECT_EQ(r.changed, c.changed) << "case " << i;
        EXPECT_EQ(r.text, c.out) << "case " << i;
        EXPECT_EQ(r.caret, c.outCaret) << "case " << i;
    }
    // Only the first 63 characters are read: a letter beyond them is left alone.
    std::u32string longText(63, U'1');
    longText += U'x';
    EXPECT_FALSE(FilterDigitsOnly(longText, 0).changed);
    longText[10] = U'y';
    const DigitFilterResult cut = FilterDigitsOnly(longText, 64);
    EXPECT_EQ(cut.text, std::string(62, '1'));
    EXPECT_EQ(cut.caret, 62) << "a caret beyond the part read goes to the end";
}

TEST(FenceKinds, TablesMapBothWaysAndRefuseEverythingElse) {
    EXPECT_EQ(KindAt(0), 3);
    EXPECT_EQ(KindAt(13), 4);
    EXPECT_EQ(KindAt(24), 57);
    EXPECT_EQ(KindAt(25), kNoFenceKind);
    EXPECT_EQ(KindAt(26), kNoFenceKind);
    EXPECT_EQ(KindAt(-1), kNoFenceKind) << "a negative index is a large unsigned one";
    EXPECT_EQ(KindAt(65536), 3) << "the index is taken as 16 bits";
    for (int i = 0; i < kFenceKindCount; ++i) {
        EXPECT_EQ(IndexOfKind(KindAt(i)), i);
    }
    EXPECT_EQ(IndexOfKind(1), kNoFenceKind);
    EXPECT_EQ(HorizontalKindAt(0), 20);
    EXPECT_EQ(HorizontalKindAt(35), 79);
    EXPECT_EQ(HorizontalKindAt(36), kNoFenceKind);
    for (int i = 0; i < kHorizontalKindCount; ++i) {
        EXPECT_EQ(IndexOfHorizontalKind(HorizontalKindAt(i)), i);
    }
    // Mirroring: braces to braces, the bars onto themselves.
    EXPECT_EQ(MirrorFenceIndex(2), 15);
    EXPECT_EQ(MirrorFenceIndex(15), 2);
    EXPECT_EQ(MirrorFenceIndex(11), 11);
    EXPECT_EQ(MirrorFenceIndex(24), 24);
    EXPECT_EQ(ShownFrameStyle(36), 36u);
    EXPECT_EQ(ShownFrameStyle(37), 0u);
    EXPECT_EQ(ShownFrameStyle(-1), 0u);
}

TEST(LineSpacingAndScripts, GapEntryLevelsKeysAndShift) {
    for (uint32_t size : {1u, 2u, 4u, 9u, 10u}) {
        EXPECT_EQ(LineGapEntry(size, false), 66u) << size;
    }
    for (uint32_t size : {0u, 3u, 5u, 8u}) {
        EXPECT_EQ(LineGapEntry(size, false), 65u) << size;
    }
    EXPECT_EQ(LineGapEntry(3, true), 65u) << "an integral's 3 reads as 8";
    EXPECT_EQ(LineGapEntry(4, true), 66u) << "an integral's 4 reads as 9";
    EXPECT_EQ(ScriptBoxLevel(2), 1u);
    EXPECT_EQ(ScriptBoxLevel(10), 2u);
    EXPECT_EQ(ScriptBoxLevel(1), 0u);
    EXPECT_STREQ(ScriptBoxOptionKey(2), "sbalign2");
    EXPECT_STREQ(ScriptBoxShiftKey(2), "sbalign2val");
    EXPECT_STREQ(ScriptBoxOptionKey(0), "sbalign");
    EXPECT_STREQ(ScriptBoxShiftKey(1), "sbalign1val");
    EXPECT_EQ(ReadScriptShift("-30"), -30);
    EXPECT_EQ(ReadScriptShift("5000"), 100);
    EXPECT_EQ(ReadScriptShift("-99999999999999999999"), -100);
    EXPECT_EQ(ReadScriptShift(""), 0);
    EXPECT_EQ(StepButtonLabel("Fence Height...", -2), "Fence Height... (-2)");
    EXPECT_EQ(StepButtonLabel("Fence Height...", 3), "Fence Height... (+3)");
    EXPECT_EQ(StepButtonLabel("Fence Height...", 0), "Fence Height...");
}

TEST(FenceHeightReadout, EachEndAndTotalInTheDisplayUnit) {
    const cunit onePoint(cunit::kPoint, 1.0f);
    FenceHeightReadout r = ComputeFenceHeightReadout(3, onePoint, cunit::kPoint, 20.7f, 12.0f);
    EXPECT_EQ(r.eachEnd, "+1.5");
    EXPECT_EQ(r.total, "23pt") << "the fence height truncated, plus three increments";
    r = ComputeFenceHeightReadout(-10, onePoint, cunit::kPoint, 20.0f, 12.0f);
    EXPECT_EQ(r.eachEnd, "-5");
    EXPECT_EQ(r.total, "10pt");
    r = ComputeFenceHeightReadout(0, onePoint, cunit::kPoint, 0.0f, 12.0f);
    EXPECT_EQ(r.eachEnd, "0");
    EXPECT_EQ(r.total, "12pt") << "no fence height: the full size";
    // Percent is taken of 12 pt.
    r = ComputeFenceHeightReadout(2, cunit(cunit::kPoint, 3.0f), cunit::kPercent, 24.0f, 12.0f);
    EXPECT_EQ(r.eachEnd, "+25");
    EXPECT_EQ(r.total, "250%");
}

}  // namespace
}  // namespace QX_TEST_FILE
