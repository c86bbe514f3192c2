// BigInt's value arithmetic: the operators, comparison, pow and abs. They
// run the in-place members and then apply the built-in integers'
// conventions on top: a zero divisor throws, and a zero result is plain
// zero, never negative zero or an empty value.
#include <algorithm>
#include <stdexcept>

#include "factpow/big_int.h"
#include "number/natural/cells.h"
#include "number/natural/divide.h"
#include "number/natural/multiply.h"

namespace factpow {
using namespace detail;

namespace {

// Gives a zero value the one cell 0 and the sign of plain zero.
void make_zero_plain(BigInt& value) {
    if (!is_zero_magnitude(value.digits)) return;
    if (value.digits.size() != 1) value.digits.assign(1, 0);
    value.negative = false;
}

// Throws before anything is changed, so both operands keep their values.
void refuse_zero_divisor(const BigInt& divisor) {
    if (is_zero_magnitude(divisor.digits)) throw std::domain_error("BigInt: division by zero");
}

// a's value in storage of its own with room for the longer of a and b and
// a carry out of it: a sum or difference of the two is made there in place
// without growing (subtract_cells_from needs the longer's room too). The
// room is rounded up to a sixteenth of its power of two, so that a loop of
// sums (c = a + b, then a and b moved on) asks for storage of the size it
// just freed, which the allocator hands back, instead of a size a few
// bytes larger each time, which would leave the heap strewn with free
// blocks just too short.
BigInt copy_with_room_for(const BigInt& a, const BigInt& b) {
    const std::size_t cells = std::max(a.digits.size(), b.digits.size()) + 1;
    std::size_t step = 16;
    while (step * 32 <= cells) step *= 2;  // cells / 32 < step <= cells / 16
    BigInt copy;
    copy.digits.reserve((cells + step - 1) / step * step);
    copy.digits.assign(a.digits.begin(), a.digits.end());
    copy.negative = a.negative;
    return copy;
}

}  // namespace

BigInt& BigInt::operator+=(const BigInt& other) {
    add(other);
    make_zero_plain(*this);  // (-0) + (-0) is a negative zero for add
    return *this;
}

BigInt& BigInt::operator-=(const BigInt& other) {
    subtract(other);
    make_zero_plain(*this);
    return *this;
}

BigInt& BigInt::operator*=(const BigInt& other) {
    multiply(other);
    make_zero_plain(*this);  // (-5) * 0 is a negative zero for multiply
    return *this;
}

// The receiver as the remainder too: divide keeps the quotient there and
// drops the remainder, so no value is made for it.
BigInt& BigInt::operator/=(const BigInt& divisor) {
    refuse_zero_divisor(divisor);
    static_cast<void>(divide(divisor, *this));  // the divisor is not zero
    make_zero_plain(*this);
    return *this;
}

BigInt& BigInt::operator%=(const BigInt& divisor) {
    refuse_zero_divisor(divisor);
    static_cast<void>(modulo(divisor));  // the divisor is not zero
    make_zero_plain(*this);  // the remainder of (-10) / 5 is a negative zero for modulo
    return *this;
}

// One allocation each (copy_with_room_for); a is only read.
BigInt operator+(const BigInt& a, const BigInt& b) {
    BigInt sum = copy_with_room_for(a, b);
    sum += b;
    return sum;
}

BigInt operator-(const BigInt& a, const BigInt& b) {
    BigInt difference = copy_with_room_for(a, b);
    difference -= b;
    return difference;
}

// One allocation: the product's room (a digit more, for a carry of a
// later sum), where the product is written straight from a and b.
BigInt operator*(const BigInt& a, const BigInt& b) {
    BigInt product;
    reserve_exactly(product.digits, a.digits.size() + b.digits.size() + 1);
    multiply_cells_into(a.digits, b.digits, product.digits);
    product.negative = a.negative != b.negative;
    make_zero_plain(product);
    return product;
}

// One allocation: the remainder's own cells; a is only read.
BigInt operator%(const BigInt& a, const BigInt& divisor) {
    refuse_zero_divisor(divisor);
    BigInt remainder;
    // Storage for the longest remainder, so that every method writes into
    // it (Newton's method would otherwise hand over its working buffer,
    // with room for a piece of quotient too, and lose it to the next call).
    remainder.digits.reserve(std::min(significant_length(a.digits), significant_length(divisor.digits)));
    divide_magnitudes(a.digits, divisor.digits, nullptr, remainder.digits);
    release_excess_storage(remainder.digits);  // a remainder far below the divisor
    remainder.negative = a.negative;
    make_zero_plain(remainder);
    return remainder;
}

BigInt operator-(BigInt a) {
    a.negative = !a.negative;
    make_zero_plain(a);
    return a;
}

BigInt operator+(BigInt a) {
    make_zero_plain(a);
    return a;
}

// The significant lengths are found once, for the signs and the magnitudes.
int BigInt::compare(const BigInt& a, const BigInt& b) {
    const std::size_t a_length = significant_length(a.digits);
    const std::size_t b_length = significant_length(b.digits);
    const int a_sign = a_length == 0 ? 0 : (a.negative ? -1 : 1);
    const int b_sign = b_length == 0 ? 0 : (b.negative ? -1 : 1);
    if (a_sign != b_sign) return a_sign < b_sign ? -1 : 1;
    const int magnitude_order = compare_significant_cells(a.digits.data(), a_length, b.digits.data(), b_length);
    return a_sign < 0 ? -magnitude_order : magnitude_order;
}

// Left to right over the exponent's bits: square for every bit below the
// top one, and multiply by the base where the bit is set. Squaring goes
// through multiply with the receiver as its own operand, which takes the
// squaring paths of the products.
BigInt pow(const BigInt& base, unsigned long long exponent) {
    if (exponent == 0) return BigInt(1);
    int top_bit = 63;
    while ((exponent >> top_bit) == 0) --top_bit;
    BigInt result = +base;
    for (int bit = top_bit - 1; bit >= 0; --bit) {
        result.multiply(result);
        if ((exponent >> bit) & 1) result.multiply(base);
    }
    make_zero_plain(result);
    return result;
}

BigInt abs(BigInt value) {
    value.negative = false;
    make_zero_plain(value);
    return value;
}

}  // namespace factpow
