/*
 * Turns a raster image into plain BMP or GIF output. Both BMP writers take their 14-byte header
 * from one builder and put the image's in-memory block after it, so the file and the string hold
 * the same bytes. The GIF writer first reduces the pixels to a colour table of at most 256 entries
 * and one index per pixel, then pads the table and passes the indices to giflib row by row. An
 * invalid image is refused before a file is opened.
 */
#include "exchange/picture_encoders.h"

#include <gif_lib.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "foundation/byte_cursor.h"
#include "exchange/raster_image.h"
#include "exchange/raster_palette.h"

namespace {

constexpr size_t kBmpFileHeaderSize = 14;
constexpr int kMaxGifSide = 65535;

uint32_t PackRgb(const RgbQuad& c) { return uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue; }

// The colour table and the index of every pixel, rows top down. False when memory is short.
bool MapToPalette(const RasterImage& image, std::vector<GifColorType>& colors, std::vector<GifByteType>& indices) {
    const int32_t w = image.Width();
    const int32_t h = image.Height();
    try {
        // The sides are widened before multiplying, since 65,535 x 65,535 does not fit a 32-bit
        // int. Both passes below write into this one block.
        indices.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        colors.clear();
        // The image's own colours, while there are at most 256 of them.
        std::unordered_map<uint32_t, uint8_t> seen;
        bool exact = true;
        size_t at = 0;
        // Row 0 is the bottom row of the image, so counting down from h - 1 stores the indices in
        // the top-down order a GIF needs.
        for (int32_t y = h - 1; y >= 0 && exact; --y) {
            // No packed colour has its top byte set, so this value matches no pixel and the first
            // one of each row goes through the map. After that, a run of equal pixels costs no
            // lookup.
            uint32_t last = 0xFFFFFFFF;
            uint8_t lastIndex = 0;
            for (int32_t x = 0; x < w; ++x, ++at) {
                const uint32_t rgb = PackRgb(image.GetPixelColor(x, y));
                if (rgb != last) {
                    auto it = seen.find(rgb);
                    if (it == seen.end()) {
                        // The test comes before the insertion, so an index never passes 255. The
                        // 257th distinct colour ends the exact pass: the break leaves this row and
                        // the cleared flag stops the outer loop.
                        if (seen.size() == 256) {
                            exact = false;
                            break;
                        }
                        // The size is taken before the insertion, so the first colour gets index
                        // 0, the next 1, and the index equals the colour's place in the table.
                        it = seen.emplace(rgb, static_cast<uint8_t>(seen.size())).first;
                        colors.push_back({static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                                          static_cast<GifByteType>(rgb)});
                    }
                    last = rgb;
                    lastIndex = it->second;
                }
                indices[at] = lastIndex;
            }
        }
        if (exact) {
            return true;
        }
        RgbQuad cube[256];
        FillFixedPalette(8, cube);
        // The fixed cube replaces the colours gathered so far, and the restart at 0 below
        // overwrites the indices that pointed to them.
        colors.resize(256);
        for (int i = 0; i < 256; ++i) {
            colors[static_cast<size_t>(i)] = {cube[i].red, cube[i].green, cube[i].blue};
        }
        at = 0;
        for (int32_t y = h - 1; y >= 0; --y) {
            for (int32_t x = 0; x < w; ++x, ++at) {
                const RgbQuad c = image.GetPixelColor(x, y);
                // The 8 must match the one given to FillFixedPalette, or the indices would refer
                // to a different table.
                indices[at] = static_cast<GifByteType>(NearestFixedIndex(8, c.red, c.green, c.blue));
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

namespace {

// The BMP file header of the image; false when the file would pass 4 GB.
bool BmpFileHeader(const RasterImage& image, uint8_t (&header)[kBmpFileHeaderSize]) {
    if (!image.IsValid()) {
        return false;
    }
    const size_t fileSize = kBmpFileHeaderSize + image.DibSize();
    // The rows start after both headers and the palette: 14 + 40 + 256 x 4 = 1078 with 256
    // entries, 54 with none.
    const size_t rowsOffset = kBitmapInfoHeaderSize + size_t{image.PaletteSize()} * 4 + kBmpFileHeaderSize;
    if (fileSize > UINT32_MAX) {
        return false;
    }
    std::memset(header, 0, sizeof header);
    header[0] = 'B';
    header[1] = 'M';
    PutLittleU32(header + 2, static_cast<uint32_t>(fileSize));
    PutLittleU32(header + 10, static_cast<uint32_t>(rowsOffset));
    return true;
}

}  // namespace

bool WriteBmpFile(const RasterImage& image, const std::string& path) {
    uint8_t header[kBmpFileHeaderSize];
    if (!BmpFileHeader(image, header)) {
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header &&
              std::fwrite(image.Dib(), 1, image.DibSize(), f) == image.DibSize();
    // The close stands first so that it also runs after a failed write. Its result counts because
    // buffered bytes may reach the disk only here.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

bool MakeBmpFileBytes(const RasterImage& image, std::string& bytes) {
    bytes.clear();
    uint8_t header[kBmpFileHeaderSize];
    if (!BmpFileHeader(image, header)) {
        return false;
    }
    try {
        bytes.reserve(sizeof header + image.DibSize());
        bytes.append(reinterpret_cast<const char*>(header), sizeof header);
        bytes.append(reinterpret_cast<const char*>(image.Dib()), image.DibSize());
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return false;
    }
    return true;
}

bool WriteGifFile(const RasterImage& image, const std::string& path) {
    if (!image.IsValid() || image.Width() > kMaxGifSide || image.Height() > kMaxGifSide) {
        return false;
    }
    std::vector<GifColorType> colors;
    std::vector<GifByteType> indices;
    if (!MapToPalette(image, colors, indices)) {
        return false;
    }
    // The colour table's size is a power of two, at least 2; unused entries stay black.
    int tableSize = 2;
    // Five colours give a table of 8 and 3 bits per entry; a single colour gives 2 and 1 bit.
    while (tableSize < static_cast<int>(colors.size())) {
        tableSize *= 2;
    }
    colors.resize(static_cast<size_t>(tableSize), GifColorType{0, 0, 0});
    int bitsPerEntry = 1;
    while ((1 << bitsPerEntry) < tableSize) {
        ++bitsPerEntry;
    }
    ColorMapObject* map = GifMakeMapObject(tableSize, colors.data());
    if (map == nullptr) {
        return false;
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (gif == nullptr) {
        GifFreeMapObject(map);
        return false;
    }
    // The version must be chosen before the screen descriptor, because giflib writes the file's
    // signature together with it.
    EGifSetGifVersion(gif, true);
    const int w = image.Width();
    const int h = image.Height();
    bool ok = EGifPutScreenDesc(gif, w, h, bitsPerEntry, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y) {
        ok = EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * static_cast<size_t>(w), w) == GIF_OK;
    }
    // Closing writes the end of the file and releases the giflib structure, so it must run even
    // when a row failed. The colour map is still owned here and is freed separately.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}
