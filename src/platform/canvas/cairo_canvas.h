// A canvas on an ARGB32 image held in memory: the off-screen images of the drawing context, the window image the
// view shows, and the pictures the tests compare.
//
// Lines and fills are aliased, so every pixel is exact; glyphs are filled from the outlines the font service
// measures (anti-aliased unless the font's quality is 3). The NotXorPen mix works on the image bytes, so
// inverting a shape twice restores the image exactly. The image is opaque: every pixel keeps alpha 255.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/fonts/font_service.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class CairoCanvas final : public Canvas {
public:
    CairoCanvas() = default;
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    // A new white image of w x h pixels (the old one, if any, is released first). False, leaving no image, when
    // the size is not positive or too large, or memory is short.
    bool Create(int32_t width, int32_t height);
    void Release();
    bool Ok() const { return cr_ != nullptr; }

    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }

    // The image bytes (ARGB32, native endianness), or null without an image.
    const uint8_t* Data() const;
    int32_t Stride() const;
    // The colour of a device pixel; white outside the image.
    CanvasColor Pixel(int32_t x, int32_t y) const;
    // Writes the image as PNG. False when there is no image or the file cannot be written.
    bool WritePng(const std::string& path) const;
    // The bytes WritePng writes, in memory. False when there is no image or the encoder fails.
    bool EncodePng(std::string& bytes) const;

    cairo_surface_t* Surface() const { return surface_; }

    // While a log is set, every drawing call appends to it the rectangle of device pixels (within the image) it
    // may have changed, so that what shows the image can take over only those. Null stops the notes.
    void SetChangeLog(std::vector<myrect>* log) { changeLog_ = log; }
    std::vector<myrect>* ChangeLog() const { return changeLog_; }

    void Ellipse(const myrect& bounds) override;
    void RoundRect(const myrect& bounds, int32_t ellipseWidth, int32_t ellipseHeight) override;
    void FillPath(const CanvasPath& path) override;
    void StrokePath(const CanvasPath& path) override;
    void FillRect(const myrect& r, const CanvasBrush& brush) override;
    void FillRegion(const CanvasRegion& region, const CanvasBrush& brush) override;
    void SetClipRect(const myrect& r) override;
    void SetClipRegion(const CanvasRegion& region) override;
    void ResetClip() override;
    void BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Canvas& source, int32_t sx, int32_t sy) override;
    void DrawChar(const CanvasFont& font, int32_t x, int32_t y, uint32_t code, bool doubleByte) override;
    void DrawGlyphInRect(const CanvasFont& font, const myrect& r, uint32_t code) override;

protected:
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
    void DrawPolygon(const mypoint* points, size_t count) override;

private:
    enum class Paint : uint8_t { Fill, Stroke };
    // Builds a path in logical coordinates on the context it is given.
    using Builder = void (*)(cairo_t* cr, const void* data);

    // Sets the origin translation and the clip on a context.
    void Prepare(cairo_t* cr) const;
    // Fills (even-odd) or strokes the built path in a colour under the current mix mode.
    void PaintShape(Builder build, const void* data, Paint paint, double lineWidth, CanvasColor color,
                    bool antialias);
    // Notes the device pixels from (x1, y1) to (x2, y2), widened to whole pixels and `margin` more on each side,
    // in the change log.
    void NoteChange(double x1, double y1, double x2, double y2, double margin);
    const FontGlyphPath* Outline(FontService& fonts, FontHandle handle, uint32_t code, bool doubleByte);

    // The coverage of a glyph drawn at an integer pen position, kept so that a glyph repeated many times (the
    // pieces of a tall fence) is rasterised once. `left` and `top` place the mask against the pen position.
    struct GlyphMask {
        cairo_surface_t* surface = nullptr;  // null: the glyph leaves no pixel
        int32_t left = 0;
        int32_t top = 0;
        size_t bytes = 0;
    };
    struct GlyphKey {
        uint32_t font;
        uint32_t code;
        uint32_t flags;  // 1 double-byte, 2 anti-aliased
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        size_t operator()(const GlyphKey& k) const {
            return std::hash<uint64_t>()((static_cast<uint64_t>(k.font) << 32) ^ (static_cast<uint64_t>(k.flags) << 29) ^
                                         k.code);
        }
    };
    // The mask of a glyph outline, or null when the glyph is too large to keep (it is then filled directly).
    const GlyphMask* Mask(const GlyphKey& key, const FontGlyphPath& path, bool antialias);
    void ClearMasks();

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool clipped_ = false;
    CanvasRegion clip_;
    std::vector<myrect>* changeLog_ = nullptr;

    FontService* outlineService_ = nullptr;
    std::unordered_map<uint64_t, FontGlyphPath> outlines_;
    std::unordered_map<GlyphKey, GlyphMask, GlyphKeyHash> masks_;
    size_t maskBytes_ = 0;
};
