// Each multiplication method against GMP: the word multiplier, long
// multiplication of packed limbs and the transform, on both sides of the
// thresholds that choose between them, with the vectorized and the portable
// loops, through the folding of a product slightly longer than a transform,
// and through the splitting of operands too long for one transform.
#include <gmp.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "factpow/big_int.h"
#include "number/kernel/convolution.h"
#include "number/kernel/limbs.h"
#include "number/kernel/tuning.h"
#include "number/natural/multiply.h"
#include "tests/vector_kernels_fixture.h"

using factpow::BigInt;
using namespace factpow::detail;

namespace {

// Decimal digits, most significant first, of a magnitude in cells.
std::string text_of(const DigitCells& cells) {
    std::string text;
    for (std::size_t i = cells.size(); i-- > 0;) text.push_back(static_cast<char>('0' + cells[i]));
    return text;
}

DigitCells cells_of(const std::string& text) {
    DigitCells cells;
    for (std::size_t i = text.size(); i-- > 0;) cells.push_back(text[i] - '0');
    return cells;
}

std::string gmp_product(const std::string& x, const std::string& y) {
    mpz_t a, b;
    mpz_init_set_str(a, x.c_str(), 10);
    mpz_init_set_str(b, y.c_str(), 10);
    mpz_mul(a, a, b);
    std::string text(mpz_sizeinbase(a, 10) + 2, '\0');
    mpz_get_str(&text[0], 10, a);
    text.resize(text.find('\0'));
    mpz_clears(a, b, nullptr);
    return text;
}

enum class Kind { kRandom, kNines, kPowerOfTen, kTrailingZeros };

std::string operand(std::size_t digits, Kind kind, std::mt19937_64& random) {
    switch (kind) {
        case Kind::kNines: return std::string(digits, '9');
        case Kind::kPowerOfTen: return "1" + std::string(digits - 1, '0');
        default: break;
    }
    std::string text(digits, '0');
    for (char& c : text) c = static_cast<char>('0' + random() % 10);
    text[0] = static_cast<char>('1' + random() % 9);
    if (kind == Kind::kTrailingZeros) {
        for (std::size_t i = digits - digits / 3; i < digits; ++i) text[i] = '0';
    }
    return text;
}

struct Shape {
    std::size_t a_digits;
    std::size_t b_digits;
};

// Shapes on both sides of each threshold and limb boundary: single words
// (up to 8 cells), times operands that end in a partial 8-digit limb just
// past a block of 64 limbs (523 = 65 * 8 + 3 cells), either way round; long multiplication of 8-digit limbs, one limb either
// side of its thresholds in multiply.cpp (below 1,792 cells in the shorter
// operand; below 2,304 while the longer is less than twice as long) and of
// the 256-limb windows of the longer operand (31 x 2,048); the transform,
// with products that fit a power-of-two length, that fold a few top columns
// found directly (7 * 64 x 7 * 1000), that fold them through a transform of
// the lowest limbs (4,000 x 4,000), and that split into products modulo
// x^N + 1 and x^M - 1 (2,048 x 2,048, 10,000 x 10,000); and lengths where a
// product just passes a power-of-two transform length of 7-digit limbs
// (7 * 2^k); and long receivers times shorter factors, whose product makes
// the factor's transform in the receiver's own cells, with no fold, a fold
// found directly (3,900 + 297 limbs) and one found by a transform of the
// lowest limbs (3,900 + 700 limbs).
const std::vector<Shape> kShapes = {
    {1, 1},         {8, 8},         {8, 5000},      {9, 9},         {9, 3000},      {15, 17},
    {79, 4000},     {184, 200},     {320, 320},     {81, 20000},    {300, 300},     {7 * 512, 7 * 512 + 3},
    {7 * 1024 + 1, 7 * 1024},       {7 * 64, 7 * 1000},             {12, 231},      {7 * 3000, 20},
    {4000, 4000},   {20000, 7},     {1, 100000},    {1784, 30000},  {1791, 30000},  {1792, 30000},
    {1800, 30000},  {2296, 2296},   {2303, 2303},   {2304, 2304},   {2312, 2312},   {2303, 4605},
    {2303, 4606},   {2047, 9000},   {2048, 2048},   {31, 2047},     {31, 2048},     {31, 2049},
    {4096, 4096},   {4096, 30000},  {10000, 10000}, {523, 8},       {8, 523},       {4099, 5},
    {30000, 1800},  {27300, 2079},  {27300, 4900},
};

class MultiplyMethods : public VectorAndPortable {};

TEST_P(MultiplyMethods, AgreeWithGmpOnEveryShape) {
    std::mt19937_64 random(20261214);
    for (const Shape& shape : kShapes) {
        for (Kind kind : {Kind::kRandom, Kind::kNines, Kind::kPowerOfTen, Kind::kTrailingZeros}) {
            const std::string x = operand(shape.a_digits, kind, random);
            const std::string y = operand(shape.b_digits, Kind::kRandom, random);
            const std::string expected = gmp_product(x, y);
            const DigitCells a = cells_of(x);
            const DigitCells b = cells_of(y);
            SCOPED_TRACE(testing::Message() << shape.a_digits << " x " << shape.b_digits << " digits, kind "
                                            << static_cast<int>(kind));
            EXPECT_EQ(text_of(ntt_product(a, b)), expected);
            EXPECT_EQ(text_of(basecase_product(a, b)), expected);
            BigInt product;
            ASSERT_TRUE(product.parse(x, false));
            BigInt factor;
            ASSERT_TRUE(factor.parse(y, false));
            product.multiply(factor);
            EXPECT_EQ(text_of(product.digits), expected);
            // A receiver with room for the product, whose cells the
            // transform works in before the product is written there.
            BigInt roomy;
            roomy.digits.reserve(x.size() + y.size());
            ASSERT_TRUE(roomy.parse(x, false));
            roomy.multiply(factor);
            EXPECT_EQ(text_of(roomy.digits), expected) << "with room";
        }
    }
}

// The small path on its own, every pair of lengths around its limb
// boundaries (8 and 16 cells: limbs of eight digits, or of sixteen where
// the build has 128-bit products, whose top limb may be the product's only
// zero one) and its bounds (kSmallProductMaxCells, and the lengths where
// multiply() leaves it, tuning.small_product_cells), against GMP: into a
// third value, into the first operand, and squares in place. Nines make
// every column and carry as large as it gets.
TEST_P(MultiplyMethods, SmallProductsAtTheirBoundaries) {
    const std::size_t crossover = tuning.small_product_cells;
    const std::vector<std::size_t> lengths = {1,  2,  7,  8,  9,  15,        16,        17,           31,
                                              32, 33, 48, 64, 65, crossover - 1, crossover, crossover + 1,
                                              kSmallProductMaxCells - 1, kSmallProductMaxCells};
    std::mt19937_64 random(48);
    for (std::size_t la : lengths) {
        for (std::size_t lb : lengths) {
            for (Kind kind : {Kind::kRandom, Kind::kNines, Kind::kPowerOfTen}) {
                const std::string x = operand(la, kind, random);
                const std::string y = operand(lb, kind == Kind::kPowerOfTen ? Kind::kRandom : kind, random);
                const std::string expected = gmp_product(x, y);
                SCOPED_TRACE(testing::Message() << la << " x " << lb << " digits, kind " << static_cast<int>(kind));
                const DigitCells a = cells_of(x);
                const DigitCells b = cells_of(y);
                DigitCells out;
                small_product_into(a, b, out);
                EXPECT_EQ(text_of(out), expected);
                DigitCells receiver = a;
                small_product_into(receiver, b, receiver);
                EXPECT_EQ(text_of(receiver), expected) << "into the first operand";
                BigInt product(x);
                product.multiply(BigInt(y));  // whichever path the lengths choose
                EXPECT_EQ(text_of(product.digits), expected) << "multiply";
            }
        }
        const std::string x = operand(la, Kind::kNines, random);
        DigitCells square = cells_of(x);
        small_product_into(square, square, square);
        EXPECT_EQ(text_of(square), gmp_product(x, x)) << la << " digits squared";
    }
    // Zero in either place, as one cell 0 or as no cells, gives one cell 0.
    const DigitCells nines(20, 9);
    for (const DigitCells& zero : {DigitCells{0}, DigitCells{}}) {
        DigitCells out{5, 5, 5};
        small_product_into(zero, nines, out);
        EXPECT_EQ(out, DigitCells{0});
        small_product_into(nines, zero, out);
        EXPECT_EQ(out, DigitCells{0});
    }
}

// The direct path on its own and through multiply(), every pair of lengths
// around its limb boundaries (8, 16, ... cells, and 18/19/20, where a value
// stops fitting a 64-bit word) up to its bound kDirectProductMaxCells and
// one past it, against GMP: into a third value, into either operand, squares
// in place, and BigInt's operators with every pair of signs and the
// receiver as the argument (a *= a). Nines make every column and carry as
// large as it gets; powers of ten give products whose top limb is the only
// short one.
TEST_P(MultiplyMethods, DirectProductsAtTheirBoundaries) {
    const std::vector<std::size_t> lengths = {1,  2,  7,  8,  9,  15, 16, 17, 18, 19, 20, 23, 24,
                                              25, 31, 32, 33, 40, 47, 48, 49, 56, 57, 63, 64, 65};
    std::mt19937_64 random(64);
    for (std::size_t la : lengths) {
        for (std::size_t lb : lengths) {
            for (Kind kind : {Kind::kRandom, Kind::kNines, Kind::kPowerOfTen, Kind::kTrailingZeros}) {
                const std::string x = operand(la, kind, random);
                const std::string y = operand(lb, kind == Kind::kPowerOfTen ? Kind::kRandom : kind, random);
                const std::string expected = gmp_product(x, y);
                SCOPED_TRACE(testing::Message() << la << " x " << lb << " digits, kind " << static_cast<int>(kind));
                const DigitCells a = cells_of(x);
                const DigitCells b = cells_of(y);
                if (la <= kDirectProductMaxCells && lb <= kDirectProductMaxCells) {
                    DigitCells out{1, 2, 3};
                    direct_product_into(a, b, out);
                    EXPECT_EQ(text_of(out), expected);
                    DigitCells first = a;
                    direct_product_into(first, b, first);
                    EXPECT_EQ(text_of(first), expected) << "into the first operand";
                    DigitCells second = b;
                    direct_product_into(a, second, second);
                    EXPECT_EQ(text_of(second), expected) << "into the second operand";
                }
                for (int signs = 0; signs < 4; ++signs) {
                    const BigInt p(((signs & 1) ? "-" : "") + x);
                    const BigInt q(((signs & 2) ? "-" : "") + y);
                    const std::string sign = signs == 1 || signs == 2 ? "-" : "";
                    EXPECT_EQ(factpow::to_string(p * q), sign + expected) << "operator*, signs " << signs;
                    BigInt r = p;
                    r *= q;
                    EXPECT_EQ(factpow::to_string(r), sign + expected) << "*=, signs " << signs;
                }
            }
        }
        const std::string x = operand(la, Kind::kNines, random);
        const std::string square = gmp_product(x, x);
        if (la <= kDirectProductMaxCells) {
            DigitCells cells = cells_of(x);
            direct_product_into(cells, cells, cells);
            EXPECT_EQ(text_of(cells), square) << la << " digits squared";
        }
        BigInt value("-" + x);
        value *= value;
        EXPECT_EQ(factpow::to_string(value), square) << la << " digits, a *= a";
    }
    // Zero cells on top (a padded value) are no part of the value.
    DigitCells padded = {7, 3, 0, 0, 0};
    direct_product_into(padded, DigitCells{9, 9, 0}, padded);
    EXPECT_EQ(padded, (DigitCells{3, 6, 6, 3}));
    // Zero in either place, as one cell 0, as no cells or as zero cells
    // only, gives one cell 0;
    // (-5) * 0 is a negative zero for multiply and plain zero for *=.
    const DigitCells nines(20, 9);
    for (const DigitCells& zero : {DigitCells{0}, DigitCells{}, DigitCells{0, 0, 0}}) {
        DigitCells out{5, 5, 5};
        direct_product_into(zero, nines, out);
        EXPECT_EQ(out, DigitCells{0});
        direct_product_into(nines, zero, out);
        EXPECT_EQ(out, DigitCells{0});
    }
    BigInt negative(-5);
    negative.multiply(BigInt(0));
    EXPECT_TRUE(negative.negative);
    EXPECT_EQ(negative.digits, DigitCells{0});
    BigInt plain(-5);
    plain *= BigInt(0);
    EXPECT_FALSE(plain.negative);
    EXPECT_EQ(factpow::to_string(plain), "0");
}

// The digit helpers of limbs.h for a few limbs (a word or a register at a
// time) against Horner's rule and digit extraction one at a time: limbs
// with every digit at 0 and 9, the powers of ten and the numbers either
// side of them, and random ones.
TEST(LimbDigits, EightCellsAndDigitBytesRoundTrip) {
    std::vector<uint32_t> limbs = {0, 1, 9, 99999999, 9999, 10000, 99990000, 90909090, 9090909};
    for (uint32_t power = 1; power < kLimbBase; power *= 10) {
        limbs.push_back(power);
        limbs.push_back(power - 1);
        limbs.push_back(power + 1);
    }
    std::mt19937_64 random(8);
    for (int i = 0; i < 100000; ++i) limbs.push_back(static_cast<uint32_t>(random() % kLimbBase));
    for (uint32_t limb : limbs) {
        int32_t digits[kLimbDigits + 1];
        uint32_t rest = limb;
        for (int32_t& digit : digits) {
            digit = static_cast<int32_t>(rest % 10);
            rest /= 10;
        }
        ASSERT_EQ(limb_of_eight_cells(digits), limb);
        const uint64_t bytes = limb_digit_bytes(limb);
        int32_t cells[kLimbDigits + 1];
        cells[kLimbDigits] = -1;
        write_digit_bytes(bytes, cells);
        for (int d = 0; d < kLimbDigits; ++d) ASSERT_EQ(cells[d], digits[d]) << limb << ", digit " << d;
        ASSERT_EQ(cells[kLimbDigits], -1) << limb << ": written past the eighth cell";
    }
    // Four limbs at a time into cells, and back two at a time.
    for (std::size_t first = 0; first + 4 <= limbs.size(); first += 4) {
        int32_t cells[4 * kLimbDigits + 1];
        cells[4 * kLimbDigits] = -1;
        write_four_limbs_digits(limbs.data() + first, cells);
        ASSERT_EQ(cells[4 * kLimbDigits], -1) << "written past the 32nd cell";
        for (std::size_t i = 0; i < 4; ++i) {
            uint32_t rest = limbs[first + i];
            for (int d = 0; d < kLimbDigits; ++d, rest /= 10) {
                ASSERT_EQ(cells[i * kLimbDigits + d], static_cast<int32_t>(rest % 10)) << limbs[first + i];
            }
        }
        uint32_t back[3] = {0, 0, 0xDEADBEEF};
        for (std::size_t half = 0; half < 2; ++half) {
            limbs_of_sixteen_cells(cells + 2 * half * kLimbDigits, back);
            ASSERT_EQ(back[0], limbs[first + 2 * half]);
            ASSERT_EQ(back[1], limbs[first + 2 * half + 1]);
            ASSERT_EQ(back[2], 0xDEADBEEF);
        }
    }
}

// Karatsuba's steps on column sums against GMP, through long
// multiplication of packed limbs and through multiply(), which takes them
// over the transform up to their reach: at the default crossover, on both
// sides of it (63, 64 and 65 limbs of eight digits in the shorter operand)
// and of the longest operands they take (384 limbs, 3,072 cells: one more
// goes to long multiplication alone, or to the transform); with odd and
// even halves; with the shorter operand at most half the longer (cut into
// pieces as long as it); and with the crossover lowered so that the steps
// recurse to two-limb halves and to their deepest sums. All nines give the
// largest limb sums and the largest middle columns, which exceed 64 bits on
// the way when the steps go deep.
TEST_P(MultiplyMethods, KaratsubaColumnsAgreeWithGmp) {
    struct Crossover {
        std::size_t saved = tuning.karatsuba_min_limbs;
        ~Crossover() { tuning.karatsuba_min_limbs = saved; }
    } restore;
    const std::vector<Shape> shapes = {{504, 504},   {512, 512},   {512, 511},   {513, 520},  {520, 1000},
                                       {999, 1001},  {600, 2303},  {520, 3072},  {2303, 2303}, {3065, 3072},
                                       {3072, 3073}, {2400, 3072}, {17, 40},     {33, 100},   {100, 300}};
    std::mt19937_64 random(2026);
    for (std::size_t least : {kKaratsubaMinLimbs, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
        tuning.karatsuba_min_limbs = least;
        for (const Shape& shape : shapes) {
            for (Kind kind : {Kind::kRandom, Kind::kNines, Kind::kTrailingZeros}) {
                const std::string x = operand(shape.a_digits, kind, random);
                const std::string y = operand(shape.b_digits, kind == Kind::kNines ? kind : Kind::kRandom, random);
                const std::string expected = gmp_product(x, y);
                SCOPED_TRACE(testing::Message() << shape.a_digits << " x " << shape.b_digits << " digits, kind "
                                                << static_cast<int>(kind) << ", steps from " << least << " limbs");
                EXPECT_EQ(text_of(basecase_product(cells_of(x), cells_of(y))), expected);
                BigInt product(x);
                product.multiply(BigInt(y));
                EXPECT_EQ(text_of(product.digits), expected) << "multiply";
            }
        }
    }
}

// Squares on both sides of the thresholds, of the squaring loops' 40 limbs
// (320 digits), of long multiplication's reach over the transform (3,072
// digits), of its blocks of 512 limbs (4,096 digits; squares of 4,104 and
// 10,389 digits once overran its buffers) and of the transform's folds.
TEST_P(MultiplyMethods, SquareOfTheReceiverItself) {
    std::mt19937_64 random(7);
    for (std::size_t digits : {1, 8, 9, 79, 80, 81, 312, 320, 328, 700, 1000, 2048, 2303, 2304, 3072, 3073, 4096, 4104,
                               7 * 1024 + 5, 10389, 98536}) {
        for (Kind kind : {Kind::kRandom, Kind::kNines, Kind::kTrailingZeros}) {
            const std::string x = operand(digits, kind, random);
            const std::string expected = gmp_product(x, x);
            BigInt value;
            ASSERT_TRUE(value.parse(x, false));
            value.multiply(value);
            EXPECT_EQ(text_of(value.digits), expected) << digits << " digits";
            BigInt roomy;
            roomy.digits.reserve(2 * digits);
            ASSERT_TRUE(roomy.parse(x, false));
            roomy.multiply(roomy);
            EXPECT_EQ(text_of(roomy.digits), expected) << digits << " digits, with room";
            if (digits <= 20000) {
                // The squaring loops of long multiplication, where all nines
                // give the largest columns, and past their blocks.
                const DigitCells cells = cells_of(x);
                EXPECT_EQ(text_of(basecase_product(cells, cells)), expected) << digits << " digits, packed";
            }
        }
    }
}

// Transforms limited to 2^4 .. 2^8 values force the operands to be split and
// the partial products added, as happens for the longest operands, with
// either prime set (three primes add their wide columns' two parts) and with
// the set chosen by length (three primes where two would split).
TEST_P(MultiplyMethods, SplitOperandsTooLongForOneTransform) {
    std::mt19937_64 random(11);
    for (NttProductPrimes primes : {NttProductPrimes::kTwo, NttProductPrimes::kThree, NttProductPrimes::kChosen}) {
        SCOPED_TRACE(testing::Message() << "prime set " << static_cast<int>(primes));
        for (int max_log : {4, 6, 8}) {
            for (const Shape& shape : std::vector<Shape>{{3000, 3000}, {500, 9000}, {9000, 200}, {2000, 2100}}) {
                const std::string x = operand(shape.a_digits, Kind::kRandom, random);
                const std::string y = operand(shape.b_digits, Kind::kNines, random);
                EXPECT_EQ(text_of(ntt_product_limited(cells_of(x), cells_of(y), max_log, primes)), gmp_product(x, y))
                    << shape.a_digits << " x " << shape.b_digits << " within 2^" << max_log;
            }
        }
        // The shortest limits: down to one limb by one limb per transform.
        for (int max_log : {-1, 0}) {
            const std::string x = operand(40, Kind::kNines, random);
            const std::string y = operand(33, Kind::kRandom, random);
            EXPECT_EQ(text_of(ntt_product_limited(cells_of(x), cells_of(y), max_log, primes)), gmp_product(x, y))
                << max_log;
        }
    }
}

// Three primes (9-digit limbs, columns past 64 bits recovered in two parts)
// on every shape, and on lengths of 9-digit limbs around powers of two,
// where the top columns fold through a transform of the lowest limbs
// (2,054 + 2,053 limbs: 10 columns past 2^12) or the split modulo x^N + 1
// and x^M - 1 (3,000 + 3,000 limbs) (three primes find none directly); nines
// make every column as large as its length allows, and squares reduce a
// single operand's limbs for the third prime. Two primes are held to the
// same shapes above.
TEST_P(MultiplyMethods, ThreePrimesAgreeWithGmp) {
    std::mt19937_64 random(20261215);
    std::vector<Shape> shapes = kShapes;
    for (const Shape& shape : std::vector<Shape>{{9 * 2048, 9 * 2048},
                                                 {9 * 2048 + 1, 9 * 2048},
                                                 {9 * 2048 + 50, 9 * 2048 + 40},
                                                 {9 * 3000, 9 * 3000},
                                                 {9 * 4096, 9 * 1500},
                                                 {9 * 64, 9 * 4000}}) {
        shapes.push_back(shape);
    }
    for (const Shape& shape : shapes) {
        for (Kind kind : {Kind::kRandom, Kind::kNines}) {
            const std::string x = operand(shape.a_digits, kind, random);
            const std::string y = operand(shape.b_digits, kind, random);
            const DigitCells a = cells_of(x);
            const DigitCells b = cells_of(y);
            SCOPED_TRACE(testing::Message() << shape.a_digits << " x " << shape.b_digits << " digits, kind "
                                            << static_cast<int>(kind));
            EXPECT_EQ(text_of(ntt_product_limited(a, b, kWideProductMaxLogLength, NttProductPrimes::kThree)),
                      gmp_product(x, y));
            EXPECT_EQ(text_of(ntt_product_limited(a, a, kWideProductMaxLogLength, NttProductPrimes::kThree)),
                      gmp_product(x, x))
                << "square";
            // Into receivers with room for the product, whose cells hold the
            // residues of all three primes: the first operand itself (its
            // cells read while its limbs are packed), and another value.
            DigitCells in_place = a;
            in_place.reserve(a.size() + b.size());
            ntt_product_limited_into(in_place, b, in_place, kWideProductMaxLogLength, NttProductPrimes::kThree);
            EXPECT_EQ(text_of(in_place), gmp_product(x, y)) << "into the first operand";
            DigitCells roomy;
            roomy.reserve(a.size() + b.size());
            ntt_product_limited_into(a, b, roomy, kWideProductMaxLogLength, NttProductPrimes::kThree);
            EXPECT_EQ(text_of(roomy), gmp_product(x, y)) << "into a receiver with room";
        }
    }
}

// Packing cells into limbs of K digits and back, for every limb size the
// methods use, every length up to 70 cells (the vector loops take eight
// limbs while the eighth limb's eight cells from its first fit, so the
// vector/scalar boundary falls at 7K + 8 cells) and a few longer ones, with
// random digits and all nines (the largest sums in every step of the
// packing), on the vector and portable loops alike. Each limb is checked
// against the number its K digits spell, by Horner's rule.
TEST_P(MultiplyMethods, LimbsHoldTheirDigits) {
    std::mt19937_64 random(5);
    std::vector<std::size_t> counts;
    for (std::size_t count = 0; count <= 70; ++count) counts.push_back(count);
    for (std::size_t count : {127, 128, 129, 200, 1000, 1001}) counts.push_back(count);
    for (int k = 4; k <= 9; ++k) {
        for (std::size_t count : counts) {
            for (bool nines : {false, true}) {
                DigitCells cells(count);
                for (int32_t& cell : cells) cell = nines ? 9 : static_cast<int32_t>(random() % 10);
                std::vector<uint32_t> limbs(limb_count(count, k) + 1, 0xDEADBEEF);
                pack_limbs(cells.data(), count, k, limbs.data());
                for (std::size_t i = 0; i < limb_count(count, k); ++i) {
                    uint64_t expected = 0;
                    for (std::size_t cell = std::min(count, (i + 1) * k); cell-- > i * k;) {
                        expected = 10 * expected + static_cast<uint64_t>(cells[cell]);
                    }
                    ASSERT_EQ(limbs[i], expected) << "K = " << k << ", " << count << " cells, limb " << i;
                }
                ASSERT_EQ(limbs.back(), 0xDEADBEEF) << "K = " << k << ", " << count << " cells";
                DigitCells back(count + 8, -1);
                unpack_limbs(limbs.data(), k, count, back.data());
                ASSERT_EQ(DigitCells(back.begin(), back.begin() + count), cells) << "K = " << k << ", " << count;
                ASSERT_EQ(DigitCells(back.begin() + count, back.end()), DigitCells(8, -1))
                    << "K = " << k << ", " << count << " cells: written past the end";
            }
        }
    }
}

// The residue of c - a * b modulo 10^L - 1 by GMP: the least one, or with
// `nearest` the one nearest 0 (in (-m/2, m/2)), as decimal text.
std::string gmp_wrapped_difference(const std::string& z, const std::string& x, const std::string& y,
                                   std::size_t length, bool nearest) {
    mpz_t c, a, b, modulus, half;
    mpz_init_set_str(c, z.c_str(), 10);
    mpz_init_set_str(a, x.c_str(), 10);
    mpz_init_set_str(b, y.c_str(), 10);
    mpz_inits(modulus, half, nullptr);
    mpz_ui_pow_ui(modulus, 10, length);
    mpz_sub_ui(modulus, modulus, 1);
    mpz_fdiv_q_2exp(half, modulus, 1);
    mpz_mul(a, a, b);
    mpz_sub(a, c, a);
    mpz_mod(a, a, modulus);
    if (nearest && mpz_cmp(a, half) > 0) mpz_sub(a, a, modulus);
    std::string text(mpz_sizeinbase(a, 10) + 3, '\0');
    mpz_get_str(&text[0], 10, a);
    text.resize(text.find('\0'));
    mpz_clears(c, a, b, modulus, half, nullptr);
    return text;
}

// The product modulo 10^L - 1 for each limb size, with operands as long as
// the modulus and shorter; products that wrap to exactly 10^L - 1 (written
// as 0: 9 times L ones, and the product of 10^(L/2) - 1 and 10^(L/2) + 1),
// to 10^L - 2 and to 1, an operand that is itself 10^L - 1, and all nines,
// which give the largest columns and carries around the top. And the
// residue of c - a * b nearest 0 with the same factors, for c of 0, 1, the
// product itself and one more (differences 0 and 1 whatever the wraps),
// and c of 2L nines and 2L random digits (the largest sums of c's two
// halves), also written over c's own cells; and the product with its low
// digits dropped.
TEST_P(MultiplyMethods, WrappedProductAgreesWithGmp) {
    std::mt19937_64 random(16);
    struct Case {
        WrapModulus modulus;
        std::size_t a_digits;
        std::size_t b_digits;
    };
    std::vector<Case> cases;
    for (int k = 4; k <= 7; ++k) {
        for (int log_length : {0, 1, 3, 6, 11}) {
            const std::size_t length = static_cast<std::size_t>(k) << log_length;
            cases.push_back({WrapModulus{k, log_length}, length, length});
            cases.push_back({WrapModulus{k, log_length}, length, (length + 1) / 2});
            cases.push_back({WrapModulus{k, log_length}, 1, length - length / 3});
        }
    }
    for (const Case& c : cases) {
        const std::size_t length = c.modulus.digits();
        SCOPED_TRACE(testing::Message() << "L = " << length << " (K = " << c.modulus.digits_per_limb << "), "
                                        << c.a_digits << " x " << c.b_digits << " digits");
        std::vector<std::pair<std::string, std::string>> operands;
        for (Kind kind : {Kind::kRandom, Kind::kNines, Kind::kTrailingZeros}) {
            operands.emplace_back(operand(c.a_digits, kind, random), operand(c.b_digits, Kind::kRandom, random));
        }
        operands.emplace_back(std::string(c.a_digits, '9'), std::string(c.b_digits, '9'));
        if (c.a_digits == length) {
            const std::string ones(length, '1');
            operands.emplace_back("9", ones);                                      // 10^L - 1: residue 0
            operands.emplace_back(std::string(length - 1, '9') + "8", "1");        // 10^L - 2
            operands.emplace_back(std::string(length - 1, '9') + "8", std::string(length - 1, '9') + "8");  // 1
            if (length % 2 == 0) {
                const std::size_t half = length / 2;
                operands.emplace_back(std::string(half, '9'), "1" + std::string(half - 1, '0') + "1");
            }
        }
        for (const auto& [x, y] : operands) {
            const DigitCells a = cells_of(x);
            const DigitCells b = cells_of(y);
            DigitCells out;
            wrapped_product(CellRange{a.data(), a.size()}, CellRange{b.data(), b.size()}, c.modulus, out);
            const std::string product = gmp_product(x, y);
            EXPECT_EQ(text_of(out), gmp_wrapped_difference(product, "0", "0", length, false))
                << x.substr(0, 20) << " x " << y.substr(0, 20);
            const WrappedMultiplier multiplier(CellRange{b.data(), b.size()}, c.modulus);
            // The same residue with its low digits dropped: within the
            // lowest limb, at limb edges, and all but one or all of them.
            const std::string residue = text_of(out);
            const std::size_t k = static_cast<std::size_t>(c.modulus.digits_per_limb);
            for (std::size_t dropped : {std::size_t{1}, k - 1, k, k + 1, residue.size() - 1, residue.size()}) {
                DigitCells top;
                multiplier.product_dropping_low(CellRange{a.data(), a.size()}, dropped, top);
                EXPECT_EQ(text_of(top), dropped >= residue.size() ? "0" : residue.substr(0, residue.size() - dropped))
                    << x.substr(0, 20) << " x " << y.substr(0, 20) << " / 10^" << dropped;
            }
            std::vector<std::string> minuends = {"0", "1", std::string(2 * length, '9'),
                                                 operand(2 * length, Kind::kRandom, random)};
            if (product.size() <= 2 * length) minuends.push_back(product);
            if (product.size() <= 2 * length) {
                const std::string next = gmp_wrapped_difference(product, "-1", "1", 2 * length + 1, false);
                if (next.size() <= 2 * length) minuends.push_back(next);  // product + 1
            }
            for (const std::string& z : minuends) {
                const DigitCells minuend = cells_of(z);
                const bool negative = multiplier.subtract_product(CellRange{minuend.data(), minuend.size()},
                                                                  CellRange{a.data(), a.size()}, out);
                const std::string expected = gmp_wrapped_difference(z, x, y, length, true);
                EXPECT_EQ((negative ? "-" : "") + text_of(out), expected)
                    << z.substr(0, 20) << " - " << x.substr(0, 20) << " x " << y.substr(0, 20);
                // Written over the minuend's own cells, which are read first.
                DigitCells in_place = minuend;
                const bool in_place_negative = multiplier.subtract_product(
                    CellRange{in_place.data(), in_place.size()}, CellRange{a.data(), a.size()}, in_place);
                EXPECT_EQ((in_place_negative ? "-" : "") + text_of(in_place), expected)
                    << "in place: " << z.substr(0, 20) << " - " << x.substr(0, 20) << " x " << y.substr(0, 20);
            }
        }
    }
}

// A short factor lets wider limbs keep exact columns: at L = 420,000
// digits, 7-digit limbs need a transform of 2^16 where 6-digit ones (exact
// for any factor) need 2^17, and their columns stay below P0 * P1 for a
// factor of at most 42,559 limbs (max_column_terms(10^7 - 1)). All nines
// at that length make every column the largest it can be; one limb more
// takes the wider limbs out of reach.
TEST_P(MultiplyMethods, WrappedProductWithAShortFactorTakesWiderLimbs) {
    constexpr std::size_t kLength = 420000;
    constexpr std::size_t kMostShortDigits = 42559 * 7;
    ASSERT_EQ(max_column_terms(9999999), 42559u);  // floor(P0 * P1 / (10^7 - 1)^2)
    const WrapModulus any = wrap_modulus(kLength);
    EXPECT_EQ(any.digits_per_limb, 6);
    EXPECT_EQ(any.log_length, 17);
    const WrapModulus wider = wrap_modulus(kLength, kMostShortDigits);
    EXPECT_EQ(wider.digits_per_limb, 7);
    EXPECT_EQ(wider.log_length, 16);
    EXPECT_TRUE(wrapped_columns_exact(wider, kMostShortDigits));
    EXPECT_FALSE(wrapped_columns_exact(wider, kMostShortDigits + 1));
    const WrapModulus too_long = wrap_modulus(kLength, kMostShortDigits + 1);
    EXPECT_EQ(too_long.digits_per_limb, 6);
    EXPECT_EQ(too_long.log_length, 17);

    std::mt19937_64 random(17);
    const std::size_t length = wider.digits();
    const std::string nines(kMostShortDigits, '9');
    for (const std::string& y : {std::string(length, '9'), operand(length, Kind::kRandom, random)}) {
        for (const std::string& x : {nines, operand(kMostShortDigits, Kind::kRandom, random)}) {
            const DigitCells a = cells_of(x);
            const DigitCells b = cells_of(y);
            const WrappedMultiplier multiplier(CellRange{b.data(), b.size()}, wider);
            DigitCells out;
            multiplier.product(CellRange{a.data(), a.size()}, out);
            EXPECT_EQ(text_of(out), gmp_wrapped_difference(gmp_product(x, y), "0", "0", length, false))
                << x.substr(0, 20) << " x " << y.substr(0, 20);
            const std::string z = operand(2 * length, Kind::kRandom, random);
            const DigitCells c = cells_of(z);
            const bool negative =
                multiplier.subtract_product(CellRange{c.data(), c.size()}, CellRange{a.data(), a.size()}, out);
            EXPECT_EQ((negative ? "-" : "") + text_of(out), gmp_wrapped_difference(z, x, y, length, true))
                << z.substr(0, 20) << " - " << x.substr(0, 20) << " x " << y.substr(0, 20);
        }
    }
}

// Cyclic convolutions by the transform, each prime of both sets, with the
// root table cut short (max_table_length) so that the levels past it make
// their twiddles a block at a time (kernel/ntt.cpp), as transforms past
// 2^21 values do with the full table: lengths where only the top pass lies
// past the table, where several levels do, and where a level is longer than
// a block of made twiddles (4,096). The second factor has three terms, c0 +
// c1 x^k1 + c2 x^k2, so the convolution is found directly: a's values
// rotated by each k, times each c, summed modulo the prime. Any wrong
// twiddle in any level spoils it.
TEST_P(MultiplyMethods, TransformsWithTwiddlesMadePastTheTable) {
    struct Case {
        int log_length;
        std::size_t max_table_length;
    };
    const std::vector<Case> cases = {{6, 2},        {10, 2},       {10, 512},     {13, 16},     {14, 2048},
                                     {15, 8},       {15, 1 << 14}, {16, 16},      {16, 1 << 12}, {17, 32},
                                     {15, kMaxRootTableLength}};
    std::mt19937_64 random(20261215);
    for (const NttPrime& prime : {kProductPrimes[0], kProductPrimes[1], kWideProductPrimes[0],
                                  kWideProductPrimes[1], kWideProductPrimes[2]}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "prime " << prime.prime << ", 2^" << c.log_length << " values, table "
                                            << c.max_table_length);
            const NttConvolution ntt(prime, c.log_length, c.max_table_length);
            const std::size_t n = ntt.length();
            std::vector<uint32_t> a(n);
            for (uint32_t& value : a) value = static_cast<uint32_t>(random() % prime.prime);
            const std::size_t shifts[3] = {0, 1 + random() % (n - 1), n - 1};
            const uint64_t scales[3] = {prime.prime - 1, random() % prime.prime, 1 + random() % (prime.prime - 1)};
            std::vector<uint32_t> b(n, 0);
            std::vector<uint64_t> expected(n, 0);
            for (int t = 0; t < 3; ++t) {
                b[shifts[t]] = static_cast<uint32_t>((b[shifts[t]] + scales[t]) % prime.prime);
                for (std::size_t i = 0; i < n; ++i) {
                    uint64_t& out = expected[(i + shifts[t]) % n];
                    out = (out + a[i] * scales[t]) % prime.prime;
                }
            }
            ntt.forward(a);
            ntt.forward(b);
            ntt.multiply_pointwise(a, b);
            ntt.inverse(a);
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < n; ++i) wrong += a[i] != expected[i];
            EXPECT_EQ(wrong, 0u);
        }
    }
}

// The difference c - a * b modulo 10^L - 1 with c's limbs packed a block
// at a time (over 2^18 of them: L = 2^20 digits of 4-digit limbs): c of 2L
// digits, of 2L - 3 (a partial top limb), just over L (c's high limbs end
// inside a block), and all nines (carries through every limb); the
// nearest residue against GMP's.
TEST_P(MultiplyMethods, WrappedDifferenceOfALongMinuend) {
    const WrapModulus modulus{4, 18};
    const std::size_t length = modulus.digits();
    std::mt19937_64 random(18);
    const std::string x = operand(1000, Kind::kRandom, random);
    const std::string y = operand(length, Kind::kRandom, random);
    const DigitCells a = cells_of(x);
    const DigitCells b = cells_of(y);
    const WrappedMultiplier multiplier(CellRange{b.data(), b.size()}, modulus);
    const std::string minuends[] = {operand(2 * length, Kind::kRandom, random),
                                    operand(2 * length - 3, Kind::kRandom, random),
                                    operand(length + 1234, Kind::kRandom, random), std::string(2 * length, '9')};
    for (const std::string& z : minuends) {
        const DigitCells c = cells_of(z);
        DigitCells out;
        const bool negative =
            multiplier.subtract_product(CellRange{c.data(), c.size()}, CellRange{a.data(), a.size()}, out);
        EXPECT_EQ((negative ? "-" : "") + text_of(out), gmp_wrapped_difference(z, x, y, length, true))
            << z.size() << " digits: " << z.substr(0, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(VectorAndPortableKernels, MultiplyMethods, ::testing::Values(true, false), kernels_name);

// The sizes where the limb size changes: up to about 297,900 digits in the
// shorter operand 7-digit limbs keep every column below the primes' product;
// beyond it 6-digit limbs take over.
TEST(MultiplyMethodsLarge, AroundTheLimbSizeBoundary) {
    std::mt19937_64 random(3);
    for (const Shape& shape : std::vector<Shape>{{297900, 297900}, {298000, 298000}, {300000, 40000}}) {
        const std::string x = operand(shape.a_digits, Kind::kNines, random);
        const std::string y = operand(shape.b_digits, Kind::kNines, random);
        EXPECT_EQ(text_of(ntt_product(cells_of(x), cells_of(y))), gmp_product(x, y))
            << shape.a_digits << " x " << shape.b_digits;
    }
}

// Long products whose receiver has no room for them: from
// kOwnProductStorageMinCells cells on, the product takes storage of its own
// and the transforms work there, the limbs packed before the receiver's old
// cells (perhaps an operand's) are freed. Both sides of that length, with
// two primes and three, into a fresh value, into the first operand, and a
// square of the receiver itself; all nines make every column as large as it
// gets, and trailing zeros are cells put back below the product.
TEST(MultiplyMethodsLarge, ProductsInStorageOfTheirOwn) {
    std::mt19937_64 random(20261215);
    const std::size_t half = kOwnProductStorageMinCells / 2;
    const std::vector<Shape> shapes = {{half, half - 1}, {half, half}, {kOwnProductStorageMinCells, 1000}};
    for (NttProductPrimes primes : {NttProductPrimes::kTwo, NttProductPrimes::kThree}) {
        const int max_log = primes == NttProductPrimes::kThree ? kWideProductMaxLogLength : kProductMaxLogLength;
        for (const Shape& shape : shapes) {
            for (Kind kind : {Kind::kNines, Kind::kTrailingZeros}) {
                const std::string x = operand(shape.a_digits, kind, random);
                const std::string y = operand(shape.b_digits, Kind::kNines, random);
                SCOPED_TRACE(testing::Message() << shape.a_digits << " x " << shape.b_digits << " digits, kind "
                                                << static_cast<int>(kind) << ", primes "
                                                << static_cast<int>(primes));
                const DigitCells a = cells_of(x);
                const DigitCells b = cells_of(y);
                const std::string expected = gmp_product(x, y);
                EXPECT_EQ(text_of(ntt_product_limited(a, b, max_log, primes)), expected) << "into a fresh value";
                DigitCells in_place = a;
                in_place.shrink_to_fit();
                ntt_product_limited_into(in_place, b, in_place, max_log, primes);
                EXPECT_EQ(text_of(in_place), expected) << "into the first operand";
                DigitCells square = a;
                square.shrink_to_fit();
                ntt_product_limited_into(square, square, square, max_log, primes);
                EXPECT_EQ(text_of(square), gmp_product(x, x)) << "square in place";
            }
        }
    }
}

}  // namespace
