// The probable-prime test: trial division by the small primes, then
// Miller-Rabin rounds.
//
// For an odd n, write n - 1 = d 2^s with d odd. Fermat's little theorem and
// the fact that 1 has no square roots modulo a prime other than +-1 give,
// for a prime n and every a in [2, n - 2]: either a^d = 1 (mod n), or one of
// a^d, a^(2d), ..., a^(2^(s-1) d) is -1 (mod n). A composite n passes for
// at most a quarter of the bases a (Rabin, Monier), so k rounds with
// independent random bases wrongly pass it with probability below 4^-k.
// Carmichael numbers, which fool Fermat's test for every base coprime to
// them, are no exception: the square-root condition catches them.
//
// n below 2^32 gets a deterministic answer: bases 2, 7 and 61 together are
// passed by no composite below 4,759,123,141 (Jaeschke, 1993). Beyond, the
// first base is 2 and the others are drawn from a fixed pseudo-random
// sequence (the same on every run), as GMP's test does.
#include <algorithm>
#include <random>
#include <string>

#include "factpow/big_int.h"
#include "number/natural/powm.h"
#include "number/natural/primes.h"

namespace factpow {
using namespace detail;

namespace {

constexpr uint32_t kTrialDivisionLimit = 1000;

uint64_t word_power_modulo(uint64_t base, uint64_t exponent, uint64_t m) {
    uint64_t x = 1 % m;
    base %= m;
    for (; exponent != 0; exponent >>= 1) {
        if (exponent & 1) x = x * base % m;
        base = base * base % m;
    }
    return x;
}

// The Miller-Rabin round for base a of n = d 2^s + 1 below 2^32.
bool word_strong_probable_prime(uint64_t n, uint64_t a) {
    uint64_t d = n - 1;
    int s = 0;
    while (d % 2 == 0) {
        d /= 2;
        ++s;
    }
    uint64_t x = word_power_modulo(a, d, n);
    if (x == 1 || x == n - 1) return true;
    for (int i = 1; i < s; ++i) {
        x = x * x % n;
        if (x == n - 1) return true;
    }
    return false;
}

bool word_is_prime(uint64_t n) {
    if (n < 2) return false;
    for (uint64_t p : {2u, 3u, 5u, 7u, 11u, 13u, 61u}) {
        if (n % p == 0) return n == p;
    }
    for (uint64_t a : {2u, 7u, 61u}) {
        if (!word_strong_probable_prime(n, a)) return false;
    }
    return true;
}

// Whether a prime below kTrialDivisionLimit divides n (n beyond them all):
// n is reduced modulo products of several primes, each below 10^12 so that
// the division is one pass of machine words, and the residue tested.
bool has_small_factor(const BigInt& n) {
    const std::vector<uint32_t> primes = primes_up_to(kTrialDivisionLimit);
    for (std::size_t i = 0; i < primes.size();) {
        uint64_t product = 1;
        const std::size_t first = i;
        while (i < primes.size() && product * primes[i] < 1000000000000ull) product *= primes[i++];
        const uint64_t residue = static_cast<uint64_t>(*to_int64(n % BigInt(product)));
        for (std::size_t j = first; j < i; ++j) {
            if (residue % primes[j] == 0) return true;
        }
    }
    return false;
}

// A base in [2, n - 2] from the sequence, for n > 4.
BigInt next_base(std::mt19937_64& source, const BigInt& n) {
    std::string digits;
    const std::size_t length = significant_length(n.digits) + 20;
    for (std::size_t i = 0; i < length; ++i) digits.push_back(static_cast<char>('0' + source() % 10));
    return BigInt(digits) % (n - 3) + 2;
}

bool same_residue(const DigitCells& a, const DigitCells& b) { return compare_magnitudes(a, b) == 0; }
bool same_residue(const MontgomeryModulus::Value& a, const MontgomeryModulus::Value& b) { return a == b; }

// The rounds over one arithmetic modulo n = d 2^s + 1: Montgomery's on
// words (residues in its form, so 1 and -1 are compared in that form too)
// or Barrett's on decimal cells.
template <typename Arithmetic>
bool passes_rounds(const Arithmetic& arithmetic, const BigInt& n, const std::vector<uint8_t>& d_bits, std::size_t s,
                   int rounds) {
    using Value = typename Arithmetic::Value;
    const Value one = arithmetic.form_of(BigInt(1).digits);
    const Value minus_one = arithmetic.form_of((n - 1).digits);
    std::mt19937_64 source(0x5eed);
    BigInt base = 2;
    for (int round = 0; round < std::max(rounds, 1); ++round) {
        if (round > 0) base = next_base(source, n);
        Value x = sliding_window_power(arithmetic, arithmetic.form_of(base.digits), d_bits);
        if (same_residue(x, one) || same_residue(x, minus_one)) continue;
        bool passed = false;
        for (std::size_t i = 1; i < s && !passed; ++i) {
            arithmetic.square(x);
            if (same_residue(x, minus_one)) passed = true;
            else if (same_residue(x, one)) return false;  // 1 without -1 before it: a square root of 1 other than +-1
        }
        if (!passed) return false;
    }
    return true;
}

}  // namespace

bool is_probable_prime(const BigInt& n, int rounds) {
    const BigInt m = abs(n);
    if (const std::optional<int64_t> small = to_int64(m); small && *small <= int64_t{UINT32_MAX}) {
        return word_is_prime(static_cast<uint64_t>(*small));
    }
    if (has_small_factor(m)) return false;
    const BigInt n_minus_one = m - 1;
    const std::vector<uint8_t> bits = binary_digits_of(n_minus_one.digits);
    std::size_t s = 0;
    while (bits[s] == 0) ++s;
    const std::vector<uint8_t> d_bits(bits.begin() + static_cast<std::ptrdiff_t>(s), bits.end());
    if (montgomery_serves(m.digits)) return passes_rounds(MontgomeryModulus(m.digits), m, d_bits, s, rounds);
    return passes_rounds(BarrettReducer(m.digits), m, d_bits, s, rounds);
}

}  // namespace factpow
