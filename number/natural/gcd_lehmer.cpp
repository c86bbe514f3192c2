// The greatest common divisor by Lehmer's method.
//
// Euclid's algorithm replaces (u, v) by (v, u mod v) until v is 0. On long
// numbers almost every quotient q = floor(u/v) is small (1 in about 41% of
// the steps, and below 2^31 in all but a vanishing share), and each step
// costs a pass over both numbers for a result that their leading digits
// alone decide. Lehmer's method runs the steps on the leading digits only,
// in machine words, for as long as they are sure to be the steps the full
// numbers would take, and then applies them all at once.
//
// Take x and y, the leading 18 digits of u and v at the same position
// (u = x 10^k + u', 0 <= u' < 10^k, and likewise v with the same k), so that
// the true ratio u/v lies between x/(y + 1) and (x + 1)/y. Euclid's steps on
// x and y, with the cosequence
//
//     (A B)      (A B)   (0  1)
//     (C D)  <-  (C D) . (1 -q)     starting from the identity,
//
// give the remainders A u + B v and C u + D v of the full numbers as long
// as the quotient q agrees for the two ends of the interval: Knuth's
// Algorithm L (The Art of Computer Programming, vol. 2, 4.5.2) computes
// q = floor((x + A)/(y + C)) and stops as soon as floor((x + B)/(y + D)) differs
// (or a denominator reaches 0). Then
//
//     u <- A u + B v,    v <- C u + D v
//
// in one pass of four word products per limb. The cosequence grows while
// the simulated remainders shrink, and they meet near the square root of x:
// each round takes about 9 digits off both numbers. The entries alternate in
// sign (A, D >= 0 >= B, C after an even number of steps, the opposite after
// an odd one), so each new value is a difference of two products of
// magnitudes, known to be non-negative. Where the leading digits decide no
// step at all (the quotient is at least 2^31, or v is much shorter than u),
// one step is made by a full division.
//
// The numbers are held as limbs of 10^9 (a product of a limb and an entry
// below 2^31 stays below 2^61). Entries are capped below 2^31, so that q C
// and q D fit a signed 64-bit word.
//
// The cofactor: with s_0 = 1, s_1 = 0 and s_(i+1) = s_(i-1) - q_i s_i, each
// remainder r_i = s_i a + t_i b. The s_i alternate in sign, s_i of sign
// (-1)^i, so their magnitudes follow |s_(i+1)| = |s_(i-1)| + q_i |s_i|, and a
// round updates them with the same entries as sums:
// |s| <- |A| |s| + |B| |s'|, |s'| <- |C| |s| + |D| |s'|.
//
// Cost: quadratic, about (length / 9 digits) rounds of passes over the
// numbers, whose length falls as they go.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "number/kernel/check.h"
#include "number/kernel/limbs.h"
#include "number/natural/add.h"
#include "number/natural/divide.h"
#include "number/natural/gcd.h"
#include "number/natural/multiply.h"

namespace factpow::detail {

namespace {

constexpr int kDigits = 9;
constexpr uint64_t kBase = 1000000000;
constexpr int64_t kEntryLimit = int64_t{1} << 31;

using Limbs = std::vector<uint32_t>;

void trim(Limbs& x) {
    while (!x.empty() && x.back() == 0) x.pop_back();
}

Limbs limbs_of_cells(const DigitCells& cells) {
    const std::size_t n = significant_length(cells);
    Limbs limbs(limb_count(n, kDigits));
    if (n != 0) pack_limbs(cells.data(), n, kDigits, limbs.data());
    return limbs;
}

DigitCells cells_of_limbs(const Limbs& limbs) {
    if (limbs.empty()) return DigitCells(1, 0);
    DigitCells cells(limbs.size() * kDigits);
    unpack_limbs(limbs.data(), kDigits, cells.size(), cells.data());
    trim_zero_cells(cells);
    return cells;
}

int compare(const Limbs& x, const Limbs& y) {
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    for (std::size_t i = x.size(); i-- > 0;) {
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

uint32_t limb_at(const Limbs& x, std::size_t i) { return i < x.size() ? x[i] : 0; }

// out = a x + b y, for entries a, b below 2^31.
void combine_sum(const Limbs& x, uint64_t a, const Limbs& y, uint64_t b, Limbs& out) {
    const std::size_t n = std::max(x.size(), y.size());
    out.resize(n + 2);
    uint64_t carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t t = a * limb_at(x, i) + b * limb_at(y, i) + carry;  // < 2^62 + 2^34
        carry = t / kBase;
        out[i] = static_cast<uint32_t>(t - carry * kBase);
    }
    out[n] = static_cast<uint32_t>(carry % kBase);
    out[n + 1] = static_cast<uint32_t>(carry / kBase);
    trim(out);
}

// out = a x - b y, known to be non-negative, for entries a, b below 2^31.
void combine_difference(const Limbs& x, uint64_t a, const Limbs& y, uint64_t b, Limbs& out) {
    const std::size_t n = std::max(x.size(), y.size());
    out.resize(n);
    int64_t carry = 0;  // the floor of each column over the base, negative for a borrow
    for (std::size_t i = 0; i < n; ++i) {
        const int64_t t = static_cast<int64_t>(a * limb_at(x, i)) - static_cast<int64_t>(b * limb_at(y, i)) + carry;
        int64_t q = t / static_cast<int64_t>(kBase);
        if (t < q * static_cast<int64_t>(kBase)) --q;
        out[i] = static_cast<uint32_t>(t - q * static_cast<int64_t>(kBase));
        carry = q;
    }
    FACTPOW_CHECK(carry == 0);
    trim(out);
}

// The cosequence of Euclid's steps that the leading 18 digits of u and v
// decide (u >= v, u of n limbs); `steps` 0 when they decide none.
struct Cosequence {
    int64_t a = 1, b = 0, c = 0, d = 1;
    int steps = 0;
};

Cosequence simulate_leading_steps(const Limbs& u, const Limbs& v) {
    const std::size_t n = u.size();
    const auto leading = [n](const Limbs& x) {
        const uint64_t high = limb_at(x, n - 1);
        return static_cast<int64_t>(n >= 2 ? high * kBase + limb_at(x, n - 2) : high);
    };
    int64_t x = leading(u);
    int64_t y = leading(v);
    Cosequence s;
    while (y + s.c > 0 && y + s.d > 0) {
        const int64_t q = (x + s.a) / (y + s.c);
        if (q != (x + s.b) / (y + s.d) || q >= kEntryLimit) break;
        const int64_t next_c = s.a - q * s.c;
        const int64_t next_d = s.b - q * s.d;
        if (next_c <= -kEntryLimit || next_c >= kEntryLimit || next_d <= -kEntryLimit || next_d >= kEntryLimit) break;
        s.a = s.c;
        s.b = s.d;
        s.c = next_c;
        s.d = next_d;
        const int64_t next_y = x - q * y;
        x = y;
        y = next_y;
        ++s.steps;
    }
    return s;
}

uint64_t magnitude(int64_t x) { return static_cast<uint64_t>(x < 0 ? -x : x); }

class LehmerGcd {
public:
    LehmerGcd(const DigitCells& a, const DigitCells& b, bool want_cofactor) : want_cofactor_(want_cofactor) {
        u_ = limbs_of_cells(a);
        v_ = limbs_of_cells(b);
        s_u_ = Limbs{1};  // a = 1 a + 0 b
        s_v_ = Limbs{};   // b = 0 a + 1 b
        if (compare(u_, v_) < 0) {
            // Euclid's first step would give (b, a mod b) = (b, a): r_1 = b, r_2 = a.
            std::swap(u_, v_);
            std::swap(s_u_, s_v_);
            u_index_odd_ = true;
        }
    }

    GcdCells run() {
        while (!v_.empty()) {
            const Cosequence s = simulate_leading_steps(u_, v_);
            if (s.steps == 0) {
                divide_step();
            } else {
                apply(s);
            }
        }
        GcdCells result;
        result.gcd = cells_of_limbs(u_);
        if (want_cofactor_) {
            result.cofactor = cells_of_limbs(s_u_);
            result.cofactor_negative = u_index_odd_ && !s_u_.empty();
        } else {
            result.cofactor_negative = false;
        }
        return result;
    }

private:
    void apply(const Cosequence& s) {
        const bool even = s.steps % 2 == 0;
        const uint64_t a = magnitude(s.a), b = magnitude(s.b), c = magnitude(s.c), d = magnitude(s.d);
        if (even) {
            combine_difference(u_, a, v_, b, next_u_);  // A >= 0 >= B
            combine_difference(v_, d, u_, c, next_v_);  // D >= 0 >= C
        } else {
            combine_difference(v_, b, u_, a, next_u_);
            combine_difference(u_, c, v_, d, next_v_);
        }
        FACTPOW_CHECK(compare(next_u_, next_v_) > 0);
        u_.swap(next_u_);
        v_.swap(next_v_);
        if (want_cofactor_) {
            combine_sum(s_u_, a, s_v_, b, next_u_);
            combine_sum(s_u_, c, s_v_, d, next_v_);
            s_u_.swap(next_u_);
            s_v_.swap(next_v_);
        }
        if (!even) u_index_odd_ = !u_index_odd_;
    }

    // (u, v) <- (v, u mod v), and the cofactors (s_v, s_u + q s_v).
    void divide_step() {
        DigitCells quotient;
        DigitCells remainder;
        divide_magnitudes(cells_of_limbs(u_), cells_of_limbs(v_), &quotient, remainder);
        u_.swap(v_);
        v_ = limbs_of_cells(remainder);
        if (want_cofactor_) {
            const DigitCells next = add_cells(cells_of_limbs(s_u_), multiply_cells(quotient, cells_of_limbs(s_v_)));
            s_u_.swap(s_v_);
            s_v_ = limbs_of_cells(next);
        }
        u_index_odd_ = !u_index_odd_;
    }

    bool want_cofactor_;
    Limbs u_, v_;          // u > v, or v = 0
    Limbs s_u_, s_v_;      // the cofactors' magnitudes
    bool u_index_odd_ = false;  // the sign of u's cofactor is (-1)^index
    Limbs next_u_, next_v_;
};

}  // namespace

GcdCells gcd_cells(const DigitCells& a, const DigitCells& b, bool want_cofactor) {
    return LehmerGcd(a, b, want_cofactor).run();
}

}  // namespace factpow::detail
