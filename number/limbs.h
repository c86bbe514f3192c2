// Decimal digit cells packed into machine-word limbs of K digits (base 10^K)
// and back (internal to the number library). The multiplication methods work
// on limbs: a product of two limbs carries K^2 digit products at once.
#ifndef NUMBER_LIMBS_H
#define NUMBER_LIMBS_H

#include <cstddef>
#include <cstdint>

constexpr uint32_t power_of_ten_u32(int exponent) { return exponent == 0 ? 1 : 10 * power_of_ten_u32(exponent - 1); }

constexpr std::size_t limb_count(std::size_t cells, int digits_per_limb) {
    return (cells + digits_per_limb - 1) / digits_per_limb;
}

// limbs[i] = the K cells from cells[K * i] as one number, for the
// limb_count(count, K) limbs that hold `count` cells (the top one partial).
template <int K>
void pack_limbs(const int32_t* cells, std::size_t count, uint32_t* limbs) {
    const std::size_t full = count / K;
    for (std::size_t i = 0; i < full; ++i) {
        const int32_t* digit = cells + i * K;
        uint32_t value = 0;
        for (int d = K; d-- > 0;) value = value * 10 + static_cast<uint32_t>(digit[d]);
        limbs[i] = value;
    }
    if (full * K < count) {
        uint32_t value = 0;
        for (std::size_t i = count; i-- > full * K;) value = value * 10 + static_cast<uint32_t>(cells[i]);
        limbs[full] = value;
    }
}

// The three decimal digits of each number below 1000, least significant in
// the low byte.
struct ThreeDigitTable {
    uint32_t packed[1000];
};

constexpr ThreeDigitTable make_three_digit_table() {
    ThreeDigitTable table{};
    for (uint32_t i = 0; i < 1000; ++i) table.packed[i] = (i % 10) | (i / 10 % 10) << 8 | (i / 100) << 16;
    return table;
}

inline constexpr ThreeDigitTable kThreeDigits = make_three_digit_table();

inline void write_three_digits(uint32_t value, int32_t* out) {
    const uint32_t packed = kThreeDigits.packed[value];
    out[0] = static_cast<int32_t>(packed & 0xFF);
    out[1] = static_cast<int32_t>(packed >> 8 & 0xFF);
    out[2] = static_cast<int32_t>(packed >> 16);
}

// The K decimal digits of limb < 10^K into out[0, K), least significant first.
template <int K>
void write_limb_digits(uint32_t limb, int32_t* out) {
    if constexpr (K == 7 || K == 8) {
        // Divisions by 1000 and table look-ups instead of K divisions by ten.
        const uint32_t high = limb / 1000;
        write_three_digits(limb - high * 1000, out);
        const uint32_t top = high / 1000;
        write_three_digits(high - top * 1000, out + 3);
        out[6] = static_cast<int32_t>(top % 10);
        if constexpr (K == 8) out[7] = static_cast<int32_t>(top / 10);
    } else {
        for (int d = 0; d < K; ++d, limb /= 10) out[d] = static_cast<int32_t>(limb % 10);
    }
}

// The cells of limbs[0, limb_count(cell_count, K)) into out[0, cell_count):
// the top limb may give fewer than K cells, and its digits beyond them must
// be zero.
template <int K>
void unpack_limbs(const uint32_t* limbs, std::size_t cell_count, int32_t* out) {
    const std::size_t full = cell_count / K;
    for (std::size_t i = 0; i < full; ++i) write_limb_digits<K>(limbs[i], out + i * K);
    uint32_t rest = full * K < cell_count ? limbs[full] : 0;
    for (std::size_t cell = full * K; cell < cell_count; ++cell, rest /= 10) out[cell] = static_cast<int32_t>(rest % 10);
}

#endif  // NUMBER_LIMBS_H
