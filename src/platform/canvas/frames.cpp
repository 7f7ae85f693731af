/*
 * Draws rectangular frames with pen lines and combines bitmaps by working directly on image
 * pixels. The frame functions share a pen scope that puts the caller's pen back, and they differ
 * in colours, pen width and number of outlines. DrawTransparentBitmap builds a mask from one
 * source colour, blackens those pixels in the source and hands both to StretchBitmap.
 * StretchBitmap scales the block and merges it into the destination with an AND followed by an OR,
 * using the destination's current text and background colours.
 */
#include "platform/canvas/frames.h"

#include <cairo.h>

#include <cstring>

#include "platform/canvas/cairo_canvas.h"
#include "platform/system_colors.h"

namespace {

constexpr CanvasColor kGrayFrameColor = CanvasRgb(0xBE, 0xBE, 0xBE);

// Selects a pen for the lifetime of the object.
class PenScope {
public:
    // SelectPen returns the pen it replaces, which is kept here so that the destructor can select
    // it again.
    PenScope(Canvas& canvas, CanvasColor color, int32_t width)
        : canvas_(canvas), old_(canvas.SelectPen(CanvasPen::Solid(color, width))) {}
    ~PenScope() { canvas_.SelectPen(old_); }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    Canvas& canvas_;
    CanvasPen old_;
};

// The closed outline of the rectangle grown by d: down the left edge, along the bottom, up the right edge and
// back along the top.
void Outline(Canvas& canvas, const myrect& r, int32_t d) {
    // Each LineTo continues from the point the previous call left, so the order matters; the last
    // one returns to the start and closes the outline. A negative d shrinks the rectangle.
    canvas.MoveTo(r.left - d, r.top - d);
    canvas.LineTo(r.left - d, r.bottom + d);
    canvas.LineTo(r.right + d, r.bottom + d);
    canvas.LineTo(r.right + d, r.top - d);
    canvas.LineTo(r.left - d, r.top - d);
}

void FourOutlines(Canvas& canvas, const myrect& r, CanvasColor color, int32_t width) {
    PenScope pen(canvas, color, width);
    // One outline lies inside the rectangle, one on it and two outside: with r.left = 10 the left
    // edges are at 11, 10, 9 and 8.
    for (int32_t d = -1; d <= 2; ++d) {
        Outline(canvas, r, d);
    }
}

// Packs a colour as an opaque 32-bit cairo pixel with red above green above blue, so
// CanvasRgb(0x12, 0x34, 0x56) becomes 0xFF123456.
uint32_t ToPixel(CanvasColor c) {
    return 0xFF000000u | (CanvasRed(c) << 16) | (CanvasGreen(c) << 8) | CanvasBlue(c);
}

// The top byte is dropped, so comparisons made through this function ignore alpha.
CanvasColor FromPixel(uint32_t v) { return CanvasRgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// Read and write access to the pixels of an image canvas.
class Pixels {
public:
    explicit Pixels(const CairoCanvas& canvas) : surface_(canvas.Surface()) {
        if (surface_ != nullptr) {
            // Cairo requires pending drawing to be flushed before the pixel memory is touched
            // directly, and the surface to be marked dirty after it was changed; the destructor
            // does the latter only if Set was called.
            cairo_surface_flush(surface_);
            data_ = cairo_image_surface_get_data(surface_);
            stride_ = static_cast<size_t>(cairo_image_surface_get_stride(surface_));
        }
    }
    ~Pixels() {
        if (surface_ != nullptr && dirty_) {
            cairo_surface_mark_dirty(surface_);
        }
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    bool Ok() const { return data_ != nullptr; }
    uint32_t Get(int32_t x, int32_t y) const {
        uint32_t v;
        std::memcpy(&v, Address(x, y), 4);
        return v;
    }
    void Set(int32_t x, int32_t y, uint32_t v) {
        std::memcpy(Address(x, y), &v, 4);
        dirty_ = true;
    }

private:
    // There is no range check, so callers must keep x and y inside the image. Rows are stride_
    // bytes apart, which may be more than four times the width.
    unsigned char* Address(int32_t x, int32_t y) const {
        return data_ + static_cast<size_t>(y) * stride_ + static_cast<size_t>(x) * 4;
    }

    cairo_surface_t* surface_;
    unsigned char* data_ = nullptr;
    size_t stride_ = 0;
    bool dirty_ = false;
};

// The block (x, y, w, h) lies inside a w0 x h0 picture and is not empty.
bool InsideImage(int64_t x, int64_t y, int64_t w, int64_t h, int64_t w0, int64_t h0) {
    // The 64-bit parameters keep x + w and y + h from overflowing when callers pass 32-bit values.
    return w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= w0 && y + h <= h0;
}

}  // namespace

namespace {

// Left, then top edge in one colour; right, then bottom edge in another.
void TwoToneFrame(Canvas& canvas, const myrect& r, CanvasColor upperLeft, CanvasColor lowerRight, int32_t width) {
    {
        // The inner block restores the caller's pen before the second one is selected. The second
        // stroke starts where the first ended and finishes where it began, so it is drawn later at
        // both shared corners.
        PenScope pen(canvas, upperLeft, width);
        canvas.MoveTo(r.left, r.bottom);
        canvas.LineTo(r.left, r.top);
        canvas.LineTo(r.right, r.top);
    }
    PenScope pen(canvas, lowerRight, width);
    canvas.MoveTo(r.right, r.top);
    canvas.LineTo(r.right, r.bottom);
    canvas.LineTo(r.left, r.bottom);
}

}  // namespace

void DrawSunkenFrame(Canvas& canvas, const myrect& r) {
    TwoToneFrame(canvas, r, GetSystemColor(kSysColorBtnShadow), GetSystemColor(kSysColorBtnHighlight), 1);
}

void DrawRaisedFrame(Canvas& canvas, const myrect& r, uint32_t colorIndex) {
    TwoToneFrame(canvas, r, GetSystemColor(colorIndex), GetSystemColor(kSysColorBtnShadow), 2);
}

void DrawColorFrame(Canvas& canvas, const myrect& r, uint32_t colorIndex) {
    PenScope pen(canvas, GetSystemColor(colorIndex), 2);
    Outline(canvas, r, 0);
}

void DrawGrayFrame(Canvas& canvas, const myrect& r) { FourOutlines(canvas, r, kGrayFrameColor, 1); }

void DrawWhiteFrame(Canvas& canvas, const myrect& r) { FourOutlines(canvas, r, kCanvasWhite, 3); }

// The mask is addressed with the same source coordinates as the picture, so the block must fit
// inside both. Returns false without drawing if the arguments or images are unusable; parts
// falling outside the destination are skipped and still count as success.
bool StretchBitmap(CairoCanvas& destination, const MonoMask& mask, int32_t x, int32_t y, int32_t width,
                   int32_t height, const CairoCanvas& source, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                   int32_t sourceHeight) {
    if (width <= 0 || height <= 0 || !destination.Ok() || !source.Ok() ||
        mask.bits.size() != static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height) ||
        !InsideImage(sourceX, sourceY, sourceWidth, sourceHeight, source.Width(), source.Height()) ||
        !InsideImage(sourceX, sourceY, sourceWidth, sourceHeight, mask.width, mask.height)) {
        return false;
    }
    // Set mask bits select the background colour and clear bits the text colour. With white
    // background and black text, set bits keep the destination and clear bits erase it before the
    // source is merged in.
    const uint32_t maskSet = ToPixel(destination.BkColor());
    const uint32_t maskClear = ToPixel(destination.TextColor());
    const bool same = &destination == &source;
    Pixels to(destination);
    std::vector<uint32_t> copied;
    if (same) {
        // Reading and writing one image: read from a snapshot.
        copied.resize(static_cast<size_t>(sourceWidth) * static_cast<size_t>(sourceHeight));
        for (int32_t j = 0; j < sourceHeight; ++j) {
            for (int32_t i = 0; i < sourceWidth; ++i) {
                copied[static_cast<size_t>(j) * static_cast<size_t>(sourceWidth) + i] =
                    to.Get(sourceX + i, sourceY + j);
            }
        }
    }
    const Pixels from(source);
    if (!to.Ok() || !from.Ok()) {
        return false;
    }
    const mypoint origin = destination.WindowOrigin();
    // x and y are logical coordinates and become pixel positions by subtracting the window origin;
    // the source position is used as it is.
    const int64_t left = int64_t{x} - origin.x;
    const int64_t top = int64_t{y} - origin.y;
    for (int32_t j = 0; j < height; ++j) {
        const int64_t dy = top + j;
        if (dy < 0 || dy >= destination.Height()) {
            continue;
        }
        // Picks the nearest earlier source row: stretching 2 rows to 4 gives 0, 0, 1, 1. Since j
        // is below height, the result stays below sourceHeight, and the 64-bit product cannot
        // overflow.
        const int32_t sj = static_cast<int32_t>(int64_t{j} * sourceHeight / height);
        for (int32_t i = 0; i < width; ++i) {
            const int64_t dx = left + i;
            if (dx < 0 || dx >= destination.Width()) {
                continue;
            }
            const int32_t si = static_cast<int32_t>(int64_t{i} * sourceWidth / width);
            const uint32_t m = mask.At(sourceX + si, sourceY + sj) ? maskSet : maskClear;
            // The snapshot starts at the block's own corner, so it is indexed without sourceX and
            // sourceY.
            const uint32_t s = same ? copied[static_cast<size_t>(sj) * static_cast<size_t>(sourceWidth) + si]
                                    : from.Get(sourceX + si, sourceY + sj);
            const int32_t px = static_cast<int32_t>(dx);
            const int32_t py = static_cast<int32_t>(dy);
            // With m = 0xFFFFFFFF and a black source pixel, 0xFF336699 in the destination
            // survives; with m = 0xFF000000 it is replaced by the source colour. The final OR
            // keeps the result opaque.
            to.Set(px, py, ((to.Get(px, py) & m) | s) | 0xFF000000u);
        }
    }
    return true;
}

// The source is changed permanently: its pixels of the transparent colour stay black after the
// call. The destination's text and background colours must be set beforehand, because they decide
// how the mask acts.
bool DrawTransparentBitmap(CairoCanvas& destination, CairoCanvas& source, CanvasColor transparent, int32_t x, int32_t y,
                           int32_t width, int32_t height, int32_t sourceWidth, int32_t sourceHeight) {
    if (!destination.Ok() || !source.Ok() || width <= 0 || height <= 0 ||
        !InsideImage(0, 0, sourceWidth, sourceHeight, source.Width(), source.Height())) {
        return false;
    }
    MonoMask mask;
    mask.width = sourceWidth;
    mask.height = sourceHeight;
    mask.bits.assign(static_cast<size_t>(sourceWidth) * static_cast<size_t>(sourceHeight), 0);
    {
        // The mask, and the source's transparent pixels made black.
        Pixels pixels(source);
        const uint32_t black = ToPixel(kCanvasBlack);
        for (int32_t j = 0; j < sourceHeight; ++j) {
            for (int32_t i = 0; i < sourceWidth; ++i) {
                if (FromPixel(pixels.Get(i, j)) == (transparent & 0x00FFFFFFu)) {
                    // Black adds nothing in the later OR, so where this bit is set the result
                    // depends only on the destination and its background colour.
                    mask.bits[static_cast<size_t>(j) * static_cast<size_t>(sourceWidth) + i] = 1;
                    pixels.Set(i, j, black);
                }
            }
        }
    }
    return StretchBitmap(destination, mask, x, y, width, height, source, 0, 0, sourceWidth, sourceHeight);
}
