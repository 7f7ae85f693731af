/*
 * Computes the pixel geometry of the matrix grid and applies clicks to the partition lines,
 * without drawing anything. LayoutMatrixGrid has to run first and again after each change of a
 * count, because hit tests and line end points read the cell sizes and strips it stores. A click
 * goes through MatrixGapAt to find the gap and MatrixCellUnder to find the cell, then to the
 * toggle or style function. Line extents are kept in the spec, while dash styles are kept in the
 * layout.
 */
#include "ui/dialogs/matrix_grid.h"

#include <algorithm>

namespace {

using Layout = MatrixGridLayout;

// Gap and cell size for n cells along one side: the widest of the gaps 7, 5 and 3 that leaves cells of more than
// one pixel.
void GapAndCell(int32_t n, int32_t* gap, int32_t* cell) {
    // For 4 cells the gap 7 leaves (165 - 21) / 4 = 36 pixels. For 31 cells the gaps 7 and 5 leave
    // -1 and 0, so 3 is taken with cells of (165 - 90) / 31 = 2.
    for (int32_t g : {7, 5, 3}) {
        const int32_t size = (Layout::kSquare - (n - 1) * g) / n;
        *gap = g;
        *cell = size;
        if (size > 1) {
            return;
        }
    }
}

bool CountOk(int32_t n) { return n >= 1 && n <= Layout::kMaxCount; }

const ctempl_matrix::spec::line& LineOf(const ctempl_matrix::spec& spec, bool horizontal, int32_t index) {
    return horizontal ? spec.hlines[index] : spec.vlines[index];
}

}  // namespace

bool LayoutMatrixGrid(MatrixGridLayout& g, int32_t rows, int32_t columns) {
    // Rejects the counts before anything is written; a zero would also be a divisor below.
    if (!CountOk(rows) || !CountOk(columns)) {
        return false;
    }
    if (columns > rows) {
        GapAndCell(columns, &g.columnGap, &g.cellWidth);
        g.rowGap = g.columnGap;
        // The larger count fixes gap and cell size, and the other side is stretched by at most
        // 1.5. For 4 columns and 2 rows the width is 36 and the height 54. As the ratio never
        // exceeds columns / rows, the stretched cells still fit the square.
        const double ratio = std::min(static_cast<double>(columns) / rows, 1.5);
        g.cellHeight = static_cast<int32_t>(ratio * g.cellWidth);
    } else if (rows > columns) {
        GapAndCell(rows, &g.rowGap, &g.cellHeight);
        g.columnGap = g.rowGap;
        const double ratio = std::min(static_cast<double>(rows) / columns, 1.5);
        g.cellWidth = static_cast<int32_t>(ratio * g.cellHeight);
    } else {
        GapAndCell(columns, &g.columnGap, &g.cellWidth);
        GapAndCell(rows, &g.rowGap, &g.cellHeight);
    }
    // Pixels left over from rounding or from the shorter side are split evenly, which centres the
    // grid in the square.
    g.gridLeft = Layout::kOrigin + (Layout::kSquare - (columns - 1) * g.columnGap - columns * g.cellWidth) / 2;
    g.gridTop = Layout::kOrigin + (Layout::kSquare - (rows - 1) * g.rowGap - rows * g.cellHeight) / 2;
    // Goes past the inner gaps on purpose: MatrixCellUnder needs the strip right of the last
    // column as that column's edge. With 31 columns this fills all 32 entries.
    for (int32_t i = 0; i <= columns && i < 32; ++i) {
        MatrixRect& s = g.vertical[i].strip;
        // For 4 columns of 36 with gap 7 the first strip covers x 43 to 49 and the next begins at
        // 86.
        s.left = g.gridLeft + g.cellWidth + i * (g.cellWidth + g.columnGap);
        s.right = s.left + g.columnGap;
        s.top = g.gridTop;
        s.bottom = g.gridTop + rows * (g.cellHeight + g.rowGap) - g.rowGap;
    }
    for (int32_t i = 0; i <= rows && i < 32; ++i) {
        MatrixRect& s = g.horizontal[i].strip;
        s.top = g.gridTop + g.cellHeight + i * (g.cellHeight + g.rowGap);
        s.bottom = s.top + g.rowGap;
        s.left = g.gridLeft;
        s.right = g.gridLeft + columns * (g.cellWidth + g.columnGap) - g.columnGap;
    }
    return true;
}

int32_t MatrixCellUnder(const MatrixGridLayout& g, int32_t rows, int32_t columns, bool horizontal,
                        int32_t coordinate) {
    // Along a horizontal gap the cells are columns, bounded by the right edges of the vertical strips.
    const int32_t count = horizontal ? columns : rows;
    for (int32_t j = 0; j < count && j < 32; ++j) {
        const int32_t edge = horizontal ? g.vertical[j].strip.right : g.horizontal[j].strip.bottom;
        // A cell owns the gap after it, including the edge pixel: in that grid x up to 50 is
        // column 0 and 51 is column 1.
        if (coordinate <= edge) {
            return j;
        }
    }
    return std::max(count - 1, 0);
}

bool MatrixLineVisible(const ctempl_matrix::spec::line& line, int32_t cellsAlong) {
    // The smaller end is used because a line dragged backwards has last below first. A line over
    // cells 3 to 5 shows with 4 cells along and is hidden with 3.
    return std::min(line.first, line.last) < cellsAlong;
}

bool MatrixGapAt(const MatrixGridLayout& g, int32_t rows, int32_t columns, int32_t x, int32_t y, bool* horizontal,
                 int32_t* index) {
    const MatrixRect square{Layout::kOrigin, Layout::kOrigin, Layout::kOrigin + Layout::kSquare,
                            Layout::kOrigin + Layout::kSquare};
    if (!CountOk(rows) || !CountOk(columns) || !square.Contains(x, y)) {
        return false;
    }
    // The strips below the last row and right of the last column draw nothing: they are not hit either.
    for (int32_t i = 0; i + 1 < rows; ++i) {
        if (g.horizontal[i].strip.Contains(x, y)) {
            *horizontal = true;
            *index = i;
            return true;
        }
    }
    for (int32_t i = 0; i + 1 < columns; ++i) {
        if (g.vertical[i].strip.Contains(x, y)) {
            *horizontal = false;
            *index = i;
            return true;
        }
    }
    return false;
}

bool ToggleMatrixLine(ctempl_matrix::spec& spec, MatrixGridLayout& g, bool horizontal, int32_t index,
                      int32_t cell) {
    if (index < 0 || index >= 32) {
        return false;
    }
    ctempl_matrix::spec::line& line = horizontal ? spec.hlines[index] : spec.vlines[index];
    const int32_t along = static_cast<int32_t>(horizontal ? spec.columns : spec.rows);
    // A present but hidden line does not count as there, so one click replaces it instead of
    // removing something the user cannot see.
    if (line.present != 0 && MatrixLineVisible(line, along)) {
        line.present = 0;
        return false;
    }
    line.present = 1;
    // Both ends start on the clicked cell; a drag then moves last alone.
    line.first = line.last = cell;
    (horizontal ? g.horizontal : g.vertical)[index].style = 0;
    return true;
}

bool CycleMatrixLineStyle(const ctempl_matrix::spec& spec, MatrixGridLayout& g, bool horizontal, int32_t index) {
    if (index < 0 || index >= 32) {
        return false;
    }
    const ctempl_matrix::spec::line& line = LineOf(spec, horizontal, index);
    const int32_t along = static_cast<int32_t>(horizontal ? spec.columns : spec.rows);
    if (line.present == 0 || !MatrixLineVisible(line, along)) {
        return false;
    }
    int32_t& style = (horizontal ? g.horizontal : g.vertical)[index].style;
    // Style 4 and any value out of range go back to 0.
    style = style >= 0 && style < 4 ? style + 1 : 0;
    return true;
}

MatrixSegment MatrixLineSegment(const ctempl_matrix::spec& spec, const MatrixGridLayout& g, bool horizontal,
                                int32_t index) {
    MatrixSegment out;
    if (index < 0 || index >= 32) {
        return out;
    }
    const ctempl_matrix::spec::line& line = LineOf(spec, horizontal, index);
    const int32_t low = std::min(line.first, line.last);
    const int32_t high = std::max(line.first, line.last);
    if (horizontal) {
        const MatrixRect& s = g.horizontal[index].strip;
        const int32_t pitch = g.cellWidth + g.columnGap;
        // Ends lie in the middle of the neighbouring gaps. With pitch 43 and left 7, a line over
        // columns 1 to 2 runs from 43 - 3 + 7 = 47 to 129 - 3 + 7 = 133.
        out.x1 = pitch * low - g.columnGap / 2 + s.left;
        // The cut to the column count keeps a line stored up to 31 from running on past the last
        // column.
        out.x2 = pitch * std::min(high + 1, static_cast<int32_t>(spec.columns)) - g.columnGap / 2 + s.left;
        out.y1 = out.y2 = (s.top + s.bottom) / 2;
    } else {
        const MatrixRect& s = g.vertical[index].strip;
        const int32_t pitch = g.cellHeight + g.rowGap;
        out.y1 = pitch * low - g.rowGap / 2 + s.top;
        out.y2 = pitch * std::min(high + 1, static_cast<int32_t>(spec.rows)) - g.rowGap / 2 + s.top;
        out.x1 = out.x2 = (s.left + s.right) / 2;
    }
    return out;
}
