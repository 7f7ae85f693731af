/*
 * Holds the dialogs' decisions as plain functions on numbers and strings. Edit text goes through
 * FilterDigitsOnly(), which keeps, drops or refuses characters and then has WithinBounds() judge
 * the number that is left. Picker buttons and kinds are translated both ways through two constant
 * tables whose order is the button order. The rest maps size indices to entries and profile keys,
 * holds values to their ranges and formats read-outs; no state is kept between calls.
 */
#include "ui/dialogs/element_dialog_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/size_fields.h"

namespace {

// Whether the number of a kept text ("-", digits, one separator) lies within the options' bounds. A text without
// a digit stands for no number yet and is taken.
bool WithinBounds(std::string_view kept, const DigitFilterOptions& options) {
    // The sign is kept apart from the magnitude, so that "-0.5" is still seen as below a lowest
    // bound of 0 although its whole part is 0.
    const bool negative = !kept.empty() && kept.front() == '-';
    // Whole part saturated well past any bound a field has; a fraction counts only as "more than the whole part".
    constexpr int64_t kCap = int64_t{1} << 53;
    int64_t whole = 0;
    bool fraction = false;
    bool inFraction = false;
    bool digit = false;
    for (const char c : kept) {
        if (c == '.' || c == ',') {
            inFraction = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
            if (inFraction) {
                fraction = fraction || c != '0';
            } else {
                // Capping at each digit keeps the product far below the int64_t limit, however
                // many digits follow.
                whole = std::min(kCap, whole * 10 + (c - '0'));
            }
        }
    }
    if (!digit) {
        return true;
    }
    if (negative) {
        // -whole-fraction >= lowest
        return -whole > options.lowest || (-whole == options.lowest && !fraction);
    }
    // With highest 100, "100,0" passes because its fraction is all zeros, while "100.5" is
    // refused.
    return whole < options.highest || (whole == options.highest && !fraction);
}

DigitFilterResult RefusedAt(int caret) {
    DigitFilterResult refused;
    refused.refused = true;
    refused.caret = caret;
    return refused;
}

}  // namespace

// One pass builds the kept text and notes how much of it stood before the caret. "1a2" with the
// caret at 2 gives "12" with the caret at 1. Bounds are checked on the kept text, before an empty
// result is replaced by "0".
DigitFilterResult FilterDigitsOnly(const std::u32string& text, int caret, DigitFilterOptions options) {
    constexpr size_t kRead = 63;
    const size_t length = std::min(text.size(), kRead);
    DigitFilterResult out;
    bool pointKept = false;
    bool digitKept = false;
    int keptBeforeCaret = -1;
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<int>(i) == caret) {
            keptBeforeCaret = static_cast<int>(out.text.size());
        }
        const char32_t c = text[i];
        if (c >= U'0' && c <= U'9') {
            out.text.push_back(static_cast<char>(c));
            digitKept = true;
        } else if ((c == U'.' || c == U',') && options.decimalPoint && !pointKept) {
            out.text.push_back(static_cast<char>(c));
            pointKept = true;
        } else if (c == U'-' && options.leadingMinus && i == 0) {
            out.text.push_back('-');
        } else if (c == U'.' || c == U',' || c == U'-' || c == U'+') {
            // Dropped, it would leave another number than the one typed.
            return RefusedAt(caret);
        } else {
            out.changed = true;
        }
    }
    // The loop does not reach a caret standing right behind the last character read, so it is
    // handled here; one further on keeps -1 and goes to the end.
    if (static_cast<int>(length) == caret) {
        keptBeforeCaret = static_cast<int>(out.text.size());
    }
    if (!WithinBounds(out.text, options)) {
        return RefusedAt(caret);
    }
    // This comes before the "0" replacement, so a field that was emptied, or holds just a "-" so
    // far, is not overwritten while the user types.
    if (!out.changed) {
        out.text.assign(text.begin(), text.end());  // the field stays as typed
        out.caret = caret;
        return out;
    }
    if (!digitKept) {
        out.text = "0";
    }
    const int end = static_cast<int>(out.text.size());
    // The "0" can be shorter than what it replaces: "-.a" with both options on keeps two
    // characters, and a caret behind them is held to 1.
    out.caret = keptBeforeCaret < 0 ? end : std::min(keptBeforeCaret, end);
    return out;
}

namespace {

// Entries 0 to 12 are the left side and 13 to 25 the right. MirrorFenceIndex() and the picture
// strips rely on this split, so a reordering has to be carried through there too.
constexpr uint16_t kFenceKinds[kFenceKindCount] = {3,  5,  7,  9,  33, 39, 13, 11, 63, 65, 67, 22, 24,
                                                   4,  6,  8,  10, 34, 40, 14, 12, 64, 66, 68, 57, kNoFenceKind};
// Two halves of 18, one for each picture strip.
constexpr uint16_t kHorizontalKinds[kHorizontalKindCount] = {20, 18, 16, 69, 71, 73, 75, 77, 23, 25, 81, 93,
                                                             83, 85, 87, 89, 92, 80, 19, 17, 15, 70, 72, 74,
                                                             76, 78, 58, 37, 82, 94, 84, 86, 88, 90, 91, 79};

template <size_t N>
uint16_t IndexIn(const uint16_t (&table)[N], uint16_t kind) {
    for (size_t i = 0; i < N; ++i) {
        if (table[i] == kind) {
            return static_cast<uint16_t>(i);
        }
    }
    // The same 65535 serves as "no index"; passed on to KindIn() it lies beyond the table and
    // comes back as "no kind".
    return kNoFenceKind;
}

template <size_t N>
uint16_t KindIn(const uint16_t (&table)[N], int32_t index) {
    // The cast turns a negative index into a large one, so a single comparison covers both ends:
    // -1 becomes 65535.
    const auto i = static_cast<uint16_t>(index);
    return i < N ? table[i] : kNoFenceKind;
}

}  // namespace

uint16_t IndexOfKind(uint16_t kind) { return IndexIn(kFenceKinds, kind); }
uint16_t KindAt(int32_t index) { return KindIn(kFenceKinds, index); }
uint16_t IndexOfHorizontalKind(uint16_t kind) { return IndexIn(kHorizontalKinds, kind); }
uint16_t HorizontalKindAt(int32_t index) { return KindIn(kHorizontalKinds, index); }

int MirrorFenceIndex(int leftIndex) {
    if (leftIndex == 11 || leftIndex == 12 || leftIndex == 24) {
        return leftIndex;
    }
    // Partners lie 13 apart: index 0 (kind 3) and index 13 (kind 4) mirror each other.
    return leftIndex < 13 ? leftIndex + 13 : leftIndex - 13;
}

uint32_t ShownFrameStyle(int64_t style) {
    // Compared as a signed 64-bit value before narrowing, so -1 and 37 both show style 0.
    return style >= 0 && style < static_cast<int64_t>(kFrameStyleCount) ? static_cast<uint32_t>(style) : 0;
}

uint32_t LineGapEntry(uint32_t sizeIndex, bool integral) {
    if (integral && (sizeIndex == 3 || sizeIndex == 4)) {
        // 3 becomes 8 and gives 65; 4 becomes 9 and gives 66.
        sizeIndex += 5;
    }
    switch (sizeIndex) {
        case 1: case 2: case 4: case 9: case 10: return 66;
        default: return 65;
    }
}

uint32_t ScriptBoxLevel(uint32_t sizeIndex) { return sizeIndex == 2 ? 1 : (sizeIndex == 10 ? 2 : 0); }

const char* ScriptBoxOptionKey(uint32_t level) {
    return level == 1 ? "sbalign1" : (level == 2 ? "sbalign2" : "sbalign");
}

const char* ScriptBoxShiftKey(uint32_t level) {
    return level == 1 ? "sbalign1val" : (level == 2 ? "sbalign2val" : "sbalignval");
}

const char* ScriptBoxLevelText(uint32_t level) {
    return level == 1 ? "Sub-subscript box" : (level == 2 ? "Sub-sub-subscript box" : "Super/Subscript box");
}

int32_t HoldScriptShift(int64_t shift) {
    // Clamped before narrowing: 4294967301 gives 100, whereas a plain cast to 32 bits would leave
    // 5.
    return static_cast<int32_t>(std::clamp<int64_t>(shift, kLowestScriptShift, kHighestScriptShift));
}

int32_t ReadScriptShift(const std::string& text) {
    // Digits beyond the range saturate rather than wrap.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return HoldScriptShift(value);
}

// The growth is split evenly between the two ends. Level 3 with an increment of 1 point and a
// fence of 12.7 points, shown in points, gives 1.5 for each end and 3 + 12 = 15 in total.
// `increment` is a copy, so converting it leaves the caller's value alone.
FenceHeightReadout ComputeFenceHeightReadout(int32_t level, cunit increment, uint32_t displayUnit, float fencePoints,
                                             float fullSizePoints) {
    increment.SetUnit(displayUnit, 0.0f);
    const float eachEnd = static_cast<float>(level) * increment.value * 0.5f;
    float height = std::trunc(fencePoints);
    // Tested after truncation, so a height below one point also falls back to the full size.
    if (height == 0.0f) {
        height = std::trunc(fullSizePoints);
    }
    cunit fence(cunit::kPoint, height);
    fence.SetUnit(displayUnit, 0.0f);
    const float total = static_cast<float>(level) * increment.value + fence.value;
    char suffix[4] = {};
    fence.WriteSuffix(suffix);
    FenceHeightReadout out;
    out.eachEnd = FormatFloatTrimmed(eachEnd, 3, true);
    out.total = FormatFloatTrimmed(total, 3, false) + suffix;
    return out;
}

std::string StepButtonLabel(const char* text, int32_t step) {
    if (step == 0) {
        return text;
    }
    char buffer[64];
    // "Height" with step 2 gives "Height (+2)"; a result longer than 63 characters is cut.
    std::snprintf(buffer, sizeof buffer, "%s (%+d)", text, step);
    return buffer;
}
