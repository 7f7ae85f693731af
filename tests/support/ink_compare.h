// Test utility shared by the export tests: whether two pictures of one equation (a screen drawing and a vector
// rendering, say) show the same ink.
//
// Both pictures are read in grey; ink is every pixel darker than 128. Each picture is cropped to its ink box. By
// default the boxes may differ by at most 3 pixels in width and in height; with their top-left corners aligned, at
// most 1 % of the ink pixels of either picture may lie farther than 2 pixels from ink of the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A PNG file read in grey (on white where it is transparent); ink is every pixel darker than 128.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool Ink(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && pixels[static_cast<size_t>(y) * width + x] < 128;
    }
};
// False when the file cannot be read as a PNG.
bool ReadGreyPicture(const std::string& path, GreyPicture& out);

struct InkComparison {
    bool match = false;
    std::string message;
};

// How far two pictures may differ: the ink boxes' width and height, the reach within which ink of the other
// picture must lie, and the share of stray ink pixels allowed in either picture.
struct InkTolerance {
    int boxSlack = 3;
    int reach = 2;
    double maxStray = 0.01;
};

// The tolerance above for pictures drawn at `zoom` percent: slack and reach grow with the zoom from their values
// at 400 %, so that a picture drawn larger is held to the same distances in points.
InkTolerance InkToleranceAtZoom(uint32_t zoom);

// The ink box of a PNG file (read as above): the columns and rows of its first and last ink pixels, inclusive.
struct InkBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
};
// False when the picture cannot be read or has no ink. With `inkPixels`, the number of ink pixels goes there too.
bool FindInkBox(const std::string& png, InkBox& box, size_t* inkPixels = nullptr);

// Compares the two PNG files. On a mismatch both crops and a difference picture (ink of the first only in red, of
// the second only in blue, of both in black) are written as failPrefix + "-first.png", "-second.png" and
// "-diff.png".
InkComparison CompareInk(const std::string& firstPng, const std::string& secondPng, const std::string& failPrefix,
                         const InkTolerance& tolerance = InkTolerance());
