// The memory a value holds: what an operation gives keeps its cells and
// little more (a few pages, or an eighth of its cells when that is more, or
// for a value of a huge page or more up to a huge page),
// while room a caller reserved for growth is used, not dropped, as long as
// the value grows into it.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/big_int_test_support.h"

namespace {

// Four pages of 4 KiB, in 32-bit cells.
constexpr std::size_t kFewPagesOfCells = 4 * 4096 / sizeof(int32_t);

// Fails with the figures when the value holds more than its cells and the
// larger of a few pages and an eighth of its cells.
::testing::AssertionResult holds_little_more(const BigInt& value) {
    const std::size_t size = value.digits.size();
    const std::size_t capacity = value.digits.capacity();
    if (capacity <= size + std::max(kFewPagesOfCells, size / 8)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "capacity " << capacity << " for " << size << " cells";
}

// A value from decimal text in storage of exactly its cells.
BigInt exact(const std::string& text) {
    const BigInt built = dec(text);
    return BigInt(built);  // a copy holds exactly the cells
}

// A value of `count` digits, none of them zero (so no zero cells to strip).
BigInt digits_value(std::size_t count, char first = '1') {
    std::string text(count, '7');
    text[0] = first;
    return exact(text);
}

TEST(Storage, AProductHoldsLittleMoreThanItsCells) {
    struct Case {
        std::size_t a, b;  // digits of the operands
    };
    // Word, column-sum and transform products, balanced and lopsided.
    const Case cases[] = {{100, 100}, {20000, 20000}, {100000, 100000}, {100000, 30}, {60, 5000}, {3, 100000}};
    for (const auto& c : cases) {
        BigInt product = digits_value(c.a);
        product.multiply(digits_value(c.b, '9'));
        EXPECT_EQ(product.digits.size(), c.a + c.b) << c.a << " x " << c.b;
        // Tighter than the bound for a product in new storage: exact, but
        // for the few top cells a product may trim.
        EXPECT_LE(product.digits.capacity(), product.digits.size() + 8) << c.a << " x " << c.b;
        EXPECT_TRUE(holds_little_more(product)) << c.a << " x " << c.b;

        BigInt square = digits_value(c.a);
        square.multiply(square);
        EXPECT_LE(square.digits.capacity(), square.digits.size() + 8) << c.a << " squared";
    }
}

// A product of a huge page or more may take room up to a huge page beyond
// its cells (its storage is then whole huge pages where the system offers
// them), and never more: a product past the eighth's bound, and one below it.
TEST(Storage, ALargeProductHoldsAtMostAHugePageMore) {
    constexpr std::size_t kHugePageOfCells = (std::size_t{2} << 20) / sizeof(int32_t);
    for (std::size_t digits : {std::size_t{300000}, std::size_t{2500000}}) {
        BigInt product = digits_value(digits);
        product.multiply(digits_value(digits, '9'));
        const std::size_t size = product.digits.size();
        EXPECT_EQ(size, 2 * digits);
        EXPECT_LE(product.digits.capacity(), size + std::max(kHugePageOfCells, size / 8)) << digits;
    }
}

// A value multiplied by small factors in its own place (f *= i) grows into
// room it took when it last grew, not into new storage at every step, and
// keeps within the bound while it does.
TEST(Storage, AValueMultipliedByWordsGrowsInItsOwnRoom) {
    BigInt value = digits_value(10000);
    const BigInt factor = dec("987");
    int moves = 0;
    for (int step = 0; step < 200; ++step) {
        const int32_t* before = value.digits.data();
        value.multiply(factor);
        if (value.digits.data() != before) ++moves;
        EXPECT_TRUE(holds_little_more(value)) << "step " << step;
    }
    EXPECT_LE(moves, 1);  // 600 new cells fit the slack of one growth
}

// A long value that an operation leaves short gives back its storage.
TEST(Storage, AValueThatShrinksGivesBackItsStorage) {
    const std::size_t n = 100000;
    const BigInt power_of_ten = dec("1" + std::string(n, '0'));  // 10^n
    const BigInt nines = dec(std::string(n, '9'));               // 10^n - 1
    // 12345 * (10^5990 - 1) + 7, 5,995 digits, by the 5,990-digit divisor
    // 10^5990 - 1: a short quotient and a one-digit remainder.
    const BigInt long_divisor = dec(std::string(5990, '9'));
    BigInt near_multiple = long_divisor;
    near_multiple.multiply(dec("12345"));
    near_multiple.add(dec("7"));

    struct Case {
        const char* name;
        BigInt start;
        std::function<void(BigInt&)> operation;
        const char* expected;  // nullptr: a long value, not checked here
    };
    const Case cases[] = {
        {"multiply by zero", nines, [](BigInt& x) { x.multiply(dec("0")); }, "0"},
        {"assign", nines, [](BigInt& x) { x.assign(-5); }, "-5"},
        {"copy_from a short value", nines, [](BigInt& x) { x.copy_from(dec("42")); }, "42"},
        {"subtract to one", power_of_ten, [&](BigInt& x) { x.subtract(nines); }, "1"},
        {"add the opposite", power_of_ten, [&](BigInt& x) { x.add(dec("-" + std::string(n, '9'))); }, "1"},
        {"subtract_magnitude", power_of_ten, [&](BigInt& x) { EXPECT_TRUE(x.subtract_magnitude(nines)); }, "1"},
        {"parse leading zeros", nines, [&](BigInt& x) { EXPECT_TRUE(x.parse(std::string(n, '0') + "7", false)); }, "7"},
        {"normalize padded cells", from_cells(std::vector<int32_t>(n, 0)), [](BigInt& x) { x.normalize(); }, "0"},
        {"divide, quotient", near_multiple, [&](BigInt& x) {
             BigInt remainder;
             EXPECT_TRUE(x.divide(long_divisor, remainder));
         }, "12345"},
        {"modulo", near_multiple, [&](BigInt& x) { EXPECT_TRUE(x.modulo(long_divisor)); }, "7"},
    };
    for (const auto& c : cases) {
        BigInt value = c.start;
        c.operation(value);
        EXPECT_EQ(state_of(value), c.expected) << c.name;
        EXPECT_TRUE(holds_little_more(value)) << c.name;
    }
    BigInt dividend = near_multiple;
    BigInt remainder;
    ASSERT_TRUE(dividend.divide(long_divisor, remainder));
    EXPECT_EQ(state_of(remainder), "7");
    EXPECT_TRUE(holds_little_more(remainder)) << "divide, remainder";
}

// Growing by a cell or two must not double the storage.
TEST(Storage, AValueThatGrowsByACellStaysClose) {
    const std::size_t n = 100000;
    BigInt carried = exact(std::string(n, '9'));
    carried.add(dec("1"));  // a carry out of the top cell
    EXPECT_EQ(carried.digits.size(), n + 1);
    EXPECT_TRUE(holds_little_more(carried)) << "carry out of the top";

    BigInt longer = exact(std::string(n, '1'));
    longer.add(dec(std::string(n + 1, '2')));  // the argument has one cell more
    EXPECT_EQ(state_of(longer), "2" + std::string(n, '3'));
    EXPECT_TRUE(holds_little_more(longer)) << "argument longer by a cell";
}

// Products made into room reserved beforehand stay in it: the same storage
// is written again, whichever multiplication method makes the product.
TEST(Storage, ReservedRoomIsUsedWhileTheValueGrows) {
    const std::size_t room = 200000;
    BigInt value = digits_value(1000);
    value.digits.reserve(room);
    const int32_t* storage = value.digits.data();
    const std::size_t reserved = value.digits.capacity();
    for (int squaring = 0; squaring < 6; ++squaring) value.multiply(value);  // 64,000 digits
    value.multiply(dec("3"));                                                  // by a word
    value.multiply(digits_value(40));                                          // column sums
    EXPECT_EQ(value.digits.data(), storage);
    EXPECT_EQ(value.digits.capacity(), reserved);

    // A short value refilled by a longer one through the other operations.
    const std::string sevens(200, '7');
    const struct {
        const char* name;
        std::function<void(BigInt&)> operation;
        std::string expected;
    } refills[] = {
        {"subtract", [&](BigInt& x) { x.subtract(dec(sevens)); }, "-" + std::string(199, '7') + "2"},
        {"add the opposite", [&](BigInt& x) { x.add(dec("-" + sevens)); }, "-" + std::string(199, '7') + "2"},
        {"parse", [](BigInt& x) { EXPECT_TRUE(x.parse(std::string(100, '9'), false)); }, std::string(100, '9')},
        {"parse hex", [](BigInt& x) { EXPECT_TRUE(x.parse("-FFFFFFFFFFFFFFFF", true)); }, "-18446744073709551615"},
        {"copy_from", [&](BigInt& x) { x.copy_from(dec(sevens)); }, sevens},
    };
    for (const auto& refill : refills) {
        BigInt x = dec("5");
        x.digits.reserve(room);
        const int32_t* x_storage = x.digits.data();
        refill.operation(x);
        EXPECT_EQ(state_of(x), refill.expected) << refill.name;
        EXPECT_EQ(x.digits.data(), x_storage) << refill.name;
        EXPECT_GE(x.digits.capacity(), room) << refill.name;
    }

    // A one-cell receiver times a long value, as the report's first factor.
    BigInt one = dec("1");
    one.digits.reserve(room);
    const int32_t* one_storage = one.digits.data();
    const BigInt factor = digits_value(5000);
    one.multiply(factor);
    EXPECT_TRUE(one.equals(factor));
    EXPECT_EQ(one.digits.data(), one_storage);
}

// A quotient and a remainder go into the receiving values' own storage
// when it has the room, by every division method: a loop that refills and
// divides touches no fresh memory for its results. The results are checked
// by q * d + r == x.
TEST(Storage, QuotientAndRemainderAreWrittenIntoTheValuesRoom) {
    const struct {
        std::size_t dividend;
        std::size_t divisor;
    } cases[] = {{20000, 10}, {3000, 1500}, {60000, 6000}};  // one word, long division, Newton
    for (const auto& c : cases) {
        const BigInt x = digits_value(c.dividend, '7');
        const BigInt d = digits_value(c.divisor, '3');
        BigInt q = x;  // storage of exactly its cells
        BigInt r = dec("5");
        r.digits.reserve(c.divisor);
        const int32_t* q_storage = q.digits.data();
        const int32_t* r_storage = r.digits.data();
        ASSERT_TRUE(q.divide(d, r));
        EXPECT_EQ(q.digits.data(), q_storage) << c.dividend << " by " << c.divisor << " (quotient)";
        EXPECT_EQ(r.digits.data(), r_storage) << c.dividend << " by " << c.divisor << " (remainder)";
        EXPECT_TRUE(holds_little_more(q));
        BigInt check = q;
        check.multiply(d);
        check.add(r);
        EXPECT_TRUE(check.equals(x)) << c.dividend << " by " << c.divisor;

        // modulo leaves the remainder in the dividend's storage when the
        // remainder is long enough to keep it within the bound.
        BigInt m = digits_value(c.divisor + 1, '7');
        const int32_t* m_storage = m.digits.data();
        ASSERT_TRUE(m.modulo(d));
        EXPECT_EQ(m.digits.data(), m_storage) << c.divisor << " (modulo)";
        BigInt m_check = digits_value(c.divisor + 1, '7');
        BigInt ignored;
        ASSERT_TRUE(m_check.divide(d, ignored));
        m_check.multiply(d);
        m_check.add(m);
        EXPECT_TRUE(m_check.equals(digits_value(c.divisor + 1, '7'))) << c.divisor << " (modulo)";
    }
}

}  // namespace
