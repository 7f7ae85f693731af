// Lengths with units, and the forty space kinds that name horizontal gaps.
#pragma once

#include <cstdint>

// A length with a unit code: 0 a plain number, 1 percent of a base point size, 2 point, 3 Q (0.708661 pt),
// 4 millimetre (2.83465 pt), 5 inch (72 pt), 6 pica (12 pt). Arithmetic is f32.
class cunit {
public:
    static constexpr uint32_t kNumber = 0;
    static constexpr uint32_t kPercent = 1;
    static constexpr uint32_t kPoint = 2;
    static constexpr uint32_t kQ = 3;
    static constexpr uint32_t kMillimetre = 4;
    static constexpr uint32_t kInch = 5;
    static constexpr uint32_t kPica = 6;

    uint32_t unit = kPoint;
    float value = 0.0f;

    cunit() = default;
    cunit(uint32_t u, float v) : unit(u), value(v) {}

    // The length in points; a percentage is taken of base. Unknown units give 0.
    float ToPoints(float base) const;
    // The length expressed in target units. A base below 1 point (or not a number) counts as 12 points; a target
    // outside 1-6 gives 0 and a source unit outside 1-6 counts as 0 points.
    float Convert(uint32_t target, float base) const;
    // Re-expresses the length in another unit. A plain number (unit 0) is never converted.
    void SetUnit(uint32_t newUnit, float base);
    // Writes the unit suffix ("%", "pt", "q", "mm", "in", "pc", or one blank) into a buffer of at least 3 bytes.
    void WriteSuffix(char* out) const;

    static float ConvertToPoints(const cunit& length, float base) { return length.Convert(kPoint, base); }
};

// ---- Space kinds ----

inline constexpr uint32_t kSpaceKindCount = 40;
inline constexpr uint32_t kSpaceListLength = 29;

// The width in pixels of a space kind at point size p (already zoomed) and zoom percentage z. The kinds measured
// in "QXTimes" (2-8, 25, 28, 29) go through the font service at scale 100. Kinds of 40 and above give 0.
float GetSpaceKindWidth(uint32_t kind, float p, uint32_t zoom);

// The name of a space kind as the spacing settings list it; null for kinds without one (27, 40 and above).
const char* GetSpaceKindName(uint32_t kind);

// The settings list of spaces: the kind shown at a list position (0-28), and the position of a kind (kinds not
// in the list show at position 0).
uint32_t GetSpaceKindAtListPosition(uint32_t position);
uint32_t GetSpaceListPosition(uint32_t kind);
