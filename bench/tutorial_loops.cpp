// The loops a tutorial writes, timed with BigInt's value operators beside
// the same loops with GMP's mpz_class and (where its headers are installed)
// Boost's cpp_int: Fibonacci numbers by `c = a + b` and by `a += b;
// swap(a, b)`, a factorial by `f *= i` and its text, a running sum `s += i`
// of built-in integers, and remainders `x % m` by small built-in integers.
// Each round runs every loop with every library in turn, so that all of
// them meet the same load on a shared machine; the table gives the median
// of the rounds in milliseconds and BigInt's time over GMP's. Before
// timing, each loop's result is checked to be the same for every library.
//
// Usage: tutorial_loops [ROUNDS [TEXT]]   (default 5 rounds; with TEXT, only
// the loops whose name contains it)
#include <gmpxx.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "factpow/big_int.h"

#if __has_include(<boost/multiprecision/cpp_int.hpp>)
#include <boost/multiprecision/cpp_int.hpp>
#define TUTORIAL_LOOPS_HAVE_BOOST 1
#else
#define TUTORIAL_LOOPS_HAVE_BOOST 0
#endif

using factpow::BigInt;

namespace {

constexpr int kFibonacciIndex = 100000;
constexpr unsigned kFactorialOf = 20000;
constexpr unsigned kSummedCount = 1000000;
constexpr unsigned kRemainders = 1000;
constexpr unsigned kPowerExponent = 50000;  // x = 7^50000, about 42,000 digits

std::string text_of(const BigInt& value) { return to_string(value); }
std::string text_of(const mpz_class& value) { return value.get_str(); }
#if TUTORIAL_LOOPS_HAVE_BOOST
std::string text_of(const boost::multiprecision::cpp_int& value) { return value.str(); }
#endif

// The loops, written once for any integer type with the built-in integers'
// operators. Each returns its result as decimal text (for the check); the
// text is made inside the timed part only where the loop itself makes it.
template <typename Integer>
Integer fibonacci_by_sum(int index) {
    Integer a = 0, b = 1;
    for (int i = 0; i < index; ++i) {
        Integer c = a + b;
        a = std::move(b);
        b = std::move(c);
    }
    return a;
}

template <typename Integer>
Integer fibonacci_in_place(int index) {
    Integer a = 0, b = 1;
    for (int i = 0; i < index; ++i) {
        a += b;
        std::swap(a, b);
    }
    return a;
}

template <typename Integer>
std::string factorial_text(unsigned n) {
    Integer f = 1;
    for (unsigned i = 2; i <= n; ++i) f *= i;
    return text_of(f);
}

template <typename Integer>
Integer running_sum(unsigned count) {
    Integer s = 0;
    for (unsigned i = 0; i < count; ++i) s += i;
    return s;
}

// The sum of x % m for m = 1000, 1001, ...: small divisors, one of them at
// a time.
template <typename Integer>
Integer remainders(const Integer& x, unsigned count) {
    Integer total = 0;
    for (unsigned k = 0; k < count; ++k) total += x % (1000 + k);
    return total;
}

template <typename Integer>
Integer power_of_seven() {
    Integer x = 1, base = 7;
    for (unsigned e = kPowerExponent; e != 0; e >>= 1) {
        if (e & 1) x *= base;
        base *= base;
    }
    return x;
}

struct Loop {
    const char* name;
    std::vector<std::pair<const char*, std::function<std::string()>>> runs;  // library name, loop
};

template <typename Integer>
void add_runs(std::vector<Loop>& loops, const char* library, const Integer& x) {
    loops[0].runs.emplace_back(library, [] { return text_of(fibonacci_by_sum<Integer>(kFibonacciIndex)); });
    loops[1].runs.emplace_back(library, [] { return text_of(fibonacci_in_place<Integer>(kFibonacciIndex)); });
    loops[2].runs.emplace_back(library, [] { return factorial_text<Integer>(kFactorialOf); });
    loops[3].runs.emplace_back(library, [] { return text_of(running_sum<Integer>(kSummedCount)); });
    loops[4].runs.emplace_back(library, [&x] { return text_of(remainders(x, kRemainders)); });
}

double milliseconds_of(const std::function<std::string()>& run, std::string& result) {
    const auto start = std::chrono::steady_clock::now();
    result = run();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<Loop> loops = {
        {"F(100000) by c = a + b; a = move(b); b = move(c)", {}},
        {"F(100000) by a += b; swap(a, b)", {}},
        {"20000! by f *= i, then its text", {}},
        {"s += i for i < 10^6", {}},
        {"1000 x (x % m), x = 7^50000, m = 1000..1999", {}},
    };
    // The operands of the remainder loop, made once, outside the timing.
    const BigInt big_int_power = power_of_seven<BigInt>();
    const mpz_class gmp_power = power_of_seven<mpz_class>();
    add_runs(loops, "BigInt", big_int_power);
    add_runs(loops, "GMP", gmp_power);
#if TUTORIAL_LOOPS_HAVE_BOOST
    const boost::multiprecision::cpp_int boost_power = power_of_seven<boost::multiprecision::cpp_int>();
    add_runs(loops, "Boost", boost_power);
#endif

    if (argc > 2) {
        const std::string wanted = argv[2];
        loops.erase(std::remove_if(loops.begin(), loops.end(),
                                   [&](const Loop& loop) { return std::string(loop.name).find(wanted) == std::string::npos; }),
                    loops.end());
        if (loops.empty()) return 2;
    }
    // times[loop][library]: one figure per round.
    std::vector<std::vector<std::vector<double>>> times(loops.size());
    for (std::size_t l = 0; l < loops.size(); ++l) times[l].resize(loops[l].runs.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t l = 0; l < loops.size(); ++l) {
            std::string expected;
            for (std::size_t r = 0; r < loops[l].runs.size(); ++r) {
                std::string result;
                times[l][r].push_back(milliseconds_of(loops[l].runs[r].second, result));
                if (r == 0) {
                    expected = std::move(result);
                } else if (result != expected) {
                    std::fprintf(stderr, "%s: %s disagrees with %s\n", loops[l].name, loops[l].runs[r].first,
                                 loops[l].runs[0].first);
                    return 1;
                }
            }
        }
    }

    std::printf("Medians of %d rounds, in ms (BigInt / GMP: the ratio of the medians)\n\n", rounds);
    std::printf("| loop |");
    for (const auto& run : loops[0].runs) std::printf(" %s |", run.first);
    std::printf(" BigInt / GMP |\n|---|");
    for (std::size_t r = 0; r <= loops[0].runs.size(); ++r) std::printf("---|");
    std::printf("\n");
    for (std::size_t l = 0; l < loops.size(); ++l) {
        std::printf("| %s |", loops[l].name);
        for (const auto& figures : times[l]) std::printf(" %.2f |", median(figures));
        std::printf(" %.1f |\n", median(times[l][0]) / median(times[l][1]));
    }
    return 0;
}
