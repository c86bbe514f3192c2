// Fibonacci numbers by doubling. From the pair (F(k), F(k-1)),
//
//     F(2k-1) = F(k)^2 + F(k-1)^2
//     F(2k+1) = 4 F(k)^2 - F(k-1)^2 + 2 (-1)^k
//     F(2k)   = F(2k+1) - F(2k-1)
//
// (the first two from F(m+n) = F(m) F(n+1) + F(m-1) F(n) and Cassini's
// identity F(k+1) F(k-1) - F(k)^2 = (-1)^k), so each bit of n costs two
// squares and a few sums. Starting from (F(1), F(0)) at the top bit of n,
// each lower bit takes k to 2k or 2k + 1.
#include "factpow/big_int.h"

namespace factpow {

BigInt fibonacci(unsigned long long n) {
    if (n == 0) return BigInt(0);
    int bit = 63;
    while (((n >> bit) & 1) == 0) --bit;
    BigInt f = 1;       // F(k)
    BigInt before = 0;  // F(k-1)
    bool k_odd = true;  // k = 1
    while (bit-- > 0) {
        BigInt f_squared = f;
        f_squared.multiply(f_squared);
        BigInt before_squared = std::move(before);
        before_squared.multiply(before_squared);
        BigInt odd_below = f_squared + before_squared;  // F(2k-1)
        f_squared *= 4;
        BigInt odd_above = std::move(f_squared) - before_squared;  // F(2k+1)
        odd_above += k_odd ? -2 : 2;
        if ((n >> bit) & 1) {
            before = odd_above - odd_below;  // F(2k)
            f = std::move(odd_above);
            k_odd = true;
        } else {
            f = odd_above - odd_below;
            before = std::move(odd_below);
            k_odd = false;
        }
    }
    return f;
}

}  // namespace factpow
