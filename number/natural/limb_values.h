// Magnitudes held as limbs of eight decimal digits (base kLimbBase = 10^8,
// least significant first), for the algorithms that run many steps on short
// values (product trees of words, Fibonacci doubling, the square root's
// recursion): there each step on decimal cells would pay more for packing,
// unpacking and fresh values than for its digits. Internal to the number
// library.
#ifndef FACTPOW_NATURAL_LIMB_VALUES_H
#define FACTPOW_NATURAL_LIMB_VALUES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/kernel/limbs.h"
#include "number/natural/cells.h"

namespace factpow::detail {

// Never empty; no zero limb on top but for zero itself.
using Limbs = std::vector<uint32_t>;

inline void trim_limbs(Limbs& a) {
    while (a.size() > 1 && a.back() == 0) a.pop_back();
}

// The normalized cells of limbs (zero limbs on top are left out), in a
// buffer of the thread's working memory.
inline DigitCells cells_of_limbs(const Limbs& limbs) {
    std::size_t count = limbs.size();
    while (count > 0 && limbs[count - 1] == 0) --count;
    if (count == 0) return DigitCells(1, 0);
    std::size_t cells = (count - 1) * kLimbDigits;
    for (uint32_t top = limbs[count - 1]; top != 0; top /= 10) ++cells;
    DigitCells out = take_buffer<int32_t>(cells);
    out.resize(cells);
    unpack_limbs(limbs.data(), kLimbDigits, cells, out.data());
    return out;
}

// The trimmed limbs of cells (normalized, padded or empty).
inline Limbs limbs_of_cells(const DigitCells& cells) {
    const std::size_t length = significant_length(cells);
    if (length == 0) return Limbs(1, 0);
    Limbs out(limb_count(length, kLimbDigits));
    pack_limbs(cells.data(), length, kLimbDigits, out.data());
    return out;
}

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_LIMB_VALUES_H
