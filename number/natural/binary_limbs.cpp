// Binary values in 64-bit limbs: the linear operations, long multiplication
// for short operands and binary_product for long ones.
#include "number/natural/binary_limbs.h"

#include <algorithm>
#include <cstdint>

#include "number/kernel/check.h"
#include "number/kernel/double_word.h"
#include "number/kernel/limbs.h"
#include "number/natural/binary_multiply.h"
#include "number/natural/hex_text.h"

namespace factpow::detail {

namespace {

// Below this many limbs in the shorter operand, long multiplication on 64-bit
// limbs beats binary_product's transform on 32-bit words (measured: 4.5 and
// 4.9 us at 64 limbs, 12 and 8 us at 100).
constexpr std::size_t kLongProductLimbs = 64;

Words words_of_limbs(const Limbs64& x) {
    Words words(2 * x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        words[2 * i] = static_cast<uint32_t>(x[i]);
        words[2 * i + 1] = static_cast<uint32_t>(x[i] >> 32);
    }
    trim_zero_words(words);
    return words;
}

Limbs64 limbs_of_words(const Words& words) {
    Limbs64 x((words.size() + 1) / 2);
    for (std::size_t i = 0; i < words.size(); ++i) x[i / 2] |= uint64_t{words[i]} << (32 * (i % 2));
    trim_limbs(x);
    return x;
}

Limbs64 long_product(const Limbs64& x, const Limbs64& y) {
    Limbs64 out(x.size() + y.size(), 0);
    for (std::size_t i = 0; i < x.size(); ++i) {
        uint64_t carry = 0;
        for (std::size_t j = 0; j < y.size(); ++j) {
            uint64_t high;
            uint64_t low = multiply_wide(x[i], y[j], high);
            low += carry;
            high += low < carry;
            low += out[i + j];
            high += low < out[i + j];
            out[i + j] = low;
            carry = high;
        }
        out[i + y.size()] = carry;
    }
    trim_limbs(out);
    return out;
}

}  // namespace

int compare_limbs(const Limbs64& x, const Limbs64& y) {
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    for (std::size_t i = x.size(); i-- > 0;) {
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

void add_limbs(Limbs64& x, const Limbs64& y) {
    if (x.size() < y.size()) x.resize(y.size(), 0);
    uint64_t carry = 0;
    std::size_t i = 0;
    for (; i < y.size(); ++i) {
        const uint64_t s = x[i] + y[i];
        const uint64_t t = s + carry;
        carry = (s < y[i]) | (t < s);
        x[i] = t;
    }
    for (; carry != 0 && i < x.size(); ++i) carry = ++x[i] == 0;
    if (carry != 0) x.push_back(1);
}

void subtract_limbs(Limbs64& x, const Limbs64& y) {
    FACTPOW_CHECK(x.size() >= y.size());
    uint64_t borrow = 0;
    std::size_t i = 0;
    for (; i < y.size(); ++i) {
        const uint64_t d = x[i] - y[i];
        const uint64_t t = d - borrow;
        borrow = (x[i] < y[i]) | (d < borrow);
        x[i] = t;
    }
    for (; borrow != 0 && i < x.size(); ++i) borrow = x[i]-- == 0;
    FACTPOW_CHECK(borrow == 0);
    trim_limbs(x);
}

Limbs64 limbs_product(const Limbs64& x, const Limbs64& y) {
    if (x.empty() || y.empty()) return Limbs64();
    if (std::min(x.size(), y.size()) < kLongProductLimbs) {
        return x.size() >= y.size() ? long_product(x, y) : long_product(y, x);
    }
    return limbs_of_words(binary_product(words_of_limbs(x), words_of_limbs(y)));
}

Limbs64 limbs_times_word(const Limbs64& x, uint64_t w) {
    Limbs64 out(x.size() + 1);
    uint64_t carry = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        uint64_t high;
        uint64_t low = multiply_wide(x[i], w, high);
        low += carry;
        high += low < carry;
        out[i] = low;
        carry = high;
    }
    out[x.size()] = carry;
    trim_limbs(out);
    return out;
}

Limbs64 limbs_shifted_right(const Limbs64& x, std::size_t bits) {
    const std::size_t limbs = bits / 64, shift = bits % 64;
    if (limbs >= x.size()) return Limbs64();
    Limbs64 out(x.size() - limbs);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const uint64_t low = x[i + limbs];
        const uint64_t high = i + limbs + 1 < x.size() ? x[i + limbs + 1] : 0;
        out[i] = shift == 0 ? low : (low >> shift) | (high << (64 - shift));
    }
    trim_limbs(out);
    return out;
}

Limbs64 limbs_low_bits(const Limbs64& x, std::size_t bits) {
    const std::size_t limbs = bits / 64, shift = bits % 64;
    if (limbs >= x.size()) return x;
    Limbs64 out(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(limbs + (shift != 0)));
    if (shift != 0) out.back() &= (uint64_t{1} << shift) - 1;
    trim_limbs(out);
    return out;
}

Limbs64 limbs_shifted_left(const Limbs64& x, std::size_t bits) {
    if (x.empty()) return Limbs64();
    const std::size_t limbs = bits / 64, shift = bits % 64;
    Limbs64 out(x.size() + limbs + 1, 0);
    for (std::size_t i = 0; i < x.size(); ++i) {
        out[i + limbs] |= x[i] << shift;
        if (shift != 0) out[i + limbs + 1] = x[i] >> (64 - shift);
    }
    trim_limbs(out);
    return out;
}

Limbs64 limbs_power_of_two(std::size_t bits) {
    Limbs64 out(bits / 64 + 1, 0);
    out.back() = uint64_t{1} << (bits % 64);
    return out;
}

namespace {

// Values up to this many limbs (154 digits) are converted directly, by
// Horner's rule on 19-digit chunks one way and by divisions by 10^19 the
// other (by 10^9 where there are no 128-bit products): quadratic, but
// without the fast conversions' buffers and tables, which cost more than
// the work at these lengths.
constexpr std::size_t kShortConversionLimbs = 8;
constexpr std::size_t kShortConversionDigits = kShortConversionLimbs * 19;

// x <- x 10^19 + chunk.
void times_ten_to_19_plus(Limbs64& x, uint64_t chunk) {
    constexpr uint64_t kTenTo19 = 10000000000000000000u;
    uint64_t carry = chunk;
    for (uint64_t& limb : x) {
        uint64_t high;
        const uint64_t low = multiply_wide(limb, kTenTo19, high);
        limb = low + carry;
        carry = high + (limb < low);
    }
    if (carry != 0) x.push_back(carry);
}

Limbs64 limbs_of_short_cells(const DigitCells& cells, std::size_t length) {
    Limbs64 x;
    x.reserve(length / 19 + 1);
    std::size_t top = length;
    const std::size_t first = length % 19 == 0 ? 19 : length % 19;
    times_ten_to_19_plus(x, word_value(cells.data() + top - first, first));
    for (top -= first; top != 0; top -= 19) times_ten_to_19_plus(x, word_value(cells.data() + top - 19, 19));
    return x;
}

#if FACTPOW_DOUBLE_WORD
// x divided by 10^19 while not zero: each remainder is 19 digits of the
// value. 10^19 is above 2^63, so it serves as a normalized divisor as it
// is, and each step divides two words by it through its reciprocal.
DigitCells cells_of_short_limbs(const Limbs64& limbs) {
    static constexpr NormalizedDivisor kTenTo19(10000000000000000000u);
    uint64_t x[kShortConversionLimbs];
    std::size_t count = limbs.size();
    std::copy(limbs.begin(), limbs.end(), x);
    while (count != 0 && x[count - 1] == 0) --count;
    // 64 count bits have fewer than 19 (count + 1) digits.
    int32_t cells[19 * (kShortConversionLimbs + 1)];
    std::size_t written = 0;
    while (count != 0) {
        uint64_t remainder = 0;
        for (std::size_t i = count; i-- > 0;) x[i] = kTenTo19.divide(remainder, x[i]);
        while (count != 0 && x[count - 1] == 0) --count;
        write_chunk_digits(remainder, cells + written);
        written += 19;
    }
    while (written > 1 && cells[written - 1] == 0) --written;
    if (written == 0) return DigitCells(1, 0);
    return DigitCells(cells, cells + written);  // of its exact size
}
#else
// The 32-bit halves of x, least significant first, divided by 10^9 while
// not zero: each remainder is nine digits of the value.
DigitCells cells_of_short_limbs(const Limbs64& limbs) {
    uint32_t halves[2 * kShortConversionLimbs];
    std::size_t count = 0;
    for (uint64_t limb : limbs) {
        halves[count++] = static_cast<uint32_t>(limb);
        halves[count++] = static_cast<uint32_t>(limb >> 32);
    }
    DigitCells cells;
    cells.reserve(count * 10);
    while (count != 0 && halves[count - 1] == 0) --count;
    while (count != 0) {
        uint64_t remainder = 0;
        for (std::size_t i = count; i-- > 0;) {
            const uint64_t current = remainder << 32 | halves[i];
            halves[i] = static_cast<uint32_t>(current / 1000000000u);
            remainder = current % 1000000000u;
        }
        while (count != 0 && halves[count - 1] == 0) --count;
        for (int digit = 0; digit < 9; ++digit, remainder /= 10) cells.push_back(static_cast<int32_t>(remainder % 10));
    }
    trim_zero_cells(cells);
    return cells;
}
#endif

}  // namespace

Limbs64 binary_limbs_of_cells(const DigitCells& cells) {
    const std::size_t length = significant_length(cells);
    if (length == 0) return Limbs64();
    if (length <= kShortConversionDigits) return limbs_of_short_cells(cells, length);
    return limbs_of_words(binary_words_of_cells(cells));
}

DigitCells cells_of_binary_limbs(const Limbs64& limbs) {
    if (limbs.empty()) return DigitCells(1, 0);
    if (limbs.size() <= kShortConversionLimbs) return cells_of_short_limbs(limbs);
    return cells_of_binary_words(words_of_limbs(limbs));
}

}  // namespace factpow::detail
