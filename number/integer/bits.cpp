// BigInt's bit operations and shifts, on the infinite two's complement form
// as GMP and Python define them.
//
// &, | and ^ take both values into binary words (natural/hex_text.cpp's
// divide-and-conquer conversion, O(M(n) log n)), combine the words in one
// pass (natural/bitwise.cpp) and bring the result back into decimal. ~x is
// -x - 1 and needs no bits at all. Shifts need none either: x << k is the
// product by 2^k and x >> k the floored quotient by 2^k, which the decimal
// products and divisions give faster than two conversions would (a shift
// by a few bits is a product or division by one machine word, linear).
#include <stdexcept>
#include <utility>

#include "factpow/big_int.h"
#include "number/natural/bitwise.h"
#include "number/natural/cells.h"
#include "number/natural/hex_text.h"

namespace factpow {
using namespace detail;

namespace {

SignedWords signed_words_of(const BigInt& value) {
    const DigitCells& cells = cells_or_zero(value.digits);
    return SignedWords{binary_words_of_cells(cells), value.negative && !is_zero_magnitude(cells)};
}

void combine_bits(BigInt& value, const BigInt& other, BitOperation operation) {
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
