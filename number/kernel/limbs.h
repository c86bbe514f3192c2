// Decimal digit cells packed into machine-word limbs of K digits (base 10^K)
// and back (internal to the number library). The multiplication methods work
// on limbs: a product of two limbs carries K^2 digit products at once.
#ifndef FACTPOW_KERNEL_LIMBS_H
#define FACTPOW_KERNEL_LIMBS_H

#include <cstddef>
#include <cstdint>

namespace factpow::detail {

constexpr uint64_t power_of_ten(int exponent) { return exponent <= 0 ? 1 : 10 * power_of_ten(exponent - 1); }
constexpr uint32_t power_of_ten_u32(int exponent) { return static_cast<uint32_t>(power_of_ten(exponent)); }

// The widest limb that fits 32 bits with room for a sum: eight decimal
// digits. Long multiplication, long division and the sums inside Newton's
// method work on it.
constexpr int kLimbDigits = 8;
constexpr uint32_t kLimbBase = power_of_ten_u32(kLimbDigits);

constexpr std::size_t limb_count(std::size_t cells, int digits_per_limb) {
    return (cells + digits_per_limb - 1) / digits_per_limb;
}

// limbs[i] = the K cells from cells[K * i] as one number, K =
// digits_per_limb from 4 to 9, for the limb_count(count, K) limbs that hold
// `count` cells (the top one partial); vectorized where the processor
// allows (limbs.cpp).
void pack_limbs(const int32_t* cells, std::size_t count, int digits_per_limb, uint32_t* limbs);

// out[0, cell_count) = the cells of limbs of 4 to 9 digits (digits_per_limb),
// the limb_count(cell_count, digits_per_limb) limbs that hold them; the top
// limb's digits beyond cell_count must be zero (limbs.cpp).
void unpack_limbs(const uint32_t* limbs, int digits_per_limb, std::size_t cell_count, int32_t* out);

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_LIMBS_H
