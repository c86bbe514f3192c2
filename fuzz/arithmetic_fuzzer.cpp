// Fuzzes BigInt arithmetic against GMP: add, subtract, multiply, divide and
// modulo (each also with the receiver as its own argument), the magnitude
// operations and the comparisons, including the sign of every result.
//
// Input: byte 0 sets the operands' signs (bits 0-1 for a, 2-3 for b: 1 makes
// the operand negative, 3 makes it a negative zero) and, when its top four
// bits are all set, makes both operands large (bytes 3 and 4 pick lengths from
// 1,000 to 20,000 digits, filled by repeating the operand's own digits;
// with large operands only multiplication and division are checked).
// Bytes 1-2 split the rest between a and b; each byte gives a digit (mod 10).
//
// Sign rules checked (zero results included):
//   add/subtract: the signed value; a zero from opposite magnitudes that
//     cancel is non-negative; a sum of two zeros of one sign keeps it, as
//     does zero minus a zero of the other sign (only magnitudes are added);
//   multiply: the exclusive or of the flags, also for a zero product;
//   divide: quotient truncated toward zero, sign by exclusive or, a zero
//     quotient never negative; the remainder takes the dividend's sign, also
//     when zero; a zero divisor of either sign is refused with no change.
//   operators (+ - * / % and the comparisons): GMP's signed value exactly,
//     never a negative zero; a zero divisor throws std::domain_error.
//   bits (& | ^ ~, << and >> by a count from b's low digits), ++ and --,
//   and a double (GMP's truncation of b): GMP's values, the comparisons
//   exact as mpz_cmp_d's, the double's integer part as mpz_set_d's.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_support.h"
#include "number/kernel/tuning.h"
#include "number/natural/divide.h"

using factpow::BigInt;
using namespace factpow::detail;

namespace {

constexpr std::size_t kMaxInput = 8192;
constexpr std::size_t kLargeMin = 1000;
constexpr std::size_t kLargeMax = 20000;

struct Operand {
    BigInt value;
    Mpz exact;  // signed value; a negative zero is 0 here
};

// Builds the operand's cells directly (not through parse) from digit bytes
// given most significant first.
void make_operand(Operand& operand, std::string digits, int sign_mode) {
    const std::size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? "0" : digits.substr(first);
    if (sign_mode == 3) digits = "0";
    operand.value.digits.clear();
    for (std::size_t i = digits.size(); i-- > 0;) operand.value.digits.push_back(digits[i] - '0');
    operand.value.negative = sign_mode == 1 || sign_mode == 3;
    mpz_set_str(operand.exact.v, digits.c_str(), 10);
    if (operand.value.negative) mpz_neg(operand.exact.v, operand.exact.v);
}

std::string digits_of(const uint8_t* data, std::size_t size) {
    std::string digits;
    digits.reserve(size);
    for (std::size_t i = 0; i < size; ++i) digits.push_back(static_cast<char>('0' + data[i] % 10));
    return digits;
}

std::string repeated_to(const std::string& digits, std::size_t length) {
    if (digits.empty()) return digits;
    std::string out;
    out.reserve(length);
    while (out.size() < length) out += digits;
    out.resize(length);
    if (out[0] == '0') out[0] = '7';  // keep the chosen length
    return out;
}

// The result must be normalized, hold |expected| and carry `sign`.
void expect_value(const char* what, const BigInt& result, const mpz_t expected, bool sign) {
    Mpz magnitude;
    mpz_abs(magnitude.v, expected);
    const std::string want = magnitude.text(10);
    FUZZ_CHECK(is_normalized(result), "%s: not normalized: %s", what, describe(result).c_str());
    FUZZ_CHECK(magnitude_text(result) == want, "%s: got %s, GMP magnitude %.60s (%zu digits)", what,
               describe(result).c_str(), want.c_str(), want.size());
    FUZZ_CHECK(result.negative == sign, "%s: sign %d, expected %d (value %s)", what, result.negative, sign,
               describe(result).c_str());
}

// Sign of a signed result by the value, or `zero_sign` when it is zero.
bool sign_of(const mpz_t value, bool zero_sign) { return mpz_sgn(value) == 0 ? zero_sign : mpz_sgn(value) < 0; }

void expect_unchanged(const char* what, const BigInt& now, const BigInt& before) {
    FUZZ_CHECK(now.negative == before.negative && now.digits == before.digits, "%s: changed %s -> %s", what,
               describe(before).c_str(), describe(now).c_str());
}

void check_multiply(const Operand& a, const Operand& b) {
    const BigInt b_before = b.value;
    BigInt x = a.value;
    x.multiply(b.value);
    Mpz expected;
    mpz_mul(expected.v, a.exact.v, b.exact.v);
    expect_value("multiply", x, expected.v, a.value.negative != b.value.negative);
    expect_unchanged("multiply: argument", b.value, b_before);
}

void check_self_multiply(const Operand& a) {
    BigInt x = a.value;
    x.multiply(x);
    Mpz expected;
    mpz_mul(expected.v, a.exact.v, a.exact.v);
    expect_value("self multiply", x, expected.v, false);
}

void check_divide(const Operand& a, const Operand& b) {
    const bool an = a.value.negative;
    const bool bn = b.value.negative;
    Mpz expected;
    {
        BigInt x = a.value;
        BigInt remainder;
        remainder.assign(-777);
        const BigInt remainder_before = remainder;
        const bool done = x.divide(b.value, remainder);
        if (mpz_sgn(b.exact.v) == 0) {
            FUZZ_CHECK(!done, "divide by a zero (sign %d) returned true", bn);
            expect_unchanged("divide by zero: receiver", x, a.value);
            expect_unchanged("divide by zero: remainder", remainder, remainder_before);
        } else {
            FUZZ_CHECK(done, "divide by non-zero returned false");
            Mpz r;
            mpz_tdiv_qr(expected.v, r.v, a.exact.v, b.exact.v);
            expect_value("divide: quotient", x, expected.v, mpz_sgn(expected.v) != 0 && an != bn);
            expect_value("divide: remainder", remainder, r.v, an);
        }
    }
    {
        BigInt x = a.value;
        const bool done = x.modulo(b.value);
        if (mpz_sgn(b.exact.v) == 0) {
            FUZZ_CHECK(!done, "modulo by a zero (sign %d) returned true", bn);
            expect_unchanged("modulo by zero", x, a.value);
        } else {
            FUZZ_CHECK(done, "modulo by non-zero returned false");
            mpz_tdiv_r(expected.v, a.exact.v, b.exact.v);
            expect_value("modulo", x, expected.v, an);
        }
    }
}

// Long division, recursive division (also with leaves two limbs long, so
// that short operands recurse) and Newton's method on their own, whatever
// lengths the chooser would give them to.
void check_division_methods(const Operand& a, const Operand& b) {
    using Method = void (*)(const int32_t*, std::size_t, const int32_t*, std::size_t, DigitCells*, DigitCells&);
    const std::size_t a_count = significant_length(a.value.digits);
    const std::size_t b_count = significant_length(b.value.digits);
    if (b_count <= kWordDivisorMaxDigits || a_count < b_count) return;
    Mpz q, r, a_magnitude, b_magnitude;
    mpz_abs(a_magnitude.v, a.exact.v);
    mpz_abs(b_magnitude.v, b.exact.v);
    mpz_tdiv_qr(q.v, r.v, a_magnitude.v, b_magnitude.v);
    const std::size_t default_leaf = tuning.recursive_division_leaf_cells;
    for (int round = 0; round < 2; ++round) {
        tuning.recursive_division_leaf_cells = round == 0 ? default_leaf : 16;
        for (Method method : {Method{basecase_divide}, Method{recursive_divide}, Method{newton_divide}}) {
            if (round == 1 && method != recursive_divide) continue;
            BigInt quotient, remainder;
            method(a.value.digits.data(), a_count, b.value.digits.data(), b_count, &quotient.digits,
                   remainder.digits);
            expect_value("division method: quotient", quotient, q.v, false);
            expect_value("division method: remainder", remainder, r.v, false);
        }
    }
    tuning.recursive_division_leaf_cells = default_leaf;
}

// The operators give GMP's signed value, so a zero is never negative.
void expect_signed_value(const char* what, const BigInt& result, const mpz_t expected) {
    expect_value(what, result, expected, mpz_sgn(expected) < 0);
}

void check_operators(const Operand& a, const Operand& b) {
    Mpz expected;
    mpz_add(expected.v, a.exact.v, b.exact.v);
    expect_signed_value("operator+", a.value + b.value, expected.v);
    mpz_sub(expected.v, a.exact.v, b.exact.v);
    expect_signed_value("operator-", a.value - b.value, expected.v);
    mpz_mul(expected.v, a.exact.v, b.exact.v);
    expect_signed_value("operator*", a.value * b.value, expected.v);
    if (mpz_sgn(b.exact.v) == 0) {
        BigInt x = a.value;
        bool threw = false;
        try {
            x /= b.value;
        } catch (const std::domain_error&) {
            threw = true;
        }
        FUZZ_CHECK(threw, "operator/= by zero did not throw");
        expect_unchanged("operator/= by zero", x, a.value);
    } else {
        mpz_tdiv_q(expected.v, a.exact.v, b.exact.v);
        expect_signed_value("operator/", a.value / b.value, expected.v);
        mpz_tdiv_r(expected.v, a.exact.v, b.exact.v);
        expect_signed_value("operator%", a.value % b.value, expected.v);
    }
    const int order = mpz_cmp(a.exact.v, b.exact.v);
    FUZZ_CHECK((a.value < b.value) == (order < 0) && (a.value == b.value) == (order == 0) &&
                   (a.value > b.value) == (order > 0),
               "comparison operators disagree with GMP's order %d", order);
    if (order == 0) {
        FUZZ_CHECK(std::hash<BigInt>()(a.value) == std::hash<BigInt>()(b.value), "equal values hash apart");
    }
}

void check_bits(const Operand& a, const Operand& b) {
    Mpz expected;
    mpz_and(expected.v, a.exact.v, b.exact.v);
    expect_signed_value("operator&", a.value & b.value, expected.v);
    mpz_ior(expected.v, a.exact.v, b.exact.v);
    expect_signed_value("operator|", a.value | b.value, expected.v);
    mpz_xor(expected.v, a.exact.v, b.exact.v);
    expect_signed_value("operator^", a.value ^ b.value, expected.v);
    mpz_com(expected.v, a.exact.v);
    expect_signed_value("operator~", ~a.value, expected.v);
}

// Shifts by a count of up to a few hundred bits, the increments, and a
// double made from b.
void check_value_operations(const Operand& a, const Operand& b) {
    Mpz expected;
    const unsigned long count = mpz_fdiv_ui(b.exact.v, 400);
    mpz_mul_2exp(expected.v, a.exact.v, count);
    expect_signed_value("operator<<", a.value << count, expected.v);
    mpz_fdiv_q_2exp(expected.v, a.exact.v, count);
    expect_signed_value("operator>>", a.value >> count, expected.v);
    BigInt x = a.value;
    mpz_add_ui(expected.v, a.exact.v, 1);
    expect_signed_value("operator++", ++x, expected.v);
    --x;
    mpz_sub_ui(expected.v, a.exact.v, 1);
    expect_signed_value("operator-- after ++", --x, expected.v);
    const double d = mpz_get_d(b.exact.v);  // truncated; infinite past the range
    if (!std::isfinite(d)) return;
    const int order = mpz_cmp_d(a.exact.v, d);
    FUZZ_CHECK((a.value < d) == (order < 0) && (a.value == d) == (order == 0) && (d < a.value) == (order > 0),
               "comparison with %.17g disagrees with GMP's order %d", d, order);
    mpz_set_d(expected.v, d);
    expect_signed_value("BigInt(double)", BigInt(d), expected.v);
}

void check_pair(const Operand& a, const Operand& b) {
    const BigInt b_before = b.value;
    const bool an = a.value.negative;
    const bool bn = b.value.negative;
    Mpz expected;

    {
        BigInt x = a.value;
        x.add(b.value);
        mpz_add(expected.v, a.exact.v, b.exact.v);
        expect_value("add", x, expected.v, sign_of(expected.v, an == bn ? an : false));
    }
    {
        BigInt x = a.value;
        x.subtract(b.value);
        mpz_sub(expected.v, a.exact.v, b.exact.v);
        expect_value("subtract", x, expected.v, sign_of(expected.v, an != bn ? an : false));
    }
    check_multiply(a, b);
    check_divide(a, b);
    check_operators(a, b);
    {
        BigInt x = a.value;
        x.add_magnitude(b.value);
        mpz_abs(expected.v, a.exact.v);
        Mpz bm;
        mpz_abs(bm.v, b.exact.v);
        mpz_add(expected.v, expected.v, bm.v);
        expect_value("add_magnitude", x, expected.v, an);
    }
    const int order = mpz_cmpabs(a.exact.v, b.exact.v);
    {
        BigInt x = a.value;
        const bool done = x.subtract_magnitude(b.value);
        if (order == 0 && an == bn) {
            mpz_set_ui(expected.v, 0);
            FUZZ_CHECK(done, "subtract_magnitude of equal values returned false");
            expect_value("subtract_magnitude (equal)", x, expected.v, false);
        } else if (order > 0) {
            mpz_abs(expected.v, a.exact.v);
            Mpz bm;
            mpz_abs(bm.v, b.exact.v);
            mpz_sub(expected.v, expected.v, bm.v);
            FUZZ_CHECK(done, "subtract_magnitude of a smaller magnitude returned false");
            expect_value("subtract_magnitude", x, expected.v, an);
        } else {
            FUZZ_CHECK(!done, "subtract_magnitude of a magnitude not smaller returned true");
            expect_unchanged("subtract_magnitude refused", x, a.value);
        }
    }
    FUZZ_CHECK(a.value.equals(b.value) == (order == 0 && an == bn), "equals");
    FUZZ_CHECK(a.value.greater_magnitude(b.value, false) == (order > 0), "greater_magnitude");
    FUZZ_CHECK(a.value.greater_magnitude(b.value, true) == (order >= 0), "greater_magnitude or_equal");
    FUZZ_CHECK(a.value.is_even() == (mpz_even_p(a.exact.v) != 0), "is_even");
    FUZZ_CHECK(a.value.is_negative() == an, "is_negative");
    expect_unchanged("argument", b.value, b_before);
}

// The receiver as its own argument.
void check_self(const Operand& a) {
    const bool an = a.value.negative;
    const bool zero = mpz_sgn(a.exact.v) == 0;
    Mpz expected;
    {
        BigInt x = a.value;
        x.add(x);
        mpz_mul_2exp(expected.v, a.exact.v, 1);
        expect_value("self add", x, expected.v, an);
    }
    {
        BigInt x = a.value;
        x.subtract(x);
        mpz_set_ui(expected.v, 0);
        expect_value("self subtract", x, expected.v, false);
    }
    check_self_multiply(a);
    {
        BigInt x = a.value;
        BigInt remainder;
        remainder.assign(5);
        const bool done = x.divide(x, remainder);
        FUZZ_CHECK(done == !zero, "self divide returned %d", done);
        if (zero) {
            expect_unchanged("self divide by zero", x, a.value);
        } else {
            mpz_set_ui(expected.v, 1);
            expect_value("self divide: quotient", x, expected.v, false);
            mpz_set_ui(expected.v, 0);
            expect_value("self divide: remainder", remainder, expected.v, an);
        }
    }
    {
        BigInt x = a.value;
        const bool done = x.modulo(x);
        FUZZ_CHECK(done == !zero, "self modulo returned %d", done);
        mpz_set_ui(expected.v, 0);
        if (zero) {
            expect_unchanged("self modulo by zero", x, a.value);
        } else {
            expect_value("self modulo", x, expected.v, an);
        }
    }
    FUZZ_CHECK(a.value.equals(a.value), "self equals");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 5 || size > kMaxInput) return 0;
    const int sign_a = data[0] & 3;
    const int sign_b = (data[0] >> 2) & 3;
    const bool large = (data[0] >> 4) == 0xF;
    const std::size_t rest = size - 5;
    const std::size_t split = (std::size_t{data[1]} << 8 | data[2]) % (rest + 1);
    std::string digits_a = digits_of(data + 5, split);
    std::string digits_b = digits_of(data + 5 + split, rest - split);
    if (large) {
        // Cubic in the byte, so most large operands stay near the low end
        // and the fuzzer keeps its pace; 255 gives the full length.
        const auto length = [](uint8_t pick) {
            const std::size_t cube = std::size_t{pick} * pick * pick;
            return kLargeMin + cube * (kLargeMax - kLargeMin) / (255 * 255 * 255);
        };
        digits_a = repeated_to(digits_a, length(data[3]));
        digits_b = repeated_to(digits_b, length(data[4]));
    }
    Operand a, b;
    make_operand(a, digits_a, sign_a);
    make_operand(b, digits_b, sign_b);
    if (large) {
        // Large operands are there for the multiplication and division
        // methods and for the radix conversion the bit operations go
        // through; the other operations cost as much per digit at any size.
        check_multiply(a, b);
        check_self_multiply(a);
        check_divide(a, b);
        check_divide(b, a);
        check_bits(a, b);
        return 0;
    }
    check_pair(a, b);
    check_pair(b, a);
    check_division_methods(a, b);
    check_division_methods(b, a);
    check_bits(a, b);
    check_value_operations(a, b);
    check_value_operations(b, a);
    check_self(a);
    return 0;
}
