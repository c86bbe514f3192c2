// Decimal cells into limbs and back, with loops the compiler vectorizes and,
// where the processor has AVX2 (chosen at run time), eight limbs at a time
// in vector registers.
#include "number/kernel/limbs.h"

#include <algorithm>
#include <cstring>

#include "number/kernel/twins.h"

#if FACTPOW_VECTOR_KERNELS
#include <immintrin.h>
#endif

namespace factpow::detail {

namespace {

// out[8i + d] = digit d of limbs[i] < 10^8, for i < count. Each limb splits
// into two groups of four digits, and each group into its digits by
// multiplications that are exact for groups below 10^4 (v * 5243 >> 19 =
// v / 100 up to 43,698; r * 103 >> 10 = r / 10 up to 1,023). Unlike table
// look-ups, this vectorizes.
FACTPOW_ALWAYS_INLINE void eight_digits_body(const uint32_t* __restrict limbs, std::size_t count,
                                            int32_t* __restrict out) {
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

}  // namespace

void eight_digits_portable(const uint32_t* limbs, std::size_t count, int32_t* out) {
    eight_digits_body(limbs, count, out);
}

#if FACTPOW_VECTOR_KERNELS
FACTPOW_VECTOR_TARGET void eight_digits_avx2(const uint32_t* limbs, std::size_t count, int32_t* out) {
    eight_digits_body(limbs, count, out);
}
#endif

namespace {

// Fewer limbs than a vector holds go one by one: the vectorized loops'
// set-up costs more than they save there.
constexpr std::size_t kLeastVectorLimbs = 8;

void write_eight_digits(const uint32_t* limbs, std::size_t count, int32_t* out) {
    if (count < kLeastVectorLimbs) {
        for (std::size_t i = 0; i < count; ++i) write_limb_digits(limbs[i], out + 8 * i);
        return;
    }
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) return eight_digits_avx2(limbs, count, out);
#endif
    eight_digits_portable(limbs, count, out);
}

}  // namespace

#if FACTPOW_VECTOR_KERNELS
namespace {

FACTPOW_VECTOR_TARGET __m256i load_cells(const int32_t* cells) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells));
}

// Lane i: 10^i for i < k, 0 above.
FACTPOW_VECTOR_TARGET __m256i digit_weights(std::size_t k) {
    alignas(32) int32_t weights[8];
    for (std::size_t i = 0; i < 8; ++i) {
        weights[i] = i < k ? static_cast<int32_t>(power_of_ten_u32(static_cast<int>(i))) : 0;
    }
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(weights));
}

// Packs limbs of k <= 8 digits eight at a time while each limb's eight cells
// from its first lie inside `count`; returns how many limbs it packed. Each
// limb is the sum of its cells times `weights`: eight products added across
// lanes by a tree of horizontal additions.
}  // namespace

FACTPOW_VECTOR_TARGET std::size_t pack_limbs_avx2(const int32_t* cells, std::size_t count, std::size_t k,
                                                 uint32_t* limbs) {
    const __m256i weights = digit_weights(k);
    std::size_t i = 0;
    for (; k * (i + 7) + 8 <= count; i += 8) {
        __m256i m[8];
        for (std::size_t j = 0; j < 8; ++j) m[j] = _mm256_mullo_epi32(load_cells(cells + k * (i + j)), weights);
        // Lane j of `low` sums lanes 0..3 of m[j], of `high` lanes 4..7.
        const __m256i first = _mm256_hadd_epi32(_mm256_hadd_epi32(m[0], m[1]), _mm256_hadd_epi32(m[2], m[3]));
        const __m256i second = _mm256_hadd_epi32(_mm256_hadd_epi32(m[4], m[5]), _mm256_hadd_epi32(m[6], m[7]));
        const __m256i low = _mm256_permute2x128_si256(first, second, 0x20);
        const __m256i high = _mm256_permute2x128_si256(first, second, 0x31);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(limbs + i), _mm256_add_epi32(low, high));
    }
    return i;
}

namespace {

// v / 10000 lane by lane for v < 2^32: (v * 3518437209) >> 45, the 64-bit
// products formed for the even and the odd lanes apart.
FACTPOW_VECTOR_TARGET __m256i divide_by_10000(__m256i v) {
    const __m256i magic = _mm256_set1_epi64x(3518437209u);
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(v, magic), 45);
    const __m256i odd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(v, 32), magic), 45);
    return _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
}

// v * factor lane by lane, for products below 2^16: one 16-bit multiply,
// whose upper halves multiply zeros.
FACTPOW_VECTOR_TARGET __m256i small_times(__m256i v, int factor) {
    return _mm256_mullo_epi16(v, _mm256_set1_epi32(factor));
}

// The four digits of each lane's v < 10^4 into d[0..3], as
// eight_digits_body does; (v * 5243) >> 19 is the high 16 bits of v * 5243
// shifted by 3 more.
FACTPOW_VECTOR_TARGET void four_digits(__m256i v, __m256i* d) {
    const __m256i hundreds = _mm256_srli_epi32(_mm256_mulhi_epu16(v, _mm256_set1_epi32(5243)), 3);
    const __m256i low_pair = _mm256_sub_epi32(v, small_times(hundreds, 100));
    const __m256i low_tens = _mm256_srli_epi32(small_times(low_pair, 103), 10);
    const __m256i high_tens = _mm256_srli_epi32(small_times(hundreds, 103), 10);
    d[0] = _mm256_sub_epi32(low_pair, small_times(low_tens, 10));
    d[1] = low_tens;
    d[2] = _mm256_sub_epi32(hundreds, small_times(high_tens, 10));
    d[3] = high_tens;
}

// Writes limbs of k <= 8 digits eight at a time while each limb's eight
// cells from its first lie inside cell_count; returns how many limbs it
// wrote. The digits come out digit by digit for eight limbs, a transpose
// turns them into one register per limb, and each limb's register is stored
// k cells after the one before: its lanes from k on are zeros (the limb is
// below 10^k), which the next store overwrites.
}  // namespace

FACTPOW_VECTOR_TARGET std::size_t unpack_limbs_avx2(const uint32_t* limbs, std::size_t k, std::size_t cell_count,
                                                   int32_t* out) {
    std::size_t i = 0;
    for (; k * (i + 7) + 8 <= cell_count; i += 8) {
        const __m256i limb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(limbs + i));
        const __m256i high = divide_by_10000(limb);
        __m256i d[8];
        four_digits(_mm256_sub_epi32(limb, _mm256_mullo_epi32(high, _mm256_set1_epi32(10000))), d);
        four_digits(high, d + 4);
        __m256i t[8];
        for (int j = 0; j < 8; j += 2) {
            t[j] = _mm256_unpacklo_epi32(d[j], d[j + 1]);
            t[j + 1] = _mm256_unpackhi_epi32(d[j], d[j + 1]);
        }
        __m256i u[8];
        for (int j = 0; j < 8; j += 4) {
            u[j] = _mm256_unpacklo_epi64(t[j], t[j + 2]);      // limbs 0, 4: digits j..j+3
            u[j + 1] = _mm256_unpackhi_epi64(t[j], t[j + 2]);  // limbs 1, 5
            u[j + 2] = _mm256_unpacklo_epi64(t[j + 1], t[j + 3]);  // limbs 2, 6
            u[j + 3] = _mm256_unpackhi_epi64(t[j + 1], t[j + 3]);  // limbs 3, 7
        }
        int32_t* cells = out + k * i;
        for (int j = 0; j < 4; ++j) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells + k * j),
                                _mm256_permute2x128_si256(u[j], u[j + 4], 0x20));
        }
        for (int j = 0; j < 4; ++j) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells + k * (j + 4)),
                                _mm256_permute2x128_si256(u[j], u[j + 4], 0x31));
        }
    }
    return i;
}
#endif

namespace {

// limbs[i] = the K cells from cells[K * i] as one number, for the
// limb_count(count, K) limbs that hold `count` cells (the top one partial).
template <int K>
void pack_limbs_portable(const int32_t* cells, std::size_t count, uint32_t* limbs) {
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

template <int K>
void pack_limbs_from(const int32_t* cells, std::size_t count, std::size_t done, uint32_t* limbs) {
    pack_limbs_portable<K>(cells + K * done, count - K * done, limbs + done);
}

}  // namespace

void pack_limbs(const int32_t* cells, std::size_t count, int digits_per_limb, uint32_t* limbs) {
    std::size_t done = 0;
#if FACTPOW_VECTOR_KERNELS
    if (digits_per_limb <= 8 && vector_kernels_enabled()) {
        done = pack_limbs_avx2(cells, count, static_cast<std::size_t>(digits_per_limb), limbs);
    }
#endif
    switch (digits_per_limb) {
        case 9: return pack_limbs_from<9>(cells, count, done, limbs);
        case 4: return pack_limbs_from<4>(cells, count, done, limbs);
        case 5: return pack_limbs_from<5>(cells, count, done, limbs);
        case 6: return pack_limbs_from<6>(cells, count, done, limbs);
        case 7: return pack_limbs_from<7>(cells, count, done, limbs);
        default: return pack_limbs_from<8>(cells, count, done, limbs);
    }
}

namespace {

// out[0, cell_count) from limbs below 10^9, a block at a time: each limb's
// low eight digits as write_eight_digits finds them, then its top digit.
void unpack_nine_digit_limbs(const uint32_t* limbs, std::size_t cell_count, int32_t* out) {
    constexpr uint32_t kEightDigits = 100000000;
    constexpr std::size_t kBlock = 64;
    const std::size_t count = limb_count(cell_count, 9);
    uint32_t low[kBlock];
    int32_t top[kBlock];
    int32_t eight[8 * kBlock];
    for (std::size_t start = 0; start < count; start += kBlock) {
        const std::size_t n = std::min(kBlock, count - start);
        for (std::size_t i = 0; i < n; ++i) {
            const uint32_t limb = limbs[start + i];
            top[i] = static_cast<int32_t>(limb / kEightDigits);
            low[i] = limb - static_cast<uint32_t>(top[i]) * kEightDigits;
        }
        write_eight_digits(low, n, eight);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t cell = 9 * (start + i);
            int32_t* to = out + cell;
            if (cell + 9 <= cell_count) {
                std::copy(eight + 8 * i, eight + 8 * i + 8, to);
                to[8] = top[i];
            } else {
                for (std::size_t d = 0; cell + d < cell_count; ++d) to[d] = d < 8 ? eight[8 * i + d] : top[i];
            }
        }
    }
}

}  // namespace

void unpack_limbs(const uint32_t* limbs, int digits_per_limb, std::size_t cell_count, int32_t* out) {
    if (digits_per_limb == 9) return unpack_nine_digit_limbs(limbs, cell_count, out);
    const std::size_t k = static_cast<std::size_t>(digits_per_limb);
    std::size_t done = 0;
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) done = unpack_limbs_avx2(limbs, k, cell_count, out);
#endif
    limbs += done;
    out += done * k;
    cell_count -= done * k;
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

}  // namespace factpow::detail
