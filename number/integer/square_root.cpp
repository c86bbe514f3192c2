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
// the recursion runs on limbs of eight digits (base b = 10^8, B = b^l),
// with the limb kernels' long division and squares, down to a root of two
// limbs taken through the double's square root and corrected; there n is
// normalized when it has an even number of limbs and a top limb of b/4 or
// more. Longer
// values run the recursion on decimal cells (B = 10^l, l = floor(L/4) for
// L digits), with the library's fast division and products, down to that
// length; there n is normalized with an even number of digits L and n >=
// 10^L / 4 (its leading two digits at least 25).
//
// An n that is not normalized is made so by a square factor: n c^2. On
// cells c is from 1 to 10 (for x = n / 10^L' in [1/100, 1), L' the even
// length at or above n's, some integer c lies in [1 / (2 sqrt x), 1 /
// sqrt x)); on limbs, c = 10^4 (b itself, a limb of zeros) makes an odd
// count of limbs even, and c0 = ceil(sqrt((b/4) / x)) for a top limb x brings
// it to b/4 (for c0 >= 2, (c0 - 1)^2 x < b/4 gives c0^2 x < b: no limb is
// added). From s_c = floor(sqrt(n c^2)) = c s + t, 0 <= t < c, comes s =
// floor(sqrt(n)) (floors of floors), and from r_c = n c^2 - s_c^2 the
// remainder r = n - s^2 = (r_c + 2 c s t + t^2) / c^2, an exact division.
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "factpow/big_int.h"
#include "number/kernel/limb_arithmetic.h"
#include "number/kernel/limbs.h"
#include "number/kernel/tuning.h"
#include "number/kernel/working_memory.h"
#include "number/natural/cells.h"
#include "number/natural/divide.h"
#include "number/natural/limb_values.h"
#include "number/natural/multiply.h"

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

// ---- The recursion on limbs of eight digits (base b = 10^8) ----
//
// The same recursion with B = b^l, for values short enough that the limb
// kernels' long multiplication and division are the methods of choice:
// each level's values stay on limbs, without the packing, unpacking and
// fresh cells a level on decimal cells costs.

int compare_limbs(const Limbs& a, const Limbs& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// a += b * b^shift.
void add_limbs_into(Limbs& a, const Limbs& b, std::size_t shift = 0) {
    if (a.size() < b.size() + shift) a.resize(b.size() + shift, 0);
    uint32_t carry = 0;
    std::size_t i = shift;
    for (; i < b.size() + shift; ++i) {
        const uint32_t sum = a[i] + b[i - shift] + carry;
        carry = sum >= kLimbBase ? 1 : 0;
        a[i] = sum - carry * kLimbBase;
    }
    for (; carry != 0 && i < a.size(); ++i) {
        const uint32_t sum = a[i] + carry;
        carry = sum >= kLimbBase ? 1 : 0;
        a[i] = sum - carry * kLimbBase;
    }
    if (carry != 0) a.push_back(carry);
}

// a -= b for a >= b.
void subtract_limbs_into(Limbs& a, const Limbs& b) {
    uint32_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const uint32_t take = (i < b.size() ? b[i] : 0) + borrow;
        if (take == 0 && i >= b.size()) break;
        borrow = a[i] < take ? 1 : 0;
        a[i] = a[i] + borrow * kLimbBase - take;
    }
    trim_limbs(a);
}

// a -= w for a >= w, w < b.
void subtract_limb_into(Limbs& a, uint32_t w) { subtract_limbs_into(a, Limbs(1, w)); }

Limbs square_limbs(const Limbs& a) {
    Limbs out(2 * a.size());
    basecase_limb_product(a.data(), a.size(), a.data(), a.size(), true, out.data());
    trim_limbs(out);
    return out;
}

// a *= m for m < 2^64 / b: limb * m + carry < b m (the carry stays below m).
void multiply_limbs_by(Limbs& a, uint64_t m) {
    uint64_t carry = 0;
    for (uint32_t& limb : a) {
        const uint64_t t = static_cast<uint64_t>(limb) * m + carry;
        carry = t / kLimbBase;
        limb = static_cast<uint32_t>(t - carry * kLimbBase);
    }
    for (; carry != 0; carry /= kLimbBase) a.push_back(static_cast<uint32_t>(carry % kLimbBase));
    trim_limbs(a);
}

// a /= d for 0 < d < 2^32, the remainder returned. Each step divides
// t = rem b + limb < d b < 2^59 by d through the double's reciprocal: the
// estimate is within a unit of t / d (its relative error is near 2^-52, and
// t / d < b), so one fix-up makes it exact, and no hardware division waits
// on the step before.
uint64_t divide_limbs_by(Limbs& a, uint64_t d) {
    const double inverse = 1.0 / static_cast<double>(d);
    uint64_t rem = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        const uint64_t t = rem * kLimbBase + a[i];
        auto q = static_cast<int64_t>(static_cast<double>(t) * inverse);
        auto r = static_cast<int64_t>(t) - q * static_cast<int64_t>(d);
        if (r < 0) {
            --q;
            r += static_cast<int64_t>(d);
        } else if (r >= static_cast<int64_t>(d)) {
            ++q;
            r -= static_cast<int64_t>(d);
        }
        a[i] = static_cast<uint32_t>(q);
        rem = static_cast<uint64_t>(r);
    }
    trim_limbs(a);
    return rem;
}

// a = floor(a / 10^4), the four digits dropped returned: each limb takes
// the high half of its own and the low half of the limb above, with no
// chain from step to step.
uint32_t shift_down_four_digits(Limbs& a) {
    const uint32_t dropped = a[0] % 10000;
    for (std::size_t i = 0; i + 1 < a.size(); ++i) a[i] = a[i] / 10000 + a[i + 1] % 10000 * 10000;
    a.back() /= 10000;
    trim_limbs(a);
    return dropped;
}

// a /= 2, the remainder returned: the bit a limb passes down is worth b / 2
// in the limb below.
uint32_t halve_limbs(Limbs& a) {
    uint32_t carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        const uint32_t limb = a[i];
        a[i] = (limb >> 1) + carry * (kLimbBase / 2);
        carry = limb & 1;
    }
    trim_limbs(a);
    return carry;
}

// (quotient, remainder) of n by d (d > 0, trimmed).
void divide_limbs(const Limbs& n, const Limbs& d, Limbs& quotient, Limbs& remainder) {
    if (compare_limbs(n, d) < 0) {
        quotient.assign(1, 0);
        remainder = n;
        return;
    }
    if (d.size() == 1) {
        quotient = n;
        remainder.assign(1, static_cast<uint32_t>(divide_limbs_by(quotient, d[0])));
        return;
    }
    const std::size_t m = n.size();
    std::vector<int64_t> r(m + 1, 0);
    std::copy(n.begin(), n.end(), r.begin());
    const std::vector<int64_t> divisor(d.begin(), d.end());
    std::vector<int64_t> q(m - d.size() + 2, 0);
    basecase_divide_limbs(r.data(), m, divisor.data(), d.size(), q.data());
    quotient.assign(q.begin(), q.end());
    trim_limbs(quotient);
    remainder.assign(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(d.size()));
    trim_limbs(remainder);
}

// The root and remainder of a two-limb value below b^2, from the double's
// square root (within a unit or so: the value has 16 digits), corrected.
void two_limb_square_root(uint64_t value, Limbs& root, Limbs& remainder) {
    auto s = static_cast<uint64_t>(std::sqrt(static_cast<double>(value)));
    while (s * s > value) --s;
    while ((s + 1) * (s + 1) <= value) ++s;
    root.assign(1, static_cast<uint32_t>(s));
    const uint64_t r = value - s * s;  // at most 2s < 2b
    remainder.assign(1, static_cast<uint32_t>(r % kLimbBase));
    if (r >= kLimbBase) remainder.push_back(static_cast<uint32_t>(r / kLimbBase));
}

// The root and remainder of a[0, 2h), normalized: its top limb at least
// b / 4, so that the root is at least b^h / 2.
void normalized_limb_square_root(const uint32_t* a, std::size_t h, Limbs& root, Limbs& remainder) {
    if (h == 1) return two_limb_square_root(uint64_t{a[1]} * kLimbBase + a[0], root, remainder);
    const std::size_t l = h / 2;
    Limbs high_root, high_remainder;
    normalized_limb_square_root(a + 2 * l, h - l, high_root, high_remainder);
    // (q, u) = divrem(r' B + a1, 2 s'), by dividing by s' (whose top limb is
    // at least b / 2; 2 s' would take a limb more) and halving: from
    // N = q2 s' + u2, q2 = 2q + odd, comes N = q (2 s') + odd s' + u2.
    Limbs numerator(a + l, a + 2 * l);
    add_limbs_into(numerator, high_remainder, l);
    trim_limbs(numerator);
    Limbs q, u;
    divide_limbs(numerator, high_root, q, u);
    if (halve_limbs(q) != 0) add_limbs_into(u, high_root);
    // s = s' B + q, r = u B + a0 - q^2.
    root = q;
    add_limbs_into(root, high_root, l);
    remainder.assign(a, a + l);
    add_limbs_into(remainder, u, l);
    trim_limbs(remainder);
    const Limbs q_squared = square_limbs(q);
    if (compare_limbs(remainder, q_squared) >= 0) {
        subtract_limbs_into(remainder, q_squared);
        return;
    }
    // r < 0 by at most 2s - 1 (q one too large): r + 2s - 1 with s - 1,
    // written as (2s - 1) - (q^2 - (u B + a0)).
    Limbs deficit = q_squared;
    subtract_limbs_into(deficit, remainder);
    remainder = root;
    add_limbs_into(remainder, root);
    subtract_limb_into(remainder, 1);
    subtract_limbs_into(remainder, deficit);
    subtract_limb_into(root, 1);
}

// The root and remainder of the cells of n (up to limb_root_digits of them,
// n > 0), on limbs. n is made normalized by a square factor c^2: with m
// limbs, b = (10^4)^2 takes an odd m to an even one, and c0^2 < b with
// c0 = ceil(sqrt((b/4) / x)), x the value of the top limb (the next one as
// a fraction), brings the top limb to b/4 or more (for c0 >= 2, (c0 - 1)^2
// x < b / 4 gives c0^2 x < b, so no limb is added). Then s = floor(s_c / c)
// and r = n - s^2.
SqrtRemResult limb_square_root(const BigInt& n) {
    Limbs a = limbs_of_cells(n.digits);
    const bool shifted = a.size() % 2 == 1;
    if (shifted) a.insert(a.begin(), 0);  // times b = (10^4)^2
    const double top = a.back() + static_cast<double>(a[a.size() - 2]) / kLimbBase;
    const double quarter = kLimbBase / 4;
    uint64_t c0 = 1;
    Limbs scaled;
    if (top >= quarter) {
        scaled = std::move(a);
    } else {
        // The smallest c0 that serves, from the double's estimate, which is
        // within a unit of it: the first to bring the top limb to b/4.
        c0 = std::max<uint64_t>(2, static_cast<uint64_t>(std::ceil(std::sqrt(quarter / top))) - 1);
        for (;; ++c0) {
            scaled = a;
            multiply_limbs_by(scaled, c0 * c0);
            if (scaled.size() > a.size()) throw std::logic_error("sqrtrem: normalizing factor too large");
            if (scaled.back() >= kLimbBase / 4) break;
        }
    }
    Limbs root, remainder;
    normalized_limb_square_root(scaled.data(), scaled.size() / 2, root, remainder);
    if (shifted || c0 != 1) {
        // s = floor(s_c / c), t = s_c mod c, r = (r_c + 2 c s t + t^2) / c^2,
        // for c = c0 10^4 when the odd length took a limb (c^2 = c0^2 b),
        // else c0: s_c = c0 x + t0 and x = 10^4 s + t1 give t = c0 t1 + t0.
        const uint64_t c = shifted ? c0 * 10000 : c0;
        uint64_t t = c0 != 1 ? divide_limbs_by(root, c0) : 0;
        if (shifted) t += c0 * shift_down_four_digits(root);
        Limbs correction = root;
        multiply_limbs_by(correction, 2 * c);
        multiply_limbs_by(correction, t);
        add_limbs_into(remainder, correction);
        Limbs t_squared;
        for (uint64_t w = t * t; w != 0; w /= kLimbBase) t_squared.push_back(static_cast<uint32_t>(w % kLimbBase));
        if (!t_squared.empty()) add_limbs_into(remainder, t_squared);
        if (shifted) remainder.erase(remainder.begin());  // a zero limb: the sum is a multiple of b
        if (remainder.empty()) remainder.push_back(0);
        if (c0 != 1) divide_limbs_by(remainder, c0 * c0);
    }
    SqrtRemResult result;
    result.root.digits = cells_of_limbs(root);
    result.remainder.digits = cells_of_limbs(remainder);
    return result;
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
        BigInt short_value;
        short_value.digits.assign(n, n + length);
        return limb_square_root(short_value);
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

SqrtRemResult square_root_and_remainder(const BigInt& n) {
    const std::size_t length = significant_length(n.digits);
    if (length <= 19) return word_square_root(word_value(n.digits.data(), length));
    if (significant_length(n.digits) <= tuning.limb_root_digits) return limb_square_root(n);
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
