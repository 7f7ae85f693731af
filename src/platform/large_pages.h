// Large regions of memory that the kernel is asked to back with huge pages: a region of many megabytes then
// takes a few page faults instead of one per 4 KiB page. Advice only: where the system has no huge pages to
// give, the region works as any other memory.
#pragma once

#include <cstddef>

// The huge-page size asked for and the alignment of the regions that can use it.
inline constexpr size_t kLargePageSize = 2u * 1024u * 1024u;

// Asks for huge pages for the whole huge pages inside [region, region + size). Nothing for a null region.
void AdviseLargePages(void* region, size_t size);
