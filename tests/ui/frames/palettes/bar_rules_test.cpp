// The size rules of the palette bars and the detached palette windows.
#include <gtest/gtest.h>

#include "ui/frames/palettes/bar_rules.h"
#include "ui/frames/palettes/detached_palette_table.h"

namespace QX_TEST_FILE {
namespace {

// Fixed numbers go through the sizing functions and the resulting extents, rectangles and hit
// codes are compared, without creating any window. The bar tests first fill a size record with
// Create or FromImage, then ask a layout function for the extent at a given dock side, stretch
// flag and frame size. Other tests cover palette placement, dragging of the sizing edge, the frame
// around a floating bar's content and moving a window onto the work area. The last test checks the
// table that ties each detached palette to its kind, group and pictures.
TEST(OccupiedBarRules, CreateSetsEveryLengthAndThickness) {
    OccupiedBarSizes s;
    s.Create(615, 44);
    // A docked bar that is not stretched takes the frame's length plus 4, here 1000 + 4, and keeps
    // its thickness of 44. The stored length of 615 is used only when floating.
    EXPECT_EQ(OccupiedFixedLayout(s, BarDock::Top, false, true, 1000, 700), (BarExtent{1004, 44}));
    // With the stretch flag set, the length is the fixed 32767 whatever the frame measures.
    EXPECT_EQ(OccupiedFixedLayout(s, BarDock::Bottom, true, true, 1000, 700), (BarExtent{32767, 44}));
    EXPECT_EQ(OccupiedFixedLayout(s, BarDock::Left, false, false, 1000, 700), (BarExtent{44, 704}));
    EXPECT_EQ(OccupiedFixedLayout(s, BarDock::Floating, false, true, 1000, 700), (BarExtent{615, 44}));
    EXPECT_EQ(OccupiedFixedLayout(s, BarDock::Floating, false, false, 1000, 700), (BarExtent{44, 615}));
    s.SetDockedSize(160, 170);
    EXPECT_EQ(s.dockedCx, 160);
    EXPECT_EQ(s.dockedCy, 170);
    EXPECT_TRUE(IsHorzDocked(BarDock::Top));
    EXPECT_TRUE(IsHorzDocked(BarDock::Bottom));
    EXPECT_FALSE(IsHorzDocked(BarDock::Left));
    EXPECT_FALSE(IsHorzDocked(BarDock::Floating));
}

TEST(PaletteBarRules, ClassicViewScalesEveryComponent) {
    OccupiedBarSizes s;
    s.Create(615, 44);
    // The classic view scales the frame length before adding 4: 1000 x 1.5 + 4 = 1504 for the
    // template bar, not 1004 x 1.5 = 1506. The symbol bar adds nothing there, giving 1500, and its
    // stretched length is 32000 instead of 32767. In the grey views the zoom has no effect.
    struct Case {
        PaletteBarKind kind;
        BarDock dock;
        bool stretch;
        bool horizontal;
        bool classic;
        int32_t zoom;
        BarExtent want;
    } cases[] = {
        // A docked symbol bar at 150 % in the classic view: 44 x 1.5.
        {PaletteBarKind::Symbol, BarDock::Top, false, true, true, 150, {1500, 66}},
        {PaletteBarKind::Template, BarDock::Top, false, true, true, 150, {1504, 66}},
        {PaletteBarKind::UserItem, BarDock::Bottom, false, true, true, 200, {2004, 88}},
        {PaletteBarKind::Symbol, BarDock::Top, true, true, true, 150, {32000, 66}},
        {PaletteBarKind::Template, BarDock::Top, true, true, true, 150, {32767, 66}},
        // Halves round up: 615 x 1.5 = 922.5.
        {PaletteBarKind::Template, BarDock::Floating, false, true, true, 150, {923, 66}},
        // The grey views keep the sizes and add 4 for all three.
        {PaletteBarKind::Symbol, BarDock::Top, false, true, false, 150, {1004, 44}},
        {PaletteBarKind::UserItem, BarDock::Left, false, false, false, 150, {44, 704}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaletteBarFixedLayout(c.kind, s, c.dock, c.stretch, c.horizontal, 1000, 700, c.classic, c.zoom),
                  c.want)
            << static_cast<int>(c.kind) << " " << c.zoom;
    }
}

TEST(PaletteBarRules, PalettePlacementInsideTheBar) {
    // A bar without width or height has no room for a palette, so the result is empty and must not
    // be dereferenced.
    EXPECT_FALSE(PalettePlacement(0, 50, false));
    EXPECT_FALSE(PalettePlacement(600, 0, true));
    const myrect docked = *PalettePlacement(615, 44, false);
    EXPECT_EQ(docked.left, 8);
    EXPECT_EQ(docked.top, 2);
    // A wide docked bar keeps 8 free at the left and 4 at the right, so 603 of 615 remain; 2 above
    // and 2 below leave 40 of 44.
    EXPECT_EQ(docked.right - docked.left, 615 - 8 - 4);
    EXPECT_EQ(docked.bottom - docked.top, 40);
    const myrect floating = *PalettePlacement(615, 44, true);
    EXPECT_EQ(floating.left, 4);
    // For a bar taller than wide the margins swap axes, and both ends of the long side keep 8: 615
    // - 16 = 599.
    const myrect tall = *PalettePlacement(44, 615, false);
    EXPECT_EQ(tall.left, 2);
    EXPECT_EQ(tall.top, 8);
    EXPECT_EQ(tall.bottom - tall.top, 615 - 8 - 8);
}

TEST(FloatBarRules, SizesFromTheImageAndFixedLayout) {
    FloatBarSizes s;
    s.FromImage(120, 90);
    EXPECT_EQ(s.floating, (BarExtent{120, 90}));
    // Docking adds 9 across the bar, to the height when horizontal and to the width when vertical.
    // That matches the frame checked further down, where the content loses 3 on one side and 6 to
    // the sizing edge.
    EXPECT_EQ(s.horz, (BarExtent{120, 99}));
    EXPECT_EQ(s.vert, (BarExtent{129, 90}));
    EXPECT_EQ(FloatBarFixedLayout(s, BarDock::Floating, true, true, 800, 600), (BarExtent{120, 90}));
    EXPECT_EQ(FloatBarFixedLayout(s, BarDock::Top, false, true, 800, 600), (BarExtent{804, 99}));
    EXPECT_EQ(FloatBarFixedLayout(s, BarDock::Left, true, false, 800, 600), (BarExtent{129, 32767}));
    EXPECT_EQ(FloatBarFixedLayout(s, BarDock::Right, false, false, 800, 600), (BarExtent{129, 604}));
}

TEST(FloatBarRules, SizingEdgeDraggedFarStopsAtTheFrameAndAtTheMinimum) {
    // Docked at the top, thickness 99, in a frame 600 high: dragged far below the frame.
    const int32_t travel = EdgeTravel(BarDock::Top, 100, 5000);
    // The uncapped result would be 99 + 4900 = 4999. Growth is limited to the frame's height plus
    // the present thickness, 699.
    EXPECT_EQ(TrackedThickness(99, 600, travel), 600 + 99);
    // Dragged far past its opposite side.
    EXPECT_EQ(TrackedThickness(99, 600, EdgeTravel(BarDock::Top, 100, -5000)), 32);
    // An ordinary drag moves the edge by the travel; the bottom and right edges grow upwards and leftwards.
    EXPECT_EQ(TrackedThickness(99, 600, EdgeTravel(BarDock::Top, 100, 120)), 119);
    // Moving from 300 up to 280 counts as +20 for a bottom bar, since its free edge is the upper
    // one: 99 + 20 = 119. For the left bar below, going from 300 to 250 counts as -50 and gives
    // 79.
    EXPECT_EQ(TrackedThickness(99, 600, EdgeTravel(BarDock::Bottom, 300, 280)), 119);
    EXPECT_EQ(TrackedThickness(129, 800, EdgeTravel(BarDock::Right, 300, 250)), 179);
    EXPECT_EQ(TrackedThickness(129, 800, EdgeTravel(BarDock::Left, 300, 250)), 79);
    // The minimum wins over the limit of a frame that is smaller than it.
    EXPECT_EQ(TrackedThickness(10, 5, 100), 32);
}

TEST(FloatBarRules, NonClientLayoutGripperAndHitTest) {
    const FloatBarFrame top = FloatBarNonClient(BarDock::Top, 300, 100);
    // When docked at the top, the gripper strip takes the left 20 pixels, and the sizing edge
    // takes the lowest 6, from 94 to 100.
    EXPECT_EQ(top.client.left, 20);
    EXPECT_EQ(top.client.top, 3);
    EXPECT_EQ(top.client.right, 297);
    EXPECT_EQ(top.client.bottom, 94);
    EXPECT_EQ(top.edge.top, 94);
    EXPECT_EQ(top.edge.bottom, 100);
    const FloatBarFrame right = FloatBarNonClient(BarDock::Right, 100, 300);
    // A bar docked at the right is resized from its left side, so the edge occupies 0 to 6 and the
    // content starts after it.
    EXPECT_EQ(right.client.left, 6);
    EXPECT_EQ(right.edge.right, 6);
    const FloatBarFrame floating = FloatBarNonClient(BarDock::Floating, 100, 300);
    // A floating bar has neither gripper nor sizing edge: the content fills the full width and the
    // edge is empty.
    EXPECT_EQ(floating.client.right, 100);
    EXPECT_EQ(floating.edge.right - floating.edge.left, 0);

    struct Case {
        BarDock dock;
        int32_t x, y;
        FloatBarHit want;
    } cases[] = {
        {BarDock::Top, 10, 12, FloatBarHit::Close},      {BarDock::Top, 10, 25, FloatBarHit::Float},
        {BarDock::Top, 5, 60, FloatBarHit::Caption},     {BarDock::Top, 150, 97, FloatBarHit::SizingEdge},
        {BarDock::Top, 150, 50, FloatBarHit::None},      {BarDock::Left, 280, 10, FloatBarHit::Close},
        {BarDock::Left, 267, 10, FloatBarHit::Float},    {BarDock::Left, 100, 5, FloatBarHit::Caption},
        {BarDock::Left, 297, 200, FloatBarHit::SizingEdge}, {BarDock::Floating, 10, 12, FloatBarHit::None},
    };
    // Horizontal bars have the buttons at the top of the left strip, close above float; the
    // left-docked one has them at the right end of its top strip, close at 280 and float at 267.
    // The point 10,12 hits close when docked but nothing when floating.
    for (const Case& c : cases) {
        const bool horizontal = IsHorzDocked(c.dock) || c.dock == BarDock::Floating;
        EXPECT_EQ(FloatBarHitTest(c.dock, horizontal ? 300 : 300, horizontal ? 100 : 300, c.x, c.y), c.want)
            << static_cast<int>(c.dock) << " " << c.x << "," << c.y;
    }
    const FloatBarGripper g = FloatBarGripperParts(BarDock::Bottom, 300, 100);
    EXPECT_EQ(g.ridges[0].left, 10);
    EXPECT_EQ(g.ridges[1].left, 14);
    EXPECT_EQ(g.ridges[0].bottom, 90);
}

TEST(FloatBarRules, AWindowIsMovedOntoTheWorkAreaAndKeepsItsSize) {
    const myrect area(0, 30, 1280, 1000);
    // Corners are given as left, top, right, bottom. A bottom of 1200 lies 200 below the area, so
    // the window moves up from 900 to 700. If it cannot fit, the left and top edges win: a height
    // of 1300 starts at 30 and runs on to 1330.
    const struct {
        myrect window;
        myrect kept;
    } cases[] = {
        {{100, 100, 300, 400}, {100, 100, 300, 400}},         // inside: where it is
        {{100, 900, 300, 1200}, {100, 700, 300, 1000}},       // below the bottom: up
        {{1200, 100, 1400, 400}, {1080, 100, 1280, 400}},     // past the right edge: left
        {{-2000, -50, -1800, 250}, {0, 30, 200, 330}},        // off the left and the top
        {{1270, 990, 1470, 1290}, {1080, 700, 1280, 1000}},   // off the bottom right corner
        {{500, 100, 700, 1400}, {500, 30, 700, 1330}},        // taller than the area: its top on it
        {{-10, 500, 1500, 600}, {0, 500, 1510, 600}},         // wider than the area: its left edge on it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeptInWorkArea(c.window, area), c.kept) << c.window.left << "," << c.window.top;
    }
    // An empty work area gives nothing to fit into, so the window stays where it is.
    EXPECT_EQ(KeptInWorkArea(myrect(5, 5, 10, 10), myrect()), myrect(5, 5, 10, 10));
    // Coordinates at the top of the 32-bit range must survive the arithmetic; the 10 x 10 window
    // ends in the bottom right corner.
    const myrect far(INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX);
    EXPECT_EQ(KeptInWorkArea(far, area), myrect(1270, 990, 1280, 1000));
}

TEST(DetachedPaletteTable, RowsKeysGroupsAndPictures) {
    EXPECT_STREQ(DetachedPalette(0).key, "Cup");
    EXPECT_STREQ(DetachedPalette(11).key, "GreekA");
    EXPECT_STREQ(DetachedPalette(33).key, "Align");
    EXPECT_STREQ(DetachedPalette(35).key, "AlignV");
    // Every group of both kinds has exactly one window.
    for (uint32_t kind = 0; kind < 2; ++kind) {
        for (uint32_t group = 0; group < 18; ++group) {
            // Looking up the index and reading its row back must return the same pair, so no two
            // of the 36 pairs can share a row.
            const int index = DetachedPaletteIndex(kind, group);
            ASSERT_GE(index, 0);
            EXPECT_EQ(DetachedPalette(index).kind, kind);
            EXPECT_EQ(DetachedPalette(index).group, group);
        }
    }
    EXPECT_EQ(DetachedPaletteIndex(2, 0), -1);
    EXPECT_EQ(DetachedPaletteIndex(0, 18), -1);
    // The pictures: classic ids, and the per-zoom base plus the level.
    EXPECT_EQ(DetachedPalettePicture(0, 0, 0), 210);
    // With 0 as the second argument the classic picture is chosen. Otherwise the level is added to
    // the row's base: row 18 at level 2 gives 2535 + 2 = 2537, and row 35 at level 1 gives 2620 +
    // 1 = 2621.
    EXPECT_EQ(DetachedPalettePicture(6, 0, 2), 1573);
    EXPECT_EQ(DetachedPalettePicture(0, 1, 0), 2520);
    EXPECT_EQ(DetachedPalettePicture(18, 2, 2), 2537);
    EXPECT_EQ(DetachedPalettePicture(35, 1, 1), 2621);
    // Row 36 is one past the last, and picture 0 stands for none.
    EXPECT_EQ(DetachedPalettePicture(36, 1, 1), 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
