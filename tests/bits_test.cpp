// BigInt's bit operations and shifts against GMP's, which define them on
// the same infinite two's complement form: mpz_and, mpz_ior, mpz_xor,
// mpz_com, mpz_mul_2exp and mpz_fdiv_q_2exp. Operands of both signs, zeros
// of every kind, values next to powers of two (where the two's complement
// of a negative value changes length), and values long enough that the
// conversion to binary words divides and conquers.
#include <gmp.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"

namespace {

// Owns one mpz_t: a constructor initializes it and the destructor clears it. Copying is deleted,
// so each value is cleared exactly once.
class Gmp {
public:
    explicit Gmp(const std::string& decimal) { mpz_init_set_str(value_, decimal.c_str(), 10); }
    Gmp() { mpz_init(value_); }
    ~Gmp() { mpz_clear(value_); }
    Gmp(const Gmp&) = delete;
    Gmp& operator=(const Gmp&) = delete;
    mpz_ptr get() { return value_; }
    mpz_srcptr get() const { return value_; }
    std::string text() const {
        // The two extra bytes hold a possible minus sign and the terminating null that mpz_get_str
        // writes.
        std::vector<char> buffer(mpz_sizeinbase(value_, 10) + 2);
        return mpz_get_str(buffer.data(), 10, value_);
    }

private:
    mpz_t value_;
};

// Decimal text of 2^k + offset.
std::string power_of_two_text(unsigned k, long offset) {
    // A negative offset is subtracted as its absolute value, so k = 64 with offset -1 gives 2^64 -
    // 1.
    Gmp g;
    mpz_ui_pow_ui(g.get(), 2, k);
    if (offset >= 0) mpz_add_ui(g.get(), g.get(), static_cast<unsigned long>(offset));
    else mpz_sub_ui(g.get(), g.get(), static_cast<unsigned long>(-offset));
    return g.text();
}

// The digits are deterministic and never '0', so the text has no leading zero, as dec requires.
// With seed 1 the first four steps give (1 + 0) % 9 = 1, then 8, 6, 5, which read as "2976".
std::string digits_text(std::size_t count, unsigned seed) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text.push_back(static_cast<char>('1' + (seed + i * 7 + i / 3) % 9));
    return text;
}

// Each operand as decimal text, with and without a sign.
std::vector<std::string> operand_texts() {
    std::vector<std::string> magnitudes = {"0", "1", "2", "3", "255", "256", "4294967295", "4294967296",
                                           power_of_two_text(64, -1), power_of_two_text(64, 0),
                                           power_of_two_text(200, 1), digits_text(100, 1), digits_text(9000, 3)};
    std::vector<std::string> texts;
    for (const std::string& m : magnitudes) {
        texts.push_back(m);
        // Zero gets no signed twin here, so 13 magnitudes give 25 operand texts.
        if (m != "0") texts.push_back("-" + m);
    }
    return texts;
}

// A result must be GMP's value, normalized, never a negative zero.
::testing::AssertionResult holds(const BigInt& value, const Gmp& expected) {
    // Normalization is checked first, so raw, padded or empty results fail even when they are
    // numerically right. GMP prints zero as "0", so a result of "-0" from state_of never matches.
    if (!is_normalized(value)) return ::testing::AssertionFailure() << "not normalized: " << state_of(value).substr(0, 40);
    const std::string actual = state_of(value);
    const std::string wanted = expected.text();
    if (actual == wanted) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.substr(0, 50) << " (" << actual.size() << " chars), expected "
                                         << wanted.substr(0, 50) << " (" << wanted.size() << " chars)";
}

// Pairs an operator and its compound-assignment form with the GMP function of matching (result,
// left, right) shape.
struct BitCase {
    const char* name;
    std::function<BigInt(const BigInt&, const BigInt&)> apply;
    std::function<void(BigInt&, const BigInt&)> apply_in_place;
    void (*expected)(mpz_ptr, mpz_srcptr, mpz_srcptr);
};

// Every ordered pair of the 25 operand texts is checked for each operator, through both the value
// form and the in-place form. Then each operand is checked against itself through the in-place
// form.
TEST(BitOperations, AgreeWithGmpOnEverySignAndLength) {
    const BitCase cases[] = {
        {"&", [](const BigInt& a, const BigInt& b) { return a & b; }, [](BigInt& a, const BigInt& b) { a &= b; }, mpz_and},
        {"|", [](const BigInt& a, const BigInt& b) { return a | b; }, [](BigInt& a, const BigInt& b) { a |= b; }, mpz_ior},
        {"^", [](const BigInt& a, const BigInt& b) { return a ^ b; }, [](BigInt& a, const BigInt& b) { a ^= b; }, mpz_xor},
    };
    const std::vector<std::string> texts = operand_texts();
    for (const BitCase& c : cases) {
        for (const std::string& a_text : texts) {
            const BigInt a = dec(a_text);
            const Gmp a_gmp(a_text);
            for (const std::string& b_text : texts) {
                // The trace is cut to 20 characters because operands reach 9000 digits.
                SCOPED_TRACE(a_text.substr(0, 20) + " " + c.name + " " + b_text.substr(0, 20));
                const BigInt b = dec(b_text);
                const Gmp b_gmp(b_text);
                Gmp expected;
                c.expected(expected.get(), a_gmp.get(), b_gmp.get());
                EXPECT_TRUE(holds(c.apply(a, b), expected));
                // The in-place form works on a copy, so a stays unchanged for the next b.
                BigInt receiver = a;
                c.apply_in_place(receiver, b);
                EXPECT_TRUE(holds(receiver, expected));
            }
            BigInt self = a;
            c.apply_in_place(self, self);  // x &= x is x, x ^= x is 0
            Gmp expected;
            c.expected(expected.get(), a_gmp.get(), a_gmp.get());
            EXPECT_TRUE(holds(self, expected)) << "x " << c.name << "= x for " << a_text.substr(0, 20);
        }
    }
}

// mpz_com gives -x - 1. A negative zero and an empty BigInt both complement to -1, and the
// complement of -1 must be a non-negative "0".
TEST(BitOperations, ComplementIsMinusXMinusOne) {
    for (const std::string& text : operand_texts()) {
        SCOPED_TRACE(text.substr(0, 20));
        const Gmp g(text);
        Gmp expected;
        mpz_com(expected.get(), g.get());
        EXPECT_TRUE(holds(~dec(text), expected));
    }
    EXPECT_EQ(state_of(~dec("-0")), "-1");
    EXPECT_EQ(state_of(~BigInt()), "-1");
    EXPECT_EQ(state_of(~BigInt(-1)), "0");
}

TEST(BitOperations, ZerosOfEveryKindAndBuiltInOperands) {
    // The three zeros are a value built from the int 0, a negative zero, and a default-constructed
    // BigInt with no cells.
    const BigInt zeros[] = {BigInt(0), dec("-0"), BigInt()};
    for (const BigInt& zero : zeros) {
        EXPECT_EQ(state_of(zero & -1), "0");
        EXPECT_EQ(state_of(zero | zero), "0");
        EXPECT_EQ(state_of(-5 ^ zero), "-5");
    }
    // Where values fit, as long long computes them.
    const long long small[] = {0, 1, -1, 6, -6, 255, -256, 1LL << 40, -(1LL << 40) + 3};
    // A built-in operand on either side of the operator must give what long long gives. The values
    // include 2^40, which needs more than 32 bits.
    for (const long long x : small) {
        for (const long long y : small) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            EXPECT_EQ(to_string(BigInt(x) & y), std::to_string(x & y));
            EXPECT_EQ(to_string(x | BigInt(y)), std::to_string(x | y));
            EXPECT_EQ(to_string(BigInt(x) ^ BigInt(y)), std::to_string(x ^ y));
        }
    }
}

// Shift counts: 0, around a word, around the value's own bit length, and
// far past it.
std::vector<unsigned long> shift_counts(const Gmp& value) {
    // mpz_sizeinbase returns at least 1, so bits - 1 never wraps. The near > 0 test only drops a 0
    // already in the list.
    const unsigned long bits = static_cast<unsigned long>(mpz_sizeinbase(value.get(), 2));
    std::vector<unsigned long> counts = {0, 1, 2, 3, 31, 32, 33, 63, 64, 65, 100, 1000};
    for (const unsigned long near : {bits - 1, bits, bits + 1, 4 * bits + 7}) {
        if (near > 0) counts.push_back(near);
    }
    return counts;
}

// Right shifts are checked against mpz_fdiv_q_2exp, which floors, so -3 >> 1 must be -2, not -1.
TEST(Shifts, AgreeWithGmpsProductAndFlooredQuotientByPowersOfTwo) {
    for (const std::string& text : operand_texts()) {
        const BigInt x = dec(text);
        Gmp g(text);
        for (const unsigned long count : shift_counts(g)) {
            SCOPED_TRACE(text.substr(0, 20) + " shifted by " + std::to_string(count));
            Gmp left, right;
            mpz_fdiv_q_2exp(right.get(), g.get(), count);
            EXPECT_TRUE(holds(x >> count, right));
            BigInt receiver = x;
            receiver >>= count;
            EXPECT_TRUE(holds(receiver, right));
            // Only the left shift is skipped. The right shift is checked for every count.
            if (count > 5000 && text.size() > 1000) continue;  // keeps the products short
            mpz_mul_2exp(left.get(), g.get(), count);
            EXPECT_TRUE(holds(x << count, left));
            receiver = x;
            receiver <<= count;
            EXPECT_TRUE(holds(receiver, left));
        }
    }
}

TEST(Shifts, FarCountsNegativeCountsAndBuiltInAgreement) {
    // Past every bit, floor gives 0 or -1 at once, whatever the count.
    EXPECT_EQ(state_of(dec(digits_text(5000, 4)) >> (1ULL << 62)), "0");
    // The count ~0ULL is the largest unsigned long long. A negative value shifted right past all
    // its bits floors to -1.
    EXPECT_EQ(state_of(dec("-" + digits_text(5000, 4)) >> ~0ULL), "-1");
    EXPECT_EQ(state_of(dec("-0") >> 3), "0");
    EXPECT_EQ(state_of(dec("-0") << 3), "0");
    BigInt x = 5;
    // A negative count throws std::domain_error. The next check shows that the throwing >>= leaves
    // x at 5.
    EXPECT_THROW(x << -1, std::domain_error);
    EXPECT_THROW(x >>= -1, std::domain_error);
    EXPECT_EQ(to_string(x), "5");
    const long long small[] = {0, 1, -1, 7, -7, -8, 1000003, -1000003, -(1LL << 40)};
    for (const long long value : small) {
        for (const int count : {0, 1, 2, 5, 17, 23}) {
            SCOPED_TRACE(std::to_string(value) + " by " + std::to_string(count));
            EXPECT_EQ(to_string(BigInt(value) >> count), std::to_string(value >> count));  // arithmetic, floors
            // The expectation multiplies rather than shifting a negative long long. The largest
            // product, -2^40 * 2^23 = -2^63, is the least long long, so no case overflows.
            EXPECT_EQ(to_string(BigInt(value) << count), std::to_string(value * (1LL << count)));
        }
    }
}

}  // namespace
