// `out << x` against `out << n` for a long long of the same value, byte for
// byte, over values and every combination of the base, showbase, showpos,
// uppercase, width, fill and alignment. Where a long long writes its two's
// complement (a negative value in hex or octal), the model is the '-'
// followed by what the long long writes for the magnitude.
#include <gtest/gtest.h>

#include <climits>
#include <ios>
#include <sstream>
#include <string>

#include "factpow/big_int.h"
#include "tests/gmp_support.h"

using factpow::BigInt;

namespace {

struct Flags {
    std::ios::fmtflags flags;
    std::streamsize width;
    char fill;
};

template <typename Value>
std::string inserted(const Value& value, const Flags& f) {
    std::ostringstream out;
    out.flags(f.flags);
    out.width(f.width);
    out.fill(f.fill);
    out << value << '|' << value;  // the width applies to the first only
    return out.str();
}

// What a stream writes for -magnitude in hex or octal: '-' then the
// magnitude's text, the padding after the '-' under std::internal.
std::string negative_model(unsigned long long magnitude, Flags f) {
    const std::ios::fmtflags adjust = f.flags & std::ios::adjustfield;
    Flags unpadded = f;
    unpadded.width = adjust == std::ios::internal ? (f.width > 0 ? f.width - 1 : 0) : 0;
    const std::string text = inserted(magnitude, unpadded);
    const std::string first = "-" + text.substr(0, text.find('|'));
    const std::string second = "-" + text.substr(text.find('|') + 1);
    std::string padding;
    if (adjust != std::ios::internal && f.width > static_cast<std::streamsize>(first.size())) {
        padding.assign(static_cast<std::size_t>(f.width) - first.size(), f.fill);
    }
    return (adjust == std::ios::left ? first + padding : padding + first) + "|" + second;
}

std::vector<Flags> every_combination() {
    std::vector<Flags> all;
    for (const auto base : {std::ios::dec, std::ios::hex, std::ios::oct, std::ios::fmtflags{}}) {
        for (const auto adjust : {std::ios::fmtflags{}, std::ios::left, std::ios::right, std::ios::internal}) {
            for (int extras = 0; extras < 8; ++extras) {
                std::ios::fmtflags flags = base | adjust;
                if (extras & 1) flags |= std::ios::showbase;
                if (extras & 2) flags |= std::ios::showpos;
                if (extras & 4) flags |= std::ios::uppercase;
                for (const std::streamsize width : {0, 1, 5, 24}) all.push_back({flags, width, width == 5 ? '*' : ' '});
            }
        }
    }
    return all;
}

TEST(StreamInsertion, WritesAsALongLongDoes) {
    const long long values[] = {0, 1, 7, 8, 10, 15, 16, 255, 4095, 123456789, LLONG_MAX,
                                -1, -8, -10, -255, -123456789, LLONG_MIN + 1, LLONG_MIN};
    for (const long long v : values) {
        const BigInt big(v);
        for (const Flags& f : every_combination()) {
            SCOPED_TRACE(std::to_string(v) + " flags " + std::to_string(f.flags) + " width " + std::to_string(f.width));
            const bool two_complement = v < 0 && (f.flags & (std::ios::hex | std::ios::oct));
            const unsigned long long magnitude = v < 0 ? 0 - static_cast<unsigned long long>(v) : v;
            const std::string expected = two_complement ? negative_model(magnitude, f) : inserted(v, f);
            EXPECT_EQ(inserted(big, f), expected);
        }
    }
}

// Beyond a long long: the digits against GMP's, the rest as above; and a
// negative zero, which is written as zero.
TEST(StreamInsertion, LongValuesAndNegativeZero) {
    Mpz value;
    mpz_ui_pow_ui(value.get(), 3, 200);
    const BigInt big(value.text(10));
    EXPECT_EQ(inserted(big, {std::ios::hex | std::ios::showbase, 0, ' '}), "0x" + value.text(16) + "|0x" + value.text(16));
    EXPECT_EQ(inserted(-big, {std::ios::oct | std::ios::showbase | std::ios::internal, 0, ' '}),
              "-0" + value.text(8) + "|-0" + value.text(8));
    EXPECT_EQ(inserted(big, {std::ios::hex | std::ios::uppercase, 0, ' '}),
              upper(value.text(16)) + "|" + upper(value.text(16)));

    BigInt negative_zero;
    ASSERT_TRUE(negative_zero.parse("-0", false));
    for (const Flags& f : every_combination()) EXPECT_EQ(inserted(negative_zero, f), inserted(0LL, f));
}

}  // namespace
