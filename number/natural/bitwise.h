// Bit operations on signed binary values in the infinite two's complement
// form (internal to the number library; natural/bitwise.cpp).
#ifndef FACTPOW_NATURAL_BITWISE_H
#define FACTPOW_NATURAL_BITWISE_H

#include "number/natural/binary_multiply.h"

namespace factpow::detail {

enum class BitOperation { kAnd, kOr, kXor };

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
