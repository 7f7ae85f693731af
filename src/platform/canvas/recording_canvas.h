// A canvas that draws nothing and logs every primitive with its integer coordinates, pen, brush and colours, so
// that drawing code can be tested exactly.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas/canvas.h"

struct CanvasRecord {
    enum class Op : uint8_t {
        Line, Polygon, Ellipse, RoundRect, FillPath, StrokePath, FillRect, FillRegion, ClipRect, ClipRegion,
        ResetClip, BitBlt, Char, GlyphInRect
    };
    Op op = Op::Line;
    std::vector<int32_t> v;  // coordinates: lines x0 y0 x1 y1; rectangles l t r b; polygons x y pairs;
                             // rounded rectangles l t r b, ellipse width and height; paths their points
    std::vector<CanvasPath::Op> pathOps;  // paths: the operations the points belong to
    CanvasPen pen;           // the pen in use (lines, polygons, ellipses, strokes)
    CanvasBrush brush;       // the brush in use or given (fills)
    CanvasColor textColor = kCanvasBlack;
    MixMode mix = MixMode::CopyPen;
    CanvasFont font;         // text
    uint32_t code = 0;       // text
    bool doubleByte = false;

    // A one-line form such as "FillRect 1 2 3 4 brush=969696" for messages.
    std::string ToString() const;
};

class RecordingCanvas final : public Canvas {
public:
    RecordingCanvas(int32_t width = 0, int32_t height = 0) : width_(width), height_(height) {}

    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }

    const std::vector<CanvasRecord>& Records() const { return records_; }
    void Clear() { records_.clear(); }
    // The records of one kind, in order.
    std::vector<CanvasRecord> Of(CanvasRecord::Op op) const;
    // Every record as ToString, one a line.
    std::string Dump() const;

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
    CanvasRecord& Add(CanvasRecord::Op op);

    int32_t width_;
    int32_t height_;
    std::vector<CanvasRecord> records_;
};
