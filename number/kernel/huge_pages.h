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
//
// The small pages that remain at a buffer's ends (the allocator's large
// blocks begin 16 bytes into a page-aligned mapping, never at a huge page's
// start) and the whole of a buffer where there are no huge pages still take
// one trap each on their first touch. A buffer about to be written in full
// has them faulted in by one request instead (madvise(MADV_POPULATE_WRITE),
// Linux 5.14 on), several times faster here; elsewhere the request is
// refused or absent and the pages fault in as they are written.
#ifndef FACTPOW_KERNEL_HUGE_PAGES_H
#define FACTPOW_KERNEL_HUGE_PAGES_H

#include <algorithm>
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

// Whether the system gives huge pages to regions that ask for them (Linux
// with transparent huge pages in "madvise" or "always" mode), read once.
bool huge_pages_offered();

// Buffers from this size on are given room for whole huge pages.
constexpr std::size_t kHugeRoomMinBytes = std::size_t{1} << 20;

// The most bytes the allocator keeps beside a large block within its own
// mapping (glibc: a 16-byte header before it, and the rounding of the
// mapping to whole pages after it).
constexpr std::size_t kAllocatorMarginBytes = 32;

// The room, in bytes, to ask the allocator for, for a buffer of `bytes`.
// Where huge pages are offered and the buffer is at least
// kHugeRoomMinBytes: enough that the allocator's mapping for the block
// (the block and its margin) is whole huge pages, which Linux places on a
// huge page boundary, so that every stretch of the block, its first and its
// last too, can be a huge page. At most a huge page more; elsewhere `bytes`.
std::size_t huge_page_room(std::size_t bytes);

// The 2 MiB-aligned stretches that a block [start, start + bytes) fills:
// those inside it, and the ones at either end that it fills but for the
// allocator's margin (kAllocatorMarginBytes), which lies in the same
// mapping. Empty (first == last) when there is none.
HugePageSpan block_huge_page_span(std::uintptr_t start, std::size_t bytes);

// Ranges shorter than this are not populated: a system call costs more than
// the few traps it saves, and small blocks mostly reuse touched memory.
constexpr std::size_t kPopulatedMinBytes = std::size_t{64} << 10;

// Faults in every page of [data, data + bytes), which the caller is about
// to write in full, by one request. Pages already present stay as they are;
// the contents never change.
void populate_pages(void* data, std::size_t bytes);

// Readies a block just allocated, [data, data + room), whose first
// `written` bytes are about to be written: huge pages asked for the
// stretches it fills (block_huge_page_span; the first one, whose first
// small page the allocator has already touched with its header, made a
// huge page at once where the system can), then the written pages
// populated.
void prepare_block(void* data, std::size_t room, std::size_t written);

// Room for `count` values in `buffer`, whose first `written` (all `count`
// unless told) are about to be written: when it must grow, fresh storage of
// `count` (or of huge_page_room's elements, when that is at most
// `most_capacity`) readied by prepare_block, the values kept.
template <typename T>
void reserve_prepared(std::vector<T>& buffer, std::size_t count, std::size_t most_capacity = SIZE_MAX,
                      std::size_t written = SIZE_MAX) {
    if (buffer.capacity() >= count) return;
    const std::size_t room = huge_page_room(count * sizeof(T)) / sizeof(T);
    std::vector<T> grown;
    grown.reserve(room <= most_capacity ? room : count);
    prepare_block(grown.data(), grown.capacity() * sizeof(T), std::min(count, written) * sizeof(T));
    grown.insert(grown.end(), buffer.begin(), buffer.end());
    buffer.swap(grown);
}

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_HUGE_PAGES_H
