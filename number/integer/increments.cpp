// BigInt's value queries (sign, is_zero) and the increments ++ and --.
//
// An increment changes the magnitude by one in place: a carry runs up
// through the 9s at the bottom (a borrow through the 0s), so it reads one
// cell on nine of ten values and two cells on average over a run of
// increments; a general addition would go through a temporary one and a
// pass over the operand's cells.
#include "factpow/big_int.h"

#include "number/natural/cells.h"

namespace factpow {
using namespace detail;

namespace {

// |cells| += 1 for normalized (or empty, taken as zero) cells.
void increment_magnitude(DigitCells& cells) {
    for (int32_t& cell : cells) {
        if (cell != 9) {
            ++cell;
            return;
        }
        cell = 0;
    }
    // Every cell was 9 (or there was none): one more digit on top. The
    // storage grows by the cell alone, as the other value operations grow it.
    reserve_exactly(cells, cells.size() + 1);
    cells.push_back(1);
}

// |cells| -= 1 for normalized cells of a value that is not zero. A borrow
// can only empty the top cell when it is 1 and every cell below it was 0.
void decrement_magnitude(DigitCells& cells) {
    std::size_t i = 0;
    while (cells[i] == 0) cells[i++] = 9;
    --cells[i];
    if (cells.size() > 1 && cells.back() == 0) cells.pop_back();
}

// Adds one (towards_positive) or subtracts one. A zero (negative zero and
// an empty value among them) becomes 1 or -1.
void step(BigInt& value, bool towards_positive) {
    if (value.is_zero()) {
        value.digits.assign(1, 1);
        value.negative = !towards_positive;
        return;
    }
    if (value.negative == towards_positive) {
        decrement_magnitude(value.digits);
        if (value.digits.size() == 1 && value.digits[0] == 0) value.negative = false;  // -1 + 1 is plain 0
    } else {
        increment_magnitude(value.digits);
    }
}

}  // namespace

int BigInt::sign() const noexcept {
    if (is_zero()) return 0;
    return negative ? -1 : 1;
}

// Normalized values are the only ones a user holds: a zero is one cell 0
// (or no cell), so this is constant time there.
bool BigInt::is_zero() const noexcept { return is_zero_magnitude(digits); }

BigInt& BigInt::operator++() {
    step(*this, true);
    return *this;
}

BigInt& BigInt::operator--() {
    step(*this, false);
    return *this;
}

}  // namespace factpow
