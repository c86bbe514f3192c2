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
// w < 10^8.
constexpr std::size_t kWordMultiplierCells = 8;

// Writes a[0, n) times the word w < 10^k to product[0, n + k), whose cells
// from n on are zero. product may be a: each group of cells is read before
// it is written. Four cells at a time form a limb below 10^4, so the carry
// chain, which bounds the speed, is a quarter as long:
// limb * w + carry < 10^4 * w + w < 2^64, and the carry stays below w, so
// it fills the k top cells at most.
void write_word_product(const int32_t* a, std::size_t n, uint32_t w, int32_t* product) {
    uint64_t carry = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const uint64_t limb = static_cast<uint64_t>(a[i] + 10 * a[i + 1] + 100 * a[i + 2] + 1000 * a[i + 3]);
        const uint64_t t = limb * w + carry;
        carry = t / 10000;
        const uint32_t digits = static_cast<uint32_t>(t - carry * 10000);
        product[i] = static_cast<int32_t>(digits % 10);
        product[i + 1] = static_cast<int32_t>(digits / 10 % 10);
        product[i + 2] = static_cast<int32_t>(digits / 100 % 10);
        product[i + 3] = static_cast<int32_t>(digits / 1000);
    }
    for (; i < n; ++i) {
        const uint64_t t = static_cast<uint64_t>(a[i]) * w + carry;
        carry = t / 10;
        product[i] = static_cast<int32_t>(t - carry * 10);
    }
    for (; carry != 0; carry /= 10) product[i++] = static_cast<int32_t>(carry % 10);
}

uint32_t word_value(const DigitCells& cells) {
    uint32_t value = 0;
    for (std::size_t i = cells.size(); i-- > 0;) value = value * 10 + static_cast<uint32_t>(cells[i]);
    return value;
}

// out = a * word (at most kWordMultiplierCells cells) in one carrying pass;
// out may be either operand. The a.size() + word.size() cells are written in
// out's storage when it has room for them (room a caller reserved for
// growth is used, not dropped), else in storage of exactly that many.
void word_product_into(const DigitCells& a, const DigitCells& word, DigitCells& out) {
    const uint32_t w = word_value(word);
    const std::size_t n = a.size();
    const std::size_t count = n + word.size();
    if (out.capacity() < count) {
        DigitCells product(count);
        write_word_product(a.data(), n, w, product.data());
        out.swap(product);
    } else {
        if (&out != &a) out.assign(a.begin(), a.end());
        out.resize(count, 0);
        write_word_product(out.data(), n, w, out.data());
    }
    trim_zero_cells(out);
}

// product = product * other; other may be product itself.
void multiply_magnitude_into(DigitCells& product, const DigitCells& other) {
    if (other.size() <= kWordMultiplierCells) {
        word_product_into(product, other, product);
    } else if (product.size() <= kWordMultiplierCells) {
        word_product_into(other, product, product);
    } else if (std::min(product.size(), other.size()) < kNttThresholdCells) {
        store_cells(product, column_sum_product(product, other));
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
    const std::size_t previous = digits.size();
    multiply_magnitude_into(digits, other.digits);
    negative = product_negative;
    release_after_shrinking(digits, previous);  // a zero product
}
