// Sweeps every crossover of number/kernel/tuning.h on this machine and
// build, in the order the methods depend on each other: products first
// (division and radix conversion multiply), then division (reading hex text
// divides nothing, but Newton's reciprocal divides and multiplies), then
// radix conversion. Each sweep runs with the values found before it, prints
// its table and the best value, and the end lists every value beside its
// default, ready to copy into tuning.h.
//
// Two kinds of sweep:
//   - a crossover between two methods: both are timed on shapes around it,
//     and the best value is the smallest size from which the second method
//     stays the faster;
//   - a size inside one method (a leaf, a cut-over inside Newton's method):
//     the tunable is set to each candidate and one whole operation is
//     timed; the best value is the fastest.
// Every time is the least of several runs (the least is the one the machine
// disturbed least), in microseconds.
//
// Usage: calibrate [--portable] [--other-bases-only] [--modular-powers-only]
//   --portable  the portable kernels only, as a processor without AVX2
//               runs them. For a 32-bit build, build this
//               program with the 32-bit toolchain and run it there.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "factpow/big_int.h"
#include "number/kernel/tuning.h"
#include "number/kernel/vector.h"
#include "number/natural/binary_multiply.h"
#include "number/natural/divide.h"
#include "number/natural/multiply.h"
#include "number/natural/powm.h"

using factpow::BigInt;
using namespace factpow::detail;

namespace {

DigitCells random_cells(std::size_t count, uint32_t seed) {
    std::mt19937 generator(seed);
    DigitCells cells(count);
    for (int32_t& cell : cells) cell = static_cast<int32_t>(generator() % 10);
    cells.back() = 7;  // no zero on top
    return cells;
}

Words random_words(std::size_t count, uint32_t seed) {
    std::mt19937 generator(seed);
    Words words(count);
    for (uint32_t& word : words) word = static_cast<uint32_t>(generator());
    return words;
}

// The least time of one call, in microseconds: calls are repeated in
// batches of at least a millisecond, and the least batch average of seven
// is taken.
double time_us(const std::function<void()>& operation) {
    using Clock = std::chrono::steady_clock;
    operation();  // warm: tables, working memory
    std::size_t calls = 1;
    while (true) {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < calls; ++i) operation();
        const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (elapsed >= 1000 || calls >= (std::size_t{1} << 20)) break;
        calls *= 2;
    }
    double best = 1e300;
    for (int batch = 0; batch < 7; ++batch) {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < calls; ++i) operation();
        best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls);
    }
    return best;
}

struct Result {
    const char* name;
    std::size_t* value;
    std::size_t default_value;
};

std::vector<Result> results;

// Times `first` and `second` at each size; the crossover is the smallest
// size from which `second` is faster at that size and every larger one (the
// largest size plus one if it never is). Sets the tunable to it.
void sweep_crossover(const char* name, std::size_t* tunable, std::size_t default_value, const char* shape,
                     const char* first_name, const char* second_name, const std::vector<std::size_t>& sizes,
                     const std::function<double(std::size_t, bool)>& time_at) {
    std::printf("\n%s: %s\n", name, shape);
    std::printf("| size | %s us | %s us |\n|---|---|---|\n", first_name, second_name);
    std::vector<bool> second_faster;
    for (std::size_t size : sizes) {
        const double a = time_at(size, false);
        const double b = time_at(size, true);
        std::printf("| %zu | %.2f | %.2f |\n", size, a, b);
        std::fflush(stdout);
        second_faster.push_back(b < a);
    }
    std::size_t best = sizes.back() + 1;
    for (std::size_t i = sizes.size(); i-- > 0 && second_faster[i];) best = sizes[i];
    std::printf("best %s = %zu (default %zu)\n", name, best, default_value);
    *tunable = best;
    results.push_back({name, tunable, default_value});
}

// Sets the tunable to each candidate and times the operation; keeps the
// fastest.
void sweep_value(const char* name, std::size_t* tunable, std::size_t default_value, const char* operation_name,
                 const std::vector<std::size_t>& candidates, const std::function<void()>& operation) {
    std::printf("\n%s: %s\n", name, operation_name);
    std::printf("| %s | us |\n|---|---|\n", name);
    std::size_t best = default_value;
    double best_time = 1e300;
    for (std::size_t candidate : candidates) {
        *tunable = candidate;
        const double t = time_us(operation);
        std::printf("| %zu | %.1f |\n", candidate, t);
        std::fflush(stdout);
        if (t < best_time) {
            best_time = t;
            best = candidate;
        }
    }
    std::printf("best %s = %zu (default %zu)\n", name, best, default_value);
    *tunable = best;
    results.push_back({name, tunable, default_value});
}

void calibrate_products() {
    sweep_crossover("small_product_cells", &tuning.small_product_cells, kSmallProductCells,
                    "two operands of `size` cells", "small", "basecase", {8, 16, 24, 32, 40, 48, 56, 64, 96, 128},
                    [](std::size_t size, bool basecase) {
                        const DigitCells a = random_cells(size, 8);
                        const DigitCells b = random_cells(size, 9);
                        DigitCells out;
                        if (basecase) return time_us([&] { basecase_product_into(a, b, out); });
                        return time_us([&] { small_product_into(a, b, out); });
                    });
    const DigitCells longer = random_cells(100000, 1);
    sweep_crossover("ntt_threshold_cells", &tuning.ntt_threshold_cells, kNttThresholdCells,
                    "an operand of `size` cells times one of 100,000", "basecase", "transform",
                    {1024, 1280, 1536, 1792, 2048, 2304, 2560, 3072}, [&](std::size_t size, bool transform) {
                        const DigitCells a = random_cells(size, 2);
                        if (transform) return time_us([&] { ntt_product(a, longer); });
                        return time_us([&] { basecase_product(a, longer); });
                    });
    sweep_crossover("ntt_threshold_balanced_cells", &tuning.ntt_threshold_balanced_cells,
                    kNttThresholdBalancedCells, "two operands of `size` cells", "basecase", "transform",
                    {1536, 1792, 2048, 2304, 2560, 2816, 3072, 3584}, [](std::size_t size, bool transform) {
                        const DigitCells a = random_cells(size, 3);
                        const DigitCells b = random_cells(size, 4);
                        if (transform) return time_us([&] { ntt_product(a, b); });
                        return time_us([&] { basecase_product(a, b); });
                    });
    // The square's own loops against the general ones, on `size` limbs.
    sweep_crossover("square_min_limbs", &tuning.square_min_limbs, kSquareMinLimbs,
                    "squares of `size` 8-digit limbs", "general loops", "square loops",
                    {16, 24, 32, 40, 48, 64, 96}, [](std::size_t size, bool square_loops) {
                        const DigitCells a = random_cells(8 * size, 5);
                        tuning.square_min_limbs = square_loops ? 1 : ~std::size_t{0};
                        return time_us([&] { basecase_product(a, a); });
                    });
    // Karatsuba's steps on long multiplication's column sums, from the
    // shortest halves each candidate allows: products of 1,000 to 2,300
    // digits, timed together.
    sweep_value("karatsuba_min_limbs", &tuning.karatsuba_min_limbs, kKaratsubaMinLimbs,
                "products of 1,000, 1,500, 2,000 and 2,300 digits", {32, 48, 64, 96, 128, 289}, [] {
                    static const DigitCells a[] = {random_cells(1000, 10), random_cells(1500, 11),
                                                   random_cells(2000, 12), random_cells(2300, 13)};
                    static const DigitCells b[] = {random_cells(1000, 14), random_cells(1500, 15),
                                                   random_cells(2000, 16), random_cells(2300, 17)};
                    static DigitCells out;
                    for (std::size_t i = 0; i < 4; ++i) basecase_product_into(a[i], b[i], out);
                });
    sweep_crossover("karatsuba_over_transform_cells", &tuning.karatsuba_over_transform_cells,
                    kKaratsubaOverTransformCells, "two operands of `size` cells (the steps reach 3,072)",
                    "basecase", "transform", {2304, 2560, 2816, 3072, 3584}, [](std::size_t size, bool transform) {
                        const DigitCells a = random_cells(size, 18);
                        const DigitCells b = random_cells(size, 19);
                        if (transform) return time_us([&] { ntt_product(a, b); });
                        return time_us([&] { basecase_product(a, b); });
                    });
    sweep_crossover("binary_transform_threshold_words", &tuning.binary_transform_threshold_words,
                    kBinaryTransformThresholdWords, "two operands of `size` 32-bit words", "basecase", "transform",
                    {16, 24, 32, 48, 64, 96, 128, 192, 256}, [](std::size_t size, bool transform) {
                        const Words a = random_words(size, 6);
                        const Words b = random_words(size, 7);
                        if (transform) return time_us([&] { binary_ntt_product(a, b); });
                        return time_us([&] { binary_basecase_product(a, b); });
                    });
}

using DivisionMethod = void (*)(const int32_t*, std::size_t, const int32_t*, std::size_t, DigitCells*, DigitCells&);

double time_division(std::size_t dividend_cells, std::size_t divisor_cells, DivisionMethod method) {
    const DigitCells a = random_cells(dividend_cells, 8);
    const DigitCells d = random_cells(divisor_cells, 9);
    DigitCells quotient;
    DigitCells remainder;
    return time_us([&] { method(a.data(), a.size(), d.data(), d.size(), &quotient, remainder); });
}

double time_division(std::size_t dividend_cells, std::size_t divisor_cells, bool newton) {
    return time_division(dividend_cells, divisor_cells, newton ? newton_divide : basecase_divide);
}

// Newton's division with its products wrap-around ones or whole ones.
double time_newton_products(std::size_t dividend_cells, std::size_t divisor_cells, bool wrapped) {
    const std::size_t kept = tuning.newton_wrapped_min_cells;
    tuning.newton_wrapped_min_cells = wrapped ? 0 : SIZE_MAX;
    const double t = time_division(dividend_cells, divisor_cells, true);
    tuning.newton_wrapped_min_cells = kept;
    return t;
}

void calibrate_division() {
    sweep_crossover("newton_wrapped_min_cells", &tuning.newton_wrapped_min_cells, kNewtonWrappedMinCells,
                    "Newton's division of 10 x `size` cells by a divisor of `size`", "whole", "wrapped",
                    {500, 750, 1000, 1250, 1500, 1792, 2500, 3500}, [](std::size_t size, bool wrapped) {
                        return time_newton_products(10 * size, size, wrapped);
                    });
    sweep_crossover("newton_min_work_cells", &tuning.newton_min_work_cells, kNewtonMinWorkCells,
                    "a dividend of 2 x `size` cells by a divisor of `size` (quotient x divisor = size^2)",
                    "basecase", "newton", {3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 12000},
                    [](std::size_t size, bool newton) { return time_division(2 * size, size, newton); });
    sweep_crossover("newton_min_divisor_cells", &tuning.newton_min_divisor_cells, kNewtonMinDivisorCells,
                    "a dividend of 10 x `size` cells by a divisor of `size`", "basecase", "newton",
                    {2000, 3000, 4000, 5000, 6000, 7000, 8000}, [](std::size_t size, bool newton) {
                        return time_division(10 * size, size, newton);
                    });
    sweep_crossover("newton_min_quotient_cells", &tuning.newton_min_quotient_cells, kNewtonMinQuotientCells,
                    "a quotient of `size` cells by a divisor of 40,000", "basecase", "newton",
                    {250, 500, 750, 1000, 1500, 2000, 2500, 3000}, [](std::size_t size, bool newton) {
                        return time_division(40000 + size - 1, 40000, newton);
                    });
    {
        const DigitCells a = random_cells(10000, 12);
        const DigitCells d = random_cells(5000, 13);
        DigitCells quotient;
        DigitCells remainder;
        sweep_value("recursive_division_leaf_cells", &tuning.recursive_division_leaf_cells,
                    kRecursiveDivisionLeafCells, "recursive division of 10,000 cells by 5,000",
                    {500, 750, 1000, 1250, 1500, 2000, 2500}, [&] {
                        recursive_divide(a.data(), a.size(), d.data(), d.size(), &quotient, remainder);
                    });
    }
    sweep_crossover("recursive_division_min_cells", &tuning.recursive_division_min_cells,
                    kRecursiveDivisionMinCells, "a dividend of 2 x `size` cells by a divisor of `size`", "basecase",
                    "recursive", {1500, 2000, 2500, 3000, 3500, 4000, 5000, 6000}, [](std::size_t size, bool recursive) {
                        return time_division(2 * size, size, recursive ? recursive_divide : basecase_divide);
                    });
    sweep_crossover("newton_over_recursive_cells", &tuning.newton_over_recursive_cells, kNewtonOverRecursiveCells,
                    "a dividend of 10 x `size` cells by a divisor of `size`", "recursive", "newton",
                    {4000, 5000, 6000, 7000, 8000, 10000, 12000}, [](std::size_t size, bool newton) {
                        return time_division(10 * size, size, newton ? newton_divide : recursive_divide);
                    });
    sweep_crossover("newton_over_recursive_balanced_cells", &tuning.newton_over_recursive_balanced_cells,
                    kNewtonOverRecursiveBalancedCells, "a dividend of 2 x `size` cells by a divisor of `size`",
                    "recursive", "newton", {8000, 10000, 12000, 14000, 16000, 20000, 24000, 32000},
                    [](std::size_t size, bool newton) {
                        return time_division(2 * size, size, newton ? newton_divide : recursive_divide);
                    });
    const DigitCells a = random_cells(200000, 10);
    const DigitCells d = random_cells(100000, 11);
    DigitCells quotient;
    DigitCells remainder;
    sweep_value("reciprocal_long_division_cells", &tuning.reciprocal_long_division_cells,
                kReciprocalLongDivisionCells, "Newton's division of 200,000 cells by 100,000",
                {1250, 2500, 5000, 10000}, [&] {
                    newton_divide(a.data(), a.size(), d.data(), d.size(), &quotient, remainder);
                });
}

// Radix conversion cuts each value into leaves of equal length within the
// tunable, so the best value depends on the length: each candidate is timed
// on values of 10,000, 30,000 and 100,000 digits together.
void calibrate_radix_conversion() {
    std::vector<BigInt> values;
    std::vector<std::string> hex_texts;
    std::mt19937 generator(12);
    for (std::size_t length : {10000, 30000, 100000}) {
        std::string digits(length, '7');
        for (char& c : digits) c = static_cast<char>('0' + generator() % 10);
        digits[0] = '7';
        values.emplace_back();
        static_cast<void>(values.back().parse(digits, false));  // digits only
        std::ostringstream out;
        values.back().print(out, true);
        hex_texts.push_back(out.str());
    }
    sweep_value("leaf_decimal_digits", &tuning.leaf_decimal_digits, kLeafDecimalDigits,
                "writing values of 10,000, 30,000 and 100,000 digits in hex", {1152, 2304, 3072, 4608, 6144, 9216},
                [&] {
                    for (const BigInt& value : values) {
                        std::ostringstream out;
                        value.print(out, true);
                    }
                });
    sweep_value("leaf_hex_digits", &tuning.leaf_hex_digits, kLeafHexDigits, "reading the same values' hex text",
                {512, 768, 1024, 1536, 2048}, [&] {
                    for (const std::string& hex : hex_texts) {
                        BigInt parsed;
                        static_cast<void>(parsed.parse(hex, true));  // hex digits only
                    }
                });
}

// The square root's crossover from the recursion on limbs to the one on
// decimal cells, timed on values of 6,000, 12,000, 24,000 and 36,000 digits.
void calibrate_square_root() {
    std::vector<BigInt> values;
    std::mt19937 generator(13);
    for (std::size_t length : {6000, 12000, 24000, 36000}) {
        std::string digits(length, '7');
        for (char& c : digits) c = static_cast<char>('0' + generator() % 10);
        digits[0] = '3';
        values.emplace_back(digits);
    }
    sweep_value("limb_root_digits", &tuning.limb_root_digits, kLimbRootDigits,
                "square roots of values of 6,000, 12,000, 24,000 and 36,000 digits", {6000, 10000, 16000, 25000, 40000}, [&] {
                    for (const BigInt& value : values) static_cast<void>(factpow::sqrtrem(value));
                });
}

// Text in the other bases: values of 10,000, 30,000 and 100,000 digits
// written in bases 3 and 36 (divide and conquer over powers of the base),
// and that text read.
void calibrate_other_bases() {
    std::vector<BigInt> values;
    std::vector<std::pair<std::string, int>> texts;
    std::mt19937 generator(13);
    for (std::size_t length : {10000, 30000, 100000}) {
        std::string digits(length, '7');
        for (char& c : digits) c = static_cast<char>('0' + generator() % 10);
        values.emplace_back(digits);
        for (const int base : {3, 36}) texts.emplace_back(to_string(values.back(), base), base);
    }
    sweep_value("leaf_radix_write_digits", &tuning.leaf_radix_write_digits, kLeafRadixWriteDigits,
                "writing values of 10,000, 30,000 and 100,000 digits in bases 3 and 36",
                {256, 512, 768, 1024, 1536, 2048, 3072, 4096}, [&] {
                    for (const BigInt& value : values) {
                        for (const int base : {3, 36}) static_cast<void>(to_string(value, base));
                    }
                });
    sweep_value("leaf_radix_read_digits", &tuning.leaf_radix_read_digits, kLeafRadixReadDigits,
                "reading the same values' text in bases 3 and 36", {256, 512, 768, 1024, 1536, 2048, 3072}, [&] {
                    for (const auto& [text, base] : texts) static_cast<void>(BigInt(text, base));
                });
}

}  // namespace

// Montgomery's square against its product, and Montgomery's power against
// Barrett's.
void calibrate_modular_powers() {
    sweep_crossover("montgomery_square_min_bits", &tuning.montgomery_square_min_bits, kMontgomerySquareMinBits,
                    "squares modulo an odd value of `size` bits", "product", "square",
                    {1024, 1536, 2048, 2560, 3072, 3584, 4096, 6144}, [](std::size_t size, bool square) {
                        const std::size_t n = size / (8 * sizeof(MachineWord));
                        std::vector<MachineWord> modulus(n), x(n);
                        std::mt19937_64 engine(size);
                        for (MachineWord& word : modulus) word = static_cast<MachineWord>(engine());
                        for (MachineWord& word : x) word = static_cast<MachineWord>(engine());
                        modulus[0] |= 1;
                        modulus[n - 1] |= MachineWord{1} << (8 * sizeof(MachineWord) - 1);
                        x[n - 1] >>= 1;
                        const MontgomeryWords<MachineWord> form(modulus);
                        tuning.montgomery_square_min_bits = square ? 0 : ~std::size_t{0};
                        return time_us([&] { form.square(x.data(), x.data()); });
                    });
    sweep_crossover("barrett_power_min_digits", &tuning.barrett_power_min_digits, kBarrettPowerMinDigits,
                    "a power modulo an odd value of `size` digits, 60-digit exponent", "Montgomery", "Barrett",
                    {3000, 4000, 5000, 6000, 7000, 8000}, [](std::size_t size, bool barrett) {
                        DigitCells modulus = random_cells(size, 10);
                        modulus[0] = 7;
                        const DigitCells base = random_cells(size - 1, 11);
                        const std::vector<uint8_t> bits = binary_digits_of(random_cells(60, 12));
                        if (barrett) {
                            const BarrettReducer reducer(modulus);
                            return time_us([&] { power_modulo(base, bits, reducer); });
                        }
                        return time_us([&] { montgomery_power_modulo(base, bits, modulus); });
                    });
}

int main(int argc, char** argv) {
    bool other_bases_only = false;
    bool modular_powers_only = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--portable") == 0) {
            enable_vector_kernels(false);
        } else if (std::strcmp(argv[i], "--other-bases-only") == 0) {
            other_bases_only = true;  // the sweeps of text in bases other than 10 and 16
        } else if (std::strcmp(argv[i], "--modular-powers-only") == 0) {
            modular_powers_only = true;
        } else {
            std::fprintf(stderr, "usage: %s [--portable] [--other-bases-only] [--modular-powers-only]\n", argv[0]);
            return 2;
        }
    }
    std::printf("Calibrating the crossovers of number/kernel/tuning.h (%s kernels, %zu-bit build)\n",
                vector_kernels_enabled() ? "vector" : "portable", sizeof(void*) * 8);
    if (modular_powers_only) {
        calibrate_modular_powers();
    } else {
        if (!other_bases_only) {
            calibrate_products();
            calibrate_division();
            calibrate_radix_conversion();
            calibrate_modular_powers();
            calibrate_square_root();
        }
        calibrate_other_bases();
    }
    std::printf("\n| crossover | best here | default |\n|---|---|---|\n");
    for (const Result& result : results) {
        std::printf("| %s | %zu | %zu |\n", result.name, *result.value, result.default_value);
    }
    return 0;
}
