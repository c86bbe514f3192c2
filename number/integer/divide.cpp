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

// The remainder's cells from a machine word, in the value's own storage.
void store_word(uint64_t value, DigitCells& cells) {
    int32_t digits[20];
    cells.assign(digits, digits + write_word_cells(value, digits));
    release_excess_storage(cells);
}

// Gives back the storage beyond the slack of a value an operation shortened;
// for a short value it is one comparison.
void keep_quotient_within_bound(DigitCells& cells) {
    trim_zero_cells(cells);
    release_excess_storage(cells);
}

// A divisor of one machine word divides the dividend's cells in place, and
// the remainder is a machine word: no buffer, no method to choose. The
// signs as BigInt::divide gives them.
void divide_by_word(BigInt& dividend, uint64_t divisor, bool divisor_negative, BigInt& remainder) {
    DigitCells& cells = dividend.digits;
    const bool dividend_negative = dividend.negative;
    const std::size_t length = significant_length(cells);
    const uint64_t rest = word_divide_in_place(cells.data(), length, divisor);
    cells.resize(length);
    keep_quotient_within_bound(cells);
    dividend.negative = dividend_negative != divisor_negative && !is_zero_magnitude(cells);
    if (&remainder != &dividend) {
        store_word(rest, remainder.digits);
        remainder.negative = dividend_negative;
    }
}

}  // namespace

// Quotient truncated toward zero, negative by the exclusive or of the signs
// unless it is zero; the remainder takes the dividend's sign even when it is
// zero, so (-10) / 5 leaves a negative-zero remainder. An empty dividend is
// zero; a divisor that is zero or empty is refused.
bool BigInt::divide(const BigInt& divisor, BigInt& remainder) {
    const std::size_t divisor_length = significant_length(divisor.digits);
    if (divisor_length == 0) return false;
    if (divisor_length <= kWordDivisorMaxDigits) {
        // Read before anything is written: the divisor may be the receiver
        // or the remainder.
        divide_by_word(*this, word_value(divisor.digits.data(), divisor_length), divisor.negative, remainder);
        return true;
    }
    const std::size_t dividend_length = significant_length(digits);
    if (long_division_chosen(dividend_length, divisor_length)) {
        // Long division reads both operands before it writes: the quotient
        // goes straight to the receiver's cells, the remainder to its own
        // (either may be the divisor), with no buffer between. A remainder
        // that is the receiver itself is dropped (a buffer takes it).
        const bool dividend_negative = negative;
        const bool signs_differ = negative != divisor.negative;
        if (&remainder == this) {
            ScratchBuffer<int32_t> dropped(divisor_length);
            basecase_divide(digits.data(), dividend_length, divisor.digits.data(), divisor_length, &digits,
                            *dropped);
        } else {
            basecase_divide(digits.data(), dividend_length, divisor.digits.data(), divisor_length, &digits,
                            remainder.digits);
            release_excess_storage(remainder.digits);
            remainder.negative = dividend_negative;
        }
        release_excess_storage(digits);
        negative = signs_differ && !is_zero_magnitude(digits);
        return true;
    }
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
    const std::size_t divisor_length = significant_length(divisor.digits);
    if (divisor_length == 0) return false;
    if (divisor_length <= kWordDivisorMaxDigits) {
        // The remainder of a word divisor is a word: no buffer either.
        const uint64_t word = word_value(divisor.digits.data(), divisor_length);
        store_word(word_remainder(digits.data(), significant_length(digits), word), digits);
        return true;
    }
    const std::size_t dividend_length = significant_length(digits);
    if (long_division_chosen(dividend_length, divisor_length)) {
        // The remainder straight over the dividend's cells (long division
        // reads them first).
        basecase_divide(digits.data(), dividend_length, divisor.digits.data(), divisor_length, nullptr, digits);
        release_excess_storage(digits);
        return true;
    }
    DigitCells remainder_cells = take_buffer<int32_t>(divisor.digits.size());
    divide_magnitudes(digits, divisor.digits, nullptr, remainder_cells);
    store_cells(digits, std::move(remainder_cells));  // keeps the dividend's sign
    release_excess_storage(digits);
    return true;
}

}  // namespace factpow
