// Frames of palette cells and buttons, and the transparent blit of palette pictures.
//
// Each frame drawer selects its own pen, draws lines between the rectangle's corner coordinates (end points
// excluded, as every canvas line) and restores the canvas's pen.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/myrect.h"
#include "platform/canvas/canvas.h"

class CairoCanvas;

// Left, then top edge in the button shadow colour, right, then bottom edge in the button highlight colour.
void DrawSunkenFrame(Canvas& canvas, const myrect& r);
// Left and top edges with a 2-pixel pen of the system colour `colorIndex`, right and bottom in the button shadow.
void DrawRaisedFrame(Canvas& canvas, const myrect& r, uint32_t colorIndex);
// All four edges with a 2-pixel pen of the system colour `colorIndex`.
void DrawColorFrame(Canvas& canvas, const myrect& r, uint32_t colorIndex);
// The hover and selection mark: four closed 1-pixel outlines in 0xBEBEBE, of the rectangle grown by -1, 0, 1
// and 2 pixels; each runs from the top-left corner down, along the bottom, up the right edge and back.
void DrawGrayFrame(Canvas& canvas, const myrect& r);
// Erases the mark: the same four outlines with a 3-pixel white pen.
void DrawWhiteFrame(Canvas& canvas, const myrect& r);

// A one-bit picture: 1 where the source had the transparent colour.
struct MonoMask {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bits;  // row by row, one byte a pixel
    bool At(int32_t x, int32_t y) const { return bits[static_cast<size_t>(y) * static_cast<size_t>(width) + x] != 0; }
};

// Draws the top-left sourceWidth x sourceHeight pixels of `source` stretched to (x, y, width, height) of the
// destination (logical coordinates), leaving the destination as it was where the source has the transparent
// colour (0x00BBGGRR). The source's transparent pixels are left black. False, with nothing drawn, when a size is
// not positive, the block lies beyond the source image, or an image is missing.
bool DrawTransparentBitmap(CairoCanvas& destination, CairoCanvas& source, CanvasColor transparent, int32_t x, int32_t y,
                           int32_t width, int32_t height, int32_t sourceWidth, int32_t sourceHeight);
// The blit's two steps, each stretched to the nearest pixel: the mask combined into the destination by AND (a mask
// 1 as the destination's background colour, a 0 as its text colour), then the source by OR. False, with nothing
// drawn, when a size is not positive or the block lies beyond the source image or the mask.
bool StretchBitmap(CairoCanvas& destination, const MonoMask& mask, int32_t x, int32_t y, int32_t width,
                   int32_t height, const CairoCanvas& source, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                   int32_t sourceHeight);
