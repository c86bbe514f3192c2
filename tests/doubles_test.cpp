// BigInt and doubles: construction from a double (its integer part,
// exactly), to_double (the nearest double, ties to even, as Python's
// float(n)) and exact comparison. GMP is the independent source: mpz_set_d
// truncates exactly and mpz_cmp_d compares exactly; the rounding of
// to_double is checked against the hand-worked values below and against
// the two doubles around a value, weighed exactly in GMP.
#include <gmp.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

class Gmp {
public:
    Gmp() { mpz_init(value_); }
    explicit Gmp(const BigInt& x) { mpz_init_set_str(value_, to_string(x).c_str(), 10); }
    ~Gmp() { mpz_clear(value_); }
    Gmp(const Gmp&) = delete;
    Gmp& operator=(const Gmp&) = delete;
    mpz_ptr get() { return value_; }
    std::string text() const {
        std::vector<char> buffer(mpz_sizeinbase(value_, 10) + 2);
        return mpz_get_str(buffer.data(), 10, value_);
    }

private:
    mpz_t value_;
};

// 2^k + offset as a BigInt (built with GMP, so independent of the shifts).
BigInt power_of_two_plus(unsigned k, long offset) {
    Gmp g;
    mpz_ui_pow_ui(g.get(), 2, k);
    if (offset >= 0) mpz_add_ui(g.get(), g.get(), static_cast<unsigned long>(offset));
    else mpz_sub_ui(g.get(), g.get(), static_cast<unsigned long>(-offset));
    return BigInt(g.text());
}

TEST(FromDouble, TheIntegerPartExactly) {
    const double values[] = {0.0, -0.0, 0.5, -0.99, 1.0, -2.7, 4.9e-324, -2.2250738585072014e-308,
                             9007199254740993.0, 18446744073709551615.0, 18446744073709551616.0,
                             -1e19, 1e300, -1.7976931348623157e308, 123456789.987654321};
    for (const double value : values) {
        SCOPED_TRACE(value);
        Gmp expected;
        mpz_set_d(expected.get(), value);  // truncates, exactly
        const BigInt x(value);
        EXPECT_EQ(state_of(x), expected.text());  // never "-0"
    }
}

TEST(FromDouble, NanAndInfinitiesThrow) {
    for (const double value : {kNan, kInfinity, -kInfinity}) {
        EXPECT_THROW(BigInt{value}, std::domain_error);
    }
}

// Hand-worked roundings: the spacing of doubles is 2^(e-52) in [2^e, 2^(e+1)).
TEST(ToDouble, RoundsToNearestTiesToEven) {
    struct Case {
        BigInt value;
        double expected;
    };
    const double two53 = 9007199254740992.0;
    const Case cases[] = {
        {BigInt(0), 0.0},
        {dec("-0"), 0.0},
        {BigInt(), 0.0},
        {BigInt(-1), -1.0},
        {power_of_two_plus(53, -1), two53 - 1},
        {power_of_two_plus(53, 0), two53},
        {power_of_two_plus(53, 1), two53},           // a tie: 2^53 has the even mantissa
        {power_of_two_plus(53, 3), two53 + 4},       // a tie: up to the even one
        {power_of_two_plus(54, 2), 2 * two53},       // spacing 4, a tie, down
        {power_of_two_plus(54, 3), 2 * two53 + 4},   // past the tie
        {power_of_two_plus(54, 6), 2 * two53 + 8},   // a tie, up
        {-power_of_two_plus(54, 5), -(2 * two53 + 4)},
        {power_of_two_plus(100, 0) + power_of_two_plus(47, 0), std::ldexp(1.0, 100)},  // a tie below 64 bits
        {power_of_two_plus(100, 0) + power_of_two_plus(47, 1), std::ldexp(1.0, 100) + std::ldexp(1.0, 48)},  // sticky
        {power_of_two_plus(64, -1), 18446744073709551616.0},
        {dec("1" + std::string(300, '0')), 1e300},
        {power_of_two_plus(1024, 0) - power_of_two_plus(970, 1), DBL_MAX},
        {power_of_two_plus(1024, 0) - power_of_two_plus(970, 0), kInfinity},  // the tie rounds to 2^1024
        {power_of_two_plus(1024, 0), kInfinity},
        {-power_of_two_plus(1024, 0), -kInfinity},
        {dec(std::string(400, '9')), kInfinity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_string(c.value).substr(0, 40));
        const double result = to_double(c.value);
        EXPECT_EQ(result, c.expected);
        EXPECT_FALSE(std::signbit(result) && result == 0);
        EXPECT_EQ(static_cast<double>(c.value), c.expected);
    }
}

// Values of every bit length around 2^53 .. 2^1024, many made to sit on or
// next to a halfway point: the result is one of the two doubles around the
// value, the nearer, the even one on a tie (exact distances in GMP).
TEST(ToDouble, NearestOfTheTwoNeighboursOverEveryLength) {
    std::mt19937_64 engine(24);
    gmp_randstate_t bits_source;
    gmp_randinit_default(bits_source);
    gmp_randseed_ui(bits_source, 24);
    for (int round = 0; round < 3000; ++round) {
        const unsigned bits = 1 + static_cast<unsigned>(engine() % 1024);
        Gmp value;
        mpz_urandomb(value.get(), bits_source, bits - 1);
        mpz_setbit(value.get(), bits - 1);
        if (bits > 54 && engine() % 2 == 0) {
            // Force the bits below the 53 kept ones to exactly half, or half
            // and one (a sticky bit far below).
            const unsigned below = bits - 53;
            mpz_fdiv_q_2exp(value.get(), value.get(), below);
            mpz_mul_2exp(value.get(), value.get(), below);
            mpz_setbit(value.get(), below - 1);
            if (engine() % 2 == 0) mpz_setbit(value.get(), 0);
        }
        const bool negative = engine() % 2 == 0;
        if (negative) mpz_neg(value.get(), value.get());
        const BigInt x(value.text());
        SCOPED_TRACE(value.text().substr(0, 40) + " of " + std::to_string(bits) + " bits");
        const double result = to_double(x);
        // Truncation and the next double away from zero bracket the value.
        const double truncated = mpz_get_d(value.get());
        const double away = std::nextafter(truncated, negative ? -kInfinity : kInfinity);
        Gmp low, high, twice, sum;
        mpz_set_d(low.get(), truncated);
        mpz_mul_2exp(twice.get(), value.get(), 1);
        double expected;
        if (std::isinf(away)) {
            // Past the largest double the neighbour is 2^1024 in magnitude.
            mpz_ui_pow_ui(high.get(), 2, 1024);
            if (negative) mpz_neg(high.get(), high.get());
        } else {
            mpz_set_d(high.get(), away);
        }
        mpz_add(sum.get(), low.get(), high.get());
        const int order = mpz_cmpabs(twice.get(), sum.get());  // |2x| against |low + high|
        if (order < 0) {
            expected = truncated;
        } else if (order > 0) {
            expected = away;
        } else {
            int exponent = 0;
            const double mantissa = std::frexp(truncated, &exponent);
            const bool truncated_is_even = std::fmod(std::ldexp(mantissa, 53), 2.0) == 0;
            expected = truncated_is_even ? truncated : away;
        }
        ASSERT_EQ(result, expected);
    }
    gmp_randclear(bits_source);
}

// Comparison with doubles is exact (mpz_cmp_d is exact too), both ways.
TEST(DoubleComparison, ExactAsGmpsOnEitherSide) {
    const BigInt values[] = {BigInt(0), dec("-0"), BigInt(), BigInt(1), BigInt(-1), BigInt(2),
                             power_of_two_plus(53, 1), power_of_two_plus(53, 0), -power_of_two_plus(64, 0),
                             dec("1" + std::string(300, '0')), dec(std::string(309, '9')), dec("-" + std::string(500, '7'))};
    const double doubles[] = {0.0, -0.0, 0.5, -0.5, 1.0, 1.5, -1.0, 2.0, 4.9e-324, -4.9e-324, 9007199254740992.0,
                              9007199254740994.0, -18446744073709551616.0, 1e300, DBL_MAX, -DBL_MAX};
    for (const BigInt& x : values) {
        Gmp g(x);
        for (const double d : doubles) {
            SCOPED_TRACE(to_string(x).substr(0, 30) + " against " + std::to_string(d));
            const int order = mpz_cmp_d(g.get(), d);
            EXPECT_EQ(x < d, order < 0);
            EXPECT_EQ(x <= d, order <= 0);
            EXPECT_EQ(x > d, order > 0);
            EXPECT_EQ(x >= d, order >= 0);
            EXPECT_EQ(x == d, order == 0);
            EXPECT_EQ(x != d, order != 0);
            EXPECT_EQ(d < x, order > 0);
            EXPECT_EQ(d >= x, order <= 0);
            EXPECT_EQ(d == x, order == 0);
            EXPECT_EQ(x < static_cast<float>(d), mpz_cmp_d(g.get(), static_cast<float>(d)) < 0);
        }
    }
}

TEST(DoubleComparison, NanIsUnorderedAndInfinitiesBoundEverything) {
    const BigInt huge = dec(std::string(2000, '9'));
    for (const BigInt& x : {BigInt(0), huge, -huge}) {
        EXPECT_FALSE(x < kNan || x <= kNan || x > kNan || x >= kNan || x == kNan);
        EXPECT_TRUE(x != kNan && kNan != x);
        EXPECT_FALSE(kNan < x || kNan == x);
        EXPECT_TRUE(x < kInfinity && x > -kInfinity && -kInfinity < x);
    }
    EXPECT_TRUE(huge > DBL_MAX && -huge < -DBL_MAX);
    // An integer argument still compares as an integer, not through a
    // double (where 2^63 - 1 and 2^63 - 2 are one value).
    const BigInt most = INT64_MAX;
    EXPECT_FALSE(most == INT64_MAX - 1);
    EXPECT_TRUE(most > INT64_MAX - 1);
}

}  // namespace
