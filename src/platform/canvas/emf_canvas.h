// A canvas that writes an enhanced metafile: every primitive becomes the drawing record of the classic metafile
// format, so that word processors and drawing programs show the equation as a vector picture.
//
// The picture is drawn against a reference device of 72 pixels per inch: one logical unit is one pixel, and the
// frame (in hundredths of a millimetre) is the picture's pixel size x 2540 / 72. Pens, brushes and fonts are
// created once per distinct value and kept in the handle table for the whole picture. Text is one record per
// character in the face the layout measured; a glyph stretched into a rectangle is written as a filled path of
// its outline. Finish closes the metafile and gives its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/canvas/canvas.h"

class EmfCanvas final : public Canvas {
public:
    // A picture of w x h pixels (each at least 1).
    EmfCanvas(int32_t width, int32_t height);
    ~EmfCanvas() override = default;
    EmfCanvas(const EmfCanvas&) = delete;
    EmfCanvas& operator=(const EmfCanvas&) = delete;

    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }

    // ---- Records of their own ----
    // The mapping mode with window and viewport extents and the viewport origin (the window origin is the
    // canvas's own, SetWindowOrigin).
    void SetMapping(uint32_t mode, int32_t windowExtX, int32_t windowExtY, int32_t viewExtX, int32_t viewExtY);
    // A GDI comment carrying the bytes as they are.
    void Comment(std::string_view data);
    // One pixel in a colour.
    void SetPixel(int32_t x, int32_t y, CanvasColor color);

    // The whole metafile: header, records, end record. Drawing after Finish is ignored.
    std::string Finish();
    // The frame rectangle's right and bottom in hundredths of a millimetre.
    int32_t FrameRight() const { return FrameUnits(width_); }
    int32_t FrameBottom() const { return FrameUnits(height_); }
    static int32_t FrameUnits(int32_t pixels) { return static_cast<int32_t>(int64_t{pixels} * 2540 / 72); }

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

    // Path coordinates are written in units of 1/kPathScale pixel under a scaling world transform.
    static constexpr int32_t kPathScale = 16;

protected:
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
    void DrawPolygon(const mypoint* points, size_t count) override;

private:
    // Appends a record made by the library (freed here); null records are skipped.
    void Append(char* record);
    // Writes the records that bring the metafile's state to the canvas's pen, brush, colours, modes and origin.
    void Sync(bool pen, bool brush);
    void SelectPenObject(const CanvasPen& pen);
    void SelectBrushObject(const CanvasBrush& brush);
    uint32_t FontObject(const CanvasFont& font);
    // Writes a path (already in scaled units) between BEGINPATH and ENDPATH, then fills or strokes it.
    void WritePath(const std::vector<CanvasPath::Op>& ops, const std::vector<CanvasPath::Point>& points, bool fill);
    // Forgets which objects and modes the metafile has selected (after RESTOREDC).
    void ForgetState();

    int32_t width_;
    int32_t height_;
    bool finished_ = false;
    std::string body_;
    uint32_t records_ = 0;
    uint32_t nextHandle_ = 1;

    using PenKey = std::tuple<int, int32_t, CanvasColor>;
    using BrushKey = std::tuple<bool, CanvasColor>;
    using FontKey = std::tuple<std::string, bool, bool, int32_t>;
    std::map<PenKey, uint32_t> pens_;
    std::map<BrushKey, uint32_t> brushes_;
    std::map<FontKey, uint32_t> fonts_;

    // What the metafile has selected; 0 = unknown.
    uint32_t selectedPen_ = 0;
    uint32_t selectedBrush_ = 0;
    uint32_t selectedFont_ = 0;
    bool known_ = false;  // the colours, modes and origin below are in effect
    CanvasColor textColorSet_ = 0;
    CanvasColor bkColorSet_ = 0;
    BackgroundMode bkModeSet_ = BackgroundMode::Opaque;
    MixMode mixSet_ = MixMode::CopyPen;
    mypoint originSet_;
    bool textAlignSet_ = false;
    bool clipped_ = false;
};
