// The greatest common divisor of long values: binary limbs, Lehmer's steps,
// and the half-gcd above them.
//
// The values are decimal, but a gcd has no use for the radix: it is turned
// into binary (hex_text.h's conversion, O(M(n) log n)), the gcd is taken on
// 64-bit limbs, and the result (and the cofactor) is turned back. In binary
// every step of the machine works on 64 bits at a time, where decimal limbs
// would give 9 digits (30 bits).
//
// Matrices. Every step replaces (a, b) by (a', b') with
// (a; b) = M (a'; b'), M a 2x2 matrix with non-negative integer entries and
// determinant 1 (gcd_binary_lehmer.cpp builds them from the elementary
// (1 q; 0 1) and (1 0; q 1)). Such steps keep the gcd, and they compose:
// the product of the matrices of a run of steps is the matrix of the run.
// Since a = m00 a' + m01 b' with every term non-negative, each entry is at
// most max(a, b) / min(a', b'): entries grow as the values shrink, and the
// bits of the entries plus the bits of the values stay about the bits of
// the start values.
//
// The reduced sequence's condition. A matrix found for the leading part of
// the values holds for the whole values if the values it gives are still
// positive. Write a = a1 2^k + a0, b = b1 2^k + b0 (a0, b0 < 2^k), and let
// M reduce (a1, b1) to (x, y) with x, y >= 2^s, where a1, b1 < 2^m and
// 2s >= m + 2. The entries are then below 2^(m - s) <= 2^(s - 2), and M
// applied to the whole values gives
//
//     a' = m11 a - m01 b = x 2^k + (m11 a0 - m01 b0),  |m11 a0 - m01 b0| < 2^(s - 2 + k),
//
// so a' > (2^s - 2^(s-2)) 2^k >= 2^(s + k - 1), and likewise b'. Both remain
// positive and at least 2^(s + k - 1). That is the whole correctness
// argument: no quotient sequence needs to be "the" Euclidean one, only every
// matrix non-negative of determinant 1 and every value positive. (Moller's
// "On Schonhage's algorithm and subquadratic integer gcd computation",
// Math. Comp. 77, 2008, and GMP's mpn/generic/hgcd.c build the same
// algorithm on the condition |a' - b'| >= 2^s instead.)
//
// The half-gcd. half_gcd_reduce(a, b, t), for a, b >= 2^t below 2^n with
// 2t >= n + 2, reduces them to values at least 2^t (typically just above:
// the excess e = n - t is removed). Two cases:
//
//   - The excess is small against n (k = 2t - n is large): only the
//     leading 2e bits matter. Take a1 = floor(a / 2^k), b1 = floor(b / 2^k),
//     of m = n - k = 2e bits, reduce them with s = t - k + 1 (so 2s = m + 2),
//     and lift the matrix by the argument above, by products of the e-bit
//     entries with the k-bit low parts:
//     a' = a1' 2^k + m11 a0 - m01 b0, b' = b1' 2^k + m00 b0 - m10 a0.
//     The lifted values are at least 2^t; a few steps finish the reduction.
//   - The excess is about half of n: reduce first to the floor t + e/2 (a
//     problem of the first kind, on the leading n/2 bits), then, from the
//     values of about n - e/2 bits, to the floor t (again of the first kind,
//     on the leading n/2 bits). The matrix is the product of the two.
//
// Below an excess of tuning's threshold, the reduction is made by Lehmer's
// steps (on the leading 2e bits, lifted the same way).
//
// Cost. A problem of n bits makes two of n/2 bits and a constant number of
// products of n/2-bit numbers (the lifts and the matrix product), so
// H(n) = 2 H(n/2) + O(M(n)) = O(M(n) log n). The gcd calls it on its values
// with t = n/2 + 1 and gets values of about n/2 bits, then again, so the
// whole gcd costs H(n) + H(n/2) + ... = O(M(n) log n), where Euclid's and
// Lehmer's methods are quadratic.
//
// The cofactor. gcd_cells needs s with g = s a + t b. With M the product of
// all the matrices, (a'; b') = (m11 a - m01 b; m00 b - m10 a); when b' = 0,
// g = a' and s = m11; when a' = 0, g = b' and s = -m10. So only M's bottom
// row (m10, m11) is kept, multiplied on the right by each matrix, and s is
// at most b / g; where t is wanted too, (a'; b') read the other way gives it
// from the top row (m00, m01), and the whole matrix is kept.
#include <algorithm>
#include <cstdint>

#include "number/kernel/tuning.h"
#include "number/natural/divide.h"
#include "number/natural/gcd.h"
#include "number/natural/gcd_binary.h"

namespace factpow::detail {

namespace {

// The leading part is taken only when it drops at least this many bits.
constexpr std::size_t kLeastSplitBits = 256;

// The larger value's bit length.
std::size_t length_of_pair(const Limbs64& a, const Limbs64& b) { return std::max(bit_length(a), bit_length(b)); }

bool reduce_leading_part(Limbs64& a, Limbs64& b, std::size_t t, std::size_t k, bool halve,
                         ReductionRecord record) {
    Limbs64 a1 = limbs_shifted_right(a, k), b1 = limbs_shifted_right(b, k);
    ReductionMatrix m;
    const std::size_t s = t - k + 1;
    const bool reduced = halve ? half_gcd_reduce(a1, b1, s, {&m, nullptr})
                               : reduce_by_steps(a1, b1, static_cast<std::ptrdiff_t>(s), {&m, nullptr});
    if (!reduced) return reduce_by_steps(a, b, static_cast<std::ptrdiff_t>(t), record);
    const Limbs64 a0 = limbs_low_bits(a, k), b0 = limbs_low_bits(b, k);
    Limbs64 next_a = limbs_shifted_left(a1, k);
    add_limbs(next_a, limbs_product(m.bottom.right, a0));
    subtract_limbs(next_a, limbs_product(m.top.right, b0));
    Limbs64 next_b = limbs_shifted_left(b1, k);
    add_limbs(next_b, limbs_product(m.top.left, b0));
    subtract_limbs(next_b, limbs_product(m.bottom.left, a0));
    a.swap(next_a);
    b.swap(next_b);
    record_matrix(record, m);
    reduce_by_steps(a, b, static_cast<std::ptrdiff_t>(t), record);
    return true;
}

}  // namespace

bool half_gcd_reduce(Limbs64& a, Limbs64& b, std::size_t t, ReductionRecord record) {
    if (bit_length(a) <= t || bit_length(b) <= t) return false;
    const std::size_t n = length_of_pair(a, b);
    const std::size_t excess = n - t;
    const std::size_t k = 2 * t >= n ? 2 * t - n : 0;
    // (Below 256 bits the halving below would not shrink the excess.)
    const bool small = excess < std::max<std::size_t>(tuning.gcd_half_excess_bits, 256);
    if (k >= kLeastSplitBits) return reduce_leading_part(a, b, t, k, !small, record);
    if (small) return reduce_by_steps(a, b, static_cast<std::ptrdiff_t>(t), record);
    const std::size_t middle = t + excess / 2;
    bool reduced = half_gcd_reduce(a, b, middle, record);
    while (length_of_pair(a, b) > middle + 64) {
        if (!reduction_step(a, b, static_cast<std::ptrdiff_t>(t), record)) return reduced;
        reduced = true;
    }
    return half_gcd_reduce(a, b, t, record) || reduced;
}

GcdCells gcd_cells(const DigitCells& a_cells, const DigitCells& b_cells, Cofactors wanted) {
    // The cofactor s of a is read from the bottom row (m10, m11) of the
    // matrix, t from the top row (m00, m01): only the rows asked for are kept.
    const bool want_s = wanted != Cofactors::none, want_t = wanted == Cofactors::both;
    ReductionMatrix m;
    // Values of very different lengths: one decimal division first.
    const std::size_t la = significant_length(a_cells), lb = significant_length(b_cells);
    constexpr std::size_t kDivideFirstDigits = 40;
    Limbs64 a, b;
    if (lb != 0 && la > lb + kDivideFirstDigits) {
        DigitCells quotient, remainder;  // a = q b + r: the matrix (1 q; 0 1)
        divide_magnitudes(a_cells, b_cells, want_t ? &quotient : nullptr, remainder);
        a = binary_limbs_of_cells(remainder);
        b = binary_limbs_of_cells(b_cells);
        if (want_t) m.top.right = binary_limbs_of_cells(quotient);
    } else if (la != 0 && lb > la + kDivideFirstDigits) {
        DigitCells quotient, remainder;  // b = q a + r: the matrix (1 0; q 1)
        divide_magnitudes(b_cells, a_cells, want_s ? &quotient : nullptr, remainder);
        a = binary_limbs_of_cells(a_cells);
        b = binary_limbs_of_cells(remainder);
        if (want_s) m.bottom.left = binary_limbs_of_cells(quotient);
    } else {
        a = binary_limbs_of_cells(a_cells);
        b = binary_limbs_of_cells(b_cells);
    }
    const ReductionRecord record = want_t ? ReductionRecord{&m, nullptr}
                                          : ReductionRecord{nullptr, want_s ? &m.bottom : nullptr};
    if (want_s && length_of_pair(a, b) < tuning.gcd_half_bits) {
        // Lehmer's steps alone: the entries grow as the values shrink, to
        // about as many limbs as the values have here, and a step writes two
        // limbs over an entry's top before trimming them. Room for that
        // many, made once, spares the rows their reallocations (an entry
        // already longer, a quotient of the division above, has its own).
        const std::size_t room = std::max(a.size(), b.size()) + 2;
        for (MatrixRow* row : {&m.bottom, want_t ? &m.top : nullptr}) {
            if (row == nullptr) continue;
            row->left.reserve(room);
            row->right.reserve(room);
        }
    }
    while (!a.empty() && !b.empty() && length_of_pair(a, b) >= tuning.gcd_half_bits) {
        if (!half_gcd_reduce(a, b, (length_of_pair(a, b) + 1) / 2 + 1, record)) {
            reduction_step(a, b, kNoFloor, record);
        }
    }
    const bool identity = m.bottom.left.empty() && m.bottom.right == Limbs64{1} && m.top.right.empty();
    if (want_s && !identity) {
        // The matrix's entries are as long as the values have shrunk, which
        // is long against what is left: the steps that remain are recorded
        // in a matrix of their own, whose entries stay short, and it is
        // applied to the record once.
        ReductionMatrix rest;
        reduce_by_steps(a, b, kNoFloor, {&rest, nullptr});
        record_matrix(record, rest);
    } else {
        reduce_by_steps(a, b, kNoFloor, record);
    }
    // With (a'; b') = (m11 a - m01 b; m00 b - m10 a): where b' = 0 the gcd
    // is a' and (s, t) = (m11, -m01); where a' = 0 it is b' and
    // (s, t) = (-m10, m00).
    GcdCells result;
    const bool gcd_is_a = b.empty();
    result.gcd = cells_of_binary_limbs(gcd_is_a ? a : b);
    result.cofactor_negative = !gcd_is_a && !m.bottom.left.empty();
    result.cofactor_b_negative = gcd_is_a && !m.top.right.empty();
    if (want_s) result.cofactor = cells_of_binary_limbs(gcd_is_a ? m.bottom.right : m.bottom.left);
    if (want_t) result.cofactor_b = cells_of_binary_limbs(gcd_is_a ? m.top.right : m.top.left);
    return result;
}

}  // namespace factpow::detail
