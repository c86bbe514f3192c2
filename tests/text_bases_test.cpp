// Text in every base from 2 to 36 through the public interface: the text
// constructor, from_text, to_string, from_chars and to_chars, against
// GMP's mpz_set_str and mpz_get_str, and against the standard's
// from_chars and to_chars for a long long where the value fits one; the
// positions the constructor's message gives.
#include <gmp.h>
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "factpow/big_int.h"
#include "tests/gmp_support.h"

using factpow::BigInt;

namespace {

// Indexes a table of 36 digits in the chosen case, so d must be from 0 to 35; a base's largest
// digit is digit_char(base - 1, ...).
char digit_char(int d, bool upper_case) {
    return (upper_case ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "0123456789abcdefghijklmnopqrstuvwxyz")[d];
}

// Digits of `base` with the letters in random case, the first not zero.
std::string random_digits(Operands& source, std::size_t n, int base) {
    // The first digit is a draw below base - 1 plus one, so it is never zero; the loop then adds
    // digits up to n, and n of 0 still gives one digit.
    std::string text(1, digit_char(1 + static_cast<int>(source.below(static_cast<uint64_t>(base - 1))), source.coin()));
    while (text.size() < n) text.push_back(digit_char(static_cast<int>(source.below(static_cast<uint64_t>(base))), source.coin()));
    return text;
}

// Every way in of a text in `base` (the constructor, from_text, from_chars
// after its '+' is dropped) and every way out, against GMP.
void expect_text_agrees(const std::string& text, int base) {
    SCOPED_TRACE("base " + std::to_string(base) + ": " + text.substr(0, 40));
    // GMP is handed the digits alone, past one '-' or '+', and the sign is put back by mpz_neg.
    const bool negative = text[0] == '-';
    const std::size_t first_digit = text[0] == '-' || text[0] == '+' ? 1 : 0;
    Mpz expected;
    ASSERT_EQ(mpz_set_str(expected.get(), text.c_str() + first_digit, base), 0);
    if (negative) mpz_neg(expected.get(), expected.get());
    // GMP's text is the model for both ways out: to_chars must match it as it is, and to_string
    // must match its upper-case form.
    const std::string lower = expected.text(base);

    const BigInt constructed(text, base);
    EXPECT_TRUE(same_text(to_string(constructed), expected.text(10)));
    const auto from_text = BigInt::from_text(text, base);
    ASSERT_TRUE(from_text.has_value());
    EXPECT_TRUE(*from_text == constructed);

    // The '+' is dropped for from_chars and the '-' kept, as for the standard's from_chars on
    // integers, which takes a '-' but no '+'.
    const std::string minus_only = negative ? text : text.substr(first_digit);
    // Starting from 99 makes a read that left the value untouched show up as a mismatch.
    BigInt from_chars = 99;
    const auto read = factpow::from_chars(minus_only.data(), minus_only.data() + minus_only.size(), from_chars, base);
    EXPECT_EQ(read.ec, std::errc());
    EXPECT_EQ(read.ptr, minus_only.data() + minus_only.size());
    EXPECT_TRUE(from_chars == constructed);

    EXPECT_TRUE(same_text(to_string(constructed, base), upper(lower)));
    // The buffer holds exactly the text, sign included, so the first call must fit and the second,
    // one char short, must fail with value_too_large and ptr at the end of the range, as the
    // standard's to_chars does.
    std::vector<char> buffer(lower.size());
    const auto exact = factpow::to_chars(buffer.data(), buffer.data() + buffer.size(), constructed, base);
    ASSERT_EQ(exact.ec, std::errc());
    EXPECT_TRUE(same_text(std::string(buffer.data(), exact.ptr), lower));
    const auto short_by_one = factpow::to_chars(buffer.data(), buffer.data() + buffer.size() - 1, constructed, base);
    EXPECT_EQ(short_by_one.ec, std::errc::value_too_large);
    EXPECT_EQ(short_by_one.ptr, buffer.data() + buffer.size() - 1);
}

TEST(TextInEveryBase, AgreesWithGmpAtTheBoundariesOfEachBase) {
    Operands source(0x5eed0124);
    for (int base = 2; base <= 36; ++base) {
        const std::string largest(1, digit_char(base - 1, false));
        const std::string largest_upper(1, digit_char(base - 1, true));
        // Zero with each sign and with leading zeros, both letter cases mixed in one text, and a
        // leading zero before the largest digit.
        std::vector<std::string> texts = {"0", "-0", "+0", "000", "1", "-1", "+1", largest, "-" + largest_upper,
                                          "10", "-10", "+10", "100", largest + largest_upper + largest, "0" + largest};
        for (int i = 0; i < 10; ++i) {
            const std::string digits = random_digits(source, source.length(200), base);
            // About half the random texts have no sign; the rest take '-' or '+' at random.
            texts.push_back(source.coin() ? digits : (source.coin() ? "-" : "+") + digits);
        }
        texts.push_back("-" + random_digits(source, 3000, base));
        for (const std::string& text : texts) expect_text_agrees(text, base);
    }
}

// The standard's own functions on a long long are the model where the
// value fits one: the same pointer, error and value.
TEST(TextInEveryBase, FromCharsAndToCharsAsForALongLong) {
    const char* inputs[] = {"123abc", "-ff", "+5",  "",     "-",   "-0",  "0x10", "zZ9!", "  7",
                            "-9223372036854775808", "777777", "1010102", "--1", "-x", "00012"};
    for (const char* input : inputs) {
        for (const int base : {2, 8, 10, 16, 36}) {
            SCOPED_TRACE(std::string("'") + input + "' base " + std::to_string(base));
            const char* last = input + std::strlen(input);
            long long model = 99;
            // On a failed read the standard leaves model at 99, so the comparison below also
            // checks that a failure leaves the BigInt at 99. For example, "0x10" in base 16 reads
            // only "0", with ptr at 'x'; "123abc" in base 10 gives 123, with ptr at 'a'.
            const auto expected = std::from_chars(input, last, model, base);
            // A BigInt can hold what the long long cannot, such as "-9223372036854775808" in base
            // 16, so those inputs have no model here.
            if (expected.ec == std::errc::result_out_of_range) continue;  // compared where it fits
            BigInt value = 99;
            const auto actual = factpow::from_chars(input, last, value, base);
            EXPECT_EQ(actual.ptr, expected.ptr);
            EXPECT_EQ(actual.ec, expected.ec);
            EXPECT_TRUE(value == BigInt(model)) << to_string(value) << " against " << model;
        }
    }
    // Every base for each value, LLONG_MIN among them, whose magnitude exceeds LLONG_MAX.
    for (const long long v : {0LL, 1LL, -1LL, 35LL, -36LL, 255LL, LLONG_MAX, LLONG_MIN, -4096LL}) {
        for (int base = 2; base <= 36; ++base) {
            char expected[80];
            const auto model = std::to_chars(expected, expected + sizeof expected, v, base);
            char actual[80];
            const auto result = factpow::to_chars(actual, actual + sizeof actual, BigInt(v), base);
            ASSERT_EQ(result.ec, std::errc());
            EXPECT_EQ(std::string(actual, result.ptr), std::string(expected, model.ptr)) << v << " base " << base;
        }
    }
    // No room at all, and a negative zero, which has no '-'.
    char none[1];
    // An empty range fails even for zero's one digit.
    EXPECT_EQ(factpow::to_chars(none, none, BigInt(0), 10).ec, std::errc::value_too_large);
    BigInt negative_zero;
    ASSERT_TRUE(negative_zero.parse("-0", false));
    // A one-char buffer is enough because a negative zero writes no '-'.
    const auto zero = factpow::to_chars(none, none + 1, negative_zero, 10);
    ASSERT_EQ(zero.ec, std::errc());
    EXPECT_EQ(std::string(none, zero.ptr), "0");
    EXPECT_EQ(to_string(negative_zero, 7), "0");
}

// Only std::invalid_argument is caught, and a text that is read without error gives a marker, so
// the comparison shows what happened.
std::string message_of(const std::string& text, int base) {
    try {
        BigInt value(text, base);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "(no exception)";
}

TEST(TextInEveryBase, TheConstructorSaysWhereTheTextWentWrong) {
    const struct {
        const char* text;
        int base;
        const char* message;
    } cases[] = {
        {"12x4", 10, "BigInt: \"12x4\" is not a base-10 number: 'x' at position 2 is not a base-10 digit"},
        {"", 10, "BigInt: empty text is not a base-10 number"},
        {"-", 10, "BigInt: \"-\" is not a base-10 number: a digit is missing at position 1"},
        {"+", 2, "BigInt: \"+\" is not a base-2 number: a digit is missing at position 1"},
        {"102", 2, "BigInt: \"102\" is not a base-2 number: '2' at position 2 is not a base-2 digit"},
        {"-7z", 35, "BigInt: \"-7z\" is not a base-35 number: 'z' at position 2 is not a base-35 digit"},
        {"0x1F", 16, "BigInt: \"0x1F\" is not a base-16 number: 'x' at position 1 is not a base-16 digit"},
        {"5 ", 10, "BigInt: \"5 \" is not a base-10 number: ' ' at position 1 is not a base-10 digit"},
        {"+-5", 10, "BigInt: \"+-5\" is not a base-10 number: '-' at position 1 is not a base-10 digit"},
        {"1\n", 8, "BigInt: \"1\\x0A\" is not a base-8 number: '\\x0A' at position 1 is not a base-8 digit"},
    };
    // Positions count from 0 at the start of the text, sign included ("-7z" puts 'z' at 2); a
    // missing digit is reported at the text's length; a control character is shown as \x with two
    // hex digits.
    for (const auto& c : cases) EXPECT_EQ(message_of(c.text, c.base), c.message);
    // A long text is quoted in part; the position counts from its start.
    const std::string long_text = std::string(100, '1') + "?";
    // Only the first 40 chars are quoted, followed by "...", while the position still counts in
    // the whole text.
    EXPECT_EQ(message_of(long_text, 10), "BigInt: \"" + std::string(40, '1') +
                                             "\"... is not a base-10 number: '?' at position 100 is not a base-10 digit");
    // A base outside 2 to 36 is reported on its own, with no word about the text.
    EXPECT_EQ(message_of("1", 37), "BigInt: base 37 is not between 2 and 36");
}

}  // namespace
