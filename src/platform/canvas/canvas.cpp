/*
 * Holds the value types of a drawing surface and the part of the canvas that does not depend on
 * where it paints. Path calls append an op to one list and its points to another, and a reader
 * walks both in step. Regions wrap a cairo region behind an untyped pointer, and operations test
 * its status first, so a region cairo could not make behaves as empty. The canvas setters swap a
 * field and return the old value, while line and shape calls turn into the DrawLine and
 * DrawPolygon calls that a concrete canvas supplies.
 */
#include "platform/canvas/canvas.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace {

// Turns edges into position and size. The difference is taken in 64 bits because it may not fit in
// 32: left -2000000000 and right 2000000000 give 4000000000, which is held to INT32_MAX. Inverted
// or empty rectangles get size 0, which callers test before handing the result to cairo.
cairo_rectangle_int_t ToCairo(const myrect& r) {
    cairo_rectangle_int_t c;
    c.x = r.left;
    c.y = r.top;
    const int64_t w = static_cast<int64_t>(r.right) - r.left;
    const int64_t h = static_cast<int64_t>(r.bottom) - r.top;
    c.width = w > 0 ? static_cast<int>(w > INT32_MAX ? INT32_MAX : w) : 0;
    c.height = h > 0 ? static_cast<int>(h > INT32_MAX ? INT32_MAX : h) : 0;
    return c;
}

cairo_region_t* R(void* p) { return static_cast<cairo_region_t*>(p); }

// A null test alone is not enough, since cairo reports a failed allocation by returning a non-null
// region whose status is an error.
bool Usable(void* p) { return p != nullptr && cairo_region_status(R(p)) == CAIRO_STATUS_SUCCESS; }

}  // namespace

// ---- CanvasPath ----

void CanvasPath::MoveTo(double x, double y) {
    ops.push_back(Op::MoveTo);
    points.push_back({x, y});
}

void CanvasPath::LineTo(double x, double y) {
    ops.push_back(Op::LineTo);
    points.push_back({x, y});
}

void CanvasPath::CubicTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    ops.push_back(Op::CubicTo);
    points.push_back({x1, y1});
    points.push_back({x2, y2});
    points.push_back({x3, y3});
}

void CanvasPath::Close() { ops.push_back(Op::Close); }

// All four points are stored unresolved, so whoever draws the path works out the arc's angles.
// They must be consumed as a group of four to stay in step with the ops.
void CanvasPath::ArcTo(const myrect& bounds, const mypoint& from, const mypoint& to) {
    ops.push_back(Op::ArcTo);
    points.push_back({static_cast<double>(bounds.left), static_cast<double>(bounds.top)});
    points.push_back({static_cast<double>(bounds.right), static_cast<double>(bounds.bottom)});
    points.push_back({static_cast<double>(from.x), static_cast<double>(from.y)});
    points.push_back({static_cast<double>(to.x), static_cast<double>(to.y)});
}

void CanvasPath::AddPolygon(const mypoint* pts, size_t count) {
    if (pts == nullptr || count == 0) {
        return;
    }
    // The first point only opens the figure and the closing edge comes from Close, so n points
    // give n + 1 ops and n stored points.
    MoveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < count; ++i) {
        LineTo(pts[i].x, pts[i].y);
    }
    Close();
}

// ---- CanvasRegion ----

CanvasRegion::CanvasRegion() : region_(cairo_region_create()) {}

CanvasRegion::CanvasRegion(const myrect& r) : region_(nullptr) {
    const cairo_rectangle_int_t c = ToCairo(r);
    // Empty or inverted rectangles become an empty region, not a cairo rectangle of no size.
    region_ = (c.width > 0 && c.height > 0) ? cairo_region_create_rectangle(&c) : cairo_region_create();
}

CanvasRegion::CanvasRegion(const CanvasRegion& other)
    : region_(Usable(other.region_) ? cairo_region_copy(R(other.region_)) : cairo_region_create()) {}

CanvasRegion& CanvasRegion::operator=(const CanvasRegion& other) {
    if (this != &other) {
        // The copy is made before the old region is destroyed. A source that is not usable is
        // taken over as a new empty region, so its error state does not spread.
        cairo_region_t* copy = Usable(other.region_) ? cairo_region_copy(R(other.region_)) : cairo_region_create();
        if (region_ != nullptr) {
            cairo_region_destroy(R(region_));
        }
        region_ = copy;
    }
    return *this;
}

CanvasRegion::~CanvasRegion() {
    if (region_ != nullptr) {
        cairo_region_destroy(R(region_));
    }
}

bool CanvasRegion::Ok() const { return Usable(region_); }

// Making a new region instead of emptying the old one also gives a region in an error state a
// fresh start.
void CanvasRegion::Clear() {
    if (region_ != nullptr) {
        cairo_region_destroy(R(region_));
    }
    region_ = cairo_region_create();
}

void CanvasRegion::Union(const myrect& r) {
    const cairo_rectangle_int_t c = ToCairo(r);
    if (Usable(region_) && c.width > 0 && c.height > 0) {
        cairo_region_union_rectangle(R(region_), &c);
    }
}

void CanvasRegion::Union(const CanvasRegion& other) {
    if (Usable(region_) && Usable(other.region_)) {
        cairo_region_union(R(region_), R(other.region_));
    }
}

void CanvasRegion::Subtract(const CanvasRegion& other) {
    if (Usable(region_) && Usable(other.region_)) {
        cairo_region_subtract(R(region_), R(other.region_));
    }
}

void CanvasRegion::Intersect(const myrect& r) {
    if (!Usable(region_)) {
        return;
    }
    const cairo_rectangle_int_t c = ToCairo(r);
    // An intersection with nothing is nothing, so an empty rectangle clears the region, whereas in
    // Union it is skipped.
    if (c.width <= 0 || c.height <= 0) {
        Clear();
        return;
    }
    cairo_region_intersect_rectangle(R(region_), &c);
}

// When either side is unusable this region keeps its pixels.
void CanvasRegion::Intersect(const CanvasRegion& other) {
    if (Usable(region_) && Usable(other.region_)) {
        cairo_region_intersect(R(region_), R(other.region_));
    }
}

void CanvasRegion::Assign(const myrect* rects, size_t count) {
    std::vector<cairo_rectangle_int_t> cs;
    cs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const cairo_rectangle_int_t c = ToCairo(rects[i]);
        // Empty rectangles are dropped here, so the count given to cairo may be less than `count`.
        if (c.width > 0 && c.height > 0) {
            cs.push_back(c);
        }
    }
    cairo_region_t* made = nullptr;
    // Cairo takes the count as an int; a longer list goes through single unions instead.
    if (cs.size() <= static_cast<size_t>(INT32_MAX)) {
        made = cairo_region_create_rectangles(cs.data(), static_cast<int>(cs.size()));
    } else {
        made = cairo_region_create();
        for (const cairo_rectangle_int_t& c : cs) {
            cairo_region_union_rectangle(made, &c);
        }
    }
    if (region_ != nullptr) {
        cairo_region_destroy(R(region_));
    }
    region_ = made;
}

bool CanvasRegion::Empty() const { return !Usable(region_) || cairo_region_is_empty(R(region_)); }

size_t CanvasRegion::RectCount() const {
    return Usable(region_) ? static_cast<size_t>(cairo_region_num_rectangles(R(region_))) : 0;
}

myrect CanvasRegion::Rect(size_t i) const {
    // RectCount is 0 for an unusable region, so this one test also covers that case.
    if (i >= RectCount()) {
        return {};
    }
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(R(region_), static_cast<int>(i), &c);
    // Back from size to excluded edges: x 10 with width 30 gives right 40.
    return {c.x, c.y, c.x + c.width, c.y + c.height};
}

myrect CanvasRegion::Extents() const {
    if (Empty()) {
        return {};
    }
    cairo_rectangle_int_t c;
    cairo_region_get_extents(R(region_), &c);
    return {c.x, c.y, c.x + c.width, c.y + c.height};
}

bool CanvasRegion::Contains(int32_t x, int32_t y) const {
    return Usable(region_) && cairo_region_contains_point(R(region_), x, y);
}

bool CanvasRegion::operator==(const CanvasRegion& other) const {
    // An unusable region counts as empty, so it equals another unusable one or an empty one, and
    // differs from a region with pixels.
    if (!Usable(region_) || !Usable(other.region_)) {
        return Empty() && other.Empty();
    }
    return cairo_region_equal(R(region_), R(other.region_));
}

// ---- Canvas ----

CanvasPen Canvas::SelectPen(const CanvasPen& pen) {
    const CanvasPen old = pen_;
    pen_ = pen;
    StateChanged();
    return old;
}

CanvasBrush Canvas::SelectBrush(const CanvasBrush& brush) {
    const CanvasBrush old = brush_;
    brush_ = brush;
    StateChanged();
    return old;
}

CanvasColor Canvas::SetTextColor(CanvasColor color) {
    const CanvasColor old = textColor_;
    textColor_ = color;
    StateChanged();
    return old;
}

// The background colour and mode are stored without a StateChanged call; a canvas that depends on
// them has to read them when it draws.
CanvasColor Canvas::SetBkColor(CanvasColor color) {
    const CanvasColor old = bkColor_;
    bkColor_ = color;
    return old;
}

BackgroundMode Canvas::SetBkMode(BackgroundMode mode) {
    const BackgroundMode old = bkMode_;
    bkMode_ = mode;
    return old;
}

MixMode Canvas::SetMixMode(MixMode mode) {
    const MixMode old = mix_;
    mix_ = mode;
    StateChanged();
    return old;
}

mypoint Canvas::SetWindowOrigin(int32_t x, int32_t y) {
    const mypoint old = origin_;
    origin_.Set(x, y);
    StateChanged();
    return old;
}

void Canvas::MoveTo(int32_t x, int32_t y) { position_.Set(x, y); }

void Canvas::LineTo(int32_t x, int32_t y) {
    if (pen_.style != PenStyle::Null) {
        DrawLine(position_.x, position_.y, x, y);
    }
    // The position moves even when a null pen draws nothing, so a following LineTo starts at the
    // right place.
    position_.Set(x, y);
}

void Canvas::Polyline(const mypoint* points, size_t count) {
    if (points == nullptr || count < 2) {
        return;
    }
    // LineTo moves the current position, so it is saved and put back: a polyline leaves it where
    // it was. As each segment leaves out its end point, the last point of the list is not painted
    // by its own segment.
    const mypoint saved = position_;
    MoveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < count; ++i) {
        LineTo(points[i].x, points[i].y);
    }
    position_ = saved;
}

void Canvas::Polygon(const mypoint* points, size_t count) {
    if (points == nullptr || count < 2) {
        return;
    }
    DrawPolygon(points, count);
}

void Canvas::Rectangle(const myrect& r) {
    // Polygon corners name pixels, while right and bottom are excluded, hence the - 1: {0, 0, 10,
    // 5} gets its far corner at (9, 4) and covers 10 x 5 pixels.
    const mypoint pts[4] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    if (r.right - r.left < 1 || r.bottom - r.top < 1) {
        return;
    }
    DrawPolygon(pts, 4);
}
