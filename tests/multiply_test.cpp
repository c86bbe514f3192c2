// Multiplication: values, the sign rule (negative zero included) and a
// receiver multiplied by itself.
#include <string>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"

namespace {

TEST(Multiply, ValuesAndSigns) {
    struct Case {
        const char* x;
        const char* y;
        const char* expected;
    };
    // Each expected sign is the exclusive or of the operand signs, even when a factor is zero: -5
    // times 0 gives -0, while -5 times -0 gives 0.
    const Case cases[] = {
        {"123", "45", "5535"},
        {"125", "8", "1000"},
        {"9", "9", "81"},
        {"0", "0", "0"},
        {"-12", "5", "-60"},
        {"12", "-5", "-60"},
        {"-12", "-5", "60"},
        {"-3", "-4", "12"},
        {"-5", "0", "-0"},   // the sign is the exclusive or of the flags
        {"0", "-5", "-0"},
        {"-5", "-0", "0"},
        {"-0", "-0", "0"},
        {"-0", "5", "-0"},
        {"0", "123456", "0"},
        {"98765", "1", "98765"},
        {"98765", "-1", "-98765"},
        {"-98765", "1", "-98765"},
        {"99999", "99999", "9999800001"},
        {"9999999999", "99", "989999999901"},
        {"1", "1000000000000", "1000000000000"},
        {"2147483647", "2147483647", "4611686014132420609"},
        {"111111111", "111111111", "12345678987654321"},
    };
    for (const auto& c : cases) {
        BigInt x = dec(c.x);
        const BigInt y = dec(c.y);
        // x is not const, so multiply works in place on x and takes y as a const argument.
        x.multiply(y);
        EXPECT_EQ(state_of(x), c.expected) << c.x << " * " << c.y;
        // Reading y back as the text it came from checks that multiply left its argument
        // unchanged, including a "-0" argument.
        EXPECT_EQ(state_of(y), c.y) << "argument changed";
    }
}

TEST(Multiply, ReceiverByItselfSquares) {
    struct Case {
        const char* x;
        const char* square;
    };
    const Case cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"7", "49"},
        {"99", "9801"},
        {"-99", "9801"},
        {"120", "14400"},
        {"99999999999999999999", "9999999999999999999800000000000000000001"},
        {"-31415926535", "986960440052517106225"},
    };
    for (const auto& c : cases) {
        BigInt x = dec(c.x);
        // The receiver is its own argument, so multiply must read x's digits while writing the
        // product into x; since both signs match, -0 squared must come out as 0.
        x.multiply(x);
        EXPECT_EQ(state_of(x), c.square) << c.x << " squared";
    }
}

}  // namespace
