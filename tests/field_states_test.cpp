// Values whose cells a user wrote: what each operation does with a padded
// value (digits 0..9 with zero cells on top) and what normalize() makes of
// raw cells, as factpow/big_int.h promises. The expected values are plain
// small-number arithmetic.
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"

namespace {

std::string flag(bool value) { return value ? "true " : "false "; }

std::string printed(const BigInt& x, bool hex) {
    std::ostringstream out;
    x.print(out, hex);
    return out.str();
}

BigInt padded_three() { return from_cells({3, 0, 0, 0}); }

struct Case {
    const char* what;
    std::function<std::string()> run;
    const char* expected;
};

// A padded value taken by its value: results come out normalized.
TEST(PaddedValue, IsTakenByItsValue) {
    const Case cases[] = {
        {"receiver of add", [] { BigInt x = padded_three(); x.add(dec("7")); return state_of(x); }, "10"},
        {"receiver of subtract", [] { BigInt x = padded_three(); x.subtract(dec("1")); return state_of(x); }, "2"},
        {"receiver of subtract_magnitude",
         [] {
             BigInt x = padded_three();
             const bool done = x.subtract_magnitude(dec("1"));
             return flag(done) + state_of(x);
         }, "true 2"},
        {"receiver of multiply", [] { BigInt x = padded_three(); x.multiply(dec("7")); return state_of(x); }, "21"},
        {"receiver of divide",
         [] {
             BigInt x = padded_three(), r;
             const bool done = x.divide(dec("2"), r);
             return flag(done) + state_of(x) + " r " + state_of(r);
         },
         "true 1 r 1"},
        {"receiver of modulo", [] {
             BigInt x = padded_three();
             const bool done = x.modulo(dec("2"));
             return flag(done) + state_of(x);
         },
         "true 1"},
        {"receiver of +", [] { return state_of(padded_three() + dec("-7")); }, "-4"},
        {"argument of multiply", [] { BigInt x = dec("7"); x.multiply(padded_three()); return state_of(x); }, "21"},
        {"argument of divide",
         [] {
             BigInt x = dec("-7"), r;
             const bool done = x.divide(padded_three(), r);
             return flag(done) + state_of(x) + " r " + state_of(r);
         },
         "true -2 r -1"},
        {"argument of modulo", [] {
             BigInt x = dec("8");
             const bool done = x.modulo(padded_three());
             return flag(done) + state_of(x);
         },
         "true 2"},
        {"argument of *", [] { return state_of(dec("-7") * padded_three()); }, "-21"},
        {"==, compare and the hash",
         [] {
             const BigInt x = padded_three(), three = dec("3");
             return flag(x == three) + std::to_string(BigInt::compare(x, three)) + " " +
                    flag(hash_value(x) == hash_value(three));
         },
         "true 0 true "},
        {"greater_magnitude", [] { return flag(padded_three().greater_magnitude(dec("2"), false)); }, "true "},
        {"to_int64", [] { return std::to_string(*to_int64(padded_three())); }, "3"},
        {"is_even", [] { return flag(from_cells({4, 0}).is_even()); }, "true "},
        {"pow", [] { return state_of(pow(padded_three(), 3)); }, "27"},
        {"normalize", [] { BigInt x = padded_three(); x.normalize(); return state_of(x); }, "3"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}

// Where a padded value shows its cells rather than its value.
TEST(PaddedValue, ShowsItsCellsWhereTheHeaderSays) {
    const BigInt x = padded_three();
    EXPECT_EQ(printed(x, false), "0003");
    EXPECT_EQ(to_string(x), "0003");
    EXPECT_EQ(printed(x, true), "3");
    EXPECT_EQ(to_string(x, 16), "3");
    EXPECT_FALSE(x.equals(dec("3")));
    EXPECT_EQ(x.digit_count(), 4u);
    EXPECT_EQ(state_of(abs(x)), "+cells[3,0,0,0]");
    BigInt copy;
    copy.copy_from(x);
    EXPECT_EQ(state_of(copy), "+cells[3,0,0,0]");
}

// Cells written by hand, then normalize(): carries and borrows resolved
// from the bottom, the sign untouched.
TEST(WrittenCells, NormalizeGivesTheirValue) {
    const struct {
        std::vector<int32_t> cells;
        bool negative;
        const char* expected;
    } cases[] = {
        {{42, 1}, false, "52"},             // digits[0] = 42 on 12
        {{-5, 1}, false, "5"},              // a borrow
        {{-1, 0, 1}, true, "-99"},          // borrows through a zero cell
        {{2147483647}, false, "2147483647"},  // the largest cell
        {{0, 0}, true, "-0"},               // zero cells under a set sign
    };
    for (const auto& c : cases) {
        BigInt x = from_cells(c.cells, c.negative);
        x.normalize();
        EXPECT_EQ(state_of(x), c.expected) << state_of(from_cells(c.cells, c.negative));
    }
}

}  // namespace
