/*
 * Checks the growable array, stack, object array, red-black tree and hash table templates, mostly
 * for who owns an item and when it is released. Release callbacks write item values into
 * file-level vectors, and small object types count their constructions or deletions, so a leak or
 * a double release shows up as a wrong number. These vectors and counters outlive a single test,
 * so a test that relies on one clears it first or builds on a helper that does. Expected orders
 * come from standard library sorting or from literal lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "foundation/myarray.h"
#include "foundation/myclassarray.h"
#include "foundation/myclasshashtable.h"
#include "foundation/myrbtree.h"
#include "foundation/mystring.h"

namespace QX_TEST_FILE {
namespace {

std::vector<int> g_released;
// Stores the value rather than the address, because the item's storage may be gone by the time a
// test looks at the record.
void RecordRelease(int* item) {
    g_released.push_back(*item);
}

std::vector<int> Items(const myarray<int>& a) {
    return std::vector<int>(a.GetItems(), a.GetItems() + a.GetCount());
}

// The caller owns the returned array. The record is cleared after filling, so a test sees just the
// releases caused by its own calls.
myarray<int>* MakeArray(std::initializer_list<int> items, myarray<int>::ReleaseFn release = &RecordRelease) {
    auto* a = new myarray<int>(release);
    for (int v : items) {
        a->Append(&v, 1);
    }
    g_released.clear();
    return a;
}

// Growth happens when the needed count reaches the capacity, not when it passes it. One item gives
// 1 + 5 = 6, the sixth gives 6 + 5 = 11, the eleventh 16 and the sixteenth 21, so 16 items end
// with room for 21.
TEST(MyArray, GrowsFromEmptyInStepsOfFive) {
    myarray<int> a;
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(a.Append(&i, 1));
        if (capacities.empty() || capacities.back() != a.GetCapacity()) {
            capacities.push_back(a.GetCapacity());
        }
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{6, 11, 16, 21}));
    EXPECT_FALSE(a.Reserve(0));
    EXPECT_THROW(a.Reserve(UINT32_MAX), uint32_t);  // a capacity a u32 cannot hold
    // The throwing Reserve must leave capacity and count as they were.
    EXPECT_EQ(a.GetCapacity(), 21u);
    EXPECT_EQ(a.GetCount(), 16u);
    EXPECT_FALSE(a.Append(nullptr, 1));
    int x = 0;
    EXPECT_FALSE(a.Append(&x, 0));
}

// SetAt may run past the end if it starts inside the array. Three items written at index 2 of {1,
// 2, 3} overwrite one and add two, so one release is expected, and it must see the old value 3.
TEST(MyArray, SetAtReleasesOverwrittenItemsAndExtends) {
    std::unique_ptr<myarray<int>> a(MakeArray({1, 2, 3}));
    const int three[] = {7, 8, 9};
    EXPECT_TRUE(a->SetAt(2, three, 3));
    EXPECT_EQ(g_released, std::vector<int>{3});
    EXPECT_EQ(Items(*a), (std::vector<int>{1, 2, 7, 8, 9}));
    g_released.clear();
    EXPECT_TRUE(a->SetAt(0, three, 2));
    EXPECT_EQ(g_released, (std::vector<int>{1, 2}));
    // The count is 5 by now, so index 5 is the end, and SetAt does not start there.
    EXPECT_FALSE(a->SetAt(5, three, 1));
    EXPECT_FALSE(a->SetAt(0, three, 0));
}

TEST(MyArray, InsertAndRemoveRanges) {
    std::unique_ptr<myarray<int>> a(MakeArray({1, 2, 3}));
    const int two[] = {8, 9};
    EXPECT_FALSE(a->InsertAt(3, two, 2));  // the end is Append's job
    EXPECT_TRUE(a->InsertAt(0, two, 2));
    EXPECT_EQ(Items(*a), (std::vector<int>{8, 9, 1, 2, 3}));
    // The index names the item that gets pushed back: index 4 holds 3, so the single 8 lands in
    // front of it.
    EXPECT_TRUE(a->InsertItems(4, two, 1));
    EXPECT_EQ(Items(*a), (std::vector<int>{8, 9, 1, 2, 8, 3}));

    std::unique_ptr<myarray<int>> b(MakeArray({1, 2, 3}));
    // A count that is too large is cut to what remains: from index 1 of three items, 100 becomes
    // 2.
    EXPECT_TRUE(b->RemoveAt(1, 100));
    EXPECT_EQ(Items(*b), std::vector<int>{1});
    EXPECT_EQ(g_released, (std::vector<int>{2, 3}));
    // One item is left, so index 1 is already out of range.
    EXPECT_FALSE(b->RemoveAt(1, 1));
    EXPECT_FALSE(b->RemoveAt(0, 0));

    // Items taken from the array itself survive the growth that moves its storage.
    std::unique_ptr<myarray<int>> c(MakeArray({1, 2, 3, 4, 5}));
    ASSERT_EQ(c->GetCapacity(), 6u);
    EXPECT_TRUE(c->Append(c->GetItems(), 5));
    EXPECT_EQ(Items(*c), (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
    // The source, items 4 and 5 at index 8, lies behind the insertion point and is itself shifted
    // by two. Copying from the old address after the shift would pick up the wrong items.
    EXPECT_TRUE(c->InsertAt(1, c->GetItems() + 8, 2));
    EXPECT_EQ(Items(*c), (std::vector<int>{1, 4, 5, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
    g_released.clear();
    c.reset();
    EXPECT_EQ(g_released.size(), 12u);  // destruction releases every item in use
}

// The fixed seed makes a failure repeatable. An empty array is the special case: Sort returns
// false and the sorted flag stays off.
TEST(MyArray, SortAgreesWithStdSortAndTracksTheFlag) {
    using Item = std::array<uint8_t, 3>;
    std::mt19937 rng(12345);
    for (int size : {0, 1, 2, 3, 4, 5, 7, 16, 33, 100, 257, 1000}) {
        for (int round = 0; round < 4; ++round) {
            myarray<Item> a;
            std::vector<Item> expected;
            for (int i = 0; i < size; ++i) {
                // Narrow value ranges give many equal items.
                const auto mod = static_cast<unsigned>(round == 0 ? 3 : 256);
                Item it{static_cast<uint8_t>(rng() % mod), static_cast<uint8_t>(rng() % mod),
                        static_cast<uint8_t>(rng() % mod)};
                a.Append(&it, 1);
                expected.push_back(it);
            }
            std::sort(expected.begin(), expected.end());  // lexicographic = unsigned bytes in memory order
            EXPECT_EQ(a.Sort(), size != 0);
            ASSERT_EQ(a.GetCount(), expected.size());
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), a.GetItems())) << "size " << size;
            EXPECT_EQ(a.IsSorted(), size != 0);
        }
    }

    // The array takes a null release function, so removing an item here records nothing.
    std::unique_ptr<myarray<int>> a(MakeArray({3, 1, 2}, nullptr));
    a->Sort();
    EXPECT_TRUE(a->IsSorted());
    a->RemoveAt(0, 1);
    EXPECT_TRUE(a->IsSorted());  // removal keeps the order
    const int zero = 0;
    a->Append(&zero, 1);
    EXPECT_FALSE(a->IsSorted());
    a->Sort();
    // The default comparison works on bytes, which matches numeric order here because these small
    // non-negative ints differ in one byte.
    EXPECT_EQ(Items(*a), (std::vector<int>{0, 2, 3}));
    // Swapping an item with itself changes nothing, yet it still clears the sorted flag.
    EXPECT_TRUE(a->Swap(1, 1));
    EXPECT_FALSE(a->IsSorted());
    EXPECT_FALSE(a->Swap(0, 3));
}

// An owner that orders its items itself.
class DescendingArray : public myarray<int> {
public:
    // Negative means a comes first, so the larger value gets -1. Comparing instead of subtracting
    // avoids signed overflow.
    int CompareItems(const int* a, const int* b) const override { return *a > *b ? -1 : (*a < *b ? 1 : 0); }
};

// The -3 shows that the override is in use: compared as unsigned bytes it would rank above 12, but
// here it must come last.
TEST(MyArray, SortUsesTheOwnersComparison) {
    DescendingArray a;
    for (int v : {5, -3, 12, 0, 7, 7}) {
        a.Append(&v, 1);
    }
    a.Sort();
    EXPECT_EQ(Items(a), (std::vector<int>{12, 7, 7, 5, 0, -3}));
}

TEST(MyStack, PopHandsOverTheTopAndEmptyThrows) {
    mystack<int> s(&RecordRelease);
    // Earlier tests leave values in the record, and the emptiness check further down depends on a
    // clean start.
    g_released.clear();
    try {
        s.Pop();
        // Reached when Pop does not throw. Without it the try block would pass silently.
        ADD_FAILURE() << "Pop of an empty stack returned";
    } catch (uint32_t code) {
        EXPECT_EQ(code, 6u);
    }
    EXPECT_THROW(s.Top(), uint32_t);
    s.Push(1);
    s.Push(2);
    EXPECT_EQ(s.Top(), 2);
    EXPECT_EQ(s.Pop(), 2);
    EXPECT_TRUE(g_released.empty());  // the caller holds the popped item now
    EXPECT_EQ(s.Pop(), 1);
    EXPECT_EQ(s.GetCount(), 0u);
}

// The number of live objects rises and falls with construction and destruction. The destructor is
// an override, so deletion through a base pointer is counted too.
struct Counted : myobj {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;

TEST(MyClassArray, OwningArrayDeletesItsObjects) {
    {
        myclassarray<Counted> owning(true);
        Counted* objs[] = {new Counted, nullptr, new Counted};
        EXPECT_TRUE(owning.Append(objs, 3));
        // Adds two null slots, so the array holds five entries but just two objects. Its
        // destructor has to cope with the nulls.
        EXPECT_TRUE(owning.AppendEmpty(2));
        EXPECT_EQ(owning.GetCount(), 5u);
        // Starts as a non-null pointer so that the null check after GetAt proves the slot's value
        // was written.
        Counted* out = objs[0];
        EXPECT_TRUE(owning.GetAt(4, &out));
        EXPECT_EQ(out, nullptr);
        EXPECT_FALSE(owning.GetAt(5, &out));
        EXPECT_EQ(Counted::alive, 2);
    }
    EXPECT_EQ(Counted::alive, 0);

    // Lives on the stack and is stored twelve times below. An array that deleted its entries here
    // would free memory that never came from new.
    Counted kept;
    {
        myclassarray<Counted> borrowing(false);
        Counted* p = &kept;
        for (int i = 0; i < 12; ++i) {
            borrowing.Append(&p, 1);
        }
        EXPECT_EQ(borrowing.GetCapacity(), 16u);
    }
    EXPECT_EQ(Counted::alive, 1);
}

// The probe is the first argument and the stored item the second. The result is negative when the
// probe sorts before the stored item.
int16_t CompareInts(const int* probe, const int* stored) {
    return static_cast<int16_t>(*probe < *stored ? -1 : (*probe > *stored ? 1 : 0));
}
std::vector<int> g_freed;
void FreeInt(int* v) {
    g_freed.push_back(*v);
}

TEST(MyRbTree, KeepsOrderBalanceAndRefusesDuplicates) {
    std::vector<int> values(2000);
    for (int i = 0; i < 2000; ++i) {
        values[i] = i;
    }
    std::mt19937 rng(7);
    // Ascending, descending and shuffled input load the rebalancing differently; the first two
    // would turn an unbalanced tree into a list.
    std::vector<std::vector<int>> orders = {values, std::vector<int>(values.rbegin(), values.rend()), values};
    std::shuffle(orders[2].begin(), orders[2].end(), rng);
    for (auto& order : orders) {
        g_freed.clear();
        {
            myrbtree<int> tree(&CompareInts, &FreeInt);
            // Taken by reference so that Insert gets the address of the vector's element and not
            // of a loop copy. The vector outlives the tree, whose scope ends first.
            for (int& v : order) {
                ASSERT_TRUE(tree.Insert(&v));
            }
            const int height = tree.CheckInvariants();
            ASSERT_GT(height, 0);
            // If each path holds h black nodes, the tree has at least 2^h - 1 nodes. 2^10 - 1 =
            // 1023 fits in 2000 but 2^11 - 1 = 2047 does not, so 12 leaves a margin.
            EXPECT_LE(height, 12);  // black height of 2000 nodes
            int again = 1234;
            EXPECT_FALSE(tree.Insert(&again));
            EXPECT_EQ(tree.GetCount(), 2000u);
            int* found = nullptr;
            EXPECT_TRUE(tree.Find(&again, &found));
            // An equal value at another address finds the item stored earlier, not the probe.
            EXPECT_NE(found, &again);
            EXPECT_EQ(*found, 1234);
            int missing = 5000;
            EXPECT_FALSE(tree.Find(&missing, &found));
            // A failed Find also clears the output pointer, which still held the previous hit.
            EXPECT_EQ(found, nullptr);
            std::vector<int> inOrder;
            tree.ForEach([&](int* v) { inOrder.push_back(*v); });
            EXPECT_EQ(inOrder, values);
        }
        // Exactly 2000 frees also show that the refused duplicate was not passed to the free
        // function.
        EXPECT_EQ(g_freed.size(), 2000u);
    }
}

TEST(MyRbTree, NullsAndReset) {
    myrbtree<int> tree(&CompareInts, nullptr);
    EXPECT_FALSE(tree.Insert(nullptr));
    int a = 1;
    int* out = &a;
    EXPECT_FALSE(tree.Find(nullptr, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(tree.Insert(&a));
    tree.RemoveAll();
    // RemoveAll leaves the tree unable to take items, whereas Reset empties it and makes it usable
    // again.
    EXPECT_FALSE(tree.Insert(&a));  // no header until Reset
    tree.Reset();
    EXPECT_TRUE(tree.Insert(&a));
    tree.Reset();  // empties the old tree first
    EXPECT_TRUE(tree.IsEmpty());
    myrbtree<int> noCompare(nullptr, nullptr);
    EXPECT_FALSE(noCompare.Insert(&a));
}

// A value object that counts its deletions.
struct Value : myobj {
    static int deleted;
    int n;
    explicit Value(int v) : n(v) {}
    ~Value() override { ++deleted; }
};
int Value::deleted = 0;

// The thresholds fit three quarters of the bucket count, rounded down: 11 gives 8 and 23 gives 17.
// Eight entries fit without growth and the ninth moves the table to 2 * 11 + 1 = 23 buckets. Both
// keys and values are owned, hence the bare new calls.
TEST(MyClassHashTable, GrowsAtTheThresholdAndReplacesValues) {
    myclasshashtable<Value> table(true, true);
    EXPECT_EQ(table.GetBucketCount(), 11u);
    EXPECT_EQ(table.GetThreshold(), 8u);
    for (int i = 0; i < 8; ++i) {
        mystring* key = new mystring("k");
        key->AppendInt(i);
        EXPECT_EQ(table.Set(key, new Value(i)), nullptr);
    }
    EXPECT_EQ(table.GetBucketCount(), 11u);
    EXPECT_EQ(table.Set(new mystring("k8"), new Value(8)), nullptr);
    EXPECT_EQ(table.GetBucketCount(), 23u);
    EXPECT_EQ(table.GetThreshold(), 17u);
    EXPECT_EQ(table.GetCount(), 9u);

    for (int i = 0; i <= 8; ++i) {
        mystring probe("k");
        probe.AppendInt(i);
        Value* v = nullptr;
        ASSERT_TRUE(table.Lookup(&probe, &v)) << i;
        EXPECT_EQ(v->n, i);
    }
    mystring absent("k9");
    Value* v = nullptr;
    EXPECT_FALSE(table.Lookup(&absent, &v));

    // An existing key takes the new value and hands back the old one, which the caller now owns.
    mystring sameKey("k3");
    Value* replacement = new Value(33);
    Value* old = table.Set(&sameKey, replacement);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->n, 3);
    delete old;
    EXPECT_EQ(table.GetCount(), 9u);
    ASSERT_TRUE(table.Lookup(&sameKey, &v));
    EXPECT_EQ(v, replacement);

    // Reset because deleting the old value by hand above was counted as well.
    Value::deleted = 0;
    EXPECT_TRUE(table.Remove(&sameKey));
    EXPECT_FALSE(table.Remove(&sameKey));
    EXPECT_EQ(Value::deleted, 1);
    EXPECT_EQ(table.GetCount(), 8u);
    // The key is absent by now, and a null value stores nothing, so the table does not take
    // ownership of the stack key.
    EXPECT_EQ(table.Set(&sameKey, nullptr), nullptr);
    EXPECT_EQ(table.GetCount(), 8u);
    table.RemoveAll();
    // One deletion from Remove plus the eight values still in the table.
    EXPECT_EQ(Value::deleted, 9);
    EXPECT_EQ(table.GetCount(), 0u);
}

TEST(MyClassHashTable, LookupAsksTheStoredKeyAboutTheProbe) {
    // Keys with equal hashes but different bytes stay apart; growth keeps every entry reachable.
    myclasshashtable<Value> table(false, true);
    std::vector<mystring> keys;
    keys.reserve(200);
    for (int i = 0; i < 200; ++i) {
        keys.emplace_back("key-");
        keys.back().AppendInt(i * 7919);
    }
    for (int i = 0; i < 200; ++i) {
        table.Set(&keys[i], new Value(i));
    }
    EXPECT_EQ(table.GetBucketCount(), 383u);  // 11, 23, 47, 95, 191, 383
    // "aA" and "BB" share a hash (bytes taken from the last).
    mystring aa("aA");
    mystring bb("BB");
    // With 31 as the factor, "aA" gives 65 * 31 + 97 = 2112 and "BB" gives 66 * 31 + 66 = 2112.
    // The lookup of "BB" must therefore fail on comparing content, not on the hash.
    ASSERT_EQ(aa.Hash(), bb.Hash());
    table.Set(&aa, new Value(-1));
    Value* v = nullptr;
    EXPECT_FALSE(table.Lookup(&bb, &v));
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(table.Lookup(&keys[i], &v));
        EXPECT_EQ(v->n, i);
    }
}

// An object that is its own key.
struct SelfKeyed : myhash {
    static int deleted;
    uint32_t Hash() const override { return 42; }
    bool IsEqual(const myobj* other) const override { return other == this; }
    ~SelfKeyed() override { ++deleted; }
};
int SelfKeyed::deleted = 0;

TEST(MyClassHashTable, AnEntryThatIsItsOwnKeyIsDeletedOnce) {
    SelfKeyed::deleted = 0;
    {
        myclasshashtable<SelfKeyed> table(true, true);
        auto* a = new SelfKeyed;
        auto* b = new SelfKeyed;
        // Key and value are the same pointer while the table owns both, so deleting each in turn
        // would free the object twice.
        table.Set(a, a);
        table.Set(b, b);
        EXPECT_TRUE(table.Remove(a));
        EXPECT_EQ(SelfKeyed::deleted, 1);
    }
    EXPECT_EQ(SelfKeyed::deleted, 2);
}

}  // namespace
}  // namespace QX_TEST_FILE
