// Long multiplication on limbs of sixteen decimal digits held in 64-bit
// words (base 10^16), with 128-bit column sums (internal to the number
// library). Where the compiler has 128-bit products (kernel/double_word.h:
// GCC and clang on 64-bit processors) a product of two such limbs carries
// as many digit products as four products of eight-digit limbs, so a
// product takes a quarter of the limb products of base 10^8, and half the
// limbs to pack and unpack. Builds without 128-bit products (every 32-bit
// one) have none of this and keep base 10^8.
//
// The loops are scalar: one 64 x 64-bit product per step, where
// kernel/limb_arithmetic.h's AVX2 loops form four 32 x 32-bit products per
// instruction. So base 10^16 serves short products
// (natural/multiply_small.cpp), and long multiplication keeps the vector
// loops of base 10^8: on n-digit operands, packed, this kernel took 67 ns
// against 73 at 100 digits, 303 against 249 at 300 and 2,869 against
// 1,466 at 1,000.
#ifndef FACTPOW_KERNEL_WIDE_LIMBS_H
#define FACTPOW_KERNEL_WIDE_LIMBS_H

#include <cstddef>
#include <cstdint>

#include "number/kernel/double_word.h"
#include "number/kernel/limbs.h"

namespace factpow::detail {

#if FACTPOW_DOUBLE_WORD

constexpr int kWideLimbDigits = 16;
constexpr uint64_t kWideLimbBase = power_of_ten(kWideLimbDigits);

// The shorter operand of wide_limb_product has at most this many limbs: a
// column then sums at most this many products below 10^32, and its
// quotient by the base, below this many times 10^16, fits 64 bits.
constexpr std::size_t kMaxWideColumnTerms = 1800;

// out[0, na + nb) = a * b for na, nb >= 1 and min(na, nb) <=
// kMaxWideColumnTerms, limbs below 10^16. `squaring`: a and b are the same
// limbs (na == nb), and each product a[i] * a[j], i != j, is formed once.
void wide_limb_product(const uint64_t* a, std::size_t na, const uint64_t* b, std::size_t nb, bool squaring,
                       uint64_t* out);

#endif

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_WIDE_LIMBS_H
