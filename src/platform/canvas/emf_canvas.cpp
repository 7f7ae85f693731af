/*
 * Records drawing calls as the records of an enhanced metafile, built with libUEMF and gathered in
 * a byte string until Finish puts a header before them and an end record after them. A drawing
 * call first goes through Sync, which writes only the state that differs from what the file
 * already holds, then appends its own records. Pens, brushes and fonts are created once per
 * distinct key and selected by index afterwards. A clip is a saved device context, so taking it
 * off also undoes later state, and the tracked state must then be forgotten. Finish works once;
 * records appended after it are discarded.
 */
#include "platform/canvas/emf_canvas.h"

#include <uemf.h>
#include <uemf_utf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "platform/canvas/cairo_canvas.h"
#include "platform/fonts/code_mapping.h"
#include "platform/fonts/font_service.h"
#include "platform/text_routines.h"

namespace {

U_COLORREF Colour(CanvasColor c) {
    return colorref3_set(static_cast<uint8_t>(CanvasRed(c)), static_cast<uint8_t>(CanvasGreen(c)),
                         static_cast<uint8_t>(CanvasBlue(c)));
}

// Rounds to the nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3). NaN, which is
// the only value unequal to itself, becomes 0, and values out of range are held to the limits,
// because converting them directly would not be defined.
int32_t Clamp32(double v) {
    if (!(v == v)) {
        return 0;
    }
    if (v > 2147483647.0) {
        return INT32_MAX;
    }
    if (v < -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(std::lround(v));
}

U_RECTL Rect(const myrect& r) { return rectl_set(point32_set(r.left, r.top), point32_set(r.right, r.bottom)); }

// The bounds of a set of points, for the records that carry them.
U_RECTL Bounds(const std::vector<U_POINTL>& pts) {
    // A path without points still needs a rectangle in its record, so it gets a zero one.
    if (pts.empty()) {
        return rectl_set(point32_set(0, 0), point32_set(0, 0));
    }
    int32_t l = pts[0].x, t = pts[0].y, r = pts[0].x, b = pts[0].y;
    for (const U_POINTL& p : pts) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    return rectl_set(point32_set(l, t), point32_set(r, b));
}

// The UTF-16 units of a character (a pair above the basic plane).
size_t Utf16(char32_t c, uint16_t out[2]) {
    if (c >= 0x10000 && c <= 0x10FFFF) {
        // Worked through for U+1F600: v is 0xF600, its upper bits 0x3D give 0xD83D and its lower
        // ten bits 0x200 give 0xDE00.
        const uint32_t v = static_cast<uint32_t>(c) - 0x10000;
        out[0] = static_cast<uint16_t>(0xD800 + (v >> 10));
        out[1] = static_cast<uint16_t>(0xDC00 + (v & 0x3FF));
        return 2;
    }
    out[0] = static_cast<uint16_t>(c);
    return 1;
}

// The points of an arc of the ellipse in `b` (y down), counter-clockwise on the screen from the ray through
// `from` to the ray through `to`, as cubic pieces of at most a quarter turn; the first point is the arc's start.
void ArcPoints(const CanvasPath::Point& tl, const CanvasPath::Point& br, const CanvasPath::Point& from,
               const CanvasPath::Point& to, std::vector<CanvasPath::Point>& out) {
    const double cx = (tl.x + br.x) / 2;
    const double cy = (tl.y + br.y) / 2;
    const double rx = std::fabs(br.x - tl.x) / 2;
    const double ry = std::fabs(br.y - tl.y) / 2;
    // The y difference is negated because y grows downwards, so that growing angles run
    // counter-clockwise on the screen.
    const double a0 = std::atan2(-(from.y - cy), from.x - cx);
    double a1 = std::atan2(-(to.y - cy), to.x - cx);
    // Makes the end angle lie strictly after the start. From the top (pi/2) to the right (0) the
    // end becomes 2 pi, three quarters of a turn; equal angles give a full turn.
    while (a1 <= a0) {
        a1 += 2 * std::numbers::pi;
    }
    const auto at = [&](double a) { return CanvasPath::Point{cx + rx * std::cos(a), cy - ry * std::sin(a)}; };
    // The derivative of `at` by the angle, which gives the tangent direction for the control
    // points.
    const auto slope = [&](double a) { return CanvasPath::Point{-rx * std::sin(a), -ry * std::cos(a)}; };
    // The small subtraction keeps a rounding error from splitting an exact quarter turn in two;
    // the max keeps at least one piece for a tiny arc.
    const int pieces = std::max(1, static_cast<int>(std::ceil((a1 - a0) / (std::numbers::pi / 2) - 1e-9)));
    const double step = (a1 - a0) / pieces;
    // The usual handle length for a cubic that follows an arc of `step` radians; for a quarter
    // turn it is 4/3 * tan(pi/8), about 0.5523.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    // The output holds 1 + 3 * pieces points: the start, then two controls and an end for each
    // piece. Callers rely on this to pass everything after the first point to a Bezier record.
    out.push_back(at(a0));
    for (int i = 0; i < pieces; ++i) {
        const double s = a0 + step * i;
        const double e = s + step;
        const CanvasPath::Point p0 = at(s), p3 = at(e), d0 = slope(s), d3 = slope(e);
        out.push_back({p0.x + k * d0.x, p0.y + k * d0.y});
        out.push_back({p3.x - k * d3.x, p3.y - k * d3.y});
        out.push_back(p3);
    }
}

}  // namespace

// Sizes are held to at least 1 so that the inclusive bounds in the header, width - 1 and height -
// 1, do not go negative.
EmfCanvas::EmfCanvas(int32_t width, int32_t height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

// Takes ownership of a record the library allocated and frees it in either case, so callers must
// not touch it again. A null record, which means the library could not build it, is skipped and
// not counted. The record's own size field tells how many bytes to copy.
void EmfCanvas::Append(char* record) {
    if (record == nullptr) {
        return;
    }
    if (!finished_) {
        const auto* emr = reinterpret_cast<const U_EMR*>(record);
        body_.append(record, emr->nSize);
        ++records_;
    }
    std::free(record);
}

// Makes the next Sync write every tracked setting again. Handle 0 stands for nothing selected, as
// index 0 in a metafile is reserved for the metafile itself and does not name a created object.
void EmfCanvas::ForgetState() {
    selectedPen_ = selectedBrush_ = selectedFont_ = 0;
    known_ = false;
    textAlignSet_ = false;
}

void EmfCanvas::SelectPenObject(const CanvasPen& pen) {
    const int style = pen.style == PenStyle::Solid ? U_PS_SOLID : pen.style == PenStyle::Dot ? U_PS_DOT : U_PS_NULL;
    // Only solid pens carry their width; dotted ones are written one pixel wide, because GDI draws
    // a wider styled pen as a solid line.
    const PenKey key{style, pen.style == PenStyle::Solid ? pen.PixelWidth() : 1, pen.color};
    auto it = pens_.find(key);
    if (it == pens_.end()) {
        const uint32_t index = nextHandle_++;
        U_POINT width;
        width.x = std::get<1>(key);
        width.y = 0;
        Append(U_EMRCREATEPEN_set(index, logpen_set(static_cast<uint32_t>(style), width, Colour(pen.color))));
        it = pens_.emplace(key, index).first;
    }
    // Objects are not deleted again, so a known index stays valid and a selection record is needed
    // only when the index changes.
    if (selectedPen_ != it->second) {
        Append(U_EMRSELECTOBJECT_set(it->second));
        selectedPen_ = it->second;
    }
}

void EmfCanvas::SelectBrushObject(const CanvasBrush& brush) {
    // Hollow brushes all get the same colour in the key, so they share one object whatever colour
    // they carry.
    const BrushKey key{brush.hollow, brush.hollow ? kCanvasWhite : brush.color};
    auto it = brushes_.find(key);
    if (it == brushes_.end()) {
        const uint32_t index = nextHandle_++;
        Append(U_EMRCREATEBRUSHINDIRECT_set(
            index, logbrush_set(brush.hollow ? U_BS_NULL : U_BS_SOLID, Colour(std::get<1>(key)), 0)));
        it = brushes_.emplace(key, index).first;
    }
    if (selectedBrush_ != it->second) {
        Append(U_EMRSELECTOBJECT_set(it->second));
        selectedBrush_ = it->second;
    }
}

// Returns the handle index of the font, writing the creation record on first use but not selecting
// it. The quality is left out of the key because the record uses the default quality for every
// font, so fonts that differ only there share an object.
uint32_t EmfCanvas::FontObject(const CanvasFont& font) {
    // The height is clamped before it enters the key, so all heights beyond a limit share one
    // object.
    const int32_t height = std::clamp(font.pixelHeight, kMinFontPixelHeight, kMaxFontPixelHeight);
    const FontKey key{font.face, font.bold, font.italic, height};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second;
    }
    uint16_t face[U_LF_FACESIZE] = {};
    const std::string utf8 = AnsiToUtf8(font.face);
    size_t units = 0;
    if (uint16_t* wide = U_Utf8ToUtf16le(utf8.c_str(), 0, &units)) {
        // The array starts zeroed and at most U_LF_FACESIZE - 1 units are copied, so a long face
        // name is cut but keeps its terminator.
        std::memcpy(face, wide, std::min<size_t>(units, U_LF_FACESIZE - 1) * sizeof(uint16_t));
        std::free(wide);
    }
    // A negative height in a logical font asks for the em height; a positive one would mean the
    // cell height, including internal leading.
    const U_LOGFONT lf =
        logfont_set(-height, 0, 0, 0, font.bold ? U_FW_BOLD : U_FW_NORMAL, font.italic ? 1 : 0, 0, 0,
                    U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
                    U_DEFAULT_PITCH, face);
    const uint32_t index = nextHandle_++;
    Append(U_EMREXTCREATEFONTINDIRECTW_set(index, reinterpret_cast<const char*>(&lf), nullptr));
    return fonts_.emplace(key, index).first->second;
}

// Brings the file's state up to the canvas's fields before a drawing record. The setters of the
// canvas only change fields, so several changes between two drawings cost at most one record per
// setting. The flags say whether the current pen and brush matter; calls that bring their own pass
// false and select them afterwards.
void EmfCanvas::Sync(bool pen, bool brush) {
    if (!known_ || originSet_ != origin_) {
        Append(U_EMRSETWINDOWORGEX_set(point32_set(origin_.x, origin_.y)));
        originSet_ = origin_;
    }
    if (!known_ || mixSet_ != mix_) {
        Append(U_EMRSETROP2_set(mix_ == MixMode::NotXorPen ? U_R2_NOTXORPEN : U_R2_COPYPEN));
        mixSet_ = mix_;
    }
    if (!known_ || bkModeSet_ != bkMode_) {
        Append(U_EMRSETBKMODE_set(bkMode_ == BackgroundMode::Transparent ? U_TRANSPARENT : U_OPAQUE));
        bkModeSet_ = bkMode_;
    }
    if (!known_ || bkColorSet_ != bkColor_) {
        Append(U_EMRSETBKCOLOR_set(Colour(bkColor_)));
        bkColorSet_ = bkColor_;
    }
    if (!known_ || textColorSet_ != textColor_) {
        Append(U_EMRSETTEXTCOLOR_set(Colour(textColor_)));
        textColorSet_ = textColor_;
    }
    // Set only after all five settings are compared, since a false value forces each of them to be
    // written whatever the remembered value is.
    known_ = true;
    if (pen) {
        SelectPenObject(pen_);
    }
    if (brush) {
        SelectBrushObject(brush_);
    }
}

// The mode comes first because the extents count only in the isotropic and anisotropic modes, and
// the window extent precedes the viewport extent, as the isotropic mode requires. These settings
// are not tracked by Sync: one made under a clip ends with that clip and is not written again.
void EmfCanvas::SetMapping(uint32_t mode, int32_t windowExtX, int32_t windowExtY, int32_t viewExtX,
                           int32_t viewExtY) {
    Append(U_EMRSETMAPMODE_set(mode));
    Append(U_EMRSETWINDOWEXTEX_set(sizel_set(windowExtX, windowExtY)));
    Append(U_EMRSETVIEWPORTEXTEX_set(sizel_set(viewExtX, viewExtY)));
    Append(U_EMRSETVIEWPORTORGEX_set(point32_set(0, 0)));
}

void EmfCanvas::Comment(std::string_view data) {
    // Leaves room for the record's header and padding, so that the total still fits a 32-bit size.
    if (data.size() > UINT32_MAX - 64) {
        return;
    }
    Append(U_EMRCOMMENT_set(static_cast<U_CBDATA>(data.size()), data.data()));
}

void EmfCanvas::SetPixel(int32_t x, int32_t y, CanvasColor color) {
    // The pixel record carries its own colour, so neither pen nor brush is needed, but the window
    // origin must be current.
    Sync(false, false);
    Append(U_EMRSETPIXELV_set(point32_set(x, y), Colour(color)));
}

void EmfCanvas::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Sync(true, false);
    // Coordinates stay logical because Sync has written the window origin; a line record leaves
    // out its end point, as the canvas rule asks.
    Append(U_EMRMOVETOEX_set(point32_set(x0, y0)));
    Append(U_EMRLINETO_set(point32_set(x1, y1)));
}

void EmfCanvas::DrawPolygon(const mypoint* points, size_t count) {
    // Each point takes 8 bytes, so the limit keeps the record's size within 32 bits.
    if (points == nullptr || count < 2 || count > (UINT32_MAX / 8) - 16) {
        return;
    }
    Sync(true, true);
    std::vector<U_POINTL> pts;
    pts.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        pts.push_back(point32_set(points[i].x, points[i].y));
    }
    Append(U_EMRPOLYGON_set(Bounds(pts), static_cast<uint32_t>(pts.size()), pts.data()));
}

// Hollow brushes and null pens are real objects in the file, so no separate case is needed for a
// shape without inside or outline.
void EmfCanvas::Ellipse(const myrect& bounds) {
    Sync(true, true);
    Append(U_EMRELLIPSE_set(Rect(bounds)));
}

void EmfCanvas::RoundRect(const myrect& bounds, int32_t ellipseWidth, int32_t ellipseHeight) {
    Sync(true, true);
    Append(U_EMRROUNDRECT_set(Rect(bounds), sizel_set(ellipseWidth, ellipseHeight)));
}

// Writes the ops as a path bracket and then fills it with the selected brush or strokes it with
// the selected pen. Sync runs before the device context is saved, so the restore at the end
// returns to exactly the state the tracked fields describe and they need not be forgotten.
void EmfCanvas::WritePath(const std::vector<CanvasPath::Op>& ops, const std::vector<CanvasPath::Point>& points,
                          bool fill) {
    if (ops.empty()) {
        return;
    }
    Sync(!fill, fill);
    if (fill) {
        SelectPenObject(CanvasPen::None());
    }
    // The path is written in finer units under a scaling world transform, so outlines keep their fractions.
    Append(U_EMRSAVEDC_set());
    const float unit = 1.0f / kPathScale;
    // Coordinates are multiplied by kPathScale and this transform divides them again. It acts
    // before the window origin is subtracted, so the origin keeps its ordinary units.
    Append(U_EMRMODIFYWORLDTRANSFORM_set(xform_set(unit, 0, 0, unit, 0, 0), U_MWT_LEFTMULTIPLY));
    // Alternate filling is the even-odd rule that the canvas promises for paths. The restore below
    // undoes this setting too.
    Append(U_EMRSETPOLYFILLMODE_set(U_ALTERNATE));
    Append(U_EMRBEGINPATH_set());
    const auto scaled = [](const CanvasPath::Point& p) {
        return point32_set(Clamp32(p.x * kPathScale), Clamp32(p.y * kPathScale));
    };
    // Gathers the points written, control points included, for the bounds of the closing fill or
    // stroke record.
    std::vector<U_POINTL> all;
    size_t at = 0;
    // Tells whether the path has a current point. A line or arc that comes first must start with a
    // move instead of a line.
    bool open = false;
    for (CanvasPath::Op op : ops) {
        switch (op) {
            case CanvasPath::Op::MoveTo:
                if (at >= points.size()) {
                    return;
                }
                Append(U_EMRMOVETOEX_set(scaled(points[at])));
                all.push_back(scaled(points[at]));
                ++at;
                open = true;
                break;
            case CanvasPath::Op::LineTo:
                if (at >= points.size()) {
                    break;
                }
                Append(open ? U_EMRLINETO_set(scaled(points[at])) : U_EMRMOVETOEX_set(scaled(points[at])));
                all.push_back(scaled(points[at]));
                ++at;
                open = true;
                break;
            case CanvasPath::Op::CubicTo: {
                if (at + 3 > points.size()) {
                    // Uses up an incomplete group, so that a later op does not take the leftover
                    // points for its own.
                    at = points.size();
                    break;
                }
                U_POINTL c[3] = {scaled(points[at]), scaled(points[at + 1]), scaled(points[at + 2])};
                all.insert(all.end(), c, c + 3);
                const std::vector<U_POINTL> v(c, c + 3);
                // The record holds only the two controls and the end; the curve starts at the
                // current point.
                Append(U_EMRPOLYBEZIERTO_set(Bounds(v), 3, c));
                at += 3;
                open = true;
                break;
            }
            case CanvasPath::Op::ArcTo: {
                if (at + 4 > points.size()) {
                    at = points.size();
                    break;
                }
                std::vector<CanvasPath::Point> arc;
                ArcPoints(points[at], points[at + 1], points[at + 2], points[at + 3], arc);
                at += 4;
                // Joins the current point to the arc's start by a line, or starts the figure there
                // when nothing is open.
                Append(open ? U_EMRLINETO_set(scaled(arc[0])) : U_EMRMOVETOEX_set(scaled(arc[0])));
                std::vector<U_POINTL> v;
                for (size_t i = 1; i < arc.size(); ++i) {
                    v.push_back(scaled(arc[i]));
                }
                all.push_back(scaled(arc[0]));
                all.insert(all.end(), v.begin(), v.end());
                Append(U_EMRPOLYBEZIERTO_set(Bounds(v), static_cast<uint32_t>(v.size()), v.data()));
                open = true;
                break;
            }
            case CanvasPath::Op::Close:
                Append(U_EMRCLOSEFIGURE_set());
                break;
        }
    }
    // The bracket has to be closed before the path can be filled or stroked.
    Append(U_EMRENDPATH_set());
    Append(fill ? U_EMRFILLPATH_set(Bounds(all)) : U_EMRSTROKEPATH_set(Bounds(all)));
    // The argument -1 takes back the most recent save, which is the one made above, so an
    // enclosing clip stays in force.
    Append(U_EMRRESTOREDC_set(-1));
}

void EmfCanvas::FillPath(const CanvasPath& path) {
    // A hollow brush leaves the inside as it is, so no record is written at all.
    if (brush_.hollow) {
        return;
    }
    WritePath(path.ops, path.points, true);
}

void EmfCanvas::StrokePath(const CanvasPath& path) {
    if (pen_.style == PenStyle::Null) {
        return;
    }
    WritePath(path.ops, path.points, false);
}

void EmfCanvas::FillRect(const myrect& r, const CanvasBrush& brush) {
    if (brush.hollow || r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    Sync(false, false);
    // The brush comes from the caller, not from the canvas state, so it is selected directly. A
    // later drawing that needs the canvas's own brush or pen sees a different index and selects it
    // again.
    SelectBrushObject(brush);
    SelectPenObject(CanvasPen::None());
    // Without a pen a rectangle leaves its right and bottom edges out, as a fill does.
    const myrect inclusive{r.left, r.top, r.right == INT32_MAX ? r.right : r.right + 1,
                           r.bottom == INT32_MAX ? r.bottom : r.bottom + 1};
    // With one added to right and bottom, {10, 10, 20, 20} is written as 10, 10, 21, 21 and paints
    // pixels 10 to 19 each way. An edge already at INT32_MAX is kept, since adding one would
    // overflow.
    Append(U_EMRRECTANGLE_set(Rect(inclusive)));
}

void EmfCanvas::FillRegion(const CanvasRegion& region, const CanvasBrush& brush) {
    // The rectangles of a cairo region do not overlap, so each pixel is painted once and the
    // NotXorPen mix does not cancel itself out.
    for (size_t i = 0; i < region.RectCount(); ++i) {
        FillRect(region.Rect(i), brush);
    }
}

// Restoring the saved context is how the clip comes off. Colours, modes and objects chosen under
// the clip are rolled back with it, so the remembered state no longer matches and has to be
// forgotten.
void EmfCanvas::ResetClip() {
    if (clipped_) {
        Append(U_EMRRESTOREDC_set(-1));
        ForgetState();
        clipped_ = false;
    }
}

void EmfCanvas::SetClipRect(const myrect& r) {
    // A new clip replaces the old one. Without this step the intersection could only shrink the
    // earlier clip, and saves would pile up.
    ResetClip();
    // The rectangle is in logical units, so the window origin must be in the file before the clip
    // record is read.
    Sync(false, false);
    Append(U_EMRSAVEDC_set());
    Append(U_EMRINTERSECTCLIPRECT_set(Rect(r)));
    clipped_ = true;
}

void EmfCanvas::SetClipRegion(const CanvasRegion& region) {
    ResetClip();
    Sync(false, false);
    const size_t count = region.RectCount();
    if (count > 1u << 20) {
        return;
    }
    // A clip region is given in device pixels: logical less the window origin.
    std::vector<U_RECTL> rects;
    rects.reserve(std::max<size_t>(count, 1));
    for (size_t i = 0; i < count; ++i) {
        const myrect r = region.Rect(i);
        // With the window origin at x = 30, a logical span of 100 to 150 becomes the device span
        // 70 to 120.
        rects.push_back(rectl_set(point32_set(r.left - origin_.x, r.top - origin_.y),
                                  point32_set(r.right - origin_.x, r.bottom - origin_.y)));
    }
    // An empty region is written as one rectangle without area, so that the clip lets nothing
    // through.
    if (rects.empty()) {
        rects.push_back(rectl_set(point32_set(0, 0), point32_set(0, 0)));
    }
    const myrect e = region.Extents();
    const U_RECTL bound = rectl_set(point32_set(e.left - origin_.x, e.top - origin_.y),
                                    point32_set(e.right - origin_.x, e.bottom - origin_.y));
    PU_RGNDATA data = rgndata_set(rgndataheader_set(static_cast<U_NUM_RECTL>(rects.size()), bound), rects.data());
    if (data == nullptr) {
        return;
    }
    Append(U_EMRSAVEDC_set());
    // The record takes its own copy of the region data, so the data is freed separately
    // afterwards.
    Append(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, data));
    std::free(data);
    clipped_ = true;
}

void EmfCanvas::BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Canvas& source, int32_t sx, int32_t sy) {
    // Pixels can only be read from an image canvas, so other sources copy nothing.
    const auto* image = dynamic_cast<const CairoCanvas*>(&source);
    if (image == nullptr || !image->Ok() || w <= 0 || h <= 0) {
        return;
    }
    // The part of the block that lies on the source image.
    const int32_t x0 = std::max(sx, 0);
    const int32_t y0 = std::max(sy, 0);
    // The sum is taken in 64 bits, as sx + w may pass INT32_MAX before the image's width cuts it
    // back.
    const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{sx} + w, image->Width()));
    const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{sy} + h, image->Height()));
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const int32_t bw = x1 - x0;
    const int32_t bh = y1 - y0;
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in
    // 16.
    const size_t stride = (static_cast<size_t>(bw) * 3 + 3) & ~size_t{3};
    if (stride * static_cast<size_t>(bh) > (size_t{1} << 30)) {
        return;
    }
    std::string px(stride * static_cast<size_t>(bh), '\0');
    for (int32_t row = 0; row < bh; ++row) {
        // Rows are stored bottom up.
        char* out = px.data() + static_cast<size_t>(bh - 1 - row) * stride;
        for (int32_t col = 0; col < bw; ++col) {
            const CanvasColor c = image->Pixel(x0 + col, y0 + row);
            // A 24-bit bitmap stores blue first, the reverse of the order in CanvasColor.
            out[col * 3] = static_cast<char>(CanvasBlue(c));
            out[col * 3 + 1] = static_cast<char>(CanvasGreen(c));
            out[col * 3 + 2] = static_cast<char>(CanvasRed(c));
        }
    }
    Sync(false, false);
    const U_BITMAPINFOHEADER header =
        bitmapinfoheader_set(bw, bh, 1, 24, U_BI_RGB, static_cast<uint32_t>(px.size()), 2835, 2835, 0, 0);
    PU_BITMAPINFO bmi = bitmapinfo_set(header, nullptr);
    if (bmi == nullptr) {
        return;
    }
    // Moves the target by what was cut off on the left and top: with sx = -2 and w = 10, columns 0
    // to 7 are copied and land from x + 2 on.
    const int32_t dx = x + (x0 - sx);
    const int32_t dy = y + (y0 - sy);
    const U_RECTL bounds = rectl_set(point32_set(dx, dy), point32_set(dx + bw - 1, dy + bh - 1));
    // The target and source sizes are equal, so nothing is stretched. The raster operation is a
    // plain copy, which does not depend on the mix mode.
    Append(U_EMRSTRETCHDIBITS_set(bounds, point32_set(dx, dy), point32_set(bw, bh), point32_set(0, 0),
                                  point32_set(bw, bh), U_DIB_RGB_COLORS, U_SRCCOPY, bmi,
                                  static_cast<uint32_t>(px.size()), px.data()));
    std::free(bmi);
}

void EmfCanvas::DrawChar(const CanvasFont& font, int32_t x, int32_t y, uint32_t code, bool doubleByte) {
    const char32_t c = CodeToCharacter(code, doubleByte);
    // A code without a character writes nothing, not even state.
    if (c == 0) {
        return;
    }
    Sync(false, false);
    const uint32_t index = FontObject(font);
    if (selectedFont_ != index) {
        Append(U_EMRSELECTOBJECT_set(index));
        selectedFont_ = index;
    }
    if (!textAlignSet_) {
        // The alignment puts the baseline at y. It is written once and again after a clip comes
        // off, because ForgetState clears the flag.
        Append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE));
        textAlignSet_ = true;
    }
    uint16_t units[2] = {};
    const size_t n = Utf16(c, units);
    FontService& fonts = ReferenceFonts();
    FontGlyphMetrics gm;
    const FontHandle h = fonts.Open(font.face, font.bold, font.italic, font.pixelHeight, font.quality);
    // The advance comes from the font service and is stored with the text, so spacing does not
    // rest on the font a reader picks. Missing or non-positive metrics give 0.
    const uint32_t advance = fonts.GlyphMetrics(h, code, doubleByte, gm) && gm.cellIncX > 0
                                 ? static_cast<uint32_t>(gm.cellIncX)
                                 : 0;
    // For a surrogate pair the first unit carries the whole advance and the second adds none.
    uint32_t dx[2] = {advance, 0};
    const U_RECTL none = rectl_set(point32_set(0, 0), point32_set(-1, -1));
    char* text = emrtext_set(point32_set(x, y), static_cast<U_NUM_STR>(n), 2, units, U_ETO_NONE, none, dx);
    if (text == nullptr) {
        return;
    }
    const U_RECTL bounds = rectl_set(point32_set(x, y - font.pixelHeight), point32_set(x + static_cast<int32_t>(advance), y));
    Append(U_EMREXTTEXTOUTW_set(bounds, 1, 1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(text)));
    std::free(text);
}

// Writes the glyph as a filled path, not as text, because its outline is scaled separately in each
// direction to fit the rectangle.
void EmfCanvas::DrawGlyphInRect(const CanvasFont& font, const myrect& r, uint32_t code) {
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    FontService& fonts = ReferenceFonts();
    const FontHandle h = fonts.Open(font.face, font.bold, font.italic, font.pixelHeight, font.quality);
    FontGlyphPath glyph;
    if (!fonts.GlyphOutline(h, code, false, glyph) || glyph.points.empty()) {
        return;
    }
    double x1 = glyph.points[0].x, x2 = x1, y1 = glyph.points[0].y, y2 = y1;
    for (const FontGlyphPath::Point& p : glyph.points) {
        x1 = std::min(x1, p.x);
        x2 = std::max(x2, p.x);
        y1 = std::min(y1, p.y);
        y2 = std::max(y2, p.y);
    }
    // Written as negated comparisons so that NaN extents are refused as well; an extent near zero
    // would make the scale factors below blow up.
    if (!(x2 - x1 > 1e-6) || !(y2 - y1 > 1e-6)) {
        return;
    }
    // The outline's extent onto the rectangle; y grows upwards in the outline.
    const double sx = static_cast<double>(int64_t{r.right} - r.left) / (x2 - x1);
    const double sy = static_cast<double>(int64_t{r.bottom} - r.top) / (y2 - y1);
    const auto place = [&](const FontGlyphPath::Point& p) {
        // The largest outline y maps to the top edge and the smallest to the bottom, which turns
        // the glyph the right way up for a y that grows downwards.
        return CanvasPath::Point{r.left + (p.x - x1) * sx, r.top + (y2 - p.y) * sy};
    };
    std::vector<CanvasPath::Op> ops;
    std::vector<CanvasPath::Point> pts;
    size_t at = 0;
    // The placed end of the previous op, needed because a quadratic curve is converted from its
    // start point.
    CanvasPath::Point last{};
    for (FontGlyphPath::Op op : glyph.ops) {
        switch (op) {
            case FontGlyphPath::Op::MoveTo:
            case FontGlyphPath::Op::LineTo:
                if (at >= glyph.points.size()) {
                    break;
                }
                ops.push_back(op == FontGlyphPath::Op::MoveTo ? CanvasPath::Op::MoveTo : CanvasPath::Op::LineTo);
                last = place(glyph.points[at++]);
                pts.push_back(last);
                break;
            case FontGlyphPath::Op::QuadTo: {
                if (at + 2 > glyph.points.size()) {
                    at = glyph.points.size();
                    break;
                }
                const CanvasPath::Point c = place(glyph.points[at]);
                const CanvasPath::Point e = place(glyph.points[at + 1]);
                at += 2;
                ops.push_back(CanvasPath::Op::CubicTo);
                // Raises the quadratic to an equal cubic by placing each control two thirds of the
                // way from an end to the old control. From (0, 0) by (3, 3) to (6, 0), the
                // controls are (2, 2) and (4, 2).
                pts.push_back({last.x + 2.0 / 3.0 * (c.x - last.x), last.y + 2.0 / 3.0 * (c.y - last.y)});
                pts.push_back({e.x + 2.0 / 3.0 * (c.x - e.x), e.y + 2.0 / 3.0 * (c.y - e.y)});
                pts.push_back(e);
                last = e;
                break;
            }
            case FontGlyphPath::Op::CubicTo:
                if (at + 3 > glyph.points.size()) {
                    at = glyph.points.size();
                    break;
                }
                ops.push_back(CanvasPath::Op::CubicTo);
                for (int i = 0; i < 3; ++i) {
                    pts.push_back(place(glyph.points[at++]));
                }
                last = pts.back();
                break;
            case FontGlyphPath::Op::Close:
                ops.push_back(CanvasPath::Op::Close);
                break;
        }
    }
    const CanvasBrush saved = brush_;
    // WritePath fills with the canvas's brush, so the text colour is lent to it for this call and
    // the caller's brush is put back afterwards.
    brush_ = CanvasBrush::Solid(textColor_);
    WritePath(ops, pts, true);
    brush_ = saved;
}

// Returns the whole metafile, or an empty string on a second call or when the header cannot be
// built.
std::string EmfCanvas::Finish() {
    if (finished_) {
        return {};
    }
    // Must run while the canvas is still unfinished, since Append would drop the restore record
    // later and leave a save without its restore.
    ResetClip();
    const U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(width_ - 1, height_ - 1));
    const U_RECTL frame = rectl_set(point32_set(0, 0), point32_set(FrameRight(), FrameBottom()));
    // The reference device: 720 x 720 pixels on 254 x 254 millimetres, 72 pixels per inch.
    char* header = U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(720, 720), sizel_set(254, 254), 0);
    if (header == nullptr) {
        finished_ = true;
        return {};
    }
    const uint32_t headerSize = reinterpret_cast<const U_EMR*>(header)->nSize;
    std::string out(header, headerSize);
    std::free(header);
    // The end record: no palette entries; its last field repeats its size.
    uint32_t eof[5] = {U_EMR_EOF, 20, 0, 16, 20};
    out += body_;
    out.append(reinterpret_cast<const char*>(eof), sizeof eof);
    auto* h = reinterpret_cast<U_EMRHEADER*>(out.data());
    // The totals are known only now, so they are patched into the copied header. The record count
    // adds the header and the end record, which did not go through Append.
    h->nBytes = static_cast<uint32_t>(out.size());
    h->nRecords = records_ + 2;
    // The next free index is one past the last used, which is the number of handles with the
    // reserved index 0 counted. The field has 16 bits, hence the limit.
    h->nHandles = static_cast<uint16_t>(std::min<uint32_t>(nextHandle_, 0xFFFF));
    finished_ = true;
    body_.clear();
    return out;
}
