// Decimal digit cells packed into machine-word limbs of K digits (base 10^K)
// and back (internal to the number library). The multiplication methods work
// on limbs: a product of two limbs carries K^2 digit products at once.
#ifndef FACTPOW_KERNEL_LIMBS_H
#define FACTPOW_KERNEL_LIMBS_H

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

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

// The value of the eight cells from `cells`, for a few limbs where a vector
// pass would cost more than it saves. Where the build has SSE2 on 64-bit
// words the cells are narrowed to the bytes of one word (two saturating
// packs: digits stay as they are) and the bytes summed in its lanes: pairs
// b_2i + 10 b_(2i+1) in 16-bit lanes, fours in 32-bit ones, then the two
// fours. Elsewhere four pairs, two fours and their sum, each step's parts
// independent of each other.
inline uint32_t limb_of_eight_cells(const int32_t* cells) {
#if defined(__SSE2__) && defined(__x86_64__)
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 4));
    const __m128i words = _mm_packs_epi32(low, high);
    const auto bytes = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(words, words)));
    const uint64_t pairs = (bytes & 0x00FF00FF00FF00FFull) + 10 * ((bytes >> 8) & 0x00FF00FF00FF00FFull);
    const uint64_t fours = (pairs & 0x0000FFFF0000FFFFull) + 100 * ((pairs >> 16) & 0x0000FFFF0000FFFFull);
    return static_cast<uint32_t>(fours) + 10000 * static_cast<uint32_t>(fours >> 32);
#else
    uint32_t pairs[4];
    for (int p = 0; p < 4; ++p) pairs[p] = static_cast<uint32_t>(cells[2 * p] + 10 * cells[2 * p + 1]);
    const uint32_t low = pairs[0] + 100 * pairs[1];
    const uint32_t high = pairs[2] + 100 * pairs[3];
    return low + 10000 * high;
#endif
}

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

// limbs[0, 2) = the values of the sixteen cells from `cells`, eight to a
// limb. Where the build has SSE2 on 64-bit words, by three rounds of a
// saturating pack (the sums so far fit 16 bits: digits, pairs below 100,
// fours below 10^4) and a multiply-add of neighbouring 16-bit lanes by
// (1, 10), (1, 100) and (1, 10^4), whose sums stay below 2^31.
inline void limbs_of_sixteen_cells(const int32_t* cells, uint32_t* limbs) {
#if defined(__SSE2__) && defined(__x86_64__)
    const auto load = [cells](int at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at)); };
    const __m128i digits_low = _mm_packs_epi32(load(0), load(4));
    const __m128i digits_high = _mm_packs_epi32(load(8), load(12));
    const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(digits_low, _mm_set1_epi32(10 << 16 | 1)),
                                          _mm_madd_epi16(digits_high, _mm_set1_epi32(10 << 16 | 1)));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(100 << 16 | 1));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(10000 << 16 | 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(limbs), eights);
#else
    limbs[0] = limb_of_eight_cells(cells);
    limbs[1] = limb_of_eight_cells(cells + 8);
#endif
}

// The eight digits of limb < 10^8 as the bytes of one word, digit d in
// byte d: the splits of write_limb_digits done in the lanes of a 64-bit
// word at once (SIMD within a register). The limb splits into two fours in
// 32-bit lanes; each lane v < 10^4 into v mod 100 and v / 100 = (v * 10486)
// >> 20 (exact below 10^4; the product fits its lane, and what the shift
// brings down from the lane above lies over the 7 bits kept), placed as
// (v mod 100) + 2^16 (v / 100) = v + 65436 (v / 100); then each 16-bit lane
// w < 100 the same way into w mod 10 and w / 10 = (w * 103) >> 10, as
// w + 246 (w / 10).
inline uint64_t limb_digit_bytes(uint32_t limb) {
    const uint32_t high = limb / 10000;
    uint64_t lanes = (limb - high * 10000) | (uint64_t{high} << 32);
    const uint64_t hundreds = ((lanes * 10486) >> 20) & 0x0000007F0000007Full;
    lanes += hundreds * 65436;
    const uint64_t tens = ((lanes * 103) >> 10) & 0x000F000F000F000Full;
    return lanes + tens * 246;
}

// cells[0, 8) = the eight bytes of `bytes` (limb_digit_bytes), lowest first:
// two unpacks with zero and two stores where the build has SSE2 on 64-bit
// words, a shift and a mask a cell elsewhere.
inline void write_digit_bytes(uint64_t bytes, int32_t* cells) {
#if defined(__SSE2__) && defined(__x86_64__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bytes)), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), _mm_unpacklo_epi16(words, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 4), _mm_unpackhi_epi16(words, zero));
#else
    for (int d = 0; d < 8; ++d) cells[d] = static_cast<int32_t>((bytes >> (8 * d)) & 0xFF);
#endif
}

// cells[0, 32) = the digits of limbs[0, 4), each below 10^8, eight cells
// a limb, lowest first. Where the build has SSE2 on 64-bit words, the four
// limbs split at once in the lanes of one register, in the steps of
// limbs.cpp's AVX2 pass: limb / 10^4 by a multiplication with its
// reciprocal (3518437209 / 2^45, exact below 2^32) for the even and the odd
// lanes apart, both fours in one 32-bit lane, each four into two pairs
// ((v * 5243) >> 19 = v / 100) and each pair into two digits ((v * 6554)
// >> 16 = v / 10, exact below 16,388), the quotients placed as the upper
// byte by adding 256 - 10 (or 256 - 100 times the quotient) to the lane;
// then the bytes widen to cells. Elsewhere a limb at a time, in a word.
inline void write_four_limbs_digits(const uint32_t* limbs, int32_t* cells) {
#if defined(__SSE2__) && defined(__x86_64__)
    // Built from four scalar loads: limbs just written one by one, read
    // back by one 16-byte load, would wait for the stores to retire.
    const __m128i limb = _mm_unpacklo_epi64(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(limbs[0])), _mm_cvtsi32_si128(static_cast<int>(limbs[1]))),
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(limbs[2])), _mm_cvtsi32_si128(static_cast<int>(limbs[3]))));
    const __m128i magic = _mm_set1_epi64x(3518437209u);
    const __m128i even = _mm_srli_epi64(_mm_mul_epu32(limb, magic), 45);
    const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(limb, 32), magic), 13);
    const __m128i high = _mm_or_si128(even, _mm_and_si128(odd, _mm_set1_epi64x(~0xFFFFFFFFll)));
    const __m128i low = _mm_add_epi32(limb, _mm_madd_epi16(high, _mm_set1_epi32(0x10000 - 10000)));
    const __m128i fours = _mm_or_si128(low, _mm_slli_epi32(high, 16));  // digits 0..3, 4..7
    const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(fours, _mm_set1_epi16(5243)), 3);
    const __m128i pairs = _mm_add_epi16(fours, _mm_mullo_epi16(hundreds, _mm_set1_epi16(156)));
    const __m128i zero = _mm_setzero_si128();
    const auto split_tens = [&zero](__m128i v) {
        const __m128i tens = _mm_mulhi_epu16(v, _mm_set1_epi16(6554));
        return _mm_add_epi16(v, _mm_mullo_epi16(tens, _mm_set1_epi16(246)));
    };
    const __m128i first = split_tens(_mm_unpacklo_epi8(pairs, zero));   // limbs 0 and 1
    const __m128i second = split_tens(_mm_unpackhi_epi8(pairs, zero));  // limbs 2 and 3
    const auto store = [&zero](int32_t* to, __m128i bytes) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi16(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), _mm_unpackhi_epi16(bytes, zero));
    };
    store(cells, _mm_unpacklo_epi8(first, zero));
    store(cells + 8, _mm_unpackhi_epi8(first, zero));
    store(cells + 16, _mm_unpacklo_epi8(second, zero));
    store(cells + 24, _mm_unpackhi_epi8(second, zero));
#else
    for (int i = 0; i < 4; ++i) write_digit_bytes(limb_digit_bytes(limbs[i]), cells + 8 * i);
#endif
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
