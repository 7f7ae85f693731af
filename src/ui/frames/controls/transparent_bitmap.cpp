/*
 * Draws a picture with one colour left transparent. Attach stores an opaque copy; both drawing
 * routes end in Blit, which fetches the copy Keyed made for that colour, building it on first use.
 * The copies stay until the next Attach. DrawTransparent clips the source and applies the palette
 * scale, while DrawUnscaled paints the whole picture at its own size.
 */
#include "ui/frames/controls/transparent_bitmap.h"

#include <QPainter>
#include <QRect>

#include <algorithm>

#include "app/framework/palette_view_type.h"
#include "app/framework/resources.h"

void CTransparentBitmap::Attach(const QImage& image) {
    // The cached copies come from the old picture and would otherwise still be drawn.
    keyed_.clear();
    if (image.isNull()) {
        image_ = QImage();
        return;
    }
    // Going through RGB32 drops any alpha of the source, so every stored pixel is opaque.
    image_ = image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
}

bool CTransparentBitmap::LoadBitmap(int32_t id) {
    Attach(LoadBitmapResource(id));
    return !IsNull();
}

const QImage& CTransparentBitmap::Keyed(CanvasColor key) {
    if (const auto found = keyed_.find(key); found != keyed_.end()) {
        return found->second;
    }
    QImage keyed = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb keyRgb = qRgb(static_cast<int>(CanvasRed(key)), static_cast<int>(CanvasGreen(key)),
                             static_cast<int>(CanvasBlue(key)));
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            // Opaque pixels: the premultiplied value is the colour itself.
            line[x] = (line[x] & 0x00FFFFFFu) == (keyRgb & 0x00FFFFFFu) ? 0u : (line[x] | 0xFF000000u);
        }
    }
    // Counts real builds; a repeated key returns above.
    ++maskBuilds_;
    return keyed_.emplace(key, std::move(keyed)).first->second;
}

void CTransparentBitmap::Blit(QPainter& painter, const QRect& source, const QRect& target, CanvasColor key) {
    if (source.isEmpty() || target.isEmpty()) {
        return;
    }
    const QImage& keyed = Keyed(key);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Smoothing would blend neighbouring pixels and soften the keyed edges when scaled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, keyed, source);
    painter.restore();
}

void CTransparentBitmap::DrawTransparent(QPainter& painter, int32_t sx, int32_t sy, int32_t w, int32_t h,
                                         int32_t dx, int32_t dy, CanvasColor key) {
    if (image_.isNull() || w <= 0 || h <= 0 || scale_ <= 0) {
        return;
    }
    // The part of the source rectangle that lies inside the picture (64-bit: the edges may be anywhere).
    const int64_t left = std::max<int64_t>(sx, 0);
    const int64_t top = std::max<int64_t>(sy, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(sx) + w, image_.width());
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(sy) + h, image_.height());
    if (right <= left || bottom <= top) {
        return;
    }
    const QRect source(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                       static_cast<int>(bottom - top));
    // Outside the classic view the scale is fixed at 100.
    const int64_t scale = PaletteViewType() == kPaletteViewClassic ? scale_ : 100;
    auto scaled = [scale](int64_t v) { return v * scale / 100; };
    // What was cut off on the left or top shifts the target by its scaled size. With sx -4, w 20,
    // a picture 16 wide and scale 150, left is 0, right 16, x is dx + 6 and width 24.
    const int64_t x = static_cast<int64_t>(dx) + scaled(left - sx);
    const int64_t y = static_cast<int64_t>(dy) + scaled(top - sy);
    // Division truncates: one pixel at scale 50 gives 0 and nothing is drawn.
    const int64_t width = scaled(right - left);
    const int64_t height = scaled(bottom - top);
    constexpr int64_t kLimit = 1 << 24;  // no painter coordinate goes beyond this
    // Checked while still 64-bit, so the casts to int below lose nothing.
    if (width <= 0 || height <= 0 || width > kLimit || height > kLimit || x < -kLimit || x > kLimit ||
        y < -kLimit || y > kLimit) {
        return;
    }
    Blit(painter, source,
         QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)), key);
}

void CTransparentBitmap::Draw(QPainter& painter, int32_t x, int32_t y, CanvasColor key) {
    DrawTransparent(painter, 0, 0, GetWidth(), GetHeight(), x, y, key);
}

void CTransparentBitmap::DrawUnscaled(QPainter& painter, int32_t x, int32_t y, CanvasColor key) {
    if (image_.isNull()) {
        return;
    }
    Blit(painter, image_.rect(), QRect(x, y, GetWidth(), GetHeight()), key);
}
