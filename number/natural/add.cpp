// Sums and differences of magnitudes on limbs of eight digits.
#include "number/natural/add.h"

#include <algorithm>
#include <utility>
#include <vector>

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

void add_cells_into(DigitCells& sum, const DigitCells& addend) {
    if (sum.size() < addend.size()) {
        reserve_exactly(sum, addend.size() + 1);  // with a cell for the carry out
        sum.resize(addend.size(), 0);
    }
    int32_t carry = 0;
    std::size_t i = 0;
    for (; i < addend.size(); ++i) {
        const int32_t t = sum[i] + addend[i] + carry;  // at most 19
        carry = t >= 10 ? 1 : 0;
        sum[i] = t - 10 * carry;
    }
    for (; carry != 0 && i < sum.size(); ++i) {
        const int32_t t = sum[i] + 1;
        carry = t >= 10 ? 1 : 0;
        sum[i] = t - 10 * carry;
    }
    if (carry != 0) sum.push_back(1);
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
