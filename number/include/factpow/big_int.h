// BigInt: a signed arbitrary-precision integer held as decimal digits.
//
// Representation: `digits` holds one decimal digit per 32-bit cell, least
// significant first; `negative` is the sign. A value is in one of four states:
//   empty       no cells (after default construction, before a value is given);
//               every member takes it as zero;
//   normalized  every cell 0..9, no zero cell on top except for zero itself,
//               which is exactly one cell 0 (of either sign);
//   raw         cells of any sign and size; exists only inside an operation,
//               between a digit-wise loop and its normalize();
//   padded      digits 0..9 with zero cells on top (a division's running
//               remainder).
// Every operation that gives a value leaves it normalized, in storage of its
// cells and little more (beyond four pages or an eighth of its cells, storage
// is given back when an operation shortens it). Room reserved in `digits`
// for growth is kept and used while the value grows into it.
//
// Working memory: the intermediate values of division, radix conversion,
// sums and the transform products live in buffers that each thread keeps
// from one operation to the next, so that a loop of operations on numbers
// of like size touches no fresh memory pages after its first call. Each
// thread keeps at most 128 MiB of buffers (32 per element type; past that
// those given back longest ago are freed first), plus the transform's
// vectors of up to 4 MiB each and its root tables of up to 4 MiB per prime,
// and the powers of 10 and 16 that hexadecimal text is converted over (up
// to 16 MiB, for the four lengths of leaf in each direction used last).
// Threads never share it: operations may run on several threads at once, on
// different values. release_working_memory() frees the calling thread's; a
// thread's is freed when the thread ends. It is not part of any value's
// storage.
//
// The class has two faces over the same value.
//
// The members (the first section below) work in place in the style of a C
// library: they change the receiver, only read their argument (which may be
// the receiver itself), never throw and write no message; members that can
// refuse return false and leave everything unchanged. "Never throw" does not
// cover running out of memory: a std::vector that cannot grow throws
// std::bad_alloc, after which the receiver's value is unspecified (it can
// still be assigned to or destroyed).
// Negative zero (one cell 0, negative set) is a distinct value for them:
// parse("-0"), multiply and divide can produce it ((-5) * 0, and the
// remainder of (-10) / 5), add and subtract keep it for (-0) + (-0) and
// (-0) - 0, and equals, is_negative and print tell it apart from zero.
// Arithmetic that cancels to zero (5 + (-5), 5 - 5) gives a zero that is
// not negative.
//
// The value operations (the second section) behave as the built-in integer
// types do, so that BigInt drops into ordinary C++ code and standard
// containers: construction from any built-in integer, the arithmetic and
// comparison operators, std::hash, to_string, stream extraction. Where the
// two faces differ, it is on purpose:
//   - negative zero equals zero (`-0 == 0`, and both hash alike), and no
//     operator gives a negative zero, so that a value is its own canonical key;
//   - division by zero throws std::domain_error, text that is not a number
//     given to the text constructor throws std::invalid_argument, and an
//     unsupported base throws std::invalid_argument: an operator has no
//     result to refuse with, and a silent wrong value would be worse.
#ifndef FACTPOW_BIG_INT_H
#define FACTPOW_BIG_INT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "factpow/export.h"

namespace factpow {

/// The built-in integer types a BigInt converts from: signed char to unsigned
/// long long. bool and the character types are left out on purpose, so that
/// BigInt x = '7' (the value 55) does not compile.
template <typename T>
inline constexpr bool is_big_int_convertible_integer_v =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
    !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
#if defined(__cpp_char8_t)
    !std::is_same_v<T, char8_t> &&
#endif
    sizeof(T) <= sizeof(unsigned long long);

class FACTPOW_API BigInt {
public:
    bool negative;
    std::vector<int32_t> digits;

    BigInt();
    virtual ~BigInt();
    BigInt(const BigInt&) = default;
    BigInt(BigInt&&) = default;
    BigInt& operator=(const BigInt&) = default;
    BigInt& operator=(BigInt&&) = default;

    // ---- Members: in place, never throwing, negative zero distinct ----

    /// Core (integer/big_int.cpp).
    bool assign(int32_t value);  // always true
    void copy_from(const BigInt& other);
    void normalize();  // resolves carries/borrows; never touches the sign

    bool equals(const BigInt& other) const;  // signs, cell counts and cells (empty: one cell 0)
    bool greater_magnitude(const BigInt& other, bool or_equal) const;
    bool is_negative() const;
    bool is_even() const;

    /// Additive arithmetic (integer/big_int.cpp). add and subtract follow the
    /// signs; the only negative zeros they give are (-0) + (-0) and (-0) - 0,
    /// where the magnitudes are added under the receiver's sign.
    void add(const BigInt& other);
    void add_magnitude(const BigInt& other);  // sign untouched
    void subtract(const BigInt& other);
    /// |this| -= |other| when |this| > |other| (true); zero when this equals
    /// other, sign included (true); otherwise false and nothing changes, so
    /// equal magnitudes of different signs (5 and -5) are refused.
    [[nodiscard]] bool subtract_magnitude(const BigInt& other);

    /// Text conversion (integer/text.cpp, natural/hex_text.cpp). parse
    /// accepts an optional leading '-' and one or more digits of the radix; on
    /// rejection it returns false and leaves the value unchanged.
    [[nodiscard]] bool parse(std::string text, bool hex);
    /// Writes an optional '-' and the digits (upper-case when hex) as a stream
    /// inserts a built-in integer: padded with the fill character to the
    /// stream's width, right-aligned unless std::left or std::internal (fill
    /// between '-' and the digits) is set, and the width is then reset to 0.
    void print(std::ostream& out, bool hex) const;

    /// Multiplication (integer/multiply.cpp) and division (integer/divide.cpp).
    void multiply(const BigInt& other);
    /// Truncating division: this becomes the quotient, `remainder` takes the
    /// dividend's sign. False (nothing changed) for a zero divisor. The
    /// divisor may be the receiver or the remainder; when the remainder is
    /// the receiver itself (x.divide(d, x)), the quotient is what x keeps and
    /// the remainder is lost.
    [[nodiscard]] bool divide(const BigInt& divisor, BigInt& remainder);
    [[nodiscard]] bool modulo(const BigInt& divisor);  // this becomes the remainder

    // ---- Value operations: as the built-in integers behave ----
    // (integer/big_int.cpp, integer/text.cpp, integer/conversions.cpp,
    // integer/operators.cpp)

    /// The exact value of any built-in integer, implicitly: BigInt x = 42.
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    BigInt(Integer value) : negative(false) {  // NOLINT(google-explicit-constructor)
        assign(value);
    }
    /// The value of decimal (base 10) or hexadecimal (base 16) text in the
    /// form parse accepts; std::invalid_argument for any other text or base.
    explicit BigInt(std::string_view text, int base = 10);

    /// The exact value of a built-in integer of any width (int32_t takes the
    /// member above); always true, as that one.
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    bool assign(Integer value) {
        if constexpr (std::is_signed_v<Integer>) {
            // The magnitude of the most negative value fits unsigned long
            // long, computed modulo 2^64.
            const auto wide = static_cast<unsigned long long>(value);
            assign_sign_and_magnitude(value < 0, value < 0 ? 0 - wide : wide);
        } else {
            assign_sign_and_magnitude(false, value);
        }
        return true;
    }

    /// The value parse would give the text (negative zero for "-0"), or
    /// nothing where parse refuses it. Base 10 or 16; std::invalid_argument
    /// for any other.
    [[nodiscard]] static std::optional<BigInt> from_text(std::string_view text, int base = 10);

    /// Arithmetic as for built-in integers: / truncates toward zero, % takes
    /// the dividend's sign, a zero result is never negative. A zero divisor
    /// throws std::domain_error and leaves both operands unchanged. The
    /// operand may be the receiver itself (a *= a, a /= a).
    BigInt& operator+=(const BigInt& other);
    BigInt& operator-=(const BigInt& other);
    BigInt& operator*=(const BigInt& other);
    BigInt& operator/=(const BigInt& divisor);
    BigInt& operator%=(const BigInt& divisor);

    /// The left operand is taken by value: a temporary (a * b + c) is moved
    /// in and changed in place, a named value is copied once.
    friend BigInt operator+(BigInt a, const BigInt& b) {
        a += b;
        return a;
    }
    friend BigInt operator-(BigInt a, const BigInt& b) {
        a -= b;
        return a;
    }
    /// A product of two named values is made in storage with room for
    /// itself and a digit more, so that a sum taken of it (a * b + c)
    /// usually grows into that room; a temporary operand on either side
    /// takes the product in its own storage.
    friend FACTPOW_API BigInt operator*(const BigInt& a, const BigInt& b);
    friend BigInt operator*(BigInt&& a, const BigInt& b) {
        a *= b;
        return std::move(a);
    }
    friend BigInt operator*(const BigInt& a, BigInt&& b) {
        b *= a;
        return std::move(b);
    }
    friend BigInt operator*(BigInt&& a, BigInt&& b) {
        a *= b;
        return std::move(a);
    }
    friend BigInt operator/(BigInt a, const BigInt& b) {
        a /= b;
        return a;
    }
    /// The remainder of a named value is written into storage of its own
    /// length, without a copy of the dividend; a temporary dividend takes
    /// it in its own storage.
    friend FACTPOW_API BigInt operator%(const BigInt& a, const BigInt& b);
    friend BigInt operator%(BigInt&& a, const BigInt& b) {
        a %= b;
        return std::move(a);
    }
    friend FACTPOW_API BigInt operator-(BigInt a);
    friend FACTPOW_API BigInt operator+(BigInt a);

    /// Comparison by value: -0 == 0.
    friend bool operator==(const BigInt& a, const BigInt& b) { return compare(a, b) == 0; }
    friend bool operator!=(const BigInt& a, const BigInt& b) { return compare(a, b) != 0; }
    friend bool operator<(const BigInt& a, const BigInt& b) { return compare(a, b) < 0; }
    friend bool operator<=(const BigInt& a, const BigInt& b) { return compare(a, b) <= 0; }
    friend bool operator>(const BigInt& a, const BigInt& b) { return compare(a, b) > 0; }
    friend bool operator>=(const BigInt& a, const BigInt& b) { return compare(a, b) >= 0; }
    /// -1, 0 or 1 as a is less than, equal to or greater than b, by value.
    static int compare(const BigInt& a, const BigInt& b);

private:
    void assign_sign_and_magnitude(bool is_negative_value, unsigned long long magnitude);
};

/// Writes the value in decimal (print with hex = false), honouring the
/// stream's width, fill and alignment. It ignores std::hex: hexadecimal text
/// is written by print(out, true) or to_string(x, 16).
FACTPOW_API std::ostream& operator<<(std::ostream& out, const BigInt& value);

/// Reads a value as `in >> n` reads an int: skips white space (unless
/// std::noskipws), takes an optional '+' or '-' and then the digits:
/// hexadecimal under std::hex (after an optional "0x"), decimal otherwise.
/// Where no digit comes, sets failbit and leaves the value unchanged; the
/// stream sets eofbit where the digits run to the end of the input. Under
/// std::oct, which BigInt does not read, it sets failbit. "-0" reads as 0.
FACTPOW_API std::istream& operator>>(std::istream& in, BigInt& value);

/// The text that print writes: base 10 or 16 (upper-case digits);
/// std::invalid_argument for any other base.
FACTPOW_API std::string to_string(const BigInt& value, int base = 10);

/// The value as an int64_t, or nothing when it does not fit.
FACTPOW_API std::optional<int64_t> to_int64(const BigInt& value);

/// value raised to `exponent` by repeated squaring (pow(x, 0) is 1, also for
/// x = 0). Any integer type is taken for the exponent; a negative one throws
/// std::domain_error instead of wrapping to a huge unsigned exponent.
FACTPOW_API BigInt pow(const BigInt& base, unsigned long long exponent);
template <typename Integer, std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, bool> &&
                                                 !std::is_same_v<Integer, unsigned long long>,
                                             int> = 0>
BigInt pow(const BigInt& base, Integer exponent) {
    if constexpr (std::is_signed_v<Integer>) {
        if (exponent < 0) throw std::domain_error("BigInt pow: negative exponent");
    }
    return pow(base, static_cast<unsigned long long>(exponent));
}

/// |value|, never a negative zero.
FACTPOW_API BigInt abs(BigInt value);

/// Frees the working memory the calling thread keeps between operations
/// (see "Working memory" at the top). Values are untouched; the next
/// operation allocates what it needs afresh.
FACTPOW_API void release_working_memory();

/// A hash that agrees with ==: zero and negative zero hash alike.
FACTPOW_API std::size_t hash_value(const BigInt& value) noexcept;

}  // namespace factpow

template <>
struct std::hash<factpow::BigInt> {
    std::size_t operator()(const factpow::BigInt& value) const noexcept { return factpow::hash_value(value); }
};

#endif  // FACTPOW_BIG_INT_H
