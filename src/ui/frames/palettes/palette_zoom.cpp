/*
 * Maps a zoom percent to one of four levels and a level to its fixed row of item metrics, both
 * kept in tables indexed by level, so their rows must stay in the same order.
 */
#include "ui/frames/palettes/palette_zoom.h"

namespace {

constexpr PaletteMetrics kLevels[kPaletteZoomLevels] = {
    {32, 36, 3, 2, 6, 1.0},
    {48, 54, 5, 3, 5, 1.5},
    {64, 72, 7, 4, 4, 2.0},
    {96, 108, 10, 6, 3, 3.0},
};

constexpr int32_t kPercents[kPaletteZoomLevels] = {100, 150, 200, 300};

}  // namespace

const PaletteMetrics& PaletteLevelMetrics(uint32_t level) { return kLevels[level < kPaletteZoomLevels ? level : 0]; }

PaletteZoom& PaletteZoom::Get() {
    static PaletteZoom zoom;
    return zoom;
}

void PaletteZoom::SetLevelFromPercent(uint32_t index, int32_t percent) {
    uint32_t value = 0;
    switch (percent) {
        case 150: value = 1; break;
        case 200: value = 2; break;
        case 300: value = 3; break;
        default: break;
    }
    level[Slot(index)] = value;
}

PaletteMetrics PaletteZoom::Metrics(uint32_t index) const {
    PaletteMetrics m = Row(index);
    // The row brings its own level's inset: with level[0] at 0 and level[1] at 3, this replaces 3
    // by 6.
    m.inset = GetInset();
    return m;
}

int32_t PaletteZoom::LevelPercent(uint32_t level) { return kPercents[level < kPaletteZoomLevels ? level : 0]; }
