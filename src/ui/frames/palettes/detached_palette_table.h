// The 36 detached palette windows: for each its profile key and the palette group it shows. The first 18 show
// symbol groups, the last 18 template groups; the pictures are the group's drop-down pictures.
#pragma once

#include <cstdint>

struct DetachedPaletteRow {
    const char* key;
    uint32_t kind;   // 0 template, 1 symbol
    uint32_t group;  // 0 to 17
};

inline constexpr int kDetachedPaletteCount = 36;
// The index restored last.
inline constexpr int kDetachedPaletteRestoredLast = 33;

const DetachedPaletteRow& DetachedPalette(int index);
// The index of the window of a group; -1 for no such group.
int DetachedPaletteIndex(uint32_t kind, uint32_t group);
// The picture of a window: the group's classic drop-down in the classic view (view type 0), otherwise its
// per-zoom drop-down of the level; 0 for an index out of range.
int32_t DetachedPalettePicture(int index, int32_t viewType, uint32_t level);
