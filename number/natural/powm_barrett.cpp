// Modular powers: Barrett's reduction, and sliding windows over the
// exponent's bits.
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
// Windows. Left to right over the exponent's bits, each bit costs a square;
// a set bit would cost a product by the base as well. A sliding window of
// w bits takes the set bits in runs of at most w bits that start and end
// with a 1 (an odd value v < 2^w) and multiplies once per run, by base^v
// from a table of the 2^(w-1) odd powers made up front. About one product
// per w + 1 bits instead of one per two; w grows with the exponent's
// length so that the table pays for itself.
#include <algorithm>
#include <string>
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
    static const std::size_t kMostBits[] = {7, 25, 81, 241, 673, 1793};
    int w = 1;
    for (std::size_t most : kMostBits) {
        if (exponent_bits <= most) return w;
        ++w;
    }
    return w;
}

std::vector<uint8_t> binary_digits_of(const DigitCells& value) {
    const std::string hex = hex_text_of_cells(value);
    std::vector<uint8_t> bits;
    bits.reserve(hex.size() * 4);
    for (std::size_t i = hex.size(); i-- > 0;) {
        const int digit = hex_digit_value(hex[i]);
        for (int b = 0; b < 4; ++b) bits.push_back(static_cast<uint8_t>((digit >> b) & 1));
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
    FACTPOW_CHECK(!exponent_bits.empty() && exponent_bits.back() == 1);
    const int w = power_window_bits(exponent_bits.size());
    // odd_powers[i] = base^(2i + 1) mod m.
    std::vector<DigitCells> odd_powers(std::size_t{1} << (w - 1));
    odd_powers[0] = m.reduce(base);
    if (odd_powers.size() > 1) {
        const DigitCells square = m.multiply(odd_powers[0], odd_powers[0]);
        for (std::size_t i = 1; i < odd_powers.size(); ++i) odd_powers[i] = m.multiply(odd_powers[i - 1], square);
    }
    DigitCells x;
    bool started = false;  // x is 1 until the first window
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(exponent_bits.size()) - 1; i >= 0;) {
        if (exponent_bits[i] == 0) {
            if (started) x = m.multiply(x, x);
            --i;
            continue;
        }
        // The window [j, i]: at most w bits, ending with a set bit.
        std::ptrdiff_t j = std::max<std::ptrdiff_t>(i - w + 1, 0);
        while (exponent_bits[j] == 0) ++j;
        unsigned value = 0;
        for (std::ptrdiff_t b = i; b >= j; --b) {
            value = value * 2 + exponent_bits[b];
            if (started) x = m.multiply(x, x);
        }
        if (started) {
            x = m.multiply(x, odd_powers[value / 2]);
        } else {
            x = odd_powers[value / 2];
            started = true;
        }
        i = j - 1;
    }
    return x;
}

}  // namespace factpow::detail
