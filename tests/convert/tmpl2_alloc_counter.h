// Counts the heap allocations made while a scope is open. Sanitizer builds count through the sanitizer's
// allocation hooks; other builds replace the global operator new of the test program (tmpl2_alloc_counter.cpp).
#pragma once

#include <cstdint>

namespace tmpl2 {

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Allocations since the scope opened.
    uint64_t Get() const;

private:
    uint64_t start_;
};

}  // namespace tmpl2
