// Number-theoretic and combinatorial functions of BigInt values: free
// functions in namespace factpow, so that a call with a BigInt argument
// finds them by argument-dependent lookup (gcd(a, b)); those whose arguments
// are all built-in integers (factorial(n)) are named factpow::factorial(n).
// Arguments come in GMP's order (binomial(n, k) as mpz_bin_ui) and results
// are values, the same as GMP's for every sign and edge case; no result is
// ever a negative zero. Included by <factpow/big_int.h>.
#ifndef FACTPOW_FUNCTIONS_H
#define FACTPOW_FUNCTIONS_H

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "factpow/big_int.h"
#include "factpow/export.h"

namespace factpow {

namespace detail {
// Whether T is a built-in integer other than unsigned long long and bool:
// the types the overloads below check for a negative value before they
// widen it.
template <typename T>
inline constexpr bool is_other_integer_v =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, unsigned long long>;

template <typename Integer>
unsigned long long checked_count(Integer value, const char* message) {
    if constexpr (std::is_signed_v<Integer>) {
        if (value < 0) throw std::domain_error(message);
    }
    return static_cast<unsigned long long>(value);
}
}  // namespace detail

// ---- Greatest common divisors and modular inverses ----
//
// On the values' binary form: Lehmer's steps on 64-bit limbs (quadratic)
// up to about 15,000 digits, the half-gcd above, O(M(n) log n) with M(n) the
// cost of a product.

/// The greatest common divisor of |a| and |b|, as mpz_gcd: never negative,
/// gcd(a, 0) = |a|, gcd(0, 0) = 0.
FACTPOW_API BigInt gcd(const BigInt& a, const BigInt& b);

/// The least common multiple of |a| and |b|, as mpz_lcm: never negative,
/// and 0 when either is 0.
FACTPOW_API BigInt lcm(const BigInt& a, const BigInt& b);

/// g = gcd(a, b) and cofactors with g = a s + b t (structured bindings:
/// auto [g, s, t] = gcdext(a, b)).
struct GcdExtResult {
    BigInt g;  ///< gcd(a, b), never negative
    BigInt s;  ///< the cofactor of a
    BigInt t;  ///< the cofactor of b
};

/// The gcd and GMP's cofactors (mpz_gcdext): |s| < |b| / (2g) and
/// |t| < |a| / (2g), except s = 0, t = sgn(b) when |a| = |b|; s = sgn(a)
/// when b = 0 or |b| = 2g; t = sgn(b) when a = 0 or |a| = 2g. gcdext(0, 0)
/// gives 0, 0, 0.
FACTPOW_API GcdExtResult gcdext(const BigInt& a, const BigInt& b);

/// The inverse of a modulo |m|, in [0, |m|), as mpz_invert, or nothing when
/// gcd(a, m) is not 1. Modulo 1 (or -1) every a has the inverse 0. A zero
/// modulus throws std::domain_error.
FACTPOW_API std::optional<BigInt> invert(const BigInt& a, const BigInt& m);

// ---- Modular powers and primality ----

/// base^exponent mod modulus, in [0, modulus), as mpz_powm: base may be
/// negative or above the modulus; x^0 is 1 (0 modulo 1). A negative exponent
/// raises the inverse of base (see invert) to -exponent. Throws
/// std::domain_error for a modulus of 0 or below, and for a negative
/// exponent when base has no inverse. Sliding windows over the exponent's
/// bits: about (bits of exponent) squares of the modulus's length, each
/// with a reduction. Moduli below 2^32 in machine words; below 5,000
/// digits Montgomery's multiplication on binary words (an even modulus as
/// 2^k times an odd one, joined by the Chinese remainder theorem); longer
/// ones Barrett's reduction by a reciprocal found once (two products per
/// reduction, no division).
FACTPOW_API BigInt powm(const BigInt& base, const BigInt& exponent, const BigInt& modulus);

/// Whether |n| is prime, by trial division and Miller-Rabin rounds (as
/// mpz_probab_prime_p, but a bool). Exact for |n| below 2^32 (bases 2, 7
/// and 61). Above, a true answer is wrong with probability below
/// 4^-rounds: base 2 and rounds - 1 bases from a fixed pseudo-random
/// sequence (a composite built to pass these very bases is not excluded,
/// as it is not for GMP's). A prime is never declared composite. rounds
/// below 1 count as 1. Each round costs a modular power with an exponent as
/// long as n.
FACTPOW_API bool is_probable_prime(const BigInt& n, int rounds = 25);

// ---- Roots ----

/// A square root and its remainder: n = root^2 + remainder, 0 <= remainder
/// <= 2 root (auto [root, remainder] = sqrtrem(n)).
struct SqrtRemResult {
    BigInt root;       ///< floor(sqrt(n))
    BigInt remainder;  ///< n - root^2
};

/// floor(sqrt(n)) and n - floor(sqrt(n))^2, as mpz_sqrtrem. By Zimmermann's
/// recursion: the root of the leading half of n, then one Newton step (a
/// division of three quarters of n by that root) and a square of a quarter
/// of n's length to settle it; the levels halve, so about twice the cost of
/// that division and square.
/// Throws std::domain_error for a negative n.
FACTPOW_API SqrtRemResult sqrtrem(const BigInt& n);

/// floor(sqrt(n)), as mpz_sqrt; as sqrtrem. Throws std::domain_error for a
/// negative n.
FACTPOW_API BigInt isqrt(const BigInt& n);

/// The k-th root truncated toward zero, as mpz_root: for a negative n and
/// odd k, -root(-n, k). One Newton step from the root of n's top half
/// (found the same way): a power to half of n's length and a division of
/// about (k + 1)/2 root lengths by (k - 1)/2, and as much again below; two
/// guard digits leave r^k to be checked for one root in a hundred. Throws
/// std::domain_error for k = 0 and for an even root of a negative n.
FACTPOW_API BigInt root(const BigInt& n, unsigned long long k);
/// root with k of any other integer type; a negative k throws std::domain_error.
template <typename Integer, std::enable_if_t<detail::is_other_integer_v<Integer>, int> = 0>
BigInt root(const BigInt& n, Integer k) {
    return root(n, detail::checked_count(k, "root: negative k"));
}

/// Whether n is the square of an integer, as mpz_perfect_square_p (0 and 1
/// are; negative values are not). Most non-squares are turned away by their
/// last two digits and their residues modulo 63 and 65 before sqrtrem.
FACTPOW_API bool is_perfect_square(const BigInt& n);

// ---- Factorials, binomial coefficients, Fibonacci numbers ----

/// n! (0! = 1! = 1), as mpz_fac_ui. Up to 20! on a machine word, below 200
/// the product of 2..n by a tree; beyond, from the prime factorization
/// (Legendre's formula) by squares over the bits of the exponents, with the
/// factors 10 as a shift: about the cost of one square of half the result's
/// n log10(n) digits and a few products. std::length_error for n >= 2^32
/// (the result would not fit memory anyway); a negative n of a signed type
/// throws std::domain_error.
FACTPOW_API BigInt factorial(unsigned long long n);
/// factorial of any other integer type (see above).
template <typename Integer, std::enable_if_t<detail::is_other_integer_v<Integer>, int> = 0>
BigInt factorial(Integer n) {
    return factorial(detail::checked_count(n, "factorial: negative argument"));
}

/// The binomial coefficient C(n, k), as mpz_bin_ui: 0 when 0 <= n < k, and
/// for a negative n, C(n, k) = (-1)^k C(-n + k - 1, k). C(n, 0) = 1 for every
/// n. Up to n = 67 on a machine word; for n up to 2^32 and k not far below
/// n/64, as the product of the prime powers p^e <= n of its factorization
/// (Kummer's theorem; the sieve costs about n steps); otherwise n (n-1) ...
/// (n-k+1) by a product tree, divided exactly by k!.
/// A negative k of a signed type throws std::domain_error.
FACTPOW_API BigInt binomial(const BigInt& n, unsigned long long k);
/// binomial with k of any other integer type (see above).
template <typename Integer, std::enable_if_t<detail::is_other_integer_v<Integer>, int> = 0>
BigInt binomial(const BigInt& n, Integer k) {
    return binomial(n, detail::checked_count(k, "binomial: negative k"));
}

/// The Fibonacci number F(n) (F(0) = 0, F(1) = 1), as mpz_fib_ui, by
/// doubling from a machine word's F(k): two squares per bit of n, the last
/// bit one product, so about the cost of a few squares of the result's
/// 0.209 n digits. A negative n of a signed type throws
/// std::domain_error.
FACTPOW_API BigInt fibonacci(unsigned long long n);
/// fibonacci of any other integer type (see above).
template <typename Integer, std::enable_if_t<detail::is_other_integer_v<Integer>, int> = 0>
BigInt fibonacci(Integer n) {
    return fibonacci(detail::checked_count(n, "fibonacci: negative argument"));
}

// ---- Random values ----
//
// From any uniform random bit generator (std::mt19937_64, std::random_device,
// ...), as std::uniform_int_distribution draws from one: every value of
// the range equally likely, no modulo bias. The digits are drawn nine at a
// time with std::uniform_int_distribution, so the values drawn from a given
// generator state are the same wherever the standard library's distribution
// gives the same numbers.

namespace detail {
// Nine decimal digits of a uniform draw below 10^count (count <= 9) written
// to cells[0, count).
template <typename Generator>
void draw_digits(int32_t* cells, int count, Generator& generator) {
    uint32_t limit = 1;
    for (int i = 0; i < count; ++i) limit *= 10;
    uint32_t value = std::uniform_int_distribution<uint32_t>(0, limit - 1)(generator);
    for (int i = 0; i < count; ++i, value /= 10) cells[i] = static_cast<int32_t>(value % 10);
}

inline void drop_zero_cells(std::vector<int32_t>& cells) {
    while (cells.size() > 1 && cells.back() == 0) cells.pop_back();
}
}  // namespace detail

/// A value uniformly distributed in [0, bound), as mpz_urandomm. The
/// digits are drawn from the top down, nine at a time, and a draw is
/// rejected (and made again) as soon as its leading digits exceed the
/// bound's: a draw is kept with probability above 1/10, and most rejections
/// come after the first nine digits, so the cost is about one pass over
/// the digits. Throws std::domain_error for a bound of 0 or below.
template <typename Generator>
BigInt random_below(const BigInt& bound, Generator& generator) {
    if (!(bound > 0)) throw std::domain_error("random_below: bound not positive");
    std::size_t length = bound.digits.size();
    while (length > 1 && bound.digits[length - 1] == 0) --length;
    BigInt value;
    value.digits.resize(length);
    for (;;) {
        bool below = false;  // the digits drawn so far are below the bound's
        bool rejected = false;
        for (std::size_t end = length; end > 0 && !rejected;) {
            const std::size_t start = end >= 9 ? end - 9 : 0;
            detail::draw_digits(value.digits.data() + start, static_cast<int>(end - start), generator);
            for (std::size_t i = end; i-- > start && !below;) {
                if (value.digits[i] != bound.digits[i]) {
                    below = value.digits[i] < bound.digits[i];
                    rejected = !below;
                    break;
                }
            }
            end = start;
        }
        if (below && !rejected) break;
    }
    detail::drop_zero_cells(value.digits);
    return value;
}

/// A value uniformly distributed among those whose decimal text has exactly
/// `count` digits: [10^(count-1), 10^count) for count >= 2, and [0, 9] for
/// count = 1. One draw per nine digits. Throws std::domain_error for a count
/// of 0.
template <typename Generator>
BigInt random_digits(std::size_t count, Generator& generator) {
    if (count == 0) throw std::domain_error("random_digits: no digits");
    BigInt value;
    value.digits.resize(count);
    if (count == 1) {
        detail::draw_digits(value.digits.data(), 1, generator);
        return value;
    }
    for (std::size_t start = 0; start < count - 1; start += 9) {
        detail::draw_digits(value.digits.data() + start, static_cast<int>(std::min<std::size_t>(9, count - 1 - start)),
                            generator);
    }
    value.digits[count - 1] = static_cast<int32_t>(std::uniform_int_distribution<int>(1, 9)(generator));
    return value;
}

}  // namespace factpow

#endif  // FACTPOW_FUNCTIONS_H
