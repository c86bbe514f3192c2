// Conversion between BigInt and text: the shared parse/print steps (sign,
// validation, acceptance) and the decimal digits. Hexadecimal digits are in
// hex_text.cpp.
#include "number/big_int.h"

#include <algorithm>

#include "number/hex_text.h"
#include "number/magnitude.h"

namespace {

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

bool is_digit_of_radix(char c, bool hex) {
    return hex ? hex_digit_value(c) >= 0 : is_decimal_digit(c);
}

// Cells for the decimal digit part text[start..]: one per character, least
// significant first; leading zeros become zero cells on top.
DigitCells decimal_cells(const std::string& text, std::size_t start) {
    DigitCells cells;
    cells.reserve(text.size() - start);
    for (std::size_t i = text.size(); i-- > start;) cells.push_back(text[i] - '0');
    return cells;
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

    digits = hex ? hex_text_magnitude(text, start) : decimal_cells(text, start);
    negative = is_signed;
    normalize();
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
        std::string text = negative ? "-" : "";
        text += hex_text_of_magnitude(*this);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    // A value may have hundreds of thousands of digits: they go to the
    // stream in large blocks, not one character at a time.
    if (negative) out.put('-');
    constexpr std::size_t kBlock = 16384;
    char block[kBlock];
    for (std::size_t top = digits.size(); top > 0;) {
        const std::size_t count = std::min(kBlock, top);
        const int32_t* cell = digits.data() + top - count;  // most significant last
        for (std::size_t k = 0; k < count; ++k) block[k] = static_cast<char>('0' + cell[count - 1 - k]);
        out.write(block, static_cast<std::streamsize>(count));
        top -= count;
    }
}

std::ostream& operator<<(std::ostream& out, const BigInt& value) {
    value.print(out, false);
    return out;
}
