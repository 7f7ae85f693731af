#include "foundation/node_pool.h"

#include <array>
#include <cstdlib>
#include <new>
#include <utility>

#include "foundation/sanitizer.h"

namespace {

using qxsan::Poison;
using qxsan::Unpoison;

}  // namespace

// Empty slabs kept for the next slab any pool needs (every slab has the same size), linked through `next`.
// Fresh memory is costly: the first write to each of its pages faults into the kernel, which clears the page (and
// under a hypervisor that may cost tens of microseconds a page), so a tree built after another was freed runs
// far faster on the slabs the first one left than on memory the heap hands back after trimming. The cache holds
// at most what the pools held at their peak; NodePoolsRelease gives it back to the heap.
struct node_pool::slab_cache {
    slab* first = nullptr;
    size_t count = 0;
};
constinit node_pool::slab_cache node_pool::cache_;

struct node_pool::slab {
    node_pool* pool;
    slab* previous;      // in the pool's list of slabs with a free block
    slab* next;
    header* freeList;    // blocks freed and not yet handed out again
    uint32_t live;       // blocks in use
    uint32_t carved;     // blocks handed out so far in address order; those after them were never used
};

node_pool::slab* node_pool::NewSlab() noexcept {
    static_assert(sizeof(slab) + kWord <= kFirstBlock);
    static_assert(kFirstBlock % 16 == 16 - kWord);
    if (spare_ != nullptr) {
        slab* s = spare_;
        spare_ = nullptr;
        return s;
    }
    if (cache_.first != nullptr) {
        // Its blocks were all poisoned when freed (or never carved), whatever their former stride.
        slab* s = cache_.first;
        cache_.first = s->next;
        --cache_.count;
        s->pool = this;
        s->previous = nullptr;
        s->next = nullptr;
        s->freeList = nullptr;
        s->live = 0;
        s->carved = 0;
        ++slabs_;
        return s;
    }
    void* memory = std::malloc(kSlabBytes);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* s = static_cast<slab*>(memory);
    s->pool = this;
    s->previous = nullptr;
    s->next = nullptr;
    s->freeList = nullptr;
    s->live = 0;
    s->carved = 0;
    Poison(static_cast<char*>(memory) + kFirstBlock, kSlabBytes - kFirstBlock);
    ++slabs_;
    return s;
}

void node_pool::Link(slab* s) noexcept {
    s->previous = nullptr;
    s->next = open_;
    if (open_ != nullptr) {
        open_->previous = s;
    }
    open_ = s;
}

void node_pool::Unlink(slab* s) noexcept {
    if (s->previous != nullptr) {
        s->previous->next = s->next;
    } else {
        open_ = s->next;
    }
    if (s->next != nullptr) {
        s->next->previous = s->previous;
    }
    s->previous = nullptr;
    s->next = nullptr;
}

void* node_pool::Allocate() noexcept {
    slab* s = open_;
    if (s == nullptr) {
        s = NewSlab();
        if (s == nullptr) {
            return nullptr;
        }
        Link(s);
    }
    header* h;
    if (s->freeList != nullptr) {
        h = s->freeList;
        Unpoison(h, stride_);
        s->freeList = h->nextFree;
    } else {
        h = reinterpret_cast<header*>(reinterpret_cast<char*>(s) + kFirstBlock + s->carved * stride_);
        ++s->carved;
        Unpoison(h, stride_);
    }
    h->owner = s;
    if (++s->live == capacity_) {
        Unlink(s);
    }
    return reinterpret_cast<char*>(h) + kWord;
}

void node_pool::Free(void* block, slab* s) noexcept {
    auto* h = reinterpret_cast<header*>(static_cast<char*>(block) - kWord);
    if (s->live == capacity_) {
        Link(s);
    }
    h->nextFree = s->freeList;
    s->freeList = h;
    Poison(h, stride_);
    if (--s->live != 0) {
        return;
    }
    // The last block of the slab: the slab stands as the pool's spare, or waits in the cache for any pool.
    Unlink(s);
    if (spare_ == nullptr) {
        s->freeList = nullptr;
        s->carved = 0;
        spare_ = s;
        return;
    }
    --slabs_;
    s->pool = nullptr;
    s->next = cache_.first;
    cache_.first = s;
    ++cache_.count;
}

size_t node_pool::CachedSlabCount() noexcept {
    return cache_.count;
}

size_t node_pool::ReleaseCache() noexcept {
    size_t released = 0;
    while (cache_.first != nullptr) {
        slab* s = cache_.first;
        cache_.first = s->next;
        Unpoison(reinterpret_cast<char*>(s) + kFirstBlock, kSlabBytes - kFirstBlock);
        std::free(s);
        ++released;
    }
    cache_.count = 0;
    return released;
}

size_t node_pool::ReleaseSpare() noexcept {
    if (spare_ == nullptr) {
        return 0;
    }
    Unpoison(reinterpret_cast<char*>(spare_) + kFirstBlock, kSlabBytes - kFirstBlock);
    std::free(spare_);
    spare_ = nullptr;
    --slabs_;
    return 1;
}

namespace {

// Pool i serves blocks of stride 16 * (i + 1), that is sizes up to 16 * (i + 1) - 8.
constexpr size_t kPoolCount = (node_pool::kMaxSize + 8) / 16;

template <size_t... I>
constexpr std::array<node_pool, sizeof...(I)> MakePools(std::index_sequence<I...>) {
    return {node_pool(16 * (I + 1) - 8)...};
}

constinit std::array<node_pool, kPoolCount> g_pools = MakePools(std::make_index_sequence<kPoolCount>());

// A block above the largest pool size comes from the heap with the same leading word, null.
constexpr size_t kHeapOffset = 16;

}  // namespace

node_pool* NodePoolFor(size_t size) noexcept {
    if (size > node_pool::kMaxSize) {
        return nullptr;
    }
    return &g_pools[(size + 7) / 16];
}

size_t NodePoolsRelease() noexcept {
    size_t released = node_pool::ReleaseCache();
    for (node_pool& pool : g_pools) {
        released += pool.ReleaseSpare();
    }
    return released * node_pool::kSlabBytes;
}

bool NodePoolsInUse() noexcept {
    return !qxsan::kAddressSanitizer;
}

void* NodeAllocate(size_t size) noexcept {
    if (NodePoolsInUse()) {
        if (node_pool* pool = NodePoolFor(size)) {
            return pool->Allocate();
        }
    }
    if (size > SIZE_MAX - kHeapOffset) {
        return nullptr;
    }
    auto* memory = static_cast<char*>(std::malloc(size + kHeapOffset));
    if (memory == nullptr) {
        return nullptr;
    }
    reinterpret_cast<node_pool::header*>(memory + kHeapOffset - node_pool::kWord)->owner = nullptr;
    return memory + kHeapOffset;
}

void NodeFree(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    auto* h = reinterpret_cast<node_pool::header*>(static_cast<char*>(block) - node_pool::kWord);
    node_pool::slab* owner = h->owner;
    if (owner == nullptr) {
        std::free(static_cast<char*>(block) - kHeapOffset);
        return;
    }
    owner->pool->Free(block, owner);
}
