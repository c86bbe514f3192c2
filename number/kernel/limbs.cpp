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

// How many limbs of k digits have their eight cells from their first
// inside `count` cells: the limbs the vector loops below may read or write
// whole. They do them eight at a time, and a last eight that overlaps the
// eight before where the number is not a multiple of eight (limbs and cells
// are distinct arrays, so doing a limb twice writes the same value twice).
constexpr std::size_t windows_inside(std::size_t count, std::size_t k) { return count < 8 ? 0 : (count - 8) / k + 1; }

FACTPOW_VECTOR_TARGET __m256i load_cells(const int32_t* cells) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells));
}

// The byte weights of pack_limbs_avx2's pairs, by k: byte b of a 128-bit
// lane L holds digit (b mod 4) + 4L of some limb; an even digit below k
// weighs 1, an odd one 10, and digits from k on (the next limb's cells) 0.
struct PairWeights {
    alignas(32) int8_t bytes[9][32];
    constexpr PairWeights() : bytes{} {
        for (std::size_t k = 0; k < 9; ++k) {
            for (std::size_t b = 0; b < 32; ++b) {
                const std::size_t digit = b % 4 + 4 * (b / 16);
                bytes[k][b] = static_cast<int8_t>(digit >= k ? 0 : digit % 2 == 0 ? 1 : 10);
            }
        }
    }
};
constexpr PairWeights kPairWeights;

FACTPOW_VECTOR_TARGET __m256i digit_pair_weights(std::size_t k) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(kPairWeights.bytes[k]));
}

// Four limbs' digits as numbers of four, from the eight cells at each
// limb's first (limbs k cells apart from `from`): 32-bit lane j of the
// 128-bit lane 0 holds digits 0..3 of limb j, of lane 1 its digits 4..7, each
// as one number below 10^4. Two narrowing packs put the four limbs' cells into bytes,
// lane 0 digits 0..3 of each limb in turn and lane 1 digits 4..7 (packs
// work within 128-bit lanes); a multiply-add of byte pairs by pair_weights
// makes pairs of digits, and one of 16-bit pairs by (1, 100) fours.
FACTPOW_VECTOR_TARGET __m256i pack_fours(const int32_t* from, std::size_t k, __m256i pair_weights) {
    const __m256i words01 = _mm256_packs_epi32(load_cells(from), load_cells(from + k));
    const __m256i words23 = _mm256_packs_epi32(load_cells(from + 2 * k), load_cells(from + 3 * k));
    const __m256i pairs = _mm256_maddubs_epi16(_mm256_packus_epi16(words01, words23), pair_weights);
    return _mm256_madd_epi16(pairs, _mm256_set1_epi32(100 << 16 | 1));
}

// Packs limbs of k <= 8 digits eight at a time while each limb's eight cells
// from its first lie inside `count`; returns how many limbs it packed. Every
// sum stays exact: a pair is at most 99 (maddubs saturates at 2^15), a four
// at most 9,999, and the last step multiplies the high four (a 16-bit lane
// over a zero one) by the word pair (10000, 0).
}  // namespace

FACTPOW_VECTOR_TARGET std::size_t pack_limbs_avx2(const int32_t* cells, std::size_t count, std::size_t k,
                                                 uint32_t* limbs) {
    const std::size_t fitting = windows_inside(count, k);
    if (fitting < 8) return 0;
    const __m256i pair_weights = digit_pair_weights(k);
    const __m256i ten_thousand = _mm256_set1_epi32(10000);
    const auto pack_eight = [&](std::size_t i) FACTPOW_VECTOR_TARGET {
        const __m256i first = pack_fours(cells + k * i, k, pair_weights);         // limbs 0..3
        const __m256i second = pack_fours(cells + k * (i + 4), k, pair_weights);  // limbs 4..7
        const __m256i low = _mm256_permute2x128_si256(first, second, 0x20);
        const __m256i high = _mm256_permute2x128_si256(first, second, 0x31);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(limbs + i),
                            _mm256_add_epi32(low, _mm256_madd_epi16(high, ten_thousand)));
    };
    for (std::size_t i = 0; i + 8 <= fitting; i += 8) pack_eight(i);
    if (fitting % 8 != 0) pack_eight(fitting - 8);
    return fitting;
}

namespace {

// v / 10000 lane by lane for v < 2^32: (v * 3518437209) >> 45, the 64-bit
// products formed for the even and the odd lanes apart. An odd lane's
// quotient is the high half of its product shifted right by 13.
FACTPOW_VECTOR_TARGET __m256i divide_by_10000(__m256i v) {
    const __m256i magic = _mm256_set1_epi64x(3518437209u);
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(v, magic), 45);
    const __m256i odd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(v, 32), magic), 13);
    return _mm256_blend_epi32(even, odd, 0xAA);
}

// `value`, hidden from the optimizer: GCC turns a 16-bit multiplication by
// a known constant into shifts and subtractions, four or five instructions
// where vpmullw is one.
FACTPOW_VECTOR_TARGET __m256i opaque(__m256i value) {
    __asm__("" : "+x"(value));
    return value;
}

// The multipliers of the two steps below, made once outside the loop.
struct ByteSplits {
    __m256i hundredth, hundreds_shift, tenth, tens_shift;
};

FACTPOW_VECTOR_TARGET ByteSplits byte_splits() {
    return {_mm256_set1_epi16(5243), opaque(_mm256_set1_epi16(156)), _mm256_set1_epi16(6554),
            opaque(_mm256_set1_epi16(246))};
}

// Each 16-bit lane v < 10^4 as the two bytes v mod 100, v / 100: with q =
// v / 100 = (v * 5243) >> 19 (exact up to 43,698), v + 156 q = (v - 100 q) +
// 256 q.
FACTPOW_VECTOR_TARGET __m256i hundreds_to_bytes(__m256i v, const ByteSplits& splits) {
    const __m256i q = _mm256_srli_epi16(_mm256_mulhi_epu16(v, splits.hundredth), 3);
    return _mm256_add_epi16(v, _mm256_mullo_epi16(q, splits.hundreds_shift));
}

// Each 16-bit lane v < 100 as the two bytes v mod 10, v / 10: with t = v / 10
// = (v * 6554) >> 16 (exact up to 16,388), v + 246 t = (v - 10 t) + 256 t.
FACTPOW_VECTOR_TARGET __m256i tens_to_bytes(__m256i v, const ByteSplits& splits) {
    const __m256i t = _mm256_mulhi_epu16(v, splits.tenth);
    return _mm256_add_epi16(v, _mm256_mullo_epi16(t, splits.tens_shift));
}

// Writes limbs of k <= 8 digits eight at a time while each limb's eight
// cells from its first lie inside cell_count; returns how many limbs it
// wrote. Each limb becomes eight digit bytes in three splits that keep
// every lane in place: into 16-bit halves below 10^4 in its own 32-bit lane,
// each half into bytes below 100, then (widened to 16 bits, which sends
// limbs 0, 1, 4, 5 to one register and 2, 3, 6, 7 to another) each byte
// into its two digits. A limb's eight bytes then widen to its eight cells,
// stored k cells after the one before: the cells from k on are zeros (the
// limb is below 10^k), which the next store overwrites.
}  // namespace

FACTPOW_VECTOR_TARGET std::size_t unpack_limbs_avx2(const uint32_t* limbs, std::size_t k, std::size_t cell_count,
                                                   int32_t* out) {
    const __m256i minus_ten_thousand = _mm256_set1_epi32(0x10000 - 10000);  // the word pair (-10000, 0)
    const ByteSplits splits = byte_splits();
    const std::size_t fitting = windows_inside(cell_count, k);
    if (fitting < 8) return 0;
    // Limb j's eight cells, from the low (first == 0) or high eight bytes
    // of a 128-bit half.
    const auto store_limb = [&](int32_t* cells, __m128i bytes, bool high) FACTPOW_VECTOR_TARGET {
        if (high) bytes = _mm_srli_si128(bytes, 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells), _mm256_cvtepu8_epi32(bytes));
    };
    const auto unpack_eight = [&](std::size_t i) FACTPOW_VECTOR_TARGET {
        const __m256i limb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(limbs + i));
        const __m256i high = divide_by_10000(limb);
        const __m256i low = _mm256_add_epi32(limb, _mm256_madd_epi16(high, minus_ten_thousand));
        const __m256i halves = _mm256_or_si256(low, _mm256_slli_epi32(high, 16));  // digits 0..3, 4..7
        const __m256i pairs = hundreds_to_bytes(halves, splits);  // digits 0-1, 2-3, 4-5, 6-7
        const __m256i zero = _mm256_setzero_si256();
        // Widening the pairs to 16 bits within 128-bit lanes sends limbs
        // 0, 1, 4, 5 to `first` and 2, 3, 6, 7 to `second`, eight bytes each;
        // each limb's eight bytes then widen to its eight cells, stored k
        // cells after the one before.
        const __m256i first = tens_to_bytes(_mm256_unpacklo_epi8(pairs, zero), splits);
        const __m256i second = tens_to_bytes(_mm256_unpackhi_epi8(pairs, zero), splits);
        int32_t* cells = out + k * i;
        const __m128i first_low = _mm256_castsi256_si128(first);
        const __m128i first_high = _mm256_extracti128_si256(first, 1);
        const __m128i second_low = _mm256_castsi256_si128(second);
        const __m128i second_high = _mm256_extracti128_si256(second, 1);
        store_limb(cells, first_low, false);
        store_limb(cells + k, first_low, true);
        store_limb(cells + 2 * k, second_low, false);
        store_limb(cells + 3 * k, second_low, true);
        store_limb(cells + 4 * k, first_high, false);
        store_limb(cells + 5 * k, first_high, true);
        store_limb(cells + 6 * k, second_high, false);
        store_limb(cells + 7 * k, second_high, true);
    };
    for (std::size_t i = 0; i + 8 <= fitting; i += 8) unpack_eight(i);
    if (fitting % 8 != 0) unpack_eight(fitting - 8);
    return fitting;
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
