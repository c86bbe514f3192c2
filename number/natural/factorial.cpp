// n! from its prime factorization. By Legendre's formula the prime p
// divides n! exactly
//
//     e_p = floor(n/p) + floor(n/p^2) + floor(n/p^3) + ...
//
// times (of 1..n, floor(n/p) are multiples of p, floor(n/p^2) of them
// multiples of p^2, and so on), so n! = prod over p <= n of p^e_p, which
// prime_power_product.cpp multiplies out by squares over the bits of the
// exponents. Small n take the plain product of 2..n by a tree, n up to 20
// a table of machine words, and n up to 34 one of double words where there
// are 128-bit words.
#include <array>
#include <cmath>
#include <stdexcept>

#include "number/kernel/tuning.h"
#include "number/natural/combinatorics.h"
#include "number/natural/prime_power_product.h"
#include "number/natural/primes.h"
#include "number/natural/product_tree.h"

namespace factpow::detail {

namespace {

uint64_t legendre_exponent(uint64_t n, uint64_t p) {
    uint64_t exponent = 0;
    for (uint64_t m = n / p; m != 0; m /= p) exponent += m;
    return exponent;
}

// 20! is the largest factorial below 2^64.
constexpr uint64_t kLargestWordFactorialN = 20;

// 0!, ..., 20!.
constexpr std::array<uint64_t, kLargestWordFactorialN + 1> kWordFactorials = [] {
    std::array<uint64_t, kLargestWordFactorialN + 1> f{};
    f[0] = 1;
    for (std::size_t i = 1; i < f.size(); ++i) f[i] = f[i - 1] * i;
    return f;
}();

#if FACTPOW_DOUBLE_WORD
// 34! is the largest factorial below 2^128.
constexpr uint64_t kLargestDoubleWordFactorialN = 34;

// 0!, ..., 34!.
constexpr std::array<DoubleWord, kLargestDoubleWordFactorialN + 1> kDoubleWordFactorials = [] {
    std::array<DoubleWord, kLargestDoubleWordFactorialN + 1> f{};
    f[0] = 1;
    for (std::size_t i = 1; i < f.size(); ++i) f[i] = f[i - 1] * i;
    return f;
}();
#endif

}  // namespace

DigitCells factorial_cells(uint64_t n) {
    if (n <= kLargestWordFactorialN) return cells_of_word(kWordFactorials[n]);
#if FACTPOW_DOUBLE_WORD
    if (n <= kLargestDoubleWordFactorialN) return cells_of_double_word(kDoubleWordFactorials[n]);
#endif
    if (n < kFactorialByPrimesMinN) return product_of_range(2, n);
    if (n > UINT32_MAX) throw std::length_error("factorial: argument too large");
    std::vector<PrimePower> powers;
    for (uint32_t p : primes_up_to(static_cast<uint32_t>(n))) powers.push_back({p, legendre_exponent(n, p)});
    // Stirling's bound ln n! < n ln n - n + ln(2 pi n) / 2 + 1 / (12 n), in
    // digits, with room for its rounding (std::lgamma would do, but may
    // write the global signgam: a data race between threads).
    const auto x = static_cast<double>(n);
    const double natural_log = x * std::log(x) - x + 0.5 * std::log(2 * 3.141592653589793 * x) + 1 / (12 * x);
    const double digits = natural_log / std::log(10.0);
    return prime_power_product(std::move(powers), static_cast<std::size_t>(digits * (1 + 1e-9)) + 2);
}

}  // namespace factpow::detail
