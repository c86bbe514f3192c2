// A value made of a magnitude's cells, for the integer layer's functions
// whose results come from the layer below as cells (gcd.cpp,
// combinatorics.cpp).
#ifndef FACTPOW_INTEGER_VALUE_SUPPORT_H
#define FACTPOW_INTEGER_VALUE_SUPPORT_H

#include <utility>

#include "factpow/big_int.h"
#include "number/natural/cells.h"

namespace factpow::detail {

// The value of normalized cells under the sign; a zero is never negative.
// The cells become the value's storage, trimmed to its bound.
inline BigInt value_of_cells(DigitCells&& cells, bool negative) {
    BigInt value;
    value.digits = std::move(cells);
    release_excess_storage(value.digits);
    value.negative = negative && !is_zero_magnitude(value.digits);
    return value;
}

}  // namespace factpow::detail

#endif  // FACTPOW_INTEGER_VALUE_SUPPORT_H
