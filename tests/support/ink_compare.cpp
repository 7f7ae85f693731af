/*
 * Decides whether two PNG files show the same ink while forgiving small shifts. Each picture is
 * decoded to 8-bit grey by libpng, cut to the bounding box of its dark pixels, then compared by
 * box size and afterwards pixel by pixel in both directions. Because of the cut, where the drawing
 * sits on its page does not matter. A mismatch in box size or stray ink leaves three pictures
 * under the caller's prefix, while an unreadable or inkless picture ends the comparison before
 * anything is written.
 */
#include "support/ink_compare.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

bool ReadGreyPicture(const std::string& path, GreyPicture& out) {
    png_image image;
    // libpng's simplified API requires a zeroed structure with the version set before reading
    // begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which is computed from it. Grey means one byte
    // per pixel without row padding, the layout that Ink() indexes.
    image.format = PNG_FORMAT_GRAY;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.assign(PNG_IMAGE_SIZE(image), 255);
    // The grey format has no alpha, so libpng blends transparent pixels onto this colour; white
    // keeps them from counting as ink.
    png_color white{255, 255, 255};
    if (png_image_finish_read(&image, &white, out.pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    return true;
}

namespace {

// Must stay equal to the 128 in GreyPicture::Ink: FindInkBox takes the box from Ink() but counts
// pixels with this constant.
constexpr int kInkBelow = 128;

using Grey = GreyPicture;

bool ReadGrey(const std::string& path, Grey& out) { return ReadGreyPicture(path, out); }

bool WritePng(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = channels == 1 ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// The ink box of a picture; false when it has no ink.
bool InkBoxOf(const Grey& in, InkBox& box) {
    // The box starts inside out, so the first ink pixel sets all four edges; a right edge still at
    // -1 means no ink was found.
    box = InkBox{in.width, in.height, -1, -1};
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            if (in.Ink(x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box.right >= 0;
}

// The picture cut to its ink box; false when it has no ink.
bool CropToInk(const Grey& in, Grey& out) {
    InkBox box;
    if (!InkBoxOf(in, box)) {
        return false;
    }
    // The edges are inclusive, hence the + 1: left 3 and right 7 make 5 columns.
    out.width = box.right - box.left + 1;
    out.height = box.bottom - box.top + 1;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(&out.pixels[static_cast<size_t>(y) * out.width],
                    &in.pixels[static_cast<size_t>(y + box.top) * in.width + box.left], static_cast<size_t>(out.width));
    }
    return true;
}

// Searches a disc, not a square: with reach 2 the offset (1, 1) counts, as 2 <= 4, but (2, 1) does
// not, as 5 > 4. Positions outside the picture are simply not ink.
bool InkNear(const Grey& g, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (dx * dx + dy * dy <= reach * reach && g.Ink(x + dx, y + dy)) {
                return true;
            }
        }
    }
    return false;
}

// The share of a's ink pixels without ink of b within reach.
double StrayFraction(const Grey& a, const Grey& b, int reach) {
    size_t ink = 0;
    size_t stray = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.Ink(x, y)) {
                ++ink;
                if (!InkNear(b, x, y, reach)) {
                    ++stray;
                }
            }
        }
    }
    return ink == 0 ? 0.0 : static_cast<double>(stray) / static_cast<double>(ink);
}

// Expects the cropped pictures, so the difference picture overlays them by their top-left corners.
// It takes the larger width and height; the smaller picture has no ink beyond its edge.
void WriteFailure(const Grey& a, const Grey& b, const std::string& prefix) {
    WritePng(prefix + "-first.png", a.width, a.height, 1, a.pixels);
    WritePng(prefix + "-second.png", b.width, b.height, 1, b.pixels);
    const int w = std::max(a.width, b.width);
    const int h = std::max(a.height, b.height);
    // Starts white; clearing channels leaves the colour, so green and blue set to 0 give red.
    std::vector<uint8_t> diff(static_cast<size_t>(w) * h * 3, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool ia = a.Ink(x, y);
            const bool ib = b.Ink(x, y);
            uint8_t* p = &diff[(static_cast<size_t>(y) * w + x) * 3];
            if (ia && ib) {
                p[0] = p[1] = p[2] = 0;
            } else if (ia) {
                p[1] = p[2] = 0;
            } else if (ib) {
                p[0] = p[1] = 0;
            }
        }
    }
    WritePng(prefix + "-diff.png", w, h, 3, diff);
}

}  // namespace

// On false, box may already be overwritten, but inkPixels is left untouched.
bool FindInkBox(const std::string& png, InkBox& box, size_t* inkPixels) {
    Grey grey;
    if (!ReadGrey(png, grey) || !InkBoxOf(grey, box)) {
        return false;
    }
    if (inkPixels != nullptr) {
        *inkPixels = static_cast<size_t>(
            std::count_if(grey.pixels.begin(), grey.pixels.end(), [](uint8_t v) { return v < kInkBelow; }));
    }
    return true;
}

InkTolerance InkToleranceAtZoom(uint32_t zoom) {
    InkTolerance t;
    // Whole-number division makes the tolerance grow in steps: 799 % still gives factor 1, while
    // 800 % gives 2, so slack 6 and reach 4. The stray share is a ratio and stays unscaled.
    const uint32_t factor = zoom > 400 ? zoom / 400 : 1;
    t.boxSlack *= static_cast<int>(factor);
    t.reach *= static_cast<int>(factor);
    return t;
}

InkComparison CompareInk(const std::string& firstPng, const std::string& secondPng, const std::string& failPrefix,
                         const InkTolerance& tolerance) {
    InkComparison r;
    Grey first;
    Grey second;
    if (!ReadGrey(firstPng, first) || !ReadGrey(secondPng, second)) {
        r.message = "a picture cannot be read";
        return r;
    }
    Grey a;
    Grey b;
    const bool inkA = CropToInk(first, a);
    const bool inkB = CropToInk(second, b);
    if (!inkA || !inkB) {
        // Two blank pictures count as equal; a blank one against an inked one does not.
        r.match = !inkA && !inkB;
        r.message = r.match ? "neither picture has ink" : "one picture has no ink";
        return r;
    }
    char text[256];
    if (std::abs(a.width - b.width) > tolerance.boxSlack || std::abs(a.height - b.height) > tolerance.boxSlack) {
        std::snprintf(text, sizeof text, "ink boxes %d x %d and %d x %d differ by more than %d pixels", a.width,
                      a.height, b.width, b.height, tolerance.boxSlack);
        r.message = text;
        WriteFailure(a, b, failPrefix);
        return r;
    }
    // Both directions are needed: ink that only the first picture has is stray in strayA but
    // invisible to strayB. With 300 ink pixels and a limit of 0.01, 3 strays pass and 4 fail.
    const double strayA = StrayFraction(a, b, tolerance.reach);
    const double strayB = StrayFraction(b, a, tolerance.reach);
    std::snprintf(text, sizeof text, "%.2f %% of the first picture's ink and %.2f %% of the second's stray", strayA * 100,
                  strayB * 100);
    r.message = text;
    r.match = strayA <= tolerance.maxStray && strayB <= tolerance.maxStray;
    if (!r.match) {
        WriteFailure(a, b, failPrefix);
    }
    return r;
}
