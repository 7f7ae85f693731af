// The Size menu's data: ten fixed sizes with a value per length unit (picked for the unit, not converted) and
// four steps with a signed amount per unit, with the texts the menu shows in the user's size unit.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace size_commands {

// A fixed size: its value in points, Q, millimetres, inches and picas.
struct FixedSize {
    uint32_t id;
    float point, q, millimetre, inch, pica;
};
std::span<const FixedSize> FixedSizes();
const FixedSize* FindFixedSize(uint32_t id);

// What a fixed item shows under a size unit, and the value its check mark compares in that unit ("??" and 0 for
// a unit without a column).
struct FixedLabel {
    std::string text;
    float value = 0.0f;
};
FixedLabel LabelOf(const FixedSize& size, uint32_t unit);
// The points the check mark compares with the current point size, exactly.
float CheckPoints(const FixedSize& size, uint32_t unit);
// The points a fixed item applies: the unit's own column for Q, millimetres, inches and picas, the point column
// (as points) under any other unit.
float AppliedPoints(const FixedSize& size, uint32_t unit);

// A step: its signed amount per unit.
struct SizeStep {
    uint32_t id;
    double point, q, millimetre, inch, pica, other;
    const char* keys;  // the keys its text shows
};
std::span<const SizeStep> SizeSteps();
const SizeStep* FindSizeStep(uint32_t id);
double StepAmount(const SizeStep& step, uint32_t unit);
// The amount as points (a length in the unit, measured with a base of 0: the percent unit gives 0).
double StepPoints(const SizeStep& step, uint32_t unit);
std::string StepLabel(const SizeStep& step, uint32_t unit);
// Whether a step may be applied to a selection whose parts share `commonPoints` (when `common`): a larger step
// while the result stays below 128 points, a smaller one while it stays at 3 points or above; without a common
// size always.
bool StepAllowed(const SizeStep& step, bool common, float commonPoints, double stepPoints);

}  // namespace size_commands
