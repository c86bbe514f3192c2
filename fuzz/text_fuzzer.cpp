// Fuzzes BigInt::parse and BigInt::print in both radixes.
//
// Input: byte 0 chooses the radix (bit 0) and the receiver's value before the
// parse (bits 1-2: empty, 99, -1234, negative zero); the rest is the text.
// Checks: a rejected text leaves sign and cells exactly as they were; an
// accepted one gives a normalized value that prints back in its own radix as
// the text less its leading zeros (upper case in hex, "0"/"-0" for zeros only),
// and whose value in the other radix agrees with GMP.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"

using factpow::BigInt;

namespace {

constexpr std::size_t kMaxTextLength = 3000;

bool in_radix(unsigned char c, bool hex) {
    if (c >= '0' && c <= '9') return true;
    return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// The text's fate by the rules of the format: an optional leading '-', then
// one or more digits of the radix, nothing else.
bool should_accept(const std::string& text, bool hex) {
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start == text.size()) return false;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (!in_radix(static_cast<unsigned char>(text[i]), hex)) return false;
    }
    return true;
}

void set_initial(BigInt& value, int kind) {
    switch (kind) {
        case 0: break;  // empty, as default-constructed
        case 1: value.assign(99); break;
        case 2: value.assign(-1234); break;
        default: value.digits = {0}; value.negative = true; break;
    }
}

std::string printed(const BigInt& value, bool hex) {
    std::ostringstream out;
    value.print(out, hex);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1 || size > kMaxTextLength + 1) return 0;
    const bool hex = data[0] & 1;
    const int initial_kind = (data[0] >> 1) & 3;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    BigInt value;
    set_initial(value, initial_kind);
    const BigInt before = value;
    const bool accepted = value.parse(text, hex);
    const bool expected = should_accept(text, hex);
    FUZZ_CHECK(accepted == expected, "parse returned %d for a text of %zu bytes (hex %d)", accepted,
               text.size(), hex);
    if (!accepted) {
        FUZZ_CHECK(value.negative == before.negative && value.digits == before.digits,
                   "rejected text changed the value: %s -> %s", describe(before).c_str(),
                   describe(value).c_str());
        return 0;
    }

    const bool is_signed = text[0] == '-';
    FUZZ_CHECK(is_normalized(value), "not normalized: %s", describe(value).c_str());
    FUZZ_CHECK(value.negative == is_signed, "sign %d for a text signed %d", value.negative, is_signed);

    // The digit part without its leading zeros, upper case.
    std::string digits = text.substr(is_signed ? 1 : 0);
    const std::size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? "0" : digits.substr(first);
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string sign = is_signed ? "-" : "";

    FUZZ_CHECK(printed(value, hex) == sign + digits, "print(%d) of '%s' gave '%s'", hex, text.c_str(),
               printed(value, hex).c_str());

    // The other radix, against GMP.
    Mpz magnitude;
    FUZZ_CHECK(mpz_set_str(magnitude.v, digits.c_str(), hex ? 16 : 10) == 0, "GMP refused '%s'",
               digits.c_str());
    std::string decimal = magnitude.text(10);
    std::string hexadecimal = magnitude.text(16);
    for (char& c : hexadecimal) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    FUZZ_CHECK(magnitude_text(value) == decimal, "cells of '%s' are %s, GMP says %s", text.c_str(),
               describe(value).c_str(), decimal.c_str());
    FUZZ_CHECK(printed(value, false) == sign + decimal, "decimal print '%s', GMP says '%s%s'",
               printed(value, false).c_str(), sign.c_str(), decimal.c_str());
    FUZZ_CHECK(printed(value, true) == sign + hexadecimal, "hex print '%s', GMP says '%s%s'",
               printed(value, true).c_str(), sign.c_str(), hexadecimal.c_str());
    // operator<< writes what print writes, but never a negative zero.
    std::ostringstream inserted;
    inserted << value;
    const std::string shown = digits == "0" ? "0" : printed(value, false);
    FUZZ_CHECK(inserted.str() == shown, "operator<< wrote '%s' for '%s'", inserted.str().c_str(), shown.c_str());

    // Printing does not change the value, and its text reads back to it.
    for (const bool radix : {false, true}) {
        BigInt again;
        FUZZ_CHECK(again.parse(printed(value, radix), radix) && again.equals(value),
                   "print(%d)/parse round trip of %s", radix, describe(value).c_str());
    }
    return 0;
}
