// Text in bases 2, 4, 8 and 32 of a decimal value, and back.
//
// A digit of a power-of-two base is a fixed group of bits, so these bases
// are the hexadecimal conversion (hex_text.cpp, which goes through the
// value's binary words) with the bits of its digits regrouped: one linear
// pass over the text, from its least significant digit up, against the
// conversion's O(M(n) log n).
#include <algorithm>
#include <string>

#include "number/natural/hex_text.h"
#include "number/natural/radix_text.h"

namespace factpow::detail {

namespace {

constexpr int kHexBits = 4;

// Regroups the digits in[0, count) of in_bits bits each into digits of
// out_bits bits (at most 5 either), written backwards from out_end, leading
// zero digits included; returns how many were written:
// ceil(count * in_bits / out_bits).
std::size_t regroup_digits(const char* in, std::size_t count, int in_bits, char* out_end, int out_bits,
                           bool upper_case) {
    const unsigned mask = (1u << out_bits) - 1;
    char* out = out_end;
    unsigned pending = 0;  // bits not yet written, fewer than out_bits + in_bits
    int pending_bits = 0;
    for (const char* c = in + count; c-- > in;) {
        pending |= static_cast<unsigned>(radix_digit_value(*c)) << pending_bits;
        pending_bits += in_bits;
        for (; pending_bits >= out_bits; pending_bits -= out_bits, pending >>= out_bits) {
            *--out = radix_digit_char(static_cast<int>(pending & mask), upper_case);
        }
    }
    if (pending_bits > 0) *--out = radix_digit_char(static_cast<int>(pending), upper_case);
    return static_cast<std::size_t>(out_end - out);
}

}  // namespace

DigitCells cells_of_binary_radix_text(const char* text, std::size_t count, int base_bits) {
    const std::size_t hex_count = (count * base_bits + kHexBits - 1) / kHexBits;
    std::string hex(hex_count, '0');
    regroup_digits(text, count, base_bits, &hex[0] + hex_count, kHexBits, true);
    return cells_of_hex_text(hex, 0);
}

std::string binary_radix_text_of_cells(const DigitCells& cells, int base_bits, bool upper_case) {
    const std::string hex = hex_text_of_cells(cells_or_zero(cells));
    const std::size_t count = (hex.size() * kHexBits + base_bits - 1) / base_bits;
    std::string text(count, '0');
    regroup_digits(hex.data(), hex.size(), kHexBits, &text[0] + count, base_bits, upper_case);
    const std::size_t leading_zeros = std::min(text.find_first_not_of('0'), count - 1);
    text.erase(0, leading_zeros);
    return text;
}

}  // namespace factpow::detail
