// Montgomery's multiplication on binary words (kernel/montgomery_words.h)
// against GMP, on 32-bit words and, where the compiler has 128-bit
// products, on 64-bit ones: the library uses one of the two, the other
// serves the 32-bit builds, so both are checked here on every machine.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "number/kernel/montgomery_words.h"
#include "number/kernel/tuning.h"
#include "tests/gmp_support.h"

using namespace factpow::detail;

namespace {

template <typename Word>
std::vector<Word> words_of(const Mpz& value, std::size_t n) {
    std::vector<Word> words(n + mpz_sizeinbase(value.get(), 2) / (8 * sizeof(Word)) + 1, 0);
    std::size_t count = 0;
    mpz_export(words.data(), &count, -1, sizeof(Word), 0, 0, value.get());
    words.resize(n);
    return words;
}

template <typename Word>
void set_from_words(Mpz& value, const Word* words, std::size_t n) {
    mpz_import(value.get(), n, -1, sizeof(Word), 0, 0, words);
}

// The moduli of n words where the reduction can go wrong: all ones (the
// largest, every q word at its largest), a top word of 1 (the smallest for
// the length, so R / m is largest and results near 2m are common), 2^(W
// (n-1)) + 1, and random odd values (and 3 for one word).
template <typename Word>
std::vector<std::string> moduli_of_words(std::size_t n, std::mt19937_64& engine) {
    const std::size_t bits = n * 8 * sizeof(Word);
    Mpz all_ones, small_top, sparse, random;
    mpz_ui_pow_ui(all_ones.get(), 2, bits);
    mpz_sub_ui(all_ones.get(), all_ones.get(), 1);
    mpz_ui_pow_ui(sparse.get(), 2, bits - 8 * sizeof(Word));
    mpz_add_ui(sparse.get(), sparse.get(), 1);
    std::string random_bits, small_top_bits = "1" + std::string(bits - 8 * sizeof(Word), '0');
    for (std::size_t i = 0; i < bits; ++i) random_bits.push_back(i == 0 || engine() % 2 ? '1' : '0');
    for (std::size_t i = 1; i < small_top_bits.size(); ++i) small_top_bits[i] = engine() % 2 ? '1' : '0';
    random_bits.back() = small_top_bits.back() = '1';
    mpz_set_str(random.get(), random_bits.c_str(), 2);
    mpz_set_str(small_top.get(), small_top_bits.c_str(), 2);
    std::vector<std::string> moduli = {all_ones.text(10), random.text(10)};
    if (n > 1) {
        moduli.push_back(small_top.text(10));
        moduli.push_back(sparse.text(10));
    } else {
        moduli.push_back("3");
    }
    return moduli;
}

template <typename Word>
class MontgomeryWordsTest : public ::testing::Test {};

#if FACTPOW_DOUBLE_WORD
using WordTypes = ::testing::Types<uint32_t, uint64_t>;
#else
using WordTypes = ::testing::Types<uint32_t>;
#endif
TYPED_TEST_SUITE(MontgomeryWordsTest, WordTypes);

// a b / R mod m by multiply, a^2 / R by square (in place, as the power
// calls it), and t / R for t up to m R - 1 by reduce, at lengths from one
// word to past the short loops, with operands 0, 1, m - 1 and random.
TYPED_TEST(MontgomeryWordsTest, ProductsAndReductions) {
    using Word = TypeParam;
    std::mt19937_64 engine(0x90e0);
    gmp_randstate_t state;
    gmp_randinit_mt(state);
    gmp_randseed_ui(state, 0x90e1);
    // Every length the product unrolls (up to 8 words), the loop past it,
    // and lengths on either side of kMontgomerySquareMinBits, below which
    // the square is a product.
    const std::size_t square_words = kMontgomerySquareMinBits / (8 * sizeof(Word));
    std::vector<std::size_t> lengths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 17};
    for (std::size_t n : {square_words - 1, square_words, square_words + 1, 2 * square_words + 3}) lengths.push_back(n);
    for (std::size_t n : lengths) {
        for (const std::string& modulus_text : moduli_of_words<Word>(n, engine)) {
            const Mpz m(modulus_text);
            const MontgomeryWords<Word> form(words_of<Word>(m, n));
            Mpz r_inverse, r, a, b, expected, actual, t;
            mpz_ui_pow_ui(r.get(), 2, n * 8 * sizeof(Word));
            ASSERT_NE(mpz_invert(r_inverse.get(), r.get(), m.get()), 0);
            std::vector<std::pair<std::string, std::string>> pairs = {{"0", "5"}, {"1", "1"}};
            Mpz m_minus_one;
            mpz_sub_ui(m_minus_one.get(), m.get(), 1);
            pairs.push_back({m_minus_one.text(10), m_minus_one.text(10)});
            pairs.push_back({m_minus_one.text(10), "1"});
            for (int i = 0; i < 4; ++i) {
                mpz_urandomm(a.get(), state, m.get());
                mpz_urandomm(b.get(), state, m.get());
                pairs.push_back({a.text(10), b.text(10)});
            }
            for (const auto& [a_text, b_text] : pairs) {
                mpz_set_str(a.get(), a_text.c_str(), 10);
                mpz_set_str(b.get(), b_text.c_str(), 10);
                mpz_mod(b.get(), b.get(), m.get());
                std::vector<Word> x = words_of<Word>(a, n), y = words_of<Word>(b, n), out(n);
                form.multiply(x.data(), y.data(), out.data());
                mpz_mul(expected.get(), a.get(), b.get());
                mpz_mul(expected.get(), expected.get(), r_inverse.get());
                mpz_mod(expected.get(), expected.get(), m.get());
                set_from_words(actual, out.data(), n);
                EXPECT_EQ(actual.text(16), expected.text(16)) << "multiply, " << n << " words, m = " << m.text(16);

                form.square(x.data(), x.data());
                mpz_mul(expected.get(), a.get(), a.get());
                mpz_mul(expected.get(), expected.get(), r_inverse.get());
                mpz_mod(expected.get(), expected.get(), m.get());
                set_from_words(actual, x.data(), n);
                EXPECT_EQ(actual.text(16), expected.text(16)) << "square, " << n << " words, m = " << m.text(16);
            }
            // t = m R - 1, the largest t allowed, and a random t below m R.
            Mpz bound;
            mpz_mul(bound.get(), m.get(), r.get());
            mpz_sub_ui(t.get(), bound.get(), 1);
            for (int i = 0; i < 2; ++i) {
                if (i == 1) mpz_urandomm(t.get(), state, bound.get());
                std::vector<Word> words = words_of<Word>(t, 2 * n), out(n);
                form.reduce(words.data(), out.data());
                mpz_mul(expected.get(), t.get(), r_inverse.get());
                mpz_mod(expected.get(), expected.get(), m.get());
                set_from_words(actual, out.data(), n);
                EXPECT_EQ(actual.text(16), expected.text(16)) << "reduce, " << n << " words, m = " << m.text(16);
            }
        }
    }
    gmp_randclear(state);
}

// a b mod 2^(W n), on all-ones words (every carry at its largest) and
// random ones.
TYPED_TEST(MontgomeryWordsTest, LowProducts) {
    using Word = TypeParam;
    gmp_randstate_t state;
    gmp_randinit_mt(state);
    gmp_randseed_ui(state, 0x90e2);
    for (std::size_t n : {1, 2, 3, 7, 20}) {
        const std::size_t bits = n * 8 * sizeof(Word);
        Mpz a, b, expected, actual, power;
        mpz_ui_pow_ui(power.get(), 2, bits);
        for (int i = 0; i < 3; ++i) {
            if (i == 0) {
                mpz_sub_ui(a.get(), power.get(), 1);
                mpz_set(b.get(), a.get());
            } else {
                mpz_urandomb(a.get(), state, bits);
                mpz_urandomb(b.get(), state, bits);
            }
            const std::vector<Word> x = words_of<Word>(a, n), y = words_of<Word>(b, n);
            std::vector<Word> out(n);
            low_product(x.data(), y.data(), out.data(), n);
            mpz_mul(expected.get(), a.get(), b.get());
            mpz_mod(expected.get(), expected.get(), power.get());
            set_from_words(actual, out.data(), n);
            EXPECT_EQ(actual.text(16), expected.text(16)) << n << " words";
        }
    }
    gmp_randclear(state);
}

}  // namespace
