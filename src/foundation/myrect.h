// A rectangle of the layout and drawing code. Never normalised on its own; containment includes every edge.
#pragma once

#include <cstdint>

#include "foundation/mypoint.h"

class myrect {
public:
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr myrect() = default;
    constexpr myrect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    constexpr void Set(int32_t l, int32_t t, int32_t r, int32_t b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    constexpr void Copy(const myrect& other) { *this = other; }

    // |right - left| and |bottom - top|, saturated to the int32 range.
    constexpr int32_t Width() const { return AbsDiff(right, left); }
    constexpr int32_t Height() const { return AbsDiff(bottom, top); }

    // Coordinates wrap like the 32-bit integers they are.
    constexpr void Offset(int32_t dx, int32_t dy) {
        left = Wrap(left, dx);
        right = Wrap(right, dx);
        top = Wrap(top, dy);
        bottom = Wrap(bottom, dy);
    }

    constexpr bool operator==(const myrect& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }

    constexpr bool Contains(int32_t x, int32_t y) const {
        return left <= x && x <= right && top <= y && y <= bottom;
    }
    constexpr bool Contains(const mypoint& p) const { return Contains(p.x, p.y); }
    // Containment of a pixel: the right and bottom edges lie outside.
    constexpr bool HoldsPixel(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    // No area: the edges of one direction coincide.
    constexpr bool IsFlat() const { return right == left || bottom == top; }

private:
    static constexpr int32_t AbsDiff(int32_t a, int32_t b) {
        const int64_t d = static_cast<int64_t>(a) - b;
        const int64_t m = d < 0 ? -d : d;
        return m > INT32_MAX ? INT32_MAX : static_cast<int32_t>(m);
    }
    static constexpr int32_t Wrap(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
};
