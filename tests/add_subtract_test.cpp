// Addition and subtraction against GMP: operands in every state a member
// accepts (empty, padded, negative zero) as receiver and as argument, run
// with the vector kernels and with their portable twins.
#include <gmp.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "number/kernel/digit_sums.h"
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

// x + y and x - y (the members and the compound operators) for every sign
// of x and y, in both orders, against GMP.
void check_sums_and_differences(const std::string& x, const std::string& y) {
    Mpz x_value, y_value, expected;
    for (const auto& [a, b] : {std::make_pair(x, y), std::make_pair(y, x)}) {
        for (const char* a_sign : {"", "-"}) {
            for (const char* b_sign : {"", "-"}) {
                const std::string a_text = a_sign + a;
                const std::string b_text = b_sign + b;
                set_mpz(x_value, a_text);
                set_mpz(y_value, b_text);
                // The operands here are not zero: no zero result is negative.
                mpz_add(expected.get(), x_value.get(), y_value.get());
                BigInt r = dec(a_text);
                r.add(dec(b_text));
                EXPECT_TRUE(same_text(state_of(r), expected_state(expected, false))) << a_text << " + " << b_text;
                r = dec(a_text);
                r += dec(b_text);
                EXPECT_TRUE(same_text(state_of(r), expected_state(expected, false))) << a_text << " += " << b_text;
                mpz_sub(expected.get(), x_value.get(), y_value.get());
                r = dec(a_text);
                r.subtract(dec(b_text));
                EXPECT_TRUE(same_text(state_of(r), expected_state(expected, false))) << a_text << " - " << b_text;
                r = dec(a_text);
                r -= dec(b_text);
                EXPECT_TRUE(same_text(state_of(r), expected_state(expected, false))) << a_text << " -= " << b_text;
            }
        }
    }
}

// Lengths around the widths the passes work in: a vector of 8 cells and a
// step of 64, their multiples and the cells either side.
const std::size_t kRunLengths[] = {1,  2,  3,  6,  7,   8,   9,   15,  16,  17,  31,  32,  33,  55,  56,
                                   57, 63, 64, 65, 71,  72,  73,  100, 127, 128, 129, 191, 192, 193, 255,
                                   256, 257, 320, 1000};

class AddSubtractBoundaries : public VectorAndPortable {};

// A carry that ripples through a run of columns summing to 9 (a borrow,
// through equal columns) inside the overlap, starting at every offset
// within a step: the columns below `start` neither carry nor borrow, column
// start - 1 generates, and the columns from start up propagate. The sum
// grows by a digit; the difference shrinks to the few cells below start.
TEST_P(AddSubtractBoundaries, CarriesAndBorrowsRippleThroughTheColumns) {
    Operands source(0x5eed0a11);
    for (const std::size_t n : kRunLengths) {
        for (const std::size_t start : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{8},
                                        std::size_t{9}, std::size_t{63}, std::size_t{64}, std::size_t{65}, n}) {
            if (start > n) continue;
            // Most significant first: n - start propagating columns, then
            // the generating column, then start - 1 quiet ones.
            std::string x, sum_partner, equal_partner;
            for (std::size_t i = 0; i < n - start; ++i) {
                const int digit = static_cast<int>(source.below(10));
                x.push_back(static_cast<char>('0' + (i == 0 ? 1 + digit % 8 : digit)));
                sum_partner.push_back(static_cast<char>('0' + 9 - (x.back() - '0')));
                equal_partner.push_back(x.back());
            }
            x += "7";
            sum_partner += "5";    // 7 + 5 generates a carry
            equal_partner += "8";  // 7 - 8 generates a borrow
            for (std::size_t i = 1; i < start; ++i) {
                x.push_back('4');
                sum_partner.push_back('3');
                equal_partner.push_back('2');
            }
            check_sums_and_differences(x, sum_partner);
            check_sums_and_differences(x, equal_partner);
        }
    }
}

// A carry or borrow that runs on past the shorter operand through a run of
// 9s or 0s of every length, ending in a cell that takes it or at the top.
TEST_P(AddSubtractBoundaries, RunsOfNinesAndZerosPastTheShorterOperand) {
    for (const std::size_t run : kRunLengths) {
        for (const std::string& low : {std::string("5"), std::string(70, '6')}) {
            const std::string nines(run, '9');
            const std::string zeros(run, '0');
            check_sums_and_differences(nines + low, low);       // carries out of the top: grows
            check_sums_and_differences("3" + nines + low, low);  // stops at the 3
            check_sums_and_differences("1" + zeros + low, low + "1");  // borrows to the top: shrinks
            check_sums_and_differences("4" + zeros + low, "9" + low);  // stops at the 4
        }
    }
}

// The argument may be the receiver: a + a doubles it, a - a is plain zero.
TEST_P(AddSubtractBoundaries, ReceiverAsArgument) {
    Mpz value, expected;
    for (const std::size_t n : kRunLengths) {
        for (const std::string& text : {std::string(n, '9'), "5" + std::string(n, '0'), std::string(n, '4') + "5"}) {
            for (const char* sign : {"", "-"}) {
                set_mpz(value, sign + text);
                BigInt a = dec(sign + text);
                const BigInt& itself = a;  // the receiver, under another name
                mpz_add(expected.get(), value.get(), value.get());
                a.add(itself);
                EXPECT_TRUE(same_text(state_of(a), expected_state(expected, false))) << sign << text << " + itself";
                a = dec(sign + text);
                a += itself;
                EXPECT_TRUE(same_text(state_of(a), expected_state(expected, false))) << sign << text << " += itself";
                a = dec(sign + text);
                a.subtract(itself);
                EXPECT_EQ(state_of(a), "0") << sign << text << " - itself";
                a = dec(sign + text);
                a -= itself;
                EXPECT_EQ(state_of(a), "0") << sign << text << " -= itself";
            }
        }
    }
}

// A receiver that held a longer value (and shrinks to the copy) or a
// shorter one (and grows to it), refilled by copy_from and added to or
// subtracted from right away, as a loop does. x is a run of 9s over random
// digits, so that a carry out of the random cells runs on through the 9s;
// y is shorter, so that the difference is taken from the receiver in one
// order and from the argument in the other.
TEST_P(AddSubtractBoundaries, RefilledReceiver) {
    Operands source(0x5eed0a1b);
    Mpz receiver_value, argument_value, expected;
    for (const std::size_t n : kRunLengths) {
        const std::string x = std::string(n / 2 + 1, '9') + source.digits(n, Shape::kRandom);
        const std::string y = source.digits(n, Shape::kRandom);
        for (const auto& [receiver, argument] : {std::make_pair(x, y), std::make_pair(y, x)}) {
            for (const std::string& previous : {std::string(3 * n + 9, '7'), std::string("4")}) {
                for (const char* sign : {"", "-"}) {
                    set_mpz(receiver_value, sign + receiver);
                    set_mpz(argument_value, argument);
                    const BigInt receiver_big = dec(sign + receiver), argument_big = dec(argument);
                    const std::string what = sign + receiver + " and " + argument;
                    BigInt r = dec(previous);
                    r.copy_from(receiver_big);
                    r.add(argument_big);
                    mpz_add(expected.get(), receiver_value.get(), argument_value.get());
                    EXPECT_TRUE(same_text(state_of(r), expected_state(expected, false))) << what << ": sum";
                    r = dec(previous);
                    r.copy_from(receiver_big);
                    r.subtract(argument_big);
                    mpz_sub(expected.get(), receiver_value.get(), argument_value.get());
                    EXPECT_TRUE(same_text(state_of(r), expected_state(expected, false))) << what << ": difference";
                }
            }
        }
    }
}

// Comparison of values of one length reads the top cells first and
// searches a longer common top run a vector at a time: values that differ
// in one cell only, at every position of lengths around the vector and
// block widths, in either direction and under either sign, against GMP;
// with zero cells padded on top of one side, which do not count.
TEST_P(AddSubtractBoundaries, ComparisonFindsTheTopDifferingCell) {
    Operands source(0x5eed0a15);
    for (std::size_t length : kRunLengths) {
        const std::string x = source.digits(length, Shape::kRandom);
        for (std::size_t at = 0; at < length; at += length > 80 ? 7 : 1) {
            std::string y = x;
            char& digit = y[length - 1 - at];  // the cell of 10^at
            digit = digit == '9' ? '8' : static_cast<char>(digit + 1);
            if (at == length - 1 && digit == '0') continue;  // no leading zero
            for (bool negative : {false, true}) {
                const std::string sign = negative ? "-" : "";
                Mpz x_value, y_value;
                set_mpz(x_value, sign + x);
                set_mpz(y_value, sign + y);
                const int expected = mpz_cmp(x_value.get(), y_value.get()) < 0 ? -1 : 1;
                BigInt a = dec(sign + x);
                const BigInt b = dec(sign + y);
                SCOPED_TRACE(std::to_string(length) + " cells, differing at " + std::to_string(at));
                EXPECT_EQ(BigInt::compare(a, b), expected);
                EXPECT_EQ(BigInt::compare(b, a), -expected);
                EXPECT_EQ(a.greater_magnitude(b, false), expected == (negative ? -1 : 1));
                a.digits.resize(length + 9, 0);
                EXPECT_EQ(BigInt::compare(a, b), expected);
                EXPECT_EQ(BigInt::compare(a, dec(sign + x)), 0);
            }
        }
    }
    EXPECT_EQ(BigInt::compare(from_cells({0, 0, 0}, true), BigInt()), 0);  // padded negative zero, empty
    EXPECT_EQ(BigInt::compare(from_cells({0}, true), from_cells({1, 0})), -1);
}

// The column passes themselves at every count from 0 to 200 (the steps of
// 64 and the steps of 8 to 64 at the top, whose vectors overlap), against
// a carry taken cell by cell: columns that mostly carry on (sums of 9,
// equal cells) with a few that start or stop a carry, a carry in of 0 and
// 1, and the result written apart, over a and over b.
TEST_P(AddSubtractBoundaries, ColumnPassesAtEveryCount) {
    Operands source(0x5eed0a17);
    for (std::size_t count = 0; count <= 200; ++count) {
        for (int trial = 0; trial < 4; ++trial) {
            std::vector<int32_t> a(count), b(count), b_equal(count);
            for (std::size_t i = 0; i < count; ++i) {
                a[i] = static_cast<int32_t>(source.below(10));
                const bool quiet = source.below(8) != 0;  // carries run on
                b[i] = quiet ? 9 - a[i] : static_cast<int32_t>(source.below(10));
                b_equal[i] = quiet ? a[i] : static_cast<int32_t>(source.below(10));
            }
            for (uint32_t carry_in : {0u, 1u}) {
                std::vector<int32_t> sum(count), difference(count);
                uint32_t carry = carry_in;
                uint32_t borrow = carry_in;
                for (std::size_t i = 0; i < count; ++i) {
                    const int32_t s = a[i] + b[i] + static_cast<int32_t>(carry);
                    carry = s > 9 ? 1 : 0;
                    sum[i] = s - 10 * static_cast<int32_t>(carry);
                    const int32_t d = a[i] - b_equal[i] - static_cast<int32_t>(borrow);
                    borrow = d < 0 ? 1 : 0;
                    difference[i] = d + 10 * static_cast<int32_t>(borrow);
                }
                const std::string what = std::to_string(count) + " cells, carry in " + std::to_string(carry_in);
                for (int into = 0; into < 3; ++into) {  // apart, over a, over b
                    std::vector<int32_t> x = a, y = b, out(count + 1, -1);
                    int32_t* target = into == 0 ? out.data() : into == 1 ? x.data() : y.data();
                    EXPECT_EQ(add_digit_cells(x.data(), y.data(), count, carry_in, target), carry) << what;
                    EXPECT_EQ(std::vector<int32_t>(target, target + count), sum) << what << ", sum into " << into;
                    if (into == 0) {
                        EXPECT_EQ(out[count], -1) << what << ": a cell past the count";
                    }
                    x = a;
                    y = b_equal;
                    out.assign(count + 1, -1);
                    target = into == 0 ? out.data() : into == 1 ? x.data() : y.data();
                    EXPECT_EQ(subtract_digit_cells(x.data(), y.data(), count, carry_in, target), borrow) << what;
                    EXPECT_EQ(std::vector<int32_t>(target, target + count), difference)
                        << what << ", difference into " << into;
                    if (into == 0) {
                        EXPECT_EQ(out[count], -1) << what << ": a cell past the count";
                    }
                }
            }
        }
    }
}

// The copy in the pieces the passes read, at every count around them and
// past the size from which it is memcpy's; no cell past the count is
// written.
TEST_P(AddSubtractBoundaries, CopyDigitCellsAtEveryCount) {
    Operands source(0x5eed0a1d);
    for (std::size_t count = 0; count <= 3000; count += count < 200 ? 1 : 701) {
        std::vector<int32_t> from(count), to(count + 1, -1);
        for (int32_t& cell : from) cell = static_cast<int32_t>(source.below(10));
        copy_digit_cells(from.data(), count, to.data());
        EXPECT_EQ(std::vector<int32_t>(to.begin(), to.begin() + static_cast<std::ptrdiff_t>(count)), from) << count;
        EXPECT_EQ(to[count], -1) << count << " cells: a cell past the count";
    }
}

// The search for the top differing cell from every alignment of either run
// (the vector pass aligns one run's loads), at lengths around its blocks,
// with the difference at the top, the bottom and across the cells between.
TEST_P(AddSubtractBoundaries, TopDifferenceFromEveryAlignment) {
    Operands source(0x5eed0a19);
    for (std::size_t count : {0,  1,  7,  8,  9,  15,  16,  17,  40,  41,  63,  64,  65,
                              71, 72, 73, 79, 80, 127, 128, 129, 135, 136, 137, 200, 300}) {
        std::vector<int32_t> a_cells(count + 8), b_cells(count + 8);
        for (std::size_t i = 0; i < a_cells.size(); ++i) a_cells[i] = static_cast<int32_t>(source.below(10));
        for (std::size_t a_shift = 0; a_shift < 8; ++a_shift) {
            for (std::size_t b_shift = 0; b_shift < 8; b_shift += 3) {
                const int32_t* a = a_cells.data() + a_shift;
                int32_t* b = b_cells.data() + b_shift;
                std::copy(a, a + count, b);
                EXPECT_EQ(cells_up_to_top_difference(a, b, count), 0u) << count << " equal cells";
                for (std::size_t at = 0; at < count; at += 1 + at / 5) {
                    b[at] = (b[at] + 1) % 10;
                    EXPECT_EQ(cells_up_to_top_difference(a, b, count), at + 1)
                        << count << " cells, differing at " << at << ", shifts " << a_shift << " and " << b_shift;
                    b[at] = a[at];
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, AddSubtractBoundaries, ::testing::Bool(), kernels_name);

}  // namespace
