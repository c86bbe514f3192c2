// Every vector kernel, declared once beside its portable twin (internal to
// the number library). The two compute exactly the same values; the
// portable one serves every processor without AVX2, the AVX2 one
// (compiled only where FACTPOW_VECTOR_KERNELS is 1, see vector.h) is called by
// the kernel files in this folder while vector_kernels_enabled(). Callers
// outside this folder use the functions those files export, never a twin.
//
// Where a pair takes a count, the AVX2 twin needs it to be a multiple of 8
// unless it says otherwise.
#ifndef FACTPOW_KERNEL_TWINS_H
#define FACTPOW_KERNEL_TWINS_H

#include <cstddef>
#include <cstdint>

#include "number/kernel/montgomery.h"
#include "number/kernel/vector.h"

namespace factpow::detail {

// --- The transform's butterflies (ntt.cpp; AVX2 twins in ntt_avx2.cpp) ---

// x[j], y[j] <- x[j] + y[j], (x[j] - y[j]) * w[j]        for j < h
void forward_pass_portable(Montgomery field, uint32_t* x, uint32_t* y, const uint32_t* w, std::size_t h);
// x[j], y[j] <- x[j] + y[j] * w[j], x[j] - y[j] * w[j]    for j < h
void inverse_pass_portable(Montgomery field, uint32_t* x, uint32_t* y, const uint32_t* w, std::size_t h);
// The same two passes for the top stage, whose twiddles w_{2h}^j are made
// from the table level below (half_level[m] = w_h^m) and w_{2h} = top_root.
void forward_top_pass_portable(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* half_level,
                               uint32_t top_root, std::size_t h);
void inverse_top_pass_portable(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* half_level,
                               uint32_t top_root, std::size_t h);
// Every stage of a transform of values[0, n) held in cache, from half-length
// n/2 down to 1 (forward) or from 1 up to n/2 (inverse); `roots` is the root
// table.
void forward_stages_portable(const Montgomery& field, const uint32_t* roots, uint32_t* values, std::size_t n);
void inverse_stages_portable(const Montgomery& field, const uint32_t* roots, uint32_t* values, std::size_t n);

#if FACTPOW_VECTOR_KERNELS
void forward_pass_avx2(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* w, std::size_t h);
void inverse_pass_avx2(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* w, std::size_t h);
void forward_top_pass_avx2(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* half_level,
                           uint32_t top_root, std::size_t h);
void inverse_top_pass_avx2(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* half_level,
                           uint32_t top_root, std::size_t h);
// n a multiple of 8.
void forward_stages_avx2(const Montgomery& field, const uint32_t* roots, uint32_t* values, std::size_t n);
void inverse_stages_avx2(const Montgomery& field, const uint32_t* roots, uint32_t* values, std::size_t n);
#endif

// --- Element-wise Montgomery passes (montgomery.cpp; AVX2 in ntt_avx2.cpp) ---

// values[i] <- values[i] * factors[i] * R^-1   (factors may be values)
void multiply_each_portable(Montgomery field, uint32_t* values, const uint32_t* factors, std::size_t n);
// out[i] <- in[i] * factors[i] * R^-1           (out may be in)
void multiply_into_portable(Montgomery field, uint32_t* out, const uint32_t* in, const uint32_t* factors,
                            std::size_t n);
// values[i] <- values[i] * factor * R^-1
void multiply_all_portable(Montgomery field, uint32_t* values, uint32_t factor, std::size_t n);
// x[i] <- x[i] + y[i] mod p (any n)
void add_each_portable(const Montgomery& field, uint32_t* x, const uint32_t* y, std::size_t n);
// x[i] <- (y[i] - x[i]) / 2 mod p (any n)
void half_difference_portable(const Montgomery& field, const uint32_t* y, uint32_t* x, std::size_t n);

#if FACTPOW_VECTOR_KERNELS
void multiply_each_avx2(const Montgomery& field, uint32_t* values, const uint32_t* factors, std::size_t n);
void multiply_into_avx2(const Montgomery& field, uint32_t* out, const uint32_t* in, const uint32_t* factors,
                        std::size_t n);
void multiply_all_avx2(const Montgomery& field, uint32_t* values, uint32_t factor, std::size_t n);
void add_each_avx2(const Montgomery& field, uint32_t* x, const uint32_t* y, std::size_t n);
void half_difference_avx2(const Montgomery& field, const uint32_t* y, uint32_t* x, std::size_t n);
#endif

// --- Exact columns from two residues (convolution.cpp; AVX2 in ntt_avx2.cpp) ---

// out[j] <- r0[j] + p0 * ((r1[j] - r0[j] mod p1) * p0_inverse * R^-1 mod p1)
// for j < count: the column whose residues modulo p0 and p1 are r0[j] and
// r1[j] (Garner's recombination). field1 is the field of p1, p0_inverse is
// p0^-1 mod p1 in its Montgomery form, and p0 < 2 p1.
void recover_columns_portable(const Montgomery& field1, uint32_t p0, uint32_t p0_inverse, const uint32_t* r0,
                              const uint32_t* r1, std::size_t count, uint64_t* out);
#if FACTPOW_VECTOR_KERNELS
void recover_columns_avx2(const Montgomery& field1, uint32_t p0, uint32_t p0_inverse, const uint32_t* r0,
                          const uint32_t* r1, std::size_t count, uint64_t* out);
#endif

// --- Decimal cells and limbs (limbs.cpp) ---

// out[8i + d] = digit d of limbs[i] < 10^8, for i < count (any count).
void eight_digits_portable(const uint32_t* limbs, std::size_t count, int32_t* out);
#if FACTPOW_VECTOR_KERNELS
void eight_digits_avx2(const uint32_t* limbs, std::size_t count, int32_t* out);
// Packing and unpacking limbs of k <= 8 digits, eight limbs at a time while
// each limb's eight cells from its first lie inside the count; each returns
// how many limbs it did, and the portable loops (pack_limbs, unpack_limbs)
// do the rest.
std::size_t pack_limbs_avx2(const int32_t* cells, std::size_t count, std::size_t k, uint32_t* limbs);
std::size_t unpack_limbs_avx2(const uint32_t* limbs, std::size_t k, std::size_t cell_count, int32_t* out);
#endif

// --- Decimal cells and their characters (digit_chars.cpp) ---

// Both twins of each pair take any count.
// cells[k] = text[count - 1 - k] - '0' for k < count (any count).
void cells_of_digit_chars_portable(const char* text, std::size_t count, int32_t* cells);
// text[k] = '0' + cells[count - 1 - k] for k < count (any count).
void digit_chars_of_cells_portable(const int32_t* cells, std::size_t count, char* text);
#if FACTPOW_VECTOR_KERNELS
void cells_of_digit_chars_avx2(const char* text, std::size_t count, int32_t* cells);
void digit_chars_of_cells_avx2(const int32_t* cells, std::size_t count, char* text);
#endif

// --- Sums and differences of decimal cells (digit_sums.cpp) ---

// Both twins of each pair take any count; see digit_sums.h for what each
// computes.
uint32_t add_digit_cells_portable(const int32_t* a, const int32_t* b, std::size_t count, uint32_t carry,
                                  int32_t* out);
uint32_t subtract_digit_cells_portable(const int32_t* a, const int32_t* b, std::size_t count, uint32_t borrow,
                                       int32_t* out);
uint32_t increment_digit_cells_portable(int32_t* cells, std::size_t count);
uint32_t decrement_digit_cells_portable(int32_t* cells, std::size_t count);
void copy_digit_cells_portable(const int32_t* from, std::size_t count, int32_t* to);
std::size_t cells_up_to_top_difference_portable(const int32_t* a, const int32_t* b, std::size_t count);
uint64_t weighted_pair_sum_portable(const int32_t* cells, const uint32_t* weights, std::size_t count);
#if FACTPOW_VECTOR_KERNELS
uint32_t add_digit_cells_avx2(const int32_t* a, const int32_t* b, std::size_t count, uint32_t carry,
                              int32_t* out);
uint32_t subtract_digit_cells_avx2(const int32_t* a, const int32_t* b, std::size_t count, uint32_t borrow,
                                   int32_t* out);
uint32_t increment_digit_cells_avx2(int32_t* cells, std::size_t count);
uint32_t decrement_digit_cells_avx2(int32_t* cells, std::size_t count);
void copy_digit_cells_avx2(const int32_t* from, std::size_t count, int32_t* to);
std::size_t cells_up_to_top_difference_avx2(const int32_t* a, const int32_t* b, std::size_t count);
uint64_t weighted_pair_sum_avx2(const int32_t* cells, const uint32_t* weights, std::size_t count);
#endif

// --- Long multiplication of 8-digit limbs (limb_arithmetic.cpp) ---

// out[0, na + nb) = a * b for 1 <= na <= nb, na <= kMaxBasecaseLimbs.
void basecase_product_portable(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, uint32_t* out);
// out[0, 2n) = a^2 for 1 <= n <= kMaxBasecaseLimbs.
void basecase_square_portable(const uint32_t* a, std::size_t n, uint32_t* out);
// out[0, na + nb) = a * b for 1 <= na, nb <= kKaratsubaMaxLimbs, by
// Karatsuba's steps.
void karatsuba_product_portable(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, uint32_t* out);
#if FACTPOW_VECTOR_KERNELS
void basecase_product_avx2(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, uint32_t* out);
void basecase_square_avx2(const uint32_t* a, std::size_t n, uint32_t* out);
void karatsuba_product_avx2(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, uint32_t* out);
#endif

// --- Long division's steps on 8-digit limbs (division_steps.cpp) ---

// The steps of divide_limbs (division_steps.h), from the top quotient limb
// down: q[0, m - n + 1) = the guesses (q zero-filled before), r[0, n] = what
// is left of the remainder, its limbs not yet in 0..b-1.
void division_steps_portable(int64_t* r, std::size_t m, const int64_t* d, std::size_t n, int64_t* q);
#if FACTPOW_VECTOR_KERNELS
void division_steps_avx2(int64_t* r, std::size_t m, const int64_t* d, std::size_t n, int64_t* q);
#endif

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_TWINS_H
