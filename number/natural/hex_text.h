// Hexadecimal text of magnitudes held as decimal digit cells (internal to the
// number library).
#ifndef FACTPOW_NATURAL_HEX_TEXT_H
#define FACTPOW_NATURAL_HEX_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "number/kernel/tuning.h"
#include "number/natural/binary_multiply.h"
#include "number/natural/cells.h"

namespace factpow::detail {

// hex_digit_value's table: reading and validating text looks up every
// character, so the lookup is inline.
struct HexDigitTable {
    int8_t value[256];
    constexpr HexDigitTable() : value() {
        for (int c = 0; c < 256; ++c) value[c] = -1;
        for (int d = 0; d < 10; ++d) value['0' + d] = static_cast<int8_t>(d);
        for (int d = 0; d < 6; ++d) {
            value['a' + d] = static_cast<int8_t>(10 + d);
            value['A' + d] = static_cast<int8_t>(10 + d);
        }
    }
};
inline constexpr HexDigitTable kHexDigitTable;

// 0..15 for '0'-'9', 'a'-'f', 'A'-'F'; -1 for any other byte.
inline int hex_digit_value(char c) { return kHexDigitTable.value[static_cast<unsigned char>(c)]; }

// Normalized decimal cells of the hexadecimal digits text[start..], which the
// caller has checked.
DigitCells cells_of_hex_text(const std::string& text, std::size_t start);

// Upper-case hexadecimal digits of normalized cells, no leading zeros ("0"
// for zero).
std::string hex_text_of_cells(const DigitCells& cells);

// The binary words of normalized cells, without zero words on top (none
// for zero), and the normalized cells of binary words: the radix
// conversions above without the hexadecimal text, for the bit operations.
Words binary_words_of_cells(const DigitCells& cells);
DigitCells cells_of_binary_words(const Words& words);

// The powers of 10 and 16 that conversions are made over are kept by the
// calling thread between calls, at most this many bytes of them.
constexpr std::size_t kKeptRadixPowerBytes = std::size_t{16} << 20;

// The bytes of powers the calling thread keeps (for tests and benchmarks).
std::size_t kept_radix_power_bytes();

// Frees the powers the calling thread keeps.
void release_radix_powers();

// The leaves (hex_text_basecase.cpp), quadratic in the length: the binary
// words of the decimal cells[0, count), without zero words on top; and the
// normalized decimal cells of words[0, count).
Words words_of_decimal_basecase(const int32_t* cells, std::size_t count);
DigitCells decimal_of_words_basecase(const uint32_t* words, std::size_t count);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_HEX_TEXT_H
