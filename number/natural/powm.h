// Modular powers of magnitudes held as decimal digit cells (internal to the
// number library): natural/powm_barrett.cpp and natural/powm_montgomery.cpp.
#ifndef FACTPOW_NATURAL_POWM_H
#define FACTPOW_NATURAL_POWM_H

#include <cstdint>
#include <vector>

#include "number/natural/cells.h"

namespace factpow::detail {

// x mod m by Barrett's method: m's reciprocal is found once, and each
// reduction of an x below m^2 then costs two products and a subtraction.
class BarrettReducer {
public:
    explicit BarrettReducer(const DigitCells& modulus);  // normalized, above 1
    const DigitCells& modulus() const { return modulus_; }
    // x mod m, normalized, for a normalized x below m^2.
    DigitCells reduce(const DigitCells& x) const;
    // a * b mod m for a, b below m.
    DigitCells multiply(const DigitCells& a, const DigitCells& b) const;

private:
    DigitCells modulus_;
    DigitCells reciprocal_;  // floor(10^(2k) / m), m of k digits
    std::size_t k_;
};

// The binary digits of a normalized magnitude, least significant first,
// without zeros on top (none for zero).
std::vector<uint8_t> binary_digits_of(const DigitCells& value);

// base^e mod m for a normalized base below m (m above 1), the exponent e
// given by its binary digits, least significant first (a non-empty vector
// whose last entry is 1).
DigitCells power_modulo(const DigitCells& base, const std::vector<uint8_t>& exponent_bits, const BarrettReducer& m);

// The width of the sliding window for an exponent of this many bits: the
// table of 2^(w-1) odd powers pays for itself against one product per
// w + 1 bits (powm_barrett.cpp).
int power_window_bits(std::size_t exponent_bits);

// Whether Montgomery's multiplication serves this modulus (normalized,
// above 1): coprime to 10, and of at most kMontgomeryMaxLimbs limbs of nine
// digits (powm_montgomery.cpp).
bool montgomery_serves(const DigitCells& modulus);

// base^e mod m as power_modulo, by Montgomery's multiplication on limbs of
// 10^9, for a modulus that montgomery_serves.
DigitCells montgomery_power_modulo(const DigitCells& base, const std::vector<uint8_t>& exponent_bits,
                                   const DigitCells& modulus);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_POWM_H
