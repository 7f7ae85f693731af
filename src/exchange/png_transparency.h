// Transparency and resolution of the PNG pictures of an equation. The picture is first encoded opaque on white;
// the graded method then turns white and the light anti-aliased edges into transparency and stamps the picture
// with the user's PNG resolution ("PNGRes" of "QXSetting", 36 to 1200 dpi, default 72). The fallback only names
// pure white transparent (a tRNS chunk).
//
// Decoding refuses pictures wider or taller than 32,767 pixels. Files are rewritten through a temporary beside
// them and a rename, so a failure leaves the file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A decoded picture: rows top down, each of rowBytes bytes.
struct PngWorkImage {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t colorType = 0;
    uint8_t bitDepth = 0;
    size_t rowBytes = 0;
    std::vector<uint8_t> pixels;

    uint8_t* Row(int32_t y) { return pixels.data() + rowBytes * static_cast<size_t>(y); }
    const uint8_t* Row(int32_t y) const { return pixels.data() + rowBytes * static_cast<size_t>(y); }
};

// Largest side of a picture the decoder accepts.
inline constexpr int32_t kMaxPngSide = 32767;

// Decodes a PNG held in memory. An RGB picture gets an opaque alpha byte after every pixel's samples (it reads as
// RGBA). False on any decoding error, on a side beyond kMaxPngSide, or when memory is short.
bool ReadPngFromMemory(std::span<const uint8_t> png, PngWorkImage& image);

// The alpha rule on an 8-bit RGBA image (other images are left as they are): with luma = 0.3 R + 0.59 G + 0.11 B
// and a = min(255, (255 - luma) x percent / 100), a pure grey of 129 or more gets alpha a, a darker grey 255; a
// near-grey colour (each of R, G, B within 0.85 to 1.15 times its neighbour) gets a when a < 127; every other
// pixel 255. The colour bytes are never changed.
void MakePngTransparent(PngWorkImage& image, int percent);

// Encodes the image as PNG (no interlace, default compression and filters) with a pHYs chunk from "PNGRes" when
// it lies from 36 to 1200. False on any encoder error.
bool WritePngToMemory(const PngWorkImage& image, std::vector<uint8_t>& png);

// Decode, alpha rule with the percentage, encode; false when a step fails.
bool MakePngBufferTransparent(std::span<const uint8_t> png, int percent, std::vector<uint8_t>& out);

class CairoCanvas;

// The graded method (percentage 200) on the canvas's picture, encoded into `out`: the same bytes as encoding the
// canvas as a plain RGB PNG and passing that through MakePngBufferTransparent, without encoding and decoding the
// plain picture. False under the same conditions (a canvas without an image, a side beyond kMaxPngSide, short
// memory, an encoder error).
bool MakeCanvasPngTransparent(const CairoCanvas& canvas, std::vector<uint8_t>& out);

// The graded method (percentage 200) on a file, in place. False, the file untouched, when any step fails.
bool MakePngFileTransparent(const std::string& path);

// The fallback, in place: the same pixels, with a tRNS chunk naming white as the transparent colour. False, the
// file untouched, when the file is not a PNG or any step fails.
bool RewritePngWithWhiteTransparent(const std::string& path);
// The fallback on a PNG held in memory: false, `out` empty, under the same conditions.
bool MakePngBufferWhiteTransparent(std::span<const uint8_t> png, std::vector<uint8_t>& out);

// The pixels-per-metre of a resolution in dots per inch, as the pHYs chunk stores it (72 dpi gives 2835), or 0
// when the resolution lies outside 36 .. 1200.
uint32_t PngPixelsPerMetre(int32_t dpi);
