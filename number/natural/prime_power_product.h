// The product of prime powers p1^e1 * p2^e2 * ... (internal to the number
// library), the last step of the factorial and the binomial coefficient.
#ifndef FACTPOW_NATURAL_PRIME_POWER_PRODUCT_H
#define FACTPOW_NATURAL_PRIME_POWER_PRODUCT_H

#include <cstdint>
#include <vector>

#include "number/natural/cells.h"

namespace factpow::detail {

struct PrimePower {
    uint64_t prime;
    uint64_t exponent;
};

// The product of the powers, normalized (1 for none), of at most
// most_digits digits (the room reserved for it). Each prime appears once;
// exponents of 0 are allowed. The powers are taken in increasing order of
// prime only for speed (neighbours in the tree are then of like length).
DigitCells prime_power_product(std::vector<PrimePower> powers, std::size_t most_digits);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_PRIME_POWER_PRODUCT_H
