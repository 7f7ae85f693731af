#include "tmpl2_alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "foundation/sanitizer.h"

#if defined(QX_ASAN)
// The sanitizer runtime's hook interface (its header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

std::atomic<uint64_t> g_allocations{0};

#if defined(QX_ASAN)
void OnMalloc(const volatile void*, size_t) { g_allocations.fetch_add(1, std::memory_order_relaxed); }
void OnFree(const volatile void*) {}

void InstallHooks() {
    static const bool installed = [] {
        __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
        return true;
    }();
    (void)installed;
}
#else
void InstallHooks() {}
#endif

}  // namespace

#if !defined(QX_ASAN)
// Without a sanitizer the program's global operator new counts; it allocates as the library's would.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace tmpl2 {

AllocationCount::AllocationCount() {
    InstallHooks();
    start_ = g_allocations.load();
}

AllocationCount::~AllocationCount() = default;

uint64_t AllocationCount::Get() const { return g_allocations.load() - start_; }

}  // namespace tmpl2
