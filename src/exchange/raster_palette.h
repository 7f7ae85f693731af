// The fixed palettes of palette images made from true-colour pictures: 1 bit black and white, 4 bits the 16
// standard colours, 8 bits a 6 x 6 x 6 colour cube followed by a ramp of 40 greys between its grey levels.
#pragma once

#include <cstdint>

#include "exchange/raster_image.h"

// Fills the 2, 16 or 256 entries of the palette of the depth (1, 4 or 8 bits).
void FillFixedPalette(int bits, RgbQuad* palette);
// The entry of the depth's fixed palette nearest to the colour.
uint32_t NearestFixedIndex(int bits, uint8_t red, uint8_t green, uint8_t blue);
