// The grid of the matrix dialog: where the cells and the gaps between them lie in the 179 x 179 grid view for a
// number of rows and columns, which gap a point hits and which cell along a gap it is over. Plain functions,
// without any window, so that the geometry is tested alone.
#pragma once

#include <cstdint>

#include "templates/matrix.h"

// A rectangle of the grid view in pixels; right and bottom are outside it.
struct MatrixRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// What the dialog keeps per gap beside the matrix values: the dash style the grid shows (0 solid, 1 dashed,
// 2 dotted, 3 dash-dot, 4 dash-dot-dot) and the gap's strip in the grid view.
struct MatrixLineRecord {
    int32_t style = 0;
    MatrixRect strip;
};

struct MatrixGridLayout {
    static constexpr int32_t kMaxCount = 31;
    static constexpr int32_t kOrigin = 7;   // top-left corner of the grid square
    static constexpr int32_t kSquare = 165;  // its side
    static constexpr int32_t kViewSize = 179;

    int32_t cellWidth = 0, cellHeight = 0;
    int32_t columnGap = 0, rowGap = 0;
    int32_t gridLeft = 0, gridTop = 0;
    MatrixLineRecord vertical[32];    // entry i: the gap right of column i
    MatrixLineRecord horizontal[32];  // entry i: the gap below row i
};

// Lays the grid out for the counts; false (the layout unchanged) unless both lie within 1 to 31. The strips of
// entries 0 to `columns` (`rows`) are set; the dash styles are kept.
bool LayoutMatrixGrid(MatrixGridLayout& layout, int32_t rows, int32_t columns);

// The cell along a horizontal gap under x (along a vertical gap under y, with `horizontal` false): 0 up to the
// end of the first gap, the last cell beyond the last one.
int32_t MatrixCellUnder(const MatrixGridLayout& layout, int32_t rows, int32_t columns, bool horizontal,
                        int32_t coordinate);

// A line of the matrix values is visible when its smaller end lies within the cells along its gap.
bool MatrixLineVisible(const ctempl_matrix::spec::line& line, int32_t cellsAlong);

// The gap hit by a point: only the gaps between two rows (0 to rows - 2) and between two columns (0 to
// columns - 2) count, horizontal gaps first. False when the point lies in none of them.
bool MatrixGapAt(const MatrixGridLayout& layout, int32_t rows, int32_t columns, int32_t x, int32_t y,
                 bool* horizontal, int32_t* index);

// A click on a gap: a visible line there is removed (false: nothing to drag); otherwise a solid line over the
// cell under the point starts (true: the drag begins).
bool ToggleMatrixLine(ctempl_matrix::spec& spec, MatrixGridLayout& layout, bool horizontal, int32_t index,
                      int32_t cell);

// A right click: the dash style of the visible line in the gap advances (0 to 4, then 0); false when the gap has
// no visible line.
bool CycleMatrixLineStyle(const ctempl_matrix::spec& spec, MatrixGridLayout& layout, bool horizontal,
                          int32_t index);

// The end points of a visible line in the grid view: along a horizontal gap x1..x2 at y, along a vertical one
// y1..y2 at x.
struct MatrixSegment {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
MatrixSegment MatrixLineSegment(const ctempl_matrix::spec& spec, const MatrixGridLayout& layout, bool horizontal,
                                int32_t index);
