// BigInt::multiply: the sign rule, the choice of method, and the product by
// a one-word factor.
#include "number/big_int.h"

#include <algorithm>

#include "number/multiply.h"

namespace {

// A multiplier of at most this many cells is taken as one machine word
// w < 10^8.
constexpr std::size_t kWordMultiplierCells = 8;

// Long multiplication of packed limbs (cost ~ the product of the lengths)
// against the transform (~ their sum, in steps at powers of two): below
// kNttThresholdCells cells in the shorter operand the former wins for any
// longer operand; up to kNttThresholdBalancedCells it still wins while the
// longer operand has less than kBalancedRatio times as many cells.
// Calibrated with bench/number_bench BM_Method (shorter operands against
// 100,000 cells: 262 us against 296 at 1,536 cells, 334 against 298 at
// 2,048; balanced: 7.4 us against 8.8 at 2,048, 16.0 against 13.7 at 3,072;
// the balanced crossing is near 2,300 cells).
constexpr std::size_t kNttThresholdCells = 1792;
constexpr std::size_t kNttThresholdBalancedCells = 2304;
constexpr std::size_t kBalancedRatio = 2;

// Whether long multiplication of limbs is the faster method for these
// lengths (both above kWordMultiplierCells).
bool basecase_is_faster(std::size_t a, std::size_t b) {
    const std::size_t shorter = std::min(a, b);
    const std::size_t longer = std::max(a, b);
    return shorter < kNttThresholdCells || (shorter < kNttThresholdBalancedCells && longer < kBalancedRatio * shorter);
}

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

// out = a * word (at most kWordMultiplierCells cells) in one carrying pass;
// out may be either operand. The a.size() + word.size() cells are written in
// out's storage when it has room for them (room a caller reserved for
// growth is used, not dropped), else in storage of exactly that many.
void word_product_into(const DigitCells& a, const DigitCells& word, DigitCells& out) {
    const uint32_t w = static_cast<uint32_t>(word_value(word.data(), word.size()));  // below 10^8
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
    } else if (basecase_is_faster(product.size(), other.size())) {
        basecase_product_into(product, other, product);
    } else {
        ntt_product_into(product, other, product);
    }
}

}  // namespace

void BigInt::multiply(const BigInt& other) {
    // The sign is the exclusive or of the flags, also for a zero product:
    // (-5) * 0 is a negative zero.
    const bool product_negative = negative != other.negative;
    const std::size_t previous = digits.size();
    multiply_magnitude_into(digits, other.digits);
    negative = product_negative;
    release_after_shrinking(digits, previous);  // a zero product
}
