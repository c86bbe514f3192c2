// root: the truncated k-th root by Newton's method from above.
//
// For x above the root r = floor(n^(1/k)), the step
//
//     x' = floor(((k - 1) x + floor(n / x^(k-1))) / k)
//
// stays at or above r (the weighted arithmetic mean of x, ..., x, n/x^(k-1)
// is at least their geometric mean n^(1/k)) and is below x until x = r: so
// the steps fall to r and the first step that does not fall marks it.
//
// Each step at full length costs a power and a division of n's length, so
// the start comes from the root's top half, found the same way: for a root
// of R digits and h = R/2 - 2, the root of floor(n / 10^(kh)) is
// floor(n^(1/k) / 10^h) (floors of floors), and one more than it, times
// 10^h, is above n^(1/k) by at most 10^h. A Newton step squares the
// relative error (x' - n^(1/k) is about (k - 1) e^2 / (2 n^(1/k)) for x =
// n^(1/k) + e), so from 10^h, about half the digits, one step comes within
// a unit, and one more marks the root: two or three steps at full length,
// and the halves below cost about as much again in all. A root of at most
// 30 digits starts from a slight overestimate through floating point from
// the leading 17 digits, correct to about 15, and takes a step or two more.
// k = 2 goes to the square root's recursion instead.
#include <cmath>
#include <stdexcept>
#include <string>

#include "factpow/big_int.h"
#include "number/natural/cells.h"

namespace factpow {
using namespace detail;

namespace {

// A value at least floor(n^(1/k)), for n >= 1, k >= 3: the root of the
// leading 17 digits m (n = m 10^e + lower digits) is m^(1/k) 10^(e/k),
// written as 10^(log10(m)/k + e/k) and rounded up with room to spare.
BigInt overestimate_root(const BigInt& n, unsigned long long k) {
    const std::size_t length = significant_length(n.digits);
    const std::size_t lead = std::min<std::size_t>(length, 17);
    const std::size_t e = length - lead;
    const std::string text = to_string(n).substr(0, lead);
    // The logarithm's rounding grows with its size (a unit in the last place
    // of a number near 10^5 is about 10^-11): the margin grows with it.
    const double log_root = (std::log10(std::stod(text) + 1) + static_cast<double>(e)) / static_cast<double>(k) +
                            1e-13 * (1 + static_cast<double>(length));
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

BigInt positive_root(const BigInt& n, unsigned long long k) {
    if (n <= 1 || k == 1) return n;
    if (k == 2) return isqrt(n);
    const std::size_t length = significant_length(n.digits);
    // n >= 2^k would be needed for a root of 2 or more.
    if (k >= 4 * length) return BigInt(1);
    const std::size_t root_digits = (length - 1) / k + 1;
    BigInt x;
    if (root_digits <= kFloatingStartRootDigits) {
        x = overestimate_root(n, k);
    } else {
        const std::size_t h = root_digits / 2 - 2;
        x = positive_root(shifted_down(n, k * h), k) + 1;
        x.digits.insert(x.digits.begin(), h, 0);  // times 10^h
    }
    for (;;) {
        BigInt next = (x * BigInt(k - 1) + n / pow(x, k - 1)) / BigInt(k);
        if (next >= x) return x;
        x = std::move(next);
    }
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
