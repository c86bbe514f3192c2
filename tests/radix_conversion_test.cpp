// Hexadecimal text read and written against GMP, with the vector kernels and
// with their portable twins: random values, lengths on both sides of the
// leaves and of the first levels of powers in both directions, and runs of
// zero digits across the split points.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "number/natural/hex_text.h"
#include "tests/big_int_test_support.h"
#include "tests/gmp_support.h"
#include "tests/vector_kernels_fixture.h"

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

INSTANTIATE_TEST_SUITE_P(VectorAndPortableKernels, RadixConversion, ::testing::Values(true, false), kernels_name);

}  // namespace
