/*
 * Forwards the marking of memory to AddressSanitizer; other builds compile nothing from here.
 */
#include "foundation/sanitizer.h"

#if defined(QX_ASAN)
#include <sanitizer/asan_interface.h>

namespace qxsan {

void Poison(void* p, size_t n) { __asan_poison_memory_region(p, n); }
void Unpoison(void* p, size_t n) { __asan_unpoison_memory_region(p, n); }

}  // namespace qxsan
#endif
