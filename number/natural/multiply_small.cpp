// Products of short operands without the machinery that long ones need:
// the limbs live on the stack, the columns are summed by a plain loop, and
// the digits go straight into the product's cells. Long multiplication
// (multiply_basecase.cpp) packs and unpacks with vector passes and runs
// vector loops over the columns; below a few dozen limbs their set-up and
// dispatch cost more than the arithmetic they speed up.
#include <algorithm>

#include "number/kernel/check.h"
#include "number/kernel/limbs.h"
#include "number/natural/multiply.h"

namespace factpow::detail {

namespace {

constexpr std::size_t kMaxLimbs = limb_count(kSmallProductMaxCells, kLimbDigits);

// limbs[0, k) = the limbs of 10^8 of the cells, k = limb_count(size);
// returns k.
std::size_t pack_small(const DigitCells& cells, uint32_t* limbs) {
    const std::size_t n = cells.size();
    const std::size_t count = limb_count(n, kLimbDigits);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t first = i * kLimbDigits;
        const std::size_t width = std::min<std::size_t>(kLimbDigits, n - first);
        limbs[i] = static_cast<uint32_t>(word_value(cells.data() + first, width));
    }
    return count;
}

// A normalized magnitude (or no cells) that is zero.
bool is_small_zero(const DigitCells& cells) { return cells.empty() || cells.back() == 0; }

}  // namespace

// Column sums: a column takes at most kMaxLimbs products below 10^16,
// far inside 64 bits. The product of values below 10^la and 10^lb is below
// 10^(la + lb), so its limbs carry nothing out of the top.
void small_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out) {
    FACTPOW_CHECK(a.size() <= kSmallProductMaxCells && b.size() <= kSmallProductMaxCells);
    if (is_small_zero(a) || is_small_zero(b)) {
        out.assign(1, 0);
        return;
    }
    uint32_t x[kMaxLimbs];
    uint32_t y[kMaxLimbs];
    const std::size_t na = pack_small(a, x);
    const std::size_t nb = pack_small(b, y);
    // Row i reaches column i + nb - 1 first, which is set to zero just
    // before (no fill of the whole array: for a few limbs its set-up would
    // cost more than the products).
    uint64_t column[2 * kMaxLimbs];
    for (std::size_t j = 0; j < nb; ++j) column[j] = uint64_t{x[0]} * y[j];
    for (std::size_t i = 1; i < na; ++i) {
        column[i + nb - 1] = 0;
        for (std::size_t j = 0; j < nb; ++j) column[i + j] += uint64_t{x[i]} * y[j];
    }
    column[na + nb - 1] = 0;
    // The columns carried into limbs; the product of values below 10^la
    // and 10^lb is below 10^(la + lb), so nothing carries out of the top.
    uint32_t limbs[2 * kMaxLimbs];
    uint64_t carry = 0;
    for (std::size_t k = 0; k < na + nb; ++k) {
        const uint64_t value = column[k] + carry;
        carry = value / kLimbBase;
        limbs[k] = static_cast<uint32_t>(value - carry * kLimbBase);
    }
    FACTPOW_CHECK(carry == 0);
    // The digits on the stack, the top limb's only as far as they go, then
    // one copy to out (the operands are read: out may be either of them).
    std::size_t top = na + nb - 1;
    if (limbs[top] == 0) --top;  // the product has la + lb - 1 digits or more
    int32_t digits[2 * kMaxLimbs * kLimbDigits];
    for (std::size_t k = 0; k < top; ++k) write_limb_digits(limbs[k], digits + k * kLimbDigits);
    std::size_t length = top * kLimbDigits;
    for (uint32_t rest = limbs[top]; rest != 0; rest /= 10) digits[length++] = static_cast<int32_t>(rest % 10);
    reserve_exactly(out, length);
    out.assign(digits, digits + length);
}

}  // namespace factpow::detail
