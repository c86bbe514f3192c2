// BigInt as a value type: construction from built-in integers and text, the
// arithmetic and comparison operators, hashing, to_string, to_int64, pow,
// abs and stream extraction. Results are checked against GMP, or against
// the built-in integers and the standard library where values fit.
#include <gmp.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"

// Only true integers convert; '7' would silently be 55, true would be 1.
static_assert(std::is_convertible_v<int, BigInt> && std::is_convertible_v<unsigned long long, BigInt>);
static_assert(std::is_convertible_v<signed char, BigInt> && std::is_convertible_v<unsigned short, BigInt>);
static_assert(!std::is_convertible_v<char, BigInt> && !std::is_convertible_v<bool, BigInt>);
// Text never converts implicitly: a string literal passed where a BigInt is expected does not
// compile, while the explicit construction checked next still accepts it.
static_assert(!std::is_convertible_v<double, BigInt> && !std::is_convertible_v<const char*, BigInt>);
static_assert(std::is_constructible_v<BigInt, const char*> && std::is_constructible_v<BigInt, std::string>);

namespace {

// A GMP integer read from decimal text, for computing the expected results.
struct Gmp {
    // Set up by either constructor and cleared by the destructor, so each Gmp owns exactly one
    // initialized mpz_t for its whole life.
    mpz_t value;
    // Reads base-10 text such as "-7", the same texts the BigInt operands are built from, so both
    // sides start from one value.
    explicit Gmp(const std::string& decimal) { mpz_init_set_str(value, decimal.c_str(), 10); }
    Gmp() { mpz_init(value); }
    ~Gmp() { mpz_clear(value); }
    // Copying is deleted because a copy would share the limb storage and mpz_clear would then run
    // twice on it.
    Gmp(const Gmp&) = delete;
    Gmp& operator=(const Gmp&) = delete;
    std::string text() const {
        // mpz_sizeinbase gives the digit count, possibly one too many; the two extra bytes hold a
        // minus sign and the terminator. For -7 that is 1 + 2 = 3 bytes: '-', '7', '\0'.
        std::vector<char> buffer(mpz_sizeinbase(value, 10) + 2);
        return mpz_get_str(buffer.data(), 10, value);
    }
};

// A text of `count` digits that is not a repeat of one digit.
std::string digits_text(std::size_t count, unsigned seed) {
    std::string text;
    // Digits run over '1' to '9' and never '0', so the text has no leading zero and a nonzero
    // value. For seed 1 the first four come out as 1, 8, 6, 5 above '1', giving "2976".
    for (std::size_t i = 0; i < count; ++i) text.push_back(static_cast<char>('1' + (seed + i * 7 + i / 3) % 9));
    return text;
}

// Operands: signs, zeros (negative zero and the empty value among them),
// one digit, around a 64-bit word, and long enough for the fast products
// and for Newton's division.
std::vector<std::pair<std::string, BigInt>> operands() {
    std::vector<std::pair<std::string, BigInt>> list;
    for (const std::string& text :
         {std::string("0"), std::string("1"), std::string("-1"), std::string("7"), std::string("-7"),
          std::string("9223372036854775808"), std::string("-18446744073709551615"), std::string("1") + std::string(40, '0'),
          digits_text(300, 1), "-" + digits_text(150, 2), digits_text(9000, 3), "-" + digits_text(30000, 4),
          digits_text(14000, 5)}) {
        // Each entry keeps the text for GMP beside the BigInt read from that same text.
        list.emplace_back(text, dec(text));
    }
    // The negative zero is filed under text "0", so GMP expects a plain zero and the zero-divisor
    // skips, which test the text, also skip it.
    list.emplace_back("0", dec("-0"));
    list.emplace_back("0", BigInt());
    // Thirteen texts plus the two extra zeros give fifteen operands.
    return list;
}

using GmpOperation = void (*)(mpz_ptr, mpz_srcptr, mpz_srcptr);

// One operator is checked two ways: apply returns a new value and apply_in_place updates a
// receiver. Both are compared with the GMP function in expected, and divides marks the cases that
// a zero divisor must skip.
struct OperatorCase {
    const char* name;
    std::function<BigInt(const BigInt&, const BigInt&)> apply;
    std::function<void(BigInt&, const BigInt&)> apply_in_place;
    GmpOperation expected;
    bool divides;
};

// The truncating GMP division matches C++ / and %, with the quotient rounded toward zero and the
// remainder taking the dividend's sign: -7 / 2 is -3 and -7 % 2 is -1.
std::vector<OperatorCase> operator_cases() {
    return {
        {"+", [](const BigInt& a, const BigInt& b) { return a + b; }, [](BigInt& a, const BigInt& b) { a += b; },
         mpz_add, false},
        {"-", [](const BigInt& a, const BigInt& b) { return a - b; }, [](BigInt& a, const BigInt& b) { a -= b; },
         mpz_sub, false},
        {"*", [](const BigInt& a, const BigInt& b) { return a * b; }, [](BigInt& a, const BigInt& b) { a *= b; },
         mpz_mul, false},
        {"/", [](const BigInt& a, const BigInt& b) { return a / b; }, [](BigInt& a, const BigInt& b) { a /= b; },
         mpz_tdiv_q, true},
        {"%", [](const BigInt& a, const BigInt& b) { return a % b; }, [](BigInt& a, const BigInt& b) { a %= b; },
         mpz_tdiv_r, true},
        // A temporary operand takes the result in its own storage: on the
        // left, on the right, or both.
        {"* (temporary left)", [](const BigInt& a, const BigInt& b) { return BigInt(a) * b; },
         [](BigInt& a, const BigInt& b) { a = std::move(a) * b; }, mpz_mul, false},
        {"* (temporary right)", [](const BigInt& a, const BigInt& b) { return a * BigInt(b); },
         [](BigInt& a, const BigInt& b) { a = b * std::move(a); }, mpz_mul, false},
        {"* (both temporaries)", [](const BigInt& a, const BigInt& b) { return BigInt(a) * BigInt(b); },
         [](BigInt& a, const BigInt& b) { a = std::move(a) * BigInt(b); }, mpz_mul, false},
        {"% (temporary)", [](const BigInt& a, const BigInt& b) { return BigInt(a) % b; },
         [](BigInt& a, const BigInt& b) { a = std::move(a) % b; }, mpz_tdiv_r, true},
    };
}

// GMP's result, which is never a negative zero; the operators must agree
// with it cell for cell, sign flag included.
std::string gmp_result(GmpOperation operation, const std::string& a, const std::string& b) {
    // result starts at zero through the default constructor, then receives the operation's output.
    Gmp x(a), y(b), result;
    operation(result.value, x.value, y.value);
    return result.text();
}

::testing::AssertionResult holds(const BigInt& value, const std::string& expected) {
    // Normalization is checked before the text, so a value that prints correctly but that
    // is_normalized rejects still fails.
    if (!is_normalized(value)) return ::testing::AssertionFailure() << "not normalized";
    const std::string text = to_string(value);
    if (text == expected) return ::testing::AssertionSuccess();
    // Only the first 60 characters of each text are shown, with the lengths, because operands
    // reach 30000 digits.
    return ::testing::AssertionFailure() << "got " << text.substr(0, 60) << "... (" << text.size()
                                         << " chars), expected " << expected.substr(0, 60) << "... ("
                                         << expected.size() << " chars)";
}

// Nine cases over 15 × 15 operand pairs, each checked once as a binary operator and once in place.
TEST(Operators, AgreeWithGmpOnEverySignAndSize) {
    const auto values = operands();
    for (const OperatorCase& operation : operator_cases()) {
        for (const auto& [a_text, a] : values) {
            for (const auto& [b_text, b] : values) {
                // All three zero forms carry the text "0", so this single test skips every zero
                // divisor.
                if (operation.divides && b_text == "0") continue;
                SCOPED_TRACE(a_text.substr(0, 20) + " " + operation.name + " " + b_text.substr(0, 20));
                const std::string expected = gmp_result(operation.expected, a_text, b_text);
                EXPECT_TRUE(holds(operation.apply(a, b), expected));
                // The receiver is a copy, so a stays untouched for the later pairs.
                BigInt receiver = a;
                operation.apply_in_place(receiver, b);
                EXPECT_TRUE(holds(receiver, expected));
            }
        }
    }
}

TEST(Operators, TakeTheReceiverAsTheirOwnOperand) {
    for (const auto& [text, value] : operands()) {
        SCOPED_TRACE(text.substr(0, 20));
        for (const OperatorCase& operation : operator_cases()) {
            // Skips 0, -0 and the empty value alike, since all three are filed under text "0".
            if (operation.divides && text == "0") continue;
            BigInt x = value;
            // The receiver is also the operand: for nonzero x, x /= x must give 1 and x %= x must
            // give 0.
            operation.apply_in_place(x, x);  // x += x, x -= x, x *= x, x /= x, x %= x
            EXPECT_TRUE(holds(x, gmp_result(operation.expected, text, text))) << "x " << operation.name << "= x";
        }
        BigInt y = value;
        // For y = 7 this is 49 - 7 = 42; the right side reads y fully before the assignment
        // overwrites it.
        y = y * y - y;  // a temporary made from y is assigned back to y
        Gmp g(text), square;
        mpz_mul(square.value, g.value, g.value);
        mpz_sub(square.value, square.value, g.value);
        EXPECT_TRUE(holds(y, square.text()));
    }
}

TEST(Operators, MixBuiltInIntegersOnEitherSide) {
    // A 40-digit negative value, well past a 64-bit word, so the built-in operand meets a
    // multi-cell value.
    const BigInt a = dec("-" + digits_text(40, 6));
    Gmp g(to_string(a)), r;
    mpz_mul_si(r.value, g.value, 7);
    mpz_add_ui(r.value, r.value, 1);
    EXPECT_TRUE(holds(a * 7 + 1, r.text()));
    // mpz_ui_sub computes 7 - a, with the built-in integer on the left as in the BigInt
    // expression.
    mpz_ui_sub(r.value, 7, g.value);
    EXPECT_TRUE(holds(7 - a, r.text()));
    mpz_tdiv_q_ui(r.value, g.value, 3);
    EXPECT_TRUE(holds(a / 3u, r.text()));
    const Gmp modulus("-1000000007");
    mpz_tdiv_r(r.value, g.value, modulus.value);
    // The remainder follows the sign of a under truncation, so the negative modulus does not
    // change its sign.
    EXPECT_TRUE(holds(a % -1000000007LL, r.text()));
    // Where everything fits, the operators compute what int64_t computes.
    const int64_t small[] = {0, 1, -1, 17, -17, 1000003, -999999937, INT32_MIN, INT32_MAX};
    for (int64_t x : small) {
        for (int64_t y : small) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            EXPECT_EQ(to_string(BigInt(x) + y), std::to_string(x + y));
            EXPECT_EQ(to_string(x - BigInt(y)), std::to_string(x - y));
            EXPECT_EQ(to_string(BigInt(x) * y), std::to_string(x * y));
            // A zero y skips both / and %, which would be undefined for int64_t.
            if (y == 0) continue;
            // The built-in integer is on the left here and on the right in the next line, so both
            // argument orders are covered.
            EXPECT_EQ(to_string(x / BigInt(y)), std::to_string(x / y));
            EXPECT_EQ(to_string(BigInt(x) % y), std::to_string(x % y));
        }
    }
}

TEST(Operators, NeverGiveNegativeZero) {
    const BigInt negative_zero = dec("-0");
    const BigInt five = 5;
    const BigInt minus_ten = -10;
    // Each expression could carry a minus sign into a zero result, for example -10 % 5 and -3 / 5,
    // whose quotient truncates to zero.
    const BigInt results[] = {negative_zero + negative_zero, -BigInt(0), -negative_zero, +negative_zero,
                              BigInt(-5) * 0, five * negative_zero, minus_ten % 5, BigInt(-3) / 5,
                              abs(negative_zero), pow(negative_zero, 3), negative_zero - 0, -BigInt()};
    for (const BigInt& result : results) {
        EXPECT_EQ(to_string(result), "0");
        EXPECT_TRUE(is_normalized(result));
    }
}

TEST(Operators, DivisionByZeroThrowsAndChangesNothing) {
    const BigInt zeros[] = {BigInt(0), dec("-0"), BigInt()};
    for (const BigInt& zero : zeros) {
        BigInt a = -123;
        // The throwing expressions cover both binary and compound forms, each with every zero
        // representation as the divisor.
        EXPECT_THROW(a / zero, std::domain_error);
        EXPECT_THROW(a % zero, std::domain_error);
        EXPECT_THROW(a /= zero, std::domain_error);
        EXPECT_THROW(a %= zero, std::domain_error);
        // Checked after all four throws, so no compound form left a partial result in a.
        EXPECT_TRUE(a.equals(dec("-123")));
        BigInt z = zero;
        // Aliasing and a zero divisor together: z must still throw and keep its own zero form.
        EXPECT_THROW(z /= z, std::domain_error);
        EXPECT_TRUE(z.equals(zero));
    }
    // A built-in zero divisor takes the same path and throws the same exception.
    EXPECT_THROW(BigInt(7) / 0, std::domain_error);
}

TEST(Comparison, OrdersByValueLikeGmp) {
    const auto values = operands();
    for (const auto& [a_text, a] : values) {
        for (const auto& [b_text, b] : values) {
            Gmp x(a_text), y(b_text);
            // Only the sign of mpz_cmp matters; each of the six operators is derived from it, so
            // -0 and the empty value must equal "0".
            const int expected = mpz_cmp(x.value, y.value);
            SCOPED_TRACE(a_text.substr(0, 20) + " vs " + b_text.substr(0, 20));
            EXPECT_EQ(a == b, expected == 0);
            EXPECT_EQ(a != b, expected != 0);
            EXPECT_EQ(a < b, expected < 0);
            EXPECT_EQ(a <= b, expected <= 0);
            EXPECT_EQ(a > b, expected > 0);
            EXPECT_EQ(a >= b, expected >= 0);
        }
    }
}

TEST(Comparison, AgainstBuiltInIntegersOnEitherSide) {
    EXPECT_TRUE(dec("-0") == 0);
    EXPECT_TRUE(0 == dec("-0"));
    EXPECT_TRUE(BigInt(5) < 7 && 7 > BigInt(5) && 5 <= BigInt(5) && BigInt(-8) != -7);
    // The comparison at the very bottom of long long, one step apart.
    EXPECT_TRUE(BigInt(LLONG_MIN) < LLONG_MIN + 1LL);
    EXPECT_TRUE(BigInt(ULLONG_MAX) > LLONG_MAX);
    // 2^64 is one past the largest unsigned long long, so it must compare greater than any
    // built-in value.
    EXPECT_TRUE(dec("18446744073709551616") > ULLONG_MAX);
}

TEST(Hashing, AgreesWithEqualityInStandardContainers) {
    const std::hash<BigInt> hash;
    // Equal values must hash equally, so all three zero forms share one hash.
    EXPECT_EQ(hash(dec("-0")), hash(BigInt(0)));
    EXPECT_EQ(hash(BigInt()), hash(BigInt(0)));
    EXPECT_EQ(hash(from_cells({5, 2, 0, 0})), hash(BigInt(25)));  // padding cells count as nothing

    std::unordered_set<BigInt> set = {BigInt(0), dec("-0"), BigInt(), BigInt(25), BigInt(-25), BigInt(52)};
    // Six insertions, but the three zeros collapse into one element, leaving 0, 25, -25 and 52.
    EXPECT_EQ(set.size(), 4u);
    EXPECT_EQ(set.count(from_cells({5, 2, 0})), 1u);

    std::map<BigInt, int> map;
    map[dec("-0")] = 1;
    // Lands on the key that -0 created and overwrites its value 1 with 2.
    map[0] = 2;
    map[dec(digits_text(100, 7))] = 3;
    map[-1] = 4;
    // Three keys remain: zero, the long positive value, and -1.
    ASSERT_EQ(map.size(), 3u);
    // The map is ordered by value, so its first key is -1, the smallest.
    EXPECT_EQ(map.begin()->second, 4);
    EXPECT_EQ(map[BigInt(0)], 2);
}

// Every built-in integer type, at its extremes, converts to its exact value
// and back.
template <typename T>
void expect_exact_conversions() {
    // 100 is used as a middle value because it fits even in signed char.
    for (T v : {std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), T(0), T(1), T(100)}) {
        // Unary plus promotes character types to int, so to_string prints the number and not a
        // character.
        const std::string expected = std::to_string(+v);
        const BigInt constructed = v;
        // The receiver starts as a long negative value, so assign has to shrink it and drop the
        // sign.
        BigInt assigned = dec("-" + digits_text(50, 8));
        EXPECT_TRUE(assigned.assign(v));
        EXPECT_EQ(to_string(constructed), expected);
        EXPECT_EQ(to_string(assigned), expected);
        EXPECT_TRUE(is_normalized(assigned));
        // Only unsigned values above INT64_MAX reach this branch; to_int64 must then report
        // nothing instead of a wrapped value.
        if (v >= T(0) && static_cast<unsigned long long>(v) > static_cast<unsigned long long>(INT64_MAX)) {
            EXPECT_FALSE(to_int64(constructed).has_value());
        } else {
            EXPECT_EQ(to_int64(constructed), static_cast<int64_t>(v));
        }
    }
}

TEST(Conversions, FromEveryBuiltInIntegerTypeExactly) {
    expect_exact_conversions<signed char>();
    expect_exact_conversions<unsigned char>();
    expect_exact_conversions<short>();
    expect_exact_conversions<unsigned short>();
    expect_exact_conversions<int>();
    expect_exact_conversions<unsigned>();
    expect_exact_conversions<long>();
    expect_exact_conversions<unsigned long>();
    expect_exact_conversions<long long>();
    expect_exact_conversions<unsigned long long>();
    // Values that the int32_t member would have narrowed.
    BigInt x;
    // 9000000000 exceeds INT32_MAX (2147483647) while fitting in long long.
    const long long wide = 9000000000LL;
    x.assign(wide);
    EXPECT_EQ(to_string(x), "9000000000");
    // 4000000000 exceeds INT32_MAX but not UINT32_MAX.
    x.assign(4000000000u);
    EXPECT_EQ(to_string(x), "4000000000");
}

TEST(Conversions, ToInt64AtItsLimits) {
    const struct {
        const char* text;
        std::optional<int64_t> expected;
    } cases[] = {
        {"9223372036854775807", INT64_MAX},      {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},   {"-9223372036854775809", std::nullopt},
        {"10000000000000000000", std::nullopt},  {"-0", 0},
        {"-42", -42},                            {"99999999999999999999999", std::nullopt},
    };
    // The cases sit at INT64_MAX and INT64_MIN and one step past each: the first two convert and
    // the second two give no value.
    for (const auto& c : cases) EXPECT_EQ(to_int64(dec(c.text)), c.expected) << c.text;
    EXPECT_EQ(to_int64(BigInt()), 0);
}

TEST(Conversions, TextInBothBases) {
    // Hex digits are read in either case: -0x1FFF is -8191.
    const auto hex = BigInt::from_text("-1fFf", 16);
    ASSERT_TRUE(hex.has_value());
    EXPECT_EQ(*hex, -8191);
    // The hex output is upper case, whatever case the input used.
    EXPECT_EQ(to_string(*hex, 16), "-1FFF");
    EXPECT_EQ(to_string(*hex), "-8191");
    const auto negative_zero = BigInt::from_text("-0");
    ASSERT_TRUE(negative_zero.has_value());
    EXPECT_FALSE(negative_zero->is_negative());  // a value operation gives no negative zero
    EXPECT_EQ(to_string(*negative_zero), "0");
    // Empty text, bare or doubled signs, stray letters, surrounding spaces and a 0x prefix are all
    // refused, by from_text as an empty optional and by the string_view constructor as an
    // exception.
    for (const char* refused : {"", "-", "+", "+-5", "12a", " 1", "1 ", "0x10"}) {
        EXPECT_FALSE(BigInt::from_text(refused).has_value()) << refused;
        EXPECT_THROW(BigInt{std::string_view(refused)}, std::invalid_argument) << refused;
    }
    EXPECT_FALSE(BigInt::from_text("g", 16).has_value());
    // Each of these bases throws in all three entry points: parsing, printing and construction.
    for (const int base : {-16, 0, 1, 37}) {
        EXPECT_THROW(static_cast<void>(BigInt::from_text("1", base)), std::invalid_argument) << base;
        EXPECT_THROW(to_string(BigInt(1), base), std::invalid_argument) << base;
        EXPECT_THROW(BigInt("1", base), std::invalid_argument) << base;
    }

    const std::string long_text = "-" + digits_text(5000, 9);
    EXPECT_EQ(to_string(BigInt(long_text)), long_text);
    EXPECT_EQ(to_string(BigInt("-0")), "0");  // the constructor gives values as the operators do
    // Leading zeros are dropped from the value.
    EXPECT_EQ(to_string(BigInt("00042")), "42");
}

TEST(PowAndAbs, AgreeWithGmp) {
    for (const char* base : {"0", "1", "-1", "2", "-3", "123456789123456789", "-98765432109876543210"}) {
        for (unsigned exponent : {0u, 1u, 2u, 3u, 10u, 63u, 64u, 100u, 301u}) {
            Gmp expected(base);
            // GMP gives 0^0 = 1, so pow must also return 1 for a zero base with exponent 0.
            mpz_pow_ui(expected.value, expected.value, exponent);
            EXPECT_TRUE(holds(pow(BigInt(base), exponent), expected.text())) << base << "^" << exponent;
        }
    }
    EXPECT_EQ(pow(BigInt(10), 1000), BigInt("1" + std::string(1000, '0')));
    // (-2)^63 is -2^63, exactly INT64_MIN.
    EXPECT_EQ(pow(BigInt(-2), 63ull), BigInt(INT64_MIN));
    // A negative exponent is refused with domain_error and does not wrap to a large unsigned
    // exponent.
    EXPECT_THROW(pow(BigInt(2), -1), std::domain_error);
    EXPECT_EQ(abs(BigInt(-17)), 17);
    EXPECT_EQ(abs(BigInt(17)), 17);
}

// `in >> x` must leave the stream exactly as `in >> n` does for a
// long long, wherever the number fits one.
struct Extraction {
    std::string value;  // "" when nothing may be read
    // The stream's state bits right after the read, before anything is cleared.
    std::ios::iostate state;
    // Whatever the read left unconsumed.
    std::string rest;
};

// Runs one extraction into either a long long or a BigInt and records the value, the state and the
// unread rest, so the two results can be compared field by field.
template <typename Target>
Extraction extract(const std::string& input, std::ios::fmtflags base, bool skip_white_space, Target target) {
    std::istringstream in(input);
    // The basefield mask clears the other base flags first; an empty flag set leaves the base
    // field unset, so the prefix decides the base.
    in.setf(base, std::ios::basefield);
    if (!skip_white_space) in >> std::noskipws;
    in >> target;
    // The value is recorded only after a successful read; a failed read stores "" for both
    // targets, whatever each left in its variable.
    Extraction result{in.fail() ? "" : to_string(BigInt(target)), in.rdstate(), ""};
    // The state must be cleared before the rest can be read after a failure or end of file.
    in.clear();
    // Reading up to '\0' takes everything left, since no input contains that character.
    std::getline(in, result.rest, '\0');
    return result;
}

// 32 inputs × 4 base settings × 2 whitespace modes give 256 comparisons against long long.
TEST(StreamExtraction, ReadsAsBuiltInIntegersRead) {
    const char* inputs[] = {"42",    "  -17 rest", "+5",    "-",     "- 5",   "abc",  "",     "   ",
                            "12ab",  "0x1F z",     "-0x10", "0xg",   "0x",    "0X7f", "007",  "-0",
                            "\n\t9", "1e5",        "ff",    "+-3",   "010",   "08",   "0",    "-017",
                            "0X",    "0x0",        "00x5",  "19",    "7z",    "-0x",  "+0",   "0xFf8"};
    // The base field unset: the prefix tells the base, as for an int.
    const std::ios::fmtflags from_prefix{};
    for (const char* input : inputs) {
        for (const std::ios::fmtflags base : {std::ios::dec, std::ios::hex, std::ios::oct, from_prefix}) {
            for (const bool skip : {true, false}) {
                // Labels each run with its base setting so that a failure names the mode it came
                // from.
                const char* base_name = base == std::ios::hex ? " hex" : base == std::ios::oct ? " oct"
                                        : base == std::ios::dec ? " dec" : " from prefix";
                SCOPED_TRACE(std::string("'") + input + "'" + base_name + (skip ? "" : " noskipws"));
                // The long long read is the reference; the BigInt below starts at 99, so a
                // successful read must replace that value.
                const Extraction expected = extract(input, base, skip, 0LL);
                const BigInt before = 99;
                const Extraction actual = extract(input, base, skip, before);
                EXPECT_EQ(actual.state, expected.state);
                EXPECT_EQ(actual.rest, expected.rest);
                EXPECT_EQ(actual.value, expected.value);
            }
        }
    }
}

TEST(StreamExtraction, LeavesTheValueOnFailureAndReadsLongNumbers) {
    BigInt x = 99;
    std::istringstream letters("x5");
    // "x" cannot begin a number, so the read fails on its first character.
    letters >> x;
    EXPECT_TRUE(letters.fail());
    // After the failed read, x still holds 99.
    EXPECT_EQ(x, 99);


    const std::string long_text = "-" + digits_text(3000, 10);
    std::istringstream two(long_text + " " + digits_text(20, 11));
    BigInt first, second;
    // The first read stops at the space; the second runs to the end of the text, setting eof but
    // not fail.
    two >> first >> second;
    EXPECT_TRUE(holds(first, long_text));
    EXPECT_TRUE(holds(second, digits_text(20, 11)));
    EXPECT_TRUE(two.eof() && !two.fail());
}

}  // namespace
