// BigInt's bit operations and shifts, on the infinite two's complement form
// as GMP and Python define them.
//
// &, | and ^ take both values into binary words (natural/hex_text.cpp's
// divide-and-conquer conversion, O(M(n) log n)), combine the words in one
// pass (natural/bitwise.cpp) and bring the result back into decimal. With
// a mask below 2^39 (x & 1, x | 0xFF) only the low bits of the other value
// take part, which one division by a word gives: see combine_with_mask. ~x is
// -x - 1 and needs no bits at all. Shifts need none either: x << k is the
// product by 2^k and x >> k the floored quotient by 2^k, which the decimal
// products and divisions give faster than two conversions would (a shift
// by a few bits is a product or division by one machine word, linear).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>

#include "factpow/big_int.h"
#include "number/natural/bitwise.h"
#include "number/natural/cells.h"
#include "number/natural/divide.h"
#include "number/natural/hex_text.h"

namespace factpow {
using namespace detail;

namespace {

SignedWords signed_words_of(const BigInt& value) {
    const DigitCells& cells = cells_or_zero(value.digits);
    return SignedWords{binary_words_of_cells(cells), value.negative && !is_zero_magnitude(cells)};
}

// Powers of two below 2^39 are divisors of one machine word (12 digits).
constexpr int kMostMaskBits = 39;

int bit_width(uint64_t word) {
    int width = 0;
    for (; word != 0; word >>= 1) ++width;
    return width;
}

// The value as a mask of at most kMostMaskBits bits, if it is one.
std::optional<uint64_t> as_mask(const BigInt& value) {
    const std::optional<uint64_t> bits = to_uint64(value);
    if (!bits || bit_width(*bits) > kMostMaskBits) return std::nullopt;
    return bits;
}

// value op mask for 0 <= mask < 2^k, k <= kMostMaskBits, in linear time.
// With r = value mod 2^k, floored so that 0 <= r < 2^k also for a negative
// value, the bits of value from k up meet zero bits of the mask:
// value & mask = r & mask, and for | and ^ those bits pass unchanged,
// value op mask = (value - r) + (r op mask).
void combine_with_mask(BigInt& value, uint64_t mask, BitOperation operation) {
    const uint64_t power = uint64_t{1} << bit_width(mask);
    // |value| mod 2^k by a short division that reads the cells in place.
    DigitCells remainder;
    divide_magnitudes(cells_or_zero(value.digits), BigInt(power).digits, nullptr, remainder);
    uint64_t low = word_value(remainder.data(), remainder.size());
    if (value.negative && low != 0) low = power - low;  // floored
    BigInt combined = apply_bit_operation(operation, low, mask);
    if (operation == BitOperation::kAnd) {
        value = std::move(combined);  // the long value's storage goes with it
    } else {
        value -= BigInt(low);
        value += combined;
    }
}

void combine_bits(BigInt& value, const BigInt& other, BitOperation operation) {
    if (const std::optional<uint64_t> mask = as_mask(other)) {
        combine_with_mask(value, *mask, operation);
        return;
    }
    if (const std::optional<uint64_t> mask = as_mask(value)) {
        // The operations commute: a short receiver is the mask of a long operand.
        BigInt result = other;
        combine_with_mask(result, *mask, operation);
        value = std::move(result);
        return;
    }
    const SignedWords result = bitwise(operation, signed_words_of(value), signed_words_of(other));
    store_cells(value.digits, cells_of_binary_words(result.magnitude));
    value.negative = result.negative;
}

// Whether 2^count > |value| for sure: 2^(4d) > 10^d, d the digit count.
bool shift_passes_every_bit(const BigInt& value, unsigned long long count) {
    return count / 4 >= value.digit_count();
}

}  // namespace

BigInt& BigInt::operator&=(const BigInt& other) {
    combine_bits(*this, other, BitOperation::kAnd);
    return *this;
}

BigInt& BigInt::operator|=(const BigInt& other) {
    combine_bits(*this, other, BitOperation::kOr);
    return *this;
}

BigInt& BigInt::operator^=(const BigInt& other) {
    combine_bits(*this, other, BitOperation::kXor);
    return *this;
}

BigInt operator~(BigInt a) {
    // -a - 1 = -(a + 1): one increment and a change of sign.
    ++a;
    return -std::move(a);
}

void BigInt::shift_left_bits(unsigned long long count) {
    if (is_zero()) {
        *this = +*this;  // plain zero
        return;
    }
    if (count == 0) return;
    *this *= pow(BigInt(2), count);
}

void BigInt::shift_right_bits(unsigned long long count) {
    if (is_zero() || count == 0) {
        *this = +*this;
        return;
    }
    if (shift_passes_every_bit(*this, count)) {
        // floor(x / 2^k) for 0 < |x| < 2^k: 0, or -1 for a negative x.
        *this = negative ? BigInt(-1) : BigInt(0);
        return;
    }
    const bool was_negative = negative;
    BigInt remainder;
    static_cast<void>(divide(pow(BigInt(2), count), remainder));  // the divisor is not zero
    // Truncation rounds a negative quotient up; floor is one lower when
    // anything was cut off.
    if (was_negative && !remainder.is_zero()) {
        negative = true;  // a quotient of zero may have lost its sign
        --*this;
    }
    *this = +std::move(*this);
}

}  // namespace factpow
