// The number-theoretic and combinatorial functions against GMP's, over
// tables of the cases where each can go wrong: the edges of its definition,
// signs, and the lengths where its methods change.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "factpow/big_int.h"
#include "tests/gmp_support.h"

namespace {

using factpow::BigInt;

std::string text_of(const BigInt& value) { return factpow::to_string(value); }

// ---- factorial, binomial, fibonacci ----

TEST(Factorial, AgreesWithGmp) {
    // The tree of small products, the crossover to the prime powers at 1,000,
    // and values long enough for the transform's squares.
    for (unsigned long long n : {0ull, 1ull, 2ull, 3ull, 10ull, 20ull, 21ull, 25ull, 999ull, 1000ull, 1001ull,
                                 4096ull, 30011ull, 200000ull}) {
        Mpz expected;
        mpz_fac_ui(expected.get(), n);
        const BigInt value = factpow::factorial(n);
        EXPECT_TRUE(same_text(state_of(value), expected.text(10))) << n << "!";
    }
}

TEST(Factorial, SignedArguments) {
    EXPECT_EQ(text_of(factpow::factorial(5)), "120");
    EXPECT_EQ(text_of(factpow::factorial(static_cast<short>(6))), "720");
    EXPECT_THROW(factpow::factorial(-1), std::domain_error);
    EXPECT_THROW(factpow::factorial(1ull << 32), std::length_error);
}

TEST(Binomial, AgreesWithGmp) {
    struct Case {
        const char* n;
        unsigned long long k;
    };
    const Case cases[] = {
        {"0", 0}, {"0", 1}, {"5", 0}, {"5", 5}, {"5", 6}, {"5", 2}, {"5", 3}, {"52", 5}, {"67", 33}, {"68", 34},
        // Negative n: (-1)^k C(|n| + k - 1, k); k = 0 gives 1.
        {"-1", 0}, {"-1", 1}, {"-1", 7}, {"-5", 3}, {"-5", 4}, {"-1000", 501},
        // Either side of the choice between the prime powers and the falling
        // product (k = n / 64), and k near n.
        {"64000", 999}, {"64000", 1000}, {"64000", 1001}, {"100000", 99990}, {"100000", 50000},
        {"4294967295", 2}, {"4294967296", 3},
        // n beyond a machine word: the falling product only.
        {"18446744073709551616", 4}, {"100000000000000000000000000000", 17},
        {"-100000000000000000000000000000", 17}, {"9223372036854775808", 18446744073709551615ull},
    };
    for (const Case& c : cases) {
        Mpz n, expected;
        mpz_set_str(n.get(), c.n, 10);
        mpz_bin_ui(expected.get(), n.get(), c.k);
        const BigInt value = factpow::binomial(BigInt(c.n), c.k);
        EXPECT_TRUE(same_text(state_of(value), expected.text(10))) << "C(" << c.n << ", " << c.k << ")";
    }
}

TEST(Binomial, NegativeKThrows) { EXPECT_THROW(factpow::binomial(BigInt(5), -1), std::domain_error); }

TEST(Fibonacci, AgreesWithGmp) {
    // 93 and 94: the last below 2^64 and the first above.
    for (unsigned long long n : {0ull, 1ull, 2ull, 3ull, 4ull, 10ull, 93ull, 94ull, 1000ull, 4097ull, 100001ull}) {
        Mpz expected;
        mpz_fib_ui(expected.get(), n);
        EXPECT_TRUE(same_text(state_of(factpow::fibonacci(n)), expected.text(10))) << "F(" << n << ")";
    }
    EXPECT_THROW(factpow::fibonacci(-3), std::domain_error);
}

}  // namespace
