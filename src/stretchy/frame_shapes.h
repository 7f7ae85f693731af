// The outlines of the framed boxes by frame style, as points: computed once here for the screen and the vector
// exports alike (the EPS, PDF and SVG writers only format them; the screen draws them at its own scale). Points
// come out in points, that is layout units times kEpsfPointsPerUnit, held as 32-bit floats, and every value is
// finite.
#pragma once

#include <cstdint>

#include "foundation/myrect.h"

class ceq;
class ceqn;

// Points per layout unit of the exports' layout.
inline constexpr float kEpsfPointsPerUnit = 0.03125f;

struct epsf_point {
    float x = 0.0f;
    float y = 0.0f;
};

// A finite value kept within +-10^7 (points); NaN gives 0.
float epsf_finite(float v);

// The inputs of a frame's outline or fill, in layout units (the corner sizes and the slant are float, the steps
// of the stepped corners whole units).
struct epsf_frame_inputs {
    float L = 0, T = 0, R = 0, B = 0;  // the rectangle
    float W = 0, H = 0;                // its width and height (absolute)
    float t = 0;                       // line thickness
    float h = 0;                       // t / 2
    float pt = 0;                      // the node's size in points
    float zpt = 0;                     // the same in layout units
    float rx = 0, ry = 0;              // corner width and height
    float s = 0;                       // slant of the parallelograms, trapezoids and notched hexagons
    int32_t a = 0, b = 0;              // steps of the stepped corners
    float mx = 0, my = 0;              // the rectangle's centre
};

// The inputs for a frame of thickness t drawn in `rect`, the sizes taken of `sizeNode` (the frame node for the
// outline, the template for the fill). A size that is not positive gives the slant W/2 - t; corner sizes that
// are not finite count as 0 before the one-point minimum.
// The SVG outline raises the corner sizes to one layout unit only (`cornerFloorOneUnit`).
epsf_frame_inputs epsf_frame_inputs_of(ceqn* equation, const ceq* sizeNode, const myrect& rect, int32_t t,
                                       bool cornerFloorOneUnit = false);

// n points on the circle of radius r about (cx, cy), the first one step of 2 pi / n past `start`; nothing for
// n < 1. Returns the number of points written.
int32_t epsf_polygon_points(float cx, float cy, float r, double start, int32_t n, epsf_point* out);

// The most points a frame path has (style 15).
inline constexpr int32_t kEpsfMaxFramePoints = 28;

// The path points of frame styles 12 to 36, in points, in path order; 0 for any other style. `fill` takes the
// diamond's top and bottom at L + W/2 with W/2 truncated to whole units.
int32_t epsf_frame_points(uint32_t style, const epsf_frame_inputs& in, bool fill, epsf_point* out);
