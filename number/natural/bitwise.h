// Bit operations on signed binary values in the infinite two's complement
// form (internal to the number library; natural/bitwise.cpp).
#ifndef FACTPOW_NATURAL_BITWISE_H
#define FACTPOW_NATURAL_BITWISE_H

#include "number/natural/binary_multiply.h"

namespace factpow::detail {

enum class BitOperation { kAnd, kOr, kXor };

// a op b on machine words of any width.
template <typename Word>
Word apply_bit_operation(BitOperation operation, Word a, Word b) {
    switch (operation) {
        case BitOperation::kAnd: return a & b;
        case BitOperation::kOr: return a | b;
        case BitOperation::kXor: return a ^ b;
    }
    return 0;
}

// A signed value as its magnitude's binary words and a sign; a zero
// magnitude is never negative.
struct SignedWords {
    Words magnitude;
    bool negative;
};

// a op b, bit by bit, each operand read as its infinite two's complement
// (a negative one extended by ones without end). Linear in the longer
// operand's words.
SignedWords bitwise(BitOperation operation, const SignedWords& a, const SignedWords& b);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_BITWISE_H
