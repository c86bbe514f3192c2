// Long division on packed limbs, with deferred borrows.
//
// The decimal cells are packed eight to a limb, so the division runs in base
// b = 10^8 and finds one quotient limb (eight digits) per step. Each step is
// the classic one: guess the next quotient limb q from the top of the running
// remainder, then subtract q * d, shifted into place, from the remainder.
//
// What makes it fast is what it leaves out.
//
// No borrows in the subtraction. The remainder is held in signed 64-bit limbs
// and q * d[i] is simply subtracted from limb i, with no borrow carried to
// the next limb: the loop is a plain multiply-subtract that the compiler can
// unroll and vectorize. A limb thus drifts away from 0..b-1, by less than
// |q| * b < 2^55 per step; it takes at most one subtraction per step that
// covers it, so kStepsBetweenCarries steps keep it far inside 2^63, and a
// carry pass then moves the drift back up into the top limb.
//
// No exact quotient limb. The guess is the quotient of the remainder's top
// four limbs by the divisor's top three, both as double: the remainder's
// lower limbs and the divisor's tail change that quotient by far less than
// one, and double rounding by far less again; q is that quotient rounded
// toward zero. So q is within one (and a trace) of the window's exact
// quotient, the real number x = window / (d * b^k), and the step leaves a
// remainder (x - q) * d * b^k between -d * b^k and d * b^k but for that
// trace. A positive one is taken on by the next step's guess; a negative one
// makes the next window negative, whose guess is then negative (it is
// rounded toward zero, so it leaves a remainder above -d * b^(k-1) again). No
// step ever undoes its work: every step subtracts exactly q * d * b^k, so
//
//     dividend = (sum over k of q_k * b^k) * d + remainder
//
// holds throughout, whatever the guesses are. At the end the remainder is
// carried into canonical limbs, brought into 0..d-1 by adding or subtracting
// d once or twice (adjusting the lowest quotient limb), and the quotient
// limbs, which may lie a little outside 0..b-1, are carried as well. The
// guesses only decide how close to the answer that last fix-up starts.
//
// Cost: (quotient limbs) x (divisor limbs) multiply-subtracts, 64 times fewer
// than digit by digit, plus linear packing and unpacking.
//
// Where the compiler has 128-bit integers, a dividend of at most 38 digits
// skips all of this: both operands are below 2^127, and one division of
// two such integers gives quotient and remainder exactly.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "number/kernel/check.h"
#include "number/kernel/double_word.h"
#include "number/kernel/limb_arithmetic.h"
#include "number/kernel/limbs.h"
#include "number/kernel/working_memory.h"
#include "number/natural/digit_groups.h"
#include "number/natural/divide.h"

namespace factpow::detail {

namespace {

constexpr int64_t kBase = kLimbBase;  // b = 10^8, in the remainder's type

// Operands of up to about a thousand digits keep their limbs on the stack
// (4 KiB of them, and 2 KiB packed): a short division then takes nothing
// from the working memory.
constexpr std::size_t kStackLimbs = 512;

// Each limb takes at most one subtraction of |q * d[i]| <= (2b + 1) * b per
// step, so between carry passes its drift stays below 2^61. The fold of the
// top limb adds another value of that size at most (the top limb is the
// window's small value plus the drift below it divided by b), so every sum
// stays inside int64.
constexpr std::size_t kStepsBetweenCarries = 100;
static_assert(kStepsBetweenCarries * (2 * kBase + 1) * kBase < (int64_t{1} << 61),
              "deferred borrows must fit int64");

// Operands of fewer cells than this are packed and unpacked by scalar loops
// straight between the cells and the limbs: there the vector passes'
// set-up, and the staging of the limbs through 32 bits, cost more than the
// conversion itself.
constexpr std::size_t kScalarPackCells = 64;

// limbs[0, limb_count(count)) = the limbs of b = 10^8 of decimal cells,
// least significant first, through `packed` (room for as many) for long
// operands.
void pack(const int32_t* cells, std::size_t count, uint32_t* packed, int64_t* limbs) {
    const std::size_t packed_count = limb_count(count, kLimbDigits);
    if (count < kScalarPackCells) {
        const std::size_t full = count / kLimbDigits;
        for (std::size_t i = 0; i < full; ++i) limbs[i] = eight_digit_value(cells + kLimbDigits * i);
        // The top limb's few cells by Horner's rule, read in place (staged
        // through a zero-padded copy they cost a stalled store forward).
        if (full < packed_count) {
            int64_t top = 0;
            for (std::size_t i = count; i-- > kLimbDigits * full;) top = top * 10 + cells[i];
            limbs[full] = top;
        }
        return;
    }
    pack_limbs(cells, count, kLimbDigits, packed);
    std::copy(packed, packed + packed_count, limbs);
}

// cells = the normalized cells of the limbs[0, count), all in 0..b-1, by
// scalar steps: the length comes from the top limb that is not zero, so the
// cells are written once, with no zero cells to trim after, and the top
// limb's digits go straight to their cells.
void unpack_short(const int64_t* limbs, std::size_t count, DigitCells& cells) {
    while (count > 0 && limbs[count - 1] == 0) --count;
    if (count == 0) {
        cells.assign(1, 0);
        return;
    }
    const std::size_t full = count - 1;
    uint32_t top = static_cast<uint32_t>(limbs[full]);
    std::size_t top_digits = 1;
    for (uint32_t rest = top; rest >= 10; rest /= 10) ++top_digits;
    make_room(cells, kLimbDigits * full + top_digits);
    int32_t* out = cells.data();
    for (std::size_t i = 0; i < full; ++i) write_eight_digits(static_cast<uint32_t>(limbs[i]), out + kLimbDigits * i);
    out += kLimbDigits * full;
    for (std::size_t i = 0; i < top_digits; ++i, top /= 10) out[i] = static_cast<int32_t>(top % 10);
}

// cells = the normalized cells of a value below 10^cell_count whose limbs,
// all in 0..b-1, are at the bottom of `limbs`, through `packed` (room for
// as many) for long values; in the cells' own storage when it has the room.
// The caller's room is for the value's digits, not for whole limbs, so at
// most cell_count cells are written.
void unpack(const int64_t* limbs, std::size_t cell_count, uint32_t* packed, DigitCells& cells) {
    const std::size_t count = limb_count(cell_count, kLimbDigits);
    if (cell_count < kScalarPackCells) {
        unpack_short(limbs, count, cells);
        return;
    }
    make_room(cells, cell_count);
    std::copy(limbs, limbs + count, packed);
    unpack_limbs(packed, kLimbDigits, cell_count, cells.data());
    trim_zero_cells(cells);
}

// Floored division of a limb by b: the carry it passes up, and the limb left
// in 0..b-1.
int64_t take_carry(int64_t& limb) {
    int64_t carry = limb / kBase;
    limb -= carry * kBase;
    if (limb < 0) {
        limb += kBase;
        --carry;
    }
    return carry;
}

// Brings limbs[from, to) into 0..b-1, passing what is left over to
// limbs[to], which may end anywhere (it holds the sign of the value).
void carry_up(int64_t* limbs, std::size_t from, std::size_t to) {
    int64_t carry = 0;
    for (std::size_t i = from; i < to; ++i) {
        limbs[i] += carry;
        carry = take_carry(limbs[i]);
    }
    limbs[to] += carry;
}

// carry_up for the quotient limbs q[0, count), passing the carry to
// q[count]. They are guesses, each of them nearly always in 0..b-1 already
// (and the carry into it zero), so that case is tested first: it takes no
// division, and no limb waits for the division of the limb below.
void carry_quotient(int64_t* q, std::size_t count) {
    int64_t carry = 0;
    for (std::size_t i = 0; i < count; ++i) {
        q[i] += carry;
        carry = q[i] >= 0 && q[i] < kBase ? 0 : take_carry(q[i]);
    }
    q[count] += carry;
}

// -1, 0 or 1 as the canonical limbs r[0, n] compare with d[0, n) (r[n] may
// be above zero).
int compare_to_divisor(const int64_t* r, const int64_t* d, std::size_t n) {
    if (r[n] != 0) return r[n] > 0 ? 1 : -1;
    for (std::size_t i = n; i-- > 0;) {
        if (r[i] != d[i]) return r[i] > d[i] ? 1 : -1;
    }
    return 0;
}

// The top of the divisor as a double: three limbs, so that what is left out
// weighs less than 10^-16 of it.
double divisor_top(const int64_t* d, std::size_t n) {
    double top = 0;
    for (std::size_t k = 0; k < 3; ++k) top = top * kBase + (n > k ? static_cast<double>(d[n - 1 - k]) : 0.0);
    return top;
}

// The top of the window r[k, k+n], kept in registers from one step to the
// next: the next guess then waits only for a few scalar products, not for
// the whole subtraction to reach memory. With t0..t3 its top four limbs, top
// first (limbs below r[0] are zero), it holds the top pair
// high = t0 * b + t1, exactly, and t2 and t3. The top pair reaches about
// 2 * 10^16 (see guess_quotient_limb), far inside int64.
struct WindowTop {
    int64_t high;
    int64_t limb2;
    int64_t limb3;
};

WindowTop load_window_top(const int64_t* r, std::size_t k, std::size_t n) {
    int64_t limb[4];
    for (std::size_t j = 0; j < 4; ++j) limb[j] = k + n >= j ? r[k + n - j] : 0;
    return WindowTop{limb[0] * kBase + limb[1], limb[2], limb[3]};
}

// The top of window k - 1 after step k subtracted q * d from r[k, k+n) and
// folded r[k+n] into r[k+n-1]: each limb less its term q * d[i], if any.
// With d_top2 = d[n-1] * b + d[n-2], the new top pair is
// (high * b + t2) - q * d_top2: the first term is ready before q, so the next
// guess waits for one product. That term may pass 2^63 where the difference
// does not, so both are taken modulo 2^64, which gives the difference
// exactly.
WindowTop next_window_top(const WindowTop& top, const int64_t* r, const int64_t* d, int64_t d_top2, std::size_t k,
                          std::size_t n, int64_t q) {
    const uint64_t ready = static_cast<uint64_t>(top.high) * kBase + static_cast<uint64_t>(top.limb2);
    WindowTop next{};
    next.high = static_cast<int64_t>(ready - static_cast<uint64_t>(q) * static_cast<uint64_t>(d_top2));
#if FACTPOW_CHECK_BOUNDS && defined(__SIZEOF_INT128__)
    FACTPOW_CHECK(static_cast<__int128>(top.high) * kBase + top.limb2 - static_cast<__int128>(q) * d_top2 ==
                 next.high);
#endif
    next.limb2 = top.limb3 - (n >= 3 ? q * d[n - 3] : 0);
    // Read before this step's subtraction reaches it, so it is loaded early.
    const int64_t below = k + n >= 4 ? r[k + n - 4] : 0;
    next.limb3 = below - (n >= 4 ? q * d[n - 4] : 0);
    return next;
}

// The guess for the quotient limb at position k: the window's top four
// limbs over the divisor's top three, at the same scale. The top two limbs
// cancel each other in large part (the top one holds what the folds brought
// up, the next one the borrows deferred into it), so they are combined
// exactly in integers first; in double, each of them alone would carry a
// rounding error weighing several units of the quotient. What is left
// reaches about 2 * 10^16, above 2^53, so its conversion may round; that is
// a relative error of 2^-53, one of the few counted below.
//
// The guess is on the critical path of the whole division (the next one
// waits for it), so it is arranged for a short chain: the high pair and the
// two limbs below it are each scaled by the divisor top's inverse apart,
//
//     q = high * (b^2 / top) + t2 * (b / top) + t3 * (1 / top),
//
// so that the three conversions and products overlap, and each term waits
// for one conversion and one product after its limb is known (t2 * b + t3
// formed first would put a product and a sum more on the chain). The few
// roundings add a relative error near 2^-50, far below one unit of q.
// Nothing here needs IEEE double rounding to the last bit: a 32-bit build on
// the x87 unit may keep intermediates in 80 bits or round them twice, which
// changes each error by a bit or so, still far below one unit. And the guess
// only decides how much fix-up the end does, never whether it is right.
struct GuessScale {
    double high;    // b^2 / (the divisor's top)
    double middle;  // b / (the divisor's top)
    double low;     // 1 / (the divisor's top)
};

int64_t guess_quotient_limb(const WindowTop& top, const GuessScale& scale) {
    const double quotient = (static_cast<double>(top.high) * scale.high +
                             static_cast<double>(top.limb2) * scale.middle) +
                            static_cast<double>(top.limb3) * scale.low;
    // Rounded toward zero by the conversion itself: a floor (which would
    // keep every remainder above zero) would cost two more operations on
    // the critical path, and the bounds above hold either way.
    return static_cast<int64_t>(quotient);
}

#if FACTPOW_DOUBLE_WORD
// A dividend of at most 38 digits is below 10^38 < 2^127, and so is the
// divisor: the division is one of two 128-bit integers, with no limbs to
// pack, no steps and no fix-up; only the conversions to and from the cells.
constexpr std::size_t kDoubleWordCells = 38;
constexpr std::size_t kWordCells = 19;
constexpr uint64_t kWordScale = power_of_ten(static_cast<int>(kWordCells));  // 10^19 < 2^64

// The value of cells[0, count), count <= 19: the top count mod 8 cells by
// Horner's rule, then whole groups of eight.
uint64_t word_of_cells(const int32_t* cells, std::size_t count) {
    uint64_t value = 0;
    std::size_t i = count;
    while (i % kLimbDigits != 0) value = value * 10 + static_cast<uint64_t>(cells[--i]);
    while (i > 0) {
        i -= kLimbDigits;
        value = value * kLimbBase + eight_digit_value(cells + i);
    }
    return value;
}

DoubleWord double_word_of_cells(const int32_t* cells, std::size_t count) {
    if (count <= kWordCells) return word_of_cells(cells, count);
    return DoubleWord{word_of_cells(cells + kWordCells, count - kWordCells)} * kWordScale +
           word_of_cells(cells, kWordCells);
}

// cells[0, 20) = the digits of a word, as groups of eight, eight and four
// whose conversions overlap (a digit at a time, each division by ten would
// wait for the one before); returns the count of significant cells, at
// least one.
std::size_t write_word_groups(uint64_t value, int32_t* cells) {
    const uint64_t upper = value / kLimbBase;
    const uint64_t top = upper / kLimbBase;  // below 10^4: 2^64 < 10^20
    write_eight_digits(static_cast<uint32_t>(value - upper * kLimbBase), cells);
    write_eight_digits(static_cast<uint32_t>(upper - top * kLimbBase), cells + kLimbDigits);
    write_four_digits(static_cast<uint32_t>(top), cells + 2 * kLimbDigits);
    std::size_t count = 2 * kLimbDigits + 4;
    while (count > 1 && cells[count - 1] == 0) --count;
    return count;
}

// cells = the normalized cells of value < 10^38: below 2^64 one word's
// digits; above, split at 10^19 by one division, the low word's nineteen
// digits (its zeros on top included) under the high word's. Staged on the
// stack: the cells' own storage has room for the result only, not for the
// groups' whole width.
void store_double_word(DoubleWord value, DigitCells& cells) {
    int32_t digits[kWordCells + 2 * kLimbDigits + 4];
    std::size_t count = 0;
    if (static_cast<uint64_t>(value >> 64) == 0) {
        count = write_word_groups(static_cast<uint64_t>(value), digits);
    } else {
        const uint64_t high = static_cast<uint64_t>(value / kWordScale);
        write_word_groups(static_cast<uint64_t>(value - DoubleWord{high} * kWordScale), digits);
        count = kWordCells + write_word_groups(high, digits + kWordCells);
    }
    make_room(cells, count);
    std::copy(digits, digits + count, cells.data());
}

// Both operands are read before anything is written: the quotient or the
// remainder may go to either operand's storage.
void divide_double_words(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                         DigitCells* quotient, DigitCells* remainder) {
    const DoubleWord dividend = double_word_of_cells(a, a_count);
    const DoubleWord divisor = double_word_of_cells(d, d_count);
    const DoubleWord whole = dividend / divisor;
    if (remainder) store_double_word(dividend - whole * divisor, *remainder);
    if (quotient) store_double_word(whole, *quotient);
}
#endif

}  // namespace

void basecase_divide_limbs(int64_t* r, std::size_t m, const int64_t* d, std::size_t n, int64_t* q) {
    FACTPOW_CHECK(n >= 2 && m >= n && d[n - 1] != 0 && r[m] == 0);
    const std::size_t steps = m - n + 1;  // quotient limbs
    std::fill(q, q + steps + 1, 0);
    const double d_inverse = 1.0 / divisor_top(d, n);
    const GuessScale scale{static_cast<double>(kBase) * kBase * d_inverse, static_cast<double>(kBase) * d_inverse,
                           d_inverse};
    const LimbMultiple multiple(d, n);
    const int64_t d_top2 = d[n - 1] * kBase + d[n - 2];

    WindowTop top = load_window_top(r, steps - 1, n);
    for (std::size_t k = steps, done = 0; k-- > 0;) {
        // The window r[k, k+n] holds the running remainder; its quotient by
        // d * b^k is below about b + 2 in magnitude: the step before left
        // less than (1 + a trace) * d * b^(k+1), and the limb brought down
        // adds less than one (d >= b).
        const int64_t guess = guess_quotient_limb(top, scale);
        q[k] = guess;
        if (k > 0) top = next_window_top(top, r, d, d_top2, k, n, guess);
        if (guess != 0) multiple.subtract_from(r + k, guess);
        // The window's value is now below about 2 * d * b^k in magnitude, so
        // its top limb folds into the one below without overflow.
        r[k + n - 1] += r[k + n] * kBase;
        r[k + n] = 0;
        if (++done % kStepsBetweenCarries == 0 && k > 0) {
            carry_up(r, k, k + n - 1);
            top = load_window_top(r, k - 1, n);
        }
    }

    // Canonical remainder limbs, the sign in the top one; then into 0..d-1.
    carry_up(r, 0, n);
    int rounds = 0;
    while (r[n] < 0) {
        for (std::size_t i = 0; i < n; ++i) r[i] += d[i];
        carry_up(r, 0, n);
        --q[0];
        ++rounds;
    }
    while (compare_to_divisor(r, d, n) >= 0) {
        for (std::size_t i = 0; i < n; ++i) r[i] -= d[i];
        carry_up(r, 0, n);
        ++q[0];
        ++rounds;
    }
    FACTPOW_CHECK(rounds <= 2);
    // The quotient is not negative, so the top limb's carry is zero.
    carry_quotient(q, steps);
    FACTPOW_CHECK(q[steps] == 0);
}

namespace {

// basecase_divide with the remainder optional as well (null: not written).
void divide_in_limbs(const int32_t* a, std::size_t a_count, const int32_t* d_cells, std::size_t d_count,
                     DigitCells* quotient, DigitCells* remainder) {
#if FACTPOW_DOUBLE_WORD
    if (a_count <= kDoubleWordCells) {
        divide_double_words(a, a_count, d_cells, d_count, quotient, remainder);
        return;
    }
#endif
    const std::size_t n = limb_count(d_count, kLimbDigits);
    const std::size_t m = limb_count(a_count, kLimbDigits);
    const std::size_t steps = m - n + 1;
    // The divisor's limbs, the remainder's with a zero limb on top for the
    // first window, the quotient's with one for its carry, and the packed
    // limbs on the way in and out: on the stack for short operands, else
    // one buffer each of the calling thread's working memory, kept between
    // calls.
    const std::size_t limb_total = n + (m + 1) + (steps + 1);
    int64_t limbs_on_stack[kStackLimbs];
    uint32_t packed_on_stack[kStackLimbs];
    std::optional<ScratchBuffer<int64_t>> limbs_buffer;
    std::optional<ScratchBuffer<uint32_t>> packed_buffer;
    int64_t* limbs = limbs_on_stack;
    uint32_t* packed = packed_on_stack;
    if (limb_total > kStackLimbs) {
        limbs_buffer.emplace(limb_total);
        (*limbs_buffer)->resize(limb_total);
        limbs = (*limbs_buffer)->data();
        packed_buffer.emplace(m);
        (*packed_buffer)->resize(m);
        packed = (*packed_buffer)->data();
    }
    int64_t* d = limbs;
    int64_t* r = d + n;
    int64_t* q = r + m + 1;
    // Both operands are packed before anything is written: the quotient or
    // the remainder may go to either operand's storage.
    pack(d_cells, d_count, packed, d);
    pack(a, a_count, packed, r);
    r[m] = 0;
    basecase_divide_limbs(r, m, d, n, q);
    if (remainder) unpack(r, d_count, packed, *remainder);  // below d
    if (quotient) unpack(q, a_count - d_count + 1, packed, *quotient);
}

}  // namespace

void basecase_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                     DigitCells* quotient, DigitCells& remainder) {
    FACTPOW_CHECK(d_count > 0 && a_count >= d_count && d[d_count - 1] != 0);
    divide_in_limbs(a, a_count, d, d_count, quotient, &remainder);
}

void basecase_quotient(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                       DigitCells& quotient) {
    FACTPOW_CHECK(d_count > 0 && a_count >= d_count && d[d_count - 1] != 0);
    divide_in_limbs(a, a_count, d, d_count, &quotient, nullptr);
}

}  // namespace factpow::detail
