// isqrt, sqrtrem and is_perfect_square: the square root with remainder by
// Zimmermann's recursive method ("Karatsuba Square Root", INRIA research
// report 3805, 1999; GMP's mpn/generic/sqrtrem.c runs the same recursion
// on binary limbs).
//
// The recursion. Split n in a base B (a power of ten here):
//
//     n = a' B^2 + a1 B + a0,        0 <= a1, a0 < B,
//
// with a' holding the top half of n, and take
//
//     (s', r') = sqrtrem(a')                  the recursion, on half of n
//     (q, u)   = divrem(r' B + a1, 2 s')      a quotient about as long as B
//     s = s' B + q,    r = u B + a0 - q^2
//     if r < 0:  r = r + 2s - 1,  s = s - 1.
//
// Then s = floor(sqrt(n)) and r = n - s^2. Four facts make it so.
//
// 1. r is n - s^2 exactly, whatever q is. (s' B + q)^2 = s'^2 B^2 +
//    2 s' q B + q^2, and since a' = s'^2 + r' and r' B + a1 = 2 s' q + u,
//    n = s'^2 B^2 + (r' B + a1) B + a0 = s'^2 B^2 + 2 s' q B + u B + a0;
//    the difference is u B + a0 - q^2 = r.
//
// 2. s is never too small: (s + 1)^2 > n. By fact 1, n - (s + 1)^2 =
//    r - 2s - 1 = (u - 2 s') B + a0 - (q + 1)^2, and the remainder u of a
//    division by 2 s' is at most 2 s' - 1, so this is at most -B + a0 -
//    (q + 1)^2 < 0.
//
// 3. s is too large by at most one, which needs n normalized: a' >= B^2 / 4
//    (n >= B^4 / 4), so that s' >= B / 2. Why the remainder bound matters:
//    a root and remainder always satisfy 0 <= r' <= 2 s' (s'^2 <= a' <
//    (s' + 1)^2 = s'^2 + 2 s' + 1), so r' B + a1 <= 2 s' B + B - 1, and q <=
//    B + (B - 1) / (2 s') < B + 1, that is, q <= B. Then for q >= 1, q^2 <=
//    B^2 <= 2 s' B < 2 s - 1, so r >= -q^2 > -(2s - 1): (s - 1)^2 = n - (r +
//    2s - 1) < n. With fact 2, floor(sqrt(n)) is s or s - 1 (and s when q =
//    0, where r = u B + a0 >= 0).
//
// 4. The correction. When r < 0, s is one too large, and n - (s - 1)^2 =
//    r + 2s - 1, which fact 3 showed positive: the step above, once. The
//    result again satisfies 0 <= r <= 2s, the bound the level above relies
//    on in fact 3.
//
// Normalization is kept down the recursion: with n of 4l or more digits
// and B = 10^l, a' has the same leading digits as n. A level costs a
// division of about 3l by 2l digits (a quotient of l digits) and a square
// of l digits, and the recursion halves n: in all about the cost of one
// such division and square, where Newton's method on the whole root would
// divide n by its root at every step. (The division here is by s', whose
// leading digit is at least 5, and the quotient halved: q2 = 2q + odd gives
// r' B + a1 = q (2 s') + (odd s' + u2); 2 s' would take a digit more.)
//
// Two levels of representation. Up to kLimbRootDigits digits (tuning.h)
// the recursion runs on limbs of eight digits (base b = 10^8, B = b^l), in
// place, with the limb kernels' long division and squares, down to roots
// of a few limbs taken in 128-bit words (of one limb, through the double's
// square root, without them) (natural/square_root_limbs.cpp: its layout,
// its base levels, and its normalization to an
// even number of limbs and a top limb of b/4 or more). Longer values run the
// recursion on decimal cells (B = 10^l, l = floor(L/4) for L digits), with
// the library's fast division and products, down to that length; there n
// is normalized with an even number of digits L and n >= 10^L / 4 (its
// leading two digits at least 25).
//
// An n that is not normalized is made so by a square factor: n c^2, with c
// from 1 to 10 (for x = n / 10^L' in [1/100, 1), L' the even length at or
// above n's, some integer c lies in [1 / (2 sqrt x), 1 / sqrt x)). From s_c
// = floor(sqrt(n c^2)) = c s + t, 0 <= t < c, comes s = floor(sqrt(n))
// (floors of floors), and from r_c = n c^2 - s_c^2 the remainder r = n - s^2
// = (r_c + 2 c s t + t^2) / c^2, an exact division.
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "factpow/big_int.h"
#include "number/kernel/double_word.h"
#include "number/kernel/limbs.h"
#include "number/kernel/tuning.h"
#include "number/kernel/working_memory.h"
#include "number/natural/cells.h"
#include "number/natural/divide.h"
#include "number/natural/multiply.h"
#include "number/natural/square_root.h"

namespace factpow {
using namespace detail;

namespace {

// floor(value / 10^count), by dropping cells.
BigInt shifted_down(const BigInt& value, std::size_t count) {
    if (value.digits.size() <= count) return BigInt(0);
    BigInt out;
    out.digits.assign(value.digits.begin() + static_cast<std::ptrdiff_t>(count), value.digits.end());
    return out;
}

BigInt shifted_up(const BigInt& value, std::size_t count) {
    if (value == 0) return value;
    BigInt out;
    out.digits.assign(count, 0);
    out.digits.insert(out.digits.end(), value.digits.begin(), value.digits.end());
    return out;
}

// ---- The recursion on limbs of eight digits (natural/square_root_limbs.cpp) ----

SqrtRemResult square_root_on_limbs(const int32_t* cells, std::size_t length) {
    SqrtRemResult result;
    detail::limb_square_root(cells, length, result.root.digits, result.remainder.digits);
    return result;
}

SqrtRemResult square_root_on_limbs(const BigInt& n) {
    return square_root_on_limbs(n.digits.data(), significant_length(n.digits));
}

// ---- The recursion on decimal cells ----

// high 10^l + low for low = low_cells[0, l) (which may have zero cells on
// top): the cells side by side, in a buffer of the thread's working memory.
BigInt joined(const BigInt& high, const int32_t* low_cells, std::size_t l) {
    BigInt out;
    out.digits = take_buffer<int32_t>(l + high.digits.size());
    out.digits.assign(low_cells, low_cells + l);
    if (high != 0) out.digits.insert(out.digits.end(), high.digits.begin(), high.digits.end());
    trim_zero_cells(out.digits);
    return out;
}

// Hands a temporary's storage to the thread's working memory, whose pages
// the next level's values then reuse instead of touching fresh ones.
void recycle(BigInt& value) { give_back_buffer(std::move(value.digits)); }

// The root and remainder of n = cells[0, length) (the top cell not zero),
// normalized: an even number of digits, the leading two at least 25. The
// recursion reads n's leading half where it lies.
SqrtRemResult normalized_square_root(const int32_t* n, std::size_t length) {
    if (length <= tuning.limb_root_digits) {
        return square_root_on_limbs(n, length);
    }
    const std::size_t l = length / 4;
    auto [high_root, high_remainder] = normalized_square_root(n + 2 * l, length - 2 * l);
    // (q, u) = divrem(r' 10^l + a1, 2 s'), by a division by s' and a halving
    // (q2 = 2q + odd: r' 10^l + a1 = q (2 s') + odd s' + u2), so that no
    // value 2 s' is made.
    BigInt q = joined(high_remainder, n + l, l);  // divided in place
    BigInt u;
    u.digits = take_buffer<int32_t>(high_root.digits.size() + 1);
    if (!q.divide(high_root, u)) throw std::logic_error("sqrtrem: zero root");  // cannot happen: n > 0
    if (divide_by_word_into(q.digits, 2) != 0) u += high_root;
    BigInt root;
    if (significant_length(q.digits) <= l) {
        q.digits.resize(l, 0);  // q's cells padded to l, for a moment
        root = joined(high_root, q.digits.data(), l);
        trim_zero_cells(q.digits);
    } else {
        root = shifted_up(high_root, l) + q;  // q = 10^l, at most
    }
    BigInt remainder = joined(u, n, l);
    BigInt q_squared;
    q_squared.digits = multiply_cells(q.digits, q.digits);
    remainder -= q_squared;
    if (remainder < 0) {  // q one too large: r + 2s - 1 with s - 1
        remainder += root;
        remainder += root;
        remainder -= 1;
        root -= 1;
    }
    for (BigInt* temporary : {&high_root, &high_remainder, &q, &u, &q_squared}) recycle(*temporary);
    return {std::move(root), std::move(remainder)};
}

SqrtRemResult normalized_square_root(const BigInt& n) {
    return normalized_square_root(n.digits.data(), significant_length(n.digits));
}

bool is_normalized_square_root_argument(const BigInt& n) {
    const std::size_t length = significant_length(n.digits);
    return length % 2 == 0 && n.digits[length - 1] * 10 + n.digits[length - 2] >= 25;
}

// A c >= 1 with n c^2 normalized (see the top of the file), with n c^2:
// the c the leading digits call for, or the next one where their rounding
// fell short.
std::pair<unsigned, BigInt> normalizing_factor(const BigInt& n) {
    const std::size_t length = significant_length(n.digits);
    const std::size_t lead = std::min<std::size_t>(length, 17);
    // x = n / 10^(even length), from its leading digits: in [1/100, 1).
    const double x = std::stod(to_string(shifted_down(n, length - lead))) /
                     std::pow(10.0, static_cast<double>(lead + length % 2));
    for (auto c = static_cast<unsigned>(std::ceil(0.5 / std::sqrt(x))); c <= 10; ++c) {
        // In a kept buffer with room for the product, which the word
        // product then fills in place: no fresh pages.
        BigInt scaled;
        scaled.digits = take_buffer<int32_t>(n.digits.size() + 2);
        scaled.digits.assign(n.digits.begin(), n.digits.end());
        scaled.multiply(BigInt(c * c));
        if (significant_length(scaled.digits) == length + length % 2 && is_normalized_square_root_argument(scaled)) {
            return {c, std::move(scaled)};
        }
    }
    throw std::logic_error("sqrtrem: no normalizing factor");  // cannot happen: one of 1..10 serves
}

// The root and remainder of n < 10^19 (below 2^64), from the double's
// square root, corrected: s^2 <= n < (s + 1)^2, and s < 2^32 keeps (s + 1)^2
// within a word.
SqrtRemResult word_square_root(uint64_t n) {
    auto s = std::min<uint64_t>(static_cast<uint64_t>(std::sqrt(static_cast<double>(n))), 0xFFFFFFFFULL);
    while (s * s > n) --s;
    while (s < 0xFFFFFFFFULL && (s + 1) * (s + 1) <= n) ++s;
    return {BigInt(static_cast<unsigned long long>(s)), BigInt(static_cast<unsigned long long>(n - s * s))};
}

#if FACTPOW_DOUBLE_WORD
constexpr uint64_t kTenTo19 = 10000000000000000000ULL;  // below 2^64

// The root and remainder of n < 10^38 (below 2^127, so the root is below
// 10^19 < 2^64): the double's root is within about 2^11 of floor(sqrt(n))
// (a root below 2^64 carried to 53 bits), and one Newton step s <- (s +
// n / s) / 2 leaves an error of about e^2 / (2s) < 1 (s >= 10^9.5 > 2^31
// here), which the correction removes. The remainder, at most 2s < 2 *
// 10^19, may pass a word: it is then made as 10^19 plus a word.
SqrtRemResult double_word_square_root(const int32_t* cells, std::size_t length) {
    const DoubleWord n = DoubleWord{word_value(cells + 19, length - 19)} * kTenTo19 + word_value(cells, 19);
    auto s = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    s = static_cast<uint64_t>((s + n / s) / 2);
    while (DoubleWord{s} * s > n) --s;
    while (DoubleWord{s + 1} * (s + 1) <= n) ++s;
    const DoubleWord r = n - DoubleWord{s} * s;
    const bool above_word = r >= kTenTo19;
    BigInt remainder(static_cast<unsigned long long>(above_word ? r - kTenTo19 : r));
    if (above_word) remainder += BigInt(static_cast<unsigned long long>(kTenTo19));
    return {BigInt(static_cast<unsigned long long>(s)), std::move(remainder)};
}
#endif

SqrtRemResult square_root_and_remainder(const BigInt& n) {
    const std::size_t length = significant_length(n.digits);
    if (length <= 19) return word_square_root(word_value(n.digits.data(), length));
#if FACTPOW_DOUBLE_WORD
    if (length <= 38) return double_word_square_root(n.digits.data(), length);
#endif
    if (significant_length(n.digits) <= tuning.limb_root_digits) return square_root_on_limbs(n);
    if (is_normalized_square_root_argument(n)) return normalized_square_root(n);
    auto [c, scaled] = normalizing_factor(n);
    auto [scaled_root, scaled_remainder] = normalized_square_root(scaled);
    recycle(scaled);
    // s = floor(s_c / c), t = s_c mod c, r = (r_c + 2 c s t + t^2) / c^2:
    // in place, and the one temporary in a kept buffer.
    BigInt root = std::move(scaled_root);
    const uint64_t t = divide_by_word_into(root.digits, c);
    BigInt remainder = std::move(scaled_remainder);
    BigInt correction;
    correction.digits = take_buffer<int32_t>(root.digits.size() + 8);
    correction.digits.assign(root.digits.begin(), root.digits.end());
    multiply_word_into(correction.digits, 2 * c * t);
    remainder += correction;
    remainder += t * t;
    if (divide_by_word_into(remainder.digits, uint64_t{c} * c) != 0) throw std::logic_error("sqrtrem: inexact");
    recycle(correction);
    return {std::move(root), std::move(remainder)};
}

}  // namespace

SqrtRemResult sqrtrem(const BigInt& n) {
    if (n < 0) throw std::domain_error("sqrtrem: negative argument");
    if (!n.negative) return square_root_and_remainder(n);
    return square_root_and_remainder(abs(n));  // a negative zero
}

BigInt isqrt(const BigInt& n) {
    if (n < 0) throw std::domain_error("isqrt: negative argument");
    return sqrtrem(n).root;
}

// A square's last two digits are one of 22 pairs, and its residues modulo
// 63 and 65 are squares there (63 * 65 = 4095 < 2^12): together these turn
// away about 99% of non-squares before any root is taken.
bool is_perfect_square(const BigInt& n) {
    if (n < 0) return false;
    const int last_two = n.digits.size() >= 2 ? n.digits[1] * 10 + n.digits[0] : n.digits.empty() ? 0 : n.digits[0];
    static const std::array<bool, 100> kSquareEndings = [] {
        std::array<bool, 100> endings{};
        for (int x = 0; x < 100; ++x) endings[x * x % 100] = true;
        return endings;
    }();
    if (!kSquareEndings[last_two]) return false;
    const int64_t residue = *to_int64(n % 4095);
    bool square_63 = false, square_65 = false;
    for (int64_t x = 0; x < 65; ++x) {
        square_63 = square_63 || (x * x) % 63 == residue % 63;
        square_65 = square_65 || (x * x) % 65 == residue % 65;
    }
    if (!square_63 || !square_65) return false;
    return sqrtrem(n).remainder == 0;
}

}  // namespace factpow
