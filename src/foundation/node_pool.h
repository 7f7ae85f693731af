// Fixed-size blocks for the nodes of equation trees and their info records. A document of tens of thousands of
// characters builds and frees hundreds of thousands of small objects at every read, paste and undo; taken one by
// one from the general heap they end up scattered over the heap's recycled chunks, and walking or building a tree
// larger than the processor caches then misses the cache at nearly every node. A pool hands out blocks of one
// size from 64 KiB slabs in address order, so a tree built in one go lies in consecutive memory. A slab whose last
// block is freed stays with its pool as the spare (so that no slab is handed to and fro at a boundary) or waits in
// a cache shared by all pools until a pool needs a slab again: building a tree on the memory the previous one left
// costs no page faults, while fresh memory costs one for each of its pages. NodePoolsRelease gives the cached
// slabs back to the heap.
//
// Trees belong to one thread at a time (the serial counter of the nodes is not shared either): the pools take no
// locks. Under AddressSanitizer NodeAllocate takes every block from the heap, so that leak and use-after-free
// reports keep naming single nodes; a pool used directly there poisons its free blocks.
#pragma once

#include <cstddef>
#include <cstdint>

class node_pool {
public:
    // Blocks of `size` bytes at a multiple of 16, like the general heap's. The pool needs no construction at run
    // time and no destruction, so blocks may be freed at any time, even while static objects are destroyed.
    explicit constexpr node_pool(size_t size) : stride_(Stride(size)), capacity_(Capacity(Stride(size))) {}
    node_pool(const node_pool&) = delete;
    node_pool& operator=(const node_pool&) = delete;

    static constexpr size_t kSlabBytes = 64 * 1024;
    // Largest size a pool serves.
    static constexpr size_t kMaxSize = 504;

    // A block of the pool's size; null when memory is short.
    void* Allocate() noexcept;

    // Slabs held now, the spare included, and blocks in one slab.
    size_t SlabCount() const { return slabs_; }
    size_t BlocksPerSlab() const { return capacity_; }

    // Empty slabs waiting in the cache all pools share.
    static size_t CachedSlabCount() noexcept;

private:
    struct slab;
    struct slab_cache;
    static slab_cache cache_;
    // Each block starts with one word: its slab while the block is in use, the next free block of its slab while
    // it is free. The caller's part follows the word at a multiple of 16.
    union header {
        slab* owner;
        header* nextFree;
    };
    static constexpr size_t kWord = 8;
    // Where the first block of a slab starts: after the slab record, one word before a multiple of 16.
    static constexpr size_t kFirstBlock = 64 + 16 - kWord;
    static constexpr size_t Stride(size_t size) { return (size + kWord + 15) / 16 * 16; }
    static constexpr size_t Capacity(size_t stride) { return (kSlabBytes - kFirstBlock) / stride; }

    friend void* NodeAllocate(size_t size) noexcept;
    friend void NodeFree(void* block) noexcept;
    friend size_t NodePoolsRelease() noexcept;

    slab* NewSlab() noexcept;
    void Free(void* block, slab* s) noexcept;
    void Link(slab* s) noexcept;
    void Unlink(slab* s) noexcept;
    // Give the cached slabs, or the pool's spare, back to the heap; the number of slabs given back.
    static size_t ReleaseCache() noexcept;
    size_t ReleaseSpare() noexcept;

    size_t stride_;
    size_t capacity_;
    slab* open_ = nullptr;   // slabs with a free block, the one freed into last first
    slab* spare_ = nullptr;  // an empty slab kept back
    size_t slabs_ = 0;
};

// The pool for objects of `size` bytes; null above node_pool::kMaxSize.
node_pool* NodePoolFor(size_t size) noexcept;

// A block of `size` bytes at a multiple of 16: from the pool of its size, or from the general heap above
// node_pool::kMaxSize or when the pools are not in use. Null when memory is short.
void* NodeAllocate(size_t size) noexcept;
// Gives back a block from NodeAllocate or from a pool's Allocate, whatever its size; null does nothing.
void NodeFree(void* block) noexcept;
// Gives the empty slabs the pools keep (the shared cache and each pool's spare) back to the heap; the bytes given
// back. For a moment when a large tree has gone and no other is expected soon.
size_t NodePoolsRelease() noexcept;
// False under AddressSanitizer, where NodeAllocate leaves the pools aside.
bool NodePoolsInUse() noexcept;
