// And, or and exclusive or of signed values, as two's complement without
// end.
//
// A negative value -m stands for the bits of 2^N - m for every N large
// enough, that is ~(m - 1): below its lowest set bit m and -m agree, above
// it they are complements, and past m's top bit -m is all ones. Over
// n = (longer operand) + 1 words both operands are exact in that form, and
// so is the result: its top word is all zeros or all ones, which is its
// sign (a & b is negative when both are, a | b when either is, a ^ b when
// one is). A negative result's magnitude is the two's complement of its
// words again (~r + 1). Each of the three complements is a running carry,
// so one pass from the bottom word does it all.
#include "number/natural/bitwise.h"

#include <algorithm>

namespace factpow::detail {

namespace {

// Reads a signed value's words in two's complement, one word at a time
// from the bottom: ~m + 1 for a negative one, with the carry kept between
// words; zero words (or all-ones ones) past the magnitude's top.
class TwosComplementReader {
public:
    explicit TwosComplementReader(const SignedWords& value)
        : words_(value.magnitude), negative_(value.negative), carry_(value.negative ? 1 : 0) {}

    uint32_t next() {
        const uint32_t word = index_ < words_.size() ? words_[index_] : 0;
        ++index_;
        if (!negative_) return word;
        const uint64_t sum = static_cast<uint64_t>(static_cast<uint32_t>(~word)) + carry_;
        carry_ = static_cast<uint32_t>(sum >> 32);
        return static_cast<uint32_t>(sum);
    }

private:
    const Words& words_;
    bool negative_;
    std::size_t index_ = 0;
    uint32_t carry_;
};

bool result_is_negative(BitOperation operation, bool a, bool b) {
    switch (operation) {
        case BitOperation::kAnd: return a && b;
        case BitOperation::kOr: return a || b;
        case BitOperation::kXor: return a != b;
    }
    return false;
}

}  // namespace

SignedWords bitwise(BitOperation operation, const SignedWords& a, const SignedWords& b) {
    const std::size_t n = std::max(a.magnitude.size(), b.magnitude.size()) + 1;
    SignedWords result{Words(n), result_is_negative(operation, a.negative, b.negative)};
    TwosComplementReader a_words(a);
    TwosComplementReader b_words(b);
    // A negative result is stored as its magnitude, ~r + 1, as it is made.
    uint32_t carry = result.negative ? 1 : 0;
    for (uint32_t& word : result.magnitude) {
        const uint32_t r = apply_bit_operation(operation, a_words.next(), b_words.next());
        if (!result.negative) {
            word = r;
            continue;
        }
        const uint64_t sum = static_cast<uint64_t>(static_cast<uint32_t>(~r)) + carry;
        carry = static_cast<uint32_t>(sum >> 32);
        word = static_cast<uint32_t>(sum);
    }
    trim_zero_words(result.magnitude);
    return result;
}

}  // namespace factpow::detail
