// A counting heap for benchmarks that report how much memory an operation needs: it replaces malloc and friends
// (not under AddressSanitizer, which owns the allocator itself; there every figure reads 0). Include it in exactly
// one source file of a benchmark program.
#pragma once

#include <malloc.h>

#include <cerrno>

#include <cstddef>

#include "foundation/sanitizer.h"

#if defined(QX_ASAN)
namespace heap {
inline size_t Live() { return 0; }
inline size_t Peak() { return 0; }
inline size_t Count() { return 0; }
inline void ResetPeak() {}
}  // namespace heap
#else
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}
namespace heap {
size_t g_live = 0;
size_t g_peak = 0;
size_t g_count = 0;  // calls that returned a block: malloc, calloc and realloc
inline void Add(void* p) {
    if (p != nullptr) {
        ++g_count;
        g_live += malloc_usable_size(p);
        if (g_live > g_peak) {
            g_peak = g_live;
        }
    }
}
inline void Sub(void* p) {
    if (p != nullptr) {
        g_live -= malloc_usable_size(p);
    }
}
inline size_t Live() { return g_live; }
inline size_t Peak() { return g_peak; }
inline size_t Count() { return g_count; }
inline void ResetPeak() { g_peak = g_live; }
}  // namespace heap
extern "C" {
void* malloc(size_t n) {
    void* p = __libc_malloc(n);
    heap::Add(p);
    return p;
}
void* calloc(size_t a, size_t b) {
    void* p = __libc_calloc(a, b);
    heap::Add(p);
    return p;
}
void* realloc(void* old, size_t n) {
    const size_t before = old != nullptr ? malloc_usable_size(old) : 0;
    void* p = __libc_realloc(old, n);
    if (p != nullptr || n == 0) {
        heap::g_live -= before;
        heap::Add(p);
    }
    return p;
}
void free(void* p) {
    heap::Sub(p);
    __libc_free(p);
}
// Aligned blocks (aligned operator new among them) are counted too, or their free would take away what was
// never added.
void* memalign(size_t alignment, size_t n) {
    void* p = __libc_memalign(alignment, n);
    heap::Add(p);
    return p;
}
void* aligned_alloc(size_t alignment, size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, size_t alignment, size_t n) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof(void*) != 0) {
        return EINVAL;
    }
    void* p = memalign(alignment, n);
    if (p == nullptr) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}
}
#endif
