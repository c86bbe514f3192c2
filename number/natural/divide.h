// Division of magnitudes held as decimal digit cells (internal to the number
// library). Each method lives in its own file; divide.cpp chooses.
//
// Every method takes the dividend's and the divisor's significant cells
// (a_count >= d_count, the divisor's top cell not zero), writes the quotient
// to `quotient` unless it is null, and the remainder to `remainder`; both come
// out normalized.
#ifndef NUMBER_NATURAL_DIVIDE_H
#define NUMBER_NATURAL_DIVIDE_H

#include <cstddef>
#include <cstdint>

#include "number/natural/cells.h"

// Divisors below 10^kWordDivisorMaxDigits are one machine word.
constexpr std::size_t kWordDivisorMaxDigits = 12;

// Newton's method pays for its reciprocal only when the quotient and the
// divisor are both long. Long division serves while the quotient is shorter
// than kNewtonMinQuotientCells, the divisor shorter than
// kNewtonMinDivisorCells (Newton's quotient pieces are then short), or
// quotient length x divisor length is below kNewtonMinWorkCells^2.
// Calibrated with bench/number_bench (BM_DivideMethod, both methods on
// dividends twice and ten times the divisor's length): long division won up
// to 16,000 by 8,000 digits and lost from 20,000 by 10,000; it won at
// 40,000 by 4,000 and tied at 60,000 by 6,000.
constexpr std::size_t kNewtonMinQuotientCells = 2500;
constexpr std::size_t kNewtonMinDivisorCells = 6000;
constexpr std::size_t kNewtonMinWorkCells = 9000;
// Reciprocals of fewer digits than this are found by long division, as the
// exact floor of 10^(2p) / D; longer ones by a Newton step from one of half
// the length. Calibrated with BM_Divide: at 2,500, 5,000 and 8,000 cells
// divisions of 10^5 and 10^6 digits came within 8% of each other.
constexpr std::size_t kReciprocalLongDivisionCells = 2500;

// Short division by a divisor of at most kWordDivisorMaxDigits cells
// (divide_word.cpp). Linear in the dividend's length.
void word_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                 DigitCells* quotient, DigitCells& remainder);

// Long division on packed limbs (divide_basecase.cpp). Costs about
// (quotient length) x (divisor length) / 64 machine multiplications.
void basecase_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                       DigitCells* quotient, DigitCells& remainder);

// Division through a Newton reciprocal and fast products
// (divide_newton.cpp). Costs a few products of the divisor's length per
// divisor length of quotient.
void newton_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                   DigitCells* quotient, DigitCells& remainder);

// Chooses among the methods above by the operands' lengths (divide.cpp).
void divide_cells(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                  DigitCells* quotient, DigitCells& remainder);

// Divides magnitudes (normalized or padded; the divisor not zero):
// `quotient` (unless null) and `remainder` come out normalized.
void divide_magnitudes(const DigitCells& dividend, const DigitCells& divisor, DigitCells* quotient,
                       DigitCells& remainder);

#endif  // NUMBER_NATURAL_DIVIDE_H
