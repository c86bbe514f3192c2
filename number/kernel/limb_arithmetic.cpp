// Long multiplication on limbs of eight decimal digits (base B = 10^8).
//
// Long multiplication: every limb product a[i] * b[j] is added to a 64-bit
// column sum, and one carrying pass turns the columns back into limbs.
//
// Exactness: a limb product is at most (B - 1)^2 < 10^16, and a column sums
// at most s of them, s being the shorter operand's limb count, so a column is
// below s * 10^16; with s <= kMaxColumnTerms = 1844 that is below 2^64. The
// carry into a column is a 64-bit value over B, so below 2^64 / B, about
// 1.8 * 10^11 < 2^38, and 1844 * (B - 1)^2 plus that is still below 2^64
// (the static_assert below checks it).
//
// Speed: the column sums are written four rows at a time, so each column is
// loaded and stored once per four products, and the loop over the longer
// operand is one the compiler vectorizes (a 32 x 32 -> 64-bit multiply per
// lane). The longer operand is taken a window at a time, so the columns in
// progress stay in a buffer on the stack. A square adds each product
// a[i] * a[j], i < j, once, doubled. Where the processor has AVX2 the same
// loops are compiled for it too and chosen at run time. Operands of
// tuning.karatsuba_min_limbs to kKaratsubaMaxLimbs limbs take Karatsuba's
// steps on their column sums first (below).
#include "number/kernel/limb_arithmetic.h"

#include "number/kernel/carry.h"
#include "number/kernel/check.h"
#include "number/kernel/tuning.h"
#include "number/kernel/twins.h"
#include "number/kernel/working_memory.h"

#include <algorithm>
#include <utility>
#include <vector>

#if FACTPOW_VECTOR_KERNELS
#include <immintrin.h>
#endif

namespace factpow::detail {

namespace {

// A 64-bit column sums at most this many limb products: 1844 * (10^8 - 1)^2
// < 2^64.
constexpr std::size_t kMaxColumnTerms = 1844;
static_assert(kMaxBasecaseLimbs <= kMaxColumnTerms, "column sums must fit 64 bits");

static_assert(kMaxColumnTerms * (uint64_t{kLimbBase - 1} * (kLimbBase - 1)) < ~uint64_t{0} - (~uint64_t{0} / kLimbBase),
              "a column plus its carry must fit 64 bits");

// The longer operand is taken a window of this many limbs at a time, so the
// column sums in progress fit a small buffer on the stack.
constexpr std::size_t kWindowLimbs = 256;


// column[j] += x * b[j] for j < n.
FACTPOW_ALWAYS_INLINE void add_row(uint64_t x, const uint32_t* __restrict b, std::size_t n,
                                  uint64_t* __restrict column) {
    for (std::size_t j = 0; j < n; ++j) column[j] += x * b[j];
}

// The sum for column j of rows x[0..3] against b: x[k] * b[j - k] over the k
// with 0 <= j - k < n.
FACTPOW_ALWAYS_INLINE uint64_t edge_column(const uint64_t x[4], const uint32_t* b, std::size_t n, std::size_t j) {
    uint64_t sum = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        if (j >= k && j - k < n) sum += x[k] * b[j - k];
    }
    return sum;
}

#if FACTPOW_VECTOR_KERNELS
FACTPOW_VECTOR_TARGET __m256i load_wide(const uint64_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// c[j] += x[0] * b[j] + x[1] * b[j - 1] + x[2] * b[j - 2] + x[3] * b[j - 3]
// for j in [3, n), four columns per step; `wide` holds b's limbs widened to
// 64 bits, so each lane multiplies its low 32 bits with no shuffle to
// spread them; returns where it stopped (the rest is left to the caller).
FACTPOW_VECTOR_TARGET std::size_t add_four_rows_avx2(const uint64_t x[4], const uint64_t* wide,
                                                    std::size_t n, uint64_t* c) {
    const __m256i x0 = _mm256_set1_epi64x(static_cast<long long>(x[0]));
    const __m256i x1 = _mm256_set1_epi64x(static_cast<long long>(x[1]));
    const __m256i x2 = _mm256_set1_epi64x(static_cast<long long>(x[2]));
    const __m256i x3 = _mm256_set1_epi64x(static_cast<long long>(x[3]));
    std::size_t j = 3;
    for (; j + 4 <= n; j += 4) {
        __m256i sum = _mm256_add_epi64(load_wide(c + j), _mm256_mul_epu32(x0, load_wide(wide + j)));
        sum = _mm256_add_epi64(sum, _mm256_mul_epu32(x1, load_wide(wide + j - 1)));
        sum = _mm256_add_epi64(sum, _mm256_mul_epu32(x2, load_wide(wide + j - 2)));
        sum = _mm256_add_epi64(sum, _mm256_mul_epu32(x3, load_wide(wide + j - 3)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(c + j), sum);
    }
    return j;
}
#endif

// column[i + j] += a[i] * b[j] for i < na, j < nb. Four rows at a time: in
// the middle every column takes four products. With Wide (in the AVX2
// build), `wide` is b widened to 64-bit limbs for the middle's vector loop.
template <bool Wide>
FACTPOW_ALWAYS_INLINE void add_products(const uint32_t* __restrict a, std::size_t na, const uint32_t* __restrict b,
                                       [[maybe_unused]] const uint64_t* wide, std::size_t nb,
                                       uint64_t* __restrict column) {
    std::size_t i = 0;
    if (nb >= 4) {
        for (; i + 4 <= na; i += 4) {
            const uint64_t x[4] = {a[i], a[i + 1], a[i + 2], a[i + 3]};
            uint64_t* c = column + i;
            for (std::size_t j = 0; j < 3; ++j) c[j] += edge_column(x, b, nb, j);
            std::size_t j = 3;
#if FACTPOW_VECTOR_KERNELS
            if constexpr (Wide) j = add_four_rows_avx2(x, wide, nb, c);
#endif
            for (; j < nb; ++j) c[j] += x[0] * b[j] + x[1] * b[j - 1] + x[2] * b[j - 2] + x[3] * b[j - 3];
            for (std::size_t j = nb; j < nb + 3; ++j) c[j] += edge_column(x, b, nb, j);
        }
    }
    for (; i < na; ++i) add_row(a[i], b, nb, column + i);
}

// The square's column sums: column[2i] += a[i]^2 and column[i + j] +=
// a[i] * 2a[j] for i < j, from `twice` = 2a (limbs below 2B < 2^32; `wide`
// the same in 64 bits, with Wide). Each column ends at its true value, so
// the bound above holds with s = n.
template <bool Wide>
FACTPOW_ALWAYS_INLINE void add_square_products(const uint32_t* __restrict a, const uint32_t* __restrict twice,
                                              const uint64_t* wide, std::size_t n, uint64_t* __restrict column) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // The products inside the block of rows i..i+3, then the block against
        // every later limb.
        for (std::size_t r = i; r < i + 4; ++r) {
            column[2 * r] += uint64_t{a[r]} * a[r];
            for (std::size_t s = r + 1; s < i + 4; ++s) column[r + s] += uint64_t{a[r]} * twice[s];
        }
        add_products<Wide>(a + i, 4, twice + i + 4, wide + i + 4, n - i - 4, column + 2 * i + 4);
    }
    for (; i < n; ++i) {
        column[2 * i] += uint64_t{a[i]} * a[i];
        add_row(a[i], twice + i + 1, n - i - 1, column + 2 * i + 1);
    }
}

// Adds `carry` to limbs[0, count) from the bottom, as far as it goes;
// returns what is left above the top limb.
FACTPOW_ALWAYS_INLINE uint64_t add_carry(uint32_t* limbs, std::size_t count, uint64_t carry) {
    for (std::size_t k = 0; k < count && carry != 0; ++k) {
        const uint64_t value = limbs[k] + carry;
        carry = value / kLimbBase;
        limbs[k] = static_cast<uint32_t>(value - carry * kLimbBase);
    }
    return carry;
}

// Carries columns [0, count) into limbs, with `carry` coming into the
// bottom; returns the carry out of the top. The columns go as kCarryChains
// stretches side by side (carry.h), each from zero but the first, and the
// carry out of each stretch is then added where the next begins.
FACTPOW_ALWAYS_INLINE uint64_t carry_limb_columns(const uint64_t* column, std::size_t count, uint64_t carry,
                                                 uint32_t* out) {
    constexpr std::size_t kStretches = kCarryChains;
    const std::size_t stretch = count / kStretches;
    uint64_t carries[kStretches] = {carry, 0, 0, 0};
    const uint64_t* const columns[kStretches] = {column, column + stretch, column + 2 * stretch, column + 3 * stretch};
    uint32_t* const limbs[kStretches] = {out, out + stretch, out + 2 * stretch, out + 3 * stretch};
    carry_chains<kLimbBase>(columns, stretch, carries, limbs);
    // The last stretch also takes the columns left over.
    uint64_t top = carries[kStretches - 1];
    for (std::size_t i = kStretches * stretch; i < count; ++i) {
        const uint64_t value = column[i] + top;
        top = value / kLimbBase;
        out[i] = static_cast<uint32_t>(value - top * kLimbBase);
    }
    for (std::size_t s = 1; s < kStretches; ++s) {
        const std::size_t start = s * stretch;
        top += add_carry(out + start, count - start, carries[s - 1]);
    }
    return top;
}

// out[0, na + nb) = a * b for na <= nb, na <= kMaxBasecaseLimbs: the longer
// operand a window at a time. After each window the columns below its end
// are final and are carried out; the na - 1 above move down for the next.
template <bool Wide>
FACTPOW_ALWAYS_INLINE void product_body(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb,
                                       uint32_t* out) {
    uint64_t column[kMaxBasecaseLimbs + kWindowLimbs];
    uint64_t wide[Wide ? kWindowLimbs : 1];
    std::fill(column, column + na - 1, 0);
    uint64_t carry = 0;
    for (std::size_t start = 0; start < nb; start += kWindowLimbs) {
        const std::size_t width = std::min(kWindowLimbs, nb - start);
        if constexpr (Wide) std::copy(b + start, b + start + width, wide);
        std::fill(column + na - 1, column + na - 1 + width, 0);
        add_products<Wide>(a, na, b + start, wide, width, column);
        carry = carry_limb_columns(column, width, carry, out + start);
        std::copy(column + width, column + width + na - 1, column);
    }
    carry = carry_limb_columns(column, na - 1, carry, out + nb);
    FACTPOW_CHECK(carry < kLimbBase);  // the product is below B^(na + nb)
    out[na + nb - 1] = static_cast<uint32_t>(carry);
}

template <bool Wide>
FACTPOW_ALWAYS_INLINE void square_body(const uint32_t* a, std::size_t n, uint32_t* out) {
    uint32_t twice[kMaxBasecaseLimbs];
    uint64_t wide[Wide ? kMaxBasecaseLimbs : 1];
    for (std::size_t i = 0; i < n; ++i) twice[i] = 2 * a[i];
    if constexpr (Wide) std::copy(twice, twice + n, wide);
    uint64_t column[2 * kMaxBasecaseLimbs];
    std::fill(column, column + 2 * n, 0);
    add_square_products<Wide>(a, twice, wide, n, column);
    const uint64_t carry = carry_limb_columns(column, 2 * n, 0, out);
    FACTPOW_CHECK(carry == 0);  // the square is below B^(2n)
    static_cast<void>(carry);
}

// --- Karatsuba's columns ---
//
// With A = a0 + a1 X^h and B = b0 + b1 X^h, X = 10^8 taken as a variable,
//
//     A B = a0 b0 + ((a0 + a1)(b0 + b1) - a0 b0 - a1 b1) X^h + a1 b1 X^2h,
//
// three products of half the length where long multiplication takes four.
// The halves are multiplied as polynomials: each product is its column
// sums, the sums a0 + a1 and b0 + b1 are taken limb by limb without
// carrying, and the middle difference is taken column by column. Every
// column of A B is then a sum and difference of columns, so the carrying
// pass runs once, at the top, on the true column sums of long
// multiplication (below 2^64, see the header). On the way, sums of limbs
// grow: after d levels a limb is below 2^d B, and a column can exceed 2^64;
// but the arithmetic on columns is modulo 2^64, where sums and differences
// are exact, and the final columns lie below 2^64, so they come out right.
// The one bound to keep is the 32 bits each limb is multiplied in:
// 2^5 B < 2^32 allows kKaratsubaMaxDepth = 5 levels of sums. (Squares keep
// long multiplication's own loops, whose triangle of products is already
// half a product's work: Karatsuba's steps did not pay for them, measured
// up to 2,300 digits.)
constexpr int kKaratsubaMaxDepth = 5;
static_assert((uint64_t{1} << kKaratsubaMaxDepth) * kLimbBase < (uint64_t{1} << 32), "limb sums must fit 32 bits");

// The working space of add_karatsuba_columns for operands of at most n
// limbs: each level takes three buffers of at most 2h - 1 columns (h =
// ceil(n / 2)), then the next level's share; and the two sums of h limbs
// each.
constexpr std::size_t karatsuba_column_words(std::size_t n) {
    return n < 2 ? 0 : 3 * (2 * ((n + 1) / 2) - 1) + karatsuba_column_words((n + 1) / 2);
}
constexpr std::size_t karatsuba_sum_limbs(std::size_t n) {
    return n < 2 ? 0 : 2 * ((n + 1) / 2) + karatsuba_sum_limbs((n + 1) / 2);
}

// column[0, na + nb - 1) += the column sums of a * b by long
// multiplication, na <= nb <= kKaratsubaMaxLimbs.
template <bool Wide>
FACTPOW_ALWAYS_INLINE void add_long_columns(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb,
                                           uint64_t* column) {
    if constexpr (Wide) {
        uint64_t wide[kKaratsubaMaxLimbs];
        std::copy(b, b + nb, wide);
        return add_products<true>(a, na, b, wide, nb, column);
    }
    add_products<false>(a, na, b, nullptr, nb, column);
}

// column[0, na + nb - 1) += the column sums of a * b, for na, nb <=
// kKaratsubaMaxLimbs, by Karatsuba's steps while the shorter operand has
// tuning.karatsuba_min_limbs limbs or more, then long multiplication.
// `depth` levels of sums are in a and b already; `scratch` has
// karatsuba_column_words(max(na, nb)) words, `sums` karatsuba_sum_limbs of
// it limbs.
template <bool Wide>
void add_karatsuba_columns(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, int depth,
                           uint64_t* column, uint64_t* scratch, uint32_t* sums);

// One step of add_karatsuba_columns, inlined into each twin so that the
// long multiplication under it is compiled for the twin's processor.
template <bool Wide>
FACTPOW_ALWAYS_INLINE void karatsuba_step(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb,
                                         int depth, uint64_t* column, uint64_t* scratch, uint32_t* sums) {
    if (na > nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    if (na < 2 || na < tuning.karatsuba_min_limbs || depth == kKaratsubaMaxDepth) {
        return add_long_columns<Wide>(a, na, b, nb, column);
    }
    const std::size_t h = (nb + 1) / 2;
    if (na <= h) {
        // No upper half of a: b in pieces as long as a.
        for (std::size_t start = 0; start < nb; start += na) {
            add_karatsuba_columns<Wide>(a, na, b + start, std::min(na, nb - start), depth, column + start,
                                        scratch, sums);
        }
        return;
    }
    const std::size_t na1 = na - h;  // 1 <= na1 <= nb1 <= h
    const std::size_t nb1 = nb - h;
    const std::size_t low_columns = 2 * h - 1;
    const std::size_t high_columns = na1 + nb1 - 1;
    uint64_t* low = scratch;
    uint64_t* middle = low + low_columns;
    uint64_t* high = middle + low_columns;
    uint64_t* rest = high + high_columns;
    uint32_t* a_sum = sums;
    uint32_t* b_sum = sums + h;
    std::fill(low, rest, 0);
    std::copy(a, a + h, a_sum);
    for (std::size_t i = 0; i < na1; ++i) a_sum[i] += a[h + i];
    std::copy(b, b + h, b_sum);
    for (std::size_t i = 0; i < nb1; ++i) b_sum[i] += b[h + i];
    add_karatsuba_columns<Wide>(a, h, b, h, depth, low, rest, sums + 2 * h);
    add_karatsuba_columns<Wide>(a + h, na1, b + h, nb1, depth, high, rest, sums + 2 * h);
    add_karatsuba_columns<Wide>(a_sum, h, b_sum, h, depth + 1, middle, rest, sums + 2 * h);
    for (std::size_t k = 0; k < high_columns; ++k) middle[k] -= high[k];
    for (std::size_t k = 0; k < low_columns; ++k) {
        column[k] += low[k];
        column[h + k] += middle[k] - low[k];
    }
    for (std::size_t k = 0; k < high_columns; ++k) column[2 * h + k] += high[k];
}

template <>
void add_karatsuba_columns<false>(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb,
                                  int depth, uint64_t* column, uint64_t* scratch, uint32_t* sums) {
    karatsuba_step<false>(a, na, b, nb, depth, column, scratch, sums);
}

#if FACTPOW_VECTOR_KERNELS
template <>
FACTPOW_VECTOR_TARGET void add_karatsuba_columns<true>(const uint32_t* a, std::size_t na, const uint32_t* b,
                                                       std::size_t nb, int depth, uint64_t* column,
                                                       uint64_t* scratch, uint32_t* sums) {
    karatsuba_step<true>(a, na, b, nb, depth, column, scratch, sums);
}
#endif

// out[0, na + nb) = a * b for na, nb <= kKaratsubaMaxLimbs by
// add_karatsuba_columns and one carrying pass.
template <bool Wide>
FACTPOW_ALWAYS_INLINE void karatsuba_body(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb,
                                         uint32_t* out) {
    uint64_t column[2 * kKaratsubaMaxLimbs];
    uint64_t scratch[karatsuba_column_words(kKaratsubaMaxLimbs)];
    uint32_t sums[karatsuba_sum_limbs(kKaratsubaMaxLimbs)];
    std::fill(column, column + na + nb - 1, 0);
    add_karatsuba_columns<Wide>(a, na, b, nb, 0, column, scratch, sums);
    const uint64_t carry = carry_limb_columns(column, na + nb - 1, 0, out);
    FACTPOW_CHECK(carry < kLimbBase);  // the product is below B^(na + nb)
    out[na + nb - 1] = static_cast<uint32_t>(carry);
}

}  // namespace

void karatsuba_product_portable(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, uint32_t* out) {
    karatsuba_body<false>(a, na, b, nb, out);
}

#if FACTPOW_VECTOR_KERNELS
FACTPOW_VECTOR_TARGET void karatsuba_product_avx2(const uint32_t* a, std::size_t na, const uint32_t* b,
                                                 std::size_t nb, uint32_t* out) {
    karatsuba_body<true>(a, na, b, nb, out);
}
#endif

void basecase_product_portable(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, uint32_t* out) {
    product_body<false>(a, na, b, nb, out);
}

void basecase_square_portable(const uint32_t* a, std::size_t n, uint32_t* out) { square_body<false>(a, n, out); }

#if FACTPOW_VECTOR_KERNELS
// The same loops compiled for AVX2 (four 64-bit lanes per vector), the
// middle of each block of four rows in intrinsics.
FACTPOW_VECTOR_TARGET void basecase_product_avx2(const uint32_t* a, std::size_t na, const uint32_t* b,
                                                std::size_t nb, uint32_t* out) {
    product_body<true>(a, na, b, nb, out);
}

FACTPOW_VECTOR_TARGET void basecase_square_avx2(const uint32_t* a, std::size_t n, uint32_t* out) {
    square_body<true>(a, n, out);
}

#endif

namespace {

// out[0, na + nb) = a * b for 1 <= na <= nb, na <= kMaxBasecaseLimbs.
void bounded_product(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, bool squaring,
                     uint32_t* out) {
    if (!squaring && na >= tuning.karatsuba_min_limbs && nb <= kKaratsubaMaxLimbs) {
#if FACTPOW_VECTOR_KERNELS
        if (vector_kernels_enabled()) return karatsuba_product_avx2(a, na, b, nb, out);
#endif
        return karatsuba_product_portable(a, na, b, nb, out);
    }
    squaring = squaring && na >= tuning.square_min_limbs;  // see kernel/tuning.h
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) {
        if (squaring) return basecase_square_avx2(a, na, out);
        return basecase_product_avx2(a, na, b, nb, out);
    }
#endif
    if (squaring) return basecase_square_portable(a, na, out);
    basecase_product_portable(a, na, b, nb, out);
}

// out[0, na + nb) = a * b for kMaxBasecaseLimbs < na <= nb: a block of
// kMaxBasecaseLimbs limbs of a at a time, each block's product added in at
// its place. The sum of the blocks so far is below B^(start + width + nb),
// so no carry passes the top of the block just added.
void product_in_blocks(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, uint32_t* out) {
    std::fill(out, out + na + nb, 0);
    std::vector<uint32_t> part(kMaxBasecaseLimbs + nb);
    for (std::size_t start = 0; start < na; start += kMaxBasecaseLimbs) {
        const std::size_t width = std::min(kMaxBasecaseLimbs, na - start);
        bounded_product(a + start, width, b, nb, false, part.data());
        uint32_t carry = 0;
        for (std::size_t i = 0; i < width + nb; ++i) {
            const uint32_t sum = out[start + i] + part[i] + carry;  // below 2B + 1 < 2^32
            carry = sum >= kLimbBase ? 1 : 0;
            out[start + i] = sum - carry * kLimbBase;
        }
        FACTPOW_CHECK(carry == 0);
    }
}

}  // namespace

void basecase_limb_product(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, bool squaring,
                           uint32_t* out) {
    if (na > nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    if (na > kMaxBasecaseLimbs) return product_in_blocks(a, na, b, nb, out);
    bounded_product(a, na, b, nb, squaring, out);
}



}  // namespace factpow::detail
