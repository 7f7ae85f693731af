// A picture held as a device-independent bitmap in memory: one block holding a 40-byte bitmap information header,
// the palette (4 bytes per entry: blue, green, red, reserved) and the pixel rows, stored bottom-up (row 0 is the
// bottom of the picture) and padded to 4 bytes. It is made from the equation's rendered image and saved as JPEG
// (libjpeg) or PNG (libpng); the block is also the body of a BMP file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class CairoCanvas;

struct RgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// 0x00BBGGRR: red in the low byte.
using ColorRef = uint32_t;
constexpr ColorRef RgbQuadToColorRef(RgbQuad q) {
    return uint32_t{q.red} | (uint32_t{q.green} << 8) | (uint32_t{q.blue} << 16);
}

// The bitmap information header as it stands (little-endian) at the start of the block.
struct BitmapInfoHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;  // positive: rows stored bottom-up
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};
inline constexpr size_t kBitmapInfoHeaderSize = 40;

class RasterImage {
public:
    // Format types of Save and SaveToFile.
    static constexpr int kJpeg = 2;
    static constexpr int kPng = 3;
    // Colour kinds.
    static constexpr int kPaletteColors = 1;
    static constexpr int kRgbColors = 2;

    RasterImage() = default;
    ~RasterImage() { Destroy(); }
    RasterImage(const RasterImage&) = delete;
    RasterImage& operator=(const RasterImage&) = delete;

    // Builds the image from the canvas's ARGB32 image. depth -1 takes the canvas's own depth (32 bits, stored
    // as 24); other depths become 1, 4, 8 or 24 bits as Create rounds them, the palette depths with a fixed
    // palette (1 bit black and white, 4 bits the 16 standard colours, 8 bits a colour cube with a grey ramp) and
    // every pixel its nearest entry. False, with the last error set, when the canvas holds no image or the image
    // cannot be had; the image is then empty.
    bool CreateFromBitmap(const CairoCanvas& canvas, int depth);

    // A new image of zeroed rows and a zeroed palette (the old one is released first). Bits per pixel become 1
    // for 1 or less, 4 for 2 to 4, 8 for 5 to 8 and 24 above. Null, leaving the image empty, when a side is not
    // positive or the block would be too large (its image size must fit 32 bits) or memory is short.
    uint8_t* Create(int32_t width, int32_t height, int32_t bitsPerPixel);
    void Destroy();

    bool IsValid() const { return dib_ != nullptr; }
    // Sets the resolution the header tells (pixels per meter, both ways); nothing for an empty image.
    void SetResolution(int32_t pixelsPerMeter);
    int32_t Width() const { return header_.width; }
    int32_t Height() const { return header_.height; }
    int32_t BitsPerPixel() const { return header_.bitCount; }
    // Bytes per stored row: ((bits per pixel x width + 31) / 32) x 4.
    size_t EffectiveWidth() const { return effectiveWidth_; }
    const BitmapInfoHeader& Header() const { return header_; }
    uint32_t PaletteSize() const { return header_.clrUsed; }
    int ColorKind() const { return colorKind_; }

    // The whole block (header, palette, rows) and its size; null and 0 when empty.
    const uint8_t* Dib() const { return dib_.get(); }
    size_t DibSize() const { return dibSize_; }
    // Stored row y (0 = bottom), or null outside the image.
    uint8_t* Row(int32_t y);
    const uint8_t* Row(int32_t y) const;
    RgbQuad* Palette();
    const RgbQuad* Palette() const;

    // y counts stored rows, 0 being the bottom of the picture. Outside the image: the background index's colour
    // when one is set, else black.
    RgbQuad GetPixelColor(int32_t x, int32_t y) const;
    // 8 bits: the byte; 4 bits: the high nibble for even x; 1 bit: bit 7 - x mod 8 of byte x / 8; other depths 0.
    // Outside the image: the background index when set, else 0.
    uint32_t GetPixelIndex(int32_t x, int32_t y) const;
    // Black for an index outside the palette.
    RgbQuad GetPaletteColor(uint32_t index) const;
    void GetPaletteRGB(uint32_t index, uint8_t& red, uint8_t& green, uint8_t& blue) const;

    void SetBackgroundIndex(int32_t index) { backgroundIndex_ = index; }
    int32_t BackgroundIndex() const { return backgroundIndex_; }
    // 0 to 100 (clamped), default 75.
    void SetJpegQuality(int quality) { jpegQuality_ = quality < 0 ? 0 : (quality > 100 ? 100 : quality); }
    int JpegQuality() const { return jpegQuality_; }
    int FormatType() const { return formatType_; }
    const std::string& LastError() const { return lastError_; }

    // Writes the image to the path (created or truncated) in the format type. False when the file cannot be
    // opened or written or the encoder fails; a type other than kJpeg and kPng writes nothing.
    bool SaveToFile(const std::string& path, int type);
    // Encodes the image onto an open stream. Records the type; false for an empty image, an unknown type or an
    // encoder failure.
    bool Save(FILE* stream, int type);

private:
    bool EncodeJpeg(FILE* stream);
    bool EncodePng(FILE* stream);
    void SetLastError(const char* text);

    struct FreeDeleter {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t[], FreeDeleter> dib_;
    size_t dibSize_ = 0;
    BitmapInfoHeader header_;
    size_t effectiveWidth_ = 0;
    size_t pixelOffset_ = 0;
    int formatType_ = -1;
    int colorKind_ = 0;
    std::string lastError_;
    int32_t backgroundIndex_ = -1;
    int jpegQuality_ = 75;
};

// A cursor over the stored rows of an image from the top of the picture down.
class RasterRowIterator {
public:
    explicit RasterRowIterator(const RasterImage& image) : image_(image) {}
    // Stands on the last stored row (the top of the picture); false for an empty image.
    bool SetToTop();
    // One stored row down; false once it has passed row 0.
    bool Next();
    int32_t RowNumber() const { return row_; }
    const uint8_t* RowData() const { return data_; }

private:
    const RasterImage& image_;
    int32_t row_ = -1;
    const uint8_t* data_ = nullptr;
};
