#include "convert/tree/ml_tree_storage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "convert/tree/ml_base.h"
#include "convert/tree/ml_template.h"
#include "foundation/node_pool.h"
#include "foundation/sanitizer.h"
#include "platform/large_pages.h"

namespace {

// Blocks are cut from chunks of one size, after the chunk's header; a block above a quarter of it gets a chunk of
// its own size.
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kChunkHeader = 16;
// Chunks a thread keeps for its next tree: as many as its last tree took, but at least 8 MiB and at most 64 MiB.
// Converting one large equation after another then reuses memory at hand instead of asking the system for fresh
// pages each time (each first touch of a page costs a fault), and the next ordinary conversion gives back what
// only a large one needed.
constexpr size_t kLeastKept = 128;
constexpr size_t kMostKept = 1024;
// A tree that has taken this many chunks goes on in chunks cut from huge-page regions: a first large conversion
// then takes a fault per 2 MiB instead of one per 4 KiB page (the faults were most of its time), while a small one
// holds no more than its few chunks.
constexpr size_t kSmallChunks = 16;
constexpr size_t kChunksPerRegion = kLargePageSize / kChunk;

// The chunks of one huge-page region that are not back yet (in a storage or kept); the region goes when the last
// comes back. Each chunk's header holds the record after its storage, null for a chunk of its own.
struct chunk_region {
    size_t out = 0;
};

chunk_region*& RegionOf(char* chunk) noexcept { return *reinterpret_cast<chunk_region**>(chunk + sizeof(void*)); }

// A fresh chunk of its own, its region word null.
char* NewLoneChunk() noexcept {
    auto* chunk = static_cast<char*>(std::aligned_alloc(kChunk, kChunk));
    if (chunk != nullptr) {
        RegionOf(chunk) = nullptr;
        qxsan::Poison(chunk + kChunkHeader, kChunk - kChunkHeader);
    }
    return chunk;
}

// Gives a chunk for elements back: to the heap, or to its region, which goes with its last chunk.
void FreeChunk(char* chunk) noexcept {
    chunk_region* region = RegionOf(chunk);
    qxsan::Unpoison(chunk, kChunk);
    if (region == nullptr) {
        std::free(chunk);
        return;
    }
    if (--region->out == 0) {
        char* base = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(chunk) & ~(uintptr_t{kLargePageSize} - 1));
        qxsan::Unpoison(base, kLargePageSize);
        std::free(base);
        delete region;
    }
}

// The chunks kept by this thread, freed when it ends.
class KeptChunks {
public:
    KeptChunks() = default;
    ~KeptChunks() { Trim(0); }
    KeptChunks(const KeptChunks&) = delete;
    KeptChunks& operator=(const KeptChunks&) = delete;

    char* Take() noexcept { return count_ > 0 ? chunks_[--count_] : nullptr; }
    size_t Count() const noexcept { return count_; }
    // False when the thread keeps `limit` chunks already.
    bool Keep(char* chunk, size_t limit) noexcept {
        if (count_ >= limit) {
            return false;
        }
        chunks_[count_++] = chunk;
        return true;
    }
    // Frees the chunks above the limit.
    void Trim(size_t limit) noexcept {
        while (count_ > limit) {
            FreeChunk(chunks_[--count_]);
        }
    }
    // A fresh huge-page region cut into chunks: the first is returned, the others are kept for the next ones, to be
    // taken in address order. Only when nothing is kept; null when memory is short.
    char* TakeFromNewRegion() noexcept {
        static_assert(kChunksPerRegion <= kMostKept);
        if (count_ != 0) {
            return nullptr;
        }
        auto* region = new (std::nothrow) chunk_region();
        auto* base = static_cast<char*>(std::aligned_alloc(kLargePageSize, kLargePageSize));
        if (region == nullptr || base == nullptr) {
            delete region;
            std::free(base);
            return nullptr;
        }
        AdviseLargePages(base, kLargePageSize);
        region->out = kChunksPerRegion;
        for (size_t i = kChunksPerRegion; i-- > 0;) {
            char* chunk = base + i * kChunk;
            RegionOf(chunk) = region;
            qxsan::Poison(chunk + kChunkHeader, kChunk - kChunkHeader);
            if (i > 0) {
                chunks_[count_++] = chunk;
            }
        }
        return base;
    }

private:
    char* chunks_[kMostKept] = {};
    size_t count_ = 0;
};

thread_local KeptChunks tKept;

// Blocks keep the alignment of the general heap's.
size_t BlockSpan(size_t size) { return (size + 15) / 16 * 16; }

thread_local MlTreeStorage* tCurrent = nullptr;
thread_local size_t tTakenBytes = 0;
thread_local MlTreeStorage* tNewestLive = nullptr;

}  // namespace

void MlTreeStorage::FreeKeptChunks() noexcept { tKept.Trim(0); }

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
    if (size != 0) {
        // A chunk of its own for one large block.
        auto* memory = static_cast<char*>(std::malloc(size));
        if (memory == nullptr) {
            return nullptr;
        }
        qxsan::Poison(memory, size);
        chunks_.push_back({memory, size, false});
        tTakenBytes += size;
        return memory;
    }
    // A chunk for elements: aligned to its size, with its storage in its first word, so that an element finds its
    // storage at once (OfElement).
    char* memory = tKept.Take();
    if (memory == nullptr && chunks_.size() >= kSmallChunks) {
        memory = tKept.TakeFromNewRegion();
    }
    if (memory == nullptr) {
        memory = NewLoneChunk();
        if (memory == nullptr) {
            return nullptr;
        }
    }
    *reinterpret_cast<MlTreeStorage**>(memory) = this;
    chunks_.push_back({memory, kChunk, true});
    tTakenBytes += kChunk;
    return memory + kChunkHeader;
}

MlTreeStorage* MlTreeStorage::OfElement(const void* element) noexcept {
    return *reinterpret_cast<MlTreeStorage* const*>(reinterpret_cast<uintptr_t>(element) & ~(kChunk - 1));
}

void* MlTreeStorage::Allocate(size_t size) noexcept {
    if (size > SIZE_MAX / 2) {
        return nullptr;
    }
    const size_t span = BlockSpan(size == 0 ? 1 : size);
    if (next_ == nullptr || static_cast<size_t>(end_ - next_) < span) {
        if (span > kChunk / 4) {
            // A chunk of its own; blocks are still cut from the current chunk for elements.
            char* own = NewChunk(span);
            if (own == nullptr) {
                return nullptr;
            }
            qxsan::Unpoison(own, size);
            return own;
        }
        char* blocks = NewChunk(0);
        if (blocks == nullptr) {
            return nullptr;
        }
        next_ = blocks;
        end_ = blocks - kChunkHeader + kChunk;
    }
    char* block = next_;
    next_ += span;
    qxsan::Unpoison(block, size);
    return block;
}

bool MlTreeStorage::Holds(const void* address) const noexcept {
    const auto* at = static_cast<const char*>(address);
    // The newest chunks first: an element under construction asks right after it was cut from one.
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

size_t MlTreeStorage::KeptChunkCount() noexcept { return tKept.Count(); }

size_t MlTreeStorage::TakenBytes() noexcept { return tTakenBytes; }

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

namespace {

bool SameMembers(const CMlAttribute& a, const CMlAttribute& b) {
    return a.Unit == b.Unit && a.FontName == b.FontName && a.Size == b.Size && a.NudgeX == b.NudgeX &&
           a.NudgeY == b.NudgeY && a.Color == b.Color && a.ColorId == b.ColorId && a.StyleFlags == b.StyleFlags &&
           a.FontIndex == b.FontIndex && a.StyleIndex == b.StyleIndex && a.Set == b.Set &&
           a.SizeAsked == b.SizeAsked;
}

uint64_t HashMembers(const CMlAttribute& a) {
    uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 1099511628211ULL; };
    mix(reinterpret_cast<uintptr_t>(&a.Unit.str()));
    mix(reinterpret_cast<uintptr_t>(&a.FontName.str()));
    uint64_t size = 0;
    std::memcpy(&size, &a.Size, sizeof(size));
    mix(size);
    mix(static_cast<uint32_t>(a.NudgeX));
    mix(static_cast<uint32_t>(a.NudgeY));
    mix(a.Color);
    mix(static_cast<uint32_t>(a.ColorId));
    mix(static_cast<uint32_t>(a.StyleFlags));
    mix(static_cast<uint32_t>(a.FontIndex));
    mix(static_cast<uint32_t>(a.StyleIndex));
    mix(a.Set);
    mix(a.SizeAsked);
    return hash;
}

}  // namespace

const CMlAttribute* MlTreeStorage::Share(const CMlAttribute& record) {
    // Elements made one after the other mostly share one of a few records (a letter's, a digit's, an operator's
    // style): the records shared last are compared before a hash is worked out.
    for (const CMlAttribute* last : lastShared_) {
        if (last == nullptr) {
            break;
        }
        if (SameMembers(*last, record)) {
            return last;
        }
    }
    const uint64_t hash = HashMembers(record);
    // Then the record last shared with the same top bits of the hash, before the table. (The low bits of this hash
    // depend only on the low bits of the members, which are mostly alike: aligned pointers, small numbers.)
    static_assert(kRecentShared == 16, "the slot is the top four bits");
    const CMlAttribute*& recent = recentShared_[(hash * 0x9E3779B97F4A7C15ULL) >> 60];
    if (recent != nullptr && SameMembers(*recent, record)) {
        NoteShared(recent);
        return recent;
    }
    const auto [first, last] = shared_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (SameMembers(*it->second, record)) {
            recent = it->second;
            NoteShared(recent);
            return recent;
        }
    }
    void* block = Allocate(sizeof(CMlAttribute));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    const CMlAttribute* copy = new (block) CMlAttribute(record);
    shared_.emplace(hash, copy);
    recent = copy;
    NoteShared(copy);
    return copy;
}

void MlTreeStorage::NoteShared(const CMlAttribute* record) noexcept {
    // The oldest of the records compared first makes room.
    for (size_t i = kLastShared - 1; i > 0; --i) {
        lastShared_[i] = lastShared_[i - 1];
    }
    lastShared_[0] = record;
}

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
        if (IsGone(element)) {
            continue;
        }
        // Its children are elements of the storage and go with it; an adopted one among them is destroyed on
        // its own turn.
        if (CMlTemplate* parent = element->AsTemplate()) {
            parent->RemoveAllChildren();
        }
        element->~CMlBase();
        MarkGone(element);
    }
    adopted_.clear();
    shared_.clear();
    lastShared_.fill(nullptr);
    recentShared_.fill(nullptr);
    if (chunks_.empty()) {
        return;
    }
    const size_t limit = std::clamp(chunks_.size(), kLeastKept, kMostKept);
    tKept.Trim(limit);
    for (const Chunk& chunk : chunks_) {
        if (chunk.ForElements) {
            qxsan::Poison(chunk.Begin + kChunkHeader, chunk.Size - kChunkHeader);
            if (!tKept.Keep(chunk.Begin, limit)) {
                FreeChunk(chunk.Begin);
            }
            continue;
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

void* MlAllocateTreeBlock(size_t size) noexcept {
    MlTreeStorage* storage = tCurrent;
    return storage != nullptr ? storage->Allocate(size) : NodeAllocate(size);
}

void MlTreeStorage::MarkGone(void* element) noexcept { *static_cast<void**>(element) = nullptr; }

bool MlTreeStorage::IsGone(const void* element) noexcept { return *static_cast<void* const*>(element) == nullptr; }
