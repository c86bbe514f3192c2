// BigInt::divide and BigInt::modulo: the sign rules and the storage; the
// division of the magnitudes is natural/divide.h's.
#include "factpow/big_int.h"

#include <utility>

#include "number/natural/divide.h"

namespace factpow {
using namespace detail;

namespace {

// The cells a quotient can need: the dividend's less the divisor's, and one.
std::size_t quotient_room(const DigitCells& dividend, const DigitCells& divisor) {
    const std::size_t a = significant_length(dividend);
    const std::size_t d = significant_length(divisor);
    return a >= d ? a - d + 1 : 1;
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
    // Computed in buffers of the thread's working memory, then stored in the
    // values' own room where they have it.
    DigitCells quotient_cells = take_buffer<int32_t>(quotient_room(digits, divisor.digits));
    DigitCells remainder_cells = take_buffer<int32_t>(divisor.digits.size());
    divide_magnitudes(digits, divisor.digits, &quotient_cells, remainder_cells);
    store_cells(remainder.digits, std::move(remainder_cells));
    remainder.negative = dividend_negative;
    store_cells(digits, std::move(quotient_cells));
    release_excess_storage(digits);  // room for a quotient as long as the dividend
    release_excess_storage(remainder.digits);  // room for one as long as the divisor
    negative = signs_differ && !is_zero_magnitude(digits);
    return true;
}

bool BigInt::modulo(const BigInt& divisor) {
    if (is_zero_magnitude(divisor.digits)) return false;
    DigitCells remainder_cells = take_buffer<int32_t>(divisor.digits.size());
    divide_magnitudes(digits, divisor.digits, nullptr, remainder_cells);
    store_cells(digits, std::move(remainder_cells));  // keeps the dividend's sign
    release_excess_storage(digits);
    return true;
}

}  // namespace factpow
