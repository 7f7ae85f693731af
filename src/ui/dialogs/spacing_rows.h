// The rows of the spacing sub-pages: which page and row edits each of the equation's 145 spacing values, with the
// ids of the row's number field and unit list, the units it offers, the check that runs on typing and its preview
// picture; and the small text rules every spacing and size field shares.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The sub-pages of the Spacing page, in tab order.
enum SpacingPageKind : uint8_t {
    kSpacingFence = 0,
    kSpacingFract,
    kSpacingLimit,
    kSpacingScript,
    kSpacingScript2,
    kSpacingRoot,
    kSpacingRoot2,
    kSpacingSum,
    kSpacingMatrix,
    kSpacingArrow,
    kSpacingOver,
    kSpacingBox,
    kSpacingNot,
    kSpacingAccent,
    kSpacingText,
    kSpacingEnlarging,
    kSpacingBounding,
    kSpacingTeXRule,
    kSpacingPageCount
};

// What runs when a row's number changes.
enum class SpacingCheck : uint8_t {
    kNone,   // any number
    kRange,  // the range of the row's unit (ValidateDialogNumber)
    kClamp,  // held between low and high
    kWidth,  // 0, or 0 to 2835 points
};

struct SpacingRow {
    uint8_t index;  // spacing index 0-144
    SpacingPageKind page;
    uint8_t row;  // the row's number on its page, which is also its preview's number
    int16_t field;
    int16_t list;
    bool percentOnly;  // a one-entry unit list "%"; the row always stores unit 1
    SpacingCheck check;
    int16_t low;  // clamp rows only
    int16_t high;
    int16_t preview;  // picture id
};

// Every row of the seventeen sub-pages, by spacing index. Index 121 (the Baseline Location list) is no row.
std::span<const SpacingRow> SpacingRows();
// The row that edits a spacing index; null for an index no row edits.
const SpacingRow* FindSpacingRow(uint32_t index);

// The Baseline Location list of the export page: spacing index 121 holds the entry + 1.
inline constexpr uint32_t kBaselineIndex = 121;
inline constexpr int kBaselineListId = 1039;
inline constexpr int kBaselineFirstPreview = 7;
inline constexpr int16_t kBaselinePreviews[6] = {1656, 1657, 1658, 1659, 1660, 1661};
extern const char* const kBaselineChoices[6];

// The number fields of a page from top to bottom; kBaselineListId stands for the Baseline Location list.
std::span<const int16_t> SpacingFieldOrder(SpacingPageKind page);

struct SpacingPageText {
    const char* className;
    int dialogId;
    const char* heading;
    int previewCount;
};
const SpacingPageText& GetSpacingPageText(SpacingPageKind page);

// Number text rules: "12.500" -> "12.5", "100.000" -> "100", "0.000" -> "0"; a text without a point, or whose
// only point is its first character, stays as it is.
void TrimTrailingZeros(std::string& text);
// A spacing or size value as a field shows it: "%.3f" shortened by TrimTrailingZeros.
std::string FormatValueText(float value);

// The tab strip of the Spacing page: n rows of pageCount / n tabs, n growing from 1 while the tab width
// (clientWidth - 5) / (pageCount / n) stays below 34 and n is below the page count. Tabs are width x 34.
struct SpacingTabLayout {
    int rows;
    int width;
};
SpacingTabLayout ComputeSpacingTabLayout(int clientWidth, int pageCount);
