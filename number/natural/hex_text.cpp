// Hexadecimal text of a decimal value, and back.
//
// The value is held in decimal, so writing it in hexadecimal is a change of
// radix. Done digit by digit (divide by 16, keep the remainder) that costs
// one pass over the whole value per hex digit, quadratic in the length.
// Both directions instead divide and conquer, so that the work goes into a
// few long products, which are fast.
//
// Writing goes through the value's binary words: hex digits are read off
// them directly. With s = S * 2^k, S the decimal leaf size
// (tuning.leaf_decimal_digits), a value of at most 2s decimal digits is
// V = H * 10^s + L, L its low s digits, so
//
//     words(V) = words(H) * B[k] + words(L),   B[k] = 10^s in binary,
//
// and B[k+1] = B[k]^2 costs one binary squaring. The halves are converted
// the same way, down to leaves of at most S digits; the products are binary
// ones (binary_multiply.h). The cost is O(M(n) log n), M the cost of a
// product.
//
// Reading is the mirror image in decimal, over the table of powers
//
//     T[k] = 16^(X * 2^k),   T[k+1] = T[k]^2,
//
// X the hex leaf size (tuning.leaf_hex_digits), held as decimal values: the
// text is split at a power of two times X digits from its end, both parts
// are read, and the high part is multiplied by the matching T[k] and the low
// part added.
//
// The leaves go through binary words directly: decimal cells are packed
// into limbs of 10^9 and folded into 32-bit words by Horner's rule (words =
// words * 10^9 + limb); the way back divides the words by 10^9 repeatedly.
// Both are quadratic in the leaf's length, which is why the leaves are
// short.
#include "number/natural/hex_text.h"

#include "number/kernel/limbs.h"
#include "number/kernel/working_memory.h"
#include "number/natural/add.h"
#include "number/natural/binary_multiply.h"
#include "number/natural/multiply.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kDecimalLimb = 1000000000;  // 10^9, the leaves' decimal limb
constexpr int kDecimalLimbDigits = 9;
constexpr std::size_t kHexDigitsPerWord = 8;

// limbs = limbs of 10^9 from decimal cells, least significant first.
void decimal_limbs(const int32_t* cells, std::size_t count, std::vector<uint32_t>& limbs) {
    limbs.resize(limb_count(count, kDecimalLimbDigits));
    pack_limbs(cells, count, kDecimalLimbDigits, limbs.data());
}

// The binary words of the decimal cells[0, count), by Horner's rule:
// words = words * 10^9 + limb, from the top limb down. Each word's step
// w * 10^9 + carry < 2^32 * 2^30 waits for the carry of the word below, so
// kChains limbs go through the words together: their carry chains are
// independent and overlap in the processor.
Words words_of_decimal(const int32_t* cells, std::size_t count) {
    constexpr std::size_t kChains = 4;
    ScratchBuffer<uint32_t> limb_buffer(limb_count(count, kDecimalLimbDigits));
    const std::vector<uint32_t>& limbs = *limb_buffer;
    decimal_limbs(cells, count, *limb_buffer);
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
    ScratchBuffer<uint32_t> limb_buffer(words.size() * 32 / 29 + kChains);  // 10^9 > 2^29
    std::vector<uint32_t>& limbs = *limb_buffer;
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
    DigitCells cells = take_buffer<int32_t>(limbs.size() * kDecimalLimbDigits);
    cells.resize(limbs.size() * kDecimalLimbDigits);
    unpack_limbs(limbs.data(), kDecimalLimbDigits, cells.size(), cells.data());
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

// T[k] = 16^(leaf * 2^k) as decimal cells, made on demand.
class HexPowers {
public:
    const std::size_t leaf = tuning.leaf_hex_digits;

    HexPowers() = default;
    HexPowers(const HexPowers&) = delete;
    HexPowers& operator=(const HexPowers&) = delete;
    ~HexPowers() {
        for (DigitCells& power : powers_) give_back_buffer(std::move(power));
    }

    const DigitCells& at(std::size_t level) {
        while (powers_.size() <= level) {
            if (powers_.empty()) {
                Words one_bit((leaf * 4) / 32 + 1, 0);
                one_bit.back() = uint32_t{1} << (leaf * 4 % 32);
                powers_.push_back(decimal_of_words(std::move(one_bit)));
            } else {
                const DigitCells& last = powers_.back();
                powers_.push_back(multiply_cells(last, last));
            }
        }
        return powers_[level];
    }

private:
    std::vector<DigitCells> powers_;
};

// B[k] = 10^(leaf * 2^k) as binary words, made on demand.
class DecimalPowers {
public:
    const std::size_t leaf = tuning.leaf_decimal_digits;

    const Words& at(std::size_t level) {
        while (powers_.size() <= level) {
            if (powers_.empty()) {
                DigitCells one(leaf + 1, 0);
                one.back() = 1;
                powers_.push_back(words_of_decimal(one.data(), one.size()));
            } else {
                const Words& last = powers_.back();
                powers_.push_back(binary_product(last, last));
            }
        }
        return powers_[level];
    }

private:
    std::vector<Words> powers_;
};

// The binary words of the decimal cells[0, count).
Words words_of_cells(const int32_t* cells, std::size_t count, DecimalPowers& powers) {
    if (count <= powers.leaf) return words_of_decimal(cells, count);
    // The low part: the largest leaf * 2^level below count.
    std::size_t level = 0;
    while ((powers.leaf << (level + 1)) < count) ++level;
    const std::size_t low_count = powers.leaf << level;
    Words words = binary_product(words_of_cells(cells + low_count, count - low_count, powers), powers.at(level));
    const Words low = words_of_cells(cells, low_count, powers);
    words.resize(std::max(words.size(), low.size()) + 1, 0);
    add_words_at(words, low, 0);
    trim_zero_words(words);
    return words;
}

// The decimal cells of the hex digits text[0, count), most significant first.
DigitCells read_hex(const char* text, std::size_t count, HexPowers& powers) {
    if (count <= powers.leaf) return decimal_of_words(words_of_hex(text, count));
    // The low part: the largest leaf * 2^level below count.
    std::size_t level = 0;
    while ((powers.leaf << (level + 1)) < count) ++level;
    const std::size_t low_count = powers.leaf << level;
    DigitCells value = read_hex(text, count - low_count, powers);
    multiply_cells_into(value, powers.at(level));
    DigitCells low = read_hex(text + (count - low_count), low_count, powers);
    add_cells_into(value, low);
    give_back_buffer(std::move(low));
    return value;
}

// hex_digit_value by table: reading and validating text looks up every
// character.
struct HexDigitTable {
    int8_t value[256];
    constexpr HexDigitTable() : value() {
        for (int c = 0; c < 256; ++c) value[c] = -1;
        for (int d = 0; d < 10; ++d) value['0' + d] = static_cast<int8_t>(d);
        for (int d = 0; d < 6; ++d) {
            value['a' + d] = static_cast<int8_t>(10 + d);
            value['A' + d] = static_cast<int8_t>(10 + d);
        }
    }
};
constexpr HexDigitTable kHexDigits;

}  // namespace

int hex_digit_value(char c) { return kHexDigits.value[static_cast<unsigned char>(c)]; }

DigitCells cells_of_hex_text(const std::string& text, std::size_t start) {
    HexPowers powers;
    return read_hex(text.data() + start, text.size() - start, powers);
}

std::string hex_text_of_cells(const DigitCells& cells) {
    DecimalPowers powers;
    const Words words = words_of_cells(cells.data(), cells.size(), powers);
    std::string text;
    append_hex_of_words(words, hex_width_of_words(words), text);
    return text;
}
