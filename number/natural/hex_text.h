// Hexadecimal text of magnitudes held as decimal digit cells (internal to the
// number library).
#ifndef NUMBER_NATURAL_HEX_TEXT_H
#define NUMBER_NATURAL_HEX_TEXT_H

#include <cstddef>
#include <string>

#include "number/kernel/tuning.h"
#include "number/natural/cells.h"


// 0..15 for '0'-'9', 'a'-'f', 'A'-'F'; -1 for any other byte.
int hex_digit_value(char c);

// Normalized decimal cells of the hexadecimal digits text[start..], which the
// caller has checked.
DigitCells cells_of_hex_text(const std::string& text, std::size_t start);

// Upper-case hexadecimal digits of normalized cells, no leading zeros ("0"
// for zero).
std::string hex_text_of_cells(const DigitCells& cells);

#endif  // NUMBER_NATURAL_HEX_TEXT_H
