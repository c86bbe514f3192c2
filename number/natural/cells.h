// Internal helpers on a magnitude held as decimal digit cells, least
// significant first. Not part of the public interface.
#ifndef FACTPOW_NATURAL_CELLS_H
#define FACTPOW_NATURAL_CELLS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "number/kernel/digit_sums.h"
#include "number/kernel/huge_pages.h"
#include "number/kernel/working_memory.h"

namespace factpow::detail {

using DigitCells = std::vector<int32_t>;

// The cells a value stands for: an empty value (no cells) is zero, one cell
// 0. Members read a receiver or argument that may be empty through this.
inline const DigitCells& cells_or_zero(const DigitCells& cells) {
    static const DigitCells kZero(1, 0);
    return cells.empty() ? kZero : cells;
}

// Cell count less the run of zero cells on top; 0 for zero or no cells.
inline std::size_t significant_length(const DigitCells& cells) {
    std::size_t n = cells.size();
    while (n > 0 && cells[n - 1] == 0) --n;
    return n;
}

// Whether the cells stand for zero (no significant cell; also no cell).
inline bool is_zero_magnitude(const DigitCells& cells) { return significant_length(cells) == 0; }

// -1, 0 or 1 as the value of a[0, la) is less than, equal to or greater
// than that of b[0, lb), for significant lengths la and lb (no zero cell on
// top). Values of one length mostly differ in their top cell, which is read
// first; a longer common top run is searched by the vector pass of
// kernel/digit_sums.h, a short one cell by cell.
inline int compare_significant_cells(const int32_t* a, std::size_t la, const int32_t* b, std::size_t lb) {
    if (la != lb) return la > lb ? 1 : -1;
    if (la == 0) return 0;
    constexpr std::size_t kFewestSearchedCells = 9;
    std::size_t end = la;
    if (a[end - 1] == b[end - 1]) {
        if (end >= kFewestSearchedCells) {
            end = cells_up_to_top_difference(a, b, end - 1);
        } else {
            do --end;
            while (end > 0 && a[end - 1] == b[end - 1]);
        }
        if (end == 0) return 0;
    }
    return a[end - 1] > b[end - 1] ? 1 : -1;
}

// -1, 0 or 1 as |a| is less than, equal to or greater than |b|. Zero cells on
// top are ignored, so padded and normalized forms of one value compare equal.
inline int compare_magnitudes(const DigitCells& a, const DigitCells& b) {
    return compare_significant_cells(a.data(), significant_length(a), b.data(), significant_length(b));
}

// The value of cells[0, count), count <= 19.
inline uint64_t word_value(const int32_t* cells, std::size_t count) {
    uint64_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = value * 10 + static_cast<uint64_t>(cells[i]);
    return value;
}

// Removes zero cells on top, keeping a single cell 0 for zero.
inline void trim_zero_cells(DigitCells& cells) {
    cells.resize(significant_length(cells));
    if (cells.empty()) cells.push_back(0);
}

// Storage a value may keep beyond its cells: four pages' worth of cells, or
// an eighth of its cells when that is more. Operations allocate exactly what
// they need, but for a sum that outgrows its receiver, which takes a
// sixteenth more to grow on (natural/add.cpp); a value holds more only while
// it grows into room reserved for it (the report reserves room for its
// squarings). A value of a huge page or more may also keep the room that
// rounds its storage up to whole huge pages (kernel/huge_pages.h): at most
// a huge page more, which its first touch then takes in a few faults
// instead of one per small page.
constexpr std::size_t kSlackCells = 4096;  // 16 KiB: four pages of 4 KiB
constexpr std::size_t kHugePageCells = kHugePageBytes / sizeof(int32_t);

inline std::size_t most_kept_capacity(std::size_t cells) {
    const std::size_t slack = std::max(kSlackCells, cells / 8);
    return cells + (cells >= kHugePageCells ? std::max(slack, kHugePageCells) : slack);
}

// Gives back storage beyond the slack by moving the cells to storage within
// the bound (a buffer of the thread's working memory, or an exact copy); the
// old storage goes to the working memory, so that a value refilled in a loop
// (copy, then divide) finds its pages already touched.
inline void release_excess_storage(DigitCells& cells) {
    if (cells.capacity() > most_kept_capacity(cells.size())) {
        DigitCells kept = take_buffer<int32_t>(cells.size(), most_kept_capacity(cells.size()));
        kept.assign(cells.begin(), cells.end());
        kept.swap(cells);
        give_back_buffer(std::move(kept));
    }
}

// Room for `count` cells, the contents dropped: the value's own storage when
// it has the room, else a buffer of the thread's working memory within the
// value's bound (or a fresh one of exactly `count`).
inline void make_room_for_refill(DigitCells& cells, std::size_t count) {
    if (cells.capacity() >= count) return;
    DigitCells fresh = take_buffer<int32_t>(count, most_kept_capacity(count));
    fresh.swap(cells);
    give_back_buffer(std::move(fresh));
}

// For an operation that may leave its receiver with fewer cells than the
// `previous` count: storage is kept while a value grows, since it may have
// been reserved for that, and given back beyond the slack once it shrinks.
inline void release_after_shrinking(DigitCells& cells, std::size_t previous) {
    if (cells.size() < previous) release_excess_storage(cells);
}

// out = cells, in out's own storage when it has room: room reserved for a
// value's growth stays in use. Without the room, out gets storage of its
// own of exactly the length, and the buffer goes back to the thread's
// working memory either way. Handing the buffer itself to out would save a
// copy, but the working memory would then be one buffer short on the next
// call, which would take fresh pages for it: the copy costs far less.
inline void store_cells(DigitCells& out, DigitCells&& cells) {
    if (out.capacity() < cells.size()) {
        DigitCells own;
        reserve_prepared(own, cells.size(), most_kept_capacity(cells.size()));
        out.swap(own);
        give_back_buffer(std::move(own));  // out's old storage, too short
    }
    out.assign(cells.begin(), cells.end());
    give_back_buffer(std::move(cells));
}

// Room for `count` cells when the storage must grow: exactly `count` (not
// std::vector's own growth, which may double it), or whole huge pages within
// the value's bound, its pages readied for the cells about to be written
// (kernel/huge_pages.h).
inline void reserve_exactly(DigitCells& cells, std::size_t count) {
    reserve_prepared(cells, count, most_kept_capacity(count));
}

// The run of zero cells at the bottom: a * 10^s times b * 10^t is
// (a * b) * 10^(s + t), so products leave these out and put them back.
// A long run (a factorial's tail of zeros) goes a block of cells at a time,
// by a branch-free test that the compiler vectorizes.
inline std::size_t low_zero_cells(const DigitCells& cells) {
    constexpr std::size_t kBlock = 32;
    const std::size_t n = cells.size();
    std::size_t count = 0;
    for (; count + kBlock <= n; count += kBlock) {
        uint32_t any = 0;
        for (std::size_t k = count; k < count + kBlock; ++k) any |= static_cast<uint32_t>(cells[k]);
        if (any != 0) break;
    }
    while (count < n && cells[count] == 0) ++count;
    return count;
}

// Makes `out` hold `count` cells. Its storage is kept when it is big enough:
// a caller that knows how long its values grow (the report's squarings)
// reserves the room once, and products then reuse pages already touched,
// which on these machines cost about 11 us each on first touch. Otherwise
// the product gets storage for exactly its cells, so that values kept in
// numbers hold no more memory than they need.
inline void make_room(DigitCells& out, std::size_t count) {
    if (out.capacity() < count) {
        // A kept buffer of the thread's working memory within the value's
        // bound, else a fresh one of exactly `count`. The old storage is
        // freed: kept, the storage of values multiplied once (products in
        // a loop of fresh values) would crowd the working memory out. Freed
        // first, since a fresh buffer's pages are touched as it is taken:
        // the two are never resident together.
        DigitCells().swap(out);
        DigitCells fresh = take_buffer<int32_t>(count, most_kept_capacity(count));
        out.swap(fresh);
    }
    out.resize(count);
}

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_CELLS_H
