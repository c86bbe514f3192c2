// Multiplication of magnitudes held as decimal digit cells (internal to the
// number library). Each method lives in its own file; multiply.cpp chooses.
#ifndef NUMBER_MULTIPLY_H
#define NUMBER_MULTIPLY_H

#include "number/magnitude.h"

// Column-sum long multiplication of two normalized magnitudes; the result is
// normalized. Column sums are formed in 32-bit cells, so the shorter operand
// must have at most kColumnSumMaxShorterCells cells.
DigitCells column_sum_product(const DigitCells& a, const DigitCells& b);

// Product by number-theoretic transform, exact for operands of any size
// (longer ones are split). Recognises squaring when a and b are one object.
DigitCells ntt_product(const DigitCells& a, const DigitCells& b);
// The same with transforms no longer than 2^max_log_length: longer operands
// are split. Lets tests reach the splitting with small operands.
DigitCells ntt_product_limited(const DigitCells& a, const DigitCells& b, int max_log_length);
// out = a * b, where out may be a or b (or both): the product reuses out's
// storage when it is large enough.
void ntt_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out);

// A column of the shorter operand's s cells sums at most 81*s, and the carry
// pass adds at most 9*s - 1 more: 90*s - 1 must fit in int32_t.
constexpr std::size_t kColumnSumMaxShorterCells = 23860929;

#endif  // NUMBER_MULTIPLY_H
