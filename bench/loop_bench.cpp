// Operations called as a user's loop calls them: every call refills the same
// values and runs the operation once, as `q.copy_from(a); q.divide(h, r);`
// does, beside GMP's `mpz_set(q, a); mpz_tdiv_qr(q, r, q, h)` on the same
// numbers. Beside the time, the counter "faults" gives the minor page faults
// per call: fresh memory touched, which costs about 11 us a page on these
// machines and which a library that keeps its working memory between calls
// does not pay again. bench/ratios.py --loop turns the pairs into a table.
//
// The operators (`a * b + h`, `a / h`, `a % h`, `a < b` into a fresh value
// each call, as ordinary code writes them) run beside the same expressions
// on GMP's mpz_class and, where Boost's headers were found at configure
// time, on Boost.Multiprecision's cpp_int.
#include <benchmark/benchmark.h>
#include <gmp.h>
#include <gmpxx.h>
#include <sys/resource.h>

#include <algorithm>
#include <random>
#include <string>
#if FACTPOW_BENCH_BOOST
#include <boost/multiprecision/cpp_int.hpp>
#endif

#include "bench/random_digits.h"
#include "factpow/big_int.h"

using factpow::BigInt;

namespace {

long minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs `call` once untimed (the first call may set up what later calls
// reuse), then times it in the benchmark's loop, counting the faults of the
// loop per call.
template <typename Call>
void time_calls(benchmark::State& state, Call call) {
    call();
    const long start = minor_faults();
    for (auto _ : state) call();
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(minor_faults() - start), benchmark::Counter::kAvgIterations);
}

// A GMP integer for the peers, freed when the benchmark ends.
struct Mpz {
    mpz_t v;
    Mpz() { mpz_init(v); }
    explicit Mpz(const std::string& text, int base = 10) { mpz_init_set_str(v, text.c_str(), base); }
    ~Mpz() { mpz_clear(v); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
};

// GMP's text of v in `base`, in a buffer reused from call to call.
void gmp_text(std::string& buffer, const mpz_t v, int base) {
    buffer.resize(mpz_sizeinbase(v, base) + 2);
    benchmark::DoNotOptimize(mpz_get_str(&buffer[0], base, v));
}

std::string hex_of(const std::string& decimal) {
    const Mpz value(decimal);
    std::string text;
    gmp_text(text, value.v, 16);
    text.resize(text.find('\0'));
    return text;
}

void BM_LoopMultiply(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt a(random_digits(n, 1)), b(random_digits(n, 2));
    BigInt product;
    time_calls(state, [&] {
        product.copy_from(a);
        product.multiply(b);
        benchmark::DoNotOptimize(product.digits.data());
    });
}

void BM_GmpLoopMultiply(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const Mpz a(random_digits(n, 1)), b(random_digits(n, 2));
    Mpz product;
    time_calls(state, [&] {
        mpz_set(product.v, a.v);
        mpz_mul(product.v, product.v, b.v);
    });
}

// Sums and differences of two n-digit values, the receiver refilled with
// the first.
void BM_LoopAdd(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt a(random_digits(n, 3)), b(random_digits(n, 4));
    BigInt sum;
    time_calls(state, [&] {
        sum.copy_from(a);
        sum.add(b);
        benchmark::DoNotOptimize(sum.digits.data());
    });
}

void BM_GmpLoopAdd(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const Mpz a(random_digits(n, 3)), b(random_digits(n, 4));
    Mpz sum;
    time_calls(state, [&] {
        mpz_set(sum.v, a.v);
        mpz_add(sum.v, sum.v, b.v);
    });
}

void BM_LoopSubtract(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt a(random_digits(n, 5)), b(random_digits(n, 6));
    BigInt difference;
    time_calls(state, [&] {
        difference.copy_from(a);
        difference.subtract(b);
        benchmark::DoNotOptimize(difference.digits.data());
    });
}

void BM_GmpLoopSubtract(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const Mpz a(random_digits(n, 5)), b(random_digits(n, 6));
    Mpz difference;
    time_calls(state, [&] {
        mpz_set(difference.v, a.v);
        mpz_sub(difference.v, difference.v, b.v);
    });
}

// Divisors of n/k digits: range(1) is k.
void BM_LoopDivide(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt a(random_digits(n, 8)), h(random_digits(std::max<std::size_t>(n / state.range(1), 1), 9));
    BigInt q, r;
    time_calls(state, [&] {
        q.copy_from(a);
        benchmark::DoNotOptimize(q.divide(h, r));
    });
}

void BM_GmpLoopDivide(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const Mpz a(random_digits(n, 8)), h(random_digits(std::max<std::size_t>(n / state.range(1), 1), 9));
    Mpz q, r;
    time_calls(state, [&] {
        mpz_set(q.v, a.v);
        mpz_tdiv_qr(q.v, r.v, q.v, h.v);
    });
}

void BM_LoopModulo(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt a(random_digits(n, 8)), h(random_digits(std::max<std::size_t>(n / state.range(1), 1), 9));
    BigInt x;
    time_calls(state, [&] {
        x.copy_from(a);
        benchmark::DoNotOptimize(x.modulo(h));
    });
}

void BM_GmpLoopModulo(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const Mpz a(random_digits(n, 8)), h(random_digits(std::max<std::size_t>(n / state.range(1), 1), 9));
    Mpz x;
    time_calls(state, [&] {
        mpz_set(x.v, a.v);
        mpz_tdiv_r(x.v, x.v, h.v);
    });
}

// Decimal value to hex text. GMP's side converts between the same bases:
// decimal text in, hex text out.
void BM_LoopPrintHex(benchmark::State& state) {
    const BigInt value(random_digits(state.range(0), 12));
    time_calls(state, [&] { benchmark::DoNotOptimize(to_string(value, 16)); });
}

void BM_GmpLoopPrintHex(benchmark::State& state) {
    const std::string decimal = random_digits(state.range(0), 12);
    Mpz value;
    std::string hex;
    time_calls(state, [&] {
        mpz_set_str(value.v, decimal.c_str(), 10);
        gmp_text(hex, value.v, 16);
    });
}

// Hex text to a decimal value; GMP's side reads hex and writes decimal.
void BM_LoopParseHex(benchmark::State& state) {
    const std::string hex = hex_of(random_digits(state.range(0), 13));
    BigInt value;
    time_calls(state, [&] { benchmark::DoNotOptimize(value.parse(hex, true)); });
}

void BM_GmpLoopParseHex(benchmark::State& state) {
    const std::string hex = hex_of(random_digits(state.range(0), 13));
    Mpz value;
    std::string decimal;
    time_calls(state, [&] {
        mpz_set_str(value.v, hex.c_str(), 16);
        gmp_text(decimal, value.v, 10);
    });
}

// Decimal text in and out again.
void BM_LoopDecimalText(benchmark::State& state) {
    const std::string text = random_digits(state.range(0), 14);
    BigInt value;
    time_calls(state, [&] {
        benchmark::DoNotOptimize(value.parse(text, false));
        benchmark::DoNotOptimize(to_string(value));
    });
}

void BM_GmpLoopDecimalText(benchmark::State& state) {
    const std::string text = random_digits(state.range(0), 14);
    Mpz value;
    std::string out;
    time_calls(state, [&] {
        mpz_set_str(value.v, text.c_str(), 10);
        gmp_text(out, value.v, 10);
    });
}

// The operators on values of one type: a and b of n digits, h of n/2 (at
// least one), the same digits for every type. Each type takes decimal text
// in a constructor (mpz_class reads its base from the text, whose first
// digit is 7).
template <typename Value>
struct OperatorOperands {
    Value a, b, h;
    explicit OperatorOperands(std::size_t n)
        : a(random_digits(n, 21)), b(random_digits(n, 22)), h(random_digits(std::max<std::size_t>(n / 2, 1), 23)) {}
};

template <typename Value>
void BM_OpMultiplyAdd(benchmark::State& state) {
    const OperatorOperands<Value> v(state.range(0));
    time_calls(state, [&] {
        Value r = v.a * v.b + v.h;
        benchmark::DoNotOptimize(r);
    });
}

template <typename Value>
void BM_OpDivide(benchmark::State& state) {
    const OperatorOperands<Value> v(state.range(0));
    time_calls(state, [&] {
        Value q = v.a / v.h;
        benchmark::DoNotOptimize(q);
    });
}

template <typename Value>
void BM_OpModulo(benchmark::State& state) {
    const OperatorOperands<Value> v(state.range(0));
    time_calls(state, [&] {
        Value r = v.a % v.h;
        benchmark::DoNotOptimize(r);
    });
}

// a < b for values of one length, which differ only in their last digit,
// so that the comparison reads every digit.
template <typename Value>
void BM_OpLess(benchmark::State& state) {
    const std::size_t n = state.range(0);
    std::string text = random_digits(n, 24);
    const Value a(text);
    text.back() = text.back() == '9' ? '8' : static_cast<char>(text.back() + 1);
    const Value b(text);
    time_calls(state, [&] {
        bool less = a < b;
        benchmark::DoNotOptimize(less);
    });
}

#if FACTPOW_BENCH_BOOST
using CppInt = boost::multiprecision::cpp_int;
#endif

// 1 digit to 10^6, with the small sizes where a call costs tens of
// nanoseconds and overhead, not the arithmetic, decides.
void Sizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {1, 10, 50, 100, 300, 1000, 10000, 100000, 1000000}) b->Arg(n);
}

// Sums run at memory speed or not at every size: from one digit up.
void AdditiveSizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {1, 10, 50, 100, 300, 1000, 10000, 100000, 1000000}) b->Arg(n);
}

// Divisors of n/k digits, at least one.
void DivisionShapes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {1, 10, 50, 100, 300, 1000, 10000, 100000, 1000000}) {
        b->Args({n, 2});
        b->Args({n, 10});
    }
}

// The operators up to 10^4 digits: cpp_int multiplies and divides by long
// multiplication and division, which take seconds beyond.
void OperatorSizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {1, 10, 50, 100, 300, 1000, 10000}) b->Arg(n);
}

}  // namespace

BENCHMARK(BM_LoopAdd)->Apply(AdditiveSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpLoopAdd)->Apply(AdditiveSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopSubtract)->Apply(AdditiveSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpLoopSubtract)->Apply(AdditiveSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopMultiply)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpLoopMultiply)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopDivide)->Apply(DivisionShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpLoopDivide)->Apply(DivisionShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopModulo)->Apply(DivisionShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpLoopModulo)->Apply(DivisionShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopPrintHex)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpLoopPrintHex)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopParseHex)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpLoopParseHex)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopDecimalText)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpLoopDecimalText)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

BENCHMARK_TEMPLATE(BM_OpMultiplyAdd, BigInt)->Apply(OperatorSizes);
BENCHMARK_TEMPLATE(BM_OpMultiplyAdd, mpz_class)->Apply(OperatorSizes);
BENCHMARK_TEMPLATE(BM_OpDivide, BigInt)->Apply(OperatorSizes);
BENCHMARK_TEMPLATE(BM_OpDivide, mpz_class)->Apply(OperatorSizes);
BENCHMARK_TEMPLATE(BM_OpModulo, BigInt)->Apply(OperatorSizes);
BENCHMARK_TEMPLATE(BM_OpModulo, mpz_class)->Apply(OperatorSizes);
BENCHMARK_TEMPLATE(BM_OpLess, BigInt)->Apply(OperatorSizes);
BENCHMARK_TEMPLATE(BM_OpLess, mpz_class)->Apply(OperatorSizes);
#if FACTPOW_BENCH_BOOST
BENCHMARK_TEMPLATE(BM_OpMultiplyAdd, CppInt)->Apply(OperatorSizes);
BENCHMARK_TEMPLATE(BM_OpDivide, CppInt)->Apply(OperatorSizes);
BENCHMARK_TEMPLATE(BM_OpModulo, CppInt)->Apply(OperatorSizes);
BENCHMARK_TEMPLATE(BM_OpLess, CppInt)->Apply(OperatorSizes);
#endif

BENCHMARK_MAIN();
