// The square root with remainder on limbs of eight digits (internal to the
// number library): the recursion's levels below the decimal cells' ones.
#ifndef FACTPOW_NATURAL_SQUARE_ROOT_H
#define FACTPOW_NATURAL_SQUARE_ROOT_H

#include <cstddef>
#include <cstdint>

#include "number/natural/cells.h"

namespace factpow::detail {

// root = floor(sqrt(n)) and remainder = n - root^2 for n = cells[0, length)
// (length >= 1, the top cell not zero), as normalized cells in buffers of
// the thread's working memory (square_root_limbs.cpp). Quadratic in the
// length: for values up to some thousands of digits.
void limb_square_root(const int32_t* cells, std::size_t length, DigitCells& root, DigitCells& remainder);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_SQUARE_ROOT_H
