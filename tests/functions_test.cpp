// The number-theoretic and combinatorial functions against GMP's, over
// tables of the cases where each can go wrong: the edges of its definition,
// signs, and the lengths where its methods change.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "factpow/big_int.h"
#include "number/kernel/tuning.h"
#include "tests/gmp_support.h"

namespace {

using factpow::BigInt;

std::string text_of(const BigInt& value) { return factpow::to_string(value); }

// ---- gcd, lcm, gcdext, invert ----

// The pairs: zeros, equal and opposite values, multiples, coprime values,
// consecutive Fibonacci numbers (every quotient 1: the most steps of
// Euclid's for their length), a power of 10 against a power of 2 and 5,
// values sharing a long factor, and |b| = 2g, where GMP's cofactors are
// special; each pair in all four sign combinations.
std::vector<std::pair<std::string, std::string>> gcd_pairs() {
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"0", "0"}, {"0", "7"}, {"12", "0"}, {"6", "6"}, {"4", "6"}, {"6", "4"}, {"2", "4"}, {"4", "2"},
        {"3", "6"}, {"1", "1"}, {"1", "1000000000000000000000000"}, {"18446744073709551616", "18446744073709551615"},
        {"1000000000000000000000000000000", "1267650600228229401496703205376"},
        {"100000000000000000000000000000000000000", "5960464477539062500000000000000000000"},
    };
    // Across the half-gcd's crossover (kernel/tuning.h: 51,200 bits, about
    // 15,400 digits) and several levels above it.
    pairs.emplace_back(factpow::to_string(factpow::fibonacci(80000)), factpow::to_string(factpow::fibonacci(79999)));
    pairs.emplace_back(factpow::to_string(factpow::pow(BigInt(2), 60000)), factpow::to_string(factpow::pow(BigInt(10), 20000)));
    const std::string fib_9999 = factpow::to_string(factpow::fibonacci(9999));
    const std::string fib_10000 = factpow::to_string(factpow::fibonacci(10000));
    pairs.emplace_back(fib_10000, fib_9999);
    pairs.emplace_back(factpow::to_string(factpow::fibonacci(301)), factpow::to_string(factpow::fibonacci(300)));
    Operands source(0x9cd);
    for (std::size_t length : {20, 40, 200, 2000, 9000, 15000, 16000, 40000}) {
        const std::string common = source.digits(length / 2, Shape::kRandom);
        const BigInt shared(common);
        pairs.emplace_back(factpow::to_string(BigInt(source.digits(length, Shape::kRandom)) * shared),
                           factpow::to_string(BigInt(source.digits(length / 3 + 1, Shape::kRandom)) * shared));
        pairs.emplace_back(source.digits(length, Shape::kRandom), source.digits(length, Shape::kRandom));
        pairs.emplace_back(source.digits(length, Shape::kNines), source.digits(length / 2 + 1, Shape::kNines));
    }
    std::vector<std::pair<std::string, std::string>> signed_pairs;
    for (const auto& [x, y] : pairs) {
        for (int signs = 0; signs < 4; ++signs) {
            const auto sign = [](const std::string& v, bool minus) { return minus && v != "0" ? "-" + v : v; };
            signed_pairs.emplace_back(sign(x, signs & 1), sign(y, signs & 2));
        }
    }
    return signed_pairs;
}

TEST(Gcd, AgreesWithGmp) {
    for (const auto& [x, y] : gcd_pairs()) {
        const Mpz a(x), b(y);
        Mpz g, l, s, t;
        mpz_gcd(g.get(), a.get(), b.get());
        mpz_lcm(l.get(), a.get(), b.get());
        mpz_gcdext(g.get(), s.get(), t.get(), a.get(), b.get());
        const std::string label = x.substr(0, 30) + " (" + std::to_string(x.size()) + " chars), " + y.substr(0, 30) +
                                  " (" + std::to_string(y.size()) + " chars)";
        const BigInt ba(x), bb(y);
        EXPECT_TRUE(same_text(state_of(factpow::gcd(ba, bb)), g.text(10))) << "gcd " << label;
        EXPECT_TRUE(same_text(state_of(factpow::lcm(ba, bb)), l.text(10))) << "lcm " << label;
        const auto [eg, es, et] = factpow::gcdext(ba, bb);
        EXPECT_TRUE(same_text(state_of(eg), g.text(10))) << "gcdext g " << label;
        EXPECT_TRUE(same_text(state_of(es), s.text(10))) << "gcdext s " << label;
        EXPECT_TRUE(same_text(state_of(et), t.text(10))) << "gcdext t " << label;
        EXPECT_EQ(ba * es + bb * et, eg) << "gcdext identity " << label;
    }
}

// Values of one word, where gcdext and invert take Euclid's algorithm on
// machine words: every pair from -40 to 40 (all of GMP's special cofactors:
// |a| = |b|, |b| = 2g, a multiple of the other, zeros), and pairs of 17 to
// 19 digits (the shortcut ends at 18) with factors in common.
TEST(GcdExt, WordValuesAgreeWithGmp) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int x = -40; x <= 40; ++x) {
        for (int y = -40; y <= 40; ++y) pairs.emplace_back(std::to_string(x), std::to_string(y));
    }
    Operands source(0x9ce);
    for (std::size_t length : {17, 18, 19}) {
        for (int k = 0; k < 20; ++k) {
            const BigInt factor(source.digits(1 + source.below(8), Shape::kRandom));
            const std::string x = source.digits(length, Shape::kRandom), y = source.digits(length, Shape::kRandom);
            pairs.emplace_back(x, y);
            pairs.emplace_back("-" + x, y.substr(0, length - 9));
            pairs.emplace_back(text_of(BigInt(x.substr(0, length - 8)) * factor),
                               "-" + text_of(BigInt(y.substr(0, length - 8)) * factor));
        }
        pairs.emplace_back(std::string(length, '9'), "1" + std::string(length - 1, '0'));
    }
    for (const auto& [x, y] : pairs) {
        const Mpz a(x), b(y);
        Mpz g, s, t, inverse;
        mpz_gcdext(g.get(), s.get(), t.get(), a.get(), b.get());
        const auto [eg, es, et] = factpow::gcdext(BigInt(x), BigInt(y));
        EXPECT_TRUE(same_text(text_of(eg), g.text(10))) << "gcdext g " << x << ", " << y;
        EXPECT_TRUE(same_text(text_of(es), s.text(10))) << "gcdext s " << x << ", " << y;
        EXPECT_TRUE(same_text(text_of(et), t.text(10))) << "gcdext t " << x << ", " << y;
        if (y == "0") continue;
        const bool exists = mpz_invert(inverse.get(), a.get(), b.get()) != 0;
        const std::optional<BigInt> found = factpow::invert(BigInt(x), BigInt(y));
        ASSERT_EQ(found.has_value(), exists) << "invert " << x << ", " << y;
        if (exists) {
            EXPECT_TRUE(same_text(text_of(*found), inverse.text(10))) << "invert " << x << ", " << y;
        }
    }
}

TEST(Invert, AgreesWithGmp) {
    for (const auto& [x, y] : gcd_pairs()) {
        if (y == "0") continue;
        const Mpz a(x), m(y);
        Mpz inverse;
        const bool exists = mpz_invert(inverse.get(), a.get(), m.get()) != 0;
        const std::optional<BigInt> found = factpow::invert(BigInt(x), BigInt(y));
        ASSERT_EQ(found.has_value(), exists) << x.substr(0, 30) << " mod " << y.substr(0, 30);
        if (exists) {
            EXPECT_TRUE(same_text(state_of(*found), inverse.text(10))) << x.substr(0, 30) << " mod " << y.substr(0, 30);
        }
    }
    EXPECT_THROW(static_cast<void>(factpow::invert(BigInt(3), BigInt(0))), std::domain_error);
}

// ---- isqrt, sqrtrem, root, is_perfect_square ----

// Perfect squares, one below and one above them, 10^(2k) - 1 and 10^(2k),
// and a random value of odd length, at lengths on either side of where the
// methods change: the two-limb root (16 digits), the levels taken whole in
// 128-bit words (roots of up to four limbs: 16, 24 and 32 digits, their
// remainders up to 2s and their quotients up to B), odd and even counts of
// limbs of eight digits (an odd count takes a limb of zeros), several levels
// of the recursion on limbs, and its crossover to the recursion on decimal
// cells at 16,000 digits, with one and two levels of that above it; for
// root(n, 3), roots on either side of 30 digits (n of 88 to 93 digits),
// where the start from floating point gives way to one from the root's top
// half.
std::vector<std::string> root_arguments() {
    // A machine word's root up to 19 digits (below 2^64); a double word's
    // from 20 to 38 where there are 128-bit words (the remainder of 10^38 -
    // 1, 2 * 10^19 - 2, above a word), limbs from there on.
    std::vector<std::string> values = {"0", "1", "2", "3", "4", "8", "9", "10", "99", "100", "9999999999999999999",
                                       "10000000000000000000", "18446744073709551615", "18446744073709551616"};
    Operands source(0x5a1);
    for (std::size_t length : {1, 2, 4, 7, 8, 9, 12, 14, 15, 16, 17, 19, 23, 24, 29, 30, 31, 32, 33, 45, 46, 60, 61, 200, 1001, 4999, 5000,
                               5001, 7999, 8000, 8001, 10001, 24000}) {
        const Mpz r(source.digits(length, Shape::kRandom));
        Mpz square, neighbour;
        mpz_mul(square.get(), r.get(), r.get());
        values.push_back(square.text(10));
        mpz_sub_ui(neighbour.get(), square.get(), 1);
        values.push_back(neighbour.text(10));
        mpz_add_ui(neighbour.get(), square.get(), 1);
        values.push_back(neighbour.text(10));
        values.push_back(std::string(2 * length, '9'));
        values.push_back("1" + std::string(2 * length, '0'));
        values.push_back(source.digits(2 * length + 1, Shape::kRandom));
    }
    // The normalization of the top limb to b/4 = 25,000,000 or more: a top
    // limb just below and at it, and the smallest (a factor c0 near 5,000).
    for (const char* top : {"24999999", "25000000", "1", "10000000"}) {
        for (std::size_t limbs : {1, 3, 4}) values.push_back(top + std::string(8 * limbs, '7'));
    }
    // Every width of the top limb and both parities of the limb count, at
    // the first levels of the recursion on limbs (roots of two to five
    // limbs; from 39 digits where the double word takes those below), with
    // leading digits that need no factor, a small one and a large one.
    for (std::size_t length = 20; length <= 72; ++length) {
        for (const char lead : {'1', '2', '9'}) values.push_back(lead + source.digits(length - 1, Shape::kRandom));
    }
    return values;
}

TEST(SquareRoot, AgreesWithGmp) {
    for (const std::string& v : root_arguments()) {
        const Mpz n(v);
        Mpz root, remainder;
        mpz_sqrtrem(root.get(), remainder.get(), n.get());
        const BigInt value(v);
        const auto [r, rem] = factpow::sqrtrem(value);
        EXPECT_TRUE(same_text(state_of(r), root.text(10))) << "sqrtrem root of " << v.substr(0, 30) << " (" << v.size() << " digits)";
        EXPECT_TRUE(same_text(state_of(rem), remainder.text(10))) << "sqrtrem remainder of " << v.substr(0, 30);
        EXPECT_EQ(factpow::isqrt(value), r);
        EXPECT_EQ(factpow::is_perfect_square(value), mpz_perfect_square_p(n.get()) != 0) << v.substr(0, 30);
    }
    EXPECT_FALSE(factpow::is_perfect_square(BigInt(-4)));
    EXPECT_THROW(factpow::isqrt(BigInt(-1)), std::domain_error);
    EXPECT_THROW(factpow::sqrtrem(BigInt(-1)), std::domain_error);
}

TEST(Root, AgreesWithGmp) {
    const std::vector<std::string> values = root_arguments();
    for (unsigned long k : {1ul, 2ul, 3ul, 4ul, 5ul, 7ul, 31ul, 64ul, 65ul, 1000ul}) {
        for (std::size_t i = 0; i < values.size(); i += (k > 7 ? 3 : 1)) {
            if (values[i].size() > 10000 && k > 3) continue;
            for (bool negative : {false, true}) {
                if (negative && k % 2 == 0) continue;
                const std::string v = negative && values[i] != "0" ? "-" + values[i] : values[i];
                const Mpz n(v);
                Mpz expected;
                mpz_root(expected.get(), n.get(), k);
                EXPECT_TRUE(same_text(state_of(factpow::root(BigInt(v), k)), expected.text(10)))
                    << "root " << k << " of " << v.substr(0, 30) << " (" << v.size() << " chars)";
            }
        }
    }
    // Exact powers and one below them, for the Newton steps' stopping rule.
    for (unsigned long k : {3ul, 5ul, 12ul}) {
        for (const char* base : {"2", "99", "123456789012345678901234567890"}) {
            const BigInt power = factpow::pow(BigInt(base), k);
            EXPECT_EQ(factpow::root(power, k), BigInt(base)) << base << "^" << k;
            EXPECT_EQ(factpow::root(power - 1, k), BigInt(base) - 1) << base << "^" << k << " - 1";
        }
    }
    EXPECT_THROW(factpow::root(BigInt(-8), 2), std::domain_error);
    EXPECT_THROW(factpow::root(BigInt(8), 0), std::domain_error);
    EXPECT_THROW(factpow::root(BigInt(8), -3), std::domain_error);
}

// Exact k-th powers, one below and one above them. Roots below 10^12 come
// from floating point, whose floor is taken unless it lies within its error
// of an integer, as it does here (both sides of 10^12 too, and large k).
// Above 30 digits the root comes from a Newton step on n 10^(2k) (two guard
// digits) and only a result ending in two zeros is checked by a power.
// Roots ending in zeros (r 100, and 10^m) make both answers of that check;
// nines and random roots the rest. Root lengths on either side of 30 and
// 31 + 2 digits, and enough for several levels of the recursion.
// root(r^k - 1, k), root(r^k, k) and root(r^k + 1, k) against mpz_root.
void expect_roots_around_power(const std::string& r, unsigned long k, const std::string& label) {
    Mpz power;
    mpz_pow_ui(power.get(), Mpz(r).get(), k);
    for (long offset : {-1l, 0l, 1l}) {
        Mpz n, expected;
        if (offset < 0) mpz_sub_ui(n.get(), power.get(), 1);
        else mpz_add_ui(n.get(), power.get(), static_cast<unsigned long>(offset));
        mpz_root(expected.get(), n.get(), k);
        EXPECT_TRUE(same_text(state_of(factpow::root(BigInt(n.text(10)), k)), expected.text(10)))
            << "root " << k << " of " << label << "^" << k << " + " << offset;
    }
}

TEST(Root, PowersAgreeWithGmp) {
    for (unsigned long k : {3ul, 7ul, 50ul, 100ul}) {
        for (const char* r : {"2", "7", "10", "99", "123456", "999999999999", "1000000000000", "1000000000001"}) {
            expect_roots_around_power(r, k, r);
        }
    }
    Operands source(0x3007);
    for (unsigned long k : {3ul, 4ul, 5ul, 7ul, 31ul}) {
        for (std::size_t length : {29, 30, 31, 32, 33, 34, 61, 62, 130, 700, 2500}) {
            if (k > 7 && length > 130) continue;
            const std::vector<std::string> roots = {source.digits(length, Shape::kRandom),
                                                    source.digits(length - 2, Shape::kRandom) + "00",
                                                    std::string(length, '9'), "1" + std::string(length - 1, '0')};
            for (const std::string& r : roots) {
                expect_roots_around_power(r, k, r.substr(0, 20) + "... (" + std::to_string(length) + " digits)");
            }
        }
    }
}

// ---- powm, is_probable_prime ----

TEST(Powm, AgreesWithGmp) {
    struct Case {
        std::string base, exponent, modulus;
    };
    std::vector<Case> cases = {
        {"5", "0", "7"}, {"0", "0", "7"}, {"5", "0", "1"}, {"5", "3", "1"}, {"5", "1", "7"}, {"0", "5", "7"},
        {"12", "7", "5"}, {"-3", "5", "7"}, {"-3", "4", "7"}, {"2", "100", "1000"}, {"7", "65537", "4096"},
        {"3", "-1", "7"}, {"-3", "-5", "11"}, {"10", "-3", "4294967291"}, {"123456789", "987654321", "4294967295"},
        {"2", "4294967296", "4294967297"}, {"3", "1000000", "18446744073709551557"},
    };
    // Moduli 1 and 2, exponents 0 and 1, base 0, bases at and past the
    // modulus.
    for (const char* modulus : {"1", "2", "18446744073709551629", "340282366920938463463374607431768211456"}) {
        for (const char* base : {"0", "1", "2", "3", "-1", "-2", "340282366920938463463374607431768211457"}) {
            for (const char* exponent : {"0", "1", "2", "65"}) cases.push_back({base, exponent, modulus});
        }
    }
    // Even moduli, split into 2^k and an odd part: powers of 2 and of 10
    // around the word boundaries, 2^k times odd values, with even bases
    // (whose power is 0 modulo 2^k once the exponent reaches k) and odd
    // ones.
    Operands source(0x90e);
    auto power = [](unsigned base, unsigned exponent) {
        Mpz p;
        mpz_ui_pow_ui(p.get(), base, exponent);
        return p.text(10);
    };
    for (unsigned k : {1, 31, 32, 33, 63, 64, 65, 128, 200, 1000}) {
        std::vector<std::string> moduli = {power(2, k), power(10, k)};
        for (std::size_t odd_length : {1, 20, 400}) {
            Mpz m(source.digits(odd_length, Shape::kRandom)), two_k(power(2, k));
            mpz_setbit(m.get(), 0);
            mpz_mul(m.get(), m.get(), two_k.get());
            moduli.push_back(m.text(10));
        }
        for (const std::string& modulus : moduli) {
            const std::string exponent = source.digits(std::min<std::size_t>(modulus.size(), 60), Shape::kRandom);
            cases.push_back({source.digits(modulus.size() + 2, Shape::kRandom), exponent, modulus});
            cases.push_back({"-" + source.digits(modulus.size(), Shape::kRandom), exponent, modulus});
            cases.push_back({"2", std::to_string(k - 1), modulus});
            cases.push_back({"6", std::to_string(k), modulus});
            cases.push_back({"3", "1", modulus});
        }
    }
    // Odd moduli at whole words of 32 and 64 bits and one bit past them
    // (2^b - 1 and 2^b + 1), and all-nines moduli 10^k - 1.
    for (unsigned b : {64, 96, 128, 320, 1024, 4096}) {
        for (int delta : {-1, 1}) {
            Mpz m(power(2, b));
            if (delta < 0) mpz_sub_ui(m.get(), m.get(), 1);
            else mpz_add_ui(m.get(), m.get(), 1);
            cases.push_back({source.digits(m.text(10).size(), Shape::kRandom),
                             source.digits(std::min<std::size_t>(b / 3, 400), Shape::kRandom), m.text(10)});
        }
    }
    for (std::size_t k : {19, 100, 1000}) {
        cases.push_back({source.digits(k, Shape::kRandom), source.digits(k, Shape::kRandom), std::string(k, '9')});
    }
    // Moduli across the methods (machine words below 2^32, Montgomery's in
    // one word below 2^64, where near 2^64 a reduction's sum passes 2^128,
    // Montgomery's on words for moduli shorter than kBarrettPowerMinDigits
    // digits, Barrett's from there)
    // and RSA-sized ones (1024, 2048 and 4096 bits) with full-length
    // exponents: odd and even, base above the modulus, negative bases.
    cases.push_back({"123456789", "1000000007", std::string(99, '7') + "5"});
    for (std::size_t length : std::vector<std::size_t>{11, 18, 19, 20, 27, 50, 100, 300, 309, 617, 1000, 1233, 2000,
                               factpow::detail::kBarrettPowerMinDigits - 1, factpow::detail::kBarrettPowerMinDigits}) {
        for (bool even : {false, true}) {
            std::string modulus = source.digits(length, Shape::kRandom);
            if (even != ((modulus.back() - '0') % 2 == 0)) modulus.back() = static_cast<char>(modulus.back() ^ 1);
            const bool rsa_sized = length == 309 || length == 617 || length == 1233;
            const std::string exponent = source.digits(length > 300 && !rsa_sized ? 40 : length, Shape::kRandom);
            cases.push_back({source.digits(length + 3, Shape::kRandom), exponent, modulus});
            cases.push_back({"-" + source.digits(length / 2 + 1, Shape::kRandom), exponent, modulus});
            cases.push_back({source.digits(length, Shape::kNines), "2", modulus});
        }
    }
    for (const Case& c : cases) {
        const Mpz base(c.base), exponent(c.exponent), modulus(c.modulus);
        Mpz expected;
        mpz_powm(expected.get(), base.get(), exponent.get(), modulus.get());
        const BigInt value = factpow::powm(BigInt(c.base), BigInt(c.exponent), BigInt(c.modulus));
        EXPECT_TRUE(same_text(state_of(value), expected.text(10)))
            << c.base.substr(0, 20) << " ^ " << c.exponent.substr(0, 20) << " mod " << c.modulus.substr(0, 20) << " ("
            << c.modulus.size() << " digits)";
    }
}

TEST(Powm, Errors) {
    EXPECT_THROW(factpow::powm(BigInt(2), BigInt(3), BigInt(0)), std::domain_error);
    EXPECT_THROW(factpow::powm(BigInt(2), BigInt(3), BigInt(-7)), std::domain_error);
    EXPECT_THROW(factpow::powm(BigInt(4), BigInt(-1), BigInt(6)), std::domain_error);  // gcd(4, 6) = 2
    EXPECT_THROW(factpow::powm(BigInt(0), BigInt(-1), BigInt(6)), std::domain_error);
}

TEST(ProbablePrime, AgreesWithGmp) {
    std::vector<std::string> values = {
        "0", "1", "2", "3", "4", "5", "9", "-7", "-8", "997", "1009", "4294967291", "4294967295", "4294967297",
        // Strong pseudoprimes to base 2 (2047 = 23 * 89), to 2, 3, 5 and 7
        // (3215031751), and to 2, 7 and 61 beyond 2^32 (4759123141).
        "2047", "3277", "3215031751", "4759123141",
        // Carmichael numbers: Fermat's test passes them for every coprime base.
        "561", "41041", "825265", "321197185", "5394826801", "232250619601", "9746347772161",
        "1436697831295441",
        "2305843009213693951",                 // 2^61 - 1
        "170141183460469231731687303715884105727",  // 2^127 - 1
        "170141183460469231731687303715884105729",
        "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000267",
    };
    // Chernick's Carmichael numbers (6k + 1)(12k + 1)(18k + 1), all three
    // prime, of about 30 and 60 digits; a prime squared; primes of 50 to
    // 600 digits and their neighbours.
    for (const char* start : {"1000000000", "1000000000000000000000"}) {
        Mpz k(start), p, q, r, n;
        for (;; mpz_add_ui(k.get(), k.get(), 1)) {
            mpz_mul_ui(p.get(), k.get(), 6);
            mpz_add_ui(p.get(), p.get(), 1);
            mpz_mul_ui(q.get(), k.get(), 12);
            mpz_add_ui(q.get(), q.get(), 1);
            mpz_mul_ui(r.get(), k.get(), 18);
            mpz_add_ui(r.get(), r.get(), 1);
            if (mpz_probab_prime_p(p.get(), 30) && mpz_probab_prime_p(q.get(), 30) && mpz_probab_prime_p(r.get(), 30)) break;
        }
        mpz_mul(n.get(), p.get(), q.get());
        mpz_mul(n.get(), n.get(), r.get());
        values.push_back(n.text(10));
        mpz_mul(n.get(), p.get(), p.get());
        values.push_back(n.text(10));
    }
    Operands source(0x9e1);
    for (std::size_t length : {50, 150, 600}) {
        Mpz start(source.digits(length, Shape::kRandom)), prime;
        mpz_nextprime(prime.get(), start.get());
        values.push_back(prime.text(10));
        mpz_add_ui(prime.get(), prime.get(), 2);
        values.push_back(prime.text(10));
    }
    for (const std::string& v : values) {
        const Mpz n(v);
        const bool expected = mpz_probab_prime_p(n.get(), 30) != 0;
        EXPECT_EQ(factpow::is_probable_prime(BigInt(v)), expected) << v.substr(0, 40) << " (" << v.size() << " digits)";
    }
}

// ---- random_below, random_digits ----

// Whether Pearson's statistic of the counts against equal expectations
// stays below about its 1 - 10^-6 quantile. With the seeds fixed it is a
// fixed number; a bias of a few percent in a cell, over these many draws,
// pushes it far past the bound.
bool looks_uniform(const std::vector<int>& counts, int draws) {
    const double expected = static_cast<double>(draws) / static_cast<double>(counts.size());
    double sum = 0;
    for (int c : counts) sum += (c - expected) * (c - expected) / expected;
    const double freedom = static_cast<double>(counts.size() - 1);
    return sum < freedom + 7 * std::sqrt(2 * freedom) + 20;
}

TEST(Random, BelowIsUniform) {
    // Bounds where reducing a draw of the bound's length modulo the bound
    // would favour the low values: 15 (of 100 two-digit draws, 0..9 would
    // come 7 times where 10..14 come 6), 10^9 + 1 and 10^18 + 3 across a
    // nine-digit draw, and 1.
    std::mt19937_64 generator(42);
    for (const char* bound_text : {"1", "7", "15", "1000000001", "1000000000000000003"}) {
        const BigInt bound(bound_text);
        const int cells = bound < 100 ? static_cast<int>(*factpow::to_int64(bound)) : 10;
        std::vector<int> counts(static_cast<std::size_t>(cells));
        const int draws = 200000;
        for (int i = 0; i < draws; ++i) {
            const BigInt value = factpow::random_below(bound, generator);
            ASSERT_TRUE(value >= 0 && value < bound) << factpow::to_string(value) << " for " << bound_text;
            ASSERT_TRUE(is_normalized(value));
            // Small bounds: the value itself; large ones: which tenth of the range.
            const int64_t cell = bound < 100 ? *factpow::to_int64(value) : *factpow::to_int64(value * 10 / bound);
            ++counts[static_cast<std::size_t>(cell)];
        }
        if (cells > 1) {
            EXPECT_TRUE(looks_uniform(counts, draws)) << bound_text;
        }
    }
    EXPECT_THROW(factpow::random_below(BigInt(0), generator), std::domain_error);
    EXPECT_THROW(factpow::random_below(BigInt(-5), generator), std::domain_error);
}

TEST(Random, DigitsHaveExactLength) {
    std::mt19937 generator(7);
    for (std::size_t count : {1, 2, 9, 10, 18, 19, 100}) {
        std::vector<int> leading(10);
        for (int i = 0; i < 90000; ++i) {
            const BigInt value = factpow::random_digits(count, generator);
            ASSERT_TRUE(is_normalized(value) && !value.negative);
            ASSERT_EQ(factpow::to_string(value).size(), count);
            ++leading[static_cast<std::size_t>(value.digits.back())];
        }
        // The leading digit: 0..9 for one digit, 1..9 for more.
        if (count > 1) {
            EXPECT_EQ(leading[0], 0);
            leading.erase(leading.begin());
        }
        EXPECT_TRUE(looks_uniform(leading, 90000)) << count;
    }
    EXPECT_THROW(factpow::random_digits(0, generator), std::domain_error);
}

// ---- factorial, binomial, fibonacci ----

TEST(Factorial, AgreesWithGmp) {
    // A machine word up to 20! (21! is beyond 2^64), a double word up to 34!
    // (35! is beyond 2^128), the first leaf of 64
    // digits full (52! has 68), leaves joined on limbs, the crossover to the
    // prime powers at 200, their products on cells past long
    // multiplication's 2,304 digits (870! has 2,200, 999! 2,565), and values
    // long enough for the transform's squares.
    for (unsigned long long n : {0ull, 1ull, 2ull, 3ull, 10ull, 11ull, 12ull, 13ull, 20ull, 21ull, 25ull, 34ull, 35ull, 51ull, 52ull,
                                 53ull, 100ull, 199ull, 200ull, 201ull, 500ull, 870ull, 999ull, 1000ull, 1001ull,
                                 4096ull, 30011ull, 200000ull}) {
        Mpz expected;
        mpz_fac_ui(expected.get(), n);
        const BigInt value = factpow::factorial(n);
        EXPECT_TRUE(same_text(state_of(value), expected.text(10))) << n << "!";
    }
}

TEST(Factorial, SignedArguments) {
    EXPECT_EQ(text_of(factpow::factorial(5)), "120");
    EXPECT_EQ(text_of(factpow::factorial(static_cast<short>(6))), "720");
    EXPECT_THROW(factpow::factorial(-1), std::domain_error);
    EXPECT_THROW(factpow::factorial(1ull << 32), std::length_error);
}

TEST(Binomial, AgreesWithGmp) {
    struct Case {
        const char* n;
        unsigned long long k;
    };
    const Case cases[] = {
        {"0", 0}, {"0", 1}, {"1", 0}, {"1", 1}, {"1", 2}, {"2", 1}, {"5", 0}, {"5", 5}, {"5", 6}, {"5", 2},
        {"5", 3}, {"52", 5},
        // On a machine word up to n = 67 (C(67, 33) near 1.4 * 10^19, where
        // the step's product overflows and the gcd's form serves); the prime
        // powers from 68.
        {"62", 31}, {"66", 33}, {"67", 33}, {"67", 34}, {"67", 1}, {"67", 66}, {"68", 34}, {"100", 50},
        {"1000", 500}, {"10000", 5000},
        // The prime powers by range: primes in (n - k, n] once, none in
        // (n/2, n - k], one carry test above sqrt(n), Kummer's sum below.
        {"1000", 100}, {"1001", 300}, {"10007", 2000}, {"10007", 4999},
        // Negative n: (-1)^k C(|n| + k - 1, k); k = 0 gives 1.
        {"-1", 0}, {"-1", 1}, {"-1", 7}, {"-5", 3}, {"-5", 4}, {"-1000", 501},
        // Either side of the choice between the prime powers and the falling
        // product (k = n / 64), and k near n.
        {"64000", 999}, {"64000", 1000}, {"64000", 1001}, {"100000", 99990}, {"100000", 50000},
        {"4294967295", 2}, {"4294967296", 3},
        // Falling-product words beyond a gathered multiplier (10^8) and
        // beyond one pass's bound (2^64 / 10^8, about 1.8 * 10^11).
        {"100000001", 3}, {"184467440737", 2}, {"184467440738", 3}, {"1000000000000", 5},
        {"9223372036854775807", 3},
        // n beyond a machine word: the falling product only.
        {"18446744073709551616", 4}, {"100000000000000000000000000000", 17},
        {"-100000000000000000000000000000", 17},
    };
    for (const Case& c : cases) {
        Mpz n, expected;
        mpz_set_str(n.get(), c.n, 10);
        mpz_bin_ui(expected.get(), n.get(), c.k);
        const BigInt value = factpow::binomial(BigInt(c.n), c.k);
        EXPECT_TRUE(same_text(state_of(value), expected.text(10))) << "C(" << c.n << ", " << c.k << ")";
    }
}

// Every k of the n around the running products' bounds: a machine word to
// n = 67, a double word (odd parts modulo 2^128) from 68 to 131, and the
// prime powers from 132.
TEST(Binomial, EveryKAroundTheWordBounds) {
    for (unsigned long n : {67ul, 68ul, 100ul, 128ul, 130ul, 131ul, 132ul}) {
        for (unsigned long k = 0; k <= n; ++k) {
            Mpz expected;
            mpz_bin_uiui(expected.get(), n, k);
            const BigInt value = factpow::binomial(BigInt(n), k);
            EXPECT_TRUE(same_text(state_of(value), expected.text(10))) << "C(" << n << ", " << k << ")";
        }
    }
}

TEST(Binomial, EdgesBeyondGmpsArgument) {
    // k beyond an unsigned long of 32 bits, and beyond n: 0 (0 <= n < k).
    EXPECT_EQ(factpow::binomial(BigInt("9223372036854775808"), 18446744073709551615ull), 0);
    EXPECT_THROW(factpow::binomial(BigInt(5), -1), std::domain_error);
}

TEST(Fibonacci, AgreesWithGmp) {
    // 93 and 94: the last below 2^64 and the first above; 186 and 187: the
    // last below 2^128 (additions in double words, where there are 128-bit
    // words) and the first above; to 187 one step (the last, by one
    // product), from 188 two; both parities of k and of
    // the last bit; doubling on limbs up to about 2,300 digits (n near
    // 11,000) and on cells beyond.
    for (unsigned long long n : {0ull, 1ull, 2ull, 3ull, 4ull, 10ull, 92ull, 93ull, 94ull, 95ull, 100ull, 150ull, 185ull, 186ull, 187ull,
                                 188ull, 189ull, 1000ull, 1023ull, 1024ull, 4097ull, 10000ull, 11000ull, 11500ull,
                                 12000ull, 22001ull, 100001ull}) {
        Mpz expected;
        mpz_fib_ui(expected.get(), n);
        EXPECT_TRUE(same_text(state_of(factpow::fibonacci(n)), expected.text(10))) << "F(" << n << ")";
    }
    EXPECT_THROW(factpow::fibonacci(-3), std::domain_error);
}

}  // namespace
