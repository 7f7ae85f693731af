#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "elements/celem_accent.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "model/ceq.h"
#include "model/info.h"
#include "foundation/node_pool.h"
#include "foundation/sanitizer.h"

#if defined(QX_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace QX_TEST_FILE {
namespace {

// A block from the pool of the size itself (pools are tested even where NodeAllocate leaves them aside), or from
// the heap above the largest pool size.
void* Take(size_t size) {
    node_pool* pool = NodePoolFor(size);
    return pool != nullptr ? pool->Allocate() : NodeAllocate(size);
}

// Blocks enough to fill a few slabs of the size (or a fixed count for sizes the heap serves).
size_t BlocksFor(size_t size) {
    const node_pool* pool = NodePoolFor(size);
    return pool != nullptr ? pool->BlocksPerSlab() * 3 + 5 : 200;
}

// Fills every byte of each block with a pattern of its own and checks that no other block wrote over it.
void FillAndCheck(const std::vector<void*>& blocks, size_t size) {
    for (size_t i = 0; i < blocks.size(); ++i) {
        std::memset(blocks[i], static_cast<int>(i * 7 + 1) & 0xFF, size);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
        const auto expected = static_cast<unsigned char>((i * 7 + 1) & 0xFF);
        ASSERT_EQ(bytes[0], expected) << "block " << i;
        ASSERT_EQ(bytes[size - 1], expected) << "block " << i;
    }
}

TEST(NodePool, BlocksAreDistinctAlignedAndReusedAfterFreeingInAnyOrder) {
    // Sizes of the smallest pool, pool boundaries, a node, the largest pool and two served by the heap.
    for (size_t size : {size_t{1}, size_t{8}, size_t{9}, size_t{64}, sizeof(ceq), size_t{504}, size_t{505},
                        size_t{4000}}) {
        SCOPED_TRACE(size);
        const size_t count = BlocksFor(size);
        std::vector<void*> blocks;
        for (size_t i = 0; i < count; ++i) {
            void* p = Take(size);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
            blocks.push_back(p);
        }
        EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), count);
        FillAndCheck(blocks, size);

        // Every other block goes back, then as many come out again: still no block handed out twice.
        std::vector<void*> kept;
        for (size_t i = 0; i < count; ++i) {
            if (i % 2 == 0) {
                NodeFree(blocks[i]);
            } else {
                kept.push_back(blocks[i]);
            }
        }
        while (kept.size() < count) {
            void* p = Take(size);
            ASSERT_NE(p, nullptr);
            kept.push_back(p);
        }
        EXPECT_EQ(std::set<void*>(kept.begin(), kept.end()).size(), count);
        FillAndCheck(kept, size);
        // Backwards this time.
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            NodeFree(*it);
        }
    }
    NodeFree(nullptr);
}

TEST(NodePool, EmptySlabsGoBackToTheHeapKeepingOneSpare) {
    node_pool* pool = NodePoolFor(48);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(NodePoolFor(505), nullptr);
    const size_t before = pool->SlabCount();
    std::vector<void*> blocks;
    for (size_t i = 0; i < pool->BlocksPerSlab() * 4; ++i) {
        blocks.push_back(pool->Allocate());
        ASSERT_NE(blocks.back(), nullptr);
    }
    EXPECT_GE(pool->SlabCount(), before + 3);
    for (void* p : blocks) {
        NodeFree(p);
    }
    EXPECT_LE(pool->SlabCount(), before + 1);
}

TEST(NodePool, AnEmptySlabWaitsInTheCacheForAnyPoolAndIsReleasedOnRequest) {
    // The slabs one pool empties serve the next pool that needs slabs, so that building a tree after another was
    // freed takes no fresh memory; NodePoolsRelease hands them back.
    node_pool* first = NodePoolFor(200);
    node_pool* second = NodePoolFor(40);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    NodePoolsRelease();
    EXPECT_EQ(node_pool::CachedSlabCount(), 0u);
    const size_t inUse = first->SlabCount();  // slabs other blocks of the size still hold

    std::vector<void*> blocks;
    for (size_t i = 0; i < first->BlocksPerSlab() * 4; ++i) {
        blocks.push_back(first->Allocate());
        ASSERT_NE(blocks.back(), nullptr);
    }
    std::set<uintptr_t> slabsOfFirst;
    for (void* p : blocks) {
        slabsOfFirst.insert(reinterpret_cast<uintptr_t>(p) / node_pool::kSlabBytes);
    }
    for (void* p : blocks) {
        NodeFree(p);
    }
    // Four slabs emptied: one stays as the pool's spare, the others wait in the cache.
    const size_t cached = node_pool::CachedSlabCount();
    EXPECT_EQ(cached, 3u);

    // The other pool takes its slabs from the cache before the heap, and its blocks are sound.
    const size_t count = second->BlocksPerSlab() * 3;
    std::vector<void*> taken;
    for (size_t i = 0; i < count; ++i) {
        taken.push_back(second->Allocate());
        ASSERT_NE(taken.back(), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(taken.back()) % 16, 0u);
    }
    EXPECT_LT(node_pool::CachedSlabCount(), cached);
    size_t reused = 0;
    for (void* p : taken) {
        reused += slabsOfFirst.count(reinterpret_cast<uintptr_t>(p) / node_pool::kSlabBytes);
    }
    EXPECT_GT(reused, 0u);
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), count);
    FillAndCheck(taken, 40);
    for (void* p : taken) {
        NodeFree(p);
    }

    EXPECT_GT(node_pool::CachedSlabCount(), 0u);
    EXPECT_GE(NodePoolsRelease(), node_pool::CachedSlabCount() * node_pool::kSlabBytes);
    EXPECT_EQ(node_pool::CachedSlabCount(), 0u);
    EXPECT_EQ(first->SlabCount(), inUse);
    EXPECT_EQ(NodePoolsRelease(), 0u);
    // The pools work on after a release.
    void* again = first->Allocate();
    ASSERT_NE(again, nullptr);
    NodeFree(again);
}

TEST(NodePool, ABlockOfSlabsIsHandedOutInAddressOrder) {
    // What makes a freshly read tree cheap to walk: nodes made one after another lie one after another.
    node_pool* pool = NodePoolFor(sizeof(ceq));
    ASSERT_NE(pool, nullptr);
    const size_t count = pool->BlocksPerSlab() * 3;
    std::vector<char*> blocks;
    for (size_t i = 0; i < count; ++i) {
        blocks.push_back(static_cast<char*>(pool->Allocate()));
    }
    size_t inOrder = 0;
    for (size_t i = 1; i < count; ++i) {
        const ptrdiff_t step = blocks[i] - blocks[i - 1];
        if (step > 0 && static_cast<size_t>(step) < sizeof(ceq) + 32) {
            ++inOrder;
        }
    }
    // At least the two slabs begun by this loop were carved in order.
    EXPECT_GE(inOrder, pool->BlocksPerSlab() * 2 - 2);
    for (char* p : blocks) {
        NodeFree(p);
    }
}

TEST(NodePool, ATreeAndItsRecordsGiveBackTheirSlabs) {
    if (!NodePoolsInUse()) {
        GTEST_SKIP() << "nodes come from the heap in this build";
    }
    node_pool* nodes = NodePoolFor(sizeof(ceq));
    node_pool* records = NodePoolFor(sizeof(cinfo_char));
    ASSERT_NE(nodes, nullptr);
    ASSERT_NE(records, nullptr);
    const size_t nodesBefore = nodes->SlabCount();
    const size_t recordsBefore = records->SlabCount();

    ceq* root = celem_box::Create(0, 0);
    ASSERT_NE(root, nullptr);
    ceq* last = nullptr;
    const uint32_t count = static_cast<uint32_t>(nodes->BlocksPerSlab() * 5);
    for (uint32_t i = 0; i < count; ++i) {
        ceq* c = celem_char::Create(0, 'a' + i % 26);
        ASSERT_NE(c, nullptr);
        if (i % 3 == 0) {
            ceq::AttachAccentAt2(c, celem_accent::Create(2, 12));
        }
        if (last == nullptr) {
            ceq::SetChildren(root, c);
        } else {
            ceq::InsertListAfter(last, c);
        }
        last = c;
    }
    EXPECT_GE(nodes->SlabCount(), nodesBefore + 5);
    EXPECT_GT(records->SlabCount(), recordsBefore);
    ceq::DeleteTree(root);
    EXPECT_LE(nodes->SlabCount(), nodesBefore + 1);
    EXPECT_LE(records->SlabCount(), recordsBefore + 1);
}

#if defined(QX_ASAN)
TEST(NodePool, AFreedBlockIsPoisonedUntilHandedOutAgain) {
    EXPECT_FALSE(NodePoolsInUse());
    for (size_t size : {size_t{24}, sizeof(ceq), size_t{4000}}) {
        SCOPED_TRACE(size);
        auto* p = static_cast<char*>(Take(size));
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(__asan_address_is_poisoned(p));
        EXPECT_FALSE(__asan_address_is_poisoned(p + size - 1));
        NodeFree(p);
        EXPECT_TRUE(__asan_address_is_poisoned(p));
        EXPECT_TRUE(__asan_address_is_poisoned(p + size - 1));
    }
}
#endif

}  // namespace
}  // namespace QX_TEST_FILE
