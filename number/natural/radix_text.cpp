// Text in any base from 2 to 36 of a decimal value, and back.
//
// Decimal text is the value's own cells, one digit each, and hexadecimal
// has its conversion through binary words (hex_text.cpp), which the other
// powers of two share (radix_text_binary.cpp). Every other base b is a true
// change of radix, and done digit by digit (divide by b, keep the
// remainder) it costs a pass over the whole value per digit: quadratic. So
// both directions divide and conquer, putting the work into a few long
// products and divisions, which are fast.
//
// Reading. With the powers
//
//     P[k] = b^(X * 2^k),   P[k+1] = P[k]^2,
//
// held as decimal values (X, the leaf, a count of base-b digits), text of
// more than X digits is cut X * 2^k digits from its end, for the largest
// such cut below its length: its value is high * P[k] + low, the two parts
// read the same way, down to leaves of at most X digits, which are read on
// machine words (radix_text_basecase.cpp). A level of the recursion costs
// about one product of the whole length, so the whole costs
// O(M(n) log n), M the cost of a product.
//
// Writing is the mirror image: the value is first given a digit count W
// that is surely enough (its decimal length times log(10) / log(b), plus
// one for rounding), written with leading zeros, and the zeros dropped at
// the end. A value V of at most W digits, with X * 2^k the largest cut below
// W, is divided by P[k]: the quotient gives the top W - X * 2^k digits, the
// remainder exactly the low X * 2^k, leading zeros included. A level costs
// about one division of the whole length, so the whole is O(D(n) log n)
// for divisions of cost D, itself a few products (divide.h).
//
// X is chosen per value: the text is cut into 2^k leaves of equal length,
// as few as keep them within the leaf bounds of kernel/tuning.h, so that
// every product or division splits a value in halves of about equal
// length. The powers cost a squaring per level, as much as a level of the
// conversion, and are made afresh for each call.
#include "number/natural/radix_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "number/kernel/digit_chars.h"
#include "number/kernel/tuning.h"
#include "number/natural/add.h"
#include "number/natural/divide.h"
#include "number/natural/hex_text.h"
#include "number/natural/multiply.h"

namespace factpow::detail {

namespace {

constexpr int kHexBase = 16;

// log2(base) for a power of two, 0 for any other base.
int power_of_two_bits(int base) {
    if ((base & (base - 1)) != 0) return 0;
    int bits = 0;
    while ((1 << bits) < base) ++bits;
    return bits;
}

// The leaf length for a text of `count` digits: the text is cut into 2^k
// leaves of equal length (the top one shorter), no longer than `most`.
std::size_t balanced_leaf(std::size_t count, std::size_t most) {
    int levels = 0;
    while ((most << levels) < count) ++levels;
    return (count + (std::size_t{1} << levels) - 1) >> levels;
}

// The largest level k with leaf * 2^k below count (count > leaf).
int split_level(std::size_t count, std::size_t leaf) {
    int level = 0;
    while ((leaf << (level + 1)) < count) ++level;
    return level;
}

// P[k] = base^(leaf * 2^k) as decimal cells, made as they are asked for.
class RadixPowers {
public:
    RadixPowers(int base, std::size_t leaf) : base(base), leaf(leaf) {}
    RadixPowers(const RadixPowers&) = delete;
    RadixPowers& operator=(const RadixPowers&) = delete;
    ~RadixPowers() {
        for (DigitCells& power : levels_) give_back_buffer(std::move(power));
    }

    const DigitCells& at(int level) {
        while (levels_.size() <= static_cast<std::size_t>(level)) {
            if (levels_.empty()) {
                const std::string power_text = "1" + std::string(leaf, '0');  // base^leaf
                levels_.push_back(cells_of_radix_text_basecase(power_text.data(), power_text.size(), base));
            } else {
                levels_.push_back(multiply_cells(levels_.back(), levels_.back()));
            }
        }
        return levels_[static_cast<std::size_t>(level)];
    }

    const int base;
    const std::size_t leaf;

private:
    std::vector<DigitCells> levels_;
};

DigitCells read_radix(const char* text, std::size_t count, RadixPowers& powers) {
    if (count <= powers.leaf) return cells_of_radix_text_basecase(text, count, powers.base);
    const int level = split_level(count, powers.leaf);
    const std::size_t low_count = powers.leaf << level;
    DigitCells value = read_radix(text, count - low_count, powers);
    multiply_cells_into(value, powers.at(level));
    DigitCells low = read_radix(text + (count - low_count), low_count, powers);
    add_cells_into(value, low);
    give_back_buffer(std::move(low));
    return value;
}

// Writes the normalized value, below base^width, as exactly `width` digits
// to out[0, width).
void write_radix(const DigitCells& value, char* out, std::size_t width, bool upper_case, RadixPowers& powers) {
    if (width <= powers.leaf) {
        write_radix_digits_basecase(value.data(), value.size(), powers.base, upper_case, out, width);
        return;
    }
    const int level = split_level(width, powers.leaf);
    const std::size_t low_width = powers.leaf << level;
    const DigitCells& power = powers.at(level);
    if (compare_magnitudes(value, power) < 0) {
        std::fill(out, out + (width - low_width), '0');
        write_radix(value, out + (width - low_width), low_width, upper_case, powers);
        return;
    }
    DigitCells quotient = take_buffer<int32_t>(value.size() - power.size() + 1);
    DigitCells remainder = take_buffer<int32_t>(power.size());
    divide_magnitudes(value, power, &quotient, remainder);
    write_radix(quotient, out, width - low_width, upper_case, powers);
    give_back_buffer(std::move(quotient));
    write_radix(remainder, out + (width - low_width), low_width, upper_case, powers);
    give_back_buffer(std::move(remainder));
}

std::string to_lower_case(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

DigitCells cells_of_radix_text(const char* text, std::size_t count, int base) {
    if (base == 10) {
        DigitCells cells = take_buffer<int32_t>(count);
        cells.resize(count);
        cells_of_digit_chars(text, count, cells.data());
        trim_zero_cells(cells);
        return cells;
    }
    if (base == kHexBase) return cells_of_hex_text(std::string(text, count), 0);
    if (const int bits = power_of_two_bits(base)) return cells_of_binary_radix_text(text, count, bits);
    RadixPowers powers(base, balanced_leaf(count, tuning.leaf_radix_read_digits));
    return read_radix(text, count, powers);
}

std::string radix_text_of_cells(const DigitCells& cells, int base, bool upper_case) {
    const DigitCells& value = cells_or_zero(cells);
    if (base == 10) {
        std::string text(value.size(), '0');
        digit_chars_of_cells(value.data(), value.size(), &text[0]);
        return text;
    }
    if (base == kHexBase) {
        std::string text = hex_text_of_cells(value);
        return upper_case ? text : to_lower_case(std::move(text));
    }
    if (const int bits = power_of_two_bits(base)) return binary_radix_text_of_cells(value, bits, upper_case);
    if (is_zero_magnitude(value)) return "0";
    // Digits in base b of a value below 10^n: at most n * log(10) / log(b),
    // rounded up, and one more against the rounding of the logarithms.
    const double digits_per_cell = std::log(10.0) / std::log(static_cast<double>(base));
    const std::size_t width = static_cast<std::size_t>(static_cast<double>(value.size()) * digits_per_cell) + 2;
    RadixPowers powers(base, balanced_leaf(width, tuning.leaf_radix_write_digits));
    std::string text(width, '0');
    write_radix(value, &text[0], width, upper_case, powers);
    text.erase(0, std::min(text.find_first_not_of('0'), width - 1));
    return text;
}

}  // namespace factpow::detail
