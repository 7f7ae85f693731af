// A point of the layout and drawing code; coordinates in whatever unit the caller works in.
#pragma once

#include <cstdint>

class mypoint {
public:
    int32_t x = 0;
    int32_t y = 0;

    constexpr mypoint() = default;
    constexpr mypoint(int32_t px, int32_t py) : x(px), y(py) {}

    constexpr void Set(int32_t px, int32_t py) {
        x = px;
        y = py;
    }
    constexpr void Copy(const mypoint& other) { *this = other; }
    constexpr bool IsZero() const { return x == 0 && y == 0; }
    constexpr bool operator==(const mypoint& other) const { return x == other.x && y == other.y; }
};
