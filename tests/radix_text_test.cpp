// Text in every base from 2 to 36 read and written against GMP's
// mpz_set_str and mpz_get_str, with the vector kernels and with their
// portable twins: the boundaries of each base (its largest digit, the base
// itself, runs of the largest digit through the word-sized chunks of the
// leaves), random values, lengths on both sides of the leaves and of the
// first levels of powers, and values whose text has runs of zeros across
// the split points.
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "number/kernel/tuning.h"
#include "number/natural/radix_text.h"
#include "tests/gmp_support.h"
#include "tests/vector_kernels_fixture.h"

using namespace factpow::detail;

namespace {

std::string decimal_of_cells(const DigitCells& cells) {
    std::string text;
    for (auto c = cells.rbegin(); c != cells.rend(); ++c) text.push_back(static_cast<char>('0' + *c));
    return text;
}

// Reads `text` in `base` and writes the value back in both letter cases,
// each against GMP.
void expect_agreement(const std::string& text, int base) {
    Mpz value;
    ASSERT_EQ(mpz_set_str(value.get(), text.c_str(), base), 0) << text.substr(0, 40);
    const std::string label = "base " + std::to_string(base) + ", " + std::to_string(text.size()) + " digits " +
                              text.substr(0, 30);
    const DigitCells cells = cells_of_radix_text(text.data(), text.size(), base);
    EXPECT_TRUE(same_text(decimal_of_cells(cells), value.text(10))) << "reading " << label;
    const std::string lower = value.text(base);
    EXPECT_TRUE(same_text(radix_text_of_cells(cells, base, false), lower)) << "writing " << label;
    EXPECT_TRUE(same_text(radix_text_of_cells(cells, base, true), upper(lower))) << "writing " << label;
}

std::string random_digits(Operands& source, std::size_t n, int base) {
    std::string text;
    for (std::size_t k = 0; k < n; ++k) {
        const int d = static_cast<int>(source.below(static_cast<uint64_t>(base)));
        text.push_back(radix_digit_char(d, source.coin()));
    }
    return text;
}

class RadixText : public VectorAndPortable {};

TEST_P(RadixText, EveryBaseAtItsBoundaries) {
    Operands source(0x5eed0024);
    for (int base = kMinRadix; base <= kMaxRadix; ++base) {
        const std::string largest(1, radix_digit_char(base - 1, false));
        for (const std::string& text : {std::string("0"), std::string("000"), std::string("1"), largest,
                                        upper(largest), std::string("10"), "1" + largest, std::string("100"),
                                        "00" + largest + "0"}) {
            expect_agreement(text, base);
        }
        // Runs of the largest digit (base^n - 1) and powers of the base
        // through the chunks a machine word holds (up to 63 digits of base 2).
        for (std::size_t n = 2; n <= 70; ++n) {
            std::string run;
            for (std::size_t k = 0; k < n; ++k) run += largest;
            expect_agreement(run, base);
            expect_agreement("1" + std::string(n, '0'), base);
        }
        for (int i = 0; i < 20; ++i) expect_agreement(random_digits(source, source.length(300), base), base);
    }
}

// Lengths on both sides of the leaves and of the first levels of powers,
// in each direction; the leaves count digits of the base.
TEST_P(RadixText, AcrossConversionThresholds) {
    Operands source(0x5eed0025);
    for (const int base : {3, 7, 36, 2, 8, 32}) {
        const std::string largest(1, radix_digit_char(base - 1, false));
        for (const std::size_t leaf : {kLeafRadixReadDigits, kLeafRadixWriteDigits}) {
            for (const std::size_t count : {leaf, 2 * leaf, 4 * leaf}) {
                for (const std::size_t n : {count - 1, count, count + 1}) {
                    std::string run;
                    for (std::size_t k = 0; k < n; ++k) run += largest;
                    expect_agreement(run, base);
                    expect_agreement("1" + std::string(n - 1, '0'), base);
                    expect_agreement("1" + random_digits(source, n - 1, base), base);
                }
            }
        }
    }
}

// Long values whose text has runs of zeros across the split points (the
// remainders of the division by a power of the base are zero, or shorter
// than their place), and long random ones.
TEST_P(RadixText, LongValuesWithZeroRuns) {
    Operands source(0x5eed0026);
    for (const int base : {3, 10, 16, 8, 36}) {
        const std::size_t leaf = std::max(kLeafRadixReadDigits, kLeafRadixWriteDigits);
        expect_agreement("1" + random_digits(source, 40000, base), base);
        std::string sparse = "1" + std::string(5 * leaf, '0') + random_digits(source, 3 * leaf, base) +
                             std::string(3 * leaf + 7, '0');
        expect_agreement(sparse, base);
    }
}

INSTANTIATE_TEST_SUITE_P(VectorAndPortableKernels, RadixText, ::testing::Values(true, false), kernels_name);

}  // namespace
