// Sums and differences of a magnitude and one machine word (0 to 2^64 - 1),
// in the magnitude's own cells: the word's digits go in one at a time from
// the bottom, and the pass ends where the carry or borrow runs out, so that
// s += i on a long s reads only its low cells.
#include <cstdint>

#include "number/kernel/limbs.h"
#include "number/natural/add.h"

namespace factpow::detail {

namespace {

// The number of decimal digits of w (1 for zero).
std::size_t decimal_length(uint64_t w) {
    std::size_t count = 1;
    for (; w >= 10; w /= 10) ++count;
    return count;
}

// Cells of a value given by a member that skips normalization (padded, or
// empty) brought to the normalized form the passes below expect.
void normalize_top(DigitCells& cells) {
    if (cells.empty() || cells.back() == 0) trim_zero_cells(cells);
}

// cells = the digits of w, in their own storage when it has the room.
void store_word_cells(DigitCells& cells, uint64_t w) {
    int32_t digits[20];  // 2^64 - 1 has 20 decimal digits
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<int32_t>(w % 10);
        w /= 10;
    } while (w != 0);
    const std::size_t previous = cells.size();
    cells.assign(digits, digits + count);
    release_after_shrinking(cells, previous);
}

// The value of the eight cells from `cells`, as independent products, not
// a chain of multiply-adds.
uint64_t eight_cells_value(const int32_t* cells) {
    const auto c = [cells](int k) { return static_cast<uint64_t>(cells[k]); };
    const uint64_t low = c(0) + 10 * c(1) + 100 * c(2) + 1000 * c(3);
    const uint64_t high = c(4) + 10 * c(5) + 100 * c(6) + 1000 * c(7);
    return low + 10000 * high;
}

// Writes the eight digits of value < 10^8 to cells[0, 8).
void write_eight_cells(uint64_t value, int32_t* cells) {
    const uint64_t halves[2] = {value % 10000, value / 10000};
    for (int h = 0; h < 2; ++h) {
        const uint64_t part = halves[h];
        cells[4 * h] = static_cast<int32_t>(part % 10);
        cells[4 * h + 1] = static_cast<int32_t>(part / 10 % 10);
        cells[4 * h + 2] = static_cast<int32_t>(part / 100 % 10);
        cells[4 * h + 3] = static_cast<int32_t>(part / 1000);
    }
}

}  // namespace

int compare_with_word(const DigitCells& cells, uint64_t w) {
    const std::size_t length = significant_length(cells);
    const std::size_t word_length = w == 0 ? 0 : decimal_length(w);
    if (length != word_length) return length > word_length ? 1 : -1;
    if (length == 0) return 0;
    // Twenty cells may stand for more than 2^64: compare the top cell (the
    // word's is 1) before the nineteen below it.
    constexpr std::size_t kExactCells = 19;
    if (length > kExactCells) {
        const uint64_t word_top = w / power_of_ten(kExactCells);
        const auto top = static_cast<uint64_t>(cells[kExactCells]);
        if (top != word_top) return top > word_top ? 1 : -1;
        w %= power_of_ten(kExactCells);
    }
    const uint64_t value = word_value(cells.data(), std::min(length, kExactCells));
    return value == w ? 0 : (value > w ? 1 : -1);
}

void add_word_into(DigitCells& sum, uint64_t w) {
    normalize_top(sum);
    // carry / 10 + 1 cannot overflow, so the whole word is the first carry.
    uint64_t carry = w;
    std::size_t i = 0;
    const std::size_t n = sum.size();
    // Eight cells at a time while they last: the word's digits and the
    // cells' go through a few independent multiplications rather than a
    // chain of divisions by ten, one per cell.
    constexpr uint64_t kEightDigits = 100000000;
    if (carry < kEightDigits && n >= 8) {
        // The common case, a word of up to eight digits (s += i): the sum of
        // the bottom eight cells is split into digits on 32-bit words, and
        // what goes on is a carry of 0 or 1.
        uint32_t total = static_cast<uint32_t>(eight_cells_value(sum.data()) + carry);
        const uint32_t over = total >= kEightDigits ? 1 : 0;
        total -= over * static_cast<uint32_t>(kEightDigits);
        write_limb_digits(total, sum.data());
        carry = over;
        i = 8;
    }
    for (; carry != 0 && i + 8 <= n; i += 8) {
        uint64_t total = eight_cells_value(sum.data() + i) + carry % kEightDigits;
        const uint64_t over = total >= kEightDigits ? 1 : 0;
        total -= over * kEightDigits;
        write_eight_cells(total, sum.data() + i);
        carry = carry / kEightDigits + over;
    }
    for (; carry != 0 && i < n; ++i) {
        const uint64_t digit = static_cast<uint64_t>(sum[i]) + carry % 10;
        const uint64_t over = digit >= 10 ? 1 : 0;
        sum[i] = static_cast<int32_t>(digit - 10 * over);
        carry = carry / 10 + over;
    }
    if (carry == 0) return;
    // The sum grows past its cells; a sixteenth more room is taken to grow
    // on, as the sums of natural/add.cpp take.
    const std::size_t count = n + decimal_length(carry);
    reserve_exactly(sum, count + count / 16);
    for (; carry != 0; carry /= 10) sum.push_back(static_cast<int32_t>(carry % 10));
}

bool subtract_word_into(DigitCells& value, uint64_t w) {
    normalize_top(value);
    const int order = compare_with_word(value, w);
    if (order < 0) {
        // |value| < w, so |value| fits the word.
        store_word_cells(value, w - word_value(value.data(), value.size()));
        return true;
    }
    if (order == 0) {
        store_word_cells(value, 0);
        return false;
    }
    const std::size_t n = value.size();
    uint64_t borrow = w;
    for (std::size_t i = 0; borrow != 0; ++i) {  // |value| > w: the borrow ends inside the cells
        int64_t digit = static_cast<int64_t>(value[i]) - static_cast<int64_t>(borrow % 10);
        const uint64_t under = digit < 0 ? 1 : 0;
        value[i] = static_cast<int32_t>(digit + 10 * static_cast<int64_t>(under));
        borrow = borrow / 10 + under;
    }
    trim_zero_cells(value);
    release_after_shrinking(value, n);
    return false;
}

}  // namespace factpow::detail
