// BigInt's operators with a built-in integer operand, taken as a sign and a
// 64-bit magnitude. The magnitude goes to the word passes of natural/
// (add_word.cpp, multiply_word.cpp, divide_word.cpp), which work in the
// receiver's own cells; no BigInt is made of the integer. The built-in
// integers' conventions apply on top, as in operators.cpp: a zero divisor
// throws, and a zero result is plain zero.
#include <stdexcept>

#include "factpow/big_int.h"
#include "number/natural/add.h"
#include "number/natural/cells.h"
#include "number/natural/divide.h"
#include "number/natural/multiply.h"

namespace factpow {
using namespace detail;

namespace {

// The word passes leave a normalized value, so zero is one cell 0.
bool is_normalized_zero(const BigInt& value) { return value.digits.size() == 1 && value.digits[0] == 0; }

void make_normalized_zero_plain(BigInt& value) {
    if (is_normalized_zero(value)) value.negative = false;
}

void refuse_zero_divisor(unsigned long long magnitude) {
    if (magnitude == 0) throw std::domain_error("BigInt: division by zero");
}

}  // namespace

// A word of the receiver's sign adds to its magnitude; one of the other
// sign comes off it, and where the word is the larger the result takes the
// word's sign.
void BigInt::add_word(bool word_negative, unsigned long long magnitude) {
    if (word_negative == negative || magnitude == 0) {
        add_word_into(digits, magnitude);
    } else if (subtract_word_into(digits, magnitude)) {
        negative = word_negative;
    }
    make_normalized_zero_plain(*this);
}

void BigInt::multiply_word(bool word_negative, unsigned long long magnitude) {
    multiply_word_into(digits, magnitude);
    negative = negative != word_negative;
    make_normalized_zero_plain(*this);
}

void BigInt::divide_word(bool word_negative, unsigned long long magnitude) {
    refuse_zero_divisor(magnitude);
    if (magnitude >= kLargestDividingWord) {
        BigInt divisor;
        divisor.assign_sign_and_magnitude(word_negative, magnitude);
        *this /= divisor;
        return;
    }
    static_cast<void>(divide_by_word_into(digits, magnitude));
    negative = negative != word_negative;
    make_normalized_zero_plain(*this);
}

// The remainder's sign is the dividend's, so the divisor's is not needed.
void BigInt::modulo_word(unsigned long long magnitude) {
    refuse_zero_divisor(magnitude);
    if (magnitude >= kLargestDividingWord) {
        BigInt divisor;
        divisor.assign_sign_and_magnitude(false, magnitude);
        *this %= divisor;
        return;
    }
    assign_sign_and_magnitude(negative, word_remainder(digits, magnitude));
}

BigInt BigInt::remainder_by_word(const BigInt& dividend, unsigned long long magnitude) {
    refuse_zero_divisor(magnitude);
    BigInt remainder;
    if (magnitude >= kLargestDividingWord) {
        remainder.copy_from(dividend);
        remainder.modulo_word(magnitude);
    } else {
        remainder.assign_sign_and_magnitude(dividend.negative, word_remainder(dividend.digits, magnitude));
    }
    return remainder;
}

void BigInt::negate_value() {
    negative = !negative;
    if (is_zero_magnitude(digits)) negative = false;
}

int BigInt::compare_with_word(const BigInt& a, bool word_negative, unsigned long long magnitude) {
    const int a_sign = a.sign();
    const int word_sign = magnitude == 0 ? 0 : (word_negative ? -1 : 1);
    if (a_sign != word_sign) return a_sign < word_sign ? -1 : 1;
    const int magnitude_order = detail::compare_with_word(a.digits, magnitude);
    return a_sign < 0 ? -magnitude_order : magnitude_order;
}

}  // namespace factpow
