// format_text: a BigInt written by format options, as std::format
// and fmt write an int (the formatters in big_int.h and factpow/fmt.h).
#include <string>

#include "factpow/big_int.h"
#include "number/natural/cells.h"
#include "number/natural/radix_text.h"

namespace factpow {
using namespace detail;

namespace {

int base_of_type(char type) {
    switch (type) {
        case 'x':
        case 'X': return 16;
        case 'b':
        case 'B': return 2;
        case 'o': return 8;
        default: return 10;
    }
}

// The prefix '#' asks for: none in decimal, and none for octal zero (whose
// one digit is already a leading 0).
std::string prefix_of(const FormatOptions& options, bool zero) {
    if (!options.alternate) return "";
    switch (options.type) {
        case 'x': return "0x";
        case 'X': return "0X";
        case 'b': return "0b";
        case 'B': return "0B";
        case 'o': return zero ? "" : "0";
        default: return "";
    }
}

std::string fill_of(const FormatOptions& options, std::size_t count) {
    std::string fill;
    fill.reserve(count * static_cast<std::size_t>(options.fill_size));
    for (std::size_t i = 0; i < count; ++i) fill.append(options.fill, static_cast<std::size_t>(options.fill_size));
    return fill;
}

}  // namespace

std::string format_text(const BigInt& value, const FormatOptions& options) {
    const DigitCells& cells = cells_or_zero(value.digits);
    const bool zero = is_zero_magnitude(cells);
    const bool upper_case = options.type == 'X' || options.type == 'B';
    const std::string sign = value.negative && !zero ? "-" : options.sign == '+' ? "+" : options.sign == ' ' ? " " : "";
    const std::string head = sign + prefix_of(options, zero);
    const std::string digits = radix_text_of_cells(cells, base_of_type(options.type), upper_case);
    const std::size_t length = head.size() + digits.size();
    if (options.width <= length) return head + digits;
    const std::size_t padding = options.width - length;
    if (options.align == 0 && options.zero_pad) return head + std::string(padding, '0') + digits;
    if (options.align == '<') return head + digits + fill_of(options, padding);
    if (options.align == '^') return fill_of(options, padding / 2) + head + digits + fill_of(options, padding - padding / 2);
    return fill_of(options, padding) + head + digits;
}

}  // namespace factpow
