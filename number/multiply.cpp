// BigInt::multiply: the sign rule, the choice of method, and the column-sum
// long multiplication used for short operands.
#include "number/big_int.h"

#include <algorithm>
#include <utility>

#include "number/multiply.h"

namespace {

// Below this many cells in the shorter operand, column sums beat the
// transform. Calibrated with bench/number_bench (BM_Method, balanced shapes
// and a shorter operand against 100,000 cells): the two meet between 64
// and 96 cells.
constexpr std::size_t kNttThresholdCells = 80;
static_assert(kNttThresholdCells <= kColumnSumMaxShorterCells, "column sums must fit int32_t");

// A multiplier of at most this many cells is taken as one machine word
// w < 10^8. Then every step cell * w + carry stays below 10 * w <= 10^9 <
// 2^32: the carry into a step is below w, so the step is below 9w + w.
constexpr std::size_t kWordMultiplierCells = 8;

// a times the word w in one pass, carrying as it goes.
DigitCells word_product(const DigitCells& a, uint32_t w) {
    DigitCells product(a.size() + kWordMultiplierCells);
    uint32_t carry = 0;
    std::size_t i = 0;
    for (; i < a.size(); ++i) {
        const uint32_t t = static_cast<uint32_t>(a[i]) * w + carry;
        carry = t / 10;
        product[i] = static_cast<int32_t>(t - carry * 10);
    }
    for (; carry != 0; carry /= 10) product[i++] = static_cast<int32_t>(carry % 10);
    trim_zero_cells(product);
    return product;
}

uint32_t word_value(const DigitCells& cells) {
    uint32_t value = 0;
    for (std::size_t i = cells.size(); i-- > 0;) value = value * 10 + static_cast<uint32_t>(cells[i]);
    return value;
}

// product = product * other; other may be product itself.
void multiply_magnitude_into(DigitCells& product, const DigitCells& other) {
    if (other.size() <= kWordMultiplierCells) {
        product = word_product(product, word_value(other));
    } else if (product.size() <= kWordMultiplierCells) {
        product = word_product(other, word_value(product));
    } else if (std::min(product.size(), other.size()) < kNttThresholdCells) {
        product = column_sum_product(product, other);
    } else {
        ntt_product_into(product, other, product);
    }
}

}  // namespace

DigitCells column_sum_product(const DigitCells& a, const DigitCells& b) {
    BigInt product;
    product.digits.assign(a.size() + b.size() + 1, 0);
    // Cell k collects the sum of a[j] * b[i] over i + j = k, carries deferred
    // to one normalize() run; bounded by kColumnSumMaxShorterCells.
    int32_t* column = product.digits.data();
    for (std::size_t i = 0; i < b.size(); ++i) {
        const int32_t factor = b[i];
        for (std::size_t j = 0; j < a.size(); ++j) column[i + j] += a[j] * factor;
    }
    product.normalize();
    return std::move(product.digits);
}

void BigInt::multiply(const BigInt& other) {
    // The sign is the exclusive or of the flags, also for a zero product:
    // (-5) * 0 is a negative zero.
    const bool product_negative = negative != other.negative;
    multiply_magnitude_into(digits, other.digits);
    negative = product_negative;
}
