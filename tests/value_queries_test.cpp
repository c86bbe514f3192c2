// BigInt's value queries, increments, swap, literals, narrower integer
// conversions and numeric_limits, against the built-in integers (where
// values fit) and GMP.
#include <gmp.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"

using namespace factpow::literals;

// What a user of the built-in integers writes compiles, and what would be
// unsafe does not: no implicit narrowing, no implicit double either way.
static_assert(std::is_constructible_v<bool, BigInt> && !std::is_convertible_v<BigInt, bool>);
// Each pair asserts that the conversion compiles when written as an explicit cast but is not taken
// implicitly, so an assignment such as `int n = big;` fails to compile.
static_assert(std::is_constructible_v<int, BigInt> && !std::is_convertible_v<BigInt, int>);
static_assert(std::is_constructible_v<double, BigInt> && !std::is_convertible_v<BigInt, double>);
static_assert(std::is_constructible_v<BigInt, double> && !std::is_convertible_v<double, BigInt>);
// Unlike `double`, `long double` cannot be used to build a BigInt even explicitly.
static_assert(!std::is_constructible_v<BigInt, long double>);
static_assert(std::is_nothrow_swappable_v<BigInt>);

// These traits describe an exact signed integer with no upper bound, so `is_bounded` and
// `is_modulo` are false, and `digits` is asserted to be 0.
static_assert(std::numeric_limits<BigInt>::is_specialized && std::numeric_limits<BigInt>::is_integer);
static_assert(std::numeric_limits<BigInt>::is_signed && std::numeric_limits<BigInt>::is_exact);
static_assert(!std::numeric_limits<BigInt>::is_bounded && !std::numeric_limits<BigInt>::is_modulo);
static_assert(std::numeric_limits<BigInt>::digits == 0 && !std::numeric_limits<BigInt>::has_infinity);
// The standard library derives `numeric_limits<const T>` from `numeric_limits<T>`, so the `const`
// form needs no specialization of its own.
static_assert(std::numeric_limits<const BigInt>::is_integer);  // the cv forms come with it

namespace {

std::string gmp_text(const mpz_t value) {
    // `mpz_sizeinbase` in base 10 may overstate the length by one; the extra 2 bytes hold a minus
    // sign and the terminating null. The `std::string` copies the text before the buffer is freed.
    std::vector<char> buffer(mpz_sizeinbase(value, 10) + 2);
    return mpz_get_str(buffer.data(), 10, value);
}

// The three zeros a value can hold: plain, negative and empty.
std::vector<BigInt> zeros() { return {BigInt(0), dec("-0"), BigInt()}; }

TEST(ValueQueries, SignZeroOddAndDigitCount) {
    struct Case {
        BigInt value;
        int sign;
        bool odd;
        std::size_t digits;
    };
    // All three zeros report sign 0, one digit and even parity. -10 has two digits, and 1 followed
    // by 999 zeros has 1000.
    const Case cases[] = {{BigInt(0), 0, false, 1},  {dec("-0"), 0, false, 1},   {BigInt(), 0, false, 1},
                          {BigInt(7), 1, true, 1},   {BigInt(-7), -1, true, 1},  {BigInt(-10), -1, false, 2},
                          {dec("1" + std::string(999, '0')), 1, false, 1000},
                          {dec("-" + std::string(999, '9')), -1, true, 999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(state_of(c.value));
        EXPECT_EQ(c.value.sign(), c.sign);
        EXPECT_EQ(c.value.is_zero(), c.sign == 0);
        // The conversion to `bool` is explicit, so these lines test it through a cast, `!`, and,
        // below, `&&`.
        EXPECT_EQ(static_cast<bool>(c.value), c.sign != 0);
        EXPECT_EQ(!c.value, c.sign == 0);
        EXPECT_EQ(c.value.is_odd(), c.odd);
        EXPECT_EQ(c.value.digit_count(), c.digits);
    }
    const BigInt one = 1;
    EXPECT_TRUE(one && !BigInt(0));
}

// Every form steps as long long does, across carries and borrows through
// runs of 9s and 0s and across zero.
TEST(Increments, StepAsLongLong) {
    // The starts cross digit-count boundaries in both directions: 999 becomes 1000, and -1000
    // becomes -999. Each starts list ends the sequence one below its start; for example, 0 steps
    // to 1, 2, 1, 0, then -1.
    const long long starts[] = {-1001, -1000, -100, -11, -10, -9, -2, -1, 0, 1, 8, 9, 10, 99, 999, 1000};
    for (const long long start : starts) {
        SCOPED_TRACE(start);
        BigInt x = start;
        long long y = start;
        // A prefix form yields the new value and a postfix form yields the old one; each is
        // compared with the same form applied to a `long long`.
        EXPECT_EQ(to_string(++x), std::to_string(++y));
        EXPECT_EQ(to_string(x++), std::to_string(y++));
        EXPECT_EQ(to_string(x), std::to_string(y));
        EXPECT_EQ(to_string(--x), std::to_string(--y));
        EXPECT_EQ(to_string(--x), std::to_string(--y));
        EXPECT_EQ(to_string(x--), std::to_string(y--));
        EXPECT_EQ(to_string(x), std::to_string(y));
        EXPECT_TRUE(is_normalized(x));
    }
}

TEST(Increments, CarryAndBorrowThroughLongValues) {
    // Incrementing 5000 nines must carry through every digit to reach 10^5000, and decrementing
    // that must borrow all the way back.
    const std::string nines(5000, '9');
    const std::string power = "1" + std::string(5000, '0');
    BigInt x = dec(nines);
    EXPECT_EQ(to_string(++x), power);
    EXPECT_EQ(to_string(--x), nines);
    // For a negative value the carry runs the other way: -10^5000 plus one is -(10^5000 - 1).
    BigInt y = dec("-" + power);
    EXPECT_EQ(to_string(++y), "-" + nines);
    EXPECT_EQ(to_string(--y), "-" + power);
    EXPECT_TRUE(is_normalized(x) && is_normalized(y));
}

TEST(Increments, FromEveryZeroAndBackToPlainZero) {
    for (const BigInt& zero : zeros()) {
        BigInt up = zero;
        BigInt down = zero;
        EXPECT_EQ(to_string(++up), "1");
        EXPECT_EQ(to_string(--down), "-1");
        // `--up` brings 1 back to zero, and `state_of` would show "-0" if the result kept a
        // negative sign.
        EXPECT_EQ(state_of(--up), "0");  // never -0
        EXPECT_EQ(state_of(++down), "0");
        BigInt post = zero;
        EXPECT_EQ(state_of(post++), "0");  // the copy of a -0 is plain zero too
    }
}

TEST(Swap, MemberAndFreeFunctionFoundByLookup) {
    BigInt a = dec("-" + std::string(300, '7'));
    BigInt b = 5;
    const int32_t* a_cells = a.digits.data();
    a.swap(b);
    EXPECT_EQ(to_string(a), "5");
    EXPECT_EQ(b.digits.data(), a_cells);  // the storage moved, not the cells
    using std::swap;
    swap(a, b);  // the idiom generic code uses: finds factpow::swap
    EXPECT_EQ(to_string(a), "-" + std::string(300, '7'));
    EXPECT_EQ(to_string(b), "5");
}

TEST(Literals, EveryFormOfIntegerLiteral) {
    struct Case {
        BigInt value;
        const char* expected;
    };
    // `-42_big` is unary minus applied to the literal `42_big`, and `-0_big` must come out as
    // plain zero. `00_big` is an octal zero.
    const Case cases[] = {
        {0_big, "0"},
        {123_big, "123"},
        {18446744073709551616_big, "18446744073709551616"},  // 2^64, past unsigned long long
        {1'000'000_big, "1000000"},
        {0x1F_big, "31"},
        {0Xff'ff_big, "65535"},
        {0xFFFFFFFFFFFFFFFFFFFF_big, "1208925819614629174706175"},
        {0b101_big, "5"},
        {0B1'0000'0000'0000'0000'0000'0000'0000'0000'0000'0000'0000'0000'0000'0000'0000'0000_big, "18446744073709551616"},
        {017_big, "15"},
        {00_big, "0"},
        {0777777777777777777777777_big, "4722366482869645213695"},  // 8^24 - 1 = 2^72 - 1
        {-42_big, "-42"},
        {-0_big, "0"},
    };
    for (const Case& c : cases) {
        // `state_of` distinguishes "-0" from "0", so a negative zero from `-0_big` would fail this
        // check.
        EXPECT_EQ(state_of(c.value), c.expected);
    }
}

TEST(Literals, HundredsOfDigitsAgreeWithGmp) {
    // These 201 digits are far beyond any built-in type, so GMP's decimal text is the reference.
    const BigInt value =
        31415926535897932384626433832795028841971693993751058209749445923078164062862089986280348253421170679821480865132823066470938446095505822317253594081284811174502841027019385211055596446229489549303819_big;
    mpz_t expected;
    mpz_init_set_str(expected,
                     "31415926535897932384626433832795028841971693993751058209749445923078164062862089986280348253421170679"
                     "821480865132823066470938446095505822317253594081284811174502841027019385211055596446229489549303819",
                     10);
    EXPECT_EQ(to_string(value), gmp_text(expected));
    mpz_clear(expected);
}

// to_integer<T> for every width and signedness at the type's limits and
// one past them, and the explicit conversion that throws instead.
template <typename T>
void check_limits_of() {
    using Limits = std::numeric_limits<T>;
    // Character types do not convert to BigInt: through a wide integer.
    using Wide = std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>;
    // The limits go through `long long` or `unsigned long long`, chosen by `T`'s signedness. That
    // choice follows the platform's signedness for `char` and `wchar_t`.
    const BigInt lowest = static_cast<Wide>(Limits::min());
    const BigInt highest = static_cast<Wide>(Limits::max());
    EXPECT_EQ(factpow::to_integer<T>(lowest), std::optional<T>(Limits::min()));
    EXPECT_EQ(factpow::to_integer<T>(highest), std::optional<T>(Limits::max()));
    // One step past either limit, `to_integer` yields `nullopt` and the explicit cast throws
    // `range_error`.
    EXPECT_EQ(factpow::to_integer<T>(lowest - 1), std::nullopt);
    EXPECT_EQ(factpow::to_integer<T>(highest + 1), std::nullopt);
    // Negative zero converts to 0 for every type, unsigned ones included.
    EXPECT_EQ(factpow::to_integer<T>(dec("-0")), std::optional<T>(0));
    EXPECT_EQ(static_cast<T>(highest), Limits::max());
    // The `static_cast<void>` discards the result, so the conversion is evaluated only for whether
    // it throws.
    EXPECT_THROW(static_cast<void>(static_cast<T>(highest + 1)), std::range_error);
    EXPECT_THROW(static_cast<void>(static_cast<T>(lowest - 1)), std::range_error);
}

template <typename T>
class NarrowConversions : public ::testing::Test {};
using IntegerTypes = ::testing::Types<signed char, unsigned char, char, short, unsigned short, int, unsigned,
                                      long, unsigned long, long long, unsigned long long, wchar_t, char16_t,
                                      char32_t>;
// The typed suite runs `HoldTheValueOrSaySo` once for each of the 14 types in `IntegerTypes`.
TYPED_TEST_SUITE(NarrowConversions, IntegerTypes);

TYPED_TEST(NarrowConversions, HoldTheValueOrSaySo) { check_limits_of<TypeParam>(); }

TEST(NarrowConversions, OfLongValuesAndTheMiddleOfTheRange) {
    // Forty nines exceed every built-in width, so the value is out of range whichever sign it has.
    const BigInt big = dec(std::string(40, '9'));
    EXPECT_EQ(factpow::to_integer<int>(big), std::nullopt);
    EXPECT_EQ(factpow::to_integer<unsigned>(-big), std::nullopt);
    // `UINT64_MAX` is exactly this 20-digit value, so the largest value that fits converts back
    // exactly.
    EXPECT_EQ(factpow::to_uint64(dec("18446744073709551615")), std::optional<uint64_t>(UINT64_MAX));
    EXPECT_EQ(factpow::to_uint64(dec("28446744073709551615")), std::nullopt);  // 20 digits, top digit 2
    // Unsigned targets reject any negative value, even one of magnitude 1.
    EXPECT_EQ(factpow::to_uint64(dec("-1")), std::nullopt);
    EXPECT_EQ(factpow::to_integer<short>(BigInt(-12345)), std::optional<short>(-12345));
    EXPECT_EQ(static_cast<long>(BigInt(-7)), -7L);
}

}  // namespace
