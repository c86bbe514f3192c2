// Conversion between BigInt and text: the shared parse/print steps (sign,
// validation, acceptance) and the decimal digits, and the value type's text
// operations on top of them (the text constructor, from_text, to_string,
// stream extraction). Hexadecimal digits are in natural/hex_text.cpp.
#include "factpow/big_int.h"

#include <algorithm>
#include <ios>
#include <sstream>
#include <stdexcept>
#include <string>

#include "number/kernel/digit_chars.h"
#include "number/natural/cells.h"
#include "number/natural/hex_text.h"

namespace factpow {
using namespace detail;

namespace {

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

bool is_digit_of_radix(char c, bool hex) {
    return hex ? hex_digit_value(c) >= 0 : is_decimal_digit(c);
}

// Whether text in `base` is hexadecimal; only bases 10 and 16 exist.
bool is_hex_base(int base) {
    if (base == 10) return false;
    if (base == 16) return true;
    throw std::invalid_argument("BigInt: base " + std::to_string(base) + " is not 10 or 16");
}

// The characters of one number read from `source` as `in >> n` reads an
// int: an optional sign ('-' kept, '+' dropped), then hex digits after an
// optional "0x" or decimal digits. `digit_count` is how many digits came;
// `at_end` tells whether the input ran out.
std::string read_number_text(std::streambuf& source, bool hex, std::size_t& digit_count, bool& at_end) {
    using Traits = std::char_traits<char>;
    std::string text;
    auto c = source.sgetc();
    if (c == '-' || c == '+') {
        if (c == '-') text.push_back('-');
        c = source.snextc();
    }
    const std::size_t first_digit = text.size();
    if (hex && c == '0') {
        c = source.snextc();
        if (c == 'x' || c == 'X') {
            c = source.snextc();  // a prefix, not a digit: digits must follow
        } else {
            text.push_back('0');
        }
    }
    while (!Traits::eq_int_type(c, Traits::eof()) && is_digit_of_radix(static_cast<char>(c), hex)) {
        text.push_back(static_cast<char>(c));
        c = source.snextc();
    }
    at_end = Traits::eq_int_type(c, Traits::eof());
    digit_count = text.size() - first_digit;
    return text;
}

// Writes the decimal digit part text[start..] into `cells`, one per
// character, least significant first, and trims the zero cells that leading
// zeros leave on top. Uses the storage `cells` has when it is big enough.
void store_decimal_cells(DigitCells& cells, const std::string& text, std::size_t start) {
    const std::size_t count = text.size() - start;
    make_room_for_refill(cells, count);
    cells.resize(count);
    cells_of_digit_chars(text.data() + start, count, cells.data());
    trim_zero_cells(cells);
}

// The digits of normalized cells, most significant first. A value may have
// hundreds of thousands of digits: they go to the stream in large blocks,
// not one character at a time and not through one long string.
void write_decimal_digits(std::ostream& out, const DigitCells& cells) {
    constexpr std::size_t kBlock = 16384;
    char block[kBlock];
    for (std::size_t top = cells.size(); top > 0;) {
        const std::size_t count = std::min(kBlock, top);
        digit_chars_of_cells(cells.data() + top - count, count, block);
        out.write(block, static_cast<std::streamsize>(count));
        top -= count;
    }
}

// The text print writes for normalized cells in decimal, without a stream:
// an optional '-' and the digits.
std::string decimal_text(bool negative, const DigitCells& cells) {
    const std::size_t sign = negative ? 1 : 0;
    std::string text(sign + cells.size(), '-');
    digit_chars_of_cells(cells.data(), cells.size(), text.data() + sign);
    return text;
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
    if (start == text.size()) return false;  // a lone "-"
    if (hex) {
        for (std::size_t i = start; i < text.size(); ++i) {
            if (hex_digit_value(text[i]) < 0) return false;
        }
    } else if (!are_decimal_digit_chars(text.data() + start, text.size() - start)) {
        return false;
    }

    // The cells go into the value's own storage when it has the room. It is
    // given back beyond the bound when the new value is shorter than the
    // old one or than its text with its leading zeros.
    const std::size_t longest = std::max(digits.size(), text.size() - start);
    if (hex) {
        store_cells(digits, cells_of_hex_text(text, start));
    } else {
        store_decimal_cells(digits, text, start);
    }
    negative = is_signed;
    release_after_shrinking(digits, longest);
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

BigInt::BigInt(std::string_view text, int base) : negative(false) {
    if (!parse(std::string(text), is_hex_base(base))) {
        throw std::invalid_argument("BigInt: text is not a base-" + std::to_string(base) + " number");
    }
    if (is_zero_magnitude(digits)) negative = false;  // "-0" is plain zero here
}

std::optional<BigInt> BigInt::from_text(std::string_view text, int base) {
    BigInt value;
    if (!value.parse(std::string(text), is_hex_base(base))) return std::nullopt;
    return value;
}

std::string to_string(const BigInt& value, int base) {
    const bool hex = is_hex_base(base);
    if (!hex) return decimal_text(value.negative, cells_or_zero(value.digits));
    std::ostringstream out;
    value.print(out, hex);
    return std::move(out).str();
}

std::istream& operator>>(std::istream& in, BigInt& value) {
    const std::istream::sentry sentry(in);  // skips white space unless std::noskipws
    if (!sentry) return in;
    const std::ios::fmtflags base = in.flags() & std::ios::basefield;
    if (base == std::ios::oct) {
        in.setstate(std::ios::failbit);
        return in;
    }
    std::size_t digit_count = 0;
    bool at_end = false;
    std::string text = read_number_text(*in.rdbuf(), base == std::ios::hex, digit_count, at_end);
    std::ios::iostate state = at_end ? std::ios::eofbit : std::ios::goodbit;
    if (digit_count == 0) {
        state |= std::ios::failbit;
    } else {
        static_cast<void>(value.parse(std::move(text), base == std::ios::hex));  // digits were checked
        if (is_zero_magnitude(value.digits)) value.negative = false;
    }
    in.setstate(state);
    return in;
}

}  // namespace factpow
