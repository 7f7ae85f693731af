// Every number the palettes lay out and hit-test by: group buttons, palette and drop-down sizes, item frames,
// items under a point, shortcut label rectangles, the detached window's grid, the user palette's cells and the
// sizes of the palette pictures. Pure functions of their arguments.
//
// Two families: the classic view, where a window's zoom percent stretches the pictures by s = percent / 100 and
// items sit on a pitch of P = trunc(30 s); and the grey views, where the pictures of a zoom level are drawn at
// their natural size and the level's metrics (item width I, height H, margin M, gap G, inset D, scale S) place
// them. Rectangles are (left, top, right, bottom) with right and bottom one past the last pixel. Integer
// divisions truncate toward zero; a picture without pixels has no columns, no item under any point and no labels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/mypoint.h"
#include "foundation/myrect.h"
#include "ui/frames/palettes/palette_zoom.h"

struct PaletteSize {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const PaletteSize&) const = default;
};

struct PaletteCells {
    int32_t columns = 0;
    int32_t rows = 0;
    bool operator==(const PaletteCells&) const = default;
};

// A shortcut character and the rectangle it is drawn in, right- and bottom-aligned.
struct PaletteLabel {
    char character = 0;
    myrect rect;
};

// The characters of the group and item shortcut labels.
inline constexpr char kItemShortcutChars[] = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr char kTemplateGroupShortcutChars[] = "1234567890ABCDEFGH";
inline constexpr char kSymbolGroupShortcutChars[] = "IJKLMNOPQRSTUVWXYZ";

// ---- Classic scale ----

// The scale of a classic zoom percent: percent / 100. A percent outside 50 to 400 (a damaged or hand-edited
// setting) lays out as 100.
double ClassicScale(int32_t percent);
// The classic item pitch P = trunc(30 s).
int32_t ClassicPitch(double s);

// Layout rounding: adds 0.5 and truncates toward zero, in double.
int32_t PaletteRound(double value);

// ---- Picture sizes ----

PaletteSize ClassicFacePictureSize();
// (30 columns + 3) x (30 rows + 3).
PaletteSize ClassicDropDownPictureSize(int32_t columns, int32_t rows);
// The 29 x 29 square of the classic item (column, row).
myrect ClassicPictureItemRect(int32_t column, int32_t row);
// One item, I x H.
PaletteSize PerZoomFacePictureSize(const PaletteMetrics& m);
// c (I + G) - G + 2M by r (H + G) - G + 2M.
PaletteSize PerZoomDropDownPictureSize(const PaletteMetrics& m, int32_t columns, int32_t rows);
// The I x H image of the per-zoom item (column, row): at (M + c (I + G), M + r (H + G)).
myrect PerZoomPictureItemRect(const PaletteMetrics& m, int32_t column, int32_t row);

// ---- Template and symbol palettes ----

// Group button i of a palette whose client area is `clientHeight` high.
myrect ClassicGroupButton(double s, int32_t clientHeight, int32_t i);
myrect PerZoomGroupButton(const PaletteMetrics& m, int32_t clientHeight, int32_t i);
// Where a button's face picture goes: one pixel in from its top-left corner.
mypoint GroupFaceOrigin(const myrect& button);
// The per-zoom palette window: 2 (9 I + 10 G + D) + 8 by trunc(2 + 2 S + H + 2 D).
PaletteSize PerZoomPaletteSize(const PaletteMetrics& m);
// The shortcut label of a group button; `symbolPalette` chooses the classic right edge.
myrect ClassicGroupLabelRect(double s, const myrect& button, bool symbolPalette);
myrect PerZoomGroupLabelRect(const PaletteMetrics& m, const myrect& button);
// The height of the label font: trunc(8 s) or trunc(8 S).
int32_t PaletteLabelFontHeight(double scale);
// The x of the point at which the palette keys hit group k (y is 24): trunc(P (k + 0.5)) with P = I + G in the
// grey views and trunc(33 s) in the classic view.
int32_t ClassicGroupKeyX(double s, int32_t k);
int32_t PerZoomGroupKeyX(const PaletteMetrics& m, int32_t k);

// ---- Drop-down of a group (picture Wb x Hb) ----

PaletteSize ClassicDropDownWindowSize(double s, PaletteSize picture);
PaletteSize PerZoomDropDownWindowSize(PaletteSize picture);
// The picture goes to (3, 2) in both views.
mypoint DropDownPictureOrigin();
PaletteCells ClassicDropDownCells(double s, PaletteSize picture);
PaletteCells PerZoomDropDownCells(const PaletteMetrics& m, PaletteSize picture);
myrect ClassicDropDownFrame(double s, int32_t column, int32_t row);
myrect PerZoomDropDownFrame(const PaletteMetrics& m, int32_t column, int32_t row);
// The item under a point of a drop-down whose client area is `client` (width, height); nothing off the client
// area and outside the grid.
std::optional<uint32_t> ClassicDropDownItemAt(double s, PaletteSize picture, PaletteSize client, mypoint p);
std::optional<uint32_t> PerZoomDropDownItemAt(const PaletteMetrics& m, PaletteSize picture, PaletteSize client,
                                              mypoint p);
// The item shortcut labels, one per item while its number is below 36, row by row.
std::vector<PaletteLabel> ClassicDropDownLabels(double s, PaletteSize picture);
std::vector<PaletteLabel> PerZoomDropDownLabels(const PaletteMetrics& m, PaletteSize picture);

// ---- Detached window of a group ----

PaletteSize ClassicDetachedImageSize(double s, PaletteSize picture);
PaletteSize PerZoomDetachedImageSize(PaletteSize picture);
PaletteCells ClassicDetachedCells(double s, PaletteSize picture);
PaletteCells PerZoomDetachedCells(const PaletteMetrics& m, PaletteSize picture);
myrect ClassicDetachedFrame(double s, int32_t column, int32_t row);
myrect PerZoomDetachedFrame(const PaletteMetrics& m, int32_t column, int32_t row);
// The detached window's cells laid out again for a client area `width` wide: as many of the picture's columns
// as fit whole (at least one), in as many rows as then hold all of the picture's cells. Cell i of the picture (row
// by row) stands at column i % columns, row i / columns.
PaletteCells ClassicDetachedLayout(double s, PaletteSize picture, int32_t width);
PaletteCells PerZoomDetachedLayout(const PaletteMetrics& m, PaletteSize picture, int32_t width);
// The smallest client area that shows every cell whole when the window is `width` wide: one column at least,
// and as high as the rows the cells take at that width (so never lower than the picture). Nothing (0, 0) for a
// picture without cells.
PaletteSize ClassicDetachedMinimum(double s, PaletteSize picture, int32_t width);
PaletteSize PerZoomDetachedMinimum(const PaletteMetrics& m, PaletteSize picture, int32_t width);
// The item under a point of a client area `client`, laid out for its width.
std::optional<uint32_t> ClassicDetachedItemAt(double s, PaletteSize picture, PaletteSize client, mypoint p);
std::optional<uint32_t> PerZoomDetachedItemAt(const PaletteMetrics& m, PaletteSize picture, PaletteSize client,
                                              mypoint p);

// ---- User palette (client area Wc x Hc; cells only when Wc > Hc) ----

int32_t ClassicUserCellCount(double s, PaletteSize client);
int32_t PerZoomUserCellCount(const PaletteMetrics& m, PaletteSize client);
myrect ClassicUserCell(double s, PaletteSize client, int32_t i);
myrect PerZoomUserCell(const PaletteMetrics& m, PaletteSize client, int32_t i);
// The two scroll zones at the ends of the row: [0] left, [1] right.
struct PaletteScrollZones {
    myrect left;
    myrect right;
};
PaletteScrollZones ClassicUserScrollZones(double s, PaletteSize client);
PaletteScrollZones PerZoomUserScrollZones(const PaletteMetrics& m, PaletteSize client);
// Where an entry's picture comes from in its group's drop-down picture and where it goes in its cell. `scaled`
// means the source is stretched by s on the way.
struct PaletteItemPlacement {
    myrect source;
    mypoint destination;
};
// Nothing for a picture too small to hold an item and for an item beyond the picture's grid.
std::optional<PaletteItemPlacement> ClassicUserItemPicture(double s, PaletteSize picture, uint32_t item,
                                                           const myrect& cell);
std::optional<PaletteItemPlacement> PerZoomUserItemPicture(const PaletteMetrics& m, PaletteSize picture,
                                                           uint32_t item, const myrect& cell);
// The user palette window for n entries: G (n + 9) + I n + 2 D wide, at most 620; H + 2 D + 20 high.
PaletteSize PerZoomUserPaletteSize(const PaletteMetrics& m, uint32_t entries);
inline constexpr int32_t kUserPaletteMaxWidth = 620;
