// The SVG elements of the line-drawn stretchy shapes: bars, strokes, angle divisions, long divisions, radicals,
// angle brackets, corners, arrows and harpoons. The points come from epsf_geometry, as for the EPS text; this file
// only turns them into "rect" and "path" elements in the node's own colour. Path data carry three decimals in the
// C locale, every other number goes through NumberText.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <tuple>

#include "export/eps_pdf/epsf_geometry.h"
#include "export/svg/svg_writer.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"

namespace {

// "%.3f" of a value made finite, whatever the process locale.
void AppendFixed3(std::string& out, double value) {
    // A finite float in fixed form needs at most a sign, 39 digits, a point and three decimals, 44
    // characters in all, so the buffer has room to spare. The value is narrowed to float before it
    // is printed, so digits beyond float precision do not reach the file.
    char buffer[64];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer,
                                                 static_cast<double>(epsf_finite(static_cast<float>(value))),
                                                 std::chars_format::fixed, 3);
    // If the conversion fails, the appended range is empty and the text simply lacks this number.
    out.append(buffer, r.ec == std::errc() ? r.ptr : buffer);
}

// "M x y L x y L ..." of the points.
std::string PathData(const epsf_point* p, int32_t n) {
    // The result is an open path: it has no closing "z", and a caller that wants one must add it.
    // Two points (1, 2) and (3, 4) give "M 1.000 2.000 L 3.000 4.000"; n of 0 gives an empty
    // string.
    std::string d;
    for (int32_t i = 0; i < n; ++i) {
        d += i == 0 ? "M " : " L ";
        AppendFixed3(d, p[i].x);
        d += ' ';
        AppendFixed3(d, p[i].y);
    }
    return d;
}

// The node's parameter as a line thickness in points.
float ThicknessOf(const ceq* node) { return static_cast<float>(static_cast<int32_t>(node->param)) * kSvgPointsPerUnitF; }

}  // namespace

// The counter belongs to the writer, so ids stay distinct over everything one writer draws: with
// the counter at 4 this returns "clip4" and leaves 5. Radicals refer to their clip regions by
// these ids, and a repeated id would make one radical take another's region.
std::string csvg_writer::NewClipId() { return "clip" + std::to_string(clipPathCount++); }

// ---- Bars, strokes, angle divisions and long divisions ----

namespace {

// An open stroked path of the points: "d", "stroke-width", "stroke", "fill" none.
void WriteStrokedPath(csvg_writer& w, const csvg_document& doc, const csvg_element& parent, const epsf_point* p,
                      int32_t n, const std::string& strokeWidth, uint32_t colorId) {
    // The path is attached to its parent first and filled in afterwards, which works because the
    // element object is a handle to the node in the document. Paint order follows the order of
    // attachment, so a later stroke covers an earlier one.
    const csvg_element path = doc.CreateElement("path");
    parent.AppendChild(path);
    path.SetAttribute("d", PathData(p, n));
    path.SetAttribute("stroke-width", strokeWidth);
    path.SetAttribute("stroke", w.ColorText(colorId));
    path.SetAttribute("fill", "none");
}

// Draws every bar of a run as a filled rectangle. epsf_bar_rects decides from the subtype how many
// bars there are and where they lie; its corners are already in points and go to WriteRect
// unscaled.
void WriteBars(csvg_writer& w, const csvg_document& doc, const csvg_element& parent, ceqn* equation,
               const epsf_t* item) {
    // The equation's zoom applied to 1.0 sets the measure handed to the geometry; 32 takes its
    // place when there is no equation.
    const float g = equation != nullptr ? equation->ApplyZoom(1.0f) : 32.0f;
    // The run ends at the first item without a node as well as at the end of the list, so items
    // behind such an entry are not drawn. The other drawers walk their runs by the same rule.
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        // Subtype 59 has a slot in the drawer table that leads to this function, yet it puts
        // nothing on the page.
        if (i->node->subtype == 59) {
            continue;
        }
        // Room for three bars of two opposite corners each: bar r lies in p[2r] and p[2r + 1], so
        // the third bar reads p[4] and p[5]. A geometry that returned more than three would need a
        // larger array.
        epsf_point p[6];
        const int32_t n = epsf_bar_rects(i->node->subtype, i->rect, static_cast<int32_t>(i->node->param), g, p);
        for (int32_t r = 0; r < n; ++r) {
            const epsf_point a = p[2 * r];
            const epsf_point b = p[2 * r + 1];
            w.WriteRect(doc, parent, a.x, a.y, b.x - a.x, b.y - a.y, i->node->color);
        }
    }
}

// The subtype comes from the caller and not from the node, because a cross is one node drawn with
// the strokes of two subtypes.
void WriteStrokes(csvg_writer& w, const csvg_document& doc, const csvg_element& parent, const epsf_t* item,
                  uint32_t subtype) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        epsf_point p[2];
        // Any result other than 2 means there is no stroke for this rectangle, and the item is
        // passed over.
        if (epsf_stroke_points(subtype, i->rect, p) == 2) {
            WriteStrokedPath(w, doc, parent, p, 2, csvg_writer::NumberText(ThicknessOf(i->node)), i->node->color);
        }
    }
}

// Draws a long division as a rectangle for the bar and a font glyph for the hook. The hook's width
// goes into the shape calculation, which gives back both the bar's corners and the rectangle the
// glyph is stretched to fill.
void WriteDivisions(csvg_writer& w, const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                    const epsf_t* item) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const epsf_division_hook hook = epsf_division_hook_of(equation, i->node);
        epsf_point bar[2];
        myrect g;
        // The two results are in different units: bar is in points, ready for WriteRect, while g
        // stays in layout units because WriteFittedGlyph converts its target itself. When the
        // shape cannot be formed, neither part is drawn.
        if (!epsf_division_shape(i->node->subtype, i->rect, i->node->param, hook.width, bar, g)) {
            continue;
        }
        w.WriteRect(doc, parent, bar[0].x, bar[0].y, bar[1].x - bar[0].x, bar[1].y - bar[0].y, i->node->color);
        // The size as a whole 16-bit number of points, as the EPS font selection takes it.
        const float p = std::isfinite(hook.pointSize) ? std::clamp(hook.pointSize, -32768.0f, 32767.0f) : 0.0f;
        // The clamp has to come before this cast, since converting a float outside the 16-bit
        // range is undefined. The cast drops the fraction, so 11.9 becomes 11, and a size that is
        // not finite has already become 0.
        const auto size = static_cast<float>(static_cast<int16_t>(p));
        w.WriteFittedGlyph(doc, parent, g, std::string(hook.family.c_str()), 0, size, static_cast<uint8_t>(hook.code),
                           i->node->color);
    }
}

}  // namespace

// The bar drawers below share one body: the number and direction of the bars follow from the
// node's subtype, not from which method is called. The separate methods give the drawer table its
// entries.
void csvg_writer::DrawVerticalLine(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    WriteBars(*this, doc, parent, equation, item);
}
void csvg_writer::DrawVerticalDoubleLine(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    WriteBars(*this, doc, parent, equation, item);
}
void csvg_writer::DrawHorizontalDoubleLine(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    WriteBars(*this, doc, parent, equation, item);
}
void csvg_writer::DrawVerticalTripleLine(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    WriteBars(*this, doc, parent, equation, item);
}
void csvg_writer::DrawHorizontalTripleLine(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    WriteBars(*this, doc, parent, equation, item);
}
void csvg_writer::DrawSlash(const Doc& doc, const Elem& parent, ceqn*, const epsf_t* item) {
    WriteStrokes(*this, doc, parent, item, 21);
}
void csvg_writer::DrawBackslash(const Doc& doc, const Elem& parent, ceqn*, const epsf_t* item) {
    WriteStrokes(*this, doc, parent, item, 36);
}
// The run is walked twice, so with items A and B the order on the page is A21, B21, A36, B36.
// Where strokes of different colours meet, those of subtype 36 lie on top.
void csvg_writer::DrawCross(const Doc& doc, const Elem& parent, ceqn*, const epsf_t* item) {
    WriteStrokes(*this, doc, parent, item, 21);
    WriteStrokes(*this, doc, parent, item, 36);
}
// Draws each item as one open stroked line through three points, with its thickness taken from the
// item's own node.
void csvg_writer::DrawAngleDivision(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    if (item == nullptr || item->node == nullptr) {
        return;
    }
    // The offset is worked out once, from the first node, and used for the whole run; that is why
    // the first item and its node are tested before the loop.
    const int32_t d = epsf_angle_division_offset(equation, item->node);
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        epsf_point p[3];
        epsf_angle_division_points(i->rect, d, p);
        WriteStrokedPath(*this, doc, parent, p, 3, NumberText(ThicknessOf(i->node)), i->node->color);
    }
}
// Left and right divisions run the same code, as epsf_division_shape tells them apart by subtype.
void csvg_writer::DrawDivision(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    WriteDivisions(*this, doc, parent, equation, item);
}
void csvg_writer::DrawRdivision(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    WriteDivisions(*this, doc, parent, equation, item);
}

// ---- Radicals ----

namespace {

// The SVG radical in its local frame, every length taken in points (the local unit times pfull), so that a pfull
// of 0 divides nothing. The reversed radical is the mirror image about the item's right edge.
void WriteRadicals(csvg_writer& w, const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                   const epsf_t* item, bool reversed) {
    // Each radical is built from two stroked lines, the tail and the slope with its top bar, drawn
    // at double width and cut down by two clip regions. Rates are fractions of the full size, so
    // r1, r2 and r3 are horizontal distances in points, while h4 and h5 are fractions of the box
    // height.
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const epsf_radical_operands o = epsf_radical_operands_of(equation, i->node, i->rect);
        const double F = o.full;
        const double t = o.lineThick;     // plinethick
        const double t3 = o.tailEndThick; // ptailendthick
        const double W = o.boxWidth;
        const double H = o.boxHeight;
        const double r1 = o.rate1 * F, r2 = o.rate2 * F, r3 = o.rate3 * F;
        const double h4 = H * o.rate4;
        const double h5 = H * o.rate5;
        // The height the tail's first segment would gain if it ran on to r3: it climbs h5 over r1,
        // so over r3 it climbs h5 * r3 / r1, and the full size cancels out. With h5 = 6, rate1 =
        // 0.1 and rate3 = 0.3 this gives 18. A rate1 of 0 would divide by zero and gives 0
        // instead.
        const double V = o.rate1 != 0.0f ? h5 * o.rate3 / o.rate1 : 0.0;
        // The plain radical measures from the left side of its box, the reversed one from the
        // item's right edge, which must be converted because the rectangle is in layout units.
        const double originX = reversed ? static_cast<double>(i->rect.right) * kSvgPointsPerUnitF : o.boxLeft;
        const double sign = reversed ? -1.0 : 1.0;
        // Maps local coordinates to the page: u runs away from the origin, v runs up from the
        // bottom of the box, and SVG's y grows downwards, so v is subtracted. With boxBottom 40, v
        // = 10 lands at y = 30; reversed with the right edge at 100, u = 5 lands at x = 95.
        auto at = [&](double u, double v) {
            return epsf_point{static_cast<float>(originX + sign * u), static_cast<float>(o.boxBottom - v)};
        };
        // Two clip regions, as the EPS text sets them one after the other: the strokes keep what lies in both.
        // The first is bounded by the strokes' centre lines, so each stroke shows the half of its width that lies
        // inside; the second keeps the foot of the tail square.
        const std::string outerId = w.NewClipId();
        // Both ids are new for each radical, since the url(#...) references below are resolved
        // over the whole document.
        const std::string innerId = w.NewClipId();
        const csvg_element defs = doc.CreateElement("defs");
        parent.AppendChild(defs);
        // The first five points are the centre lines of the tail and the slope, so they must match
        // the arrays tail and slope below. The last four lead back over the top of the sign. No
        // "z" is needed, because a clip region closes its outline by itself.
        const epsf_point inner[9] = {at(t3, h4),          at(t3 + r1, h4 + h5), at(t3 + r3, 0),
                                     at(t3 + r2, H - t),  at(W, H - t),         at(W, H),
                                     at(r3, H),           at(r3, h4 + V),       at(0, h4)};
        const epsf_point outer[6] = {at(t3, 0), at(t3, h4), at(0, h4 + t3), at(0, H), at(W, H), at(W, 0)};
        // Type deduction turns the arrays into pointers, which gives both tuples one type although
        // the arrays differ in length; the count therefore travels with them. The order of the two
        // in defs does not matter, as they are found by id.
        for (const auto& [clipId, points, n] : {std::tuple{innerId, inner, 9}, std::tuple{outerId, outer, 6}}) {
            const csvg_element clip = doc.CreateElement("clipPath");
            clip.SetAttribute("id", clipId);
            defs.AppendChild(clip);
            const csvg_element path = doc.CreateElement("path");
            clip.AppendChild(path);
            path.SetAttribute("d", PathData(points, n));
        }
        const csvg_element group = doc.CreateElement("g");
        parent.AppendChild(group);
        // An element takes a single clip-path, so the outer region sits on the group and the inner
        // one on the paths inside it; nesting them keeps the part common to both.
        group.SetAttribute("clip-path", "url(#" + outerId + ")");
        const std::string color = w.ColorText(i->node->color);
        // Both lines of the radical have three points, which is the count fixed in the lambda. The
        // width passed in is twice the visible one, since the inner region cuts off half.
        auto stroke = [&](const epsf_point* p, double width) {
            const csvg_element path = doc.CreateElement("path");
            group.AppendChild(path);
            path.SetAttribute("clip-path", "url(#" + innerId + ")");
            path.SetAttribute("d", PathData(p, 3));
            path.SetAttribute("stroke-width", csvg_writer::NumberText(static_cast<float>(width)));
            path.SetAttribute("stroke", color);
            path.SetAttribute("fill", "none");
        };
        const epsf_point tail[3] = {at(t3, h4), at(t3 + r1, h4 + h5), at(t3 + r3, 0)};
        stroke(tail, 2.0 * o.tailThick);
        // The slope starts at the tail's last point, so the two lines meet at the foot. With H =
        // 20 and t = 1 the top bar's centre line is at 19 and its stroke covers 18 to 20; the clip
        // keeps 19 to 20, a bar of thickness t flush with the top.
        const epsf_point slope[3] = {at(t3 + r3, 0), at(t3 + r2, H - t), at(W, H - t)};
        stroke(slope, 2.0 * t);
    }
}

}  // namespace

void csvg_writer::DrawSqrt(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    WriteRadicals(*this, doc, parent, equation, item, false);
}
// The mirroring flips the points themselves and uses no transform, so the stroke widths are the
// same as for the plain radical.
void csvg_writer::DrawRsqrt(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    WriteRadicals(*this, doc, parent, equation, item, true);
}

// ---- Angle brackets and corners ----

namespace {

// Handles angle brackets and corners alike: the geometry returns up to two lines of three points,
// stored one after the other, so line l starts at p + 3 * l and the second one at p[3].
void WriteAngles(csvg_writer& w, const csvg_document& doc, const csvg_element& parent, const epsf_t* item) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        epsf_point p[6];
        const int32_t lines = epsf_angle_polylines(i->node->subtype, i->rect, p);
        const std::string width = csvg_writer::NumberText(ThicknessOf(i->node));
        for (int32_t l = 0; l < lines; ++l) {
            WriteStrokedPath(w, doc, parent, p + 3 * l, 3, width, i->node->color);
        }
    }
}

}  // namespace

// The bracket and corner drawers below all lead to WriteAngles, which picks the shape by the
// node's subtype.
void csvg_writer::DrawLangle(const Doc& doc, const Elem& parent, ceqn*, const epsf_t* item) {
    WriteAngles(*this, doc, parent, item);
}
void csvg_writer::DrawRangle(const Doc& doc, const Elem& parent, ceqn*, const epsf_t* item) {
    WriteAngles(*this, doc, parent, item);
}
void csvg_writer::DrawUlcorner(const Doc& doc, const Elem& parent, ceqn*, const epsf_t* item) {
    WriteAngles(*this, doc, parent, item);
}
void csvg_writer::DrawUrcorner(const Doc& doc, const Elem& parent, ceqn*, const epsf_t* item) {
    WriteAngles(*this, doc, parent, item);
}
void csvg_writer::DrawLlcorner(const Doc& doc, const Elem& parent, ceqn*, const epsf_t* item) {
    WriteAngles(*this, doc, parent, item);
}
void csvg_writer::DrawLrcorner(const Doc& doc, const Elem& parent, ceqn*, const epsf_t* item) {
    WriteAngles(*this, doc, parent, item);
}
void csvg_writer::DrawUllcorner(const Doc& doc, const Elem& parent, ceqn*, const epsf_t* item) {
    WriteAngles(*this, doc, parent, item);
}
void csvg_writer::DrawUlrcorner(const Doc& doc, const Elem& parent, ceqn*, const epsf_t* item) {
    WriteAngles(*this, doc, parent, item);
}

// ---- Arrows and harpoons ----

void csvg_writer::DrawArrows(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    // The arrow geometry takes the equation by reference, so without one there is nothing to call
    // it with.
    if (equation == nullptr) {
        return;
    }
    // One figures object serves the whole run; epsf_arrow_figures sets its points, ends and count
    // anew for each item.
    epsf_figures f;
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const uint32_t subtype = i->node->subtype;
        epsf_arrow_figures(*equation, subtype, i->rect, f);
        const std::string color = ColorText(i->node->color);
        int32_t start = 0;
        // The figures share one point array, and end[k] is the index just past figure k. Ends of 7
        // and 14 give points 0 to 6 to the first figure and 7 to 13 to the second, with start
        // carried from one to the next.
        for (int32_t k = 0; k < f.count; ++k) {
            // The left arrow (and the up arrow, the left arrow turned), alone or as the lower figure of a stacked
            // pair of arrows, keeps the EPS extent;
            // every other figure is outlined a tenth of a point wide.
            const bool leftArrow = subtype == 29 || subtype == 26 || (subtype >= 45 && subtype <= 47 && k == 1);
            const csvg_element path = doc.CreateElement("path");
            parent.AppendChild(path);
            path.SetAttribute("d", PathData(f.points.data() + start, f.end[k] - start));
            // A stroke is centred on the outline, so 0.1 adds 0.05 of a point on each side of the
            // filled shape, while a width of 0 paints no stroke at all.
            path.SetAttribute("stroke-width", leftArrow ? "0" : "0.1");
            path.SetAttribute("stroke", color);
            path.SetAttribute("fill", color);
            start = f.end[k];
        }
    }
}

// ---- Box frames and backgrounds ----

namespace {

// A frame's style; false when the node carries none.
std::string Num(float layout) { return csvg_writer::NumberText(layout * kSvgPointsPerUnitF); }

// The values are in layout units and are converted on the way out, unlike those of WriteRect,
// which expects points.
void SetNumbers(const csvg_element& e, std::initializer_list<std::pair<const char*, float>> attrs) {
    for (const auto& a : attrs) {
        e.SetAttribute(a.first, Num(a.second));
    }
}

// Appends "%.3f" of each value (layout units) in turn at the places marked '#' in `format`.
std::string FormatPath(const char* format, std::initializer_list<float> values) {
    // Values are taken in order, one for each '#'. A '#' left over once the values run out is
    // copied as it stands, and surplus values are ignored, so format and list must be kept in
    // step. A sign written before '#' stays in the text, which means the value behind it must not
    // be negative.
    std::string d;
    auto v = values.begin();
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p == '#' && v != values.end()) {
            AppendFixed3(d, *v++ * kSvgPointsPerUnitF);
        } else {
            d += *p;
        }
    }
    return d;
}

// The path data of the concave-cornered rectangle (style 11). A thickness above twice the corner size would make
// the arc radii and relative moves negative under the format's own minus signs: they are held at 0 there, the
// corners then square.
std::string ConcavePath(const epsf_frame_inputs& in) {
    // With rx = 8 and h = 3 the radius is 5. With rx = 2 and h = 3 the difference is -1, which
    // behind a minus sign in the format would read "--1.000", so 0 is used.
    const float ax = std::max(0.0f, in.rx - in.h);
    const float ay = std::max(0.0f, in.ry - in.h);
    // The straight part between two corners: a height of 30 with ry = 10 leaves 10, and a height
    // of 15 leaves nothing rather than a negative length.
    const float side = std::max(0.0f, in.H - 2 * in.ry);
    const float L = in.L, T = in.T, R = in.R, B = in.B, h = in.h, rx = in.rx;
    // The outline runs clockwise: top edge, right side, bottom edge, left side. The arcs have
    // sweep flag 0 and so turn counterclockwise, which is what bends the corners inwards. The
    // format has 26 places and the list 26 values, so a change to one needs the same change in the
    // other.
    return FormatPath("M # # L # #  a # # 0 0 0 # #  l # #  a # # 0 0 0 -# #  L # #   a # # 0 0 0 -# -#  "
                      "l # -#   a # # 0 0 0 # -#  z",
                      {L + rx + h, T + h, R - rx + h, T + h, ax, ay, ax, ay, 0, side, ax, ay, ax, ay, L + rx + h,
                       B - h, ax, ay, ax, ay, 0, side, ax, ay, ax, ay});
}

// The path data of styles 12 to 36 from the shared points (a fill's own for `fill`); empty for other styles.
std::string PolygonPath(uint32_t style, const epsf_frame_inputs& in, bool fill = false) {
    epsf_point p[kEpsfMaxFramePoints];
    // The flag chooses between the outline of the frame and that of its fill. No points, or a
    // style outside 12 to 36, yields an empty string, and a path with empty data draws nothing.
    const int32_t n = epsf_frame_points(style, in, fill, p);
    if (n <= 0 || style < 12 || style > 36) {
        return std::string();
    }
    std::string d;
    // Styles 14 and 15 are written in four groups of points, the others in one.
    const int32_t groups = style == 14 || style == 15 ? 4 : 1;
    // The groups are of equal length, so styles 14 and 15 rely on a point count of at least four.
    // With 16 points per is 4, and the wider spacing falls before points 4, 8 and 12 and after
    // each group.
    const int32_t per = n / groups;
    for (int32_t i = 0; i < n; ++i) {
        if (i == 0) {
            d += "M ";
        } else if (groups > 1 && i % per == 0) {
            d += "  L ";
        } else {
            d += " L ";
        }
        AppendFixed3(d, p[i].x);
        d += ' ';
        AppendFixed3(d, p[i].y);
        if (groups > 1 && (i + 1) % per == 0) {
            d += "  ";
        }
    }
    // The blanks before "z" differ between styles but mean nothing in path data; the outline is
    // closed in every case.
    d += style == 13 ? "  z" : (style == 12 ? " z" : "z");
    return d;
}

}  // namespace

// Draws a frame around each item of the run. Styles 0 to 6 are made of filled bars, one per side;
// 7 to 36 become a single stroked element; anything higher gets a marker.
void csvg_writer::DrawBoxFrame(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* node = i->node;
        uint32_t style = 0;
        // A thickness of 0 means no frame, and so does a node for which no style can be read.
        if (node->param == 0 || !epsf_frame_style_of(node, &style)) {
            continue;
        }
        // The thickness is read in two ways: the bars use the whole parameter, the geometry gets
        // its low 16 bits as a signed number. For 0x00010004 that is 65540 and 4; the two agree
        // for ordinary small values.
        const auto full = static_cast<float>(static_cast<int32_t>(node->param));
        const int32_t t = static_cast<int16_t>(node->param & 0xFFFFu);
        const epsf_frame_inputs in = epsf_frame_inputs_of(equation, node, i->rect, t, style >= 10 && style <= 15);
        const float L = in.L, T = in.T, R = in.R, B = in.B, W = in.W, H = in.H, h = in.h;
        const std::string color = ColorText(node->color);
        bool drawn = false;
        // Takes layout units and converts them to points for WriteRect. Setting drawn keeps the
        // marker at the end of the loop from being added to a frame made of bars.
        auto bar = [&](float x, float y, float w, float hh) {
            WriteRect(doc, parent, x * kSvgPointsPerUnitF, y * kSvgPointsPerUnitF, w * kSvgPointsPerUnitF, hh * kSvgPointsPerUnitF, node->color);
            drawn = true;
        };
        // These four tests build the styles from sides: 0 has all four, 1 left and top, 2 top and
        // right, 3 left and bottom, 4 right and bottom, 5 top and bottom, 6 left and right. The
        // right and bottom bars start one thickness inside their edge, so the frame stays within
        // the item.
        if (style == 0 || style == 1 || style == 3 || style == 6) {
            bar(L, T, full, H);
        }
        if (style == 0 || style == 1 || style == 2 || style == 5) {
            bar(L, T, W, full);
        }
        if (style == 0 || style == 2 || style == 4 || style == 6) {
            bar(R - full, T, full, H);
        }
        if (style == 0 || style == 3 || style == 4 || style == 5) {
            bar(L, B - full, W, full);
        }
        // The element stays null for frames made of bars and for styles above 36, and the code
        // after the chain depends on that.
        csvg_element e;
        if (style == 7) {
            e = doc.CreateElement("circle");
            parent.AppendChild(e);
            // The stroke is centred on the circle, so the radius is shortened by half of its
            // width. With W = 100 and a stroke of 4 the radius is 48 and the ink ends at 50.
            SetNumbers(e, {{"cx", in.mx}, {"cy", in.my}, {"r", W / 2 - in.t / 2}});
        } else if (style == 8 || (style == 9 && W <= H)) {
            e = doc.CreateElement("ellipse");
            parent.AppendChild(e);
            SetNumbers(e, {{"cx", L + W / 2}, {"cy", T + H / 2}, {"rx", W / 2 - in.t / 2}, {"ry", H / 2 - in.t / 2}});
        } else if (style == 9 || style == 10) {
            // Style 9 arrives here only when it is wider than high, and its corners are rounded by
            // nearly half the height: H = 40 with a stroke of 4 gives 19. Style 10 brings its own
            // radii.
            const float rx = style == 9 ? H / 2 - in.t / 4 : in.rx;
            const float ry = style == 9 ? H / 2 - in.t / 4 : in.ry;
            e = doc.CreateElement("rect");
            parent.AppendChild(e);
            SetNumbers(e, {{"x", L}, {"y", T}, {"width", W - h}, {"height", H - h}, {"rx", rx}, {"ry", ry}});
        } else if (style >= 11 && style <= 36) {
            // Styles 16 to 36 (triangles, diamond, parallelograms, trapezoids, hexagons, polygons, star) take the
            // outline the EPS and the screen draw.
            e = doc.CreateElement("path");
            parent.AppendChild(e);
            e.SetAttribute("d", style == 11 ? ConcavePath(in) : PolygonPath(style, in));
        }
        if (!e.IsNull()) {
            e.SetAttribute("stroke-width", Num(in.t));
            e.SetAttribute("stroke", color);
            e.SetAttribute("fill", "none");
        } else if (!drawn) {
            // A style above 36 is shown as a red box with a diagonal from bottom left to top
            // right. The red is fixed and does not follow the node's colour.
            const csvg_element p = doc.CreateElement("path");
            parent.AppendChild(p);
            p.SetAttribute("d", FormatPath("M # # L # # L # # L # # L # #  M # # L # # ",
                                           {L + h, T + h, L + h, B - h, R - h, B - h, R - h, T + h, L + h, T + h,
                                            L + h, B - h, R - h, T + h}));
            p.SetAttribute("stroke-width", Num(h));
            p.SetAttribute("stroke", "#FF0000");
            p.SetAttribute("fill", "none");
        }
    }
}

// Fills the area behind one framed box. The shape follows the frame's style, so a change to the
// outlines in DrawBoxFrame usually needs its counterpart here.
void csvg_writer::DrawBoxBackground(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    uint32_t style = 0;
    epsf_frame_inputs in;
    const ceq* frame = epsf_box_background_of(equation, item, 36, &style, &in);
    if (frame == nullptr) {
        return;
    }
    const float L = in.L, T = in.T, W = in.W, H = in.H, h = in.h;
    csvg_element e;
    // Styles 0 to 6 fill the whole rectangle, even where the frame draws only some of its sides.
    if (style <= 6) {
        e = doc.CreateElement("rect");
        parent.AppendChild(e);
        SetNumbers(e, {{"x", L}, {"y", T}, {"width", W}, {"height", H}});
    } else if (style == 7) {
        e = doc.CreateElement("circle");
        parent.AppendChild(e);
        // The fill reaches under the ring of the frame: for a square of 100 and a stroke of 4 its
        // radius is 49, while the ring covers 46 to 50, so no gap shows between them.
        SetNumbers(e, {{"cx", L + W / 2}, {"cy", T + H / 2}, {"r", H / 2 - in.t / 4}});
    } else if (style == 8 || (style == 9 && W <= H)) {
        e = doc.CreateElement("ellipse");
        parent.AppendChild(e);
        SetNumbers(e, {{"cx", L + W / 2}, {"cy", T + H / 2}, {"rx", W / 2 - in.t / 2}, {"ry", H / 2 - in.t / 2}});
    } else if (style == 9 || style == 10) {
        const float rx = style == 9 ? H / 2 - in.t / 4 : in.rx;
        const float ry = style == 9 ? H / 2 - in.t / 4 : in.ry;
        e = doc.CreateElement("rect");
        parent.AppendChild(e);
        SetNumbers(e, {{"x", L}, {"y", T}, {"width", W - h}, {"height", H - h}, {"rx", rx}, {"ry", ry}});
    } else {
        e = doc.CreateElement("path");
        parent.AppendChild(e);
        // From style 16 on the fill has points of its own; styles 12 to 15 are filled along the
        // same points the frame uses.
        e.SetAttribute("d", style == 11 ? ConcavePath(in) : PolygonPath(style, in, style > 15));
    }
    // The fill takes the frame node's background and not its colour. No stroke is set, and SVG
    // paints none by default.
    e.SetAttribute("fill", ColorText(frame->background));
}

// ---- Table ----

namespace {

// Turns a member function into a plain function that fits a table entry. The method is a template
// argument, so each entry is fixed at compile time and carries no state.
template <void (csvg_writer::*Draw)(const csvg_document&, const csvg_element&, ceqn*, const epsf_t*)>
void Slot(csvg_writer& w, const csvg_document& doc, const csvg_element& parent, ceqn* equation,
          const epsf_t* item) {
    (w.*Draw)(doc, parent, equation, item);
}

}  // namespace

// The index is the node's subtype, as WriteElement looks it up, so moving an entry changes which
// shape a node is drawn as. Slots not named here keep whatever they held before.
void csvg_install_line_drawers(csvg_drawer_table& table) {
    table.stretchy[0] = Slot<&csvg_writer::DrawSqrt>;
    table.stretchy[62] = Slot<&csvg_writer::DrawRsqrt>;
    table.stretchy[9] = Slot<&csvg_writer::DrawLangle>;
    table.stretchy[10] = Slot<&csvg_writer::DrawRangle>;
    table.stretchy[63] = Slot<&csvg_writer::DrawUlcorner>;
    table.stretchy[64] = Slot<&csvg_writer::DrawUrcorner>;
    table.stretchy[65] = Slot<&csvg_writer::DrawLlcorner>;
    table.stretchy[66] = Slot<&csvg_writer::DrawLrcorner>;
    table.stretchy[67] = Slot<&csvg_writer::DrawUllcorner>;
    table.stretchy[68] = Slot<&csvg_writer::DrawUlrcorner>;
    table.stretchy[21] = Slot<&csvg_writer::DrawSlash>;
    table.stretchy[36] = Slot<&csvg_writer::DrawBackslash>;
    table.stretchy[37] = Slot<&csvg_writer::DrawCross>;
    table.stretchy[22] = Slot<&csvg_writer::DrawVerticalLine>;
    table.stretchy[23] = Slot<&csvg_writer::DrawVerticalLine>;
    table.stretchy[59] = Slot<&csvg_writer::DrawVerticalLine>;
    table.stretchy[24] = Slot<&csvg_writer::DrawVerticalDoubleLine>;
    table.stretchy[25] = Slot<&csvg_writer::DrawHorizontalDoubleLine>;
    table.stretchy[57] = Slot<&csvg_writer::DrawVerticalTripleLine>;
    table.stretchy[58] = Slot<&csvg_writer::DrawHorizontalTripleLine>;
    table.stretchy[55] = Slot<&csvg_writer::DrawAngleDivision>;
    table.stretchy[56] = Slot<&csvg_writer::DrawAngleDivision>;
    table.stretchy[32] = Slot<&csvg_writer::DrawDivision>;
    table.stretchy[35] = Slot<&csvg_writer::DrawRdivision>;
    table.stretchy[38] = Slot<&csvg_writer::DrawBoxFrame>;
    table.boxBackground = Slot<&csvg_writer::DrawBoxBackground>;
    // The arrow and harpoon subtypes share one drawer, which reads the subtype again to choose its
    // figures.
    for (uint32_t slot : {26u, 27u, 28u, 29u, 30u, 31u, 45u, 46u, 47u, 48u, 49u, 50u, 51u, 52u, 53u, 54u}) {
        table.stretchy[slot] = Slot<&csvg_writer::DrawArrows>;
    }
}
