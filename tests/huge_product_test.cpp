// A product past the longest transforms of two primes: 2.3 * 10^8 digits by
// 2 * 10^6 (2.32 * 10^8 product digits). Two primes' transforms (2^25
// values, with a fold of the top columns) would not hold it, so it is one
// transform of 2^25 values modulo each of three primes with 9-digit limbs.
// The longer factor's digits are pseudo-random and the shorter one is
// 10^B - 1, whose limbs are all the largest (the columns as large as they
// get at this length), so the product is a * 10^B - a: every digit is
// checked against that difference, formed digit by digit here.
//
// About 2.4 GB of memory and a few seconds; labelled "huge" in ctest
// (`ctest -L huge`, or `ctest -LE huge` to leave it out).
#include <gtest/gtest.h>

#include <cstdint>

#include "number/kernel/convolution.h"
#include "number/natural/multiply.h"

using namespace factpow::detail;

namespace {

TEST(HugeProduct, PastTwoPrimesTransformsAgreesWithItsClosedForm) {
    constexpr std::size_t kLongDigits = 230000000;
    constexpr std::size_t kShortDigits = 2000000;
    DigitCells a(kLongDigits);
    uint64_t state = 0x9e3779b97f4a7c15u;
    for (int32_t& cell : a) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        cell = static_cast<int32_t>((state >> 33) % 10);
    }
    a.back() = 7;
    const DigitCells b(kShortDigits, 9);
    // The length two primes could hold: 6-digit limbs for this shorter
    // operand, and the longer one must fit a 2^25-value transform whole.
    ASSERT_GT(kLongDigits / 6, std::size_t{1} << kProductMaxLogLength);
    const DigitCells product = ntt_product(a, b);
    ASSERT_EQ(product.size(), kLongDigits + kShortDigits);
    // a * 10^B - a, digit by digit with a borrow.
    int32_t borrow = 0;
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < product.size(); ++i) {
        const int32_t shifted = i >= kShortDigits ? a[i - kShortDigits] : 0;
        int32_t digit = shifted - (i < kLongDigits ? a[i] : 0) - borrow;
        borrow = digit < 0 ? 1 : 0;
        digit += 10 * borrow;
        if (product[i] != digit && wrong++ < 5) ADD_FAILURE() << "digit " << i << ": " << product[i] << ", not " << digit;
    }
    EXPECT_EQ(borrow, 0);
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
