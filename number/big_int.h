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
// Negative zero (one cell 0, negative set) is a distinct value: parse("-0"),
// multiply and divide can produce it, and equals/is_negative/print tell it
// apart from zero. Arithmetic that cancels to zero (add, subtract) gives a
// zero that is not negative.
//
// No member throws or writes a message; members that can refuse return false
// and leave everything unchanged. Arithmetic members change the receiver in
// place and only read their argument, which may be the receiver itself.
#ifndef NUMBER_BIG_INT_H
#define NUMBER_BIG_INT_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class BigInt {
public:
    bool negative;
    std::vector<int32_t> digits;

    BigInt();
    virtual ~BigInt();
    BigInt(const BigInt&) = default;
    BigInt(BigInt&&) = default;
    BigInt& operator=(const BigInt&) = default;
    BigInt& operator=(BigInt&&) = default;

    // Core (big_int.cpp).
    bool assign(int32_t value);  // always true
    void copy_from(const BigInt& other);
    void normalize();  // resolves carries/borrows; never touches the sign

    bool equals(const BigInt& other) const;  // signs, cell counts and cells (empty: one cell 0)
    bool greater_magnitude(const BigInt& other, bool or_equal) const;
    bool is_negative() const;
    bool is_even() const;

    // Additive arithmetic (big_int.cpp).
    void add(const BigInt& other);
    void add_magnitude(const BigInt& other);  // sign untouched
    void subtract(const BigInt& other);
    // |this| -= |other| when |this| > |other| (true); zero when this equals
    // other, sign included (true); otherwise false and nothing changes, so
    // equal magnitudes of different signs (5 and -5) are refused.
    bool subtract_magnitude(const BigInt& other);

    // Text conversion (text.cpp, hex_text.cpp). parse accepts an optional
    // leading '-' and one or more digits of the radix; on rejection it
    // returns false and leaves the value unchanged.
    bool parse(std::string text, bool hex);
    // Writes an optional '-' and the digits (upper-case when hex) as a stream
    // inserts a built-in integer: padded with the fill character to the
    // stream's width, right-aligned unless std::left or std::internal (fill
    // between '-' and the digits) is set, and the width is then reset to 0.
    void print(std::ostream& out, bool hex) const;

    // Multiplication (multiply.cpp) and division (divide.cpp).
    void multiply(const BigInt& other);
    // Truncating division: this becomes the quotient, `remainder` takes the
    // dividend's sign. False (nothing changed) for a zero divisor.
    bool divide(const BigInt& divisor, BigInt& remainder);
    bool modulo(const BigInt& divisor);  // this becomes the remainder
};

// Writes the value in decimal (print with hex = false), honouring the
// stream's width, fill and alignment.
std::ostream& operator<<(std::ostream& out, const BigInt& value);

#endif  // NUMBER_BIG_INT_H
