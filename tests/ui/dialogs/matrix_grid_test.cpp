// The matrix dialog's grid geometry, hit tests and line edits, without a window.
#include "ui/dialogs/matrix_grid.h"

#include <gtest/gtest.h>

namespace QX_TEST_FILE {
namespace {

// A spec without lines: each entry is {present, first, last}, and a last of 31 reaches to the
// final cell whatever the counts are.
ctempl_matrix::spec Spec(uint32_t rows, uint32_t columns) {
    ctempl_matrix::spec s;
    s.rows = rows;
    s.columns = columns;
    for (auto& line : s.hlines) {
        line = {0, 0, 31};
    }
    for (auto& line : s.vlines) {
        line = {0, 0, 31};
    }
    return s;
}

TEST(MatrixGrid, LayoutForCounts) {
    struct Case {
        int rows, columns;
        int gapH, gapV, cellW, cellH, left, top;
    };
    // The columns are row gap, column gap, cell size, then the grid's left and top. For 1 x 4 the
    // width is 4 * 36 + 3 * 7 = 165, which with 7 on both sides makes 179; the height is 54 + 2 *
    // 62 = 178. The margins thus centre the grid in a nearly square area. For 2 x 3 the cell
    // height is 50 * 1.5 = 75.
    const Case cases[] = {
        {1, 4, 7, 7, 36, 54, 7, 62},     // wider than high: cells 1.5 times as high as wide
        {4, 1, 7, 7, 54, 36, 62, 7},     // the same turned
        {31, 31, 3, 3, 2, 2, 13, 13},    // the gap falls to 3 for 31 cells
        {3, 3, 7, 7, 50, 50, 7, 7},      // equal counts
        {2, 3, 7, 7, 50, 75, 7, 11},     // ratio 1.5
    };
    for (const Case& c : cases) {
        MatrixGridLayout g;
        ASSERT_TRUE(LayoutMatrixGrid(g, c.rows, c.columns)) << c.rows << "x" << c.columns;
        EXPECT_EQ(g.columnGap, c.gapV) << c.rows << "x" << c.columns;
        EXPECT_EQ(g.rowGap, c.gapH) << c.rows << "x" << c.columns;
        EXPECT_EQ(g.cellWidth, c.cellW) << c.rows << "x" << c.columns;
        EXPECT_EQ(g.cellHeight, c.cellH) << c.rows << "x" << c.columns;
        EXPECT_EQ(g.gridLeft, c.left) << c.rows << "x" << c.columns;
        EXPECT_EQ(g.gridTop, c.top) << c.rows << "x" << c.columns;
    }
}

TEST(MatrixGrid, CountsOutsideTheRangeLeaveTheLayout) {
    MatrixGridLayout g;
    // A good layout first, so that the refused calls have known values to leave alone. Both counts
    // must lie in 1 to 31: 0, 32 and -1 are refused.
    ASSERT_TRUE(LayoutMatrixGrid(g, 2, 2));
    const int32_t left = g.gridLeft;
    for (auto [rows, columns] : {std::pair{0, 3}, std::pair{3, 32}, std::pair{-1, 1}}) {
        EXPECT_FALSE(LayoutMatrixGrid(g, rows, columns));
        EXPECT_EQ(g.gridLeft, left);
    }
}

TEST(MatrixGrid, StripsLieBetweenTheCells) {
    MatrixGridLayout g;
    ASSERT_TRUE(LayoutMatrixGrid(g, 3, 3));
    // Below row 0: from the bottom of the first cell row, one gap high, across all columns.
    EXPECT_EQ(g.horizontal[0].strip.top, g.gridTop + g.cellHeight);
    EXPECT_EQ(g.horizontal[0].strip.bottom, g.gridTop + g.cellHeight + g.rowGap);
    EXPECT_EQ(g.horizontal[0].strip.left, g.gridLeft);
    // Three cells with three gaps, less the gap after the last cell: 3 * (50 + 7) - 7 = 164, so
    // the strip runs from 7 to 171.
    EXPECT_EQ(g.horizontal[0].strip.right, g.gridLeft + 3 * (g.cellWidth + g.columnGap) - g.columnGap);
    EXPECT_EQ(g.vertical[1].strip.left, g.gridLeft + 2 * g.cellWidth + g.columnGap);
}

// The layout also has a strip after the last row and the last column, but the hit test must skip
// them: three rows have just the gaps 0 and 1.
TEST(MatrixGrid, OnlyGapsBetweenCellsAreHit) {
    MatrixGridLayout g;
    ASSERT_TRUE(LayoutMatrixGrid(g, 3, 3));
    bool horizontal = false;
    int32_t index = -1;
    auto mid = [](const MatrixRect& r) { return std::pair{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    auto [x0, y0] = mid(g.horizontal[1].strip);
    ASSERT_TRUE(MatrixGapAt(g, 3, 3, x0, y0, &horizontal, &index));
    EXPECT_TRUE(horizontal);
    EXPECT_EQ(index, 1);
    auto [x1, y1] = mid(g.vertical[0].strip);
    ASSERT_TRUE(MatrixGapAt(g, 3, 3, x1, y1, &horizontal, &index));
    EXPECT_FALSE(horizontal);
    EXPECT_EQ(index, 0);
    // The strips below the last row and right of the last column, a cell and the outside are no gaps.
    auto [x2, y2] = mid(g.horizontal[2].strip);
    EXPECT_FALSE(MatrixGapAt(g, 3, 3, x2, y2, &horizontal, &index));
    auto [x3, y3] = mid(g.vertical[2].strip);
    EXPECT_FALSE(MatrixGapAt(g, 3, 3, x3, y3, &horizontal, &index));
    EXPECT_FALSE(MatrixGapAt(g, 3, 3, g.gridLeft + 2, g.gridTop + 2, &horizontal, &index));
    EXPECT_FALSE(MatrixGapAt(g, 3, 3, 2, 2, &horizontal, &index));
}

TEST(MatrixGrid, CellUnderThePointer) {
    MatrixGridLayout g;
    ASSERT_TRUE(LayoutMatrixGrid(g, 3, 4));
    // One cell plus one gap, the distance from a column to the next. With true the position is an
    // x and the answer a column, with false a y and a row. Positions outside the grid go to the
    // nearest end: 0 gives column 0, 178 gives column 3.
    const int32_t pitch = g.cellWidth + g.columnGap;
    for (int32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(MatrixCellUnder(g, 3, 4, true, g.gridLeft + c * pitch + g.cellWidth / 2), c);
    }
    EXPECT_EQ(MatrixCellUnder(g, 3, 4, true, 0), 0);
    EXPECT_EQ(MatrixCellUnder(g, 3, 4, true, 178), 3);
    EXPECT_EQ(MatrixCellUnder(g, 3, 4, false, g.gridTop + 2 * (g.cellHeight + g.rowGap) + 1), 2);
}

// ToggleMatrixLine answers true when it starts a line and false when it removes one.
TEST(MatrixGrid, ClickDragAndRightClickOnALine) {
    ctempl_matrix::spec s = Spec(3, 3);
    MatrixGridLayout g;
    ASSERT_TRUE(LayoutMatrixGrid(g, 3, 3));
    // A click over the third column starts a line there; the drag moves its other end.
    EXPECT_TRUE(ToggleMatrixLine(s, g, true, 0, 2));
    EXPECT_EQ(s.hlines[0].present, 1);
    EXPECT_EQ(s.hlines[0].first, 2);
    // The drag is played by setting the other end by hand. It now lies left of the first, and the
    // segment must still run left to right, half a gap past the cells: from 7 - 3 = 4 to 7 + 171 -
    // 3 = 175, at y (57 + 64) / 2 = 60.
    s.hlines[0].last = 0;
    const MatrixSegment seg = MatrixLineSegment(s, g, true, 0);
    EXPECT_EQ(seg.x1, g.gridLeft - g.columnGap / 2);
    EXPECT_EQ(seg.x2, g.gridLeft + 3 * (g.cellWidth + g.columnGap) - g.columnGap / 2);
    EXPECT_EQ(seg.y1, (g.horizontal[0].strip.top + g.horizontal[0].strip.bottom) / 2);
    // Right clicks cycle the five styles.
    for (int32_t expected : {1, 2, 3, 4, 0}) {
        EXPECT_TRUE(CycleMatrixLineStyle(s, g, true, 0));
        EXPECT_EQ(g.horizontal[0].style, expected);
    }
    // The style is kept in the layout's gap and not in the spec, so the unknown value is planted
    // there.
    g.horizontal[0].style = 17;
    EXPECT_TRUE(CycleMatrixLineStyle(s, g, true, 0));
    EXPECT_EQ(g.horizontal[0].style, 0) << "an unknown style goes back to solid";
    EXPECT_FALSE(CycleMatrixLineStyle(s, g, true, 1)) << "no line there";
    // A second click removes it.
    EXPECT_FALSE(ToggleMatrixLine(s, g, true, 0, 1));
    EXPECT_EQ(s.hlines[0].present, 0);
}

TEST(MatrixGrid, ALineBeyondTheCountsIsInvisibleAndStartsAgain) {
    ctempl_matrix::spec s = Spec(3, 2);
    MatrixGridLayout g;
    ASSERT_TRUE(LayoutMatrixGrid(g, 3, 2));
    // Three rows have the cells 0 to 2, so a line from 5 to 7 has no part in the grid. Only a
    // start beyond the rows hides it: the later line from 0 to 31 is visible.
    s.vlines[0] = {1, 5, 7};  // both ends beyond the three rows
    EXPECT_FALSE(MatrixLineVisible(s.vlines[0], 3));
    EXPECT_FALSE(CycleMatrixLineStyle(s, g, false, 0));
    EXPECT_TRUE(ToggleMatrixLine(s, g, false, 0, 1)) << "an invisible line counts as none: a new one starts";
    EXPECT_EQ(s.vlines[0].first, 1);
    EXPECT_EQ(s.vlines[0].last, 1);
    s.vlines[1] = {1, 0, 31};
    EXPECT_TRUE(MatrixLineVisible(s.vlines[1], 3)) << "31 reaches to the last cell";
}

}  // namespace
}  // namespace QX_TEST_FILE
