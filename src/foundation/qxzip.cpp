#include "foundation/qxzip.h"

#include <zlib.h>

#include "foundation/byte_cursor.h"

#include <cstdlib>
#include <cstring>

namespace {

qxzip_allocator g_alloc{&std::calloc, &std::realloc, &std::free};

// Raw DEFLATE can expand each input byte at most 1032 times (a 258-byte match in two bits), so a length field
// beyond that bound cannot describe the bytes that follow it.
constexpr uint64_t kMaxInflateRatio = 1032;

uint32_t GetU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

voidpf ZAlloc(voidpf, uInt items, uInt size) {
    return g_alloc.zeroed_alloc(items, size);
}

void ZFree(voidpf, voidpf block) {
    g_alloc.release(block);
}

qxzip_holder* NewHolder(size_t blockSize) {
    auto* holder = static_cast<qxzip_holder*>(g_alloc.zeroed_alloc(1, sizeof(qxzip_holder)));
    if (holder == nullptr) {
        return nullptr;
    }
    holder->data = static_cast<unsigned char*>(g_alloc.zeroed_alloc(blockSize, 1));
    if (holder->data == nullptr) {
        g_alloc.release(holder);
        return nullptr;
    }
    return holder;
}

// Feeds a large buffer to zlib, whose counters are 32-bit, in pieces.
constexpr size_t kZChunk = 1u << 30;

uint32_t Crc32(const unsigned char* data, size_t length) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0) {
        const size_t n = length < kZChunk ? length : kZChunk;
        crc = crc32(crc, data, static_cast<uInt>(n));
        data += n;
        length -= n;
    }
    return static_cast<uint32_t>(crc);
}

voidpf DefaultZAlloc(voidpf, uInt items, uInt size) { return std::calloc(items, size); }

void DefaultZFree(voidpf, voidpf block) { std::free(block); }

bool UsesDefaultAllocator() {
    return g_alloc.zeroed_alloc == &std::calloc && g_alloc.reallocate == &std::realloc && g_alloc.release == &std::free;
}

// The compressor's working state (about 256 KiB for a 32 KiB window) kept from one call to the next on each thread:
// setting it up and clearing it cost far more than compressing a small equation, and giving it back to the heap
// each time made the heap shrink and grow (page faults) on every export. Kept only while the default allocator is
// in use, so that an installed allocator sees every block it gave back by the end of each call. A reset stream
// compresses exactly as a new one does.
class KeptCompressor {
public:
    KeptCompressor() = default;
    KeptCompressor(const KeptCompressor&) = delete;
    KeptCompressor& operator=(const KeptCompressor&) = delete;
    ~KeptCompressor() { Drop(); }

    // A stream ready for new input at `level`, or null when it cannot be set up.
    z_stream* Take(int level) {
        if (ready_ && level_ == level && deflateReset(&zs_) == Z_OK) {
            return &zs_;
        }
        Drop();
        std::memset(&zs_, 0, sizeof zs_);
        // The default allocator's own functions: the state may outlive a change of the installed ones.
        zs_.zalloc = &DefaultZAlloc;
        zs_.zfree = &DefaultZFree;
        if (deflateInit2(&zs_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            return nullptr;
        }
        ready_ = true;
        level_ = level;
        return &zs_;
    }

    void Drop() {
        if (ready_) {
            deflateEnd(&zs_);
            ready_ = false;
        }
    }

private:
    z_stream zs_{};
    int level_ = 0;
    bool ready_ = false;
};

thread_local KeptCompressor t_keptCompressor;

// A compressor at `level` for one call: the thread's kept one under the default allocator, else a new stream that
// the caller's ReleaseCompressor ends.
z_stream* TakeCompressor(z_stream& own, int level) {
    if (UsesDefaultAllocator()) {
        return t_keptCompressor.Take(level);
    }
    std::memset(&own, 0, sizeof own);
    own.zalloc = &ZAlloc;
    own.zfree = &ZFree;
    return deflateInit2(&own, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK ? &own : nullptr;
}

void ReleaseCompressor(z_stream* zs, z_stream& own) {
    if (zs == &own) {
        deflateEnd(&own);
    }
}

}  // namespace

qxzip_allocator qxzip_set_allocator(const qxzip_allocator& allocator) {
    const qxzip_allocator previous = g_alloc;
    if (allocator.zeroed_alloc != nullptr && allocator.reallocate != nullptr && allocator.release != nullptr) {
        g_alloc = allocator;
    }
    return previous;
}

void qxzip_free(qxzip_holder* holder) {
    if (holder == nullptr) {
        return;
    }
    g_alloc.release(holder->data);
    g_alloc.release(holder);
}

qxzip_holder* qxzip_compress(const void* data, size_t length, size_t* outLength) {
    return qxzip_compress_level(data, length, outLength, 6);
}

qxzip_holder* qxzip_compress_level(const void* data, size_t length, size_t* outLength, int level) {
    if (outLength != nullptr) {
        *outLength = 0;
    }
    if (length > UINT32_MAX - 10 || (data == nullptr && length != 0)) {
        return nullptr;
    }
    const auto* in = static_cast<const unsigned char*>(data);

    if (level < 1 || level > 9) {
        return nullptr;
    }
    z_stream own;
    z_stream* const stream = TakeCompressor(own, level);
    if (stream == nullptr) {
        return nullptr;
    }
    z_stream& zs = *stream;
    // Raw DEFLATE may be longer than its input (an empty input still needs an end block): size the block from
    // the compressor's own bound, plus the 10 framing bytes and the trailing zero.
    const uint64_t bound = static_cast<uint64_t>(deflateBound(&zs, static_cast<uLong>(length))) + 10 + 1;
    if (bound > SIZE_MAX) {
        ReleaseCompressor(stream, own);
        return nullptr;
    }
    qxzip_holder* holder = NewHolder(static_cast<size_t>(bound));
    if (holder == nullptr) {
        ReleaseCompressor(stream, own);
        return nullptr;
    }
    unsigned char* out = holder->data;
    out[0] = 0x1F;
    out[1] = 0x8B;
    PutLittleU32(out + 2, static_cast<uint32_t>(length + 10));

    const size_t room = static_cast<size_t>(bound) - 10 - 1;
    size_t produced = 0;
    size_t consumed = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        const size_t inLeft = length - consumed;
        const size_t outLeft = room - produced;
        zs.next_in = const_cast<Bytef*>(in + consumed);
        zs.avail_in = static_cast<uInt>(inLeft < kZChunk ? inLeft : kZChunk);
        zs.next_out = out + 6 + produced;
        zs.avail_out = static_cast<uInt>(outLeft < kZChunk ? outLeft : kZChunk);
        const uInt availIn = zs.avail_in;
        const uInt availOut = zs.avail_out;
        const bool last = inLeft <= kZChunk;
        rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        consumed += availIn - zs.avail_in;
        produced += availOut - zs.avail_out;
        if (rc == Z_OK && availOut == zs.avail_out && availIn == zs.avail_in) {
            rc = Z_BUF_ERROR;  // no progress: the bound was not enough (cannot happen with deflateBound)
        }
    }
    ReleaseCompressor(stream, own);
    if (rc != Z_STREAM_END) {
        qxzip_free(holder);
        return nullptr;
    }
    PutLittleU32(out + 6 + produced, Crc32(in, length));
    const size_t total = 6 + produced + 4;
    out[total] = 0;
    // Give back what the bound over-estimated; keeping the larger block is harmless when that fails.
    if (auto* shrunk = static_cast<unsigned char*>(g_alloc.reallocate(out, total + 1))) {
        holder->data = shrunk;
    }
    if (outLength != nullptr) {
        *outLength = total;
    }
    return holder;
}

qxzip_holder* qxzip_decompress(const void* data, size_t length, size_t* outLength) {
    if (outLength != nullptr) {
        *outLength = 0;
    }
    const auto* in = static_cast<const unsigned char*>(data);
    if (in == nullptr || length < 10 || in[0] != 0x1F || in[1] != 0x8B) {
        return nullptr;
    }
    const uint32_t field = GetU32(in + 2);
    if (field < 10) {
        return nullptr;
    }
    const size_t expected = field - 10;
    if (expected > kQxzipMaxUncompressed || expected > (static_cast<uint64_t>(length) - 10) * kMaxInflateRatio) {
        return nullptr;
    }
    // The uncompressed bytes, then 11 zero bytes: the reported length covers 10 of them and one ends the text.
    qxzip_holder* holder = NewHolder(expected + 11);
    if (holder == nullptr) {
        return nullptr;
    }

    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    zs.zalloc = &ZAlloc;
    zs.zfree = &ZFree;
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) {
        qxzip_free(holder);
        return nullptr;
    }
    // Deflate data and CRC share the bytes after the 6-byte head; the output may take one byte more than the
    // length field allows, so an overlong stream shows itself without writing past the block.
    const size_t body = length - 6;
    zs.next_in = const_cast<Bytef*>(in + 6);
    zs.avail_in = static_cast<uInt>(body < kZChunk ? body : kZChunk);
    zs.next_out = holder->data;
    zs.avail_out = static_cast<uInt>(expected + 1);
    int rc = Z_OK;
    while (rc == Z_OK) {
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_OK && zs.avail_in == 0 && zs.total_in < body) {
            const size_t left = body - zs.total_in;
            zs.avail_in = static_cast<uInt>(left < kZChunk ? left : kZChunk);
        } else if (rc == Z_OK && (zs.avail_in == 0 || zs.avail_out == 0)) {
            rc = Z_BUF_ERROR;  // input cut or output overlong
        }
    }
    const size_t produced = zs.total_out;
    const size_t used = zs.total_in;
    inflateEnd(&zs);

    bool ok = rc == Z_STREAM_END && produced == expected && body - used >= 4;
    if (ok) {
        ok = GetU32(in + 6 + used) == Crc32(holder->data, produced);
    }
    if (!ok) {
        qxzip_free(holder);
        return nullptr;
    }
    holder->data[produced] = 0;  // overlong output never reaches here, but keep the terminator certain
    if (outLength != nullptr) {
        *outLength = field;
    }
    return holder;
}
