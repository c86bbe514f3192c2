// The carry pass shared by the decimal products (internal to the number
// library): exact column sums carried into limbs of base Base. Each column
// waits for the carry out of the one below (a 64-bit division), so the
// columns are carried as kCarryChains stretches side by side, whose chains
// the processor overlaps; the caller then adds the carry out of each
// stretch where the next one begins.
#ifndef FACTPOW_KERNEL_CARRY_H
#define FACTPOW_KERNEL_CARRY_H

#include <cstddef>
#include <cstdint>

#include "number/kernel/vector.h"

namespace factpow::detail {

constexpr std::size_t kCarryChains = 4;

// For k < count, chain by chain: value = columns[c][k] + carry[c], then
// limbs[c][k] = value mod Base and carry[c] = value / Base.
template <uint64_t Base>
FACTPOW_ALWAYS_INLINE void carry_chains(const uint64_t* const (&columns)[kCarryChains], std::size_t count,
                                       uint64_t (&carry)[kCarryChains], uint32_t* const (&limbs)[kCarryChains]) {
    for (std::size_t k = 0; k < count; ++k) {
        for (std::size_t c = 0; c < kCarryChains; ++c) {
            const uint64_t value = columns[c][k] + carry[c];
            carry[c] = value / Base;
            limbs[c][k] = static_cast<uint32_t>(value - carry[c] * Base);
        }
    }
}

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_CARRY_H
