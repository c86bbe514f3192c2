// Division and modulo: truncated quotients, the signs of quotient and
// remainder (negative zero included), refusal of a zero divisor, and a
// divisor that is the receiver itself.
#include <string>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"

namespace {

// One row per division: the dividend and the divisor as decimal text, then the quotient and
// remainder texts that state_of must show. Every later test in this file loops over the same rows,
// so a row added here is checked by divide, by modulo and by the aliasing cases alike.
struct DivideCase {
    const char* dividend;
    const char* divisor;
    const char* quotient;
    const char* remainder;
};

// Rows follow truncated division. For example, with -1234 / 7: 7 * 176 = 1232, so the quotient is
// -176 and the remainder is -1234 - (-176 * 7) = -2. With 1234 / -7 the quotient is again -176,
// but the remainder is +2, because it follows the dividend. A zero remainder under a negative
// dividend is written "-0", as in -9 / 9 or -10 / 5.
const DivideCase kDivideCases[] = {
    {"1234", "7", "176", "2"},
    {"-1234", "7", "-176", "-2"},
    {"1234", "-7", "-176", "2"},
    {"-1234", "-7", "176", "-2"},
    {"99", "11", "9", "0"},
    {"1005", "5", "201", "0"},
    {"105", "5", "21", "0"},
    {"220", "2", "110", "0"},
    {"11", "1", "11", "0"},
    {"1000", "1", "1000", "0"},
    {"16017", "16", "1001", "1"},
    {"255", "16", "15", "15"},
    {"5", "9", "0", "5"},
    {"-5", "9", "0", "-5"},       // a zero quotient is never negative
    {"5", "-9", "0", "5"},
    {"0", "3", "0", "0"},
    {"-0", "3", "0", "-0"},       // the remainder takes the dividend's sign
    {"0", "-3", "0", "0"},
    {"9", "-9", "-1", "0"},
    {"-9", "9", "-1", "-0"},
    {"-10", "5", "-2", "-0"},
    {"-9", "-9", "1", "-0"},
    {"7", "7", "1", "0"},
    {"999999999999", "1", "999999999999", "0"},
    // Divisors of 12 and 13 digits, on either side of the word-sized path.
    {"1000000000000000000000000", "999999999999", "1000000000001", "1"},
    {"-1000000000000000000000000", "999999999999", "-1000000000001", "-1"},
    {"1000000000000000000000000", "9999999999999", "100000000000", "100000000000"},
    {"99999999999999999999999999", "-1000000000000", "-99999999999999", "999999999999"},
    {"12345678901234567890123456789", "1234567890123", "10000000000003699", "1223497891812"},
    {"99999999999999999999999999999999", "99999999999999", "1000000000000010000", "9999"},
    {"-123456789012345678901234567890123456789", "9876543210987654321", "-12499999886093750001", "-5420524680542052468"},
    {"1234567890123", "1234567890123", "1", "0"},
    {"1234567890122", "1234567890123", "0", "1234567890122"},
    {"-1234567890124", "1234567890123", "-1", "-1"},
};

TEST(Divide, QuotientAndRemainderWithSigns) {
    for (const auto& c : kDivideCases) {
        BigInt receiver = dec(c.dividend);
        const BigInt divisor = dec(c.divisor);
        BigInt remainder = dec("-31");  // whatever it held is replaced
        // Each message after << names the row that failed. divide's bool result must be true for
        // every row, since no divisor in the table is zero.
        EXPECT_TRUE(receiver.divide(divisor, remainder)) << c.dividend << " / " << c.divisor;
        EXPECT_EQ(state_of(receiver), c.quotient) << c.dividend << " / " << c.divisor;
        EXPECT_EQ(state_of(remainder), c.remainder) << c.dividend << " % " << c.divisor;
        // The divisor was built from c.divisor, so matching its state against that same text shows
        // that divide read it without writing to it.
        EXPECT_EQ(state_of(divisor), c.divisor) << "divisor changed";

        // A second run writes into a default-constructed remainder with no cells. It must come out
        // with the same state as the prefilled one above, so the result cannot depend on whether
        // the target was empty.
        BigInt empty_remainder;
        BigInt again = dec(c.dividend);
        // ASSERT stops at the first refusal, because a refused divide would leave empty_remainder
        // with nothing meaningful to compare.
        ASSERT_TRUE(again.divide(divisor, empty_remainder));
        EXPECT_EQ(state_of(empty_remainder), c.remainder) << c.dividend << " % " << c.divisor << " (empty remainder)";
    }
}

// modulo keeps only the remainder, in the receiver, so the table's fourth column is the whole
// expectation. For example, 1234 mod -7 gives 2 and -1234 mod 7 gives -2.
TEST(Modulo, LeavesTheRemainderWithTheDividendsSign) {
    for (const auto& c : kDivideCases) {
        BigInt receiver = dec(c.dividend);
        EXPECT_TRUE(receiver.modulo(dec(c.divisor))) << c.dividend << " mod " << c.divisor;
        EXPECT_EQ(state_of(receiver), c.remainder) << c.dividend << " mod " << c.divisor;
    }
}

// Every n from 0 to 300 is checked against C++ int division by 2, which also truncates. Because n
// is never negative, the expected remainder is only ever "0" or "1", never "-0".
TEST(Divide, HalvingMatchesIntegerDivision) {
    const BigInt two = dec("2");
    for (int n = 0; n <= 300; ++n) {
        BigInt value = dec(std::to_string(n));
        BigInt remainder;
        ASSERT_TRUE(value.divide(two, remainder));
        EXPECT_EQ(state_of(value), std::to_string(n / 2)) << n;
        EXPECT_EQ(state_of(remainder), std::to_string(n % 2)) << n;
    }
}

// Both spellings of a zero divisor meet positive, negative, zero, negative-zero and 30-digit
// dividends. Each refusal must return false and leave the receiver, the remainder and the divisor
// at their original texts.
TEST(Divide, ZeroDivisorIsRefusedAndNothingChanges) {
    for (const char* zero : {"0", "-0"}) {
        for (const char* dividend : {"1234", "-1234", "0", "-0", "123456789012345678901234567890"}) {
            BigInt receiver = dec(dividend);
            const BigInt divisor = dec(zero);
            BigInt remainder = dec("-77");
            EXPECT_FALSE(receiver.divide(divisor, remainder)) << dividend << " / " << zero;
            EXPECT_EQ(state_of(receiver), dividend);
            EXPECT_EQ(state_of(remainder), "-77");
            EXPECT_EQ(state_of(divisor), zero);

            // Refused with an empty remainder, divide must leave it without cells rather than
            // writing a zero into it.
            BigInt empty_remainder;
            EXPECT_FALSE(receiver.divide(divisor, empty_remainder));
            EXPECT_TRUE(empty_remainder.digits.empty());

            EXPECT_FALSE(receiver.modulo(divisor)) << dividend << " mod " << zero;
            EXPECT_EQ(state_of(receiver), dividend);
        }
    }
}

// The quotient and the remainder written over an operand: the remainder
// into the divisor (x.divide(d, d)), the quotient kept where the remainder
// is the receiver (x.divide(d, x)), and a padded dividend (zero cells on
// top), for word divisors and long division alike.
TEST(Divide, ResultsMayTakeAnOperandsPlace) {
    // For the row -1234 / 7, the first block must leave the receiver at -176 and the former
    // divisor holding -2, so the divisor has to be fully read before it is overwritten.
    for (const auto& c : kDivideCases) {
        const std::string label = std::string(c.dividend) + " / " + c.divisor;
        BigInt receiver = dec(c.dividend);
        BigInt divisor = dec(c.divisor);
        ASSERT_TRUE(receiver.divide(divisor, divisor)) << label;
        EXPECT_EQ(state_of(receiver), c.quotient) << label << ", remainder into the divisor";
        EXPECT_EQ(state_of(divisor), c.remainder) << label << ", remainder into the divisor";

        // keeps_quotient is both the receiver and the remainder target, and the expected state is
        // the quotient column, so the quotient is what must survive.
        BigInt keeps_quotient = dec(c.dividend);
        ASSERT_TRUE(keeps_quotient.divide(dec(c.divisor), keeps_quotient)) << label;
        EXPECT_EQ(state_of(keeps_quotient), c.quotient) << label << ", remainder is the receiver";

        BigInt padded = dec(c.dividend);
        // Nine zero cells go after the existing ones, which adds cells without changing the value.
        // The results must still match the unpadded row's text exactly, so neither the quotient
        // nor the remainder may carry those extra cells.
        padded.digits.resize(padded.digits.size() + 9, 0);
        BigInt remainder;
        ASSERT_TRUE(padded.divide(dec(c.divisor), remainder)) << label;
        EXPECT_EQ(state_of(padded), c.quotient) << label << ", padded";
        EXPECT_EQ(state_of(remainder), c.remainder) << label << ", padded";
        BigInt padded_modulo = dec(c.dividend);
        padded_modulo.digits.resize(padded_modulo.digits.size() + 9, 0);
        ASSERT_TRUE(padded_modulo.modulo(dec(c.divisor))) << label;
        EXPECT_EQ(state_of(padded_modulo), c.remainder) << label << ", padded modulo";
    }
}

// The receiver doubles as the divisor. The quotient must be "1" and the remainder a zero that
// takes the value's sign ("-0" for the negatives). modulo of a value by itself must leave that
// same zero.
TEST(Divide, DivisorMayBeTheReceiver) {
    struct Case {
        const char* value;
        const char* remainder;
    };
    const Case cases[] = {
        {"37", "0"},
        {"-37", "-0"},
        {"1", "0"},
        {"-999999999999", "-0"},
        {"123456789012345678901234567890", "0"},
        {"-123456789012345678901234567890", "-0"},
    };
    for (const auto& c : cases) {
        BigInt receiver = dec(c.value);
        BigInt remainder;
        EXPECT_TRUE(receiver.divide(receiver, remainder)) << c.value;
        EXPECT_EQ(state_of(receiver), "1") << c.value << " / itself";
        EXPECT_EQ(state_of(remainder), c.remainder) << c.value << " % itself";

        BigInt reduced = dec(c.value);
        EXPECT_TRUE(reduced.modulo(reduced)) << c.value;
        EXPECT_EQ(state_of(reduced), c.remainder) << c.value << " mod itself";
    }
    // Zero divided by itself is still a zero divisor: it is refused, and both zero and the
    // remainder's 5 stay as they were.
    BigInt zero = dec("0");
    BigInt remainder = dec("5");
    EXPECT_FALSE(zero.divide(zero, remainder));
    EXPECT_EQ(state_of(zero), "0");
    EXPECT_EQ(state_of(remainder), "5");
}

}  // namespace
