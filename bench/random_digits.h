// Operands for the benchmarks: the same pseudo-random digits for BigInt and
// for GMP, fixed by the seed.
#ifndef BENCH_RANDOM_DIGITS_H
#define BENCH_RANDOM_DIGITS_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

// `count` decimal digits, the first not zero (so exactly `count` digits).
inline std::string random_digits(std::size_t count, uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string text(count, '0');
    for (char& c : text) c = static_cast<char>('0' + digit(generator));
    text[0] = '7';
    return text;
}

#endif  // BENCH_RANDOM_DIGITS_H
