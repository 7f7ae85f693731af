// Fonts of palettes and controls given in points.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/canvas/canvas.h"

// A canvas font with the underline that text controls draw besides it.
struct PointFont {
    CanvasFont font;
    bool underline = false;
};

// The font `face` at `size` points on the reference device (pixel height size x the vertical resolution / 72,
// held to the font service's 1 .. 65535). Style bits: 1 bold, 2 italic, 4 underline. Glyphs are drawn without anti-aliasing when the setting
// "AntiAliasingOFF" is 3. The face name is cut to 31 bytes.
PointFont CreatePointFont(std::string_view face, uint32_t styleBits, int32_t size);
