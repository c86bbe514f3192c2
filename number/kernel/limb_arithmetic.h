// Long multiplication and division's multiply-subtract on limbs of eight
// decimal digits, base kLimbBase = 10^8 (internal to the number library).
// Their vector twins are chosen here; see twins.h.
#ifndef FACTPOW_KERNEL_LIMB_ARITHMETIC_H
#define FACTPOW_KERNEL_LIMB_ARITHMETIC_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/kernel/limbs.h"

namespace factpow::detail {

// The long multiplication loops take a shorter operand of at most this many
// limbs (its column sums in progress live on the stack); longer ones go
// through them a block of this many limbs at a time.
constexpr std::size_t kMaxBasecaseLimbs = 512;

// Products whose operands both have at most this many limbs, and at least
// tuning.karatsuba_min_limbs (kernel/tuning.h), take Karatsuba's steps on
// their column sums (limb_arithmetic.cpp), with their working space on the
// stack; the others long multiplication alone.
constexpr std::size_t kKaratsubaMaxLimbs = 384;

// out[0, na + nb) = a * b for na, nb >= 1, any lengths. `squaring`: a and b
// are the same limbs.
void basecase_limb_product(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, bool squaring,
                           uint32_t* out);

// The divisor of a long division, d[0, n) (limbs below 2^27, held as
// int64), ready for r[i] -= q * d[i] over i < n with borrows deferred, for
// |q| < 2^29. It keeps a pointer to d, which must outlive it.
class LimbMultiple {
public:
    LimbMultiple(const int64_t* d, std::size_t n);
    ~LimbMultiple();
    LimbMultiple(const LimbMultiple&) = delete;
    LimbMultiple& operator=(const LimbMultiple&) = delete;
    void subtract_from(int64_t* r, int64_t q) const;

private:
    // A short divisor's 32-bit limbs are kept inline, a longer one's in a
    // buffer of the thread's working memory.
    static constexpr std::size_t kInlineLimbs = 64;

    const int64_t* d_;
    std::size_t n_;
    bool vector_;
    const uint32_t* d32_;  // d in 32 bits for the vector twin
    uint32_t inline_[kInlineLimbs];
    std::vector<uint32_t> buffer_;
};

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_LIMB_ARITHMETIC_H
