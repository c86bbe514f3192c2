// BigInt::divide and BigInt::modulo: the sign rules and the choice of
// method by the operands' lengths. The methods are in divide_word.cpp,
// divide_basecase.cpp and divide_newton.cpp.
#include "number/big_int.h"

#include <algorithm>
#include <utility>

#include "number/divide.h"
#include "number/magnitude.h"

namespace {

// Whether Newton's method is the faster for these lengths (see divide.h).
bool newton_division_is_faster(std::size_t quotient_cells, std::size_t divisor_cells) {
    // In 64 bits: on a 32-bit target the product of two lengths may not fit
    // std::size_t.
    const uint64_t work = uint64_t{quotient_cells} * divisor_cells;
    return quotient_cells >= kNewtonMinQuotientCells && divisor_cells >= kNewtonMinDivisorCells &&
           work >= uint64_t{kNewtonMinWorkCells} * kNewtonMinWorkCells;
}

}  // namespace

void divide_cells(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                  DigitCells* quotient, DigitCells& remainder) {
    if (d_count <= kWordDivisorMaxDigits) {
        word_divide(a, a_count, d, d_count, quotient, remainder);
    } else if (!newton_division_is_faster(a_count - d_count + 1, d_count)) {
        basecase_divide(a, a_count, d, d_count, quotient, remainder);
    } else {
        newton_divide(a, a_count, d, d_count, quotient, remainder);
    }
}

namespace {

// Divides magnitudes; the divisor is not zero. `quotient` may be null when
// only the remainder is wanted. An empty dividend is zero: it has no
// significant cells, so it takes the path of a dividend below the divisor.
void divide_magnitudes(const DigitCells& dividend, const DigitCells& divisor, DigitCells* quotient,
                       DigitCells& remainder) {
    const std::size_t dividend_length = significant_length(dividend);
    const std::size_t divisor_length = significant_length(divisor);
    if (divisor_length > dividend_length) {
        // |divisor| > |dividend|: quotient 0, the dividend is the remainder.
        if (quotient) quotient->assign(1, 0);
        remainder.assign(dividend.begin(), dividend.begin() + static_cast<std::ptrdiff_t>(dividend_length));
        trim_zero_cells(remainder);
        return;
    }
    divide_cells(dividend.data(), dividend_length, divisor.data(), divisor_length, quotient, remainder);
}

}  // namespace

// Quotient truncated toward zero, negative by the exclusive or of the signs
// unless it is zero; the remainder takes the dividend's sign even when it is
// zero, so (-10) / 5 leaves a negative-zero remainder. An empty dividend is
// zero; a divisor that is zero or empty is refused.
bool BigInt::divide(const BigInt& divisor, BigInt& remainder) {
    if (is_zero_magnitude(divisor.digits)) return false;
    // Read everything before writing: the divisor may be the receiver.
    const bool dividend_negative = negative;
    const bool signs_differ = negative != divisor.negative;
    DigitCells quotient_cells;
    DigitCells remainder_cells;
    divide_magnitudes(digits, divisor.digits, &quotient_cells, remainder_cells);
    remainder.digits = std::move(remainder_cells);
    remainder.negative = dividend_negative;
    digits = std::move(quotient_cells);
    release_excess_storage(digits);  // room for a quotient as long as the dividend
    release_excess_storage(remainder.digits);  // room for one as long as the divisor
    negative = signs_differ && !is_zero_magnitude(digits);
    return true;
}

bool BigInt::modulo(const BigInt& divisor) {
    if (is_zero_magnitude(divisor.digits)) return false;
    DigitCells remainder_cells;
    divide_magnitudes(digits, divisor.digits, nullptr, remainder_cells);
    digits = std::move(remainder_cells);  // keeps the dividend's sign
    release_excess_storage(digits);
    return true;
}
