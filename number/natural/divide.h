// Division of magnitudes held as decimal digit cells (internal to the number
// library). Each method lives in its own file; divide.cpp chooses.
//
// Every method takes the dividend's and the divisor's significant cells
// (a_count >= d_count, the divisor's top cell not zero), writes the quotient
// to `quotient` unless it is null, and the remainder to `remainder`; both come
// out normalized.
#ifndef FACTPOW_NATURAL_DIVIDE_H
#define FACTPOW_NATURAL_DIVIDE_H

#include <cstddef>
#include <cstdint>

#include "number/kernel/tuning.h"
#include "number/natural/cells.h"

namespace factpow::detail {

// Divisors below 10^kWordDivisorMaxDigits are one machine word.
constexpr std::size_t kWordDivisorMaxDigits = 12;


// Short division by a divisor of at most kWordDivisorMaxDigits cells
// (divide_word.cpp). Linear in the dividend's length.
void word_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                 DigitCells* quotient, DigitCells& remainder);
// Its direct forms, on cells[0, count) (count may be 0: zero) and a
// divisor 0 < divisor < 10^kWordDivisorMaxDigits, with no buffer at all:
// the first writes the quotient over the cells (the same count of cells,
// zeros on top) and returns the remainder; the second only returns the
// remainder, which for a long dividend it finds without a quotient's chain
// of divisions (weighted block sums for a divisor below 2^32, lanes for a
// larger one).
uint64_t word_divide_in_place(int32_t* cells, std::size_t count, uint64_t divisor);
uint64_t word_remainder(const int32_t* cells, std::size_t count, uint64_t divisor);
// cells[0, k) = the digits of value, k (at most 20) returned; one cell 0
// for zero.
std::size_t write_word_cells(uint64_t value, int32_t* cells);

// A divisor below this is a machine word that divides in one pass from the
// top, several cells per hardware division while it is below 10^12.
constexpr uint64_t kLargestDividingWord = 1000000000000000000ULL;  // 10^18

// quotient /= divisor for 0 < divisor < kLargestDividingWord, in one pass
// over quotient's own cells (normalized, padded or empty); returns the
// remainder. The quotient is normalized (divide_word.cpp).
uint64_t divide_by_word_into(DigitCells& quotient, uint64_t divisor);
// dividend % divisor, the same pass without writing a quotient.
uint64_t word_remainder(const DigitCells& dividend, uint64_t divisor);

// Long division on packed limbs (divide_basecase.cpp). Costs about
// (quotient length) x (divisor length) / 64 machine multiplications.
void basecase_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                       DigitCells* quotient, DigitCells& remainder);
// The same for the quotient alone: the remainder is never converted to
// cells.
void basecase_quotient(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                       DigitCells& quotient);

// Its core on limbs of b = 10^8 held as int64 (divide_basecase.cpp): r[0, m]
// (m >= n limbs and a zero limb r[m] on top) by d[0, n) (n >= 2, d[n-1]
// not zero). q[0, m - n + 1) gets the quotient limbs (q has one limb more,
// which ends zero), r[0, n) the remainder, all in 0..b-1; r[n, m] end zero.
void basecase_divide_limbs(int64_t* r, std::size_t m, const int64_t* d, std::size_t n, int64_t* q);

// Divide-and-conquer division (divide_recursive.cpp): each block of
// quotient as long as the divisor by two divisions and two products of half
// the length, down to long division for short blocks. Per divisor length of
// quotient it costs about one product of the divisor's length per level of
// the recursion, and the long divisions at its leaves.
void recursive_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                      DigitCells* quotient, DigitCells& remainder);

// Division through a Newton reciprocal and fast products
// (divide_newton.cpp). Costs a few products of the divisor's length per
// divisor length of quotient. The quotient may be the dividend's own
// storage (quotient->data() == a): each piece of it is written over the
// dividend's cells that piece has just read.
void newton_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                   DigitCells* quotient, DigitCells& remainder);
// The same over the dividend's own cells, cells[0, a_count), which then
// hold the quotient (normalized); the remainder goes to *remainder, unless
// null. No buffer for the running remainder: each piece's remainder and
// quotient take the dividend's cells that piece has read. The divisor lies
// outside `cells` and may be *remainder.
void newton_divide_in_place(DigitCells& cells, std::size_t a_count, const int32_t* d, std::size_t d_count,
                            DigitCells* remainder);

// Chooses among the methods above by the operands' lengths and the
// crossovers in kernel/tuning.h (divide.cpp). long_division_chosen says
// whether it takes basecase_divide for these significant lengths, which
// reads both operands before it writes anything, so that its quotient and
// remainder may go straight to the operands' own storage. Every method
// writes the remainder only after it has read both operands, so the
// remainder may be either operand's storage (the quotient may not).
bool long_division_chosen(std::size_t a_count, std::size_t d_count);
// Whether divide_cells takes newton_divide for these significant lengths.
bool newton_division_chosen(std::size_t a_count, std::size_t d_count);
void divide_cells(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                  DigitCells* quotient, DigitCells& remainder);

// Divides magnitudes (normalized or padded; the divisor not zero):
// `quotient` (unless null) and `remainder` come out normalized.
void divide_magnitudes(const DigitCells& dividend, const DigitCells& divisor, DigitCells* quotient,
                       DigitCells& remainder);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_DIVIDE_H
