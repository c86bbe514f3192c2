// Micro-benchmarks: multiplication (general and squaring, each method on its
// own for calibrating the thresholds, beside GMP), and division by a word-sized divisor.
// GMP's mpz on operands of the same decimal size is reported alongside.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <random>
#include <vector>
#include <string>

#include "number/big_int.h"
#include "number/multiply.h"
#include "number/ntt.h"

namespace {

std::string random_digits(std::size_t count, uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string text(count, '0');
    for (char& c : text) c = static_cast<char>('0' + digit(generator));
    text[0] = '7';  // no leading zero: exactly `count` digits
    return text;
}

BigInt random_value(std::size_t count, uint32_t seed) {
    BigInt value;
    value.parse(random_digits(count, seed), false);
    return value;
}

void set_digit_throughput(benchmark::State& state, std::size_t digits) {
    state.counters["digits/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * digits,
                                                    benchmark::Counter::kIsRate);
}

void BM_Multiply(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt a = random_value(n, 1);
    const BigInt b = random_value(n, 2);
    for (auto _ : state) {
        BigInt product = a;
        product.multiply(b);
        benchmark::DoNotOptimize(product.digits.data());
    }
    set_digit_throughput(state, n);
}

void BM_Square(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt a = random_value(n, 3);
    for (auto _ : state) {
        BigInt square = a;
        square.multiply(square);
        benchmark::DoNotOptimize(square.digits.data());
    }
    set_digit_throughput(state, n);
}

// One method on its own, for threshold calibration.
template <DigitCells (*Method)(const DigitCells&, const DigitCells&)>
void BM_Method(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const std::size_t m = state.range(1);
    const BigInt a = random_value(n, 4);
    const BigInt b = random_value(m, 5);
    for (auto _ : state) benchmark::DoNotOptimize(Method(a.digits, b.digits).data());
}

// BigInt::multiply (the method it chooses) on an n-digit times an m-digit
// operand, and GMP's mpz_mul on the same shape: unbalanced shapes beside
// the methods' own benchmarks.
void BM_MultiplyShape(benchmark::State& state) {
    const BigInt a = random_value(state.range(0), 4);
    const BigInt b = random_value(state.range(1), 5);
    for (auto _ : state) {
        BigInt product = a;
        product.multiply(b);
        benchmark::DoNotOptimize(product.digits.data());
    }
}

void BM_GmpMultiplyShape(benchmark::State& state) {
    mpz_t a, b, product;
    mpz_init_set_str(a, random_digits(state.range(0), 4).c_str(), 10);
    mpz_init_set_str(b, random_digits(state.range(1), 5).c_str(), 10);
    mpz_init(product);
    for (auto _ : state) mpz_mul(product, a, b);
    mpz_clears(a, b, product, nullptr);
}

void BM_GmpMultiply(benchmark::State& state) {
    const std::size_t n = state.range(0);
    mpz_t a, b, product;
    mpz_init_set_str(a, random_digits(n, 1).c_str(), 10);
    mpz_init_set_str(b, random_digits(n, 2).c_str(), 10);
    mpz_init(product);
    for (auto _ : state) mpz_mul(product, a, b);
    mpz_clears(a, b, product, nullptr);
    set_digit_throughput(state, n);
}

void BM_DivideByWord(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt dividend = random_value(n, 6);
    BigInt divisor;
    divisor.parse("999999999989", false);
    BigInt remainder;
    for (auto _ : state) {
        BigInt quotient = dividend;
        quotient.divide(divisor, remainder);
        benchmark::DoNotOptimize(quotient.digits.data());
    }
    set_digit_throughput(state, n);
}

void BM_ModuloByWord(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt dividend = random_value(n, 7);
    BigInt divisor;
    divisor.parse("999999999989", false);
    for (auto _ : state) {
        BigInt value = dividend;
        value.modulo(divisor);
        benchmark::DoNotOptimize(value.digits.data());
    }
    set_digit_throughput(state, n);
}

// One forward and one inverse transform of 2^log values modulo one prime,
// counted in butterflies per second. Calibrates kIterativeBlock.
void BM_TransformRoundTrip(benchmark::State& state) {
    const int log_length = static_cast<int>(state.range(0));
    const NttPrime prime{2113929217u, 5u, 25};
    const NttConvolution ntt(prime, log_length);
    std::vector<uint32_t> values(ntt.length());
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint32_t>(i * 7919 % prime.prime);
    for (auto _ : state) {
        ntt.forward(values);
        ntt.inverse(values);
        benchmark::DoNotOptimize(values.data());
    }
    const double butterflies = static_cast<double>(ntt.length()) / 2 * log_length * 2;
    state.counters["butterflies/s"] = benchmark::Counter(butterflies, benchmark::Counter::kIsIterationInvariantRate);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {10, 100, 1000, 10000, 100000, 1000000}) b->Arg(n);
}

// Balanced and unbalanced shapes around the crossovers between the methods,
// up to a shorter operand of `most` cells.
void Shapes(benchmark::internal::Benchmark* b, int64_t most) {
    for (int64_t shorter : {9, 16, 32, 64, 128, 192, 256, 320, 384, 512, 768, 1024, 1536, 2048, 3072, 4096, 6144,
                            8192, 12288, 16384}) {
        if (shorter > most) break;
        b->Args({shorter, shorter});
        b->Args({shorter, 100000});
    }
}

void CrossoverShapes(benchmark::internal::Benchmark* b) { Shapes(b, 16384); }
// Long multiplication of limbs takes at most kMaxSchoolbookLimbs limbs in
// the shorter operand.
void PackedShapes(benchmark::internal::Benchmark* b) { Shapes(b, kLimbDigits * kMaxSchoolbookLimbs); }

}  // namespace

BENCHMARK(BM_Multiply)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Square)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpMultiply)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Method, packed_product)->Apply(PackedShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Method, ntt_product)->Apply(CrossoverShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiplyShape)->Apply(CrossoverShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpMultiplyShape)->Apply(CrossoverShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformRoundTrip)->DenseRange(10, 20, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DivideByWord)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModuloByWord)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
