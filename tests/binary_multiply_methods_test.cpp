// Each binary product method against GMP, with the vector kernels and with
// their portable twins: at the transform threshold, across the splitting of
// operands too long for one transform, and under the shortest limits.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "number/kernel/convolution.h"
#include "number/natural/binary_multiply.h"
#include "tests/big_int_test_support.h"
#include "tests/gmp_support.h"
#include "tests/vector_kernels_fixture.h"

using namespace factpow::detail;

namespace {

class BinaryMultiplyMethods : public VectorAndPortable {};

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
// transform's splitting (reached with short transforms), with both limb
// widths of the transform, on all-ones words (the largest columns) and
// random ones.
TEST_P(BinaryMultiplyMethods, BinaryProducts) {
    std::mt19937_64 engine(0x5eed000e);
    const std::size_t t = kBinaryTransformThresholdWords;
    const std::pair<std::size_t, std::size_t> kShapes[] = {
        {1, 1}, {1, 9}, {t - 1, t - 1}, {t, t}, {t + 1, 3 * t}, {700, 700}, {1000, 37}, {4096, 4095}};
    using Method = Words (*)(const Words&, const Words&);
    const Method kMethods[] = {
        binary_product, binary_basecase_product, binary_ntt_product,
        [](const Words& a, const Words& b) { return binary_ntt_product_limited(a, b, 8, 22); },
        [](const Words& a, const Words& b) { return binary_ntt_product_limited(a, b, kProductMaxLogLength, 16); },
        [](const Words& a, const Words& b) { return binary_ntt_product_limited(a, b, 8, 16); }};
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
TEST_P(BinaryMultiplyMethods, BinaryProductsUnderTheShortestLimits) {
    for (int max_log : {-1, 0, 1, 2}) {
        for (int bits : {22, 16}) {
            EXPECT_EQ(binary_ntt_product_limited(Words{3}, Words{5}, max_log, bits), Words{15})
                << "within 2^" << max_log << ", " << bits << "-bit limbs";
            const Words ones(5, ~uint32_t{0});
            Mpz m;
            mpz_of_words(ones, m);
            Mpz expected;
            mpz_mul(expected.get(), m.get(), m.get());
            EXPECT_EQ(binary_ntt_product_limited(ones, ones, max_log, bits), words_of_mpz(expected))
                << "within 2^" << max_log << ", " << bits << "-bit limbs";
        }
    }
}

// The transform takes the narrower limbs only where the wider ones'
// columns could pass P0 * P1.
TEST(BinaryLimbWidth, WideWhileTheColumnsAllow) {
    EXPECT_EQ(binary_limb_bits(1), 22);
    EXPECT_EQ(binary_limb_bits(150000), 22);
    EXPECT_EQ(binary_limb_bits(170000), 16);
}

INSTANTIATE_TEST_SUITE_P(VectorAndPortableKernels, BinaryMultiplyMethods, ::testing::Values(true, false), kernels_name);

}  // namespace
