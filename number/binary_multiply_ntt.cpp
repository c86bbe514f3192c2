// Binary products by number-theoretic transform. Each 32-bit word is cut
// into two limbs of 16 bits; the limb sequences are convolved modulo the two
// primes of ntt.h and the Chinese remainder theorem recovers each column,
// which carrying in base 2^16 turns back into words.
//
// Exactness: a transform of length 2^k <= 2^kProductMaxLogLength holds
// la + lb - 1 <= 2^25 columns, so the shorter operand has at most 2^24
// limbs and each column is a sum of at most 2^24 products below 2^32:
// below 2^56 < P0 * P1. Operands too long for one transform are split.
#include <algorithm>
#include <vector>

#include "number/binary_multiply.h"
#include "number/ntt.h"

namespace {

constexpr int kLimbBits = 16;
constexpr uint32_t kLimbMask = (uint32_t{1} << kLimbBits) - 1;
constexpr int kMinLogLength = 2;

// The 16-bit limbs of the words, zero padded to `length` (>= 2 * words).
std::vector<uint32_t> limbs_of_words(const Words& words, std::size_t length) {
    std::vector<uint32_t> limbs(length, 0);
    for (std::size_t i = 0; i < words.size(); ++i) {
        limbs[2 * i] = words[i] & kLimbMask;
        limbs[2 * i + 1] = words[i] >> kLimbBits;
    }
    return limbs;
}

// The cyclic convolution of a's and b's limbs modulo one prime (b null: a
// squared), at length 2^log_length.
std::vector<uint32_t> convolve(const NttPrime& prime, int log_length, const Words& a, const Words* b) {
    const NttConvolution ntt(prime, log_length);
    std::vector<uint32_t> fa = limbs_of_words(a, ntt.length());
    ntt.forward(fa);
    if (b) {
        std::vector<uint32_t> fb = limbs_of_words(*b, ntt.length());
        ntt.forward(fb);
        ntt.multiply_pointwise(fa, fb);
    } else {
        ntt.multiply_pointwise(fa, fa);
    }
    ntt.inverse(fa);
    return fa;
}

// The words of the product whose `columns` limb columns have residues r0
// and r1, carried in base 2^16.
Words carry_binary_columns(const std::vector<uint32_t>& r0, const std::vector<uint32_t>& r1, std::size_t columns,
                    std::size_t word_count) {
    const ColumnRecovery recovery;
    constexpr std::size_t kBlock = 64;
    uint64_t exact[kBlock];
    Words out(word_count, 0);
    uint64_t carry = 0;  // columns are below 2^56, so carries stay below 2^41
    for (std::size_t start = 0; start < 2 * word_count; start += kBlock) {
        const std::size_t block = std::min(kBlock, 2 * word_count - start);
        const std::size_t known = start < columns ? std::min(block, columns - start) : 0;
        if (known > 0) recovery.recover(r0.data() + start, r1.data() + start, known, exact);
        std::fill(exact + known, exact + block, 0);
        for (std::size_t k = 0; k < block; ++k) {
            const uint64_t value = exact[k] + carry;
            const std::size_t limb = start + k;
            out[limb / 2] |= static_cast<uint32_t>(value & kLimbMask) << (kLimbBits * (limb % 2));
            carry = value >> kLimbBits;
        }
    }
    trim_zero_words(out);
    return out;
}

// One transform of length 2^log_length for the whole product.
Words transform_product(const Words& a, const Words& b, int log_length) {
    const Words* other = &a == &b ? nullptr : &b;
    const std::vector<uint32_t> r0 = convolve(kProductPrimes[0], log_length, a, other);
    const std::vector<uint32_t> r1 = convolve(kProductPrimes[1], log_length, a, other);
    return carry_binary_columns(r0, r1, 2 * (a.size() + b.size()) - 1, a.size() + b.size());
}

}  // namespace

Words binary_ntt_product_limited(const Words& a, const Words& b, int max_log_length) {
    if (a.empty() || b.empty()) return Words();
    const std::size_t columns = 2 * (a.size() + b.size()) - 1;
    int log_length = 0;
    while ((std::size_t{1} << log_length) < columns) ++log_length;
    // One word by one word has three 16-bit columns: a product of that size
    // must fit one transform, or splitting a one-word operand would repeat
    // the same call forever.
    const int most = std::max(kMinLogLength, std::min(max_log_length, kProductMaxLogLength));
    if (log_length <= most) return transform_product(a, b, log_length);
    // Too long for one transform: the longer operand in halves.
    const bool a_longer = a.size() >= b.size();
    const Words& longer = a_longer ? a : b;
    const Words& shorter = a_longer ? b : a;
    const std::size_t half = longer.size() / 2;
    const Words low(longer.begin(), longer.begin() + static_cast<std::ptrdiff_t>(half));
    const Words high(longer.begin() + static_cast<std::ptrdiff_t>(half), longer.end());
    Words product(a.size() + b.size(), 0);
    add_words_at(product, binary_ntt_product_limited(low, shorter, max_log_length), 0);
    add_words_at(product, binary_ntt_product_limited(high, shorter, max_log_length), half);
    trim_zero_words(product);
    return product;
}

Words binary_ntt_product(const Words& a, const Words& b) {
    return binary_ntt_product_limited(a, b, kProductMaxLogLength);
}
