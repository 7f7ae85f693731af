// The geometry of the line-drawn stretchy shapes of the vector exports: the inputs of a box frame, the points of
// its outline and fill, and the regular polygons. Everything is computed once here; the EPS drawers and the SVG
// drawers only format the points. Points come out in points (layout units at the export zoom times 0.03125),
// held as 32-bit floats, and every value is finite.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/myrect.h"
#include "foundation/mystring.h"
#include "stretchy/frame_shapes.h"

class ceq;
class ceqn;
struct epsf_t;

// The frame style of a box-style node; false when the node carries no box style.
bool epsf_frame_style_of(const ceq* frame, uint32_t* style);

// The frame of a framed-box item whose background is drawn, with its style and the fill's inputs (sizes of the
// template, the frame rectangle made absolute by the item's). Null when the item has no frame, the frame no
// background or no style, or the style is above `maxStyle`.
const ceq* epsf_box_background_of(ceqn* equation, const epsf_t* item, uint32_t maxStyle, uint32_t* style,
                            epsf_frame_inputs* in);

// ---- Bars, strokes and angle divisions ----

// The filled rectangles of a bar subtype (22, 23: the item; 24, 25: double; 57, 58: triple, the middle one g
// after the first), each as two corners in out[2i], out[2i + 1]; at most 3 rectangles. Returns their number.
int32_t epsf_bar_rects(uint32_t subtype, const myrect& r, int32_t t, float g, epsf_point* out);
// The segment of a slash (21, top right to bottom left) or backslash (36, top left to bottom right); 0 otherwise.
int32_t epsf_stroke_points(uint32_t subtype, const myrect& r, epsf_point* out);
// The angle division's offset from the left edge: the "Angle division width" of the node's size, rounded.
int32_t epsf_angle_division_offset(ceqn* equation, const ceq* node);
// The three points of an angle division's polyline: (L + d, T), (L, B), (R, B).
void epsf_angle_division_points(const myrect& r, int32_t d, epsf_point* out);

// ---- Radicals ----

// The width of the radical sign of a square root or root with index (subtypes 11 and 12) over its radicand, in
// layout units; 0 for any other parent.
float epsf_radical_metrics(ceqn* equation, const ceq* parent);

// The thirteen operands of a radical sign, in points and in the order they are written.
struct epsf_radical_operands {
    float boxWidth = 0, boxHeight = 0, full = 0, boxLeft = 0, boxBottom = 0, lineThick = 0, tailThick = 0;
    float rate1 = 0, rate2 = 0, rate3 = 0, rate4 = 0, rate5 = 0, tailEndThick = 0;
};
epsf_radical_operands epsf_radical_operands_of(ceqn* equation, const ceq* node, const myrect& r);

// ---- Angle brackets and corners ----

// The polylines of an angle bracket (9, 10) or corner shape (63-68), three points each in out[3i..3i+2]: one
// polyline, two for the side brackets (upper corner first), 0 for other subtypes. A corner's vertical arm is as
// long as the item is wide.
int32_t epsf_angle_polylines(uint32_t subtype, const myrect& r, epsf_point* out);

// ---- Long divisions ----

// The hook of a long division: the face and code of the right-parenthesis design the stretchy fences use, the
// node's symbol point size and the hook's natural width in layout units at the export zoom.
struct epsf_division_hook {
    mystring family;
    uint16_t code = 0;       // the low byte of the design's code
    float pointSize = 0.0f;  // the node's symbol point size (the hook keeps the default size when it is not above 0)
    int32_t width = 0;
};
epsf_division_hook epsf_division_hook_of(ceqn* equation, const ceq* node);

// The bar of a long division (32 along the top, 35 along the bottom, thickness t) as two corners in points, and
// the rectangle in layout units that the hook of natural width gw is stretched over: for 32 from 4 units above the
// bar's lower edge down to the item's bottom, for 35 from the top down to 4 units below the bar's upper edge.
// False for other subtypes.
bool epsf_division_shape(uint32_t subtype, const myrect& r, uint32_t t, int32_t gw, epsf_point* bar, myrect& hook);

// ---- Arrows and harpoons ----

// The filled figures of one item of an arrow or harpoon slot (26-31, 45-54): the single arrows and harpoons give
// one figure, the stacked pairs two (upper first). Each figure is a closed polygon in points, in path order; the
// arrows' polygons end on their first point again. The heads are traced from the equation's usable arrowheads,
// scaled by 32 / their scale whatever the node's size. A vertical arrow (26-28) is its horizontal twin (29-31) along
// the item's height, turned over the diagonal, its heads scaled to the item's width.
struct epsf_figures {
    std::vector<epsf_point> points;
    int32_t count = 0;         // figures
    int32_t end[2] = {0, 0};   // one past each figure's last point
};
void epsf_arrow_figures(const ceqn& equation, uint32_t subtype, const myrect& r, epsf_figures& out);
