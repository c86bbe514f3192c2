// Binomial coefficients C(n, k) = n! / (k! (n - k)!), k <= n - k.
//
// Three ways, chosen by the cost of each:
//   - a value below 2^64 (any n up to 67) by the running product
//     C(n, i + 1) = C(n, i) (n - i) / (i + 1) on a machine word; where
//     C(n, i) (n - i) would overflow, with g = gcd(C(n, i), i + 1), (i + 1)
//     / g divides n - i, and the step (C(n, i) / g) ((n - i) / ((i + 1) /
//     g)) has no factor beyond the result. A value below 2^128 (n up to
//     131, where there are 128-bit products) by the same product on its odd
//     part modulo 2^128, each exact division a product by an inverse.
//   - from the prime factorization: by Kummer's theorem p divides C(n, k)
//     exactly e_p = sum over i of (floor(n/p^i) - floor(k/p^i) -
//     floor((n-k)/p^i)) times (the carries of k + (n - k) in base p), and
//     every p is at most n. A carry can leave each base-p digit of n but
//     the top one (the sum is n, no longer), so e_p is at most n's count of
//     digits less one and p^e_p <= n: the prime powers are machine words,
//     and product_tree.cpp multiplies them out as it does any words. The sieve up to n costs about n steps
//     whatever k is.
//   - as the falling product n (n - 1) ... (n - k + 1), by a tree, divided
//     exactly by k!. It costs products of about k log n digits and one
//     division, nothing in n itself: the way for a small k (and for any n
//     beyond a machine word).
#include <algorithm>
#include <array>
#include <utility>

#include "number/kernel/tuning.h"
#include "number/natural/add.h"
#include "number/natural/combinatorics.h"
#include "number/natural/divide.h"
#include "number/natural/primes.h"
#include "number/natural/product_tree.h"

namespace factpow::detail {

namespace {

uint64_t kummer_exponent(uint64_t n, uint64_t k, uint64_t p) {
    const uint64_t m = n - k;
    uint64_t exponent = 0;
    // floor(x / p^i) for the three, by repeated division (no p^i overflows).
    for (uint64_t a = n / p, b = k / p, c = m / p; a != 0; a /= p, b /= p, c /= p) exponent += a - b - c;
    return exponent;
}

// The prime powers p^e_p of C(n, k), k <= n - k, n below 2^32. Most
// primes need no division: every p in (n - k, n] divides C(n, k) once (n/p
// is 1, k/p and (n - k)/p are 0), no p in (n/2, n - k] divides it (n/p and
// (n - k)/p are 1, k/p is 0), and a p above sqrt(n) divides it at most once,
// where k + (n - k) carries in the last digit: k mod p > n mod p.
DigitCells binomial_by_primes(uint64_t n_word, uint64_t k_word) {
    const auto n = static_cast<uint32_t>(n_word);
    const auto k = static_cast<uint32_t>(k_word);
    const uint32_t m = n - k;
    std::vector<uint64_t> powers;
    for (uint32_t p : primes_up_to(n)) {
        if (p > m) {
            powers.push_back(p);
        } else if (p > n / 2) {
            continue;
        } else if (uint64_t{p} * p > n) {
            if (k % p > n % p) powers.push_back(p);
        } else {
            uint64_t power = 1;  // p^e_p <= n
            for (uint64_t e = kummer_exponent(n, k, p); e != 0; --e) power *= p;
            if (power != 1) powers.push_back(power);
        }
    }
    return product_of_words(powers);
}

// Every C(n, k) with n <= kLargestWordBinomialN is below 2^64 (C(67, 33)
// is about 1.4 * 10^19; C(68, 34) is beyond).
constexpr uint64_t kLargestWordBinomialN = 67;

uint64_t word_gcd(uint64_t a, uint64_t b) {
    while (b != 0) {
        const uint64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// C(n, k) for k <= n - k, n <= kLargestWordBinomialN (see the top of the
// file).
uint64_t word_binomial(uint64_t n, uint64_t k) {
    uint64_t value = 1;
    for (uint64_t i = 0; i < k; ++i) {
        if (value <= UINT64_MAX / (n - i)) {
            value = value * (n - i) / (i + 1);  // C(n, i) (n - i) is a multiple of i + 1
            continue;
        }
        const uint64_t g = word_gcd(value, i + 1);
        value = (value / g) * ((n - i) / ((i + 1) / g));
    }
    return value;
}

#if FACTPOW_DOUBLE_WORD
// Every C(n, k) with n <= kLargestDoubleWordBinomialN is below 2^128
// (C(131, 65) is about 1.4 * 10^38; C(132, 66) is beyond).
constexpr uint64_t kLargestDoubleWordBinomialN = 131;

// The inverse of odd d modulo 2^128, by Newton's iteration x <- x (2 - d x),
// which doubles the bits that are right: d itself is right to 3 bits (d^2
// = 1 modulo 8), six steps make 192.
constexpr DoubleWord inverse_modulo_2_128(uint64_t d) {
    DoubleWord x = d;
    for (int step = 0; step < 6; ++step) x *= 2 - DoubleWord{d} * x;
    return x;
}

// The inverses of the odd numbers up to kLargestDoubleWordBinomialN / 2 (the
// divisors i + 1 <= k), at index (d - 1) / 2.
constexpr std::array<DoubleWord, kLargestDoubleWordBinomialN / 4 + 1> kOddInverses = [] {
    std::array<DoubleWord, kLargestDoubleWordBinomialN / 4 + 1> inverses{};
    for (std::size_t i = 0; i < inverses.size(); ++i) inverses[i] = inverse_modulo_2_128(2 * i + 1);
    return inverses;
}();

// x > 0 (GCC and clang, as every build with double words).
int trailing_zeros(uint64_t x) { return __builtin_ctzll(x); }

// C(n, k) for k <= n - k, n <= kLargestDoubleWordBinomialN, by the running
// product C(n, i + 1) = C(n, i) (n - i) / (i + 1) on its odd part, with the
// power of two apart: the odd part of each C(n, i) is below 2^128, so the
// product is made modulo 2^128 and the exact division by the odd part of
// i + 1 is a product by its inverse modulo 2^128 (no division at all).
DoubleWord double_word_binomial(uint64_t n, uint64_t k) {
    DoubleWord odd = 1;
    int twos = 0;
    for (uint64_t i = 0; i < k; ++i) {
        const int up = trailing_zeros(n - i), down = trailing_zeros(i + 1);
        odd *= (n - i) >> up;
        odd *= kOddInverses[((i + 1) >> down) / 2];
        twos += up - down;
    }
    return odd << twos;
}
#endif

DigitCells exact_quotient(const DigitCells& dividend, const DigitCells& divisor) {
    DigitCells quotient;
    DigitCells remainder;
    divide_magnitudes(dividend, divisor, &quotient, remainder);
    return quotient;
}

// Whether the sieve up to n costs less than the falling product's way: the
// sieve's n steps against products of about k digits' worth per factor.
bool primes_pay(uint64_t n, uint64_t k) { return n <= UINT32_MAX && n / kBinomialSieveStepsPerFactor <= k; }

}  // namespace

DigitCells binomial_by_quotient(const DigitCells& n, uint64_t k) {
    std::vector<DigitCells> factors;
    DigitCells term = n;
    const DigitCells one(1, 1);
    for (uint64_t i = 0; i < k; ++i) {
        if (i != 0) term = subtract_cells(term, one);
        factors.push_back(term);
    }
    const DigitCells falling = product_of_cells(std::move(factors));
    return exact_quotient(falling, factorial_cells(k));
}

DigitCells binomial_cells(uint64_t n, uint64_t k) {
    k = std::min(k, n - k);
    if (k == 0) return DigitCells(1, 1);
    if (n <= kLargestWordBinomialN) return cells_of_word(word_binomial(n, k));
#if FACTPOW_DOUBLE_WORD
    if (n <= kLargestDoubleWordBinomialN) return cells_of_double_word(double_word_binomial(n, k));
#endif
    if (primes_pay(n, k)) return binomial_by_primes(n, k);
    std::vector<uint64_t> falling;
    for (uint64_t i = 0; i < k; ++i) falling.push_back(n - i);
    return exact_quotient(product_of_words(falling), factorial_cells(k));
}

}  // namespace factpow::detail
