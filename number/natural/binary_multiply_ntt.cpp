// Binary products by number-theoretic transform. Each 32-bit word is cut
// into two limbs of 16 bits; the limb sequences' product is found by the
// two-prime convolution (kernel/convolution.h), and its exact columns are
// carried in base 2^16 back into words.
//
// Exactness: each column is a sum of at most as many products below 2^32
// as the shorter operand has limbs, and max_column_terms(2^16 - 1) is about
// 10^9 limbs, beyond any operand that fits memory on a 32-bit build and far
// beyond a hex text's: the columns stay below P0 * P1.
#include <algorithm>
#include <vector>

#include "number/kernel/check.h"
#include "number/kernel/convolution.h"
#include "number/natural/binary_multiply.h"

namespace {

constexpr int kLimbBits = 16;
constexpr uint32_t kLimbMask = (uint32_t{1} << kLimbBits) - 1;

// limbs[2i], limbs[2i + 1] = the low and high halves of words[i].
void split_words(const Words& words, uint32_t* limbs) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        limbs[2 * i] = words[i] & kLimbMask;
        limbs[2 * i + 1] = words[i] >> kLimbBits;
    }
}

// The words of the product, its columns carried in base 2^16 a block at a
// time. The columns are below 2^62, so the carries stay below 2^47.
Words carry_binary_columns(const LimbProduct& product, std::size_t word_count) {
    constexpr std::size_t kBlock = 64;
    uint64_t exact[kBlock];
    Words out(word_count, 0);
    uint64_t carry = 0;
    for (std::size_t start = 0; start < 2 * word_count; start += kBlock) {
        const std::size_t block = std::min(kBlock, 2 * word_count - start);
        product.columns(start, block, exact);
        for (std::size_t k = 0; k < block; ++k) {
            const uint64_t value = exact[k] + carry;
            const std::size_t limb = start + k;
            out[limb / 2] |= static_cast<uint32_t>(value & kLimbMask) << (kLimbBits * (limb % 2));
            carry = value >> kLimbBits;
        }
    }
    NUMBER_CHECK(carry == 0);  // the product fits its words
    trim_zero_words(out);
    return out;
}

}  // namespace

Words binary_ntt_product_limited(const Words& a, const Words& b, int max_log_length) {
    if (a.empty() || b.empty()) return Words();
    const bool squaring = &a == &b;
    NUMBER_CHECK(2 * std::min(a.size(), b.size()) <= max_column_terms(kLimbMask));
    LimbProduct product(2 * a.size(), 2 * b.size(), squaring, max_log_length);
    split_words(a, product.a_limbs());
    if (!squaring) split_words(b, product.b_limbs());
    product.compute();
    return carry_binary_columns(product, a.size() + b.size());
}

Words binary_ntt_product(const Words& a, const Words& b) {
    return binary_ntt_product_limited(a, b, kProductMaxLogLength);
}
