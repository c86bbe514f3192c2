// Division of magnitudes held as decimal digit cells (internal to the number
// library). Each method lives in its own file; divide.cpp chooses.
//
// Every method takes the dividend's and the divisor's significant cells
// (a_count >= d_count, the divisor's top cell not zero), writes the quotient
// to `quotient` unless it is null, and the remainder to `remainder`; both come
// out normalized.
#ifndef NUMBER_DIVIDE_H
#define NUMBER_DIVIDE_H

#include <cstddef>
#include <cstdint>

#include "number/big_int.h"
#include "number/magnitude.h"

// Divisors below 10^kWordDivisorMaxDigits are one machine word.
constexpr std::size_t kWordDivisorMaxDigits = 12;

// Digits of a reciprocal beyond what a quotient piece needs (divide_newton.cpp
// derives its error bound with 3).
constexpr std::size_t kNewtonGuardDigits = 3;

// Long division serves while the quotient or the divisor is shorter than
// this many cells; above, Newton's method wins. Calibrated with
// bench/number_bench (BM_Divide with the threshold at 1,500 to 6,000 cells:
// 10,000 by 5,000 digits took 153-156 us from 1,500 to 2,500, 163 at
// 4,000 and 193 at 6,000; 100,000-digit divisions moved by under 4%).
constexpr std::size_t kNewtonDivisionThresholdCells = 2500;

// Short division by a divisor of at most kWordDivisorMaxDigits cells
// (divide_word.cpp). Linear in the dividend's length.
void word_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                 DigitCells* quotient, DigitCells& remainder);

// Long division on packed limbs (divide_schoolbook.cpp). Costs about
// (quotient length) x (divisor length) / 64 machine multiplications.
void schoolbook_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                       DigitCells* quotient, DigitCells& remainder);

// Division through a Newton reciprocal and fast products
// (divide_newton.cpp). Costs a few products of the divisor's length per
// divisor length of quotient.
void newton_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                   DigitCells* quotient, DigitCells& remainder);

// Newton's method for many dividends and one divisor: the reciprocal is
// made once (divide_newton.cpp). Needs a divisor of more than
// kNewtonGuardDigits cells; takes dividends of any length, a quotient piece
// of at most piece_length digits per pair of products.
class NewtonDivider {
public:
    NewtonDivider(const int32_t* d, std::size_t d_count, std::size_t piece_length);
    void divide(const int32_t* a, std::size_t a_count, DigitCells* quotient, DigitCells& remainder) const;

    // The longest piece for a divisor of d_count cells.
    static std::size_t longest_piece(std::size_t d_count) { return d_count - kNewtonGuardDigits; }
    // Equal pieces, none longer than longest_piece, for a quotient of
    // quotient_count digits.
    static std::size_t even_piece_length(std::size_t quotient_count, std::size_t d_count);

private:
    BigInt divide_piece(BigInt& c) const;

    BigInt divisor_;
    std::size_t piece_length_;
    std::size_t precision_;
    BigInt reciprocal_;
};

// Chooses among the methods above by the operands' lengths (divide.cpp).
void divide_cells(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                  DigitCells* quotient, DigitCells& remainder);

#endif  // NUMBER_DIVIDE_H
