// BigInt through fmt (factpow/fmt.h) against fmt's own formatting of a long
// long of the same value, byte for byte, over values and every combination
// of fill and alignment, sign, '#', '0', width and integer type; values
// beyond a long long against GMP's digits; and the format options refused.
#include <fmt/format.h>
#include <gmp.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "factpow/fmt.h"
#include "tests/gmp_support.h"

using factpow::BigInt;

namespace {

// A format options, and the one that gives a long long the same text. They
// differ where fmt before version 10 departs from std::format: given an
// alignment, std::format (and fmt since 10) ignores a '0' flag, which fmt 9
// takes as a fill of zeros ("{:<04}" of 1 is "1000"). BigInt writes what
// std::format writes, so the model there is the format options without the
// '0'.
struct Case {
    std::string options;
    std::string model;
};

std::vector<Case> every_format() {
    std::vector<Case> all;
    for (const char* align : {"", "<", ">", "^", "*<", "*>", "*^", "\xC3\xA9^", "0>"}) {
        for (const char* sign : {"", "+", "-", " "}) {
            for (const char* alternate : {"", "#"}) {
                for (const char* zero : {"", "0"}) {
                    for (const char* width : {"", "1", "7", "30"}) {
                        for (const char* type : {"", "d", "x", "X", "b", "B", "o"}) {
                            const std::string before_zero = std::string(align) + sign + alternate;
                            const std::string after_zero = std::string(width) + type;
                            const bool zero_ignored = FMT_VERSION < 100000 && *align != '\0';
                            all.push_back({before_zero + zero + after_zero,
                                           before_zero + (zero_ignored ? "" : zero) + after_zero});
                        }
                    }
                }
            }
        }
    }
    return all;
}

TEST(FmtFormatter, FormatsAsFmtFormatsALongLong) {
    const long long values[] = {0, 1, 7, 8, 15, 16, 255, -1, -8, -255, 123456789, -987654321, LLONG_MAX, LLONG_MIN};
    const std::vector<Case> options_list = every_format();
    for (const long long v : values) {
        const BigInt big(v);
        for (const Case& c : options_list) {
            const std::string format = "{:" + c.options + "}|{}";
            const std::string model = "{:" + c.model + "}|{}";
            EXPECT_EQ(fmt::format(fmt::runtime(format), big, big), fmt::format(fmt::runtime(model), v, v))
                << v << " with " << format;
        }
    }
}

TEST(FmtFormatter, LongValuesCheckedFormatStringsAndRefusals) {
    Mpz value;
    mpz_ui_pow_ui(value.get(), 7, 300);
    mpz_neg(value.get(), value.get());
    const BigInt big(value.text(10));
    const std::string magnitude_hex = value.text(16).substr(1);
    EXPECT_EQ(fmt::format(FMT_STRING("{:#x}"), big), "-0x" + magnitude_hex);
    EXPECT_EQ(fmt::format(FMT_STRING("{:B}"), -big), value.text(2).substr(1));
    EXPECT_EQ(fmt::format("{:*^400o}", big).size(), 400u);
    BigInt negative_zero;
    ASSERT_TRUE(negative_zero.parse("-0", false));
    EXPECT_EQ(fmt::format("{:+}|{:#o}|{:#x}", negative_zero, negative_zero, negative_zero), "+0|0|0x0");

    for (const char* refused : {"{:.3}", "{:c}", "{:L}", "{:{}}", "{:s}", "{:e}", "{:}<5}", "{:5x3}"}) {
        EXPECT_THROW(static_cast<void>(fmt::format(fmt::runtime(refused), big, 5)), fmt::format_error) << refused;
    }
}

}  // namespace
