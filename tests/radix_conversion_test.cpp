// Hexadecimal text read and written against GMP, with the vector kernels and
// with their portable twins: random values, every short length through the
// leaves' word and limb boundaries, lengths on both sides of the leaves and
// of the first levels of powers in both directions, leading zeros, runs of
// zero digits across the split points, and many lengths in turn (the powers
// each thread keeps between conversions).
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "number/kernel/double_word.h"
#include "number/natural/hex_text.h"
#include "tests/big_int_test_support.h"
#include "tests/gmp_support.h"
#include "tests/vector_kernels_fixture.h"

using namespace factpow::detail;

namespace {

class RadixConversion : public VectorAndPortable {};

TEST_P(RadixConversion, HexParseAndPrint) {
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

        const std::string expected_hex = value.is_zero() ? (is_signed ? "-0" : "0") : upper(value.text(16));
        const std::string decimal = value.is_zero() ? (is_signed ? "-0" : "0") : value.text(10);
        EXPECT_TRUE(same_text(printed(dec(decimal), true), expected_hex)) << "hex print of " << decimal.substr(0, 40);
    }
}

// Hex lengths on both sides of the leaves and of the first levels of
// powers, read and written back.
TEST_P(RadixConversion, HexAcrossConversionThresholds) {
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
                EXPECT_TRUE(same_text(printed(parsed, true), upper(value.text(16)))) << n << " hex digits";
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
    EXPECT_TRUE(same_text(printed(parsed, true), upper(hex)));
}

// Decimal lengths on both sides of the leaves and of the first levels of
// the binary powers that writing hex goes through.
TEST_P(RadixConversion, HexWritingAcrossDecimalSplits) {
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
                EXPECT_TRUE(same_text(printed(parsed, true), upper(value.text(16)))) << n << " decimal digits";
            }
        }
    }
}

// Every length up to a few limbs of the leaves in both directions, as the
// extremes of each length: all F and 8 followed by zeros in hex, all 9 and
// 10^(n-1) in decimal.
TEST_P(RadixConversion, ShortLengthsThroughTheLeaves) {
    Mpz value;
    for (std::size_t n = 1; n <= 200; ++n) {
        for (const std::string& hex : {std::string(n, 'F'), "8" + std::string(n - 1, '0')}) {
            mpz_set_str(value.get(), hex.c_str(), 16);
            BigInt parsed;
            ASSERT_TRUE(parsed.parse(hex, true));
            EXPECT_TRUE(same_text(state_of(parsed), value.text(10))) << hex;
        }
        for (const std::string& decimal : {std::string(n, '9'), "1" + std::string(n - 1, '0')}) {
            mpz_set_str(value.get(), decimal.c_str(), 10);
            EXPECT_TRUE(same_text(printed(dec(decimal), true), upper(value.text(16)))) << decimal;
        }
    }
}

// Leading zeros count towards the text's length, and so towards the leaf
// size and the split points, but not towards the value.
TEST_P(RadixConversion, HexLeadingZerosAcrossTheSplits) {
    Operands source(0x5eed000e);
    Mpz value;
    for (std::size_t zeros : {std::size_t{1}, kLeafHexDigits - 1, kLeafHexDigits, 2 * kLeafHexDigits + 1,
                              5 * kLeafHexDigits}) {
        for (std::size_t n : {std::size_t{1}, std::size_t{9}, kLeafHexDigits - 1, kLeafHexDigits + 1,
                              3 * kLeafHexDigits}) {
            const std::string digits = source.digits(n, Shape::kRandom);
            mpz_set_str(value.get(), digits.c_str(), 16);
            BigInt parsed;
            ASSERT_TRUE(parsed.parse(std::string(zeros, '0') + digits, true));
            EXPECT_TRUE(same_text(state_of(parsed), value.text(10))) << zeros << " zeros, " << n << " digits";
        }
    }
}

// Each length has its own leaf size and so its own table of powers; more
// lengths in turn than the thread keeps tables for, each twice, and the
// working memory released halfway, give GMP's texts both ways.
TEST_P(RadixConversion, ManyLengthsInTurn) {
    Operands source(0x5eed000f);
    Mpz value;
    const std::size_t lengths[] = {3 * kLeafDecimalDigits + 7, 2 * kLeafDecimalDigits + 1, 5 * kLeafDecimalDigits,
                                   9 * kLeafDecimalDigits / 2, 3 * kLeafDecimalDigits / 2, 7 * kLeafDecimalDigits,
                                   17 * kLeafDecimalDigits};
    for (int round = 0; round < 2; ++round) {
        for (std::size_t n : lengths) {
            const std::string decimal = source.digits(n, Shape::kRandom);
            mpz_set_str(value.get(), decimal.c_str(), 10);
            const std::string hex = upper(value.text(16));
            EXPECT_TRUE(same_text(printed(dec(decimal), true), hex)) << n << " decimal digits";
            BigInt parsed;
            ASSERT_TRUE(parsed.parse(hex, true));
            EXPECT_TRUE(same_text(state_of(parsed), decimal)) << n << " decimal digits";
        }
        factpow::release_working_memory();
    }
}

#if FACTPOW_DOUBLE_WORD
// The division by a precomputed reciprocal that the leaves use, against
// the compiler's 128-bit division: the extremes of each word (the largest
// remainder, the candidate quotient's corrections) and random words, for
// the divisor the leaves use and for the extremes of normalized divisors.
TEST(NormalizedDivisorTest, MatchesWideDivision) {
    Operands source(0x5eed0010);
    for (const uint64_t d : {uint64_t{16'000'000'000'000'000'000u}, uint64_t{1} << 63, ~uint64_t{0},
                             (uint64_t{1} << 63) + 1, ~uint64_t{0} - 1}) {
        const NormalizedDivisor divisor(d);
        std::vector<std::pair<uint64_t, uint64_t>> cases = {{0, 0}, {0, ~uint64_t{0}}, {d - 1, 0},
                                                            {d - 1, ~uint64_t{0}}, {d / 2, d}, {1, d - 1}};
        for (int i = 0; i < 100000; ++i) cases.emplace_back(source.below(d), source.below(~uint64_t{0}));
        for (const auto& [high, low] : cases) {
            const DoubleWord n = DoubleWord{high} << 64 | low;
            uint64_t remainder = high;
            const uint64_t quotient = divisor.divide(remainder, low);
            ASSERT_EQ(quotient, static_cast<uint64_t>(n / d)) << high << ":" << low << " / " << d;
            ASSERT_EQ(remainder, static_cast<uint64_t>(n % d)) << high << ":" << low << " / " << d;
        }
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(VectorAndPortableKernels, RadixConversion, ::testing::Values(true, false), kernels_name);

}  // namespace
