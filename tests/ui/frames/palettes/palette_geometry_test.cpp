// Palette geometry: zoom levels, the group table and the layout and hit-test rules of the palettes, drop-downs,
// detached windows and the user palette.
#include <gtest/gtest.h>

#include <set>

#include "ui/frames/palettes/palette_geometry.h"
#include "ui/frames/palettes/palette_group_table.h"
#include "ui/frames/palettes/palette_zoom.h"

namespace QX_TEST_FILE {
namespace {

// Metrics of one zoom level, read from index 0 while a scoped zoom holds that level. They are
// returned by value, so the copy is made before `zoom` goes out of scope, and a test can hold the
// metrics of several levels side by side without touching the zoom itself.
PaletteMetrics Level(uint32_t level) {
    ScopedPaletteZoom zoom(level, 0);
    return PaletteZoom::Get().Metrics(0);
}

// Each of the two indexes keeps a level of its own, set from a percentage. Only the exact
// percentages 100, 150, 200 and 300 name a level here; nothing is rounded to the nearest, so 149
// and 175 both give level 0.
TEST(PaletteZoomTest, PercentPicksLevelAndEachIndexReadsItsOwn) {
    ScopedPaletteZoom restore(0, 0);
    PaletteZoom& zoom = PaletteZoom::Get();
    const struct {
        int32_t percent;
        uint32_t level;
    } cases[] = {{100, 0}, {150, 1}, {200, 2}, {300, 3}, {175, 0}, {0, 0}, {-150, 0}, {400, 0}, {149, 0}};
    // The cases run in order on one shared object: 175 comes straight after 300, so its level 0
    // shows that an unlisted percentage resets the level instead of keeping the 3 set before it.
    for (const auto& c : cases) {
        zoom.SetLevelFromPercent(0, c.percent);
        EXPECT_EQ(zoom.GetLevel(0), c.level) << c.percent;
    }
    // Two different levels are set before anything is read, so a getter that ignored its index
    // would fail in one of the two groups below.
    zoom.SetLevelFromPercent(0, 300);
    zoom.SetLevelFromPercent(1, 150);
    EXPECT_EQ(zoom.GetItemSize(0), 96);
    EXPECT_EQ(zoom.GetItemHeight(0), 108);
    EXPECT_EQ(zoom.GetItemMargin(0), 10);
    EXPECT_EQ(zoom.GetItemGap(0), 6);
    EXPECT_DOUBLE_EQ(zoom.GetScale(0), 3.0);
    EXPECT_EQ(zoom.GetItemSize(1), 48);
    EXPECT_EQ(zoom.GetItemHeight(1), 54);
    EXPECT_EQ(zoom.GetItemMargin(1), 5);
    EXPECT_EQ(zoom.GetItemGap(1), 3);
    EXPECT_DOUBLE_EQ(zoom.GetScale(1), 1.5);
    // The inset always follows the docked level.
    EXPECT_EQ(zoom.GetInset(), 3);
    EXPECT_EQ(zoom.Metrics(1).inset, 3);
}

TEST(PaletteGeometryTest, PaletteWindowAndGroupButtons) {
    // The 18 buttons take 18 * 34 = 612 of the 636 pixels at level 0 and 18 * 102 = 1836 of the
    // 1862 at level 3, where the pitch is the item width plus the gap.
    const PaletteSize expected[] = {{636, 52}, {942, 69}, {1248, 86}, {1862, 122}};
    for (uint32_t level = 0; level < kPaletteZoomLevels; ++level) {
        EXPECT_EQ(PerZoomPaletteSize(Level(level)), expected[level]) << level;
    }
    // A button is as large as the level's item, 32 x 36. Its top, 5, lies one pixel above the (48
    // - 36) / 2 = 6 that would centre it in the palette's height.
    const myrect button0 = PerZoomGroupButton(Level(0), 48, 0);
    EXPECT_EQ(button0, myrect(4, 5, 36, 41));
    EXPECT_EQ(PerZoomGroupButton(Level(0), 48, 17).left, 4 + 17 * 34);
    EXPECT_EQ(GroupFaceOrigin(button0), mypoint(5, 6));
    // Classic at 150 %: side RoundToInt(48) + 1, pitch RoundToInt(49.5) = 50, top trunc(60 - 48) / 2 - 1.
    EXPECT_EQ(ClassicGroupButton(1.5, 60, 2), myrect(103, 5, 152, 54));
    // At 100 % the side is 32 + 1 = 33 and the top (44 - 32) / 2 - 1 = 5, which gives the right
    // edge 3 + 33 = 36 and the bottom 5 + 33 = 38.
    EXPECT_EQ(ClassicGroupButton(1.0, 44, 0), myrect(3, 5, 36, 38));
    // The keys hit the middle of each button.
    EXPECT_EQ(PerZoomGroupKeyX(Level(0), 0), 17);
    // The key points step by the button pitch: 17 + 17 * 34 = 595, inside the last button, which
    // runs from 582 to 614.
    EXPECT_EQ(PerZoomGroupKeyX(Level(0), 17), 595);
    EXPECT_EQ(ClassicGroupKeyX(1.5, 1), 73);
    // The point must lie in the button for all 18 groups, as a pitch that differed from the
    // buttons' would drift out only towards the end. The right edge is exclusive.
    for (int32_t k = 0; k < 18; ++k) {
        const myrect b = PerZoomGroupButton(Level(1), 60, k);
        const int32_t x = PerZoomGroupKeyX(Level(1), k);
        EXPECT_TRUE(x >= b.left && x < b.right) << k;
    }
}

TEST(PaletteGeometryTest, GroupLabels) {
    // One button rectangle serves every scale below, so a difference between the results comes
    // from the scale alone.
    const myrect button(4, 5, 36, 41);
    EXPECT_EQ(PerZoomGroupLabelRect(Level(0), button), myrect(24, 28, 35, 39));
    // The label stays in the lower right corner: its right edge is still one pixel inside the
    // button, while its side grows from 11 to 17 pixels.
    EXPECT_EQ(PerZoomGroupLabelRect(Level(1), button), myrect(18, 21, 35, 38));
    // Classic: template and symbol palettes differ in the right edge only.
    EXPECT_EQ(ClassicGroupLabelRect(1.0, button, false), myrect(24, 28, 35, 39));
    // The flag makes no difference at 1.5, where both edges are 34; it takes 2.0 to tell the two
    // cases apart, with 33 against 34.
    EXPECT_EQ(ClassicGroupLabelRect(1.5, button, false).right, 34);
    EXPECT_EQ(ClassicGroupLabelRect(1.5, button, true).right, 34);
    EXPECT_EQ(ClassicGroupLabelRect(2.0, button, false).right, 33);
    EXPECT_EQ(ClassicGroupLabelRect(2.0, button, true).right, 34);
    EXPECT_EQ(PaletteLabelFontHeight(1.5), 12);
    EXPECT_EQ(PaletteLabelFontHeight(3.0), 24);
}

// A picture is columns * pitch less the last gap plus two margins: 8 * 34 - 2 + 6 = 276 wide and
// 12 * 38 - 2 + 6 = 460 high. The window adds 5 and 4 pixels to that, and the cell count is worked
// back from the picture's size.
TEST(PaletteGeometryTest, PerZoomDropDownOfTheArrowGroup) {
    const PaletteGroupRecord* arrows = FindPaletteGroup(kPaletteKindSymbol, 2);
    ASSERT_NE(arrows, nullptr);
    const PaletteMetrics m = Level(0);
    const PaletteSize picture = PerZoomDropDownPictureSize(m, arrows->columns, arrows->rows);
    EXPECT_EQ(picture, (PaletteSize{276, 460}));
    const PaletteSize window = PerZoomDropDownWindowSize(picture);
    EXPECT_EQ(window, (PaletteSize{281, 464}));
    EXPECT_EQ(PerZoomDropDownCells(m, picture), (PaletteCells{8, 12}));
    EXPECT_EQ(PerZoomDropDownItemAt(m, picture, window, mypoint(40, 5)), 1u);
    EXPECT_EQ(PerZoomDropDownItemAt(m, picture, window, mypoint(0, 0)), 0u);
    EXPECT_EQ(PerZoomDropDownItemAt(m, picture, window, mypoint(250, 430)), 95u);
    EXPECT_EQ(PerZoomDropDownItemAt(m, picture, window, mypoint(280, 463)), std::nullopt);  // column 8
    // Off the client area, or past the last column or row: no item.
    EXPECT_EQ(PerZoomDropDownItemAt(m, picture, window, mypoint(281, 5)), std::nullopt);
    EXPECT_EQ(PerZoomDropDownItemAt(m, picture, window, mypoint(-1, 5)), std::nullopt);
    // This client area is wide enough to contain the point, so only the column check can refuse
    // it. Without that check, column 8 of the first row would be taken for item 8, the first of
    // the second row.
    EXPECT_EQ(PerZoomDropDownItemAt(m, picture, PaletteSize{400, 600}, mypoint(300, 5)), std::nullopt);
    EXPECT_EQ(PerZoomDropDownFrame(m, 1, 0), myrect(39, 4, 73, 41));
    EXPECT_EQ(DropDownPictureOrigin(), mypoint(3, 2));
    // The frame of every item lies around the point that hits it.
    for (int32_t r = 0; r < 12; ++r) {
        // Frames and hit-testing must agree on all 96 cells; otherwise the frame would be drawn
        // round one item while a click chose another.
        for (int32_t c = 0; c < 8; ++c) {
            const myrect f = PerZoomDropDownFrame(m, c, r);
            EXPECT_EQ(PerZoomDropDownItemAt(m, picture, window, mypoint(f.left + 2, f.top + 2)),
                      static_cast<uint32_t>(r * 8 + c));
        }
    }
}

TEST(PaletteGeometryTest, ClassicDropDownOfTheFenceGroup) {
    const PaletteGroupRecord* fences = FindPaletteGroup(kPaletteKindTemplate, 0);
    ASSERT_NE(fences, nullptr);
    // Classic pictures have one size for every zoom, 30 pixels a cell and 3 more: 4 * 30 + 3 = 123
    // by 6 * 30 + 3 = 183. Only the window is scaled.
    const PaletteSize picture = ClassicDropDownPictureSize(fences->classicColumns, fences->classicRows);
    EXPECT_EQ(picture, (PaletteSize{123, 183}));
    const double s = ClassicScale(150);
    EXPECT_EQ(ClassicPitch(s), 45);
    // The scaled picture is truncated before the border is added: 123 * 1.5 = 184.5 gives 184 + 5
    // = 189, and 183 * 1.5 = 274.5 gives 274 + 4 = 278.
    const PaletteSize window = ClassicDropDownWindowSize(s, picture);
    EXPECT_EQ(window, (PaletteSize{189, 278}));
    EXPECT_EQ(ClassicDropDownCells(s, picture), (PaletteCells{4, 6}));
    EXPECT_EQ(ClassicDropDownWindowSize(ClassicScale(100), picture), (PaletteSize{128, 187}));
    // One pitch of 45 right of and below the picture's origin (3, 2) is column 1, row 1, hence
    // item 1 * 4 + 1 = 5.
    EXPECT_EQ(ClassicDropDownItemAt(s, picture, window, mypoint(3 + 45, 2 + 45)), 5u);
    EXPECT_EQ(ClassicDropDownItemAt(s, picture, window, mypoint(1, 1)), 0u);
    EXPECT_EQ(ClassicDropDownItemAt(s, picture, window, mypoint(188, 277)), std::nullopt);  // column 4
    EXPECT_EQ(ClassicDropDownFrame(s, 1, 2), myrect(49, 94, 94, 138));
}

TEST(PaletteGeometryTest, ClassicPercentOutsideItsRangeLaysOutAsHundred) {
    // 49 and 401 lie just outside the range; 50 and 400, checked after the loop, belong to it.
    for (int32_t percent : {0, -100, 49, 401, 100000}) {
        EXPECT_DOUBLE_EQ(ClassicScale(percent), 1.0) << percent;
    }
    EXPECT_DOUBLE_EQ(ClassicScale(50), 0.5);
    EXPECT_DOUBLE_EQ(ClassicScale(400), 4.0);
    const PaletteSize picture = ClassicDropDownPictureSize(4, 6);
    // Taken literally, 0 % would make the pitch 0 and leave no grid to lay out. The fallback gives
    // the ordinary pitch of 30, so the point (35, 35) is in column 1, row 1: item 5.
    const double s = ClassicScale(0);
    EXPECT_EQ(ClassicPitch(s), 30);
    EXPECT_EQ(ClassicDropDownWindowSize(s, picture), (PaletteSize{128, 187}));
    EXPECT_EQ(ClassicDropDownCells(s, picture), (PaletteCells{4, 6}));
    EXPECT_EQ(ClassicDetachedItemAt(s, picture, PaletteSize{123, 183}, mypoint(35, 35)), 5u);
}

// A picture without pixels (a level with no picture) has no grid: no columns, no item anywhere, no labels, no
// user palette picture, and nothing divides by its zero column count.
TEST(PaletteGeometryTest, NullPictureHasNoItems) {
    const PaletteSize none{0, 0};
    // Every point tried lies inside this client area, so it is the missing picture that yields no
    // item, not the bounds check.
    const PaletteSize client{300, 300};
    for (uint32_t level = 0; level < kPaletteZoomLevels; ++level) {
        const PaletteMetrics m = Level(level);
        EXPECT_EQ(PerZoomDropDownCells(m, none), (PaletteCells{0, 0}));
        EXPECT_EQ(PerZoomDetachedCells(m, none), (PaletteCells{0, 0}));
        EXPECT_TRUE(PerZoomDropDownLabels(m, none).empty());
        EXPECT_EQ(PerZoomUserItemPicture(m, none, 5, myrect(0, 0, 32, 36)), std::nullopt);
        // A step of 7 is well below the smallest pitch, 34, so no cell of a grid could slip
        // between the points.
        for (int32_t y = 0; y < 300; y += 7) {
            for (int32_t x = 0; x < 300; x += 7) {
                EXPECT_EQ(PerZoomDropDownItemAt(m, none, client, mypoint(x, y)), std::nullopt);
                EXPECT_EQ(PerZoomDetachedItemAt(m, none, client, mypoint(x, y)), std::nullopt);
            }
        }
    }
    for (double s : {0.5, 1.0, 2.0}) {
        EXPECT_EQ(ClassicDropDownCells(s, none), (PaletteCells{0, 0}));
        EXPECT_TRUE(ClassicDropDownLabels(s, none).empty());
        EXPECT_EQ(ClassicDropDownItemAt(s, none, client, mypoint(10, 10)), std::nullopt);
        EXPECT_EQ(ClassicDetachedItemAt(s, none, client, mypoint(10, 10)), std::nullopt);
        // Narrower than one item: the item number has no column to divide by.
        EXPECT_EQ(ClassicUserItemPicture(s, PaletteSize{20, 200}, 3, myrect(0, 0, 31, 30)), std::nullopt);
        EXPECT_EQ(ClassicUserItemPicture(s, none, 3, myrect(0, 0, 31, 30)), std::nullopt);
    }
}

TEST(PaletteGeometryTest, DropDownLabels) {
    const PaletteMetrics m = Level(0);
    // The arrow drop-down has 96 items; only the first 36 get a character.
    const std::vector<PaletteLabel> labels = PerZoomDropDownLabels(m, PaletteSize{276, 460});
    // The characters run from 1 to 9, then 0, then on to Z at index 35, so the items from 36 on
    // have none.
    ASSERT_EQ(labels.size(), 36u);
    EXPECT_EQ(labels[0].character, '1');
    EXPECT_EQ(labels[0].rect, myrect(19, 26, 35, 44));
    EXPECT_EQ(labels[9].character, '0');
    // Item 9 of eight columns is one pitch right of and one below item 0: 19 + 34 = 53 and 26 + 38
    // = 64.
    EXPECT_EQ(labels[9].rect, myrect(53, 64, 69, 82));  // column 2, row 2
    EXPECT_EQ(labels[35].character, 'Z');
    // Classic 100 %: a 2 x 3 grid gives six labels.
    const std::vector<PaletteLabel> classic = ClassicDropDownLabels(1.0, ClassicDropDownPictureSize(2, 3));
    ASSERT_EQ(classic.size(), 6u);
    EXPECT_EQ(classic[0].rect, myrect(18, 18, 31, 31));
    // The last of the six is one column right and two rows down at pitch 30: 18 + 30 = 48 and 18 +
    // 60 = 78.
    EXPECT_EQ(classic[5].rect, myrect(48, 78, 61, 91));
    EXPECT_EQ(ClassicDropDownLabels(1.5, ClassicDropDownPictureSize(2, 3))[0].rect, myrect(26, 26, 46, 46));
}

TEST(PaletteGeometryTest, DetachedWindow) {
    const PaletteMetrics m = Level(1);
    const PaletteSize picture = PerZoomDropDownPictureSize(m, 4, 6);
    EXPECT_EQ(picture, (PaletteSize{4 * 51 - 3 + 10, 6 * 57 - 3 + 10}));
    // Unlike the drop-down window, the detached content adds no border to the picture.
    EXPECT_EQ(PerZoomDetachedImageSize(picture), picture);
    EXPECT_EQ(PerZoomDetachedCells(m, picture), (PaletteCells{4, 6}));
    // The margin plus one pitch gives the corner, 5 + 51 = 56 and 5 + 57 = 62; the frame is one
    // pixel larger than the 48 x 54 item each way.
    EXPECT_EQ(PerZoomDetachedFrame(m, 1, 1), myrect(56, 62, 105, 117));
    EXPECT_EQ(PerZoomDetachedItemAt(m, picture, picture, mypoint(56, 62)), 5u);
    EXPECT_EQ(PerZoomDetachedItemAt(m, picture, picture, mypoint(picture.cx, 5)), std::nullopt);
    const double s = ClassicScale(150);
    const PaletteSize classic = ClassicDropDownPictureSize(4, 6);
    EXPECT_EQ(ClassicDetachedImageSize(s, classic), (PaletteSize{184, 274}));
    EXPECT_EQ(ClassicDetachedFrame(s, 1, 2), myrect(46, 91, 91, 136));
    EXPECT_EQ(ClassicDetachedItemAt(s, classic, PaletteSize{184, 274}, mypoint(46, 91)), 9u);
    // 179 and 269 are the last pixels before column 4 and row 6 at pitch 45, so the item is 5 * 4
    // + 3 = 23.
    EXPECT_EQ(ClassicDetachedItemAt(s, classic, PaletteSize{184, 274}, mypoint(179, 269)), 23u);
}

// A detached window narrower than its picture lays the picture's cells out in fewer columns; the item under a
// point follows the new places.
TEST(PaletteGeometryTest, DetachedWindowReflowsIntoItsWidth) {
    const PaletteMetrics m = Level(1);
    const PaletteSize picture = PerZoomDropDownPictureSize(m, 4, 6);  // 24 cells, pitch 51
    // The picture is 211 wide; one pixel less leaves room for three columns, and the 24 cells then
    // take 8 rows. Extra width never adds columns beyond the picture's own four, and there is at
    // least one column even at width 0.
    const struct {
        int32_t width;
        PaletteCells laid;
    } perZoom[] = {{picture.cx, {4, 6}}, {picture.cx + 500, {4, 6}}, {picture.cx - 1, {3, 8}},
                   {3 * 51 - 3 + 10, {3, 8}}, {2 * 51 - 3 + 10, {2, 12}}, {51, {1, 24}}, {0, {1, 24}}};
    for (const auto& c : perZoom) {
        EXPECT_EQ(PerZoomDetachedLayout(m, picture, c.width), c.laid) << c.width;
    }
    // In three columns, cell 5 of the picture (its second row, second column) stands in the second row, third
    // column.
    const PaletteSize three{3 * 51 - 3 + 10, picture.cy};
    const myrect frame = PerZoomDetachedFrame(m, 5 % 3, 5 / 3);
    EXPECT_EQ(PerZoomDetachedItemAt(m, picture, three, mypoint(frame.left, frame.top)), 5u);
    // Cell 23 moves to row 7, whose top is 5 + 7 * 57 = 404. That is below the picture's own
    // height of 349, so the client area has to be made taller for the point to count.
    const myrect last = PerZoomDetachedFrame(m, 23 % 3, 23 / 3);
    EXPECT_EQ(PerZoomDetachedItemAt(m, picture, PaletteSize{three.cx, last.bottom + 5}, mypoint(last.left, last.top)),
              23u);
    // The point's x is 107 + 51 = 158, still inside the client width of 160, so the column check
    // has to refuse it.
    EXPECT_EQ(PerZoomDetachedItemAt(m, picture, PaletteSize{three.cx, 2000}, mypoint(last.left + 51, last.top)),
              std::nullopt)
        << "past the last column";
    // The classic view: pitch trunc(29 s), the picture's border trunc(3 s).
    const double s = ClassicScale(150);
    const PaletteSize classic = ClassicDropDownPictureSize(4, 6);
    // Four columns need 4 * 45 + 4 = 184 pixels and three need 139, so 183 already falls back to
    // three.
    EXPECT_EQ(ClassicDetachedLayout(s, classic, 184), (PaletteCells{4, 6}));
    EXPECT_EQ(ClassicDetachedLayout(s, classic, 183), (PaletteCells{3, 8}));
    EXPECT_EQ(ClassicDetachedItemAt(s, classic, PaletteSize{139, 400}, mypoint(91, 0)), 2u);
    // The start of the second row is item 3 in three columns; with the picture's own four it would
    // be 4.
    EXPECT_EQ(ClassicDetachedItemAt(s, classic, PaletteSize{139, 400}, mypoint(0, 45)), 3u);
    // An empty picture gets the default cells, not the single column that narrow widths get.
    EXPECT_EQ(PerZoomDetachedLayout(m, PaletteSize{0, 0}, 100), (PaletteCells{}));
}

// The smallest client area of a detached window shows every cell whole at the columns its width gives: one
// column wide at least, and as high as the rows then taken.
TEST(PaletteGeometryTest, DetachedWindowMinimumShowsEveryRow) {
    const PaletteMetrics m = Level(1);
    const PaletteSize picture = PerZoomDropDownPictureSize(m, 4, 6);  // 24 cells, pitch 51 x 57
    // The minimum width is one column, 48 + 2 * 5 = 58. The height grows by 57 for each row beyond
    // the picture's six: three columns need 8 rows (+2), two need 12 (+6) and one needs 24 (+18).
    // Widths below 58 count as one column.
    const struct {
        int32_t width;
        PaletteSize minimum;
    } perZoom[] = {{picture.cx + 100, {58, picture.cy}}, {picture.cx, {58, picture.cy}},
                   {picture.cx - 1, {58, picture.cy + 2 * 57}}, {2 * 51 - 3 + 10, {58, picture.cy + 6 * 57}},
                   {58, {58, picture.cy + 18 * 57}}, {57, {58, picture.cy + 18 * 57}}, {0, {58, picture.cy + 18 * 57}}};
    for (const auto& c : perZoom) {
        EXPECT_EQ(PerZoomDetachedMinimum(m, picture, c.width), c.minimum) << c.width;
    }
    // At every width the last cell's frame lies inside the minimum, in both views and at every zoom.
    for (int level = 0; level < 4; ++level) {
        const PaletteMetrics metrics = Level(static_cast<uint32_t>(level));
        const PaletteSize grid = PerZoomDropDownPictureSize(metrics, 5, 8);
        for (int32_t width = 0; width <= grid.cx + 10; ++width) {
            const PaletteSize minimum = PerZoomDetachedMinimum(metrics, grid, width);
            // The layout is taken at the width the window can really have, never below the
            // minimum. The column count is then at least 1, which the division for the last of the
            // 40 cells, number 39, relies on.
            const int32_t w = std::max(width, minimum.cx);
            const PaletteCells laid = PerZoomDetachedLayout(metrics, grid, w);
            const myrect last = PerZoomDetachedFrame(metrics, 39 % laid.columns, 39 / laid.columns);
            const myrect first = PerZoomDetachedFrame(metrics, 0, 0);
            ASSERT_LE(last.bottom, minimum.cy) << level << " " << width;
            ASSERT_LE(first.right, minimum.cx) << level << " " << width;
        }
    }
    for (int percent : {50, 100, 115, 150, 200, 400}) {
        const double s = ClassicScale(percent);
        const PaletteSize grid = ClassicDropDownPictureSize(5, 8);
        const PaletteSize image = ClassicDetachedImageSize(s, grid);
        for (int32_t width = 0; width <= image.cx + 10; ++width) {
            const PaletteSize minimum = ClassicDetachedMinimum(s, grid, width);
            const PaletteCells laid = ClassicDetachedLayout(s, grid, std::max(width, minimum.cx));
            const myrect last = ClassicDetachedFrame(s, 39 % laid.columns, 39 / laid.columns);
            ASSERT_LE(last.bottom, minimum.cy) << percent << " " << width;
            ASSERT_LE(ClassicDetachedFrame(s, 0, 0).right, minimum.cx) << percent << " " << width;
            ASSERT_GE(minimum.cy, image.cy) << percent << " " << width;
        }
        // At the picture's full width nothing reflows, so the minimum height is exactly the
        // picture's.
        EXPECT_EQ(ClassicDetachedMinimum(s, grid, image.cx).cy, image.cy) << percent;
    }
    // 63 = 2 * 30 + 3 holds two columns, so 24 cells take 12 rows, six more than the picture has.
    EXPECT_EQ(ClassicDetachedMinimum(1.0, ClassicDropDownPictureSize(4, 6), 63), (PaletteSize{33, 183 + 6 * 30}));
    EXPECT_EQ(PerZoomDetachedMinimum(m, PaletteSize{0, 0}, 100), (PaletteSize{}));
}

TEST(PaletteGeometryTest, UserPaletteCells) {
    const PaletteMetrics m = Level(0);
    // The count changes where the width reaches 15 + 34 n: 49 gives the first cell and 83 the
    // second, while 48 and 82 fall one pixel short. The height plays no part: a width of 48 gives
    // none at either height.
    const struct {
        int32_t width;
        int32_t height;
        int32_t cells;
    } perZoom[] = {{300, 48, 8}, {48, 48, 0}, {40, 48, 0}, {48, 30, 0}, {49, 30, 1}, {82, 30, 1}, {83, 30, 2}};
    for (const auto& c : perZoom) {
        EXPECT_EQ(PerZoomUserCellCount(m, PaletteSize{c.width, c.height}), c.cells) << c.width << "x" << c.height;
    }
    EXPECT_EQ(PerZoomUserCell(m, PaletteSize{300, 48}, 2), myrect(72, 5, 104, 41));
    EXPECT_EQ(PerZoomUserScrollZones(m, PaletteSize{300, 48}).right, myrect(284, 0, 300, 48));
    // Classic 100 %: p = 29, h = 14; cells while n + 29 (n + 1) < width - 14.
    EXPECT_EQ(ClassicUserCellCount(1.0, PaletteSize{300, 40}), 9);
    EXPECT_EQ(ClassicUserCellCount(1.0, PaletteSize{43, 40}), 0);
    EXPECT_EQ(ClassicUserCellCount(1.0, PaletteSize{44, 40}), 1);
    EXPECT_EQ(ClassicUserCell(1.0, PaletteSize{300, 40}, 1), myrect(32, 5, 63, 35));
    EXPECT_EQ(ClassicUserScrollZones(1.5, PaletteSize{300, 40}).left, myrect(0, 0, 21, 40));
    // Window size: G (n + 9) + I n + 2 D, at most 620.
    EXPECT_EQ(PerZoomUserPaletteSize(m, 0), (PaletteSize{30, 68}));
    // With G = 2, I = 32 and D = 6 this is 2 * 19 + 320 + 12 = 370.
    EXPECT_EQ(PerZoomUserPaletteSize(m, 10), (PaletteSize{370, 68}));
    EXPECT_EQ(PerZoomUserPaletteSize(m, 1000), (PaletteSize{620, 68}));
    // The limit must hold for the largest count too: 34 n + 30 would wrap to -4 in 32 bits, so the
    // width cannot simply be computed there and then cut to 620.
    EXPECT_EQ(PerZoomUserPaletteSize(m, 0xFFFFFFFFu).cx, 620);
}

TEST(PaletteGeometryTest, UserPaletteItemPictures) {
    const PaletteMetrics m = Level(0);
    const PaletteSize picture = PerZoomDropDownPictureSize(m, 4, 6);
    const myrect cell(72, 5, 104, 41);
    const auto perZoom = PerZoomUserItemPicture(m, picture, 5, cell);
    ASSERT_TRUE(perZoom);
    // Item 5 of four columns is column 1, row 1: 3 + 34 = 37 and 3 + 38 = 41, with the item's full
    // 32 x 36 size.
    EXPECT_EQ(perZoom->source, myrect(37, 41, 69, 77));
    EXPECT_EQ(perZoom->destination, mypoint(72, 5));
    // The 24 cells are numbered 0 to 23, so 24 is the first number without a picture.
    EXPECT_EQ(PerZoomUserItemPicture(m, picture, 24, cell), std::nullopt);
    const auto classic = ClassicUserItemPicture(1.5, ClassicDropDownPictureSize(4, 6), 6, myrect(0, 2, 45, 46));
    ASSERT_TRUE(classic);
    // The source is in unscaled picture pixels even at 150 %: item 6 is column 2, row 1, so 2 * 30
    // + 1 = 61 and 1 * 30 = 30. Only the destination belongs to the scaled cell.
    EXPECT_EQ(classic->source, myrect(61, 30, 90, 59));
    EXPECT_EQ(classic->destination, mypoint(1, 2));
}

// Picture ids and their descriptions must convert both ways without loss. The set catches two
// descriptions that share an id, which would make the total fall short.
TEST(PaletteGroupTableTest, EveryPictureIdMapsToOneGroup) {
    std::set<int32_t> ids;
    for (uint32_t kind = 0; kind < 2; ++kind) {
        for (uint32_t group = 0; group < kPaletteGroupCount; ++group) {
            for (bool face : {true, false}) {
                const int32_t classic = PalettePictureIdOf(kind, group, face, true, 0);
                EXPECT_EQ(FindPalettePicture(classic), (PalettePictureId{kind, group, face, true, 0}));
                ids.insert(classic);
                for (uint32_t level = 0; level < kPaletteZoomLevels; ++level) {
                    const int32_t id = PalettePictureIdOf(kind, group, face, false, level);
                    EXPECT_EQ(FindPalettePicture(id), (PalettePictureId{kind, group, face, false, level})) << id;
                    ids.insert(id);
                }
            }
        }
    }
    // Two kinds of 18 groups, each with a face and a drop-down in one classic and four per-zoom
    // pictures: 36 * 2 * 5.
    EXPECT_EQ(ids.size(), 36u * 10u);
    EXPECT_EQ(FindPalettePicture(2515), (PalettePictureId{0, 1, false, false, 0}));
    EXPECT_EQ(FindPalettePicture(2585), (PalettePictureId{0, 13, false, false, 0}));
    EXPECT_EQ(FindPalettePicture(1573), (PalettePictureId{1, 4, false, true, 0}));
    EXPECT_EQ(FindPalettePicture(2484), std::nullopt);
    EXPECT_EQ(FindPalettePicture(156), std::nullopt);
    // Kind 2 and group 18 are the first values past the table. The lookups answer them with a null
    // pointer or the id 0, so a caller must check before using the result.
    EXPECT_EQ(FindPaletteGroup(2, 0), nullptr);
    EXPECT_EQ(FindPaletteGroup(0, 18), nullptr);
    EXPECT_EQ(PalettePictureIdOf(0, 18, true, true, 0), 0);
    // The classic and per-zoom grids of a group share their column count.
    for (uint32_t kind = 0; kind < 2; ++kind) {
        for (uint32_t group = 0; group < kPaletteGroupCount; ++group) {
            const PaletteGroupRecord* g = FindPaletteGroup(kind, group);
            // An item's number is row * columns + column, so equal column counts give a cell the
            // same number in both views. The per-zoom grid may only add rows at the end.
            EXPECT_EQ(g->classicColumns, g->columns) << g->handler;
            EXPECT_LE(g->classicRows, g->rows) << g->handler;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
