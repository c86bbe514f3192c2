// Randomized agreement of BigInt with GMP's mpz on operands from one digit to
// several thousand digits (and a few of hundreds of thousands for multiply),
// through the public interface. Each method family has its own suite
// (multiply_methods_test.cpp, divide_methods_test.cpp,
// binary_multiply_methods_test.cpp, radix_conversion_test.cpp).
// The random streams are seeded with fixed values, so every run checks the
// same operands. GMP has no negative zero, so the expected sign flag of a zero
// result is derived from BigInt's sign rules; values and flags are compared.
#include <gmp.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"
#include "tests/gmp_support.h"

namespace {

constexpr std::size_t kLongest = 5000;

// Pairs of operands: random pairs, and pairs of equal magnitude.
std::vector<std::pair<std::string, std::string>> operand_pairs(uint64_t seed, int count, std::size_t longest) {
    Operands source(seed);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < count; ++i) {
        std::string x = source.signed_operand(longest);
        std::string y = source.signed_operand(longest);
        if (i % 8 == 7) y = (source.coin() ? "-" : "") + magnitude_text(x);
        pairs.emplace_back(std::move(x), std::move(y));
    }
    return pairs;
}

TEST(GmpAgreement, AddAndSubtract) {
    Mpz x_value, y_value, sum, difference;
    for (const auto& [x, y] : operand_pairs(0x5eed0001, 1500, kLongest)) {
        set_mpz(x_value, x);
        set_mpz(y_value, y);
        mpz_add(sum.get(), x_value.get(), y_value.get());
        mpz_sub(difference.get(), x_value.get(), y_value.get());
        // A zero result is not negative, except that adding magnitudes keeps
        // the receiver's sign: -0 + -0 and -0 - 0 stay negative zeros.
        const bool both_zero = text_zero(x) && text_zero(y);
        const bool same_sign = text_negative(x) == text_negative(y);

        BigInt a = dec(x);
        a.add(dec(y));
        EXPECT_TRUE(same_text(state_of(a), expected_state(sum, both_zero && same_sign && text_negative(x))))
            << x.size() << "-character " << x.substr(0, 30) << " + " << y.size() << "-character " << y.substr(0, 30);

        BigInt s = dec(x);
        s.subtract(dec(y));
        EXPECT_TRUE(same_text(state_of(s), expected_state(difference, both_zero && !same_sign && text_negative(x))))
            << x.size() << "-character " << x.substr(0, 30) << " - " << y.size() << "-character " << y.substr(0, 30);
    }
}

void check_product(const std::string& x, const std::string& y) {
    Mpz x_value, y_value, product;
    set_mpz(x_value, x);
    set_mpz(y_value, y);
    mpz_mul(product.get(), x_value.get(), y_value.get());
    BigInt a = dec(x);
    a.multiply(dec(y));
    // The product's flag is the exclusive or of the operands' flags, zero or not.
    EXPECT_TRUE(same_text(state_of(a), expected_state(product, text_negative(x) != text_negative(y))))
        << x.size() << "-character " << x.substr(0, 30) << " * " << y.size() << "-character " << y.substr(0, 30);
}

void check_square(const std::string& x) {
    Mpz x_value, square;
    set_mpz(x_value, x);
    mpz_mul(square.get(), x_value.get(), x_value.get());
    BigInt a = dec(x);
    a.multiply(a);
    EXPECT_TRUE(same_text(state_of(a), expected_state(square, false)))
        << x.size() << "-character " << x.substr(0, 30) << " squared in place";
}

TEST(GmpAgreement, Multiply) {
    for (const auto& [x, y] : operand_pairs(0x5eed0002, 500, kLongest)) {
        check_product(x, y);
        check_square(x);
    }
}

// Very unequal lengths, all-nines operands (the largest column sums) and big
// squares, up to the sizes the report reaches.
TEST(GmpAgreement, MultiplyHugeOperands) {
    Operands source(0x5eed0003);
    const std::string long_random = source.digits(300000, Shape::kRandom);
    check_product(long_random, "-" + source.digits(1, Shape::kRandom));
    check_product(long_random, source.digits(2000, Shape::kRandom));
    check_product("-" + source.digits(1500, Shape::kRandom), long_random);
    check_product(source.digits(299999, Shape::kNines), source.digits(10000, Shape::kNines));
    check_product(source.digits(222415, Shape::kRandom), source.digits(20000, Shape::kRandom));
    check_product(source.digits(250000, Shape::kPowerOfTen), "-" + source.digits(40000, Shape::kSparse));
    check_square(source.digits(60000, Shape::kRandom));
    check_square(source.digits(50000, Shape::kNines));
}

TEST(GmpAgreement, DivideByShortDivisors) {
    Operands source(0x5eed0004);
    for (int i = 0; i < 1500; ++i) {
        const std::string x = source.signed_operand(kLongest);
        std::string d = source.digits(1 + source.below(12), source.shape());
        if (d == "0") d = "1";
        check_division(x, (source.coin() ? "-" : "") + d);
    }
}

TEST(GmpAgreement, DivideByLongDivisors) {
    Operands source(0x5eed0005);
    for (int i = 0; i < 400; ++i) {
        // Mostly just above the word-sized divisors, some far longer.
        const std::size_t spread = i % 10 == 9 ? 2500 : i % 2 == 0 ? 8 : 200;
        std::string d = source.digits(13 + source.below(spread), source.shape());
        if (d == "0") d = "1" + std::string(12, '0') + "7";
        std::string x;
        switch (i % 4) {
            case 0:  // random dividend, often shorter than the divisor
                x = source.digits(source.length(kLongest), source.shape());
                break;
            case 1: {  // an exact multiple of the divisor
                Mpz product, d_value(d), factor(source.digits(source.length(3000), source.shape()));
                mpz_mul(product.get(), d_value.get(), factor.get());
                x = product.text(10);
                break;
            }
            case 2: {  // one below a multiple: the largest remainder
                Mpz product, d_value(d), factor(source.digits(1 + source.below(3000), Shape::kRandom));
                mpz_mul(product.get(), d_value.get(), factor.get());
                mpz_sub_ui(product.get(), product.get(), 1);
                x = product.text(10);
                break;
            }
            default:  // dividend and divisor of about the same length
                x = source.digits(d.size() + source.below(3), source.shape());
                break;
        }
        check_division((source.coin() ? "-" : "") + x, (source.coin() ? "-" : "") + d);
    }
}

TEST(GmpAgreement, DivisorIsTheReceiver) {
    Operands source(0x5eed0006);
    for (int i = 0; i < 200; ++i) {
        std::string x = source.signed_operand(kLongest);
        if (text_zero(x)) continue;
        BigInt a = dec(x);
        BigInt r;
        ASSERT_TRUE(a.divide(a, r));
        EXPECT_EQ(state_of(a), "1") << x.substr(0, 30);
        EXPECT_EQ(state_of(r), text_negative(x) ? "-0" : "0") << x.substr(0, 30);
    }
}

// Whether a value holds no more storage than its cells and the larger of
// four pages and an eighth of its cells.
::testing::AssertionResult within_storage_bound(const BigInt& value) {
    const std::size_t size = value.digits.size();
    const std::size_t capacity = value.digits.capacity();
    if (capacity <= size + std::max<std::size_t>(4096, size / 8)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "capacity " << capacity << " for " << size << " cells";
}

// Divisions by recursive division and Newton's method with the results in
// the operands' places: the remainder into the divisor or into storage it
// already has, the receiver as the remainder (the quotient kept), the
// receiver as the divisor, a receiver with spare room and zero cells on
// top, and the operators. Every sign pair in turn, remainders of zero, and
// dividends shorter than the divisor.
TEST(GmpAgreement, LongDivisionsIntoTheOperandsPlaces) {
    struct Case {
        std::size_t dividend;
        std::size_t divisor;
        bool exact;  // the dividend a multiple of the divisor
    };
    const Case shapes[] = {
        {9000, 4500, false},    // recursive division
        {9000, 4500, true},
        {24000, 12000, false},  // Newton's method, a quotient in pieces
        {40000, 9000, true},
        {30000, 12000, false},
        {5000, 9000, false},    // dividend below the divisor
    };
    Operands source(0x5eed0007);
    int signs = 0;
    for (const Case& shape : shapes) {
        const std::string d_digits = source.digits(shape.divisor, Shape::kRandom);
        std::string x_digits = source.digits(shape.dividend, Shape::kRandom);
        if (shape.exact) {
            Mpz product, d_value(d_digits), factor(source.digits(shape.dividend - shape.divisor, Shape::kRandom));
            mpz_mul(product.get(), d_value.get(), factor.get());
            x_digits = product.text(10);
        }
        const bool x_negative = (signs & 1) != 0, d_negative = (signs & 2) != 0;
        ++signs;
        const std::string x = (x_negative ? "-" : "") + x_digits;
        const std::string d = (d_negative ? "-" : "") + d_digits;
        Mpz x_value(x), d_value(d), q_value, r_value;
        mpz_tdiv_qr(q_value.get(), r_value.get(), x_value.get(), d_value.get());
        const std::string quotient = expected_state(q_value, false);
        const std::string remainder = expected_state(r_value, x_negative);
        const std::string label = std::to_string(x.size()) + " / " + std::to_string(d.size()) + " characters" +
                                  (shape.exact ? ", exact" : "");
        const BigInt divisor = dec(d);

        BigInt roomy = dec(x);  // spare room and zero cells on top
        roomy.digits.reserve(3 * roomy.digits.size());
        roomy.digits.resize(roomy.digits.size() + 40, 0);
        BigInt r;
        ASSERT_TRUE(roomy.divide(divisor, r)) << label;
        EXPECT_TRUE(same_text(state_of(roomy), quotient)) << label << " (quotient)";
        EXPECT_TRUE(same_text(state_of(r), remainder)) << label << " (remainder)";
        EXPECT_TRUE(within_storage_bound(roomy)) << label << " (quotient)";
        EXPECT_TRUE(within_storage_bound(r)) << label << " (remainder)";

        BigInt into_divisor = dec(x), also_divisor = divisor;
        ASSERT_TRUE(into_divisor.divide(also_divisor, also_divisor)) << label;
        EXPECT_TRUE(same_text(state_of(into_divisor), quotient)) << label << " (remainder into the divisor)";
        EXPECT_TRUE(same_text(state_of(also_divisor), remainder)) << label << " (remainder into the divisor)";

        BigInt keeps_quotient = dec(x);
        ASSERT_TRUE(keeps_quotient.divide(divisor, keeps_quotient)) << label;
        EXPECT_TRUE(same_text(state_of(keeps_quotient), quotient)) << label << " (remainder is the receiver)";

        BigInt filled = dec(x), used_remainder = dec(x);  // the remainder's storage already long
        ASSERT_TRUE(filled.divide(divisor, used_remainder)) << label;
        EXPECT_TRUE(same_text(state_of(filled), quotient)) << label << " (remainder with storage)";
        EXPECT_TRUE(same_text(state_of(used_remainder), remainder)) << label << " (remainder with storage)";
        EXPECT_TRUE(within_storage_bound(filled)) << label << " (remainder with storage)";
        EXPECT_TRUE(within_storage_bound(used_remainder)) << label << " (remainder with storage)";

        BigInt reduced = dec(x);
        reduced.digits.resize(reduced.digits.size() + 40, 0);
        ASSERT_TRUE(reduced.modulo(divisor)) << label;
        EXPECT_TRUE(same_text(state_of(reduced), remainder)) << label << " (modulo)";
        EXPECT_TRUE(within_storage_bound(reduced)) << label << " (modulo)";

        const BigInt dividend = dec(x);
        const BigInt q = dividend / divisor, m = dividend % divisor;
        EXPECT_TRUE(same_text(state_of(q), quotient)) << label << " (operator /)";
        EXPECT_TRUE(same_text(state_of(m), expected_state(r_value, false))) << label << " (operator %)";
        EXPECT_TRUE(within_storage_bound(m)) << label << " (operator %)";

        BigInt self = dec(x), self_remainder;
        ASSERT_TRUE(self.divide(self, self_remainder)) << label;
        EXPECT_EQ(state_of(self), "1") << label << " (divisor is the receiver)";
        EXPECT_EQ(state_of(self_remainder), x_negative ? "-0" : "0") << label << " (divisor is the receiver)";
    }
}

TEST(GmpAgreement, DecimalParseAndPrint) {
    Operands source(0x5eed0007);
    Mpz value;
    for (int i = 0; i < 1500; ++i) {
        const bool is_signed = source.coin();
        const std::size_t leading_zeros = source.below(3) == 0 ? source.below(i % 50 == 0 ? 3000 : 5) : 0;
        const std::string digits = source.digits(source.length(kLongest), source.shape());
        const std::string text = (is_signed ? "-" : "") + std::string(leading_zeros, '0') + digits;
        mpz_set_str(value.get(), digits.c_str(), 10);
        if (is_signed) mpz_neg(value.get(), value.get());
        const std::string expected = expected_state(value, is_signed);

        BigInt parsed = dec("99");
        ASSERT_TRUE(parsed.parse(text, false)) << text.substr(0, 40);
        EXPECT_TRUE(same_text(state_of(parsed), expected)) << "parse of " << text.substr(0, 40);
        EXPECT_TRUE(same_text(printed(dec(is_signed ? "-" + digits : digits), false), expected))
            << "print of " << digits.substr(0, 40);
    }
}

}  // namespace
