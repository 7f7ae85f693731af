/*
 * Builds five-point arrowhead outlines and copies them point by point. The arrow setters compute
 * in signed 64 bits, SetPoints replaces the old outline, and AppendPoint narrows each coordinate
 * to 32 bits.
 */
#include "model/glyph.h"

#include <algorithm>
#include <cstdint>

namespace {

// Extents are unsigned 32-bit and may exceed INT32_MAX; clamping keeps them from turning negative.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

ceqn_glyph::ceqn_glyph() : points(true) {}

ceqn_glyph::ceqn_glyph(const ceqn_glyph& other) : points(true) {
    *this = other;
}

ceqn_glyph::~ceqn_glyph() = default;

ceqn_glyph& ceqn_glyph::operator=(const ceqn_glyph& other) {
    // Must come before RemoveAll, which would otherwise empty the source as well.
    if (&other == this) {
        return *this;
    }
    points.RemoveAll();
    value = other.value;
    width = other.width;
    height = other.height;
    count = other.count;
    mypoint p;
    for (uint32_t i = 0; other.GetPoint(i, &p); ++i) {
        AppendPoint(p.x, p.y);
    }
    return *this;
}

bool ceqn_glyph::GetPoint(uint32_t i, mypoint* out) const {
    mypoint* p = nullptr;
    if (!points.GetAt(i, &p) || p == nullptr) {
        return false;
    }
    if (out != nullptr) {
        out->x = p->x;
        out->y = p->y;
    }
    return true;
}

void ceqn_glyph::AppendPoint(int64_t x, int64_t y) {
    mypoint* p = new mypoint(Saturate(x), Saturate(y));
    points.Append(&p, 1);
}

void ceqn_glyph::SetPoints(uint32_t h, uint32_t w, uint32_t v, const int64_t (&xy)[5][2]) {
    points.RemoveAll();
    for (const auto& pt : xy) {
        AppendPoint(pt[0], pt[1]);
    }
    // Matches the array type of the parameter, which admits exactly five points.
    count = 5;
    value = v;
    width = w;
    height = h;
}

void ceqn_glyph::SetLeftArrow(uint32_t h, uint32_t w, uint32_t notch, uint32_t gap, uint32_t v) {
    // Signed 64-bit arithmetic: C++ division truncates toward zero, and a gap above the height gives a negative
    // half instead of a wrapped one.
    const int64_t H = h, W = w, N = notch, G = gap;
    // Height 10, width 8, notch 6 and gap 4 give (6,7), (8,10), (0,5), (8,0), (6,3).
    const int64_t xy[5][2] = {
        {N, (H + G) / 2}, {W, H}, {0, H / 2}, {W, 0}, {N, (H - G) / 2},
    };
    SetPoints(h, w, v, xy);
}

void ceqn_glyph::SetRightArrow(uint32_t h, uint32_t w, uint32_t notch, uint32_t gap, uint32_t v) {
    const int64_t H = h, W = w, N = notch, G = gap;
    // A notch deeper than the width pushes the tip right: width 4 and notch 6 give x values 0, 2,
    // 6, 2, 0.
    const int64_t wide = std::max(W, N);
    const int64_t notchX = W > N ? W - N : 0;
    const int64_t xy[5][2] = {
        {notchX, (H - G) / 2}, {wide - W, 0}, {wide, H / 2}, {wide - W, H}, {notchX, (H + G) / 2},
    };
    SetPoints(h, w, v, xy);
}
