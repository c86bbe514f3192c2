// Modular powers by Montgomery's multiplication on binary machine words,
// for moduli shorter than kBarrettPowerMinDigits digits (kernel/tuning.h): odd
// ones directly, even ones through their odd part and a power of two.
//
// The decimal cells are converted to binary words once on the way in (the
// modulus, the base, R^2 mod m) and once on the way out. Each conversion
// costs about a product of the modulus's length, against the power's
// thousands of products: the words repay it many times over, since a
// product of n words and its reduction (kernel/montgomery_words.cpp) take
// 2 n^2 word products of 64 bits, where decimal limbs of 10^9 in the same
// machine words would take about 2.4 times as many products of 32 bits.
//
// The exponent's bits are taken by sliding windows (sliding_window_power,
// powm.h): a window of w bits costs one product by an odd power from a
// table of 2^(w-1), against w squares that every bit costs anyway. For an
// exponent of b bits the products number about 2^(w-1) + b / (w + 1)
// (the table, then one per window: a window starts at a set bit and the
// zero bits after it are skipped for free, so windows are w + 1 bits
// apart on average); w is where that is least: 1 up to 7 bits, 4 up to
// 241, 6 up to 1,793 (a 540-digit exponent), 8 up to 11,521. A square with its
// reduction costs about three quarters of a product with its reduction
// (kernel/montgomery_words.cpp), so the squares, b of them, stay most of
// the work whatever w is.
//
// An even modulus m = 2^k m' (m' odd) splits by the Chinese remainder
// theorem: x1 = b^e mod m' by Montgomery's multiplication, x2 = b^e mod 2^k
// by products cut at k bits (no reduction at all), and
//
//     x = x1 + m' ((x2 - x1) m'^-1 mod 2^k)
//
// is b^e mod m: it is x1 modulo m', x2 modulo 2^k (m' m'^-1 = 1 there),
// and below m' + m' (2^k - 1) = m. The inverse m'^-1 mod 2^k comes from
// Newton's iteration y <- y (2 - m' y), which doubles the correct low bits
// at every step, from the word inverse of the lowest word up.
#include <algorithm>
#include <utility>

#include "number/kernel/check.h"
#include "number/kernel/tuning.h"
#include "number/natural/add.h"
#include "number/natural/binary_multiply.h"
#include "number/natural/divide.h"
#include "number/natural/hex_text.h"
#include "number/natural/multiply.h"
#include "number/natural/powm.h"

namespace factpow::detail {

namespace {

using Value = std::vector<MachineWord>;
constexpr std::size_t kHalvesPerWord = sizeof(MachineWord) / sizeof(uint32_t);

// Machine words of 32-bit words, n of them (the words must fit).
Value machine_words_of(const Words& words, std::size_t n) {
    Value out(n, 0);
    for (std::size_t i = 0; i < words.size() && i / kHalvesPerWord < n; ++i) {
        out[i / kHalvesPerWord] |= static_cast<MachineWord>(words[i]) << (32 * (i % kHalvesPerWord));
    }
    return out;
}

std::size_t machine_word_count(const Words& words) {
    return (words.size() + kHalvesPerWord - 1) / kHalvesPerWord;
}

Words halves_of(const MachineWord* x, std::size_t n) {
    Words words(n * kHalvesPerWord);
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = static_cast<uint32_t>(x[i / kHalvesPerWord] >> (32 * (i % kHalvesPerWord)));
    }
    trim_zero_words(words);
    return words;
}

DigitCells cells_of_machine_words(const MachineWord* x, std::size_t n) {
    const Words words = halves_of(x, n);
    return words.empty() ? DigitCells(1, 0) : cells_of_binary_words(words);
}

// 2^(32 shift) mod m.
DigitCells power_of_two_mod(std::size_t shift, const DigitCells& m) {
    Words power(shift + 1, 0);
    power.back() = 1;
    DigitCells remainder;
    divide_magnitudes(cells_of_binary_words(power), m, nullptr, remainder);
    return remainder;
}

// Products modulo 2^(W n), for the powers modulo 2^k.
class LowWords {
public:
    using Value = std::vector<MachineWord>;
    explicit LowWords(std::size_t n) : scratch_(n) {}
    void multiply(const Value& a, const Value& b, Value& out) const {
        low_product(a.data(), b.data(), scratch_.data(), scratch_.size());
        out.assign(scratch_.begin(), scratch_.end());
    }
    void square(Value& x) const { multiply(x, x, x); }

private:
    mutable Value scratch_;
};

// Keeps the low k bits of x (of at least ceil(k / W) words), dropping the
// words above them.
void keep_low_bits(Value& x, std::size_t k) {
    constexpr std::size_t kBits = sizeof(MachineWord) * 8;
    x.resize((k + kBits - 1) / kBits);
    if (k % kBits != 0) x.back() &= (MachineWord{1} << (k % kBits)) - 1;
}

// m^-1 mod 2^(W n) for an odd m of at least n words.
Value inverse_modulo_words(const Value& m, std::size_t n) {
    Value y(n, 0), product(n), correction(n);
    y[0] = static_cast<MachineWord>(0 - negated_word_inverse(m[0]));
    for (std::size_t correct = 1; correct < n; correct *= 2) {
        // With m y = 1 + 2^(W c) d (y right to c words), m y (2 - m y) =
        // 1 - 2^(2 W c) d^2: right to 2c words.
        low_product(m.data(), y.data(), product.data(), n);
        // 2 - m y = ~(m y) + 3 (mod 2^(W n)), as -x = ~x + 1.
        for (MachineWord& word : product) word = ~word;
        MachineWord carry = 3;
        for (std::size_t i = 0; i < n; ++i) {
            product[i] += carry;
            carry = product[i] < carry;
        }
        low_product(y.data(), product.data(), correction.data(), n);
        y = correction;
    }
    return y;
}

// The number of zero bits at the bottom of nonzero words.
std::size_t trailing_zero_bits(const Words& words) {
    std::size_t i = 0;
    while (words[i] == 0) ++i;
    std::size_t bits = 32 * i;
    for (uint32_t w = words[i]; (w & 1) == 0; w >>= 1) ++bits;
    return bits;
}

// words / 2^bits.
Words shifted_right(const Words& words, std::size_t bits) {
    const std::size_t skip = bits / 32, shift = bits % 32;
    Words out(words.size() - skip);
    for (std::size_t i = 0; i < out.size(); ++i) {
        uint64_t pair = words[skip + i];
        if (skip + i + 1 < words.size()) pair |= uint64_t{words[skip + i + 1]} << 32;
        out[i] = static_cast<uint32_t>(pair >> shift);
    }
    trim_zero_words(out);
    return out;
}

}  // namespace

MontgomeryModulus::MontgomeryModulus(const DigitCells& odd_modulus)
    : words_([&] {
          const Words words = binary_words_of_cells(odd_modulus);
          return machine_words_of(words, machine_word_count(words));
      }()) {
    const std::size_t n = words_.size();
    r_squared_ = machine_words_of(binary_words_of_cells(power_of_two_mod(2 * n * kHalvesPerWord, odd_modulus)), n);
}

MontgomeryModulus::Value MontgomeryModulus::form_of(const DigitCells& x) const {
    Value form = machine_words_of(binary_words_of_cells(x), words_.size());
    words_.multiply(form.data(), r_squared_.data(), form.data());
    return form;
}

DigitCells MontgomeryModulus::value_of(const Value& x) const {
    const std::size_t n = words_.size();
    Value t(2 * n, 0);
    std::copy(x.begin(), x.end(), t.begin());
    Value out(n);
    words_.reduce(t.data(), out.data());  // x R / R
    return cells_of_machine_words(out.data(), n);
}

void MontgomeryModulus::multiply(const Value& a, const Value& b, Value& out) const {
    out.resize(words_.size());
    words_.multiply(a.data(), b.data(), out.data());
}

void MontgomeryModulus::square(Value& x) const { words_.square(x.data(), x.data()); }

bool montgomery_serves(const DigitCells& modulus) {
    return significant_length(modulus) < tuning.barrett_power_min_digits;
}

DigitCells montgomery_power_modulo(const DigitCells& base, const std::vector<uint8_t>& exponent_bits,
                                   const DigitCells& odd_modulus) {
    const MontgomeryModulus m(odd_modulus);
    return m.value_of(sliding_window_power(m, m.form_of(base), exponent_bits));
}

#if FACTPOW_DOUBLE_WORD
namespace {

// Residues modulo an odd m < 2^64 in the form x 2^64 mod m, one word each.
class OneWordMontgomery {
public:
    using Value = uint64_t;
    explicit OneWordMontgomery(uint64_t m) : m_(m), m_inverse_(negated_word_inverse(m)) {}
    // t / 2^64 mod m for t < m 2^64: (t + q m) / 2^64 < 2m, as for n words.
    uint64_t reduce(DoubleWord t) const {
        const uint64_t q = static_cast<uint64_t>(t) * m_inverse_;
        const DoubleWord sum = t + DoubleWord{q} * m_;  // may pass 2^128: the carry is kept below
        uint64_t r = static_cast<uint64_t>(sum >> 64);
        const bool carried = sum < t;
        if (carried || r >= m_) r -= m_;
        return r;
    }
    void multiply(uint64_t a, uint64_t b, uint64_t& out) const { out = reduce(DoubleWord{a} * b); }
    void square(uint64_t& x) const { x = reduce(DoubleWord{x} * x); }
    uint64_t form_of(uint64_t x) const { return static_cast<uint64_t>((DoubleWord{x} << 64) % m_); }

private:
    uint64_t m_;
    uint64_t m_inverse_;
};

}  // namespace

uint64_t word_montgomery_power(uint64_t base, const std::vector<uint8_t>& exponent_bits, uint64_t odd_modulus) {
    const OneWordMontgomery m(odd_modulus);
    return m.reduce(sliding_window_power(m, m.form_of(base), exponent_bits));
}

uint64_t word_even_power(uint64_t base, const std::vector<uint8_t>& exponent_bits, uint64_t even_modulus) {
    int k = 0;  // below 64: the modulus is not zero
    while ((even_modulus >> k) % 2 == 0) ++k;
    const uint64_t odd = even_modulus >> k, low_bits = (uint64_t{1} << k) - 1;
    struct WrappingWords {  // products modulo 2^64
        using Value = uint64_t;
        void multiply(uint64_t a, uint64_t b, uint64_t& out) const { out = a * b; }
        void square(uint64_t& x) const { x *= x; }
    };
    const uint64_t x2 = sliding_window_power(WrappingWords{}, base, exponent_bits) & low_bits;
    if (odd == 1) return x2;
    const uint64_t x1 = word_montgomery_power(base % odd, exponent_bits, odd);
    const uint64_t inverse = 0 - negated_word_inverse(odd);  // odd^-1 mod 2^64
    const uint64_t t = ((x2 - x1) * inverse) & low_bits;
    return x1 + odd * t;  // below odd + odd (2^k - 1) = m
}
#endif

DigitCells power_modulo_power_of_two(const DigitCells& base, const std::vector<uint8_t>& exponent_bits,
                                     std::size_t k) {
    constexpr std::size_t kBits = sizeof(MachineWord) * 8;
    const std::size_t n = (k + kBits - 1) / kBits;
    Value x = machine_words_of(binary_words_of_cells(base), n);
    x = sliding_window_power(LowWords(n), x, exponent_bits);
    keep_low_bits(x, k);
    return cells_of_machine_words(x.data(), x.size());
}

DigitCells even_power_modulo(const DigitCells& base, const std::vector<uint8_t>& exponent_bits,
                             const DigitCells& even_modulus) {
    const Words m_words = binary_words_of_cells(even_modulus);
    const std::size_t k = trailing_zero_bits(m_words);
    const Words odd_words = shifted_right(m_words, k);
    const DigitCells x2 = power_modulo_power_of_two(base, exponent_bits, k);
    if (odd_words.size() == 1 && odd_words[0] == 1) return x2;  // m = 2^k
    const DigitCells odd = cells_of_binary_words(odd_words);
    DigitCells base_mod_odd;
    divide_magnitudes(base, odd, nullptr, base_mod_odd);
    const DigitCells x1 = montgomery_power_modulo(base_mod_odd, exponent_bits, odd);
    // t = (x2 - x1) m'^-1 mod 2^k, on n words.
    constexpr std::size_t kBits = sizeof(MachineWord) * 8;
    const std::size_t n = (k + kBits - 1) / kBits;
    const Value odd_low = machine_words_of(odd_words, std::max(n, machine_word_count(odd_words)));
    const Value inverse = inverse_modulo_words(odd_low, n);
    const Value x1_low = machine_words_of(binary_words_of_cells(x1), n);
    Value difference = machine_words_of(binary_words_of_cells(x2), n);
    MachineWord borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const MachineWord d = difference[i] - borrow;
        borrow = d > difference[i];
        difference[i] = d - x1_low[i];
        borrow += difference[i] > d;
    }
    Value t(n);
    low_product(difference.data(), inverse.data(), t.data(), n);
    keep_low_bits(t, k);
    DigitCells x = multiply_cells(odd, cells_of_machine_words(t.data(), t.size()));
    add_cells_into(x, x1);
    trim_zero_cells(x);
    return x;
}

}  // namespace factpow::detail
