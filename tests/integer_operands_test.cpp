// BigInt's operators with a built-in integer operand on either side, checked
// against GMP over a table of values: around zero, runs of nines, powers of
// ten, and integers of every width and sign up to INT64_MIN and UINT64_MAX.
// The integer reaches GMP through its decimal text (std::to_string), so the
// reference never goes through BigInt's conversion. A second part counts
// heap allocations: a receiver with room, and a comparison, take none.
#include <gmp.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"
#include "tests/gmp_support.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Every allocation of the test program is counted, the library's included.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// The BigInt side: zero, one digit, the edges of limbs of eight digits and
// of 64-bit words, and values far beyond a word.
const char* const kBigValues[] = {
    "0", "1", "-1", "7", "-9", "10", "99999999", "100000000", "-100000001",
    "999999999999", "1000000000000", "-999999999999999999", "1000000000000000000",
    "9223372036854775807", "-9223372036854775808", "9223372036854775808",
    "18446744073709551615", "-18446744073709551615", "18446744073709551616",
    "99999999999999999999", "-100000000000000000000",
    "9999999999999999999999999999999999999999", "-10000000000000000000000000000000000000000",
    "31415926535897932384626433832795028841971693993751058209749445923"};

// The integer side, each taken into every type that holds it.
const long long kSignedValues[] = {0, 1, -1, 2, -7, 9, 10, -10, 99, 127, -128, 255, 1000, -32768, 65535,
                                   99999999, 100000000, -100000001, 2147483647, -2147483647 - 1, 4294967295LL,
                                   999999999999LL, 1000000000000LL, 9999999999999999LL, -10000000000000000LL,
                                   -999999999999999999LL,
                                   1000000000000000000LL, -1000000000000000000LL,
                                   std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min()};
const unsigned long long kUnsignedValues[] = {9223372036854775808ULL, 9999999999999999999ULL,
                                              10000000000000000000ULL, std::numeric_limits<unsigned long long>::max()};

std::string text_of(const Mpz& value) { return value.text(10); }

enum class Op { kAdd, kSubtract, kMultiply, kDivide, kModulo };

// GMP's a op b, with / and % truncating as the built-in integers do.
void gmp_apply(Op op, const Mpz& a, const Mpz& b, Mpz& out) {
    switch (op) {
        case Op::kAdd: mpz_add(out.get(), a.get(), b.get()); break;
        case Op::kSubtract: mpz_sub(out.get(), a.get(), b.get()); break;
        case Op::kMultiply: mpz_mul(out.get(), a.get(), b.get()); break;
        case Op::kDivide: mpz_tdiv_q(out.get(), a.get(), b.get()); break;
        case Op::kModulo: mpz_tdiv_r(out.get(), a.get(), b.get()); break;
    }
}

template <typename Integer>
BigInt apply_integer_right(Op op, const BigInt& a, Integer b) {
    switch (op) {
        case Op::kAdd: return a + b;
        case Op::kSubtract: return a - b;
        case Op::kMultiply: return a * b;
        case Op::kDivide: return a / b;
        case Op::kModulo: return a % b;
    }
    return a;
}

template <typename Integer>
BigInt apply_integer_left(Op op, Integer a, const BigInt& b) {
    switch (op) {
        case Op::kAdd: return a + b;
        case Op::kSubtract: return a - b;
        case Op::kMultiply: return a * b;
        case Op::kDivide: return a / b;
        case Op::kModulo: return a % b;
    }
    return b;
}

template <typename Integer>
BigInt apply_in_place(Op op, BigInt a, Integer b) {
    switch (op) {
        case Op::kAdd: a += b; break;
        case Op::kSubtract: a -= b; break;
        case Op::kMultiply: a *= b; break;
        case Op::kDivide: a /= b; break;
        case Op::kModulo: a %= b; break;
    }
    return a;
}

const char* op_name(Op op) {
    static const char* const kNames[] = {"+", "-", "*", "/", "%"};
    return kNames[static_cast<int>(op)];
}

// Every operator with an Integer b against every value in the table: the
// exact state (normalized, no negative zero) must be GMP's text.
template <typename Integer>
void check_operators_with(Integer b) {
    const std::string b_text = std::to_string(b);
    const Mpz gmp_b(b_text);
    for (const char* a_text : kBigValues) {
        SCOPED_TRACE(std::string(a_text) + " with " + b_text);
        const BigInt a(a_text);
        const Mpz gmp_a(a_text);
        for (Op op : {Op::kAdd, Op::kSubtract, Op::kMultiply, Op::kDivide, Op::kModulo}) {
            Mpz expected;
            if (b != 0 || (op != Op::kDivide && op != Op::kModulo)) {
                gmp_apply(op, gmp_a, gmp_b, expected);
                EXPECT_EQ(state_of(apply_integer_right(op, a, b)), text_of(expected)) << "a " << op_name(op) << " b";
                EXPECT_EQ(state_of(apply_in_place(op, a, b)), text_of(expected)) << "a " << op_name(op) << "= b";
            } else {
                BigInt unchanged = a;
                EXPECT_THROW(apply_in_place(op, a, b), std::domain_error);
                EXPECT_THROW(apply_integer_right(op, a, b), std::domain_error);
                EXPECT_EQ(unchanged, a);
            }
            if (!a.is_zero() || (op != Op::kDivide && op != Op::kModulo)) {
                gmp_apply(op, gmp_b, gmp_a, expected);
                EXPECT_EQ(state_of(apply_integer_left(op, b, a)), text_of(expected)) << "b " << op_name(op) << " a";
            } else {
                EXPECT_THROW(apply_integer_left(op, b, a), std::domain_error);
            }
        }
        const int order = mpz_cmp(gmp_a.get(), gmp_b.get());
        EXPECT_EQ(a == b, order == 0);
        EXPECT_EQ(a != b, order != 0);
        EXPECT_EQ(a < b, order < 0);
        EXPECT_EQ(a <= b, order <= 0);
        EXPECT_EQ(a > b, order > 0);
        EXPECT_EQ(a >= b, order >= 0);
        EXPECT_EQ(b < a, order > 0);
        EXPECT_EQ(b >= a, order <= 0);
        EXPECT_EQ(b == a, order == 0);
    }
}

// b in every integer type that holds it.
template <typename... Types>
void check_in_every_type_holding(long long b) {
    (
        [&] {
            if (b >= static_cast<long long>(std::numeric_limits<Types>::min()) &&
                (b < 0 || static_cast<unsigned long long>(b) <= std::numeric_limits<Types>::max())) {
                check_operators_with(static_cast<Types>(b));
            }
        }(),
        ...);
}

TEST(IntegerOperands, AgreeWithGmpForEveryWidthAndSign) {
    for (long long b : kSignedValues) {
        check_in_every_type_holding<signed char, unsigned char, short, unsigned short, int, unsigned, long,
                                    unsigned long, long long, unsigned long long>(b);
    }
    for (unsigned long long b : kUnsignedValues) {
        check_operators_with(b);
        if (b <= std::numeric_limits<unsigned long>::max()) check_operators_with(static_cast<unsigned long>(b));
    }
}

// Long values with words of every size: a product by a word and the
// remainder of a long value are taken in several lanes of its cells at
// once, whose lengths depend on the value's, so lengths on either side of
// the lane and block sizes are tried, and runs of nines for carries that
// ripple across lanes.
TEST(IntegerOperands, LongOperandsAgreeWithGmp) {
    Operands source(20261215);
    const unsigned long long kDivisors[] = {1, 2, 7, 10, 999, 1000, 65521, 99999999, 100000000, 4294967295ULL,
                                            4294967296ULL, 999999999999ULL, 1000000000000ULL, 123456789012345678ULL,
                                            999999999999999999ULL, 1000000000000000000ULL,
                                            std::numeric_limits<unsigned long long>::max()};
    for (std::size_t length : {63u, 64u, 65u, 79u, 80u, 127u, 128u, 511u, 2047u, 2048u, 2049u, 2057u, 8191u, 8256u, 9000u}) {
        for (bool nines : {false, true}) {
            std::string text = nines ? "-" : "";
            for (std::size_t i = 0; i < length; ++i) {
                text.push_back(nines ? '9' : static_cast<char>('0' + (i == 0 ? 1 + source.below(9) : source.below(10))));
            }
            const BigInt x(text);
            const Mpz gmp_x(text);
            for (unsigned long long m : kDivisors) {
                SCOPED_TRACE(std::to_string(length) + " digits by " + std::to_string(m));
                const Mpz gmp_m(std::to_string(m));
                Mpz remainder, quotient, product;
                mpz_tdiv_r(remainder.get(), gmp_x.get(), gmp_m.get());
                mpz_tdiv_q(quotient.get(), gmp_x.get(), gmp_m.get());
                mpz_mul(product.get(), gmp_x.get(), gmp_m.get());
                EXPECT_EQ(state_of(x % m), text_of(remainder));
                EXPECT_TRUE(same_text(state_of(x / m), text_of(quotient)));
                EXPECT_TRUE(same_text(state_of(x * m), text_of(product)));
            }
        }
    }
}

// A product by a word leaves the value's bottom run of zero cells as it is:
// a factorial made by f *= i, whose tail of zeros grows by a cell at every
// multiple of 5, matches GMP's at each step past a few hundred, and values
// with tails of zeros either side of the block width of the scan, by words
// with and without zeros of their own.
TEST(IntegerOperands, ProductsByWordsKeepTheZerosAtTheBottom) {
    BigInt f = 1;
    Mpz expected;
    for (unsigned i = 2; i <= 1500; ++i) {
        f *= i;
        if (i % 97 != 0 && i != 1500) continue;
        mpz_fac_ui(expected.get(), i);
        EXPECT_EQ(state_of(f), text_of(expected)) << i << "!";
    }
    for (std::size_t zeros : {1u, 31u, 32u, 33u, 64u, 100u}) {
        const std::string text = "7080907" + std::string(zeros, '0');
        for (unsigned long long w : {3ULL, 10ULL, 99999999ULL, 100000000ULL, 18446744073709551615ULL}) {
            Mpz product(text), factor(std::to_string(w));
            mpz_mul(product.get(), product.get(), factor.get());
            BigInt value(text);
            value *= w;
            EXPECT_EQ(state_of(value), text_of(product)) << zeros << " zeros times " << w;
        }
    }
}

// A run of operations on one receiver: it grows by a digit at a carry, and
// a subtraction or a remainder takes it to a zero that is not negative.
TEST(IntegerOperands, ReceiverGrowsAndShrinksToPlainZero) {
    BigInt x(99999999);
    x += 1;
    EXPECT_EQ(state_of(x), "100000000");
    x *= 10;
    EXPECT_EQ(state_of(x), "1000000000");
    x -= 1000000001LL;
    EXPECT_EQ(state_of(x), "-1");
    x += 1u;
    EXPECT_EQ(state_of(x), "0");
    x -= std::numeric_limits<long long>::min();
    EXPECT_EQ(state_of(x), "9223372036854775808");
    x += std::numeric_limits<long long>::min();
    EXPECT_EQ(state_of(x), "0");
    BigInt y("-1000000000000000000000");
    y %= 1000;
    EXPECT_EQ(state_of(y), "0");
    y = BigInt("-1000000000000000000000");
    y *= 0;
    EXPECT_EQ(state_of(y), "0");
    y = BigInt("-5");
    y /= 7;
    EXPECT_EQ(state_of(y), "0");
}

// A loop's integer operand never makes a BigInt of its own: with room in
// the receiver, += -= *= /= %= and the comparisons allocate nothing.
TEST(IntegerOperands, NoAllocationWhenTheReceiverHasRoom) {
    const long control = allocations.load();
    BigInt probe(std::numeric_limits<unsigned long long>::max());
    if (allocations.load() == control) GTEST_SKIP() << "allocations are not counted on this build";

    BigInt x("123456789012345678901234567890");
    x.digits.reserve(64);
    const long before = allocations.load();
    x += 999999;
    x -= std::numeric_limits<long long>::min();
    x *= 7919;
    x *= std::numeric_limits<unsigned long long>::max();
    x /= 1000003;
    x %= 1000000007;
    bool any = false;
    for (int k = 0; k < 100; ++k) any |= (x == 0) || (x < k) || (k >= x) || (x != k);
    EXPECT_EQ(allocations.load(), before);
    EXPECT_TRUE(any);
}

}  // namespace
