// The leaves of text in a base that is neither 10 nor a power of two:
// digits to decimal cells and back through machine words, quadratic in the
// length (radix_text.cpp divides longer text into such leaves).
//
// A word holds m digits of the base at once, the chunk base^m being the
// largest power below half the word's range. Reading builds the value's
// binary words by Horner's rule, words = words * base^m + (next m digits),
// and hands them to the decimal conversion of hex_text_basecase.cpp.
// Writing takes the value's binary words from there and divides them by
// base^m again and again; each pass leaves the next m digits as its
// remainder. Words are 64 bits where the compiler has 128-bit products
// (the division by the chunk then multiplies by its reciprocal,
// kernel/double_word.h), and 32 bits with 64-bit products elsewhere.
#include <algorithm>
#include <cstring>

#include "number/kernel/double_word.h"
#include "number/kernel/working_memory.h"
#include "number/natural/hex_text.h"
#include "number/natural/radix_text.h"

namespace factpow::detail {

namespace {

#if FACTPOW_DOUBLE_WORD
using Word = uint64_t;
using Wide = DoubleWord;
#else
using Word = uint32_t;
using Wide = uint64_t;
#endif
constexpr int kWordBits = 8 * sizeof(Word);

// base^digits, the largest power of the base below 2^(kWordBits - 1): a
// Horner step w * value + carry then fits two words with a carry out below
// a word, and the chunk shifted left by at least one bit is a normalized
// divisor.
struct Chunk {
    int digits;
    Word value;
};

Chunk chunk_of(int base) {
    constexpr Word kHalf = Word{1} << (kWordBits - 1);
    Chunk chunk{0, 1};
    while (chunk.value <= (kHalf - 1) / static_cast<Word>(base)) {
        chunk.value *= static_cast<Word>(base);
        ++chunk.digits;
    }
    return chunk;
}

Word value_of_digits(const char* text, std::size_t count, int base) {
    Word value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = value * static_cast<Word>(base) + static_cast<Word>(radix_digit_value(text[i]));
    }
    return value;
}

// The 32-bit words of the words of kWordBits, least significant first.
void split_into_32_bit_words(const std::vector<Word>& words, std::vector<uint32_t>& out) {
    constexpr std::size_t kParts = sizeof(Word) / sizeof(uint32_t);
    out.resize(words.size() * kParts);
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t p = 0; p < kParts; ++p) out[i * kParts + p] = static_cast<uint32_t>(words[i] >> (32 * p));
    }
    trim_zero_words(out);
}

void join_32_bit_words(const Words& words, std::vector<Word>& out) {
    constexpr std::size_t kParts = sizeof(Word) / sizeof(uint32_t);
    out.assign((words.size() + kParts - 1) / kParts, 0);
    for (std::size_t i = 0; i < words.size(); ++i) out[i / kParts] |= Word{words[i]} << (32 * (i % kParts));
}

// One pass of division by the chunk: words = floor(words / chunk), and the
// remainder is returned.
Word divide_by_chunk(std::vector<Word>& words, const Chunk& chunk) {
#if FACTPOW_DOUBLE_WORD
    const int shift = __builtin_clzll(chunk.value);  // at least 1
    const NormalizedDivisor divisor(chunk.value << shift);
    uint64_t remainder = 0;
    for (std::size_t i = words.size(); i-- > 0;) {
        const uint64_t w = words[i];
        uint64_t high = remainder << shift | w >> (64 - shift);
        words[i] = divisor.divide(high, w << shift);
        remainder = high >> shift;
    }
    return remainder;
#else
    uint64_t remainder = 0;
    for (std::size_t i = words.size(); i-- > 0;) {
        const uint64_t t = remainder << 32 | words[i];
        const uint64_t q = t / chunk.value;
        remainder = t - q * chunk.value;
        words[i] = static_cast<uint32_t>(q);
    }
    return static_cast<Word>(remainder);
#endif
}

}  // namespace

DigitCells cells_of_radix_text_basecase(const char* text, std::size_t count, int base) {
    const Chunk chunk = chunk_of(base);
    const std::size_t chunk_digits = static_cast<std::size_t>(chunk.digits);
    ScratchBuffer<Word> word_buffer(count / chunk_digits + 2);
    std::vector<Word>& words = *word_buffer;
    // The top group takes what is left over the whole chunks below it.
    std::size_t group = count % chunk_digits == 0 ? chunk_digits : count % chunk_digits;
    for (std::size_t at = 0; at < count; at += group, group = chunk_digits) {
        Word carry = value_of_digits(text + at, group, base);
        for (Word& w : words) {
            const Wide t = Wide{w} * chunk.value + carry;
            w = static_cast<Word>(t);
            carry = static_cast<Word>(t >> kWordBits);
        }
        if (carry != 0) words.push_back(carry);
    }
    ScratchBuffer<uint32_t> narrow(words.size() * sizeof(Word) / sizeof(uint32_t));
    split_into_32_bit_words(words, *narrow);
    return decimal_of_words_basecase(narrow->data(), narrow->size());
}

void write_radix_digits_basecase(const int32_t* cells, std::size_t count, int base, bool upper_case, char* out,
                                 std::size_t width) {
    const Chunk chunk = chunk_of(base);
    const Words narrow = words_of_decimal_basecase(cells, count);
    ScratchBuffer<Word> word_buffer(narrow.size());
    std::vector<Word>& words = *word_buffer;
    join_32_bit_words(narrow, words);
    std::memset(out, '0', width);
    char* end = out + width;
    while (!words.empty() && end > out) {
        Word remainder = divide_by_chunk(words, chunk);
        for (int d = 0; d < chunk.digits && end > out; ++d) {
            *--end = radix_digit_char(static_cast<int>(remainder % static_cast<Word>(base)), upper_case);
            remainder /= static_cast<Word>(base);
        }
        while (!words.empty() && words.back() == 0) words.pop_back();
    }
}

}  // namespace factpow::detail
