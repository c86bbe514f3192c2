// The gcd on binary limbs (internal to the number library): the reduction
// steps of natural/gcd_binary_lehmer.cpp and the half-gcd of
// natural/gcd_binary_half.cpp, which calls them. gcd.h's gcd_cells is the
// entry point.
#ifndef FACTPOW_NATURAL_GCD_BINARY_H
#define FACTPOW_NATURAL_GCD_BINARY_H

#include <cstddef>
#include <cstdint>

#include "number/natural/binary_limbs.h"

namespace factpow::detail {

// A row (left, right) of a matrix with non-negative entries.
struct MatrixRow {
    Limbs64 left, right;
};

// A 2x2 matrix with non-negative entries and determinant 1:
// (top.left top.right; bottom.left bottom.right).
struct ReductionMatrix {
    MatrixRow top{Limbs64{1}, Limbs64{}};
    MatrixRow bottom{Limbs64{}, Limbs64{1}};
};

// The matrix of one step of the inner loop, its entries in a word:
// (a; b) = (u00 u01; u10 u11) (a'; b').
struct StepMatrix {
    uint64_t u00 = 1, u01 = 0, u10 = 0, u11 = 1;
    bool is_identity() const { return u01 == 0 && u10 == 0; }
};

// What a reduction keeps up to date as it replaces (a; b) by (a'; b') with
// (a; b) = S (a'; b'): the product M S of a matrix, and/or the row r S of
// one row, each where not null.
struct ReductionRecord {
    ReductionMatrix* matrix = nullptr;
    MatrixRow* row = nullptr;
};

// floor_bits >= 0 keeps both values at least 2^floor_bits; kNoFloor lets
// them fall to zero.
constexpr std::ptrdiff_t kNoFloor = -1;

// One step of the reduction, (a; b) = S (a'; b') with S non-negative of
// determinant 1, both values kept at or above the floor: a Lehmer step
// decided by the leading bits, or an exact step a <- a - q b (b <- b - q a)
// with the largest q the floor allows. False, and nothing changed, when no
// step is possible: |a - b| below the floor (or a value zero, without one).
// (natural/gcd_binary_lehmer.cpp)
bool reduction_step(Limbs64& a, Limbs64& b, std::ptrdiff_t floor_bits, ReductionRecord record);

// Steps while there are any; whether any was made.
bool reduce_by_steps(Limbs64& a, Limbs64& b, std::ptrdiff_t floor_bits, ReductionRecord record);

// record's matrix and row times m.
void record_matrix(ReductionRecord record, const ReductionMatrix& m);

// The half-gcd (natural/gcd_binary_half.cpp): for a, b >= 2^t below 2^n with
// 2t >= n + 2, reduces them as reduction_step does, to values at or above
// 2^t that are typically not much above it, in O(M(n) log n) time.
// Whether it reduced them at all.
bool half_gcd_reduce(Limbs64& a, Limbs64& b, std::size_t t, ReductionRecord record);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_GCD_BINARY_H
