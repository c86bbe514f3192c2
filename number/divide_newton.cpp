// Division by Newton's method: a reciprocal of the divisor, then quotients
// by multiplication.
//
// Long division finds one quotient digit per pass over the divisor, so it
// costs (quotient length) x (divisor length). Multiplication is much cheaper
// than that for long operands, and a quotient is a product: A / D = A * (1/D).
// So we compute 1/D once, to as many digits as the quotient needs, and then
// each quotient costs two products: one for the estimate, one to check it.
//
// The reciprocal. For a divisor D of p digits (10^(p-1) <= D < 10^p) we want
// Y = 10^(2p) / D, at most 10^(p+1) (p + 1 digits, or p + 2 for D = 10^(p-1)). Newton's iteration for 1/D,
//
//     y' = y + y * (1 - D * y),
//
// doubles the number of correct digits per step: if y = (1 - e) / D then
// y' = (1 - e^2) / D. So a reciprocal of half the precision, from the top
// h = p/2 + 3 digits of D, is lifted to full precision by one step. In
// integers, with D_h the top h digits of D and Y_h = 10^(2h) / D_h:
//
//     X = Y_h * 10^(p-h)                    (Y to about h digits)
//     F = 10^(p+h) - D * Y_h                (10^(2p) - D * X, over 10^(p-h))
//     Y = X + Y_h * F / 10^(2h).
//
// F is small: D * Y_h agrees with 10^(p+h) in about h digits, so F has
// about p - h + 1 digits and the second product is a short one. Its low
// digits are dropped before multiplying (F / 10^(h-2)), which moves Y by
// less than Y_h / 10^(h+2): about 1/10, since Y_h is at most 10^(h+1) + 2
// (above the bottom level Y_h may exceed the exact 10^(2h)/D_h by up to 3).
//
// How good is Y? Suppose |Y_h - 10^(2h)/D_h| < 3 (true at the bottom, where
// Y_h is an exact floor, and shown next for every level). Then X, as an
// approximation of 10^(2p)/D, has relative error e below (3 + 10) * 10^-h:
// 3 from Y_h (which is at least 10^h) and 10 from cutting D to D_h. The
// Newton step leaves the error Y* e^2 with Y* = 10^(2p)/D <= 10^(p+1), that
// is below 10^(p+1) * 169 * 10^(-2h) <= 0.02 since 2h >= p + 6; truncating
// F and the final quotient adds less than 1.2. So |Y - 10^(2p)/D| < 3 holds
// again, at every level. Each level costs a product of p by h digits and
// one of about h by h; over all levels about one and a half products of
// the divisor's length.
//
// The quotient. For C < D * 10^k (a quotient of at most k digits) we use the
// reciprocal of D's top p = k + 3 digits, D_p:
//
//     Q~ = (C / 10^(n-2)) * Y / 10^(p+2)
//
// where n is the length of D and the divisions are truncating. C / D and
// C_p / D_p (C_p = C / 10^(n-p)) differ by less than 10^(k+1-p) + 10^(1-p),
// about 0.01: with s = 10^(n-p), C / D lies between C_p / (D_p + 1) and
// (C_p + 1) / D_p, and C_p / (D_p (D_p + 1)) < 10^k / D_p <= 10^(k+1-p)
// because C_p < (D_p + 1) * 10^k. The error of Y moves Q~ by at most
// 3 * 10^(k-p) < 0.01, and dropping C_p's low p - 2 digits by less than
// Y / 10^(p+2), about 0.1. So before its final truncation Q~ is within 0.13
// of C / D, and Q~ is the true quotient or one off either way: R = C - Q~ * D,
// with at most one addition or subtraction of D, gives the exact quotient
// and remainder. Exactness rests only on that last
// check, which compares R with 0 and D: the estimates decide how many
// corrections it makes, never whether the result is right.
//
// A long quotient is found in pieces of k <= n - 3 digits, like digits in
// long division: the remainder of one piece, followed by the next k digits
// of the dividend, is the next C. All pieces share one reciprocal.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "number/big_int.h"
#include "number/divide.h"
#include "number/limbs.h"

namespace {

// Digits of the reciprocal beyond half the precision, and of the divisor
// beyond a quotient piece's length; the bounds above rely on 3.
constexpr std::size_t kGuardDigits = 3;
static_assert(kGuardDigits == 3, "the error bounds above are derived for 3");

BigInt non_negative(DigitCells cells) {
    BigInt value;
    value.digits = std::move(cells);
    trim_zero_cells(value.digits);
    return value;
}

// The value of cells[from, to).
BigInt slice(const int32_t* cells, std::size_t from, std::size_t to) {
    return non_negative(DigitCells(cells + from, cells + to));
}

BigInt ten_to_the(std::size_t exponent) {
    DigitCells cells(exponent + 1, 0);
    cells[exponent] = 1;
    return non_negative(std::move(cells));
}

// value / 10^count, truncated toward zero.
void drop_low_digits(BigInt& value, std::size_t count) {
    if (count >= value.digits.size()) {
        value.assign(0);
        return;
    }
    value.digits.erase(value.digits.begin(), value.digits.begin() + static_cast<std::ptrdiff_t>(count));
}

// value * 10^count.
void append_low_zeros(BigInt& value, std::size_t count) {
    if (is_zero_magnitude(value.digits)) return;
    value.digits.insert(value.digits.begin(), count, 0);
}

// Sums and differences of long values go through limbs of kLimbDigits = 8
// digits: their carry chain is eight times shorter than cell by cell.

std::vector<uint32_t> limbs_of(const DigitCells& cells, std::size_t limb_total) {
    std::vector<uint32_t> limbs(limb_total, 0);
    pack_limbs(cells.data(), cells.size(), kLimbDigits, limbs.data());
    return limbs;
}

DigitCells cells_of(const std::vector<uint32_t>& limbs, std::size_t cell_count) {
    DigitCells cells(cell_count);
    unpack_limbs(limbs.data(), kLimbDigits, cell_count, cells.data());
    trim_zero_cells(cells);
    return cells;
}

// |a| + |b|.
DigitCells magnitude_sum(const DigitCells& a, const DigitCells& b) {
    const std::size_t cells = std::max(a.size(), b.size()) + 1;
    const std::size_t n = limb_count(cells, kLimbDigits);
    std::vector<uint32_t> sum = limbs_of(a, n);
    const std::vector<uint32_t> other = limbs_of(b, n);
    uint32_t carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t t = sum[i] + other[i] + carry;  // below 2 * 10^8 + 1
        carry = t >= kLimbBase ? 1 : 0;
        sum[i] = t - carry * kLimbBase;
    }
    return cells_of(sum, cells);
}

// |a| - |b| for |a| >= |b|.
DigitCells magnitude_difference(const DigitCells& a, const DigitCells& b) {
    const std::size_t n = limb_count(a.size(), kLimbDigits);
    std::vector<uint32_t> difference = limbs_of(a, n);
    const std::vector<uint32_t> other = limbs_of(b, n);
    uint32_t borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t subtrahend = other[i] + borrow;
        borrow = difference[i] < subtrahend ? 1 : 0;
        difference[i] = difference[i] + borrow * kLimbBase - subtrahend;
    }
    return cells_of(difference, a.size());
}

// value += sign * term for normalized values: the same result as
// BigInt::add and BigInt::subtract (a zero is not negative).
void add_term(BigInt& value, const BigInt& term, bool subtract) {
    const bool term_negative = term.negative != subtract;
    if (value.negative == term_negative) {
        value.digits = magnitude_sum(value.digits, term.digits);
        return;
    }
    const int order = compare_magnitudes(value.digits, term.digits);
    if (order >= 0) {
        value.digits = magnitude_difference(value.digits, term.digits);
    } else {
        value.digits = magnitude_difference(term.digits, value.digits);
        value.negative = term_negative;
    }
    if (is_zero_magnitude(value.digits)) value.negative = false;
}

void add_small(BigInt& value, int32_t small) {
    BigInt term;
    term.assign(small);
    value.add(term);
}

// About 10^(2p) / D for the p-digit divisor d[0, p), within 3 (see above).
BigInt reciprocal(const int32_t* d, std::size_t p) {
    if (p < kReciprocalLongDivisionCells) {
        // Small enough for long division, which gives the exact floor.
        const BigInt numerator = ten_to_the(2 * p);
        DigitCells quotient;
        DigitCells remainder;
        divide_cells(numerator.digits.data(), numerator.digits.size(), d, p, &quotient, remainder);
        return non_negative(std::move(quotient));
    }
    const std::size_t h = (p + 1) / 2 + kGuardDigits;  // < p, since p is large
    const BigInt top_reciprocal = reciprocal(d + (p - h), h);

    BigInt correction = ten_to_the(p + h);  // F = 10^(p+h) - D * Y_h
    BigInt product = slice(d, 0, p);
    product.multiply(top_reciprocal);
    add_term(correction, product, true);
    drop_low_digits(correction, h - 2);
    correction.multiply(top_reciprocal);
    drop_low_digits(correction, h + 2);  // Y_h * F / 10^(2h) in all

    BigInt result = top_reciprocal;
    append_low_zeros(result, p - h);
    add_term(result, correction, false);
    return result;
}

// Newton's method for one divisor D = d[0, n), with a reciprocal of its top
// `precision` digits made once that serves every quotient piece. Needs a divisor of more than kGuardDigits cells;
// takes dividends of any length, a quotient piece of at most piece_length
// digits per pair of products.
class NewtonDivider {
public:
    NewtonDivider(const int32_t* d, std::size_t d_count, std::size_t piece_length);
    void divide(const int32_t* a, std::size_t a_count, DigitCells* quotient, DigitCells& remainder) const;

    // The longest piece for a divisor of d_count cells.
    static std::size_t longest_piece(std::size_t d_count) { return d_count - kGuardDigits; }
    // Equal pieces, none longer than longest_piece, for a quotient of
    // quotient_count digits.
    static std::size_t even_piece_length(std::size_t quotient_count, std::size_t d_count);

private:
    BigInt divide_piece(BigInt& c) const;

    BigInt divisor_;
    std::size_t piece_length_;
    std::size_t precision_;
    BigInt reciprocal_;
};

// Copies the digits of `piece` (fewer than `count`) to out[0, count).
void write_piece(const BigInt& piece, int32_t* out, std::size_t count) {
    std::fill(out, out + count, 0);
    if (!is_zero_magnitude(piece.digits)) std::copy(piece.digits.begin(), piece.digits.end(), out);
}

}  // namespace

NewtonDivider::NewtonDivider(const int32_t* d, std::size_t d_count, std::size_t piece_length)
    : divisor_(slice(d, 0, d_count)),
      piece_length_(piece_length),
      precision_(piece_length + kGuardDigits),
      reciprocal_(reciprocal(d + (d_count - precision_), precision_)) {}

std::size_t NewtonDivider::even_piece_length(std::size_t quotient_count, std::size_t d_count) {
    // Pieces of equal length, none longer than d_count - kGuardDigits.
    const std::size_t longest_piece = NewtonDivider::longest_piece(d_count);
    const std::size_t pieces = (quotient_count + longest_piece - 1) / longest_piece;
    return (quotient_count + pieces - 1) / pieces;
}

// For 0 <= C < D * 10^piece_length: C becomes the remainder, and the
// quotient is returned.
BigInt NewtonDivider::divide_piece(BigInt& c) const {
    const std::size_t n = divisor_.digits.size();
    BigInt quotient = c;
    drop_low_digits(quotient, n - 2);
    quotient.multiply(reciprocal_);
    drop_low_digits(quotient, precision_ + 2);
    BigInt product = quotient;
    product.multiply(divisor_);
    add_term(c, product, true);
    // The estimate is within a few units: step to the exact quotient.
    while (c.is_negative() && !is_zero_magnitude(c.digits)) {
        c.add(divisor_);
        add_small(quotient, -1);
    }
    c.negative = false;  // a zero that subtract may have left negative
    while (c.greater_magnitude(divisor_, true)) {
        c.subtract(divisor_);
        add_small(quotient, 1);
    }
    return quotient;
}

void NewtonDivider::divide(const int32_t* a, std::size_t a_count, DigitCells* quotient,
                           DigitCells& remainder) const {
    const std::size_t n = divisor_.digits.size();
    if (a_count < n) {
        if (quotient) quotient->assign(1, 0);
        remainder.assign(a, a + a_count);
        trim_zero_cells(remainder);
        return;
    }
    const std::size_t quotient_count = a_count - n + 1;
    if (quotient) quotient->assign(quotient_count, 0);
    // The top n - 1 digits are below D; each piece brings down the next
    // digits, most significant first.
    std::size_t position = a_count - (n - 1);
    BigInt rest = slice(a, position, a_count);
    while (position > 0) {
        const std::size_t count = std::min(piece_length_, position);
        position -= count;
        BigInt chunk = slice(a, position, position + count);
        if (!is_zero_magnitude(rest.digits)) {
            chunk.digits.resize(count, 0);  // pad the low part to its width
            chunk.digits.insert(chunk.digits.end(), rest.digits.begin(), rest.digits.end());
        }
        const BigInt piece = divide_piece(chunk);
        if (quotient) write_piece(piece, quotient->data() + position, count);
        rest = std::move(chunk);
    }
    if (quotient) trim_zero_cells(*quotient);
    remainder = std::move(rest.digits);
}

void newton_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                   DigitCells* quotient, DigitCells& remainder) {
    const std::size_t piece_length = NewtonDivider::even_piece_length(a_count - d_count + 1, d_count);
    NewtonDivider(d, d_count, piece_length).divide(a, a_count, quotient, remainder);
}
