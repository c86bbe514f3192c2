// Core of BigInt: assignment, copying, carry resolution, comparison, and
// signed addition and subtraction built on the magnitude operations.
#include "number/big_int.h"

#include "number/magnitude.h"

BigInt::BigInt() : negative(false) {}

BigInt::~BigInt() = default;

bool BigInt::assign(int32_t value) {
    digits.clear();
    negative = value < 0;
    // The magnitude of INT32_MIN does not fit int32_t; widen first.
    int64_t magnitude = value;
    if (magnitude < 0) magnitude = -magnitude;
    do {
        digits.push_back(static_cast<int32_t>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return true;
}

void BigInt::copy_from(const BigInt& other) {
    if (&other == this) return;
    digits = other.digits;
    negative = other.negative;
}

// Turns raw or padded cells into normalized digits of the same value.
// Precondition: at least one cell, and the represented value is not negative.
// The sign is never read or written, so a negative value that trims to zero
// stays a negative zero.
void BigInt::normalize() {
    std::vector<int32_t>& cell = digits;
    const std::size_t n = cell.size();
    // Borrow pass: lift each negative cell into 1..10 by borrowing from the
    // cell above (which may go negative and is handled on the next step).
    for (std::size_t j = 0; j + 1 < n; ++j) {
        if (cell[j] < 0) {
            const int32_t q = cell[j] / 10;
            cell[j + 1] += q - 1;
            cell[j] += 10 * (1 - q);
        }
    }
    // Carry pass: every cell below the top is now non-negative; push the
    // excess over 9 upward. The top cell ends non-negative because the
    // value is.
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const int32_t q = cell[j] / 10;
        if (q > 0) {
            cell[j + 1] += q;
            cell[j] %= 10;
        }
    }
    // Top pass: spill the top cell's excess into new cells.
    for (std::size_t k = n - 1; cell[k] / 10 > 0; ++k) {
        cell.push_back(cell[k] / 10);
        cell[k] %= 10;
    }
    trim_zero_cells(cell);
}

bool BigInt::equals(const BigInt& other) const {
    if (negative != other.negative) return false;
    if (digits.size() != other.digits.size()) return false;
    if (&other == this) return true;
    return digits == other.digits;
}

bool BigInt::greater_magnitude(const BigInt& other, bool or_equal) const {
    const int order = compare_magnitudes(digits, other.digits);
    return order > 0 || (order == 0 && or_equal);
}

bool BigInt::is_negative() const { return negative; }

bool BigInt::is_even() const { return digits[0] % 2 == 0; }

void BigInt::add_magnitude(const BigInt& other) {
    const std::size_t n = digits.size();
    const std::size_t m = other.digits.size();
    // Column sums stay within 0..18: no carry is taken until normalize().
    for (std::size_t i = 0; i < n && i < m; ++i) digits[i] += other.digits[i];
    if (m > n) digits.insert(digits.end(), other.digits.begin() + n, other.digits.end());
    normalize();
}

bool BigInt::subtract_magnitude(const BigInt& other) {
    if (equals(other)) {
        assign(0);
        return true;
    }
    if (!greater_magnitude(other, false)) return false;
    // |this| > |other| and other has no more cells than this (callers
    // guarantee it), so the difference is positive; cells dip to -9 at most
    // before normalize() borrows.
    const std::size_t m = other.digits.size();
    for (std::size_t i = 0; i < m; ++i) digits[i] -= other.digits[i];
    normalize();
    return true;
}

// Makes the receiver |other| - |this| with the given sign. Precondition:
// |other| > |this|, so other is a different object.
static void become_reversed_difference(BigInt& self, const BigInt& other, bool sign) {
    BigInt larger;
    larger.copy_from(other);
    larger.subtract_magnitude(self);
    self.digits.swap(larger.digits);
    self.negative = sign;
}

void BigInt::add(const BigInt& other) {
    if (negative == other.negative) {
        add_magnitude(other);
        return;
    }
    const int order = compare_magnitudes(digits, other.digits);
    if (order > 0) {
        subtract_magnitude(other);
    } else if (order == 0) {
        assign(0);
    } else {
        become_reversed_difference(*this, other, other.negative);
    }
}

void BigInt::subtract(const BigInt& other) {
    const bool same_sign = negative == other.negative;
    // Compared by significant length, so a padded receiver (a division's
    // running remainder) is judged by its value.
    const int order = compare_magnitudes(digits, other.digits);
    if (same_sign && order == 0) {
        assign(0);
    } else if (!same_sign) {
        add_magnitude(other);
    } else if (order > 0) {
        subtract_magnitude(other);
    } else {
        become_reversed_difference(*this, other, !negative);
    }
}
