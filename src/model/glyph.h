// Function names and glyph outlines.
#pragma once

#include <cstdint>

#include "foundation/myclassarray.h"
#include "foundation/mypoint.h"
#include "foundation/mystring.h"

// One entry of the function-name list: the name and its value (0 for names that take limits below them).
class ceqn_function {
public:
    mystring name;
    uint32_t value = 0;

    ceqn_function(const char* functionName, uint32_t v) : name(functionName), value(v) {}
    virtual ~ceqn_function() = default;
};

// An outline of straight segments given as points; each equation keeps a left and a right arrowhead.
class ceqn_glyph {
public:
    uint32_t count = 0;
    uint32_t value = 0;   // kept and copied, not used to build points
    uint32_t width = 0;   // horizontal extent
    uint32_t height = 0;  // vertical extent
    myclassarray<mypoint> points;

    ceqn_glyph();
    ceqn_glyph(const ceqn_glyph& other);
    ceqn_glyph& operator=(const ceqn_glyph& other);  // deep copy
    virtual ~ceqn_glyph();

    // Five-point arrowheads, tip on the left and on the right. Halves drop the fraction.
    void SetLeftArrow(uint32_t h, uint32_t w, uint32_t notch, uint32_t gap, uint32_t v);
    void SetRightArrow(uint32_t h, uint32_t w, uint32_t notch, uint32_t gap, uint32_t v);

    // Point i, or false when there is none.
    bool GetPoint(uint32_t i, mypoint* out) const;

private:
    void AppendPoint(int64_t x, int64_t y);
    void SetPoints(uint32_t h, uint32_t w, uint32_t v, const int64_t (&xy)[5][2]);
};
