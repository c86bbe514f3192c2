// The stream operators: `out << x` writes a BigInt as a stream writes a
// long long, and `in >> x` reads one as a stream reads an int.
#include <ios>
#include <istream>
#include <ostream>
#include <string>

#include "factpow/big_int.h"
#include "number/integer/text_support.h"
#include "number/natural/cells.h"
#include "number/natural/radix_text.h"

namespace factpow {
using namespace detail;

namespace {

int base_of(std::ios::fmtflags flags) {
    const std::ios::fmtflags field = flags & std::ios::basefield;
    return field == std::ios::hex ? 16 : field == std::ios::oct ? 8 : 10;
}

// The sign before the digits. A long long writes hexadecimal and octal as
// unsigned (no '+' for showpos); a negative BigInt has no two's complement
// to write, so it takes a '-' there as well.
std::string sign_of(bool negative, std::ios::fmtflags flags) {
    if (negative) return "-";
    return base_of(flags) == 10 && (flags & std::ios::showpos) ? "+" : "";
}

// The base's prefix under showbase: "0x" (or "0X") and "0", none for zero.
std::string prefix_of(bool zero, std::ios::fmtflags flags) {
    if (!(flags & std::ios::showbase) || zero) return "";
    const int base = base_of(flags);
    return base == 16 ? ((flags & std::ios::uppercase) ? "0X" : "0x") : base == 8 ? "0" : "";
}

// The characters of one number read from `source` as `in >> n` reads an
// int, in `base` (8, 10 or 16), or with the base told by the prefix when
// `base` is 0: "0x" or "0X" for 16, another leading 0 for 8, else 10. An
// optional sign ('-' kept, '+' dropped), then the digits; in base 16 an
// optional "0x" before them. `base` becomes the base read in; `digit_count`
// is how many digits came; `at_end` tells whether the input ran out.
std::string read_number_text(std::streambuf& source, int& base, std::size_t& digit_count, bool& at_end) {
    using Traits = std::char_traits<char>;
    std::string text;
    auto c = source.sgetc();
    if (c == '-' || c == '+') {
        if (c == '-') text.push_back('-');
        c = source.snextc();
    }
    const std::size_t first_digit = text.size();
    if ((base == 16 || base == 0) && c == '0') {
        c = source.snextc();
        if (c == 'x' || c == 'X') {
            base = 16;
            c = source.snextc();  // a prefix, not a digit: digits must follow
        } else {
            if (base == 0) base = 8;
            text.push_back('0');
        }
    }
    if (base == 0) base = 10;
    while (!Traits::eq_int_type(c, Traits::eof()) &&
           static_cast<unsigned>(radix_digit_value(static_cast<char>(c))) < static_cast<unsigned>(base)) {
        text.push_back(static_cast<char>(c));
        c = source.snextc();
    }
    at_end = Traits::eq_int_type(c, Traits::eof());
    digit_count = text.size() - first_digit;
    return text;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const BigInt& value) {
    const std::ostream::sentry sentry(out);
    if (!sentry) return out;
    const std::ios::fmtflags flags = out.flags();
    const int base = base_of(flags);
    const DigitCells& cells = cells_or_zero(value.digits);
    const bool zero = is_zero_magnitude(cells);
    const std::string sign = sign_of(value.negative && !zero, flags);
    const std::string prefix = prefix_of(zero, flags);
    const std::string digits =
        base == 10 ? std::string() : radix_text_of_cells(cells, base, (flags & std::ios::uppercase) != 0);
    const std::size_t length = sign.size() + prefix.size() + (base == 10 ? cells.size() : digits.size());

    const std::streamsize width = out.width();
    out.width(0);
    const std::size_t padding =
        width > 0 && static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0;
    const std::ios::fmtflags adjust = flags & std::ios::adjustfield;
    const auto write = [&out](const std::string& text) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    };
    // Internal padding goes after the sign and a "0x", as for a long long
    // (whose octal prefix "0" is a digit there).
    if (adjust != std::ios::left && adjust != std::ios::internal) write_fill(out, padding);
    write(sign);
    if (base == 16) write(prefix);
    if (adjust == std::ios::internal) write_fill(out, padding);
    if (base != 16) write(prefix);
    if (base == 10) {
        write_decimal_digits(out, cells);
    } else {
        write(digits);
    }
    if (adjust == std::ios::left) write_fill(out, padding);
    return out;
}

std::istream& operator>>(std::istream& in, BigInt& value) {
    const std::istream::sentry sentry(in);  // skips white space unless std::noskipws
    if (!sentry) return in;
    const std::ios::fmtflags field = in.flags() & std::ios::basefield;
    int base = field == std::ios::hex ? 16 : field == std::ios::oct ? 8 : field == std::ios::dec ? 10 : 0;
    std::size_t digit_count = 0;
    bool at_end = false;
    const std::string text = read_number_text(*in.rdbuf(), base, digit_count, at_end);
    std::ios::iostate state = at_end ? std::ios::eofbit : std::ios::goodbit;
    if (digit_count == 0) {
        state |= std::ios::failbit;
    } else {
        const bool negative = text[0] == '-';
        assign_digits(value, negative, text.data() + (negative ? 1 : 0), digit_count, base);
    }
    in.setstate(state);
    return in;
}

}  // namespace factpow
