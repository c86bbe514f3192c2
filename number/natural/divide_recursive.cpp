// Divide-and-conquer division (Burnikel and Ziegler's recursive division),
// on limbs of eight digits, base b = 10^8.
//
// Long division finds one quotient limb per pass over the divisor, so a
// quotient of n limbs by a divisor of n limbs costs n^2 multiply-subtracts.
// Recursive division finds the same quotient with two divisions of half the
// size and two products of half the size; once the products are faster than
// long multiplication (the transform, from about 2,000 digits), that is
// faster than long division too.
//
// The step (three halves by two). Let B have n limbs and split it as
// B = B1 * b^s + B2, where B1 holds its top k limbs and s = n - k. Let A be
// a dividend with A < B * b^k, so the quotient Q = floor(A / B) has at most k
// limbs. Split A as A = Ahi * b^s + Alo (Alo has s limbs; Ahi has at most 2k).
// The top k limbs of B then give the estimate
//
//     Q^ = min(floor(Ahi / B1), b^k - 1),      R1 = Ahi - Q^ * B1,
//
// a division of 2k limbs by k, and the remainder it leaves is
//
//     A - Q^ * B = R1 * b^s + Alo - Q^ * B2,
//
// one product of k limbs by s. While that is negative, Q^ is one too large:
// add B and take one from Q^.
//
// Why at most twice. This needs B normalized: its top limb at least b/2, so
// that B1 >= b^k / 2. Q^ is never too small: Q * B1 * b^s <= Q * B <= A
// gives Q * B1 <= Ahi, so Q <= floor(Ahi / B1), and Q <= b^k - 1 since
// A < B * b^k. And Q^ is at most Q + 2: with B < (B1 + 1) * b^s and
// Q > A / B - 1,
//
//     Q^ - Q < A / (B1 * b^s) - A / ((B1 + 1) * b^s) + 1
//            = A / (B1 * (B1 + 1) * b^s) + 1
//            < b^k / B1 + 1 <= 3,
//
// using A < B * b^k < (B1 + 1) * b^(s+k). So at most two corrections.
// When the top k limbs of Ahi equal B1 (they cannot exceed it, since
// Ahi < (B1 + 1) * b^k), floor(Ahi / B1) would need k + 1 limbs; then
// Q^ = b^k - 1 and R1 = Ahi - B1 * b^k + B1 without a division, and the bound
// above still holds.
//
// The recursion. A block of quotient as long as the divisor (2n limbs by n)
// is two such steps of k = n/2: the top half of the quotient from the top
// 3n/2 limbs of the dividend, then the low half from that remainder and the
// last n/2 limbs. Each step's division of 2k by k limbs is again such a
// block, with B1 as the divisor, whose top limb is B's: it is normalized too.
// Blocks of quotient shorter than the leaf (tuning.h) are found by long
// division (divide_basecase.cpp); a longer quotient is found a block of n
// limbs at a time, the first block taking the odd part, as in long division.
//
// Normalizing. The divisor's cells are shifted up by t < 8 zero cells, so
// that its top limb holds eight digits (at least 10^7), then multiplied by
// the digit f = floor(b / (top + 1)), which keeps the limb count, since
// f * B < f * (top + 1) * b^(n-1) <= b^n. Its top limb is then at least b/2:
// for f = 1, top + 1 > b/2; for f >= 2, (f + 1) * (top + 1) > b, so
// f * top > (2/3) * (top / (top + 1)) * b > b/2. The dividend is multiplied
// by f * 10^t as well, which leaves the quotient as it is and multiplies the
// remainder by f * 10^t: an exact division by f and dropping t zero cells
// give it back.
//
// Cost. A 2n-by-n block costs D(n) = 2 D(n/2) + 2 M(n/2), M(k) a product of
// k limbs by k, plus linear work. With the transform's M(k) ~ k log k that
// is ~ M(n) log n. With long multiplication it stays ~ n^2, and all that is
// won is long multiplication's better constant (four rows per pass over the
// columns, no guess to wait for) against the step's linear work; the leaves
// (tuning.h) sit where that stops paying.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "number/kernel/check.h"
#include "number/kernel/limb_arithmetic.h"
#include "number/kernel/limbs.h"
#include "number/kernel/tuning.h"
#include "number/kernel/working_memory.h"
#include "number/natural/divide.h"
#include "number/natural/multiply.h"

namespace factpow::detail {

namespace {

using Limb = uint32_t;
constexpr Limb kBase = kLimbBase;

// -1, 0 or 1 as a[0, n) compares with b[0, n).
int compare_limbs(const Limb* a, const Limb* b, std::size_t n) {
    for (std::size_t i = n; i-- > 0;) {
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    }
    return 0;
}

// a[0, n) += b[0, n); returns the carry out.
Limb add_limbs(Limb* a, const Limb* b, std::size_t n) {
    Limb carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Limb sum = a[i] + b[i] + carry;  // below 2b < 2^32
        carry = sum >= kBase ? 1 : 0;
        a[i] = sum - carry * kBase;
    }
    return carry;
}

// a[0, n) -= b[0, n); returns the borrow out.
Limb subtract_limbs(Limb* a, const Limb* b, std::size_t n) {
    Limb borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Limb subtrahend = b[i] + borrow;
        borrow = a[i] < subtrahend ? 1 : 0;
        a[i] = a[i] + borrow * kBase - subtrahend;
    }
    return borrow;
}

// a[0, n) -= 1, for a > 0.
void decrement_limbs(Limb* a, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != 0) {
            --a[i];
            return;
        }
        a[i] = kBase - 1;
    }
    FACTPOW_CHECK(false);  // a was zero
}

// a[0, n) *= factor (below b); returns the carry out.
Limb multiply_by_digit(Limb* a, std::size_t n, Limb factor) {
    uint64_t carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t value = uint64_t{a[i]} * factor + carry;
        carry = value / kBase;
        a[i] = static_cast<Limb>(value - carry * kBase);
    }
    return static_cast<Limb>(carry);
}

// a[0, n) /= Factor, which divides it exactly. A constant divisor becomes a
// multiplication.
template <Limb Factor>
void divide_exactly(Limb* a, std::size_t n) {
    Limb rest = 0;
    for (std::size_t i = n; i-- > 0;) {
        const Limb value = rest * kBase + a[i];  // below Factor * b <= 9 * 10^8 < 2^32
        a[i] = value / Factor;
        rest = value % Factor;
    }
    FACTPOW_CHECK(rest == 0);
}

void divide_exactly_by_digit(Limb* a, std::size_t n, Limb digit) {
    switch (digit) {
        case 2: return divide_exactly<2>(a, n);
        case 3: return divide_exactly<3>(a, n);
        case 4: return divide_exactly<4>(a, n);
        case 5: return divide_exactly<5>(a, n);
        case 6: return divide_exactly<6>(a, n);
        case 7: return divide_exactly<7>(a, n);
        case 8: return divide_exactly<8>(a, n);
        case 9: return divide_exactly<9>(a, n);
        default: FACTPOW_CHECK(digit == 1);
    }
}

// limbs = the limbs of cells[0, count) * 10^shift (shift < 8, count > 8):
// limb_count(count + shift) of them.
void pack_shifted(const int32_t* cells, std::size_t count, std::size_t shift, Limb* limbs) {
    if (shift == 0) return pack_limbs(cells, count, kLimbDigits, limbs);
    const std::size_t low = kLimbDigits - shift;  // cells in the bottom limb
    limbs[0] = static_cast<Limb>(word_value(cells, low) * power_of_ten(static_cast<int>(shift)));
    pack_limbs(cells + low, count - low, kLimbDigits, limbs + 1);
}

// cells = the normalized cells of limbs[0, n) / 10^shift, whose low `shift`
// digits are zero.
void unpack_shifted(const Limb* limbs, std::size_t n, std::size_t shift, DigitCells& cells) {
    make_room(cells, n * kLimbDigits - shift);
    Limb bottom = limbs[0] / static_cast<Limb>(power_of_ten(static_cast<int>(shift)));
    const std::size_t low = kLimbDigits - shift;
    if (shift == 0) {
        unpack_limbs(limbs, kLimbDigits, cells.size(), cells.data());
    } else {
        for (std::size_t i = 0; i < low; ++i, bottom /= 10) cells[i] = static_cast<int32_t>(bottom % 10);
        unpack_limbs(limbs + 1, kLimbDigits, (n - 1) * kLimbDigits, cells.data() + low);
    }
    trim_zero_cells(cells);
}

// out[0, na + nb) = a[0, na) * b[0, nb): long multiplication on the limbs
// themselves while the shorter factor is below the transform's crossover;
// longer ones through cells, by the method multiply.cpp chooses.
void multiply_limbs(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out) {
    if (std::min(na, nb) * kLimbDigits < tuning.ntt_threshold_cells) {
        return basecase_limb_product(a, na, b, nb, false, out);
    }
    DigitCells x = take_buffer<int32_t>((na + nb) * kLimbDigits);
    DigitCells y = take_buffer<int32_t>(nb * kLimbDigits);
    x.resize(na * kLimbDigits);
    y.resize(nb * kLimbDigits);
    unpack_limbs(a, kLimbDigits, x.size(), x.data());
    unpack_limbs(b, kLimbDigits, y.size(), y.data());
    trim_zero_cells(x);
    trim_zero_cells(y);
    multiply_cells_into(x, y);
    std::fill(out, out + na + nb, 0);
    pack_limbs(x.data(), x.size(), kLimbDigits, out);  // at most na + nb limbs
    give_back_buffer(std::move(x));
    give_back_buffer(std::move(y));
}

// Long division of the window a[0, n + k) < B * b^k by B = b[0, n): the
// quotient to q[0, k), the remainder to a[0, n), and a[n, n + k) zero.
void divide_leaf(Limb* a, const Limb* b, std::size_t n, std::size_t k, Limb* q) {
    ScratchBuffer<int64_t> r(n + k + 1);
    ScratchBuffer<int64_t> d(n);
    ScratchBuffer<int64_t> quotient(k + 2);
    r->assign(a, a + n + k);
    r->push_back(0);
    d->assign(b, b + n);
    quotient->resize(k + 2);
    basecase_divide_limbs(r->data(), n + k, d->data(), n, quotient->data());
    FACTPOW_CHECK((*quotient)[k] == 0);  // the window is below B * b^k
    std::copy(quotient->begin(), quotient->begin() + static_cast<std::ptrdiff_t>(k), q);
    std::copy(r->begin(), r->begin() + static_cast<std::ptrdiff_t>(n), a);
    std::fill(a + n, a + n + k, 0);
}

// The same for a normalized B and k <= n, recursively (see above). Blocks of
// fewer than leaf_limbs quotient limbs go to long division.
void divide_block(Limb* a, const Limb* b, std::size_t n, std::size_t k, Limb* q, std::size_t leaf_limbs) {
    FACTPOW_CHECK(k <= n && 2 * b[n - 1] >= kBase);
    if (k < leaf_limbs) return divide_leaf(a, b, n, k, q);
    if (k == n) {
        // Two steps of half the quotient: the top half, then the low half
        // from that remainder and the last limbs.
        const std::size_t low = k / 2;
        divide_block(a + low, b, n, k - low, q + low, leaf_limbs);
        divide_block(a, b, n, low, q, leaf_limbs);
        return;
    }
    // One step of k limbs by the top k limbs of B, B1 = b[s, n).
    const std::size_t s = n - k;
    const Limb* b1 = b + s;
    if (compare_limbs(a + n, b1, k) >= 0) {
        // Ahi's top equals B1: Q^ = b^k - 1, R1 = Ahi - B1 * b^k + B1.
        std::fill(q, q + k, kBase - 1);
        const Limb borrow = subtract_limbs(a + n, b1, k);  // leaves zeros
        FACTPOW_CHECK(borrow == 0);
        static_cast<void>(borrow);
        a[n] = add_limbs(a + s, b1, k);
    } else {
        divide_block(a + s, b1, k, k, q, leaf_limbs);  // R1 to a[s, n)
    }
    // a[0, n] = R1 * b^s + Alo; take Q^ * B2 from it.
    ScratchBuffer<Limb> product(n);
    product->resize(n);
    multiply_limbs(q, k, b, s, product->data());
    int rounds = 0;
    while (a[n] == 0 && compare_limbs(a, product->data(), n) < 0) {
        a[n] += add_limbs(a, b, n);
        decrement_limbs(q, k);
        ++rounds;
    }
    FACTPOW_CHECK(rounds <= 2);
    a[n] -= subtract_limbs(a, product->data(), n);
    FACTPOW_CHECK(a[n] == 0);  // the remainder is below B
}

}  // namespace

void recursive_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                      DigitCells* quotient, DigitCells& remainder) {
    FACTPOW_CHECK(d_count > kLimbDigits && a_count >= d_count && d[d_count - 1] != 0);
    // Shift the divisor's top limb full, then scale it to at least b/2.
    const std::size_t shift = (kLimbDigits - d_count % kLimbDigits) % kLimbDigits;
    const std::size_t n = (d_count + shift) / kLimbDigits;
    const std::size_t m = limb_count(a_count + shift, kLimbDigits) + 1;  // a limb on top for the scaling
    ScratchBuffer<Limb> divisor(n);
    ScratchBuffer<Limb> dividend(m);
    ScratchBuffer<Limb> quotient_limbs(m - n);
    divisor->resize(n);
    dividend->resize(m);
    quotient_limbs->resize(m - n);
    Limb* b = divisor->data();
    Limb* r = dividend->data();
    Limb* q = quotient_limbs->data();
    pack_shifted(d, d_count, shift, b);
    pack_shifted(a, a_count, shift, r);
    r[m - 1] = 0;
    const Limb factor = kBase / (b[n - 1] + 1);
    if (factor > 1) {
        const Limb carry = multiply_by_digit(b, n, factor);
        FACTPOW_CHECK(carry == 0);
        static_cast<void>(carry);
        r[m - 1] = multiply_by_digit(r, m - 1, factor);
    }

    // r < B * b^(m - n), since a < 10^a_count <= d * 10^(8(m - n) - shift):
    // a block of n quotient limbs at a time, the odd part first.
    const std::size_t leaf_limbs = std::max<std::size_t>(2, tuning.recursive_division_leaf_cells / kLimbDigits);
    const std::size_t quotient_count = m - n;
    std::size_t position = quotient_count;
    std::size_t block = quotient_count % n == 0 ? n : quotient_count % n;
    while (position > 0) {
        position -= block;
        divide_block(r + position, b, n, block, q + position, leaf_limbs);
        block = n;
    }

    divide_exactly_by_digit(r, n, factor);
    unpack_shifted(r, n, shift, remainder);
    if (quotient) {
        // The quotient is below 10^(a_count - d_count + 1): that many cells,
        // the room its caller made for it.
        make_room(*quotient, a_count - d_count + 1);
        unpack_limbs(q, kLimbDigits, quotient->size(), quotient->data());
        trim_zero_cells(*quotient);
    }
}

}  // namespace factpow::detail
