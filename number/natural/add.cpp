// Sums and differences of magnitudes on limbs of eight digits.
#include "number/natural/add.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "number/kernel/digit_sums.h"
#include "number/kernel/limbs.h"
#include "number/kernel/working_memory.h"

namespace factpow::detail {

namespace {

// The limbs are the thread's working memory; the result's cells too, taken
// from it within a value's bound.
std::vector<uint32_t> limbs_of(const DigitCells& cells, std::size_t limb_total) {
    std::vector<uint32_t> limbs = take_buffer<uint32_t>(limb_total);
    limbs.assign(limb_total, 0);
    pack_limbs(cells.data(), cells.size(), kLimbDigits, limbs.data());
    return limbs;
}

DigitCells cells_of(std::vector<uint32_t>&& limbs, std::size_t cell_count) {
    DigitCells cells = take_buffer<int32_t>(cell_count);
    cells.resize(cell_count);
    unpack_limbs(limbs.data(), kLimbDigits, cell_count, cells.data());
    give_back_buffer(std::move(limbs));
    trim_zero_cells(cells);
    return cells;
}

}  // namespace

DigitCells add_cells(const DigitCells& a, const DigitCells& b) {
    const std::size_t cells = std::max(a.size(), b.size()) + 1;
    const std::size_t n = limb_count(cells, kLimbDigits);
    std::vector<uint32_t> sum = limbs_of(a, n);
    std::vector<uint32_t> other = limbs_of(b, n);
    uint32_t carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t t = sum[i] + other[i] + carry;  // below 2 * 10^8 + 1
        carry = t >= kLimbBase ? 1 : 0;
        sum[i] = t - carry * kLimbBase;
    }
    give_back_buffer(std::move(other));
    return cells_of(std::move(sum), cells);
}

namespace {

// Room for `count` cells, the cells kept. A value that must grow is given
// room to grow on by a sixteenth (a sum in a loop grows a digit at a time,
// and each move would copy it), within the bound of a value's storage;
// the storage comes from the thread's working memory where a buffer fits.
void grow_keeping_cells(DigitCells& cells, std::size_t count) {
    const std::size_t room = count + std::max<std::size_t>(count / 16, 16);
    DigitCells grown = take_buffer<int32_t>(room, most_kept_capacity(count));
    grown.assign(cells.begin(), cells.end());
    grown.swap(cells);
}

// The test inline, where a loop's sums mostly find the room.
inline void make_room_keeping_cells(DigitCells& cells, std::size_t count) {
    if (cells.capacity() < count) grow_keeping_cells(cells, count);
}

// Puts a carry out of the top cell on as a new cell 1.
void append_carry(DigitCells& cells) {
    make_room_keeping_cells(cells, cells.size() + 1);
    cells.push_back(1);
}

}  // namespace

void add_cells_into(DigitCells& sum, const DigitCells& addend) {
    const std::size_t previous = sum.size();
    const std::size_t n = significant_length(sum);
    const std::size_t m = significant_length(addend);
    uint32_t carry = 0;
    if (m <= n) {
        // addend may be sum itself: the kernel reads each cell before it
        // writes it.
        carry = add_digit_cells(sum.data(), addend.data(), m, 0, sum.data());
        if (carry != 0 && m < n) carry = increment_digit_cells(sum.data() + m, n - m);
        sum.resize(n);
    } else {
        make_room_keeping_cells(sum, m + 1);  // with a cell for a carry out
        carry = add_digit_cells(sum.data(), addend.data(), n, 0, sum.data());
        sum.resize(n);
        sum.insert(sum.end(), addend.begin() + static_cast<std::ptrdiff_t>(n),
                   addend.begin() + static_cast<std::ptrdiff_t>(m));
        if (carry != 0) carry = increment_digit_cells(sum.data() + n, m - n);
    }
    if (carry != 0) append_carry(sum);
    if (sum.empty()) sum.push_back(0);
    release_after_shrinking(sum, previous);
}

void subtract_cells_into(DigitCells& minuend, const DigitCells& subtrahend) {
    const std::size_t previous = minuend.size();
    const std::size_t n = significant_length(minuend);
    const std::size_t m = significant_length(subtrahend);
    const uint32_t borrow = subtract_digit_cells(minuend.data(), subtrahend.data(), m, 0, minuend.data());
    // The minuend is not the smaller, so a borrow is taken below its top.
    if (borrow != 0) static_cast<void>(decrement_digit_cells(minuend.data() + m, n - m));
    minuend.resize(n);
    trim_zero_cells(minuend);
    release_after_shrinking(minuend, previous);
}

void subtract_cells_from(DigitCells& value, const DigitCells& minuend) {
    const std::size_t previous = value.size();
    const std::size_t n = significant_length(value);
    const std::size_t m = significant_length(minuend);
    make_room_keeping_cells(value, m);
    const uint32_t borrow = subtract_digit_cells(minuend.data(), value.data(), n, 0, value.data());
    value.resize(n);
    if (m > n) {  // values of one length, as a loop's mostly are, skip the call
        value.insert(value.end(), minuend.begin() + static_cast<std::ptrdiff_t>(n),
                     minuend.begin() + static_cast<std::ptrdiff_t>(m));
    }
    if (borrow != 0) static_cast<void>(decrement_digit_cells(value.data() + n, m - n));
    trim_zero_cells(value);
    release_after_shrinking(value, previous);
}

DigitCells subtract_cells(const DigitCells& a, const DigitCells& b) {
    const std::size_t n = limb_count(a.size(), kLimbDigits);
    std::vector<uint32_t> difference = limbs_of(a, n);
    std::vector<uint32_t> other = limbs_of(b, n);
    uint32_t borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t subtrahend = other[i] + borrow;
        borrow = difference[i] < subtrahend ? 1 : 0;
        difference[i] = difference[i] + borrow * kLimbBase - subtrahend;
    }
    give_back_buffer(std::move(other));
    return cells_of(std::move(difference), a.size());
}

}  // namespace factpow::detail
