// Addition and subtraction against GMP: operands in every state a member
// accepts (empty, padded, negative zero) as receiver and as argument, run
// with the vector kernels and with their portable twins.
#include <gmp.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"
#include "tests/gmp_support.h"
#include "tests/vector_kernels_fixture.h"

namespace {

// An operand as the test builds it: a decimal value and the state its cells
// are in.
struct Operand {
    const char* text;    // "-0" for a negative zero
    std::size_t padding;  // zero cells on top of the normalized cells
    bool empty;           // no cells at all (the value is zero)
};

BigInt build(const Operand& operand) {
    if (operand.empty) return BigInt();
    BigInt value = dec(operand.text);
    value.digits.resize(value.digits.size() + operand.padding, 0);
    return value;
}

std::string label(const Operand& operand) {
    if (operand.empty) return "empty";
    return std::string(operand.text) + (operand.padding ? " padded by " + std::to_string(operand.padding) : "");
}

// Padded values with more cells than any other operand's significant cells
// (the argument that once made the members read and write past the
// receiver's storage), and ones that are shorter than the long values.
const Operand kOperands[] = {
    {"", 0, true},
    {"0", 0, false},
    {"-0", 0, false},
    {"0", 40, false},
    {"-0", 3, false},
    {"5", 0, false},
    {"-5", 0, false},
    {"3", 40, false},
    {"-3", 40, false},
    {"5", 2, false},
    {"999", 0, false},
    {"-999", 37, false},
    {"1", 60, false},
    {"12345678901234567890123", 0, false},
    {"-12345678901234567890123", 20, false},
    {"99999999999999999999999999999999999999999999999999", 0, false},
    {"-10000000000000000000000000000000000000000000000000", 0, false},
};

class AddSubtractStates : public VectorAndPortable {};

// Every member and compound operator on every pair of states. GMP gives
// the values; the sign of a zero follows the members' rules (the only
// negative zeros are (-0) + (-0) and (-0) - 0), and the operators never
// give one.
TEST_P(AddSubtractStates, EveryPairOfStatesAgreesWithGmp) {
    Mpz x, y, sum, difference;
    for (const Operand& a : kOperands) {
        for (const Operand& b : kOperands) {
            const std::string x_text = a.empty ? "0" : a.text;
            const std::string y_text = b.empty ? "0" : b.text;
            set_mpz(x, x_text);
            set_mpz(y, y_text);
            mpz_add(sum.get(), x.get(), y.get());
            mpz_sub(difference.get(), x.get(), y.get());
            const bool both_zero = mpz_sgn(x.get()) == 0 && mpz_sgn(y.get()) == 0;
            const bool x_negative = !a.empty && text_negative(x_text);
            const bool y_negative = !b.empty && text_negative(y_text);
            const std::string what = label(a) + " and " + label(b);

            BigInt r = build(a);
            r.add(build(b));
            EXPECT_EQ(state_of(r), expected_state(sum, both_zero && x_negative && y_negative)) << what << ": add";
            r = build(a);
            r.subtract(build(b));
            EXPECT_EQ(state_of(r), expected_state(difference, both_zero && x_negative && !y_negative))
                << what << ": subtract";
            r = build(a);
            r += build(b);
            EXPECT_EQ(state_of(r), expected_state(sum, false)) << what << ": +=";
            r = build(a);
            r -= build(b);
            EXPECT_EQ(state_of(r), expected_state(difference, false)) << what << ": -=";

            // subtract_magnitude: done when |x| > |y|, or zero when x equals y
            // (sign and cells, an empty value being one cell 0); refused, and
            // nothing changed, otherwise.
            const BigInt x_value = build(a);
            const BigInt y_value = build(b);
            const int order = mpz_cmpabs(x.get(), y.get());
            r = x_value;
            const bool done = r.subtract_magnitude(y_value);
            if (order > 0) {
                Mpz magnitude, y_magnitude;  // |x| - |y| under x's sign
                mpz_abs(magnitude.get(), x.get());
                mpz_abs(y_magnitude.get(), y.get());
                mpz_sub(magnitude.get(), magnitude.get(), y_magnitude.get());
                if (x_negative) mpz_neg(magnitude.get(), magnitude.get());
                EXPECT_TRUE(done) << what << ": subtract_magnitude";
                EXPECT_EQ(state_of(r), expected_state(magnitude, false)) << what << ": subtract_magnitude";
            } else if (x_value.equals(y_value)) {
                EXPECT_TRUE(done) << what << ": subtract_magnitude";
                EXPECT_EQ(state_of(r), "0") << what << ": subtract_magnitude";
            } else {
                EXPECT_FALSE(done) << what << ": subtract_magnitude";
                EXPECT_EQ(r.digits, x_value.digits) << what << ": subtract_magnitude";
                EXPECT_EQ(r.negative, x_value.negative) << what << ": subtract_magnitude";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, AddSubtractStates, ::testing::Bool(), kernels_name);

}  // namespace
