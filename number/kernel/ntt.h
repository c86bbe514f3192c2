// Number-theoretic transforms over NTT-friendly primes p = c * 2^k + 1 < 2^31
// (internal to the number library).
#ifndef FACTPOW_KERNEL_NTT_H
#define FACTPOW_KERNEL_NTT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/kernel/montgomery.h"

namespace factpow::detail {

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
    // The same with the twiddles of the thread's kept table taken only for
    // half-lengths below max_table_length (a power of two, at least
    // length / 2^13 and at most kMaxRootTableLength), the longer levels'
    // made a block at a time: lets tests reach the made twiddles with short
    // transforms.
    NttConvolution(const NttPrime& prime, int log_n, std::size_t max_table_length);

    // Forward transform in place; the output is in bit-reversed order.
    void forward(std::vector<uint32_t>& values) const { forward(values.data()); }
    void forward(uint32_t* values) const;  // values[0, length())
    // Pointwise product of two forward transforms, into `values`.
    void multiply_pointwise(std::vector<uint32_t>& values, const std::vector<uint32_t>& other) const {
        multiply_pointwise(values.data(), other.data());
    }
    void multiply_pointwise(uint32_t* values, const uint32_t* other) const;
    // Inverse of forward(), including the 1/n scaling, with the R^-1 factor
    // that multiply_pointwise left undone; output in natural order.
    void inverse(std::vector<uint32_t>& values) const { inverse(values.data(), nullptr); }
    // The same with output i also multiplied by f_i, given as
    // scaled_factors[i] = Montgomery multiply(final_scale(), f_i in
    // Montgomery form): the scaling and the factors take one pass.
    void inverse(std::vector<uint32_t>& values, const uint32_t* scaled_factors) const {
        inverse(values.data(), scaled_factors);
    }
    void inverse(uint32_t* values, const uint32_t* scaled_factors = nullptr) const;
    uint32_t final_scale() const { return final_scale_; }

    std::size_t length() const { return n_; }

private:
    void forward_levels(uint32_t* values, std::size_t m) const;
    void inverse_levels(uint32_t* values, std::size_t m) const;
    void made_twiddle_pass(bool inverse, uint32_t* x, uint32_t* y, std::size_t h) const;

    Montgomery field_;
    std::size_t n_;
    const RootTable* table_;     // the thread's kept table
    std::size_t table_length_;   // its levels h < table_length_ are used
    uint32_t generator_;         // the prime's primitive root (Montgomery form)
    uint32_t top_root_;          // a root of order 2 * table_length_ (Montgomery form)
    uint32_t final_scale_;       // makes inverse() return the true convolution
};

// The longest root table kept per thread and prime (4 MiB); see ntt.cpp.
constexpr std::size_t kMaxRootTableLength = std::size_t{1} << 20;

// Frees the calling thread's kept root tables (at most 4 MiB per prime);
// the next transform builds them again.
void release_root_tables();

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_NTT_H
