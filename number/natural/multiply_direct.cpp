// Products of operands of a few dozen digits, with nothing but the
// arithmetic: no run-time choice of vector kernels, no working memory (the
// limbs and columns live on the stack), no choice among methods.
//
// Each operand of at most kDirectProductMaxCells = 64 cells is read into
// limbs of eight digits (base B = 10^8), sixteen cells at a time by packs
// and multiply-adds in one SSE2 register, or eight narrowed to the bytes of
// one word and summed in its lanes (kernel/limbs.h), the top limb's few
// cells by Horner's rule. The limb products are summed into
// columns,
//
//     c_k = sum over i + j = k of x_i y_j < 8 B^2 < 2^56,
//
// and one carrying pass turns the columns into limbs; a column plus the
// carry from below (under 2^56 / B) stays far inside 64 bits. The product
// of values below 10^la and 10^lb is below 10^(la + lb), so nothing carries
// out of the top limb, and it has la + lb - 1 digits at least: only its top
// cell may be zero, which a comparison of the top limb with a power of ten
// tells before any digit is written.
//
// Each limb's eight digits come out as the bytes of one word (SIMD within a
// register, limbs.h), or four limbs' in the lanes of one SSE2 register, and
// widen to cells, straight into the product's storage. Both operands are
// read whole before anything is written, so the product may go to either
// operand's storage.
//
// Against long multiplication's vector passes (multiply_basecase.cpp),
// whose set-up costs more than the arithmetic here, and the sixteen-digit
// limbs of multiply_small.cpp, whose 128-bit columns cost a division each,
// in a loop of copy and multiply (n-digit operands, least of 4 x 75
// timings): 36 against 44 ns at 10 digits, 43 against 64 at 18, 55 against
// 73 at 32, 71 against 122 at 50, 90 against 137 at 64. Beyond 64 digits
// the n^2 scalar products lose to long multiplication's vector loops (200
// against 133 ns at 100 digits).
#include <algorithm>

#include "number/kernel/check.h"
#include "number/kernel/limbs.h"
#include "number/kernel/vector.h"
#include "number/natural/multiply.h"

namespace factpow::detail {

namespace {

constexpr std::size_t kDirectLimbs = limb_count(kDirectProductMaxCells, kLimbDigits);
static_assert(kDirectLimbs <= 8, "the column bound of the header: eight limbs an operand at most");

// limbs[0, k) = the limbs of a magnitude of n <= 64 cells, k =
// limb_count(n, 8); returns k.
FACTPOW_ALWAYS_INLINE std::size_t read_limbs(const int32_t* cells, std::size_t n, uint32_t* limbs) {
    const std::size_t full = n / kLimbDigits;
    std::size_t i = 0;
    for (; i + 2 <= full; i += 2) limbs_of_sixteen_cells(cells + i * kLimbDigits, limbs + i);
    if (i < full) limbs[i] = limb_of_eight_cells(cells + i * kLimbDigits);
    if (full * kLimbDigits == n) return full;
    uint32_t top = 0;
    for (std::size_t cell = n; cell-- > full * kLimbDigits;) top = top * 10 + static_cast<uint32_t>(cells[cell]);
    limbs[full] = top;
    return full + 1;
}

// out = a * b for significant lengths 1 <= la, lb <= 8 * MaxLimbs. The
// bound lets the compiler lay the loops out for operands of two limbs.
template <std::size_t MaxLimbs>
FACTPOW_ALWAYS_INLINE void write_product(const DigitCells& a, std::size_t la, const DigitCells& b, std::size_t lb,
                                        DigitCells& out) {
    uint32_t x[MaxLimbs];
    uint32_t y[MaxLimbs];
    const std::size_t na = read_limbs(a.data(), la, x);
    const std::size_t nb = read_limbs(b.data(), lb, y);
    const std::size_t columns = na + nb - 1;
    uint64_t column[2 * MaxLimbs - 1];
    for (std::size_t j = 0; j < nb; ++j) column[j] = uint64_t{x[0]} * y[j];
    for (std::size_t i = 1; i < na; ++i) {
        column[i + nb - 1] = 0;
        for (std::size_t j = 0; j < nb; ++j) column[i + j] += uint64_t{x[i]} * y[j];
    }
    uint32_t limbs[2 * MaxLimbs];
    uint64_t carry = 0;
    for (std::size_t k = 0; k < columns; ++k) {
        const uint64_t value = column[k] + carry;
        carry = value / kLimbBase;
        limbs[k] = static_cast<uint32_t>(value - carry * kLimbBase);
    }
    limbs[columns] = static_cast<uint32_t>(carry);
    // The top cell la + lb - 1 is zero when the top limb is below 10^d,
    // d the place of that cell in it. The operands are read: out may be
    // either of them.
    constexpr uint32_t kPowers[kLimbDigits] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    const std::size_t top = (la + lb - 1) / kLimbDigits;
    const std::size_t length = la + lb - (limbs[top] < kPowers[(la + lb - 1) % kLimbDigits] ? 1 : 0);
    reserve_exactly(out, length);
    out.resize(length);
    int32_t* cells = out.data();
    // Four limbs at a time in a vector register where there are eight or
    // more below the top one: for fewer, the register's set-up costs more
    // than it saves (18 digits by 18: 49 against 43 ns).
    std::size_t k = 0;
    if (top >= 8) {
        for (; k + 4 <= top; k += 4) write_four_limbs_digits(limbs + k, cells + k * kLimbDigits);
    }
    for (; k < top; ++k) write_digit_bytes(limb_digit_bytes(limbs[k]), cells + k * kLimbDigits);
    const uint64_t top_bytes = limb_digit_bytes(limbs[top]);
    for (std::size_t d = top * kLimbDigits; d < length; ++d) {
        cells[d] = static_cast<int32_t>((top_bytes >> (8 * (d - top * kLimbDigits))) & 0xFF);
    }
}

}  // namespace

void direct_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out) {
    // Significant lengths: a padded value (zero cells on top) is taken by
    // its value.
    const std::size_t la = significant_length(a);
    const std::size_t lb = significant_length(b);
    FACTPOW_CHECK(la <= kDirectProductMaxCells && lb <= kDirectProductMaxCells);
    if (la == 0 || lb == 0) {
        out.assign(1, 0);
        return;
    }
    // Operands of up to 16 digits (two limbs) apart: 33 against 35 ns at
    // 10 digits, 33 against 37 at 16.
    if (la <= 2 * kLimbDigits && lb <= 2 * kLimbDigits) return write_product<2>(a, la, b, lb, out);
    write_product<kDirectLimbs>(a, la, b, lb, out);
}

}  // namespace factpow::detail
