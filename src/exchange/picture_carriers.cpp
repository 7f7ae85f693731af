/*
 * Stores an equation's data inside a BMP, JPEG, GIF or PNG picture and reads it back. Writing
 * makes or loads the plain picture, checks its ending, and puts a tagged carrier in front of the
 * closing bytes that must stay last. Reading does not parse the picture: it searches the file for
 * the kind's tag and works out the data's place from there. AppendCarrier and ReadCarrier describe
 * the same layouts and must change together. PNG pictures are made in memory, the other kinds
 * through a temporary file.
 */
#include "exchange/picture_carriers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <vector>

#include "exchange/file_buffer.h"
#include "exchange/picture_encoders.h"
#include "exchange/png_transparency.h"
#include "exchange/raster_image.h"
#include "platform/folders.h"
#include "platform/profile.h"

namespace {

constexpr std::string_view kBmpTag = "QuintaleQXF ";
constexpr std::string_view kJpegTag = "Quintalex";
constexpr std::string_view kGifTag = "QuintaleQXF";
constexpr std::string_view kPngTag = "Quintalex";
constexpr uint8_t kPngEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
// A PNG chunk's length must stay below 2^31.
constexpr size_t kMaxPngChunkData = 0x7FFFFFFF;

enum class Kind { Bmp, Jpeg, Gif, Png };

// Bytes at the end of the plain picture that stay after the carrier.
size_t KeptAtEnd(Kind kind) {
    switch (kind) {
        case Kind::Bmp: return 0;
        // FF D9, the JPEG end marker, and 00 3B, the GIF block terminator and trailer, are two
        // bytes each.
        case Kind::Jpeg:
        case Kind::Gif: return 2;
        case Kind::Png: return sizeof kPngEnd;
    }
    return 0;
}

bool EndsAsItsKind(Kind kind, std::span<const uint8_t> source) {
    const size_t kept = KeptAtEnd(kind);
    // The emptiness test matters for BMP, which keeps no bytes and would otherwise accept an empty
    // source.
    if (source.size() < kept || source.empty()) {
        return false;
    }
    const uint8_t* end = source.data() + source.size() - kept;
    switch (kind) {
        case Kind::Bmp: return true;
        case Kind::Jpeg: return end[0] == 0xFF && end[1] == 0xD9;
        case Kind::Gif: return end[0] == 0x00 && end[1] == 0x3B;
        case Kind::Png: return std::memcmp(end, kPngEnd, sizeof kPngEnd) == 0;
    }
    return false;
}

bool PayloadFits(Kind kind, std::string_view payload) {
    switch (kind) {
        // The JPEG segment length has 16 bits and must hold payload + 12, so one segment has room
        // for at most 65523 bytes.
        case Kind::Jpeg: return payload.size() <= kMaxJpegPayload;
        case Kind::Png: return payload.size() <= kMaxPngChunkData - kPngTag.size() - 1;
        default: return true;
    }
}

void Append(std::vector<uint8_t>& out, std::string_view bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
// Writes the low 16 bits of v, high byte first. AppendU32BE relies on the casts dropping the rest:
// 0x12345678 goes out as 12 34, then 56 78.
void AppendU16BE(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void AppendU32BE(std::vector<uint8_t>& out, uint32_t v) {
    AppendU16BE(out, v >> 16);
    AppendU16BE(out, v);
}

// The carrier bytes of the kind around the payload.
void AppendCarrier(Kind kind, std::string_view payload, std::vector<uint8_t>& out) {
    const size_t n = payload.size();
    switch (kind) {
        case Kind::Bmp:
            Append(out, kBmpTag);
            Append(out, payload);
            break;
        case Kind::Jpeg:
            out.push_back(0xFF);
            out.push_back(0xFE);
            // The segment length counts its own 2 bytes, the 9 of the tag, the payload and the
            // closing zero: a payload of 100 bytes gives 112.
            AppendU16BE(out, static_cast<uint32_t>(n + 12));
            Append(out, kJpegTag);
            Append(out, payload);
            out.push_back(0x00);
            break;
        case Kind::Gif:
            // The leading zero ends the image data, as the picture's own terminator now comes
            // after the carrier; 21 FF opens an application extension and 0B announces the 11
            // bytes of the tag.
            out.insert(out.end(), {0x00, 0x21, 0xFF, 0x0B});
            Append(out, kGifTag);
            out.push_back(0xFF);
            Append(out, payload);
            break;
        case Kind::Png: {
            // The chunk length covers the data only: 9 tag bytes, a zero and the payload, 110 for
            // a payload of 100.
            AppendU32BE(out, static_cast<uint32_t>(n + kPngTag.size() + 1));
            // The checksum covers the type and the data but not the length. An index is kept
            // because the appends may move the vector's storage.
            const size_t typeAt = out.size();
            Append(out, "tEXt");
            Append(out, kPngTag);
            out.push_back(0x00);
            Append(out, payload);
            uLong crc = crc32(0L, Z_NULL, 0);
            const uint8_t* chunk = out.data() + typeAt;
            size_t left = out.size() - typeAt;
            while (left > 0) {
                // zlib takes lengths as uInt, so the chunk is fed in pieces of at most 2^30 bytes,
                // each continuing the checksum.
                const uInt piece = left > 0x40000000 ? 0x40000000 : static_cast<uInt>(left);
                crc = crc32(crc, chunk, piece);
                chunk += piece;
                left -= piece;
            }
            AppendU32BE(out, static_cast<uint32_t>(crc));
            break;
        }
    }
}

// The plain picture's bytes with the carrier inserted before the part kept at its end. False, `out` empty, when
// the picture does not end as its kind must, the payload is too long or memory is short.
bool InsertCarrierBytes(Kind kind, std::span<const uint8_t> in, std::string_view payload, std::vector<uint8_t>& out) {
    out.clear();
    if (!PayloadFits(kind, payload) || !EndsAsItsKind(kind, in)) {
        return false;
    }
    const size_t kept = KeptAtEnd(kind);
    try {
        // 32 bytes cover the largest framing, PNG's 22: length 4, type 4, tag 9, zero 1 and
        // checksum 4.
        out.reserve(in.size() + payload.size() + 32);
        out.insert(out.end(), in.begin(), in.end() - static_cast<ptrdiff_t>(kept));
        AppendCarrier(kind, payload, out);
        out.insert(out.end(), in.end() - static_cast<ptrdiff_t>(kept), in.end());
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    return true;
}

bool InsertCarrier(Kind kind, const std::string& source, const std::string& destination, std::string_view payload) {
    if (!PayloadFits(kind, payload)) {
        return false;
    }
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    // The source is read completely and the result built in memory before the destination is
    // written, so a failure up to here leaves the destination as it was.
    if (!ReadFileToBuffer(source, in) || !InsertCarrierBytes(kind, in, payload, out)) {
        return false;
    }
    return WriteBufferToFile(out, destination);
}

// The canvas's image as a plain RGB PNG, as the PNG file of its 24-bit raster image is written.
bool EncodePlainPng(const CairoCanvas& bitmap, std::vector<uint8_t>& out) {
    out.clear();
    RasterImage image;
    if (!image.CreateFromBitmap(bitmap, -1)) {
        return false;
    }
    char* data = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&data, &size);
    if (stream == nullptr) {
        return false;
    }
    const bool encoded = image.Save(stream, RasterImage::kPng);
    // The buffer pointer and size are final only once the stream is closed, so the copy below
    // waits for fclose. The buffer must then be freed here, also when encoding failed.
    const bool closed = std::fclose(stream) == 0;
    bool ok = encoded && closed && data != nullptr;
    if (ok) {
        try {
            out.assign(data, data + size);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    std::free(data);
    return ok;
}

// A unique empty file "tmp..." in the user's temporary folder, deleted with the object.
class TemporaryPicture {
public:
    TemporaryPicture() {
        std::string folder;
        if (!GetTemporaryFolder(folder)) {
            return;
        }
        // The folder is joined without a separator and must bring its own trailing slash. mkostemp
        // replaces the six X in place, so name then holds the real file name.
        std::string name = folder + "tmpXXXXXX";
        const int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        close(fd);
        // Set only once the file exists, so the destructor never deletes something this object did
        // not create.
        path_ = std::move(name);
    }
    ~TemporaryPicture() {
        if (!path_.empty()) {
            unlink(path_.c_str());
        }
    }
    TemporaryPicture(const TemporaryPicture&) = delete;
    TemporaryPicture& operator=(const TemporaryPicture&) = delete;

    bool Ok() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

bool EncodePlainPicture(Kind kind, const CairoCanvas& bitmap, const std::string& path) {
    RasterImage image;
    if (!image.CreateFromBitmap(bitmap, -1)) {
        return false;
    }
    switch (kind) {
        case Kind::Bmp: return WriteBmpFile(image, path);
        case Kind::Gif: return WriteGifFile(image, path);
        case Kind::Jpeg:
            image.SetJpegQuality(100);
            return image.SaveToFile(path, RasterImage::kJpeg);
        case Kind::Png: break;  // made in memory by MakePngWithEquation
    }
    return false;
}

bool SaveWithEquation(Kind kind, const std::string& path, const CairoCanvas& bitmap, std::string_view payload) {
    if (!PayloadFits(kind, payload)) {
        return false;
    }
    // temp must outlive InsertCarrier, which reads the file that the destructor deletes.
    TemporaryPicture temp;
    if (!temp.Ok() || !EncodePlainPicture(kind, bitmap, temp.Path())) {
        return false;
    }
    return InsertCarrier(kind, temp.Path(), path, payload);
}

// ---- Reading ----

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        // Only regular files are accepted, because the search and the bounds checks rely on
        // st_size.
        if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            close(fd_);
            fd_ = -1;
        }
        size_ = fd_ >= 0 ? static_cast<uint64_t>(st.st_size) : 0;
    }
    ~ReadOnlyFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Ok() const { return fd_ >= 0; }
    uint64_t Size() const { return size_; }

    // Exactly `length` bytes at `offset`; false on a short read.
    bool ReadAt(uint64_t offset, void* out, size_t length) const {
        auto* p = static_cast<uint8_t*>(out);
        // pread may deliver less than asked, so the loop advances until the request is filled; end
        // of file counts as failure. A request for 0 bytes succeeds, which lets an empty payload
        // through.
        while (length > 0) {
            const ssize_t n = pread(fd_, p, length, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            p += n;
            offset += static_cast<uint64_t>(n);
            length -= static_cast<size_t>(n);
        }
        return true;
    }

    // The position of the first occurrence of the tag, scanning windows of kCarrierScanWindow bytes, each
    // starting tag length - 1 bytes before the end of the previous one. False when there is none.
    bool FindTag(std::string_view tag, uint64_t& position) const {
        uint8_t window[kCarrierScanWindow];
        // A tag cut by a window's end lies whole in the next window. With the 12-byte BMP tag the
        // windows share 11 bytes, too few to hold it twice. The tag must not be empty.
        const size_t overlap = tag.size() - 1;
        uint64_t start = 0;
        while (start < size_) {
            const uint64_t left = size_ - start;
            const size_t length = left < sizeof window ? static_cast<size_t>(left) : sizeof window;
            if (length < tag.size() || !ReadAt(start, window, length)) {
                return false;
            }
            if (const void* hit = memmem(window, length, tag.data(), tag.size())) {
                position = start + static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - window);
                return true;
            }
            if (length < sizeof window) {
                return false;
            }
            start += length - overlap;
        }
        return false;
    }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

uint32_t U16BE(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }
uint32_t U32BE(const uint8_t* p) { return U16BE(p) << 16 | U16BE(p + 2); }

// Finds the tag, sets start and length from the kind's layout, then copies. Only the first hit in
// the file is considered, and payload is empty whenever the result is false.
bool ReadCarrier(Kind kind, const std::string& path, std::string& payload) {
    payload.clear();
    ReadOnlyFile file(path);
    const std::string_view tag = kind == Kind::Bmp   ? kBmpTag
                                 : kind == Kind::Gif ? kGifTag
                                 : kind == Kind::Png ? kPngTag
                                                     : kJpegTag;
    uint64_t at = 0;
    if (!file.Ok() || !file.FindTag(tag, at)) {
        return false;
    }
    const uint64_t size = file.Size();
    uint64_t start = 0;
    uint64_t length = 0;
    uint8_t before[8];
    switch (kind) {
        case Kind::Bmp:
            start = at + tag.size();
            length = size - start;
            break;
        case Kind::Jpeg: {
            if (at < 4 || !file.ReadAt(at - 4, before, 4) || before[0] != 0xFF || before[1] != 0xFE) {
                return false;
            }
            const uint32_t declared = U16BE(before + 2);
            // declared counts the 2 length bytes and the 9 of the tag, so less than 11 would wrap
            // the subtraction below. What remains includes the closing zero: 112 gives 101 bytes
            // for a payload of 100.
            if (declared < 11) {
                return false;
            }
            start = at + tag.size();
            length = declared - 11;
            break;
        }
        case Kind::Gif: {
            static constexpr uint8_t kIntroducer[4] = {0x00, 0x21, 0xFF, 0x0B};
            if (at < 4 || !file.ReadAt(at - 4, before, 4) || std::memcmp(before, kIntroducer, 4) != 0 ||
                size - at < 13) {
                return false;
            }
            start = at + 12;
            // The 11 tag bytes and the 0xFF lie before the data, and the file's last byte is left
            // out; the 00 in front of that byte is included.
            length = size - at - 13;
            break;
        }
        case Kind::Png: {
            if (at < 8 || !file.ReadAt(at - 8, before, 8) || std::memcmp(before + 4, "tEXt", 4) != 0) {
                return false;
            }
            const uint32_t declared = U32BE(before);
            if (declared < 10) {
                return false;
            }
            // Past the 9 tag bytes and the zero; declared - 10 is exactly the payload, so 110
            // gives 100.
            start = at + 10;
            length = declared - 10;
            break;
        }
    }
    // Every length is checked against the bytes the file still holds, in 64 bits.
    if (start > size || length > size - start) {
        return false;
    }
    try {
        payload.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!file.ReadAt(start, payload.data(), payload.size())) {
        payload.clear();
        return false;
    }
    return true;
}

}  // namespace

bool SaveBmpWithEquation(const std::string& path, const CairoCanvas& bitmap, std::string_view payload) {
    return SaveWithEquation(Kind::Bmp, path, bitmap, payload);
}
bool SaveJpegWithEquation(const std::string& path, const CairoCanvas& bitmap, std::string_view payload) {
    return SaveWithEquation(Kind::Jpeg, path, bitmap, payload);
}
bool SaveGifWithEquation(const std::string& path, const CairoCanvas& bitmap, std::string_view payload) {
    return SaveWithEquation(Kind::Gif, path, bitmap, payload);
}
bool MakePngWithEquation(const CairoCanvas& bitmap, std::string_view payload, std::vector<uint8_t>& out) {
    out.clear();
    if (!PayloadFits(Kind::Png, payload)) {
        return false;
    }
    std::vector<uint8_t> png;
    // 0, also the default passed here, asks for a transparent background. The canvas is encoded
    // that way directly if possible; otherwise a plain PNG is made and its white turned
    // transparent.
    if (GetImpExpOption("PNGWhiteBackground", 0) == 0) {
        if (!MakeCanvasPngTransparent(bitmap, png)) {
            std::vector<uint8_t> plain;
            if (!EncodePlainPng(bitmap, plain) || !MakePngBufferWhiteTransparent(plain, png)) {
                return false;
            }
        }
    } else if (!EncodePlainPng(bitmap, png)) {
        return false;
    }
    return InsertCarrierBytes(Kind::Png, png, payload, out);
}

bool SavePngWithEquation(const std::string& path, const CairoCanvas& bitmap, std::string_view payload) {
    std::vector<uint8_t> png;
    return MakePngWithEquation(bitmap, payload, png) && WriteBufferToFile(png, path);
}

// This and the three functions below work on an existing picture file, whose bytes are copied
// unchanged around the carrier. The size fields in a BMP's header therefore do not count the
// equation.
bool AppendEquationToBmp(const std::string& source, const std::string& destination, std::string_view payload) {
    return InsertCarrier(Kind::Bmp, source, destination, payload);
}
bool InsertEquationIntoJpeg(const std::string& source, const std::string& destination, std::string_view payload) {
    return InsertCarrier(Kind::Jpeg, source, destination, payload);
}
bool InsertEquationIntoGif(const std::string& source, const std::string& destination, std::string_view payload) {
    return InsertCarrier(Kind::Gif, source, destination, payload);
}
bool InsertEquationIntoPng(const std::string& source, const std::string& destination, std::string_view payload) {
    return InsertCarrier(Kind::Png, source, destination, payload);
}

// The kind comes from the caller, not from the file's leading bytes.
bool ReadBmpEquation(const std::string& path, std::string& payload) { return ReadCarrier(Kind::Bmp, path, payload); }
bool ReadJpegEquation(const std::string& path, std::string& payload) { return ReadCarrier(Kind::Jpeg, path, payload); }
bool ReadGifEquation(const std::string& path, std::string& payload) { return ReadCarrier(Kind::Gif, path, payload); }
bool ReadPngEquation(const std::string& path, std::string& payload) { return ReadCarrier(Kind::Png, path, payload); }
