// Butterfly passes of the number-theoretic transform for x86-64 processors
// with AVX2, eight values at a time (internal to the number library). They
// compute exactly what the portable passes in ntt.cpp compute.
#ifndef NUMBER_NTT_AVX2_H
#define NUMBER_NTT_AVX2_H

#include <cstddef>
#include <cstdint>

#include "number/montgomery.h"

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define NUMBER_HAVE_AVX2_KERNELS 1

// True when the processor running the program supports AVX2.
bool cpu_has_avx2();

// The passes below need h to be a multiple of 8 (`n` for the pointwise ones).
// x[j], y[j] <- x[j] + y[j], (x[j] - y[j]) * w[j]        for j < h
void forward_pass_avx2(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* w, std::size_t h);
// x[j], y[j] <- x[j] + y[j] * w[j], x[j] - y[j] * w[j]    for j < h
void inverse_pass_avx2(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* w, std::size_t h);
// One whole stage of half-length h over values[0, n): the pass above on
// every block of 2h values, in one call.
void forward_stage_avx2(const Montgomery& field, uint32_t* values, std::size_t n, const uint32_t* w, std::size_t h);
void inverse_stage_avx2(const Montgomery& field, uint32_t* values, std::size_t n, const uint32_t* w, std::size_t h);
// The same two passes for the top stage, whose twiddles w_{2h}^j are made
// from the table level below (half_level[m] = w_h^m) and w_{2h} = top_root.
void forward_top_pass_avx2(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* half_level,
                           uint32_t top_root, std::size_t h);
void inverse_top_pass_avx2(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* half_level,
                           uint32_t top_root, std::size_t h);
// out[j] <- r0[j] + p0 * ((r1[j] - r0[j] mod p1) * p0_inverse * R^-1 mod p1)
// for j < count (a multiple of 8): the column whose residues modulo p0 and p1
// are r0[j] and r1[j] (Garner's recombination). field1 is the field of p1,
// p0_inverse is p0^-1 mod p1 in its Montgomery form, and p0 < 2 p1.
void recover_columns_avx2(const Montgomery& field1, uint32_t p0, uint32_t p0_inverse, const uint32_t* r0,
                          const uint32_t* r1, std::size_t count, uint64_t* out);
// values[i] <- values[i] * factors[i] * R^-1              for i < n
void multiply_pass_avx2(const Montgomery& field, uint32_t* values, const uint32_t* factors, std::size_t n);
// out[i] <- in[i] * factors[i] * R^-1                     for i < n
void multiply_into_avx2(const Montgomery& field, uint32_t* out, const uint32_t* in, const uint32_t* factors,
                        std::size_t n);
// values[i] <- values[i] * factor * R^-1                  for i < n
void multiply_by_avx2(const Montgomery& field, uint32_t* values, uint32_t factor, std::size_t n);

// The stages with h = 4, 2 and 1 of the forward transform, over values[0, n),
// n a multiple of 8; `roots` is the transform's root table.
void forward_last_stages_avx2(const Montgomery& field, uint32_t* values, const uint32_t* roots, std::size_t n);
// The stages with h = 1, 2 and 4 of the inverse transform.
void inverse_first_stages_avx2(const Montgomery& field, uint32_t* values, const uint32_t* roots,
                               std::size_t n);

#else
#define NUMBER_HAVE_AVX2_KERNELS 0
#endif

#endif  // NUMBER_NTT_AVX2_H
