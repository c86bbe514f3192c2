// Short division: a divisor below 10^12 is one machine word, and the
// dividend is consumed several digits per step, each step one division of
// a machine word done by a multiplication.
#include <cstdint>

#include "number/kernel/check.h"
#include "number/kernel/double_word.h"
#include "number/kernel/limbs.h"
#include "number/natural/divide.h"

namespace factpow::detail {

namespace {

// The running remainder r < d < 10^k takes 19 - k digits per step (at
// least kLeastDigitsPerStep, as k is at most kWordDivisorMaxDigits):
// r * 10^(19-k) + chunk < 10^19 < 2^64, and each step's quotient is below
// 10^(19-k). The smaller the divisor, the fewer the steps.
constexpr std::size_t kWordDigits = 19;
constexpr std::size_t kLeastDigitsPerStep = kWordDigits - kWordDivisorMaxDigits;
static_assert(kLeastDigitsPerStep >= 1, "a step must consume a digit");

// Division of words by a fixed divisor d by a multiplication with
// m = floor((2^64 - 1) / d) instead of a division instruction, which takes
// several times as long. m = 2^64 / d - e with 0 < e <= 1, so for n < 2^64
// the estimate floor(n * m / 2^64) lies within n * e / 2^64 < 1 below n / d:
// it is the quotient or one less, and one comparison corrects it. Without
// 128-bit products (32-bit builds) it is the plain division.
class WordDivisor {
public:
    explicit WordDivisor(uint64_t d) : d_(d), reciprocal_(~uint64_t{0} / d) {}

    // n / d, with `rest` = n mod d.
    FACTPOW_ALWAYS_INLINE uint64_t divide(uint64_t n, uint64_t& rest) const {
#if FACTPOW_DOUBLE_WORD
        uint64_t quotient = static_cast<uint64_t>((DoubleWord{n} * reciprocal_) >> 64);
        rest = n - quotient * d_;
        if (rest >= d_) {
            ++quotient;
            rest -= d_;
        }
        return quotient;
#else
        rest = n % d_;
        return n / d_;
#endif
    }

private:
    uint64_t d_;
    uint64_t reciprocal_;
};

// The digits a step takes for a divisor below 10^k.
std::size_t digits_per_step(uint64_t divisor) {
    std::size_t k = 1;
    while (k < kWordDivisorMaxDigits && divisor >= power_of_ten(static_cast<int>(k))) ++k;
    return kWordDigits - k;
}

// The running remainder r < d becomes r * 10^step + the next `step` cells
// below `position` (taken top first); returns the new value, below
// d * 10^step. `scale` is 10^step.
FACTPOW_ALWAYS_INLINE uint64_t take_cells(uint64_t rest, const int32_t* cells, std::size_t& position,
                                          std::size_t step, uint64_t scale) {
    uint64_t chunk = 0;
    for (std::size_t k = 0; k < step; ++k) chunk = chunk * 10 + static_cast<uint64_t>(cells[--position]);
    return rest * scale + chunk;
}

// cells[0, count) = the count digits of value < 10^count, eight at a time
// by write_limb_digits, whose digit splits overlap, then one by one.
FACTPOW_ALWAYS_INLINE void write_digits(uint64_t value, std::size_t count, int32_t* cells) {
    for (; count >= kLimbDigits; count -= kLimbDigits, cells += kLimbDigits) {
        write_limb_digits(static_cast<uint32_t>(value % kLimbBase), cells);
        value /= kLimbBase;
    }
    for (std::size_t k = 0; k < count; ++k, value /= 10) cells[k] = static_cast<int32_t>(value % 10);
}

// The first step takes the odd-sized top chunk so that later steps are
// full; at least one cell is consumed per step.
std::size_t first_step(std::size_t count, std::size_t step) {
    const std::size_t first = count % step;
    return first == 0 ? step : first;
}

}  // namespace

// The quotient digits of a step go to the cells the step consumed, so the
// quotient is written over the dividend, most significant step first.
uint64_t word_divide_in_place(int32_t* cells, std::size_t count, uint64_t divisor) {
    FACTPOW_CHECK(divisor != 0 && divisor < power_of_ten(kWordDivisorMaxDigits));
    const WordDivisor by(divisor);
    const std::size_t full_step = digits_per_step(divisor);
    const uint64_t full_scale = power_of_ten(static_cast<int>(full_step));
    uint64_t rest = 0;
    std::size_t position = count;  // cells [position, count) are consumed
    std::size_t step = first_step(count, full_step);
    uint64_t scale = power_of_ten(static_cast<int>(step));
    for (; position > 0; step = full_step, scale = full_scale) {
        const uint64_t part = by.divide(take_cells(rest, cells, position, step, scale), rest);  // below 10^step
        write_digits(part, step, cells + position);
    }
    return rest;
}

uint64_t word_remainder(const int32_t* cells, std::size_t count, uint64_t divisor) {
    FACTPOW_CHECK(divisor != 0 && divisor < power_of_ten(kWordDivisorMaxDigits));
    const WordDivisor by(divisor);
    const std::size_t full_step = digits_per_step(divisor);
    const uint64_t full_scale = power_of_ten(static_cast<int>(full_step));
    uint64_t rest = 0;
    std::size_t position = count;
    std::size_t step = first_step(count, full_step);
    uint64_t scale = power_of_ten(static_cast<int>(step));
    for (; position > 0; step = full_step, scale = full_scale) {
        by.divide(take_cells(rest, cells, position, step, scale), rest);
    }
    return rest;
}

std::size_t write_word_cells(uint64_t value, int32_t* cells) {
    std::size_t count = 0;
    do {
        cells[count++] = static_cast<int32_t>(value % 10);
        value /= 10;
    } while (value != 0);
    return count;
}

void word_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                 DigitCells* quotient, DigitCells& remainder) {
    FACTPOW_CHECK(d_count > 0 && d_count <= kWordDivisorMaxDigits && a_count >= d_count && d[d_count - 1] != 0);
    const uint64_t divisor = word_value(d, d_count);
    uint64_t rest;
    if (quotient) {
        quotient->assign(a, a + a_count);
        rest = word_divide_in_place(quotient->data(), a_count, divisor);
        trim_zero_cells(*quotient);
    } else {
        rest = word_remainder(a, a_count, divisor);
    }
    int32_t cells[kWordDivisorMaxDigits];
    remainder.assign(cells, cells + write_word_cells(rest, cells));
}

}  // namespace factpow::detail
