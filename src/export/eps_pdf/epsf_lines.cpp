// The EPS text of box frames and their backgrounds.
#include "export/eps_pdf/epsf_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "export/eps_pdf/epsf_format.h"
#include "export/eps_pdf/epsf_prolog.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"

namespace {

// Factor from layout units to the numbers in the text, 1/32: a coordinate of 320 is written as
// 10.000.
constexpr float kK = 0.03125f;

// Outline formats indexed directly by style. Only 12 to 15 are filled; PathFormat answers the
// later styles from the separate constants below. The number of places must be one for the width
// plus two for each point, so style 12 with its 8 points has 17. Otherwise epsf_append_numbers
// writes nothing.
constexpr const char* kOutline[37] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // 12
    "newpath %.3f setlinewidth %.3f %.3f moveto %.3f %.3f lineto \r                        %.3f %.3f lineto %.3f "
    "%.3f lineto  %.3f %.3f lineto %.3f %.3f lineto \r                        %.3f %.3f lineto %.3f %.3f lineto  "
    "closepath stroke\r",
    // 13
    "newpath %.3f setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto \r                        %.3f "
    "%.3f lineto %.3f %.3f lineto %.3f %.3f lineto  %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto \r        "
    "                %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto  closepath stroke\r",
    // 14
    "newpath %.3f setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto  %.3f %.3f lineto %.3f %.3f "
    "lineto \r %.3f %.3f lineto %.3f %.3f lineto  %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto \r %.3f %.3f "
    "lineto %.3f %.3f lineto  %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto \r%.3f %.3f lineto %.3f %.3f "
    "lineto  %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto closepath stroke\r",
    // 15
    "newpath %.3f setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto \r                        %.3f "
    "%.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto \r %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f "
    "lineto \r                        %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto \r %.3f "
    "%.3f lineto %.3f %.3f lineto %.3f %.3f lineto \r                        %.3f %.3f lineto %.3f %.3f lineto "
    "%.3f %.3f lineto %.3f %.3f lineto \r%.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto \r  "
    "                      %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto closepath stroke\r",
};
// Three points and a width, seven places in all. The number in this name and the next three is the
// number of points, while 35 and 36 further down are styles.
constexpr const char* kOutline3 =
    "newpath %.3f setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto  closepath stroke\r";
constexpr const char* kOutline4 =
    "newpath %.3f setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto  closepath "
    "stroke\r";
constexpr const char* kOutline5 =
    "newpath %.3f setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f "
    "lineto  closepath stroke\r";
constexpr const char* kOutline6 =
    "newpath %.3f setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f "
    "lineto %.3f %.3f lineto  closepath stroke\r";
// Style 35 has nine points, so 19 places with the width.
constexpr const char* kOutline35 =
    "newpath %.3f setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f "
    "lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto  closepath stroke\r";
// Style 36 has eleven points, so 23 places with the width.
constexpr const char* kOutline36 =
    "newpath %.3f setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f "
    "lineto  %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto "
    " closepath stroke \r";

// The fill formats carry a literal width of 0, so they have one place fewer than their outline
// twins: 16 for style 12 instead of 17. AppendPath must therefore be told to leave the width out.
constexpr const char* kFill12 =
    "newpath 0 setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto "
    "%.3f %.3f lineto  %.3f %.3f lineto %.3f %.3f lineto closepath fill\r";
constexpr const char* kFill13 =
    "newpath  0 setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto "
    "%.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f "
    "%.3f lineto  closepath fill\r";
constexpr const char* kFill14 =
    "newpath 0 setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto "
    "\r %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto \r %.3f %.3f lineto "
    "%.3f %.3f lineto  %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto \r%.3f %.3f lineto %.3f %.3f lineto "
    "%.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto closepath fill\r";
constexpr const char* kFill15 =
    "newpath 0 setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto "
    "%.3f %.3f lineto %.3f %.3f lineto \r %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto "
    "%.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto \r %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto "
    "%.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto \r %.3f %.3f lineto %.3f %.3f lineto "
    "%.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto closepath fill\r";
constexpr const char* kFill3 =
    "newpath 0 setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto  closepath fill\r";
constexpr const char* kFill4 =
    "newpath 0 setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto  closepath fill\r";
constexpr const char* kFill5 =
    "newpath 0 setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto  "
    "closepath fill\r";
constexpr const char* kFill6 =
    "newpath 0 setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto "
    "%.3f %.3f lineto  closepath fill\r";
constexpr const char* kFill35 =
    "newpath 0 setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto "
    "%.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto  closepath fill\r";
constexpr const char* kFill36 =
    "newpath 0 setlinewidth %.3f %.3f moveto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto  "
    "%.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto %.3f %.3f lineto  "
    "closepath fill\r";

// The path format of a style from 12 to 36.
const char* PathFormat(uint32_t style, bool fill) {
    // Null is a valid answer here: epsf_append_numbers then adds nothing to the body.
    if (style < 12 || style > 36) {
        return nullptr;
    }
    if (style <= 15) {
        if (fill) {
            // The order matters, since the index is the style less 12: style 14 takes entry 2.
            const char* fills[4] = {kFill12, kFill13, kFill14, kFill15};
            return fills[style - 12];
        }
        return kOutline[style];
    }
    // From here the tests work as a cascade of upper limits. Style 27 fails this one and passes
    // the next, so it gets the four-point format; 30 to 34 get six points. A new range has to be
    // put in ascending order.
    if (style <= 23) {
        return fill ? kFill3 : kOutline3;
    }
    if (style <= 28) {
        return fill ? kFill4 : kOutline4;
    }
    if (style == 29) {
        return fill ? kFill5 : kOutline5;
    }
    if (style <= 34) {
        return fill ? kFill6 : kOutline6;
    }
    return style == 35 ? (fill ? kFill35 : kOutline35) : (fill ? kFill36 : kOutline36);
}

// A frame's style; false when the node carries none.
void AppendPath(mystring& body, const char* format, float lineWidth, bool withWidth, const epsf_point* points,
                int32_t count) {
    // Room for the width and an x and y for each point; count must not exceed kEpsfMaxFramePoints.
    float values[1 + 2 * kEpsfMaxFramePoints];
    int32_t n = 0;
    // Must match the format passed in. Three points make seven values with the width and six
    // without, and a mismatch drops the whole path.
    if (withWidth) {
        values[n++] = lineWidth;
    }
    for (int32_t i = 0; i < count; ++i) {
        values[n++] = points[i].x;
        values[n++] = points[i].y;
    }
    epsf_append_numbers(body, format, values, n);
}

// Writes one frame in the way its style needs: bars for styles 1 to 6, a PostScript operator or a
// prolog procedure for 0 and 7 to 11, and an explicit polygon path for 12 to 36.
void DrawOutline(ceqn* equation, mystring& body, const epsf_t* item, uint32_t style) {
    const ceq* node = item->node;
    // The bars use the whole param as their thickness, while the other shapes get its low 16 bits
    // as a signed number. A param of 0x00010020 gives full = 65568 and t = 32; for values up to
    // 32767 the two agree.
    const int32_t full = static_cast<int32_t>(node->param);
    const int32_t t = static_cast<int16_t>(node->param & 0xFFFFu);
    const myrect& r = item->rect;
    const float k = kK;
    // Takes two opposite corners. They are 64-bit so that adding the thickness to an edge cannot
    // overflow, and they become floats only when scaled. With left 320 and a param of 32, the left
    // bar runs from 10.000 to 11.000. The prolog text for the procedure is marked by
    // epsf_draw_box_frame, not here.
    auto bar = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        const float v[4] = {static_cast<float>(x1) * k, static_cast<float>(y1) * k, static_cast<float>(x2) * k,
                            static_cast<float>(y2) * k};
        epsf_append_numbers(body, "%.3f %.3f %.3f %.3f", v, 4);
        epsf_append(body, " BUZ0line\r");
    };
    // Each style from 1 to 6 is a pair of sides: 1 left and top, 2 top and right, 3 left and
    // bottom, 4 right and bottom, 5 top and bottom, 6 left and right. The four tests go side by
    // side rather than style by style, so two of them match for each style.
    if (style == 1 || style == 3 || style == 6) {
        bar(r.left, r.top, static_cast<int64_t>(r.left) + full, r.bottom);
    }
    if (style == 1 || style == 2 || style == 5) {
        bar(r.left, r.top, r.right, static_cast<int64_t>(r.top) + full);
    }
    if (style == 2 || style == 4 || style == 6) {
        bar(static_cast<int64_t>(r.right) - full, r.top, r.right, r.bottom);
    }
    if (style == 3 || style == 4 || style == 5) {
        bar(r.left, static_cast<int64_t>(r.bottom) - full, r.right, r.bottom);
    }
    const epsf_frame_inputs in = epsf_frame_inputs_of(equation, node, r, t);
    const float L = in.L, T = in.T, W = in.W, H = in.H, h = in.h;
    const float q = in.t / 4.0f;
    switch (style) {
    // rectstroke is a PostScript operator, so this case needs no prolog text. Its operands are a
    // corner followed by width and height, not two corners as for the bars.
    case 0: {
        const float v[5] = {in.t * k, (L + h) * k, (T + h) * k, (W - in.t) * k, (H - in.t) * k};
        epsf_append_numbers(body, "%.3f setlinewidth %.3f %.3f %.3f %.3f rectstroke\r", v, 5);
        return;
    }
    case 7: {
        // The centre and the radius are both taken from the width; H is not read.
        const float v[4] = {in.t * k, (L + W / 2) * k, (T + W / 2) * k, (W / 2 - q) * k};
        epsf_append_numbers(body, "%.3f %.3f %.3f %.3f", v, 4);
        epsf_append(body, " BUZ0circle\r");
        // Naming a BUZ0 procedure in the body and marking its prolog text belong together, because
        // the marks record which texts the body uses.
        epsf_mark_text(kPrologCircle);
        return;
    }
    case 8:
    case 9:
        // Style 8 is an oval whatever its proportions. Style 9 is one only while it is no wider
        // than high; a wider frame becomes a rounded rectangle.
        if (style == 8 || W <= H) {
            const float v[5] = {in.t * k, (L + W / 2) * k, (T + H / 2) * k, (W / 2 - q) * k, (H / 2 - q) * k};
            epsf_append_numbers(body, "%.3f %.3f %.3f %.3f %.3f 0 360", v, 5);
            epsf_append(body, " BUZ0oval\r");
            epsf_mark_text(kPrologOval);
            return;
        }
        {
            // Both corner radii are half the height less a quarter of the thickness, so the short
            // ends come out round. With H = 40 and in.t = 4 that is 20 - 1 = 19, before scaling.
            const float v[7] = {in.t * k, L * k, T * k, (W - h) * k, (H - h) * k, (H / 2 - q) * k, (H / 2 - q) * k};
            epsf_append_numbers(body, "%.3f %.3f %.3f %.3f %.3f %.3f %.3f ", v, 7);
            epsf_append(body, " BUZ0rrect\r");
            epsf_mark_text(kPrologRrect);
        }
        return;
    // The two styles share the operands and differ only in the procedure, so the choice for the
    // call and the one for the mark must stay in step.
    case 10:
    case 11: {
        const float v[7] = {in.t * k, L * k, T * k, (W - h) * k, (H - h) * k, in.rx * k, in.ry * k};
        epsf_append_numbers(body, "%.3f %.3f %.3f %.3f %.3f %.3f %.3f ", v, 7);
        epsf_append(body, style == 10 ? " BUZ0rrect\r" : " BUZ0rRrect\r");
        epsf_mark_text(style == 10 ? kPrologRrect : kPrologRRrect);
        return;
    }
    // Styles 1 to 6 also come this way after their bars. PathFormat returns null for them, so
    // nothing is added whatever epsf_frame_points answers.
    default:
        break;
    }
    epsf_point points[kEpsfMaxFramePoints];
    const int32_t count = epsf_frame_points(style, in, false, points);
    if (count > 0) {
        AppendPath(body, PathFormat(style, false), in.t * k, true, points, count);
    }
}

}  // namespace

// Fills the places of a format with numbers. The format is not handed to a printf function: the
// text between the places is copied as it stands, so stray percent signs in it do no harm. For
// example "%.3f %.3f moveto\r" with 1.5 and 2 becomes "1.500 2.000 moveto\r".
void epsf_append_numbers(mystring& body, const char* format, const float* values, int32_t n) {
    if (format == nullptr) {
        return;
    }
    // The text of one place. The two steps of 4 below are its length and have to change with it.
    static constexpr char kPlace[] = "%.3f";
    int32_t places = 0;
    for (const char* p = std::strstr(format, kPlace); p != nullptr; p = std::strstr(p + 4, kPlace)) {
        ++places;
    }
    // The count is checked before anything is written, so a mismatch leaves the body as it was
    // rather than with half a path.
    if (places != n) {
        return;
    }
    const char* at = format;
    for (int32_t i = 0; i < n; ++i) {
        // Cannot be null, because the count above found exactly n places.
        const char* p = std::strstr(at, kPlace);
        epsf_append(body, at, static_cast<size_t>(p - at));
        epsf_appendf(body, "%.3f", static_cast<double>(epsf_finite(values[i])));
        at = p + 4;
    }
    // The text after the last place; with n = 0 and no places this is the whole format.
    epsf_append(body, at);
}

void epsf_draw_box_frame(ceqn* equation, mystring& body, const epsf_t* item) {
    if (item == nullptr) {
        return;
    }
    // Marked once for the chain, before it is known whether some frame draws bars, because
    // DrawOutline does not mark it itself.
    epsf_mark_text(kPrologLine);
    for (const epsf_t* i = item; i != nullptr; i = i->next) {
        // A missing node ends the whole chain, while a frame with zero thickness or without a
        // style is only passed over.
        if (i->node == nullptr) {
            return;
        }
        uint32_t style = 0;
        if (i->node->param == 0 || !epsf_frame_style_of(i->node, &style)) {
            continue;
        }
        DrawOutline(equation, body, i, style);
    }
}

// Paints the area behind one frame in the frame's background colour. There is no loop over the
// chain here; the item is handed to epsf_box_background_of, which supplies frame, style and
// measurements.
void epsf_write_box_background(ceqn* equation, mystring& body, const epsf_t* item) {
    uint32_t style = 0;
    epsf_frame_inputs in;
    const ceq* frame = epsf_box_background_of(equation, item, 36, &style, &in);
    // Leaves before gsave is written, so gsave and grestore stay paired.
    if (frame == nullptr) {
        return;
    }
    const float k = kK;
    const float L = in.L, T = in.T, W = in.W, H = in.H, h = in.h;
    const float q = in.t / 4.0f;
    // A percent sign starts a PostScript comment that runs to the end of the line, so the \r is
    // needed to keep the next operator out of it. gsave keeps the colour set below from reaching
    // what is drawn after grestore.
    epsf_append(body, "gsave  %%%% \r");
    epsf_set_color(body, equation, frame->background, 0);
    // These styles differ only in which sides are drawn, so one filled rectangle between two
    // opposite corners, pulled in by h, serves them all.
    switch (style) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: {
        const float v[4] = {(L + h) * k, (T + h) * k, (in.R - h) * k, (in.B - h) * k};
        epsf_append_numbers(body, "%.3f %.3f %.3f %.3f", v, 4);
        epsf_append(body, " BUZ0line\r");
        epsf_mark_text(kPrologLine);
        break;
    }
    case 7: {
        // Here the radius and the vertical centre come from H. The circle is written out with the
        // PostScript arc operator, so no prolog text is marked.
        const float v[3] = {(L + W / 2) * k, (T + H / 2) * k, (H / 2 - q) * k};
        epsf_append_numbers(body, "newpath 0 setlinewidth %.3f %.3f %.3f 0 360 arc closepath fill\r", v, 3);
        break;
    }
    case 8:
    case 9:
        // The same test as in DrawOutline, so that a style 9 background takes the shape of its
        // outline. A change to one has to be made in the other.
        if (style == 8 || W <= H) {
            const float v[4] = {(L + W / 2) * k, (T + H / 2) * k, (W / 2 - q) * k, (H / 2 - q) * k};
            // Both formats have four places; the one for style 8 only adds a line width of 0 in
            // front.
            epsf_append_numbers(body, style == 8 ? "0 setlinewidth %.3f %.3f %.3f %.3f 0 360" : "%.3f %.3f %.3f %.3f 0 360",
                                v, 4);
            epsf_append(body, " BUZ0ovalfill\r");
            epsf_mark_text(kPrologOvalFill);
        } else {
            // The operands of the outline without the leading line width, six instead of seven.
            const float v[6] = {L * k, T * k, (W - h) * k, (H - h) * k, (H / 2 - q) * k, (H / 2 - q) * k};
            epsf_append_numbers(body, "%.3f %.3f %.3f %.3f %.3f %.3f ", v, 6);
            epsf_append(body, " BUZ0rrectfill\r");
            epsf_mark_text(kPrologRrectFill);
        }
        break;
    case 10:
    case 11: {
        const float v[6] = {L * k, T * k, (W - h) * k, (H - h) * k, in.rx * k, in.ry * k};
        epsf_append_numbers(body, "%.3f %.3f %.3f %.3f %.3f %.3f ", v, 6);
        epsf_append(body, style == 10 ? " BUZ0rrectfill\r" : " BUZ0rRrectfill\r");
        epsf_mark_text(style == 10 ? kPrologRrectFill : kPrologRRrectFill);
        break;
    }
    default: {
        epsf_point points[kEpsfMaxFramePoints];
        // The count needs no test here: with no points there are no values, the format's places do
        // not match, and nothing is written.
        const int32_t count = epsf_frame_points(style, in, true, points);
        AppendPath(body, PathFormat(style, true), 0.0f, false, points, count);
        break;
    }
    }
    epsf_append(body, "grestore\r");
}

// ---- Bars, strokes, angle divisions and radicals ----

namespace {

// Writes single, double and triple bars alike: epsf_bar_rects turns the subtype and the rectangle
// into up to three rectangles, and each becomes one filled-line call.
void WriteBars(ceqn* equation, mystring& body, const epsf_t* item) {
    // Without an equation 32 stands in, the inverse of kK.
    const float g = equation != nullptr ? equation->ApplyZoom(1.0f) : 32.0f;
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        // Subtype 59 has a drawer in the table, but it writes nothing. The subtype is part of the
        // chain key, so in a collected chain this passes over the whole chain.
        if (i->node->subtype == 59) {
            continue;
        }
        // Two opposite corners for each rectangle, so six points cover three; the third one uses
        // p[4] and p[5]. They are written as they come, without kK.
        epsf_point p[6];
        const int32_t n = epsf_bar_rects(i->node->subtype, i->rect, static_cast<int32_t>(i->node->param), g, p);
        for (int32_t r = 0; r < n; ++r) {
            const float v[4] = {p[2 * r].x, p[2 * r].y, p[2 * r + 1].x, p[2 * r + 1].y};
            epsf_append_numbers(body, "%.3f %.3f %.3f %.3f", v, 4);
            epsf_append(body, " BUZ0line\r");
            epsf_mark_text(kPrologLine);
        }
    }
}

// The subtype comes from the caller and not from the node, so that epsf_draw_cross can have one
// node drawn in both directions.
void WriteStrokes(mystring& body, const epsf_t* item, uint32_t subtype) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        epsf_point p[2];
        // Anything but two points means there is no stroke for this item, and the next one is
        // tried.
        if (epsf_stroke_points(subtype, i->rect, p) != 2) {
            continue;
        }
        // Only the thickness is scaled by kK here; the points go out as epsf_stroke_points
        // delivers them.
        const float v[5] = {p[0].x, p[0].y, p[1].x, p[1].y,
                            static_cast<float>(static_cast<int32_t>(i->node->param)) * kK};
        epsf_append_numbers(body, "%.3f %.3f %.3f %.3f %.3f", v, 5);
        epsf_append(body, " BUZ0slash\r");
        epsf_mark_text(kPrologSlash);
    }
}

void WriteRadicals(ceqn* equation, mystring& body, const epsf_t* item, bool reversed) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const epsf_radical_operands o = epsf_radical_operands_of(equation, i->node, i->rect);
        // The order is that of the operands the procedure takes from the stack, so it must not be
        // rearranged. The plain and the reversed radical use the same thirteen and differ only in
        // the procedure.
        const float v[13] = {o.boxWidth, o.boxHeight, o.full,  o.boxLeft, o.boxBottom, o.lineThick,   o.tailThick,
                             o.rate1,    o.rate2,     o.rate3, o.rate4,   o.rate5,     o.tailEndThick};
        epsf_append_numbers(body, "%.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f", v, 13);
        epsf_append(body, reversed ? " BUZ0rsqr\r" : " BUZ0sqr\r");
        epsf_mark_text(reversed ? kPrologRsqr : kPrologSqr);
    }
}

}  // namespace

// The bar drawers differ only in name. Each gives the drawer table a function of its own, and
// WriteBars reads the actual shape from the node's subtype.
void epsf_draw_vertical_line(ceqn* equation, mystring& body, const epsf_t* item) { WriteBars(equation, body, item); }
void epsf_draw_vertical_double_line(ceqn* equation, mystring& body, const epsf_t* item) {
    WriteBars(equation, body, item);
}
void epsf_draw_horizontal_double_line(ceqn* equation, mystring& body, const epsf_t* item) {
    WriteBars(equation, body, item);
}
void epsf_draw_vertical_triple_line(ceqn* equation, mystring& body, const epsf_t* item) {
    WriteBars(equation, body, item);
}
void epsf_draw_horizontal_triple_line(ceqn* equation, mystring& body, const epsf_t* item) {
    WriteBars(equation, body, item);
}
void epsf_draw_slash(ceqn*, mystring& body, const epsf_t* item) { WriteStrokes(body, item, 21); }
void epsf_draw_backslash(ceqn*, mystring& body, const epsf_t* item) { WriteStrokes(body, item, 36); }
void epsf_draw_cross(ceqn*, mystring& body, const epsf_t* item) {
    // Two passes over the chain: all strokes of one direction first, then all of the other. For
    // items a and b that is a, b, a, b.
    WriteStrokes(body, item, 21);
    WriteStrokes(body, item, 36);
}

void epsf_draw_angle_division(ceqn* equation, mystring& body, const epsf_t* item) {
    if (item == nullptr || item->node == nullptr) {
        return;
    }
    // Worked out once from the first node and used for the whole chain. The null test above is
    // needed because this reads the node before the loop can check it.
    const int32_t d = epsf_angle_division_offset(equation, item->node);
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        epsf_point p[3];
        epsf_angle_division_points(i->rect, d, p);
        const float v[7] = {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y,
                            static_cast<float>(static_cast<int32_t>(i->node->param)) * kK};
        epsf_append_numbers(body, "%.3f %.3f %.3f %.3f %.3f %.3f %.3f", v, 7);
        epsf_append(body, " BUZ0angle\r");
        epsf_mark_text(kPrologAngle);
    }
}

void epsf_draw_sqrt(ceqn* equation, mystring& body, const epsf_t* item) { WriteRadicals(equation, body, item, false); }
void epsf_draw_rsqrt(ceqn* equation, mystring& body, const epsf_t* item) { WriteRadicals(equation, body, item, true); }

// ---- Angle brackets and corners ----

namespace {

// Draws brackets and corners as one or two bent lines, each with three points and the line width.
void WriteAngles(mystring& body, const epsf_t* item) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        epsf_point p[6];
        const int32_t lines = epsf_angle_polylines(i->node->subtype, i->rect, p);
        const float lw = static_cast<float>(static_cast<int32_t>(i->node->param)) * kK;
        for (int32_t l = 0; l < lines; ++l) {
            // Three points for each line, so the second line starts at p[3]; p has room for two
            // lines.
            const epsf_point* q = p + 3 * l;
            const float v[7] = {q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, lw};
            epsf_append_numbers(body, "%.3f %.3f %.3f %.3f %.3f %.3f %.3f", v, 7);
            epsf_append(body, " BUZ0angle\r");
            epsf_mark_text(kPrologAngle);
        }
    }
}

}  // namespace

// The eight drawers from here on share WriteAngles, which tells the shapes apart by the node's
// subtype.
void epsf_draw_langle(ceqn*, mystring& body, const epsf_t* item) { WriteAngles(body, item); }
void epsf_draw_rangle(ceqn*, mystring& body, const epsf_t* item) { WriteAngles(body, item); }
void epsf_draw_ulcorner(ceqn*, mystring& body, const epsf_t* item) { WriteAngles(body, item); }
void epsf_draw_urcorner(ceqn*, mystring& body, const epsf_t* item) { WriteAngles(body, item); }
void epsf_draw_llcorner(ceqn*, mystring& body, const epsf_t* item) { WriteAngles(body, item); }
void epsf_draw_lrcorner(ceqn*, mystring& body, const epsf_t* item) { WriteAngles(body, item); }
void epsf_draw_ullcorner(ceqn*, mystring& body, const epsf_t* item) { WriteAngles(body, item); }
void epsf_draw_ulrcorner(ceqn*, mystring& body, const epsf_t* item) { WriteAngles(body, item); }

// ---- Long divisions ----

namespace {

void WriteDivisions(ceqn* equation, mystring& body, const epsf_t* item) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        // The hook is asked for first, because its width goes into the shape of the bar. The shape
        // then gives both the bar and the rectangle g in which the hook's character is set.
        const epsf_division_hook hook = epsf_division_hook_of(equation, i->node);
        epsf_point bar[2];
        myrect g;
        // Without a shape neither the bar nor the character is written for this item.
        if (!epsf_division_shape(i->node->subtype, i->rect, i->node->param, hook.width, bar, g)) {
            continue;
        }
        const float v[4] = {bar[0].x, bar[0].y, bar[1].x, bar[1].y};
        epsf_append_numbers(body, "%.3f %.3f %.3f %.3f", v, 4);
        epsf_append(body, " BUZ0line\r");
        epsf_mark_text(kPrologLine);
        // The size as a whole 16-bit number of points, as the font selection takes it.
        const float p = std::isfinite(hook.pointSize) ? std::clamp(hook.pointSize, -32768.0f, 32767.0f) : 0.0f;
        const auto size = static_cast<float>(static_cast<int16_t>(p));
        epsf_select_scaled_font(equation, body, g, hook.family, 0, size, hook.code);
    }
}

// ---- Arrows and harpoons ----

void WriteArrows(ceqn* equation, mystring& body, const epsf_t* item) {
    // epsf_arrow_figures takes the equation by reference, so there is nothing to call it with when
    // the pointer is null.
    if (equation == nullptr) {
        return;
    }
    epsf_figures f;
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        epsf_arrow_figures(*equation, i->node->subtype, i->rect, f);
        // All figures of an item lie in one point array, and end[k] is one past the last point of
        // figure k. With ends 7 and 14 the first figure uses points 0 to 6 and the second 7 to 13,
        // so start has to move on after each.
        int32_t start = 0;
        for (int32_t k = 0; k < f.count; ++k) {
            epsf_append(body, "newpath\r");
            for (int32_t p = start; p < f.end[k]; ++p) {
                const float v[2] = {f.points[p].x, f.points[p].y};
                // The first point of each figure opens the path and the others extend it;
                // closepath then joins the last to the first.
                epsf_append_numbers(body, p == start ? "%.3f %.3f moveto\r" : "%.3f %.3f lineto\r", v, 2);
            }
            epsf_append(body, "closepath fill\r");
            start = f.end[k];
        }
    }
}

}  // namespace

void epsf_draw_division(ceqn* equation, mystring& body, const epsf_t* item) { WriteDivisions(equation, body, item); }
void epsf_draw_rdivision(ceqn* equation, mystring& body, const epsf_t* item) { WriteDivisions(equation, body, item); }

// All arrow and harpoon drawers lead to WriteArrows, where the subtype picks the figures. Swapping
// two of them in the table would not change the output.
void epsf_draw_leftarrow(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }
void epsf_draw_rightarrow(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }
void epsf_draw_leftrightarrow(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }
void epsf_draw_sright_lleft_arrows(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }
void epsf_draw_lright_sleft_arrows(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }
void epsf_draw_lright_lleft_arrows(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }
void epsf_draw_sright_lleft_harpoons(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }
void epsf_draw_lright_sleft_harpoons(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }
void epsf_draw_lright_lleft_harpoons(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }
void epsf_draw_left_harpoon_up(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }
void epsf_draw_left_harpoon_down(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }
void epsf_draw_right_harpoon_up(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }
void epsf_draw_right_harpoon_down(ceqn* e, mystring& b, const epsf_t* i) { WriteArrows(e, b, i); }

// Enters this file's drawers into the table by number. Entries not named here are left as they
// were, so the function can be combined with others that fill the same table.
void epsf_install_line_drawers(epsf_drawer_table& table) {
    table.stretchy[0] = epsf_draw_sqrt;
    table.stretchy[9] = epsf_draw_langle;
    table.stretchy[10] = epsf_draw_rangle;
    table.stretchy[63] = epsf_draw_ulcorner;
    table.stretchy[64] = epsf_draw_urcorner;
    table.stretchy[65] = epsf_draw_llcorner;
    table.stretchy[66] = epsf_draw_lrcorner;
    table.stretchy[67] = epsf_draw_ullcorner;
    table.stretchy[68] = epsf_draw_ulrcorner;
    // 21 here and 36 below are the same numbers that WriteStrokes passes on to epsf_stroke_points.
    table.stretchy[21] = epsf_draw_slash;
    table.stretchy[22] = epsf_draw_vertical_line;
    table.stretchy[23] = epsf_draw_vertical_line;
    table.stretchy[24] = epsf_draw_vertical_double_line;
    table.stretchy[25] = epsf_draw_horizontal_double_line;
    table.stretchy[36] = epsf_draw_backslash;
    table.stretchy[37] = epsf_draw_cross;
    table.stretchy[38] = epsf_draw_box_frame;
    table.stretchy[55] = epsf_draw_angle_division;
    table.stretchy[56] = epsf_draw_angle_division;
    table.stretchy[57] = epsf_draw_vertical_triple_line;
    table.stretchy[58] = epsf_draw_horizontal_triple_line;
    // Keeps the entry filled although WriteBars passes over this subtype.
    table.stretchy[59] = epsf_draw_vertical_line;
    table.stretchy[62] = epsf_draw_rsqrt;
    table.stretchy[32] = epsf_draw_division;
    table.stretchy[35] = epsf_draw_rdivision;
    table.stretchy[26] = epsf_draw_leftarrow;  // the vertical arrows are their horizontal twins turned
    table.stretchy[27] = epsf_draw_rightarrow;
    table.stretchy[28] = epsf_draw_leftrightarrow;
    table.stretchy[29] = epsf_draw_leftarrow;
    table.stretchy[30] = epsf_draw_rightarrow;
    table.stretchy[31] = epsf_draw_leftrightarrow;
    table.stretchy[45] = epsf_draw_sright_lleft_arrows;
    table.stretchy[46] = epsf_draw_lright_sleft_arrows;
    table.stretchy[47] = epsf_draw_lright_lleft_arrows;
    table.stretchy[48] = epsf_draw_sright_lleft_harpoons;
    table.stretchy[49] = epsf_draw_lright_sleft_harpoons;
    table.stretchy[50] = epsf_draw_lright_lleft_harpoons;
    table.stretchy[51] = epsf_draw_left_harpoon_up;
    table.stretchy[52] = epsf_draw_left_harpoon_down;
    table.stretchy[53] = epsf_draw_right_harpoon_up;
    table.stretchy[54] = epsf_draw_right_harpoon_down;
    // Kept apart from the numbered entries: it paints the area behind a frame, while entry 38
    // draws the frame itself.
    table.boxBackground = epsf_write_box_background;
}
