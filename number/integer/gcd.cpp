// gcd, lcm, gcdext and invert: the signs and GMP's choice of cofactors; the
// gcd of the magnitudes is natural/gcd_binary_half.cpp's; words take a shortcut.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

#include "factpow/big_int.h"
#include "number/integer/value_support.h"
#include "number/kernel/tuning.h"
#include "number/natural/gcd.h"

namespace factpow {
using namespace detail;

namespace {

bool is_zero(const BigInt& x) { return is_zero_magnitude(x.digits); }

int sign(const BigInt& x) { return is_zero(x) ? 0 : (x.negative ? -1 : 1); }

// The magnitudes of a and b when both fit a machine word.
bool word_magnitudes(const BigInt& a, const BigInt& b, uint64_t& x, uint64_t& y) {
    const std::size_t la = significant_length(a.digits);
    const std::size_t lb = significant_length(b.digits);
    if (la > 19 || lb > 19) return false;
    x = word_value(a.digits.data(), la);
    y = word_value(b.digits.data(), lb);
    return true;
}

// The signed value of x when its magnitude is below 10^18 < 2^60.
bool small_value(const BigInt& x, int64_t& value) {
    const std::size_t length = significant_length(x.digits);
    if (length > 18) return false;
    const auto magnitude = static_cast<int64_t>(word_value(x.digits.data(), length));
    value = x.negative ? -magnitude : magnitude;
    return true;
}

// gcdext (below) for a and b nonzero, below 2^60 and of unequal magnitudes.
// Euclid's extended algorithm on the magnitudes x, y gives g = s0 x + t0 y
// with |s0| <= y / g and |t0| <= x / g; s = sgn(a) s0 is then moved into
// (-p/2, p/2], p = y / g, by k periods, and t by the matching k sgn(a)
// sgn(b) x / g (a p / b = sgn(a) sgn(b) x / g): all within 2^62.
GcdExtResult word_gcdext(int64_t a, int64_t b) {
    const int64_t x = a < 0 ? -a : a, y = b < 0 ? -b : b;
    int64_t r0 = x, r1 = y, s0 = 1, s1 = 0, t0 = 0, t1 = 1;
    while (r1 != 0) {
        const int64_t q = r0 / r1;
        r0 = std::exchange(r1, r0 - q * r1);
        s0 = std::exchange(s1, s0 - q * s1);
        t0 = std::exchange(t1, t0 - q * t1);
    }
    const int64_t g = r0, period = y / g;
    const int64_t s = a < 0 ? -s0 : s0, t = b < 0 ? -t0 : t0;
    int64_t reduced = s % period;
    if (reduced < 0) reduced += period;
    if (2 * reduced > period) reduced -= period;
    if (period == 2) reduced = a < 0 ? -1 : 1;
    const int64_t k = (s - reduced) / period;
    const int64_t same_signs = (a < 0) == (b < 0) ? 1 : -1;
    return {BigInt(g), BigInt(reduced), BigInt(t + k * same_signs * (x / g))};
}

// x reduced into (-m/2, m/2], for m > 0.
BigInt symmetric_residue(const BigInt& x, const BigInt& m) {
    BigInt r = x % m;  // the sign of x
    if (r < 0) r += m;
    if (r * 2 > m) r -= m;
    return r;
}

}  // namespace

BigInt gcd(const BigInt& a, const BigInt& b) {
    uint64_t x, y;
    if (word_magnitudes(a, b, x, y)) return BigInt(std::gcd(x, y));
    return value_of_cells(gcd_cells(cells_or_zero(a.digits), cells_or_zero(b.digits), Cofactors::none).gcd, false);
}

BigInt lcm(const BigInt& a, const BigInt& b) {
    if (is_zero(a) || is_zero(b)) return BigInt(0);
    BigInt result = abs(a) / gcd(a, b);
    result *= abs(b);
    return result;
}

// GMP's cofactors: |s| < |b| / (2g) and |t| < |a| / (2g), which fix them,
// except that s = 0, t = sgn(b) where |a| = |b|; s = sgn(a) where b = 0 or
// |b| = 2g; t = sgn(b) where a = 0 or |a| = 2g. Any s with g = s a + t b
// for some t is congruent to the one wanted modulo |b| / g, so only one s
// has 2 |s| g < |b|: the cofactors of the binary gcd, which nearly always
// have it, are then the ones wanted, checked by one product (below
// tuning's length, where t is had from the binary gcd's matrix). Otherwise s
// is reduced into (-|b|/2g, |b|/2g] (where |b| = 2g, the only residue in
// that range coprime to 2 is 1, made sgn(a) below) and t follows as
// (g - s a) / b.
GcdExtResult gcdext(const BigInt& a, const BigInt& b) {
    if (is_zero(b)) return {abs(a), BigInt(sign(a)), BigInt(0)};
    if (is_zero(a)) return {abs(b), BigInt(0), BigInt(sign(b))};
    if (compare_magnitudes(a.digits, b.digits) == 0) return {abs(b), BigInt(0), BigInt(sign(b))};
    int64_t x, y;
    if (small_value(a, x) && small_value(b, y)) return word_gcdext(x, y);
    const bool both = std::max(significant_length(a.digits), significant_length(b.digits)) < kGcdExtBothCofactorsDigits;
    GcdCells found = gcd_cells(cells_or_zero(a.digits), cells_or_zero(b.digits), both ? Cofactors::both : Cofactors::of_a);
    BigInt g = value_of_cells(std::move(found.gcd), false);
    BigInt s = value_of_cells(std::move(found.cofactor), found.cofactor_negative != a.negative);
    if (both) {
        BigInt twice_s_g = abs(s) * g;
        twice_s_g += twice_s_g;
        if (compare_magnitudes(twice_s_g.digits, b.digits) < 0) {
            BigInt t = value_of_cells(std::move(found.cofactor_b), found.cofactor_b_negative != b.negative);
            return {std::move(g), std::move(s), std::move(t)};
        }
    }
    const BigInt period = abs(b) / g;
    s = period == 2 ? BigInt(sign(a)) : symmetric_residue(s, period);
    BigInt t = (g - a * s) / b;
    return {std::move(g), std::move(s), std::move(t)};
}

std::optional<BigInt> invert(const BigInt& a, const BigInt& m) {
    if (is_zero(m)) throw std::domain_error("invert: zero modulus");
    const BigInt modulus = abs(m);
    if (modulus == 1) return BigInt(0);
    BigInt reduced = a % modulus;
    if (reduced < 0) reduced += modulus;
    if (is_zero(reduced)) return std::nullopt;
    int64_t x, y;
    if (small_value(reduced, x) && small_value(modulus, y)) {
        if (x == 1) return BigInt(1);
        const GcdExtResult found = word_gcdext(x, y);
        if (found.g != 1) return std::nullopt;
        return found.s < 0 ? found.s + modulus : found.s;
    }
    GcdCells found = gcd_cells(reduced.digits, modulus.digits, Cofactors::of_a);
    if (!(found.gcd.size() == 1 && found.gcd[0] == 1)) return std::nullopt;
    BigInt s = value_of_cells(std::move(found.cofactor), found.cofactor_negative);
    s %= modulus;
    if (s < 0) s += modulus;
    return s;
}

}  // namespace factpow
