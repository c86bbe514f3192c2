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
// Only whole 2 MiB-aligned stretches can be huge pages, and the allocator's
// large blocks begin 16 bytes into a mapping of their own that lies
// anywhere: a block of a few MB has half its bytes or more outside them.
// So a buffer of kHugeRoomMinBytes or more asks for room (huge_page_room)
// that makes its mapping whole huge pages, which recent Linux kernels
// place on a huge-page boundary; every stretch of the block is then the
// block's own but for the allocator's 16-byte header
// (block_huge_page_span). The
// advice must come before the first touch, and the allocator has written
// its header into the first stretch by then: that one is collapsed into a
// huge page at once (madvise(MADV_COLLAPSE), Linux 6.1 on).
//
// Small pages still take one trap each on their first touch (those of a
// buffer below the size, or of a system without huge pages). A buffer's
// pages about to be written are faulted in by one request instead
// (madvise(MADV_POPULATE_WRITE), Linux 5.14 on), several times faster here.
//
// All of this only changes how the memory is backed, never its contents.
// Where a request is unknown or refused (older kernels, transparent huge
// pages off, other systems, 32-bit allocators with other margins) the pages
// stay small or fault in as they are written, and nothing else changes.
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
    if (count < kPopulatedMinBytes / sizeof(T)) {
        // Nothing to ready in a block this short (no huge page, no
        // populating): the plain reserve, with no call out of line.
        buffer.reserve(count);
        return;
    }
    const std::size_t room = huge_page_room(count * sizeof(T)) / sizeof(T);
    std::vector<T> grown;
    grown.reserve(room <= most_capacity ? room : count);
    prepare_block(grown.data(), grown.capacity() * sizeof(T), std::min(count, written) * sizeof(T));
    grown.insert(grown.end(), buffer.begin(), buffer.end());
    buffer.swap(grown);
}

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_HUGE_PAGES_H
