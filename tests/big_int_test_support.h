// Helpers shared by the BigInt unit suites. Values are built and read through
// the public `digits` and `negative` members, so that a test of one operation
// does not depend on parse or print being right.
#ifndef TESTS_BIG_INT_TEST_SUPPORT_H
#define TESTS_BIG_INT_TEST_SUPPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "factpow/big_int.h"

using factpow::BigInt;

// A value with exactly these cells (least significant first) and sign, in
// whatever state the cells describe: normalized, raw or padded.
inline BigInt from_cells(std::vector<int32_t> cells, bool negative = false) {
    BigInt value;
    value.digits = std::move(cells);
    value.negative = negative;
    return value;
}

// A normalized value from decimal text with an optional leading '-'; "-0"
// gives a negative zero. The text must be well formed and without leading
// zeros: this is a fixture builder, not a parser under test.
inline BigInt dec(const std::string& text) {
    BigInt value;
    value.negative = !text.empty() && text[0] == '-';
    for (std::size_t i = text.size(); i-- > (value.negative ? 1u : 0u);) value.digits.push_back(text[i] - '0');
    return value;
}

inline bool is_normalized(const BigInt& value) {
    const auto& cells = value.digits;
    if (cells.empty()) return false;
    for (int32_t cell : cells) {
        if (cell < 0 || cell > 9) return false;
    }
    return cells.size() == 1 || cells.back() != 0;
}

// The exact state of a value as text. A normalized value reads as its decimal
// text ("-0" for a negative zero); anything else (empty, raw, padded) reads as
// its cell list, e.g. "+cells[5,0]", so it never matches a decimal expectation.
inline std::string state_of(const BigInt& value) {
    std::string text = value.negative ? "-" : "";
    if (is_normalized(value)) {
        for (std::size_t i = value.digits.size(); i-- > 0;) text.push_back(static_cast<char>('0' + value.digits[i]));
        return text;
    }
    if (!value.negative) text = "+";
    text += "cells[";
    for (std::size_t i = 0; i < value.digits.size(); ++i) {
        if (i) text += ",";
        text += std::to_string(value.digits[i]);
    }
    return text + "]";
}

#endif  // TESTS_BIG_INT_TEST_SUPPORT_H
