// Arrow heads as five numbers: the head's height, the distance of its back corners from the tip (peak), the
// distance of the notch where the shaft joins (centre), the shaft's thickness and the scale (drawn at
// 1/scale). The ready-made heads of the Shape page, with their outlines prepared once, and the numbers read back
// from an outline.
#pragma once

#include <cstdint>

#include "model/glyph.h"

struct ArrowNumbers {
    int32_t height;
    int32_t peak;
    int32_t center;
    int32_t thickness;
    int32_t scale;
    friend bool operator==(const ArrowNumbers&, const ArrowNumbers&) = default;
};

struct ArrowPreset {
    const char* name;  // null ends the table
    ArrowNumbers numbers;
};

// The preset rows in list order: row 0 "Document Setting" (60, 80, 55, 8, 28 until a page puts the document's
// numbers there), rows 1 to 11 the ready-made heads, then a row whose name is null.
inline constexpr int kArrowPresetCount = 12;
extern const ArrowPreset kArrowPresets[kArrowPresetCount + 1];

// The prepared outlines of presets 1 to 11: left-pointing (SetLeftArrow) and right-pointing (SetRightArrow) of
// the preset's numbers; null for any other row.
const ceqn_glyph* GetPresetLeftArrow(int row);
const ceqn_glyph* GetPresetRightArrow(int row);

// Builds the two outlines of a set of numbers.
void BuildArrowHeads(const ArrowNumbers& n, ceqn_glyph& left, ceqn_glyph& right);

// The numbers of an outline built by SetLeftArrow (or its mirror): height and scale from the record; when the
// second point lies below the first, peak and centre are their x, else they are measured from the peak field;
// the thickness is the distance between the first and fifth points.
bool ArrowPointsLeft(const ceqn_glyph& head);
int32_t ArrowPeakDistance(const ceqn_glyph& head);
int32_t ArrowCenterDistance(const ceqn_glyph& head);
int32_t ArrowLineThickness(const ceqn_glyph& head);
ArrowNumbers ReadArrowNumbers(const ceqn_glyph& head);
