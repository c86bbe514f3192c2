// The value of an integer literal with the _big suffix. The literal operator
// (in the header) has checked its characters as it was compiled; here the
// prefix picks the base, separators are dropped, and binary and octal
// digits are regrouped into hexadecimal ones (four bits each, from the
// bottom), so that every base is read by the text constructor in linear or
// subquadratic time.
#include <stdexcept>
#include <string>

#include "factpow/big_int.h"

namespace factpow {

namespace {

// The digits without the separators.
std::string without_separators(std::string_view digits) {
    std::string text;
    text.reserve(digits.size());
    for (const char c : digits) {
        if (c != '\'') text.push_back(c);
    }
    return text;
}

// Hex digits of the same value as `digits` in base 2^bits_per_digit (1 or 3).
std::string hex_of_power_of_two_digits(const std::string& digits, int bits_per_digit) {
    static const char kHexChars[] = "0123456789ABCDEF";
    std::string hex;
    unsigned pending = 0;  // bits not yet written, below 2^pending_bits
    int pending_bits = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        pending |= static_cast<unsigned>(digits[i] - '0') << pending_bits;
        pending_bits += bits_per_digit;
        while (pending_bits >= 4) {
            hex.push_back(kHexChars[pending & 15]);
            pending >>= 4;
            pending_bits -= 4;
        }
    }
    if (pending_bits > 0 || hex.empty()) hex.push_back(kHexChars[pending & 15]);
    return std::string(hex.rbegin(), hex.rend());
}

}  // namespace

BigInt big_int_of_literal(std::string_view literal) {
    const bool prefixed = literal.size() >= 2 && literal[0] == '0';
    const char second = prefixed ? literal[1] : '\0';
    if (second == 'x' || second == 'X') return BigInt(without_separators(literal.substr(2)), 16);
    if (second == 'b' || second == 'B') return BigInt(hex_of_power_of_two_digits(without_separators(literal.substr(2)), 1), 16);
    if (prefixed) return BigInt(hex_of_power_of_two_digits(without_separators(literal.substr(1)), 3), 16);
    return BigInt(without_separators(literal), 10);
}

}  // namespace factpow
