/*
 * Turns a rendered canvas into an in-memory bitmap block and writes that block out as JPEG or PNG.
 * Create allocates the block and sets the sizes from which Row, Palette and the pixel readers work
 * out their addresses; CreateFromBitmap then fills it, turning the canvas's top-down rows into
 * bottom-up ones. Save picks an encoder, which prepares the buffers and passes them to a compress
 * function that walks the image with RasterRowIterator, top row first. header_ and the header
 * bytes in the block hold the same values, so a change to one must be written to the other.
 */
#include "exchange/raster_image.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/byte_cursor.h"
#include "exchange/png_support.h"
#include "exchange/raster_palette.h"
#include "platform/canvas/cairo_canvas.h"

namespace {

// Stores the fields one by one at fixed offsets, so the layout depends neither on struct padding
// nor on the machine's byte order. p needs 40 writable bytes: the last field starts at 36.
void WriteHeader(uint8_t* p, const BitmapInfoHeader& h) {
    PutLittleU32(p + 0, h.size);
    PutLittleU32(p + 4, static_cast<uint32_t>(h.width));
    PutLittleU32(p + 8, static_cast<uint32_t>(h.height));
    PutLittleU16(p + 12, h.planes);
    PutLittleU16(p + 14, h.bitCount);
    PutLittleU32(p + 16, h.compression);
    PutLittleU32(p + 20, h.sizeImage);
    PutLittleU32(p + 24, static_cast<uint32_t>(h.xPelsPerMeter));
    PutLittleU32(p + 28, static_cast<uint32_t>(h.yPelsPerMeter));
    PutLittleU32(p + 32, h.clrUsed);
    PutLittleU32(p + 36, h.clrImportant);
}

// The red, green, blue bytes of one stored row, left to right: palette images through their indices, 24-bit
// images with every blue, green, red triple turned round.
void FillRgbRow(const RasterImage& image, int32_t y, uint8_t* out) {
    // y must be a stored row of the image, as the 24-bit branch reads through Row's pointer
    // without testing it for null.
    const int32_t w = image.Width();
    if (image.BitsPerPixel() == 24) {
        const uint8_t* in = image.Row(y);
        for (int32_t x = 0; x < w; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        return;
    }
    for (int32_t x = 0; x < w; ++x, out += 3) {
        const RgbQuad c = image.GetPaletteColor(image.GetPixelIndex(x, y));
        out[0] = c.red;
        out[1] = c.green;
        out[2] = c.blue;
    }
}

// ---- libjpeg ----
// Errors leave the library through a long jump back into CompressJpeg, whose frame holds no object with a
// destructor; the library's messages are not printed.

struct JpegErrorManager {
    // Must stay the first field: JpegErrorExit casts the library's err pointer, which points here,
    // back to the whole JpegErrorManager.
    jpeg_error_mgr pub;
    jmp_buf jump;
};

// libjpeg requires that this handler does not return. The value 1 makes setjmp in CompressJpeg
// take its cleanup branch.
extern "C" void JpegErrorExit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}
extern "C" void JpegOutputMessage(j_common_ptr) {}

struct JpegJob {
    const RasterImage* image;
    FILE* stream;
    int quality;
    uint8_t* row;  // 3 x width bytes
};

// Feeds the library one row at a time through job.row, which is reused for each row. The caller
// owns that buffer and the stream, and the stream stays open.
bool CompressJpeg(const JpegJob& job) {
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    // Zeroed so that jpeg_destroy_compress finds no stale pointers if creation itself fails.
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.output_message = JpegOutputMessage;
    // Has to run before jpeg_create_compress, the first call that can raise an error, because a
    // jump needs a filled jump buffer.
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, job.stream);
    cinfo.image_width = static_cast<JDIMENSION>(job.image->Width());
    cinfo.image_height = static_cast<JDIMENSION>(job.image->Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after them
    // because they would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job.quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    RasterRowIterator rows(*job.image);
    // The walk delivers exactly Height() rows, the number announced in image_height;
    // jpeg_finish_compress raises an error when rows are lacking.
    for (bool more = rows.SetToTop(); more; more = rows.Next()) {
        FillRgbRow(*job.image, rows.RowNumber(), job.row);
        JSAMPROW row = job.row;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// ---- libpng ----

struct PngJob {
    const RasterImage* image;
    FILE* stream;
    const png_color* palette;  // null for 24-bit images
    int paletteSize;
    uint8_t* row;  // rowBytes
    size_t rowBytes;
};

bool CompressPng(const PngJob& job) {
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!CreatePngWriter(png, info)) {
        return false;
    }
    // libpng errors land here. png and info are not assigned between this point and a jump, so
    // both can still be freed, and the buffers belong to EncodePng, so the jump skips no
    // destructor.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, job.stream);
    const RasterImage& image = *job.image;
    // A null palette selects RGB with 8 bits per channel; otherwise the image's own depth of 1, 4
    // or 8 bits is kept as the index depth.
    const bool rgb = job.palette == nullptr;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()),
                 rgb ? 8 : image.BitsPerPixel(), rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!rgb) {
        png_set_PLTE(png, info, job.palette, job.paletteSize);
    }
    // Writes the chunks that precede the pixels, so the header and palette must be set by now.
    png_write_info(png, info);
    RasterRowIterator rows(image);
    for (bool more = rows.SetToTop(); more; more = rows.Next()) {
        const uint8_t* in = rows.RowData();
        if (rgb) {
            uint8_t* out = job.row;
            for (int32_t x = 0; x < image.Width(); ++x, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        } else {
            // PNG packs indices as the stored rows do, leftmost pixel in the highest bits, so the
            // bytes are copied as they are, without the row padding.
            std::memcpy(job.row, in, job.rowBytes);
        }
        png_write_row(png, job.row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void RasterImage::FreeDeleter::operator()(uint8_t* p) const { std::free(p); }

// Works out all sizes before allocating, and sets the members only once the block exists, so each
// early return leaves the image as Destroy made it.
uint8_t* RasterImage::Create(int32_t width, int32_t height, int32_t bitsPerPixel) {
    Destroy();
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    const int32_t bits = bitsPerPixel <= 1 ? 1 : bitsPerPixel <= 4 ? 4 : bitsPerPixel <= 8 ? 8 : 24;
    const uint32_t paletteSize = bits == 24 ? 0 : (1u << bits);
    // Rounds the row up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32
    // = 8 units, so 32 bytes, of which 2 are padding.
    const size_t effectiveWidth = (static_cast<size_t>(bits) * static_cast<size_t>(width) + 31) / 32 * 4;
    const size_t rows = static_cast<size_t>(height);
    // Dividing the limit, rather than multiplying the sizes, tests the product without overflow;
    // rows is at least 1 here.
    if (effectiveWidth > std::numeric_limits<uint32_t>::max() / rows) {
        return nullptr;
    }
    const size_t imageSize = effectiveWidth * rows;
    const size_t pixelOffset = kBitmapInfoHeaderSize + size_t{paletteSize} * 4;
    // The zero fill is needed: CreateFromBitmap sets 1-bit and 4-bit pixels by OR-ing into these
    // bytes.
    uint8_t* block = static_cast<uint8_t*>(std::calloc(pixelOffset + imageSize, 1));
    if (block == nullptr) {
        return nullptr;
    }
    dib_.reset(block);
    dibSize_ = pixelOffset + imageSize;
    header_ = BitmapInfoHeader{};
    header_.width = width;
    header_.height = height;
    header_.bitCount = static_cast<uint16_t>(bits);
    header_.sizeImage = static_cast<uint32_t>(imageSize);
    header_.clrUsed = paletteSize;
    effectiveWidth_ = effectiveWidth;
    pixelOffset_ = pixelOffset;
    colorKind_ = bits <= 8 ? kPaletteColors : kRgbColors;
    WriteHeader(block, header_);
    return block;
}

void RasterImage::SetResolution(int32_t pixelsPerMeter) {
    if (dib_ == nullptr) {
        return;
    }
    header_.xPelsPerMeter = pixelsPerMeter;
    header_.yPelsPerMeter = pixelsPerMeter;
    // Writes the whole header again so that the block returned by Dib() agrees with header_.
    WriteHeader(dib_.get(), header_);
}

// Returns the image to its empty state. The background index, JPEG quality, format type and last
// error are left alone, so they carry over to the next image.
void RasterImage::Destroy() {
    dib_.reset();
    dibSize_ = 0;
    effectiveWidth_ = 0;
    pixelOffset_ = 0;
    header_ = BitmapInfoHeader{};
    colorKind_ = 0;
}

// Keeps at most the first 255 bytes of the text.
void RasterImage::SetLastError(const char* text) { lastError_.assign(text, std::min<size_t>(std::strlen(text), 255)); }

bool RasterImage::CreateFromBitmap(const CairoCanvas& canvas, int depth) {
    Destroy();
    const uint8_t* pixels = canvas.Data();
    if (pixels == nullptr || canvas.Width() <= 0 || canvas.Height() <= 0) {
        SetLastError("GetDIBits failed");
        return false;
    }
    const int32_t w = canvas.Width();
    const int32_t h = canvas.Height();
    // The 32 passed for depth -1 is rounded to 24 bits by Create.
    if (Create(w, h, depth == -1 ? 32 : depth) == nullptr) {
        SetLastError("the image is too large");
        return false;
    }
    const int bits = BitsPerPixel();
    if (bits <= 8) {
        // Must agree with NearestFixedIndex below, whose indices refer to this palette.
        FillFixedPalette(bits, Palette());
    }
    const size_t stride = static_cast<size_t>(canvas.Stride());
    for (int32_t top = 0; top < h; ++top) {
        const uint8_t* in = pixels + stride * static_cast<size_t>(top);
        // The canvas's first row is the picture's top, which is stored last: with h = 3, canvas
        // row 0 goes to stored row 2.
        uint8_t* out = Row(h - 1 - top);
        for (int32_t x = 0; x < w; ++x, in += 4) {
            uint32_t argb;
            // Copied as a whole 32-bit word in the machine's byte order, which is how Cairo
            // defines ARGB32; the shifts then hold on either byte order. The alpha byte is not
            // used.
            std::memcpy(&argb, in, 4);
            const uint8_t r = static_cast<uint8_t>(argb >> 16);
            const uint8_t g = static_cast<uint8_t>(argb >> 8);
            const uint8_t b = static_cast<uint8_t>(argb);
            if (bits == 24) {
                out[3 * x] = b;
                out[3 * x + 1] = g;
                out[3 * x + 2] = r;
                continue;
            }
            const uint32_t index = NearestFixedIndex(bits, r, g, b);
            if (bits == 8) {
                out[x] = static_cast<uint8_t>(index);
            } else if (bits == 4) {
                // Two pixels share a byte, the even x in the high half: x = 5 goes to the low half
                // of byte 2.
                out[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
            } else {
                // The leftmost pixel takes the highest bit: x = 9 goes to bit 6 of byte 1.
                out[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8));
            }
        }
    }
    return true;
}

// The pointer reaches into the block, so it stops being valid after Create or Destroy.
uint8_t* RasterImage::Row(int32_t y) {
    return dib_ != nullptr && y >= 0 && y < header_.height
               ? dib_.get() + pixelOffset_ + effectiveWidth_ * static_cast<size_t>(y)
               : nullptr;
}
const uint8_t* RasterImage::Row(int32_t y) const { return const_cast<RasterImage*>(this)->Row(y); }

// Null for 24-bit images as well as for an empty one, since clrUsed is 0 there.
RgbQuad* RasterImage::Palette() {
    return dib_ != nullptr && header_.clrUsed > 0 ? reinterpret_cast<RgbQuad*>(dib_.get() + kBitmapInfoHeaderSize)
                                                  : nullptr;
}
const RgbQuad* RasterImage::Palette() const { return const_cast<RasterImage*>(this)->Palette(); }

uint32_t RasterImage::GetPixelIndex(int32_t x, int32_t y) const {
    const uint8_t* row = Row(y);
    if (row == nullptr || x < 0 || x >= header_.width) {
        return backgroundIndex_ >= 0 ? static_cast<uint32_t>(backgroundIndex_) : 0;
    }
    switch (header_.bitCount) {
        case 8: return row[x];
        case 4: return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
        case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
        default: return 0;
    }
}

RgbQuad RasterImage::GetPaletteColor(uint32_t index) const {
    const RgbQuad* palette = Palette();
    return palette != nullptr && index < header_.clrUsed ? palette[index] : RgbQuad{};
}

void RasterImage::GetPaletteRGB(uint32_t index, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    const RgbQuad c = GetPaletteColor(index);
    red = c.red;
    green = c.green;
    blue = c.blue;
}

// For a 24-bit image, the background index finds no palette and so gives black.
RgbQuad RasterImage::GetPixelColor(int32_t x, int32_t y) const {
    const uint8_t* row = Row(y);
    if (row == nullptr || x < 0 || x >= header_.width) {
        return backgroundIndex_ >= 0 ? GetPaletteColor(static_cast<uint32_t>(backgroundIndex_)) : RgbQuad{};
    }
    if (header_.bitCount == 24) {
        const uint8_t* p = row + 3 * static_cast<size_t>(x);
        // The stored order blue, green, red is also RgbQuad's field order, so nothing is swapped.
        return {p[0], p[1], p[2], 0};
    }
    return GetPaletteColor(GetPixelIndex(x, y));
}

bool RasterImage::SaveToFile(const std::string& path, int type) {
    FILE* stream = std::fopen(path.c_str(), "wb");
    if (stream == nullptr) {
        SetLastError("the file cannot be created");
        return false;
    }
    const bool ok = Save(stream, type);
    // The stream is closed whether or not Save succeeded, and a failed close counts as a failed
    // save because it may write the last buffered bytes.
    const bool closed = std::fclose(stream) == 0;
    return ok && closed;
}

bool RasterImage::Save(FILE* stream, int type) {
    // Recorded before the checks, so FormatType() tells the last type asked for even when the save
    // fails.
    formatType_ = type;
    lastError_.clear();
    if (stream == nullptr || !IsValid()) {
        SetLastError("no image");
        return false;
    }
    bool ok = false;
    if (type == kJpeg) {
        ok = EncodeJpeg(stream);
    } else if (type == kPng) {
        ok = EncodePng(stream);
    } else {
        SetLastError("unknown format type");
        return false;
    }
    // A write error the encoder's library did not see (buffered output) still fails the save.
    if (ok && (std::fflush(stream) != 0 || std::ferror(stream) != 0)) {
        ok = false;
    }
    // Supplies a general text where no specific one was set, as when an encoder runs short of
    // memory for its row or the final flush fails.
    if (!ok && lastError_.empty()) {
        SetLastError("the encoder failed");
    }
    return ok;
}

bool RasterImage::EncodeJpeg(FILE* stream) {
    std::vector<uint8_t> row;
    try {
        row.resize(3 * static_cast<size_t>(Width()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The row vector lives in this frame, outside CompressJpeg, so it is freed normally after a
    // library error has jumped back there.
    const JpegJob job{this, stream, jpegQuality_, row.data()};
    if (!CompressJpeg(job)) {
        SetLastError("the JPEG encoder failed");
        return false;
    }
    return true;
}

bool RasterImage::EncodePng(FILE* stream) {
    const int bits = BitsPerPixel();
    std::vector<png_color> palette;
    std::vector<uint8_t> row;
    // Bytes that hold pixels, without the padding: 5 pixels of 4 bits need (20 + 7) / 8 = 3 bytes,
    // while the stored row takes 4.
    const size_t rowBytes = (static_cast<size_t>(bits) * static_cast<size_t>(Width()) + 7) / 8;
    try {
        if (bits <= 8) {
            palette.resize(PaletteSize());
            for (uint32_t i = 0; i < PaletteSize(); ++i) {
                const RgbQuad c = GetPaletteColor(i);
                // png_color lists red first, unlike RgbQuad, so the channels are named one by one.
                palette[i] = {c.red, c.green, c.blue};
            }
        }
        row.resize(rowBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const PngJob job{this, stream, bits <= 8 ? palette.data() : nullptr, static_cast<int>(palette.size()), row.data(),
                     rowBytes};
    if (!CompressPng(job)) {
        SetLastError("the PNG encoder failed");
        return false;
    }
    return true;
}

// An empty image has height 0, which gives row -1, and Row answers that with null.
bool RasterRowIterator::SetToTop() {
    row_ = image_.Height() - 1;
    data_ = image_.Row(row_);
    return data_ != nullptr;
}

bool RasterRowIterator::Next() {
    // Keeps row_ at -1 once the walk is over, so further calls go on returning false.
    if (row_ < 0) {
        return false;
    }
    --row_;
    data_ = image_.Row(row_);
    return data_ != nullptr;
}
