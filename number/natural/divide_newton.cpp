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
// F is small: D * Y_h agrees with 10^(p+h) in its top h digits or so, so
// F has at most p + 2 digits (|F| < 14 * 10^p, below), and at most
// p - h + 4 of them are left for the second product, a short one: its low
// digits are dropped before multiplying (F / 10^(h-2)), which moves Y by
// less than Y_h / 10^(h+2): about 1/10, since Y_h is at most 10^(h+1) + 2
// (above the bottom level Y_h may exceed the exact 10^(2h)/D_h by up to 3).
//
// D * Y_h is about p + h digits long, but F lies within 14 * 10^p of 0
// (below), so modulo 10^L - 1 with L >= p + 2, whose half exceeds
// 4 * 10^(p+1), F is the residue nearest 0 of 10^((p+h) mod L) - D * Y_h:
// a wrap-around product of L digits (natural/multiply_wrapped.cpp) instead
// of the whole one, when that costs less.
//
// How good is Y? Suppose |Y_h - 10^(2h)/D_h| < 3 (true at the bottom, where
// Y_h is an exact floor, and shown next for every level). Then X, as an
// approximation of 10^(2p)/D, has relative error e below (3 + 10) * 10^-h:
// 3 from Y_h (the exact 10^(2h)/D_h it approximates exceeds 10^h, as
// D_h < 10^h) and 10 from cutting D to D_h (with their product, below
// 14 * 10^-h). As D * X = 10^(2p) (1 - e), D * Y_h =
// 10^(p+h) (1 - e) and F = 10^(p+h) e: |F| < 14 * 10^p. The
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
// The check modulo 10^L - 1. R = C - Q~ * D lies in [-D, 2D) (Q~ is
// q - 1, q or q + 1 for the true quotient q and remainder r: R is r + D, r
// or r - D). The bounds above say more: Q~ exceeds C / D by less than 0.013
// and falls short of it by less than 1.103, so R lies in about
// (-0.013 * D, 1.103 * D); the check needs only the wider [-D, 2D). With
// L >= n + 1 digits and m = 10^L - 1, D < 10^n <= 10^(L-1) gives
// 2D < 2 * 10^(L-1) < m / 2: R lies in (-m/2, m/2), so it is the residue
// of C - Q~ * D modulo m nearest 0, and
//
//     R = the residue of C - Q~ * D modulo m in (-m/2, m/2)
//
// needs Q~ * D modulo m only: a wrap-around product
// (natural/multiply_wrapped.cpp), one cyclic transform of L digits where
// the whole product takes one of n + k, with D's transforms made once for
// all the pieces. C has n + k < 2L cells; its part above 10^L weighs as
// much as the same cells at the bottom (10^L = 1 modulo m). A product or
// a dividend that is a multiple of m has residue 0, which the wrap-around
// product never writes as m. Whether
// the wrap-around products pay is weighed by their transform steps against
// the whole products' (wrapped_product_pays: D's transforms are made once
// for all the pieces, so one piece of a long divisor takes the whole
// product), for pieces of at least tuning.newton_wrapped_min_cells digits
// (shorter pieces take the whole products, by the method multiply.cpp
// chooses: long multiplication, mostly).
//
// The estimate's product is made the same way, by one cyclic transform
// with Y's transforms made once, at a length L beyond the product's
// 2k + 7 cells, so that modulo 10^L - 1 it is the whole product: C's top
// has at most k + 2 cells and Y at most p + 2 = k + 5. The piece length
// is chosen by the transform steps of the two products times the number
// of pieces: of the longest pieces, and of those short enough for an
// estimate's transform of half and a quarter of their length while they
// stay wrap-around ones (at 10^5 digits by 10^4, 13 pieces of 6,924 digits
// with transforms of 2,048 limbs beat 10 of 9,001 digits whose estimates
// need 4,096), and of twice, four and eight times as many pieces: a short
// piece lets both products take wider limbs where the shorter factor bounds
// their columns (multiply_wrapped.cpp). At 2 * 10^8 digits by 10^8, four
// pieces of 2.5 * 10^7 digits take 6-digit limbs, transforms of 2^24 for
// the remainders and 2^23 for the estimates, where two pieces need 5-digit
// limbs and 2^25 for both: fewer steps, and half the transforms' memory.
//
// A long quotient is found in pieces of k <= n - 3 digits, like digits in
// long division: the remainder of one piece, followed by the next k digits
// of the dividend, is the next C. All pieces share one reciprocal.
//
// In place. The dividend's own cells can hold C, so that bringing digits
// down costs nothing: if the remainder of a piece lies in the cells just
// above the next k digits, C is those cells together. With a dividend
// a[0, m) and the piece at a[i, i + k), C lies in a[i, i + k + n) (the
// first one in a[i, m), n - 1 + k cells). Its remainder, at most n cells,
// is written over C's bottom (the check reads all of C before it writes),
// and the piece's quotient, k cells, over the k cells above it, which C no
// longer needs: quotient cell j lands at a[j + n]. The next piece's C is
// then a[i - k', i + n), where it should be. At the end a[0, n) holds the
// remainder and a[n, m) the quotient but for its top cell (j = m - n, one
// past the dividend, kept aside); the remainder is copied out and the
// quotient moved down. Between the dividend and the working memory, the
// division then needs no buffer of the dividend's length: at 2 * 10^8
// digits by 10^8, a running remainder of its own took 500 MB beside the
// dividend's 800. The remainder of a piece is at most C (the estimate is
// not negative) or, when negative, below D in magnitude: it fits the cells
// C held.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "number/kernel/check.h"
#include "number/kernel/digit_sums.h"
#include "number/kernel/tuning.h"
#include "number/kernel/working_memory.h"
#include "number/natural/divide.h"
#include "number/natural/multiply.h"

namespace factpow::detail {

namespace {

// Digits of the reciprocal beyond half the precision, and of the divisor
// beyond a quotient piece's length; the bounds above rely on 3.
constexpr std::size_t kGuardDigits = 3;
// The most cells beyond its result that a wrap-around product that drops
// low digits writes (WrappedMultiplier::product_dropping_low).
constexpr std::size_t kMaxDigitsPerLimbUnpacked = 6;
static_assert(kGuardDigits == 3, "the error bounds above are derived for 3");

// A signed value: F and a piece's running remainder may fall below zero.
struct SignedCells {
    DigitCells magnitude;  // normalized
    bool negative;
};

// The value of cells[from, to), normalized.
// With room for `room` cells in all (cells put on top later).
DigitCells slice(const int32_t* cells, std::size_t from, std::size_t to, std::size_t room = 0) {
    DigitCells value = take_buffer<int32_t>(std::max(room, to - from));
    value.assign(cells + from, cells + to);
    trim_zero_cells(value);
    return value;
}

DigitCells ten_to_the(std::size_t exponent) {
    DigitCells cells = take_buffer<int32_t>(exponent + 1);
    cells.assign(exponent + 1, 0);
    cells[exponent] = 1;
    return cells;
}

// value / 10^count, truncated.
void drop_low_digits(DigitCells& value, std::size_t count) {
    if (count >= value.size()) {
        value.assign(1, 0);
        return;
    }
    value.erase(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(count));
}

// value * 10^count.
void append_low_zeros(DigitCells& value, std::size_t count) {
    if (is_zero_magnitude(value)) return;
    value.insert(value.begin(), count, 0);
}

// The working values below change in their own storage, which is never
// given back while they shrink (F and a piece's remainder are far shorter
// than the values they come from): the kernels of kernel/digit_sums.h on the
// cells, and room from the thread's working memory when a value must grow.

// Room for `count` cells, the cells kept and the new ones zero.
void grow_to(DigitCells& value, std::size_t count) {
    if (value.size() >= count) return;
    if (value.capacity() < count) {
        DigitCells grown = take_buffer<int32_t>(count);
        grown.assign(value.begin(), value.end());
        value.swap(grown);
        give_back_buffer(std::move(grown));
    }
    value.resize(count, 0);
}

// -1, 0 or 1 as the magnitude is below, equal to or above the normalized
// term.
int compare_with(const DigitCells& value, CellRange term) {
    const std::size_t n = significant_length(value);
    if (n != term.count) return n < term.count ? -1 : 1;
    for (std::size_t i = n; i > 0; --i) {
        if (value[i - 1] != term.cells[i - 1]) return value[i - 1] < term.cells[i - 1] ? -1 : 1;
    }
    return 0;
}

// value += term.
void add_magnitude(DigitCells& value, CellRange term) {
    const std::size_t length = std::max(significant_length(value), term.count) + 1;
    grow_to(value, length);
    if (add_digit_cells(value.data(), term.cells, term.count, 0, value.data()) != 0) {
        static_cast<void>(increment_digit_cells(value.data() + term.count, length - term.count));
    }
    trim_zero_cells(value);
}

// value -= term, for value >= term.
void subtract_magnitude(DigitCells& value, CellRange term) {
    const std::size_t n = significant_length(value);
    if (subtract_digit_cells(value.data(), term.cells, term.count, 0, value.data()) != 0) {
        static_cast<void>(decrement_digit_cells(value.data() + term.count, n - term.count));
    }
    trim_zero_cells(value);
}

// value = term - value, for term > value.
void subtract_magnitude_from(DigitCells& value, CellRange term) {
    grow_to(value, term.count);
    static_cast<void>(subtract_digit_cells(term.cells, value.data(), term.count, 0, value.data()));
    trim_zero_cells(value);
}

CellRange range_of(const DigitCells& cells) { return CellRange{cells.data(), significant_length(cells)}; }

// value += (term_negative ? -1 : 1) * term (normalized), with a zero that
// is not negative.
void add_term(SignedCells& value, CellRange term, bool term_negative) {
    if (term.count == 0) return;
    if (is_zero_magnitude(value.magnitude)) value.negative = term_negative;
    if (value.negative == term_negative) {
        add_magnitude(value.magnitude, term);
    } else if (compare_with(value.magnitude, term) >= 0) {
        subtract_magnitude(value.magnitude, term);
    } else {
        subtract_magnitude_from(value.magnitude, term);
        value.negative = term_negative;
    }
    if (is_zero_magnitude(value.magnitude)) value.negative = false;
}

// 10^e - value, in value's storage.
SignedCells difference_from_power(DigitCells&& value, std::size_t e) {
    const std::size_t n = significant_length(value);
    SignedCells difference{std::move(value), n > e};
    DigitCells& cells = difference.magnitude;
    if (n > e) {
        // value - 10^e: one off the cells from the e-th up.
        static_cast<void>(decrement_digit_cells(cells.data() + e, n - e));
    } else {
        // (10^e - 1 - value) + 1: the nines' complement of e cells, and one.
        grow_to(cells, e + 1);
        for (std::size_t i = 0; i < e; ++i) cells[i] = 9 - cells[i];
        static_cast<void>(increment_digit_cells(cells.data(), e + 1));
    }
    trim_zero_cells(cells);
    if (is_zero_magnitude(cells)) difference.negative = false;
    return difference;
}

// value + 1 and value - 1 (value > 0) for normalized cells.
void increment(DigitCells& value) {
    for (int32_t& cell : value) {
        if (cell != 9) {
            ++cell;
            return;
        }
        cell = 0;
    }
    value.push_back(1);
}

void decrement(DigitCells& value) {
    for (int32_t& cell : value) {
        if (cell != 0) {
            --cell;
            break;
        }
        cell = 9;
    }
    trim_zero_cells(value);
}

// F = 10^(p+h) - D * Y_h for the p-digit D = d[0, p): whole, or as the
// residue modulo 10^L - 1 nearest 0 when the wrap-around product costs
// less (see above: |F| < 14 * 10^p).
SignedCells newton_correction(const int32_t* d, std::size_t p, const DigitCells& top_reciprocal, std::size_t h) {
    const WrapModulus modulus = wrap_modulus(p + 2, top_reciprocal.size());
    if (top_reciprocal.size() < tuning.newton_wrapped_min_cells ||
        !wrapped_product_pays(p, top_reciprocal.size(), modulus, 1)) {
        DigitCells product = slice(d, 0, p, p + top_reciprocal.size());
        multiply_cells_into(product, top_reciprocal);
        return difference_from_power(std::move(product), p + h);
    }
    // 10^(p+h) = 10^((p+h) mod L) modulo 10^L - 1.
    DigitCells power = ten_to_the((p + h) % modulus.digits());
    SignedCells correction{take_buffer<int32_t>(p + 2), false};
    correction.negative =
        WrappedMultiplier(CellRange{d, p}, modulus)
            .subtract_product(CellRange{power.data(), power.size()},
                              CellRange{top_reciprocal.data(), top_reciprocal.size()}, correction.magnitude);
    give_back_buffer(std::move(power));
    FACTPOW_CHECK(correction.magnitude.size() <= p + 2);
    return correction;
}

// About 10^(2p) / D for the p-digit divisor d[0, p), within 3 (see above).
DigitCells reciprocal(const int32_t* d, std::size_t p) {
    if (p < tuning.reciprocal_long_division_cells) {
        // Small enough for long division, which gives the exact floor.
        DigitCells numerator = ten_to_the(2 * p);
        DigitCells quotient = take_buffer<int32_t>(p + 1);
        DigitCells remainder = take_buffer<int32_t>(p);
        divide_cells(numerator.data(), numerator.size(), d, p, &quotient, remainder);
        give_back_buffer(std::move(numerator));
        give_back_buffer(std::move(remainder));
        return quotient;
    }
    const std::size_t h = (p + 1) / 2 + kGuardDigits;  // < p, since p is large
    DigitCells top_reciprocal = reciprocal(d + (p - h), h);
    // Taken while this level holds no other buffer: among the correction's,
    // a warm call (more buffers kept) could hand it one that a later request
    // of the call needs, which would then take fresh memory.
    SignedCells result{take_buffer<int32_t>(p - h + top_reciprocal.size() + 1), false};

    SignedCells correction = newton_correction(d, p, top_reciprocal, h);
    drop_low_digits(correction.magnitude, h - 2);
    multiply_cells_into(correction.magnitude, top_reciprocal);
    drop_low_digits(correction.magnitude, h + 2);  // Y_h * F / 10^(2h) in all

    result.magnitude.assign(top_reciprocal.begin(), top_reciprocal.end());
    give_back_buffer(std::move(top_reciprocal));
    append_low_zeros(result.magnitude, p - h);
    add_term(result, range_of(correction.magnitude), correction.negative);
    give_back_buffer(std::move(correction.magnitude));
    return std::move(result.magnitude);
}

// Newton's method for one divisor D = d[0, n), with a reciprocal of its top
// `precision` digits made once that serves every quotient piece. Needs a
// divisor of more than kGuardDigits cells; takes dividends of any length, a
// quotient piece of at most piece_length digits per pair of products, and
// weighs its products' methods for about `pieces` pieces.
class NewtonDivider {
public:
    NewtonDivider(const int32_t* d, std::size_t d_count, std::size_t piece_length, std::size_t pieces);
    ~NewtonDivider();
    NewtonDivider(const NewtonDivider&) = delete;
    NewtonDivider& operator=(const NewtonDivider&) = delete;
    void divide(const int32_t* a, std::size_t a_count, DigitCells* quotient, DigitCells& remainder) const;
    // The same over the dividend's own cells (see newton_divide_in_place):
    // the remainder ends in a[0, length), length returned; the quotient's
    // cell j in a[j + n] for j below its top one, which goes to top_cell.
    std::size_t divide_in_place(int32_t* a, std::size_t a_count, int32_t& top_cell) const;

    // The longest piece for a divisor of d_count cells.
    static std::size_t longest_piece(std::size_t d_count) { return d_count - kGuardDigits; }
    // The length of equal pieces, none longer than longest_piece, for a
    // quotient of quotient_count digits, that costs the fewest transform
    // steps.
    static std::size_t piece_length(std::size_t quotient_count, std::size_t d_count);

private:
    DigitCells estimate_quotient(CellRange c) const;
    DigitCells divide_piece(SignedCells& c) const;
    DigitCells divide_piece_at(int32_t* c, std::size_t& c_count, std::size_t room) const;
    bool subtract_product_at(int32_t* c, std::size_t& c_count, std::size_t room, const DigitCells& quotient) const;
    void subtract_product(SignedCells& c, const DigitCells& quotient) const;
    void subtract_wrapped_product(SignedCells& c, const DigitCells& quotient) const;

    CellRange divisor_;  // the caller's cells, read while it divides
    std::size_t piece_length_;
    std::size_t precision_;
    // Y, while the estimates read it (not once its transforms are made).
    DigitCells reciprocal_;
    std::size_t reciprocal_count_;
    // D's products modulo 10^L - 1 with L > n, for the remainders; null
    // where the whole products cost less (short pieces; see tuning.h).
    std::unique_ptr<WrappedMultiplier> wrapped_;
    // Y's products modulo 10^L - 1 with L beyond the estimates' length,
    // which are therefore whole; null for short pieces.
    std::unique_ptr<WrappedMultiplier> estimator_;
};

// The most cells of an estimate's product for pieces of k digits: C's top
// has at most k + 2 cells (C < D * 10^k), Y at most p + 2 = k + 5; one more
// keeps the product below 10^L - 1, so that modulo it the product is whole.
std::size_t estimate_product_cells(std::size_t k) { return 2 * k + 2 * kGuardDigits + 2; }

// The butterflies of a wrap-around product by a made factor: one forward
// and one inverse transform of length N.
uint64_t transform_steps(WrapModulus modulus) {
    return (uint64_t{1} << modulus.log_length) * static_cast<uint64_t>(modulus.log_length);
}

// The modulus of the remainders' products for pieces of k digits: beyond
// the divisor's n cells, by a quotient piece of at most k + 1 cells.
WrapModulus remainder_modulus(std::size_t d_count, std::size_t k) { return wrap_modulus(d_count + 1, k + 1); }

// The modulus of the estimates' products: beyond their cells, by C's top
// of at most k + 2 cells.
WrapModulus estimate_modulus(std::size_t k) { return wrap_modulus(estimate_product_cells(k), k + 2); }

// Copies the digits of `piece` (fewer than `count`) to out[0, count).
void write_piece(const DigitCells& piece, int32_t* out, std::size_t count) {
    std::fill(out, out + count, 0);
    if (!is_zero_magnitude(piece)) std::copy(piece.begin(), piece.end(), out);
}

}  // namespace

NewtonDivider::NewtonDivider(const int32_t* d, std::size_t d_count, std::size_t piece_length, std::size_t pieces)
    : divisor_{d, d_count},
      piece_length_(piece_length),
      precision_(piece_length + kGuardDigits),
      reciprocal_(reciprocal(d + (d_count - precision_), precision_)),
      reciprocal_count_(reciprocal_.size()) {
    // The shorter factors: a piece's quotient, C's top and Y.
    if (piece_length < tuning.newton_wrapped_min_cells) return;
    const WrapModulus modulus = remainder_modulus(d_count, piece_length);
    if (wrapped_product_pays(piece_length + 1, d_count, modulus, pieces)) {
        wrapped_ = std::make_unique<WrappedMultiplier>(CellRange{d, d_count}, modulus);
    }
    const WrapModulus estimate = estimate_modulus(piece_length);
    if (std::min(piece_length + 2, reciprocal_.size()) >= tuning.newton_wrapped_min_cells &&
        wrapped_product_pays(piece_length + 2, reciprocal_.size(), estimate, pieces)) {
        estimator_ = std::make_unique<WrappedMultiplier>(CellRange{reciprocal_.data(), reciprocal_.size()}, estimate);
        // The estimates read Y's transforms only: its cells' buffer may
        // serve them.
        give_back_buffer(std::move(reciprocal_));
        reciprocal_ = DigitCells();
    }
}

NewtonDivider::~NewtonDivider() {
    give_back_buffer(std::move(reciprocal_));
}

std::size_t NewtonDivider::piece_length(std::size_t quotient_count, std::size_t d_count) {
    std::size_t best = 0;
    uint64_t least_work = UINT64_MAX;
    const auto weigh = [&](std::size_t pieces) {
        const std::size_t length = (quotient_count + pieces - 1) / pieces;
        const uint64_t work = pieces * (transform_steps(estimate_modulus(length)) +
                                        transform_steps(remainder_modulus(d_count, length)));
        if (work < least_work) {
            least_work = work;
            best = length;
        }
        return length;
    };
    const std::size_t longest = NewtonDivider::longest_piece(d_count);
    const std::size_t fewest = (quotient_count + longest - 1) / longest;
    // The longest pieces, then those whose estimates fit a transform half
    // as long, and a quarter, while the products stay wrap-around ones.
    std::size_t length = weigh(fewest);
    std::size_t most = longest;
    for (int shorter = 1; shorter < 3; ++shorter) {
        const std::size_t half = estimate_modulus(length).digits() / 2;
        if (half < 2 * kGuardDigits + 2) break;
        most = std::min(most, (half - 2 * kGuardDigits - 2) / 2);
        if (most == 0 || most < tuning.newton_wrapped_min_cells) break;
        length = weigh((quotient_count + most - 1) / most);
    }
    // Twice, four and eight times as many: shorter pieces allow the
    // remainders' products wider limbs (multiply_wrapped.cpp), and so a
    // shorter transform, past about 2.5 * 10^7 digits.
    for (std::size_t times = 2; times <= 8; times *= 2) {
        if ((quotient_count + fewest * times - 1) / (fewest * times) < tuning.newton_wrapped_min_cells) break;
        weigh(fewest * times);
    }
    return best;
}

// The estimate of C / D: the top of C times Y, with the low digits dropped
// (see above).
DigitCells NewtonDivider::estimate_quotient(CellRange c) const {
    const std::size_t dropped = divisor_.count - 2;
    if (c.count <= dropped) {
        DigitCells zero = take_buffer<int32_t>(1);
        zero.assign(1, 0);
        return zero;
    }
    const CellRange top{c.cells + dropped, c.count - dropped};
    const std::size_t product_cells = top.count + reciprocal_count_;
    if (estimator_) {
        // Only the kept digits written: room for them and a limb's more.
        const std::size_t kept = product_cells > precision_ + 2 ? product_cells - (precision_ + 2) : 1;
        DigitCells quotient = take_buffer<int32_t>(kept + kMaxDigitsPerLimbUnpacked);
        estimator_->product_dropping_low(top, precision_ + 2, quotient);
        return quotient;
    }
    DigitCells quotient = take_buffer<int32_t>(product_cells);
    quotient.assign(top.cells, top.cells + top.count);
    multiply_cells_into(quotient, reciprocal_);
    drop_low_digits(quotient, precision_ + 2);
    return quotient;
}

// For 0 <= C < D * 10^piece_length: C becomes the remainder, and the
// quotient is returned.
DigitCells NewtonDivider::divide_piece(SignedCells& c) const {
    DigitCells quotient = estimate_quotient(CellRange{c.magnitude.data(), c.magnitude.size()});
    if (wrapped_) {
        subtract_wrapped_product(c, quotient);
    } else {
        subtract_product(c, quotient);
    }
    // The estimate is the quotient or one off (see above): step to it.
    int rounds = 0;
    while (c.negative) {
        add_term(c, divisor_, false);
        decrement(quotient);
        ++rounds;
    }
    while (compare_with(c.magnitude, divisor_) >= 0) {
        subtract_magnitude(c.magnitude, divisor_);
        increment(quotient);
        ++rounds;
    }
    FACTPOW_CHECK(rounds <= 1);
    return quotient;
}

// The same for C = c[0, c_count) in cells lent up to c[room), room >= n:
// the remainder is left there, its length in c_count. Its magnitude before
// the corrections is at most C's or D's (the estimate is not negative, and
// exceeds C / D by less than 1), so it fits the room.
DigitCells NewtonDivider::divide_piece_at(int32_t* c, std::size_t& c_count, std::size_t room) const {
    const std::size_t n = divisor_.count;
    DigitCells quotient = estimate_quotient(CellRange{c, c_count});
    bool negative = wrapped_ ? wrapped_->subtract_product(CellRange{c, c_count}, range_of(quotient), c, room, c_count)
                             : subtract_product_at(c, c_count, room, quotient);
    // The estimate is the quotient or one off (see above): step to it.
    int rounds = 0;
    while (negative) {
        // -|R| + D: D - |R| where |R| <= D, else -(|R| - D).
        std::fill(c + c_count, c + std::max(c_count, n), 0);
        if (compare_significant_cells(c, c_count, divisor_.cells, n) <= 0) {
            static_cast<void>(subtract_digit_cells(divisor_.cells, c, n, 0, c));
            c_count = n;
            negative = false;
        } else {
            if (subtract_digit_cells(c, divisor_.cells, n, 0, c) != 0) {
                static_cast<void>(decrement_digit_cells(c + n, c_count - n));
            }
        }
        while (c_count > 0 && c[c_count - 1] == 0) --c_count;
        decrement(quotient);
        ++rounds;
    }
    while (compare_significant_cells(c, c_count, divisor_.cells, n) >= 0) {
        if (subtract_digit_cells(c, divisor_.cells, n, 0, c) != 0) {
            static_cast<void>(decrement_digit_cells(c + n, c_count - n));
        }
        while (c_count > 0 && c[c_count - 1] == 0) --c_count;
        increment(quotient);
        ++rounds;
    }
    FACTPOW_CHECK(rounds <= 1);
    return quotient;
}

// C -= quotient * D for C = c[0, c_count) as above, by the whole product;
// whether the result is negative (its magnitude is left in c).
bool NewtonDivider::subtract_product_at(int32_t* c, std::size_t& c_count, [[maybe_unused]] std::size_t room,
                                        const DigitCells& quotient) const {
    DigitCells product = slice(divisor_.cells, 0, divisor_.count, divisor_.count + quotient.size());
    multiply_cells_into(product, quotient);
    const std::size_t p_count = significant_length(product);
    const bool negative = compare_significant_cells(c, c_count, product.data(), p_count) < 0;
    if (!negative) {
        if (subtract_digit_cells(c, product.data(), p_count, 0, c) != 0) {
            static_cast<void>(decrement_digit_cells(c + p_count, c_count - p_count));
        }
    } else {
        // product - C, in the product's cells, then to c.
        if (subtract_digit_cells(product.data(), c, c_count, 0, product.data()) != 0) {
            static_cast<void>(decrement_digit_cells(product.data() + c_count, p_count - c_count));
        }
        c_count = significant_length(product);
        FACTPOW_CHECK(c_count <= room);
        std::copy(product.begin(), product.begin() + static_cast<std::ptrdiff_t>(c_count), c);
    }
    give_back_buffer(std::move(product));
    while (c_count > 0 && c[c_count - 1] == 0) --c_count;
    return negative;
}

// c -= quotient * D.
void NewtonDivider::subtract_product(SignedCells& c, const DigitCells& quotient) const {
    DigitCells product = slice(divisor_.cells, 0, divisor_.count, divisor_.count + quotient.size());
    multiply_cells_into(product, quotient);
    add_term(c, range_of(product), true);
    give_back_buffer(std::move(product));
}

// c -= quotient * D as well, for a result known to lie in [-D, 2D): its
// residue modulo m = 10^L - 1 nearest 0 (see above).
void NewtonDivider::subtract_wrapped_product(SignedCells& c, const DigitCells& quotient) const {
    // In C's own cells, which are read first.
    c.negative = wrapped_->subtract_product(CellRange{c.magnitude.data(), c.magnitude.size()},
                                            CellRange{quotient.data(), quotient.size()}, c.magnitude);
}

void NewtonDivider::divide(const int32_t* a, std::size_t a_count, DigitCells* quotient,
                           DigitCells& remainder) const {
    const std::size_t n = divisor_.count;
    if (a_count < n) {
        remainder.assign(a, a + a_count);
        trim_zero_cells(remainder);
        if (quotient) quotient->assign(1, 0);
        return;
    }
    // Every quotient cell is written by its piece, and only after the
    // dividend's cells at the same places have been brought down into C: the
    // quotient may be the dividend's own storage (then this only shortens
    // it, writing nothing), and a quotient of its own is not zero-filled
    // first beyond what std::vector asks.
    const std::size_t quotient_count = a_count - n + 1;
    if (quotient) quotient->resize(quotient_count);
    // The top n - 1 digits are below D; each piece brings down the next
    // digits, most significant first.
    std::size_t position = a_count - (n - 1);
    // C, and then its remainder, in one buffer with room for the longest C:
    // a remainder (below D) and a piece's digits below it, and for a
    // product of a piece's quotient and D subtracted in place.
    SignedCells c{slice(a, position, a_count, piece_length_ + n + 1), false};
    DigitCells& rest = c.magnitude;
    while (position > 0) {
        const std::size_t count = std::min(piece_length_, position);
        position -= count;
        // C = the remainder * 10^count + the next count digits.
        if (is_zero_magnitude(rest)) rest.clear();
        rest.insert(rest.begin(), a + position, a + position + count);
        trim_zero_cells(rest);
        DigitCells piece = divide_piece(c);
        if (quotient) write_piece(piece, quotient->data() + position, count);
        give_back_buffer(std::move(piece));
    }
    if (quotient) trim_zero_cells(*quotient);
    // Into the remainder's own storage when it has the room.
    if (remainder.capacity() >= rest.size()) {
        remainder.assign(rest.begin(), rest.end());
        give_back_buffer(std::move(rest));
    } else {
        give_back_buffer(std::move(remainder));
        remainder = std::move(rest);
    }
}

std::size_t NewtonDivider::divide_in_place(int32_t* a, std::size_t a_count, int32_t& top_cell) const {
    const std::size_t n = divisor_.count;
    top_cell = 0;
    // C lies in the dividend's cells: a[position, position + c_count), its
    // cells above c_count free. The top n - 1 digits are below D; each piece
    // takes the count digits below C, which are already where C * 10^count
    // plus them lies, leaves its remainder (at most n cells) at the bottom
    // of those cells and its quotient in the count cells above that, which
    // C no longer needs: the quotient's cell j goes to a[j + n]. Only the
    // top one, j = a_count - n, lies past the dividend.
    std::size_t position = a_count - (n - 1);
    std::size_t c_count = n - 1;
    while (c_count > 0 && a[position + c_count - 1] == 0) --c_count;
    while (position > 0) {
        const std::size_t count = std::min(piece_length_, position);
        position -= count;
        int32_t* const c = a + position;
        if (c_count > 0) {
            c_count += count;
        } else {
            c_count = count;
            while (c_count > 0 && c[c_count - 1] == 0) --c_count;
        }
        const std::size_t room = std::min(count + n, a_count - position);
        DigitCells piece = divide_piece_at(c, c_count, room);
        const std::size_t piece_count = significant_length(piece);
        for (std::size_t i = 0; i < count; ++i) {
            const int32_t cell = i < piece_count ? piece[i] : 0;
            if (position + i + n < a_count) {
                a[position + i + n] = cell;
            } else {
                top_cell = cell;
            }
        }
        give_back_buffer(std::move(piece));
    }
    return c_count;
}

void newton_divide_in_place(DigitCells& cells, std::size_t a_count, const int32_t* d, std::size_t d_count,
                            DigitCells* remainder) {
    FACTPOW_CHECK(d_count > kGuardDigits && a_count >= d_count && a_count <= cells.size() && d[d_count - 1] != 0);
    FACTPOW_CHECK(cells.data() + cells.capacity() <= d || d + d_count <= cells.data());
    const std::size_t quotient_count = a_count - d_count + 1;
    int32_t top_cell = 0;
    std::size_t remainder_count = 0;
    {
        const std::size_t piece_length = NewtonDivider::piece_length(quotient_count, d_count);
        const std::size_t pieces = (quotient_count + piece_length - 1) / piece_length;
        const NewtonDivider divider(d, d_count, piece_length, pieces);
        remainder_count = divider.divide_in_place(cells.data(), a_count, top_cell);
    }
    // The divider's working memory is given back: the remainder's storage
    // may be one of its buffers. The divisor is read no more, so the
    // remainder may be its storage.
    if (remainder) {
        make_room_for_refill(*remainder, std::max<std::size_t>(remainder_count, 1));
        remainder->assign(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(remainder_count));
        trim_zero_cells(*remainder);
    }
    std::copy(cells.begin() + static_cast<std::ptrdiff_t>(d_count),
              cells.begin() + static_cast<std::ptrdiff_t>(a_count), cells.begin());
    cells.resize(quotient_count);
    cells[quotient_count - 1] = top_cell;
    trim_zero_cells(cells);
    // A quotient far shorter than the dividend moves to storage of its own
    // next (its value's bound), and storage too long for the working memory
    // to keep is then freed: its cells past the quotient go back to the
    // system first, so that the old storage and the new are not both
    // resident in full. (Storage the working memory keeps stays whole, for
    // the next call of a loop.)
    if (cells.capacity() > most_kept_capacity(cells.size()) && cells.capacity() * sizeof(int32_t) > kKeptWorkingBytes) {
        release_pages_past_size(cells);
    }
}

void newton_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                   DigitCells* quotient, DigitCells& remainder) {
    FACTPOW_CHECK(d_count > kGuardDigits && a_count >= d_count && d[d_count - 1] != 0);
    // The divisor's cells are read until the last piece, after the
    // quotient's are first written; the dividend's are read a piece ahead of
    // the quotient's, so the quotient may lie at the dividend itself, but
    // nowhere else in it.
    FACTPOW_CHECK(quotient == nullptr || quotient->data() + quotient->capacity() <= d ||
                  d + d_count <= quotient->data());
    FACTPOW_CHECK(quotient == nullptr || quotient->data() == a || quotient->data() + quotient->capacity() <= a ||
                  a + a_count <= quotient->data());
    const std::size_t quotient_count = a_count - d_count + 1;
    const std::size_t piece_length = NewtonDivider::piece_length(quotient_count, d_count);
    const std::size_t pieces = (quotient_count + piece_length - 1) / piece_length;
    NewtonDivider(d, d_count, piece_length, pieces).divide(a, a_count, quotient, remainder);
}

}  // namespace factpow::detail
