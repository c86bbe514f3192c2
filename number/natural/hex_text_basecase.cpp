// The leaves of radix conversion: decimal cells to binary words and back
// with machine words, quadratic in the length (hex_text.cpp divides longer
// values into such leaves).
//
// Decimal cells are packed into limbs of a power of ten, and the words built
// by Horner's rule (words = words * base + limb, from the top limb down);
// the way back divides the words by the base repeatedly, each pass leaving
// the next limb as its remainder. The work is (limbs) x (words) steps, so
// the wider both are, the fewer steps: with 128-bit products a step takes a
// 64-bit word and a limb of 10^18 (18 digits), against a 32-bit word and a
// limb of 10^9 otherwise, about a quarter of the steps for the same digits.
//
// Each step of a pass waits for the carry or remainder of the step before
// it, so kChains passes run together: their chains are independent and
// overlap in the processor (Horner's rule takes kChains limbs at once,
// each pass of the division divides the quotient words of the one before as
// they come out).
#include <utility>

#include "number/kernel/double_word.h"
#include "number/kernel/limbs.h"
#include "number/kernel/working_memory.h"
#include "number/natural/hex_text.h"

namespace factpow::detail {

namespace {

constexpr std::size_t kChains = 4;
constexpr int kNineDigits = 9;
constexpr uint32_t kNineDigitLimb = power_of_ten_u32(kNineDigits);

// limbs = limbs of 10^9 from decimal cells, least significant first.
void nine_digit_limbs(const int32_t* cells, std::size_t count, std::vector<uint32_t>& limbs) {
    limbs.resize(limb_count(count, kNineDigits));
    pack_limbs(cells, count, kNineDigits, limbs.data());
}

// Normalized cells of limbs of 10^9.
DigitCells cells_of_nine_digit_limbs(const std::vector<uint32_t>& limbs) {
    DigitCells cells = take_buffer<int32_t>(limbs.size() * kNineDigits);
    cells.resize(limbs.size() * kNineDigits);
    unpack_limbs(limbs.data(), kNineDigits, cells.size(), cells.data());
    trim_zero_cells(cells);
    return cells;
}

// Removes the zero words on top (none for zero).
template <typename Word>
void trim_top_zeros(std::vector<Word>& words) {
    while (!words.empty() && words.back() == 0) words.pop_back();
}

// words = the binary words of the number whose limbs of Base are `limbs`
// (least significant first), by Horner's rule from the top limb down. Wide
// holds two words: a step w * Base + carry < 2^bits * Base + 2^bits fits it,
// and its carry out, below Base + 1, fits a word (Base < 2^(bits - 1)).
template <typename Word, typename Wide, Word Base>
void horner_words(const std::vector<Word>& limbs, std::vector<Word>& words) {
    constexpr int kBits = 8 * sizeof(Word);
    const auto step = [](Word& w, Word& carry) {
        const Wide t = Wide{w} * Base + carry;
        w = static_cast<Word>(t);
        carry = static_cast<Word>(t >> kBits);
    };
    words.clear();
    std::size_t top = limbs.size();
    for (; top >= kChains; top -= kChains) {
        Word carry[kChains];
        for (std::size_t c = 0; c < kChains; ++c) carry[c] = limbs[top - 1 - c];
        for (Word& word : words) {
            Word w = word;
            for (std::size_t c = 0; c < kChains; ++c) step(w, carry[c]);
            word = w;
        }
        // The carries out of the top become new words, each still to pass
        // through the chains after its own.
        for (std::size_t c = 0; c < kChains; ++c) {
            Word w = carry[c];
            for (std::size_t later = c + 1; later < kChains; ++later) step(w, carry[later]);
            words.push_back(w);
        }
        trim_top_zeros(words);
    }
    for (; top > 0; --top) {
        Word carry = limbs[top - 1];
        for (Word& word : words) step(word, carry);
        if (carry != 0) words.push_back(carry);
    }
}

#if FACTPOW_DOUBLE_WORD

constexpr int kWideDigits = 18;
constexpr uint64_t kWideLimb = power_of_ten(kWideDigits);
// 10^18 < 2^60: shifted left by 4 bits it is a normalized divisor.
constexpr int kWideLimbShift = 4;
constexpr NormalizedDivisor kShiftedWideLimb(kWideLimb << kWideLimbShift);

// The 64-bit words of decimal cells by Horner's rule over limbs of 10^18.
void wide_words_of_decimal(const int32_t* cells, std::size_t count, std::vector<uint64_t>& words) {
    ScratchBuffer<uint32_t> nine(limb_count(count, kNineDigits));
    nine_digit_limbs(cells, count, *nine);
    ScratchBuffer<uint64_t> limb_buffer((nine->size() + 1) / 2);
    std::vector<uint64_t>& limbs = *limb_buffer;
    for (std::size_t i = 0; i < nine->size(); i += 2) {
        const uint64_t high = i + 1 < nine->size() ? (*nine)[i + 1] : 0;
        limbs.push_back(high * kNineDigitLimb + (*nine)[i]);
    }
    horner_words<uint64_t, DoubleWord, kWideLimb>(limbs, words);
}

// Limbs of 10^18 of 64-bit words (consumed), least significant first. A
// pass divides by 10^18 from the top: the remainder r < 10^18 and the next
// word u make r * 2^64 + u, which times 16 is divided by the normalized
// 16 * 10^18 (same quotient; the remainder comes out times 16).
void wide_limbs_of_words(std::vector<uint64_t>& words, std::vector<uint64_t>& limbs) {
    trim_top_zeros(words);
    while (!words.empty()) {
        uint64_t remainder[kChains] = {};
        for (std::size_t i = words.size(); i-- > 0;) {
            uint64_t w = words[i];
            for (std::size_t c = 0; c < kChains; ++c) {
                uint64_t high = remainder[c] << kWideLimbShift | w >> (64 - kWideLimbShift);
                w = kShiftedWideLimb.divide(high, w << kWideLimbShift);
                remainder[c] = high >> kWideLimbShift;
            }
            words[i] = w;
        }
        for (std::size_t c = 0; c < kChains; ++c) limbs.push_back(remainder[c]);
        trim_top_zeros(words);
    }
}

#endif

}  // namespace

#if FACTPOW_DOUBLE_WORD

Words words_of_decimal_basecase(const int32_t* cells, std::size_t count) {
    ScratchBuffer<uint64_t> wide(limb_count(count, kWideDigits) + 1);
    wide_words_of_decimal(cells, count, *wide);
    Words words(2 * wide->size());
    for (std::size_t i = 0; i < wide->size(); ++i) {
        words[2 * i] = static_cast<uint32_t>((*wide)[i]);
        words[2 * i + 1] = static_cast<uint32_t>((*wide)[i] >> 32);
    }
    trim_zero_words(words);
    return words;
}

DigitCells decimal_of_words_basecase(const uint32_t* words, std::size_t count) {
    ScratchBuffer<uint64_t> wide((count + 1) / 2);
    for (std::size_t i = 0; i < count; i += 2) {
        const uint64_t high = i + 1 < count ? words[i + 1] : 0;
        wide->push_back(high << 32 | words[i]);
    }
    // 10^18 > 2^59: at most 64 / 59 limbs a word, and a pass's kChains.
    ScratchBuffer<uint64_t> limbs(wide->size() * 64 / 59 + kChains + 1);
    wide_limbs_of_words(*wide, *limbs);
    ScratchBuffer<uint32_t> nine(2 * limbs->size());
    for (const uint64_t limb : *limbs) {
        nine->push_back(static_cast<uint32_t>(limb % kNineDigitLimb));
        nine->push_back(static_cast<uint32_t>(limb / kNineDigitLimb));
    }
    return cells_of_nine_digit_limbs(*nine);
}

#else

// Words of 32 bits and limbs of 10^9: a step w * 10^9 + carry < 2^32 * 2^30
// fits 64 bits, and a pass's (remainder << 32 | word) < 10^9 * 2^32 < 2^62.

Words words_of_decimal_basecase(const int32_t* cells, std::size_t count) {
    ScratchBuffer<uint32_t> limbs(limb_count(count, kNineDigits));
    nine_digit_limbs(cells, count, *limbs);
    Words words;
    words.reserve(limbs->size() + 1);
    horner_words<uint32_t, uint64_t, kNineDigitLimb>(*limbs, words);
    return words;
}

DigitCells decimal_of_words_basecase(const uint32_t* word_data, std::size_t count) {
    ScratchBuffer<uint32_t> word_buffer(count);
    std::vector<uint32_t>& words = *word_buffer;
    words.assign(word_data, word_data + count);
    ScratchBuffer<uint32_t> limb_buffer(count * 32 / 29 + kChains);  // 10^9 > 2^29
    std::vector<uint32_t>& limbs = *limb_buffer;
    trim_zero_words(words);
    while (!words.empty()) {
        uint64_t remainder[kChains] = {};
        for (std::size_t i = words.size(); i-- > 0;) {
            uint64_t w = words[i];
            for (std::size_t c = 0; c < kChains; ++c) {
                const uint64_t t = remainder[c] << 32 | w;
                w = t / kNineDigitLimb;
                remainder[c] = t - w * kNineDigitLimb;
            }
            words[i] = static_cast<uint32_t>(w);
        }
        for (std::size_t c = 0; c < kChains; ++c) limbs.push_back(static_cast<uint32_t>(remainder[c]));
        trim_zero_words(words);
    }
    return cells_of_nine_digit_limbs(limbs);
}

#endif

}  // namespace factpow::detail
