// Micro-benchmarks: multiplication (general and squaring, each method on its
// own for calibrating the thresholds, beside GMP), division and modulo (by a
// word-sized divisor, and by divisors of half and a tenth of the dividend's
// length), binary products (which writing hexadecimal text uses) and
// hexadecimal text. GMP's mpz on operands of the same decimal size is
// reported alongside; bench/ratios.py turns the pairs into a table.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/random_digits.h"
#include "factpow/big_int.h"
#include "number/natural/binary_multiply.h"
#include "number/natural/divide.h"
#include "number/natural/hex_text.h"
#include "number/natural/multiply.h"
#include "number/kernel/limbs.h"
#include "number/kernel/ntt.h"
#include "number/kernel/vector.h"

using factpow::BigInt;
using namespace factpow::detail;

namespace {

BigInt random_value(std::size_t count, uint32_t seed) {
    BigInt value;
    static_cast<void>(value.parse(random_digits(count, seed), false));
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

// The operator beside BM_Multiply (a copy and the member): a * b copies a
// once and multiplies in place, so the two should cost the same.
void BM_MultiplyOperator(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt a = random_value(n, 1);
    const BigInt b = random_value(n, 2);
    for (auto _ : state) {
        BigInt product = a * b;
        benchmark::DoNotOptimize(product.digits.data());
    }
    set_digit_throughput(state, n);
}

// a * b + c through the operators beside the same through the members: the
// product is a temporary that the sum takes over, so no digits are copied
// beyond the one copy of a.
void BM_MultiplyAdd(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt a = random_value(n, 1);
    const BigInt b = random_value(n, 2);
    const BigInt c = random_value(n, 3);
    for (auto _ : state) {
        BigInt result = a;
        result.multiply(b);
        result.add(c);
        benchmark::DoNotOptimize(result.digits.data());
    }
    set_digit_throughput(state, n);
}

void BM_MultiplyAddOperators(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt a = random_value(n, 1);
    const BigInt b = random_value(n, 2);
    const BigInt c = random_value(n, 3);
    for (auto _ : state) {
        BigInt result = a * b + c;
        benchmark::DoNotOptimize(result.digits.data());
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

// The transform's portable passes only, as a processor without AVX2 runs them,
// for as long as the object lives.
class PortablePassesOnly {
public:
    PortablePassesOnly() : vector_(vector_kernels_enabled()) { enable_vector_kernels(false); }
    ~PortablePassesOnly() { enable_vector_kernels(vector_); }
    PortablePassesOnly(const PortablePassesOnly&) = delete;
    PortablePassesOnly& operator=(const PortablePassesOnly&) = delete;

private:
    bool vector_;
};

void BM_MultiplyPortable(benchmark::State& state) {
    const PortablePassesOnly portable;
    BM_Multiply(state);
}

void BM_SquarePortable(benchmark::State& state) {
    const PortablePassesOnly portable;
    BM_Square(state);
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
    static_cast<void>(divisor.parse("999999999989", false));
    BigInt remainder;
    for (auto _ : state) {
        BigInt quotient = dividend;
        benchmark::DoNotOptimize(quotient.divide(divisor, remainder));
        benchmark::DoNotOptimize(quotient.digits.data());
    }
    set_digit_throughput(state, n);
}

void BM_ModuloByWord(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt dividend = random_value(n, 7);
    BigInt divisor;
    static_cast<void>(divisor.parse("999999999989", false));
    for (auto _ : state) {
        BigInt value = dividend;
        benchmark::DoNotOptimize(value.modulo(divisor));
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

// Division of an n-digit dividend by a divisor of n / range(1) digits.
void BM_Divide(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt dividend = random_value(n, 8);
    const BigInt divisor = random_value(n / state.range(1), 9);
    BigInt remainder;
    for (auto _ : state) {
        BigInt quotient = dividend;
        benchmark::DoNotOptimize(quotient.divide(divisor, remainder));
        benchmark::DoNotOptimize(quotient.digits.data());
    }
}

void BM_GmpDivide(benchmark::State& state) {
    const std::size_t n = state.range(0);
    mpz_t a, d, q, r;
    mpz_init_set_str(a, random_digits(n, 8).c_str(), 10);
    mpz_init_set_str(d, random_digits(n / state.range(1), 9).c_str(), 10);
    mpz_inits(q, r, nullptr);
    for (auto _ : state) mpz_tdiv_qr(q, r, a, d);
    mpz_clears(a, d, q, r, nullptr);
}

void BM_Modulo(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt dividend = random_value(n, 8);
    const BigInt divisor = random_value(n / state.range(1), 9);
    for (auto _ : state) {
        BigInt value = dividend;
        benchmark::DoNotOptimize(value.modulo(divisor));
        benchmark::DoNotOptimize(value.digits.data());
    }
}

void BM_GmpModulo(benchmark::State& state) {
    const std::size_t n = state.range(0);
    mpz_t a, d, r;
    mpz_init_set_str(a, random_digits(n, 8).c_str(), 10);
    mpz_init_set_str(d, random_digits(n / state.range(1), 9).c_str(), 10);
    mpz_init(r);
    for (auto _ : state) mpz_tdiv_r(r, a, d);
    mpz_clears(a, d, r, nullptr);
}

// One division method on its own, for threshold calibration: n digits by
// n/2 or n/10.
template <void (*Method)(const int32_t*, std::size_t, const int32_t*, std::size_t, DigitCells*, DigitCells&)>
void BM_DivideMethod(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const BigInt a = random_value(n, 10);
    const BigInt d = random_value(n / state.range(1), 11);
    DigitCells quotient;
    DigitCells remainder;
    for (auto _ : state) {
        Method(a.digits.data(), a.digits.size(), d.digits.data(), d.digits.size(), &quotient, remainder);
        benchmark::DoNotOptimize(quotient.data());
    }
}

// Each binary product method on its own, operands of n random words, for
// calibrating kBinaryTransformThresholdWords.
template <Words (*Method)(const Words&, const Words&)>
void BM_BinaryProduct(benchmark::State& state) {
    std::mt19937 generator(13);
    Words a(state.range(0));
    Words b(state.range(0));
    for (uint32_t& word : a) word = static_cast<uint32_t>(generator());
    for (uint32_t& word : b) word = static_cast<uint32_t>(generator());
    for (auto _ : state) {
        const Words product = Method(a, b);
        benchmark::DoNotOptimize(product.data());
    }
}

// A decimal value written as hexadecimal text; GMP's side of the same is
// reading the decimal text and writing the hexadecimal one.
void BM_PrintHex(benchmark::State& state) {
    const BigInt value = random_value(state.range(0), 12);
    for (auto _ : state) {
        std::ostringstream out;
        value.print(out, true);
        benchmark::DoNotOptimize(out.str().data());
    }
}

void BM_GmpPrintHex(benchmark::State& state) {
    const std::string text = random_digits(state.range(0), 12);
    mpz_t value;
    mpz_init(value);
    std::string hex;
    for (auto _ : state) {
        mpz_set_str(value, text.c_str(), 10);
        hex.resize(mpz_sizeinbase(value, 16) + 2);
        benchmark::DoNotOptimize(mpz_get_str(&hex[0], 16, value));
    }
    mpz_clear(value);
}

// Hexadecimal text of about the same value as n decimal digits, read.
std::string random_hex_text(std::size_t decimal_digits) {
    mpz_t value;
    mpz_init_set_str(value, random_digits(decimal_digits, 13).c_str(), 10);
    std::string hex(mpz_sizeinbase(value, 16) + 2, '\0');
    mpz_get_str(&hex[0], 16, value);
    mpz_clear(value);
    hex.resize(hex.find('\0'));
    return hex;
}

void BM_ParseHex(benchmark::State& state) {
    const std::string text = random_hex_text(state.range(0));
    for (auto _ : state) {
        BigInt value;
        benchmark::DoNotOptimize(value.parse(text, true));
        benchmark::DoNotOptimize(value.digits.data());
    }
}

void BM_GmpParseHex(benchmark::State& state) {
    const std::string text = random_hex_text(state.range(0));
    mpz_t value;
    mpz_init(value);
    std::string decimal;
    for (auto _ : state) {
        mpz_set_str(value, text.c_str(), 16);
        decimal.resize(mpz_sizeinbase(value, 10) + 2);
        benchmark::DoNotOptimize(mpz_get_str(&decimal[0], 10, value));
    }
    mpz_clear(value);
}

// An increment in place beside the general addition of one: the first
// runs a carry through the 9s at the bottom, the second takes a pass over
// the value and a temporary one.
void BM_Increment(benchmark::State& state) {
    BigInt value = random_value(state.range(0), 14);
    for (auto _ : state) {
        ++value;
        benchmark::DoNotOptimize(value.digits.data());
    }
}

void BM_AddOne(benchmark::State& state) {
    BigInt value = random_value(state.range(0), 14);
    for (auto _ : state) {
        value += 1;
        benchmark::DoNotOptimize(value.digits.data());
    }
}

// Shifts by state.range(1) bits, as a product or a floored quotient by a
// power of two, beside GMP's on the same value; BM_BinaryRoundTrip is
// what a shift through binary words would cost before it shifted a bit
// (the value into words and back).
void BM_ShiftLeft(benchmark::State& state) {
    const BigInt value = random_value(state.range(0), 15);
    for (auto _ : state) {
        BigInt shifted = value << state.range(1);
        benchmark::DoNotOptimize(shifted.digits.data());
    }
}

void BM_ShiftRight(benchmark::State& state) {
    const BigInt value = -random_value(state.range(0), 15);
    for (auto _ : state) {
        BigInt shifted = value >> state.range(1);
        benchmark::DoNotOptimize(shifted.digits.data());
    }
}

void BM_BinaryRoundTrip(benchmark::State& state) {
    const BigInt value = random_value(state.range(0), 15);
    for (auto _ : state) {
        DigitCells cells = cells_of_binary_words(binary_words_of_cells(value.digits));
        benchmark::DoNotOptimize(cells.data());
    }
}

void BM_GmpShiftLeft(benchmark::State& state) {
    mpz_t value, shifted;
    mpz_init_set_str(value, random_digits(state.range(0), 15).c_str(), 10);
    mpz_init(shifted);
    for (auto _ : state) {
        mpz_mul_2exp(shifted, value, state.range(1));
        benchmark::DoNotOptimize(shifted->_mp_d);
    }
    mpz_clear(value);
    mpz_clear(shifted);
}

void BM_GmpShiftRight(benchmark::State& state) {
    mpz_t value, shifted;
    mpz_init_set_str(value, random_digits(state.range(0), 15).c_str(), 10);
    mpz_neg(value, value);
    mpz_init(shifted);
    for (auto _ : state) {
        mpz_fdiv_q_2exp(shifted, value, state.range(1));
        benchmark::DoNotOptimize(shifted->_mp_d);
    }
    mpz_clear(value);
    mpz_clear(shifted);
}

// a & b for a negative a and a positive b of n digits each (GMP's works on
// the binary form it holds; BigInt's converts both ways).
void BM_And(benchmark::State& state) {
    const BigInt a = -random_value(state.range(0), 16);
    const BigInt b = random_value(state.range(0), 17);
    for (auto _ : state) {
        BigInt result = a & b;
        benchmark::DoNotOptimize(result.digits.data());
    }
}

void BM_GmpAnd(benchmark::State& state) {
    mpz_t a, b, result;
    mpz_init_set_str(a, random_digits(state.range(0), 16).c_str(), 10);
    mpz_neg(a, a);
    mpz_init_set_str(b, random_digits(state.range(0), 17).c_str(), 10);
    mpz_init(result);
    for (auto _ : state) {
        mpz_and(result, a, b);
        benchmark::DoNotOptimize(result->_mp_d);
    }
    mpz_clear(a);
    mpz_clear(b);
    mpz_clear(result);
}

// A value of n digits and a mask of a byte, as x & 0xFF and x | 0xFF.
void BM_AndMask(benchmark::State& state) {
    const BigInt value = -random_value(state.range(0), 16);
    const BigInt mask = 0xFF;
    for (auto _ : state) {
        BigInt result = value & mask;
        benchmark::DoNotOptimize(result.digits.data());
    }
}

void BM_OrMask(benchmark::State& state) {
    const BigInt value = -random_value(state.range(0), 16);
    const BigInt mask = 0xFF;
    for (auto _ : state) {
        BigInt result = value | mask;
        benchmark::DoNotOptimize(result.digits.data());
    }
}

// Values of n digits shifted by 3 bits (a product or quotient by one word)
// and by as many bits as the value has digits.
void ShiftShapes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {1000, 10000, 100000, 1000000}) {
        b->Args({n, 3});
        b->Args({n, n});
    }
}

// A decimal value written as text in another base (the second argument);
// GMP's side of the same is reading the decimal text and writing the other.
void BM_PrintRadix(benchmark::State& state) {
    const BigInt value = random_value(state.range(0), 12);
    const int base = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const std::string text = to_string(value, base);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_GmpPrintRadix(benchmark::State& state) {
    const std::string decimal = random_digits(state.range(0), 12);
    const int base = static_cast<int>(state.range(1));
    mpz_t value;
    mpz_init(value);
    std::string text;
    for (auto _ : state) {
        mpz_set_str(value, decimal.c_str(), 10);
        text.resize(mpz_sizeinbase(value, base) + 2);
        benchmark::DoNotOptimize(mpz_get_str(&text[0], base, value));
    }
    mpz_clear(value);
}

// Text in `base` of about the same value as n decimal digits.
std::string random_radix_text(std::size_t decimal_digits, int base) {
    mpz_t value;
    mpz_init_set_str(value, random_digits(decimal_digits, 13).c_str(), 10);
    std::string text(mpz_sizeinbase(value, base) + 2, '\0');
    mpz_get_str(&text[0], base, value);
    mpz_clear(value);
    text.resize(text.find('\0'));
    return text;
}

// Text in another base (the second argument) read; GMP's side of the same
// is reading it and writing the decimal text.
void BM_ParseRadix(benchmark::State& state) {
    const int base = static_cast<int>(state.range(1));
    const std::string text = random_radix_text(state.range(0), base);
    for (auto _ : state) {
        const BigInt value(text, base);
        benchmark::DoNotOptimize(value.digits.data());
    }
}

void BM_GmpParseRadix(benchmark::State& state) {
    const int base = static_cast<int>(state.range(1));
    const std::string text = random_radix_text(state.range(0), base);
    mpz_t value;
    mpz_init(value);
    std::string decimal;
    for (auto _ : state) {
        mpz_set_str(value, text.c_str(), base);
        decimal.resize(mpz_sizeinbase(value, 10) + 2);
        benchmark::DoNotOptimize(mpz_get_str(&decimal[0], 10, value));
    }
    mpz_clear(value);
}

// Sizes in decimal digits, by bases: 3 and 36 (divide and conquer over
// powers of the base), 8 (through binary words, as hexadecimal).
void RadixSizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {1000, 10000, 100000, 1000000, 2000000}) {
        for (int64_t base : {3, 8, 36}) b->Args({n, base});
    }
}

void LargeSizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {1000, 10000, 100000, 1000000, 2000000}) b->Arg(n);
}

// Dividend lengths, with divisors of half and of a tenth of their length.
void DivisionShapes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {1000, 10000, 100000, 1000000, 2000000}) {
        b->Args({n, 2});
        b->Args({n, 10});
    }
}

// Around the choice between long division and Newton's method.
void MethodDivisionShapes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {1024, 4096, 8192, 12000, 16000, 20000, 24000}) b->Args({n, 2});
    for (int64_t n : {40000, 60000, 80000, 100000}) b->Args({n, 10});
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

// Decimal cells into limbs of K digits and back (state.range(1) = K), the
// step under every long multiplication and division: digits/s counts the
// cells packed and unpacked.
void BM_PackUnpackLimbs(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    const std::string text = random_digits(count, 11);
    std::vector<int32_t> cells(count);
    for (std::size_t i = 0; i < count; ++i) cells[i] = text[count - 1 - i] - '0';
    std::vector<uint32_t> limbs(limb_count(count, k));
    for (auto _ : state) {
        pack_limbs(cells.data(), count, k, limbs.data());
        unpack_limbs(limbs.data(), k, count, cells.data());
        benchmark::ClobberMemory();
    }
    set_digit_throughput(state, count);
}

void CrossoverShapes(benchmark::internal::Benchmark* b) { Shapes(b, 16384); }
// Long multiplication of limbs, up to shorter operands of 4,096 cells.
void PackedShapes(benchmark::internal::Benchmark* b) { Shapes(b, 4096); }

}  // namespace

BENCHMARK(BM_Multiply)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiplyOperator)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiplyAdd)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiplyAddOperators)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Square)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiplyPortable)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SquarePortable)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpMultiply)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Method, basecase_product)->Apply(PackedShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Method, ntt_product)->Apply(CrossoverShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiplyShape)->Apply(CrossoverShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpMultiplyShape)->Apply(CrossoverShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackUnpackLimbs)->ArgsProduct({{1000, 10000, 100000}, {8, 7}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformRoundTrip)->DenseRange(10, 20, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DivideByWord)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModuloByWord)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_Divide)->Apply(DivisionShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpDivide)->Apply(DivisionShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Modulo)->Apply(DivisionShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpModulo)->Apply(DivisionShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DivideMethod, basecase_divide)->Apply(MethodDivisionShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DivideMethod, newton_divide)->Apply(MethodDivisionShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_BinaryProduct, binary_basecase_product)->RangeMultiplier(2)->Range(8, 512);
BENCHMARK_TEMPLATE(BM_BinaryProduct, binary_ntt_product)->RangeMultiplier(2)->Range(8, 512);
BENCHMARK(BM_PrintHex)->Apply(LargeSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpPrintHex)->Apply(LargeSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseHex)->Apply(LargeSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpParseHex)->Apply(LargeSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintRadix)->Apply(RadixSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpPrintRadix)->Apply(RadixSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseRadix)->Apply(RadixSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpParseRadix)->Apply(RadixSizes)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_Increment)->Apply(Sizes);
BENCHMARK(BM_AddOne)->Apply(Sizes);
BENCHMARK(BM_ShiftLeft)->Apply(ShiftShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpShiftLeft)->Apply(ShiftShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShiftRight)->Apply(ShiftShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpShiftRight)->Apply(ShiftShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BinaryRoundTrip)->Apply(LargeSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_And)->Apply(LargeSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpAnd)->Apply(LargeSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AndMask)->Apply(LargeSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrMask)->Apply(LargeSizes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
