// The compressed container that carries QXF text inside other data:
//   1F 8B | u32 LE uncompressed length + 10 | raw DEFLATE (level 6) | u32 LE CRC-32 of the uncompressed bytes
// Results come in a holder whose block is one byte longer than its data, that byte zero.
#pragma once

#include <cstddef>
#include <cstdint>

struct qxzip_holder {
    unsigned char* data;
};

// Largest uncompressed payload a container may declare; larger declarations are refused before any allocation.
inline constexpr size_t kQxzipMaxUncompressed = size_t{64} << 20;

// The container of `length` bytes, its size in *outLength. Null (and *outLength 0) when allocation or
// compression fails or the input is too long for the length field.
qxzip_holder* qxzip_compress(const void* data, size_t length, size_t* outLength);
// The same at a DEFLATE level 1 (fastest) to 9 (smallest); null for a level outside 1-9. Any level gives a
// container every reader takes.
qxzip_holder* qxzip_compress_level(const void* data, size_t length, size_t* outLength, int level);

// Checks and unpacks a container. The block holds the uncompressed bytes followed by at least 11 zero bytes;
// *outLength is the container's length field (uncompressed length + 10). Null (and *outLength 0) on a wrong mark,
// a length field below 10 or above the cap, a corrupt, cut or overlong stream, a CRC or length mismatch, or when
// memory runs out.
qxzip_holder* qxzip_decompress(const void* data, size_t length, size_t* outLength);

// Frees the block and the holder; null is no change.
void qxzip_free(qxzip_holder* holder);

// The memory functions behind the container code (holders, blocks and the compressor's working state). The
// defaults are calloc/realloc/free; a host may install others to count or limit memory. Returns the previous set.
struct qxzip_allocator {
    void* (*zeroed_alloc)(size_t count, size_t size);
    void* (*reallocate)(void* block, size_t size);
    void (*release)(void* block);
};
qxzip_allocator qxzip_set_allocator(const qxzip_allocator& allocator);
