/*
 * Ties each detached palette window, known by its index, to a profile key and a palette group, and
 * answers lookups both ways. A picture is found by going from the index to the group's record and
 * choosing there by view type.
 */
#include "ui/frames/palettes/detached_palette_table.h"

#include "ui/frames/palettes/palette_group_table.h"

namespace {

// The position of a row is the window's index, so the order matters: kDetachedPaletteRestoredLast,
// 33, falls on Align, and a row inserted before it would move it.
constexpr DetachedPaletteRow kRows[kDetachedPaletteCount] = {
    {"Cup", 1, 3},        {"Operator", 1, 10},  {"ExOperator", 1, 11}, {"Triang", 1, 7},     {"SArrow", 1, 2},
    {"Relation", 1, 5},   {"NCup", 1, 4},       {"RelationB", 1, 12},  {"RelationC", 1, 6},  {"Logic", 1, 9},
    {"Ellipces", 1, 8},   {"GreekA", 1, 0},     {"GreekB", 1, 1},      {"GreekC", 1, 13},    {"Shap", 1, 14},
    {"Blkbd", 1, 15},     {"Callig", 1, 16},    {"Frakt", 1, 17},      {"Fence", 0, 0},      {"Fraction", 0, 1},
    {"Root", 0, 5},       {"Subscript", 0, 2},  {"Limit", 0, 9},       {"Sum", 0, 7},        {"Integral", 0, 6},
    {"Product", 0, 8},    {"Bar", 0, 10},       {"ArrowA", 0, 11},     {"ArrowB", 0, 12},    {"Matrix", 0, 13},
    {"Box", 0, 14},       {"Not", 0, 4},        {"Accent", 0, 3},      {"Align", 0, 17},     {"TSpace", 0, 15},
    {"AlignV", 0, 16},
};

}  // namespace

const DetachedPaletteRow& DetachedPalette(int index) {
    // An index out of range gives the first row, so the reference is valid for any argument.
    return kRows[index >= 0 && index < kDetachedPaletteCount ? index : 0];
}

// Each pair of kind and group stands once in the table, so the first match is the only one: (0, 5)
// gives 20.
int DetachedPaletteIndex(uint32_t kind, uint32_t group) {
    for (int i = 0; i < kDetachedPaletteCount; ++i) {
        if (kRows[i].kind == kind && kRows[i].group == group) {
            return i;
        }
    }
    return -1;
}

int32_t DetachedPalettePicture(int index, int32_t viewType, uint32_t level) {
    if (index < 0 || index >= kDetachedPaletteCount) {
        return 0;
    }
    const PaletteGroupRecord* record = FindPaletteGroup(kRows[index].kind, kRows[index].group);
    if (record == nullptr) {
        return 0;
    }
    // Per-zoom pictures have consecutive ids, so a base of 100 at level 2 means picture 102; the
    // classic picture ignores the level.
    return viewType == 0 ? record->classicDropDown : record->dropDownBase + static_cast<int32_t>(level);
}
