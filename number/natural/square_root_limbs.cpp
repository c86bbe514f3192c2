// The square root with remainder on limbs of eight digits (base b = 10^8),
// in place: Zimmermann's recursion (integer/square_root.cpp teaches it and
// proves it) with B = b^l, laid out as GMP's mpn_dc_sqrtrem lays it out on
// binary limbs, so that a level allocates nothing and moves no limbs but
// the division's.
//
// The layout. A level takes a normalized value a[0, 2h) (its top limb at
// least b / 4) and leaves its root in s[0, h) and its remainder in a[0, h)
// plus a carry limb it returns (0 or 1: r <= 2s < 2 b^h). With l = h / 2
// and h' = h - l (h' >= l):
//
//     a = [ a0: l limbs | a1: l limbs | a': 2h' limbs ]
//     s = [ q:  l limbs | s': h' limbs ]
//
// 1. The level below leaves s' in s[l, h) and r' in a[2l, 2l + h') plus a
//    carry c'. When c' = 1, r' - s' (at most s', as r' <= 2s') replaces r'
//    there, and the quotient gains b^l: r' b^l + a1 = (r' - s') b^l + a1 +
//    s' b^l.
// 2. a[l, h + l) = (r' - c' s') b^l + a1 is divided by s' (top limb at least
//    b / 2): the quotient's l low limbs into s[0, l) and its top limb (0 or
//    1) added to c', the remainder u into a[l, l + h'). So q2 = qtop b^l +
//    s[0, l) = floor((r' b^l + a1) / s') with qtop at most 2.
// 3. q = q2 / 2, and the odd bit's s' added to u (N = q (2s') + odd s' +
//    u2, integer/square_root.cpp): now a[0, h) = u b^l + a0 (with a carry
//    c). q2 is at most 2 b^l + 1 (fact 3 there: q <= B), so either q < b^l
//    and s[0, l) holds it (qtop halved to 0), or q = b^l, s[0, l) zero and
//    qtop halved to 1.
// 4. r = u b^l + a0 - q^2: q^2 from s[0, l) in scratch (b^2l when qtop = 1,
//    a borrow at limb 2l), subtracted from a[0, h); the root s' b^l + q is
//    s[0, h) with qtop added at limb l.
// 5. A negative r (the carry below zero) takes r + 2s - 1 and s - 1.
//
// The division at step 2 is the limb kernels' long division, which works on
// limbs held as int64: scratch for its remainder, divisor and quotient, as
// long as the top level's, is taken once and serves every level in turn.
// The base is h = 1: a two-limb value below b^2 < 2^54, rooted through the
// double's square root and corrected in 64 bits. Where the compiler has
// 128-bit words (kernel/double_word.h) the levels h = 2, 3, 4 are taken
// whole in them instead: below those, a level's calls into the division
// and product kernels, its copies and its passes over a handful of limbs
// cost far more than its arithmetic.
//
// Normalization. The value n of m limbs becomes n c^2: with a limb of zeros
// below (c = 10^4) when m is odd, and times c0^2 for the smallest divisor
// c0 of 10^4 that brings the top limb to b / 4, so that dividing by c0 and
// c0^2 (divisors of b) afterwards is a pass without a chain from limb to
// limb. The top two limbs T (T b^(m-2) <= n < (T + 1) b^(m-2)) choose it:
// c0^2 T >= b^2 / 4 makes the top limb b / 4 or more, and c0^2 (T + 1) <=
// b^2 keeps the limb count. The second follows from the first for the
// smallest such c0: divisors of 10^4 in increasing order are at most
// doubling, and for the one before, p, p^2 T < b^2 / 4 with p^2 dividing
// b^2 / 4 gives p^2 (T + 1) <= b^2 / 4, so c0^2 (T + 1) <= 4 p^2 (T + 1) <=
// b^2. From the root s_c and remainder r_c of n c^2 come s = floor(s_c /
// c), t = s_c - c s and r = (r_c + 2 c s t + t^2) / c^2, an exact division.
#include "number/natural/square_root.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "number/kernel/check.h"
#include "number/kernel/double_word.h"
#include "number/kernel/limb_arithmetic.h"
#include "number/kernel/limbs.h"
#include "number/kernel/working_memory.h"
#include "number/natural/divide.h"
#include "number/natural/limb_values.h"

namespace factpow::detail {
namespace {

constexpr uint32_t kBase = kLimbBase;
constexpr uint64_t kBaseSquared = uint64_t{kBase} * kBase;  // 10^16

// r[0, n) = a[0, n) + b[0, n); the carry out returned.
uint32_t add_limbs(uint32_t* r, const uint32_t* a, const uint32_t* b, std::size_t n) {
    uint32_t carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t sum = a[i] + b[i] + carry;
        carry = sum >= kBase ? 1 : 0;
        r[i] = sum - carry * kBase;
    }
    return carry;
}

// r[0, n) = a[0, n) - b[0, n); the borrow out returned.
uint32_t subtract_limbs(uint32_t* r, const uint32_t* a, const uint32_t* b, std::size_t n) {
    uint32_t borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t take = b[i] + borrow;
        borrow = a[i] < take ? 1 : 0;
        r[i] = a[i] + borrow * kBase - take;
    }
    return borrow;
}

// r[0, n) += w for w < b; the carry out returned.
uint32_t add_limb(uint32_t* r, std::size_t n, uint32_t w) {
    for (std::size_t i = 0; i < n && w != 0; ++i) {
        const uint32_t sum = r[i] + w;
        w = sum >= kBase ? 1 : 0;
        r[i] = sum - w * kBase;
    }
    return w;
}

// r[0, n) -= w for w < b; the borrow out returned.
uint32_t subtract_limb(uint32_t* r, std::size_t n, uint32_t w) {
    for (std::size_t i = 0; i < n && w != 0; ++i) {
        const uint32_t borrow = r[i] < w ? 1 : 0;
        r[i] = r[i] + borrow * kBase - w;
        w = borrow;
    }
    return w;
}

// r[0, n) += 2 s[0, n); the carry out (0 to 2) returned.
uint32_t add_twice(uint32_t* r, const uint32_t* s, std::size_t n) {
    uint32_t carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t sum = r[i] + 2 * s[i] + carry;  // below 3b + 2 < 2^32
        carry = sum / kBase;
        r[i] = sum - carry * kBase;
    }
    return carry;
}

// The level's scratch, as long as the top level needs: the division's
// remainder (h + 1 limbs), divisor (h'), quotient (l + 2) and q^2 (2l).
struct RootScratch {
    int64_t* remainder;
    int64_t* divisor;
    int64_t* quotient;
    uint32_t* square;
};

// The root of a two-limb value below b^2 (< 2^54) into s[0], the remainder
// (at most 2s < 2b) into a[0] and the returned carry.
uint32_t two_limb_square_root(uint32_t* s, uint32_t* a) {
    const uint64_t value = uint64_t{a[1]} * kBase + a[0];
    auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(value)));
    while (root * root > value) --root;
    while ((root + 1) * (root + 1) <= value) ++root;
    const uint64_t remainder = value - root * root;
    s[0] = static_cast<uint32_t>(root);
    a[0] = static_cast<uint32_t>(remainder % kBase);
    return static_cast<uint32_t>(remainder / kBase);
}

#if FACTPOW_DOUBLE_WORD

// The value of a[0, count), count <= 4 (below b^4 = 10^32 < 2^107).
DoubleWord double_word_of_limbs(const uint32_t* a, std::size_t count) {
    DoubleWord value = 0;
    for (std::size_t i = count; i-- > 0;) value = value * kBase + a[i];
    return value;
}

// a[0, count) = value for value < b^count, count <= 4: one 128-bit
// division splits it at b^2, and words' divisions the halves.
void store_limbs(uint32_t* a, std::size_t count, DoubleWord value) {
    const auto high = static_cast<uint64_t>(value / kBaseSquared);
    const uint64_t halves[2] = {static_cast<uint64_t>(value - DoubleWord{high} * kBaseSquared), high};
    for (std::size_t i = 0; i < count; ++i) {
        const uint64_t half = halves[i / 2];
        a[i] = static_cast<uint32_t>((i % 2 == 0 ? half : half / kBase) % kBase);
    }
}

// floor(sqrt(value)) for value < 10^32: the double's root is within a few
// units of it (the root is below 10^16 < 2^54, and the double carries 53
// bits of the value and of its root), corrected in 128 bits.
uint64_t double_word_root(DoubleWord value) {
    auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(value)));
    while (DoubleWord{root} * root > value) --root;
    while (DoubleWord{root + 1} * (root + 1) <= value) ++root;
    return root;
}

// The levels h = 2, 3 and 4 in 128-bit words, with no kernel calls. For
// h = 2, the root of a[0, 4) (below 10^32 < 2^107) directly. For h = 3, 4
// (l = h - 2, h' = 2) the value, of up to 64 digits, is never formed
// whole: s' and r' of its top four limbs directly, then N = r' b^l + a1 <
// 2 b^(2+l) (r' <= 2s' < 2 b^2), its quotient by 2s' (one 128-bit division,
// no halving), and r = u b^l + a0 - q^2 signed (|r| < 2 b^4 < 2^127). The
// root goes to s[0, h), the remainder (at most 2s < 2 b^h) to a[0, h) and
// the returned carry.
uint32_t double_word_square_root(uint32_t* s, uint32_t* a, std::size_t h) {
    if (h == 2) {
        const DoubleWord value = double_word_of_limbs(a, 4);
        const uint64_t root = double_word_root(value);
        const auto remainder = static_cast<uint64_t>(value - DoubleWord{root} * root);  // at most 2 root < 2^55
        store_limbs(s, 2, root);
        const uint32_t carry = remainder >= kBaseSquared ? 1 : 0;
        store_limbs(a, 2, remainder - carry * kBaseSquared);
        return carry;
    }
    const std::size_t l = h - 2;
    const DoubleWord scale = l == 1 ? DoubleWord{kBase} : DoubleWord{kBaseSquared};  // b^l
    const DoubleWord top = double_word_of_limbs(a + 2 * l, 4);
    const uint64_t high_root = double_word_root(top);
    const DoubleWord numerator = (top - DoubleWord{high_root} * high_root) * scale + double_word_of_limbs(a + l, l);
    const DoubleWord divisor = DoubleWord{high_root} * 2;
    const DoubleWord q = numerator / divisor;
    const DoubleWord u = numerator - q * divisor;
    __extension__ typedef __int128 SignedDoubleWord;
    auto remainder = static_cast<SignedDoubleWord>(u * scale + double_word_of_limbs(a, l)) -
                     static_cast<SignedDoubleWord>(q * q);
    DoubleWord root = DoubleWord{high_root} * scale + q;
    if (remainder < 0) {  // q one too large: r + 2s - 1 with s - 1
        remainder += static_cast<SignedDoubleWord>(2 * root - 1);
        --root;
    }
    auto r = static_cast<DoubleWord>(remainder);
    store_limbs(s, h, root);
    const DoubleWord limit = DoubleWord{kBaseSquared} * scale;  // b^h
    const uint32_t carry = r >= limit ? 1 : 0;
    if (carry != 0) r -= limit;
    store_limbs(a, h, r);
    return carry;
}
#endif

// The quotient of a[l, l + h) by s[l, h) (h' = h - l limbs, top limb at
// least b / 2): its l low limbs into s[0, l), the remainder into a[l, l +
// h'); the quotient's top limb (0 or 1) returned.
uint32_t divide_by_high_root(uint32_t* s, uint32_t* a, std::size_t h, std::size_t l, const RootScratch& scratch) {
    const std::size_t high = h - l;
    if (high == 1) {  // then l = 1: two limbs by one
        const uint64_t numerator = uint64_t{a[2]} * kBase + a[1];
        const uint64_t quotient = numerator / s[1];
        a[1] = static_cast<uint32_t>(numerator - quotient * s[1]);
        s[0] = static_cast<uint32_t>(quotient % kBase);
        return static_cast<uint32_t>(quotient / kBase);
    }
    int64_t* r = scratch.remainder;
    int64_t* d = scratch.divisor;
    int64_t* q = scratch.quotient;
    std::copy(a + l, a + l + h, r);
    r[h] = 0;
    std::copy(s + l, s + h, d);
    basecase_divide_limbs(r, h, d, high, q);
    std::copy(q, q + l, s);
    std::copy(r, r + high, a + l);
    return static_cast<uint32_t>(q[l]);
}

// The root of a[0, 2h) (top limb at least b / 4) into s[0, h), the
// remainder into a[0, h) and the returned carry (see the top of the file).
uint32_t normalized_square_root(uint32_t* s, uint32_t* a, std::size_t h, const RootScratch& scratch) {
    if (h == 1) return two_limb_square_root(s, a);
#if FACTPOW_DOUBLE_WORD
    if (h <= 4) return double_word_square_root(s, a, h);
#endif
    const std::size_t l = h / 2;
    const std::size_t high = h - l;
    // 1. s' and r' from the top half.
    uint32_t quotient_top = normalized_square_root(s + l, a + 2 * l, high, scratch);
    if (quotient_top != 0) subtract_limbs(a + 2 * l, a + 2 * l, s + l, high);
    // 2. q2 = floor((r' b^l + a1) / s').
    quotient_top += divide_by_high_root(s, a, h, l, scratch);
    // 3. q = q2 / 2, and u + s' for an odd q2.
    const uint32_t odd = s[0] & 1;
    uint32_t down = quotient_top & 1;
    for (std::size_t i = l; i-- > 0;) {
        const uint32_t limb = s[i];
        s[i] = (limb >> 1) + down * (kBase / 2);
        down = limb & 1;
    }
    quotient_top >>= 1;
    int64_t carry = odd != 0 ? add_limbs(a + l, a + l, s + l, high) : 0;
    // 4. r = u b^l + a0 - q^2, s = s' b^l + q.
    basecase_limb_product(s, l, s, l, true, scratch.square);
    uint32_t borrow = quotient_top + subtract_limbs(a, a, scratch.square, 2 * l);
    if (2 * l < h) borrow = subtract_limb(a + 2 * l, h - 2 * l, borrow);
    carry -= borrow;
    uint32_t root_over = add_limb(s + l, high, quotient_top);
    // 5. s one too large: r + 2s - 1 with s - 1.
    if (carry < 0) {
        carry += add_twice(a, s, h) + 2 * root_over;
        carry -= subtract_limb(a, h, 1);
        root_over -= subtract_limb(s, h, 1);
    }
    FACTPOW_CHECK(root_over == 0 && (carry == 0 || carry == 1));
    return static_cast<uint32_t>(carry);
}

// a *= m for 0 < m <= b. Each limb's product splits into a low limb and a
// high one (below m) that goes to the limb above; only a carry of 0 or 1
// chains from step to step, so the products do not wait on each other.
void multiply_limbs_by(Limbs& a, uint64_t m) {
    uint64_t high = 0;
    uint32_t carry = 0;
    for (uint32_t& limb : a) {
        const uint64_t product = uint64_t{limb} * m;
        const uint64_t next_high = product / kBase;
        const uint64_t sum = product - next_high * kBase + high + carry;  // below 2b + 1
        carry = sum >= kBase ? 1 : 0;
        limb = static_cast<uint32_t>(sum - carry * kBase);
        high = next_high;
    }
    for (high += carry; high != 0; high /= kBase) a.push_back(static_cast<uint32_t>(high % kBase));
    trim_limbs(a);
}

// a /= d for a divisor d of b, the remainder returned: a limb's quotient
// by d takes the limb above's remainder times b / d, with no chain from
// step to step. The quotient of each limb (below 2^27, exact in a double)
// comes from the double's reciprocal, within a unit, and is corrected.
uint64_t divide_limbs_by_divisor_of_base(Limbs& a, uint32_t d) {
    const double inverse = 1.0 / d;
    const uint32_t scale = kBase / d;
    const auto split = [&](uint32_t limb, uint32_t& quotient) {
        auto q = static_cast<uint32_t>(static_cast<double>(limb) * inverse);
        if (q * d > limb) --q;
        if ((q + 1) * d <= limb) ++q;
        quotient = q;
        return limb - q * d;
    };
    uint32_t quotient = 0;
    const uint64_t remainder = split(a[0], quotient);
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        uint32_t above = 0;
        const uint32_t carried = split(a[i + 1], above);
        a[i] = quotient + carried * scale;
        quotient = above;
    }
    a.back() = quotient;
    trim_limbs(a);
    return remainder;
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

// a += x m for m <= 4b, in one pass: each product x[i] m < 4b^2 splits
// into a low limb and a high one (below 4b) that goes to the limb above;
// the sum of a limb, a low limb, a high one and the carry is below 6b + 5
// < 2^32, and only its carry (at most 5) chains from step to step.
void add_multiple(Limbs& a, const Limbs& x, uint32_t m) {
    if (a.size() < x.size() + 1) a.resize(x.size() + 1, 0);
    uint64_t high = 0;
    uint32_t carry = 0;
    std::size_t i = 0;
    for (; i < x.size(); ++i) {
        const uint64_t product = uint64_t{x[i]} * m;
        const uint64_t next_high = product / kBase;
        const auto sum = static_cast<uint32_t>(a[i] + (product - next_high * kBase) + high + carry);
        carry = sum / kBase;
        a[i] = sum - carry * kBase;
        high = next_high;
    }
    for (uint64_t rest = high + carry; rest != 0; ++i) {  // a[x.size()] exists
        if (i == a.size()) a.push_back(0);
        rest += a[i];
        a[i] = static_cast<uint32_t>(rest % kBase);
        rest /= kBase;
    }
    trim_limbs(a);
}

// From the root s_c and remainder r_c of n c^2 (c = scale, with t = s_c
// mod c already taken off the root, which holds s = floor(s_c / c)), the
// remainder of n times c^2: r_c + 2 c s t + t^2 (see the top of the file).
void add_scaled_root(Limbs& remainder, const Limbs& root, uint64_t scale, uint64_t t) {
    if (t == 0) return;
    FACTPOW_CHECK(2 * scale * t <= 4 * uint64_t{kBase});
    add_multiple(remainder, root, static_cast<uint32_t>(2 * scale * t));
    // + t^2 (below b^2), carried up from the low limb: no vector for it.
    uint64_t rest = t * t;
    for (std::size_t i = 0; rest != 0; ++i) {
        if (i == remainder.size()) remainder.push_back(0);
        rest += remainder[i];
        remainder[i] = static_cast<uint32_t>(rest % kBase);
        rest /= kBase;
    }
}

// A c0 >= 1 that brings the top limb of a[0, m) (m >= 2) to b / 4 or more
// without adding a limb: the smallest divisor of 10^4 that does (see the top
// of the file).
uint32_t normalizing_multiplier(const uint32_t* a, std::size_t m) {
    const uint64_t top = uint64_t{a[m - 1]} * kBase + a[m - 2];
    // For each divisor c0 of 10^4 in increasing order, the least T with
    // c0^2 T >= b^2 / 4 and the most with c0^2 (T + 1) <= b^2: made once,
    // so that a call compares and never divides.
    struct Bounds {
        uint32_t c0;
        uint64_t least_top, most_top;
    };
    static constexpr auto kTable = [] {
        constexpr uint32_t kDivisors[] = {1,   2,   4,   5,   8,    10,   16,   20,   25,   40,   50,   80,   100,
                                          125, 200, 250, 400, 500, 625, 1000, 1250, 2000, 2500, 5000, 10000};
        std::array<Bounds, std::size(kDivisors)> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            const uint64_t square = uint64_t{kDivisors[i]} * kDivisors[i];
            table[i] = {kDivisors[i], (kBaseSquared / 4 + square - 1) / square, kBaseSquared / square - 1};
        }
        return table;
    }();
    for (const Bounds& bounds : kTable) {
        if (top >= bounds.least_top) {
            FACTPOW_CHECK(top <= bounds.most_top);  // c0^2 (T + 1) <= b^2
            return bounds.c0;
        }
    }
    return 10000;  // cannot happen: T >= b, and 10^8 T >= b^2 / 4
}

}  // namespace

void limb_square_root(const int32_t* cells, std::size_t length, DigitCells& root, DigitCells& remainder) {
    // n c^2 in limbs: a limb of zeros below for an odd count, then times c0^2.
    const std::size_t count = limb_count(length, kLimbDigits);
    const bool shifted = count % 2 == 1;
    const std::size_t m = count + (shifted ? 1 : 0);
    const std::size_t h = m / 2;
    Limbs a(m, 0);
    pack_limbs(cells, length, kLimbDigits, a.data() + (shifted ? 1 : 0));
    const uint32_t c0 = normalizing_multiplier(a.data(), m);
    if (c0 != 1) multiply_limbs_by(a, uint64_t{c0} * c0);
    FACTPOW_CHECK(a.size() == m && a[m - 1] >= kBase / 4);

    ScratchBuffer<int64_t> division(3 * h + 4);
    ScratchBuffer<uint32_t> square(h + 1);
    division->resize(3 * h + 4);
    square->resize(h + 1);
    const RootScratch scratch{division->data(), division->data() + h + 1, division->data() + 2 * h + 1,
                              square->data()};
    Limbs s(h, 0);
    const uint32_t carry = normalized_square_root(s.data(), a.data(), h, scratch);
    a.resize(h);
    if (carry != 0) a.push_back(carry);
    trim_limbs(a);
    trim_limbs(s);

    // Undone in two stages, each of the form at the top of the file: c0
    // (2 c0 t < 2 c0^2 <= b/2), giving the root and remainder of n b; then
    // c = 10^4 (2 c t < 2 10^8 = 2b), giving those of n. Each is a pass of
    // division by a divisor of b and a pass of products added.
    if (c0 != 1) {
        const uint64_t t = divide_limbs_by_divisor_of_base(s, c0);
        add_scaled_root(a, s, c0, t);
        divide_limbs_by_divisor_of_base(a, c0 * c0);
    }
    if (shifted) {
        const uint64_t t = shift_down_four_digits(s);
        add_scaled_root(a, s, 10000, t);
        FACTPOW_CHECK(a[0] == 0);  // the sum is a multiple of b
        a.erase(a.begin());
        if (a.empty()) a.push_back(0);
    }
    root = cells_of_limbs(s);
    remainder = cells_of_limbs(a);
}

}  // namespace factpow::detail
