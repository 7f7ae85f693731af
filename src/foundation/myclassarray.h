// An array of object pointers that may own its objects (an owning array deletes them when it is emptied).
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/myarray.h"
#include "foundation/myvm.h"

template <typename T>
class myclassarray {
public:
    explicit myclassarray(bool owning = true) {
        Init();
        owning_ = owning ? 1 : 0;
    }
    virtual ~myclassarray() { RemoveAll(); }
    myclassarray(const myclassarray&) = delete;
    myclassarray& operator=(const myclassarray&) = delete;

    void Init() {
        items_ = nullptr;
        growthStep_ = 5;
        count_ = 0;
        capacity_ = 0;
        owning_ = 1;
    }

    uint32_t GetCount() const { return count_; }
    uint32_t GetCapacity() const { return capacity_; }
    bool IsOwning() const { return owning_ != 0; }
    void SetOwning(bool owning) { owning_ = owning ? 1 : 0; }

    bool Reserve(uint32_t n) {
        if (n == 0) {
            return false;
        }
        if (static_cast<uint64_t>(count_) + n < capacity_) {
            return true;
        }
        const uint32_t capacity = qx_detail::GrownCapacity(capacity_, growthStep_, n);
        const size_t bytes = MulSize(capacity, sizeof(T*));
        void* block = items_ == nullptr ? GetVM().Alloc(bytes) : GetVM().Realloc(items_, bytes);
        if (block == nullptr) {
            return false;
        }
        items_ = static_cast<T**>(block);
        capacity_ = capacity;
        return true;
    }

    // Copies n pointers after the last.
    bool Append(T* const* source, uint32_t n) {
        if (n == 0 || source == nullptr) {
            return false;
        }
        if (qx_detail::PointsInto(source, items_, sizeof(T*) * capacity_)) {
            // The source lies in our own storage, which growth may move.
            const size_t bytes = MulSize(n, sizeof(T*));
            T** copy = static_cast<T**>(GetVM().Alloc(bytes));
            std::memcpy(copy, source, bytes);
            bool ok = false;
            try {
                ok = Append(copy, n);
            } catch (...) {
                GetVM().Free(copy);
                throw;
            }
            GetVM().Free(copy);
            return ok;
        }
        if (!Reserve(n)) {
            return false;
        }
        std::memcpy(items_ + count_, source, sizeof(T*) * n);
        count_ += n;
        return true;
    }
    bool Append(T* item) { return Append(&item, 1); }

    // Adds n null pointers.
    bool AppendEmpty(uint32_t n) {
        if (n == 0 || !Reserve(n)) {
            return false;
        }
        std::memset(items_ + count_, 0, sizeof(T*) * n);
        count_ += n;
        return true;
    }

    bool GetAt(uint32_t i, T** out) const {
        if (i >= count_ || out == nullptr) {
            return false;
        }
        *out = items_[i];
        return true;
    }
    // The pointer at i, or null when i is out of range.
    T* Get(uint32_t i) const { return i < count_ ? items_[i] : nullptr; }

    // Deletes the objects when owning, frees the storage and empties the array.
    void RemoveAll() {
        if (capacity_ == 0) {
            return;
        }
        if (owning_ == 1) {
            for (uint32_t i = 0; i < count_; ++i) {
                delete items_[i];
            }
        }
        GetVM().Free(items_);
        items_ = nullptr;
        count_ = 0;
        capacity_ = 0;
    }

private:
    T** items_;
    uint32_t growthStep_;
    uint32_t count_;
    uint32_t capacity_;
    uint8_t owning_;
};
