// A few bytes of matrix text claiming a huge or negative grid are refused before anything is built: counted
// through the program's allocation functions, which this test binary replaces with counting ones, and through the
// chunks the conversion tree's storage takes (its elements come from there, not from operator new).
#include <atomic>
#include <cstdlib>
#include <new>

#include "convert/tree/ml_tree_storage.h"
#include "convert_export/treaders_fixture.h"

namespace {

// Turned on just around the read under test, so that memory taken by the test framework and by
// building the input stays out of the figures. Allocation itself works the same either way.
std::atomic<bool> gCounting{false};
std::atomic<size_t> gLargest{0};
// Sums the sizes requested. Freed blocks are not subtracted, so this is not the memory in use at
// one time.
std::atomic<size_t> gTotal{0};

void* CountedAllocation(size_t size) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) {
        gTotal.fetch_add(size, std::memory_order_relaxed);
        size_t largest = gLargest.load(std::memory_order_relaxed);
        // A failed exchange loads the current value into largest, and the loop then tests again.
        // It ends once this size is stored or another thread has stored one at least as big.
        while (size > largest && !gLargest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
        }
    }
    // malloc(0) may return null, which CountedOrThrow would take for a lack of memory, so at least
    // one byte is asked for.
    return std::malloc(size == 0 ? 1 : size);
}

// The plain forms of operator new may not return null, so failure becomes bad_alloc here; the
// nothrow forms call CountedAllocation directly.
void* CountedOrThrow(size_t size) {
    void* block = CountedAllocation(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

// These replace the global operators for the whole binary. Every new here ends in malloc, so every
// delete below must end in free; change the two sides together.
void* operator new(size_t size) { return CountedOrThrow(size); }
void* operator new[](size_t size) { return CountedOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

class TreadersAllocationTest : public QxfTest {};

TEST_F(TreadersAllocationTest, HostileGridsAllocateNothingLarge) {
    const char* contents[] = {
        "\\T(47,2000000000,1,0,0){\\R(0,0){\\B{}}}",
        "\\T(47,2000000000,0,0,0){}",
        "\\T(47,1,2000000000,0,0){\\R(0,0){\\B{}}}",
        "\\T(47,-1,1,0,0){\\R(0,0){\\B{}}}",
        "\\T(47,1,-2000000000,0,0){}",
    };
    for (const char* content : contents) {
        MlResetConversionContext();
        MlConversionScope scope;
        auto parser = QxfMakeParser(QxfVariant::MathML);
        const std::string text = QxfWithContent(content);
        gLargest = 0;
        gTotal = 0;
        // TakenBytes covers more than this read, so the difference between two readings is what
        // counts.
        const size_t storageBefore = MlTreeStorage::TakenBytes();
        gCounting = true;
        const bool read = parser->ReadQxf(text);
        gCounting = false;
        const size_t storage = MlTreeStorage::TakenBytes() - storageBefore;
        EXPECT_FALSE(read) << content;
        EXPECT_EQ(ErrorCode(), 3) << content;
        EXPECT_EQ(ErrorAt(), "CMlQxf::ReadMatrix") << content;
        // The limit is 1048576 bytes. Even one byte for each of 2000000000 claimed cells would go
        // far beyond it.
        EXPECT_LT(gLargest.load(), size_t{1} << 20) << content;
        // The tree's own storage does not pass through operator new, so its bytes are added to the
        // total.
        EXPECT_LT(gTotal.load() + storage, size_t{1} << 20) << content;
        EXPECT_EQ(parser->GetTopEquation()->GetChildCount(), 0) << content;
    }
}

// The counters see what the readers build: the elements of a real grid of a thousand cells are counted.
TEST_F(TreadersAllocationTest, CounterSeesTheGridOfAValidMatrix) {
    std::string content = "\\T(47,10,100,0,0){";
    // Each \R holds ten boxes and there are a hundred of them, matching the 10 and 100 in the
    // header and giving 1000 cells.
    for (int c = 0; c < 100; ++c) {
        content += "\\R(0,0){\\B{}\\B{}\\B{}\\B{}\\B{}\\B{}\\B{}\\B{}\\B{}\\B{}}";
    }
    content += "}";
    MlResetConversionContext();
    MlConversionScope scope;
    auto parser = QxfMakeParser(QxfVariant::MathML);
    const std::string text = QxfWithContent(content);
    gTotal = 0;
    const size_t storageBefore = MlTreeStorage::TakenBytes();
    gCounting = true;
    const bool read = parser->ReadQxf(text);
    gCounting = false;
    const size_t storage = MlTreeStorage::TakenBytes() - storageBefore;
    ASSERT_TRUE(read);
    // A lower bound of one CMlBox per cell. Without this, counters that saw nothing would let the
    // test above pass for any reader.
    EXPECT_GT(gTotal.load() + storage, 1000 * sizeof(CMlBox));
}

}  // namespace
