// Helpers shared by the suites that check BigInt and its methods against
// GMP's mpz: an mpz wrapper, a deterministic source of operands, the state a
// result must have, a comparison of long texts, a division checked through
// the public interface.
#ifndef TESTS_GMP_SUPPORT_H
#define TESTS_GMP_SUPPORT_H

#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "factpow/big_int.h"
#include "tests/big_int_test_support.h"

class Mpz {
public:
    Mpz() { mpz_init(value_); }
    explicit Mpz(const std::string& decimal) { mpz_init_set_str(value_, decimal.c_str(), 10); }
    ~Mpz() { mpz_clear(value_); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    mpz_ptr get() { return value_; }
    mpz_srcptr get() const { return value_; }
    bool is_zero() const { return mpz_sgn(value_) == 0; }
    bool is_negative() const { return mpz_sgn(value_) < 0; }

    std::string text(int base) const {
        std::vector<char> buffer(mpz_sizeinbase(value_, base) + 2);
        mpz_get_str(buffer.data(), base, value_);
        return buffer.data();
    }

private:
    mpz_t value_;
};

// The state a BigInt result must have: GMP's value, and for a zero the sign
// flag given by the rules ("-0" when it is set).
inline std::string expected_state(const Mpz& value, bool zero_is_negative) {
    if (value.is_zero()) return zero_is_negative ? "-0" : "0";
    return value.text(10);
}

// Compares long texts without printing hundreds of thousands of characters.
inline ::testing::AssertionResult same_text(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    auto excerpt = [at](const std::string& s) {
        const std::size_t from = at < 20 ? 0 : at - 20;
        return s.substr(from, 60) + (s.size() > from + 60 ? "..." : "");
    };
    return ::testing::AssertionFailure() << "lengths " << actual.size() << " (actual) and " << expected.size()
                                         << " (expected); first difference at character " << at << "\n  actual:   "
                                         << excerpt(actual) << "\n  expected: " << excerpt(expected);
}

enum class Shape { kRandom, kNines, kPowerOfTen, kSparse, kZero };

// Deterministic operand source. Only the raw output of mt19937_64 is used
// (fixed by the standard), so the operands are the same on every platform.
class Operands {
public:
    explicit Operands(uint64_t seed) : engine_(seed) {}

    uint64_t below(uint64_t bound) { return engine_() % bound; }
    bool coin() { return below(2) == 1; }

    // Lengths weighted towards the small and towards the boundaries of
    // word-sized arithmetic, with a tail of a few thousand digits.
    std::size_t length(std::size_t longest) {
        static const std::size_t kLengths[] = {1, 2, 3, 5, 6, 7, 9, 11, 12, 13, 17, 18, 19, 20, 31, 64};
        std::size_t n;
        switch (below(4)) {
            case 0: n = kLengths[below(std::size(kLengths))]; break;
            case 1: n = 1 + below(100); break;
            case 2: n = 1 + below(1000); break;
            default: n = 1 + below(longest); break;
        }
        return std::min(n, longest);
    }

    Shape shape() {
        switch (below(10)) {
            case 0: return Shape::kNines;
            case 1: return Shape::kPowerOfTen;
            case 2: return Shape::kSparse;
            case 3: return below(4) == 0 ? Shape::kZero : Shape::kRandom;
            default: return Shape::kRandom;
        }
    }

    // Canonical decimal digits (no leading zero) of the given length and shape.
    std::string digits(std::size_t n, Shape shape) {
        std::string text;
        switch (shape) {
            case Shape::kZero: return "0";
            case Shape::kNines: return std::string(n, '9');
            case Shape::kPowerOfTen: return "1" + std::string(n - 1, '0');
            case Shape::kSparse:
                text = "1" + std::string(n - 1, '0');
                for (std::size_t k = 0, count = 1 + below(4); k < count && n > 1; ++k) text[1 + below(n - 1)] = '1' + below(9);
                return text;
            case Shape::kRandom:
                text.push_back(static_cast<char>('1' + below(9)));
                for (std::size_t i = 1; i < n; ++i) text.push_back(static_cast<char>('0' + below(10)));
                return text;
        }
        return text;
    }

    // A signed operand as decimal text; "-0" is a negative zero.
    std::string signed_operand(std::size_t longest) {
        const Shape s = shape();
        return (coin() ? "-" : "") + digits(length(longest), s);
    }

private:
    std::mt19937_64 engine_;
};

inline bool text_negative(const std::string& text) { return text[0] == '-'; }
inline std::string magnitude_text(const std::string& text) { return text_negative(text) ? text.substr(1) : text; }
inline bool text_zero(const std::string& text) { return magnitude_text(text) == "0"; }

// GMP's value of a signed operand text (a negative zero is zero).
inline void set_mpz(Mpz& target, const std::string& text) { mpz_set_str(target.get(), text.c_str(), 10); }

inline void check_division(const std::string& x, const std::string& d) {
    Mpz x_value, d_value, quotient, remainder;
    set_mpz(x_value, x);
    set_mpz(d_value, d);
    mpz_tdiv_qr(quotient.get(), remainder.get(), x_value.get(), d_value.get());
    const std::string label = std::to_string(x.size()) + "-character " + x.substr(0, 30) + " / " +
                              std::to_string(d.size()) + "-character " + d.substr(0, 30);
    BigInt a = dec(x);
    BigInt r;
    ASSERT_TRUE(a.divide(dec(d), r)) << label;
    // A zero quotient is never negative; the remainder always carries the
    // dividend's flag, also when it is zero.
    EXPECT_TRUE(same_text(state_of(a), expected_state(quotient, false))) << label << " (quotient)";
    EXPECT_TRUE(same_text(state_of(r), expected_state(remainder, text_negative(x)))) << label << " (remainder)";

    BigInt m = dec(x);
    ASSERT_TRUE(m.modulo(dec(d))) << label;
    EXPECT_TRUE(same_text(state_of(m), expected_state(remainder, text_negative(x)))) << label << " (modulo)";
}

inline std::string printed(const BigInt& value, bool hex) {
    std::ostringstream out;
    value.print(out, hex);
    return out.str();
}

// Hexadecimal text as BigInt writes it: upper-case letters.
inline std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

#endif  // TESTS_GMP_SUPPORT_H
