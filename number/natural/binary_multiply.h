// Products of binary values held as 32-bit words (internal to the number
// library). Writing a decimal value in hexadecimal builds its binary words
// from products of its halves, so it needs binary products as fast as the
// decimal ones. Each method lives in its own file; binary_multiply.cpp
// chooses.
#ifndef FACTPOW_NATURAL_BINARY_MULTIPLY_H
#define FACTPOW_NATURAL_BINARY_MULTIPLY_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/kernel/tuning.h"

namespace factpow::detail {

// A binary value, least significant word first; no words is zero.
using Words = std::vector<uint32_t>;

// a * b without zero words at the top, by the method their lengths call
// for (kernel/tuning.h). a and b being one object is a square.
Words binary_product(const Words& a, const Words& b);

// Long multiplication (binary_multiply_basecase.cpp): la * lb word products.
Words binary_basecase_product(const Words& a, const Words& b);

// Product by number-theoretic transform over limbs of 22 bits, or 16 for
// operands too long for those (binary_multiply_ntt.cpp), for operands of
// any length.
Words binary_ntt_product(const Words& a, const Words& b);
// The limb width binary_ntt_product takes for a shorter operand of this many
// words.
int binary_limb_bits(std::size_t shorter_words);
// The same with limbs of limb_bits (22 or 16; 22 only where
// binary_limb_bits allows it) and transforms no longer than
// 2^max_log_length: longer operands are split. Lets tests reach both limb
// widths and the splitting with short operands.
Words binary_ntt_product_limited(const Words& a, const Words& b, int max_log_length, int limb_bits);

// Drops zero words at the top.
void trim_zero_words(Words& words);

// sum += addend * 2^(32 * shift); sum must have room for the result.
void add_words_at(Words& sum, const Words& addend, std::size_t shift);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_BINARY_MULTIPLY_H
