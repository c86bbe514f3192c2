// Hexadecimal text. The value stays decimal, so the change of radix is done
// with BigInt's own arithmetic: reading multiplies by a power of 16 and adds,
// writing divides by a power of 16. Six hex digits (16^6 = 16,777,216) are
// taken per step: an eight-digit factor that multiplication applies as one
// machine word, and a divisor that division handles as one.
#include "number/hex_text.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kHexDigitsPerStep = 6;
constexpr int32_t kHexStepRadix = int32_t{1} << (4 * kHexDigitsPerStep);

}  // namespace

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

DigitCells hex_text_magnitude(const std::string& text, std::size_t start) {
    BigInt accumulator;
    accumulator.assign(0);
    BigInt operand;
    std::size_t i = start;
    while (i < text.size()) {
        const std::size_t step = std::min<std::size_t>(kHexDigitsPerStep, text.size() - i);
        int32_t chunk = 0;
        for (std::size_t k = 0; k < step; ++k) chunk = chunk * 16 + hex_digit_value(text[i + k]);
        operand.assign(int32_t{1} << (4 * step));
        accumulator.multiply(operand);
        operand.assign(chunk);
        accumulator.add(operand);
        i += step;
    }
    return std::move(accumulator.digits);
}

std::string hex_text_of_magnitude(const BigInt& value) {
    static const char kDigitChars[] = "0123456789ABCDEF";
    BigInt rest;
    rest.copy_from(value);
    rest.negative = false;
    BigInt radix;
    radix.assign(kHexStepRadix);
    BigInt remainder;
    std::string reversed;  // least significant hex digit first
    do {
        rest.divide(radix, remainder);
        int32_t chunk = 0;
        for (std::size_t k = remainder.digits.size(); k-- > 0;) chunk = chunk * 10 + remainder.digits[k];
        for (int k = 0; k < kHexDigitsPerStep; ++k) {
            reversed.push_back(kDigitChars[chunk & 15]);
            chunk >>= 4;
        }
    } while (!(rest.digits.size() == 1 && rest.digits[0] == 0));
    // The top step wrote leading zeros; keep one digit at least.
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
    return std::string(reversed.rbegin(), reversed.rend());
}
