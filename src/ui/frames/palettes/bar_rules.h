// The size rules of the palette bars, as pure functions of their state: the docked, floating and stretched sizes of
// an occupied bar (the base of the template, symbol, user-item, tab, colour and clips bars), the zoom scaling of
// the palette bars, where a palette sits inside its bar, and the sizes, sizing edge, gripper, smallest size and
// on-screen place of a detached palette window. Sizes are (cx, cy); rectangles are (left, top, right, bottom).
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/myrect.h"

struct BarExtent {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const BarExtent&) const = default;
};

// Where a bar is: floating, or docked in the dock bar along an edge.
enum class BarDock { Floating, Top, Bottom, Left, Right };

// The length a bar asks for when it stretches over its whole row.
inline constexpr int32_t kBarStretchLength = 32767;

// ---- Occupied bar ----

struct OccupiedBarSizes {
    int32_t dockedCx = 32, dockedCy = 32;  // the clips bar's smallest floating size
    int32_t horzLength = 150;
    int32_t horzThickness = 150;  // height when docked at the top or bottom
    int32_t vertThickness = 150;  // width when docked at the left or right
    int32_t vertLength = 150;
    int32_t floatWidth = 150, floatHeight = 150;

    // The sizes a bar is created with: lengths cx, thicknesses cy, floating (cx, cy).
    void Create(int32_t cx, int32_t cy);
    void SetDockedSize(int32_t cx, int32_t cy) {
        dockedCx = cx;
        dockedCy = cy;
    }
};

// Docked along the top or bottom edge.
bool IsHorzDocked(BarDock dock);

// The fixed layout of an occupied bar. `rowWidth` is the window width of the frame's top dock bar and
// `columnHeight` the window height of its left dock bar; both get 4 added, and both are the stretch length when
// `stretch` is set. Docked and horizontal: (row, horizontal thickness); docked and vertical: (vertical thickness,
// column); floating: (floating width, floating height), turned round when vertical.
BarExtent OccupiedFixedLayout(const OccupiedBarSizes& sizes, BarDock dock, bool stretch, bool horizontal,
                              int32_t rowWidth, int32_t columnHeight);

// ---- Palette bars (template, symbol, user item) ----

enum class PaletteBarKind { Template, Symbol, UserItem };

// The fixed layout of a palette bar. In the classic view (`classic`) every component is scaled by zoom / 100 and
// rounded to the nearest pixel (halves up), the dock bar extents included; the symbol bar then takes its dock
// bar's extent as it is, the other two add 4. In the grey views the occupied bar's rule holds. The symbol and
// user-item bars stretch to 32000, the template bar to 32767.
BarExtent PaletteBarFixedLayout(PaletteBarKind kind, const OccupiedBarSizes& sizes, BarDock dock, bool stretch,
                                bool horizontal, int32_t rowWidth, int32_t columnHeight, bool classic,
                                int32_t zoomPercent);

// Where the palette goes inside its bar of client size (cx, cy): nothing while either is 0; otherwise with
// d = 4 floating and 8 docked, a wide bar (cx > cy) at (d, 2) sized (cx - d - 4, cy - 4), a tall one at (2, d)
// sized (cx - 4, cy - d - 8).
std::optional<myrect> PalettePlacement(int32_t cx, int32_t cy, bool floating);

// ---- Detached palette window ----

inline constexpr int32_t kFloatBarEdge = 6;      // the sizing edge
inline constexpr int32_t kFloatBarGripper = 20;  // the gripper strip
inline constexpr int32_t kFloatBarBorder = 3;    // the other sides
inline constexpr int32_t kFloatBarMinimum = 32;  // the smallest thickness and docked length

struct FloatBarSizes {
    BarExtent horz{200, 200};
    BarExtent vert{200, 200};
    BarExtent floating{200, 200};
    BarExtent minimum{kFloatBarMinimum, kFloatBarMinimum};

    // From the content's image size (w, h): floating (w, h), horizontal (w, h + 9), vertical (w + 9, h).
    void FromImage(int32_t w, int32_t h);
};

// Floating: the floating size; vertical: (vertical width, column + 4 or the stretch length); horizontal: (row + 4
// or the stretch length, horizontal height).
BarExtent FloatBarFixedLayout(const FloatBarSizes& sizes, BarDock dock, bool stretch, bool horizontal,
                              int32_t rowWidth, int32_t columnHeight);

// The non-client layout of a docked window (rectangle `window` moved to the origin): the client rectangle, the
// sizing edge along the side that faces the frame's centre, and the gripper strip on the leading side. Floating:
// the whole window, no edge.
struct FloatBarFrame {
    myrect client;
    myrect edge;
};
FloatBarFrame FloatBarNonClient(BarDock dock, int32_t width, int32_t height);

// The gripper's parts in window coordinates of a docked window of size (width, height); all empty when floating.
struct FloatBarGripper {
    myrect close;
    myrect floatButton;
    myrect gripper;
    myrect ridges[2];
};
FloatBarGripper FloatBarGripperParts(BarDock dock, int32_t width, int32_t height);

// What a point of a docked window hits, tested in this order: close, float, gripper, sizing edge.
enum class FloatBarHit { None, Close, Float, Caption, SizingEdge };
FloatBarHit FloatBarHitTest(BarDock dock, int32_t width, int32_t height, int32_t x, int32_t y);

// The thickness after the sizing edge travelled `travel` pixels in the direction that enlarges the bar: the
// current thickness plus the travel, at most the frame's extent across the edge plus the current thickness, at
// least the minimum (which wins).
int32_t TrackedThickness(int32_t current, int32_t frameExtent, int32_t travel, int32_t minimum = kFloatBarMinimum);
// The travel of the edge's centre from `start` to `end` (along y for top and bottom, x for left and right) that
// enlarges a bar docked along `dock`.
int32_t EdgeTravel(BarDock dock, int32_t start, int32_t end);

// The smallest floating size of a detached window for the smallest frame (cxMin, cyMin) of the window system: the
// frame less 3 pixels across and 1 down, which its own border keeps.
BarExtent FloatBarSmallestFloating(int32_t cxMin, int32_t cyMin);

// Where a floating window `window` stands so that the work area `area` shows it: moved (never sized) left and up
// until its right and bottom edges are inside, then right and down until its left and top edges are; so a window
// larger than the area keeps its top left corner on it. An empty area leaves the window where it is.
myrect KeptInWorkArea(const myrect& window, const myrect& area);
