// The zoom of the palettes in the grey views: one process-wide object with two levels, level[0] for the docked
// palettes, their drop-downs and the user palette, level[1] for the detached palette windows. Each level is 0 to 3
// for 100, 150, 200 and 300 percent and picks one row of item metrics.
#pragma once

#include <cstdint>

// The item metrics of one zoom level.
struct PaletteMetrics {
    int32_t item = 0;    // item width
    int32_t height = 0;  // item height
    int32_t margin = 0;  // around the items of a drop-down picture
    int32_t gap = 0;     // between the items of a drop-down picture and between group buttons
    int32_t inset = 0;   // the palette window's inset
    double scale = 1.0;  // the level's scale (1.0, 1.5, 2.0, 3.0)
};

inline constexpr uint32_t kPaletteZoomLevels = 4;

// The metrics of a level (levels above 3 read as 0).
const PaletteMetrics& PaletteLevelMetrics(uint32_t level);

class PaletteZoom {
public:
    // The process-wide object, made on first use with both levels 0.
    static PaletteZoom& Get();

    // Index 0 (docked palettes, drop-downs, user palette) or 1 (detached windows); any other index reads and
    // writes level[1].
    // 150 gives level 1, 200 level 2, 300 level 3, every other percent level 0.
    void SetLevelFromPercent(uint32_t index, int32_t percent);
    uint32_t GetLevel(uint32_t index) const { return level[Slot(index)]; }

    int32_t GetItemSize(uint32_t index) const { return Row(index).item; }
    int32_t GetItemHeight(uint32_t index) const { return Row(index).height; }
    int32_t GetItemMargin(uint32_t index) const { return Row(index).margin; }
    int32_t GetItemGap(uint32_t index) const { return Row(index).gap; }
    double GetScale(uint32_t index) const { return Row(index).scale; }
    // Always from level[0].
    int32_t GetInset() const { return Row(0).inset; }
    // The item metrics of an index, the inset taken from level[0].
    PaletteMetrics Metrics(uint32_t index) const;

    // The percent a level stands for (100, 150, 200, 300).
    static int32_t LevelPercent(uint32_t level);

    uint32_t level[2] = {0, 0};

private:
    static uint32_t Slot(uint32_t index) { return index == 0 ? 0 : 1; }
    const PaletteMetrics& Row(uint32_t index) const { return PaletteLevelMetrics(level[Slot(index)]); }
};

// A test's palette zoom levels for the object's lifetime.
class ScopedPaletteZoom {
public:
    ScopedPaletteZoom(uint32_t docked, uint32_t detached) : saved_{PaletteZoom::Get().level[0], PaletteZoom::Get().level[1]} {
        PaletteZoom::Get().level[0] = docked;
        PaletteZoom::Get().level[1] = detached;
    }
    ~ScopedPaletteZoom() {
        PaletteZoom::Get().level[0] = saved_[0];
        PaletteZoom::Get().level[1] = saved_[1];
    }
    ScopedPaletteZoom(const ScopedPaletteZoom&) = delete;
    ScopedPaletteZoom& operator=(const ScopedPaletteZoom&) = delete;

private:
    uint32_t saved_[2];
};
