// Keeping floating windows (detached palettes, tool windows) on the screens.
#pragma once

#include <cstdint>

#include "foundation/myrect.h"

// The area floating windows are placed in: the screens' virtual geometry with 5 pixels off the top, 50 off the
// right and 75 off the bottom: (left, top + 5, left + width - 50, top + 5 + height - 75). Without a screen the
// geometry counts as empty.
void GetWorkAreaRect(myrect& area);

// x held to [left, right] and y to [top, bottom] of a rectangle.
int32_t ClampToRectX(int32_t x, const myrect& area);
int32_t ClampToRectY(int32_t y, const myrect& area);
