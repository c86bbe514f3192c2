// Every crossover between methods, and the measurement that set it
// (internal to the number library). It sits in the lowest layer so that
// every layer can read it; it depends on nothing.
//
// The figures are from this project's machines (x86-64, 2.1 GHz, AVX2 in
// use). bench/calibrate sweeps each crossover in turn, products first, then
// division, then radix conversion (each sweep runs with the values found
// before it), prints its table and the best value; to retune for another
// machine or build, run it there and copy the values it prints into the
// defaults below (README: "Retuning the crossovers").
#ifndef FACTPOW_KERNEL_TUNING_H
#define FACTPOW_KERNEL_TUNING_H

#include <cstddef>
#include <cstdint>

namespace factpow::detail {

// --- Products of decimal cells (natural/multiply.cpp) ---

// Long multiplication of limbs (cost ~ the product of the lengths) against
// the transform (~ their sum, in steps at powers of two): below
// kNttThresholdCells cells in the shorter operand the former wins for any
// longer operand; up to kNttThresholdBalancedCells it still wins while the
// longer operand has less than kBalancedRatio times as many cells.
// Measured with bench/number_bench BM_Method (shorter operands against
// 100,000 cells: 262 us against 296 at 1,536 cells, 334 against 298 at
// 2,048; balanced: 7.4 us against 8.8 at 2,048, 16.0 against 13.7 at 3,072;
// the balanced crossing is near 2,300 cells).
constexpr std::size_t kNttThresholdCells = 1792;
constexpr std::size_t kNttThresholdBalancedCells = 2304;
constexpr std::size_t kBalancedRatio = 2;

// Transform products take three primes and 9-digit limbs instead of two
// primes and 4- to 7-digit ones (natural/multiply_ntt.cpp) where the shorter
// operand has at least kThreePrimeMinCells cells, the three primes'
// transforms have at most 2^kThreePrimeMaxChosenLogLength values, and their
// modular multiplications, counted kThreePrimeWorkPercent percent (for
// their second Garner step and wider carry), are fewer than two primes'.
// Which is fewer turns on where the lengths fall between powers of two.
// Longer transforms run at the memory's pace more than at the multiplier's,
// which the count does not see: there three primes are used only where two
// cannot hold the product. Measured with bench/scale_bench (warm, n x n
// digits, two primes against three): 10^6 9.4-10.0 ms against 10.8
// (estimated 0.95 times the work), 3 * 10^6 33-35 against 40-43 (1.12),
// 10^7 143-160 against 118-120 (0.82, 2^21 values), 10^8 5.6-5.9 s against
// 6.9-9.9 (0.76, 2^24 values and a fold).
constexpr std::size_t kThreePrimeMinCells = 1000000;
constexpr int kThreePrimeMaxChosenLogLength = 22;
constexpr uint64_t kThreePrimeWorkPercent = 112;

// Products whose operands both have at most this many cells, and more than
// one word's (a one-word factor takes its own pass, natural/multiply_word.cpp),
// take the small path (natural/multiply_small.cpp: limbs on the stack,
// scalar column sums, no working memory); longer ones long multiplication. At most kSmallProductMaxCells (natural/multiply.h).
// With limbs of sixteen digits (64-bit builds), copy and multiply in a loop,
// least of 400 timings, three interleaved runs, small path against the
// build before it (which took long multiplication from 49 cells): 94 against
// 137 ns at 48 cells, 112 against 144 at 56, 112 against 124 at 64, 133
// against 132 at 72, 185 against 169 at 100; squares 88 against 122 at 64,
// 142 against 161 at 100, 162 against 162 at 128. (bench/calibrate, with
// limbs of eight digits, small path against long multiplication (us):
// 0.04/0.07 at 8, 0.09/0.12 at 32, 0.14/0.14 at 48, 0.18/0.15 at 64,
// 0.40/0.21 at 128: builds without 128-bit products keep those limbs, and
// 48 cells.)
// Products of operands of up to 64 cells each now take the direct path
// first (natural/multiply_direct.cpp), so at this value the small path
// serves none; a calibration that finds it faster above 64 cells raises it.
#if defined(__SIZEOF_INT128__)
constexpr std::size_t kSmallProductCells = 64;
#else
constexpr std::size_t kSmallProductCells = 48;
#endif

// Squares shorter than this many 8-digit limbs take long multiplication's
// general loops (kernel/limb_arithmetic.cpp): the square's triangle of
// products is mostly edges there (24 limbs took 188 ns by the triangle and
// 163 ns by all products, 32 limbs the same, 48 limbs 412 ns against 450).
constexpr std::size_t kSquareMinLimbs = 40;

// Products of 8-digit limbs (up to kKaratsubaMaxLimbs, non-squares) take
// Karatsuba's steps on their column sums (kernel/limb_arithmetic.cpp)
// while the shorter operand has at least this many limbs; long
// multiplication under them. basecase_product_into, least of 21 interleaved
// timings (ns; long multiplication alone, steps from 64 limbs, from 48):
// 1,000 digits 1,652 / 1,632-1,743 / 1,814, 1,500 digits 3,258-3,368 /
// 3,093-3,165 / 3,026-3,186, 2,000 digits 5,643-5,801 / 4,930-4,987 /
// 5,328-5,477, 2,300 digits 7,721-7,871 / 6,435-6,510 / 6,444. Squares
// keep their own loops (the steps lost there: 2,300 digits 5,490 against
// 6,588 ns).
constexpr std::size_t kKaratsubaMinLimbs = 64;
// Products whose operands both have fewer cells than this, and no more
// than the steps' reach, 8 * kKaratsubaMaxLimbs = 3,072
// (kernel/limb_arithmetic.h), take long multiplication (with Karatsuba's
// steps; squares with their triangle of products) whatever the rules above
// say: there it beats the transform. Squares, the same timings: 2,304
// digits 5.0-5.4 against 5.9-7.4, 3,072 7.9 against 8.1-9.9. Products,
// basecase_product_into against ntt_product_into, least of 21 timings, two
// runs (us): 2,304 digits 5.8-6.4 against 8.9-9.7, 2,560 6.1-6.3 against
// 8.1-8.2, 3,072 8.0-11.0 against 11.4-13.4, 3,584 11.7-12.2 against
// 13.4-13.8, 4,096 16.5-16.7 against 16.5-17.7; unbalanced, 2,000 x 4,000
// 8.9-12.2 against 10.7-13.8, 3,000 x 4,090 12.9-17.2 against 11.0-14.1.
constexpr std::size_t kKaratsubaOverTransformCells = 3584;

// --- Binary products (natural/binary_multiply.cpp) ---

// Long multiplication serves while the shorter operand has fewer words than
// this; the transform above. bench/calibrate, n words by n words, long
// multiplication against the transform (22-bit limbs): 48 words 1.43 us
// against 1.90, 64 words 2.67 against 2.45, 96 words 6.22 against 3.53.
constexpr std::size_t kBinaryTransformThresholdWords = 64;

// --- Products of many factors (natural/product_tree.cpp) ---

// Runs of word factors are multiplied out on limbs, a gathered multiplier
// at a time, until they reach this many digits, and the runs joined by a
// tree of products (long multiplication on the limbs, then the transform).
// Measured with n! below the prime powers' crossover (us, 500! and 999!,
// GMP's mpz_fac_ui 1.3 to 1.9 and 4.3 on the same loaded machine): leaves
// of 32 digits 12.5 and 18.8, 64 5.6 and 15.4, 128 8.0 and 19.2.
constexpr std::size_t kProductLeafCells = 64;

// --- Factorials and binomial coefficients (natural/factorial.cpp,
// natural/binomial.cpp) ---

// n! below this n is the plain product of 2..n by a tree; from it on, the
// product of its prime powers. Best of 5 calls (us, the product of 2..n
// against the prime powers, on a loaded machine): 100 1.1 / 2.2, 200 4.5 /
// 3.3, 300 6.2 / 4.2, 500 7.7 / 6.6, 700 15.5 / 8.5, 999 24.9 / 13.1.
constexpr uint64_t kFactorialByPrimesMinN = 200;
// C(n, k) comes from its prime powers when the sieve up to n takes at most
// this many steps per factor of the falling product n (n-1) ... (n-k+1).
constexpr uint64_t kBinomialSieveStepsPerFactor = 64;

// --- Square roots (integer/square_root.cpp) ---

// Values of at most this many digits take the square root's recursion on
// limbs of eight digits (in place, with the limb kernels' long division and
// squares); longer ones the recursion on decimal cells with the library's
// division and products, down to this length. Best of 5 calls of sqrtrem,
// microseconds, on a loaded machine (thresholds 10,000 / 16,000 / 25,000 /
// 40,000 digits): 10,000 digits 56 / 55 / 54 / 56, 14,000 105 / 97 / 94 /
// 101, 20,000 174 / 168 / 212 / 198, 30,000 357 / 360 / 372 / 477, 40,000
// 995 / 842 / 875 / 2,445.
constexpr std::size_t kLimbRootDigits = 16000;

// --- Modular powers (natural/powm_barrett.cpp, natural/powm_montgomery.cpp) ---

// Moduli of this many digits and more take Barrett's reduction over the
// library's products, which are by transform there; shorter ones
// Montgomery's multiplication on binary words (2 n^2 word products per
// product, 1.5 n^2 per square). The same power (odd modulus, 60-digit
// exponent) by both, least of three runs on a loaded machine, Montgomery
// against Barrett in ms: 3,000 digits 8.1 against 16.3; 4,000 13.7 against 21.1;
// 5,000 17.6 against 17.8; 6,000 26.0 against 25.4; 8,000 50.8 against
// 38.9; 10,000 81.4 against 48.4.
constexpr std::size_t kBarrettPowerMinDigits = 5000;
// Moduli of at least this many bits take the dedicated square; shorter ones
// square by the product (kernel/montgomery_words.cpp). bench/calibrate
// --modular-powers-only (64-bit words, loaded machine), product against
// square in us: 1,024 bits 0.31 against 0.40; 1,536 0.70 against 0.71;
// 2,048 1.22 against 1.15; 3,072 2.76 against 2.30; 6,144 10.7 against
// 8.3. Its power sweep above: 5,000 digits 15.3 ms against 15.6, 6,000
// 22.0 against 20.6.
constexpr std::size_t kMontgomerySquareMinBits = 2048;

// --- Division (natural/divide.cpp, natural/divide_newton.cpp) ---

// Newton's method pays for its reciprocal only when the quotient and the
// divisor are both long. Long division serves while the quotient is shorter
// than kNewtonMinQuotientCells, the divisor shorter than
// kNewtonMinDivisorCells (Newton's quotient pieces are then short), or
// quotient length x divisor length is below kNewtonMinWorkCells^2.
// Measured with bench/calibrate (least times of both methods, in us), with
// Newton's products by wrap-around transforms: 10,000 by 5,000 digits 62.4
// against 63.8, 12,000 by 6,000 83.0 against 67.3; 20,000 by 2,000 94.6
// against 123, 30,000 by 3,000 210 against 184; quotients by 40,000 digits
// went either way at 500 digits in three runs (62.8 against 64.8, 77.5
// against 73.0) and to Newton's method from 750 in each (81.7 against
// 75.9, 85.1 against 81.5). (Before those products, with
// bench/number_bench BM_DivideMethod, long division won up to 16,000 by
// 8,000 digits and lost from 20,000 by 10,000; it won at 40,000 by 4,000
// and tied at 60,000 by 6,000.)
constexpr std::size_t kNewtonMinQuotientCells = 750;
constexpr std::size_t kNewtonMinDivisorCells = 3000;
constexpr std::size_t kNewtonMinWorkCells = 6000;
// Newton's products are wrap-around ones (natural/multiply_wrapped.cpp: the
// estimate's by Y, the check's by D and each reciprocal step's, the first
// two with their factor's transforms made once) when the shorter factor has
// at least this many cells (a quotient piece, or half a reciprocal); below
// it, whole products by the method multiply.cpp chooses.
// bench/calibrate, Newton's division of 10 x `size` digits by `size`, whole
// products against wrap-around ones: 1,000 digits 54.9 against 61.1, 1,250
// 75.0 against 71.6, 1,500 98.0 against 87.7, 2,500 216 against 146 (and
// in an earlier run 54.0 against 59.9 and 71.1 against 70.1). A division
// by a much longer divisor, in one piece, takes the whole products by the
// transform count of wrapped_product_pays.
constexpr std::size_t kNewtonWrappedMinCells = 1250;
// Recursive division (natural/divide_recursive.cpp) takes over from long
// division when the quotient and the divisor both have at least
// kRecursiveDivisionMinCells cells; inside it, blocks of quotient shorter
// than kRecursiveDivisionLeafCells are found by long division. Newton's
// method takes over from it at divisors of kNewtonOverRecursiveCells
// cells, or of kNewtonOverRecursiveBalancedCells when the quotient is at
// most about twice as long as the divisor (over a long quotient Newton's
// reciprocal pays for itself sooner). bench/calibrate, two runs, in us:
// 2 x size by size, long division against recursive, 18.5/18.2 and
// 23.8/24.2 at 2,500 cells, 24.8/23.9 and 33.0/30.0 at 3,000, 70/58 and
// 78/62 at 5,000; leaves for 10,000 by 5,000: 60.1 and 66.5 us at 500
// cells, 56.4 and 58.1 at 1,000, 56.2 and 62.0 at 1,250, 61 and 67 at
// 1,500. Recursive against Newton's method with its wrap-around products
// (natural/divide_*.cpp called directly, least of 15 calls, us): 10 x size
// by size, 228 against 207 at 3,000, 322 against 203 at 3,500, 414 against
// 305 at 4,000 (bench/calibrate: 441 against 312 at 4,000, 1,039 against
// 460 at 7,000); 2 x size by size, 63 against 75 at 5,000, 83 against 76 at
// 6,000, 105 against 94 at 7,000, 143 against 150 at 8,000 (Newton's
// transforms step up a power of two there), 231 against 166 at 12,000;
// 5 x 3,000 96 against 97, 4 x 4,000 125 against 121, 3 x 5,000 129 against
// 113. So recursion serves only quotients up to about twice the divisor,
// from 3,000 to 6,000 cells.
constexpr std::size_t kRecursiveDivisionMinCells = 3000;
constexpr std::size_t kRecursiveDivisionLeafCells = 1000;
constexpr std::size_t kNewtonOverRecursiveCells = 3000;
constexpr std::size_t kNewtonOverRecursiveBalancedCells = 6000;
// Reciprocals of fewer digits than this are found by long division, as the
// exact floor of 10^(2p) / D; longer ones by a Newton step from one of half
// the length. Measured with BM_Divide: at 2,500, 5,000 and 8,000 cells
// divisions of 10^5 and 10^6 digits came within 8% of each other.
constexpr std::size_t kReciprocalLongDivisionCells = 2500;

// --- Radix conversion (natural/hex_text.cpp) ---

// Hex text of at most this many digits is read with machine words
// (natural/hex_text_basecase.cpp); longer text is cut into 2^k leaves of
// equal length no longer than this, and joined over powers 16^(leaf * 2^k)
// (natural/hex_text.cpp). bench/calibrate, reading the hex text of values
// of 10,000, 30,000 and 100,000 digits: 3,052 us with leaves of at most 512
// digits, 2,940 with 768, 2,995 with 1,024, 3,383 with 1,536, 3,520 with
// 2,048; best of 5 in a separate sweep, 768 against 1,024: 107 and 108 us
// at 10^4 digits, 2,703 and 2,673 at 10^5, 41,900 and 44,900 at 10^6.
constexpr std::size_t kLeafHexDigits = 1024;
// Values of at most this many decimal digits are turned into binary words
// directly (natural/hex_text_basecase.cpp); longer ones are cut into 2^k
// leaves of equal length no longer than this, and joined over powers
// 10^(leaf * 2^k). bench/calibrate, writing the same values in hex: 2,119
// us with leaves of at most 1,152 digits, 1,746 with 2,304, 1,790 with
// 3,072, 1,811 with 4,608, 1,730 with 6,144, 1,820 with 9,216; best of 5 in
// a separate sweep, 4,608 against 6,144, twice: 61.8 and 56.7 us, 80.9 and
// 77.1 at 10^4 digits, 1,747 and 1,718, 2,233 and 2,208 at 10^5.
constexpr std::size_t kLeafDecimalDigits = 6144;

// --- Text in other bases (natural/radix_text.cpp) ---

// Text of a base that is neither 10 nor a power of two, of at most this
// many digits, is read with machine words (natural/radix_text_basecase.cpp);
// longer text is cut into 2^k leaves of equal length no longer than this.
// bench/calibrate --other-bases-only, reading the text in bases 3 and 36 of
// values of 10,000, 30,000 and 100,000 digits, three runs on a loaded
// machine: 7,750, 7,926 and 7,926 us with leaves of at most 512 digits,
// 7,773, 8,824 and 8,128 with 768, 8,624, 8,554 and 8,324 with 1,024,
// 9,978 to 11,945 with 2,048.
constexpr std::size_t kLeafRadixReadDigits = 512;
// The same for writing such text: values of at most this many digits of the
// base are written with machine words, longer ones divided by powers of
// the base down to leaves of equal length no longer than this.
// The same runs, writing those values in bases 3 and 36: 19,544, 22,724
// and 18,810 us with leaves of at most 512 digits, 19,144, 15,982 and
// 18,927 with 768, 20,327, 17,453 and 18,514 with 1,024, 25,410 to 28,031
// with 4,096: flat from 256 to 2,048 within the noise.
constexpr std::size_t kLeafRadixWriteDigits = 768;

// --- Greatest common divisors (natural/gcd_binary_half.cpp) ---

// Values of at least this many bits have their gcd reduced by the half-gcd;
// shorter ones by Lehmer's steps alone. Measured with a loop of gcds of
// random values, best of 5 on a loaded machine: at 10^4 digits (33,000
// bits) 0.9 ms by Lehmer's steps alone, 1.1 to 1.3 ms with the half-gcd
// from 3,840 to 16,000 bits; at 3*10^4 digits 5 ms with it from 64,000
// bits, 6 ms without.
constexpr std::size_t kGcdHalfBits = 64 * 800;
// The half-gcd removes an excess of fewer bits than this by Lehmer's steps
// (on the leading part of twice the excess), a larger one by recursion.
// At 10^5 digits, 4,000 to 16,000 bits gave the same time within the noise.
constexpr std::size_t kGcdHalfExcessBits = 64 * 125;
// gcdext (integer/gcd.cpp) keeps the binary gcd's whole matrix, and so both
// cofactors, for values shorter than this many digits; on longer ones the
// second row of the matrix costs more than the one division that finds the
// second cofactor from the first. Measured (best of 3, loaded machine): at
// 1,000 digits 51 us with both rows, 53 us with one and the division; at
// 10^4 digits 3.1 to 4.4 ms with both, 1.8 to 1.9 ms with one.
constexpr std::size_t kGcdExtBothCofactorsDigits = 2000;

// The crossovers in use. They start at the defaults above, and only the
// calibration program changes them, before it computes anything and with
// no other thread running: every method reads them once per call, outside
// its loops, so a plain struct costs the hot paths nothing.
struct Tuning {
    std::size_t small_product_cells = kSmallProductCells;
    std::size_t ntt_threshold_cells = kNttThresholdCells;
    std::size_t ntt_threshold_balanced_cells = kNttThresholdBalancedCells;
    std::size_t balanced_ratio = kBalancedRatio;
    std::size_t square_min_limbs = kSquareMinLimbs;
    std::size_t karatsuba_min_limbs = kKaratsubaMinLimbs;
    std::size_t karatsuba_over_transform_cells = kKaratsubaOverTransformCells;
    std::size_t binary_transform_threshold_words = kBinaryTransformThresholdWords;
    std::size_t newton_min_quotient_cells = kNewtonMinQuotientCells;
    std::size_t newton_min_divisor_cells = kNewtonMinDivisorCells;
    std::size_t newton_min_work_cells = kNewtonMinWorkCells;
    std::size_t newton_wrapped_min_cells = kNewtonWrappedMinCells;
    std::size_t reciprocal_long_division_cells = kReciprocalLongDivisionCells;
    std::size_t recursive_division_min_cells = kRecursiveDivisionMinCells;
    std::size_t recursive_division_leaf_cells = kRecursiveDivisionLeafCells;
    std::size_t newton_over_recursive_cells = kNewtonOverRecursiveCells;
    std::size_t newton_over_recursive_balanced_cells = kNewtonOverRecursiveBalancedCells;
    std::size_t leaf_hex_digits = kLeafHexDigits;
    std::size_t leaf_decimal_digits = kLeafDecimalDigits;
    std::size_t leaf_radix_read_digits = kLeafRadixReadDigits;
    std::size_t leaf_radix_write_digits = kLeafRadixWriteDigits;
    std::size_t gcd_half_bits = kGcdHalfBits;
    std::size_t gcd_half_excess_bits = kGcdHalfExcessBits;
    std::size_t barrett_power_min_digits = kBarrettPowerMinDigits;
    std::size_t montgomery_square_min_bits = kMontgomerySquareMinBits;
    std::size_t limb_root_digits = kLimbRootDigits;
};

inline Tuning tuning;

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_TUNING_H
