// Factorials and binomial coefficients of machine-word arguments (internal
// to the number library): natural/factorial.cpp and natural/binomial.cpp.
#ifndef FACTPOW_NATURAL_COMBINATORICS_H
#define FACTPOW_NATURAL_COMBINATORICS_H

#include <cstdint>

#include "number/natural/cells.h"

namespace factpow::detail {

// n!, normalized. n below 2^32 (the prime sieve's bound).
DigitCells factorial_cells(uint64_t n);

// The binomial coefficient C(n, k) for k <= n, normalized.
DigitCells binomial_cells(uint64_t n, uint64_t k);

// n (n - 1) ... (n - k + 1) / k! = C(n, k) for a magnitude n of any length
// and k <= n: the falling product by a tree, divided exactly by k!.
DigitCells binomial_by_quotient(const DigitCells& n, uint64_t k);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_COMBINATORICS_H
