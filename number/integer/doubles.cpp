// BigInt and double, both ways, exactly.
//
// A double is m * 2^e with an integer m below 2^53, so its integer part is
// an integer of at most 309 decimal digits: BigInt(double) builds it from m
// and the power of two. The other way, a value of more than 309 digits is
// at least 10^309, past every double; a shorter one is turned into binary
// words, whose top 64 bits and a sticky bit (whether any bit below them is
// set) decide the rounding to 53 bits: nearest, ties to even. Comparison
// with a double compares with its integer part exactly, and then, between
// equal integer parts, the fraction decides.
#include <cmath>
#include <stdexcept>

#include "factpow/big_int.h"
#include "number/natural/cells.h"
#include "number/natural/hex_text.h"

namespace factpow {
using namespace detail;

namespace {

// 2^1024 > DBL_MAX has 309 digits; a value of 310 digits is at least 10^309.
constexpr std::size_t kMostDoubleDigits = 309;

constexpr int kMantissaBits = 53;

// The number of significant bits of a word (0 for 0).
int bit_width(uint32_t word) {
    int width = 0;
    for (; word != 0; word >>= 1) ++width;
    return width;
}

// The double nearest a magnitude of at most 309 digits, ties to even.
double nearest_double(const DigitCells& cells, std::size_t length) {
    const Words words = words_of_decimal_basecase(cells.data(), length);
    // The value's bits, top first: the top 64 of them in `top`, and whether
    // any below those is set in `sticky`.
    const std::size_t bits = (words.size() - 1) * 32 + static_cast<std::size_t>(bit_width(words.back()));
    uint64_t top = 0;
    bool sticky = false;
    for (std::size_t w = words.size(); w-- > 0;) {
        for (int b = 31; b >= 0; --b) {
            const std::size_t position = w * 32 + static_cast<std::size_t>(b);  // from the bottom
            if (position >= bits) continue;
            const uint64_t bit = (words[w] >> b) & 1;
            if (position + 64 >= bits) {
                top = top << 1 | bit;
            } else if (bit != 0) {
                sticky = true;
                break;
            }
        }
        if (sticky) break;
    }
    if (bits <= 64) {
        // Below 2^64: top is the value itself. Shifting it up to 64 bits
        // leaves the rounding below to the same code.
        top <<= 64 - bits;
    }
    // top holds bits [bits - 64, bits) of the value; 53 of them are kept.
    uint64_t mantissa = top >> (64 - kMantissaBits);
    const uint64_t rest = top & ((uint64_t{1} << (64 - kMantissaBits)) - 1);
    const uint64_t half = uint64_t{1} << (64 - kMantissaBits - 1);
    if (rest > half || (rest == half && (sticky || (mantissa & 1) != 0))) ++mantissa;
    // mantissa * 2^(bits - 53); a carry out to 2^53 is still exact, and
    // ldexp gives infinity past the largest double.
    return std::ldexp(static_cast<double>(mantissa), static_cast<int>(bits) - kMantissaBits);
}

}  // namespace

BigInt::BigInt(double value) : negative(false) {
    if (std::isnan(value)) throw std::domain_error("BigInt: NaN is not a number");
    if (std::isinf(value)) throw std::domain_error("BigInt: an infinity has no integer value");
    const double whole = std::trunc(std::fabs(value));
    if (whole < 18446744073709551616.0) {  // 2^64
        assign(static_cast<unsigned long long>(whole));
    } else {
        // whole = m * 2^(exponent - 53) with m an integer of 53 bits.
        int exponent = 0;
        const double fraction = std::frexp(whole, &exponent);
        assign(static_cast<unsigned long long>(std::ldexp(fraction, kMantissaBits)));
        *this <<= exponent - kMantissaBits;
    }
    negative = value < 0 && !is_zero();
}

double to_double(const BigInt& value) {
    const std::size_t length = significant_length(value.digits);
    if (length == 0) return 0.0;
    const double magnitude =
        length > kMostDoubleDigits ? HUGE_VAL : nearest_double(value.digits, length);
    return value.negative ? -magnitude : magnitude;
}

BigInt::operator double() const { return to_double(*this); }

int BigInt::compare_with_double(const BigInt& a, double b) {
    if (std::isnan(b)) return 2;
    const int b_sign = b > 0 ? 1 : b < 0 ? -1 : 0;  // -0.0 is zero
    const int a_sign = a.sign();
    if (a_sign != b_sign) return a_sign < b_sign ? -1 : 1;
    if (a_sign == 0) return 0;
    // Same sign, not zero: an infinity, or a value of more than 309 digits,
    // lies beyond the other.
    if (std::isinf(b)) return -b_sign;
    if (significant_length(a.digits) > kMostDoubleDigits) return a_sign;
    const double whole = std::trunc(b);
    const int order = compare(a, BigInt(whole));
    if (order != 0) return order;
    // Equal integer parts: b's fraction (exact, and of b's sign) decides.
    const double fraction = b - whole;
    return fraction > 0 ? -1 : fraction < 0 ? 1 : 0;
}

}  // namespace factpow
