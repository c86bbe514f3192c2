// Multiplication of magnitudes held as decimal digit cells (internal to the
// number library). Each method lives in its own file; multiply.cpp chooses.
#ifndef NUMBER_MULTIPLY_H
#define NUMBER_MULTIPLY_H

#include <cstddef>
#include <cstdint>

#include "number/magnitude.h"

// Long multiplication on packed limbs (multiply_packed.cpp) works on limbs of
// eight decimal digits, least significant first.
constexpr int kLimbDigits = 8;
constexpr uint32_t kLimbBase = 100000000;
// A 64-bit column sums at most this many limb products: 1844 * (10^8 - 1)^2
// < 2^64.
constexpr std::size_t kMaxColumnTerms = 1844;
// The long multiplication of limbs takes a shorter operand of at most this
// many limbs (its column sums in progress live on the stack).
constexpr std::size_t kMaxSchoolbookLimbs = 512;
static_assert(kMaxSchoolbookLimbs <= kMaxColumnTerms, "column sums must fit 64 bits");

// Long multiplication of limbs: out[0, na + nb) = a * b for na, nb >= 1 and
// min(na, nb) <= kMaxSchoolbookLimbs. `squaring`: a and b are the same limbs.
void schoolbook_limbs(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, bool squaring,
                      uint32_t* out);

// out = a * b for normalized magnitudes by long multiplication of limbs:
// packs the cells (leaving out zero cells at the bottom), multiplies, and
// writes the product's cells. The shorter operand has at most
// kLimbDigits * kMaxSchoolbookLimbs cells. out may be a or b (or both); a and
// b being one object is a square.
void packed_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out);
DigitCells packed_product(const DigitCells& a, const DigitCells& b);

// Product by number-theoretic transform, exact for operands of any size
// (longer ones are split). Recognises squaring when a and b are one object.
DigitCells ntt_product(const DigitCells& a, const DigitCells& b);
// The same with transforms no longer than 2^max_log_length: longer operands
// are split. Lets tests reach the splitting with small operands.
DigitCells ntt_product_limited(const DigitCells& a, const DigitCells& b, int max_log_length);
// out = a * b, where out may be a or b (or both): the product reuses out's
// storage when it is large enough.
void ntt_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out);

#endif  // NUMBER_MULTIPLY_H
