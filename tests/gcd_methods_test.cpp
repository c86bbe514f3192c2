// The binary gcd's methods against GMP, with the half-gcd's crossovers
// lowered so that values of a few hundred digits already go through several
// levels of its recursion, the lifting of a leading part's matrix, and the
// exact steps that finish each level; with the vector kernels and without
// (the products under the lifts are transforms).
#include <gmp.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "factpow/big_int.h"
#include "number/kernel/tuning.h"
#include "tests/gmp_support.h"
#include "tests/vector_kernels_fixture.h"

namespace {

using factpow::BigInt;

class GcdMethods : public VectorAndPortable {
protected:
    void SetUp() override {
        VectorAndPortable::SetUp();
        saved_ = tuning;
        tuning.gcd_half_bits = 400;
        tuning.gcd_half_excess_bits = 260;
    }
    void TearDown() override {
        tuning = saved_;
        VectorAndPortable::TearDown();
    }

private:
    Tuning saved_;
};

std::string text_of(const BigInt& value) { return factpow::to_string(value); }

// gcd, gcdext (its identity and GMP's cofactors) and invert of x and y.
void check_pair(const std::string& x, const std::string& y) {
    const Mpz a(x), b(y);
    Mpz g, s, t, inverse;
    mpz_gcdext(g.get(), s.get(), t.get(), a.get(), b.get());
    const std::string label = x.substr(0, 20) + "... (" + std::to_string(x.size()) + " chars), " + y.substr(0, 20) +
                              "... (" + std::to_string(y.size()) + " chars)";
    const BigInt ba(x), bb(y);
    EXPECT_TRUE(same_text(text_of(factpow::gcd(ba, bb)), g.text(10))) << "gcd " << label;
    const auto [eg, es, et] = factpow::gcdext(ba, bb);
    EXPECT_EQ(ba * es + bb * et, eg) << "gcdext identity " << label;
    EXPECT_TRUE(same_text(text_of(eg), g.text(10))) << "gcdext g " << label;
    EXPECT_TRUE(same_text(text_of(es), s.text(10))) << "gcdext s " << label;
    EXPECT_TRUE(same_text(text_of(et), t.text(10))) << "gcdext t " << label;
    if (y != "0") {
        const bool exists = mpz_invert(inverse.get(), a.get(), b.get()) != 0;
        const std::optional<BigInt> found = factpow::invert(ba, bb);
        ASSERT_EQ(found.has_value(), exists) << "invert " << label;
        if (exists) {
            EXPECT_TRUE(same_text(text_of(*found), inverse.text(10))) << "invert " << label;
        }
    }
}

std::string product_text(const BigInt& x, const BigInt& y) { return text_of(x * y); }

// Random pairs of equal and of unequal lengths (the first quotient large:
// exact steps by long division, from a short divisor of one word to one of
// many), pairs sharing a factor of a quarter, half and nine tenths of their
// length (the reduction stops at the gcd, with the half-gcd's floor near
// it), one value a multiple of the other, a large quotient in the middle of
// the run (b 10^k + c against b), consecutive Fibonacci numbers (every
// quotient 1), and powers of 2 and 10 (the radixes' common factors).
TEST_P(GcdMethods, AgreesWithGmp) {
    Operands source(0x9cd2);
    for (std::size_t length : {60, 150, 400, 1200, 3000}) {
        const std::string x = source.digits(length, Shape::kRandom);
        check_pair(x, source.digits(length, Shape::kRandom));
        check_pair(x, source.digits(length - 15, Shape::kRandom));
        check_pair(source.digits(length - 30, Shape::kRandom), x);
        check_pair(x, source.digits(25, Shape::kRandom));
        for (std::size_t shared_length : {length / 4, length / 2, length * 9 / 10}) {
            const BigInt shared(source.digits(shared_length, Shape::kRandom));
            check_pair(product_text(BigInt(source.digits(length - shared_length + 3, Shape::kRandom)), shared),
                       product_text(BigInt(source.digits(length - shared_length, Shape::kRandom)), shared));
        }
        const BigInt b(source.digits(length, Shape::kRandom));
        check_pair(product_text(b, BigInt(source.digits(length / 3, Shape::kRandom))), text_of(b));
        check_pair(text_of(b), text_of(b));
        const BigInt spliced = b * factpow::pow(BigInt(10), 40) + BigInt(source.digits(length / 2, Shape::kRandom));
        check_pair(text_of(spliced * BigInt(source.digits(length, Shape::kRandom)) + b), text_of(spliced));
    }
    for (unsigned long long n : {200ull, 1001ull, 5000ull, 12000ull}) {
        check_pair(text_of(factpow::fibonacci(n + 1)), text_of(factpow::fibonacci(n)));
    }
    for (unsigned long long k : {129ull, 1000ull, 7000ull}) {
        check_pair(text_of(factpow::pow(BigInt(2), k)), text_of(factpow::pow(BigInt(10), k / 3)));
        check_pair(text_of(factpow::pow(BigInt(2), k) * 3), text_of(factpow::pow(BigInt(2), k - 100) * 5));
        check_pair(text_of(factpow::pow(BigInt(10), k) - 1), text_of(factpow::pow(BigInt(10), k / 2) + 1));
    }
}

// gcdext's cofactors in all four sign combinations, where the binary gcd
// gives them: from 19 digits (one past the word shortcut) up, lengths that
// differ by 40 and 41 digits (the decimal division first, which gives the
// matrix's first quotient), |b| = 2g and |a| = 2g (GMP's special cofactors,
// which the binary gcd's do not meet) and b a multiple of a and of a + 1.
TEST_P(GcdMethods, SignedCofactorsAgreeWithGmp) {
    Operands source(0x5e9d);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t length : {19, 20, 21, 40, 100, 500}) {
        pairs.emplace_back(source.digits(length, Shape::kRandom), source.digits(length, Shape::kRandom));
        pairs.emplace_back(source.digits(length + 40, Shape::kRandom), source.digits(length, Shape::kRandom));
        pairs.emplace_back(source.digits(length, Shape::kRandom), source.digits(length + 41, Shape::kRandom));
        const BigInt g(source.digits(length, Shape::kRandom));
        const BigInt odd = BigInt(source.digits(length, Shape::kRandom)) * 2 + 1;
        pairs.emplace_back(text_of(odd * g), text_of(g * 2));
        pairs.emplace_back(text_of(g * 2), text_of(odd * g));
        pairs.emplace_back(text_of(g), text_of(g * odd));
        pairs.emplace_back(text_of(g + 1), text_of(g * odd));
    }
    for (const auto& [x, y] : pairs) {
        for (int signs = 0; signs < 4; ++signs) {
            check_pair((signs & 1) != 0 ? "-" + x : x, (signs & 2) != 0 ? "-" + y : y);
        }
    }
}

// Values and gcds either side of the direct conversions' bounds between
// decimal and binary (152 digits one way, eight limbs, below 2^512, the
// other): the gcd g is 2^512 - 1, 2^512, 10^152 - 1, 10^152 or 10^153 - 1,
// the cofactors near them; and the edges of the 19-digit chunks and 64-bit
// limbs within them (10^19, 10^38 - 1, 2^64).
TEST_P(GcdMethods, AgreesWithGmpAcrossDirectConversionBounds) {
    Operands source(0xc0b);
    const BigInt two_512 = factpow::pow(BigInt(2), 512);
    for (const BigInt& g : {two_512 - 1, two_512, factpow::pow(BigInt(10), 152) - 1, factpow::pow(BigInt(10), 152),
                            factpow::pow(BigInt(10), 153) - 1, factpow::pow(BigInt(10), 19),
                            factpow::pow(BigInt(10), 38) - 1, factpow::pow(BigInt(2), 64)}) {
        check_pair(text_of(g * BigInt(source.digits(2, Shape::kRandom))), text_of(g * 89));
        check_pair(text_of(g), text_of(g + BigInt(source.digits(40, Shape::kRandom))));
        check_pair(text_of(g - 12345), text_of(g * g + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(VectorAndPortableKernels, GcdMethods, ::testing::Values(true, false), kernels_name);

}  // namespace
