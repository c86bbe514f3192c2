// An empty value (default constructed, no cells) is zero to every member, as
// the receiver and as the argument; a zero divisor, empty or not, is refused
// with nothing changed.
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"

namespace {

// This marker text in the case tables stands for a default-constructed value. value_of maps it to
// BigInt() and hands any other text to dec.
const char kEmpty[] = "empty";

// The same mapping builds both the receiver and the argument, and later rebuilds the argument's
// original state for the unchanged-argument check.
BigInt value_of(const std::string& text) { return text == kEmpty ? BigInt() : dec(text); }

// The trailing space lets a flag run straight into a state, as in "true 0" or "false +cells[]", or
// into a second flag, as in greater_magnitude's "false true ".
std::string flag(bool value) { return value ? "true " : "false "; }

// Each member as a call on (receiver, argument) that reports what it gives:
// its result, if any, then the receiver's state afterwards (read after the
// call: members that change the receiver are called first).
using Member = std::function<std::string(BigInt&, const BigInt&)>;

// The table is a function-local static, built on the first call and shared by both tests. Lookups
// go through at(), which throws std::out_of_range for a member name with no entry.
const std::map<std::string, Member>& members() {
    static const std::map<std::string, Member> table = {
        {"add", [](BigInt& x, const BigInt& y) { x.add(y); return state_of(x); }},
        {"add_magnitude", [](BigInt& x, const BigInt& y) { x.add_magnitude(y); return state_of(x); }},
        {"subtract", [](BigInt& x, const BigInt& y) { x.subtract(y); return state_of(x); }},
        {"subtract_magnitude",
         [](BigInt& x, const BigInt& y) {
             // The bool is part of the output because a refused call leaves the receiver as it
             // was. The empty-minus-7 case expects "false +cells[]".
             const bool done = x.subtract_magnitude(y);
             return flag(done) + state_of(x);
         }},
        {"multiply", [](BigInt& x, const BigInt& y) { x.multiply(y); return state_of(x); }},
        {"divide",
         [](BigInt& x, const BigInt& y) {
             // The remainder starts at -31, so a refused divide shows up as " r -31", while an
             // accepted one replaces it.
             BigInt remainder = dec("-31");
             const bool done = x.divide(y, remainder);
             return flag(done) + state_of(x) + " r " + state_of(remainder);
         }},
        {"modulo",
         [](BigInt& x, const BigInt& y) {
             // The flag separates a refused zero divisor, which leaves the receiver's state, from
             // an accepted one that leaves the remainder.
             const bool done = x.modulo(y);
             return flag(done) + state_of(x);
         }},
        {"equals", [](BigInt& x, const BigInt& y) { return flag(x.equals(y)) + state_of(x); }},
        {"greater_magnitude",
         [](BigInt& x, const BigInt& y) {
             // Both settings of the second argument are reported. The cases for empty against
             // empty, and empty against -0, expect false then true, so that argument decides
             // whether equal magnitudes count.
             return flag(x.greater_magnitude(y, false)) + flag(x.greater_magnitude(y, true)) + state_of(x);
         }},
        {"copy_from", [](BigInt& x, const BigInt& y) { x.copy_from(y); return state_of(x); }},
        // Members without an argument.
        {"normalize", [](BigInt& x, const BigInt&) { x.normalize(); return state_of(x); }},
        {"is_even", [](BigInt& x, const BigInt&) { return flag(x.is_even()) + state_of(x); }},
        {"is_negative", [](BigInt& x, const BigInt&) { return flag(x.is_negative()) + state_of(x); }},
        {"print decimal",
         [](BigInt& x, const BigInt&) {
             std::ostringstream out;
             x.print(out, false);
             return out.str();
         }},
        {"print hex",
         [](BigInt& x, const BigInt&) {
             std::ostringstream out;
             x.print(out, true);
             return out.str();
         }},
        {"<<",
         [](BigInt& x, const BigInt&) {
             // The '|' marks where the streamed text ends, so an empty value must stream exactly
             // "0" with nothing after it.
             std::ostringstream out;
             out << x << '|';
             return out.str();
         }},
    };
    return table;
}

// Among these cases: add_magnitude of -7 into an empty receiver gives 7, since the receiver's sign
// stays. Multiplying an empty value by -7 gives "-0". equals of an empty value against "-0" is
// false, while against "0" it is true.
TEST(EmptyValue, EveryMemberTakesItAsZero) {
    struct Case {
        const char* member;
        const char* receiver;
        const char* argument;
        const char* expected;
    };
    // "+cells[]" is a receiver that stayed empty (refused, or a copy of an
    // empty value).
    const Case cases[] = {
        {"add", kEmpty, kEmpty, "0"},
        {"add", kEmpty, "-7", "-7"},
        {"add", "-7", kEmpty, "-7"},
        {"add", "7", kEmpty, "7"},
        {"add_magnitude", kEmpty, kEmpty, "0"},
        {"add_magnitude", kEmpty, "-7", "7"},  // the receiver's sign stays
        {"add_magnitude", "-7", kEmpty, "-7"},
        {"subtract", kEmpty, kEmpty, "0"},
        {"subtract", kEmpty, "7", "-7"},
        {"subtract", kEmpty, "-7", "7"},
        {"subtract", "-7", kEmpty, "-7"},
        {"subtract_magnitude", kEmpty, kEmpty, "true 0"},
        {"subtract_magnitude", kEmpty, "0", "true 0"},
        {"subtract_magnitude", kEmpty, "7", "false +cells[]"},
        {"subtract_magnitude", "-7", kEmpty, "true -7"},
        {"subtract_magnitude", "0", kEmpty, "true 0"},
        {"multiply", kEmpty, kEmpty, "0"},
        {"multiply", kEmpty, "-7", "-0"},
        {"multiply", "-7", kEmpty, "-0"},
        {"multiply", kEmpty, "123456789012345678901234567890", "0"},
        {"multiply", "123456789012345678901234567890", kEmpty, "0"},
        {"divide", kEmpty, kEmpty, "false +cells[] r -31"},
        {"divide", kEmpty, "-7", "true 0 r 0"},
        {"divide", kEmpty, "1234567890123456", "true 0 r 0"},  // a long divisor
        {"divide", "-7", kEmpty, "false -7 r -31"},
        {"divide", "0", kEmpty, "false 0 r -31"},
        {"modulo", kEmpty, kEmpty, "false +cells[]"},
        {"modulo", kEmpty, "-7", "true 0"},
        {"modulo", kEmpty, "1234567890123456", "true 0"},
        {"modulo", "-7", kEmpty, "false -7"},
        {"equals", kEmpty, kEmpty, "true +cells[]"},
        {"equals", kEmpty, "0", "true +cells[]"},
        {"equals", kEmpty, "-0", "false +cells[]"},
        {"equals", "0", kEmpty, "true 0"},
        {"equals", "-7", kEmpty, "false -7"},
        {"greater_magnitude", kEmpty, kEmpty, "false true +cells[]"},
        {"greater_magnitude", kEmpty, "-0", "false true +cells[]"},
        {"greater_magnitude", kEmpty, "-7", "false false +cells[]"},
        {"greater_magnitude", "-7", kEmpty, "true true -7"},
        {"copy_from", kEmpty, "-7", "-7"},
        {"copy_from", "-7", kEmpty, "+cells[]"},
        {"normalize", kEmpty, kEmpty, "0"},
        {"is_even", kEmpty, kEmpty, "true +cells[]"},
        {"is_negative", kEmpty, kEmpty, "false +cells[]"},
        {"print decimal", kEmpty, kEmpty, "0"},
        {"print hex", kEmpty, kEmpty, "0"},
        {"<<", kEmpty, kEmpty, "0|"},
    };
    for (const auto& c : cases) {
        BigInt receiver = value_of(c.receiver);
        const BigInt argument = value_of(c.argument);
        const std::string label = std::string(c.member) + " on " + c.receiver + " with " + c.argument;
        EXPECT_EQ(members().at(c.member)(receiver, argument), c.expected) << label;
        // The argument is rebuilt from its text and compared, so a member that wrote through its
        // const argument would be reported here.
        EXPECT_EQ(state_of(argument), state_of(value_of(c.argument))) << label << ": argument changed";
    }
}

// The same members on an empty receiver with the receiver itself as the
// argument.
TEST(EmptyValue, MayBeItsOwnArgument) {
    struct Case {
        const char* member;
        const char* expected;
    };
    const Case cases[] = {
        {"add", "0"},
        {"subtract", "0"},
        {"multiply", "0"},
        {"divide", "false +cells[] r -31"},
        {"modulo", "false +cells[]"},
        {"equals", "true +cells[]"},
        {"subtract_magnitude", "true 0"},
    };
    // Here value is both the receiver and the argument. divide and modulo therefore see an empty
    // divisor and are refused, while divide's remainder stays a separate object holding -31.
    for (const auto& c : cases) {
        BigInt value;
        EXPECT_EQ(members().at(c.member)(value, value), c.expected) << c.member;
    }
}

}  // namespace
