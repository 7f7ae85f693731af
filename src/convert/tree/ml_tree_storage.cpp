#include "convert/tree/ml_tree_storage.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "convert/tree/ml_base.h"
#include "convert/tree/ml_template.h"
#include "foundation/node_pool.h"
#include "foundation/sanitizer.h"

namespace {

// Every block starts with one word. A block of the node pools has its slab there (or null for a block of the
// general heap), an even address; a block of a storage has an odd word: its size above bit 32, bit 1 set once
// the block is gone.
constexpr size_t kWord = 8;
constexpr uint64_t kStorageBlock = 1;
constexpr uint64_t kGoneBlock = 2;

// Blocks are cut from chunks of one size; a block above a quarter of it gets a chunk of its own size.
constexpr size_t kChunk = 64 * 1024;
// Chunks a thread keeps for its next trees: up to 8 MiB, so that the conversions of an editor session reuse
// memory that is at hand, while one very large tree leaves no more than that behind.
constexpr size_t kKeptChunks = 128;

// The chunks kept by this thread, freed when it ends.
class KeptChunks {
public:
    KeptChunks() = default;
    ~KeptChunks() {
        for (size_t i = 0; i < count_; ++i) {
            std::free(chunks_[i]);
        }
    }
    KeptChunks(const KeptChunks&) = delete;
    KeptChunks& operator=(const KeptChunks&) = delete;

    char* Take() noexcept { return count_ > 0 ? chunks_[--count_] : nullptr; }
    // False when the thread keeps enough already.
    bool Keep(char* chunk) noexcept {
        if (count_ == kKeptChunks) {
            return false;
        }
        chunks_[count_++] = chunk;
        return true;
    }

private:
    char* chunks_[kKeptChunks] = {};
    size_t count_ = 0;
};

thread_local KeptChunks tKept;

uint64_t& WordOf(void* block) { return *reinterpret_cast<uint64_t*>(static_cast<char*>(block) - kWord); }

// The word of a storage block; the size is kept for marking a gone block under AddressSanitizer.
uint64_t StorageWord(size_t size) {
    return (static_cast<uint64_t>(std::min<size_t>(size, UINT32_MAX)) << 32) | kStorageBlock;
}

size_t BlockSpan(size_t size) { return (size + kWord + 15) / 16 * 16; }

thread_local MlTreeStorage* tCurrent = nullptr;
thread_local MlTreeStorage* tNewestLive = nullptr;

}  // namespace

MlTreeStorage::MlTreeStorage() : nextLive_(tNewestLive) {
    if (tNewestLive != nullptr) {
        tNewestLive->previousLive_ = this;
    }
    tNewestLive = this;
}

MlTreeStorage::~MlTreeStorage() {
    Release();
    if (previousLive_ != nullptr) {
        previousLive_->nextLive_ = nextLive_;
    } else {
        tNewestLive = nextLive_;
    }
    if (nextLive_ != nullptr) {
        nextLive_->previousLive_ = previousLive_;
    }
}

char* MlTreeStorage::NewChunk(size_t size) noexcept {
    try {
        chunks_.reserve(chunks_.size() + 1);
    } catch (...) {
        return nullptr;
    }
    // Chunks start at a multiple of 16, so that the word of the first block ends one word before one.
    char* memory = size == kChunk ? tKept.Take() : nullptr;
    if (memory == nullptr) {
        memory = static_cast<char*>(std::malloc(size));
        if (memory == nullptr) {
            return nullptr;
        }
        qxsan::Poison(memory, size);
    }
    chunks_.push_back({memory, size});
    return memory;
}

void* MlTreeStorage::Allocate(size_t size) noexcept {
    if (size > SIZE_MAX / 2) {
        return nullptr;
    }
    const size_t span = BlockSpan(size);
    char* word = next_;
    if (word == nullptr || static_cast<size_t>(end_ - word) < span) {
        if (span + kWord > kChunk / 4) {
            // A chunk of its own; the newest chunk stays the one blocks are cut from.
            char* own = NewChunk(span + kWord);
            if (own == nullptr) {
                return nullptr;
            }
            word = own + kWord;
            if (next_ != nullptr) {
                std::swap(chunks_[chunks_.size() - 1], chunks_[chunks_.size() - 2]);
            }
            qxsan::Unpoison(word, span);
            *reinterpret_cast<uint64_t*>(word) = StorageWord(size);
            return word + kWord;
        }
        char* chunk = NewChunk(kChunk);
        if (chunk == nullptr) {
            return nullptr;
        }
        next_ = chunk + kWord;
        end_ = chunk + kChunk;
        word = next_;
    }
    next_ = word + span;
    qxsan::Unpoison(word, kWord + size);
    *reinterpret_cast<uint64_t*>(word) = StorageWord(size);
    return word + kWord;
}

bool MlTreeStorage::Holds(const void* address) const noexcept {
    const auto* at = static_cast<const char*>(address);
    // The newest chunks first: an element asks right after it was cut from one.
    for (auto chunk = chunks_.rbegin(); chunk != chunks_.rend(); ++chunk) {
        if (at >= chunk->Begin && at < chunk->Begin + chunk->Size) {
            return true;
        }
    }
    return false;
}

MlTreeStorage* MlTreeStorage::Holding(const void* address) noexcept {
    for (MlTreeStorage* storage = tNewestLive; storage != nullptr; storage = storage->nextLive_) {
        if (storage->Holds(address)) {
            return storage;
        }
    }
    return nullptr;
}

MlTreeStorage* MlTreeStorage::Current() noexcept { return tCurrent; }

bool MlTreeStorage::CurrentHolds(const void* address) noexcept {
    const MlTreeStorage* storage = tCurrent;
    if (storage == nullptr) {
        return false;
    }
    // Mostly a block just cut from the newest chunk.
    const auto* at = static_cast<const char*>(address);
    if (at < storage->next_ && at >= storage->end_ - kChunk) {
        return true;
    }
    return storage->Holds(address);
}

void MlTreeStorage::Adopt(CMlBase* element) { adopted_.push_back(element); }

void MlTreeStorage::ReleaseTree(CMlBase* top) noexcept {
    if (top == nullptr) {
        return;
    }
    if (foreign_ || !Holds(top)) {
        delete top;
    }
}

void MlTreeStorage::Release() noexcept {
    for (CMlBase* element : adopted_) {
        uint64_t& word = WordOf(element);
        if ((word & kGoneBlock) != 0) {
            continue;
        }
        // Its children are elements of the storage and go with it; an adopted one among them is destroyed on
        // its own turn.
        if (CMlTemplate* parent = element->AsTemplate()) {
            parent->RemoveAllChildren();
        }
        element->~CMlBase();
        word |= kGoneBlock;
    }
    adopted_.clear();
    for (const Chunk& chunk : chunks_) {
        if (chunk.Size == kChunk) {
            qxsan::Poison(chunk.Begin, chunk.Size);
            if (tKept.Keep(chunk.Begin)) {
                continue;
            }
        }
        qxsan::Unpoison(chunk.Begin, chunk.Size);
        std::free(chunk.Begin);
    }
    chunks_.clear();
    next_ = nullptr;
    end_ = nullptr;
    foreign_ = false;
}

MlTreeStorageScope::MlTreeStorageScope(MlTreeStorage& storage) noexcept : previous_(tCurrent) {
    tCurrent = &storage;
}

MlTreeStorageScope::~MlTreeStorageScope() { tCurrent = previous_; }

void* MlAllocateTreeBlock(size_t size, MlTreeStorage* storage) noexcept {
    return storage != nullptr ? storage->Allocate(size) : NodeAllocate(size);
}

void* MlAllocateTreeBlock(size_t size) noexcept { return MlAllocateTreeBlock(size, tCurrent); }

void MlFreeTreeBlock(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    uint64_t& word = WordOf(block);
    if ((word & kStorageBlock) == 0) {
        NodeFree(block);
        return;
    }
    word |= kGoneBlock;
    qxsan::Poison(block, static_cast<size_t>(word >> 32));
}
