// Decimal and hexadecimal text: which texts parse accepts and what it gives,
// that a rejected text changes nothing, and what print writes.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"

namespace {

std::string printed(const BigInt& value, bool hex) {
    std::ostringstream out;
    value.print(out, hex);
    return out.str();
}

struct ParseCase {
    std::string text;
    const char* expected;  // state afterwards; nullptr: rejected
};

// Each text is parsed into receivers that held 99, -42, negative zero and
// nothing at all; a rejected text must leave each exactly as it was.
void check_parse(const ParseCase& c, bool hex) {
    const BigInt before[] = {dec("99"), dec("-42"), dec("-0"), BigInt()};
    for (const BigInt& old : before) {
        BigInt value = old;
        const bool accepted = value.parse(c.text, hex);
        const std::string label = "parse(\"" + c.text + "\", " + (hex ? "hex" : "dec") + ") into " + state_of(old);
        if (c.expected) {
            EXPECT_TRUE(accepted) << label;
            EXPECT_EQ(state_of(value), c.expected) << label;
        } else {
            EXPECT_FALSE(accepted) << label;
            EXPECT_EQ(value.digits, old.digits) << label;
            EXPECT_EQ(value.negative, old.negative) << label;
        }
    }
}

TEST(DecimalParse, AcceptsAnOptionalMinusAndDigitsOnly) {
    const ParseCase cases[] = {
        {"0", "0"},
        {"000", "0"},
        {"-0", "-0"},
        {"-000", "-0"},
        {"-007", "-7"},
        {"00012300", "12300"},
        {"1000000000000", "1000000000000"},
        {"2147483648", "2147483648"},
        {"-98765432109876543210", "-98765432109876543210"},
        {"", nullptr},
        {"-", nullptr},
        {"12a", nullptr},
        {"+5", nullptr},
        {" 5", nullptr},
        {"5 ", nullptr},
        {"5\n", nullptr},
        {"1-2", nullptr},
        {"--1", nullptr},
        {"ff", nullptr},
        {"1A", nullptr},
        {"1,000", nullptr},
        {"1.5", nullptr},
        {"0x10", nullptr},
        {"\xBF\xE9", nullptr},
        {std::string("12\xB9", 3), nullptr},
        {std::string("1\0" "2", 3), nullptr},
        {"\xA0" "5", nullptr},
    };
    for (const auto& c : cases) check_parse(c, false);
}

TEST(HexParse, AcceptsBothLetterCases) {
    const ParseCase cases[] = {
        {"ff", "255"},
        {"FF", "255"},
        {"fF", "255"},
        {"-ff", "-255"},
        {"00ff", "255"},
        {"10", "16"},
        {"1A", "26"},
        {"12a", "298"},
        {"aBcDeF", "11259375"},
        {"1000000000000", "281474976710656"},
        {"FFFFFFFFFFFFFFFF", "18446744073709551615"},
        {"10000000000000000", "18446744073709551616"},
        {"7fffffff", "2147483647"},
        {"80000000", "2147483648"},
        {"0", "0"},
        {"000", "0"},
        {"-0", "-0"},
        {"-000", "-0"},
        {"-", nullptr},
        {"", nullptr},
        {"1g", nullptr},
        {"0x1A", nullptr},
        {"1h", nullptr},
        {"+5", nullptr},
        {" 5", nullptr},
        {"--1", nullptr},
        {"a-1", nullptr},
        {"\xC1", nullptr},
    };
    for (const auto& c : cases) check_parse(c, true);
}

TEST(Print, WritesSignAndDigitsOnly) {
    struct Case {
        const char* value;
        const char* decimal;
        const char* hex;
    };
    const Case cases[] = {
        {"0", "0", "0"},
        {"-0", "-0", "-0"},
        {"15", "15", "F"},
        {"16", "16", "10"},
        {"-1", "-1", "-1"},
        {"99", "99", "63"},
        {"255", "255", "FF"},
        {"-16017", "-16017", "-3E91"},
        {"268435455", "268435455", "FFFFFFF"},
        {"268435456", "268435456", "10000000"},
        {"1000000000000", "1000000000000", "E8D4A51000"},
        {"18446744073709551616", "18446744073709551616", "10000000000000000"},
        {"-12300", "-12300", "-300C"},
    };
    for (const auto& c : cases) {
        const BigInt value = dec(c.value);
        EXPECT_EQ(printed(value, false), c.decimal) << c.value;
        EXPECT_EQ(printed(value, true), c.hex) << c.value;
        EXPECT_EQ(state_of(value), c.value) << "print changed the value";
    }
}

TEST(Print, StreamInsertionIsDecimalAndChains) {
    std::ostringstream out;
    out << dec("-0") << '|' << dec("255") << '|' << dec("-12") << "\n";
    EXPECT_EQ(out.str(), "-0|255|-12\n");
}

TEST(TextRoundTrip, GivesBackCanonicalText) {
    struct Case {
        const char* text;
        bool hex;
        const char* printed;
    };
    const Case cases[] = {
        {"-00012300", false, "-12300"},
        {"000", false, "0"},
        {"-000", false, "-0"},
        {"00aBcDeF", true, "ABCDEF"},
        {"-000", true, "-0"},
        {"-0001a2B3c", true, "-1A2B3C"},
    };
    for (const auto& c : cases) {
        BigInt value;
        ASSERT_TRUE(value.parse(c.text, c.hex)) << c.text;
        EXPECT_EQ(printed(value, c.hex), c.printed) << c.text;
    }
}

}  // namespace
