// Products of short operands without the machinery that long ones need:
// the limbs live on the stack, the columns are summed by a plain loop, and
// the digits go straight into the product's cells. Long multiplication
// (multiply_basecase.cpp) packs and unpacks with vector passes and runs
// vector loops over the columns; below a few dozen limbs their set-up and
// dispatch cost more than the arithmetic they speed up.
//
// Where the compiler has 128-bit products the limbs hold sixteen digits in
// 64 bits and kernel/wide_limbs.h sums the columns: a quarter of the limb
// products of eight-digit limbs, and half the limbs to pack and unpack (a
// product of 64 digits or more is unpacked by limbs.h's vector pass, into
// the stack still).
// Elsewhere (every 32-bit build) the limbs hold eight digits and the column
// sums 64 bits.
#include <algorithm>

#include "number/kernel/check.h"
#include "number/kernel/limbs.h"
#include "number/kernel/wide_limbs.h"
#include "number/natural/multiply.h"

namespace factpow::detail {

namespace {

// A normalized magnitude (or no cells) that is zero.
bool is_small_zero(const DigitCells& cells) { return cells.empty() || cells.back() == 0; }

}  // namespace

#if FACTPOW_DOUBLE_WORD

namespace {

constexpr std::size_t kMaxWideLimbs = limb_count(kSmallProductMaxCells, kWideLimbDigits);
// Eight limbs of eight digits: a vector's worth for limbs.h's passes.
constexpr std::size_t kVectorCells = 64;

// limbs[0, k) = the limbs of 10^16 of the cells, k = limb_count(size, 16);
// returns k.
std::size_t pack_short(const DigitCells& cells, uint64_t* limbs) {
    const std::size_t n = cells.size();
    const int32_t* digit = cells.data();
    const std::size_t full = n / kWideLimbDigits;
    for (std::size_t i = 0; i < full; ++i, digit += kWideLimbDigits) {
        limbs[i] = limb_of_eight_cells(digit) + uint64_t{limb_of_eight_cells(digit + kLimbDigits)} * kLimbBase;
    }
    if (full * kWideLimbDigits < n) limbs[full] = word_value(digit, n - full * kWideLimbDigits);
    return limb_count(n, kWideLimbDigits);
}

// The number of decimal digits of 0 < v < 10^16, without a loop: bits * 1233
// / 4096 (1233 / 4096 just above log10(2)) is that count or one less.
FACTPOW_ALWAYS_INLINE std::size_t digit_count(uint64_t v) {
    static constexpr uint64_t kPowers[] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000,
                                           10000000000000000};
    const std::size_t bits = static_cast<std::size_t>(64 - __builtin_clzll(v));
    const std::size_t estimate = (bits * 1233) >> 12;
    return estimate + (v >= kPowers[estimate] ? 1 : 0);
}

// digits[0, 16) = the sixteen digits of limb < 10^16, lowest first.
FACTPOW_ALWAYS_INLINE void write_wide_limb_digits(uint64_t limb, int32_t* digits) {
    const uint64_t high = limb / kLimbBase;
    write_limb_digits(static_cast<uint32_t>(limb - high * kLimbBase), digits);
    write_limb_digits(static_cast<uint32_t>(high), digits + kLimbDigits);
}

}  // namespace

// The product of values below 10^la and 10^lb is below 10^(la + lb), so its
// limbs carry nothing out of the top; it has at least la + lb - 1 digits,
// more than the 16 (na + nb - 2) of all but its top two limbs, so at most
// its top limb is zero.
void small_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out) {
    FACTPOW_CHECK(a.size() <= kSmallProductMaxCells && b.size() <= kSmallProductMaxCells);
    if (is_small_zero(a) || is_small_zero(b)) {
        out.assign(1, 0);
        return;
    }
    uint64_t x[kMaxWideLimbs];
    uint64_t y[kMaxWideLimbs];
    uint64_t limbs[2 * kMaxWideLimbs];
    const std::size_t na = pack_short(a, x);
    const bool squaring = &a == &b;
    const std::size_t nb = squaring ? na : pack_short(b, y);
    wide_limb_product(x, na, squaring ? x : y, nb, squaring, limbs);
    std::size_t top = na + nb - 1;
    if (limbs[top] == 0) --top;
    // The digits on the stack, then one copy to out (the operands are read:
    // out may be either of them). A product of a vector's eight limbs of
    // eight digits or more goes through limbs.h's vector pass; a shorter
    // one limb by limb, the top limb's halves only as far as they go.
    const uint64_t last = limbs[top];
    const std::size_t length = top * kWideLimbDigits + digit_count(last);
    int32_t digits[2 * kMaxWideLimbs * kWideLimbDigits];
    if (length >= kVectorCells) {
        uint32_t halves[4 * kMaxWideLimbs];
        for (std::size_t k = 0; k <= top; ++k) {
            const uint64_t high = limbs[k] / kLimbBase;
            halves[2 * k] = static_cast<uint32_t>(limbs[k] - high * kLimbBase);
            halves[2 * k + 1] = static_cast<uint32_t>(high);
        }
        unpack_limbs(halves, kLimbDigits, length, digits);
    } else {
        for (std::size_t k = 0; k < top; ++k) write_wide_limb_digits(limbs[k], digits + k * kWideLimbDigits);
        if (last < kLimbBase) {
            write_limb_digits(static_cast<uint32_t>(last), digits + top * kWideLimbDigits);
        } else {
            write_wide_limb_digits(last, digits + top * kWideLimbDigits);
        }
    }
    reserve_exactly(out, length);
    out.assign(digits, digits + length);
}

#else

namespace {

constexpr std::size_t kMaxLimbs = limb_count(kSmallProductMaxCells, kLimbDigits);

// limbs[0, k) = the limbs of 10^8 of the cells, k = limb_count(size);
// returns k.
std::size_t pack_small(const DigitCells& cells, uint32_t* limbs) {
    const std::size_t n = cells.size();
    const std::size_t count = limb_count(n, kLimbDigits);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t first = i * kLimbDigits;
        const std::size_t width = std::min<std::size_t>(kLimbDigits, n - first);
        limbs[i] = static_cast<uint32_t>(word_value(cells.data() + first, width));
    }
    return count;
}

}  // namespace

// Column sums: a column takes at most kMaxLimbs products below 10^16,
// far inside 64 bits. The product of values below 10^la and 10^lb is below
// 10^(la + lb), so its limbs carry nothing out of the top.
void small_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out) {
    FACTPOW_CHECK(a.size() <= kSmallProductMaxCells && b.size() <= kSmallProductMaxCells);
    if (is_small_zero(a) || is_small_zero(b)) {
        out.assign(1, 0);
        return;
    }
    uint32_t x[kMaxLimbs];
    uint32_t y[kMaxLimbs];
    const std::size_t na = pack_small(a, x);
    const std::size_t nb = pack_small(b, y);
    // Row i reaches column i + nb - 1 first, which is set to zero just
    // before (no fill of the whole array: for a few limbs its set-up would
    // cost more than the products).
    uint64_t column[2 * kMaxLimbs];
    for (std::size_t j = 0; j < nb; ++j) column[j] = uint64_t{x[0]} * y[j];
    for (std::size_t i = 1; i < na; ++i) {
        column[i + nb - 1] = 0;
        for (std::size_t j = 0; j < nb; ++j) column[i + j] += uint64_t{x[i]} * y[j];
    }
    column[na + nb - 1] = 0;
    // The columns carried into limbs; the product of values below 10^la
    // and 10^lb is below 10^(la + lb), so nothing carries out of the top.
    uint32_t limbs[2 * kMaxLimbs];
    uint64_t carry = 0;
    for (std::size_t k = 0; k < na + nb; ++k) {
        const uint64_t value = column[k] + carry;
        carry = value / kLimbBase;
        limbs[k] = static_cast<uint32_t>(value - carry * kLimbBase);
    }
    FACTPOW_CHECK(carry == 0);
    // The digits on the stack, the top limb's only as far as they go, then
    // one copy to out (the operands are read: out may be either of them).
    std::size_t top = na + nb - 1;
    if (limbs[top] == 0) --top;  // the product has la + lb - 1 digits or more
    int32_t digits[2 * kMaxLimbs * kLimbDigits];
    for (std::size_t k = 0; k < top; ++k) write_limb_digits(limbs[k], digits + k * kLimbDigits);
    std::size_t length = top * kLimbDigits;
    for (uint32_t rest = limbs[top]; rest != 0; rest /= 10) digits[length++] = static_cast<int32_t>(rest % 10);
    reserve_exactly(out, length);
    out.assign(digits, digits + length);
}

#endif

}  // namespace factpow::detail
