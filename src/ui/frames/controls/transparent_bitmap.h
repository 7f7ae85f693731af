// A picture drawn with one key colour transparent: pixels of the key colour leave the destination as it was.
// In the classic palette view the picture is stretched by a percent scale (nearest neighbour); in the grey views
// it is copied 1:1.
#pragma once

#include <QImage>

#include <cstdint>
#include <unordered_map>

#include "platform/canvas/canvas.h"

class QPainter;
class QRect;

class CTransparentBitmap {
public:
    CTransparentBitmap() = default;
    explicit CTransparentBitmap(const QImage& image) { Attach(image); }
    virtual ~CTransparentBitmap() = default;

    // Takes a picture (any format; drawn opaque). A null image leaves the bitmap empty.
    void Attach(const QImage& image);
    // The picture of a resource id; false (empty) when there is none.
    bool LoadBitmap(int32_t id);
    bool IsNull() const { return image_.isNull(); }
    const QImage& Image() const { return image_; }

    // Draws the source rectangle (sx, sy, w, h) of the picture at (dx, dy), the key colour transparent. The
    // source rectangle is clipped to the picture, and the destination moves with its clipped left and top edges.
    // The classic view stretches to (trunc(w · scale / 100), trunc(h · scale / 100)); a scale of 0 or less draws
    // nothing.
    virtual void DrawTransparent(QPainter& painter, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                                 int32_t dy, CanvasColor key);
    // The whole picture at (x, y).
    virtual void Draw(QPainter& painter, int32_t x, int32_t y, CanvasColor key);
    // The whole picture at (x, y), always 1:1 whatever the view.
    void DrawUnscaled(QPainter& painter, int32_t x, int32_t y, CanvasColor key);

    void SetScale(int32_t percent) { scale_ = percent; }
    int32_t GetScale() const { return scale_; }
    int32_t GetWidth() const { return image_.width(); }
    int32_t GetHeight() const { return image_.height(); }

    // The picture with the key colour's pixels made fully transparent and every other pixel opaque; built once
    // per key colour and kept with the picture.
    const QImage& Keyed(CanvasColor key);
    // How many key masks this picture has built.
    int32_t MaskBuilds() const { return maskBuilds_; }

private:
    // Draws a clipped source rectangle into a destination rectangle (scaled when their sizes differ).
    void Blit(QPainter& painter, const QRect& source, const QRect& target, CanvasColor key);

    QImage image_;  // ARGB32, every pixel opaque
    std::unordered_map<CanvasColor, QImage> keyed_;
    int32_t scale_ = 100;
    int32_t maskBuilds_ = 0;
};
