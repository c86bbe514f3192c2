// The AVX2 twins of the transform's butterflies, of the element-wise
// Montgomery passes and of the column recovery (declared in twins.h):
// Montgomery arithmetic on eight 32-bit residues at a time. Compiled for
// AVX2 by function attribute and only called after a run-time check, so the
// rest of the program still runs on any processor of its target.
#include "number/kernel/twins.h"

#if FACTPOW_VECTOR_KERNELS
#include <immintrin.h>
#endif

namespace factpow::detail {

#if FACTPOW_VECTOR_KERNELS

namespace {

struct VectorField {
    __m256i p;
    __m256i neg_p_inverse;
};

FACTPOW_VECTOR_TARGET VectorField vector_field(const Montgomery& field) {
    return VectorField{_mm256_set1_epi32(static_cast<int>(field.prime())),
                       _mm256_set1_epi32(static_cast<int>(field.negated_p_inverse()))};
}

// min(x, x - p): x mod p for x < 2p, as in Montgomery::below_p.
FACTPOW_VECTOR_TARGET __m256i below_p(const VectorField& f, __m256i x) {
    return _mm256_min_epu32(x, _mm256_sub_epi32(x, f.p));
}

FACTPOW_VECTOR_TARGET __m256i add(const VectorField& f, __m256i a, __m256i b) {
    return below_p(f, _mm256_add_epi32(a, b));
}

FACTPOW_VECTOR_TARGET __m256i subtract(const VectorField& f, __m256i a, __m256i b) {
    const __m256i d = _mm256_sub_epi32(a, b);
    return _mm256_min_epu32(d, _mm256_add_epi32(d, f.p));
}

// a * b * R^-1 mod p lane by lane, as Montgomery::multiply. _mm256_mul_epu32
// multiplies the even 32-bit lanes into 64-bit products, so the even and odd
// lanes are reduced separately and blended back. t + m*p < 2^64 as in the
// scalar proof.
FACTPOW_VECTOR_TARGET __m256i multiply(const VectorField& f, __m256i a, __m256i b) {
    const __m256i t_even = _mm256_mul_epu32(a, b);
    const __m256i t_odd = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32));
    const __m256i m_even = _mm256_mul_epu32(t_even, f.neg_p_inverse);
    const __m256i m_odd = _mm256_mul_epu32(t_odd, f.neg_p_inverse);
    const __m256i u_even = _mm256_add_epi64(t_even, _mm256_mul_epu32(m_even, f.p));
    const __m256i u_odd = _mm256_add_epi64(t_odd, _mm256_mul_epu32(m_odd, f.p));
    // The results are the high halves: even lanes shifted down, odd in place.
    const __m256i u = _mm256_blend_epi32(_mm256_srli_epi64(u_even, 32), u_odd, 0xAA);
    return below_p(f, u);
}

FACTPOW_VECTOR_TARGET __m256i load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
FACTPOW_VECTOR_TARGET void store(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

}  // namespace

FACTPOW_VECTOR_TARGET void forward_pass_avx2(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* w,
                                            std::size_t h) {
    const VectorField f = vector_field(field);
    for (std::size_t j = 0; j < h; j += 8) {
        const __m256i u = load(x + j);
        const __m256i v = load(y + j);
        store(x + j, add(f, u, v));
        store(y + j, multiply(f, subtract(f, u, v), load(w + j)));
    }
}

FACTPOW_VECTOR_TARGET void inverse_pass_avx2(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* w,
                                            std::size_t h) {
    const VectorField f = vector_field(field);
    for (std::size_t j = 0; j < h; j += 8) {
        const __m256i u = load(x + j);
        const __m256i v = multiply(f, load(y + j), load(w + j));
        store(x + j, add(f, u, v));
        store(y + j, subtract(f, u, v));
    }
}

static FACTPOW_VECTOR_TARGET void forward_stage_avx2(const Montgomery& field, uint32_t* values, std::size_t n,
                                                    const uint32_t* w, std::size_t h) {
    const VectorField f = vector_field(field);
    for (std::size_t start = 0; start < n; start += 2 * h) {
        uint32_t* x = values + start;
        uint32_t* y = x + h;
        for (std::size_t j = 0; j < h; j += 8) {
            const __m256i u = load(x + j);
            const __m256i v = load(y + j);
            store(x + j, add(f, u, v));
            store(y + j, multiply(f, subtract(f, u, v), load(w + j)));
        }
    }
}

static FACTPOW_VECTOR_TARGET void inverse_stage_avx2(const Montgomery& field, uint32_t* values, std::size_t n,
                                                    const uint32_t* w, std::size_t h) {
    const VectorField f = vector_field(field);
    for (std::size_t start = 0; start < n; start += 2 * h) {
        uint32_t* x = values + start;
        uint32_t* y = x + h;
        for (std::size_t j = 0; j < h; j += 8) {
            const __m256i u = load(x + j);
            const __m256i v = multiply(f, load(y + j), load(w + j));
            store(x + j, add(f, u, v));
            store(y + j, subtract(f, u, v));
        }
    }
}

namespace {

// The twiddles w_{2h}^j .. w_{2h}^(j+7), j a multiple of 8, of a stage whose
// own table level is not kept: the even powers are w_h^(j/2) .. w_h^(j/2+3)
// from the level below (half_level), the odd ones those times w_{2h}.
FACTPOW_VECTOR_TARGET __m256i top_twiddles(const VectorField& f, const uint32_t* half_level, std::size_t j,
                                          __m256i root) {
    // Zero-extended into 64-bit lanes: the even powers in lanes 0, 2, 4, 6.
    const __m256i even =
        _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(half_level + j / 2)));
    // multiply() of a zero lane is zero, so only lanes 0, 2, 4, 6 hold
    // products; shifted up by 32 bits they fill lanes 1, 3, 5, 7.
    const __m256i odd = multiply(f, even, root);
    return _mm256_or_si256(even, _mm256_slli_epi64(odd, 32));
}

}  // namespace

FACTPOW_VECTOR_TARGET void forward_top_pass_avx2(const Montgomery& field, uint32_t* x, uint32_t* y,
                                                const uint32_t* half_level, uint32_t top_root, std::size_t h) {
    const VectorField f = vector_field(field);
    const __m256i root = _mm256_set1_epi32(static_cast<int>(top_root));
    for (std::size_t j = 0; j < h; j += 8) {
        const __m256i u = load(x + j);
        const __m256i v = load(y + j);
        store(x + j, add(f, u, v));
        store(y + j, multiply(f, subtract(f, u, v), top_twiddles(f, half_level, j, root)));
    }
}

FACTPOW_VECTOR_TARGET void inverse_top_pass_avx2(const Montgomery& field, uint32_t* x, uint32_t* y,
                                                const uint32_t* half_level, uint32_t top_root, std::size_t h) {
    const VectorField f = vector_field(field);
    const __m256i root = _mm256_set1_epi32(static_cast<int>(top_root));
    for (std::size_t j = 0; j < h; j += 8) {
        const __m256i u = load(x + j);
        const __m256i v = multiply(f, load(y + j), top_twiddles(f, half_level, j, root));
        store(x + j, add(f, u, v));
        store(y + j, subtract(f, u, v));
    }
}

FACTPOW_VECTOR_TARGET void recover_columns_avx2(const Montgomery& field1, uint32_t p0, uint32_t p0_inverse,
                                               const uint32_t* r0, const uint32_t* r1, std::size_t count,
                                               uint64_t* out) {
    const VectorField f = vector_field(field1);
    const __m256i inverse = _mm256_set1_epi32(static_cast<int>(p0_inverse));
    const __m256i prime0 = _mm256_set1_epi32(static_cast<int>(p0));
    const __m256i low_halves = _mm256_set1_epi64x(0xFFFFFFFF);
    for (std::size_t j = 0; j < count; j += 8) {
        const __m256i a = load(r0 + j);
        const __m256i t = multiply(f, subtract(f, load(r1 + j), below_p(f, a)), inverse);
        // x = a + p0 * t in 64 bits, for the even lanes and the odd lanes.
        const __m256i even = _mm256_add_epi64(_mm256_and_si256(a, low_halves), _mm256_mul_epu32(t, prime0));
        const __m256i odd = _mm256_add_epi64(_mm256_srli_epi64(a, 32),
                                             _mm256_mul_epu32(_mm256_srli_epi64(t, 32), prime0));
        // Back into column order: x0 x1 x2 x3 and x4 x5 x6 x7.
        const __m256i low = _mm256_unpacklo_epi64(even, odd);   // x0 x1 | x4 x5
        const __m256i high = _mm256_unpackhi_epi64(even, odd);  // x2 x3 | x6 x7
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j + 4), _mm256_permute2x128_si256(low, high, 0x31));
    }
}

FACTPOW_VECTOR_TARGET void multiply_each_avx2(const Montgomery& field, uint32_t* values, const uint32_t* factors,
                                             std::size_t n) {
    const VectorField f = vector_field(field);
    for (std::size_t i = 0; i < n; i += 8) store(values + i, multiply(f, load(values + i), load(factors + i)));
}

FACTPOW_VECTOR_TARGET void multiply_into_avx2(const Montgomery& field, uint32_t* out, const uint32_t* in,
                                             const uint32_t* factors, std::size_t n) {
    const VectorField f = vector_field(field);
    for (std::size_t i = 0; i < n; i += 8) store(out + i, multiply(f, load(in + i), load(factors + i)));
}

FACTPOW_VECTOR_TARGET void multiply_all_avx2(const Montgomery& field, uint32_t* values, uint32_t factor, std::size_t n) {
    const VectorField f = vector_field(field);
    const __m256i factors = _mm256_set1_epi32(static_cast<int>(factor));
    for (std::size_t i = 0; i < n; i += 8) store(values + i, multiply(f, load(values + i), factors));
}

// The three smallest stages (h = 4, 2, 1) work inside blocks of eight
// values, one register each. Every stage pairs lanes of the register with a
// permuted copy of itself; `first` marks the lanes that take u + v, the rest
// take the difference (times the twiddle).
namespace {

// Lane i < 4 holds x[i] + x[i+4]; lane i+4 holds (x[i] - x[i+4]) * w.
template <int Stage>
FACTPOW_VECTOR_TARGET __m256i partner(__m256i x) {
    if (Stage == 4) return _mm256_permute2x128_si256(x, x, 0x01);
    if (Stage == 2) return _mm256_shuffle_epi32(x, 0x4E);  // lanes 2,3,0,1 in each half
    return _mm256_shuffle_epi32(x, 0xB1);                    // lanes 1,0,3,2 in each half
}

// The lanes of `sum` below the stage's half, of `difference` above it. The
// blend's mask is written out as a literal in each branch: unoptimised GCC
// builds take the intrinsic as a macro whose mask must be a literal
// immediate, and a constexpr call is not folded there.
template <int Stage>
FACTPOW_VECTOR_TARGET __m256i join_halves(__m256i sum, __m256i difference) {
    if constexpr (Stage == 4) {
        return _mm256_blend_epi32(sum, difference, 0xF0);
    } else if constexpr (Stage == 2) {
        return _mm256_blend_epi32(sum, difference, 0xCC);
    } else {
        return _mm256_blend_epi32(sum, difference, 0xAA);
    }
}

// Twiddles per lane for one stage: 1 (in Montgomery form) on the lanes that
// take the sum, w_{2h}^j on lane j of the difference half.
template <int Stage>
FACTPOW_VECTOR_TARGET __m256i stage_twiddles(const Montgomery& field, const uint32_t* roots) {
    const uint32_t one = field.to_form(1);
    alignas(32) uint32_t lanes[8];
    for (int i = 0; i < 8; ++i) {
        const int j = i % (2 * Stage);
        lanes[i] = j < Stage ? one : roots[j];  // entries [h, 2h) of the table
    }
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
}

template <int Stage>
FACTPOW_VECTOR_TARGET __m256i forward_stage(const VectorField& f, __m256i x, __m256i twiddles) {
    const __m256i other = partner<Stage>(x);
    const __m256i sum = add(f, x, other);
    // On the upper lanes, other holds u and x holds v.
    __m256i difference = subtract(f, other, x);
    if (Stage != 1) difference = multiply(f, difference, twiddles);  // w_2^0 = 1
    return join_halves<Stage>(sum, difference);
}

template <int Stage>
FACTPOW_VECTOR_TARGET __m256i inverse_stage(const VectorField& f, __m256i x, __m256i twiddles) {
    if (Stage != 1) x = multiply(f, x, twiddles);  // v * w on the upper lanes
    const __m256i other = partner<Stage>(x);
    const __m256i sum = add(f, x, other);
    const __m256i difference = subtract(f, other, x);
    return join_halves<Stage>(sum, difference);
}

}  // namespace

// Two blocks of eight, X and Y, at a time: the stages then pair whole
// registers, so every lane does useful work and the multiplications are
// halved. Registers hold the four values of X in the low half and the
// matching four of Y in the high half; the shuffles below bring each stage's
// partners into matching lanes and the results back into place.
namespace {

FACTPOW_VECTOR_TARGET __m256i repeat_twiddles(const uint32_t* roots, int h) {
    // Lanes cycle through w_{2h}^0 .. w_{2h}^(h-1): table entries [h, 2h).
    alignas(32) uint32_t lanes[8];
    for (int i = 0; i < 8; ++i) lanes[i] = roots[h + i % h];
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
}

FACTPOW_VECTOR_TARGET __m256i even_lanes(__m256i a, __m256i b) {  // a0 a2 b0 b2 in each half
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
}

FACTPOW_VECTOR_TARGET __m256i odd_lanes(__m256i a, __m256i b) {  // a1 a3 b1 b3 in each half
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
}

}  // namespace

static FACTPOW_VECTOR_TARGET void forward_last_stages_avx2(const Montgomery& field, uint32_t* values,
                                                          const uint32_t* roots, std::size_t n) {
    const VectorField f = vector_field(field);
    const __m256i t4 = repeat_twiddles(roots, 4);
    const __m256i t2 = repeat_twiddles(roots, 2);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i x = load(values + i);
        const __m256i y = load(values + i + 8);
        // h = 4: pairs (j, j + 4).
        __m256i u = _mm256_permute2x128_si256(x, y, 0x20);  // x0..3 | y0..3
        __m256i v = _mm256_permute2x128_si256(x, y, 0x31);  // x4..7 | y4..7
        __m256i sum = add(f, u, v);
        __m256i difference = multiply(f, subtract(f, u, v), t4);
        // h = 2: pairs (0, 2), (1, 3), (4, 6), (5, 7).
        u = _mm256_unpacklo_epi64(sum, difference);  // x0 x1 x4 x5
        v = _mm256_unpackhi_epi64(sum, difference);  // x2 x3 x6 x7
        sum = add(f, u, v);
        difference = multiply(f, subtract(f, u, v), t2);
        // h = 1: pairs (0, 1), (2, 3), ...; the twiddle is 1.
        u = even_lanes(sum, difference);  // x0 x4 x2 x6
        v = odd_lanes(sum, difference);   // x1 x5 x3 x7
        sum = add(f, u, v);
        difference = subtract(f, u, v);
        // Back into place.
        const __m256i low = _mm256_unpacklo_epi32(sum, difference);   // x0 x1 x4 x5
        const __m256i high = _mm256_unpackhi_epi32(sum, difference);  // x2 x3 x6 x7
        const __m256i first = _mm256_unpacklo_epi64(low, high);       // x0..3 | y0..3
        const __m256i second = _mm256_unpackhi_epi64(low, high);      // x4..7 | y4..7
        store(values + i, _mm256_permute2x128_si256(first, second, 0x20));
        store(values + i + 8, _mm256_permute2x128_si256(first, second, 0x31));
    }
    if (i < n) {
        // A single block of eight: each stage on one register.
        const __m256i w4 = stage_twiddles<4>(field, roots);
        const __m256i w2 = stage_twiddles<2>(field, roots);
        __m256i x = load(values + i);
        x = forward_stage<4>(f, x, w4);
        x = forward_stage<2>(f, x, w2);
        x = forward_stage<1>(f, x, w2);
        store(values + i, x);
    }
}

static FACTPOW_VECTOR_TARGET void inverse_first_stages_avx2(const Montgomery& field, uint32_t* values,
                                                           const uint32_t* roots, std::size_t n) {
    const VectorField f = vector_field(field);
    const __m256i t4 = repeat_twiddles(roots, 4);
    const __m256i t2 = repeat_twiddles(roots, 2);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i x = load(values + i);
        const __m256i y = load(values + i + 8);
        const __m256i first = _mm256_permute2x128_si256(x, y, 0x20);   // x0..3 | y0..3
        const __m256i second = _mm256_permute2x128_si256(x, y, 0x31);  // x4..7 | y4..7
        const __m256i low = _mm256_unpacklo_epi64(first, second);      // x0 x1 x4 x5
        const __m256i high = _mm256_unpackhi_epi64(first, second);     // x2 x3 x6 x7
        // h = 1: the twiddle is 1.
        __m256i u = even_lanes(low, high);  // x0 x4 x2 x6
        __m256i v = odd_lanes(low, high);   // x1 x5 x3 x7
        __m256i sum = add(f, u, v);
        __m256i difference = subtract(f, u, v);
        // h = 2: pairs (0, 2), (1, 3), (4, 6), (5, 7).
        u = _mm256_unpacklo_epi32(sum, difference);  // x0 x1 x4 x5
        v = multiply(f, _mm256_unpackhi_epi32(sum, difference), t2);  // x2 x3 x6 x7
        sum = add(f, u, v);
        difference = subtract(f, u, v);
        // h = 4: pairs (j, j + 4).
        u = _mm256_unpacklo_epi64(sum, difference);                  // x0..3
        v = multiply(f, _mm256_unpackhi_epi64(sum, difference), t4);  // x4..7
        sum = add(f, u, v);
        difference = subtract(f, u, v);
        store(values + i, _mm256_permute2x128_si256(sum, difference, 0x20));
        store(values + i + 8, _mm256_permute2x128_si256(sum, difference, 0x31));
    }
    if (i < n) {
        const __m256i w2 = stage_twiddles<2>(field, roots);
        const __m256i w4 = stage_twiddles<4>(field, roots);
        __m256i x = load(values + i);
        x = inverse_stage<1>(f, x, w2);
        x = inverse_stage<2>(f, x, w2);
        x = inverse_stage<4>(f, x, w4);
        store(values + i, x);
    }
}

// The stages with h = n/2 down to 8 one by one, then the last three inside
// each block of eight.
FACTPOW_VECTOR_TARGET void forward_stages_avx2(const Montgomery& field, const uint32_t* roots, uint32_t* values,
                                              std::size_t n) {
    for (std::size_t h = n / 2; h >= 8; h /= 2) forward_stage_avx2(field, values, n, roots + h, h);
    forward_last_stages_avx2(field, values, roots, n);
}

FACTPOW_VECTOR_TARGET void inverse_stages_avx2(const Montgomery& field, const uint32_t* roots, uint32_t* values,
                                              std::size_t n) {
    inverse_first_stages_avx2(field, values, roots, n);
    for (std::size_t h = 8; h < n; h *= 2) inverse_stage_avx2(field, values, n, roots + h, h);
}

#endif  // FACTPOW_VECTOR_KERNELS

}  // namespace factpow::detail
