// Test utility: the rows a picture's ink spans between two columns, for any picture type.
#pragma once

#include <algorithm>
#include <utility>

namespace testtools {

// The first and last rows of a width x height picture with ink between the columns left and right (right
// exclusive, both clipped to the picture), -1 and -1 with none. `inked(x, y)` tells whether a pixel is ink.
template <class Inked>
std::pair<int, int> InkRowsBetween(int width, int height, int left, int right, const Inked& inked) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = std::max(0, left); x < std::min(width, right); ++x) {
            if (inked(x, y)) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

}  // namespace testtools
