// root: the truncated k-th root by Newton's method in growing precision.
//
// For any x > 0 the step
//
//     x' = floor(((k - 1) x + floor(n / x^(k-1))) / k)
//
// stays at or above r = floor(n^(1/k)) (the arithmetic mean of x, ..., x,
// n/x^(k-1) is at least their geometric mean n^(1/k)), and for x above
// n^(1/k) it falls until x = r: repeated from any start above, the first
// step that does not fall marks r. That is how a root of at most 30 digits
// is found, from a slight overestimate through floating point (the leading
// 17 digits give about 15 of the root): a step or two on small values.
//
// A longer root takes one step only. For x = n^(1/k) (1 + e), e >= 0, the
// step lands at most n^(1/k) (k - 1) e^2 / 2 above n^(1/k): the relative
// error squares, so a start right to half the root's digits gives all of
// them. The start comes from the root's top half, found the same way: the
// root of floor(n / 10^(kh)) is floor(n^(1/k) / 10^h) (floors of floors),
// and from r or r + 1 for it, a, the start y = (a + 1) 10^h is above
// n^(1/k) by at most 2 10^h. h is a little under half the root's digits,
// small enough that the step lands below r + 2 (root_within_one shows the
// bound). y ends in h zeros, so its power is one of a value of half the
// root's length, and the division drops n's low (k - 1) h digits: the
// top step costs a power to half of n's length and a division of about
// (k + 1)/2 root lengths by (k - 1)/2, and the levels below cost about as
// much again in all, as the lengths halve.
//
// The step leaves r or r + 1, and telling them apart takes r^k, a power
// as long as n. So the root is taken of n 10^(2k) instead, two guard digits
// longer: from its r' or r' + 1, x, the root floor(r' / 100) of n is
// floor(x / 100) unless x ends in 00, when x may be r' + 1 = r 100 and
// r' = r 100 - 1. Only then, for one root in a hundred and for exact
// powers, is r^k compared with n. The guard digits cost no storage: the
// levels see n 10^(2k) only through the floors that drop its low digits.
//
// k = 2 goes to the square root's recursion instead.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "factpow/big_int.h"
#include "number/natural/cells.h"

namespace factpow {
using namespace detail;

namespace {

// log10 of the k-th root of n's leading 17 digits m (n = m 10^e + lower
// digits) plus `extra`, times 10^e: (log10(m + extra) + e) / k. With extra
// = 1 it is at least log10 of n's root.
double log10_root(const BigInt& n, unsigned long long k, double extra) {
    const std::size_t length = significant_length(n.digits);
    const std::size_t lead = std::min<std::size_t>(length, 17);
    const std::size_t e = length - lead;
    uint64_t m = 0;  // below 10^17 < 2^64
    for (std::size_t i = length; i > e; --i) m = 10 * m + static_cast<uint64_t>(n.digits[i - 1]);
    return (std::log10(static_cast<double>(m) + extra) + static_cast<double>(e)) / static_cast<double>(k);
}

// A value at least floor(n^(1/k)), for n >= 1, k >= 3: 10^log10_root
// rounded up with room to spare. The logarithm's rounding grows with its
// size (a unit in the last place of a number near 10^5 is about 10^-11):
// the margin grows with n's length.
BigInt overestimate_root(const BigInt& n, unsigned long long k) {
    const std::size_t length = significant_length(n.digits);
    const double log_root = log10_root(n, k, 1) + 1e-13 * (1 + static_cast<double>(length));
    if (log_root < 15) return BigInt(static_cast<unsigned long long>(std::pow(10.0, log_root)) + 2);
    // 10^log_root = 10^fraction * 10^whole: 16 digits of the former, shifted.
    const auto whole = static_cast<std::size_t>(log_root) - 15;
    const double leading = std::pow(10.0, log_root - static_cast<double>(whole)) + 2;
    BigInt estimate(static_cast<unsigned long long>(leading));
    BigInt scaled;
    scaled.digits.assign(whole, 0);
    scaled.digits.insert(scaled.digits.end(), estimate.digits.begin(), estimate.digits.end());
    return scaled;
}

// floor(value / 10^count), by dropping cells (value >= 10^count).
BigInt shifted_down(const BigInt& value, std::size_t count) {
    BigInt out;
    out.digits.assign(value.digits.begin() + static_cast<std::ptrdiff_t>(count),
                      value.digits.begin() + static_cast<std::ptrdiff_t>(significant_length(value.digits)));
    return out;
}

// Roots of at most this many digits start from floating point.
constexpr std::size_t kFloatingStartRootDigits = 30;

// The decimal digits of v (1 for 0).
std::size_t decimal_digits(unsigned long long v) {
    std::size_t count = 1;
    while (v >= 10) {
        v /= 10;
        ++count;
    }
    return count;
}

// Roots below this come from floating point and a search, larger ones from
// Newton's steps.
constexpr double kSearchedRootBound = 1e12;

// Whether x^k <= n, for x >= 1, on machine words (a product above n ends
// the loop before it could wrap).
bool power_at_most(uint64_t x, unsigned long long k, uint64_t n) {
    uint64_t power = 1;
    for (unsigned long long i = 0; i < k; ++i) {
        if (power > n / x) return false;
        power *= x;
    }
    return true;
}

// floor(n^(1/k)) for a root of at most kFloatingStartRootDigits digits.
// Below 10^12 the root through floating point is off by well under a unit:
// its logarithm, (log10(m) + e) / k below 12, carries the rounding of a sum
// near e, a relative 10^-16 of e, divided by k, so a few units in its last
// place, a relative few 10^-15 of the root. Its floor is the root unless
// it comes that close to an integer; then r^k <= n < (r + 1)^k is checked
// by powers: two of them (on machine words for n below 10^19),
// where Newton's steps from above would take one for each step, and many
// steps for a large k (a step from x near the root falls by about (x - r)
// 2/k of the way when x - r is not small beside r / k). Above it, Newton's
// steps from the floating-point overestimate until they stop falling.
BigInt small_root(const BigInt& n, unsigned long long k) {
    const double estimate = std::pow(10.0, log10_root(n, k, 0));
    // Off by at most a relative 10^-14: an estimate that far from the
    // integers on either side has the root's floor.
    const double error = 1e-13 * estimate;
    const double fraction = estimate - std::floor(estimate);
    if (estimate < kSearchedRootBound && fraction > error && fraction < 1 - error) {
        return BigInt(static_cast<unsigned long long>(estimate));
    }
    if (estimate < kSearchedRootBound && significant_length(n.digits) <= 19) {
        // n below 10^19 < 2^64: the search on machine words.
        uint64_t value = 0;
        for (std::size_t i = significant_length(n.digits); i > 0; --i) {
            value = 10 * value + static_cast<uint64_t>(n.digits[i - 1]);
        }
        uint64_t x = static_cast<uint64_t>(estimate);
        while (x > 1 && !power_at_most(x, k, value)) --x;
        while (power_at_most(x + 1, k, value)) ++x;
        return BigInt(static_cast<unsigned long long>(x));
    }
    if (estimate < kSearchedRootBound) {
        BigInt x(static_cast<unsigned long long>(estimate));
        while (x > 1 && pow(x, k) > n) x -= 1;
        for (BigInt next = x + 1; pow(next, k) <= n; next += 1) x = next;
        return x;
    }
    BigInt x = overestimate_root(n, k);
    for (;;) {
        BigInt next = (x * BigInt(k - 1) + n / pow(x, k - 1)) / BigInt(k);
        if (next >= x) return x;
        x = std::move(next);
    }
}

// Inner roots of at most this many digits come from small_root.
constexpr std::size_t kRecursionBaseRootDigits = 16;

// r or r + 1, for r = floor(n^(1/k)) of root_digits digits, n >= 2, k >= 3.
//
// With g the digits of 2(k - 1) and h = floor((root_digits - 1 - g) / 2),
// the top value t = floor(n / 10^(kh)) has the root floor(n^(1/k) / 10^h)
// (floors of floors), so from its r or r + 1, a, the start y = (a + 1) 10^h
// lies in (n^(1/k), n^(1/k) + 2 10^h]. One step from y gives
//
//     x' = floor(((k - 1) y + floor(n / y^(k-1))) / k),
//
// at least r (the arithmetic mean of x, ..., x, n/x^(k-1) is at least their
// geometric mean n^(1/k), for any x > 0) and, for y = n^(1/k) (1 + e) with
// e >= 0, at most n^(1/k) (1 + (k - 1) e^2 / 2) (as (1 + e)^-(k-1) <=
// 1 - (k - 1) e + k (k - 1) e^2 / 2): above n^(1/k) by at most
// (k - 1) (2 10^h)^2 / (2 10^(root_digits - 1)) <= 10^(g + 2h + 1 - root_digits)
// <= 1, so below r + 2. y's low h digits are zeros, so the power and the
// division work on b = a + 1 and n without its low (k - 1) h digits:
// floor(n / y^(k-1)) = floor(floor(n / 10^((k-1)h)) / b^(k-1)).
//
// The value is n 10^zeros, the zeros not stored: there are fewer than
// (k - 1) h of them (positive_root's guard digits, 2k, with h >= 6 there),
// so both floors above only drop stored digits.
BigInt root_within_one(const BigInt& n, std::size_t zeros, unsigned long long k, std::size_t root_digits) {
    const std::size_t g = decimal_digits(2 * (k - 1));
    if (root_digits <= kRecursionBaseRootDigits || root_digits < g + 3) return small_root(n, k);
    const std::size_t h = (root_digits - 1 - g) / 2;
    const BigInt b = root_within_one(shifted_down(n, k * h - zeros), 0, k, root_digits - h) + 1;
    const BigInt quotient = shifted_down(n, (k - 1) * h - zeros) / pow(b, k - 1);
    // x' = floor(((k - 1) y + q) / k) = y - ceil((y - q) / k), where y - q
    // > 0 (q <= n / y^(k-1) < n^(1/k) < y) is short: below about 2k 10^h.
    BigInt y = b;
    y.digits.insert(y.digits.begin(), h, 0);  // times 10^h
    const BigInt fall = (y - quotient + BigInt(k - 1)) / BigInt(k);
    return y - fall;
}

// Guard digits below the root: x in {r', r' + 1} for r' = floor(n^(1/k)
// 10^c) fixes floor(n^(1/k)) = floor(r' / 10^c) unless x ends in c zeros.
constexpr std::size_t kRootGuardDigits = 2;

BigInt positive_root(const BigInt& n, unsigned long long k) {
    if (n <= 1 || k == 1) return n;
    if (k == 2) return isqrt(n);
    const std::size_t length = significant_length(n.digits);
    // n >= 2^k would be needed for a root of 2 or more.
    if (k >= 4 * length) return BigInt(1);
    const std::size_t root_digits = (length - 1) / k + 1;
    if (root_digits <= kFloatingStartRootDigits) return small_root(n, k);
    // The root of n 10^(kc), of 33 digits or more: root_within_one's h is
    // at least (32 - g) / 2 >= 6 there (2(k - 1) < 2^65 has g <= 20 digits).
    const BigInt x = root_within_one(n, k * kRootGuardDigits, k, root_digits + kRootGuardDigits);
    const bool ends_in_zeros = std::all_of(x.digits.begin(), x.digits.begin() + kRootGuardDigits,
                                           [](int32_t cell) { return cell == 0; });
    BigInt r = shifted_down(x, kRootGuardDigits);
    // x = r' + 1 = r 10^c, with r' = r 10^c - 1 below: r^k tells.
    if (ends_in_zeros && pow(r, k) > n) r -= 1;
    return r;
}

}  // namespace

BigInt root(const BigInt& n, unsigned long long k) {
    if (k == 0) throw std::domain_error("root: zeroth root");
    if (n < 0) {
        if (k % 2 == 0) throw std::domain_error("root: even root of a negative value");
        return -positive_root(abs(n), k);
    }
    return positive_root(n, k);
}

}  // namespace factpow
