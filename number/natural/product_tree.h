// Products of many factors (internal to the number library): a balanced
// tree of products, so that the fast products get operands of like length.
#ifndef FACTPOW_NATURAL_PRODUCT_TREE_H
#define FACTPOW_NATURAL_PRODUCT_TREE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/kernel/double_word.h"
#include "number/natural/cells.h"

namespace factpow::detail {

// The normalized decimal cells of a machine word.
DigitCells cells_of_word(uint64_t word);

#if FACTPOW_DOUBLE_WORD
// The cells of a double word (normalized): 19 digits at a time.
DigitCells cells_of_double_word(DoubleWord value);
#endif

// The product of `factors` (normalized magnitudes; none for 1), by pairs of
// neighbours, level after level. The factors are consumed.
DigitCells product_of_cells(std::vector<DigitCells>&& factors);

// The product of words (none for 1). Words are gathered into runs of at
// least kProductLeafCells digits, each run multiplied out on limbs of nine
// digits by one pass per multiplier of up to nine digits (small words
// packed together), and the runs joined by product_of_cells.
DigitCells product_of_words(const uint64_t* words, std::size_t count);
inline DigitCells product_of_words(const std::vector<uint64_t>& words) {
    return product_of_words(words.data(), words.size());
}
// The product first (first + 1) ... last of consecutive words (1 for
// last < first), the same way.
DigitCells product_of_range(uint64_t first, uint64_t last);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_PRODUCT_TREE_H
