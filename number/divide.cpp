// BigInt::divide and BigInt::modulo: truncating division with the sign rules,
// a short division for divisors that fit a machine word, and schoolbook long
// division for the rest.
#include "number/big_int.h"

#include <algorithm>
#include <utility>

#include "number/magnitude.h"

namespace {

// Short division handles divisors below 10^kShortDivisorMaxDigits. The running
// remainder r < d < 10^12 takes kShortDivisionStep digits at a time:
// r * 10^7 + chunk < 10^19 < 2^64, and each step's quotient is below 10^7.
constexpr std::size_t kShortDivisorMaxDigits = 12;
constexpr std::size_t kShortDivisionStep = 7;

uint64_t power_of_ten(std::size_t exponent) {
    uint64_t power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
}

// Value of the first `length` cells (at most 12 here, so below 10^12).
uint64_t word_value(const DigitCells& cells, std::size_t length) {
    uint64_t value = 0;
    for (std::size_t i = length; i-- > 0;) value = value * 10 + static_cast<uint64_t>(cells[i]);
    return value;
}

DigitCells cells_of_word(uint64_t value) {
    DigitCells cells;
    do {
        cells.push_back(static_cast<int32_t>(value % 10));
        value /= 10;
    } while (value != 0);
    return cells;
}

// |dividend| / d for 0 < d < 10^12. Writes the quotient's digits to
// quotient[0, length) when it is given (the quotient digit of a dividend cell
// has that cell's index); returns the remainder.
uint64_t short_divide(const DigitCells& dividend, std::size_t length, uint64_t divisor, int32_t* quotient) {
    uint64_t remainder = 0;
    std::size_t position = length;  // cells [position, length) are consumed
    // The first step takes the odd-sized top chunk so that later steps are
    // full; at least one cell is consumed per step.
    std::size_t step = length % kShortDivisionStep;
    if (step == 0) step = kShortDivisionStep;
    while (position > 0) {
        uint64_t chunk = 0;
        for (std::size_t k = 0; k < step; ++k) chunk = chunk * 10 + static_cast<uint64_t>(dividend[--position]);
        const uint64_t current = remainder * power_of_ten(step) + chunk;
        remainder = current % divisor;
        if (quotient) {
            uint64_t part = current / divisor;  // below 10^step
            for (std::size_t k = 0; k < step; ++k, part /= 10) quotient[position + k] = static_cast<int32_t>(part % 10);
        }
        step = kShortDivisionStep;
    }
    return remainder;
}

// remainder -= divisor, for remainder >= divisor (remainder may be padded).
void subtract_in_place(DigitCells& remainder, const DigitCells& divisor, std::size_t divisor_length) {
    int32_t borrow = 0;
    for (std::size_t i = 0; i < remainder.size(); ++i) {
        if (i >= divisor_length && borrow == 0) break;
        int32_t cell = remainder[i] - borrow - (i < divisor_length ? divisor[i] : 0);
        borrow = cell < 0 ? 1 : 0;
        remainder[i] = cell + 10 * borrow;
    }
}

// Schoolbook long division: digits of the dividend are brought down one at a
// time into the running remainder, and each quotient digit is the number of
// times the divisor still fits (at most 9, since the running remainder stays
// below 10 times the divisor). Costs O(dividend length * divisor length).
// Writes quotient[0, length) when it is given.
void long_divide(const DigitCells& dividend, std::size_t length, const DigitCells& divisor_cells,
                 int32_t* quotient, DigitCells& remainder_out) {
    const std::size_t divisor_length = significant_length(divisor_cells);
    const DigitCells divisor(divisor_cells.begin(), divisor_cells.begin() + divisor_length);
    DigitCells running;  // may be padded with zero cells on top
    running.reserve(divisor_length + 2);
    for (std::size_t position = length; position-- > 0;) {
        running.insert(running.begin(), dividend[position]);
        int32_t digit = 0;
        while (compare_magnitudes(running, divisor) >= 0) {
            subtract_in_place(running, divisor, divisor_length);
            ++digit;
        }
        // Keep the running remainder short: at most divisor_length + 1 cells.
        running.resize(std::max<std::size_t>(significant_length(running), 1));
        if (quotient) quotient[position] = digit;
    }
    trim_zero_cells(running);
    remainder_out = std::move(running);
}

// Divides magnitudes; the divisor is not zero. `quotient` may be null when
// only the remainder is wanted.
void divide_magnitudes(const DigitCells& dividend, const DigitCells& divisor, DigitCells* quotient,
                       DigitCells& remainder) {
    const std::size_t dividend_length = significant_length(dividend);
    const std::size_t divisor_length = significant_length(divisor);
    if (divisor_length > dividend_length) {
        // |divisor| > |dividend|: quotient 0, the dividend is the remainder.
        if (quotient) quotient->assign(1, 0);
        remainder.assign(dividend.begin(), dividend.begin() + std::max<std::size_t>(dividend_length, 1));
        return;
    }
    int32_t* quotient_cells = nullptr;
    if (quotient) {
        quotient->assign(dividend_length, 0);
        quotient_cells = quotient->data();
    }
    if (divisor_length <= kShortDivisorMaxDigits) {
        remainder = cells_of_word(short_divide(dividend, dividend_length, word_value(divisor, divisor_length),
                                               quotient_cells));
    } else {
        long_divide(dividend, dividend_length, divisor, quotient_cells, remainder);
    }
    if (quotient) trim_zero_cells(*quotient);
}

bool is_zero_magnitude(const DigitCells& cells) { return significant_length(cells) == 0; }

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
    divide_magnitudes(cells_or_zero(digits), divisor.digits, &quotient_cells, remainder_cells);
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
    divide_magnitudes(cells_or_zero(digits), divisor.digits, nullptr, remainder_cells);
    digits = std::move(remainder_cells);  // keeps the dividend's sign
    release_excess_storage(digits);
    return true;
}
