// Binary products by number-theoretic transform. The words are cut into
// limbs of 22 bits (16 bits for operands too long for those), the limb
// sequences' product is found by the two-prime convolution
// (kernel/convolution.h), and its exact columns are carried in base 2^bits
// back into words.
//
// Exactness: each column is a sum of at most as many limb products below
// 2^(2 bits) as the shorter operand has limbs. max_column_terms(2^22 - 1)
// is about 240,000 limbs (165,000 words, a value of 1.6 million decimal
// digits), max_column_terms(2^16 - 1) about 10^9 limbs, beyond any operand
// that fits memory on a 32-bit build and far beyond a hex text's: the
// columns stay below P0 * P1. Wider limbs make shorter transforms: 22-bit
// limbs take 0.73 times the length of 16-bit ones.
#include <algorithm>
#include <vector>

#include "number/kernel/check.h"
#include "number/kernel/convolution.h"
#include "number/natural/binary_multiply.h"

namespace factpow::detail {

namespace {

constexpr int kWideLimbBits = 22;
constexpr int kNarrowLimbBits = 16;

uint32_t limb_mask(int bits) { return (uint32_t{1} << bits) - 1; }

std::size_t limbs_of_words(std::size_t words, int bits) { return (32 * words + bits - 1) / bits; }

// limbs[0, count) = the words' bits, `bits` at a time from the bottom (the
// top limb padded with zeros).
void split_words(const Words& words, int bits, uint32_t* limbs, std::size_t count) {
    const uint32_t mask = limb_mask(bits);
    uint64_t pending = 0;  // bits not yet in a limb, lowest first
    int pending_bits = 0;
    std::size_t next_word = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (pending_bits < bits) {
            if (next_word < words.size()) pending |= uint64_t{words[next_word++]} << pending_bits;
            pending_bits += 32;
        }
        limbs[i] = static_cast<uint32_t>(pending) & mask;
        pending >>= bits;
        pending_bits -= bits;
    }
}

// The words of the product, its columns carried in base 2^bits a block at
// a time. The columns are below 2^62, so the carries stay below 2^(62 -
// bits) + 1 and column + carry fits 64 bits.
Words carry_binary_columns(const LimbProduct& product, int bits, std::size_t word_count) {
    constexpr std::size_t kBlock = 64;
    const uint32_t mask = limb_mask(bits);
    const std::size_t column_count = limbs_of_words(word_count, bits);
    uint64_t exact[kBlock];
    Words out(word_count, 0);
    std::size_t next_word = 0;
    uint64_t pending = 0;  // carried bits not yet in a word, lowest first
    int pending_bits = 0;
    uint64_t carry = 0;
    for (std::size_t start = 0; start < column_count; start += kBlock) {
        const std::size_t block = std::min(kBlock, column_count - start);
        product.columns(start, block, exact);
        for (std::size_t k = 0; k < block; ++k) {
            const uint64_t value = exact[k] + carry;
            pending |= (value & mask) << pending_bits;
            pending_bits += bits;
            carry = value >> bits;
            if (pending_bits >= 32) {
                if (next_word < word_count) {
                    out[next_word++] = static_cast<uint32_t>(pending);
                } else {
                    FACTPOW_CHECK(static_cast<uint32_t>(pending) == 0);  // the product fits its words
                }
                pending >>= 32;
                pending_bits -= 32;
            }
        }
    }
    if (next_word < word_count) out[next_word] = static_cast<uint32_t>(pending);
    FACTPOW_CHECK(carry == 0);  // the product fits its words
    trim_zero_words(out);
    return out;
}

}  // namespace

int binary_limb_bits(std::size_t shorter_words) {
    return limbs_of_words(shorter_words, kWideLimbBits) <= max_column_terms(limb_mask(kWideLimbBits))
               ? kWideLimbBits
               : kNarrowLimbBits;
}

Words binary_ntt_product_limited(const Words& a, const Words& b, int max_log_length, int limb_bits) {
    if (a.empty() || b.empty()) return Words();
    const bool squaring = &a == &b;
    const std::size_t a_limbs = limbs_of_words(a.size(), limb_bits);
    const std::size_t b_limbs = limbs_of_words(b.size(), limb_bits);
    FACTPOW_CHECK(std::min(a_limbs, b_limbs) <= max_column_terms(limb_mask(limb_bits)));
    LimbProduct product(a_limbs, b_limbs, squaring, max_log_length);
    split_words(a, limb_bits, product.a_limbs(), a_limbs);
    if (!squaring) split_words(b, limb_bits, product.b_limbs(), b_limbs);
    product.compute();
    return carry_binary_columns(product, limb_bits, a.size() + b.size());
}

Words binary_ntt_product(const Words& a, const Words& b) {
    return binary_ntt_product_limited(a, b, kProductMaxLogLength, binary_limb_bits(std::min(a.size(), b.size())));
}

}  // namespace factpow::detail
