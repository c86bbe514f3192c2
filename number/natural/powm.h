// Modular powers of magnitudes held as decimal digit cells (internal to the
// number library): natural/powm_barrett.cpp (Barrett's reduction on decimal
// cells, for the longest moduli), natural/powm_montgomery.cpp (Montgomery's
// multiplication on binary words, for odd moduli, and the powers modulo
// 2^k that even moduli split off), both over sliding_window_power below.
#ifndef FACTPOW_NATURAL_POWM_H
#define FACTPOW_NATURAL_POWM_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/kernel/check.h"
#include "number/kernel/montgomery_words.h"
#include "number/natural/cells.h"

namespace factpow::detail {

// The width of the sliding window for an exponent of this many bits: the
// table of 2^(w-1) odd powers pays for itself against one product per
// w + 1 bits (the thresholds are where 2^(w-1) + bits / (w + 1) products
// is least).
int power_window_bits(std::size_t exponent_bits);

// base^e by sliding windows over e's bits, e given by its binary digits,
// least significant first (a non-empty vector whose last entry is 1).
// Arithmetic supplies the residues: a type Value, and
//     void multiply(const Value& a, const Value& b, Value& out) const;
//     void square(Value& x) const;
// with out allowed to be a or b.
//
// Left to right over the bits, each bit costs a square; a set bit would
// cost a product by the base as well. A window of at most w bits that
// starts and ends with a 1 (an odd value v < 2^w) costs one product, by
// base^v from a table of the 2^(w-1) odd powers made up front: about one
// product per w + 1 bits instead of one per two.
template <typename Arithmetic>
typename Arithmetic::Value sliding_window_power(const Arithmetic& arithmetic, const typename Arithmetic::Value& base,
                                                const std::vector<uint8_t>& exponent_bits) {
    using Value = typename Arithmetic::Value;
    FACTPOW_CHECK(!exponent_bits.empty() && exponent_bits.back() == 1);
    const int w = power_window_bits(exponent_bits.size());
    std::vector<Value> odd_powers(std::size_t{1} << (w - 1));  // odd_powers[i] = base^(2i + 1)
    odd_powers[0] = base;
    if (odd_powers.size() > 1) {
        Value square = base;
        arithmetic.square(square);
        for (std::size_t i = 1; i < odd_powers.size(); ++i) {
            odd_powers[i] = square;  // the storage, overwritten by the product
            arithmetic.multiply(odd_powers[i - 1], square, odd_powers[i]);
        }
    }
    Value x{};
    bool started = false;  // x is 1 until the first window
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(exponent_bits.size()) - 1; i >= 0;) {
        if (exponent_bits[i] == 0) {
            if (started) arithmetic.square(x);
            --i;
            continue;
        }
        // The window [j, i]: at most w bits, ending with a set bit.
        std::ptrdiff_t j = std::max<std::ptrdiff_t>(i - w + 1, 0);
        while (exponent_bits[j] == 0) ++j;
        unsigned value = 0;
        for (std::ptrdiff_t b = i; b >= j; --b) {
            value = value * 2 + exponent_bits[b];
            if (started) arithmetic.square(x);
        }
        if (started) {
            arithmetic.multiply(x, odd_powers[value / 2], x);
        } else {
            x = odd_powers[value / 2];
            started = true;
        }
        i = j - 1;
    }
    return x;
}

// The binary digits of a normalized magnitude, least significant first,
// without zeros on top (none for zero).
std::vector<uint8_t> binary_digits_of(const DigitCells& value);

// x mod m by Barrett's method: m's reciprocal is found once, and each
// reduction of an x below m^2 then costs two products and a subtraction.
class BarrettReducer {
public:
    using Value = DigitCells;

    explicit BarrettReducer(const DigitCells& modulus);  // normalized, above 1
    const DigitCells& modulus() const { return modulus_; }
    // x mod m, normalized, for a normalized x below m^2.
    DigitCells reduce(const DigitCells& x) const;
    // a * b mod m for a, b below m.
    DigitCells multiply(const DigitCells& a, const DigitCells& b) const;
    // The same, as sliding_window_power asks for them, and x mod m as the
    // residue they work on (x below m^2).
    DigitCells form_of(const DigitCells& x) const { return reduce(x); }
    void multiply(const DigitCells& a, const DigitCells& b, DigitCells& out) const { out = multiply(a, b); }
    void square(DigitCells& x) const { x = multiply(x, x); }

private:
    DigitCells modulus_;
    DigitCells reciprocal_;  // floor(10^(2k) / m), m of k digits
    std::size_t k_;
};

// base^e mod m for a normalized base below m (m above 1), e as
// sliding_window_power takes it.
DigitCells power_modulo(const DigitCells& base, const std::vector<uint8_t>& exponent_bits, const BarrettReducer& m);

// Residues modulo an odd m > 1 in Montgomery's form x R mod m, on machine
// words (powm_montgomery.cpp; the method is kernel/montgomery_words.cpp's).
class MontgomeryModulus {
public:
    using Value = std::vector<MachineWord>;

    explicit MontgomeryModulus(const DigitCells& odd_modulus);  // normalized
    // The form of a normalized x below m, and the normalized value of a form.
    Value form_of(const DigitCells& x) const;
    DigitCells value_of(const Value& x) const;
    void multiply(const Value& a, const Value& b, Value& out) const;
    void square(Value& x) const;

private:
    MontgomeryWords<MachineWord> words_;
    Value r_squared_;  // R^2 mod m: form_of(x) is the reduction of x R^2
};

// Whether Montgomery's multiplication serves powers modulo m (normalized,
// above 1): m is shorter than kBarrettPowerMinDigits digits
// (kernel/tuning.h). An even m then splits into 2^k times its odd part.
bool montgomery_serves(const DigitCells& modulus);

// base^e mod m as power_modulo, for an odd m that montgomery_serves.
DigitCells montgomery_power_modulo(const DigitCells& base, const std::vector<uint8_t>& exponent_bits,
                                   const DigitCells& odd_modulus);

#if FACTPOW_DOUBLE_WORD
// base^e mod m for an odd m < 2^64 and a base below it, by Montgomery's
// multiplication in one word and its 128-bit products, without the
// conversions of the longer moduli (powm_montgomery.cpp).
uint64_t word_montgomery_power(uint64_t base, const std::vector<uint8_t>& exponent_bits, uint64_t odd_modulus);
// The same for an even m < 2^64, split as even_power_modulo splits it.
uint64_t word_even_power(uint64_t base, const std::vector<uint8_t>& exponent_bits, uint64_t even_modulus);
#endif

// base^e mod m as power_modulo, for an even m that montgomery_serves: by
// the Chinese remainder theorem over m = 2^k m' (m' odd).
DigitCells even_power_modulo(const DigitCells& base, const std::vector<uint8_t>& exponent_bits,
                             const DigitCells& even_modulus);

// base^e mod 2^k for k >= 1 and a normalized base, e as
// sliding_window_power takes it (powm_montgomery.cpp).
DigitCells power_modulo_power_of_two(const DigitCells& base, const std::vector<uint8_t>& exponent_bits,
                                     std::size_t k);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_POWM_H
