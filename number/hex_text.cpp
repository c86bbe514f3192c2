// Hexadecimal text of a decimal value, and back.
//
// The value is held in decimal, so writing it in hexadecimal is a change of
// radix. Done digit by digit (divide by 16, keep the remainder) that costs
// one pass over the whole value per hex digit, quadratic in the length.
// Instead we divide and conquer over a table of powers
//
//     T[k] = 16^(kLeafHexDigits * 2^k),   T[k+1] = T[k]^2,
//
// held as decimal values, so that each T[k] costs one squaring.
//
// Writing: a value V < T[k+1] has at most kLeafHexDigits * 2^(k+1) hex
// digits. Dividing by T[k] gives V = H * T[k] + L with H, L < T[k]: the hex
// digits of V are those of H followed by those of L padded with zeros to
// kLeafHexDigits * 2^k digits. Both halves are split again the same way,
// down to values below T[0], which are converted with machine words.
// Each level of the recursion costs divisions of total length about that of
// V; with fast division the whole costs O(D(n) log n).
//
// Reading is the same tree upwards: the text is split at a power of two
// times kLeafHexDigits digits from its end, both parts are read, and the
// high part is multiplied by the matching T[k] and the low part added:
// O(M(n) log n).
//
// The leaves go through binary: decimal cells are packed into limbs of 10^9
// and folded into 32-bit words by Horner's rule (words = words * 10^9 +
// limb), whose hex digits are read off directly; the way back divides the
// words by 10^9 repeatedly. Both are quadratic in the leaf's length, which is
// why the leaves are short.
#include "number/hex_text.h"

#include "number/divide.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kDecimalLimb = 1000000000;  // 10^9, the leaves' decimal limb
constexpr std::size_t kDecimalLimbDigits = 9;
constexpr std::size_t kHexDigitsPerWord = 8;

using Words = std::vector<uint32_t>;  // a binary value, least significant first

void trim_zero_words(Words& words) {
    while (!words.empty() && words.back() == 0) words.pop_back();
}

// Limbs of 10^9 from decimal cells, least significant first.
std::vector<uint32_t> decimal_limbs(const int32_t* cells, std::size_t count) {
    std::vector<uint32_t> limbs((count + kDecimalLimbDigits - 1) / kDecimalLimbDigits, 0);
    for (std::size_t i = count; i-- > 0;) {
        uint32_t& limb = limbs[i / kDecimalLimbDigits];
        limb = limb * 10 + static_cast<uint32_t>(cells[i]);
    }
    return limbs;
}

// The binary words of the decimal cells[0, count), by Horner's rule:
// words = words * 10^9 + limb, from the top limb down. Each word's step
// w * 10^9 + carry < 2^32 * 2^30 waits for the carry of the word below, so
// kChains limbs go through the words together: their carry chains are
// independent and overlap in the processor.
Words words_of_decimal(const int32_t* cells, std::size_t count) {
    constexpr std::size_t kChains = 4;
    const std::vector<uint32_t> limbs = decimal_limbs(cells, count);
    Words words;
    words.reserve(limbs.size() + 1);
    std::size_t top = limbs.size();
    for (; top >= kChains; top -= kChains) {
        uint64_t carry[kChains];
        for (std::size_t c = 0; c < kChains; ++c) carry[c] = limbs[top - 1 - c];
        for (uint32_t& word : words) {
            uint32_t w = word;
            for (std::size_t c = 0; c < kChains; ++c) {
                const uint64_t t = w * uint64_t{kDecimalLimb} + carry[c];
                w = static_cast<uint32_t>(t);
                carry[c] = t >> 32;
            }
            word = w;
        }
        // The carries out of the top become new words, each still to pass
        // through the chains after its own.
        for (std::size_t c = 0; c < kChains; ++c) {
            uint32_t w = static_cast<uint32_t>(carry[c]);
            for (std::size_t later = c + 1; later < kChains; ++later) {
                const uint64_t t = w * uint64_t{kDecimalLimb} + carry[later];
                w = static_cast<uint32_t>(t);
                carry[later] = t >> 32;
            }
            words.push_back(w);
        }
        trim_zero_words(words);
    }
    for (; top > 0; --top) {
        uint64_t carry = limbs[top - 1];
        for (uint32_t& word : words) {
            const uint64_t t = word * uint64_t{kDecimalLimb} + carry;
            word = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) words.push_back(static_cast<uint32_t>(carry));
    }
    return words;
}

// Normalized decimal cells of binary words. Each pass divides the words by
// 10^9 from the top ((remainder << 32 | word) < 10^9 * 2^32 < 2^62) and
// leaves a limb of 10^9; kChains passes run together, each dividing the
// quotient words of the one before as they come out.
DigitCells decimal_of_words(Words words) {
    constexpr std::size_t kChains = 4;
    std::vector<uint32_t> limbs;
    trim_zero_words(words);
    while (!words.empty()) {
        uint64_t remainder[kChains] = {};
        for (std::size_t i = words.size(); i-- > 0;) {
            uint64_t w = words[i];
            for (std::size_t c = 0; c < kChains; ++c) {
                const uint64_t t = remainder[c] << 32 | w;
                w = t / kDecimalLimb;
                remainder[c] = t - w * kDecimalLimb;
            }
            words[i] = static_cast<uint32_t>(w);
        }
        for (std::size_t c = 0; c < kChains; ++c) limbs.push_back(static_cast<uint32_t>(remainder[c]));
        trim_zero_words(words);
    }
    DigitCells cells(limbs.size() * kDecimalLimbDigits);
    for (std::size_t k = 0; k < limbs.size(); ++k) {
        uint32_t limb = limbs[k];
        for (std::size_t d = 0; d < kDecimalLimbDigits; ++d, limb /= 10) {
            cells[k * kDecimalLimbDigits + d] = static_cast<int32_t>(limb % 10);
        }
    }
    trim_zero_cells(cells);
    return cells;
}

// Binary words of the hex digits text[0, count), most significant first.
Words words_of_hex(const char* text, std::size_t count) {
    Words words((count + kHexDigitsPerWord - 1) / kHexDigitsPerWord, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t place = count - 1 - i;  // hex digit place, from the bottom
        words[place / kHexDigitsPerWord] |= static_cast<uint32_t>(hex_digit_value(text[i]))
                                            << (4 * (place % kHexDigitsPerWord));
    }
    return words;
}

// Appends exactly `width` hex digits of the words (which must fit them).
void append_hex_of_words(const Words& words, std::size_t width, std::string& out) {
    static const char kDigitChars[] = "0123456789ABCDEF";
    for (std::size_t place = width; place-- > 0;) {
        const std::size_t w = place / kHexDigitsPerWord;
        const uint32_t word = w < words.size() ? words[w] : 0;
        out.push_back(kDigitChars[word >> (4 * (place % kHexDigitsPerWord)) & 15]);
    }
}

std::size_t hex_width_of_words(const Words& words) {
    if (words.empty()) return 1;  // "0"
    std::size_t width = (words.size() - 1) * kHexDigitsPerWord;
    for (uint32_t top = words.back(); top != 0; top >>= 4) ++width;
    return width;
}

// T[k] = 16^(kLeafHexDigits * 2^k), made on demand, and division by them.
class HexPowers {
public:
    // high = value / T[level], low = value % T[level], for value < T[level]^2.
    // Every division at one level is by the same power: when it is long
    // enough for Newton's method, its reciprocal is made once.
    void divide(const BigInt& value, std::size_t level, BigInt& high, BigInt& low) {
        const BigInt& power = at(level);
        const std::size_t n = power.digits.size();
        if (n < kNewtonDivisionThresholdCells) {
            high = value;
            high.divide(power, low);
            return;
        }
        if (dividers_.size() <= level) dividers_.resize(level + 1);
        if (!dividers_[level]) {
            // The quotient has at most n digits (value < T^2).
            const std::size_t piece = NewtonDivider::even_piece_length(n + 1, n);
            dividers_[level] = std::make_unique<NewtonDivider>(power.digits.data(), n, piece);
        }
        high.negative = false;
        low.negative = false;
        dividers_[level]->divide(value.digits.data(), value.digits.size(), &high.digits, low.digits);
    }

    const BigInt& at(std::size_t level) {
        while (powers_.size() <= level) {
            BigInt next;
            if (powers_.empty()) {
                Words one_bit((kLeafHexDigits * 4) / 32 + 1, 0);
                one_bit.back() = uint32_t{1} << (kLeafHexDigits * 4 % 32);
                next.digits = decimal_of_words(std::move(one_bit));
            } else {
                next = powers_.back();
                next.multiply(next);
            }
            powers_.push_back(std::move(next));
        }
        return powers_[level];
    }

private:
    std::vector<BigInt> powers_;
    std::vector<std::unique_ptr<NewtonDivider>> dividers_;
};

// Appends the hex digits of value < T[level]: exactly
// kLeafHexDigits * 2^level of them when padded, else without leading zeros.
void append_hex(const BigInt& value, std::size_t level, bool padded, HexPowers& powers, std::string& out) {
    if (level == 0) {
        const Words words = words_of_decimal(value.digits.data(), value.digits.size());
        append_hex_of_words(words, padded ? kLeafHexDigits : hex_width_of_words(words), out);
        return;
    }
    BigInt high;
    BigInt low;
    powers.divide(value, level - 1, high, low);
    if (!padded && is_zero_magnitude(high.digits)) {
        append_hex(low, level - 1, false, powers, out);
        return;
    }
    append_hex(high, level - 1, padded, powers, out);
    append_hex(low, level - 1, true, powers, out);
}

// The value of the hex digits text[0, count), most significant first.
BigInt read_hex(const char* text, std::size_t count, HexPowers& powers) {
    BigInt value;
    if (count <= kLeafHexDigits) {
        value.digits = decimal_of_words(words_of_hex(text, count));
        return value;
    }
    // The low part: the largest kLeafHexDigits * 2^level below count.
    std::size_t level = 0;
    while ((kLeafHexDigits << (level + 1)) < count) ++level;
    const std::size_t low_count = kLeafHexDigits << level;
    value = read_hex(text, count - low_count, powers);
    value.multiply(powers.at(level));
    value.add(read_hex(text + (count - low_count), low_count, powers));
    return value;
}

}  // namespace

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

DigitCells hex_text_magnitude(const std::string& text, std::size_t start) {
    HexPowers powers;
    BigInt value = read_hex(text.data() + start, text.size() - start, powers);
    return std::move(value.digits);
}

std::string hex_text_of_magnitude(const BigInt& value) {
    BigInt magnitude;  // without the sign, which quotients below would take
    magnitude.digits = value.digits;
    // The level whose T is sure to exceed the value: a value of n decimal
    // digits is below 10^n <= 16^m when n <= m * 1.204 (log10(16) > 1.2041).
    std::size_t level = 0;
    while (magnitude.digits.size() * 1000 > (kLeafHexDigits << level) * 1204) ++level;
    HexPowers powers;
    std::string text;
    append_hex(magnitude, level, false, powers, text);
    return text;
}
