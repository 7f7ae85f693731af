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
    // The last block of the slab: the slab goes back to the heap unless it can stand as the spare.
    Unlink(s);
    if (spare_ == nullptr) {
        s->freeList = nullptr;
        s->carved = 0;
        spare_ = s;
        return;
    }
    --slabs_;
    std::free(s);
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
