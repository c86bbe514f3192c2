// Hexadecimal digits of BigInt text (internal to the number library).
#ifndef NUMBER_HEX_TEXT_H
#define NUMBER_HEX_TEXT_H

#include <cstddef>
#include <string>

#include "number/big_int.h"
#include "number/magnitude.h"

// Values of at most this many hex digits are converted with machine words;
// longer ones are split over powers 16^(kLeafHexDigits * 2^k). Calibrated
// with bench/number_bench (BM_PrintHex, BM_ParseHex).
constexpr std::size_t kLeafHexDigits = 1024;

// 0..15 for '0'-'9', 'a'-'f', 'A'-'F'; -1 for any other byte.
int hex_digit_value(char c);

// Normalized decimal cells of the hexadecimal digits text[start..], which the
// caller has checked.
DigitCells hex_text_magnitude(const std::string& text, std::size_t start);

// Upper-case hexadecimal digits of |value|, no leading zeros ("0" for zero).
std::string hex_text_of_magnitude(const BigInt& value);

#endif  // NUMBER_HEX_TEXT_H
