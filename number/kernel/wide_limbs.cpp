// Long multiplication on limbs of sixteen decimal digits, base B = 10^16,
// in 64-bit words.
//
// Product scanning. The product of a[0, na) and b[0, nb) is
//
//     sum over k of S_k B^k,   S_k = sum over i + j = k of a[i] b[j],
//
// and each column sum S_k is formed whole, one column after the other, in a
// 128-bit accumulator: a limb product is below B^2 = 10^32 < 2^107, and a
// column of at most s = min(na, nb) <= kMaxWideColumnTerms of them is below
// s * 10^32 < 2^128. Nothing is stored between the products of a column, so
// the loop is a multiply and a two-word add per product.
//
// Carrying without a chain of divisions. Each column is divided by B on its
// own, S_k = Q_k B + R_k; Q_k < s B < 2^64, and Q_k = U_k B + V_k with U_k <
// s. Then
//
//     sum of S_k B^k = sum of (R_k + V_(k-1) + U_(k-2)) B^k,
//
// and each digit sum T_k = R_k + V_(k-1) + U_(k-2) is below 2B - 2 + s.
// With the carry c <= 2 coming in, T_k + c < 3B, so the carry out is 0, 1
// or 2, found by two comparisons. The divisions of the columns do not wait
// on each other (only that short carry chain runs through the columns), so
// the processor overlaps them with the next columns' products.
//
// Dividing a 128-bit sum by B: B < 2^54, so B' = B 2^10 has its top bit set
// and S 2^10 = Q B' + R 2^10 is divided by B' with its precomputed
// reciprocal (double_word.h's NormalizedDivisor, a few multiplications);
// its high word is below B' because S < 2^64 B.
//
// A square forms each product a[i] a[j], i < j, once and doubles the sum,
// then adds the diagonal a[k/2]^2: S_k is the same column as above, under
// the same bound, for half the products.
#include "number/kernel/wide_limbs.h"

#include <algorithm>
#include <utility>

#include "number/kernel/check.h"

#if FACTPOW_DOUBLE_WORD

namespace factpow::detail {

namespace {

static_assert(kMaxWideColumnTerms <= ~uint64_t{0} / kWideLimbBase, "a column's quotient fits 64 bits");
static_assert(double(kMaxWideColumnTerms) * 1e32 < 3.4e38, "a column fits 128 bits");

constexpr int kNormalizingShift = 10;
static_assert((kWideLimbBase << kNormalizingShift) >> 63 == 1, "B 2^10 has its top bit set");

// Adds one column S (its quotient and remainder by B) to the digit sums and
// writes limb k: the carry scheme of the header.
struct ColumnCarrier {
    NormalizedDivisor divisor{kWideLimbBase << kNormalizingShift};
    uint64_t v_previous = 0;  // V_(k-1)
    uint64_t u_previous = 0;  // U_(k-1)
    uint64_t u_before = 0;    // U_(k-2)
    uint64_t carry = 0;       // 0, 1 or 2

    FACTPOW_ALWAYS_INLINE uint64_t next(DoubleWord column) {
        const uint64_t low = static_cast<uint64_t>(column);
        const uint64_t high = static_cast<uint64_t>(column >> 64);
        uint64_t remainder = (high << kNormalizingShift) | (low >> (64 - kNormalizingShift));
        const uint64_t quotient = divisor.divide(remainder, low << kNormalizingShift);
        remainder >>= kNormalizingShift;
        const uint64_t u = quotient / kWideLimbBase;
        const uint64_t v = quotient - u * kWideLimbBase;
        return take(remainder, u, v);
    }

    // The limb of a column whose sum is r + u B^2 + v B, r < B.
    FACTPOW_ALWAYS_INLINE uint64_t take(uint64_t r, uint64_t u, uint64_t v) {
        uint64_t digit_sum = r + v_previous + u_before + carry;  // below 3B
        carry = (digit_sum >= kWideLimbBase ? 1 : 0) + (digit_sum >= 2 * kWideLimbBase ? 1 : 0);
        digit_sum -= carry * kWideLimbBase;
        u_before = u_previous;
        u_previous = u;
        v_previous = v;
        return digit_sum;
    }
};

// out[0, na + nb) = a * b, 1 <= na <= nb.
void product_columns(const uint64_t* a, std::size_t na, const uint64_t* b, std::size_t nb, uint64_t* out) {
    ColumnCarrier carrier;
    const std::size_t columns = na + nb - 1;
    for (std::size_t k = 0; k < columns; ++k) {
        const std::size_t first = k < nb ? 0 : k - nb + 1;
        const std::size_t last = std::min(k, na - 1);
        DoubleWord sum = 0;
        const uint64_t* y = b + (k - first);
        for (std::size_t i = first; i <= last; ++i, --y) sum += DoubleWord{a[i]} * *y;
        out[k] = carrier.next(sum);
    }
    // The product is below B^(na + nb): the top limb takes the rest whole,
    // and nothing is left for B^(na + nb) (U of the last column, now
    // u_before, nor a carry).
    out[columns] = carrier.take(0, 0, 0);
    FACTPOW_CHECK(carrier.u_before == 0 && carrier.carry == 0);
}

// out[0, 2n) = a^2.
void square_columns(const uint64_t* a, std::size_t n, uint64_t* out) {
    ColumnCarrier carrier;
    const std::size_t columns = 2 * n - 1;
    for (std::size_t k = 0; k < columns; ++k) {
        const std::size_t first = k < n ? 0 : k - n + 1;
        // The pairs i < j = k - i.
        DoubleWord sum = 0;
        const uint64_t* y = a + (k - first);
        for (std::size_t i = first; 2 * i < k; ++i, --y) sum += DoubleWord{a[i]} * *y;
        sum += sum;
        if (k % 2 == 0) sum += DoubleWord{a[k / 2]} * a[k / 2];
        out[k] = carrier.next(sum);
    }
    out[columns] = carrier.take(0, 0, 0);
    FACTPOW_CHECK(carrier.u_before == 0 && carrier.carry == 0);
}

}  // namespace

void wide_limb_product(const uint64_t* a, std::size_t na, const uint64_t* b, std::size_t nb, bool squaring,
                       uint64_t* out) {
    if (squaring) return square_columns(a, na, out);
    if (na > nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    FACTPOW_CHECK(na <= kMaxWideColumnTerms);
    product_columns(a, na, b, nb, out);
}

}  // namespace factpow::detail

#endif
