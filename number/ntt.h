// Number-theoretic transforms over NTT-friendly primes p = c * 2^k + 1 < 2^31
// (internal to the number library).
#ifndef NUMBER_NTT_H
#define NUMBER_NTT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/montgomery.h"

struct NttPrime {
    uint32_t prime;
    uint32_t generator;       // a primitive root modulo prime
    int max_log_length;       // 2^max_log_length divides prime - 1
};

// Twiddle factors for one prime: entry h + j is w_{2h}^j in Montgomery form,
// for every half-length h < capacity and j < h, where w_{2h} is the primitive
// 2h-th root of unity g^((p-1)/2h). An entry does not depend on the transform
// length, so one table serves every length up to its capacity.
struct RootTable {
    std::vector<uint32_t> roots;
};

// Cyclic convolution of length n = 2^log_n modulo one prime. Inputs and
// outputs are plain residues < prime.
class NttConvolution {
public:
    // `log_n` must not exceed prime.max_log_length.
    NttConvolution(const NttPrime& prime, int log_n);

    // Forward transform in place; the output is in bit-reversed order.
    void forward(std::vector<uint32_t>& values) const;
    // Pointwise product of two forward transforms, into `values`.
    void multiply_pointwise(std::vector<uint32_t>& values, const std::vector<uint32_t>& other) const;
    // Inverse of forward(), including the 1/n scaling, with the R^-1 factor
    // that multiply_pointwise left undone; output in natural order.
    void inverse(std::vector<uint32_t>& values) const;
    // The same with output i also multiplied by f_i, given as
    // scaled_factors[i] = Montgomery multiply(final_scale(), f_i in
    // Montgomery form): the scaling and the factors take one pass.
    void inverse(std::vector<uint32_t>& values, const uint32_t* scaled_factors) const;
    uint32_t final_scale() const { return final_scale_; }

    std::size_t length() const { return n_; }

private:
    Montgomery field_;
    std::size_t n_;
    RootTable own_table_;      // for lengths too large to keep cached
    const RootTable* table_;   // own_table_ or the thread's cached table
    uint32_t top_root_;        // w_n, a primitive n-th root of unity (Montgomery form)
    uint32_t final_scale_;     // makes inverse() return the true convolution
};

// The two primes whose residues determine a product's columns: a column
// below P0 * P1 (< 2^62) is recovered exactly from its two residues.
constexpr NttPrime kProductPrimes[2] = {
    {2113929217u, 5u, 25},   // 63 * 2^25 + 1
    {2013265921u, 31u, 27},  // 15 * 2^27 + 1
};
constexpr uint64_t kProductPrimeProduct = uint64_t{2113929217u} * 2013265921u;
// The longest transform both primes allow: 2^25 divides both p - 1.
constexpr int kProductMaxLogLength = 25;

// Recovers exact columns from their residues modulo P0 and P1 (Garner):
// x = r0 + P0 * ((r1 - r0) * P0^-1 mod P1), which is below P0 * P1.
class ColumnRecovery {
public:
    ColumnRecovery();
    // out[j] = the column with residues r0[j], r1[j], for j < count.
    void recover(const uint32_t* r0, const uint32_t* r1, std::size_t count, uint64_t* out) const;

private:
    Montgomery field1_;
    uint32_t p0_inverse_;  // P0^-1 mod P1 in Montgomery form
};

// out[i] <- in[i] * factors[i] * R^-1 for i < n (out and in apart, or the
// same array).
void montgomery_multiply_into(const Montgomery& field, uint32_t* out, const uint32_t* in, const uint32_t* factors,
                              std::size_t n);
// values[i] <- values[i] * factor * R^-1 for i < n.
void montgomery_multiply_all(const Montgomery& field, uint32_t* values, uint32_t factor, std::size_t n);
// x[i] <- x[i] + y[i] mod p, for residues x[i], y[i] < p and i < n.
void add_each(const Montgomery& field, uint32_t* x, const uint32_t* y, std::size_t n);
// x[i] <- (y[i] - x[i]) / 2 mod p, for residues and i < n.
void half_difference(const Montgomery& field, const uint32_t* y, uint32_t* x, std::size_t n);

// Switches the AVX2 code on (where the processor has it, the default) or off,
// so that tests can check both against each other: the butterfly passes and
// element-wise passes here, and also the limb conversions (limbs.cpp), long
// multiplication (multiply_basecase.cpp) and long division
// (divide_basecase.cpp), which follow the same switch. Any thread may
// flip it at any time: the flag is atomic, and since every vector loop
// computes exactly what its portable twin computes, an operation that sees
// the switch change halfway still gives the same result.
void ntt_enable_vector_kernels(bool enabled);
// Whether the vectorized passes are in use.
bool ntt_vector_kernels_enabled();

#endif  // NUMBER_NTT_H
