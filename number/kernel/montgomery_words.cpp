// Montgomery's multiplication on binary words.
//
// A modular power makes thousands of products modulo one m, and each
// product of two residues, a value below m^2, has to be brought back below
// m. Dividing by m costs a long division every time. Montgomery's idea
// ("Modular multiplication without trial division", 1985) is to divide by
// a power of two instead, which costs nothing on binary words, and to pay
// for that by keeping every residue in a changed form.
//
// The form. Let m be odd, of n words of W bits, and R = 2^(W n) > m. A
// residue x is held as x R mod m. The product of two held residues is
// x y R^2; divided by R modulo m it is x y R, the held form of x y. So all
// that is needed is REDC(t) = t / R mod m for t below m R: a value enters
// the form once (x R mod m, one division, or REDC(x (R^2 mod m))) and
// leaves it once (REDC of x R, a reduction of a single word's product).
//
// Why REDC is exact. R is a power of two and m is odd, so m has an inverse
// modulo 2^W, and q = t_0 (-m^-1) mod 2^W makes the lowest word of t + q m
// zero: t_0 + q m_0 = t_0 - t_0 = 0 (mod 2^W). Adding q m does not change
// t modulo m, and the sum's lowest word is zero, so dividing by 2^W is a
// shift of one word, and exact. Word by word, n such steps (the i-th one
// computes q_i from word i of the running sum) add Q m with Q < R and leave
// a sum divisible by R: (t + Q m) / R is an integer, congruent to t / R
// modulo m.
//
// The bound. t < m R and Q m < R m, so (t + Q m) / R < 2 m: one
// comparison and at most one subtraction of m finish the reduction, and
// the result, below 2m < 2R, needs at most one bit beyond n words (the
// carry out of the last addition). Products of two residues below m are
// below m^2 < m R, so every product qualifies.
//
// The order of the work. A product a b and its reduction are 2 n^2 word
// products, arranged as rows: each row adds one word times a vector to a
// window of the running sum (add_row), the loop that compilers turn into a
// multiply, an add and an add-with-carry per word. The product is n rows of
// a times b_i; the reduction n rows of m times q_i, where row i makes word
// i zero and its carry word belongs at word n + i, past every word the
// later rows' q read, so the carries are kept in the zeroed words and added
// to the top half in one pass at the end (GMP's redc_1 does the same). A
// square needs only the products a_i a_j with i < j, once, doubled, and the
// diagonal a_i^2: n^2 / 2 word products, so a squaring with its reduction
// costs three quarters of a product with its reduction, and the squarings
// are most of a power's work.
//
// Products modulo 2^(W n) (for the power-of-two part of an even modulus)
// are the same rows, each cut at word n: half of a whole product.
#include "number/kernel/montgomery_words.h"

#include <utility>

#include "number/kernel/check.h"
#include "number/kernel/vector.h"

namespace factpow::detail {

namespace {

template <typename Word>
constexpr int kWordBits = static_cast<int>(sizeof(Word) * 8);

// r[0, n) += a[0, n) b; returns the word carried out. Each step's sum
// a_j b + r_j + carry is at most (2^W - 1)^2 + 2 (2^W - 1) = 2^(2W) - 1.
template <typename Word>
FACTPOW_ALWAYS_INLINE Word add_row(Word* r, const Word* a, std::size_t n, Word b) {
    using Wide = typename WideOf<Word>::type;
    Word carry = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const Wide p = Wide{a[j]} * b + r[j] + carry;
        r[j] = static_cast<Word>(p);
        carry = static_cast<Word>(p >> kWordBits<Word>);
    }
    return carry;
}

// r[0, n) = a[0, n) b; returns the word carried out.
template <typename Word>
FACTPOW_ALWAYS_INLINE Word set_row(Word* r, const Word* a, std::size_t n, Word b) {
    using Wide = typename WideOf<Word>::type;
    Word carry = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const Wide p = Wide{a[j]} * b + carry;
        r[j] = static_cast<Word>(p);
        carry = static_cast<Word>(p >> kWordBits<Word>);
    }
    return carry;
}

// r[0, n) = a[0, n) + b[0, n); returns the carry bit.
template <typename Word>
Word add_words(Word* r, const Word* a, const Word* b, std::size_t n) {
    Word carry = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const Word s = a[j] + carry;
        carry = s < carry;
        r[j] = s + b[j];
        carry += r[j] < s;
    }
    return carry;
}

// r[0, n) = a[0, n) - b[0, n) modulo 2^(W n).
template <typename Word>
void subtract_words(Word* r, const Word* a, const Word* b, std::size_t n) {
    Word borrow = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const Word d = a[j] - borrow;
        borrow = d > a[j];
        r[j] = d - b[j];
        borrow += r[j] > d;
    }
}

template <typename Word>
bool below(const Word* a, const Word* b, std::size_t n) {
    for (std::size_t j = n; j-- > 0;) {
        if (a[j] != b[j]) return a[j] < b[j];
    }
    return false;
}

}  // namespace

template <typename Word>
Word negated_word_inverse(Word x) {
    Word inverse = x;  // x x = 1 (mod 8) for odd x: three bits right
    for (int i = 0; i < 6; ++i) inverse = static_cast<Word>(inverse * static_cast<Word>(2 - x * inverse));
    return static_cast<Word>(0 - inverse);
}

template <typename Word>
MontgomeryWords<Word>::MontgomeryWords(std::vector<Word> modulus)
    : m_(std::move(modulus)), m_inverse_(0), product_(2 * m_.size()) {
    FACTPOW_CHECK(!m_.empty() && m_.back() != 0 && m_[0] % 2 == 1);
    m_inverse_ = negated_word_inverse(m_[0]);
}

template <typename Word>
void MontgomeryWords<Word>::reduce(Word* t, Word* out) const {
    const std::size_t n = m_.size();
    const Word* m = m_.data();
    for (std::size_t i = 0; i < n; ++i) {
        const Word q = static_cast<Word>(t[i] * m_inverse_);
        t[i] = add_row(t + i, m, n, q);  // word i is zero now: it keeps the carry for word n + i
    }
    const Word carry = add_words(out, t + n, t, n);
    if (carry != 0 || !below(out, m, n)) subtract_words(out, out, m, n);
}

template <typename Word>
void MontgomeryWords<Word>::multiply(const Word* a, const Word* b, Word* out) const {
    const std::size_t n = m_.size();
    Word* t = product_.data();
    t[n] = set_row(t, a, n, b[0]);
    for (std::size_t i = 1; i < n; ++i) t[n + i] = add_row(t + i, a, n, b[i]);
    reduce(t, out);
}

// t = a^2: the products a_i a_j (i < j) row by row (row i adds a_i
// a[i+1, n) from word 2i + 1, its carry the first write to word i + n),
// then all doubled with the diagonal squares added.
template <typename Word>
void MontgomeryWords<Word>::square(const Word* a, Word* out) const {
    using Wide = typename WideOf<Word>::type;
    constexpr int kBits = kWordBits<Word>;
    const std::size_t n = m_.size();
    Word* t = product_.data();
    t[0] = 0;
    t[2 * n - 1] = 0;
    if (n > 1) t[n] = set_row(t + 1, a + 1, n - 1, a[0]);
    for (std::size_t i = 1; i + 1 < n; ++i) t[n + i] = add_row(t + 2 * i + 1, a + i + 1, n - i - 1, a[i]);
    Word shifted_out = 0;  // the top bit of the word below, doubled into this one
    Word carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Wide diagonal = Wide{a[i]} * a[i];
        const Word low = t[2 * i], high = t[2 * i + 1];
        const Word doubled_low = static_cast<Word>(low << 1) | shifted_out;
        const Word doubled_high = static_cast<Word>(high << 1) | static_cast<Word>(low >> (kBits - 1));
        shifted_out = static_cast<Word>(high >> (kBits - 1));
        Wide s = Wide{doubled_low} + static_cast<Word>(diagonal) + carry;
        t[2 * i] = static_cast<Word>(s);
        s = Wide{doubled_high} + static_cast<Word>(diagonal >> kBits) + static_cast<Word>(s >> kBits);
        t[2 * i + 1] = static_cast<Word>(s);
        carry = static_cast<Word>(s >> kBits);
    }
    reduce(t, out);
}

template <typename Word>
void low_product(const Word* a, const Word* b, Word* out, std::size_t n) {
    set_row(out, a, n, b[0]);
    for (std::size_t i = 1; i < n; ++i) add_row(out + i, a, n - i, b[i]);
}

template class MontgomeryWords<uint32_t>;
template void low_product<uint32_t>(const uint32_t*, const uint32_t*, uint32_t*, std::size_t);
template uint32_t negated_word_inverse<uint32_t>(uint32_t);
#if FACTPOW_DOUBLE_WORD
template class MontgomeryWords<uint64_t>;
template void low_product<uint64_t>(const uint64_t*, const uint64_t*, uint64_t*, std::size_t);
template uint64_t negated_word_inverse<uint64_t>(uint64_t);
#endif

}  // namespace factpow::detail
