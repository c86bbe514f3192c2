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
// allows (limbs.cpp). The cells and the limbs must not overlap.
void pack_limbs(const int32_t* cells, std::size_t count, int digits_per_limb, uint32_t* limbs);

// out[0, cell_count) = the cells of limbs of 4 to 9 digits (digits_per_limb),
// the limb_count(cell_count, digits_per_limb) limbs that hold them; the top
// limb's digits beyond cell_count must be zero (limbs.cpp). The limbs and
// the cells must not overlap.
void unpack_limbs(const uint32_t* limbs, int digits_per_limb, std::size_t cell_count, int32_t* out);

// cells[0, 8) = the eight digits of limb < 10^8, lowest first, for a few
// limbs where a vector pass would cost more than it saves. The two halves
// of four digits and their pairs of two are independent, so the divisions
// by constants (multiplications) overlap.
inline void write_limb_digits(uint32_t limb, int32_t* cells) {
    const uint32_t halves[2] = {limb % 10000, limb / 10000};
    for (int h = 0; h < 2; ++h) {
        const uint32_t pairs[2] = {halves[h] % 100, halves[h] / 100};
        for (int p = 0; p < 2; ++p) {
            cells[4 * h + 2 * p] = static_cast<int32_t>(pairs[p] % 10);
            cells[4 * h + 2 * p + 1] = static_cast<int32_t>(pairs[p] / 10);
        }
    }
}

// cells[0, 19) = the 19 digits of chunk < 10^19, lowest first (zeros on
// top included): two limbs of eight digits and the three above them,
// written apart.
inline void write_chunk_digits(uint64_t chunk, int32_t* cells) {
    constexpr uint64_t kTenTo16 = power_of_ten(16);
    const uint64_t top = chunk / kTenTo16;  // below 1,000
    const uint64_t rest = chunk - top * kTenTo16;
    const uint64_t middle = rest / kLimbBase;
    write_limb_digits(static_cast<uint32_t>(rest - middle * kLimbBase), cells);
    write_limb_digits(static_cast<uint32_t>(middle), cells + kLimbDigits);
    const auto three = static_cast<uint32_t>(top);
    cells[16] = static_cast<int32_t>(three % 10);
    cells[17] = static_cast<int32_t>(three / 10 % 10);
    cells[18] = static_cast<int32_t>(three / 100);
}

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_LIMBS_H
