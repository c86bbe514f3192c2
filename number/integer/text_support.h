// Steps shared by the text operations of the integer layer (text.cpp, the
// members and conversions; streams.cpp, the stream operators): giving a
// value the digits of a text, and writing padded text to a stream.
#ifndef FACTPOW_INTEGER_TEXT_SUPPORT_H
#define FACTPOW_INTEGER_TEXT_SUPPORT_H

#include <cstddef>
#include <ostream>

#include "factpow/big_int.h"
#include "number/natural/cells.h"

namespace factpow::detail {

// Throws std::invalid_argument unless 2 <= base <= 36.
void check_base(int base);

// value = the digits[0, count) of `base` (checked by the caller, count >= 1)
// under the sign, in the value's own storage when it has the room. A zero
// is never negative.
void assign_digits(BigInt& value, bool negative, const char* digits, std::size_t count, int base);

// Writes `count` fill characters of the stream.
void write_fill(std::ostream& out, std::size_t count);

// Writes the decimal digits of normalized cells, most significant first, in
// blocks (a value may have millions of digits).
void write_decimal_digits(std::ostream& out, const DigitCells& cells);

}  // namespace factpow::detail

#endif  // FACTPOW_INTEGER_TEXT_SUPPORT_H
