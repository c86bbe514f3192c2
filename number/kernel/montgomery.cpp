// Element-wise Montgomery passes: the portable twins, written for the
// compiler to vectorize, and the choice of twin.
#include "number/kernel/montgomery.h"

#include "number/kernel/twins.h"

namespace factpow::detail {

// When factors is values itself, each element is squared in its own loop; otherwise the work goes
// to multiply_into_portable with out and in the same array, which the loop allows because element
// i is read before it is written.
void multiply_each_portable(const Montgomery field, uint32_t* values, const uint32_t* factors, std::size_t n) {
    if (factors == values) {
        for (std::size_t i = 0; i < n; ++i) values[i] = field.multiply(values[i], values[i]);
        return;
    }
    multiply_into_portable(field, values, values, factors, n);
}

void multiply_into_portable(const Montgomery field, uint32_t* out, const uint32_t* in, const uint32_t* factors,
                            std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = field.multiply(in[i], factors[i]);
}

void multiply_all_portable(const Montgomery field, uint32_t* __restrict values, uint32_t factor, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) values[i] = field.multiply(values[i], factor);
}

namespace {

// Element-wise loops written for the compiler to vectorize, built below once
// portable and once for AVX2.
FACTPOW_ALWAYS_INLINE void add_each_body(const Montgomery field, uint32_t* __restrict x,
                                        const uint32_t* __restrict y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) x[i] = field.add(x[i], y[i]);
}

// d / 2 mod p is d / 2 for an even d and (d + p) / 2 for an odd one (p odd,
// d + p < 2^32).
FACTPOW_ALWAYS_INLINE void half_difference_body(const Montgomery field, const uint32_t* __restrict y,
                                               uint32_t* __restrict x, std::size_t n) {
    // Worked example: p = 7, y - x giving d = 5 (odd) yields (5 + 7) >> 1 = 6, and 2 * 6 = 12 = 5
    // mod 7. Since subtract returns d < p < 2^31, the sum d + p never wraps.
    const uint32_t p = field.prime();
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t d = field.subtract(y[i], x[i]);
        x[i] = (d + (d & 1) * p) >> 1;
    }
}

// The dispatchers below test n against this width: the multiply twins go to AVX2 only on whole
// blocks of eight values.
constexpr std::size_t kVectorWidth = 8;

}  // namespace

void add_each_portable(const Montgomery& field, uint32_t* x, const uint32_t* y, std::size_t n) {
    add_each_body(field, x, y, n);
}

void half_difference_portable(const Montgomery& field, const uint32_t* y, uint32_t* x, std::size_t n) {
    half_difference_body(field, y, x, n);
}

#if FACTPOW_VECTOR_KERNELS
FACTPOW_VECTOR_TARGET void add_each_avx2(const Montgomery& field, uint32_t* x, const uint32_t* y, std::size_t n) {
    add_each_body(field, x, y, n);
}

FACTPOW_VECTOR_TARGET void half_difference_avx2(const Montgomery& field, const uint32_t* y, uint32_t* x,
                                               std::size_t n) {
    half_difference_body(field, y, x, n);
}
#endif

void montgomery_multiply_each(const Montgomery& field, uint32_t* values, const uint32_t* factors, std::size_t n) {
#if FACTPOW_VECTOR_KERNELS
    // All or nothing: for n = 20 the whole array goes to the portable loop, since 20 % 8 = 4.
    if (n % kVectorWidth == 0 && vector_kernels_enabled()) return multiply_each_avx2(field, values, factors, n);
#endif
    multiply_each_portable(field, values, factors, n);
}

// The vector twin takes whole blocks of eight, the portable one the rest.
void montgomery_multiply_into(const Montgomery& field, uint32_t* out, const uint32_t* in, const uint32_t* factors,
                              std::size_t n) {
    // Stays 0 when vector kernels are off or not built, so the portable loop then covers all n
    // values.
    std::size_t i = 0;
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) {
        // For n = 20, i = 16: the AVX2 twin handles elements 0..15 and the portable call below
        // handles 16..19; for n < 8, i = 0 and the AVX2 call gets an empty range.
        i = n - n % kVectorWidth;
        multiply_into_avx2(field, out, in, factors, i);
    }
#endif
    multiply_into_portable(field, out + i, in + i, factors + i, n - i);
}

void montgomery_multiply_all(const Montgomery& field, uint32_t* values, uint32_t factor, std::size_t n) {
#if FACTPOW_VECTOR_KERNELS
    // Same rule as montgomery_multiply_each: a length that is not a multiple of eight runs
    // entirely portable.
    if (n % kVectorWidth == 0 && vector_kernels_enabled()) return multiply_all_avx2(field, values, factor, n);
#endif
    multiply_all_portable(field, values, factor, n);
}

void add_each(const Montgomery& field, uint32_t* x, const uint32_t* y, std::size_t n) {
#if FACTPOW_VECTOR_KERNELS
    // No length test here: the AVX2 twin is add_each_body compiled for the vector target, and that
    // loop runs over any n.
    if (vector_kernels_enabled()) return add_each_avx2(field, x, y, n);
#endif
    add_each_portable(field, x, y, n);
}

void half_difference(const Montgomery& field, const uint32_t* y, uint32_t* x, std::size_t n) {
#if FACTPOW_VECTOR_KERNELS
    // As with add_each, the AVX2 twin is the same loop body built for the vector target, so any n
    // is accepted.
    if (vector_kernels_enabled()) return half_difference_avx2(field, y, x, n);
#endif
    half_difference_portable(field, y, x, n);
}

}  // namespace factpow::detail
