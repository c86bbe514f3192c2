// Long multiplication of binary words, one row per word of a.
#include "number/natural/binary_multiply.h"

namespace factpow::detail {

Words binary_basecase_product(const Words& a, const Words& b) {
    if (a.empty() || b.empty()) return Words();
    Words out(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const uint64_t factor = a[i];
        uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            // At most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1: no overflow.
            const uint64_t t = factor * b[j] + out[i + j] + carry;
            out[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        out[i + b.size()] = static_cast<uint32_t>(carry);
    }
    trim_zero_words(out);
    return out;
}

}  // namespace factpow::detail
