// How many times the operators allocate: a * b + h, a / h and a % h at most
// once (the result's storage; the product's temporary is reused by the
// sum), a < b never, and the compound forms never when the receiver has the
// room. Allocations are counted by replacing the global operator new in this
// program. Each expression is evaluated once untimed first, so that the
// working memory that division keeps between calls is in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "tests/big_int_test_support.h"

namespace {

std::size_t allocations = 0;

}  // namespace

// The replacements pair malloc with free, which GCC cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A value of `count` digits that are not all alike, whose top digit grows
// with the seed.
BigInt value_of(std::size_t count, unsigned seed) {
    std::string text(count, '0');
    for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<char>('0' + (seed + 3 * i + i / 7) % 10);
    text[0] = static_cast<char>('1' + seed % 9);
    return dec(text);
}

// The allocations of one call of `expression`, after a first call.
template <typename Expression>
std::size_t allocations_of(Expression expression) {
    expression();
    const std::size_t before = allocations;
    expression();
    return allocations - before;
}

// Lengths of one digit, of word divisors (h of up to 12 digits) and of long
// division and long multiplication.
class OperatorAllocations : public ::testing::TestWithParam<std::size_t> {};

TEST_P(OperatorAllocations, AtMostOnePerExpression) {
    const std::size_t n = GetParam();
    const BigInt a = value_of(n, 1);
    const BigInt b = value_of(n, 2);  // above a
    const BigInt h = value_of(n / 2 == 0 ? 1 : n / 2, 3);
    EXPECT_LE(allocations_of([&] { BigInt r = a * b + h; }), 1u) << "a * b + h";
    EXPECT_LE(allocations_of([&] { BigInt q = a / h; }), 1u) << "a / h";
    EXPECT_LE(allocations_of([&] { BigInt r = a % h; }), 1u) << "a % h";
    bool less = false;
    EXPECT_EQ(allocations_of([&] { less = a < b; }), 0u) << "a < b";
    EXPECT_TRUE(less);
}

// A sum or difference of named values takes its room once, for the longer
// operand and a carry, whichever operand is longer and whether or not the
// result grows a digit.
TEST_P(OperatorAllocations, OneForSumsAndDifferences) {
    const std::size_t n = GetParam();
    const BigInt a = value_of(n, 1);
    const BigInt b = value_of(n, 2);
    const BigInt h = value_of(n / 2 == 0 ? 1 : n / 2, 3);
    const BigInt nines = dec(std::string(n, '9'));
    const BigInt one(1);
    EXPECT_EQ(allocations_of([&] { BigInt r = a + b; }), 1u) << "a + b";
    EXPECT_EQ(allocations_of([&] { BigInt r = a - b; }), 1u) << "a - b";
    EXPECT_EQ(allocations_of([&] { BigInt r = h + a; }), 1u) << "h + a";
    EXPECT_EQ(allocations_of([&] { BigInt r = h - a; }), 1u) << "h - a";
    EXPECT_EQ(allocations_of([&] { BigInt r = one + nines; }), 1u) << "1 + 99..9";
    EXPECT_EQ(allocations_of([&] { BigInt r = nines + one; }), 1u) << "99..9 + 1";
    EXPECT_EQ(allocations_of([&] { BigInt r = one - nines; }), 1u) << "1 - 99..9";
}

TEST_P(OperatorAllocations, NoneForCompoundFormsWithRoom) {
    const std::size_t n = GetParam();
    const BigInt a = value_of(n, 4);
    const BigInt b = value_of(n, 5);
    const BigInt h = value_of(n / 2 == 0 ? 1 : n / 2, 6);
    BigInt x;
    x.digits.reserve(2 * n + 2);
    EXPECT_EQ(allocations_of([&] {
                  x.copy_from(a);
                  x *= b;
              }),
              0u)
        << "x *= b";
    EXPECT_EQ(allocations_of([&] {
                  x.copy_from(a);
                  x /= h;
              }),
              0u)
        << "x /= h";
    EXPECT_EQ(allocations_of([&] {
                  x.copy_from(a);
                  x %= h;
              }),
              0u)
        << "x %= h";
    EXPECT_EQ(allocations_of([&] {
                  x.copy_from(a);
                  x += b;
              }),
              0u)
        << "x += b";
    EXPECT_EQ(allocations_of([&] {
                  x.copy_from(h);
                  x -= b;
              }),
              0u)
        << "x -= b";
}

INSTANTIATE_TEST_SUITE_P(Lengths, OperatorAllocations, ::testing::Values(1, 10, 24, 26, 50, 100, 300, 1000));

}  // namespace
