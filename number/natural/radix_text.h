// Text in any base from 2 to 36 of magnitudes held as decimal digit cells
// (internal to the number library). radix_text.cpp chooses the way by the
// base: decimal digits map to cells one to one (kernel/digit_chars.h),
// hexadecimal has its own conversion (hex_text.h), the other powers of two
// are re-cut from hexadecimal (radix_text_binary.cpp), and every other base
// divides and conquers over powers of the base (radix_text.cpp), with
// leaves on machine words (radix_text_basecase.cpp).
#ifndef FACTPOW_NATURAL_RADIX_TEXT_H
#define FACTPOW_NATURAL_RADIX_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "number/natural/cells.h"

namespace factpow::detail {

constexpr int kMinRadix = 2;
constexpr int kMaxRadix = 36;

// radix_digit_value's table: every character of a text is looked up, so
// the lookup is inline.
struct RadixDigitTable {
    int8_t value[256];
    constexpr RadixDigitTable() : value() {
        for (int c = 0; c < 256; ++c) value[c] = -1;
        for (int d = 0; d < 10; ++d) value['0' + d] = static_cast<int8_t>(d);
        for (int d = 0; d < 26; ++d) {
            value['a' + d] = static_cast<int8_t>(10 + d);
            value['A' + d] = static_cast<int8_t>(10 + d);
        }
    }
};
inline constexpr RadixDigitTable kRadixDigitTable;

// 0..35 for '0'-'9' and the letters of either case; -1 for any other byte.
inline int radix_digit_value(char c) { return kRadixDigitTable.value[static_cast<unsigned char>(c)]; }

// The end of the run of digits of `base` that starts at `first`.
inline const char* end_of_radix_digits(const char* first, const char* last, int base) {
    while (first != last && static_cast<unsigned>(radix_digit_value(*first)) < static_cast<unsigned>(base)) ++first;
    return first;
}

// The character of digit d (0..35), upper- or lower-case.
inline char radix_digit_char(int d, bool upper_case) {
    return (upper_case ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "0123456789abcdefghijklmnopqrstuvwxyz")[d];
}

// Normalized decimal cells of the digits text[0, count) of `base` (2..36),
// which the caller has checked; count >= 1.
DigitCells cells_of_radix_text(const char* text, std::size_t count, int base);

// The digits of normalized (or empty: zero) cells in `base` (2..36), most
// significant first, without leading zeros ("0" for zero).
std::string radix_text_of_cells(const DigitCells& cells, int base, bool upper_case);

// --- The parts radix_text.cpp is made of ---

// Powers of two: the digits re-cut from or into hexadecimal digits
// (radix_text_binary.cpp). base_bits is 1, 2, 3 or 5.
DigitCells cells_of_binary_radix_text(const char* text, std::size_t count, int base_bits);
std::string binary_radix_text_of_cells(const DigitCells& cells, int base_bits, bool upper_case);

// The leaves of the other bases, quadratic in the length, on machine words
// (radix_text_basecase.cpp): the cells of text[0, count), and the digits of
// cells[0, count), exactly `width` of them (the value must fit) written to
// out[0, width) with leading zeros.
DigitCells cells_of_radix_text_basecase(const char* text, std::size_t count, int base);
void write_radix_digits_basecase(const int32_t* cells, std::size_t count, int base, bool upper_case, char* out,
                                 std::size_t width);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_RADIX_TEXT_H
