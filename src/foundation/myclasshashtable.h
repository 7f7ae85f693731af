// A chained hash table keyed by myhash objects. Entries and buckets come from the platform allocator. The table
// may own its keys, its values or both; an entry whose key and value are one object deletes it once.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/myobj.h"
#include "foundation/myvm.h"

template <typename T>
class myclasshashtable {
public:
    myclasshashtable(bool ownsKeys = true, bool ownsValues = true) {
        Init();
        ownsKeys_ = ownsKeys ? 1 : 0;
        ownsValues_ = ownsValues ? 1 : 0;
        Create(11, 0.75f);
    }
    virtual ~myclasshashtable() {
        RemoveAll();
        GetVM().Free(buckets_);
    }
    myclasshashtable(const myclasshashtable&) = delete;
    myclasshashtable& operator=(const myclasshashtable&) = delete;

    void Init() {
        buckets_ = nullptr;
        bucketCount_ = 0;
        count_ = 0;
        threshold_ = 0;
        load_ = 0;
        ownsKeys_ = 1;
        ownsValues_ = 1;
    }

    // A zeroed array of `buckets` chains (1 when 0); growth after load * buckets entries.
    void Create(uint32_t buckets, float load) {
        RemoveAll();
        if (buckets == 0) {
            buckets = 1;
        }
        Entry** fresh = static_cast<Entry**>(GetVM().Alloc(MulSize(buckets, sizeof(Entry*))));
        std::memset(fresh, 0, sizeof(Entry*) * buckets);
        GetVM().Free(buckets_);
        buckets_ = fresh;
        bucketCount_ = buckets;
        load_ = load;
        threshold_ = Threshold(load, buckets);
    }

    // Stores value under key. An existing equal key takes the new value and the previous value is returned (not
    // deleted); otherwise the entry is added (growing first when full) and null is returned. A null key or value
    // changes nothing.
    T* Set(myhash* key, T* value) {
        if (key == nullptr || value == nullptr) {
            return nullptr;
        }
        const uint32_t h = key->Hash();
        if (Entry* e = FindEntry(key, h)) {
            T* old = e->value;
            e->value = value;
            return old;
        }
        if (count_ >= threshold_) {
            Rehash();
        }
        Entry* e = static_cast<Entry*>(GetVM().Alloc(sizeof(Entry)));
        e->hash = h;
        e->key = key;
        e->value = value;
        Entry*& head = buckets_[BucketOf(h)];
        e->next = head;
        head = e;
        ++count_;
        return nullptr;
    }

    bool Lookup(const myhash* key, T** out) const {
        if (key == nullptr) {
            return false;
        }
        Entry* e = FindEntry(key, key->Hash());
        if (e == nullptr) {
            return false;
        }
        if (out != nullptr) {
            *out = e->value;
        }
        return true;
    }

    bool Remove(const myhash* key) {
        if (key == nullptr || count_ == 0) {
            return false;
        }
        const uint32_t h = key->Hash();
        for (Entry** link = &buckets_[BucketOf(h)]; *link != nullptr; link = &(*link)->next) {
            Entry* e = *link;
            if (Matches(e, key, h)) {
                *link = e->next;
                --count_;
                DeleteEntryObjects(e);
                GetVM().Free(e);
                return true;
            }
        }
        return false;
    }

    void RemoveAll() {
        for (uint32_t b = 0; b < bucketCount_; ++b) {
            Entry* e = buckets_[b];
            buckets_[b] = nullptr;
            while (e != nullptr) {
                Entry* next = e->next;
                DeleteEntryObjects(e);
                GetVM().Free(e);
                e = next;
            }
        }
        count_ = 0;
    }

    // Visits every (key, value) pair, bucket by bucket.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        for (uint32_t b = 0; b < bucketCount_; ++b) {
            for (Entry* e = buckets_[b]; e != nullptr; e = e->next) {
                fn(e->key, e->value);
            }
        }
    }

    uint32_t GetCount() const { return count_; }
    uint32_t GetBucketCount() const { return bucketCount_; }
    uint32_t GetThreshold() const { return threshold_; }

private:
    struct Entry {
        uint32_t hash;
        myhash* key;
        T* value;
        Entry* next;
    };

    static uint32_t Threshold(float load, uint32_t buckets) {
        const double t = static_cast<double>(load) * buckets;
        if (!(t > 0)) {
            return 0;
        }
        return t >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(t);
    }

    uint32_t BucketOf(uint32_t h) const { return (h & 0x7FFFFFFFu) % bucketCount_; }

    static bool Matches(const Entry* e, const myhash* key, uint32_t h) {
        return e->hash == h && e->key->IsEqual(key);
    }

    Entry* FindEntry(const myhash* key, uint32_t h) const {
        for (Entry* e = buckets_[BucketOf(h)]; e != nullptr; e = e->next) {
            if (Matches(e, key, h)) {
                return e;
            }
        }
        return nullptr;
    }

    static bool SameObject(const myhash* key, const T* value) {
        if constexpr (std::is_base_of_v<myhash, T>) {
            return static_cast<const myhash*>(value) == key;
        } else {
            return static_cast<const void*>(value) == static_cast<const void*>(key);
        }
    }

    void DeleteEntryObjects(Entry* e) {
        const bool same = SameObject(e->key, e->value);
        if (ownsValues_ != 0) {
            delete e->value;
        }
        if (ownsKeys_ != 0 && !(same && ownsValues_ != 0)) {
            delete e->key;
        }
    }

    // Buckets 11, 23, 47, 95, ...; entries move from the last old bucket to the first, each chain from its head,
    // to the head of their new chain.
    void Rehash() {
        const uint64_t grown = static_cast<uint64_t>(bucketCount_) * 2 + 1;
        if (grown > UINT32_MAX) {
            return;  // keep chaining in the table we have
        }
        const auto newCount = static_cast<uint32_t>(grown);
        Entry** fresh = static_cast<Entry**>(GetVM().Alloc(MulSize(newCount, sizeof(Entry*))));
        std::memset(fresh, 0, sizeof(Entry*) * newCount);
        for (uint32_t b = bucketCount_; b-- > 0;) {
            Entry* e = buckets_[b];
            while (e != nullptr) {
                Entry* next = e->next;
                const uint32_t nb = (e->hash & 0x7FFFFFFFu) % newCount;
                e->next = fresh[nb];
                fresh[nb] = e;
                e = next;
            }
        }
        GetVM().Free(buckets_);
        buckets_ = fresh;
        bucketCount_ = newCount;
        threshold_ = Threshold(load_, newCount);
    }

    Entry** buckets_;
    uint32_t bucketCount_;
    uint32_t count_;
    uint32_t threshold_;
    float load_;
    uint8_t ownsKeys_;
    uint8_t ownsValues_;
};
