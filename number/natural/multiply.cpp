// The choice among the multiplication methods by the operands' lengths.
#include "number/natural/multiply.h"

#include <algorithm>

namespace {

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

}  // namespace

void multiply_cells_into(DigitCells& product, const DigitCells& other) {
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

DigitCells multiply_cells(const DigitCells& a, const DigitCells& b) {
    DigitCells product = a;
    if (&a == &b) {
        multiply_cells_into(product, product);  // a square
    } else {
        multiply_cells_into(product, b);
    }
    return product;
}
