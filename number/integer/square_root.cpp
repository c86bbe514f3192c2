// isqrt, sqrtrem and is_perfect_square: the square root by precision
// doubling.
//
// For n of L digits, take k = floor(L / 4) and s' = isqrt(floor(n /
// 10^(2k))), found the same way on a number half as long. x0 = s' 10^k is
// below sqrt(n) by less than 10^k + 1. One Newton step,
//
//     x1 = floor((x0 + floor(n / x0)) / 2),
//
// never lands below floor(sqrt(n)) (the arithmetic mean of x0 and n/x0 is
// at least their geometric mean, sqrt(n), and floor(sqrt(n)) is an integer
// below it), and lands above sqrt(n) by about (x0 - sqrt(n))^2 / (2 x0) <
// 10^(2k) / (2 sqrt(n)) <= 1/2 plus the floors' loss: so x1 is floor(sqrt(n))
// or a unit or two above, which the remainder n - x1^2 shows and fixes. Each
// level costs one division of L digits by L/2 (Newton's division at long
// lengths) and one square of L/2 digits, and the levels halve: about twice
// the top level's cost in all.
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "factpow/big_int.h"
#include "number/natural/cells.h"

namespace factpow {
using namespace detail;

namespace {

// The shortest values go through a double's square root, corrected.
constexpr std::size_t kWordRootDigits = 30;

// floor(value / 10^count), by dropping cells.
BigInt shifted_down(const BigInt& value, std::size_t count) {
    if (value.digits.size() <= count) return BigInt(0);
    BigInt out;
    out.digits.assign(value.digits.begin() + static_cast<std::ptrdiff_t>(count), value.digits.end());
    return out;
}

BigInt shifted_up(const BigInt& value, std::size_t count) {
    if (value == 0) return value;
    BigInt out;
    out.digits.assign(count, 0);
    out.digits.insert(out.digits.end(), value.digits.begin(), value.digits.end());
    return out;
}

// Moves root to floor(sqrt(n)) and returns n - root^2, for a root within a
// few units of it (a square and a subtraction).
BigInt settle(const BigInt& n, BigInt& root) {
    BigInt square = root;
    square.multiply(square);
    BigInt remainder = n - square;
    while (remainder < 0) {
        remainder += root * 2 - 1;  // (r - 1)^2 = r^2 - 2r + 1
        root -= 1;
    }
    while (remainder > root * 2) {
        root += 1;
        remainder -= root * 2 - 1;
    }
    return remainder;
}

SqrtRemResult square_root_and_remainder(const BigInt& n) {
    const std::size_t length = significant_length(n.digits);
    BigInt root;
    if (length <= kWordRootDigits) {
        root = BigInt(static_cast<unsigned long long>(std::sqrt(std::stod(to_string(n)))));
    } else {
        const std::size_t k = length / 4;
        const BigInt x0 = shifted_up(square_root_and_remainder(shifted_down(n, 2 * k)).root, k);
        root = (x0 + n / x0) / 2;
    }
    BigInt remainder = settle(n, root);
    return {std::move(root), std::move(remainder)};
}

}  // namespace

SqrtRemResult sqrtrem(const BigInt& n) {
    if (n < 0) throw std::domain_error("sqrtrem: negative argument");
    return square_root_and_remainder(abs(n));
}

BigInt isqrt(const BigInt& n) {
    if (n < 0) throw std::domain_error("isqrt: negative argument");
    return sqrtrem(n).root;
}

// A square's last two digits are one of 22 pairs, and its residues modulo
// 63 and 65 are squares there (63 * 65 = 4095 < 2^12): together these turn
// away about 99% of non-squares before any root is taken.
bool is_perfect_square(const BigInt& n) {
    if (n < 0) return false;
    const int last_two = n.digits.size() >= 2 ? n.digits[1] * 10 + n.digits[0] : n.digits.empty() ? 0 : n.digits[0];
    static const std::array<bool, 100> kSquareEndings = [] {
        std::array<bool, 100> endings{};
        for (int x = 0; x < 100; ++x) endings[x * x % 100] = true;
        return endings;
    }();
    if (!kSquareEndings[last_two]) return false;
    const int64_t residue = *to_int64(n % 4095);
    bool square_63 = false, square_65 = false;
    for (int64_t x = 0; x < 65; ++x) {
        square_63 = square_63 || (x * x) % 63 == residue % 63;
        square_65 = square_65 || (x * x) % 65 == residue % 65;
    }
    if (!square_63 || !square_65) return false;
    return sqrtrem(n).remainder == 0;
}

}  // namespace factpow
