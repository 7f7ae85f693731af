// The palette view of the whole process ("PaletteViewType" of section "QXSetting"): 0 the classic view of
// stretched pictures, 1 light grey, 2 dark grey. Set once at start from the loaded setting and constant after;
// the transparent pictures and the palettes read it.
#pragma once

#include <cstdint>

inline constexpr int32_t kPaletteViewClassic = 0;
inline constexpr int32_t kPaletteViewLightGrey = 1;
inline constexpr int32_t kPaletteViewDarkGrey = 2;

int32_t PaletteViewType();
// Start-up only.
void SetPaletteViewType(int32_t viewType);

// A test's view type for the object's lifetime.
class ScopedPaletteViewType {
public:
    explicit ScopedPaletteViewType(int32_t viewType) : previous_(PaletteViewType()) { SetPaletteViewType(viewType); }
    ~ScopedPaletteViewType() { SetPaletteViewType(previous_); }
    ScopedPaletteViewType(const ScopedPaletteViewType&) = delete;
    ScopedPaletteViewType& operator=(const ScopedPaletteViewType&) = delete;

private:
    int32_t previous_;
};
