// The drawing surface of the program: what the element handlers and the drawing context paint on.
//
// The meanings are those of a classic raster device context, so that the drawing rules of the handlers keep their
// pixel results:
//  - Coordinates are integers in logical units; the window origin (SetWindowOrigin) is the logical point drawn at
//    device pixel (0, 0).
//  - A pen has a style (solid, dotted or none), a width (0 or 1 = one pixel) and a colour. MoveTo/LineTo draw from
//    the current position to the end point, the end point excluded.
//  - A brush is solid or hollow. FillRect fills from (left, top) up to but excluding right and bottom.
//  - Polygons, ellipses and rounded rectangles are filled with the brush and outlined with the pen; a hollow brush
//    leaves the inside as it is.
//  - The mix mode NotXorPen paints dst = NOT (pen XOR dst) on the colour bits: a black pen inverts, a white pen
//    leaves every pixel as it is, and painting the same black shape twice restores every byte.
//  - Text is drawn one character at a time at a baseline, in the text colour; the glyph is the one the font
//    service measures for the code (platform/fonts/code_mapping.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/mypoint.h"
#include "foundation/myrect.h"

using CanvasColor = uint32_t;  // 0x00BBGGRR

constexpr CanvasColor CanvasRgb(uint32_t r, uint32_t g, uint32_t b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr uint32_t CanvasRed(CanvasColor c) { return c & 0xFFu; }
constexpr uint32_t CanvasGreen(CanvasColor c) { return (c >> 8) & 0xFFu; }
constexpr uint32_t CanvasBlue(CanvasColor c) { return (c >> 16) & 0xFFu; }

inline constexpr CanvasColor kCanvasBlack = CanvasRgb(0, 0, 0);
inline constexpr CanvasColor kCanvasWhite = CanvasRgb(255, 255, 255);

enum class PenStyle : uint8_t { Solid, Dot, Null };

struct CanvasPen {
    PenStyle style = PenStyle::Solid;
    int32_t width = 0;  // 0 and 1 are one pixel
    CanvasColor color = kCanvasBlack;

    static CanvasPen Solid(CanvasColor c, int32_t w = 0) { return {PenStyle::Solid, w, c}; }
    static CanvasPen Dotted(CanvasColor c) { return {PenStyle::Dot, 0, c}; }
    static CanvasPen None() { return {PenStyle::Null, 0, kCanvasBlack}; }
    // The width in pixels the pen draws with.
    int32_t PixelWidth() const { return width < 1 ? 1 : width; }
    friend bool operator==(const CanvasPen&, const CanvasPen&) = default;
};

struct CanvasBrush {
    bool hollow = false;
    CanvasColor color = kCanvasWhite;

    static CanvasBrush Solid(CanvasColor c) { return {false, c}; }
    static CanvasBrush Hollow() { return {true, kCanvasWhite}; }
    friend bool operator==(const CanvasBrush&, const CanvasBrush&) = default;
};

enum class MixMode : uint8_t { CopyPen, NotXorPen };
enum class BackgroundMode : uint8_t { Transparent, Opaque };

// A font as the canvas opens it on the reference font service.
struct CanvasFont {
    std::string face;  // code page 1252 bytes
    bool bold = false;
    bool italic = false;
    int32_t pixelHeight = 1;  // em height in pixels
    uint8_t quality = 2;      // 3 = no anti-aliasing
};

// A filled or stroked path with fractional coordinates (logical units).
class CanvasPath {
public:
    enum class Op : uint8_t { MoveTo, LineTo, CubicTo, Close, ArcTo };
    struct Point {
        double x = 0;
        double y = 0;
    };
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CubicTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void Close();
    // A line from the current point to the start of an arc of the ellipse inscribed in `bounds`, then the arc
    // counter-clockwise as seen on the screen (y grows downwards) from where the ray from the centre through
    // `from` meets the ellipse to where the ray through `to` meets it. The arc's end becomes the current point.
    // Without a current point the arc starts the figure. Stored as four points: the bounds' top-left and
    // bottom-right corners, `from` and `to`.
    void ArcTo(const myrect& bounds, const mypoint& from, const mypoint& to);
    // Adds a closed polygon.
    void AddPolygon(const mypoint* points, size_t count);
    bool Empty() const { return ops.empty(); }

    std::vector<Op> ops;
    std::vector<Point> points;  // MoveTo/LineTo 1, CubicTo 3, ArcTo 4, Close none
};

// A set of pixels made of rectangles (right and bottom excluded), as an area to fill or clip to.
class CanvasRegion {
public:
    CanvasRegion();
    explicit CanvasRegion(const myrect& r);
    CanvasRegion(const CanvasRegion& other);
    CanvasRegion& operator=(const CanvasRegion& other);
    ~CanvasRegion();

    // False when the region could not be made (out of memory); every operation then does nothing.
    bool Ok() const;
    void Clear();
    void Union(const myrect& r);
    void Union(const CanvasRegion& other);
    void Subtract(const CanvasRegion& other);
    void Intersect(const myrect& r);
    void Intersect(const CanvasRegion& other);
    // Becomes the union of `count` rectangles, sorted out at once rather than one union after another.
    void Assign(const myrect* rects, size_t count);
    bool Empty() const;
    size_t RectCount() const;
    myrect Rect(size_t i) const;
    myrect Extents() const;
    bool Contains(int32_t x, int32_t y) const;
    bool operator==(const CanvasRegion& other) const;

    void* Native() const { return region_; }  // cairo_region_t*

private:
    void* region_;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // Size of the surface in device pixels (0 for a canvas without a surface).
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;

    // ---- State; each setter returns the previous value ----
    CanvasPen SelectPen(const CanvasPen& pen);
    CanvasBrush SelectBrush(const CanvasBrush& brush);
    CanvasColor SetTextColor(CanvasColor color);
    CanvasColor SetBkColor(CanvasColor color);
    BackgroundMode SetBkMode(BackgroundMode mode);
    MixMode SetMixMode(MixMode mode);
    mypoint SetWindowOrigin(int32_t x, int32_t y);
    const CanvasPen& Pen() const { return pen_; }
    const CanvasBrush& Brush() const { return brush_; }
    CanvasColor TextColor() const { return textColor_; }
    CanvasColor BkColor() const { return bkColor_; }
    BackgroundMode BkMode() const { return bkMode_; }
    MixMode Mix() const { return mix_; }
    mypoint WindowOrigin() const { return origin_; }
    mypoint CurrentPosition() const { return position_; }

    // ---- Lines and shapes (current pen, brush and mix mode) ----
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    void Polyline(const mypoint* points, size_t count);
    void Polygon(const mypoint* points, size_t count);
    void Rectangle(const myrect& r);  // brush fill inside, pen outline
    // The ellipse inscribed in the bounds; the pen's width lies inside them.
    virtual void Ellipse(const myrect& bounds) = 0;
    // The rectangle with its corners rounded by quarters of an ellipse `ellipseWidth` x `ellipseHeight` (each held
    // to the rectangle's own size; 0 gives square corners); the pen's width lies inside the bounds.
    virtual void RoundRect(const myrect& bounds, int32_t ellipseWidth, int32_t ellipseHeight) = 0;
    // Fills with the current brush, even-odd rule; the points lie on pixel edges.
    virtual void FillPath(const CanvasPath& path) = 0;
    // Strokes with the current pen, round joins and caps; the pen is centred on the pixels the integer points
    // name, as with lines and polygon outlines.
    virtual void StrokePath(const CanvasPath& path) = 0;

    // ---- Areas (explicit brush, current mix mode) ----
    virtual void FillRect(const myrect& r, const CanvasBrush& brush) = 0;
    virtual void FillRegion(const CanvasRegion& region, const CanvasBrush& brush) = 0;

    // ---- Clipping (logical coordinates) ----
    virtual void SetClipRect(const myrect& r) = 0;
    virtual void SetClipRegion(const CanvasRegion& region) = 0;
    virtual void ResetClip() = 0;

    // ---- Images ----
    // Copies a w x h block of the source's device pixels at (sx, sy) to (x, y). A source that is not an image
    // canvas copies nothing on an image canvas.
    virtual void BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Canvas& source, int32_t sx, int32_t sy) = 0;

    // ---- Text ----
    // One character with its baseline at y and its pen position at x.
    virtual void DrawChar(const CanvasFont& font, int32_t x, int32_t y, uint32_t code, bool doubleByte) = 0;
    // The glyph of a code stretched so that its ink fills the rectangle exactly. Nothing is drawn when the
    // rectangle or the glyph's ink is empty, or the code is not mapped.
    virtual void DrawGlyphInRect(const CanvasFont& font, const myrect& r, uint32_t code) = 0;

protected:
    // A segment of the current pen from (x0, y0) to (x1, y1), the end point excluded.
    virtual void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) = 0;
    virtual void DrawPolygon(const mypoint* points, size_t count) = 0;
    virtual void StateChanged() {}

    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasColor textColor_ = kCanvasBlack;
    CanvasColor bkColor_ = kCanvasWhite;
    BackgroundMode bkMode_ = BackgroundMode::Opaque;
    MixMode mix_ = MixMode::CopyPen;
    mypoint origin_;
    mypoint position_;
};

// Restores a canvas's pen, brush, text colour, background mode and mix mode at the end of a scope.
class CanvasStateSaver {
public:
    explicit CanvasStateSaver(Canvas& c)
        : canvas_(c), pen_(c.Pen()), brush_(c.Brush()), text_(c.TextColor()), bk_(c.BkMode()), mix_(c.Mix()) {}
    ~CanvasStateSaver() {
        canvas_.SelectPen(pen_);
        canvas_.SelectBrush(brush_);
        canvas_.SetTextColor(text_);
        canvas_.SetBkMode(bk_);
        canvas_.SetMixMode(mix_);
    }
    CanvasStateSaver(const CanvasStateSaver&) = delete;
    CanvasStateSaver& operator=(const CanvasStateSaver&) = delete;

private:
    Canvas& canvas_;
    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasColor text_;
    BackgroundMode bk_;
    MixMode mix_;
};
