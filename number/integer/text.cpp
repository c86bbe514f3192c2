// Conversion between BigInt and text: the shared parse/print steps (sign,
// validation, acceptance) and the decimal digits. Hexadecimal digits are in
// hex_text.cpp.
#include "number/big_int.h"

#include <algorithm>
#include <ios>
#include <string>

#include "number/natural/hex_text.h"
#include "number/natural/cells.h"

namespace {

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

bool is_digit_of_radix(char c, bool hex) {
    return hex ? hex_digit_value(c) >= 0 : is_decimal_digit(c);
}

// Writes the decimal digit part text[start..] into `cells`, one per
// character, least significant first; leading zeros become zero cells on
// top. Uses the storage `cells` has when it is big enough.
void store_decimal_cells(DigitCells& cells, const std::string& text, std::size_t start) {
    cells.clear();
    reserve_exactly(cells, text.size() - start);
    for (std::size_t i = text.size(); i-- > start;) cells.push_back(text[i] - '0');
}

// The digits of normalized cells, most significant first. A value may have
// hundreds of thousands of digits: they go to the stream in large blocks,
// not one character at a time and not through one long string.
void write_decimal_digits(std::ostream& out, const DigitCells& cells) {
    constexpr std::size_t kBlock = 16384;
    char block[kBlock];
    for (std::size_t top = cells.size(); top > 0;) {
        const std::size_t count = std::min(kBlock, top);
        const int32_t* cell = cells.data() + top - count;  // most significant last
        for (std::size_t k = 0; k < count; ++k) block[k] = static_cast<char>('0' + cell[count - 1 - k]);
        out.write(block, static_cast<std::streamsize>(count));
        top -= count;
    }
}

void write_fill(std::ostream& out, std::size_t count) {
    constexpr std::size_t kBlock = 64;
    char block[kBlock];
    std::fill(block, block + kBlock, out.fill());
    while (count > 0) {
        const std::size_t part = std::min(kBlock, count);
        out.write(block, static_cast<std::streamsize>(part));
        count -= part;
    }
}

// Writes an optional '-' and then the digits, padded as the stream inserts
// a built-in integer: with the fill character up to the stream's width,
// before the text (right, the default), after it (left) or between the sign
// and the digits (internal); the width is then reset to 0.
template <typename WriteDigits>
void write_aligned(std::ostream& out, bool negative, std::size_t digit_count, WriteDigits write_digits) {
    const std::size_t length = digit_count + (negative ? 1 : 0);
    const std::streamsize width = out.width();
    out.width(0);
    const std::size_t padding = width > 0 && static_cast<std::size_t>(width) > length
                                    ? static_cast<std::size_t>(width) - length
                                    : 0;
    const std::ios::fmtflags adjust = out.flags() & std::ios::adjustfield;
    if (adjust != std::ios::left && adjust != std::ios::internal) write_fill(out, padding);
    if (negative) out.put('-');
    if (adjust == std::ios::internal) write_fill(out, padding);
    write_digits();
    if (adjust == std::ios::left) write_fill(out, padding);
}

}  // namespace

// Every check happens before anything is written, so a rejected text leaves
// the receiver exactly as it was.
bool BigInt::parse(std::string text, bool hex) {
    if (text.empty()) return false;
    const bool is_signed = text[0] == '-';
    const std::size_t start = is_signed ? 1 : 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (!is_digit_of_radix(text[i], hex)) return false;
    }
    if (start == text.size()) return false;  // a lone "-"

    // The cells go into the value's own storage when it has the room. It is
    // given back beyond the bound when the new value is shorter than the
    // old one, or (in normalize) than its text with its leading zeros.
    const std::size_t previous = digits.size();
    if (hex) {
        store_cells(digits, cells_of_hex_text(text, start));
    } else {
        store_decimal_cells(digits, text, start);
    }
    negative = is_signed;
    normalize();
    release_after_shrinking(digits, previous);
    return true;
}

void BigInt::print(std::ostream& out, bool hex) const {
    if (digits.empty()) {
        // An empty value is zero: written as one cell 0 with this sign.
        BigInt zero;
        zero.assign(0);
        zero.negative = negative;
        zero.print(out, hex);
        return;
    }
    if (hex) {
        const std::string text = hex_text_of_cells(digits);
        const auto write_digits = [&] { out.write(text.data(), static_cast<std::streamsize>(text.size())); };
        write_aligned(out, negative, text.size(), write_digits);
        return;
    }
    write_aligned(out, negative, digits.size(), [&] { write_decimal_digits(out, digits); });
}

std::ostream& operator<<(std::ostream& out, const BigInt& value) {
    value.print(out, false);
    return out;
}
