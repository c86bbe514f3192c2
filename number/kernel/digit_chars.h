// Decimal digit cells and the characters of their text (internal to the
// number library). Text has its most significant digit first, cells their
// least significant first, so each direction reverses the order. The loops
// are written so that the compiler vectorizes them; where the processor has
// AVX2 (chosen at run time) they run on 32 bytes at a time.
#ifndef FACTPOW_KERNEL_DIGIT_CHARS_H
#define FACTPOW_KERNEL_DIGIT_CHARS_H

#include <cstddef>
#include <cstdint>

namespace factpow::detail {

// Whether every one of text[0, count) is a character '0' to '9'.
bool are_decimal_digit_chars(const char* text, std::size_t count);

// cells[k] = the digit of text[count - 1 - k], for k < count; the text must
// be decimal digit characters.
void cells_of_digit_chars(const char* text, std::size_t count, int32_t* cells);

// text[k] = the character of the digit cells[count - 1 - k], for k < count;
// the cells must be digits 0 to 9.
void digit_chars_of_cells(const int32_t* cells, std::size_t count, char* text);

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_DIGIT_CHARS_H
