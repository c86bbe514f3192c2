// Long multiplication of decimal magnitudes: the cells are packed eight
// digits to a limb, multiplied by the limb kernel (kernel/limb_arithmetic.h),
// and the product's limbs unpacked into cells.
#include <algorithm>
#include <optional>

#include "number/kernel/limb_arithmetic.h"
#include "number/kernel/limbs.h"
#include "number/kernel/working_memory.h"
#include "number/natural/multiply.h"

namespace factpow::detail {

namespace {

// The operands' and the product's limbs fit this many on the stack (16 KiB)
// up to about 16,000 cells in all; longer ones take a buffer of the thread's
// working memory.
constexpr std::size_t kStackLimbs = 4096;

}  // namespace

void basecase_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out) {
    const bool squaring = &a == &b;
    const ProductFactors factors = product_factors(a, b);
    if (factors.zero) {
        out.assign(1, 0);
        return;
    }
    const std::size_t na = limb_count(factors.a.count, kLimbDigits);
    const std::size_t nb = limb_count(factors.b.count, kLimbDigits);
    const std::size_t total = na + nb + na + nb;
    uint32_t on_stack[kStackLimbs];
    std::optional<ScratchBuffer<uint32_t>> scratch;
    uint32_t* limbs_a = on_stack;
    if (total > kStackLimbs) {
        scratch.emplace(total);
        (*scratch)->resize(total);
        limbs_a = (*scratch)->data();
    }
    uint32_t* limbs_b = limbs_a + na;
    uint32_t* product = limbs_b + nb;
    pack_limbs(factors.a.cells, factors.a.count, kLimbDigits, limbs_a);
    pack_limbs(factors.b.cells, factors.b.count, kLimbDigits, limbs_b);
    basecase_limb_product(limbs_a, na, squaring ? limbs_a : limbs_b, nb, squaring, product);
    // The operands are read: out may be one of them.
    const std::size_t zeros = factors.low_zeros;
    const std::size_t cells = factors.a.count + factors.b.count;  // the product has at most this many digits
    make_room(out, zeros + cells);
    std::fill(out.begin(), out.begin() + zeros, 0);
    unpack_limbs(product, kLimbDigits, cells, out.data() + zeros);
    trim_zero_cells(out);
}

DigitCells basecase_product(const DigitCells& a, const DigitCells& b) {
    DigitCells product;
    basecase_product_into(a, b, product);
    return product;
}

}  // namespace factpow::detail
