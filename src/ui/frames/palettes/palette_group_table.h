// The 36 palette groups as data: for each template and symbol group its insertion handler, its classic face and
// drop-down pictures with the drop-down's grid, and the first ids of its four per-zoom face and drop-down
// pictures. Every picture id a palette draws maps back to one group here.
#pragma once

#include <cstdint>
#include <optional>

// One palette item: kind 0 template, 1 symbol; group 0 to 17; item = row x columns + column of the group's
// drop-down grid. The same three values travel as a dragged item and as a user palette entry.
struct PaletteItemRef {
    uint32_t kind = 0;
    uint32_t group = 0;
    uint32_t item = 0;
    bool operator==(const PaletteItemRef&) const = default;
};

inline constexpr uint32_t kPaletteKindTemplate = 0;
inline constexpr uint32_t kPaletteKindSymbol = 1;
inline constexpr uint32_t kPaletteGroupCount = 18;

struct PaletteGroupRecord {
    const char* handler;        // the insertion handler's class name
    int32_t classicFace;        // 32 x 32
    int32_t classicDropDown;    // classicColumns x classicRows items on a 30-pixel pitch
    int32_t classicColumns;
    int32_t classicRows;
    int32_t faceBase;           // per-zoom face of level k: faceBase + k
    int32_t dropDownBase;       // per-zoom drop-down of level k: dropDownBase + k
    int32_t columns;            // the per-zoom grid, the same at every level
    int32_t rows;
};

// The record of (kind, group); null for a kind above 1 or a group above 17.
const PaletteGroupRecord* FindPaletteGroup(uint32_t kind, uint32_t group);

// What one palette picture id shows.
struct PalettePictureId {
    uint32_t kind = 0;
    uint32_t group = 0;
    bool face = false;     // a face (one item) rather than a drop-down (the whole grid)
    bool classic = false;  // a classic picture rather than a per-zoom one
    uint32_t level = 0;    // the zoom level of a per-zoom picture (0 for classic pictures)
    bool operator==(const PalettePictureId&) const = default;
};

// The name a group shows in its button's tool tip and as its detached window's title; "" for no such group.
const char* PaletteGroupName(uint32_t kind, uint32_t group);

// The group and form of a palette picture id; nothing for an id no palette uses.
std::optional<PalettePictureId> FindPalettePicture(int32_t id);

// The id of a group's picture (the inverse of FindPalettePicture); 0 for a group that does not exist.
int32_t PalettePictureIdOf(uint32_t kind, uint32_t group, bool face, bool classic, uint32_t level);

// The grid of a group's drop-down: columns and rows of the classic or the per-zoom picture.
struct PaletteGrid {
    int32_t columns = 0;
    int32_t rows = 0;
};
PaletteGrid PaletteGroupGrid(const PaletteGroupRecord& group, bool classic);

// Whether an item names a cell of its group's per-zoom grid: kind 0 or 1, group at most 17, item below columns x
// rows. Items from drops and stored entries are checked with it before they index any table.
bool IsPaletteItemInRange(const PaletteItemRef& ref);
