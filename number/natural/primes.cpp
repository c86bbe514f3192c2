// The sieve of Eratosthenes over the odd numbers.
#include "number/natural/primes.h"

#include <cmath>

namespace factpow::detail {

namespace {

// composite[i] stands for the odd number 2i + 1: a byte each while that
// takes at most kMostByteFlags bytes (a byte is read and written without
// the shifts and masks of a bit), a bit each beyond.
constexpr uint32_t kMostByteFlags = uint32_t{1} << 22;

template <typename Flags>
std::vector<uint32_t> sieve(uint32_t limit) {
    std::vector<uint32_t> primes;
    primes.push_back(2);
    const uint32_t odd_count = (limit - 1) / 2 + 1;
    Flags composite(odd_count, false);
    for (uint32_t i = 1; i < odd_count; ++i) {
        if (composite[i]) continue;
        const uint64_t p = 2 * uint64_t{i} + 1;
        primes.push_back(static_cast<uint32_t>(p));
        // Multiples below p^2 have a smaller prime factor and are marked
        // already; odd multiples of p are p apart in the index.
        for (uint64_t j = (p * p) / 2; j < odd_count; j += p) composite[j] = true;
    }
    return primes;
}

}  // namespace

std::vector<uint32_t> primes_up_to(uint32_t limit) {
    if (limit < 2) return {};
    if ((limit - 1) / 2 + 1 <= kMostByteFlags) return sieve<std::vector<uint8_t>>(limit);
    return sieve<std::vector<bool>>(limit);
}

}  // namespace factpow::detail
