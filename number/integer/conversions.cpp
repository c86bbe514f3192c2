// BigInt's conversions as a value type: from built-in integers and text, to
// text and int64_t, stream extraction, and the hash that agrees with ==.
#include <limits>
#include <sstream>
#include <stdexcept>

#include "number/big_int.h"
#include "number/natural/hex_text.h"
#include "number/natural/cells.h"

namespace {

// Whether text in `base` is hexadecimal; only bases 10 and 16 exist.
bool is_hex_base(int base) {
    if (base == 10) return false;
    if (base == 16) return true;
    throw std::invalid_argument("BigInt: base " + std::to_string(base) + " is not 10 or 16");
}

bool is_digit_of_radix(int c, bool hex) {
    return hex ? hex_digit_value(static_cast<char>(c)) >= 0 : c >= '0' && c <= '9';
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
    while (!Traits::eq_int_type(c, Traits::eof()) && is_digit_of_radix(c, hex)) {
        text.push_back(static_cast<char>(c));
        c = source.snextc();
    }
    at_end = Traits::eq_int_type(c, Traits::eof());
    digit_count = text.size() - first_digit;
    return text;
}

}  // namespace

void BigInt::assign_sign_and_magnitude(bool is_negative_value, unsigned long long magnitude) {
    const std::size_t previous = digits.size();
    digits.clear();
    negative = is_negative_value && magnitude != 0;
    do {
        digits.push_back(static_cast<int32_t>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    release_after_shrinking(digits, previous);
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
    std::ostringstream out;
    value.print(out, hex);
    return std::move(out).str();
}

std::optional<int64_t> to_int64(const BigInt& value) {
    // 19 decimal digits hold every int64_t and fit uint64_t.
    constexpr std::size_t kMostDigits = std::numeric_limits<int64_t>::digits10 + 1;
    const std::size_t length = significant_length(value.digits);
    if (length > kMostDigits) return std::nullopt;
    uint64_t magnitude = 0;
    for (std::size_t i = length; i-- > 0;) magnitude = magnitude * 10 + static_cast<uint64_t>(value.digits[i]);
    constexpr uint64_t kMostPositive = std::numeric_limits<int64_t>::max();
    if (!value.negative) {
        if (magnitude > kMostPositive) return std::nullopt;
        return static_cast<int64_t>(magnitude);
    }
    if (magnitude > kMostPositive + 1) return std::nullopt;
    // -(m - 1) - 1 stays in range for m = 2^63.
    return magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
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

// FNV-1a over the significant digits, then the sign of a non-zero value:
// padding cells, an empty value and negative zero hash as plain zero does.
std::size_t hash_value(const BigInt& value) noexcept {
    constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
    constexpr uint64_t kPrime = 1099511628211ull;
    const std::size_t length = significant_length(value.digits);
    uint64_t hash = kOffsetBasis;
    for (std::size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<uint64_t>(value.digits[i])) * kPrime;
    if (length != 0 && value.negative) hash = (hash ^ 0xFF) * kPrime;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}
