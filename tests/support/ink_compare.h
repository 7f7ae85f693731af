// Test utility shared by the export tests: whether two pictures of one equation (a screen drawing and a vector
// rendering, say) show the same ink.
//
// Both pictures are read in grey; ink is every pixel darker than 128. Each picture is cropped to its ink box. The
// boxes may differ by at most 3 pixels in width and in height; with their top-left corners aligned, at most 1 % of
// the ink pixels of either picture may lie farther than 2 pixels from ink of the other.
#pragma once

#include <string>

struct InkComparison {
    bool match = false;
    std::string message;
};

// Compares the two PNG files. On a mismatch both crops and a difference picture (ink of the first only in red, of
// the second only in blue, of both in black) are written as failPrefix + "-first.png", "-second.png" and
// "-diff.png".
InkComparison CompareInk(const std::string& firstPng, const std::string& secondPng, const std::string& failPrefix);
