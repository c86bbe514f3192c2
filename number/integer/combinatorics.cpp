// factorial and binomial: the signs and the choice of argument range; the
// products are natural/factorial.cpp's and natural/binomial.cpp's.
#include <utility>

#include "factpow/big_int.h"
#include "number/integer/value_support.h"
#include "number/natural/combinatorics.h"

namespace factpow {
using namespace detail;

BigInt factorial(unsigned long long n) { return value_of_cells(factorial_cells(n), false); }

// For n < 0, C(n, k) = n (n-1) ... (n-k+1) / k! = (-1)^k m (m-1) ... (m-k+1) / k!
// with m = -n + k - 1 = |n| + k - 1: the same factors, negated and reversed.
BigInt binomial(const BigInt& n, unsigned long long k) {
    if (k == 0) return BigInt(1);
    if (const std::optional<int64_t> small_n = to_int64(n); small_n && *small_n >= 0) {
        const auto m = static_cast<uint64_t>(*small_n);
        return m < k ? BigInt(0) : value_of_cells(binomial_cells(m, k), false);
    }
    const bool n_negative = n < 0;
    const BigInt top = n_negative ? abs(n) + BigInt(k) - 1 : abs(n);
    const bool negative = n_negative && (k % 2 == 1);
    const std::optional<int64_t> small_top = to_int64(top);
    if (small_top) {
        const auto m = static_cast<uint64_t>(*small_top);
        if (m < k) return BigInt(0);
        return value_of_cells(binomial_cells(m, k), negative);
    }
    if (top < BigInt(k)) return BigInt(0);
    return value_of_cells(binomial_by_quotient(top.digits, k), negative);
}

}  // namespace factpow
