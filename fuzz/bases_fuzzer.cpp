// Fuzzes text in every base from 2 to 36 through the value interface: the
// text constructor, from_text, from_chars, to_string and to_chars.
//
// Input: byte 0 chooses the base (2 + byte % 35); the rest is the text.
// Checks: from_text accepts exactly an optional '+' or '-' followed by one or
// more digits of the base (either letter case), and the constructor throws
// for the rest, naming the position where the form breaks; from_chars reads
// exactly an optional '-' and the longest run of digits; an accepted value
// agrees with GMP in decimal and in its base, is never a negative zero, and
// to_chars writes its text in lower case.
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

constexpr std::size_t kMaxTextLength = 3000;

int digit_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// The end of the run of digits of `base` from `at`.
std::size_t digits_end(const std::string& text, std::size_t at, int base) {
    while (at < text.size() && digit_value(static_cast<unsigned char>(text[at])) < base) ++at;
    return at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1 || size > kMaxTextLength + 1) return 0;
    const int base = 2 + data[0] % 35;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // The form: where it breaks (npos where the whole text is in it).
    const bool has_sign = !text.empty() && (text[0] == '+' || text[0] == '-');
    const std::size_t first_digit = has_sign ? 1 : 0;
    const std::size_t end = digits_end(text, first_digit, base);
    const bool in_form = end > first_digit && end == text.size();

    const auto read = BigInt::from_text(text, base);
    FUZZ_CHECK(read.has_value() == in_form, "from_text in base %d: %d for a text of %zu bytes", base,
               read.has_value(), text.size());
    try {
        const BigInt constructed(text, base);
        FUZZ_CHECK(in_form, "the constructor took a text from_text refuses");
    } catch (const std::invalid_argument& error) {
        FUZZ_CHECK(!in_form, "the constructor refused a text in the form: %s", error.what());
        const std::string where = text.empty() ? "empty text" : "position " + std::to_string(end);
        FUZZ_CHECK(std::string(error.what()).find(where) != std::string::npos, "'%s' does not say %s", error.what(),
                   where.c_str());
    }

    // from_chars: an optional '-' only, then the longest run of digits.
    const bool minus = !text.empty() && text[0] == '-';
    const std::size_t chars_end = digits_end(text, minus ? 1 : 0, base);
    const bool chars_read = chars_end > (minus ? 1u : 0u);
    BigInt from_chars = 77;
    const auto result = factpow::from_chars(text.data(), text.data() + text.size(), from_chars, base);
    FUZZ_CHECK((result.ec == std::errc()) == chars_read, "from_chars in base %d: error %d", base,
               static_cast<int>(result.ec));
    FUZZ_CHECK(result.ptr == text.data() + (chars_read ? chars_end : 0), "from_chars stopped at %td, not %zu",
               result.ptr - text.data(), chars_read ? chars_end : 0);
    if (!chars_read) FUZZ_CHECK(from_chars == 77, "a refused from_chars changed the value");
    if (!in_form) return 0;

    const BigInt& value = *read;
    FUZZ_CHECK(is_normalized(value), "not normalized: %s", describe(value).c_str());
    Mpz magnitude;
    const std::string digits = text.substr(first_digit);
    FUZZ_CHECK(mpz_set_str(magnitude.v, digits.c_str(), base) == 0, "GMP refused '%s'", digits.c_str());
    const bool zero = mpz_sgn(magnitude.v) == 0;
    const std::string sign = text[0] == '-' && !zero ? "-" : "";
    FUZZ_CHECK(!value.negative || !zero, "a negative zero from '%s'", text.c_str());
    FUZZ_CHECK(magnitude_text(value) == magnitude.text(10), "cells %s, GMP says %s", describe(value).c_str(),
               magnitude.text(10).c_str());
    if (chars_read && chars_end == text.size()) FUZZ_CHECK(from_chars == value, "from_chars and from_text differ");

    const std::string expected = sign + magnitude.text(base);
    std::string upper_case = expected;
    for (char& c : upper_case) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    FUZZ_CHECK(to_string(value, base) == upper_case, "to_string in base %d gave %.60s, GMP says %.60s", base,
               to_string(value, base).c_str(), upper_case.c_str());
    std::vector<char> buffer(expected.size());
    const auto written = factpow::to_chars(buffer.data(), buffer.data() + buffer.size(), value, base);
    FUZZ_CHECK(written.ec == std::errc() && std::string(buffer.data(), written.ptr) == expected,
               "to_chars in base %d", base);
    if (!buffer.empty()) {
        const auto short_result = factpow::to_chars(buffer.data(), buffer.data() + buffer.size() - 1, value, base);
        FUZZ_CHECK(short_result.ec == std::errc::value_too_large && short_result.ptr == buffer.data() + buffer.size() - 1,
                   "to_chars into a buffer one short");
    }
    return 0;
}
