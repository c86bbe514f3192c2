// Randomized agreement of BigInt with GMP's mpz on operands from one digit to
// several thousand digits (and a few of hundreds of thousands for multiply).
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

#include "number/natural/binary_multiply.h"
#include "number/natural/divide.h"
#include "number/natural/hex_text.h"
#include "tests/big_int_test_support.h"

namespace {

class Mpz {
public:
    Mpz() { mpz_init(value_); }
    explicit Mpz(const std::string& decimal) { mpz_init_set_str(value_, decimal.c_str(), 10); }
    ~Mpz() { mpz_clear(value_); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    mpz_ptr get() { return value_; }
    mpz_srcptr get() const { return value_; }
    bool is_zero() const { return mpz_sgn(value_) == 0; }
    bool is_negative() const { return mpz_sgn(value_) < 0; }

    std::string text(int base) const {
        std::vector<char> buffer(mpz_sizeinbase(value_, base) + 2);
        mpz_get_str(buffer.data(), base, value_);
        return buffer.data();
    }

private:
    mpz_t value_;
};

// The state a BigInt result must have: GMP's value, and for a zero the sign
// flag given by the rules ("-0" when it is set).
std::string expected_state(const Mpz& value, bool zero_is_negative) {
    if (value.is_zero()) return zero_is_negative ? "-0" : "0";
    return value.text(10);
}

// Compares long texts without printing hundreds of thousands of characters.
::testing::AssertionResult same_text(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    auto excerpt = [at](const std::string& s) {
        const std::size_t from = at < 20 ? 0 : at - 20;
        return s.substr(from, 60) + (s.size() > from + 60 ? "..." : "");
    };
    return ::testing::AssertionFailure() << "lengths " << actual.size() << " (actual) and " << expected.size()
                                         << " (expected); first difference at character " << at << "\n  actual:   "
                                         << excerpt(actual) << "\n  expected: " << excerpt(expected);
}

enum class Shape { kRandom, kNines, kPowerOfTen, kSparse, kZero };

// Deterministic operand source. Only the raw output of mt19937_64 is used
// (fixed by the standard), so the operands are the same on every platform.
class Operands {
public:
    explicit Operands(uint64_t seed) : engine_(seed) {}

    uint64_t below(uint64_t bound) { return engine_() % bound; }
    bool coin() { return below(2) == 1; }

    // Lengths weighted towards the small and towards the boundaries of
    // word-sized arithmetic, with a tail of a few thousand digits.
    std::size_t length(std::size_t longest) {
        static const std::size_t kLengths[] = {1, 2, 3, 5, 6, 7, 9, 11, 12, 13, 17, 18, 19, 20, 31, 64};
        std::size_t n;
        switch (below(4)) {
            case 0: n = kLengths[below(std::size(kLengths))]; break;
            case 1: n = 1 + below(100); break;
            case 2: n = 1 + below(1000); break;
            default: n = 1 + below(longest); break;
        }
        return std::min(n, longest);
    }

    Shape shape() {
        switch (below(10)) {
            case 0: return Shape::kNines;
            case 1: return Shape::kPowerOfTen;
            case 2: return Shape::kSparse;
            case 3: return below(4) == 0 ? Shape::kZero : Shape::kRandom;
            default: return Shape::kRandom;
        }
    }

    // Canonical decimal digits (no leading zero) of the given length and shape.
    std::string digits(std::size_t n, Shape shape) {
        std::string text;
        switch (shape) {
            case Shape::kZero: return "0";
            case Shape::kNines: return std::string(n, '9');
            case Shape::kPowerOfTen: return "1" + std::string(n - 1, '0');
            case Shape::kSparse:
                text = "1" + std::string(n - 1, '0');
                for (std::size_t k = 0, count = 1 + below(4); k < count && n > 1; ++k) text[1 + below(n - 1)] = '1' + below(9);
                return text;
            case Shape::kRandom:
                text.push_back(static_cast<char>('1' + below(9)));
                for (std::size_t i = 1; i < n; ++i) text.push_back(static_cast<char>('0' + below(10)));
                return text;
        }
        return text;
    }

    // A signed operand as decimal text; "-0" is a negative zero.
    std::string signed_operand(std::size_t longest) {
        const Shape s = shape();
        return (coin() ? "-" : "") + digits(length(longest), s);
    }

private:
    std::mt19937_64 engine_;
};

bool text_negative(const std::string& text) { return text[0] == '-'; }
std::string magnitude_text(const std::string& text) { return text_negative(text) ? text.substr(1) : text; }
bool text_zero(const std::string& text) { return magnitude_text(text) == "0"; }

// GMP's value of a signed operand text (a negative zero is zero).
void set_mpz(Mpz& target, const std::string& text) { mpz_set_str(target.get(), text.c_str(), 10); }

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

void check_division(const std::string& x, const std::string& d) {
    Mpz x_value, d_value, quotient, remainder;
    set_mpz(x_value, x);
    set_mpz(d_value, d);
    mpz_tdiv_qr(quotient.get(), remainder.get(), x_value.get(), d_value.get());
    const std::string label = std::to_string(x.size()) + "-character " + x.substr(0, 30) + " / " +
                              std::to_string(d.size()) + "-character " + d.substr(0, 30);
    BigInt a = dec(x);
    BigInt r;
    ASSERT_TRUE(a.divide(dec(d), r)) << label;
    // A zero quotient is never negative; the remainder always carries the
    // dividend's flag, also when it is zero.
    EXPECT_TRUE(same_text(state_of(a), expected_state(quotient, false))) << label << " (quotient)";
    EXPECT_TRUE(same_text(state_of(r), expected_state(remainder, text_negative(x)))) << label << " (remainder)";

    BigInt m = dec(x);
    ASSERT_TRUE(m.modulo(dec(d))) << label;
    EXPECT_TRUE(same_text(state_of(m), expected_state(remainder, text_negative(x)))) << label << " (modulo)";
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

// A divisor of the given length and kind: random, 10^k, 10^k - 1 (all
// nines), or 10^(k-1) + 1.
std::string divisor_of(Operands& source, std::size_t length, int kind) {
    switch (kind) {
        case 0: return source.digits(length, Shape::kPowerOfTen);
        case 1: return source.digits(length, Shape::kNines);
        case 2: return "1" + std::string(length - 2, '0') + "1";
        default: return source.digits(length, Shape::kRandom);
    }
}

// A dividend with a quotient of about `quotient_length` digits by d: a
// random one, an exact multiple (also negated: its remainder is a negative
// zero), or one below a multiple (the largest remainder).
std::string dividend_of(Operands& source, const std::string& d, std::size_t quotient_length, int kind) {
    Mpz factor(source.digits(quotient_length, kind == 3 ? Shape::kNines : Shape::kRandom));
    Mpz product, d_value(d);
    mpz_mul(product.get(), d_value.get(), factor.get());
    if (kind == 1) mpz_sub_ui(product.get(), product.get(), 1);
    if (kind == 2) mpz_add(product.get(), product.get(), Mpz(source.digits(d.size(), Shape::kRandom)).get());
    return product.text(10);
}

// Lengths on both sides of each method's threshold: word-sized divisors,
// the packed limbs' edges, and each bound of the switch to Newton's method
// (the divisor's length, the quotient's, and their product).
TEST(GmpAgreement, DivideAcrossMethodThresholds) {
    Operands source(0x5eed0009);
    const std::size_t short_divisors[] = {kWordDivisorMaxDigits, kWordDivisorMaxDigits + 1, 16, 17, 24, 25};
    const std::size_t short_quotients[] = {1, 2, 8, 9, kNewtonMinQuotientCells};
    std::vector<std::pair<std::size_t, std::size_t>> shapes;  // divisor length, quotient length
    for (std::size_t d_length : short_divisors) {
        for (std::size_t q_length : short_quotients) shapes.emplace_back(d_length, q_length);
    }
    const std::size_t work = kNewtonMinWorkCells;
    for (std::size_t step : {0, 1}) {
        shapes.emplace_back(kNewtonMinDivisorCells - 1 + step, 4 * work);
        shapes.emplace_back(4 * work, kNewtonMinQuotientCells - 1 + step);
        shapes.emplace_back(work, work - 1 + step);
        shapes.emplace_back(kNewtonMinDivisorCells, work * work / kNewtonMinDivisorCells - 1 + step);
    }
    int kind = 0;
    for (const auto& [d_length, q_length] : shapes) {
        const std::string d = divisor_of(source, d_length, kind % 4);
        const std::string x = dividend_of(source, d, q_length, kind % 4);
        check_division((kind % 3 == 0 ? "-" : "") + x, (kind % 5 == 0 ? "-" : "") + d);
        ++kind;
    }
    // Dividends as long as the divisor or one digit longer.
    for (std::size_t d_length : {13, 100, 6000, 20000}) {
        const std::string d = divisor_of(source, d_length, 3);
        check_division(source.digits(d_length, Shape::kNines), d);
        check_division("-" + source.digits(d_length + 1, Shape::kRandom), d);
        check_division(d, d);
    }
}

// Repeating digit patterns whose top limb holds a single digit keep the
// quotient guesses near the edge of their precision for thousands of steps
// (found by the fuzzer: a guess that lost the low bits of the remainder's
// top limbs let the deferred borrows overflow).
TEST(GmpAgreement, DivideRepeatingPatterns) {
    const auto repeated = [](const std::string& unit, std::size_t length) {
        std::string text;
        while (text.size() < length) text += unit;
        return text.substr(0, length);
    };
    check_division(repeated("706", 20000), repeated("1981", 1097));
    check_division(repeated("9", 20000), repeated("10", 1097));
    check_division(repeated("1", 30000), repeated("19", 2001));
    check_division("-" + repeated("706", 20000), repeated("1981", 8193));
}

// Each method on its own, at lengths where the chooser would not pick it.
TEST(GmpAgreement, EachDivisionMethod) {
    Operands source(0x5eed000a);
    using Method = void (*)(const int32_t*, std::size_t, const int32_t*, std::size_t, DigitCells*, DigitCells&);
    const Method methods[] = {basecase_divide, newton_divide};
    for (int i = 0; i < 120; ++i) {
        const std::string d = divisor_of(source, 13 + source.below(i % 10 == 0 ? 3000 : 300), i % 4);
        const std::string x = dividend_of(source, d, 1 + source.below(i % 10 == 0 ? 3000 : 300), i % 4);
        Mpz x_value(x), d_value(d), quotient, remainder;
        mpz_tdiv_qr(quotient.get(), remainder.get(), x_value.get(), d_value.get());
        const BigInt a = dec(x);
        const BigInt b = dec(d);
        for (Method method : methods) {
            BigInt q, r;
            method(a.digits.data(), a.digits.size(), b.digits.data(), b.digits.size(), &q.digits, r.digits);
            EXPECT_TRUE(same_text(state_of(q), expected_state(quotient, false))) << x.size() << " / " << d.size();
            EXPECT_TRUE(same_text(state_of(r), expected_state(remainder, false))) << x.size() << " % " << d.size();
        }
    }
}

// Several Newton levels, and quotients in several pieces.
TEST(GmpAgreement, DivideHugeOperands) {
    Operands source(0x5eed000b);
    const std::string million = source.digits(1000000, Shape::kRandom);
    check_division(million, source.digits(500000, Shape::kRandom));
    check_division("-" + million, source.digits(100000, Shape::kNines));
    const std::string d = source.digits(150001, Shape::kRandom);
    check_division("-" + dividend_of(source, d, 200000, 0), d);  // a negative-zero remainder
    check_division(dividend_of(source, d, 150000, 1), d);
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

std::string printed(const BigInt& value, bool hex) {
    std::ostringstream out;
    value.print(out, hex);
    return out.str();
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

TEST(GmpAgreement, HexParseAndPrint) {
    Operands source(0x5eed0008);
    static const char kHexDigits[] = "0123456789abcdefABCDEF";
    Mpz value;
    for (int i = 0; i < 600; ++i) {
        const bool is_signed = source.coin();
        std::size_t n = source.length(i % 20 == 0 ? 4000 : 400);
        std::string digits;
        switch (source.below(5)) {
            case 0: digits = std::string(n, source.coin() ? 'f' : 'F'); break;
            case 1: digits = "1" + std::string(n - 1, '0'); break;
            case 2: digits = std::string(n, '0'); break;
            default:
                for (std::size_t k = 0; k < n; ++k) digits.push_back(kHexDigits[source.below(std::size(kHexDigits) - 1)]);
        }
        const std::string text = (is_signed ? "-" : "") + digits;
        mpz_set_str(value.get(), digits.c_str(), 16);
        if (is_signed) mpz_neg(value.get(), value.get());

        BigInt parsed = dec("99");
        ASSERT_TRUE(parsed.parse(text, true)) << text.substr(0, 40);
        EXPECT_TRUE(same_text(state_of(parsed), expected_state(value, is_signed))) << "hex parse of " << text.substr(0, 40);

        std::string expected_hex = value.is_zero() ? (is_signed ? "-0" : "0") : value.text(16);
        std::transform(expected_hex.begin(), expected_hex.end(), expected_hex.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        const std::string decimal = value.is_zero() ? (is_signed ? "-0" : "0") : value.text(10);
        EXPECT_TRUE(same_text(printed(dec(decimal), true), expected_hex)) << "hex print of " << decimal.substr(0, 40);
    }
}

// Hex lengths on both sides of the leaves and of the first levels of
// powers, read and written back.
TEST(GmpAgreement, HexAcrossConversionThresholds) {
    Operands source(0x5eed000c);
    Mpz value;
    for (std::size_t base : {kLeafHexDigits, 2 * kLeafHexDigits, 4 * kLeafHexDigits, 8 * kLeafHexDigits}) {
        for (std::size_t n : {base - 1, base, base + 1}) {
            for (const std::string& digits : {std::string(n, 'F'), "1" + std::string(n - 1, '0'),
                                              source.digits(n, Shape::kRandom)}) {
                mpz_set_str(value.get(), digits.c_str(), 16);
                BigInt parsed;
                ASSERT_TRUE(parsed.parse(digits, true));
                EXPECT_TRUE(same_text(state_of(parsed), value.text(10))) << n << " hex digits";
                std::string hex = value.text(16);
                std::transform(hex.begin(), hex.end(), hex.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                EXPECT_TRUE(same_text(printed(parsed, true), hex)) << n << " hex digits";
            }
        }
    }
    // A long value with runs of zero hex digits across the split points.
    const std::string decimal = source.digits(200000, Shape::kRandom);
    mpz_set_str(value.get(), decimal.c_str(), 10);
    mpz_mul_2exp(value.get(), value.get(), 4 * 3 * kLeafHexDigits);
    const std::string hex = value.text(16);
    BigInt parsed;
    ASSERT_TRUE(parsed.parse(hex, true));
    EXPECT_TRUE(same_text(state_of(parsed), value.text(10)));
    std::string upper = hex;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_TRUE(same_text(printed(parsed, true), upper));
}

// Decimal lengths on both sides of the leaves and of the first levels of
// the binary powers that writing hex goes through.
TEST(GmpAgreement, HexWritingAcrossDecimalSplits) {
    Operands source(0x5eed000d);
    Mpz value;
    for (std::size_t base : {kLeafDecimalDigits, 2 * kLeafDecimalDigits, 4 * kLeafDecimalDigits,
                             8 * kLeafDecimalDigits}) {
        for (std::size_t n : {base - 1, base, base + 1, 2 * base - 1}) {
            for (Shape shape : {Shape::kNines, Shape::kPowerOfTen, Shape::kSparse, Shape::kRandom}) {
                const std::string digits = source.digits(n, shape);
                mpz_set_str(value.get(), digits.c_str(), 10);
                BigInt parsed;
                ASSERT_TRUE(parsed.parse(digits, false));
                std::string hex = value.text(16);
                std::transform(hex.begin(), hex.end(), hex.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                EXPECT_TRUE(same_text(printed(parsed, true), hex)) << n << " decimal digits";
            }
        }
    }
}

Words words_of_mpz(const Mpz& value) {
    Words words(mpz_sizeinbase(value.get(), 2) / 32 + 1, 0);
    std::size_t count = 0;
    mpz_export(words.data(), &count, -1, sizeof(uint32_t), 0, 0, value.get());
    words.resize(count);
    return words;
}

void mpz_of_words(const Words& words, Mpz& value) {
    mpz_import(value.get(), words.size(), -1, sizeof(uint32_t), 0, 0, words.data());
}

// Binary products by each method, at the transform threshold and across the
// transform's splitting (reached with short transforms), on all-ones words
// (the largest columns) and random ones.
TEST(GmpAgreement, BinaryProducts) {
    std::mt19937_64 engine(0x5eed000e);
    const std::size_t t = kBinaryTransformThresholdWords;
    const std::pair<std::size_t, std::size_t> kShapes[] = {
        {1, 1}, {1, 9}, {t - 1, t - 1}, {t, t}, {t + 1, 3 * t}, {700, 700}, {1000, 37}, {4096, 4095}};
    using Method = Words (*)(const Words&, const Words&);
    const Method kMethods[] = {binary_product, binary_basecase_product, binary_ntt_product,
                               [](const Words& a, const Words& b) { return binary_ntt_product_limited(a, b, 8); }};
    for (const auto& [na, nb] : kShapes) {
        for (bool all_ones : {true, false}) {
            Words a(na);
            Words b(nb);
            for (uint32_t& word : a) word = all_ones ? ~uint32_t{0} : static_cast<uint32_t>(engine());
            for (uint32_t& word : b) word = all_ones ? ~uint32_t{0} : static_cast<uint32_t>(engine());
            Mpz ma;
            Mpz mb;
            Mpz expected;
            Mpz square;
            mpz_of_words(a, ma);
            mpz_of_words(b, mb);
            mpz_mul(expected.get(), ma.get(), mb.get());
            mpz_mul(square.get(), ma.get(), ma.get());
            for (Method method : kMethods) {
                EXPECT_EQ(method(a, b), words_of_mpz(expected)) << na << " by " << nb << " words";
                EXPECT_EQ(method(a, a), words_of_mpz(square)) << na << " words squared";
            }
        }
    }
    for (Method method : kMethods) EXPECT_TRUE(method(Words(), Words{5}).empty());
}

// A limit too short for any transform still gives the product: the shortest
// transform that holds one word by one word is used, and splitting ends at
// one-word pieces (a limit of 1 once recursed without end).
TEST(GmpAgreement, BinaryProductsUnderTheShortestLimits) {
    for (int max_log : {-1, 0, 1, 2}) {
        EXPECT_EQ(binary_ntt_product_limited(Words{3}, Words{5}, max_log), Words{15}) << "within 2^" << max_log;
        const Words ones(5, ~uint32_t{0});
        Mpz m;
        mpz_of_words(ones, m);
        Mpz expected;
        mpz_mul(expected.get(), m.get(), m.get());
        EXPECT_EQ(binary_ntt_product_limited(ones, ones, max_log), words_of_mpz(expected)) << "within 2^" << max_log;
    }
}

}  // namespace
