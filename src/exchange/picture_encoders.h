// The plain BMP and GIF pictures of a raster image, before the equation is added.
#pragma once

#include <string>

class RasterImage;

// A BMP file: the 14-byte file header ("BM", file size, offset of the rows) and the image's block (40-byte
// header, palette, bottom-up rows) as it stands. False for an empty image or when the file cannot be written.
bool WriteBmpFile(const RasterImage& image, const std::string& path);
// The bytes WriteBmpFile writes, in memory. False for an empty image or when memory is short.
bool MakeBmpFileBytes(const RasterImage& image, std::string& bytes);

// A GIF89a file of one image with an 8-bit global colour table: the image's own colours when it has at most 256 of
// them, else every pixel's nearest entry of a fixed colour cube with a grey ramp. The file ends with the block
// terminator 00 and the trailer 3B. False for an empty image, a side above 65,535 or when the file cannot be
// written.
bool WriteGifFile(const RasterImage& image, const std::string& path);
