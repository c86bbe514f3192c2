// Modular powers by Barrett's reduction on decimal cells, for moduli too
// long for Montgomery's multiplication on words (powm_montgomery.cpp).
//
// Reduction. Division by m costs more than a product of m's length, and a
// modular power needs one reduction per product. Barrett's method (Handbook
// of Applied Cryptography, 14.42) pays for one division up front: with m of
// k digits and mu = floor(10^(2k) / m), for x < 10^(2k),
//
//     q = floor( floor(x / 10^(k-1)) * mu / 10^(k+1) )
//
// is floor(x / m) or at most 2 below it (the two floors each lose less than
// one unit in the quotient), so r = x - q m lies in [0, 3m) and at most two
// subtractions of m finish it. The shifts by powers of 10 are free on
// decimal cells: they drop the low cells. A reduction thus costs a product
// of k + 1 by k + 1 digits, one of k by k and a subtraction.
//
// The power itself is sliding_window_power's (powm.h) over this reducer.
#include <algorithm>
#include <utility>

#include "number/kernel/check.h"
#include "number/natural/add.h"
#include "number/natural/divide.h"
#include "number/natural/hex_text.h"
#include "number/natural/multiply.h"
#include "number/natural/powm.h"

namespace factpow::detail {

namespace {

// The cells of x from `from` on: floor(x / 10^from).
DigitCells shifted_down(const DigitCells& x, std::size_t from) {
    if (x.size() <= from) return DigitCells(1, 0);
    DigitCells out(x.begin() + static_cast<std::ptrdiff_t>(from), x.end());
    trim_zero_cells(out);
    return out;
}

}  // namespace

int power_window_bits(std::size_t exponent_bits) {
    static const std::size_t kMostBits[] = {7, 25, 81, 241, 673, 1793, 4609, 11521, 28161};
    int w = 1;
    for (std::size_t most : kMostBits) {
        if (exponent_bits <= most) return w;
        ++w;
    }
    return w;
}

std::vector<uint8_t> binary_digits_of(const DigitCells& value) {
    const Words words = binary_words_of_cells(value);
    std::vector<uint8_t> bits;
    bits.reserve(words.size() * 32);
    for (uint32_t word : words) {
        for (int b = 0; b < 32; ++b) bits.push_back(static_cast<uint8_t>((word >> b) & 1));
    }
    while (!bits.empty() && bits.back() == 0) bits.pop_back();
    return bits;
}

BarrettReducer::BarrettReducer(const DigitCells& modulus) : modulus_(modulus), k_(modulus.size()) {
    DigitCells power(2 * k_ + 1, 0);
    power.back() = 1;  // 10^(2k)
    DigitCells remainder;
    divide_magnitudes(power, modulus_, &reciprocal_, remainder);
}

DigitCells BarrettReducer::reduce(const DigitCells& x) const {
    if (compare_magnitudes(x, modulus_) < 0) {
        DigitCells copy(x);
        trim_zero_cells(copy);
        return copy;
    }
    const DigitCells q = shifted_down(multiply_cells(shifted_down(x, k_ - 1), reciprocal_), k_ + 1);
    DigitCells r = subtract_cells(x, multiply_cells(q, modulus_));
    for (int i = 0; compare_magnitudes(r, modulus_) >= 0; ++i) {
        FACTPOW_CHECK(i < 2);
        r = subtract_cells(r, modulus_);
    }
    return r;
}

DigitCells BarrettReducer::multiply(const DigitCells& a, const DigitCells& b) const {
    DigitCells product = multiply_cells(a, b);
    DigitCells r = reduce(product);
    give_back_buffer(std::move(product));
    return r;
}

DigitCells power_modulo(const DigitCells& base, const std::vector<uint8_t>& exponent_bits, const BarrettReducer& m) {
    return sliding_window_power(m, m.reduce(base), exponent_bits);
}

}  // namespace factpow::detail
