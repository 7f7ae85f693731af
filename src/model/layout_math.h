// Integer conversions of the layout: every float becomes an integer through one of these two saturating
// functions (or RoundToInt of the helpers), and integer sums that may reach the ends of the range saturate.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

#include "foundation/helpers.h"
#include "foundation/myrect.h"

inline int32_t SatInt(int64_t value) {
    return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value));
}
inline int32_t SatAdd(int32_t a, int32_t b) { return SatInt(static_cast<int64_t>(a) + b); }
inline int32_t SatSub(int32_t a, int32_t b) { return SatInt(static_cast<int64_t>(a) - b); }

// Signed extents (a rectangle may be reversed: a negative space is).
inline int32_t SignedWidth(const myrect& r) { return SatSub(r.right, r.left); }
inline int32_t SignedHeight(const myrect& r) { return SatSub(r.bottom, r.top); }

// Moves a rectangle so that its top-left corner is (x, y), keeping its extents.
inline void MoveRectTo(myrect& r, int32_t x, int32_t y) {
    const int32_t w = SignedWidth(r);
    const int32_t h = SignedHeight(r);
    r.left = x;
    r.top = y;
    r.right = SatAdd(x, w);
    r.bottom = SatAdd(y, h);
}
inline void MoveRectBy(myrect& r, int32_t dx, int32_t dy) {
    r.left = SatAdd(r.left, dx);
    r.right = SatAdd(r.right, dx);
    r.top = SatAdd(r.top, dy);
    r.bottom = SatAdd(r.bottom, dy);
}
