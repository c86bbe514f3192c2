// Limbs back into decimal cells, with loops the compiler vectorizes (and an
// AVX2 build of them chosen at run time).
#include "number/limbs.h"

#include <algorithm>
#include <cstring>

#include "number/ntt.h"
#include "number/ntt_avx2.h"

namespace {

#if defined(__GNUC__) || defined(__clang__)
#define LIMBS_INLINE inline __attribute__((always_inline))
#else
#define LIMBS_INLINE inline
#endif

// out[8i + d] = digit d of limbs[i] < 10^8, for i < count. Each limb splits
// into two groups of four digits, and each group into its digits by
// multiplications that are exact for groups below 10^4 (v * 5243 >> 19 =
// v / 100 up to 43,698; r * 103 >> 10 = r / 10 up to 1,023). Unlike table
// look-ups, this vectorizes.
LIMBS_INLINE void eight_digits_body(const uint32_t* __restrict limbs, std::size_t count, int32_t* __restrict out) {
    constexpr std::size_t kBlock = 64;
    uint32_t group[2 * kBlock];
    for (std::size_t start = 0; start < count; start += kBlock) {
        const std::size_t n = std::min(kBlock, count - start);
        for (std::size_t i = 0; i < n; ++i) {
            const uint32_t limb = limbs[start + i];
            const uint32_t high = limb / 10000;
            group[2 * i] = limb - high * 10000;
            group[2 * i + 1] = high;
        }
        int32_t* cells = out + 8 * start;
        for (std::size_t k = 0; k < 2 * n; ++k) {
            const uint32_t value = group[k];
            const uint32_t hundreds = (value * 5243) >> 19;
            const uint32_t low_pair = value - hundreds * 100;
            const uint32_t low_tens = (low_pair * 103) >> 10;
            const uint32_t high_tens = (hundreds * 103) >> 10;
            cells[4 * k] = static_cast<int32_t>(low_pair - 10 * low_tens);
            cells[4 * k + 1] = static_cast<int32_t>(low_tens);
            cells[4 * k + 2] = static_cast<int32_t>(hundreds - 10 * high_tens);
            cells[4 * k + 3] = static_cast<int32_t>(high_tens);
        }
    }
}

void eight_digits_portable(const uint32_t* limbs, std::size_t count, int32_t* out) {
    eight_digits_body(limbs, count, out);
}

#if NUMBER_HAVE_AVX2_KERNELS
__attribute__((target("avx2"))) void eight_digits_avx2(const uint32_t* limbs, std::size_t count, int32_t* out) {
    eight_digits_body(limbs, count, out);
}
#endif

void write_eight_digits(const uint32_t* limbs, std::size_t count, int32_t* out) {
#if NUMBER_HAVE_AVX2_KERNELS
    if (ntt_vector_kernels_enabled()) return eight_digits_avx2(limbs, count, out);
#endif
    eight_digits_portable(limbs, count, out);
}

}  // namespace

void unpack_limbs(const uint32_t* limbs, int digits_per_limb, std::size_t cell_count, int32_t* out) {
    const std::size_t k = static_cast<std::size_t>(digits_per_limb);
    const std::size_t count = limb_count(cell_count, digits_per_limb);
    if (k == 8) {
        const std::size_t full = cell_count / 8;
        write_eight_digits(limbs, full, out);
        if (full < count) {
            int32_t top[8];
            write_eight_digits(limbs + full, 1, top);
            std::copy(top, top + (cell_count - 8 * full), out + 8 * full);
        }
        return;
    }
    // Eight digits a limb into a buffer, then each limb's eight cells copied
    // to its place K cells after the one before. Digits K..7 of a limb below
    // 10^K are zeros, and the next limb's copy overwrites them; only where
    // fewer than eight cells remain is the copy cut to the cells left.
    constexpr std::size_t kBlock = 64;
    int32_t buffer[8 * kBlock];
    for (std::size_t start = 0; start < count; start += kBlock) {
        const std::size_t n = std::min(kBlock, count - start);
        write_eight_digits(limbs + start, n, buffer);
        std::size_t i = 0;
        for (; i < n && cell_count - (start + i) * k >= 8; ++i) {
            std::memcpy(out + (start + i) * k, buffer + 8 * i, 8 * sizeof(int32_t));
        }
        for (; i < n; ++i) {
            const std::size_t cell = (start + i) * k;
            std::copy(buffer + 8 * i, buffer + 8 * i + std::min(k, cell_count - cell), out + cell);
        }
    }
}
