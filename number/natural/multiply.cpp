// The choice among the multiplication methods by the operands' lengths.
#include "number/natural/multiply.h"

#include <algorithm>

#include "number/kernel/limb_arithmetic.h"
#include "number/kernel/tuning.h"

namespace factpow::detail {

namespace {

// Whether long multiplication of limbs is the faster method for these
// lengths (both above kWordMultiplierCells); see kernel/tuning.h.
bool basecase_is_faster(std::size_t a, std::size_t b) {
    const std::size_t shorter = std::min(a, b);
    const std::size_t longer = std::max(a, b);
    const bool karatsuba_reaches = longer <= kKaratsubaMaxLimbs * kLimbDigits;
    return shorter < tuning.ntt_threshold_cells ||
           (shorter < tuning.ntt_threshold_balanced_cells && longer < tuning.balanced_ratio * shorter) ||
           (karatsuba_reaches && longer < tuning.karatsuba_over_transform_cells);
}

// Whether both operands are short enough for small_product_into.
bool both_small(std::size_t a, std::size_t b) {
    const std::size_t most = std::min(tuning.small_product_cells, kSmallProductMaxCells);
    return a <= most && b <= most;
}

}  // namespace

void multiply_cells_into(const DigitCells& a, const DigitCells& b, DigitCells& out) {
    if (a.size() <= kDirectProductMaxCells && b.size() <= kDirectProductMaxCells) {
        direct_product_into(a, b, out);
    } else if (b.size() <= kWordMultiplierCells) {
        word_product_into(a, b, out);
    } else if (a.size() <= kWordMultiplierCells) {
        word_product_into(b, a, out);
    } else if (both_small(a.size(), b.size())) {
        small_product_into(a, b, out);
    } else if (basecase_is_faster(a.size(), b.size())) {
        basecase_product_into(a, b, out);
    } else {
        ntt_product_into(a, b, out);
    }
}

void multiply_cells_into(DigitCells& product, const DigitCells& other) {
    multiply_cells_into(product, other, product);
}

DigitCells multiply_cells(const DigitCells& a, const DigitCells& b) {
    // In a buffer of the thread's working memory with room for the product.
    DigitCells product = take_buffer<int32_t>(a.size() + b.size());
    product.assign(a.begin(), a.end());
    if (&a == &b) {
        multiply_cells_into(product, product);  // a square
    } else {
        multiply_cells_into(product, b);
    }
    return product;
}

}  // namespace factpow::detail
