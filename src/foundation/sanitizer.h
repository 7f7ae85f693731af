// Whether the build runs under AddressSanitizer, and the marking of memory that allocators of our own hand out
// and take back, so that the sanitizer reports a use of a block that is not handed out as it would for the heap.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_ASAN 1
#endif
#endif

namespace qxsan {

#if defined(QX_ASAN)
constexpr bool kAddressSanitizer = true;
// Out of line (sanitizer.cpp): seen inlined into an allocator, the compiler takes the poisoning of fresh memory
// for a read of it.
void Poison(void* p, size_t n);
void Unpoison(void* p, size_t n);
#else
constexpr bool kAddressSanitizer = false;
inline void Poison(void*, size_t) {}
inline void Unpoison(void*, size_t) {}
#endif

}  // namespace qxsan
