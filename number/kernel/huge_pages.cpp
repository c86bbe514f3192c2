// madvise(MADV_HUGEPAGE) where the system has it (see huge_pages.h).
#include "number/kernel/huge_pages.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/mman.h>

#include <fstream>
#include <string>

// The requests of newer kernels, by their numbers where the C library's
// headers are older; an older kernel refuses them, which changes nothing.
#if !defined(MADV_POPULATE_WRITE)
#define MADV_POPULATE_WRITE 23  // Linux 5.14
#endif
#if !defined(MADV_COLLAPSE)
#define MADV_COLLAPSE 25  // Linux 6.1
#endif
#endif

namespace factpow::detail {

HugePageSpan huge_page_span(std::uintptr_t start, std::size_t bytes) {
    constexpr std::uintptr_t kMask = ~(std::uintptr_t{kHugePageBytes} - 1);
    // Up from the start, down from the end; an address range that ends
    // past the top of the address space holds no whole stretch.
    if (bytes < kHugePageBytes || start > UINTPTR_MAX - bytes) return {start, start};
    const std::uintptr_t first = (start + (kHugePageBytes - 1)) & kMask;
    const std::uintptr_t last = (start + bytes) & kMask;
    return first < last ? HugePageSpan{first, last} : HugePageSpan{start, start};
}

bool huge_pages_offered() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    static const bool offered = [] {
        std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
        std::string text;
        std::getline(mode, text);
        return text.find("[always]") != std::string::npos || text.find("[madvise]") != std::string::npos;
    }();
    return offered;
#else
    return false;
#endif
}

std::size_t huge_page_room(std::size_t bytes) {
    if (bytes < kHugeRoomMinBytes || bytes > SIZE_MAX / 2 || !huge_pages_offered()) return bytes;
    const std::size_t mapping = (bytes + kAllocatorMarginBytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    return mapping - kAllocatorMarginBytes;
}

HugePageSpan block_huge_page_span(std::uintptr_t start, std::size_t bytes) {
    // The whole stretches of the block widened by the margin at both ends.
    if (start < kAllocatorMarginBytes || bytes > SIZE_MAX - 2 * kAllocatorMarginBytes) return {start, start};
    const HugePageSpan span = huge_page_span(start - kAllocatorMarginBytes, bytes + 2 * kAllocatorMarginBytes);
    return span.first == span.last ? HugePageSpan{start, start} : span;
}

void populate_pages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (bytes < kPopulatedMinBytes) return;
    constexpr std::uintptr_t kPage = 4096;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
    if (start > UINTPTR_MAX - bytes - kPage) return;
    const std::uintptr_t first = start & ~(kPage - 1);
    const std::uintptr_t last = (start + bytes + kPage - 1) & ~(kPage - 1);
    // Refused before Linux 5.14 (EINVAL), or where memory runs short: the
    // pages then fault in one by one as they are written, as without it.
    madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

void prepare_block(void* data, std::size_t room, std::size_t written) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
    HugePageSpan span = block_huge_page_span(start, room);
    // Only where huge pages are offered, only the stretches the written
    // bytes reach, and only for a buffer written as far as
    // kHugeRoomMinBytes: a huge page is backed whole once touched, so the
    // memory stays below twice what is written.
    if (written < kHugeRoomMinBytes || !huge_pages_offered()) span.last = span.first;
    span.last = std::min(span.last, ((start + written - 1) | (kHugePageBytes - 1)) + 1);
    if (span.first < span.last) {
        madvise(reinterpret_cast<void*>(span.first), span.last - span.first, MADV_HUGEPAGE);
#if defined(MADV_COLLAPSE)
        // The allocator wrote its header in the first stretch's first small
        // page, so that stretch would fault in small pages; made a huge page
        // now (Linux 6.1 on; refused elsewhere, and then it stays small).
        if (span.first < start && written > 0) {
            madvise(reinterpret_cast<void*>(span.first), kHugePageBytes, MADV_COLLAPSE);
        }
#endif
    }
#else
    (void)room;
#endif
    populate_pages(data, written);
}

}  // namespace factpow::detail
