// Fibonacci numbers by doubling. From the pair (F(k), F(k-1)),
//
//     F(2k-1) = F(k)^2 + F(k-1)^2
//     F(2k+1) = 4 F(k)^2 - F(k-1)^2 + 2 (-1)^k
//     F(2k)   = F(2k+1) - F(2k-1)
//
// (the first two from F(m+n) = F(m) F(n+1) + F(m-1) F(n) and Cassini's
// identity F(k+1) F(k-1) - F(k)^2 = (-1)^k), so each bit of n costs two
// squares and a few sums: each bit below the top takes k to 2k or 2k + 1.
//
// The doubling starts from the longest run of n's top bits whose k has
// F(k) within a machine word (k <= 93; F(93) < 2^64 <= F(94)), found by
// the word loop, so that the steps on short values, which cost more in
// calls than in digits, are left out; an n up to 93 needs no step at all,
// and one up to 186 none either where there are 128-bit words: additions
// from F(93) in double words.
//
// The last step needs F(2k) or F(2k+1) alone, and one product gives either:
//
//     F(2k)   = F(k) (F(k) + 2 F(k-1))              (= F(k) (F(k+1) + F(k-1)))
//     F(2k+1) = (2 F(k) + F(k-1)) (2 F(k) - F(k-1)) + 2 (-1)^k
//
// (the second is 4 F(k)^2 - F(k-1)^2 + 2 (-1)^k factored), a product of two
// values as long as F(k) in place of two squares.
//
// While the values are short enough for long multiplication (the
// transform's crossover, tuning.h), the steps work on limbs of eight digits
// with the limb kernels' squares and a few plain loops: on decimal cells
// each step would pay for packing, unpacking and fresh values more than for
// its digits. The pair is written out as cells once, for the steps beyond.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "factpow/big_int.h"
#include "number/integer/value_support.h"
#include "number/kernel/limb_arithmetic.h"
#include "number/kernel/limbs.h"
#include "number/kernel/tuning.h"
#include "number/natural/add.h"
#include "number/natural/limb_values.h"
#include "number/natural/multiply.h"
#include "number/natural/product_tree.h"

namespace factpow {
using namespace detail;

namespace {

constexpr uint64_t kLargestWordIndex = 93;

// F(0), ..., F(93).
constexpr std::array<uint64_t, kLargestWordIndex + 1> kWordFibonacci = [] {
    std::array<uint64_t, kLargestWordIndex + 1> f{};
    f[1] = 1;
    for (std::size_t i = 2; i < f.size(); ++i) f[i] = f[i - 1] + f[i - 2];
    return f;
}();

// ---- The steps on limbs of eight digits, least significant first ----

Limbs limbs_of_word(uint64_t w) {
    Limbs out;
    do {
        out.push_back(static_cast<uint32_t>(w % kLimbBase));
        w /= kLimbBase;
    } while (w != 0);
    return out;
}

Limbs limb_product(const Limbs& a, const Limbs& b) {
    Limbs out(a.size() + b.size());
    basecase_limb_product(a.data(), a.size(), b.data(), b.size(), &a == &b, out.data());
    trim_limbs(out);
    return out;
}

// a * m + c for m <= 10^8 and c < 10^8. Each limb * m < 10^16 splits into
// high 10^8 + low, both below 10^8, and the limb becomes low + the high of
// the limb below + a carry of 0 or 1: the steps do not wait on each
// other's divisions, only on that carry.
Limbs limb_multiply_add(const Limbs& a, uint32_t m, uint32_t c) {
    Limbs out(a.size() + 1);
    uint32_t high = c;  // of the limb below
    uint32_t carry = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const uint64_t t = static_cast<uint64_t>(a[i]) * m;
        const auto t_high = static_cast<uint32_t>(t / kLimbBase);
        const uint32_t sum = static_cast<uint32_t>(t - uint64_t{t_high} * kLimbBase) + high + carry;
        carry = sum >= kLimbBase ? 1 : 0;
        out[i] = sum - carry * kLimbBase;
        high = t_high;
    }
    out.back() = high + carry;  // below 10^8
    trim_limbs(out);
    return out;
}

Limbs limb_sum(const Limbs& a, const Limbs& b) {
    const Limbs& longer = a.size() >= b.size() ? a : b;
    const Limbs& shorter = a.size() >= b.size() ? b : a;
    Limbs out(longer.size() + 1);
    uint32_t carry = 0;
    for (std::size_t i = 0; i < longer.size(); ++i) {
        const uint32_t sum = longer[i] + (i < shorter.size() ? shorter[i] : 0) + carry;
        carry = sum >= kLimbBase ? 1 : 0;
        out[i] = sum - carry * kLimbBase;
    }
    out.back() = carry;
    trim_limbs(out);
    return out;
}

// a - b - c for a >= b + c, c a small word below 10^8.
Limbs limb_difference(const Limbs& a, const Limbs& b, uint32_t c = 0) {
    Limbs out(a.size());
    int64_t borrow = c;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int64_t difference = int64_t{a[i]} - (i < b.size() ? int64_t{b[i]} : 0) - borrow;
        borrow = 0;
        for (; difference < 0; ++borrow) difference += kLimbBase;  // at most twice
        out[i] = static_cast<uint32_t>(difference);
    }
    trim_limbs(out);
    return out;
}

// The same steps as double_index below, on limbs.
void double_index_on_limbs(Limbs& f, Limbs& before, bool k_odd, bool up) {
    const Limbs f_squared = limb_product(f, f);
    const Limbs before_squared = limb_product(before, before);
    Limbs odd_below = limb_sum(f_squared, before_squared);  // F(2k-1)
    // F(2k+1) = 4 F(k)^2 + 2 - F(k-1)^2 for an even k, 4 F(k)^2 - F(k-1)^2 - 2 for an odd one.
    Limbs odd_above = limb_difference(limb_multiply_add(f_squared, 4, k_odd ? 0 : 2), before_squared, k_odd ? 2 : 0);
    Limbs even = limb_difference(odd_above, odd_below);  // F(2k)
    if (up) {
        f = std::move(odd_above);
        before = std::move(even);
    } else {
        f = std::move(even);
        before = std::move(odd_below);
    }
}

// The same as last_double_index below, on limbs.
Limbs last_double_index_on_limbs(const Limbs& f, const Limbs& before, bool k_odd, bool up) {
    if (!up) return limb_product(f, limb_sum(f, limb_multiply_add(before, 2, 0)));
    const Limbs twice_f = limb_multiply_add(f, 2, 0);
    const Limbs product = limb_product(limb_sum(twice_f, before), limb_difference(twice_f, before));
    return k_odd ? limb_difference(product, Limbs(1, 0), 2) : limb_sum(product, Limbs(1, 2));
}

// ---- The steps on decimal cells ----

// F(2k - 1) = F(k)^2 + F(k-1)^2 and F(2k + 1) = 4 F(k)^2 - F(k-1)^2 + 2 (-1)^k
// from f = F(k), before = F(k - 1); then (f, before) becomes (F(2k+1),
// F(2k)) when `up`, else (F(2k), F(2k-1)).
void double_index(DigitCells& f, DigitCells& before, bool k_odd, bool up) {
    DigitCells f_squared = multiply_cells(f, f);
    DigitCells before_squared = multiply_cells(before, before);
    DigitCells odd_below = add_cells(f_squared, before_squared);  // F(2k-1)
    multiply_word_into(f_squared, 4);
    subtract_cells_into(f_squared, before_squared);
    DigitCells& odd_above = f_squared;  // F(2k+1)
    if (k_odd) {
        subtract_word_into(odd_above, 2);
    } else {
        add_word_into(odd_above, 2);
    }
    give_back_buffer(std::move(before_squared));
    DigitCells even = subtract_cells(odd_above, odd_below);  // F(2k)
    give_back_buffer(std::move(f));
    give_back_buffer(std::move(before));
    if (up) {
        f = std::move(odd_above);
        before = std::move(even);
        give_back_buffer(std::move(odd_below));
    } else {
        f = std::move(even);
        before = std::move(odd_below);
        give_back_buffer(std::move(odd_above));
    }
}

// F(2k + 1) when `up`, else F(2k), from f = F(k), before = F(k - 1): one
// product (see the top of the file).
DigitCells last_double_index(DigitCells& f, DigitCells& before, bool k_odd, bool up) {
    DigitCells twice_f = add_cells(f, f);
    if (!up) {
        DigitCells sum = add_cells(f, add_cells(before, before));  // F(k) + 2 F(k-1)
        DigitCells product = multiply_cells(f, sum);
        give_back_buffer(std::move(twice_f));
        give_back_buffer(std::move(sum));
        return product;
    }
    DigitCells sum = add_cells(twice_f, before);
    subtract_cells_into(twice_f, before);
    DigitCells product = multiply_cells(sum, twice_f);
    give_back_buffer(std::move(twice_f));
    give_back_buffer(std::move(sum));
    if (k_odd) {
        subtract_word_into(product, 2);
    } else {
        add_word_into(product, 2);
    }
    return product;
}

#if FACTPOW_DOUBLE_WORD
// F(186) < 2^128 <= F(187).
constexpr uint64_t kLargestDoubleWordIndex = 186;

// F(n) for kLargestWordIndex < n <= kLargestDoubleWordIndex, by at most 93
// additions from F(93) and F(92).
DoubleWord double_word_fibonacci(uint64_t n) {
    DoubleWord f = kWordFibonacci[kLargestWordIndex], before = kWordFibonacci[kLargestWordIndex - 1];
    for (uint64_t k = kLargestWordIndex; k < n; ++k) {
        const DoubleWord next = f + before;
        before = f;
        f = next;
    }
    return f;
}
#endif

DigitCells fibonacci_cells(uint64_t n) {
    if (n <= kLargestWordIndex) return cells_of_word(kWordFibonacci[n]);
#if FACTPOW_DOUBLE_WORD
    if (n <= kLargestDoubleWordIndex) return cells_of_double_word(double_word_fibonacci(n));
#endif
    int bit = 0;  // the steps left: k = n >> bit
    while ((n >> bit) > kLargestWordIndex) ++bit;
    uint64_t k = n >> bit;
    Limbs f_limbs = limbs_of_word(kWordFibonacci[k]);
    Limbs before_limbs = limbs_of_word(kWordFibonacci[k - 1]);
    const std::size_t most_limbs = tuning.ntt_threshold_balanced_cells / kLimbDigits;
    for (; bit > 1 && f_limbs.size() <= most_limbs; --bit) {
        const bool up = ((n >> (bit - 1)) & 1) != 0;
        double_index_on_limbs(f_limbs, before_limbs, k % 2 == 1, up);
        k = 2 * k + (up ? 1 : 0);
    }
    if (bit == 1 && f_limbs.size() <= most_limbs) {
        return cells_of_limbs(last_double_index_on_limbs(f_limbs, before_limbs, k % 2 == 1, (n & 1) != 0));
    }
    DigitCells f = cells_of_limbs(f_limbs);
    DigitCells before = cells_of_limbs(before_limbs);
    for (; bit > 1; --bit) {
        const bool up = ((n >> (bit - 1)) & 1) != 0;
        double_index(f, before, k % 2 == 1, up);
        k = 2 * k + (up ? 1 : 0);
    }
    return last_double_index(f, before, k % 2 == 1, (n & 1) != 0);
}

}  // namespace

BigInt fibonacci(unsigned long long n) { return value_of_cells(fibonacci_cells(n), false); }

}  // namespace factpow
