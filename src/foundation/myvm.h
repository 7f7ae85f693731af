// The platform object: the allocator behind every foundation type. Later the reference measuring context of the
// font service lives here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class FontService;

// Failure codes thrown as plain uint32_t values by the low layers.
inline constexpr uint32_t kQxErrOutOfMemory = 1;
inline constexpr uint32_t kQxErrFormat = 2;
inline constexpr uint32_t kQxErrStreamNotOpen = 3;
inline constexpr uint32_t kQxErrReadPastEnd = 4;
inline constexpr uint32_t kQxErrBadNumber = 5;
inline constexpr uint32_t kQxErrEmptyStack = 6;

class myvm {
public:
    virtual ~myvm();
    // A block of `size` bytes; null for size 0. Throws 1 when the heap has no room.
    virtual void* Alloc(size_t size) = 0;
    // Resizes a block; null (and nothing allocated) for a null block. Throws 1 when the heap fails, including a
    // request for size 0 on a live block (the block then stays valid).
    virtual void* Realloc(void* block, size_t size) = 0;
    // Frees a block; null and the marker values 1, 0xFFFFFFFF and 0xEDEDEDED are ignored.
    virtual void Free(void* block) = 0;
};

class myvm_pc : public myvm {
public:
    myvm_pc();
    ~myvm_pc() override;
    myvm_pc(const myvm_pc&) = delete;
    myvm_pc& operator=(const myvm_pc&) = delete;

    void* Alloc(size_t size) override;
    void* Realloc(void* block, size_t size) override;
    void Free(void* block) override;

    // The reference measuring context: the font service every text measurement goes through. Made on first use
    // by ReferenceFonts() (platform/fonts/font_service.h); tests put a fake in its place.
    FontService* Fonts() const { return fonts_.get(); }
    // Puts `service` in place and hands back the previous one.
    std::unique_ptr<FontService> SetFonts(std::unique_ptr<FontService> service);

private:
    std::unique_ptr<FontService> fonts_;
};

// The one platform object. It is built on first use, before any global that allocates, and stays until the
// process ends, so blocks held by static objects can still be freed at exit.
myvm_pc& GetVM();

// Size arithmetic for allocations: a size that size_t cannot hold throws 1.
size_t MulSize(size_t count, size_t itemSize);
size_t AddSize(size_t a, size_t b);
