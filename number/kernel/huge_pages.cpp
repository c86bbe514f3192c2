// madvise(MADV_HUGEPAGE) where the system has it (see huge_pages.h).
#include "number/kernel/huge_pages.h"

#if defined(__linux__)
#include <sys/mman.h>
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

void advise_huge_pages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const HugePageSpan span = huge_page_span(reinterpret_cast<std::uintptr_t>(data), bytes);
    if (span.first == span.last) return;
    // Refused where the kernel has no transparent huge pages (EINVAL): the
    // memory then stays in small pages, which is all the advice changes.
    madvise(reinterpret_cast<void*>(span.first), span.last - span.first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace factpow::detail
