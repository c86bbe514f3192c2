// Core of BigInt: assignment, copying, carry resolution, comparison, and
// signed addition and subtraction built on the magnitude operations.
#include "factpow/big_int.h"

#include "number/kernel/digit_sums.h"
#include "number/natural/add.h"
#include "number/natural/cells.h"

#include <algorithm>

namespace factpow {
using namespace detail;

BigInt::BigInt() : negative(false) {}

BigInt::~BigInt() = default;

// Sign and decimal digits of any built-in integer; zero is not negative.
void BigInt::assign_sign_and_magnitude(bool is_negative_value, unsigned long long magnitude) {
    // The digits go into the cells in one assignment, so that a fresh value
    // (a built-in integer converted for an operator, as in s += i) takes
    // one allocation of its exact size instead of growing cell by cell.
    negative = is_negative_value && magnitude != 0;
    int32_t cells[20];  // 2^64 has 20 decimal digits
    std::size_t count = 0;
    do {
        cells[count++] = static_cast<int32_t>(magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const std::size_t previous = digits.size();
    digits.assign(cells, cells + count);
    release_after_shrinking(digits, previous);
}

bool BigInt::assign(int32_t value) {
    // The magnitude of INT32_MIN does not fit int32_t; widen first.
    const int64_t wide = value;
    assign_sign_and_magnitude(value < 0, static_cast<unsigned long long>(wide < 0 ? -wide : wide));
    return true;
}

// A receiver refilled in a loop has the cells already: they are copied in
// the pieces the sums read (copy_digit_cells), so that an addition right
// after the copy takes them from the stores still in flight. A receiver
// that grows takes a plain copy: growing a vector's cells in place first
// zeroes them, in a call that costs more than the loads that then wait.
void BigInt::copy_from(const BigInt& other) {
    if (&other == this) return;
    const std::size_t previous = digits.size();
    const std::size_t count = other.digits.size();
    if (previous >= count) {
        digits.resize(count);
        copy_digit_cells(other.digits.data(), count, digits.data());
    } else {
        make_room_for_refill(digits, count);
        digits.assign(other.digits.begin(), other.digits.end());
    }
    negative = other.negative;
    release_after_shrinking(digits, previous);
}

// The index of the first cell in [start, end) that is not a digit 0..9, or
// end. Checks blocks of cells at a time with a branch-free test that the
// compiler vectorizes; after an addition or subtraction most of a long
// value is untouched digits.
static std::size_t first_non_digit(const std::vector<int32_t>& cells, std::size_t start, std::size_t end) {
    constexpr std::size_t kBlock = 32;
    std::size_t i = start;
    for (; i + kBlock <= end; i += kBlock) {
        uint32_t outside = 0;
        for (std::size_t k = 0; k < kBlock; ++k) outside |= static_cast<uint32_t>(cells[i + k]) > 9 ? 1u : 0u;
        if (outside != 0) break;
    }
    while (i < end && static_cast<uint32_t>(cells[i]) <= 9) ++i;
    return i;
}

// Appends the decimal digits of carry > 0 as new top cells.
static void append_carry_cells(std::vector<int32_t>& cells, int64_t carry) {
    std::size_t count = 0;
    for (int64_t rest = carry; rest > 0; rest /= 10) ++count;
    reserve_exactly(cells, cells.size() + count);
    for (; carry > 0; carry /= 10) cells.push_back(static_cast<int32_t>(carry % 10));
}

// Turns raw or padded cells into normalized digits of the same value; an
// empty value becomes one cell 0. Precondition: the represented value is not
// negative.
// One pass from the bottom resolves every borrow and carry: each cell plus the
// incoming carry is split by floored division into a digit 0..9 and the carry
// for the next cell (negative for a borrow). The carry is 64-bit, so cells of
// any 32-bit value are safe. The sign is never read or written, so a negative
// value that trims to zero stays a negative zero.
//
// Additions and subtractions leave cells in -9..18, which with a carry of
// -1..1 are resolved without a division. Those go in blocks without a branch
// per cell (whether a carry comes is a coin toss, which the processor cannot
// predict); between blocks, a run of cells that are digits already is
// skipped while no carry is pending.
//
// resolve_cells does this for cells whose raw part ends at raw_end (for
// normalize, at the cell count): the cells from raw_end on are digits
// already, so the pass ends at the first of them that no carry reaches (an
// addition or subtraction of a short value does not read the rest of a
// long one).
static void resolve_cells(std::vector<int32_t>& cell, std::size_t raw_end) {
    const std::size_t n = cell.size();
    constexpr std::size_t kBlock = 64;
    int64_t carry = 0;
    std::size_t j = 0;
    while (true) {
        if (carry == 0) {
            j = first_non_digit(cell, j, std::min(raw_end, n));
            if (j >= raw_end) break;
        }
        if (j == n) break;
        const std::size_t block_end = std::min(n, j + kBlock);
        bool in_range = carry >= -1 && carry <= 1;
        for (std::size_t i = j; i < block_end; ++i) in_range &= cell[i] >= -9 && cell[i] <= 18;
        if (in_range) {
            for (; j < block_end; ++j) {
                const int64_t v = cell[j] + carry;  // -10..19
                carry = (v >= 10 ? 1 : 0) - (v < 0 ? 1 : 0);
                cell[j] = static_cast<int32_t>(v - 10 * carry);
            }
            continue;
        }
        const int64_t v = cell[j] + carry;
        carry = v / 10;
        int64_t digit = v % 10;
        if (digit < 0) {
            digit += 10;
            --carry;
        }
        cell[j] = static_cast<int32_t>(digit);
        ++j;
    }
    // The value is not negative, so what is left over is a non-negative
    // carry that becomes new top cells.
    if (carry > 0) append_carry_cells(cell, carry);
    trim_zero_cells(cell);
    release_after_shrinking(cell, n);
}

void BigInt::normalize() { resolve_cells(digits, digits.size()); }

bool BigInt::equals(const BigInt& other) const {
    if (negative != other.negative) return false;
    if (&other == this) return true;
    // Sizes first, then cells; an empty value is one cell 0.
    return cells_or_zero(digits) == cells_or_zero(other.digits);
}

bool BigInt::greater_magnitude(const BigInt& other, bool or_equal) const {
    const int order = compare_magnitudes(digits, other.digits);
    return order > 0 || (order == 0 && or_equal);
}

bool BigInt::is_negative() const { return negative; }

// An empty value is zero, so even.
bool BigInt::is_even() const { return digits.empty() || digits[0] % 2 == 0; }

// The magnitudes go to natural/add.cpp, which reads only the significant
// cells of each operand: padded and empty operands are taken by their value.
void BigInt::add_magnitude(const BigInt& other) { add_cells_into(digits, other.digits); }

bool BigInt::subtract_magnitude(const BigInt& other) {
    if (equals(other)) {
        assign(0);
        return true;
    }
    if (!greater_magnitude(other, false)) return false;
    subtract_cells_into(digits, other.digits);
    return true;
}

// Adds other to the receiver, or its negation (subtract): where the two
// point the same way (`same_direction`) the magnitudes add under the
// receiver's sign; otherwise the smaller magnitude comes off the larger, the
// result taking the larger one's sign (`other_sign` when other's is larger),
// and equal magnitudes cancel to a zero that is not negative.
static void combine_magnitudes(BigInt& self, const BigInt& other, bool same_direction, bool other_sign) {
    if (same_direction) {
        add_cells_into(self.digits, other.digits);
        return;
    }
    const int order = compare_magnitudes(self.digits, other.digits);
    if (order > 0) {
        subtract_cells_into(self.digits, other.digits);
    } else if (order == 0) {
        self.assign(0);
    } else {
        subtract_cells_from(self.digits, other.digits);  // |other| > |this|: other is not the receiver
        self.negative = other_sign;
    }
}

void BigInt::add(const BigInt& other) { combine_magnitudes(*this, other, negative == other.negative, other.negative); }

void BigInt::subtract(const BigInt& other) {
    combine_magnitudes(*this, other, negative != other.negative, !other.negative);
}

}  // namespace factpow
