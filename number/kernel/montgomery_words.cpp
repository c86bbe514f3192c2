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
// leaves it once (REDC(x R) = x: x R reduced as it stands).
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
// products. Rather than writing a b out and reducing it word by word (rows,
// each adding a word times a vector to a window of memory), the work goes
// by columns (product scanning; Koc, Acar and Kaliski's "finely integrated
// product scanning", 1996): column i of a b + Q m is the sum of the
// a_j b_(i-j) and the q_j m_(i-j), added whole into a three-word
// accumulator; for i < n the column's lowest word then decides
// q_i = (that word) (-m^-1) mod 2^W, and adding q_i m_0 clears the word;
// for i >= n the lowest word is word i - n of the result. Either way the
// accumulator then drops its lowest word and carries the rest into the
// next column. Nothing but the n words q and the result is written to
// memory, and each word product costs a multiply and three additions
// (add, add-with-carry, add-with-carry) on values in registers. Three
// words suffice: a column holds at most 2n products below 2^(2W) and the
// carry from below, under 2^(3W) while n < 2^(W-1).
//
// A square needs only the products a_j a_(i-j) with j < i - j, once,
// doubled, and the diagonal a_(i/2)^2: n^2 / 2 word products, so a
// squaring with its reduction costs three quarters of a product with its
// reduction, and the squarings are most of a power's work. (Below
// kMontgomerySquareMinBits the square is the product: there the short
// columns' bookkeeping costs more than the products saved.)
//
// Each column's sums run on two or three accumulators at once (the
// products a_j b_(i-j) on one, the q_j m_(i-j) on another), merged at the
// column's end: one chain of additions with carries would make every
// product wait for the one before it.
//
// The reduction alone (reduce: a value t, leaving the form) goes by rows:
// row i adds q_i m to the words from i on, makes word i zero, and its
// carry word belongs at word n + i, past every word the later rows' q
// read, so the carries are kept in the zeroed words and added to the top
// half in one pass at the end (GMP's redc_1 does the same).
//
// Products modulo 2^(W n) (for the power-of-two part of an even modulus)
// go by rows too, each cut at word n: half of a whole product.
#include "number/kernel/montgomery_words.h"

#include <algorithm>
#include <utility>

#include "number/kernel/check.h"
#include "number/kernel/tuning.h"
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

// Three words, enough for a column of 2n products of two words (and the
// carry from the column below) while n < 2^(W-1).
template <typename Word>
class Accumulator {
public:
    using Wide = typename WideOf<Word>::type;

    FACTPOW_ALWAYS_INLINE void add_product(Word x, Word y) {
        const Wide p = Wide{x} * y;
        low_ += p;
        high_ += low_ < p;  // the carry out of the low two words (an add-with-carry)
    }
    FACTPOW_ALWAYS_INLINE void add(const Accumulator& other) {
        low_ += other.low_;
        high_ += other.high_ + (low_ < other.low_);
    }
    FACTPOW_ALWAYS_INLINE void double_it() {
        high_ = static_cast<Word>(high_ << 1) | static_cast<Word>(low_ >> (2 * kWordBits<Word> - 1));
        low_ <<= 1;
    }
    FACTPOW_ALWAYS_INLINE Word low_word() const { return static_cast<Word>(low_); }
    // Drops the lowest word: the next column's sum starts from the carry.
    FACTPOW_ALWAYS_INLINE void shift() {
        low_ = (low_ >> kWordBits<Word>) | (Wide{high_} << kWordBits<Word>);
        high_ = 0;
    }

private:
    Wide low_ = 0;
    Word high_ = 0;
};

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
    finish(add_words(out, t + n, t, n), out);
}

// The columns of a b + Q m, from the lowest up, each summed whole into
// the accumulator before its lowest word leaves (the essay's column
// order). Columns 0 to n - 1 each end by choosing q_i and adding q_i m_0,
// which clears the word; columns n to 2n - 1 each give a word of the
// result. out may be a or b: column i reads a_j and b_j only for j above
// i - n, and writes word i - n.
// The columns of a b + Q m (see multiply below); returns the word above
// out[0, n). Inlined into each caller, so that for a constant n the
// compiler unrolls the columns.
template <typename Word>
FACTPOW_ALWAYS_INLINE Word column_product(const Word* a, const Word* b, const Word* m, Word m_inverse, Word* q,
                                          Word* out, std::size_t n) {
    Accumulator<Word> sum;
    for (std::size_t i = 0; i < n; ++i) {
        Accumulator<Word> reduction;  // a second chain of additions, for the processor to overlap
        for (std::size_t j = 0; j < i; ++j) {
            sum.add_product(a[j], b[i - j]);
            reduction.add_product(q[j], m[i - j]);
        }
        sum.add_product(a[i], b[0]);
        sum.add(reduction);
        q[i] = static_cast<Word>(sum.low_word() * m_inverse);
        sum.add_product(q[i], m[0]);
        sum.shift();
    }
    for (std::size_t i = n; i < 2 * n; ++i) {
        Accumulator<Word> reduction;
        for (std::size_t j = i - n + 1; j < n; ++j) {
            sum.add_product(a[j], b[i - j]);
            reduction.add_product(q[j], m[i - j]);
        }
        sum.add(reduction);
        out[i - n] = sum.low_word();
        sum.shift();
    }
    return sum.low_word();
}

// The columns of a b + Q m, from the lowest up, each summed whole into
// the accumulator before its lowest word leaves (the essay's column
// order). Columns 0 to n - 1 each end by choosing q_i and adding q_i m_0,
// which clears the word; columns n to 2n - 1 each give a word of the
// result. out may be a or b: column i reads a_j and b_j only for j above
// i - n, and writes word i - n. Moduli of up to 8 words get the columns
// unrolled for their length.
template <typename Word>
void MontgomeryWords<Word>::multiply(const Word* a, const Word* b, Word* out) const {
    const Word* m = m_.data();
    Word* q = product_.data();
    Word top;
    switch (m_.size()) {
        case 1: top = column_product(a, b, m, m_inverse_, q, out, 1); break;
        case 2: top = column_product(a, b, m, m_inverse_, q, out, 2); break;
        case 3: top = column_product(a, b, m, m_inverse_, q, out, 3); break;
        case 4: top = column_product(a, b, m, m_inverse_, q, out, 4); break;
        case 5: top = column_product(a, b, m, m_inverse_, q, out, 5); break;
        case 6: top = column_product(a, b, m, m_inverse_, q, out, 6); break;
        case 7: top = column_product(a, b, m, m_inverse_, q, out, 7); break;
        case 8: top = column_product(a, b, m, m_inverse_, q, out, 8); break;
        default: top = column_product(a, b, m, m_inverse_, q, out, m_.size()); break;
    }
    finish(top, out);
}

// The same columns for a^2: the products a_j a_(i-j) with j < i - j summed
// once apart, doubled, with the diagonal a_(i/2)^2 added. A column has
// about twice as many words q_k m_(i-k) as such products, so one loop
// takes one product and two q words a step, on three chains of additions.
template <typename Word>
void MontgomeryWords<Word>::square(const Word* a, Word* out) const {
    const std::size_t n = m_.size();
    if (n * kWordBits<Word> < tuning.montgomery_square_min_bits) return multiply(a, a, out);
    const Word* m = m_.data();
    Word* q = product_.data();
    Accumulator<Word> sum;
    for (std::size_t i = 0; i < 2 * n; ++i) {
        const std::size_t first = i < n ? 0 : i - n + 1;
        const std::size_t crossed = (i + 1) / 2 > first ? (i + 1) / 2 - first : 0;  // j in [first, first + crossed): j < i - j
        const std::size_t reducing = (i < n ? i : n) - first;                     // k in [first, first + reducing)
        const std::size_t half = reducing / 2, both = std::min(crossed, half);
        Accumulator<Word> cross, low_half, high_half;
        for (std::size_t t = 0; t < both; ++t) {
            const std::size_t j = first + t;
            cross.add_product(a[j], a[i - j]);
            low_half.add_product(q[j], m[i - j]);
            high_half.add_product(q[j + half], m[i - j - half]);
        }
        for (std::size_t t = both; t < crossed; ++t) cross.add_product(a[first + t], a[i - first - t]);
        for (std::size_t t = both; t < half; ++t) {
            const std::size_t j = first + t;
            low_half.add_product(q[j], m[i - j]);
            high_half.add_product(q[j + half], m[i - j - half]);
        }
        if (reducing % 2 != 0) low_half.add_product(q[first + reducing - 1], m[i - first - reducing + 1]);
        cross.double_it();
        if (i % 2 == 0) cross.add_product(a[i / 2], a[i / 2]);
        sum.add(cross);
        sum.add(low_half);
        sum.add(high_half);
        if (i < n) {
            q[i] = static_cast<Word>(sum.low_word() * m_inverse_);
            sum.add_product(q[i], m[0]);
        } else {
            out[i - n] = sum.low_word();
        }
        sum.shift();
    }
    finish(sum.low_word(), out);
}

template <typename Word>
void MontgomeryWords<Word>::finish(Word top, Word* out) const {
    const std::size_t n = m_.size();
    if (top != 0 || !below(out, m_.data(), n)) subtract_words(out, out, m_.data(), n);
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
