/*
 * Keeps the process-wide palette view number in one variable, light grey until set.
 */
#include "app/framework/palette_view_type.h"

namespace {

int32_t g_paletteViewType = kPaletteViewLightGrey;

}  // namespace

int32_t PaletteViewType() { return g_paletteViewType; }

void SetPaletteViewType(int32_t viewType) { g_paletteViewType = viewType; }
