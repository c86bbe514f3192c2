// The value of an integer literal with the _big suffix. The literal operator
// (in the header) has checked its characters as it was compiled; here the
// prefix picks the base, separators are dropped, and the text constructor
// reads the digits in that base.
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

}  // namespace

BigInt big_int_of_literal(std::string_view literal) {
    const bool prefixed = literal.size() >= 2 && literal[0] == '0';
    const char second = prefixed ? literal[1] : '\0';
    if (second == 'x' || second == 'X') return BigInt(without_separators(literal.substr(2)), 16);
    if (second == 'b' || second == 'B') return BigInt(without_separators(literal.substr(2)), 2);
    if (prefixed) return BigInt(without_separators(literal.substr(1)), 8);
    return BigInt(without_separators(literal), 10);
}

}  // namespace factpow
