// BigInt::divide and BigInt::modulo: the sign rules and the storage; the
// division of the magnitudes is natural/divide.h's.
#include "factpow/big_int.h"

#include <utility>

#include "number/natural/divide.h"

namespace factpow {
using namespace detail;

namespace {

// The remainder's cells from a machine word, in the value's own storage.
void store_word(uint64_t value, DigitCells& cells) {
    int32_t digits[20];
    cells.assign(digits, digits + write_word_cells(value, digits));
    release_excess_storage(cells);
}

// Trims a value an operation shortened and gives back its storage beyond
// the slack; for a short value it is one comparison.
void trim_within_bound(DigitCells& cells) {
    trim_zero_cells(cells);
    release_excess_storage(cells);
}

// The receiver's cells = the quotient's. Its own storage when that holds
// the quotient within a value's bound; otherwise the quotient's buffer
// becomes its storage, without a copy, and the old storage (as long as the
// dividend) goes to the working memory, where the next refill of a loop
// finds it. Either way the working memory gets back one buffer for the one
// taken.
void store_quotient(DigitCells& cells, DigitCells&& quotient) {
    if (cells.capacity() >= quotient.size() && cells.capacity() <= most_kept_capacity(quotient.size())) {
        cells.assign(quotient.begin(), quotient.end());
    } else {
        cells.swap(quotient);
    }
    give_back_buffer(std::move(quotient));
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
    trim_within_bound(cells);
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
        // that is the receiver itself is dropped, never made.
        const bool dividend_negative = negative;
        const bool signs_differ = negative != divisor.negative;
        if (&remainder == this) {
            basecase_quotient(digits.data(), dividend_length, divisor.digits.data(), divisor_length, digits);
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
    // Recursive division or Newton's method. The remainder goes to the
    // remainder's own cells (every method writes it only after reading both
    // operands, so it may be the divisor); Newton's method finds both in the
    // dividend's cells (below), recursive division its quotient in a buffer
    // of its own, since it writes it while it still reads the dividend. No
    // copy of the dividend, and nothing zero-filled here.
    const bool dividend_negative = negative;
    const bool signs_differ = negative != divisor.negative;
    if (dividend_length < divisor_length) {
        // Quotient 0; the dividend's cells are the remainder.
        if (&remainder != this) {
            remainder.digits.swap(digits);
            trim_within_bound(remainder.digits);
            remainder.negative = dividend_negative;
        }
        digits.assign(1, 0);  // in the remainder's old storage, if it was swapped
        release_excess_storage(digits);
        negative = false;
        return true;
    }
    if (&divisor != this && newton_division_chosen(dividend_length, divisor_length)) {
        // Newton's method works in the receiver's own cells: each piece's
        // remainder and quotient take the dividend's cells it has just read,
        // with no buffer beside the dividend for either. Short of room, the
        // remainder gets its storage before the division, not from the
        // buffers the division gives back (those stay for the next call of
        // a loop); one too long for the working memory to keep gets it once
        // the division's working memory is given back, not beside it.
        if (&remainder != this && divisor_length * sizeof(int32_t) <= kKeptWorkingBytes) {
            make_room_for_refill(remainder.digits, divisor_length);
        }
        newton_divide_in_place(digits, dividend_length, divisor.digits.data(), divisor_length,
                               &remainder == this ? nullptr : &remainder.digits);
        if (&remainder != this) {
            release_excess_storage(remainder.digits);
            remainder.negative = dividend_negative;
        }
        trim_within_bound(digits);
        negative = signs_differ && !is_zero_magnitude(digits);
        return true;
    }
    const std::size_t quotient_length = dividend_length - divisor_length + 1;
    DigitCells quotient = take_buffer<int32_t>(quotient_length, most_kept_capacity(quotient_length));
    if (&remainder == this) {
        ScratchBuffer<int32_t> dropped(divisor_length);
        divide_cells(digits.data(), dividend_length, divisor.digits.data(), divisor_length, &quotient, *dropped);
    } else {
        // Short of room (never when it is the divisor) the remainder gets
        // its storage before the division, not from the buffers the
        // division gives back: those stay for the next call of a loop.
        make_room_for_refill(remainder.digits, divisor_length);
        divide_cells(digits.data(), dividend_length, divisor.digits.data(), divisor_length, &quotient,
                     remainder.digits);
        release_excess_storage(remainder.digits);
        remainder.negative = dividend_negative;
    }
    store_quotient(digits, std::move(quotient));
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
    // The remainder over the dividend's own cells, which every method has
    // read by the time it writes the remainder; the sign stays the
    // dividend's. A dividend shorter than the divisor is its own remainder.
    if (dividend_length >= divisor_length) {
        divide_cells(digits.data(), dividend_length, divisor.digits.data(), divisor_length, nullptr, digits);
    }
    trim_within_bound(digits);
    return true;
}

}  // namespace factpow
