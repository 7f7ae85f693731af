/*
 * Builds a font description from a face name, style bits and a point size, reading the device
 * resolution and the text quality at call time.
 */
#include "platform/canvas/point_font.h"

#include <algorithm>

#include "foundation/font/myfont.h"
#include "foundation/helpers.h"
#include "platform/fonts/font_service.h"

PointFont CreatePointFont(std::string_view face, uint32_t styleBits, int32_t size) {
    PointFont result;
    result.font.face.assign(face.substr(0, kFontFaceMaxBytes));
    result.font.bold = (styleBits & 1u) != 0;
    result.font.italic = (styleBits & 2u) != 0;
    result.underline = (styleBits & 4u) != 0;
    // At 96 dots per inch, 12 points give 12 * 96 / 72 = 16 pixels.
    const int32_t height = MulDiv(size, GetDeviceResolutionY(), 72);
    result.font.pixelHeight = std::clamp(height, kMinFontPixelHeight, kMaxFontPixelHeight);
    result.font.quality = GetTextQuality() == 3 ? 3 : 2;
    return result;
}
