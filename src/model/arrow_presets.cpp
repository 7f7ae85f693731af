/*
 * Holds the table of ready-made arrow heads, builds their outlines and reads the five numbers back
 * from an outline. The first request for a preset builds the outlines of all ready-made rows in
 * one go; later requests return pointers into that same store. Reading back works from the
 * outline's points, its size and its value field, without the table.
 */
#include "model/arrow_presets.h"

#include <array>
#include <cstdlib>

// The row number is the index into the prepared outlines too, so the rows and kArrowPresetCount
// must change together.
const ArrowPreset kArrowPresets[kArrowPresetCount + 1] = {
    {"Document Setting", {60, 80, 55, 8, 28}},
    {"Stealth Small", {60, 80, 55, 8, 28}},
    {"Stealth Medium", {80, 100, 65, 8, 28}},
    {"Stealth Large", {100, 80, 50, 12, 28}},
    {"Triangle Small", {50, 80, 80, 6, 28}},
    {"Triangle Medium", {60, 90, 90, 8, 28}},
    {"Triangle Large", {100, 80, 80, 10, 28}},
    {"Diamond 1", {60, 70, 100, 8, 28}},
    {"Diamond 2", {60, 40, 80, 8, 28}},
    {"QX Plugin v2.5x", {80, 120, 80, 8, 28}},
    {"QX Plugin v2.x", {96, 76, 58, 12, 36}},
    {"QX Plugin v1.x", {128, 69, 38, 14, 32}},
    {nullptr, {0, 0, 0, 0, 0}},
};

namespace {

struct PreparedHeads {
    std::array<ceqn_glyph, kArrowPresetCount> left;
    std::array<ceqn_glyph, kArrowPresetCount> right;
    PreparedHeads() {
        // Row 0 is left out because its numbers belong to the document; its two slots stay as
        // constructed, and the getters refuse that row.
        for (int row = 1; row < kArrowPresetCount; ++row) {
            BuildArrowHeads(kArrowPresets[row].numbers, left[static_cast<size_t>(row)],
                            right[static_cast<size_t>(row)]);
        }
    }
};

const PreparedHeads& Prepared() {
    // Built on the first call and kept until the program ends, so pointers handed out stay valid.
    static const PreparedHeads heads;
    return heads;
}

mypoint Point(const ceqn_glyph& head, uint32_t i) {
    mypoint p(0, 0);
    head.GetPoint(i, &p);
    return p;
}

}  // namespace

void BuildArrowHeads(const ArrowNumbers& n, ceqn_glyph& left, ceqn_glyph& right) {
    // The outline setters take unsigned numbers; a negative one would wrap to a huge value.
    auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    left.SetLeftArrow(u(n.height), u(n.peak), u(n.center), u(n.thickness), u(n.scale));
    right.SetRightArrow(u(n.height), u(n.peak), u(n.center), u(n.thickness), u(n.scale));
}

const ceqn_glyph* GetPresetLeftArrow(int row) {
    return row >= 1 && row < kArrowPresetCount ? &Prepared().left[static_cast<size_t>(row)] : nullptr;
}

const ceqn_glyph* GetPresetRightArrow(int row) {
    return row >= 1 && row < kArrowPresetCount ? &Prepared().right[static_cast<size_t>(row)] : nullptr;
}

bool ArrowPointsLeft(const ceqn_glyph& head) { return Point(head, 1).y > Point(head, 0).y; }

int32_t ArrowPeakDistance(const ceqn_glyph& head) {
    const int32_t x = Point(head, 1).x;
    // Measured from the tip's side: with width 100 and x 40 the distance is 40 for a left head and
    // 60 for a right one.
    return ArrowPointsLeft(head) ? x : static_cast<int32_t>(head.width) - x;
}

int32_t ArrowCenterDistance(const ceqn_glyph& head) {
    const int32_t x = Point(head, 0).x;
    return ArrowPointsLeft(head) ? x : static_cast<int32_t>(head.width) - x;
}

int32_t ArrowLineThickness(const ceqn_glyph& head) {
    // Widened to 64 bits so that the difference of two 32-bit coordinates cannot overflow; the
    // absolute value makes the order of the two points irrelevant.
    return static_cast<int32_t>(std::llabs(static_cast<int64_t>(Point(head, 0).y) - Point(head, 4).y));
}

ArrowNumbers ReadArrowNumbers(const ceqn_glyph& head) {
    // The order must follow the fields of ArrowNumbers: all five share a type, so a swap would
    // compile unnoticed.
    return {static_cast<int32_t>(head.height), ArrowPeakDistance(head), ArrowCenterDistance(head),
            ArrowLineThickness(head), static_cast<int32_t>(head.value)};
}
