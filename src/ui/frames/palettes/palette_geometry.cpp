/*
 * Pure arithmetic for the palettes: picture sizes, button and label rectangles, cell counts,
 * reflow and hit tests, with no state kept between calls. The classic functions scale a fixed
 * pitch of 30 pixels by a zoom factor, while the per-zoom ones take their measures from
 * PaletteMetrics and leave the picture unstretched. Drop-down and detached functions start from
 * the picture's size, derive columns and rows from it by division, and then number the cells row
 * by row from 0. Frames and hit tests must therefore get the same scale or metrics and the same
 * picture, or the highlighted item and the clicked one drift apart.
 */
#include "ui/frames/palettes/palette_geometry.h"

#include <algorithm>
#include <cstring>

#include "foundation/helpers.h"

namespace {

constexpr int32_t kClassicMinPercent = 50;
constexpr int32_t kClassicMaxPercent = 400;
constexpr int32_t kClassicItemPitch = 30;
constexpr int32_t kClassicItemSide = 29;
constexpr int32_t kClassicFaceSide = 32;
// One less than the array's size, to leave out the closing zero. The characters must stay an array
// here, since sizeof on a pointer would measure the pointer.
constexpr size_t kItemLabelCount = sizeof(kItemShortcutChars) - 1;

int32_t Trunc(double v) { return TruncToInt(v); }

myrect RectAt(int32_t left, int32_t top, int32_t width, int32_t height) {
    return myrect(left, top, left + width, top + height);
}

// Row by row numbering inside a grid; nothing off the client area or the grid. Column and row come from
// divisions that truncate toward zero, so points just left of or above the first item count as column or row 0.
std::optional<uint32_t> ItemInGrid(PaletteCells grid, PaletteSize client, mypoint p, int32_t column, int32_t row) {
    // This tests the raw point because the column and row cannot show the miss: x = -1 in a
    // drop-down gives (-1 - 3) / 30 = 0, which looks like the first column.
    if (p.x < 0 || p.y < 0 || p.x >= client.cx || p.y >= client.cy) {
        return std::nullopt;
    }
    if (column < 0 || row < 0 || column >= grid.columns || row >= grid.rows) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(row) * static_cast<uint32_t>(grid.columns) + static_cast<uint32_t>(column);
}

// A grid of pitch (px, py) over a picture; 0 x 0 for a picture without pixels.
PaletteCells GridOver(int32_t width, int32_t height, int32_t px, int32_t py) {
    // A pitch of zero or less also gives the empty grid, which keeps the divisions below defined
    // and lets callers test for zero columns before they divide by the pitch themselves.
    if (width <= 0 || height <= 0 || px <= 0 || py <= 0) {
        return {};
    }
    // Whole cells only; the remainder is the picture's border. A picture 123 pixels wide at pitch
    // 30 has 4 columns.
    return {width / px, height / py};
}

}  // namespace

double ClassicScale(int32_t percent) {
    // A zoom outside 50 to 400 falls back to 100 percent rather than to the nearer limit, so 450
    // gives 1.0 and not 4.0.
    if (percent < kClassicMinPercent || percent > kClassicMaxPercent) {
        percent = 100;
    }
    return percent / 100.0;
}

// The pitch is cut to whole pixels before it is multiplied by a column or row, so cells stay
// equally wide: at 1.25 it is 37, not 37.5.
int32_t ClassicPitch(double s) { return Trunc(kClassicItemPitch * s); }

int32_t PaletteRound(double value) { return Trunc(value + 0.5); }

// ---- Picture sizes ----

PaletteSize ClassicFacePictureSize() { return {kClassicFaceSide, kClassicFaceSide}; }

// The 3 extra pixels are less than one pitch, so dividing the size by the pitch gives the count
// back: 4 columns make 123 pixels, and 123 / 30 is 4 again.
PaletteSize ClassicDropDownPictureSize(int32_t columns, int32_t rows) {
    return {kClassicItemPitch * columns + 3, kClassicItemPitch * rows + 3};
}

myrect ClassicPictureItemRect(int32_t column, int32_t row) {
    // An item is one pixel smaller than the pitch, which leaves a line between neighbours. Column
    // 2, row 1 covers x 61 to 90 and y 30 to 59, right and bottom edges excluded.
    return RectAt(kClassicItemPitch * column + 1, kClassicItemPitch * row, kClassicItemSide, kClassicItemSide);
}

PaletteSize PerZoomFacePictureSize(const PaletteMetrics& m) { return {m.item, m.height}; }

PaletteSize PerZoomDropDownPictureSize(const PaletteMetrics& m, int32_t columns, int32_t rows) {
    // The last column and row have no gap after them, hence the subtracted gap. With item 20, gap
    // 2 and margin 3, three columns take 3 * 22 - 2 + 6 = 70 pixels.
    return {columns * (m.item + m.gap) - m.gap + 2 * m.margin, rows * (m.height + m.gap) - m.gap + 2 * m.margin};
}

myrect PerZoomPictureItemRect(const PaletteMetrics& m, int32_t column, int32_t row) {
    return RectAt(m.margin + column * (m.item + m.gap), m.margin + row * (m.height + m.gap), m.item, m.height);
}

// ---- Template and symbol palettes ----

myrect ClassicGroupButton(double s, int32_t clientHeight, int32_t i) {
    // At scale 1 the side is 33 and so is the step, so the buttons touch: the first spans x 3 to
    // 36, the second 36 to 69.
    const int32_t side = PaletteRound(32 * s) + 1;
    const int32_t left = 3 + i * PaletteRound(33 * s);
    // The free height is made whole before it is halved, then the button is lifted by one pixel: a
    // client height of 40 at scale 1 gives (40 - 32) / 2 - 1 = 3.
    const int32_t top = Trunc(clientHeight - 32 * s) / 2 - 1;
    return RectAt(left, top, side, side);
}

myrect PerZoomGroupButton(const PaletteMetrics& m, int32_t clientHeight, int32_t i) {
    return RectAt(4 + i * (m.item + m.gap), (clientHeight - m.height) / 2 - 1, m.item, m.height);
}

// One pixel inside the button's top left corner, so the face does not cover the frame's left and
// top lines.
mypoint GroupFaceOrigin(const myrect& button) { return mypoint(button.left + 1, button.top + 1); }

PaletteSize PerZoomPaletteSize(const PaletteMetrics& m) {
    return {2 * (9 * m.item + 10 * m.gap + m.inset) + 8, Trunc(2 + 2 * m.scale + m.height + 2 * m.inset)};
}

// The label sits in the button's lower right corner. The two palette kinds differ only in the
// right inset, and only once rounding separates them: both use 1 pixel at scale 1, but at scale 2
// a symbol palette uses 2 and the other 3.
myrect ClassicGroupLabelRect(double s, const myrect& button, bool symbolPalette) {
    myrect r;
    r.left = button.right - PaletteRound(12 * s);
    r.top = Trunc(button.bottom - PaletteRound(12 * s) - s);
    r.bottom = Trunc(button.bottom - 1 - s);
    r.right = button.right - (symbolPalette ? PaletteRound(s) : PaletteRound(1.3 * s));
    return r;
}

myrect PerZoomGroupLabelRect(const PaletteMetrics& m, const myrect& button) {
    const double t = m.scale;
    myrect r;
    r.left = button.right - PaletteRound(12 * t);
    r.top = Trunc(button.bottom - PaletteRound(12 * t) - t);
    r.bottom = Trunc(button.bottom - 1 - t);
    r.right = button.right - 1;
    return r;
}

int32_t PaletteLabelFontHeight(double scale) { return Trunc(8 * scale); }

// The middle of the k-th step, counted from 0. The step is made whole first: at scale 1 and k = 1
// this is 33 * 1.5 = 49.5, cut to 49.
int32_t ClassicGroupKeyX(double s, int32_t k) { return Trunc(Trunc(33 * s) * (k + 0.5)); }

int32_t PerZoomGroupKeyX(const PaletteMetrics& m, int32_t k) { return Trunc((m.item + m.gap) * (k + 0.5)); }

// ---- Drop-down ----

PaletteSize ClassicDropDownWindowSize(double s, PaletteSize picture) {
    // The added 5 and 4 pixels are the picture's origin (3, 2) plus 2 pixels left free at the
    // right and the bottom. A change to DropDownPictureOrigin has to be carried into both window
    // sizes and both drop-down hit tests.
    return {Trunc(picture.cx * s) + 5, Trunc(picture.cy * s) + 4};
}

PaletteSize PerZoomDropDownWindowSize(PaletteSize picture) { return {picture.cx + 5, picture.cy + 4}; }

mypoint DropDownPictureOrigin() { return mypoint(3, 2); }

PaletteCells ClassicDropDownCells(double s, PaletteSize picture) {
    const int32_t p = ClassicPitch(s);
    // Counted on the stretched picture with the truncated pitch, the same pitch the frames and the
    // hit test use. At 1.5 a width of 123 becomes 184, and 184 / 45 is 4.
    return GridOver(Trunc(picture.cx * s), Trunc(picture.cy * s), p, p);
}

PaletteCells PerZoomDropDownCells(const PaletteMetrics& m, PaletteSize picture) {
    return GridOver(picture.cx, picture.cy, m.item + m.gap, m.height + m.gap);
}

myrect ClassicDropDownFrame(double s, int32_t column, int32_t row) {
    const int32_t p = ClassicPitch(s);
    // The frame is one pitch wide but one pixel less high: at scale 1, column 1, row 0 it runs
    // from (34, 4) to (64, 33).
    return myrect(4 + p * column, 4 + p * row, 4 + p + p * column, 3 + p + p * row);
}

myrect PerZoomDropDownFrame(const PaletteMetrics& m, int32_t column, int32_t row) {
    const int32_t x = column * (m.item + m.gap);
    const int32_t y = row * (m.height + m.gap);
    // In window coordinates the item starts at margin + 3, margin + 2. The frame begins one pixel
    // left of and above that, ends one pixel past the item's right edge and level with its bottom
    // edge.
    return myrect(m.margin + 2 + x, m.margin + 1 + y, m.margin + m.item + 4 + x, m.margin + m.height + 2 + y);
}

std::optional<uint32_t> ClassicDropDownItemAt(double s, PaletteSize picture, PaletteSize client, mypoint p) {
    const PaletteCells grid = ClassicDropDownCells(s, picture);
    // Zero columns also covers a pitch of zero, so the divisions below never run with it.
    if (grid.columns == 0) {
        return std::nullopt;
    }
    const int32_t pitch = ClassicPitch(s);
    // Takes off the picture's origin (3, 2) before dividing: x = 65 at pitch 30 gives 62 / 30,
    // column 2.
    return ItemInGrid(grid, client, p, (p.x - 3) / pitch, (p.y - 2) / pitch);
}

std::optional<uint32_t> PerZoomDropDownItemAt(const PaletteMetrics& m, PaletteSize picture, PaletteSize client,
                                              mypoint p) {
    const PaletteCells grid = PerZoomDropDownCells(m, picture);
    if (grid.columns == 0) {
        return std::nullopt;
    }
    // The divisor includes the gap, so a point in the gap after an item still counts as that item.
    return ItemInGrid(grid, client, p, (p.x - 3 - m.margin) / (m.item + m.gap),
                      (p.y - 2 - m.margin) / (m.height + m.gap));
}

std::vector<PaletteLabel> ClassicDropDownLabels(double s, PaletteSize picture) {
    std::vector<PaletteLabel> labels;
    // The scale is tested as well because the counts below divide by 30 * s.
    if (picture.cx <= 0 || picture.cy <= 0 || s <= 0) {
        return labels;
    }
    const int32_t columns = Trunc(Trunc(picture.cx * s) / (30 * s));
    const int32_t rows = Trunc(Trunc(picture.cy * s) / (30 * s));
    const int32_t side = PaletteRound(13 * s);
    for (int32_t r = 1; r <= rows; ++r) {
        for (int32_t c = 1; c <= columns; ++c) {
            const size_t item = static_cast<size_t>(r - 1) * static_cast<size_t>(columns) + static_cast<size_t>(c - 1);
            // Labels run out before cells may do; the cells after the last shortcut character
            // simply get none.
            if (item >= kItemLabelCount) {
                return labels;
            }
            // The edges come from the unrounded pitch, so rounding does not add up across columns:
            // at 1.25 column 4 ends at 151.25, cut to 151, where four truncated pitches would
            // reach only 148.
            const int32_t right = Trunc(c * 30 * s + s);
            const int32_t bottom = Trunc(r * 30 * s + s);
            labels.push_back({kItemShortcutChars[item], myrect(right - side, bottom - side, right, bottom)});
        }
    }
    return labels;
}

std::vector<PaletteLabel> PerZoomDropDownLabels(const PaletteMetrics& m, PaletteSize picture) {
    std::vector<PaletteLabel> labels;
    const PaletteCells grid = GridOver(picture.cx, picture.cy, m.item, m.height);
    for (int32_t r = 1; r <= grid.rows; ++r) {
        for (int32_t c = 1; c <= grid.columns; ++c) {
            const size_t item =
                static_cast<size_t>(r - 1) * static_cast<size_t>(grid.columns) + static_cast<size_t>(c - 1);
            if (item >= kItemLabelCount) {
                return labels;
            }
            const int32_t right = (m.item + m.gap) * c - 2 + m.margin;
            const int32_t bottom = (m.height + m.gap) * r + 2 * m.margin;
            labels.push_back(
                {kItemShortcutChars[item], myrect(right - m.item / 2, bottom - m.height / 2, right, bottom)});
        }
    }
    return labels;
}

// ---- Detached window ----

PaletteSize ClassicDetachedImageSize(double s, PaletteSize picture) {
    return {Trunc(picture.cx * s), Trunc(picture.cy * s)};
}

PaletteSize PerZoomDetachedImageSize(PaletteSize picture) { return picture; }

PaletteCells ClassicDetachedCells(double s, PaletteSize picture) { return ClassicDropDownCells(s, picture); }

PaletteCells PerZoomDetachedCells(const PaletteMetrics& m, PaletteSize picture) {
    return PerZoomDropDownCells(m, picture);
}

myrect ClassicDetachedFrame(double s, int32_t column, int32_t row) {
    const int32_t p = ClassicPitch(s);
    const int32_t x = Trunc(s + column * p);
    // The offset of one scaled pixel is added before truncation. At 1.5 the pitch is 45, so column
    // 2 starts at 91.5, cut to 91, and ends at 136.
    const int32_t y = Trunc(row * p + s);
    return myrect(x, y, x + p, y + p);
}

myrect PerZoomDetachedFrame(const PaletteMetrics& m, int32_t column, int32_t row) {
    const int32_t x = column * (m.item + m.gap);
    const int32_t y = row * (m.height + m.gap);
    // No drop-down origin is added, as the detached picture starts at (0, 0). The frame starts on
    // the item's corner and reaches one pixel past its right and bottom edges.
    return myrect(m.margin + x, m.margin + y, m.margin + m.item + 1 + x, m.margin + m.height + 1 + y);
}

namespace {

// Lays the picture's cells out again in at most `fit` columns, keeping their order. There are
// never more columns than the picture has, and at least one even when `fit` is zero or negative.
PaletteCells Reflowed(PaletteCells picture, int32_t fit) {
    if (picture.columns <= 0 || picture.rows <= 0) {
        return {};
    }
    const int32_t columns = std::clamp(fit, 1, picture.columns);
    const int32_t cells = picture.columns * picture.rows;
    // Rounds the rows up so that a part-filled last row counts: 5 x 4 cells in 3 columns give (20
    // + 2) / 3 = 7 rows.
    return {columns, (cells + columns - 1) / columns};
}

std::optional<uint32_t> ItemInLayout(PaletteCells picture, PaletteCells laid, PaletteSize client, mypoint p,
                                     int32_t column, int32_t row) {
    const std::optional<uint32_t> cell = ItemInGrid(laid, client, p, column, row);
    // The last row may have places without an item. Twenty cells in 3 columns and 7 rows leave
    // place 20 empty, and a click there is no item.
    if (!cell || *cell >= static_cast<uint32_t>(picture.columns) * static_cast<uint32_t>(picture.rows)) {
        return std::nullopt;
    }
    return cell;
}

}  // namespace

PaletteCells ClassicDetachedLayout(double s, PaletteSize picture, int32_t width) {
    const int32_t pitch = ClassicPitch(s);
    // Takes off the picture's scaled 3-pixel border first. Five columns at scale 1 need 153
    // pixels; at 152 the division gives 149 / 30 and only 4 columns remain.
    return pitch > 0 ? Reflowed(ClassicDetachedCells(s, picture), (width - Trunc(3 * s)) / pitch) : PaletteCells{};
}

PaletteCells PerZoomDetachedLayout(const PaletteMetrics& m, PaletteSize picture, int32_t width) {
    const int32_t pitch = m.item + m.gap;
    // Adds one gap back because the last column needs none. With item 20, gap 2 and margin 3, a
    // width of 70 gives 66 / 22 = 3 columns, and 69 gives 2.
    return pitch > 0 ? Reflowed(PerZoomDetachedCells(m, picture), (width - 2 * m.margin + m.gap) / pitch)
                     : PaletteCells{};
}

namespace {

// The picture's size with the rows the cells take at a width that holds `columns` of them.
PaletteSize DetachedMinimum(PaletteSize image, PaletteCells cells, PaletteCells laid, int32_t narrowest,
                            int32_t rowPitch) {
    if (cells.columns <= 0 || cells.rows <= 0 || laid.columns <= 0) {
        return {};
    }
    // The width is always that of one column, while the height belongs to the width asked about. A
    // classic picture of 153 x 123 with 5 x 4 cells, asked at width 93, has 3 columns and 7 rows,
    // so the answer is 33 x (123 + 3 * 30) = 33 x 213.
    return {narrowest, image.cy + (laid.rows - cells.rows) * rowPitch};
}

}  // namespace

PaletteSize ClassicDetachedMinimum(double s, PaletteSize picture, int32_t width) {
    const int32_t pitch = ClassicPitch(s);
    if (pitch <= 0) {
        return {};
    }
    const int32_t narrowest = pitch + Trunc(3 * s);
    return DetachedMinimum(ClassicDetachedImageSize(s, picture), ClassicDetachedCells(s, picture),
                           ClassicDetachedLayout(s, picture, std::max(width, narrowest)), narrowest, pitch);
}

PaletteSize PerZoomDetachedMinimum(const PaletteMetrics& m, PaletteSize picture, int32_t width) {
    if (m.item + m.gap <= 0) {
        return {};
    }
    const int32_t narrowest = m.item + 2 * m.margin;
    return DetachedMinimum(PerZoomDetachedImageSize(picture), PerZoomDetachedCells(m, picture),
                           PerZoomDetachedLayout(m, picture, std::max(width, narrowest)), narrowest,
                           m.height + m.gap);
}

std::optional<uint32_t> ClassicDetachedItemAt(double s, PaletteSize picture, PaletteSize client, mypoint p) {
    // The layout is worked out again from the client width, so it must be the width the items were
    // drawn for; otherwise the same point names another item.
    const PaletteCells laid = ClassicDetachedLayout(s, picture, client.cx);
    if (laid.columns == 0) {
        return std::nullopt;
    }
    const int32_t pitch = ClassicPitch(s);
    return ItemInLayout(ClassicDetachedCells(s, picture), laid, client, p, p.x / pitch, p.y / pitch);
}

std::optional<uint32_t> PerZoomDetachedItemAt(const PaletteMetrics& m, PaletteSize picture, PaletteSize client,
                                              mypoint p) {
    const PaletteCells laid = PerZoomDetachedLayout(m, picture, client.cx);
    if (laid.columns == 0) {
        return std::nullopt;
    }
    return ItemInLayout(PerZoomDetachedCells(m, picture), laid, client, p, (p.x - m.margin) / (m.item + m.gap),
                        (p.y - m.margin) / (m.height + m.gap));
}

// ---- User palette ----

int32_t ClassicUserCellCount(double s, PaletteSize client) {
    // Cells stand in a single row, so a client that is no wider than it is high gets none.
    if (client.cx <= client.cy) {
        return 0;
    }
    const int32_t h = Trunc(58 * s) / 4;
    const int32_t limit = client.cx - h;
    if (!(Trunc(29 * s) < limit)) {
        return 0;
    }
    int32_t n = 1;
    // Tries one more cell with a pixel between neighbours while it stays below the limit. At scale
    // 1 and width 200 the limit is 186: six cells need 5 + 174 = 179 and fit, seven need 209, so
    // the count is 6.
    while (n < limit && n + Trunc((n + 1) * 29 * s) < limit) {
        ++n;
    }
    return n;
}

int32_t PerZoomUserCellCount(const PaletteMetrics& m, PaletteSize client) {
    if (client.cx <= client.cy) {
        return 0;
    }
    // Half an item is held back, the width of one scroll zone. The sums are 64-bit so that the
    // trial width in the loop cannot overflow.
    const int64_t limit = static_cast<int64_t>(client.cx) - m.item / 2;
    if (!(m.item < limit)) {
        return 0;
    }
    int64_t n = 1;
    // Measures n + 1 items with n gaps. With item 20, gap 2 and width 100 the limit is 90: four
    // items take 86 and fit, five take 108, so the count is 4.
    while (static_cast<int64_t>(m.item) * (n + 1) + static_cast<int64_t>(m.gap) * n < limit) {
        ++n;
    }
    return static_cast<int32_t>(n);
}

myrect ClassicUserCell(double s, PaletteSize client, int32_t i) {
    const int32_t p = Trunc(29 * s);
    // The step is one pixel more than the cell's width, which keeps neighbours apart. At scale 1
    // and client height 40, cell 2 runs from (64, 5) to (95, 35).
    return RectAt(i * (p + 3), (client.cy - p) / 2, p + 2, p + 1);
}

myrect PerZoomUserCell(const PaletteMetrics& m, PaletteSize client, int32_t i) {
    // The same placement as PerZoomGroupButton, so user cells line up with group buttons at equal
    // height.
    return RectAt(4 + i * (m.item + m.gap), (client.cy - m.height) / 2 - 1, m.item, m.height);
}

PaletteScrollZones ClassicUserScrollZones(double s, PaletteSize client) {
    // Half of a 29-pixel item, over the full height at each end: 14 pixels at scale 1, as much as
    // ClassicUserCellCount holds back.
    const int32_t w = Trunc(14.5 * s);
    return {myrect(0, 0, w, client.cy), myrect(client.cx - w, 0, client.cx, client.cy)};
}

PaletteScrollZones PerZoomUserScrollZones(const PaletteMetrics& m, PaletteSize client) {
    const int32_t w = m.item / 2;
    return {myrect(0, 0, w, client.cy), myrect(client.cx - w, 0, client.cx, client.cy)};
}

std::optional<PaletteItemPlacement> ClassicUserItemPicture(double s, PaletteSize picture, uint32_t item,
                                                           const myrect& cell) {
    // Uses the unscaled pitch because the source rectangle is in the picture's own pixels; only
    // the destination follows the zoom.
    const int32_t columns = picture.cx / kClassicItemPitch;
    const int32_t rows = picture.cy / kClassicItemPitch;
    if (columns <= 0 || rows <= 0) {
        return std::nullopt;
    }
    const uint32_t c = item % static_cast<uint32_t>(columns);
    const uint32_t r = item / static_cast<uint32_t>(columns);
    // An item number past the last row has no picture. In a 4-column picture item 6 is column 2,
    // row 1, and needs at least two rows.
    if (r >= static_cast<uint32_t>(rows)) {
        return std::nullopt;
    }
    const int32_t q = Trunc(29 * s);
    PaletteItemPlacement placement;
    placement.source = ClassicPictureItemRect(static_cast<int32_t>(c), static_cast<int32_t>(r));
    // Centres the scaled item in the cell: for a cell from (64, 5) to (95, 35) at scale 1 this
    // gives (65, 5).
    placement.destination = mypoint((cell.left + cell.right - q) / 2, (cell.top + cell.bottom - q) / 2);
    return placement;
}

std::optional<PaletteItemPlacement> PerZoomUserItemPicture(const PaletteMetrics& m, PaletteSize picture,
                                                           uint32_t item, const myrect& cell) {
    const PaletteCells grid = PerZoomDropDownCells(m, picture);
    if (grid.columns <= 0 || grid.rows <= 0) {
        return std::nullopt;
    }
    const uint32_t c = item % static_cast<uint32_t>(grid.columns);
    const uint32_t r = item / static_cast<uint32_t>(grid.columns);
    if (r >= static_cast<uint32_t>(grid.rows)) {
        return std::nullopt;
    }
    PaletteItemPlacement placement;
    placement.source = PerZoomPictureItemRect(m, static_cast<int32_t>(c), static_cast<int32_t>(r));
    // No centring is needed, since the source and a cell from PerZoomUserCell have the same size.
    placement.destination = mypoint(cell.left, cell.top);
    return placement;
}

PaletteSize PerZoomUserPaletteSize(const PaletteMetrics& m, uint32_t entries) {
    // The width is computed in 64 bits and capped before it is narrowed, so a huge entry count
    // ends at the maximum instead of overflowing. Ten entries with item 20, gap 2 and inset 3 ask
    // for 2 * 19 + 200 + 6 = 244 pixels before the cap.
    const int64_t n = entries;
    const int64_t width = static_cast<int64_t>(m.gap) * (n + 9) + static_cast<int64_t>(m.item) * n + 2 * m.inset;
    return {static_cast<int32_t>(std::min<int64_t>(width, kUserPaletteMaxWidth)), m.height + 2 * m.inset + 20};
}
