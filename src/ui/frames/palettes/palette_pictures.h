// The pictures of the palettes, drawn by the program: for every group its classic face and drop-down and its
// per-zoom faces and drop-downs of the four levels, in the classic look (black ink on the key colour) or the
// light and dark grey looks (ink on a tile per item). Every pixel outside the items, and every item that inserts
// nothing, is the key colour RGB(255, 0, 255).
//
// A picture is drawn on first request for its id and view type and kept for the process; the picture registry
// hands them out by id for the view type of the process.
#pragma once

#include <QImage>

#include <cstdint>

#include "platform/canvas/canvas.h"
#include "ui/frames/palettes/palette_geometry.h"
#include "ui/frames/palettes/palette_group_table.h"

inline constexpr CanvasColor kPaletteKeyColor = CanvasRgb(255, 0, 255);

// How one look colours an item: what ink covers, what lies under it, and whether the item keeps a tile.
struct PaletteLook {
    CanvasColor ink = 0;
    CanvasColor paper = 0;  // the tile's colour, or what the ink's soft edges blend towards
    bool tile = false;      // the whole item rectangle is paper; otherwise uncovered pixels stay the key colour
};

// The look of a classic picture (any view type) or a per-zoom picture in a view type (the classic view type
// draws per-zoom pictures in the light grey look).
PaletteLook PaletteLookFor(bool classic, int32_t viewType);

// A picture holds one byte a pixel: index 0 is the key colour, index 1 + k the look's ink mixed over its paper in
// the proportion k / 254.
inline constexpr uint8_t kPaletteKeyIndex = 0;
inline constexpr uint32_t kPaletteInkLevels = 254;
// The index a look gives a pixel that the equation drawing left as `drawn` on white paper: the darker the drawn
// pixel, the more ink. Without a tile, a pixel with (almost) no ink is the key colour.
uint8_t PaletteLookIndex(const PaletteLook& look, CanvasColor drawn);
CanvasColor PaletteLookColor(const PaletteLook& look, uint8_t index);

// The colour of PaletteLookIndex.
CanvasColor PaletteLookPixel(const PaletteLook& look, CanvasColor drawn);

class PalettePictures {
public:
    // Registers the generators of every palette picture id with the picture registry (once per process).
    static void Register();

    // The picture of an id in a view type, drawn on first request and kept; null for an id no palette uses.
    static QImage Get(int32_t id, int32_t viewType);
    // Draws the picture without keeping it.
    static QImage Draw(int32_t id, int32_t viewType);
    // The size of a picture, without drawing it; 0 x 0 for an id no palette uses.
    static PaletteSize Size(int32_t id);
    // Forgets every kept picture (after the insertion handlers changed).
    static void Forget();
    // How many pictures are kept.
    static size_t KeptCount();

    // The item a group's face shows when the group has no face sample (PaletteFaceSampleQxf): its first item that
    // inserts something; -1 when none does.
    static int32_t FaceItem(uint32_t kind, uint32_t group);
    // The zoom an item is drawn at before it is fitted to its cell: the level's scale x 100, 100 for classic
    // pictures.
    static uint32_t StartZoom(const PalettePictureId& picture);
};
