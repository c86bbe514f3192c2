// Greatest common divisors of magnitudes held as decimal digit cells
// (internal to the number library): natural/gcd_binary_half.cpp.
#ifndef FACTPOW_NATURAL_GCD_H
#define FACTPOW_NATURAL_GCD_H

#include "number/natural/cells.h"

namespace factpow::detail {

// Which cofactors of gcd = s a + t b gcd_cells computes: none, s, or s and t.
enum class Cofactors { none, of_a, both };

struct GcdCells {
    DigitCells gcd;          // normalized; 0 only for gcd(0, 0)
    DigitCells cofactor;     // |s| (when asked for)
    bool cofactor_negative;  // s < 0
    DigitCells cofactor_b;   // |t| (when both are asked for)
    bool cofactor_b_negative;
};

// The gcd of normalized magnitudes a and b (either may be zero), on binary
// limbs by Lehmer's steps and the half-gcd; as asked, also cofactors s and t
// with gcd = s a + t b, |s| <= max(a, b) / gcd, not reduced any further (s
// and t have opposite signs, or one is zero).
GcdCells gcd_cells(const DigitCells& a, const DigitCells& b, Cofactors wanted);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_GCD_H
