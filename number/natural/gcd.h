// Greatest common divisors of magnitudes held as decimal digit cells
// (internal to the number library): natural/gcd_binary_half.cpp.
#ifndef FACTPOW_NATURAL_GCD_H
#define FACTPOW_NATURAL_GCD_H

#include "number/natural/cells.h"

namespace factpow::detail {

struct GcdCells {
    DigitCells gcd;        // normalized; 0 only for gcd(0, 0)
    DigitCells cofactor;   // s with gcd = s a + t b for some t (when asked for)
    bool cofactor_negative;
};

// The gcd of normalized magnitudes a and b (either may be zero), on binary
// limbs by Lehmer's steps and the half-gcd; with want_cofactor also a
// cofactor s of a, |s| <= max(a, b) / gcd, not reduced any further.
GcdCells gcd_cells(const DigitCells& a, const DigitCells& b, bool want_cofactor);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_GCD_H
