// Growable arrays of fixed-size items copied by bytes, and a stack on top of them. Storage comes from the platform
// allocator; a release callback, when set, receives every item the array gives up (overwritten, removed, destroyed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/myvm.h"

namespace qx_detail {

// New capacity for room for n more items: step * floor((capacity + step + n) / step) + 1, checked.
inline uint32_t GrownCapacity(uint32_t capacity, uint32_t step, uint64_t n) {
    const uint64_t s = step == 0 ? 1 : step;
    const uint64_t c = s * ((capacity + s + n) / s) + 1;
    if (c > UINT32_MAX) {
        throw kQxErrOutOfMemory;
    }
    return static_cast<uint32_t>(c);
}

// True when p points into the block [base, base + bytes).
inline bool PointsInto(const void* p, const void* base, size_t bytes) {
    const auto a = reinterpret_cast<uintptr_t>(p);
    const auto b = reinterpret_cast<uintptr_t>(base);
    return base != nullptr && a >= b && a < b + bytes;
}

}  // namespace qx_detail

template <typename T>
class myarray {
    static_assert(std::is_trivially_copyable_v<T>, "myarray copies its items as bytes");

public:
    using ReleaseFn = void (*)(T* item);

    explicit myarray(ReleaseFn release = nullptr) { Init(release); }
    virtual ~myarray() { RemoveAll(); }
    myarray(const myarray&) = delete;
    myarray& operator=(const myarray&) = delete;

    // Forgets the storage (without freeing it) and sets the release callback.
    bool Init(ReleaseFn release) {
        items_ = nullptr;
        sorted_ = 0;
        growthStep_ = 5;
        count_ = 0;
        capacity_ = 0;
        release_ = release;
        return true;
    }

    uint32_t GetCount() const { return count_; }
    uint32_t GetCapacity() const { return capacity_; }
    uint32_t GetGrowthStep() const { return growthStep_; }
    bool IsSorted() const { return sorted_ != 0; }
    const T* GetItems() const { return items_; }

    // Room for n more items. False for n = 0.
    bool Reserve(uint32_t n) {
        if (n == 0) {
            return false;
        }
        if (static_cast<uint64_t>(count_) + n < capacity_) {
            return true;
        }
        const uint32_t capacity = qx_detail::GrownCapacity(capacity_, growthStep_, n);
        const size_t bytes = MulSize(capacity, sizeof(T));
        void* block = items_ == nullptr ? GetVM().Alloc(bytes) : GetVM().Realloc(items_, bytes);
        if (block == nullptr) {
            return false;
        }
        items_ = static_cast<T*>(block);
        capacity_ = capacity;
        return true;
    }

    // Passes one item to the release callback, when one is set.
    void FreeItem(T* item) {
        if (release_ != nullptr && item != nullptr) {
            release_(item);
        }
    }

    virtual bool SetItem(uint32_t i, const T* source) {
        if (i >= count_ || source == nullptr) {
            return false;
        }
        std::memmove(items_ + i, source, sizeof(T));
        sorted_ = 0;
        return true;
    }

    virtual bool InsertItems(uint32_t i, const T* source, uint32_t n) { return InsertRange(i, source, n); }

    virtual bool Append(const T* source, uint32_t n) {
        if (n == 0 || source == nullptr) {
            return false;
        }
        Staged staged(*this, source, n);
        if (!Reserve(n)) {
            return false;
        }
        std::memcpy(items_ + count_, staged.Get(), sizeof(T) * n);
        count_ += n;
        sorted_ = 0;
        return true;
    }

    // Refuses i = count: appending is Append.
    virtual bool InsertAt(uint32_t i, const T* source, uint32_t n) { return InsertRange(i, source, n); }

    // Overwrites n items from i, releasing the overwritten ones; the part past the end extends the array.
    virtual bool SetAt(uint32_t i, const T* source, uint32_t n) {
        if (i >= count_ || n == 0 || source == nullptr) {
            return false;
        }
        const uint64_t end = static_cast<uint64_t>(i) + n;
        const uint32_t excess = end > count_ ? static_cast<uint32_t>(end - count_) : 0;
        Staged staged(*this, source, n);
        if (excess != 0 && !Reserve(excess)) {
            return false;
        }
        for (uint32_t k = i; k < i + (n - excess); ++k) {
            FreeItem(items_ + k);
        }
        std::memcpy(items_ + i, staged.Get(), sizeof(T) * n);
        count_ += excess;
        sorted_ = 0;
        return true;
    }

    // Removes min(n, count - i) items from i, releasing each. The sorted flag stays.
    virtual bool RemoveAt(uint32_t i, uint32_t n) {
        if (i >= count_ || n == 0) {
            return false;
        }
        const uint32_t k = n < count_ - i ? n : count_ - i;
        for (uint32_t j = i; j < i + k; ++j) {
            FreeItem(items_ + j);
        }
        std::memmove(items_ + i, items_ + i + k, sizeof(T) * (count_ - i - k));
        count_ -= k;
        return true;
    }

    virtual bool GetAt(uint32_t i, T* out) const {
        if (i >= count_ || out == nullptr) {
            return false;
        }
        std::memcpy(out, items_ + i, sizeof(T));
        return true;
    }

    // The two items' bytes in memory order as unsigned bytes: -1, 0 or 1.
    virtual int CompareItems(const T* a, const T* b) const {
        const int c = std::memcmp(a, b, sizeof(T));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    int CompareAt(uint32_t i, uint32_t j) const {
        T a{};
        T b{};
        GetAt(i, &a);
        GetAt(j, &b);
        return CompareItems(&a, &b);
    }

    bool Swap(uint32_t i, uint32_t j) {
        if (i >= count_ || j >= count_) {
            return false;
        }
        T a{};
        T b{};
        GetAt(i, &a);
        GetAt(j, &b);
        SetItem(j, &a);
        SetItem(i, &b);
        return true;
    }

    // Heap sort, ascending by CompareAt. Node 0 has the single child 1; every node k >= 1 has 2k and 2k + 1.
    bool Sort() {
        if (count_ == 0) {
            return false;
        }
        if (count_ < 2 || sorted_ != 0) {
            sorted_ = 1;
            return true;
        }
        uint32_t last = count_ - 1;
        for (uint32_t s = last / 2 + 1; s-- > 0;) {
            SiftDown(s, last);
        }
        for (;;) {
            Swap(0, last);
            const uint32_t old = last;
            --last;
            if (old == 1) {
                break;
            }
            SiftDown(0, last);
        }
        sorted_ = 1;
        return true;
    }

    // Releases every item in use, frees the storage and empties the array.
    void RemoveAll() {
        if (capacity_ == 0) {
            return;
        }
        if (release_ != nullptr) {
            for (uint32_t i = 0; i < count_; ++i) {
                FreeItem(items_ + i);
            }
        }
        GetVM().Free(items_);
        items_ = nullptr;
        capacity_ = 0;
        count_ = 0;
        sorted_ = 0;
    }

protected:
    void SiftDown(uint32_t s, uint32_t last) {
        if (static_cast<uint64_t>(s) * 2 > last) {
            return;
        }
        uint32_t cur = s;
        do {
            uint32_t c = 2 * cur;
            if (c < last && CompareAt(c, c + 1) < 0) {
                c = c + 1;
            }
            if (CompareAt(cur, c) >= 0) {
                break;
            }
            Swap(cur, c);
            cur = c;
        } while (static_cast<uint64_t>(cur) * 2 <= last);
    }

    // Holds a private copy of source items that live in this array's own storage, which growth may move.
    class Staged {
    public:
        Staged(const myarray& owner, const T* source, uint32_t n) : source_(source) {
            if (qx_detail::PointsInto(source, owner.items_, sizeof(T) * owner.capacity_)) {
                const size_t bytes = MulSize(n, sizeof(T));
                copy_ = static_cast<T*>(GetVM().Alloc(bytes));
                std::memcpy(copy_, source, bytes);
            }
        }
        ~Staged() { GetVM().Free(copy_); }
        Staged(const Staged&) = delete;
        Staged& operator=(const Staged&) = delete;
        const T* Get() const { return copy_ != nullptr ? copy_ : source_; }

    private:
        const T* source_;
        T* copy_ = nullptr;
    };

    bool InsertRange(uint32_t i, const T* source, uint32_t n) {
        if (i >= count_ || n == 0 || source == nullptr) {
            return false;
        }
        Staged staged(*this, source, n);
        if (!Reserve(n)) {
            return false;
        }
        std::memmove(items_ + i + n, items_ + i, sizeof(T) * (count_ - i));
        std::memcpy(items_ + i, staged.Get(), sizeof(T) * n);
        count_ += n;
        sorted_ = 0;
        return true;
    }

    T* items_;
    uint32_t sorted_;
    uint32_t growthStep_;
    uint32_t count_;
    uint32_t capacity_;
    ReleaseFn release_;
};

// A myarray used as a stack. Top and Pop throw 6 when it is empty.
template <typename T>
class mystack : public myarray<T> {
public:
    using typename myarray<T>::ReleaseFn;
    explicit mystack(ReleaseFn release = nullptr) : myarray<T>(release) {}

    bool Push(const T& item) { return this->Append(&item, 1); }

    T Top() const {
        if (this->count_ == 0) {
            throw kQxErrEmptyStack;
        }
        T item;
        this->GetAt(this->count_ - 1, &item);
        return item;
    }

    // Hands the last item to the caller and removes it. The item is not passed to the release callback: the
    // caller now holds it.
    T Pop() {
        if (this->count_ == 0) {
            throw kQxErrEmptyStack;
        }
        T item;
        this->GetAt(this->count_ - 1, &item);
        --this->count_;
        return item;
    }
};
