// A few bytes of matrix text claiming a huge or negative grid are refused before anything is built: counted
// through the program's allocation functions, which this test binary replaces with counting ones.
#include <atomic>
#include <cstdlib>
#include <new>

#include "convert_export/treaders_fixture.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<size_t> gLargest{0};
std::atomic<size_t> gTotal{0};

void* CountedAllocation(size_t size) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) {
        gTotal.fetch_add(size, std::memory_order_relaxed);
        size_t largest = gLargest.load(std::memory_order_relaxed);
        while (size > largest && !gLargest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
        }
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* CountedOrThrow(size_t size) {
    void* block = CountedAllocation(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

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
        gCounting = true;
        const bool read = parser->ReadQxf(text);
        gCounting = false;
        EXPECT_FALSE(read) << content;
        EXPECT_EQ(ErrorCode(), 3) << content;
        EXPECT_EQ(ErrorAt(), "CMlQxf::ReadMatrix") << content;
        EXPECT_LT(gLargest.load(), size_t{1} << 20) << content;
        EXPECT_LT(gTotal.load(), size_t{1} << 20) << content;
        EXPECT_EQ(parser->GetTopEquation()->GetChildCount(), 0) << content;
    }
}

// The counter sees what the readers allocate: the record the reader keeps of each column of a real grid of a hundred
// columns (its body, column and row alignment) is counted. (The elements themselves come from the tree's storage.)
TEST_F(TreadersAllocationTest, CounterSeesTheGridOfAValidMatrix) {
    std::string content = "\\T(47,10,100,0,0){";
    for (int c = 0; c < 100; ++c) {
        content += "\\R(0,0){\\B{}\\B{}\\B{}\\B{}\\B{}\\B{}\\B{}\\B{}\\B{}\\B{}}";
    }
    content += "}";
    MlResetConversionContext();
    MlConversionScope scope;
    auto parser = QxfMakeParser(QxfVariant::MathML);
    const std::string text = QxfWithContent(content);
    gTotal = 0;
    gCounting = true;
    const bool read = parser->ReadQxf(text);
    gCounting = false;
    ASSERT_TRUE(read);
    EXPECT_GE(gTotal.load(), 100 * (sizeof(std::string_view) + 2 * sizeof(int32_t)));
}

}  // namespace
