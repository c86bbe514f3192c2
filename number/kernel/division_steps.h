// The steps of long division on limbs of eight decimal digits, base
// b = kLimbBase = 10^8, with borrows deferred (internal to the number
// library; division_steps.cpp teaches the method).
#ifndef FACTPOW_KERNEL_DIVISION_STEPS_H
#define FACTPOW_KERNEL_DIVISION_STEPS_H

#include <cstddef>
#include <cstdint>

namespace factpow::detail {

// r[0, m] (m >= n limbs, each in 0..b-1, and a zero limb r[m] on top) by
// d[0, n) (n >= 2, each in 0..b-1, d[n-1] not zero). q[0, m - n + 1) gets
// the quotient limbs (q has one limb more, which ends zero), r[0, n) the
// remainder, all in 0..b-1; r[n, m] end zero.
void divide_limbs(int64_t* r, std::size_t m, const int64_t* d, std::size_t n, int64_t* q);

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_DIVISION_STEPS_H
