// The memory of one conversion tree. A conversion reads its text into a tree of up to hundreds of thousands of
// elements, writes the tree out once and drops it; element by element, dropping it walks the whole tree a third
// time, which for a large tree means reading it back from main memory only to give it up. While a storage is
// the current one of its thread (MlTreeStorageScope), every element created on that thread takes its block from
// the storage, one after the other in large chunks, and the storage gives all its chunks back at once.
//
// An element whose members own memory of their own (a long text, a vector) hands itself to the storage
// (CMlBase::AdoptIntoStorage) and is destroyed when the storage releases, its children detached first; the child
// lists of elements in a storage lie in the storage too. Every other element of the tree goes with its chunk,
// without a destructor call: its destructor would only give memory back. An element may still be deleted on its
// own at any time (its children go with it, as always); the storage then only marks its block as gone.
//
// The owner of a tree in a storage drops the tree with MlTreeStorage::ReleaseTree. When an element from
// outside the storage was put into the tree, the tree is deleted element by element as usual (the storage
// knows by AddChild), so that the outside element is freed.
//
// Storages and their trees belong to one thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

class CMlAttribute;
class CMlBase;
class CMlTemplate;

class MlTreeStorage {
public:
    MlTreeStorage();
    // Releases what is left.
    ~MlTreeStorage();
    MlTreeStorage(const MlTreeStorage&) = delete;
    MlTreeStorage& operator=(const MlTreeStorage&) = delete;

    // A block of `size` bytes at a multiple of 16; null when memory is short.
    void* Allocate(size_t size) noexcept;
    // Whether the address lies in one of this storage's blocks.
    bool Holds(const void* address) const noexcept;
    // The storage of this thread whose blocks hold the address; null for any other address.
    static MlTreeStorage* Holding(const void* address) noexcept;
    // The storage of an element that lies in one (CMlBase::IsStored), at once.
    static MlTreeStorage* OfElement(const void* element) noexcept;
    // The storage elements are created in on this thread now; null when none is.
    static MlTreeStorage* Current() noexcept;
    // Frees the chunks this thread keeps for its next tree (a document closed after a large conversion gives its
    // memory back); the next conversion asks the system again.
    static void FreeKeptChunks() noexcept;
    // Whether the current storage of this thread holds the address (an element asks as it is constructed).
    static bool CurrentHolds(const void* address) noexcept;

    // Keeps an element of this storage whose members own memory, to be destroyed on release.
    void Adopt(CMlBase* element);
    // An element of a storage destroyed on its own (or whose constructor failed) is marked in its block, which
    // holds nothing from then on, so that the release passes it by.
    static void MarkGone(void* element) noexcept;
    static bool IsGone(const void* element) noexcept;
    // The storage's copy of a style record, the same for every element given an equal record (all members
    // equal); it is never changed. Throws std::bad_alloc when there is no memory for it.
    const CMlAttribute* Share(const CMlAttribute& record);
    // Noted by AddChild: an element from elsewhere became the child of one in this storage.
    void NoteForeignChild() noexcept { foreign_ = true; }

    // Drops the tree whose top element is `top` (null does nothing). In this storage and holding only its
    // elements, the tree goes with the release of the storage; otherwise it is deleted element by element now.
    void ReleaseTree(CMlBase* top) noexcept;
    // Destroys the adopted elements that are still there and gives every chunk back; the storage can then be
    // used again. Elements of the storage must no longer be in use.
    void Release() noexcept;

    // Chunks held, and chunks this thread keeps for its next trees; for tests.
    size_t ChunkCount() const noexcept { return chunks_.size(); }
    static size_t KeptChunkCount() noexcept;
    // Bytes of all the chunks the storages of this thread have taken so far, kept chunks reused and large blocks'
    // own chunks included: the difference over a conversion is the memory its tree took. For tests.
    static size_t TakenBytes() noexcept;

private:
    struct Chunk {
        char* Begin;
        size_t Size;
        bool ForElements;  // a chunk of the standard size for elements, else one large block's own
    };
    friend class MlTreeStorageScope;

    // A chunk for elements (size 0), where blocks start after its header, or one of its own for a large block.
    char* NewChunk(size_t size) noexcept;
    // Puts a record found or made by Share first among the records shared last.
    void NoteShared(const CMlAttribute* record) noexcept;

    std::vector<Chunk> chunks_;
    char* next_ = nullptr;   // the free part of the newest chunk
    char* end_ = nullptr;
    std::vector<CMlBase*> adopted_;
    std::unordered_multimap<uint64_t, const CMlAttribute*> shared_;  // by a hash of all members
    // The records shared last, newest first; null past the last one.
    static constexpr size_t kLastShared = 4;
    std::array<const CMlAttribute*, kLastShared> lastShared_{};
    static constexpr size_t kRecentShared = 16;
    std::array<const CMlAttribute*, kRecentShared> recentShared_{};  // by the hash's low bits
    bool foreign_ = false;
    MlTreeStorage* previousLive_ = nullptr;  // this thread's storages, newest first
    MlTreeStorage* nextLive_ = nullptr;
};

// Makes the storage the current one of this thread for the guard's lifetime; guards nest.
class MlTreeStorageScope {
public:
    explicit MlTreeStorageScope(MlTreeStorage& storage) noexcept;
    ~MlTreeStorageScope();
    MlTreeStorageScope(const MlTreeStorageScope&) = delete;
    MlTreeStorageScope& operator=(const MlTreeStorageScope&) = delete;

private:
    MlTreeStorage* previous_;
};

// The allocator of a container inside an element: from the element's tree storage, where the memory goes with the
// storage (the element then need not be destroyed for it), else from the general heap.
template <class T>
class MlTreeAllocator {
public:
    using value_type = T;

    explicit MlTreeAllocator(MlTreeStorage* storage = nullptr) noexcept : storage_(storage) {}
    template <class U>
    MlTreeAllocator(const MlTreeAllocator<U>& other) noexcept : storage_(other.Storage()) {}  // NOLINT

    T* allocate(size_t count) {
        if (count > SIZE_MAX / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        if (storage_ == nullptr) {
            return std::allocator<T>().allocate(count);
        }
        void* block = storage_->Allocate(count * sizeof(T));
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t count) noexcept {
        if (storage_ == nullptr) {
            std::allocator<T>().deallocate(block, count);
        }
    }

    MlTreeStorage* Storage() const noexcept { return storage_; }
    friend bool operator==(const MlTreeAllocator& a, const MlTreeAllocator& b) noexcept {
        return a.storage_ == b.storage_;
    }

private:
    MlTreeStorage* storage_;
};

template <class T>
using MlTreeVector = std::vector<T, MlTreeAllocator<T>>;

// A block for an element: from the current storage of this thread, else from the node pools. Null when memory
// is short.
void* MlAllocateTreeBlock(size_t size) noexcept;
