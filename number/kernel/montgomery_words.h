// Montgomery's multiplication modulo an odd m of n binary words, and
// products modulo 2^(W n) (internal to the number library). The essay on
// the method is at the top of montgomery_words.cpp.
//
// Every routine is a template on the word: 64-bit words with 128-bit
// products where the compiler has them (kernel/double_word.h), 32-bit words
// with 64-bit products everywhere; both are built and tested on 64-bit
// machines, and MachineWord names the one the library uses.
#ifndef FACTPOW_KERNEL_MONTGOMERY_WORDS_H
#define FACTPOW_KERNEL_MONTGOMERY_WORDS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/kernel/double_word.h"

namespace factpow::detail {

// The unsigned type of twice a word's bits.
template <typename Word>
struct WideOf;
template <>
struct WideOf<uint32_t> {
    using type = uint64_t;
};
#if FACTPOW_DOUBLE_WORD
template <>
struct WideOf<uint64_t> {
    using type = DoubleWord;
};
using MachineWord = uint64_t;
#else
using MachineWord = uint32_t;
#endif

// Residues modulo an odd m > 1 of n words (the top one not zero), each held
// as n words below m. R = 2^(W n) for words of W bits.
template <typename Word>
class MontgomeryWords {
public:
    explicit MontgomeryWords(std::vector<Word> modulus);

    std::size_t size() const { return m_.size(); }
    const std::vector<Word>& modulus() const { return m_; }

    // out = a b / R mod m, for a, b below m; out may be a or b.
    void multiply(const Word* a, const Word* b, Word* out) const;
    // out = a^2 / R mod m, for a below m; out may be a.
    void square(const Word* a, Word* out) const;
    // out = t / R mod m for t[0, 2n) below m R; t is overwritten.
    void reduce(Word* t, Word* out) const;

private:
    // out = top 2^(W n) + out, below 2m, reduced below m.
    void finish(Word top, Word* out) const;

    std::vector<Word> m_;
    Word m_inverse_;                    // -m^-1 mod 2^W
    mutable std::vector<Word> product_;  // 2n words: the q words, or t in reduce
};

// out[0, n) = a b mod 2^(W n), for a[0, n), b[0, n); out apart from a and b.
template <typename Word>
void low_product(const Word* a, const Word* b, Word* out, std::size_t n);

// -x^-1 mod 2^W for an odd x, by Newton's iteration.
template <typename Word>
Word negated_word_inverse(Word x);

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_MONTGOMERY_WORDS_H
