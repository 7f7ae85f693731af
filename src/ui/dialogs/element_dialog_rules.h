// The rules of the element format dialogs that need no window: the number filter of their edit fields, the
// fence-kind tables of the pickers, the gap entry of a line, the profile keys of the script-box levels and the
// read-outs of the fence height dialog.
#pragma once

#include <cstdint>
#include <string>

#include "model/unit.h"

// ---- Number filter of edit fields ----
struct DigitFilterOptions {
    bool decimalPoint = false;  // one decimal separator is kept, a point or a comma, as typed
    bool leadingMinus = false;  // a "-" in the first place is kept
    // The numbers the field takes. The bounds lie either side of 0, so that every number the field takes is
    // typed through numbers it takes.
    int64_t lowest = INT64_MIN;
    int64_t highest = INT64_MAX;
};
struct DigitFilterResult {
    bool changed = false;  // something was dropped: the field takes `text` and `caret`
    bool refused = false;  // the text is a number the field cannot take: the field keeps what it held
    std::string text;      // (empty when refused)
    int caret = 0;
};
// Keeps the digits (and what the options allow) of the first 63 characters of a field's text; `caret` is the
// caret position in characters. When something is dropped the caret follows the characters kept before it (the
// end when it lay beyond the part read); a text left without a digit becomes "0". Characters outside ASCII
// count as one each and are dropped. A decimal separator ("." or ",") or a sign ("-", "+") the field cannot take
// (a fraction in a field of whole numbers, a second separator, a sign not allowed or not in the first place) is
// never dropped, which would make another number of it ("2,5" read as 25): the whole text is refused, and so is
// a text whose number lies outside the options' bounds.
DigitFilterResult FilterDigitsOnly(const std::u32string& text, int caret, DigitFilterOptions options = {});

// ---- Fence kinds of the fence picker: 26 buttons per side, index 25 the empty side ----
inline constexpr uint16_t kNoFenceKind = 65535;
inline constexpr int kFenceKindCount = 26;
inline constexpr int kNoFenceIndex = 25;
// The first index of a kind, 65535 when no index has it.
uint16_t IndexOfKind(uint16_t kind);
// The kind of an index taken as an unsigned 16-bit number; 65535 beyond the table.
uint16_t KindAt(int32_t index);
// The right index that mirrors a left index (the bars are their own mirror image).
int MirrorFenceIndex(int leftIndex);

// ---- Kinds of the horizontal picker: 36 buttons per side ----
inline constexpr int kHorizontalKindCount = 36;
uint16_t IndexOfHorizontalKind(uint16_t kind);
uint16_t HorizontalKindAt(int32_t index);

// ---- Frame picker ----
inline constexpr uint32_t kFrameStyleCount = 37;
// The style a caller's value shows: a value outside 0..36 shows the first style.
uint32_t ShownFrameStyle(int64_t style);

// ---- Line spacing ----
// The spacing entry of a line's minimum gap: 66 for the script sizes, else 65. An integral's size indices 3 and
// 4 count as 8 and 9.
uint32_t LineGapEntry(uint32_t sizeIndex, bool integral);

// ---- Script-box alignment ----
// The level of a current size index: 1 for 2, 2 for 10, else 0.
uint32_t ScriptBoxLevel(uint32_t sizeIndex);
// The profile keys of a level's option and shift.
const char* ScriptBoxOptionKey(uint32_t level);
const char* ScriptBoxShiftKey(uint32_t level);
// The text of list 1189 for a level.
const char* ScriptBoxLevelText(uint32_t level);
// The shifts the dialog takes, in percent: "(-100 through 100)".
inline constexpr int32_t kLowestScriptShift = -100;
inline constexpr int32_t kHighestScriptShift = 100;
// The shift held to -100..100.
int32_t HoldScriptShift(int64_t shift);
// The signed integer a shift field holds ("0" for no number), held to -100..100.
int32_t ReadScriptShift(const std::string& text);

// ---- Fence height read-outs ----
struct FenceHeightReadout {
    std::string eachEnd;  // "+1.5", "0", "-5": no unit
    std::string total;    // with the unit suffix
};
// `increment` is the fence increment, `displayUnit` the unit code of the read-outs; `fencePoints` the fence's
// content height in points (0: `fullSizePoints` stands for it).
FenceHeightReadout ComputeFenceHeightReadout(int32_t level, cunit increment, uint32_t displayUnit, float fencePoints,
                                             float fullSizePoints);
// The label of the height (or width) button: the text alone for step 0, else "%s (%+d)".
std::string StepButtonLabel(const char* text, int32_t step);
