// Each division method against GMP, with the vector kernels and with their
// portable twins: lengths on both sides of the thresholds that choose among
// them, long division and Newton's method each on its own, repeating digit
// patterns that strain the quotient guesses, and dividends of up to a million
// digits (several Newton levels, quotients in several pieces).
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "number/kernel/tuning.h"
#include "number/natural/divide.h"
#include "number/natural/multiply.h"
#include "tests/big_int_test_support.h"
#include "tests/gmp_support.h"
#include "tests/vector_kernels_fixture.h"

using namespace factpow::detail;

namespace {

class DivideMethods : public VectorAndPortable {};

// A divisor of the given length and kind: random, 10^k, 10^k - 1 (all
// nines), or 10^(k-1) + 1.
std::string divisor_of(Operands& source, std::size_t length, int kind) {
    switch (kind) {
        case 0: return source.digits(length, Shape::kPowerOfTen);
        case 1: return source.digits(length, Shape::kNines);
        case 2: return "1" + std::string(length - 2, '0') + "1";
        default: return source.digits(length, Shape::kRandom);
    }
}

// A dividend with a quotient of about `quotient_length` digits by d: a
// random one, an exact multiple (also negated: its remainder is a negative
// zero), or one below a multiple (the largest remainder).
std::string dividend_of(Operands& source, const std::string& d, std::size_t quotient_length, int kind) {
    Mpz factor(source.digits(quotient_length, kind == 3 ? Shape::kNines : Shape::kRandom));
    Mpz product, d_value(d);
    mpz_mul(product.get(), d_value.get(), factor.get());
    if (kind == 1) mpz_sub_ui(product.get(), product.get(), 1);
    if (kind == 2) mpz_add(product.get(), product.get(), Mpz(source.digits(d.size(), Shape::kRandom)).get());
    return product.text(10);
}

// Lengths on both sides of each method's threshold: word-sized divisors,
// the packed limbs' edges, each bound of the switch to Newton's method
// (the divisor's length, the quotient's, and their product), and the
// bounds of recursive division on either side.
TEST_P(DivideMethods, DivideAcrossMethodThresholds) {
    Operands source(0x5eed0009);
    const std::size_t short_divisors[] = {kWordDivisorMaxDigits, kWordDivisorMaxDigits + 1, 16, 17, 24, 25};
    const std::size_t short_quotients[] = {1, 2, 8, 9, kNewtonMinQuotientCells};
    std::vector<std::pair<std::size_t, std::size_t>> shapes;  // divisor length, quotient length
    for (std::size_t d_length : short_divisors) {
        for (std::size_t q_length : short_quotients) shapes.emplace_back(d_length, q_length);
    }
    const std::size_t work = kNewtonMinWorkCells;
    for (std::size_t step : {0, 1}) {
        shapes.emplace_back(kNewtonMinDivisorCells - 1 + step, 4 * work);
        shapes.emplace_back(4 * work, kNewtonMinQuotientCells - 1 + step);
        shapes.emplace_back(work, work - 1 + step);
        shapes.emplace_back(kNewtonMinDivisorCells, work * work / kNewtonMinDivisorCells - 1 + step);
        shapes.emplace_back(kRecursiveDivisionMinCells - 1 + step, 3 * kRecursiveDivisionMinCells);
        shapes.emplace_back(2 * kRecursiveDivisionMinCells, kRecursiveDivisionMinCells - 1 + step);
        shapes.emplace_back(kNewtonOverRecursiveCells - 1 + step, 3 * kNewtonOverRecursiveCells);
        shapes.emplace_back(kNewtonOverRecursiveBalancedCells - 1 + step, kNewtonOverRecursiveBalancedCells);
    }
    int kind = 0;
    for (const auto& [d_length, q_length] : shapes) {
        const std::string d = divisor_of(source, d_length, kind % 4);
        const std::string x = dividend_of(source, d, q_length, kind % 4);
        check_division((kind % 3 == 0 ? "-" : "") + x, (kind % 5 == 0 ? "-" : "") + d);
        ++kind;
    }
    // Dividends as long as the divisor or one digit longer.
    for (std::size_t d_length : {13, 100, 6000, 20000}) {
        const std::string d = divisor_of(source, d_length, 3);
        check_division(source.digits(d_length, Shape::kNines), d);
        check_division("-" + source.digits(d_length + 1, Shape::kRandom), d);
        check_division(d, d);
    }
}

// Repeating digit patterns whose top limb holds a single digit keep the
// quotient guesses near the edge of their precision for thousands of steps
// (found by the fuzzer: a guess that lost the low bits of the remainder's
// top limbs let the deferred borrows overflow).
TEST_P(DivideMethods, DivideRepeatingPatterns) {
    const auto repeated = [](const std::string& unit, std::size_t length) {
        std::string text;
        while (text.size() < length) text += unit;
        return text.substr(0, length);
    };
    check_division(repeated("706", 20000), repeated("1981", 1097));
    check_division(repeated("9", 20000), repeated("10", 1097));
    check_division(repeated("1", 30000), repeated("19", 2001));
    check_division("-" + repeated("706", 20000), repeated("1981", 8193));
}

using Method = void (*)(const int32_t*, std::size_t, const int32_t*, std::size_t, DigitCells*, DigitCells&);

// One method's quotient and remainder of x by d against GMP's.
void expect_method_agrees(Method method, const std::string& x, const std::string& d) {
    Mpz x_value(x), d_value(d), quotient, remainder;
    mpz_tdiv_qr(quotient.get(), remainder.get(), x_value.get(), d_value.get());
    const BigInt a = dec(x);
    const BigInt b = dec(d);
    BigInt q, r;
    method(a.digits.data(), a.digits.size(), b.digits.data(), b.digits.size(), &q.digits, r.digits);
    EXPECT_TRUE(same_text(state_of(q), expected_state(quotient, false))) << x.size() << " / " << d.size();
    EXPECT_TRUE(same_text(state_of(r), expected_state(remainder, false))) << x.size() << " % " << d.size();
    if (method == newton_divide) {
        // And over the dividend's own cells, as BigInt::divide has it: with
        // the remainder, and without.
        for (bool with_remainder : {true, false}) {
            BigInt in_place = a;
            BigInt rest;
            newton_divide_in_place(in_place.digits, in_place.digits.size(), b.digits.data(), b.digits.size(),
                                   with_remainder ? &rest.digits : nullptr);
            EXPECT_TRUE(same_text(state_of(in_place), expected_state(quotient, false)))
                << "in place: " << x.size() << " / " << d.size();
            if (with_remainder) {
                EXPECT_TRUE(same_text(state_of(rest), expected_state(remainder, false)))
                    << "in place: " << x.size() << " % " << d.size();
            }
        }
    }
}

// Each method on its own, at lengths where the chooser would not pick it.
TEST_P(DivideMethods, EachDivisionMethod) {
    Operands source(0x5eed000a);
    const Method methods[] = {basecase_divide, recursive_divide, newton_divide};
    for (int i = 0; i < 120; ++i) {
        const std::string d = divisor_of(source, 13 + source.below(i % 10 == 0 ? 3000 : 300), i % 4);
        const std::string x = dividend_of(source, d, 1 + source.below(i % 10 == 0 ? 3000 : 300), i % 4);
        for (Method method : methods) expect_method_agrees(method, x, d);
    }
}

// Newton's method writing the quotient over the dividend's own cells, as
// BigInt::divide has it do: each piece of the quotient lands on cells the
// piece has just read. One piece and several, whole and wrap-around
// products, a quotient of a single digit, and a dividend with zero cells
// on top (its storage longer than its significant cells).
TEST_P(DivideMethods, NewtonQuotientOverTheDividend) {
    Operands source(0x5eed0015);
    struct Case {
        std::size_t divisor, quotient;  // lengths in digits
    };
    const Case cases[] = {{20, 1},     {40, 30},    {300, 2000},  {kNewtonWrappedMinCells + 3, 9 * kNewtonWrappedMinCells},
                          {5000, 5001}, {3000, 40000}};
    for (const Case& c : cases) {
        for (int kind = 0; kind < 4; ++kind) {
            const std::string d = divisor_of(source, c.divisor, kind);
            const std::string x = dividend_of(source, d, c.quotient, kind);
            Mpz x_value(x), d_value(d), quotient, remainder;
            mpz_tdiv_qr(quotient.get(), remainder.get(), x_value.get(), d_value.get());
            BigInt a = dec(x);
            const BigInt b = dec(d);
            BigInt r;
            const std::size_t significant = a.digits.size();
            if (kind == 1) a.digits.insert(a.digits.end(), 5, 0);  // zero cells on top
            newton_divide(a.digits.data(), significant, b.digits.data(), b.digits.size(), &a.digits, r.digits);
            EXPECT_TRUE(same_text(state_of(a), expected_state(quotient, false))) << x.size() << " / " << d.size();
            EXPECT_TRUE(same_text(state_of(r), expected_state(remainder, false))) << x.size() << " % " << d.size();
        }
    }
}

// Short division by one-word divisors: a divisor below 10^3 takes sixteen
// dividend digits a step, one below 10^11 eight, and one of twelve digits
// seven, so dividends end one cell either side of one, two and three whole
// steps, with the odd-sized first step and quotients of whole steps of
// nines. Divisors of every length from 1 to 12 digits (all nines, and a
// power of ten: both sides of each change of step), and around powers of
// two. The remainder alone takes the same steps below 256 cells and the
// lanes from there (divisors above 2^32). The members take the direct path
// (the quotient written over the receiver's cells), with either sign on
// either side, and the method itself.
TEST_P(DivideMethods, WordDivisorsInSteps) {
    Operands source(0x5eed0017);
    std::vector<std::string> divisors = {"1", "2", "7", "4294967295", "4294967296", "4294967297", "549755813888",
                                         "123456789012"};
    for (std::size_t k = 1; k <= kWordDivisorMaxDigits; ++k) {
        divisors.push_back(std::string(k, '9'));
        divisors.push_back("1" + std::string(k - 1, '0'));
    }
    for (const std::string& d : divisors) {
        const std::size_t step = d.size() <= 3 ? 16 : d.size() <= 11 ? 8 : 19 - d.size();
        std::vector<std::size_t> lengths = {1, 200, 255, 256, 257, 1001};
        for (std::size_t steps = 1; steps <= 3; ++steps) {
            for (std::size_t length : {steps * step - 1, steps * step, steps * step + 1}) lengths.push_back(length);
        }
        for (std::size_t length : lengths) {
            if (length < d.size()) continue;
            for (Shape shape : {Shape::kRandom, Shape::kNines}) {
                const std::string x = source.digits(length, shape);
                expect_method_agrees(word_divide, x, d);
                check_division(x, d);
                check_division("-" + x, d);
                check_division(x, "-" + d);
            }
        }
    }
}

// The remainder alone of a long dividend by a divisor below 2^32 is a sum
// of its cells weighted by powers of ten mod d, in blocks of 256 cells from
// a length of 1,024 on; larger divisors take the lanes. Lengths either side
// of that start and of the block edges, divisors at the edges of 32 bits
// (where the sums and the Horner step come closest to 2^64), runs of nines
// and powers of ten, both signs, and a dividend padded with zero cells; the
// remainder through every public path that computes nothing else.
TEST_P(DivideMethods, WordRemaindersOfLongDividends) {
    Operands source(0x5eed0023);
    const uint64_t divisors[] = {1, 2, 3, 7, 10, 1000, 1999, 65535, 65536, 999999937, 2147483647, 2147483648,
                                 4294967291, 4294967295, 4294967296, 4294967297, 999999999999};
    for (std::size_t length : {1023, 1024, 1025, 1279, 1280, 1281, 4103, 42255}) {
        for (Shape shape : {Shape::kRandom, Shape::kNines, Shape::kPowerOfTen}) {
            const std::string x = source.digits(length, shape);
            BigInt padded = dec(x);
            padded.digits.resize(padded.digits.size() + 40, 0);
            for (bool negative : {false, true}) {
                const std::string signed_x = (negative ? "-" : "") + x;
                const BigInt value = dec(signed_x);
                padded.negative = negative;
                for (uint64_t d : divisors) {
                    SCOPED_TRACE(std::to_string(length) + " digits % " + std::to_string(d));
                    Mpz x_value(signed_x), d_value(std::to_string(d)), remainder;
                    mpz_tdiv_r(remainder.get(), x_value.get(), d_value.get());
                    const std::string expected = expected_state(remainder, false);
                    EXPECT_EQ(state_of(value % d), expected);
                    EXPECT_EQ(state_of(padded % d), expected);
                    EXPECT_EQ(state_of(value % BigInt(d)), expected);
                    BigInt in_place = value;
                    in_place %= d;
                    EXPECT_EQ(state_of(in_place), expected);
                    BigInt member = padded;
                    ASSERT_TRUE(member.modulo(BigInt(d)));
                    EXPECT_EQ(state_of(member), expected_state(remainder, negative));  // a negative zero kept
                }
            }
        }
    }
}

// Long division keeps its limbs on the stack up to a dividend of 254
// limbs (2,032 digits) and takes buffers beyond; dividends one limb either
// side, by short and long divisors, through the members (which write its
// results straight over the operands) against GMP.
TEST_P(DivideMethods, LongDivisionAroundItsStackLimbs) {
    Operands source(0x5eed0019);
    for (std::size_t d_length : {13, 40, 500, 2000}) {
        for (std::size_t length : {2024, 2025, 2032, 2033, 2040, 2041}) {
            if (length < d_length) continue;
            const std::string d = divisor_of(source, d_length, 3);
            check_division(source.digits(length, Shape::kRandom), d);
            check_division("-" + source.digits(length, Shape::kNines), d);
        }
    }
}

// Long division packs and unpacks operands of fewer than 64 cells by scalar
// loops and longer ones by the vector passes, each operand and each result
// on its own: divisors, dividends, quotients and remainders one cell either
// side of that bound and of the limb edges near it (a partial top limb of
// one cell, of seven, none), with divisors whose top limb is 1 or all
// nines, exact multiples (remainder zero) and the largest remainders.
TEST_P(DivideMethods, LongDivisionAroundScalarPacking) {
    Operands source(0x5eed001a);
    const std::size_t lengths[] = {13, 16, 17, 23, 24, 25, 55, 56, 57, 63, 64, 65, 72, 73};
    int kind = 0;
    for (std::size_t d_length : lengths) {
        for (std::size_t q_length : {1, 2, 8, 9, 40, 63, 64, 65}) {
            const std::string d = divisor_of(source, d_length, kind % 4);
            check_division(dividend_of(source, d, q_length, kind % 4), d);
            for (std::size_t length : {d_length, d_length + 1, std::size_t{63}, std::size_t{64}, std::size_t{65}}) {
                if (length < d_length) continue;
                check_division((kind % 2 ? "-" : "") + source.digits(length, Shape::kRandom), d);
            }
            ++kind;
        }
    }
}

// Long division's operands around the edges of its quotient guesses and of
// its direct path (dividends of at most 38 digits divide as two 128-bit
// integers): divisors of 13 to 40 digits with tops 10^k, 10^k - 1,
// 5 * 10^(k-1) and random ones; dividends one cell either side of 19 and
// 38 digits and of one and two limbs above the divisor, whose top is the
// divisor's own digits (a quotient limb at the edge of its range), and
// exact multiples and multiples less one (remainders 0 and d - 1, quotient
// guesses one unit off). Through the method itself (also for the quotient
// alone, over the dividend's own cells), the members and /=, with either
// sign.
TEST_P(DivideMethods, LongDivisionAtGuessAndDirectPathEdges) {
    Operands source(0x5eed0029);
    for (std::size_t d_length : {13, 16, 17, 18, 19, 20, 24, 25, 37, 38, 39, 40}) {
        const std::string tops[] = {"1" + std::string(d_length - 1, '0'), std::string(d_length, '9'),
                                    "5" + std::string(d_length - 1, '0'), source.digits(d_length, Shape::kRandom)};
        for (const std::string& d : tops) {
            std::vector<std::string> dividends;
            for (std::size_t length : {d_length, d_length + 1, d_length + 8, d_length + 9, d_length + 16,
                                       std::size_t{18}, std::size_t{19}, std::size_t{20}, std::size_t{37},
                                       std::size_t{38}, std::size_t{39}, std::size_t{77}}) {
                if (length < d_length) continue;
                dividends.push_back(source.digits(length, Shape::kRandom));
                dividends.push_back(d + source.digits(length - d_length + 1, Shape::kRandom).substr(1));
                dividends.push_back(d + std::string(length - d_length, '9'));
            }
            for (std::size_t q_length : {1, 2, 8, 9, 17, 25}) {
                for (int kind : {0, 1}) dividends.push_back(dividend_of(source, d, q_length, kind));
            }
            for (const std::string& x : dividends) {
                Mpz x_value(x), d_value(d), quotient;
                mpz_tdiv_q(quotient.get(), x_value.get(), d_value.get());
                BigInt in_place = dec(x);
                in_place /= dec(d);
                std::vector<DigitCells> quotients = {in_place.digits};
                // The method itself takes dividends at least as long as the
                // divisor (d - 1 for d = 10^k is one digit shorter).
                if (dec(x).digits.size() >= d.size()) {
                    expect_method_agrees(basecase_divide, x, d);
                    // The quotient alone (the remainder never made), as /= takes it.
                    DigitCells alone = dec(x).digits;
                    basecase_quotient(alone.data(), alone.size(), dec(d).digits.data(), d.size(), alone);
                    quotients.push_back(alone);
                }
                for (const DigitCells& cells : quotients) {
                    BigInt value;
                    value.digits = cells;
                    EXPECT_TRUE(same_text(state_of(value), expected_state(quotient, false))) << x << " / " << d;
                }
                check_division(x, d);
                check_division("-" + x, d);
                check_division(x, "-" + d);
            }
        }
    }
}

// Long division's quotient guesses where they are least exact and its
// multiply-subtract where the vector loop leaves a tail: divisors of two to
// nine limbs (one cell in the top limb, or all eight), every tail of the
// four-limb vectors, whose top three limbs are exactly 10^16 (the largest
// reciprocal), near 10^23 (a top limb of 10^7), all nines or random; quotients
// of all nines (every guess at the top of its range, the deferred borrows
// at their largest) and random ones, over 130 limbs (past a carry pass),
// with remainders 0 and d - 1 (the guesses a unit either side of a limb
// boundary).
TEST_P(DivideMethods, LongDivisionGuessAndTailEdges) {
    Operands source(0x5eed002a);
    for (std::size_t limbs = 2; limbs <= 9; ++limbs) {
        for (std::size_t d_length : {8 * limbs - 7, 8 * limbs}) {
            const std::size_t below_top = d_length - 1;
            // A top cell of 1 over zeros: a top limb of 1 (the top three limbs
            // 10^16, then a random tail) or of 10^7.
            const std::size_t zeros = std::min<std::size_t>(below_top, d_length % 8 == 0 ? 7 : 16);
            const std::string tops[] = {
                "1" + std::string(below_top, '0'),
                "1" + std::string(zeros, '0') +
                    (below_top > zeros ? source.digits(below_top - zeros, Shape::kRandom) : ""),
                std::string(d_length, '9'), source.digits(d_length, Shape::kRandom)};
            for (const std::string& d : tops) {
                for (std::size_t q_length : {9, 1040}) {
                    for (Shape shape : {Shape::kNines, Shape::kRandom}) {
                        const Mpz d_value(d), factor(source.digits(q_length, shape));
                        Mpz exact, largest;
                        mpz_mul(exact.get(), d_value.get(), factor.get());
                        mpz_add(largest.get(), exact.get(), d_value.get());
                        mpz_sub_ui(largest.get(), largest.get(), 1);
                        for (const Mpz* x : {&exact, &largest}) {
                            expect_method_agrees(basecase_divide, x->text(10), d);
                            check_division("-" + x->text(10), d);
                        }
                    }
                }
            }
        }
    }
}

// Newton's method on both sides of the piece length from which its
// products are wrap-around ones (divisors a few digits longer than it,
// quotients of nine pieces); and quotients cut into pieces whose estimates
// fit a shorter transform (10^5 digits by 10^4: 13 pieces, not 10).
TEST_P(DivideMethods, NewtonAroundWrappedProductThresholds) {
    Operands source(0x5eed0011);
    for (std::size_t d_length = kNewtonWrappedMinCells + 2; d_length <= kNewtonWrappedMinCells + 5; ++d_length) {
        const std::string d = divisor_of(source, d_length, 3);
        for (int dividend_kind = 0; dividend_kind < 3; ++dividend_kind) {
            expect_method_agrees(newton_divide, dividend_of(source, d, 9 * (d_length - 3) - 1, dividend_kind), d);
        }
    }
    const std::string short_d = divisor_of(source, 10000, 3);
    for (int dividend_kind = 0; dividend_kind < 3; ++dividend_kind) {
        check_division(dividend_of(source, short_d, 90000, dividend_kind), short_d);
    }
}

// Quotient pieces whose estimate is one too large, so that the remainder
// check finds R = -1 (its residue modulo 10^L - 1 is m - 1): the estimate
// uses D's top p digits D_p, and with D's lower digits all nines D_p is the
// furthest below D / 10^(n-p); the remainder is D - 1, and the quotient
// q + 1 = (D_p + 1)^-1 modulo 10^k where (q + 1)(D_p + 1) = 1 modulo
// 10^(k+2), so that the digits of C dropped for the estimate are nearly all
// zeros (with n > 2k + 4). One candidate D_p in a hundred or so has that
// inverse.
TEST_P(DivideMethods, NewtonEstimatesOneTooLarge) {
    Operands source(0x5eed0012);
    const std::size_t k = 1800;      // digits of q + 1: a quotient of k + 1 digits, p = k + 4
    const std::size_t n = 3700;
    const std::size_t top = k + 4;
    int divided = 0;
    for (int attempt = 0; attempt < 3000 && divided < 2; ++attempt) {
        const std::string d = "9" + source.digits(top - 1, Shape::kRandom) + std::string(n - top, '9');
        Mpz next_top(d.substr(0, top)), modulus, inverse, product, divisor(d), dividend;
        mpz_add_ui(next_top.get(), next_top.get(), 1);
        mpz_ui_pow_ui(modulus.get(), 10, k);
        if (!mpz_invert(inverse.get(), next_top.get(), modulus.get())) continue;
        mpz_mul(product.get(), inverse.get(), next_top.get());
        mpz_sub_ui(product.get(), product.get(), 1);
        mpz_tdiv_q(product.get(), product.get(), modulus.get());
        if (mpz_fdiv_ui(product.get(), 100) != 0) continue;
        mpz_mul(dividend.get(), inverse.get(), divisor.get());
        mpz_sub_ui(dividend.get(), dividend.get(), 1);
        const std::string x = dividend.text(10);
        if (x.size() != n + k) continue;
        expect_method_agrees(newton_divide, x, d);
        ++divided;
    }
    EXPECT_EQ(divided, 2);
}

// Newton's remainders found modulo m = 10^L - 1 (L the wrap-around
// product's length for the divisor) where the products wrap to exactly 0 or
// m: D = m / (10^(L/4) + 1), so that q * D is a multiple of m for q a
// multiple of 10^(L/4) + 1, and quotients one either side of such a q, with
// remainders 0, 1 and D - 1. An estimate one off then makes the residue of
// the product D or m - D, and the residue of the remainder lie on the far
// side of 0 from the remainder itself.
TEST_P(DivideMethods, RemaindersFromWrappedProducts) {
    Operands source(0x5eed0010);
    for (std::size_t length : {7 * 1024, 7 * 2048}) {
        const std::size_t quarter = length / 4;
        Mpz m, g, d;
        mpz_ui_pow_ui(m.get(), 10, length);
        mpz_sub_ui(m.get(), m.get(), 1);
        mpz_ui_pow_ui(g.get(), 10, quarter);
        mpz_add_ui(g.get(), g.get(), 1);
        mpz_divexact(d.get(), m.get(), g.get());
        const std::string divisor = d.text(10);
        ASSERT_EQ(wrap_modulus(divisor.size() + 1).digits(), length);
        for (std::size_t multiplier_digits : {300, 1000}) {
            Mpz multiple(source.digits(multiplier_digits, Shape::kRandom));
            mpz_mul(multiple.get(), multiple.get(), g.get());
            for (long step : {-1, 0, 1}) {
                Mpz quotient;
                if (step < 0) mpz_sub_ui(quotient.get(), multiple.get(), 1);
                if (step >= 0) mpz_add_ui(quotient.get(), multiple.get(), static_cast<unsigned long>(step));
                Mpz product;
                mpz_mul(product.get(), quotient.get(), d.get());
                Mpz largest;
                mpz_sub_ui(largest.get(), d.get(), 1);
                for (int remainder : {0, 1, 2}) {
                    Mpz dividend;
                    if (remainder < 2) mpz_add_ui(dividend.get(), product.get(), static_cast<unsigned long>(remainder));
                    if (remainder == 2) mpz_add(dividend.get(), product.get(), largest.get());
                    expect_method_agrees(newton_divide, dividend.text(10), divisor);
                }
            }
        }
    }
}

// Several Newton levels, and quotients in several pieces.
TEST_P(DivideMethods, DivideHugeOperands) {
    Operands source(0x5eed000b);
    const std::string million = source.digits(1000000, Shape::kRandom);
    check_division(million, source.digits(500000, Shape::kRandom));
    check_division("-" + million, source.digits(100000, Shape::kNines));
    const std::string d = source.digits(150001, Shape::kRandom);
    check_division("-" + dividend_of(source, d, 200000, 0), d);  // a negative-zero remainder
    check_division(dividend_of(source, d, 150000, 1), d);
}

INSTANTIATE_TEST_SUITE_P(VectorAndPortableKernels, DivideMethods, ::testing::Values(true, false), kernels_name);

// Recursive division with its leaves two limbs long and the transform's
// crossover low, so that short operands go through several levels of
// recursion and through both kinds of product.
class RecursiveDivision : public VectorAndPortable {
protected:
    void SetUp() override {
        VectorAndPortable::SetUp();
        saved_ = tuning;
        tuning.recursive_division_min_cells = 16;
        tuning.recursive_division_leaf_cells = 16;
        tuning.ntt_threshold_cells = 100;
        tuning.ntt_threshold_balanced_cells = 100;
    }
    void TearDown() override {
        tuning = saved_;
        VectorAndPortable::TearDown();
    }

private:
    Tuning saved_;
};

// Divisors of every length modulo a limb (the shift that fills the top
// limb) with small and large top digits (the scaling digit from 9 to 1),
// quotients shorter than, as long as and longer than the divisor, quotients
// of all nines (the estimate's top equal to the divisor's), remainders 0
// and D - 1, and divisors 10^k and 10^k - 1.
TEST_P(RecursiveDivision, AgreesWithGmp) {
    Operands source(0x5eed000c);
    int kind = 0;
    for (std::size_t d_length : {17, 18, 19, 20, 21, 22, 23, 24, 65, 200, 1001}) {
        for (std::size_t q_length : {std::size_t{16}, std::size_t{33}, d_length - 1, d_length, d_length + 1,
                                     3 * d_length + 5}) {
            for (int shape = 0; shape < 4; ++shape, ++kind) {
                const std::string d = divisor_of(source, d_length, (shape + kind / 4) % 4);
                const std::string x = dividend_of(source, d, q_length, shape);
                check_division((kind % 3 == 0 ? "-" : "") + x, (kind % 5 == 0 ? "-" : "") + d);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VectorAndPortableKernels, RecursiveDivision, ::testing::Values(true, false), kernels_name);

}  // namespace
