/*
 * Serves memory for the foundation types from the C heap and reports failure by throwing
 * kQxErrOutOfMemory instead of returning null. GetVM builds the single object on its first call.
 * MulSize and AddSize fail with the same code, so a size computed through them cannot wrap before
 * it reaches Alloc or Realloc.
 */
#include "foundation/myvm.h"

#include <cstdlib>
#include <new>

#include "platform/fonts/font_service.h"

myvm::~myvm() = default;

myvm_pc::myvm_pc() = default;
myvm_pc::~myvm_pc() = default;

std::unique_ptr<FontService> myvm_pc::SetFonts(std::unique_ptr<FontService> service) {
    // The old service is moved out first; assigning straight to fonts_ would destroy it instead of
    // handing it to the caller.
    std::unique_ptr<FontService> previous = std::move(fonts_);
    fonts_ = std::move(service);
    return previous;
}

void* myvm_pc::Alloc(size_t size) {
    if (size == 0) {
        return nullptr;
    }
    void* p = std::malloc(size);
    if (p == nullptr) {
        throw kQxErrOutOfMemory;
    }
    return p;
}

void* myvm_pc::Realloc(void* block, size_t size) {
    if (block == nullptr) {
        return nullptr;
    }
    // realloc(p, 0) would free p; refuse instead so the caller's block stays valid.
    if (size == 0) {
        throw kQxErrOutOfMemory;
    }
    void* p = std::realloc(block, size);
    if (p == nullptr) {
        throw kQxErrOutOfMemory;
    }
    return p;
}

namespace {

bool IsMarkerValue(const void* block) {
    const auto v = reinterpret_cast<uintptr_t>(block);
    // Both widths are listed because on a 64-bit build 0xFFFFFFFF and UINTPTR_MAX are different
    // values.
    return v == 0 || v == 1 || v == 0xFFFFFFFFu || v == 0xEDEDEDEDu || v == UINTPTR_MAX ||
           v == static_cast<uintptr_t>(0xEDEDEDEDEDEDEDEDull);
}

}  // namespace

void myvm_pc::Free(void* block) {
    if (IsMarkerValue(block)) {
        return;
    }
    std::free(block);
}

myvm_pc& GetVM() {
    // Placement into static storage that is never destroyed: static strings freed during exit still find it.
    alignas(myvm_pc) static unsigned char storage[sizeof(myvm_pc)];
    static myvm_pc* const vm = new (storage) myvm_pc();
    return *vm;
}

size_t MulSize(size_t count, size_t itemSize) {
    size_t r = 0;
    // With a 64-bit size_t, 2^61 items of 8 bytes would wrap to 0.
    if (__builtin_mul_overflow(count, itemSize, &r)) {
        throw kQxErrOutOfMemory;
    }
    return r;
}

size_t AddSize(size_t a, size_t b) {
    size_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        throw kQxErrOutOfMemory;
    }
    return r;
}
