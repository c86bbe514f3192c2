// Modular powers by Montgomery's multiplication in a power of 10, for odd
// moduli not divisible by 5 and of up to kMontgomeryMaxLimbs limbs.
//
// Montgomery's idea: for m coprime to the base b = 10^9 and R = b^n > m (m
// of n limbs), keep each residue x as x R mod m. The product of two such,
// x y R^2, is brought back to x y R by dividing by R modulo m, and that
// division is exact arithmetic once a multiple of m is added to make the
// value divisible by R: limb by limb, q = t_0 (-m^-1) mod b makes the lowest
// limb of t + q m zero, and the shift by one limb divides by b. After n
// limbs, t < 2m, and one subtraction finishes. There is no division by m
// at all, and the whole reduction is n word-by-vector products, interleaved
// with the n of the product itself (the "CIOS" order: coarsely integrated
// operand scanning): 2 n^2 word products for a product and its reduction,
// where Barrett's method costs two whole products and a subtraction in
// decimal cells. Limbs of 10^9 in 32-bit words keep every word product
// and its sums below 2^64.
//
// The residues are limbs from the start to the end of the power: a value
// enters Montgomery form once (x R mod m, one division) and leaves it once
// (a multiplication by 1).
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "number/kernel/check.h"
#include "number/kernel/tuning.h"
#include "number/kernel/limbs.h"
#include "number/natural/divide.h"
#include "number/natural/powm.h"

namespace factpow::detail {

namespace {

constexpr int kDigits = 9;
constexpr uint64_t kBase = 1000000000;
using Limbs = std::vector<uint32_t>;

Limbs limbs_of(const DigitCells& cells, std::size_t n) {
    const std::size_t count = significant_length(cells);
    Limbs limbs(n, 0);
    if (count != 0) pack_limbs(cells.data(), count, kDigits, limbs.data());
    return limbs;
}

// -m0^-1 mod 10^9 for m0 coprime to 10, by the extended Euclidean
// algorithm in machine words.
uint64_t negated_inverse(uint64_t m0) {
    int64_t r0 = static_cast<int64_t>(kBase), r1 = static_cast<int64_t>(m0);
    int64_t t0 = 0, t1 = 1;
    while (r1 != 0) {
        const int64_t q = r0 / r1;
        std::swap(r0, r1);
        r1 -= q * r0;
        std::swap(t0, t1);
        t1 -= q * t0;
    }
    // t0 m0 = 1 (mod b)
    const int64_t b = static_cast<int64_t>(kBase);
    const int64_t inverse = ((t0 % b) + b) % b;
    return static_cast<uint64_t>((b - inverse) % b);
}

class MontgomeryForm {
public:
    explicit MontgomeryForm(const DigitCells& modulus)
        : n_(limb_count(significant_length(modulus), kDigits)),
          m_(limbs_of(modulus, n_)),
          m_inverse_(negated_inverse(m_[0])),
          scratch_(2 * n_ + 2) {}

    std::size_t limbs() const { return n_; }

    // out = a b / R mod m, for a, b < m (n limbs each); out may be a or b.
    // Row i adds a_i b and q_i m to the columns from i on, and q_i clears
    // column i, whose carry moves to column i + 1: the n limbs from column
    // n on are then t = (a b + Q m) / R < 2m. The columns take their sums
    // without carrying: each product is below 10^18, so a column holds
    // kRowsBetweenCarries rows of two products (16 of them, below 1.6 10^19,
    // with the carries from below, well under 2^64) before the columns
    // still in use are carried into limbs again.
    void multiply(const Limbs& a, const Limbs& b, Limbs& out) {
        std::vector<uint64_t>& t = scratch_;
        std::fill(t.begin(), t.end(), 0);
        for (std::size_t i = 0; i < n_; ++i) {
            uint64_t* column = t.data() + i;
            const uint64_t ai = a[i];
            for (std::size_t j = 0; j < n_; ++j) column[j] += ai * b[j];
            const uint64_t q = column[0] % kBase * m_inverse_ % kBase;
            for (std::size_t j = 0; j < n_; ++j) column[j] += q * m_[j];
            column[1] += column[0] / kBase;  // column[0] is a multiple of 10^9 now
            if ((i + 1) % kRowsBetweenCarries == 0) carry_columns(column + 1, n_ + 1);
        }
        carry_columns(t.data() + n_, n_ + 1);
        const uint64_t* result = t.data() + n_;
        out.resize(n_);
        if (result[n_] != 0 || !below_modulus(result)) {
            int64_t borrow = 0;
            for (std::size_t j = 0; j < n_; ++j) {
                const int64_t d = static_cast<int64_t>(result[j]) - m_[j] - borrow;
                borrow = d < 0;
                out[j] = static_cast<uint32_t>(d + (borrow ? static_cast<int64_t>(kBase) : 0));
            }
        } else {
            for (std::size_t j = 0; j < n_; ++j) out[j] = static_cast<uint32_t>(result[j]);
        }
    }

private:
    static constexpr std::size_t kRowsBetweenCarries = 8;

    // Carries columns[0, count) into limbs below 10^9; the last takes the
    // rest (the value is below 2 m 10^(9 (count - 1)), so it stays small).
    static void carry_columns(uint64_t* columns, std::size_t count) {
        uint64_t carry = 0;
        for (std::size_t j = 0; j + 1 < count; ++j) {
            const uint64_t s = columns[j] + carry;
            carry = s / kBase;
            columns[j] = s - carry * kBase;
        }
        columns[count - 1] += carry;
    }

    bool below_modulus(const uint64_t* t) const {
        for (std::size_t j = n_; j-- > 0;) {
            if (t[j] != m_[j]) return t[j] < m_[j];
        }
        return false;
    }

    std::size_t n_;
    Limbs m_;
    uint64_t m_inverse_;
    std::vector<uint64_t> scratch_;
};

// x R mod m, as limbs.
Limbs to_montgomery_form(const DigitCells& x, const DigitCells& modulus, std::size_t n) {
    DigitCells shifted(n * kDigits, 0);
    shifted.insert(shifted.end(), x.begin(), x.end());
    trim_zero_cells(shifted);
    DigitCells remainder;
    divide_magnitudes(shifted, modulus, nullptr, remainder);
    return limbs_of(remainder, n);
}

}  // namespace

bool montgomery_serves(const DigitCells& modulus) {
    const int last = modulus[0];
    return last % 2 != 0 && last != 5 && significant_length(modulus) <= kMontgomeryMaxLimbs * kDigits;
}

DigitCells montgomery_power_modulo(const DigitCells& base, const std::vector<uint8_t>& exponent_bits,
                                   const DigitCells& modulus) {
    FACTPOW_CHECK(montgomery_serves(modulus) && !exponent_bits.empty() && exponent_bits.back() == 1);
    MontgomeryForm form(modulus);
    const std::size_t n = form.limbs();
    const int w = power_window_bits(exponent_bits.size());
    std::vector<Limbs> odd_powers(std::size_t{1} << (w - 1));
    odd_powers[0] = to_montgomery_form(base, modulus, n);
    if (odd_powers.size() > 1) {
        Limbs square;
        form.multiply(odd_powers[0], odd_powers[0], square);
        for (std::size_t i = 1; i < odd_powers.size(); ++i) form.multiply(odd_powers[i - 1], square, odd_powers[i]);
    }
    Limbs x;
    bool started = false;
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(exponent_bits.size()) - 1; i >= 0;) {
        if (exponent_bits[i] == 0) {
            if (started) form.multiply(x, x, x);
            --i;
            continue;
        }
        std::ptrdiff_t j = std::max<std::ptrdiff_t>(i - w + 1, 0);
        while (exponent_bits[j] == 0) ++j;
        unsigned value = 0;
        for (std::ptrdiff_t b = i; b >= j; --b) {
            value = value * 2 + exponent_bits[b];
            if (started) form.multiply(x, x, x);
        }
        if (started) {
            form.multiply(x, odd_powers[value / 2], x);
        } else {
            x = odd_powers[value / 2];
            started = true;
        }
        i = j - 1;
    }
    Limbs one(n, 0);
    one[0] = 1;
    form.multiply(x, one, x);  // out of Montgomery form: x R / R
    DigitCells cells(n * kDigits);
    unpack_limbs(x.data(), kDigits, cells.size(), cells.data());
    trim_zero_cells(cells);
    return cells;
}

}  // namespace factpow::detail
