// Small primes by the sieve of Eratosthenes (internal to the number library).
#ifndef FACTPOW_NATURAL_PRIMES_H
#define FACTPOW_NATURAL_PRIMES_H

#include <cstdint>
#include <vector>

namespace factpow::detail {

// The primes up to and including `limit`, in increasing order. The sieve
// holds a byte per odd number up to 2^23 (limit / 2 bytes) and a bit per odd
// number beyond (limit / 16 bytes), and runs in about limit * log log limit
// steps. limit below 2^32.
std::vector<uint32_t> primes_up_to(uint32_t limit);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_PRIMES_H
