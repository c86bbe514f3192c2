// Short division: a divisor below 10^12 is one machine word, and the
// dividend is consumed several digits per hardware division; divisors up to
// 10^18 (a built-in integer operand) take fewer digits per division.
#include <algorithm>
#include <cstdint>

#include "number/kernel/check.h"
#include "number/natural/divide.h"
#include "number/kernel/limbs.h"

namespace factpow::detail {

namespace {

// The running remainder r < d < 10^12 takes kDigitsPerStep digits at a time:
// r * 10^7 + chunk < 10^19 < 2^64, and each step's quotient is below 10^7.
constexpr int kDigitsPerStep = 7;
static_assert(kWordDivisorMaxDigits + kDigitsPerStep <= 19, "a step must fit 64 bits");

// remainder = the cells of value (one cell 0 for zero), in its own storage.
void store_word(uint64_t value, DigitCells& remainder) {
    remainder.clear();
    do {
        remainder.push_back(static_cast<int32_t>(value % 10));
        value /= 10;
    } while (value != 0);
}

// The running remainder r < divisor takes `digits_per_step` cells at a time,
// top first; each step's quotient digits go to the cells just read, so q
// may be a itself. r * 10^step + chunk < divisor * 10^step must fit 64 bits.
uint64_t divide_by_word_pass(const int32_t* a, std::size_t a_count, uint64_t divisor, int digits_per_step,
                             int32_t* q) {
    uint64_t rest = 0;
    std::size_t position = a_count;  // cells [position, a_count) are consumed
    // The first step takes the odd-sized top chunk so that later steps are
    // full; at least one cell is consumed per step.
    const auto full_step = static_cast<std::size_t>(digits_per_step);
    std::size_t step = a_count % full_step;
    if (step == 0) step = full_step;
    uint64_t scale = power_of_ten(static_cast<int>(step));
    while (position > 0) {
        uint64_t chunk = 0;
        for (std::size_t k = 0; k < step; ++k) chunk = chunk * 10 + static_cast<uint64_t>(a[--position]);
        const uint64_t current = rest * scale + chunk;
        rest = current % divisor;
        if (q) {
            uint64_t part = current / divisor;  // below 10^step
            for (std::size_t k = 0; k < step; ++k, part /= 10) q[position + k] = static_cast<int32_t>(part % 10);
        }
        step = full_step;
        scale = power_of_ten(digits_per_step);
    }
    return rest;
}

// The most cells a step takes for a divisor below 10^kWordDivisorMaxDigits
// (see kDigitsPerStep), and for a larger word: 10^19 < 2^64.
int digits_per_step_for(uint64_t divisor) {
    int digits = 1;
    for (uint64_t rest = divisor; rest >= 10; rest /= 10) ++digits;
    return std::min(kDigitsPerStep, 19 - digits);
}

}  // namespace

uint64_t divide_by_word_into(DigitCells& quotient, uint64_t divisor) {
    FACTPOW_CHECK(divisor != 0 && divisor < kLargestDividingWord);
    const std::size_t n = significant_length(quotient);
    const uint64_t rest = divide_by_word_pass(quotient.data(), n, divisor, digits_per_step_for(divisor), quotient.data());
    const std::size_t previous = quotient.size();
    quotient.resize(n);
    trim_zero_cells(quotient);
    release_after_shrinking(quotient, previous);
    return rest;
}

uint64_t word_remainder(const DigitCells& dividend, uint64_t divisor) {
    FACTPOW_CHECK(divisor != 0 && divisor < kLargestDividingWord);
    return divide_by_word_pass(dividend.data(), significant_length(dividend), divisor, digits_per_step_for(divisor),
                               nullptr);
}

// The quotient digit of dividend cell i goes to quotient cell i.
void word_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                 DigitCells* quotient, DigitCells& remainder) {
    FACTPOW_CHECK(d_count > 0 && d_count <= kWordDivisorMaxDigits && a_count >= d_count && d[d_count - 1] != 0);
    const uint64_t divisor = word_value(d, d_count);
    int32_t* q = nullptr;
    if (quotient) {
        quotient->assign(a_count, 0);
        q = quotient->data();
    }
    const uint64_t rest = divide_by_word_pass(a, a_count, divisor, kDigitsPerStep, q);
    if (quotient) trim_zero_cells(*quotient);
    store_word(rest, remainder);
}

}  // namespace factpow::detail
