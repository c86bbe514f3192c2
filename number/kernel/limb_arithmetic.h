// Long multiplication on limbs of eight decimal digits, base kLimbBase =
// 10^8 (internal to the number library). Its vector twins are chosen here;
// see twins.h.
#ifndef FACTPOW_KERNEL_LIMB_ARITHMETIC_H
#define FACTPOW_KERNEL_LIMB_ARITHMETIC_H

#include <cstddef>
#include <cstdint>

#include "number/kernel/limbs.h"

namespace factpow::detail {

// The long multiplication loops take a shorter operand of at most this many
// limbs (its column sums in progress live on the stack); longer ones go
// through them a block of this many limbs at a time.
constexpr std::size_t kMaxBasecaseLimbs = 512;

// Products whose operands both have at most this many limbs, and at least
// tuning.karatsuba_min_limbs (kernel/tuning.h), take Karatsuba's steps on
// their column sums (limb_arithmetic.cpp), with their working space on the
// stack; the others long multiplication alone.
constexpr std::size_t kKaratsubaMaxLimbs = 384;

// out[0, na + nb) = a * b for na, nb >= 1, any lengths. `squaring`: a and b
// are the same limbs.
void basecase_limb_product(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, bool squaring,
                           uint32_t* out);

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_LIMB_ARITHMETIC_H
