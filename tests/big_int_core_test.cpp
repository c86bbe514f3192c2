// Core of BigInt: assign, copy_from, normalize, the comparisons and queries,
// and signed addition and subtraction with their sign rules.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"

namespace {

// One normalize case: the cells handed to from_cells, which may lie outside 0..9 or carry zero
// cells on top, the sign flag, and the state_of text expected after normalize.
struct NormalizeCase {
    std::vector<int32_t> cells;  // raw or padded, least significant first
    bool negative;
    const char* expected;
};

// Each case must come out as decimal text. state_of prints anything with a cell outside 0..9 or a
// zero on top as a cell list, so a case passes only when normalize leaves every cell a digit and
// at most one cell when the value is zero.
TEST(Normalize, ResolvesRawAndPaddedCells) {
    // Longer than the blocks normalize works in: 2 * (10^100 - 1), and
    // 10^100 less 9 * (10^100 - 1) / 9.
    const std::string twice_nines = "1" + std::string(99, '9') + "8";
    // A hundred cells of -9 below a single 1 make 10^100 - 9 * (10^100 - 1) / 9, which is 1, so
    // every cell must borrow before the value resolves.
    std::vector<int32_t> borrows(100, -9);
    borrows.push_back(1);
    // Trace: 250 keeps 0 and carries 25, so cell 2 holds 43, keeps 3 and carries 4. Cell 3 holds
    // 22, keeps 2 and carries 2. Each later 18 plus 2 keeps 0 and carries 2, until a 2 lands in a
    // new top cell 72.
    std::vector<int32_t> carry_then_sums{0, 250};  // a carry of 25 into cells that need one pass
    carry_then_sums.insert(carry_then_sums.end(), 70, 18);
    const std::string carried = "2" + std::string(68, '0') + "2300";  // 2 * 10^72 - 200 + 2500
    // Values are read as sum of cell * 10^i. For example, {0, 250, 15, 3} is 2500 + 1500 + 3000 =
    // 7000, and {-5, -5, 10} is -5 - 50 + 1000 = 945.
    const NormalizeCase cases[] = {
        {std::vector<int32_t>(100, 18), false, twice_nines.c_str()},
        {borrows, false, "1"},
        {carry_then_sums, false, carried.c_str()},
        {{0, 250, 15, 3}, false, "7000"},
        {{15, 11, 9}, false, "1025"},       // digit-wise sum of 958 and 67
        {{-1, 0, 0, 1}, false, "999"},      // digit-wise difference 1000 - 1
        {{-1, -9, 1}, false, "9"},          // 100 - 91: borrow lifts -10 to 10
        {{0, 0, 123}, false, "12300"},      // top cell spills into new cells
        {{-10, 5}, false, "40"},            // a negative multiple of ten
        {{0, 0, 0}, false, "0"},
        {{0}, false, "0"},
        {{7, 0, 0}, false, "7"},            // padded
        {{15, 22, 13, 4, 0, 0}, false, "5535"},  // column sums of 123 * 45
        {{81, 162, 81, 0, 0}, false, "9801"},    // column sums of 99 * 99
        {{1000000000}, false, "1000000000"},
        {{-5, -5, 10}, false, "945"},
        {{0, 0, 0}, true, "-0"},            // the sign is never touched
        {{-1, 0, 0, 1}, true, "-999"},
    };
    for (const auto& c : cases) {
        BigInt value = from_cells(c.cells, c.negative);
        value.normalize();
        // The message rebuilds the input from c because value has already been normalized in
        // place.
        EXPECT_EQ(state_of(value), c.expected) << "cells " << state_of(from_cells(c.cells, c.negative));
    }
}

// Each receiver starts with twelve cells of 3 and the opposite sign. A case passes only if assign
// replaces the whole cell list and the sign and returns true. The INT32_MIN case needs the
// magnitude 2147483648, which has no int32_t negation.
TEST(Assign, GivesNormalizedCellsOverTheWhole32BitRange) {
    struct Case {
        int32_t value;
        std::vector<int32_t> cells;
        bool negative;
    };
    const Case cases[] = {
        {0, {0}, false},
        {-7, {7}, true},
        {10, {0, 1}, false},
        {-1, {1}, true},
        {INT32_MAX, {7, 4, 6, 3, 8, 4, 7, 4, 1, 2}, false},
        {INT32_MIN, {8, 4, 6, 3, 8, 4, 7, 4, 1, 2}, true},
    };
    for (const auto& c : cases) {
        BigInt value = from_cells({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, !c.negative);  // old cells must go
        EXPECT_TRUE(value.assign(c.value));
        EXPECT_EQ(value.digits, c.cells) << c.value;
        EXPECT_EQ(value.negative, c.negative) << c.value;
    }
}

// copy_from takes the cells as they stand, without normalizing.
TEST(CopyFrom, CopiesCellsAndSignExactly) {
    BigInt target = dec("123");
    target.copy_from(from_cells({5, 0}, true));  // a padded state is copied as it is
    EXPECT_EQ(state_of(target), "-cells[5,0]");

    target.copy_from(dec("9"));
    EXPECT_EQ(state_of(target), "9");

    BigInt self = dec("-4567");
    // Source and target are the same object here, so the copy must leave the value as it was.
    self.copy_from(self);
    EXPECT_EQ(state_of(self), "-4567");
}

// equals compares state, not value. A positive and a negative zero differ, and {5, 0} differs from
// 5 only in its cell count.
TEST(Equals, ComparesSignCellCountAndCells) {
    struct Case {
        BigInt a, b;
        bool expected;
    };
    const Case cases[] = {
        {dec("0"), dec("-0"), false},
        {dec("-0"), dec("-0"), true},
        {dec("12"), dec("12"), true},
        {dec("12"), dec("-12"), false},
        {dec("12"), dec("13"), false},
        {dec("21"), dec("12"), false},
        {from_cells({5, 0}), dec("5"), false},  // equal values, different cell counts
        {dec("100"), dec("10"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.equals(c.b), c.expected) << state_of(c.a) << " vs " << state_of(c.b);
    }
    const BigInt value = dec("-31415");
    EXPECT_TRUE(value.equals(value));
    const BigInt negative_zero = dec("-0");
    EXPECT_TRUE(negative_zero.equals(negative_zero));
}

// The second argument of greater_magnitude picks > (false) or >= (true) on absolute values. Zero
// cells on top are ignored, so {9, 9, 9, 0} reads as 999, which is less than 1000, and {6, 0, 0}
// reads as 6, which is greater than 5. An empty BigInt compares as zero.
TEST(GreaterMagnitude, IgnoresSignsAndZeroCellsOnTop) {
    struct Case {
        BigInt a, b;
        bool strictly, or_equal;  // expected with or_equal false, and true
    };
    const Case cases[] = {
        {dec("5"), dec("-3"), true, true},
        {dec("-3"), dec("5"), false, false},
        {dec("7"), dec("7"), false, true},
        {dec("-7"), dec("7"), false, true},
        {dec("0"), dec("-0"), false, true},
        {from_cells({0, 0}), dec("0"), false, true},
        {from_cells({5, 0}), dec("5"), false, true},
        {from_cells({6, 0, 0}), dec("5"), true, true},
        {from_cells({4, 0}), dec("5"), false, false},
        {dec("10"), dec("9"), true, true},
        {dec("19"), dec("91"), false, false},
        {dec("91"), dec("19"), true, true},
        {dec("1000"), from_cells({9, 9, 9, 0}), true, true},
        {BigInt(), dec("0"), false, true},  // empty: no cells
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.greater_magnitude(c.b, false), c.strictly) << state_of(c.a) << " vs " << state_of(c.b);
        EXPECT_EQ(c.a.greater_magnitude(c.b, true), c.or_equal) << state_of(c.a) << " vs " << state_of(c.b);
    }
}

// is_negative reports the sign flag, so "-0" counts as negative. Evenness follows the lowest
// decimal digit: 2147483649 ends in 9 and is odd.
TEST(Queries, IsNegativeAndIsEven) {
    struct Case {
        const char* value;
        bool negative, even;
    };
    const Case cases[] = {
        {"0", false, true}, {"-0", true, true},  {"1", false, false}, {"-3", true, false},
        {"10", false, true}, {"-128", true, true}, {"2147483649", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dec(c.value).is_negative(), c.negative) << c.value;
        EXPECT_EQ(dec(c.value).is_even(), c.even) << c.value;
    }
}

struct BinaryCase {
    const char* x;
    const char* y;
    const char* expected;
};

// Like signs add the magnitudes and keep the receiver's sign, so -0 + -0 stays -0. Unlike signs
// subtract the smaller magnitude from the larger and take the sign of the larger one, as in 3 + -8
// = -5. Equal magnitudes give a non-negative 0.
TEST(Add, FollowsTheSignRules) {
    const BinaryCase cases[] = {
        {"999", "1", "1000"},
        {"12", "30", "42"},
        {"-12", "-30", "-42"},
        {"8", "-3", "5"},      // |x| greater
        {"5", "-5", "0"},      // equal magnitudes: not negative
        {"-5", "5", "0"},
        {"3", "-8", "-5"},     // |y| greater: y's sign
        {"-8", "3", "-5"},
        {"-3", "8", "5"},
        {"1", "-1000", "-999"},
        {"-1000", "1", "-999"},
        {"0", "-0", "0"},
        {"-0", "0", "0"},
        {"-0", "-0", "-0"},    // same sign: the receiver keeps it
        {"-0", "7", "7"},
        {"-0", "-7", "-7"},
        {"0", "-7", "-7"},
        {"123456789", "987654321", "1111111110"},
    };
    for (const auto& c : cases) {
        BigInt x = dec(c.x);
        const BigInt y = dec(c.y);
        x.add(y);
        EXPECT_EQ(state_of(x), c.expected) << c.x << " + " << c.y;
        // y is const but is checked anyway, because add reads its cells while it writes the
        // receiver.
        EXPECT_EQ(state_of(y), c.y) << "argument changed";
    }
}

// With unlike signs the magnitudes add and the receiver keeps its sign, so -0 - 0 gives -0. With
// like signs the smaller magnitude comes off the larger, and the sign flips when |y| is larger: -3
// - -8 gives 8 - 3 = 5, positive. Equal magnitudes give 0.
TEST(Subtract, FollowsTheSignRules) {
    const BinaryCase cases[] = {
        {"1000", "1", "999"},
        {"3", "8", "-5"},
        {"8", "3", "5"},
        {"-3", "-8", "5"},
        {"-8", "-3", "-5"},
        {"-3", "8", "-11"},
        {"3", "-8", "11"},
        {"5", "5", "0"},
        {"-5", "-5", "0"},     // same sign, equal: not negative
        {"5", "-5", "10"},
        {"-0", "0", "-0"},     // signs differ: the receiver keeps its sign
        {"0", "-0", "0"},
        {"-0", "-0", "0"},
        {"0", "0", "0"},
        {"0", "7", "-7"},
        {"-0", "7", "-7"},
        {"-0", "-7", "7"},
        {"100", "91", "9"},
        {"10000000000", "9999999999", "1"},
    };
    for (const auto& c : cases) {
        BigInt x = dec(c.x);
        const BigInt y = dec(c.y);
        x.subtract(y);
        EXPECT_EQ(state_of(x), c.expected) << c.x << " - " << c.y;
        EXPECT_EQ(state_of(y), c.y) << "argument changed";
    }
}

// A division's running remainder may be padded when it is the receiver.
TEST(Subtract, AcceptsAPaddedReceiver) {
    // The receiver cells carry zeros on top. Each expected text is decimal, so the difference must
    // come out normalized even when the argument is 0, as in {7, 0} - 0 = 7. In the last case,
    // padded 100 minus 1 drops two cells to give 99.
    struct Case {
        std::vector<int32_t> receiver;
        const char* argument;
        const char* expected;
    };
    const Case cases[] = {
        {{5, 0}, "5", "0"},
        {{0, 0}, "0", "0"},
        {{7, 0}, "0", "7"},
        {{2, 1, 0, 0}, "7", "5"},
        {{0, 0, 1, 0}, "1", "99"},
    };
    for (const auto& c : cases) {
        BigInt x = from_cells(c.receiver);
        x.subtract(dec(c.argument));
        EXPECT_EQ(state_of(x), c.expected) << state_of(from_cells(c.receiver)) << " - " << c.argument;
    }
}

// A short argument's carry or borrow runs on into the cells it does not
// reach, and stops before the top or at it; the top cell of a long argument
// (past the blocks in which cells are resolved) borrows where no cell below
// it does.
TEST(AddSubtract, CarriesRunOnPastAShortArgument) {
    // With 80-character runs, one carry or borrow passes through 80 cells. For 7, then 80 nines,
    // then 3, adding 8 carries from the bottom all the way into the 7.
    const std::string zeros(80, '0');
    const std::string nines(80, '9');
    struct Case {
        std::string x;
        bool subtract;
        std::string y;
        std::string expected;
    };
    // The last case is 3 * 10^150 + 10^69 - 2 * 10^69. Only the argument's top cell, at position
    // 69, borrows (1 - 2). The result is 2, then 81 nines, then 69 zeros.
    const Case cases[] = {
        {"7" + zeros + "3", false, "8", "7" + zeros.substr(1) + "11"},
        {"7" + nines + "3", false, "8", "8" + zeros + "1"},
        {nines + "5", false, "5", "1" + zeros + "0"},
        {"5" + zeros + "3", true, "4", "4" + nines + "9"},
        {"1" + zeros + "0", true, "1", nines + "9"},
        {"-1" + zeros + "0", false, "1", "-" + nines + "9"},
        {"2" + zeros + "12", true, "13", "1" + nines + "99"},
        {"3" + zeros + "1" + std::string(69, '0'), true, "2" + std::string(69, '0'),
         "2" + nines + "9" + std::string(69, '0')},
    };
    for (const auto& c : cases) {
        BigInt x = dec(c.x);
        if (c.subtract) {
            x.subtract(dec(c.y));
        } else {
            x.add(dec(c.y));
        }
        EXPECT_EQ(state_of(x), c.expected) << c.x << (c.subtract ? " - " : " + ") << c.y;
    }
}

// add and subtract are given the receiver itself as the argument, so the argument's cells are read
// while they are being written.
TEST(AddSubtract, ArgumentMayBeTheReceiver) {
    for (const char* text : {"0", "-0", "7", "-7", "999", "-5005"}) {
        BigInt doubled = dec(text);
        doubled.add(doubled);
        const long long v = std::stoll(text);
        // The sign comes from the text rather than from v, so "-0" doubled is expected to stay
        // "-0".
        const std::string expected = (text[0] == '-' ? "-" : "") + std::to_string(v < 0 ? -2 * v : 2 * v);
        EXPECT_EQ(state_of(doubled), expected) << text << " + itself";

        BigInt difference = dec(text);
        difference.subtract(difference);
        // Any value minus itself, "-0" included, is expected to be a non-negative 0.
        EXPECT_EQ(state_of(difference), "0") << text << " - itself";
    }
}

// add_magnitude adds the argument's absolute value and keeps the receiver's sign whatever the
// argument's sign: -95 with -7 gives -102, then with 5 gives -107. subtract_magnitude returns
// false and leaves the receiver unchanged when it refuses.
TEST(MagnitudeOperations, LeaveTheSignAndReportRefusal) {
    BigInt x = dec("-95");
    x.add_magnitude(dec("-7"));
    EXPECT_EQ(state_of(x), "-102");
    x.add_magnitude(dec("5"));
    EXPECT_EQ(state_of(x), "-107");

    BigInt y = dec("-100");
    EXPECT_TRUE(y.subtract_magnitude(dec("1")));
    EXPECT_EQ(state_of(y), "-99");

    BigInt equal = dec("-42");
    // Subtracting an equal value gives 0 with the sign cleared, shown as "0", not "-0".
    EXPECT_TRUE(equal.subtract_magnitude(dec("-42")));
    EXPECT_EQ(state_of(equal), "0");

    BigInt smaller = dec("-42");
    EXPECT_FALSE(smaller.subtract_magnitude(dec("43")));
    EXPECT_EQ(state_of(smaller), "-42");
    EXPECT_FALSE(smaller.subtract_magnitude(dec("42")));  // equal magnitude, other sign: not equal
    EXPECT_EQ(state_of(smaller), "-42");
}

}  // namespace
