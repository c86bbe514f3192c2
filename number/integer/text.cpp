// Conversion between BigInt and text: the members parse and print (decimal
// and hexadecimal), and the value type's text in every base from 2 to 36
// (the text constructor, from_text, to_string, from_chars, to_chars). The
// digits of each base are converted in natural/radix_text.cpp; the stream
// operators are in streams.cpp.
#include "factpow/big_int.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ios>
#include <stdexcept>
#include <string>

#include "number/integer/text_support.h"
#include "number/kernel/digit_chars.h"
#include "number/natural/cells.h"
#include "number/natural/hex_text.h"
#include "number/natural/radix_text.h"

namespace factpow {
using namespace detail;

namespace {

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

namespace detail {

void check_base(int base) {
    if (base < kMinRadix || base > kMaxRadix) {
        throw std::invalid_argument("BigInt: base " + std::to_string(base) + " is not between 2 and 36");
    }
}

void assign_digits(BigInt& value, bool negative, const char* digits, std::size_t count, int base) {
    const std::size_t longest = std::max(value.digits.size(), count);
    if (base == 10) {
        make_room_for_refill(value.digits, count);
        value.digits.resize(count);
        cells_of_digit_chars(digits, count, value.digits.data());
        trim_zero_cells(value.digits);
    } else {
        store_cells(value.digits, cells_of_radix_text(digits, count, base));
    }
    value.negative = negative && !is_zero_magnitude(value.digits);
    release_after_shrinking(value.digits, longest);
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

}  // namespace detail

namespace {

// Where a text in the form the constructor and from_text accept (an
// optional '+' or '-', then one or more digits of the base) has its digits,
// or where it stops being in that form.
struct SignedDigits {
    bool negative;
    std::size_t first_digit;
    std::size_t error_at;  // std::string_view::npos for a text in the form
};

SignedDigits scan_signed_digits(std::string_view text, int base) {
    const bool has_sign = !text.empty() && (text[0] == '+' || text[0] == '-');
    const std::size_t first_digit = has_sign ? 1 : 0;
    const char* end = end_of_radix_digits(text.data() + first_digit, text.data() + text.size(), base);
    const auto stop = static_cast<std::size_t>(end - text.data());
    const bool in_form = stop > first_digit && stop == text.size();
    return {has_sign && text[0] == '-', first_digit, in_form ? std::string_view::npos : stop};
}

// A character as a message shows it: itself when printable, else \xNN.
std::string shown(char c) {
    if (c >= ' ' && c <= '~') return std::string(1, c);
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    return escaped;
}

// The text quoted in a message; a long one is cut after its first 40
// characters.
std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string quote = "\"";
    for (const char c : text.substr(0, kShown)) quote += shown(c);
    return quote + (text.size() > kShown ? "\"..." : "\"");
}

[[noreturn]] void throw_not_a_number(std::string_view text, std::size_t position, int base) {
    const std::string what = "base-" + std::to_string(base);
    std::string message = "BigInt: ";
    if (text.empty()) {
        message += "empty text is not a " + what + " number";
    } else if (position == text.size()) {
        message += quoted(text) + " is not a " + what + " number: a digit is missing at position " +
                   std::to_string(position);
    } else {
        message += quoted(text) + " is not a " + what + " number: '" + shown(text[position]) + "' at position " +
                   std::to_string(position) + " is not a " + what + " digit";
    }
    throw std::invalid_argument(message);
}

}  // namespace

BigInt::BigInt(std::string_view text, int base) : negative(false) {
    check_base(base);
    const SignedDigits scan = scan_signed_digits(text, base);
    if (scan.error_at != std::string_view::npos) throw_not_a_number(text, scan.error_at, base);
    assign_digits(*this, scan.negative, text.data() + scan.first_digit, text.size() - scan.first_digit, base);
}

std::optional<BigInt> BigInt::from_text(std::string_view text, int base) {
    check_base(base);
    const SignedDigits scan = scan_signed_digits(text, base);
    if (scan.error_at != std::string_view::npos) return std::nullopt;
    BigInt value;
    assign_digits(value, scan.negative, text.data() + scan.first_digit, text.size() - scan.first_digit, base);
    return value;
}

std::string to_string(const BigInt& value, int base) {
    check_base(base);
    const DigitCells& cells = cells_or_zero(value.digits);
    const bool negative = value.negative && !is_zero_magnitude(cells);
    if (base == 10) {
        const std::size_t sign = negative ? 1 : 0;
        std::string text(sign + cells.size(), '-');
        digit_chars_of_cells(cells.data(), cells.size(), &text[0] + sign);
        return text;
    }
    std::string digits = radix_text_of_cells(cells, base, true);
    return negative ? "-" + digits : digits;
}

std::from_chars_result from_chars(const char* first, const char* last, BigInt& value, int base) {
    check_base(base);
    const bool negative = first != last && *first == '-';
    const char* digits = negative ? first + 1 : first;
    const char* end = end_of_radix_digits(digits, last, base);
    if (end == digits) return {first, std::errc::invalid_argument};
    assign_digits(value, negative, digits, static_cast<std::size_t>(end - digits), base);
    return {end, std::errc{}};
}

std::to_chars_result to_chars(char* first, char* last, const BigInt& value, int base) {
    check_base(base);
    const DigitCells& cells = cells_or_zero(value.digits);
    const bool negative = value.negative && !is_zero_magnitude(cells);
    const std::size_t room = static_cast<std::size_t>(last - first);
    const std::size_t sign = negative ? 1 : 0;
    if (base == 10) {
        if (sign + cells.size() > room) return {last, std::errc::value_too_large};
        if (negative) *first = '-';
        digit_chars_of_cells(cells.data(), cells.size(), first + sign);
        return {first + sign + cells.size(), std::errc{}};
    }
    const std::string digits = radix_text_of_cells(cells, base, false);
    if (sign + digits.size() > room) return {last, std::errc::value_too_large};
    if (negative) *first = '-';
    std::memcpy(first + sign, digits.data(), digits.size());
    return {first + sign + digits.size(), std::errc{}};
}

}  // namespace factpow
