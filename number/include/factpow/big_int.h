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
//     given to the text constructor throws std::invalid_argument (saying
//     where the text went wrong), and a base outside 2..36 throws
//     std::invalid_argument: an operator has no result to refuse with, and
//     a silent wrong value would be worse.
#ifndef FACTPOW_BIG_INT_H
#define FACTPOW_BIG_INT_H

#include <charconv>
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
    /// The value of text in `base` (2 to 36): an optional '+' or '-', then
    /// one or more digits of the base ('0'-'9', then letters of either case:
    /// 'a' or 'A' is 10, 'z' or 'Z' is 35), nothing else (no white space, no
    /// "0x"). "-0" is zero. Throws std::invalid_argument for a base outside
    /// 2..36, and for any other text, with a message that gives the position
    /// (from 0) of the first character out of place, or of the missing digit.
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

    /// The value the text constructor gives the text (the same forms, "-0"
    /// is zero), or nothing where the constructor would throw for the text.
    /// std::invalid_argument for a base outside 2..36.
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
    friend BigInt operator*(BigInt a, const BigInt& b) {
        a *= b;
        return a;
    }
    friend BigInt operator/(BigInt a, const BigInt& b) {
        a /= b;
        return a;
    }
    friend BigInt operator%(BigInt a, const BigInt& b) {
        a %= b;
        return a;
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

/// Writes the value as the stream writes a long long of the same value:
/// decimal, std::hex or std::oct, with std::showbase ("0x", "0X" or "0"
/// before a value that is not zero), std::showpos ('+' before a decimal
/// value that is not negative), std::uppercase (hex digits and "0X"), the
/// width, fill and alignment (std::internal pads after the sign and a
/// "0x"), and the width is then reset to 0. Where a long long would write
/// its two's complement (a negative value under std::hex or std::oct), a
/// BigInt writes '-', the prefix and the digits of its magnitude, as GMP's
/// operator<< does. Zero is never written with a '-'. The digits are never
/// grouped, whatever the stream's locale.
FACTPOW_API std::ostream& operator<<(std::ostream& out, const BigInt& value);

/// Reads a value as `in >> n` reads an int: skips white space (unless
/// std::noskipws), takes an optional '+' or '-' and then the digits:
/// hexadecimal under std::hex (after an optional "0x" or "0X"), octal under
/// std::oct, decimal under std::dec; with the base field unset
/// (`in.unsetf(std::ios::basefield)`), the prefix tells: "0x" or "0X" is
/// hexadecimal, another leading 0 octal ("010" is 8), else decimal. Letters
/// of either case. Where no digit comes, sets failbit and leaves the value
/// unchanged; the stream sets eofbit where the digits run to the end of the
/// input. "-0" reads as 0.
FACTPOW_API std::istream& operator>>(std::istream& in, BigInt& value);

/// The value's text in `base` (2 to 36): '-' for a negative value (never
/// for zero), then the digits, letters in upper case ("-1F" for -31 in base
/// 16, "Z" for 35 in base 36). std::invalid_argument for a base outside
/// 2..36.
FACTPOW_API std::string to_string(const BigInt& value, int base = 10);

// ---- Text in any base: positions and formatting ----
// (integer/text.cpp, integer/format.cpp)

/// Reads a value from [first, last) as std::from_chars reads an int: an
/// optional '-' (no '+', no white space, no prefix), then the longest run of
/// digits of `base` (2 to 36, letters of either case). On success `value`
/// gets the number ("-0" is zero) and ptr points past the last digit, ec ==
/// std::errc(); where no digit comes, ptr == first, ec ==
/// std::errc::invalid_argument and `value` is unchanged. There is no
/// value_too_large: every number fits. std::invalid_argument (thrown) for a
/// base outside 2..36.
FACTPOW_API std::from_chars_result from_chars(const char* first, const char* last, BigInt& value, int base = 10);

/// Writes the value to [first, last) as std::to_chars writes an int: '-' for
/// a negative value (never for zero), then the digits in `base` (2 to 36),
/// letters in lower case, no terminating '\0'. On success ptr points past
/// the last character written and ec == std::errc(); when the text does
/// not fit, ptr == last, ec == std::errc::value_too_large and the contents
/// of [first, last) are unspecified. std::invalid_argument (thrown) for a
/// base outside 2..36.
FACTPOW_API std::to_chars_result to_chars(char* first, char* last, const BigInt& value, int base = 10);

/// A format specification for a BigInt, in the grammar std::format and fmt
/// give the built-in integers: [[fill]align][sign][#][0][width][type].
/// parse_format_spec fills it in; format_text writes a value by it. The
/// formatters for std::format (below, where the standard library has
/// <format>) and for fmt (<factpow/fmt.h>) are made of these two.
struct FormatSpec {
    char fill[4] = {' ', 0, 0, 0};  ///< the fill character, one code point of UTF-8
    int fill_size = 1;              ///< its bytes
    char align = 0;                 ///< '<', '>' or '^'; 0 when none is given (right)
    char sign = '-';                ///< '-' (only a negative value), '+' (always) or ' '
    bool alternate = false;         ///< '#': the prefix 0x, 0X, 0b, 0B, or 0 for octal
    bool zero_pad = false;          ///< '0': pad with zeros after sign and prefix (no align given)
    std::size_t width = 0;          ///< the least number of characters
    char type = 'd';                ///< 'd', 'x', 'X', 'b', 'B' or 'o'
};

/// Where parse_format_spec stopped, and why it refused (null when it did not).
template <typename Iterator>
struct FormatSpecParse {
    Iterator end;
    const char* error;
};

/// Reads a format specification from [first, last) up to its closing '}'
/// (or last) into `spec`, as std::format reads one for an int; usable in
/// constant expressions, so that format strings are checked as they are
/// compiled. Refuses (error set, at the offending character) a precision,
/// the 'L' option, a width taken from an argument ("{:{}}"), the types 'c'
/// and others that are not integer types, and '{' or '}' as fill. Throws
/// nothing: a formatter throws its library's error with the message.
template <typename Iterator>
constexpr FormatSpecParse<Iterator> parse_format_spec(Iterator first, Iterator last, FormatSpec& spec) {
    const auto is_align = [](char c) { return c == '<' || c == '>' || c == '^'; };
    Iterator it = first;
    if (it == last || *it == '}') return {it, nullptr};
    // A fill is one code point (its length told by its lead byte) followed
    // by an alignment.
    const auto lead = static_cast<unsigned char>(*it);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
    Iterator after = it;
    int taken = 0;
    for (; taken < length && after != last; ++taken) ++after;
    if (taken == length && after != last && is_align(*after)) {
        if (*it == '{' || *it == '}') return {it, "BigInt format: '{' and '}' cannot be the fill"};
        for (int i = 0; i < length; ++i, ++it) spec.fill[i] = *it;
        spec.fill_size = length;
        spec.align = *it++;
    } else if (is_align(*it)) {
        spec.align = *it++;
    }
    if (it != last && (*it == '+' || *it == '-' || *it == ' ')) spec.sign = *it++;
    if (it != last && *it == '#') {
        spec.alternate = true;
        ++it;
    }
    if (it != last && *it == '0') {
        spec.zero_pad = true;
        ++it;
    }
    for (; it != last && *it >= '0' && *it <= '9'; ++it) {
        if (spec.width > (std::size_t{1} << 30)) return {it, "BigInt format: the width is too large"};
        spec.width = spec.width * 10 + static_cast<std::size_t>(*it - '0');
    }
    if (it != last && *it == '{') return {it, "BigInt format: a width from an argument is not supported"};
    if (it != last && *it == '.') return {it, "BigInt format: an integer takes no precision"};
    if (it != last && *it == 'L') return {it, "BigInt format: the locale's form ('L') is not supported"};
    if (it != last && (*it == 'd' || *it == 'x' || *it == 'X' || *it == 'b' || *it == 'B' || *it == 'o')) {
        spec.type = *it++;
    }
    if (it != last && *it != '}') return {it, "BigInt format: not a format specification for an integer"};
    return {it, nullptr};
}

/// The value's text by the specification, as std::format writes an int
/// (fmt writes the same): the sign ('-' for a negative value, never for
/// zero; '+' or ' ' before any other when asked), the prefix of '#' (none
/// for decimal, none for octal zero), the digits in the type's base
/// (upper-case letters for 'X' and 'B'), padded to the width: with zeros
/// between prefix and digits for '0' when no alignment is given, else with
/// the fill, right-aligned unless '<' or '^' (the odd one of the centred
/// padding goes after). A negative value in hex, binary or octal is a sign
/// and its magnitude ("-0xff"), as for an int.
FACTPOW_API std::string format_text(const BigInt& value, const FormatSpec& spec);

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

// std::format support, where the standard library has it (C++20 with
// <format>): std::format("{:#x}", x) takes the specifications of
// parse_format_spec and writes what format_text writes.
#if defined(__has_include)
#if __has_include(<version>)
#include <version>
#endif
#endif
#if defined(__cpp_lib_format)
#include <algorithm>
#include <format>

/// BigInt for std::format: the integer presentation types d, x, X, b, B, o
/// with fill, alignment, sign, '#', '0' and width (see parse_format_spec
/// and format_text); std::format_error for any other specification.
template <>
struct std::formatter<factpow::BigInt, char> {
    factpow::FormatSpec spec;

    constexpr auto parse(std::format_parse_context& context) {
        const auto parsed = factpow::parse_format_spec(context.begin(), context.end(), spec);
        if (parsed.error != nullptr) throw std::format_error(parsed.error);
        return parsed.end;
    }

    template <typename FormatContext>
    auto format(const factpow::BigInt& value, FormatContext& context) const {
        const std::string text = factpow::format_text(value, spec);
        return std::copy(text.begin(), text.end(), context.out());
    }
};
#endif

#endif  // FACTPOW_BIG_INT_H
