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
#ifndef NUMBER_KERNEL_TUNING_H
#define NUMBER_KERNEL_TUNING_H

#include <cstddef>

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

// Squares shorter than this many 8-digit limbs take long multiplication's
// general loops (kernel/limb_arithmetic.cpp): the square's triangle of
// products is mostly edges there (24 limbs took 188 ns by the triangle and
// 163 ns by all products, 32 limbs the same, 48 limbs 412 ns against 450).
constexpr std::size_t kSquareMinLimbs = 40;

// --- Binary products (natural/binary_multiply.cpp) ---

// Long multiplication serves while the shorter operand has fewer words than
// this; the transform above. bench/calibrate, n words by n words, long
// multiplication against the transform: 48 words 1.28 us against 1.91, 64
// words 2.33 against 2.24, 96 words 5.31 against 3.50.
constexpr std::size_t kBinaryTransformThresholdWords = 64;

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
// Reciprocals of fewer digits than this are found by long division, as the
// exact floor of 10^(2p) / D; longer ones by a Newton step from one of half
// the length. Measured with BM_Divide: at 2,500, 5,000 and 8,000 cells
// divisions of 10^5 and 10^6 digits came within 8% of each other.
constexpr std::size_t kReciprocalLongDivisionCells = 2500;

// --- Radix conversion (natural/hex_text.cpp) ---

// Hex text of at most this many digits is read with machine words; longer
// text is split over powers 16^(kLeafHexDigits * 2^k). Set with
// bench/number_bench BM_ParseHex. bench/calibrate, reading the hex text of
// a 100,000-digit value, in two runs: 2.65 and 2.85 ms with leaves of 512
// digits, 2.88 and 3.12 with 1,024, 3.48 and 3.87 with 2,048 (with the
// other crossovers at its own best values; 512 is a candidate, not yet
// measured side by side with bench/ratios.py).
constexpr std::size_t kLeafHexDigits = 1024;
// Values of at most this many decimal digits are turned into binary words
// directly; longer ones are split over powers 10^(kLeafDecimalDigits * 2^k).
// Set with bench/number_bench BM_PrintHex. bench/calibrate, writing
// 100,000 digits in hex, in two runs: 2.54 and 2.92 ms with leaves of 576
// digits, 2.45 and 2.55 with 1,152, 2.43 and 2.51 with 2,304, 2.64 and
// 2.84 with 4,608: flat from 1,152 to 2,304.
constexpr std::size_t kLeafDecimalDigits = 1152;

// The crossovers in use. They start at the defaults above, and only the
// calibration program changes them, before it computes anything and with
// no other thread running: every method reads them once per call, outside
// its loops, so a plain struct costs the hot paths nothing.
struct Tuning {
    std::size_t ntt_threshold_cells = kNttThresholdCells;
    std::size_t ntt_threshold_balanced_cells = kNttThresholdBalancedCells;
    std::size_t balanced_ratio = kBalancedRatio;
    std::size_t square_min_limbs = kSquareMinLimbs;
    std::size_t binary_transform_threshold_words = kBinaryTransformThresholdWords;
    std::size_t newton_min_quotient_cells = kNewtonMinQuotientCells;
    std::size_t newton_min_divisor_cells = kNewtonMinDivisorCells;
    std::size_t newton_min_work_cells = kNewtonMinWorkCells;
    std::size_t newton_wrapped_min_cells = kNewtonWrappedMinCells;
    std::size_t reciprocal_long_division_cells = kReciprocalLongDivisionCells;
    std::size_t leaf_hex_digits = kLeafHexDigits;
    std::size_t leaf_decimal_digits = kLeafDecimalDigits;
};

inline Tuning tuning;

#endif  // NUMBER_KERNEL_TUNING_H
