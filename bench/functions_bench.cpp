// Micro-benchmarks of the free functions (factorial, binomial, Fibonacci
// numbers, gcd and the rest) beside GMP's on the same arguments; linked into
// number_bench, and bench/ratios.py turns the pairs into a table. The
// argument is n for the combinatorial functions, the operands' decimal
// length for the others.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <string>

#include "bench/random_digits.h"
#include "factpow/big_int.h"

using factpow::BigInt;

namespace {

void BM_Factorial(benchmark::State& state) {
    const auto n = static_cast<unsigned long long>(state.range(0));
    for (auto _ : state) {
        BigInt value = factpow::factorial(n);
        benchmark::DoNotOptimize(value.digits.data());
    }
}

void BM_GmpFactorial(benchmark::State& state) {
    mpz_t value;
    mpz_init(value);
    for (auto _ : state) mpz_fac_ui(value, static_cast<unsigned long>(state.range(0)));
    mpz_clear(value);
}

// n! and its decimal text: the text costs BigInt a pass over its cells and
// GMP a radix conversion.
void BM_FactorialText(benchmark::State& state) {
    const auto n = static_cast<unsigned long long>(state.range(0));
    for (auto _ : state) {
        std::string text = factpow::to_string(factpow::factorial(n));
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_GmpFactorialText(benchmark::State& state) {
    mpz_t value;
    mpz_init(value);
    std::string text;
    for (auto _ : state) {
        mpz_fac_ui(value, static_cast<unsigned long>(state.range(0)));
        text.resize(mpz_sizeinbase(value, 10) + 2);
        benchmark::DoNotOptimize(mpz_get_str(&text[0], 10, value));
    }
    mpz_clear(value);
}

void BM_Binomial(benchmark::State& state) {
    const auto n = static_cast<unsigned long long>(state.range(0));
    for (auto _ : state) {
        BigInt value = factpow::binomial(BigInt(n), n / 2);
        benchmark::DoNotOptimize(value.digits.data());
    }
}

void BM_GmpBinomial(benchmark::State& state) {
    const auto n = static_cast<unsigned long>(state.range(0));
    mpz_t value;
    mpz_init(value);
    for (auto _ : state) mpz_bin_uiui(value, n, n / 2);
    mpz_clear(value);
}

void BM_Fibonacci(benchmark::State& state) {
    const auto n = static_cast<unsigned long long>(state.range(0));
    for (auto _ : state) {
        BigInt value = factpow::fibonacci(n);
        benchmark::DoNotOptimize(value.digits.data());
    }
}

void BM_GmpFibonacci(benchmark::State& state) {
    mpz_t value;
    mpz_init(value);
    for (auto _ : state) mpz_fib_ui(value, static_cast<unsigned long>(state.range(0)));
    mpz_clear(value);
}

// gcd of two random values of n digits (coprime, mostly: the full run of
// Euclid's steps).
void BM_Gcd(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const BigInt a(random_digits(n, 1)), b(random_digits(n, 2));
    for (auto _ : state) {
        BigInt g = factpow::gcd(a, b);
        benchmark::DoNotOptimize(g.digits.data());
    }
}

void BM_GmpGcd(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    mpz_t a, b, g;
    mpz_init_set_str(a, random_digits(n, 1).c_str(), 10);
    mpz_init_set_str(b, random_digits(n, 2).c_str(), 10);
    mpz_init(g);
    for (auto _ : state) mpz_gcd(g, a, b);
    mpz_clears(a, b, g, nullptr);
}

void BM_GcdExt(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const BigInt a(random_digits(n, 1)), b(random_digits(n, 2));
    for (auto _ : state) {
        factpow::GcdExtResult r = factpow::gcdext(a, b);
        benchmark::DoNotOptimize(r.s.digits.data());
    }
}

void BM_GmpGcdExt(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    mpz_t a, b, g, s, t;
    mpz_init_set_str(a, random_digits(n, 1).c_str(), 10);
    mpz_init_set_str(b, random_digits(n, 2).c_str(), 10);
    mpz_inits(g, s, t, nullptr);
    for (auto _ : state) mpz_gcdext(g, s, t, a, b);
    mpz_clears(a, b, g, s, t, nullptr);
}

// A random base and exponent below a random odd modulus, all of n digits.
void BM_Powm(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::string modulus_digits = random_digits(n, 3);
    modulus_digits.back() = '7';
    const BigInt base(random_digits(n, 1)), exponent(random_digits(n, 2)), modulus(modulus_digits);
    for (auto _ : state) {
        BigInt r = factpow::powm(base, exponent, modulus);
        benchmark::DoNotOptimize(r.digits.data());
    }
}

void BM_GmpPowm(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::string modulus_digits = random_digits(n, 3);
    modulus_digits.back() = '7';
    mpz_t base, exponent, modulus, r;
    mpz_init_set_str(base, random_digits(n, 1).c_str(), 10);
    mpz_init_set_str(exponent, random_digits(n, 2).c_str(), 10);
    mpz_init_set_str(modulus, modulus_digits.c_str(), 10);
    mpz_init(r);
    for (auto _ : state) mpz_powm(r, base, exponent, modulus);
    mpz_clears(base, exponent, modulus, r, nullptr);
}

// The same with an even modulus: n digits ending in 6, 2 times an odd value.
void BM_PowmEven(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::string modulus_digits = random_digits(n, 3);
    modulus_digits.back() = '6';
    const BigInt base(random_digits(n, 1)), exponent(random_digits(n, 2)), modulus(modulus_digits);
    for (auto _ : state) {
        BigInt r = factpow::powm(base, exponent, modulus);
        benchmark::DoNotOptimize(r.digits.data());
    }
}

void BM_GmpPowmEven(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::string modulus_digits = random_digits(n, 3);
    modulus_digits.back() = '6';
    mpz_t base, exponent, modulus, r;
    mpz_init_set_str(base, random_digits(n, 1).c_str(), 10);
    mpz_init_set_str(exponent, random_digits(n, 2).c_str(), 10);
    mpz_init_set_str(modulus, modulus_digits.c_str(), 10);
    mpz_init(r);
    for (auto _ : state) mpz_powm(r, base, exponent, modulus);
    mpz_clears(base, exponent, modulus, r, nullptr);
}

// The prime after a random value of n digits, found once by GMP.
std::string prime_of_digits(std::size_t n) {
    mpz_t p;
    mpz_init_set_str(p, random_digits(n, 5).c_str(), 10);
    mpz_nextprime(p, p);
    std::string text(mpz_sizeinbase(p, 10) + 2, '\0');
    mpz_get_str(&text[0], 10, p);
    mpz_clear(p);
    text.resize(text.find('\0'));
    return text;
}

constexpr int kPrimeRounds = 25;

// is_probable_prime on a prime of n digits: trial division and 25
// Miller-Rabin rounds, each a modular power with an exponent as long as n.
void BM_ProbablePrime(benchmark::State& state) {
    const BigInt p(prime_of_digits(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(factpow::is_probable_prime(p, kPrimeRounds));
}

// The same 25 Miller-Rabin rounds over mpz_powm (mpz_probab_prime_p does
// other work: a Baillie-PSW test and reps - 24 rounds).
void BM_GmpProbablePrime(benchmark::State& state) {
    mpz_t p, p_minus_one, d, a, x;
    mpz_init_set_str(p, prime_of_digits(static_cast<std::size_t>(state.range(0))).c_str(), 10);
    mpz_inits(p_minus_one, d, a, x, nullptr);
    mpz_sub_ui(p_minus_one, p, 1);
    const mp_bitcnt_t s = mpz_scan1(p_minus_one, 0);
    mpz_tdiv_q_2exp(d, p_minus_one, s);
    gmp_randstate_t random;
    gmp_randinit_mt(random);
    for (auto _ : state) {
        bool prime = true;
        for (int round = 0; round < kPrimeRounds && prime; ++round) {
            mpz_urandomm(a, random, p_minus_one);
            mpz_add_ui(a, a, 1);
            mpz_powm(x, a, d, p);
            if (mpz_cmp_ui(x, 1) == 0 || mpz_cmp(x, p_minus_one) == 0) continue;
            prime = false;
            for (mp_bitcnt_t i = 1; i < s && !prime; ++i) {
                mpz_mul(x, x, x);
                mpz_mod(x, x, p);
                prime = mpz_cmp(x, p_minus_one) == 0;
            }
        }
        benchmark::DoNotOptimize(prime);
    }
    gmp_randclear(random);
    mpz_clears(p, p_minus_one, d, a, x, nullptr);
}

void BM_Sqrtrem(benchmark::State& state) {
    const BigInt n(random_digits(static_cast<std::size_t>(state.range(0)), 4));
    for (auto _ : state) {
        factpow::SqrtRemResult r = factpow::sqrtrem(n);
        benchmark::DoNotOptimize(r.root.digits.data());
    }
}

void BM_GmpSqrtrem(benchmark::State& state) {
    mpz_t n, root, remainder;
    mpz_init_set_str(n, random_digits(static_cast<std::size_t>(state.range(0)), 4).c_str(), 10);
    mpz_inits(root, remainder, nullptr);
    for (auto _ : state) mpz_sqrtrem(root, remainder, n);
    mpz_clears(n, root, remainder, nullptr);
}

// The k-th root (range(1)) of a random value of range(0) digits.
void BM_Root(benchmark::State& state) {
    const BigInt n(random_digits(static_cast<std::size_t>(state.range(0)), 4));
    const auto k = static_cast<unsigned long long>(state.range(1));
    for (auto _ : state) {
        BigInt r = factpow::root(n, k);
        benchmark::DoNotOptimize(r.digits.data());
    }
}

void BM_GmpRoot(benchmark::State& state) {
    mpz_t n, root;
    mpz_init_set_str(n, random_digits(static_cast<std::size_t>(state.range(0)), 4).c_str(), 10);
    mpz_init(root);
    for (auto _ : state) mpz_root(root, n, static_cast<unsigned long>(state.range(1)));
    mpz_clears(n, root, nullptr);
}

// Lengths for gcd and gcdext, from a few words to the half-gcd's 10^6 digits.
void Lengths(benchmark::internal::Benchmark* b) {
    for (int64_t n : {10, 100, 1000, 10000, 100000, 1000000}) b->Arg(n);
}

void ModulusLengths(benchmark::internal::Benchmark* b) {
    for (int64_t n : {10, 100, 300, 1000, 3000}) b->Arg(n);
}

// Primes of n digits (finding one of 3,000 digits would take seconds).
void PrimeLengths(benchmark::internal::Benchmark* b) {
    for (int64_t n : {100, 300, 1000}) b->Arg(n);
}

// Root lengths to 10^5 digits, for k = 3, 5 and 100 (past 10^5 digits a
// root of degree 3 or more is rarely asked for).
void RootShapes(benchmark::internal::Benchmark* b) {
    for (int64_t k : {3, 5, 100})
        for (int64_t n : {10, 100, 1000, 10000, 100000}) b->Args({n, k});
}

// From the small end, where a call costs more than its digits, to the
// transform's sizes.
void Arguments(benchmark::internal::Benchmark* b) {
    for (int64_t n : {10, 100, 1000, 10000, 100000, 1000000, 2000000}) b->Arg(n);
}

}  // namespace

BENCHMARK(BM_Gcd)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpGcd)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GcdExt)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpGcdExt)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Powm)->Apply(ModulusLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpPowm)->Apply(ModulusLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PowmEven)->Apply(ModulusLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpPowmEven)->Apply(ModulusLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProbablePrime)->Apply(PrimeLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpProbablePrime)->Apply(PrimeLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sqrtrem)->Apply(Arguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpSqrtrem)->Apply(Arguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Root)->Apply(RootShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpRoot)->Apply(RootShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Factorial)->Apply(Arguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpFactorial)->Apply(Arguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FactorialText)->Apply(Arguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpFactorialText)->Apply(Arguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Binomial)->Apply(Arguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpBinomial)->Apply(Arguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fibonacci)->Apply(Arguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpFibonacci)->Apply(Arguments)->Unit(benchmark::kMicrosecond);
