// Transparent huge pages for large working buffers (internal to the number
// library).
//
// A buffer of a long operation is touched page by page on its first use,
// and on these machines each fresh 4 KiB page costs 11-17 us in the kernel:
// a product of 10^7 digits touches tens of thousands of them. Where the
// system offers transparent huge pages on request (Linux with
// /sys/kernel/mm/transparent_hugepage/enabled set to "madvise" or
// "always"), a region marked with madvise(MADV_HUGEPAGE) is backed by 2 MiB
// pages instead: one fault per 512 small pages, and fewer misses in the
// address translation caches during the transforms' strided passes.
//
// Only whole 2 MiB-aligned stretches inside a buffer can be huge pages, so
// a buffer gains from this once it spans at least one: below twice a huge
// page, or where there is no such request (other systems, THP off), the
// advice is not given or has no effect, and nothing else changes. The
// advice must come before the first touch; it only ever changes how the
// memory is backed, never its contents.
#ifndef FACTPOW_KERNEL_HUGE_PAGES_H
#define FACTPOW_KERNEL_HUGE_PAGES_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace factpow::detail {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// The whole 2 MiB-aligned stretches of the range [start, start + bytes):
// the addresses [first, last), empty (first == last) when there is none.
struct HugePageSpan {
    std::uintptr_t first;
    std::uintptr_t last;
};
HugePageSpan huge_page_span(std::uintptr_t start, std::size_t bytes);

// Asks for huge pages for the 2 MiB-aligned stretches of [data, data + bytes)
// when the range holds at least one.
void advise_huge_pages(void* data, std::size_t bytes);

// The same for a vector's whole room (its capacity, written or not).
template <typename T>
void advise_huge_pages(std::vector<T>& buffer) {
    advise_huge_pages(buffer.data(), buffer.capacity() * sizeof(T));
}

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_HUGE_PAGES_H
