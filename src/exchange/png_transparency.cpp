/*
 * Moves PNG pictures between encoded bytes and an unpacked pixel block, changing on the way which
 * pixels are transparent. The graded route computes an alpha byte for each pixel from its
 * brightness; the fallback leaves the pixels alone and only marks white as transparent. Decode and
 * Encode own the vectors and pass plain pointers to an inner function that runs libpng, because a
 * libpng error jumps out without running destructors. A canvas enters the graded route directly as
 * pixels, while files are read whole, changed in memory and written back only once every step has
 * succeeded.
 */
#include "exchange/png_transparency.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <new>

#include "exchange/file_buffer.h"
#include "exchange/png_support.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/profile.h"

namespace {

// Errors leave libpng through a long jump into the frame that called setjmp; those frames hold no object with a
// destructor, and every allocation they need is made by a noexcept helper into objects of the caller.

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    // Never exceeds size, so the subtraction in the read callback cannot wrap.
    size_t pos;
};

extern "C" void PngReadCallback(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Comparing with what is left, instead of adding length to pos, avoids an overflow for a huge
    // length.
    if (length > reader->size - reader->pos) {
        // This call does not return: it jumps to the setjmp in DecodeInFrame, so the copy below
        // runs only for a length that fits.
        png_error(png, "read past the end of the data");
    }
    std::memcpy(out, reader->data + reader->pos, length);
    reader->pos += length;
}

struct MemoryWriter {
    std::vector<uint8_t>* out;
};

// The exception is caught here because it must not travel through libpng's C frames.
bool AppendBytes(std::vector<uint8_t>& out, const uint8_t* data, size_t length) noexcept {
    try {
        out.insert(out.end(), data, data + length);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

extern "C" void PngWriteCallback(png_structp png, png_bytep data, size_t length) {
    auto* writer = static_cast<MemoryWriter*>(png_get_io_ptr(png));
    // The error is raised only after the helper has returned, so the jump does not leave from
    // inside a catch block.
    if (!AppendBytes(*writer->out, data, length)) {
        png_error(png, "out of memory");
    }
}

// Sizes the image's pixel block and the row pointers; false when memory is short.
bool AllocateRows(PngWorkImage& image, std::vector<png_bytep>& rows) noexcept {
    try {
        image.pixels.assign(image.rowBytes * static_cast<size_t>(image.height), 0);
        // Pointers are taken only after the pixel block has its final size; resizing it later
        // would leave them dangling.
        rows.resize(static_cast<size_t>(image.height));
        for (int32_t y = 0; y < image.height; ++y) {
            rows[static_cast<size_t>(y)] = image.Row(y);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The entries belong to libpng's info structure, which is destroyed before decoding returns, so
// they are copied out.
bool CopyPalette(std::vector<png_color>& palette, const png_color* entries, int count) noexcept {
    try {
        palette.assign(entries, entries + count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Holds only borrowed pointers and plain values. The objects behind them belong to the caller and
// are released normally after a long jump.
struct DecodeJob {
    std::span<const uint8_t> png;
    bool addAlpha;                    // RGB reads as RGBA with an opaque alpha after the samples
    PngWorkImage* image;
    std::vector<png_bytep>* rows;
    std::vector<png_color>* palette;  // the PLTE entries, when wanted
};

bool DecodeInFrame(const DecodeJob& job) {
    // The length is tested first so that the signature check does not read past a short buffer.
    // The reader still starts at 0, since libpng reads the signature again itself.
    if (job.png.size() < 8 || png_sig_cmp(job.png.data(), 0, 8) != 0) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorJump, PngIgnoreWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryReader reader{job.png.data(), job.png.size(), 0};
    // Returns 0 when first called and nonzero when a libpng error jumps back. Both png and info
    // are set before this point and not changed until they are destroyed, so their values are
    // still defined after the jump.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Must precede png_read_info, so that an oversized picture is refused at its header, before
    // any pixel memory is allocated.
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_set_read_fn(png, &reader, PngReadCallback);
    png_read_info(png, info);
    if (job.addAlpha && png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Applies the transformations requested above, so they must come first. The colour type and
    // row size read below already include the added alpha: an 8-bit RGB picture 10 pixels wide
    // reports 40 bytes per row instead of 30.
    png_read_update_info(png, info);
    PngWorkImage& image = *job.image;
    image.width = static_cast<int32_t>(png_get_image_width(png, info));
    image.height = static_cast<int32_t>(png_get_image_height(png, info));
    image.colorType = png_get_color_type(png, info);
    image.bitDepth = png_get_bit_depth(png, info);
    image.rowBytes = png_get_rowbytes(png, info);
    if (job.palette != nullptr && image.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &entries, &count) == 0 || !CopyPalette(*job.palette, entries, count)) {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
    }
    // A failed allocation is an ordinary return value and not a jump, so the libpng structures
    // have to be released here by hand.
    if (!AllocateRows(image, *job.rows)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_read_image(png, job.rows->data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool Decode(std::span<const uint8_t> png, bool addAlpha, PngWorkImage& image, std::vector<png_color>* palette) {
    image = PngWorkImage{};
    std::vector<png_bytep> rows;
    // The row pointers lead into image.pixels and are needed only during this call. On failure the
    // image is reset, so a half-decoded picture never reaches the caller.
    if (!DecodeInFrame({png, addAlpha, &image, &rows, palette})) {
        image = PngWorkImage{};
        return false;
    }
    return true;
}

// Borrowed pointers and plain values only, for the same reason as in DecodeJob; they must stay
// valid until EncodeInFrame returns.
struct EncodeJob {
    const PngWorkImage* image;
    const png_bytep* rows;
    uint32_t pixelsPerMetre;          // 0: no pHYs chunk
    bool whiteTransparent;            // a tRNS chunk naming white
    const png_color* palette;
    int paletteSize;
    const png_byte* paletteAlpha;     // tRNS of a palette image: entries up to the last white one
    int paletteAlphaSize;
    std::vector<uint8_t>* out;
};

bool EncodeInFrame(const EncodeJob& job) {
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!CreatePngWriter(png, info)) {
        return false;
    }
    MemoryWriter writer{job.out};
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const PngWorkImage& image = *job.image;
    png_set_write_fn(png, &writer, PngWriteCallback, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                 image.bitDepth, image.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (image.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, job.palette, job.paletteSize);
    }
    if (job.pixelsPerMetre != 0) {
        png_set_pHYs(png, info, job.pixelsPerMetre, job.pixelsPerMetre, PNG_RESOLUTION_METER);
    }
    if (job.whiteTransparent) {
        if (image.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, job.paletteAlpha, job.paletteAlphaSize, nullptr);
        } else {
            png_color_16 white{};
            // White is the highest sample value at the picture's bit depth: 255 at 8 bits, 65,535
            // at 16, 1 at a single bit. Grey and RGB pictures use different fields of the
            // structure, so all of them are set.
            const auto top = static_cast<png_uint_16>((1u << image.bitDepth) - 1);
            white.red = white.green = white.blue = white.gray = top;
            png_set_tRNS(png, info, nullptr, 1, &white);
        }
    }
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(job.rows));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool RowPointers(const PngWorkImage& image, std::vector<png_bytep>& rows) noexcept {
    try {
        rows.resize(static_cast<size_t>(image.height));
        for (int32_t y = 0; y < image.height; ++y) {
            rows[static_cast<size_t>(y)] = const_cast<uint8_t*>(image.Row(y));
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Encode(const PngWorkImage& image, uint32_t pixelsPerMetre, bool whiteTransparent,
            const std::vector<png_color>& palette, const std::vector<png_byte>& paletteAlpha,
            std::vector<uint8_t>& out) {
    out.clear();
    // Refuses a block smaller than its stated geometry, since the row pointers would otherwise
    // lead past its end.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < image.rowBytes * size_t(image.height)) {
        return false;
    }
    std::vector<png_bytep> rows;
    if (!RowPointers(image, rows)) {
        return false;
    }
    const EncodeJob job{&image,         rows.data(),
                        pixelsPerMetre, whiteTransparent,
                        palette.data(), static_cast<int>(palette.size()),
                        paletteAlpha.data(), static_cast<int>(paletteAlpha.size()),
                        &out};
    if (!EncodeInFrame(job)) {
        // The callback may already have appended part of the picture before the error, so the
        // output is emptied.
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

uint32_t PngPixelsPerMetre(int32_t dpi) {
    if (dpi < 36 || dpi > 1200) {
        return 0;
    }
    // An inch is 0.0254 m. Adding 0.5 before the floor rounds to nearest: 96 dpi is 3779.53 per
    // metre and gives 3780.
    const float perMetre = static_cast<float>(dpi) / 0.0254f;
    return static_cast<uint32_t>(std::floor(perMetre + 0.5f));
}

bool ReadPngFromMemory(std::span<const uint8_t> png, PngWorkImage& image) {
    return Decode(png, true, image, nullptr);
}

void MakePngTransparent(PngWorkImage& image, int percent) {
    // The loop steps four bytes per pixel, so the row size must cover four times the width; any
    // other layout would be misread.
    if (image.colorType != PNG_COLOR_TYPE_RGB_ALPHA || image.bitDepth != 8 || image.height < 1 ||
        image.rowBytes < 4 * static_cast<size_t>(image.width)) {
        return;
    }
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* p = image.Row(y);
        for (int32_t x = 0; x < image.width; ++x, p += 4) {
            const double r = p[0];
            const double g = p[1];
            const double b = p[2];
            // The weights add up to 1, so a pure grey has its own value as luma. At 200 percent a
            // grey of 200 gives a of about 110, and white gives 0.
            const double luma = 0.3 * r + 0.59 * g + 0.11 * b;
            double a = (255 - luma) * percent / 100;
            // Percentages above 100 can pass the range of a byte: black at 200 percent gives 510.
            // The cap keeps the conversion below defined.
            if (a > 255) {
                a = 255;
            }
            uint8_t alpha = 255;
            if (p[0] == p[1] && p[1] == p[2]) {
                if (p[0] >= 129) {
                    alpha = static_cast<uint8_t>(a);
                }
            } else if (0.85 * g <= r && r <= 1.15 * g && 0.85 * b <= g && g <= 1.15 * b && 0.85 * r <= b &&
                       b <= 1.15 * r && a < 127) {
                // Light, weakly tinted edge pixels end up here. At 200 percent (230, 225, 220) has
                // a luma of 225.95 and gets alpha 58; a stays below 127 only for a luma above
                // 191.5.
                alpha = static_cast<uint8_t>(a);
            }
            // Replaces whatever alpha the pixel had before, including the opaque byte added while
            // decoding.
            p[3] = alpha;
        }
    }
}

bool WritePngToMemory(const PngWorkImage& image, std::vector<uint8_t>& png) {
    // The setting is read again on each call. A value out of range becomes 0, which leaves the
    // pHYs chunk out instead of failing.
    const uint32_t perMetre = PngPixelsPerMetre(AppProfile().GetInt("QXSetting", "PNGRes", 72));
    return Encode(image, perMetre, false, {}, {}, png);
}

bool MakePngBufferTransparent(std::span<const uint8_t> png, int percent, std::vector<uint8_t>& out) {
    out.clear();
    PngWorkImage image;
    if (!ReadPngFromMemory(png, image)) {
        return false;
    }
    MakePngTransparent(image, percent);
    return WritePngToMemory(image, out) && !out.empty();
}

bool MakePngFileTransparent(const std::string& path) {
    std::vector<uint8_t> in;
    if (!ReadFileToBuffer(path, in)) {
        return false;
    }
    std::vector<uint8_t> out;
    // Must stay equal to the percentage in MakeCanvasPngTransparent, or the file and canvas routes
    // would give different pictures.
    if (!MakePngBufferTransparent(in, 200, out)) {
        return false;
    }
    return WriteBufferToFile(out, path);
}

bool MakeCanvasPngTransparent(const CairoCanvas& canvas, std::vector<uint8_t>& out) {
    out.clear();
    const uint8_t* pixels = canvas.Data();
    const int32_t w = canvas.Width();
    const int32_t h = canvas.Height();
    // The same side limit as the decoder's, checked before the pixel block is sized.
    if (pixels == nullptr || w <= 0 || h <= 0 || w > kMaxPngSide || h > kMaxPngSide) {
        return false;
    }
    // The plain picture keeps each pixel's red, green and blue and reads back with an opaque alpha.
    PngWorkImage image;
    image.width = w;
    image.height = h;
    image.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    image.bitDepth = 8;
    image.rowBytes = 4 * static_cast<size_t>(w);
    try {
        image.pixels.resize(image.rowBytes * static_cast<size_t>(h));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Canvas rows may be longer than four bytes per pixel, so the source advances by the stride
    // while the target rows are packed.
    const size_t stride = static_cast<size_t>(canvas.Stride());
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* in = pixels + stride * static_cast<size_t>(y);
        uint8_t* p = image.Row(y);
        for (int32_t x = 0; x < w; ++x, in += 4, p += 4) {
            uint32_t argb;
            // Loading the pixel as one native 32-bit word makes the shifts independent of byte
            // order: 0xFF102030 is stored as 10 20 30 FF on any machine.
            std::memcpy(&argb, in, 4);
            p[0] = static_cast<uint8_t>(argb >> 16);
            p[1] = static_cast<uint8_t>(argb >> 8);
            p[2] = static_cast<uint8_t>(argb);
            p[3] = 0xFF;
        }
    }
    MakePngTransparent(image, 200);
    return WritePngToMemory(image, out) && !out.empty();
}

bool MakePngBufferWhiteTransparent(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
    out.clear();
    PngWorkImage image;
    std::vector<png_color> palette;
    // Decoded without added alpha, because an RGB picture turned into RGBA would be refused by the
    // check below.
    if (!Decode(in, false, image, &palette)) {
        return false;
    }
    // A picture with an alpha channel of its own takes no tRNS chunk.
    if ((image.colorType & PNG_COLOR_MASK_ALPHA) != 0) {
        return false;
    }
    std::vector<png_byte> paletteAlpha;
    for (size_t i = 0; i < palette.size(); ++i) {
        if (palette[i].red == 255 && palette[i].green == 255 && palette[i].blue == 255) {
            // Resizing fills only the new entries, so earlier zeros stay. With white at entries 1
            // and 3 the list grows to 255, 0 and then to 255, 0, 255, 0. Palette entries past the
            // end of a tRNS chunk count as opaque.
            paletteAlpha.resize(i + 1, 255);
            paletteAlpha[i] = 0;
        }
    }
    // Without a white entry there is nothing to mark, so this is a failure and the caller keeps
    // its original.
    if (image.colorType == PNG_COLOR_TYPE_PALETTE && paletteAlpha.empty()) {
        return false;
    }
    // The 0 means no resolution is stamped. Only pixels and palette are carried over, so text
    // chunks of the source do not survive; an equation has to be inserted after this step.
    return Encode(image, 0, true, palette, paletteAlpha, out);
}

bool RewritePngWithWhiteTransparent(const std::string& path) {
    std::vector<uint8_t> in;
    if (!ReadFileToBuffer(path, in)) {
        return false;
    }
    std::vector<uint8_t> out;
    if (!MakePngBufferWhiteTransparent(in, out)) {
        return false;
    }
    return WriteBufferToFile(out, path);
}
