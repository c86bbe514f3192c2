/// @file
/// BigInt: a signed arbitrary-precision integer held as decimal digits.
///
/// ## Representation
///
/// `digits` holds one decimal digit per 32-bit cell, least significant
/// first; `negative` is the sign. A value is in one of four states:
///
/// - **empty**: no cells (after default construction, before a value is
///   given). Every member and value operation takes it as zero.
/// - **normalized**: every cell 0..9, no zero cell on top except for zero
///   itself, which is exactly one cell 0 (of either sign). Every operation
///   that gives a value leaves it normalized.
/// - **padded**: cells 0..9 with zero cells on top, as left by code that
///   wrote or resized `digits`.
/// - **raw**: cells of any sign and size, as left by code that wrote
///   `digits` (digit-wise sums, a cell set to 42).
///
/// A normalized value keeps its cells in storage of its length and little
/// more (beyond four pages or an eighth of its cells, or a huge page of
/// 2 MiB for a value of that size or more, storage is given back when an
/// operation shortens it). Room reserved in `digits` for growth is
/// kept and used while the value grows into it.
///
/// ## What a user may do with the fields
///
/// The fields are public so that a value's digits can be read and filled
/// without a copy. A user may:
///
/// - read them: for a normalized value `digits.size()` is its number of
///   decimal digits (zero has one), `digits[i]` the digit of 10^i, and
///   `negative` its sign (set for a negative zero, see below);
/// - reserve room: `digits.reserve(n)` before a loop that grows the value;
///   the operations keep that room and make their results in it;
/// - write them: set cells to any `int32_t`, resize, push back, set
///   `negative`. Code that writes cells must end with `normalize()`, which
///   resolves carries and borrows from the bottom and drops zero cells on
///   top, keeping the sign; until then the value is unspecified to every
///   other operation. The cells must stand for a value of at least zero
///   (the sum of `digits[i]`·10^i), or normalize() leaves the value
///   unspecified too.
///
/// What each operation accepts, by the state of its receiver or argument:
///
/// - empty and normalized values: every operation.
/// - padded values, taken by their value with normalized results: as the
///   receiver and as the argument of add, add_magnitude, subtract,
///   subtract_magnitude, multiply, divide, modulo and the arithmetic
///   operators; and read by `==` and the other comparisons, compare,
///   greater_magnitude, hash_value, to_int64, is_even, is_negative and
///   pow. Four read the cells instead: equals compares cells, so a padded
///   3 is not equals() 3 (though `==` 3); print, `<<` and to_string write
///   the zero cells as leading zeros in decimal ("0003") but not in
///   hexadecimal ("3"); digit_count counts them (4 for that 3); and
///   copy_from, the copy, unary `-` and `+`, and abs keep the padding.
///   Other operations take a padded value only after normalize().
/// - raw values: normalize() only. The members that replace the value
///   (assign, parse, copy_from into it, assignment) may take a raw receiver;
///   any other use of a raw value is undefined behaviour: nothing checks
///   the cells (a cell 42 prints as 'Z', and tables indexed by digit are
///   read out of bounds).
///
/// So: normalize() after writing cells, and the rules above never matter.
///
/// ## Threads
///
/// A value is as safe to share as a `std::vector`: any number of threads may
/// read one value at once (its const members, printing, the comparisons,
/// the value operations that take it by const reference or copy it, and
/// its use as the argument of an operation on another value). A value one
/// thread changes must not be read or changed by another at the same time.
/// Different values may be changed on different threads at once: nothing
/// is shared between values, and the working memory is per thread.
///
/// ## Working memory
///
/// The intermediate values of division, radix conversion, sums and the
/// transform products live in buffers that each thread keeps from one
/// operation to the next, so that a loop of operations on numbers of like
/// size touches no fresh memory pages after its first call. Each thread
/// keeps at most 128 MiB of buffers (32 per element type; past that those
/// given back longest ago are freed first), plus the transform's vectors of
/// up to 4 MiB each and its root tables of up to 4 MiB per prime, and the
/// powers of 10 and 16 that hexadecimal text is converted over (up to
/// 16 MiB, for the four lengths of leaf in each direction used last).
/// Threads never share it. release_working_memory() frees the calling
/// thread's; a thread's is freed when the thread ends. It is not part of
/// any value's storage.
///
/// ## Two faces
///
/// The members (the first section of BigInt) work in place in the style of
/// a C library: they change the receiver, only read their argument (which
/// may be the receiver itself), never throw and write no message; members
/// that can refuse return false and leave everything unchanged. "Never
/// throw" does not cover running out of memory: a std::vector that cannot
/// grow throws std::bad_alloc, after which the receiver's value is
/// unspecified (it can still be assigned to or destroyed).
/// Negative zero (one cell 0, negative set) is a distinct value for them:
/// parse("-0"), multiply and divide can produce it ((-5) * 0, and the
/// remainder of (-10) / 5), add and subtract keep it for (-0) + (-0) and
/// (-0) - 0, and equals, is_negative and print tell it apart from zero.
/// Arithmetic that cancels to zero (5 + (-5), 5 - 5) gives a zero that is
/// not negative.
///
/// The value operations (the second section) behave as the built-in
/// integer types do, so that BigInt drops into ordinary C++ code and
/// standard containers: construction from any built-in integer, the
/// arithmetic and comparison operators, std::hash, text in every base from
/// 2 to 36 (to_string, from_chars, to_chars, the streams, std::format and
/// fmt). Where the two faces differ, it is on purpose:
/// - negative zero equals zero (`-0 == 0`, and both hash alike), no
///   operator gives a negative zero, so that a value is its own canonical
///   key, and no text of a value operation (to_string, to_chars, `<<`, the
///   formatters) shows one: a negative zero left by a member reads "0";
/// - division by zero throws std::domain_error, text that is not a number
///   given to the text constructor throws std::invalid_argument (saying
///   where the text went wrong), and a base outside 2..36 throws
///   std::invalid_argument: an operator has no result to refuse with, and
///   a silent wrong value would be worse.
#ifndef FACTPOW_BIG_INT_H
#define FACTPOW_BIG_INT_H

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "factpow/export.h"

/// The factpow library: BigInt and the operations on it. Everything else
/// the library holds is internal (factpow::detail) and not exported.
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

/// A signed integer of any size held as decimal digits, one per cell. The
/// representation, the rules for its public fields, what each operation
/// accepts and its thread safety are described in big_int.h.
class FACTPOW_API BigInt {
public:
    /// The sign: set for a negative value, and for a negative zero.
    bool negative;
    /// The decimal digits, least significant first, one per cell (see
    /// "What a user may do with the fields" in big_int.h).
    std::vector<int32_t> digits;

    /// An empty value, which every operation takes as zero.
    BigInt();
    virtual ~BigInt();
    /// Copies the sign and the cells as they are.
    BigInt(const BigInt&) = default;
    /// Takes the other value's cells; the other is left empty.
    BigInt(BigInt&&) = default;
    /// Copies the sign and the cells as they are.
    BigInt& operator=(const BigInt&) = default;
    /// Takes the other value's cells.
    BigInt& operator=(BigInt&&) = default;

    // ---- Members: in place, never throwing, negative zero distinct ----

    /// The value of `value` (integer/big_int.cpp); always true.
    bool assign(int32_t value);
    /// Becomes a copy of `other` (cells as they are), in the receiver's own
    /// storage when it has the room.
    void copy_from(const BigInt& other);
    /// Makes written cells (raw or padded) normalized: resolves carries and
    /// borrows from the bottom and drops zero cells on top. Never touches
    /// the sign. The cells must stand for a value of at least zero.
    void normalize();

    /// Whether the signs, the cell counts and the cells are the same (an
    /// empty value counts as one cell 0); tells -0 from 0.
    bool equals(const BigInt& other) const;
    /// Whether |this| > |other|, or |this| >= |other| when `or_equal`.
    bool greater_magnitude(const BigInt& other, bool or_equal) const;
    /// The sign (true for a negative zero).
    bool is_negative() const;
    /// Whether the value is even (zero and an empty value are).
    bool is_even() const;

    /// Additive arithmetic (integer/big_int.cpp). add and subtract follow the
    /// signs; the only negative zeros they give are (-0) + (-0) and (-0) - 0,
    /// where the magnitudes are added under the receiver's sign.
    void add(const BigInt& other);
    /// |this| += |other|, the receiver's sign untouched.
    void add_magnitude(const BigInt& other);
    /// this -= other, following the signs (see add).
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

    /// this *= other (integer/multiply.cpp); the sign is the product of the
    /// signs, so (-5) * 0 is a negative zero.
    void multiply(const BigInt& other);
    /// Truncating division (integer/divide.cpp): this becomes the quotient,
    /// `remainder` takes the dividend's sign. False (nothing changed) for a
    /// zero divisor. The divisor may be the receiver or the remainder; when
    /// the remainder is the receiver itself (x.divide(d, x)), the quotient
    /// is what x keeps and the remainder is lost.
    [[nodiscard]] bool divide(const BigInt& divisor, BigInt& remainder);
    /// this becomes the remainder of the truncating division by `divisor`
    /// (with the dividend's sign); false (nothing changed) for a zero
    /// divisor.
    [[nodiscard]] bool modulo(const BigInt& divisor);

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
    /// this = this - other (see operator+=).
    BigInt& operator-=(const BigInt& other);
    /// this = this * other (see operator+=).
    BigInt& operator*=(const BigInt& other);
    /// this = this / divisor, truncated toward zero (see operator+=).
    BigInt& operator/=(const BigInt& divisor);
    /// this = this % divisor, with the dividend's sign (see operator+=).
    BigInt& operator%=(const BigInt& divisor);

    /// a + b. A sum of two named values is made in storage of its own with
    /// room for the longer operand and a carry: one allocation.
    friend FACTPOW_API BigInt operator+(const BigInt& a, const BigInt& b);
    /// a + b, made in the temporary a's own storage (a * b + c).
    friend BigInt operator+(BigInt&& a, const BigInt& b) {
        a += b;
        return std::move(a);
    }
    /// a - b (see operator+(const BigInt&, const BigInt&)).
    friend FACTPOW_API BigInt operator-(const BigInt& a, const BigInt& b);
    /// a - b, made in the temporary a's own storage.
    friend BigInt operator-(BigInt&& a, const BigInt& b) {
        a -= b;
        return std::move(a);
    }
    /// a * b. A product of two named values is made in storage with room
    /// for itself and a digit more, so that a sum taken of it (a * b + c)
    /// usually grows into that room.
    friend FACTPOW_API BigInt operator*(const BigInt& a, const BigInt& b);
    /// a * b, made in the temporary a's own storage.
    friend BigInt operator*(BigInt&& a, const BigInt& b) {
        a *= b;
        return std::move(a);
    }
    /// a * b, made in the temporary b's own storage.
    friend BigInt operator*(const BigInt& a, BigInt&& b) {
        b *= a;
        return std::move(b);
    }
    /// a * b of two temporaries, made in a's storage.
    friend BigInt operator*(BigInt&& a, BigInt&& b) {
        a *= b;
        return std::move(a);
    }
    /// a / b, truncated toward zero; std::domain_error for b == 0.
    friend BigInt operator/(BigInt a, const BigInt& b) {
        a /= b;
        return a;
    }
    /// a % b, with a's sign; std::domain_error for b == 0. The remainder
    /// of a named value is written into storage of its own length, without
    /// a copy of the dividend.
    friend FACTPOW_API BigInt operator%(const BigInt& a, const BigInt& b);
    /// a % b, in the temporary a's own storage.
    friend BigInt operator%(BigInt&& a, const BigInt& b) {
        a %= b;
        return std::move(a);
    }
    /// The negated value; -0 is 0.
    friend FACTPOW_API BigInt operator-(BigInt a);
    /// The value itself.
    friend FACTPOW_API BigInt operator+(BigInt a);

    /// Equality by value: -0 == 0.
    friend bool operator==(const BigInt& a, const BigInt& b) { return compare(a, b) == 0; }
    /// Inequality by value.
    friend bool operator!=(const BigInt& a, const BigInt& b) { return compare(a, b) != 0; }
    /// Order by value.
    friend bool operator<(const BigInt& a, const BigInt& b) { return compare(a, b) < 0; }
    /// Order by value.
    friend bool operator<=(const BigInt& a, const BigInt& b) { return compare(a, b) <= 0; }
    /// Order by value.
    friend bool operator>(const BigInt& a, const BigInt& b) { return compare(a, b) > 0; }
    /// Order by value.
    friend bool operator>=(const BigInt& a, const BigInt& b) { return compare(a, b) >= 0; }
    /// -1, 0 or 1 as a is less than, equal to or greater than b, by value.
    static int compare(const BigInt& a, const BigInt& b);

    // ---- Mixed operands: a BigInt with a built-in integer ----
    // (integer/integer_operands.cpp)
    // The operators above with a built-in integer of any type BigInt converts
    // from (signed char to unsigned long long, INT64_MIN and UINT64_MAX
    // included) on either side, with the same results as converting it
    // first, but without a temporary BigInt: the integer's digits go straight
    // into one pass over the receiver's cells (a carry or borrow goes only as
    // far as it runs), which allocates nothing while the receiver's storage
    // has room for the result. Divisors from 10^18 on in magnitude, and an
    // integer on the left of / or %, take the general division.

    /// x += i, x -= i, x *= i: the sum, difference or product in place.
    ///@{
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    BigInt& operator+=(Integer value) {
        add_word(is_below_zero(value), magnitude_of(value));
        return *this;
    }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    BigInt& operator-=(Integer value) {
        add_word(!is_below_zero(value), magnitude_of(value));
        return *this;
    }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    BigInt& operator*=(Integer value) {
        multiply_word(is_below_zero(value), magnitude_of(value));
        return *this;
    }
    ///@}
    /// x /= i truncates toward zero; x %= i leaves the remainder, which takes
    /// x's sign (or is zero). A zero divisor throws std::domain_error and
    /// leaves x unchanged.
    ///@{
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    BigInt& operator/=(Integer divisor) {
        divide_word(is_below_zero(divisor), magnitude_of(divisor));
        return *this;
    }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    BigInt& operator%=(Integer divisor) {
        modulo_word(magnitude_of(divisor));
        return *this;
    }
    ///@}

    /// x + i, i + x, x - i, i - x, x * i, i * x, x / i, i / x, x % i, i % x:
    /// a BigInt, as with both operands BigInt. x % i reads x without copying
    /// it. A zero divisor throws std::domain_error.
    ///@{
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend BigInt operator+(BigInt a, Integer b) {
        a += b;
        return a;
    }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend BigInt operator+(Integer a, BigInt b) {
        b += a;
        return b;
    }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend BigInt operator-(BigInt a, Integer b) {
        a -= b;
        return a;
    }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend BigInt operator-(Integer a, BigInt b) {
        b.negate_value();
        b += a;
        return b;
    }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend BigInt operator*(BigInt a, Integer b) {
        a *= b;
        return a;
    }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend BigInt operator*(Integer a, BigInt b) {
        b *= a;
        return b;
    }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend BigInt operator/(BigInt a, Integer b) {
        a /= b;
        return a;
    }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend BigInt operator/(Integer a, const BigInt& b) {
        BigInt quotient(a);
        quotient /= b;
        return quotient;
    }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend BigInt operator%(const BigInt& a, Integer b) {
        return remainder_by_word(a, magnitude_of(b));
    }
    // A temporary on the left keeps its storage for the remainder (and
    // takes this overload, not the one for two BigInts, which would also
    // bind it).
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend BigInt operator%(BigInt&& a, Integer b) {
        a %= b;
        return std::move(a);
    }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend BigInt operator%(Integer a, const BigInt& b) {
        BigInt remainder(a);
        remainder %= b;
        return remainder;
    }
    ///@}

    /// Comparison with a built-in integer by value (-0 == 0), allocating
    /// nothing: x == 0, x < 100, 0 <= x.
    ///@{
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend bool operator==(const BigInt& a, Integer b) { return compare_with_word(a, is_below_zero(b), magnitude_of(b)) == 0; }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend bool operator!=(const BigInt& a, Integer b) { return compare_with_word(a, is_below_zero(b), magnitude_of(b)) != 0; }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend bool operator<(const BigInt& a, Integer b) { return compare_with_word(a, is_below_zero(b), magnitude_of(b)) < 0; }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend bool operator<=(const BigInt& a, Integer b) { return compare_with_word(a, is_below_zero(b), magnitude_of(b)) <= 0; }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend bool operator>(const BigInt& a, Integer b) { return compare_with_word(a, is_below_zero(b), magnitude_of(b)) > 0; }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend bool operator>=(const BigInt& a, Integer b) { return compare_with_word(a, is_below_zero(b), magnitude_of(b)) >= 0; }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend bool operator==(Integer a, const BigInt& b) { return b == a; }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend bool operator!=(Integer a, const BigInt& b) { return b != a; }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend bool operator<(Integer a, const BigInt& b) { return b > a; }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend bool operator<=(Integer a, const BigInt& b) { return b >= a; }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend bool operator>(Integer a, const BigInt& b) { return b < a; }
    template <typename Integer, std::enable_if_t<is_big_int_convertible_integer_v<Integer>, int> = 0>
    friend bool operator>=(Integer a, const BigInt& b) { return b <= a; }
    ///@}

    // ---- Value queries, increments, doubles and bits ----
    // (integer/increments.cpp, integer/doubles.cpp, integer/bits.cpp)
    // Value operations as the others above: a negative zero reads as zero,
    // and no result is ever a negative zero.

    /// -1, 0 or 1 as the value is negative, zero or positive (0 also for a
    /// negative zero and for an empty value).
    int sign() const noexcept;
    /// Whether the value is zero (also a negative zero or an empty value).
    bool is_zero() const noexcept;
    /// Whether the value is odd (-3 is odd; zero is not).
    bool is_odd() const noexcept { return !is_even(); }
    /// The number of decimal digits of |value|, without a sign: 1 for zero
    /// and for an empty value. Constant time.
    std::size_t digit_count() const noexcept { return digits.empty() ? 1 : digits.size(); }
    /// True unless the value is zero: `if (x)`, `!x`, `x && y`.
    explicit operator bool() const noexcept { return !is_zero(); }

    ///@{
    /// Adds or subtracts one in place, in time proportional to the cells a
    /// carry or borrow reaches (constant on average over a run of
    /// increments), without a temporary. -1 + 1 is plain zero.
    BigInt& operator++();
    BigInt& operator--();
    BigInt operator++(int) {
        BigInt before = +*this;
        ++*this;
        return before;
    }
    BigInt operator--(int) {
        BigInt before = +*this;
        --*this;
        return before;
    }
    ///@}

    /// Exchanges the two values (their storage, not their cells). Never throws.
    void swap(BigInt& other) noexcept {
        std::swap(negative, other.negative);
        digits.swap(other.digits);
    }
    /// a.swap(b), found by argument-dependent lookup (`using std::swap;
    /// swap(a, b);`).
    friend void swap(BigInt& a, BigInt& b) noexcept { a.swap(b); }

    /// The integer part of `value`, exactly (BigInt(-2.7) is -2, BigInt(1e300)
    /// has all 301 digits of the double's value, -0.0 gives plain 0).
    /// std::domain_error for NaN and the infinities.
    explicit BigInt(double value);
    /// A long double would lose its low bits on the way to a double.
    explicit BigInt(long double value) = delete;
    /// to_double(*this): the nearest double, ties to even.
    explicit operator double() const;
    /// static_cast<int>(x) and the like, for every built-in integer type
    /// but bool: the value when the type holds it; std::range_error when it
    /// does not (to_integer<T> tells without throwing). There is no
    /// implicit conversion: `int i = x` does not compile.
    template <typename Integer, std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>, int> = 0>
    explicit operator Integer() const;

    ///@{
    /// Comparison with a float or double by exact value, as Python compares
    /// an int with a float: 2^53 + 1 > 9007199254740992.0, x < 1.5 for x = 1,
    /// every comparison with NaN is false but != (which is true), and the
    /// infinities lie beyond every value. (Only float and double: a long
    /// double operand does not compile.)
    template <typename Float, std::enable_if_t<std::is_same_v<Float, double> || std::is_same_v<Float, float>, int> = 0>
    friend bool operator==(const BigInt& a, Float b) { return compare_with_double(a, b) == 0; }
    template <typename Float, std::enable_if_t<std::is_same_v<Float, double> || std::is_same_v<Float, float>, int> = 0>
    friend bool operator!=(const BigInt& a, Float b) { return compare_with_double(a, b) != 0; }
    template <typename Float, std::enable_if_t<std::is_same_v<Float, double> || std::is_same_v<Float, float>, int> = 0>
    friend bool operator<(const BigInt& a, Float b) { return compare_with_double(a, b) == -1; }
    template <typename Float, std::enable_if_t<std::is_same_v<Float, double> || std::is_same_v<Float, float>, int> = 0>
    friend bool operator<=(const BigInt& a, Float b) {
        const int order = compare_with_double(a, b);
        return order == -1 || order == 0;
    }
    template <typename Float, std::enable_if_t<std::is_same_v<Float, double> || std::is_same_v<Float, float>, int> = 0>
    friend bool operator>(const BigInt& a, Float b) { return compare_with_double(a, b) == 1; }
    template <typename Float, std::enable_if_t<std::is_same_v<Float, double> || std::is_same_v<Float, float>, int> = 0>
    friend bool operator>=(const BigInt& a, Float b) {
        const int order = compare_with_double(a, b);
        return order == 1 || order == 0;
    }
    template <typename Float, std::enable_if_t<std::is_same_v<Float, double> || std::is_same_v<Float, float>, int> = 0>
    friend bool operator==(Float a, const BigInt& b) { return b == a; }
    template <typename Float, std::enable_if_t<std::is_same_v<Float, double> || std::is_same_v<Float, float>, int> = 0>
    friend bool operator!=(Float a, const BigInt& b) { return b != a; }
    template <typename Float, std::enable_if_t<std::is_same_v<Float, double> || std::is_same_v<Float, float>, int> = 0>
    friend bool operator<(Float a, const BigInt& b) { return b > a; }
    template <typename Float, std::enable_if_t<std::is_same_v<Float, double> || std::is_same_v<Float, float>, int> = 0>
    friend bool operator<=(Float a, const BigInt& b) { return b >= a; }
    template <typename Float, std::enable_if_t<std::is_same_v<Float, double> || std::is_same_v<Float, float>, int> = 0>
    friend bool operator>(Float a, const BigInt& b) { return b < a; }
    template <typename Float, std::enable_if_t<std::is_same_v<Float, double> || std::is_same_v<Float, float>, int> = 0>
    friend bool operator>=(Float a, const BigInt& b) { return b <= a; }
    ///@}
    /// -1, 0 or 1 as a is less than, equal to or greater than b exactly; 2
    /// when b is NaN (unordered).
    static int compare_with_double(const BigInt& a, double b);

    ///@{
    /// Bit operations on the infinite two's complement form, as GMP's and
    /// Python's: ~x is -x - 1; &, | and ^ treat a negative value as its
    /// two's complement extended by ones without end (-1 & x is x, -1 | x is
    /// -1). Subquadratic in the length: the values are taken into binary
    /// words and back; with an operand from 0 to 2^39 - 1 (a mask such as
    /// 0xFF) linear. The operand may be the receiver itself. Never throw
    /// but std::bad_alloc.
    BigInt& operator&=(const BigInt& other);
    BigInt& operator|=(const BigInt& other);
    BigInt& operator^=(const BigInt& other);
    friend BigInt operator&(BigInt a, const BigInt& b) {
        a &= b;
        return a;
    }
    friend BigInt operator|(BigInt a, const BigInt& b) {
        a |= b;
        return a;
    }
    friend BigInt operator^(BigInt a, const BigInt& b) {
        a ^= b;
        return a;
    }
    friend FACTPOW_API BigInt operator~(BigInt a);
    ///@}

    ///@{
    /// Shifts by a count of bits: x << k is x * 2^k, x >> k is floor(x / 2^k)
    /// (so -1 >> k is -1 and -5 >> 1 is -3), as GMP's mpz_mul_2exp and
    /// mpz_fdiv_q_2exp and Python's shifts. Any integer type is taken for
    /// the count; a negative count throws std::domain_error (Python raises
    /// an error there too, and a built-in shift by one is undefined).
    template <typename Count, std::enable_if_t<std::is_integral_v<Count> && !std::is_same_v<Count, bool>, int> = 0>
    BigInt& operator<<=(Count count) {
        shift_left_bits(shift_count(count));
        return *this;
    }
    template <typename Count, std::enable_if_t<std::is_integral_v<Count> && !std::is_same_v<Count, bool>, int> = 0>
    BigInt& operator>>=(Count count) {
        shift_right_bits(shift_count(count));
        return *this;
    }
    template <typename Count, std::enable_if_t<std::is_integral_v<Count> && !std::is_same_v<Count, bool>, int> = 0>
    friend BigInt operator<<(BigInt a, Count count) {
        a <<= count;
        return a;
    }
    template <typename Count, std::enable_if_t<std::is_integral_v<Count> && !std::is_same_v<Count, bool>, int> = 0>
    friend BigInt operator>>(BigInt a, Count count) {
        a >>= count;
        return a;
    }
    ///@}

private:
    void assign_sign_and_magnitude(bool is_negative_value, unsigned long long magnitude);
    // The integer operand as a sign and a magnitude (that of INT64_MIN
    // computed modulo 2^64), and the word operations the mixed operators
    // run on them (integer/integer_operands.cpp).
    template <typename Integer>
    static constexpr bool is_below_zero(Integer value) {
        if constexpr (std::is_signed_v<Integer>) {
            return value < 0;
        } else {
            static_cast<void>(value);
            return false;
        }
    }
    template <typename Integer>
    static constexpr unsigned long long magnitude_of(Integer value) {
        const auto wide = static_cast<unsigned long long>(value);
        return is_below_zero(value) ? 0 - wide : wide;
    }
    void add_word(bool word_negative, unsigned long long magnitude);
    void multiply_word(bool word_negative, unsigned long long magnitude);
    void divide_word(bool word_negative, unsigned long long magnitude);
    void modulo_word(unsigned long long magnitude);
    void negate_value();  // -x, never a negative zero
    static BigInt remainder_by_word(const BigInt& dividend, unsigned long long magnitude);
    static int compare_with_word(const BigInt& a, bool word_negative, unsigned long long magnitude);
    void shift_left_bits(unsigned long long count);
    void shift_right_bits(unsigned long long count);
    template <typename Count>
    static unsigned long long shift_count(Count count) {
        if constexpr (std::is_signed_v<Count>) {
            if (count < 0) throw std::domain_error("BigInt: negative shift count");
        }
        return static_cast<unsigned long long>(count);
    }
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

/// The format options for a BigInt, in the grammar std::format and fmt
/// give the built-in integers: [[fill]align][sign][#][0][width][type].
/// parse_format_options fills it in; format_text writes a value by it. The
/// formatters for std::format (below, where the standard library has
/// `<format>`) and for fmt (`<factpow/fmt.h>`) are made of these two.
struct FormatOptions {
    char fill[4] = {' ', 0, 0, 0};  ///< the fill character, one code point of UTF-8
    int fill_size = 1;              ///< its bytes
    char align = 0;                 ///< '<', '>' or '^'; 0 when none is given (right)
    char sign = '-';                ///< '-' (only a negative value), '+' (always) or ' '
    bool alternate = false;         ///< '#': the prefix 0x, 0X, 0b, 0B, or 0 for octal
    bool zero_pad = false;          ///< '0': pad with zeros after sign and prefix (no align given)
    std::size_t width = 0;          ///< the least number of characters
    char type = 'd';                ///< 'd', 'x', 'X', 'b', 'B' or 'o'
};

/// Where parse_format_options stopped, and why it refused (null when it did not).
template <typename Iterator>
struct FormatOptionsParse {
    Iterator end;       ///< the '}' that closes the format options, or where it went wrong
    const char* error;  ///< why it was refused, or null
};

/// Reads format options from [first, last) up to its closing '}'
/// (or last) into `options`, as std::format reads one for an int; usable in
/// constant expressions, so that format strings are checked as they are
/// compiled. Refuses (error set, at the offending character) a precision,
/// the 'L' option, a width taken from an argument ("{:{}}"), the types 'c'
/// and others that are not integer types, and '{' or '}' as fill. Throws
/// nothing: a formatter throws its library's error with the message.
template <typename Iterator>
constexpr FormatOptionsParse<Iterator> parse_format_options(Iterator first, Iterator last, FormatOptions& options) {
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
        for (int i = 0; i < length; ++i, ++it) options.fill[i] = *it;
        options.fill_size = length;
        options.align = *it++;
    } else if (is_align(*it)) {
        options.align = *it++;
    }
    if (it != last && (*it == '+' || *it == '-' || *it == ' ')) options.sign = *it++;
    if (it != last && *it == '#') {
        options.alternate = true;
        ++it;
    }
    if (it != last && *it == '0') {
        options.zero_pad = true;
        ++it;
    }
    for (; it != last && *it >= '0' && *it <= '9'; ++it) {
        if (options.width > (std::size_t{1} << 30)) return {it, "BigInt format: the width is too large"};
        options.width = options.width * 10 + static_cast<std::size_t>(*it - '0');
    }
    if (it != last && *it == '{') return {it, "BigInt format: a width from an argument is not supported"};
    if (it != last && *it == '.') return {it, "BigInt format: an integer takes no precision"};
    if (it != last && *it == 'L') return {it, "BigInt format: the locale's form ('L') is not supported"};
    if (it != last && (*it == 'd' || *it == 'x' || *it == 'X' || *it == 'b' || *it == 'B' || *it == 'o')) {
        options.type = *it++;
    }
    if (it != last && *it != '}') return {it, "BigInt format: not format options for an integer"};
    return {it, nullptr};
}

/// The value's text by the format options, as std::format writes an int
/// (fmt writes the same): the sign ('-' for a negative value, never for
/// zero; '+' or ' ' before any other when asked), the prefix of '#' (none
/// for decimal, none for octal zero), the digits in the type's base
/// (upper-case letters for 'X' and 'B'), padded to the width: with zeros
/// between prefix and digits for '0' when no alignment is given, else with
/// the fill, right-aligned unless '<' or '^' (the odd one of the centred
/// padding goes after). A negative value in hex, binary or octal is a sign
/// and its magnitude ("-0xff"), as for an int.
FACTPOW_API std::string format_text(const BigInt& value, const FormatOptions& options);

/// The value as an int64_t, or nothing when it does not fit.
FACTPOW_API std::optional<int64_t> to_int64(const BigInt& value);

/// value raised to `exponent` by repeated squaring (pow(x, 0) is 1, also for
/// x = 0). Any integer type is taken for the exponent; a negative one throws
/// std::domain_error instead of wrapping to a huge unsigned exponent.
FACTPOW_API BigInt pow(const BigInt& base, unsigned long long exponent);
/// pow with an exponent of any other integer type; a negative one throws
/// std::domain_error.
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

// ---- Doubles, narrower integers and literals ----
// (integer/doubles.cpp, integer/conversions.cpp, integer/literals.cpp)

/// The double nearest the value, ties to even, as Python's float(n):
/// exact up to 2^53, 2^53 + 1 gives 2^53; +infinity or -infinity from
/// 2^1024 - 2^970 on in magnitude (where the nearest would round past the
/// largest double). Zero (also negative zero) gives +0.0.
FACTPOW_API double to_double(const BigInt& value);

/// The value as a uint64_t, or nothing when it does not fit (negative
/// values never do; a negative zero is 0).
FACTPOW_API std::optional<uint64_t> to_uint64(const BigInt& value);

/// The value as any built-in integer type but bool (int8_t to unsigned long
/// long, the character types too), or nothing when the type cannot hold it.
template <typename Integer, std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>, int> = 0>
std::optional<Integer> to_integer(const BigInt& value) {
    static_assert(sizeof(Integer) <= sizeof(uint64_t), "to_integer: wider than 64 bits");
    using Limits = std::numeric_limits<Integer>;
    if constexpr (std::is_signed_v<Integer>) {
        const std::optional<int64_t> wide = to_int64(value);
        if (!wide || *wide < static_cast<int64_t>(Limits::min()) || *wide > static_cast<int64_t>(Limits::max())) {
            return std::nullopt;
        }
        return static_cast<Integer>(*wide);
    } else {
        const std::optional<uint64_t> wide = to_uint64(value);
        if (!wide || *wide > static_cast<uint64_t>(Limits::max())) return std::nullopt;
        return static_cast<Integer>(*wide);
    }
}

template <typename Integer, std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>, int>>
BigInt::operator Integer() const {
    const std::optional<Integer> narrow = to_integer<Integer>(*this);
    if (!narrow) throw std::range_error("BigInt: the value does not fit the integer type");
    return *narrow;
}

/// The value of a literal of any length, in any form C++ writes an integer
/// literal: 123_big, 0x1F_big, 0b101_big, 017_big (octal), with digit
/// separators (1'000'000_big). The literal is checked as it is compiled:
/// other characters (a suffix-like letter, a decimal point) do not compile.
/// A minus sign is the operator applied after: -5_big is -(5_big).
FACTPOW_API BigInt big_int_of_literal(std::string_view literal);

namespace detail {
// Whether the characters of a literal form an integer literal of base 2
// (0b), 8 (a leading 0), 10 or 16 (0x), with digit separators, checked as
// the literal is compiled.
template <char... Chars>
constexpr bool valid_big_literal() {
    constexpr char text[] = {Chars..., '\0'};
    constexpr std::size_t count = sizeof...(Chars);
    int base = 10;
    std::size_t start = 0;
    if (count >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        start = 2;
    } else if (count >= 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
        base = 2;
        start = 2;
    } else if (count >= 2 && text[0] == '0') {
        base = 8;
        start = 1;
    }
    bool any_digit = false;
    for (std::size_t i = start; i < count; ++i) {
        const char c = text[i];
        if (c == '\'') continue;
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0 || digit >= base) return false;
        any_digit = true;
    }
    return any_digit;
}
}  // namespace detail

inline namespace literals {
/// 123_big, 0xFFFF'FFFF'FFFF'FFFF'FFFF_big, and literals of any length
/// (see big_int_of_literal); `using namespace factpow::literals;` brings
/// the suffix in alone.
template <char... Chars>
BigInt operator""_big() {
    static_assert(detail::valid_big_literal<Chars...>(), "not an integer literal of base 2, 8, 10 or 16");
    static constexpr char text[] = {Chars...};
    return big_int_of_literal(std::string_view(text, sizeof...(Chars)));
}
}  // namespace literals

}  // namespace factpow

/// BigInt is an unbounded exact signed integer: as GMP's mpz_class, it
/// has no least or greatest value (min(), max() and lowest() give 0, digits
/// is 0) and never wraps around.
template <>
struct std::numeric_limits<factpow::BigInt> {
    static constexpr bool is_specialized = true;
    static factpow::BigInt min() { return factpow::BigInt(0); }
    static factpow::BigInt max() { return factpow::BigInt(0); }
    static factpow::BigInt lowest() { return factpow::BigInt(0); }
    static constexpr int digits = 0;
    static constexpr int digits10 = 0;
    static constexpr int max_digits10 = 0;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = true;
    static constexpr bool is_exact = true;
    static constexpr int radix = 10;
    static factpow::BigInt epsilon() { return factpow::BigInt(0); }
    static factpow::BigInt round_error() { return factpow::BigInt(0); }
    static constexpr int min_exponent = 0;
    static constexpr int min_exponent10 = 0;
    static constexpr int max_exponent = 0;
    static constexpr int max_exponent10 = 0;
    static constexpr bool has_infinity = false;
    static constexpr bool has_quiet_NaN = false;
    static constexpr bool has_signaling_NaN = false;
    static constexpr std::float_denorm_style has_denorm = std::denorm_absent;
    static constexpr bool has_denorm_loss = false;
    static factpow::BigInt infinity() { return factpow::BigInt(0); }
    static factpow::BigInt quiet_NaN() { return factpow::BigInt(0); }
    static factpow::BigInt signaling_NaN() { return factpow::BigInt(0); }
    static factpow::BigInt denorm_min() { return factpow::BigInt(0); }
    static constexpr bool is_iec559 = false;
    static constexpr bool is_bounded = false;
    static constexpr bool is_modulo = false;
    static constexpr bool traps = false;
    static constexpr bool tinyness_before = false;
    static constexpr std::float_round_style round_style = std::round_toward_zero;
};

/// std::hash<factpow::BigInt> is hash_value, so that a BigInt can key the
/// unordered containers.
template <>
struct std::hash<factpow::BigInt> {
    /// hash_value(value).
    std::size_t operator()(const factpow::BigInt& value) const noexcept { return factpow::hash_value(value); }
};

// std::format support, where the standard library has it (C++20 with
// <format>): std::format("{:#x}", x) takes the format options of
// parse_format_options and writes what format_text writes.
#if defined(__has_include)
#if __has_include(<version>)
#include <version>
#endif
#endif
#if defined(__cpp_lib_format)
#include <algorithm>
#include <format>

/// BigInt for std::format: the integer presentation types d, x, X, b, B, o
/// with fill, alignment, sign, '#', '0' and width (see parse_format_options
/// and format_text); std::format_error for any other format options.
template <>
struct std::formatter<factpow::BigInt, char> {
    factpow::FormatOptions options;

    constexpr auto parse(std::format_parse_context& context) {
        const auto parsed = factpow::parse_format_options(context.begin(), context.end(), options);
        if (parsed.error != nullptr) throw std::format_error(parsed.error);
        return parsed.end;
    }

    template <typename FormatContext>
    auto format(const factpow::BigInt& value, FormatContext& context) const {
        const std::string text = factpow::format_text(value, options);
        return std::copy(text.begin(), text.end(), context.out());
    }
};
#endif

// The number-theoretic and combinatorial functions (gcd, powm, isqrt,
// factorial and the rest).
#include "factpow/functions.h"

#endif  // FACTPOW_BIG_INT_H
