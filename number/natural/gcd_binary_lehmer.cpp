// The steps of the binary gcd: Lehmer's method on the leading two words,
// and exact steps by a division where the leading words decide nothing.
//
// A step replaces (a, b) by (a', b') with
//
//     (a)   (u00 u01) (a')
//     (b) = (u10 u11) (b'),    u.. >= 0,  u00 u11 - u01 u10 = 1,
//
// so gcd(a, b) = gcd(a', b'), and a' = u11 a - u01 b, b' = u00 b - u10 a.
// The product of such matrices is one again, which is all the cofactors
// need: with M the product so far, a' = m11 a - m01 b, b' = m00 b - m10 a.
// The elementary ones are a <- a - q b, the matrix (1 q; 0 1), and
// b <- b - q a, the matrix (1 0; q 1). Euclid's algorithm is the case where
// q is always the whole quotient; here q may stop short of it, to keep both
// values at or above a floor 2^t, which the half-gcd asks for.
//
// Lehmer's step. Let n be the longer value's bit length, k = n - 128 (0 when
// n <= 128), and x = floor(a / 2^k), y = floor(b / 2^k) the leading 128 bits.
// The steps are made on (x, y) in double words, building the matrix, and
// then applied to (a, b) in one pass of four word products per limb. They
// are the right steps for (a, b) as long as the values they give are not
// negative: the matrix is valid for any (a, b) it leaves positive. With
// a = x 2^k + a0, b = y 2^k + b0 (a0, b0 < 2^k) and the matrix's values
// x' = u11 x - u01 y, y' = u00 y - u10 x on the leading bits,
//
//     a' = x' 2^k + (u11 a0 - u01 b0),   |u11 a0 - u01 b0| < max(u01, u11) 2^k,
//
// so a' > (x' - max(u01, u11)) 2^k, and likewise for b' with u00 and u10.
// A step on (x, y) is taken only while its results keep
// x' >= 2^(t-k) + max(u01, u11) and y' >= 2^(t-k) + max(u00, u10) (when
// t >= k; 1 in place of 2^(t-k) below that, 0 with no floor), which keeps
// a', b' >= 2^t. This is the condition of Jebelean and Collins in the
// form the half-gcd needs; each matrix entry is at most about the ratio of
// the start values to the end ones, so on random values the steps run until
// x' and y' are near 2^64 and each such step takes about 62 bits off both
// values. Where k = 0 the leading words are the values and no margin is
// needed.
//
// For a quotient q the step tries q and then q - 1 (subtracting one b fewer
// leaves a larger a', which may pass where q does not); where neither
// passes the Lehmer step ends. Quotients of 1 to 3 (about 70% of them) cost
// subtractions; a larger one a word division of the leading 64 bits.
//
// Where the Lehmer step makes no move (one value is 64 bits or more longer
// than the other, so the first quotient is too large for the matrix, or the
// values are near the floor), an exact step divides: a <- a - q b with the
// largest q that keeps a at or above the floor, q = 1 + floor((a - b - F) / b).
// The division is long division with quotient digits of about 31 bits, each
// one underestimated from the leading words and corrected by later digits.
//
// Without 128-bit products (32-bit builds), the leading bits are 64 and the
// entries below 2^32: each step takes about 30 bits, and the same code runs.
#include <algorithm>
#include <cstdint>

#include "number/kernel/check.h"
#include "number/natural/gcd_binary.h"

namespace factpow::detail {

namespace {

#if FACTPOW_DOUBLE_WORD
using Leading = DoubleWord;
constexpr std::size_t kLeadingBits = 128;
constexpr uint64_t kEntryMax = ~uint64_t{0};
Leading leading_bits(const Limbs64& x, std::size_t shift) {
    return (Leading{limbs_word_at(x, shift + 64)} << 64) | limbs_word_at(x, shift);
}
// q = floor(x / y) and rest = x - q y, or false where q > kEntryMax. A
// word division where x fits a word; otherwise, where y's bits from x's
// leading 64 down number at least 32, their quotient q' is within one of q
// (with X, Y those bits, X / (Y + 1) <= x / y < (X + 1) / Y, and the two
// ends differ by less than 1), so q' - 1 is made exact by at most two
// subtractions; a division of double words for the rest.
bool divide_leading(Leading x, Leading y, uint64_t& q, Leading& rest) {
    const auto x_high = static_cast<uint64_t>(x >> 64);
    if (x_high == 0) {
        q = static_cast<uint64_t>(x) / static_cast<uint64_t>(y);
        rest = x - Leading{q} * y;
        return true;
    }
    const int shift = 64 - leading_zeros(x_high);
    const auto y_top = static_cast<uint64_t>(y >> shift);
    if (y_top < (uint64_t{1} << 32)) {
        const Leading full = x / y;
        if (full > kEntryMax) return false;
        q = static_cast<uint64_t>(full);
        rest = x - full * y;
        return true;
    }
    q = static_cast<uint64_t>(x >> shift) / y_top;
    if (q != 0) --q;
    rest = x - Leading{q} * y;
    while (rest >= y) {
        rest -= y;
        ++q;
    }
    return true;
}
#else
using Leading = uint64_t;
constexpr std::size_t kLeadingBits = 64;
constexpr uint64_t kEntryMax = 0xffffffffu;
Leading leading_bits(const Limbs64& x, std::size_t shift) { return limbs_word_at(x, shift); }
bool divide_leading(Leading x, Leading y, uint64_t& q, Leading& rest) {
    q = x / y;
    rest = x - q * y;
    return q <= kEntryMax;
}
#endif

// big <- big - q small on the leading bits, with the column (e0, e1) of the
// matrix that multiplies big becoming (e0 + q f0, e1 + q f1), (f0, f1) the
// other column; q the quotient or one less, whichever first keeps big at or
// above floor + (margin ? the column's larger entry : 0). False when neither does.
FACTPOW_ALWAYS_INLINE bool leading_quotient_step(Leading& big, Leading small, uint64_t& e0, uint64_t& e1,
                                                 uint64_t f0, uint64_t f1, Leading floor, bool margin) {
    // Quotients of 1, 2 and 3 (about 70% of them) by subtraction.
    uint64_t q = 1;
    Leading rest = big - small;
    while (rest >= small && q < 3) {
        rest -= small;
        ++q;
    }
    if (rest >= small && !divide_leading(big, small, q, rest)) return false;  // an exact step's work
    for (int attempt = 0; attempt < 2 && q != 0; ++attempt, --q, rest += small) {
        const Leading n0 = e0 + Leading{q} * f0, n1 = e1 + Leading{q} * f1;  // at most (2^64 - 1) 2^64
        if (n0 > kEntryMax || n1 > kEntryMax) continue;
        if (rest < floor + (margin ? std::max(n0, n1) : 0)) continue;
        big = rest;
        e0 = static_cast<uint64_t>(n0);
        e1 = static_cast<uint64_t>(n1);
        return true;
    }
    return false;
}

// The matrix of Lehmer's step on the leading bits (the identity where it
// makes no move).
StepMatrix leading_step_matrix(const Limbs64& a, const Limbs64& b, std::ptrdiff_t floor_bits) {
    const std::size_t n = std::max(bit_length(a), bit_length(b));
    const std::size_t shift = n > kLeadingBits ? n - kLeadingBits : 0;
    Leading floor = 0;  // in units of 2^shift
    if (floor_bits >= 0) {
        const auto t = static_cast<std::size_t>(floor_bits);
        if (t < shift) {
            floor = 1;
        } else if (t - shift >= kLeadingBits - 1) {
            return StepMatrix();
        } else {
            floor = Leading{1} << (t - shift);
        }
    }
    const bool margin = shift != 0;
    Leading x = leading_bits(a, shift), y = leading_bits(b, shift);
    StepMatrix s;
    for (;;) {
        const bool moved = x >= y ? y != 0 && leading_quotient_step(x, y, s.u01, s.u11, s.u00, s.u10, floor, margin)
                                  : x != 0 && leading_quotient_step(y, x, s.u00, s.u10, s.u01, s.u11, floor, margin);
        if (!moved) return s;
    }
}

// r <- r mod d, returning the quotient (d > 0).
Limbs64 divide_limbs(Limbs64& r, const Limbs64& d) {
    const std::size_t nd = bit_length(d);
    if (nd <= 32) {
        // A short divisor: 32 bits of the dividend at a time.
        const uint64_t divisor = d[0];
        Limbs64 quotient(r.size());
        uint64_t remainder = 0;
        for (std::size_t i = r.size(); i-- > 0;) {
            const uint64_t high = remainder << 32 | r[i] >> 32;
            const uint64_t q_high = high / divisor;
            const uint64_t low = (high % divisor) << 32 | (r[i] & 0xffffffffu);
            quotient[i] = q_high << 32 | low / divisor;
            remainder = low % divisor;
        }
        r.assign(1, remainder);
        trim_limbs(r);
        trim_limbs(quotient);
        return quotient;
    }
    Limbs64 quotient;
    while (compare_limbs(r, d) >= 0) {
        const std::size_t nr = bit_length(r);
        uint64_t digit = 1;
        std::size_t shift = 0;
        if (nr <= 64) {
            digit = r[0] / d[0];
        } else {
            // r >= r_top 2^r_shift and d < (d_top + 1) 2^d_shift, so
            // digit d 2^(r_shift - d_shift) < digit (d_top + 1) 2^r_shift <= r.
            const std::size_t r_shift = nr - 64;
            const std::size_t d_shift = std::min(r_shift, nd - 32);
            const uint64_t r_top = limbs_word_at(r, r_shift);
            const uint64_t d_top = limbs_word_at(d, d_shift);
            const uint64_t estimate = d_top == ~uint64_t{0} ? 0 : r_top / (d_top + 1);
            if (estimate != 0) {
                digit = estimate;
                shift = r_shift - d_shift;
            }
        }
        subtract_limbs(r, limbs_shifted_left(limbs_times_word(d, digit), shift));
        add_limbs(quotient, limbs_shifted_left(Limbs64{digit}, shift));
    }
    return quotient;
}

// (a, b) <- (u11 a - u01 b, u00 b - u10 a), in one pass: both are known
// not to be negative, and each is at most the value it replaces (a = u00 a'
// + u01 b' with u00 >= 1, as u00 u11 = 1 + u01 u10).
void apply_step_matrix(Limbs64& a, Limbs64& b, const StepMatrix& s) {
    const std::size_t n = std::max(a.size(), b.size());
    a.resize(n, 0);
    b.resize(n, 0);
    // Each product's carry into the next limb, and each difference's borrow.
    uint64_t a_plus = 0, a_minus = 0, b_plus = 0, b_minus = 0, a_borrow = 0, b_borrow = 0;
    const auto product_limb = [](uint64_t x, uint64_t factor, uint64_t& carry) {
        uint64_t high;
        uint64_t low = multiply_wide(x, factor, high);
        low += carry;
        carry = high + (low < carry);
        return low;
    };
    const auto difference_limb = [](uint64_t plus, uint64_t minus, uint64_t& borrow) {
        const uint64_t d = plus - minus;
        const uint64_t out = d - borrow;
        borrow = (plus < minus) | (d < borrow);
        return out;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t ai = a[i], bi = b[i];
        const uint64_t pa = product_limb(ai, s.u11, a_plus), ma = product_limb(bi, s.u01, a_minus);
        const uint64_t pb = product_limb(bi, s.u00, b_plus), mb = product_limb(ai, s.u10, b_minus);
        a[i] = difference_limb(pa, ma, a_borrow);
        b[i] = difference_limb(pb, mb, b_borrow);
    }
    FACTPOW_CHECK(a_plus - a_minus - a_borrow == 0 && b_plus - b_minus - b_borrow == 0);
    trim_limbs(a);
    trim_limbs(b);
}

// One limb of x p + y q plus the carry (carry, carry_high) from the limb
// below, which is then the carry into the next: below 2^66.
FACTPOW_ALWAYS_INLINE uint64_t sum_of_products_limb(uint64_t x, uint64_t p, uint64_t y, uint64_t q, uint64_t& carry,
                                                    uint64_t& carry_high) {
    uint64_t xh, yh;
    const uint64_t xl = multiply_wide(x, p, xh), yl = multiply_wide(y, q, yh);
    uint64_t low = xl + yl;
    uint64_t c = low < xl;
    low += carry;
    c += low < carry;
    uint64_t high = xh + c;
    uint64_t high_carry = high < xh;
    high += yh;
    high_carry += high < yh;
    high += carry_high;
    high_carry += high < carry_high;
    carry = high;
    carry_high = high_carry;
    return low;
}

// row <- row S, (left, right) <- (left u00 + right u10, left u01 + right u11),
// in place: each limb is read before it is written, and the vectors keep
// their memory from step to step.
void row_times_step(MatrixRow& row, const StepMatrix& s) {
    const std::size_t n = std::max(row.left.size(), row.right.size());
    row.left.resize(n, 0);
    row.right.resize(n, 0);
    uint64_t left_carry = 0, left_carry_high = 0, right_carry = 0, right_carry_high = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t x = row.left[i], y = row.right[i];
        row.left[i] = sum_of_products_limb(x, s.u00, y, s.u10, left_carry, left_carry_high);
        row.right[i] = sum_of_products_limb(x, s.u01, y, s.u11, right_carry, right_carry_high);
    }
    row.left.push_back(left_carry);
    row.left.push_back(left_carry_high);
    row.right.push_back(right_carry);
    row.right.push_back(right_carry_high);
    trim_limbs(row.left);
    trim_limbs(row.right);
}

void record_step(ReductionRecord record, const StepMatrix& s) {
    const auto times = [&s](MatrixRow& row) { row_times_step(row, s); };
    if (record.matrix != nullptr) {
        times(record.matrix->top);
        times(record.matrix->bottom);
    }
    if (record.row != nullptr) times(*record.row);
}

// The record times (1 q; 0 1) (a reduced by q b) or (1 0; q 1).
void record_quotient(ReductionRecord record, const Limbs64& q, bool a_reduced) {
    const auto times = [&q, a_reduced](MatrixRow& row) {
        if (a_reduced) {
            add_limbs(row.right, limbs_product(q, row.left));
        } else {
            add_limbs(row.left, limbs_product(q, row.right));
        }
    };
    if (record.matrix != nullptr) {
        times(record.matrix->top);
        times(record.matrix->bottom);
    }
    if (record.row != nullptr) times(*record.row);
}

bool exact_step(Limbs64& a, Limbs64& b, std::ptrdiff_t floor_bits, ReductionRecord record) {
    const bool a_reduced = compare_limbs(a, b) >= 0;
    Limbs64& big = a_reduced ? a : b;
    const Limbs64& small = a_reduced ? b : a;
    if (small.empty()) return false;
    Limbs64 rest = big;
    subtract_limbs(rest, small);
    const Limbs64 floor = floor_bits < 0 ? Limbs64() : limbs_power_of_two(static_cast<std::size_t>(floor_bits));
    if (compare_limbs(rest, floor) < 0) return false;
    subtract_limbs(rest, floor);
    Limbs64 q = divide_limbs(rest, small);
    add_limbs(q, Limbs64{1});
    add_limbs(rest, floor);
    big.swap(rest);
    record_quotient(record, q, a_reduced);
    return true;
}

}  // namespace

void record_matrix(ReductionRecord record, const ReductionMatrix& m) {
    const auto times = [&m](MatrixRow& row) {
        Limbs64 left = limbs_product(row.left, m.top.left);
        add_limbs(left, limbs_product(row.right, m.bottom.left));
        Limbs64 right = limbs_product(row.left, m.top.right);
        add_limbs(right, limbs_product(row.right, m.bottom.right));
        row.left.swap(left);
        row.right.swap(right);
    };
    if (record.matrix != nullptr) {
        times(record.matrix->top);
        times(record.matrix->bottom);
    }
    if (record.row != nullptr) times(*record.row);
}

bool reduction_step(Limbs64& a, Limbs64& b, std::ptrdiff_t floor_bits, ReductionRecord record) {
    const StepMatrix s = leading_step_matrix(a, b, floor_bits);
    if (s.is_identity()) return exact_step(a, b, floor_bits, record);
    apply_step_matrix(a, b, s);
    record_step(record, s);
    return true;
}

bool reduce_by_steps(Limbs64& a, Limbs64& b, std::ptrdiff_t floor_bits, ReductionRecord record) {
    bool any = false;
    while (reduction_step(a, b, floor_bits, record)) any = true;
    return any;
}

}  // namespace factpow::detail
