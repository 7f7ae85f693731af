#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

void AdviseLargePages(void* region, size_t size) {
    if (region == nullptr) {
        return;
    }
    const auto start = reinterpret_cast<uintptr_t>(region);
    if (size > UINTPTR_MAX - start) {
        return;
    }
    const uintptr_t first = (start + kLargePageSize - 1) & ~static_cast<uintptr_t>(kLargePageSize - 1);
    const uintptr_t end = (start + size) & ~static_cast<uintptr_t>(kLargePageSize - 1);
    if (end > first) {
        // A kernel without transparent huge pages refuses the advice; the memory is the same either way.
        (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
}
