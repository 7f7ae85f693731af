// The storage of conversion trees: elements made while it is current lie in it, elements that own memory are
// destroyed when it releases, and a tree holding an element from elsewhere is freed element by element. Under
// AddressSanitizer the leak check also proves that no owned memory is left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_tree_storage.h"
#include "convert/tree/ml_vocab_words.h"
#include "convert/tree/ml_row_marks.h"
#include "convert/tree/ml_row_space.h"

namespace QX_TEST_FILE {
namespace {

int g_destroyed = 0;

// A leaf that counts its destructions; with `owns` set it owns memory and hands itself to its storage.
class CountedLeaf : public CMlBase {
public:
    explicit CountedLeaf(bool owns) : text_(owns ? std::string(100, 'x') : std::string()) {
        if (owns) {
            AdoptIntoStorage();
        }
    }
    ~CountedLeaf() override { ++g_destroyed; }

private:
    std::string text_;
};

// An element whose constructor fails after it handed itself to its storage.
class FailingLeaf : public CMlBase {
public:
    FailingLeaf() {
        AdoptIntoStorage();
        throw std::runtime_error("no");
    }
    ~FailingLeaf() override { ++g_destroyed; }
};

class TreeStorageTest : public ::testing::Test {
protected:
    void SetUp() override { g_destroyed = 0; }
};

TEST_F(TreeStorageTest, ElementsMadeInScopeLieInTheStorage) {
    MlTreeStorage storage;
    auto outside = std::make_unique<CMlBox>();
    EXPECT_FALSE(outside->IsStored());
    EXPECT_EQ(MlTreeStorage::Current(), nullptr);
    CMlBox* inside = nullptr;
    {
        const MlTreeStorageScope scope(storage);
        EXPECT_EQ(MlTreeStorage::Current(), &storage);
        inside = new CMlBox();
        {
            MlTreeStorage other;
            const MlTreeStorageScope nested(other);
            auto elsewhere = std::make_unique<CMlBox>();
            EXPECT_TRUE(elsewhere->IsStored());
            EXPECT_EQ(MlTreeStorage::Holding(elsewhere.get()), &other);
        }
        EXPECT_EQ(MlTreeStorage::Current(), &storage);
    }
    EXPECT_EQ(MlTreeStorage::Current(), nullptr);
    EXPECT_TRUE(inside->IsStored());
    EXPECT_EQ(MlTreeStorage::Holding(inside), &storage);
    EXPECT_EQ(MlTreeStorage::Holding(outside.get()), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(inside) % 16, 0U);
    storage.ReleaseTree(inside);
    storage.Release();
    EXPECT_EQ(storage.ChunkCount(), 0U);
}

// A tree of every element kind that owns memory (long texts, a matrix, scripts, child lists of all lengths, one
// list far above a chunk) goes with the storage; the adopted elements are destroyed once each, also when one of
// them was deleted before, and one whose constructor failed not at all.
TEST_F(TreeStorageTest, ReleaseDestroysWhatOwnsMemoryOnce) {
    MlTreeStorage storage;
    {
        const MlTreeStorageScope scope(storage);
        auto* top = new CMlBox();
        for (int i = 0; i < 20000; ++i) {
            top->AddChild(new CMlCharacter(i % 2 == 0 ? "x" : std::string(40, 'y'), 0, 0));
        }
        auto* row = new CMlBox();
        for (int i = 0; i < 5; ++i) {
            row->AddChild(new CountedLeaf(i % 2 == 0));
        }
        top->AddChild(row);
        top->AddChild(CMlMatrix::Create(3, 4, 0, 0).release());
        top->AddChild(CMlMultiScript::Create(2, 3));
        top->AddChild(new CMlComment(std::string(200, 'c')));
        top->AddChild(new CMlSpace(3));
        auto* gone = new CountedLeaf(true);
        delete gone;
        EXPECT_EQ(g_destroyed, 1);
        EXPECT_THROW(new FailingLeaf(), std::runtime_error);
        ASSERT_EQ(top->GetChildCount(), 20005);
        EXPECT_EQ(static_cast<CMlCharacter*>(top->GetChild(19999))->Text, std::string(40, 'y'));
        EXPECT_EQ(top->GetChild(20000), row);
        EXPECT_GT(storage.ChunkCount(), 1U);
        storage.ReleaseTree(top);
    }
    storage.Release();
    // The deleted leaf and the three that own memory; the two others went with their chunk.
    EXPECT_EQ(g_destroyed, 4);
    EXPECT_EQ(storage.ChunkCount(), 0U);

    // The storage serves the next tree.
    const MlTreeStorageScope scope(storage);
    auto* next = new CMlBox();
    next->AddChild(new CountedLeaf(true));
    EXPECT_TRUE(next->GetChild(0)->IsStored());
    storage.ReleaseTree(next);
    storage.Release();
    EXPECT_EQ(g_destroyed, 5);
}

// A thread keeps the chunks of its last tree for the next one, at least 8 MiB and no more than that once an
// ordinary tree follows a large one.
TEST_F(TreeStorageTest, ThreadKeepsTheChunksItsLastTreeNeeded) {
    const auto build = [](size_t elements) {
        MlTreeStorage storage;
        const MlTreeStorageScope scope(storage);
        auto* top = new CMlBox();
        for (size_t i = 0; i < elements; ++i) {
            top->AddChild(new CMlBox());
        }
        const size_t chunks = storage.ChunkCount();
        storage.ReleaseTree(top);
        storage.Release();
        return chunks;
    };
    const size_t large = build(200000);  // about 22 MiB
    ASSERT_GT(large, 128U);
    // All but the few chunks of its own the long child list took.
    EXPECT_GT(MlTreeStorage::KeptChunkCount(), large - 16);
    EXPECT_LE(MlTreeStorage::KeptChunkCount(), large);
    build(100);
    EXPECT_EQ(MlTreeStorage::KeptChunkCount(), 128U);
}

// A large tree goes on in chunks cut from larger regions: every element there still finds its storage, an owning
// one is destroyed on release, and a thread that ends gives every chunk and region back (the leak check).
TEST_F(TreeStorageTest, LargeTreeInRegionsFindsItsStorageAndGoesWithItsThread) {
    std::thread worker([] {
        MlTreeStorage storage;
        {
            const MlTreeStorageScope scope(storage);
            auto* top = new CMlBox();
            for (size_t i = 0; i < 100000; ++i) {
                top->AddChild(new CountedLeaf(i % 1000 == 0));
            }
            EXPECT_GT(storage.ChunkCount(), 64U);
            size_t strays = 0;
            for (uint32_t i = 0; i < static_cast<uint32_t>(top->GetChildCount()); ++i) {
                const CMlBase* child = top->GetChild(i);
                if (!child->IsStored() || MlTreeStorage::OfElement(child) != &storage) {
                    ++strays;
                }
            }
            EXPECT_EQ(strays, 0U);
            storage.ReleaseTree(top);
        }
        storage.Release();
    });
    worker.join();
    EXPECT_EQ(g_destroyed, 100);
}

// Elements of a storage given equal style records share one copy; changing one element's record changes no other.
TEST_F(TreeStorageTest, EqualStylesAreSharedAndChangedApart) {
    CMlAttribute italic;
    italic.Set = 1;
    italic.StyleFlags = 4;
    italic.FontName = "QXTimes";
    MlTreeStorage storage;
    const MlTreeStorageScope scope(storage);
    auto* top = new CMlBox();
    auto* a = new CountedLeaf(false);
    auto* b = new CountedLeaf(false);
    auto* c = new CountedLeaf(false);
    top->AddChild(a);
    top->AddChild(b);
    top->AddChild(c);
    a->SetStyle(italic);
    c->SetStyle(CMlAttribute{});
    b->SetStyle(italic);
    EXPECT_EQ(a->Style.get(), b->Style.get());
    b->EditStyle().Size = 14.0;
    EXPECT_NE(a->Style.get(), b->Style.get());
    EXPECT_EQ(a->Style->Size, -1.0);
    EXPECT_EQ(b->Style->Size, 14.0);
    EXPECT_EQ(b->Style->StyleFlags, 4);
    EXPECT_EQ(b->Style->FontName, "QXTimes");
    a->SetStyle(*b->Style);
    EXPECT_EQ(a->Style->Size, 14.0);
    // Outside a storage every element keeps its own record.
    CountedLeaf loose(false);
    loose.SetStyle(italic);
    EXPECT_NE(loose.Style.get(), b->Style.get());
    EXPECT_EQ(loose.Style->StyleFlags, 4);
    storage.ReleaseTree(top);
    storage.Release();
}

// An element from elsewhere in the tree: the whole tree is deleted element by element, each element once.
TEST_F(TreeStorageTest, ForeignChildIsFreedWithTheTree) {
    auto* foreign = new CountedLeaf(false);
    ASSERT_FALSE(foreign->IsStored());
    MlTreeStorage storage;
    {
        const MlTreeStorageScope scope(storage);
        auto* top = new CMlBox();
        auto* row = new CMlBox();
        row->AddChild(new CountedLeaf(true));
        row->AddChild(new CountedLeaf(false));
        row->AddChild(foreign);
        top->AddChild(row);
        storage.ReleaseTree(top);
    }
    EXPECT_EQ(g_destroyed, 3);
    storage.Release();
    EXPECT_EQ(g_destroyed, 3);
}

// A tree whose top element lies elsewhere is deleted as usual; the storage's own elements inside it too.
TEST_F(TreeStorageTest, TreeOutsideTheStorageIsDeleted) {
    MlTreeStorage storage;
    auto* top = new CMlBox();
    {
        const MlTreeStorageScope scope(storage);
        top->AddChild(new CountedLeaf(true));
    }
    top->AddChild(new CountedLeaf(false));
    storage.ReleaseTree(top);
    EXPECT_EQ(g_destroyed, 2);
    storage.Release();
    EXPECT_EQ(g_destroyed, 2);
}

}  // namespace
}  // namespace QX_TEST_FILE
