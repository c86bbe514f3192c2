// Long division on limbs of eight decimal digits, with deferred borrows.
//
// The caller packs the decimal cells eight to a limb (natural/
// divide_basecase.cpp), so the division runs in base b = 10^8 and finds one
// quotient limb (eight digits) per step. Each step is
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
// four limbs by the divisor's top three, through a reciprocal of the latter
// made once (fixed-point with 128-bit products, else double; see
// QuotientGuess): the remainder's lower limbs, the divisor's tail and the
// reciprocal's rounding change that quotient by less than a quarter, and q
// is it rounded down (toward zero in double). So q is within one and a
// quarter of the window's exact quotient, the real number
// x = window / (d * b^k), and the step leaves a remainder (x - q) * d * b^k
// between -d * b^k and 1.25 * d * b^k. A positive one is taken on by the
// next step's guess; a negative one makes the next window negative, whose
// guess is then negative (it is
// rounded down or toward zero, so it leaves a remainder above
// -d * b^(k-1) again). No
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
// than digit by digit. The steps are one loop, compiled twice (portable, and
// for AVX2 with the multiply-subtract four limbs to a vector): the running
// guess, the window's top and the guess's scale factors stay in registers
// from one step to the next, where a call per step would put them through
// memory.
//
#include "number/kernel/division_steps.h"

#include <algorithm>
#include <cstdint>

#include "number/kernel/check.h"
#include "number/kernel/double_word.h"
#include "number/kernel/limbs.h"
#include "number/kernel/twins.h"
#include "number/kernel/vector.h"

#if FACTPOW_VECTOR_KERNELS
#include <immintrin.h>
#endif

namespace factpow::detail {

namespace {

constexpr int64_t kBase = kLimbBase;  // b = 10^8, in the remainder's type

// Each limb takes at most one subtraction of |q * d[i]| <= (2b + 1) * b per
// step, so between carry passes its drift stays below 2^61. The fold of the
// top limb adds another value of that size at most (the top limb is the
// window's small value plus the drift below it divided by b), so every sum
// stays inside int64.
constexpr std::size_t kStepsBetweenCarries = 100;
static_assert(kStepsBetweenCarries * (2 * kBase + 1) * kBase < (int64_t{1} << 61),
              "deferred borrows must fit int64");

// Floored division of a limb by b, |limb| < 2^62: the carry it passes up,
// and the limb left in 0..b-1. Offset by a multiple of b near 2^63 the limb
// is not negative, and its unsigned quotient by b (a multiply-high and a
// shift) is the floor with no sign to fix: a carry pass waits for one
// product a limb.
constexpr uint64_t kCarryOffsetLimbs = (uint64_t{1} << 63) / kLimbBase;
constexpr uint64_t kCarryOffset = kCarryOffsetLimbs * kLimbBase;

int64_t take_carry(int64_t& limb) {
    const uint64_t offset = static_cast<uint64_t>(limb) + kCarryOffset;  // modulo 2^64, below 2^64
    const uint64_t quotient = offset / kLimbBase;
    limb = static_cast<int64_t>(offset - quotient * kLimbBase);
    return static_cast<int64_t>(quotient - kCarryOffsetLimbs);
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

// The top three limbs of the divisor, d[n-1] * b^2 + d[n-2] * b + d[n-3]
// (d[n-3] zero for n = 2): between b^2 and b^3, and what it leaves out
// weighs less than 1 / b^2 of it.
template <typename Number>
Number divisor_top(const int64_t* d, std::size_t n) {
    Number top = 0;
    for (std::size_t k = 0; k < 3; ++k) top = top * kBase + static_cast<Number>(n > k ? d[n - 1 - k] : 0);
    return top;
}

// The guess for the quotient limb at position k: the window's top four
// limbs over the divisor's top three, at the same scale,
//
//     x = (high * b^2 + t2 * b + t3) / top,
//
// which is within a trace of the window's quotient by d * b^k (the limbs
// left out weigh less than 1 / b^2 of either). The top two limbs cancel each
// other in large part (the top one holds what the folds brought up, the next
// one the borrows deferred into it), so they are combined exactly in
// integers first: each of them alone may weigh millions of units of q.
//
// The guess is on the critical path of the whole division (the next one
// waits for it), so it is arranged for a short chain: the three terms are
// scaled apart, each waiting for one product after its limb is known
// (t2 * b + t3 formed first would put a product and a sum more on the
// chain), and then summed.
#if FACTPOW_DOUBLE_WORD
// With 128-bit products the scale factors are fixed-point reciprocals with
// 63 fraction bits,
//
//     v_h = floor(2^63 b^2 / top),  v_m = floor(2^63 b / top),
//     v_l = floor(2^63 / top),
//
// all below 2^63 (v_h is clipped there for top = b^2), and
//
//     q = floor((high * v_h + t2 * v_m + t3 * v_l) / 2^63),
//
// three signed 64 x 64-bit products, two 128-bit sums and a shift: about
// half the chain of the same sum in double. Each factor is short of its
// exact value by less than one, so the sum is off 2^63 x by less than
// |high| + |t2| + |t3| < 2^55 + 2 * 2^61 (the bound on the deferred borrows
// below), under a quarter of 2^63: q is floor(x + e) for some |e| < 1/4.
// The sum stays below 2^55 * 2^63 + 2 * 2^61 * 2^37, inside 2^127.
__extension__ typedef __int128 SignedDoubleWord;

class QuotientGuess {
public:
    QuotientGuess(const int64_t* d, std::size_t n) {
        // One division by the top; the other factors are exact floors of
        // this one's quotients (floor(floor(y) / c) = floor(y / c)).
        const DoubleWord scaled = (DoubleWord{1} << 63) * kBase * kBase / divisor_top<DoubleWord>(d, n);
        high_ = static_cast<int64_t>(std::min(scaled, DoubleWord{kMaxFactor}));
        middle_ = static_cast<int64_t>(scaled / kBase);
        low_ = static_cast<int64_t>(scaled / (uint64_t{kBase} * kBase));
    }

    int64_t operator()(const WindowTop& top) const {
        const SignedDoubleWord sum = (SignedDoubleWord{top.high} * high_ + SignedDoubleWord{top.limb2} * middle_) +
                                     SignedDoubleWord{top.limb3} * low_;
        return static_cast<int64_t>(sum >> 63);  // an arithmetic shift: the floor
    }

private:
    static constexpr uint64_t kMaxFactor = (uint64_t{1} << 63) - 1;
    int64_t high_;    // v_h
    int64_t middle_;  // v_m
    int64_t low_;     // v_l
};
#else
// Without 128-bit products the factors are doubles,
//
//     q = high * (b^2 / top) + t2 * (b / top) + t3 * (1 / top),
//
// rounded toward zero by the conversion. high reaches about 2 * 10^16,
// above 2^53, so its conversion may round (a relative error of 2^-53), and
// the few other roundings add a relative error near 2^-50: far below one
// unit of q. Nothing here needs IEEE double rounding to the last bit: a
// 32-bit build on the x87 unit may keep intermediates in 80 bits or round
// them twice, which changes each error by a bit or so, still far below one
// unit.
class QuotientGuess {
public:
    QuotientGuess(const int64_t* d, std::size_t n) {
        const double inverse = 1.0 / divisor_top<double>(d, n);
        high_ = static_cast<double>(kBase) * kBase * inverse;
        middle_ = static_cast<double>(kBase) * inverse;
        low_ = inverse;
    }

    int64_t operator()(const WindowTop& top) const {
        const double quotient = (static_cast<double>(top.high) * high_ + static_cast<double>(top.limb2) * middle_) +
                                static_cast<double>(top.limb3) * low_;
        // Rounded toward zero by the conversion itself: a floor would cost
        // two more operations on the critical path, and the bounds in the
        // steps hold either way.
        return static_cast<int64_t>(quotient);
    }

private:
    double high_;    // b^2 / top
    double middle_;  // b / top
    double low_;     // 1 / top
};
#endif
// Either way the guess only decides how much fix-up the end does, never
// whether the result is right.

// r[i] -= q * d[i] for i < n, borrows deferred: |q| < 2^29 and d[i] < 2^27,
// so every product fits 57 bits.
FACTPOW_ALWAYS_INLINE void subtract_multiple_scalar(int64_t* r, const int64_t* d, std::size_t n, int64_t q) {
    for (std::size_t i = 0; i < n; ++i) r[i] -= q * d[i];
}

#if FACTPOW_VECTOR_KERNELS
// The same four limbs at a time. Both factors fit 32 bits as signed
// numbers, and the vector unit multiplies the low 32 bits of each 64-bit
// lane, sign-extended, into the whole lane: the divisor's limbs are read as
// they are, with no copy into 32 bits, and a negative q needs no branch.
FACTPOW_VECTOR_TARGET inline void subtract_multiple_avx2(int64_t* r, const int64_t* d, std::size_t n, int64_t q) {
    const __m256i factor = _mm256_set1_epi64x(q);
    // The bottom n mod 4 limbs one at a time (a masked vector store there
    // would stall the next step's loads), then four at a time.
    std::size_t i = n % 4;
    for (std::size_t j = 0; j < i; ++j) r[j] -= q * d[j];
    for (; i < n; i += 4) {
        const __m256i divisor = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i* limbs = reinterpret_cast<__m256i*>(r + i);
        _mm256_storeu_si256(limbs, _mm256_sub_epi64(_mm256_loadu_si256(limbs), _mm256_mul_epi32(divisor, factor)));
    }
}
#endif

template <bool Vector>
FACTPOW_ALWAYS_INLINE void subtract_multiple(int64_t* r, const int64_t* d, std::size_t n, int64_t q) {
    FACTPOW_CHECK(q < (int64_t{1} << 29) && q > -(int64_t{1} << 29));
#if FACTPOW_VECTOR_KERNELS
    if constexpr (Vector) {
        subtract_multiple_avx2(r, d, n, q);
        return;
    }
#endif
    subtract_multiple_scalar(r, d, n, q);
}

// The steps from the top quotient limb down: q[0, m - n + 1) the guesses,
// r[0, n] what is left of the remainder, its limbs not yet canonical.
template <bool Vector>
FACTPOW_ALWAYS_INLINE void run_steps(int64_t* r, std::size_t m, const int64_t* d, std::size_t n, int64_t* q) {
    const std::size_t steps = m - n + 1;  // quotient limbs
    const QuotientGuess guess_quotient_limb(d, n);
    const int64_t d_top2 = d[n - 1] * kBase + d[n - 2];

    WindowTop top = load_window_top(r, steps - 1, n);
    for (std::size_t k = steps, done = 0; k-- > 0;) {
        // The window r[k, k+n] holds the running remainder; its quotient by
        // d * b^k is below about 1.25 b + 1 in magnitude: the step before
        // left less than 1.25 * d * b^(k+1), and the limb brought down adds
        // less than one (d >= b).
        const int64_t guess = guess_quotient_limb(top);
        q[k] = guess;
        if (k > 0) top = next_window_top(top, r, d, d_top2, k, n, guess);
        subtract_multiple<Vector>(r + k, d, n, guess);
        // The window's value is now below about 2 * d * b^k in magnitude, so
        // its top limb folds into the one below without overflow.
        r[k + n - 1] += r[k + n] * kBase;
        r[k + n] = 0;
        if (++done % kStepsBetweenCarries == 0 && k > 0) {
            carry_up(r, k, k + n - 1);
            top = load_window_top(r, k - 1, n);
        }
    }
}

}  // namespace

void division_steps_portable(int64_t* r, std::size_t m, const int64_t* d, std::size_t n, int64_t* q) {
    run_steps<false>(r, m, d, n, q);
}

#if FACTPOW_VECTOR_KERNELS
FACTPOW_VECTOR_TARGET void division_steps_avx2(int64_t* r, std::size_t m, const int64_t* d, std::size_t n,
                                              int64_t* q) {
    run_steps<true>(r, m, d, n, q);
}
#endif

void divide_limbs(int64_t* r, std::size_t m, const int64_t* d, std::size_t n, int64_t* q) {
    FACTPOW_CHECK(n >= 2 && m >= n && d[n - 1] != 0 && r[m] == 0);
    const std::size_t steps = m - n + 1;  // quotient limbs
    std::fill(q, q + steps + 1, 0);
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) {
        division_steps_avx2(r, m, d, n, q);
    } else {
        division_steps_portable(r, m, d, n, q);
    }
#else
    division_steps_portable(r, m, d, n, q);
#endif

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

}  // namespace factpow::detail
