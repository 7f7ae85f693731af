// Draws palette items as the program itself typesets them: each item is built in a scratch equation by its
// group's insertion handler (or, for the items that open a dialog instead of inserting, read from a small QXF
// text), laid out with the program's fonts at a zoom lowered until it fits its cell, and drawn by the equation
// drawing context with empty slots framed and no caret or selection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/myrect.h"
#include "ui/frames/palettes/palette_group_table.h"

class CairoCanvas;
class ceqn_editor;

// The QXF text an item that opens a dialog is drawn from; null for every other item.
const char* PaletteDialogItemQxf(const PaletteItemRef& item);

// The QXF text a group's face is drawn from in place of its first item, for the groups whose first item alone
// shows little or nothing of what the group holds; null for every other group.
const char* PaletteFaceSampleQxf(uint32_t kind, uint32_t group);
// A face sample is laid out at this many times the zoom of an item, lowered as far as it must to fit.
inline constexpr uint32_t kPaletteFaceSampleScale = 2;

// The tool tip of an item: a symbol's command (as "\\forall"), a styled letter's group and letter, any other
// item's group name; "" for an item that inserts nothing.
std::string PaletteItemToolTip(const PaletteItemRef& item);

// A symbol is laid out at this many times the zoom of a template; one whose ink then covers less than
// kPaletteSmallItemShare of its cell is drawn larger, by at most kPaletteSmallItemGrowth.
inline constexpr double kPaletteSymbolScale = 2.0;
inline constexpr double kPaletteSmallItemShare = 0.08;
inline constexpr double kPaletteSmallItemGrowth = 3.0;

// The items whose parts are small beside their cell (script slots, accents, bars, arrows' heads, fences' inner
// strokes, a space between two slots) are laid out at this many times the zoom of a template, lowered as far as they must to fit.
uint32_t PaletteItemScale(const PaletteItemRef& item);

// The QXF text of the caption drawn under an item whose picture alone cannot tell it from its neighbours (the
// spaces of one width measured in another unit, and spaces a pixel apart, as the spacing settings name them; the
// struts, whose marks are a few pixels, by their kind or where their mark aligns); null for every other item.
const char* PaletteItemCaptionQxf(const PaletteItemRef& item);

// The lowest zoom an item is shrunk to.
inline constexpr uint32_t kPaletteMinItemZoom = 10;

class PaletteItemPainter {
public:
    PaletteItemPainter();
    ~PaletteItemPainter();
    PaletteItemPainter(const PaletteItemPainter&) = delete;
    PaletteItemPainter& operator=(const PaletteItemPainter&) = delete;

    // Empties the scratch equation and builds the item in it. False, with the equation empty, when the item
    // inserts nothing (no handler for its group, an item its handler does not list, a refused insertion).
    // Handlers never open dialogs or beep here. An item that shows only beside something is built there: a script
    // beside a framed base slot, a space or an alignment mark between two framed slots, a strut beside a framed
    // slot, an accent or a stroke on a letter.
    bool Build(const PaletteItemRef& item);
    // Empties the scratch equation and builds the face sample of a group. False, with the equation empty, for a
    // group without one.
    bool BuildFaceSample(uint32_t kind, uint32_t group);
    // Empties the scratch equation and reads a QXF content text into it (a caption). False, with the equation
    // empty, for a text that cannot be read.
    bool BuildFromQxf(const char* text);

    // Lays the built equation out at `zoom` percent, lowered (down to kPaletteMinItemZoom) until it fits `cell`
    // with one pixel to spare on every side, and draws it centred in `cell` on the canvas, clipped to the cell.
    // With `enlargeSmall`, an equation whose ink covers less than kPaletteSmallItemShare of the cell at `zoom`
    // starts from a zoom raised until it would (at most kPaletteSmallItemGrowth times `zoom`). Returns the zoom
    // used; 0 (nothing drawn) when the equation is empty.
    uint32_t Paint(CairoCanvas& canvas, const myrect& cell, uint32_t zoom, bool enlargeSmall = false);

    // The built equation's extent (box and ink together) at its last layout.
    myrect Extent() const;

    ceqn_editor& Engine() { return *engine_; }

private:
    void Reset();
    bool LoadQxf(const char* text);
    bool Insert(const PaletteItemRef& item);

    std::unique_ptr<ceqn_editor> engine_;
};
