// Binary values in 64-bit limbs (internal to the number library): the
// arithmetic the binary gcd needs (natural/gcd_binary_*.cpp), and the
// conversions from and to decimal cells. Products of long values go through
// binary_multiply.h's 32-bit words.
#ifndef FACTPOW_NATURAL_BINARY_LIMBS_H
#define FACTPOW_NATURAL_BINARY_LIMBS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/kernel/double_word.h"
#include "number/natural/cells.h"

namespace factpow::detail {

// A binary value, least significant limb first, without zero limbs on top
// (no limbs is zero).
using Limbs64 = std::vector<uint64_t>;

// The low word of a * b; high gets the high word. Where the compiler has
// 128-bit products, one instruction; elsewhere four 32-bit products.
inline uint64_t multiply_wide(uint64_t a, uint64_t b, uint64_t& high) {
#if FACTPOW_DOUBLE_WORD
    const DoubleWord p = DoubleWord{a} * b;
    high = static_cast<uint64_t>(p >> 64);
    return static_cast<uint64_t>(p);
#else
    const uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    return (middle << 32) | (p00 & 0xffffffffu);
#endif
}

// The number of zero bits above the highest one bit of x, for x != 0: one
// instruction where the compiler has the builtin (the gcd's inner loop asks
// for it at each large quotient), else halvings.
inline int leading_zeros(uint64_t x) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_clzll(x);
#else
    int n = 0;
    for (int step = 32; step > 0; step /= 2) {
        if ((x >> (64 - step)) == 0) {
            n += step;
            x <<= step;
        }
    }
    return n;
#endif
}

inline void trim_limbs(Limbs64& x) {
    while (!x.empty() && x.back() == 0) x.pop_back();
}

// Bits in x (0 for zero).
inline std::size_t bit_length(const Limbs64& x) {
    if (x.empty()) return 0;
    return 64 * x.size() - static_cast<std::size_t>(leading_zeros(x.back()));
}

// -1, 0, 1 as x <, =, > y.
int compare_limbs(const Limbs64& x, const Limbs64& y);

// x += y; x -= y (y <= x).
void add_limbs(Limbs64& x, const Limbs64& y);
void subtract_limbs(Limbs64& x, const Limbs64& y);

// x * y, x * w.
Limbs64 limbs_product(const Limbs64& x, const Limbs64& y);
Limbs64 limbs_times_word(const Limbs64& x, uint64_t w);

// floor(x / 2^bits), x mod 2^bits, x 2^bits.
Limbs64 limbs_shifted_right(const Limbs64& x, std::size_t bits);
Limbs64 limbs_low_bits(const Limbs64& x, std::size_t bits);
Limbs64 limbs_shifted_left(const Limbs64& x, std::size_t bits);

// The 64 bits of x from bit `bits` up: floor(x / 2^bits) mod 2^64.
inline uint64_t limbs_word_at(const Limbs64& x, std::size_t bits) {
    const std::size_t limbs = bits / 64, shift = bits % 64;
    const uint64_t low = limbs < x.size() ? x[limbs] : 0;
    const uint64_t high = limbs + 1 < x.size() ? x[limbs + 1] : 0;
    return shift == 0 ? low : (low >> shift) | (high << (64 - shift));
}

// 2^bits.
Limbs64 limbs_power_of_two(std::size_t bits);

// Normalized decimal cells <-> binary limbs (hex_text.h's conversions).
Limbs64 binary_limbs_of_cells(const DigitCells& cells);
DigitCells cells_of_binary_limbs(const Limbs64& limbs);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_BINARY_LIMBS_H
