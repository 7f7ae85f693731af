/*
 * Draws shapes, text and image blocks onto a 32-bit Cairo image held in memory, and hands its
 * pixels back raw or as PNG. The shape methods put their geometry in a small struct and pass it
 * with a matching Build function to PaintShape, which replays it under the current origin and clip
 * and either lets Cairo paint or flips the pixel bits itself. Characters take another path:
 * outlines are fetched once from the font service, rendered to cached coverage masks and stamped
 * in the text colour. Create must succeed first, since the painting calls do nothing without a
 * context. Painted areas are also reported to a change log when one is set.
 */
#include "platform/canvas/cairo_canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Cairo's own limit on image sizes.
constexpr int32_t kMaxImageSide = 32767;

// Gives the layout Cairo uses for ARGB32 pixels, a native 32-bit word with alpha on top: red 255,
// green 128, blue 0 becomes 0xFFFF8000.
uint32_t ToArgb(CanvasColor c) {
    return 0xFF000000u | (CanvasRed(c) << 16) | (CanvasGreen(c) << 8) | CanvasBlue(c);
}

void SetSource(cairo_t* cr, CanvasColor c) {
    cairo_set_source_rgb(cr, CanvasRed(c) / 255.0, CanvasGreen(c) / 255.0, CanvasBlue(c) / 255.0);
}

// An arc of the ellipse inscribed in the box (l, t)-(r, b), counter-clockwise on the screen from the ray through
// `from` to the ray through `to`, with a line to its start from the current point. Equal rays give the whole
// ellipse; a box without width or height gives the segment the ellipse collapses to.
void AddArc(cairo_t* cr, const CanvasPath::Point& lt, const CanvasPath::Point& rb, const CanvasPath::Point& from,
            const CanvasPath::Point& to) {
    const double cx = (lt.x + rb.x) * 0.5;
    const double cy = (lt.y + rb.y) * 0.5;
    // Taking absolute values lets the box corners come in either order.
    const double rx = std::fabs(rb.x - lt.x) * 0.5;
    const double ry = std::fabs(rb.y - lt.y) * 0.5;
    // Written as a negated test so that NaN radii land here too. Going on with a zero radius would
    // divide by zero below, and a zero scale would put the Cairo context into a lasting error
    // state.
    if (!(rx > 0) || !(ry > 0)) {
        const double a1 = std::atan2(from.y - cy, from.x - cx);
        const double a2 = std::atan2(to.y - cy, to.x - cx);
        cairo_line_to(cr, cx + rx * std::cos(a1), cy + ry * std::sin(a1));
        cairo_line_to(cr, cx + rx * std::cos(a2), cy + ry * std::sin(a2));
        return;
    }
    // Dividing by the radii turns the ellipse into a unit circle, so the angles are the ones
    // cairo_arc_negative needs after scaling. In the box (0, 0)-(200, 100) a ray through (200,
    // 100) gives atan2(50 / 50, 100 / 100), which is 45 degrees, although the ray itself leaves
    // the centre at about 27.
    const double a1 = std::atan2((from.y - cy) / ry, (from.x - cx) / rx);
    double a2 = std::atan2((to.y - cy) / ry, (to.x - cx) / rx);
    // The arc runs towards smaller angles, which is counter-clockwise on the screen because y
    // grows downwards. The end must therefore lie below the start: from 0 to pi/2 becomes 0 to
    // -3pi/2, three quarters of the ellipse. Equal angles also take this branch and give the full
    // turn.
    if (a2 >= a1) {
        a2 -= 2 * M_PI;
    }
    // Cairo transforms points as they join the path, so the scale shapes the arc but is gone again
    // before a stroke, and the pen keeps an even width.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc_negative(cr, 0, 0, 1, a1, a2);
    cairo_restore(cr);
}

// A canvas path with every coordinate moved by `shift` (0.5 puts integer points on pixel centres).
void AddPath(cairo_t* cr, const CanvasPath& path, double shift) {
    // Index of the next unread point. An operation moves it on by its own point count even when it
    // was skipped for lack of points, so a short list leaves segments out instead of reading past
    // the end.
    size_t p = 0;
    auto at = [&](size_t i) {
        return CanvasPath::Point{path.points[i].x + shift, path.points[i].y + shift};
    };
    for (CanvasPath::Op op : path.ops) {
        switch (op) {
            case CanvasPath::Op::MoveTo:
                if (p < path.points.size()) {
                    cairo_move_to(cr, at(p).x, at(p).y);
                }
                p += 1;
                break;
            case CanvasPath::Op::LineTo:
                if (p < path.points.size()) {
                    cairo_line_to(cr, at(p).x, at(p).y);
                }
                p += 1;
                break;
            case CanvasPath::Op::CubicTo:
                if (p + 2 < path.points.size()) {
                    cairo_curve_to(cr, at(p).x, at(p).y, at(p + 1).x, at(p + 1).y, at(p + 2).x, at(p + 2).y);
                }
                p += 3;
                break;
            // Four points are used: two opposite corners of the box, then a point on the start ray
            // and one on the end ray. The shift moves them together, so the angles don't change.
            case CanvasPath::Op::ArcTo:
                if (p + 3 < path.points.size()) {
                    AddArc(cr, at(p), at(p + 1), at(p + 2), at(p + 3));
                }
                p += 4;
                break;
            case CanvasPath::Op::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

// Edges are half-open, with r and b outside the rectangle, and an empty or inverted one adds
// nothing. The 64-bit parameters keep r - l from overflowing for 32-bit coordinates.
void AddRect(cairo_t* cr, int64_t l, int64_t t, int64_t r, int64_t b) {
    if (r > l && b > t) {
        cairo_rectangle(cr, static_cast<double>(l), static_cast<double>(t), static_cast<double>(r - l),
                        static_cast<double>(b - t));
    }
}

// A glyph outline placed by an affine map x' = ax * x + bx, y' = ay * y + by.
struct PlacedOutline {
    // Borrowed, not owned: the outline has to stay alive while the build function runs.
    const FontGlyphPath* path;
    double ax, bx, ay, by;
};

// Replays the outline through the affine map. The current point is tracked in outline units,
// before mapping, because a quadratic segment needs its start to be converted.
void BuildOutline(cairo_t* cr, const void* data) {
    const auto* o = static_cast<const PlacedOutline*>(data);
    const FontGlyphPath& g = *o->path;
    auto X = [o](double x) { return o->ax * x + o->bx; };
    auto Y = [o](double y) { return o->ay * y + o->by; };
    size_t p = 0;
    double cx = 0;
    double cy = 0;
    for (FontGlyphPath::Op op : g.ops) {
        switch (op) {
            case FontGlyphPath::Op::MoveTo:
                if (p < g.points.size()) {
                    cx = g.points[p].x;
                    cy = g.points[p].y;
                    cairo_move_to(cr, X(cx), Y(cy));
                }
                p += 1;
                break;
            case FontGlyphPath::Op::LineTo:
                if (p < g.points.size()) {
                    cx = g.points[p].x;
                    cy = g.points[p].y;
                    cairo_line_to(cr, X(cx), Y(cy));
                }
                p += 1;
                break;
            case FontGlyphPath::Op::QuadTo:
                if (p + 1 < g.points.size()) {
                    const double qx = g.points[p].x;
                    const double qy = g.points[p].y;
                    const double ex = g.points[p + 1].x;
                    const double ey = g.points[p + 1].y;
                    // Cairo has no quadratic curves, so the segment is raised to an equal cubic
                    // whose control points lie two thirds of the way from each end to the
                    // quadratic one. With start 0, control 3 and end 6 they fall at 2 and 4.
                    cairo_curve_to(cr, X(cx + 2.0 / 3.0 * (qx - cx)), Y(cy + 2.0 / 3.0 * (qy - cy)),
                                   X(ex + 2.0 / 3.0 * (qx - ex)), Y(ey + 2.0 / 3.0 * (qy - ey)), X(ex), Y(ey));
                    cx = ex;
                    cy = ey;
                }
                p += 2;
                break;
            case FontGlyphPath::Op::CubicTo:
                if (p + 2 < g.points.size()) {
                    cairo_curve_to(cr, X(g.points[p].x), Y(g.points[p].y), X(g.points[p + 1].x),
                                   Y(g.points[p + 1].y), X(g.points[p + 2].x), Y(g.points[p + 2].y));
                    cx = g.points[p + 2].x;
                    cy = g.points[p + 2].y;
                }
                p += 3;
                break;
            case FontGlyphPath::Op::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

struct Rect64 {
    int64_t l, t, r, b;
};

// Like the other Build functions, this casts an untyped pointer, so the struct passed to
// PaintShape must be the one the function expects; the compiler can't check the pairing.
void BuildRect(cairo_t* cr, const void* data) {
    const auto* r = static_cast<const Rect64*>(data);
    AddRect(cr, r->l, r->t, r->r, r->b);
}

// Serves both FillRegion and the clip in Prepare. A region without rectangles leaves the path
// empty.
void BuildRegion(cairo_t* cr, const void* data) {
    const auto* region = static_cast<const CanvasRegion*>(data);
    for (size_t i = 0; i < region->RectCount(); ++i) {
        const myrect r = region->Rect(i);
        AddRect(cr, r.left, r.top, r.right, r.bottom);
    }
}

void BuildCanvasPath(cairo_t* cr, const void* data) { AddPath(cr, *static_cast<const CanvasPath*>(data), 0.0); }

void BuildCentredPath(cairo_t* cr, const void* data) { AddPath(cr, *static_cast<const CanvasPath*>(data), 0.5); }

struct PointList {
    const mypoint* points;
    size_t count;
    double shift;  // 0.5 to stroke through pixel centres
};

// The first point is read before the count is looked at, so the list must hold at least one.
void BuildPolygon(cairo_t* cr, const void* data) {
    const auto* pl = static_cast<const PointList*>(data);
    cairo_move_to(cr, pl->points[0].x + pl->shift, pl->points[0].y + pl->shift);
    for (size_t i = 1; i < pl->count; ++i) {
        cairo_line_to(cr, pl->points[i].x + pl->shift, pl->points[i].y + pl->shift);
    }
    cairo_close_path(cr);
}

struct EllipseData {
    double cx, cy, rx, ry;
};

void BuildEllipse(cairo_t* cr, const void* data) {
    const auto* e = static_cast<const EllipseData*>(data);
    // Ellipse shrinks the radii by half the pen width, which can take them to zero or below: a box
    // 4 wide with a pen of 5 gives 2 - 2.5 = -0.5. Nothing is drawn then, and the scale below
    // stays valid.
    if (e->rx <= 0 || e->ry <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, e->cx, e->cy);
    cairo_scale(cr, e->rx, e->ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// A rectangle whose corners are quarters of an ellipse of radii rx and ry (already held to half the sides).
struct RoundRectData {
    double l, t, r, b, rx, ry;
};

// Increasing angles run clockwise on the screen. cairo_arc first draws a line from the current
// point to the start of the arc, and BuildRoundRect relies on that for its straight sides.
void QuarterArc(cairo_t* cr, double cx, double cy, double rx, double ry, double a1, double a2) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, a1, a2);
    cairo_restore(cr);
}

void BuildRoundRect(cairo_t* cr, const void* data) {
    const auto* d = static_cast<const RoundRectData*>(data);
    if (!(d->r > d->l) || !(d->b > d->t)) {
        return;
    }
    if (!(d->rx > 0) || !(d->ry > 0)) {
        cairo_rectangle(cr, d->l, d->t, d->r - d->l, d->b - d->t);
        return;
    }
    // Without a new sub-path the first arc could be joined to an earlier point. The corners follow
    // clockwise from the top left, and closing the path supplies the left side.
    cairo_new_sub_path(cr);
    QuarterArc(cr, d->l + d->rx, d->t + d->ry, d->rx, d->ry, M_PI, 1.5 * M_PI);
    QuarterArc(cr, d->r - d->rx, d->t + d->ry, d->rx, d->ry, 1.5 * M_PI, 2 * M_PI);
    QuarterArc(cr, d->r - d->rx, d->b - d->ry, d->rx, d->ry, 0, 0.5 * M_PI);
    QuarterArc(cr, d->l + d->rx, d->b - d->ry, d->rx, d->ry, 0.5 * M_PI, M_PI);
    cairo_close_path(cr);
}

// The pixels of a one-pixel line from (x0, y0) towards (x1, y1), the end point excluded, as rectangles.
struct PixelLine {
    int64_t x0, y0, x1, y1;
    bool dotted;
};

// Lists the exact pixels as filled unit squares rather than stroking, so the choice of pixels
// doesn't depend on Cairo's line rasteriser. A solid line along an axis is merged into one
// rectangle.
void BuildPixelLine(cairo_t* cr, const void* data) {
    const auto* l = static_cast<const PixelLine*>(data);
    const int64_t dx = std::llabs(l->x1 - l->x0);
    const int64_t dy = std::llabs(l->y1 - l->y0);
    if (!l->dotted && (dx == 0 || dy == 0)) {
        if (dx == 0 && dy == 0) {
            return;
        }
        if (dy == 0) {
            // The start pixel belongs to the line in both directions. From 2 to 5 it covers 2, 3
            // and 4; from 5 to 2 it begins at 2 + 1 and covers 3, 4 and 5.
            const int64_t a = l->x1 > l->x0 ? l->x0 : l->x1 + 1;
            AddRect(cr, a, l->y0, a + dx, l->y0 + 1);
        } else {
            const int64_t a = l->y1 > l->y0 ? l->y0 : l->y1 + 1;
            AddRect(cr, l->x0, a, l->x0 + 1, a + dy);
        }
        return;
    }
    // Bresenham; the dotted pen shows three pixels and skips three.
    const int64_t sx = l->x0 < l->x1 ? 1 : -1;
    const int64_t sy = l->y0 < l->y1 ? 1 : -1;
    // The error term decides after each pixel whether x, y or both move. From (0, 0) to (4, 2) it
    // starts at 4 - 2 = 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1). Stopping after
    // max(dx, dy) steps is what leaves the end point out.
    int64_t err = dx - dy;
    int64_t x = l->x0;
    int64_t y = l->y0;
    const int64_t steps = std::max(dx, dy);
    for (int64_t i = 0; i < steps; ++i) {
        // The pattern counts steps along the longer axis and starts afresh for each line: steps 0
        // to 2 show, 3 to 5 are skipped, 6 shows again.
        if (!l->dotted || (i % 6) < 3) {
            AddRect(cr, x, y, x + 1, y + 1);
        }
        const int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

struct WideLine {
    double x0, y0, x1, y1;
};

void BuildWideLine(cairo_t* cr, const void* data) {
    const auto* l = static_cast<const WideLine*>(data);
    cairo_move_to(cr, l->x0, l->y0);
    cairo_line_to(cr, l->x1, l->y1);
}

}  // namespace

CairoCanvas::~CairoCanvas() {
    Release();
    ClearMasks();
}

// Invalidates any pointer Mask has returned. Entries for blank glyphs have no surface to destroy.
void CairoCanvas::ClearMasks() {
    for (auto& entry : masks_) {
        if (entry.second.surface != nullptr) {
            cairo_surface_destroy(entry.second.surface);
        }
    }
    masks_.clear();
    maskBytes_ = 0;
}

// There are three outcomes. A null result means no mask could be made and the caller has to draw
// the outline itself; a mask without a surface means the glyph has no area and nothing needs
// drawing; otherwise the mask is ready to stamp. The cache keeps ownership, and the pointer lasts
// until the cache is next cleared.
const CairoCanvas::GlyphMask* CairoCanvas::Mask(const GlyphKey& key, const FontGlyphPath& path, bool antialias) {
    // Masks of up to a million pixels each and 16 MiB in all are kept; beyond that the cache starts again.
    constexpr int64_t kMaxMaskPixels = int64_t{1} << 20;
    constexpr size_t kMaxMaskBytes = size_t{16} << 20;
    auto it = masks_.find(key);
    if (it != masks_.end()) {
        return &it->second;
    }
    if (cr_ == nullptr) {
        return nullptr;
    }
    // Outlines have y growing upwards, so it is negated here. The mask is laid out around the
    // glyph's own origin, which lets one mask serve any whole-pixel position.
    const PlacedOutline unit{&path, 1.0, 0.0, -1.0, 0.0};
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    // The canvas context is borrowed just for measuring. The identity matrix makes the extents
    // plain pixels, and the path is cleared by hand because cairo_restore doesn't bring back or
    // drop a path.
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    BuildOutline(cr_, &unit);
    cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
    cairo_new_path(cr_);
    cairo_restore(cr_);
    GlyphMask mask;
    if (x2 > x1 && y2 > y1) {
        // Rejects NaN as well as huge extents. Within these limits the casts below are in range
        // and w * h can't overflow.
        if (!(x1 > -1e6 && y1 > -1e6 && x2 < 1e6 && y2 < 1e6)) {
            return nullptr;
        }
        // A pixel of margin is kept on each side. Extents of 0.3 to 7.6 give left = 0 - 1 = -1 and
        // a width of 8 + 1 + 1 = 10, covering columns -1 to 8.
        const int64_t left = static_cast<int64_t>(std::floor(x1)) - 1;
        const int64_t top = static_cast<int64_t>(std::floor(y1)) - 1;
        const int64_t w = static_cast<int64_t>(std::ceil(x2)) + 1 - left;
        const int64_t h = static_cast<int64_t>(std::ceil(y2)) + 1 - top;
        if (w * h > kMaxMaskPixels) {
            return nullptr;
        }
        // The mask stores coverage without colour, so the same entry works for any text colour.
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(w), static_cast<int>(h));
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        cairo_t* m = cairo_create(surface);
        cairo_set_antialias(m, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(m, CAIRO_FILL_RULE_EVEN_ODD);
        // Brings the top left of the measured box to pixel (0, 0) of the mask; left and top are
        // kept below to undo this when stamping.
        cairo_translate(m, static_cast<double>(-left), static_cast<double>(-top));
        BuildOutline(m, &unit);
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        cairo_fill(m);
        const bool ok = cairo_status(m) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(m);
        if (!ok) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        cairo_surface_flush(surface);
        mask.surface = surface;
        mask.left = static_cast<int32_t>(left);
        mask.top = static_cast<int32_t>(top);
        mask.bytes = static_cast<size_t>(cairo_image_surface_get_stride(surface)) * static_cast<size_t>(h);
    }
    // Clearing comes before the insertion, so the new mask survives and the returned pointer is
    // valid. Blank glyphs add no bytes, which is why the number of entries is limited as well.
    if (maskBytes_ + mask.bytes > kMaxMaskBytes || masks_.size() >= 4096) {
        ClearMasks();
    }
    maskBytes_ += mask.bytes;
    return &masks_.emplace(key, mask).first->second;
}

// Drops the image but leaves the glyph caches, the clip and the origin as they are. The masks are
// separate surfaces, so they can be used again with the next image.
void CairoCanvas::Release() {
    if (cr_ != nullptr) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    width_ = 0;
    height_ = 0;
}

// The old image is given up before the new size is checked, so a failed call leaves the canvas
// without an image.
bool CairoCanvas::Create(int32_t width, int32_t height) {
    Release();
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        return false;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error object instead of a null pointer, and that object
    // still has to be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    cairo_t* cr = cairo_create(s);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        return false;
    }
    surface_ = s;
    cr_ = cr;
    width_ = width;
    height_ = height;
    // A new image surface starts out transparent; painting it white also makes each pixel opaque.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    cairo_surface_flush(surface_);
    return true;
}

// The flush makes sure pending drawing has reached memory. The pointer belongs to the surface and
// is dead after Release or Create.
const uint8_t* CairoCanvas::Data() const {
    if (surface_ == nullptr) {
        return nullptr;
    }
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int32_t CairoCanvas::Stride() const { return surface_ != nullptr ? cairo_image_surface_get_stride(surface_) : 0; }

// Positions outside the image, or a canvas without one, read as white.
CanvasColor CairoCanvas::Pixel(int32_t x, int32_t y) const {
    const uint8_t* data = Data();
    if (data == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return kCanvasWhite;
    }
    uint32_t v;
    // Rows are a stride apart, which Cairo chooses and which need not be derived from the width by
    // callers. Copying the four bytes avoids an aliased read, and the word then splits the same
    // way on either byte order.
    std::memcpy(&v, data + static_cast<size_t>(y) * static_cast<size_t>(Stride()) + static_cast<size_t>(x) * 4,
                4);
    return CanvasRgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

bool CairoCanvas::WritePng(const std::string& path) const {
    if (surface_ == nullptr) {
        return false;
    }
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

namespace {

// Called from inside Cairo's C code, through which an exception must not travel. Running out of
// memory becomes a status that stops the writer and makes EncodePng fail.
cairo_status_t AppendPngBytes(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool CairoCanvas::EncodePng(std::string& bytes) const {
    bytes.clear();
    if (surface_ == nullptr) {
        return false;
    }
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png_stream(surface_, AppendPngBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        // Parts of the PNG may already have arrived, so a failure empties the string rather than
        // leaving a truncated image.
        bytes.clear();
        return false;
    }
    return true;
}

// Call this between cairo_save and cairo_restore, since a Cairo clip can otherwise only shrink.
// The origin is applied first, so the clip region is in the same coordinates as the shapes and
// moves with the origin. An empty region with the clip on hides everything.
void CairoCanvas::Prepare(cairo_t* cr) const {
    cairo_translate(cr, -static_cast<double>(origin_.x), -static_cast<double>(origin_.y));
    if (clipped_) {
        cairo_new_path(cr);
        BuildRegion(cr, &clip_);
        cairo_clip(cr);
    }
}

// The build function may run twice, once to measure and once to draw, so it must only add to the
// path and give the same result each time. With NotXorPen the antialias flag has no effect,
// because a pixel is either flipped or not.
void CairoCanvas::PaintShape(Builder build, const void* data, Paint paint, double lineWidth, CanvasColor color,
                             bool antialias) {
    if (cr_ == nullptr) {
        return;
    }
    if (mix_ == MixMode::CopyPen) {
        cairo_save(cr_);
        Prepare(cr_);
        cairo_new_path(cr_);
        cairo_set_antialias(cr_, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        // Under the even-odd rule an area covered twice within one shape is left unpainted, which
        // is how inner contours become holes.
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        build(cr_, data);
        SetSource(cr_, color);
        if (paint == Paint::Fill) {
            if (changeLog_ != nullptr) {
                double x1, y1, x2, y2;
                // Measured before painting because cairo_fill consumes the path. These extents
                // ignore the clip, so the logged area can be larger than what was painted. The
                // conversion to device coordinates takes the origin off.
                cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
                cairo_user_to_device(cr_, &x1, &y1);
                cairo_user_to_device(cr_, &x2, &y2);
                NoteChange(x1, y1, x2, y2, 1);
            }
            cairo_fill(cr_);
        } else {
            cairo_set_line_width(cr_, lineWidth);
            cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
            if (changeLog_ != nullptr) {
                double x1, y1, x2, y2;
                cairo_stroke_extents(cr_, &x1, &y1, &x2, &y2);
                cairo_user_to_device(cr_, &x1, &y1);
                cairo_user_to_device(cr_, &x2, &y2);
                NoteChange(x1, y1, x2, y2, 1);
            }
            cairo_stroke(cr_);
        }
        cairo_restore(cr_);
        return;
    }

    // NotXorPen: the shape's pixels are found on a mask of the image's size, then the colour bits of exactly
    // those pixels become NOT (pen XOR pixel).
    cairo_save(cr_);
    Prepare(cr_);
    cairo_new_path(cr_);
    build(cr_, data);
    double x1, y1, x2, y2;
    if (paint == Paint::Fill) {
        cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
    } else {
        cairo_set_line_width(cr_, lineWidth);
        cairo_stroke_extents(cr_, &x1, &y1, &x2, &y2);
    }
    cairo_user_to_device(cr_, &x1, &y1);
    cairo_user_to_device(cr_, &x2, &y2);
    cairo_new_path(cr_);
    cairo_restore(cr_);
    // Clamping while still in floating point keeps far-off coordinates from overflowing the casts
    // and limits the mask to the image. On an image 16 wide, extents of -3.2 to 20.5 become 0 to
    // 16.
    const int32_t left = static_cast<int32_t>(std::clamp(std::floor(std::min(x1, x2)), 0.0, double(width_)));
    const int32_t top = static_cast<int32_t>(std::clamp(std::floor(std::min(y1, y2)), 0.0, double(height_)));
    const int32_t right = static_cast<int32_t>(std::clamp(std::ceil(std::max(x1, x2)), 0.0, double(width_)));
    const int32_t bottom = static_cast<int32_t>(std::clamp(std::ceil(std::max(y1, y2)), 0.0, double(height_)));
    if (right <= left || bottom <= top) {
        return;
    }
    NoteChange(left, top, right, bottom, 0);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, right - left, bottom - top);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return;
    }
    cairo_t* m = cairo_create(mask);
    // The mask's corner is moved first, then Prepare adds the origin and clip, so shapes land on
    // the mask as they would on the image, less (left, top). The clip thereby limits which pixels
    // are flipped.
    cairo_translate(m, -left, -top);
    Prepare(m);
    cairo_set_antialias(m, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(m, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(m);
    build(m, data);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    if (paint == Paint::Fill) {
        cairo_fill(m);
    } else {
        cairo_set_line_width(m, lineWidth);
        cairo_set_line_cap(m, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(m, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(m);
    }
    cairo_destroy(m);
    cairo_surface_flush(mask);
    // Direct access needs a flush before it and cairo_surface_mark_dirty after it; without them
    // Cairo could overlook pending drawing or the pixels changed here.
    cairo_surface_flush(surface_);
    const uint8_t* mdata = cairo_image_surface_get_data(mask);
    const int32_t mstride = cairo_image_surface_get_stride(mask);
    uint8_t* data8 = cairo_image_surface_get_data(surface_);
    const int32_t stride = cairo_image_surface_get_stride(surface_);
    const uint32_t pen = ToArgb(color) & 0x00FFFFFFu;
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* mrow = mdata + static_cast<size_t>(y - top) * static_cast<size_t>(mstride);
        uint8_t* row = data8 + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int32_t x = left; x < right; ++x) {
            if (mrow[x - left] < 128) {
                continue;
            }
            uint32_t v;
            std::memcpy(&v, row + static_cast<size_t>(x) * 4, 4);
            // Alpha is kept. A pen of 0x0000FF on white gives NOT 0xFFFF00 = 0x0000FF, and the
            // same pen again gives NOT 0x000000, white. Drawing a shape twice thus restores the
            // picture.
            v = (v & 0xFF000000u) | (~(pen ^ v) & 0x00FFFFFFu);
            std::memcpy(row + static_cast<size_t>(x) * 4, &v, 4);
        }
    }
    cairo_surface_mark_dirty(surface_);
    cairo_surface_destroy(mask);
}

// Takes image coordinates in either corner order and appends one rectangle per call without
// merging. The margin widens the rounded box: 2.4 to 5.1 with a margin of 1 becomes 1 to 7. Boxes
// that fall outside the image are not logged.
void CairoCanvas::NoteChange(double x1, double y1, double x2, double y2, double margin) {
    if (changeLog_ == nullptr) {
        return;
    }
    const double left = std::clamp(std::floor(std::min(x1, x2)) - margin, 0.0, double(width_));
    const double top = std::clamp(std::floor(std::min(y1, y2)) - margin, 0.0, double(height_));
    const double right = std::clamp(std::ceil(std::max(x1, x2)) + margin, 0.0, double(width_));
    const double bottom = std::clamp(std::ceil(std::max(y1, y2)) + margin, 0.0, double(height_));
    if (right > left && bottom > top) {
        changeLog_->push_back({static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                               static_cast<int32_t>(bottom)});
    }
}

// Picks one of three methods: exact pixels for thin or dotted lines, a plain rectangle for wide
// lines along an axis, and a Cairo stroke with round ends for wide slanted ones. A dotted line is
// one pixel wide whatever the pen's width.
void CairoCanvas::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t w = pen_.PixelWidth();
    if (w == 1 || pen_.style == PenStyle::Dot) {
        const PixelLine l{x0, y0, x1, y1, pen_.style == PenStyle::Dot};
        PaintShape(BuildPixelLine, &l, Paint::Fill, 0, pen_.color, false);
        return;
    }
    if (x0 == x1 || y0 == y1) {
        if (x0 == x1 && y0 == y1) {
            return;
        }
        // A wide line along an axis covers the pen's width centred on the line, the end point excluded.
        const int64_t half = w / 2;
        Rect64 r;
        if (x0 == x1) {
            const int64_t a = y1 > y0 ? y0 : int64_t{y1} + 1;
            r = {int64_t{x0} - half, a, int64_t{x0} - half + w, a + std::llabs(int64_t{y1} - y0)};
        } else {
            const int64_t a = x1 > x0 ? x0 : int64_t{x1} + 1;
            r = {a, int64_t{y0} - half, a + std::llabs(int64_t{x1} - x0), int64_t{y0} - half + w};
        }
        PaintShape(BuildRect, &r, Paint::Fill, 0, pen_.color, false);
        return;
    }
    const WideLine l{x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5};
    PaintShape(BuildWideLine, &l, Paint::Stroke, w, pen_.color, false);
}

void CairoCanvas::DrawPolygon(const mypoint* points, size_t count) {
    // The interior goes first so that the outline is painted over its edge.
    if (!brush_.hollow) {
        const PointList pl{points, count, 0.0};
        PaintShape(BuildPolygon, &pl, Paint::Fill, 0, brush_.color, false);
    }
    if (pen_.style != PenStyle::Null) {
        if (pen_.PixelWidth() == 1) {
            // Each side leaves out its end point, which the next side draws as its start, so a
            // corner isn't drawn by both. With NotXorPen a second pass would flip it back. The
            // modulo joins the last point to the first.
            for (size_t i = 0; i < count; ++i) {
                const mypoint& a = points[i];
                const mypoint& b = points[(i + 1) % count];
                DrawLine(a.x, a.y, b.x, b.y);
            }
        } else {
            const PointList pl{points, count, 0.5};
            PaintShape(BuildPolygon, &pl, Paint::Stroke, pen_.PixelWidth(), pen_.color, false);
        }
    }
}

void CairoCanvas::Ellipse(const myrect& b) {
    const EllipseData e{(b.left + b.right) / 2.0, (b.top + b.bottom) / 2.0, (b.right - b.left) / 2.0,
                        (b.bottom - b.top) / 2.0};
    if (!brush_.hollow) {
        PaintShape(BuildEllipse, &e, Paint::Fill, 0, brush_.color, false);
    }
    if (pen_.style != PenStyle::Null) {
        const double w = pen_.PixelWidth();
        // A stroke spreads half its width to either side, so the radii are reduced to keep the
        // outline inside the box. In a box 20 wide with a pen of 2, the radius 10 becomes 9 and
        // the stroke reaches from 8 to 10.
        const EllipseData inner{e.cx, e.cy, e.rx - w / 2, e.ry - w / 2};
        PaintShape(BuildEllipse, &inner, Paint::Stroke, w, pen_.color, false);
    }
}

void CairoCanvas::RoundRect(const myrect& b, int32_t ellipseWidth, int32_t ellipseHeight) {
    const double w = static_cast<double>(b.right) - b.left;
    const double h = static_cast<double>(b.bottom) - b.top;
    if (!(w > 0) || !(h > 0)) {
        return;
    }
    // The ellipse sizes are full diameters, held to the sides so that opposite corners can't
    // overlap: a width of 100 on a box 40 wide gives a radius of 20.
    const double rx = std::clamp(static_cast<double>(ellipseWidth), 0.0, w) * 0.5;
    const double ry = std::clamp(static_cast<double>(ellipseHeight), 0.0, h) * 0.5;
    const RoundRectData outer{static_cast<double>(b.left), static_cast<double>(b.top), static_cast<double>(b.right),
                              static_cast<double>(b.bottom), rx, ry};
    if (!brush_.hollow) {
        PaintShape(BuildRoundRect, &outer, Paint::Fill, 0, brush_.color, false);
    }
    if (pen_.style != PenStyle::Null) {
        const double pw = pen_.PixelWidth();
        const double half = pw / 2;
        // Moves the stroke's centre line in by half the pen, radii included, so its outer edge
        // follows the box. A radius that reaches zero gives a square corner, and a pen as wide as
        // the box gives no outline.
        const RoundRectData inner{outer.l + half, outer.t + half, outer.r - half, outer.b - half,
                                  std::max(0.0, rx - half), std::max(0.0, ry - half)};
        if (inner.r > inner.l && inner.b > inner.t) {
            PaintShape(BuildRoundRect, &inner, Paint::Stroke, pw, pen_.color, false);
        }
    }
}

// Fills use the coordinates as pixel edges, whereas StrokePath moves them by half a pixel to run
// through pixel centres.
void CairoCanvas::FillPath(const CanvasPath& path) {
    if (!brush_.hollow && !path.Empty()) {
        PaintShape(BuildCanvasPath, &path, Paint::Fill, 0, brush_.color, false);
    }
}

void CairoCanvas::StrokePath(const CanvasPath& path) {
    if (pen_.style != PenStyle::Null && !path.Empty()) {
        PaintShape(BuildCentredPath, &path, Paint::Stroke, pen_.PixelWidth(), pen_.color, false);
    }
}

// Uses the brush passed in, not the selected one, but still obeys the current mix mode; DrawChar
// has to switch the mode for that reason.
void CairoCanvas::FillRect(const myrect& r, const CanvasBrush& brush) {
    if (brush.hollow) {
        return;
    }
    const Rect64 rr{r.left, r.top, r.right, r.bottom};
    PaintShape(BuildRect, &rr, Paint::Fill, 0, brush.color, false);
}

void CairoCanvas::FillRegion(const CanvasRegion& region, const CanvasBrush& brush) {
    if (brush.hollow || region.Empty()) {
        return;
    }
    PaintShape(BuildRegion, &region, Paint::Fill, 0, brush.color, false);
}

// Replaces the earlier clip instead of intersecting with it. It takes effect when the next drawing
// call runs Prepare.
void CairoCanvas::SetClipRect(const myrect& r) {
    clip_ = CanvasRegion(r);
    clipped_ = true;
}

void CairoCanvas::SetClipRegion(const CanvasRegion& region) {
    clip_ = region;
    clipped_ = true;
}

void CairoCanvas::ResetClip() {
    clip_.Clear();
    clipped_ = false;
}

// The block overwrites what was there whatever the mix mode. The target position follows this
// canvas's origin and clip, while sx and sy count from the corner of the source image and ignore
// the source's origin. A source of another canvas type is silently skipped.
void CairoCanvas::BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Canvas& source, int32_t sx, int32_t sy) {
    const auto* src = dynamic_cast<const CairoCanvas*>(&source);
    if (cr_ == nullptr || src == nullptr || src->surface_ == nullptr || w <= 0 || h <= 0) {
        return;
    }
    NoteChange(double(x) - origin_.x, double(y) - origin_.y, double(x) - origin_.x + w, double(y) - origin_.y + h, 0);
    cairo_surface_t* from = src->surface_;
    cairo_surface_t* copy = nullptr;
    if (from == surface_) {
        // Copying within one image reads a snapshot, as the block may overlap itself.
        copy = cairo_surface_create_similar_image(surface_, CAIRO_FORMAT_ARGB32, width_, height_);
        cairo_t* c = cairo_create(copy);
        cairo_set_source_surface(c, surface_, 0, 0);
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        cairo_paint(c);
        cairo_destroy(c);
        from = copy;
    }
    cairo_save(cr_);
    Prepare(cr_);
    cairo_new_path(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    AddRect(cr_, x, y, int64_t{x} + w, int64_t{y} + h);
    cairo_clip(cr_);
    // Outside the source image a copy reads white, as an off-screen bitmap's unused area does.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr_);
    cairo_new_path(cr_);
    // Intersects the block with the source image as it lies at (x - sx, y - sy). With x = 10, w =
    // 20, sx = -5 and a source 8 wide, the image covers columns 15 to 22, and 10 to 14 and 23 to
    // 29 keep the white painted above.
    AddRect(cr_, std::max<int64_t>(x, int64_t{x} - sx), std::max<int64_t>(y, int64_t{y} - sy),
            std::min<int64_t>(int64_t{x} + w, int64_t{x} - sx + src->width_),
            std::min<int64_t>(int64_t{y} + h, int64_t{y} - sy + src->height_));
    cairo_set_source_surface(cr_, from, static_cast<double>(x) - sx, static_cast<double>(y) - sy);
    cairo_fill(cr_);
    cairo_restore(cr_);
    if (copy != nullptr) {
        cairo_surface_destroy(copy);
    }
}

// Returns null both for a glyph the service can't supply and for one without any segments. The two
// are cached alike as an empty path, so the service isn't asked again. Use the pointer before the
// next call, which may clear the cache.
const FontGlyphPath* CairoCanvas::Outline(FontService& fonts, FontHandle handle, uint32_t code, bool doubleByte) {
    // Font handles are numbers that mean something only to the service that gave them out, so both
    // caches, keyed by handle id, are dropped when another service is used.
    if (outlineService_ != &fonts) {
        outlines_.clear();
        ClearMasks();
        outlineService_ = &fonts;
    }
    // The code takes the low 32 bits, the double-byte flag bit 32 and the handle id the bits
    // above. Id 2, double-byte, code 0x41 gives 0x500000041, so single-byte and double-byte uses
    // of one code stay apart.
    const uint64_t key = (static_cast<uint64_t>(handle.id) << 33) | (doubleByte ? (uint64_t{1} << 32) : 0) | code;
    auto it = outlines_.find(key);
    if (it != outlines_.end()) {
        return it->second.ops.empty() ? nullptr : &it->second;
    }
    FontGlyphPath path;
    if (!fonts.GlyphOutline(handle, code, doubleByte, path)) {
        path.Clear();
    }
    // Masks can stay when outlines are dropped, since a rendered mask no longer refers to its
    // outline.
    if (outlines_.size() > 4096) {
        outlines_.clear();
    }
    auto placed = outlines_.emplace(key, std::move(path)).first;
    return placed->second.ops.empty() ? nullptr : &placed->second;
}

// The point (x, y) is the glyph's origin on the baseline. Text is painted plainly whatever the mix
// mode.
void CairoCanvas::DrawChar(const CanvasFont& font, int32_t x, int32_t y, uint32_t code, bool doubleByte) {
    if (cr_ == nullptr) {
        return;
    }
    FontService& fonts = ReferenceFonts();
    const FontHandle h = fonts.Open(font.face, font.bold, font.italic, font.pixelHeight, font.quality);
    // Done before the outline is looked up, so a blank character still gets its background. The
    // cell spans the advance width and the font's ascent and descent; if either metrics call
    // fails, the text is drawn without it.
    if (bkMode_ == BackgroundMode::Opaque) {
        FontTextMetrics tm;
        FontGlyphMetrics gm;
        if (fonts.TextMetrics(h, tm) && fonts.GlyphMetrics(h, code, doubleByte, gm)) {
            const MixMode saved = mix_;
            mix_ = MixMode::CopyPen;
            FillRect({x, y - tm.ascent, x + gm.cellIncX, y + tm.descent}, CanvasBrush::Solid(bkColor_));
            mix_ = saved;
        }
    }
    const FontGlyphPath* path = Outline(fonts, h, code, doubleByte);
    if (path == nullptr) {
        return;
    }
    const bool antialias = font.quality != 3;
    // The antialias choice is part of the key because smoothed and unsmoothed renderings of the
    // same glyph are different masks.
    const GlyphKey key{h.id, code, (doubleByte ? 1u : 0u) | (antialias ? 2u : 0u)};
    if (const GlyphMask* mask = Mask(key, *path, antialias)) {
        if (mask->surface != nullptr) {
            // The change log wants image coordinates, so the origin is taken off by hand here. The
            // stamping below uses drawing coordinates, as Prepare has already moved the context.
            const double left = static_cast<double>(x) + mask->left - origin_.x;
            const double top = static_cast<double>(y) + mask->top - origin_.y;
            NoteChange(left, top, left + cairo_image_surface_get_width(mask->surface),
                       top + cairo_image_surface_get_height(mask->surface), 0);
            cairo_save(cr_);
            Prepare(cr_);
            cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
            SetSource(cr_, textColor_);
            cairo_mask_surface(cr_, mask->surface, static_cast<double>(x) + mask->left,
                               static_cast<double>(y) + mask->top);
            cairo_restore(cr_);
        }
        return;
    }
    // Reached when Mask gave null, for example for a glyph of more than a million pixels. The map
    // places the outline as the mask would: at (100, 50) the outline point (3, 10) lands on (103,
    // 40).
    const PlacedOutline o{path, 1.0, static_cast<double>(x), -1.0, static_cast<double>(y)};
    const MixMode saved = mix_;
    mix_ = MixMode::CopyPen;
    PaintShape(BuildOutline, &o, Paint::Fill, 0, textColor_, font.quality != 3);
    mix_ = saved;
}

// Stretches the glyph to fill the rectangle, with independent scales across and down, so its
// proportions may change. No background is painted, even in opaque mode.
void CairoCanvas::DrawGlyphInRect(const CanvasFont& font, const myrect& r, uint32_t code) {
    if (cr_ == nullptr || r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    FontService& fonts = ReferenceFonts();
    const FontHandle h = fonts.Open(font.face, font.bold, font.italic, font.pixelHeight, font.quality);
    FontGlyphMetrics gm;
    if (!fonts.GlyphMetrics(h, code, false, gm) || gm.blackBoxX == 0 || gm.blackBoxY == 0) {
        return;
    }
    const FontGlyphPath* path = Outline(fonts, h, code, false);
    if (path == nullptr) {
        return;
    }
    // The outline's own extent is mapped onto the rectangle (the black box, rounded outwards to whole pixels,
    // would leave a pixel or more of the rectangle empty once scaled); y grows upwards in the outline.
    const PlacedOutline unit{path, 1.0, 0.0, 1.0, 0.0};
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    BuildOutline(cr_, &unit);
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
    cairo_new_path(cr_);
    cairo_restore(cr_);
    // An outline with almost no width or height would make the scales below explode or divide by
    // zero.
    if (!(x2 - x1 > 1e-6) || !(y2 - y1 > 1e-6)) {
        return;
    }
    const double sx = static_cast<double>(int64_t{r.right} - r.left) / (x2 - x1);
    const double sy = static_cast<double>(int64_t{r.bottom} - r.top) / (y2 - y1);
    // Chosen so that x1 maps to the left edge and y2 to the top. With x from 2 to 12 and a
    // rectangle from 100 to 150, sx is 5 and the offset 90, so 2 goes to 100 and 12 to 150. The
    // negative sy turns the glyph upright.
    const PlacedOutline o{path, sx, r.left - sx * x1, -sy, r.top + sy * y2};
    const MixMode saved = mix_;
    mix_ = MixMode::CopyPen;
    PaintShape(BuildOutline, &o, Paint::Fill, 0, textColor_, font.quality != 3);
    mix_ = saved;
}
