// Decimal and hexadecimal text: which texts parse accepts and what it gives,
// that a rejected text changes nothing, and what print writes.
#include <ios>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"
#include "tests/vector_kernels_fixture.h"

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

// The member writes a negative zero as it is; the stream operator, a value
// operation, never does.
TEST(Print, StreamInsertionShowsNoNegativeZeroAndChains) {
    std::ostringstream out;
    out << dec("-0") << '|' << dec("255") << '|' << dec("-12") << "\n";
    EXPECT_EQ(out.str(), "0|255|-12\n");
}

// How a stream is set up before an insertion: width, fill and alignment.
struct Format {
    int width;
    char fill;
    std::ios::fmtflags adjust;  // 0: none set, which aligns right
};

const Format kFormats[] = {
    {0, ' ', {}},
    {1, '*', {}},
    {6, ' ', {}},
    {6, '*', {}},
    {6, '*', std::ios::right},
    {6, '*', std::ios::left},
    {6, '*', std::ios::internal},
    {12, '0', std::ios::internal},
    {12, '#', std::ios::left},
    {3, '*', std::ios::internal},  // narrower than some values: no padding
};

void set_up(std::ostream& out, const Format& format) {
    out.width(format.width);
    out.fill(format.fill);
    out.setf(format.adjust, std::ios::adjustfield);
}

std::string format_label(const Format& format) {
    const char* adjust = format.adjust == std::ios::left       ? "left"
                         : format.adjust == std::ios::right    ? "right"
                         : format.adjust == std::ios::internal ? "internal"
                                                               : "none";
    return "width " + std::to_string(format.width) + " fill '" + format.fill + "' " + adjust;
}

// The text and what follows it: a width left standing would pad the '|'.
template <typename Value>
std::string inserted(const Value& value, const Format& format) {
    std::ostringstream out;
    set_up(out, format);
    out << value << '|';
    return out.str();
}

std::string printed(const BigInt& value, bool hex, const Format& format) {
    std::ostringstream out;
    set_up(out, format);
    value.print(out, hex);
    out << '|';
    return out.str();
}

TEST(Print, HonoursWidthFillAndAlignmentAsInt) {
    for (const int value : {0, 7, -7, 123, -123, 99999, -100000, 2147483647, -2147483647 - 1}) {
        const BigInt big = dec(std::to_string(value));
        for (const Format& format : kFormats) {
            const std::string expected = inserted(value, format);
            const std::string label = std::to_string(value) + ", " + format_label(format);
            EXPECT_EQ(inserted(big, format), expected) << label;
            EXPECT_EQ(printed(big, false, format), expected) << label;
        }
    }
}

TEST(Print, HexIsPaddedTheSameWay) {
    // Non-negative values against int in upper-case hex with the same flags.
    for (const int value : {0, 15, 255, 16017, 2147483647}) {
        const BigInt big = dec(std::to_string(value));
        for (const Format& format : kFormats) {
            std::ostringstream expected;
            expected << std::hex << std::uppercase;
            set_up(expected, format);
            expected << value << '|';
            EXPECT_EQ(printed(big, true, format), expected.str()) << value << ", " << format_label(format);
        }
    }
    // int writes negative values in hex as two's complement; worked by hand.
    struct Case {
        const char* value;
        Format format;
        const char* expected;
    };
    const Case cases[] = {
        {"-255", {6, '*', {}}, "***-FF|"},
        {"-255", {6, '*', std::ios::left}, "-FF***|"},
        {"-255", {6, '*', std::ios::internal}, "-***FF|"},
        {"-0", {4, '0', std::ios::internal}, "-000|"},
        {"-16017", {2, '*', std::ios::internal}, "-3E91|"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printed(dec(c.value), true, c.format), c.expected) << c.value << ", " << format_label(c.format);
    }
}

// Values longer than the block in which digits are written.
TEST(Print, PadsValuesOfManyDigits) {
    const std::string digits = "1" + std::string(40000, '0');
    const BigInt positive = dec(digits);
    const BigInt negative = dec("-" + digits);
    EXPECT_EQ(inserted(positive, {40010, '#', {}}), std::string(9, '#') + digits + "|");
    EXPECT_EQ(inserted(negative, {40010, '#', std::ios::internal}), "-" + std::string(8, '#') + digits + "|");
    EXPECT_EQ(inserted(negative, {40010, '#', std::ios::left}), "-" + digits + std::string(8, '#') + "|");
    EXPECT_EQ(inserted(negative, {5, '#', {}}), "-" + digits + "|");
}

// Long texts go through the digit conversion in blocks and vector lanes:
// lengths around the lane and block sizes, each digit at each position
// (the digit at i is (7 * i + length) mod 10 in the text's order), a bad
// character at each end and in the middle. The expected cells are the
// text's characters in reverse order, as the fixture builder reads them.
class LongDecimalText : public VectorAndPortable {};

TEST_P(LongDecimalText, ParsesAndPrintsEveryLength) {
    for (std::size_t length : {1u, 7u, 8u, 31u, 32u, 33u, 63u, 255u, 256u, 257u, 1000u, 16383u, 16384u, 16385u, 40000u}) {
        std::string digits(length, '0');
        for (std::size_t i = 0; i < length; ++i) digits[i] = static_cast<char>('0' + (7 * i + length) % 10);
        if (digits[0] == '0') digits[0] = '5';
        for (const bool negative : {false, true}) {
            const std::string text = (negative ? "-" : "") + digits;
            BigInt value;
            ASSERT_TRUE(value.parse(text, false)) << length;
            EXPECT_EQ(value.digits, dec(text).digits) << length;
            EXPECT_EQ(value.negative, negative) << length;
            EXPECT_EQ(to_string(value), text) << length;
            EXPECT_EQ(printed(value, false), text) << length;
        }
        for (const std::size_t bad : {std::size_t{0}, length / 2, length - 1}) {
            std::string wrong = digits;
            wrong[bad] = bad % 2 ? '/' : ':';  // the characters either side of the digits
            BigInt value = dec("42");
            EXPECT_FALSE(value.parse(wrong, false)) << length << " at " << bad;
            EXPECT_EQ(state_of(value), "42");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VectorAndPortableKernels, LongDecimalText, ::testing::Values(true, false), kernels_name);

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
