/*
 * Draws the pictures of palette faces and drop-downs on demand and keeps them for later requests.
 * Register ties the picture ids to Get, which returns a kept image or calls Draw. Draw splits the
 * picture into cells, has one PaletteItemPainter typeset each cell on a shared canvas, and
 * converts the result into an 8-bit image whose colour table comes from the look. A pixel thus
 * passes through PaletteLookIndex when it is drawn and through PaletteLookColor when it is shown.
 * Kept images stay until Forget is called.
 */
#include "ui/frames/palettes/palette_pictures.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "app/framework/palette_view_type.h"
#include "app/framework/resources.h"
#include "platform/canvas/cairo_canvas.h"
#include "ui/frames/palettes/palette_geometry.h"
#include "ui/frames/palettes/palette_item_painter.h"
#include "ui/frames/palettes/palette_zoom.h"

namespace {

// Below this much ink a pixel without a tile stays the key colour: the faint rim of anti-aliased edges would
// otherwise show as a halo on whatever lies under the picture.
constexpr uint32_t kKeyThreshold = 40;

// The share of a cell's height, in percent, that a caption under the item takes.
constexpr int32_t kCaptionShare = 40;

struct Cell {
    uint32_t item;
    myrect rect;
    bool sample = false;  // the group's face sample rather than an item
};

using Kept = std::map<std::pair<int32_t, int32_t>, QImage>;

// Keyed by picture id and view type. Being a local static, the map is created on first use and
// lives until the program ends.
Kept& KeptPictures() {
    static Kept kept;
    return kept;
}

QRgb ToQRgb(CanvasColor c) { return qRgb(CanvasRed(c), CanvasGreen(c), CanvasBlue(c)); }

// The size of a picture.
PaletteSize PictureSize(const PalettePictureId& p, const PaletteGroupRecord& g) {
    const PaletteMetrics& m = PaletteLevelMetrics(p.level);
    if (p.face) {
        return p.classic ? ClassicFacePictureSize() : PerZoomFacePictureSize(m);
    }
    const PaletteGrid grid = PaletteGroupGrid(g, p.classic);
    return p.classic ? ClassicDropDownPictureSize(grid.columns, grid.rows)
                     : PerZoomDropDownPictureSize(m, grid.columns, grid.rows);
}

// The items of a picture and their rectangles: a face shows its group's sample, or else one item, over its whole
// picture.
std::vector<Cell> PictureCells(const PalettePictureId& p, const PaletteGroupRecord& g) {
    std::vector<Cell> cells;
    if (p.face) {
        const PaletteSize size = PictureSize(p, g);
        if (PaletteFaceSampleQxf(p.kind, p.group) != nullptr) {
            // The item number 0 is a filler here; with sample set, Draw builds the face sample
            // instead.
            cells.push_back({0, myrect(0, 0, size.cx, size.cy), true});
            return cells;
        }
        const int32_t item = PalettePictures::FaceItem(p.kind, p.group);
        // A group in which no item can be built gives no cells, so its face stays entirely in the
        // key colour.
        if (item >= 0) {
            cells.push_back({static_cast<uint32_t>(item), myrect(0, 0, size.cx, size.cy)});
        }
        return cells;
    }
    const PaletteGrid grid = PaletteGroupGrid(g, p.classic);
    const PaletteMetrics& m = PaletteLevelMetrics(p.level);
    for (int32_t r = 0; r < grid.rows; ++r) {
        for (int32_t c = 0; c < grid.columns; ++c) {
            // Items are numbered row by row: with 4 columns, row 2 and column 1 give item 9.
            const uint32_t item = static_cast<uint32_t>(r * grid.columns + c);
            cells.push_back({item, p.classic ? ClassicPictureItemRect(c, r) : PerZoomPictureItemRect(m, c, r)});
        }
    }
    return cells;
}

// Copies one drawn cell into the picture as indexes of the look's colours.
void ToneCell(const CairoCanvas& canvas, const myrect& cell, const PaletteLook& look, QImage& image) {
    const uint8_t* data = canvas.Data();
    const int32_t stride = canvas.Stride();
    // Clipped to both the canvas and the image, so a cell that reaches past either one cannot read
    // or write outside it.
    const int32_t right = std::min(cell.right, std::min(canvas.Width(), image.width()));
    const int32_t bottom = std::min(cell.bottom, std::min(canvas.Height(), image.height()));
    for (int32_t y = std::max(0, cell.top); y < bottom; ++y) {
        uchar* line = image.scanLine(y);
        const uint8_t* row = data + static_cast<ptrdiff_t>(y) * stride;
        for (int32_t x = std::max(0, cell.left); x < right; ++x) {
            uint32_t argb;
            // Each canvas pixel is a 32-bit word with red, green and blue in its low 24 bits; the
            // top byte is ignored. Every pixel of the cell is written, so blank ones become paper
            // or key colour.
            std::memcpy(&argb, row + static_cast<ptrdiff_t>(x) * 4, 4);
            const CanvasColor drawn = CanvasRgb((argb >> 16) & 0xFFu, (argb >> 8) & 0xFFu, argb & 0xFFu);
            line[x] = PaletteLookIndex(look, drawn);
        }
    }
}

// The id runs of every palette picture, for registration.
std::vector<std::pair<int32_t, int32_t>> PictureIdRuns() {
    std::vector<int32_t> ids;
    for (uint32_t kind = 0; kind < 2; ++kind) {
        for (uint32_t group = 0; group < kPaletteGroupCount; ++group) {
            for (bool face : {true, false}) {
                ids.push_back(PalettePictureIdOf(kind, group, face, true, 0));
                for (uint32_t level = 0; level < kPaletteZoomLevels; ++level) {
                    ids.push_back(PalettePictureIdOf(kind, group, face, false, level));
                }
            }
        }
    }
    std::sort(ids.begin(), ids.end());
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (int32_t id : ids) {
        // Runs grow over adjacent ids and absorb duplicates: 5, 6, 6, 9 becomes 5 to 6 and 9 to 9.
        // This relies on the sort above.
        if (!runs.empty() && runs.back().second + 1 >= id) {
            runs.back().second = std::max(runs.back().second, id);
        } else {
            runs.emplace_back(id, id);
        }
    }
    return runs;
}

}  // namespace

PaletteLook PaletteLookFor(bool classic, int32_t viewType) {
    if (classic) {
        return {kCanvasBlack, CanvasRgb(192, 192, 192), false};
    }
    if (viewType == kPaletteViewDarkGrey) {
        return {CanvasRgb(236, 236, 236), CanvasRgb(64, 64, 64), true};
    }
    // Every view type other than dark grey gets this look.
    return {CanvasRgb(32, 32, 32), CanvasRgb(236, 236, 236), true};
}

uint8_t PaletteLookIndex(const PaletteLook& look, CanvasColor drawn) {
    // The weights add up to 1000, so white gives 255 and black 0. Cover is the inverse, the amount
    // of ink: without a tile, a grey of 216 has cover 39 and becomes the key colour, while 215 has
    // cover 40 and is kept as ink.
    const uint32_t luma = (CanvasRed(drawn) * 299 + CanvasGreen(drawn) * 587 + CanvasBlue(drawn) * 114) / 1000;
    const uint32_t cover = 255 - std::min<uint32_t>(luma, 255);
    if (!look.tile && cover < kKeyThreshold) {
        return kPaletteKeyIndex;
    }
    // Adding 127 rounds to the nearest level. Cover 0 gives index 1, pure paper, and cover 255
    // gives kPaletteInkLevels + 1, pure ink.
    return static_cast<uint8_t>(1 + (cover * kPaletteInkLevels + 127) / 255);
}

CanvasColor PaletteLookColor(const PaletteLook& look, uint8_t index) {
    if (index == kPaletteKeyIndex) {
        return kPaletteKeyColor;
    }
    // Undoes the offset of PaletteLookIndex: k runs from 0 for paper to kPaletteInkLevels for ink,
    // and half a level is added so that the division rounds to the nearest value.
    const uint32_t k = index - 1u;
    auto mix = [k](uint32_t paper, uint32_t ink) {
        return (paper * (kPaletteInkLevels - k) + ink * k + kPaletteInkLevels / 2) / kPaletteInkLevels;
    };
    return CanvasRgb(mix(CanvasRed(look.paper), CanvasRed(look.ink)), mix(CanvasGreen(look.paper), CanvasGreen(look.ink)),
                     mix(CanvasBlue(look.paper), CanvasBlue(look.ink)));
}

// Gives the colour a drawn pixel ends up with in a picture, including the rounding to ink levels.
CanvasColor PaletteLookPixel(const PaletteLook& look, CanvasColor drawn) {
    return PaletteLookColor(look, PaletteLookIndex(look, drawn));
}

void PalettePictures::Register() {
    // The static initialiser makes repeated calls harmless, as the generators are registered once.
    // The view type is read when a picture is asked for, so a later change of it is followed.
    static const bool registered = [] {
        for (const auto& [first, last] : PictureIdRuns()) {
            RegisterBitmapGenerator(first, last, [](int32_t id) { return Get(id, PaletteViewType()); });
        }
        return true;
    }();
    (void)registered;
}

QImage PalettePictures::Get(int32_t id, int32_t viewType) {
    const std::optional<PalettePictureId> picture = FindPalettePicture(id);
    if (!picture) {
        return QImage();
    }
    // Classic pictures look the same in every view type.
    const std::pair<int32_t, int32_t> key(id, picture->classic ? 0 : std::max(viewType, kPaletteViewLightGrey));
    Kept& kept = KeptPictures();
    if (const auto found = kept.find(key); found != kept.end()) {
        return found->second;
    }
    QImage image = Draw(id, viewType);
    // Whatever Draw returns is kept, even a null or blank image, so a failed drawing is not tried
    // again until Forget. QImage shares its pixels, so the copy in the map costs little.
    kept.emplace(key, image);
    return image;
}

QImage PalettePictures::Draw(int32_t id, int32_t viewType) {
    const std::optional<PalettePictureId> picture = FindPalettePicture(id);
    if (!picture) {
        return QImage();
    }
    const PaletteGroupRecord* group = FindPaletteGroup(picture->kind, picture->group);
    const PaletteSize size = PictureSize(*picture, *group);
    const std::vector<Cell> cells = PictureCells(*picture, *group);
    // One byte a pixel: the key colour and the ink levels of the look.
    QImage image(size.cx, size.cy, QImage::Format_Indexed8);
    if (image.isNull()) {
        return image;
    }
    const PaletteLook look = PaletteLookFor(picture->classic, viewType);
    QVector<QRgb> colours(256);
    // The table is filled whole, but ToneCell writes just the key index and the indexes 1 to
    // kPaletteInkLevels + 1.
    for (int i = 0; i < 256; ++i) {
        colours[i] = ToQRgb(PaletteLookColor(look, static_cast<uint8_t>(i)));
    }
    image.setColorTable(colours);
    // Cells that are skipped below, and the gaps between cells, keep this key colour.
    image.fill(kPaletteKeyIndex);
    CairoCanvas canvas;
    if (!canvas.Create(size.cx, size.cy)) {
        return image;
    }
    const uint32_t zoom = StartZoom(*picture);
    PaletteItemPainter painter;
    for (const Cell& cell : cells) {
        const PaletteItemRef item{picture->kind, picture->group, cell.item};
        const bool built = cell.sample ? painter.BuildFaceSample(picture->kind, picture->group) : painter.Build(item);
        const bool symbol = picture->kind == kPaletteKindSymbol;
        // Starting zooms, which Paint lowers until the cell fits: at 100 percent a symbol or a
        // face sample starts at 200, and a template at 100 times its own scale.
        const uint32_t start = cell.sample ? zoom * kPaletteFaceSampleScale
                               : symbol    ? static_cast<uint32_t>(zoom * kPaletteSymbolScale)
                                           : zoom * PaletteItemScale(item);
        // A drop-down item with a caption: the item in the upper part of its cell, the caption below it.
        const char* caption = !picture->face && !cell.sample && built ? PaletteItemCaptionQxf(item) : nullptr;
        myrect place = cell.rect;
        if (!cell.sample && PaletteItemScale(item) > 1) {
            // Drawn large, an arrow's head reaches a pixel past the extent it is fitted by.
            place.left += 1;
            place.right -= 1;
        }
        if (caption != nullptr) {
            // With a caption the item gets the upper 60 percent: in a cell 40 pixels high it has
            // 24 and the caption the remaining 16.
            place.bottom = place.top + place.Height() * (100 - kCaptionShare) / 100;
        }
        // An item that cannot be built or painted is left out before toning, so its cell shows no
        // tile either.
        if (!built || painter.Paint(canvas, place, start, symbol) == 0) {
            continue;
        }
        // The caption replaces the item in the painter's scratch equation, so it has to come after
        // the item is painted. It is laid out at the plain zoom, without the item's scale, and
        // across the full width of the cell.
        if (caption != nullptr && painter.BuildFromQxf(caption)) {
            painter.Paint(canvas, myrect(cell.rect.left, place.bottom, cell.rect.right, cell.rect.bottom), zoom);
        }
        // Tones the whole cell rather than the narrowed place, so the margins and the caption
        // strip receive the same paper.
        ToneCell(canvas, cell.rect, look, image);
    }
    return image;
}

// Both stores are emptied together; clearing just one could leave old pictures in use.
void PalettePictures::Forget() {
    KeptPictures().clear();
    ClearBitmapCache();
}

// Works from the geometry alone, without drawing or keeping the picture; an unknown id gives an
// empty size.
PaletteSize PalettePictures::Size(int32_t id) {
    const std::optional<PalettePictureId> picture = FindPalettePicture(id);
    if (!picture) {
        return {};
    }
    return PictureSize(*picture, *FindPaletteGroup(picture->kind, picture->group));
}

size_t PalettePictures::KeptCount() { return KeptPictures().size(); }

// Finds the first item that can really be built, trying each in turn in a painter of its own, and
// returns -1 when the group is unknown or none succeeds. The cost grows with the number of leading
// items that insert nothing.
int32_t PalettePictures::FaceItem(uint32_t kind, uint32_t group) {
    const PaletteGroupRecord* g = FindPaletteGroup(kind, group);
    if (g == nullptr) {
        return -1;
    }
    const int32_t items = g->columns * g->rows;
    PaletteItemPainter painter;
    for (int32_t item = 0; item < items; ++item) {
        if (painter.Build(PaletteItemRef{kind, group, static_cast<uint32_t>(item)})) {
            return item;
        }
    }
    return -1;
}

// The zoom in percent before any item scale is applied; classic pictures have no levels and use
// 100.
uint32_t PalettePictures::StartZoom(const PalettePictureId& picture) {
    if (picture.classic) {
        return 100;
    }
    return static_cast<uint32_t>(PaletteZoom::LevelPercent(picture.level));
}
