// Binary products: the choice of method by the operands' lengths.
#include "number/natural/binary_multiply.h"

#include <algorithm>

namespace factpow::detail {

void trim_zero_words(Words& words) {
    while (!words.empty() && words.back() == 0) words.pop_back();
}

// Adds addend into sum from word `shift` up. Each step's total is at most 2 (2^32 - 1) + 1, so it
// fits in 64 bits and the carry out is 0 or 1. Sum is never grown, so it must already hold every
// word the carry reaches.
void add_words_at(Words& sum, const Words& addend, std::size_t shift) {
    uint64_t carry = 0;
    std::size_t i = 0;
    for (; i < addend.size(); ++i) {
        const uint64_t t = uint64_t{sum[shift + i]} + addend[i] + carry;
        sum[shift + i] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    for (; carry != 0; ++i) {
        const uint64_t t = uint64_t{sum[shift + i]} + carry;
        sum[shift + i] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
}

// The shorter operand's word count picks the method, so a long value times a short one still takes
// the basecase product.
Words binary_product(const Words& a, const Words& b) {
    if (std::min(a.size(), b.size()) < tuning.binary_transform_threshold_words) return binary_basecase_product(a, b);
    return binary_ntt_product(a, b);
}

}  // namespace factpow::detail
