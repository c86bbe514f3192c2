// 64-bit words with their 128-bit products, where the compiler has them
// (internal to the number library): GCC and clang on 64-bit processors. The
// quadratic leaves of radix conversion run on such words where they exist,
// and on 32-bit words with 64-bit products everywhere else (every 32-bit
// build).
#ifndef FACTPOW_KERNEL_DOUBLE_WORD_H
#define FACTPOW_KERNEL_DOUBLE_WORD_H

#include <cstdint>

#include "number/kernel/vector.h"

namespace factpow::detail {

#if defined(__SIZEOF_INT128__)
#define FACTPOW_DOUBLE_WORD 1

__extension__ typedef unsigned __int128 DoubleWord;

// Division of two-word numbers by a fixed one-word divisor whose top bit is
// set, by a multiplication with its precomputed reciprocal instead of a
// division instruction (Moller and Granlund, "Improved division by invariant
// integers", 2011, algorithm 4): about a third of the time of the hardware's
// 128-by-64 division.
class NormalizedDivisor {
public:
    // d >= 2^63. reciprocal = floor((2^128 - 1) / d) - 2^64.
    constexpr explicit NormalizedDivisor(uint64_t d)
        : d_(d), reciprocal_(static_cast<uint64_t>(~DoubleWord{0} / d)) {}

    // The quotient of high * 2^64 + low (high < d, so the quotient fits a
    // word); high becomes the remainder.
    FACTPOW_ALWAYS_INLINE uint64_t divide(uint64_t& high, uint64_t low) const {
        DoubleWord estimate = DoubleWord{reciprocal_} * high;
        estimate += (DoubleWord{high + 1} << 64) | low;  // modulo 2^128
        uint64_t quotient = static_cast<uint64_t>(estimate >> 64);
        uint64_t remainder = low - quotient * d_;  // modulo 2^64
        // The candidate is the quotient, one more than it, or (rarely) one
        // less.
        if (remainder > static_cast<uint64_t>(estimate)) {
            --quotient;
            remainder += d_;
        }
        if (remainder >= d_) {
            ++quotient;
            remainder -= d_;
        }
        high = remainder;
        return quotient;
    }

private:
    uint64_t d_;
    uint64_t reciprocal_;
};

#else
#define FACTPOW_DOUBLE_WORD 0
#endif

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_DOUBLE_WORD_H
