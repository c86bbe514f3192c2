// isqrt, sqrtrem and is_perfect_square: the square root with remainder by
// Zimmermann's recursive method ("Karatsuba Square Root", INRIA research
// report 3805, 1999), on decimal blocks.
//
// Write n = a' B^2 + a1 B + a0 with B = 10^l, 0 <= a1, a0 < B, and suppose
// n normalized: of an even number of digits L, with n >= 10^L / 4 (its
// leading two digits at least 25). With l = floor(L/4), a' has L - 2l
// digits, an even number, and the same leading digits as n, so it is
// normalized too, and
//
//     (s', r') = sqrtrem(a')                 (the recursion, on half of n)
//     (q, u)   = divrem(r' B + a1, 2 s')     (a quotient of about l digits)
//     s = s' B + q,   r = u B + a0 - q^2
//     while r < 0:  r = r + 2s - 1,  s = s - 1
//
// gives s = floor(sqrt(n)) and r = n - s^2. Why: (s' B + q)^2 = s'^2 B^2 +
// 2 s' q B + q^2, and a' B^2 + a1 B = (s'^2 + r') B^2 + a1 B = s'^2 B^2 +
// (2 s' q + u) B, so n - (s' B + q)^2 = u B + a0 - q^2 = r exactly. The
// quotient q is the Newton correction of s' B at this precision, never too
// small; it is too large by at most one (Zimmermann's theorem, which needs
// the normalization: s' >= B/2 makes q^2 small next to 2 s' B), and the
// loop, which runs at most once, removes that unit.
//
// A level thus costs one division of about 3l by 2l digits (a quotient of
// l digits) and one square of l digits, and the recursion halves n: about
// the cost of a division and a square of a quarter of n's length in all,
// where Newton's method on the whole root would divide n by its root.
//
// An n that is not normalized is made so by a square factor: n c^2, with c
// from 1 to 10, has an even number of digits and leading digits at least
// 25 (for x = n / 10^L' in [1/100, 1), L' the even length at or above n's,
// some integer c lies in [1 / (2 sqrt x), 1 / sqrt x)). From s_c =
// floor(sqrt(n c^2)) = c s + t, 0 <= t < c, comes s = floor(sqrt(n)) (floors
// of floors), and from r_c = n c^2 - s_c^2 the remainder r = n - s^2 =
// (r_c + 2 c s t + t^2) / c^2, an exact division by a small word.
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "factpow/big_int.h"
#include "number/kernel/working_memory.h"
#include "number/natural/cells.h"

namespace factpow {
using namespace detail;

namespace {

// The shortest values go through a double's square root, corrected.
constexpr std::size_t kWordRootDigits = 30;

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

// The root and remainder of a short n (at most kWordRootDigits digits):
// the double's square root is within a unit of it.
SqrtRemResult short_square_root(const BigInt& n) {
    BigInt root(static_cast<unsigned long long>(std::sqrt(std::stod(to_string(n)))));
    BigInt remainder = n - root * root;
    while (remainder < 0) {
        remainder += root * 2 - 1;  // (s - 1)^2 = s^2 - 2s + 1
        root -= 1;
    }
    while (remainder > root * 2) {
        root += 1;
        remainder -= root * 2 - 1;
    }
    return {std::move(root), std::move(remainder)};
}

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
    if (length <= kWordRootDigits) {
        BigInt short_value;
        short_value.digits.assign(n, n + length);
        return short_square_root(short_value);
    }
    const std::size_t l = length / 4;
    auto [high_root, high_remainder] = normalized_square_root(n + 2 * l, length - 2 * l);
    BigInt q = joined(high_remainder, n + l, l);  // r' 10^l + a1, divided in place
    BigInt twice_root = high_root + high_root;
    BigInt u;
    if (!q.divide(twice_root, u)) throw std::logic_error("sqrtrem: zero root");  // cannot happen: n > 0
    BigInt root;
    if (significant_length(q.digits) <= l) {
        q.digits.resize(l, 0);  // q's cells padded to l, for a moment
        root = joined(high_root, q.digits.data(), l);
        trim_zero_cells(q.digits);
    } else {
        root = shifted_up(high_root, l) + q;  // q = 10^l, at most
    }
    BigInt remainder = joined(u, n, l);
    BigInt q_squared = q;
    q_squared.multiply(q_squared);
    remainder -= q_squared;
    while (remainder < 0) {
        remainder += root * 2 - 1;
        root -= 1;
    }
    for (BigInt* temporary : {&high_root, &high_remainder, &q, &twice_root, &u, &q_squared}) recycle(*temporary);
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

SqrtRemResult square_root_and_remainder(const BigInt& n) {
    if (significant_length(n.digits) <= kWordRootDigits) return short_square_root(n);
    if (is_normalized_square_root_argument(n)) return normalized_square_root(n);
    auto [c, scaled] = normalizing_factor(n);
    auto [scaled_root, scaled_remainder] = normalized_square_root(scaled);
    recycle(scaled);
    BigInt t;
    BigInt root = std::move(scaled_root);
    if (!root.divide(BigInt(c), t)) throw std::logic_error("sqrtrem: zero factor");
    BigInt remainder = (scaled_remainder + root * BigInt(2 * c) * t + t * t) / BigInt(c * c);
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
