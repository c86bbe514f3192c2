// The wrap-around product: a * b modulo 10^L - 1, with L = K * N for limbs
// of K digits and a transform of length N = 2^j.
//
// Why it is cheap. With B = 10^K, B^N = 10^L is 1 modulo 10^L - 1, so a
// column j + N of the limb product weighs as much as column j: the cyclic
// convolution of length N (x^N = 1) gives the columns of a * b already
// folded, and carrying them with the carry out of the top limb going back
// in at the bottom gives a * b mod (10^L - 1). No zero padding: a product of
// two L-digit operands costs a transform of length N where the whole
// product needs 2N. A division whose remainder is known to lie in a small
// range needs no more than that (natural/divide_newton.cpp).
//
// Exactness of the columns: both operands have at most N limbs, so for each
// limb i of the one there is at most one limb of the other that lands on a
// given cyclic column, which therefore sums at most min(limbs of a, limbs of
// b) <= N products of limbs below B. wrap_modulus() takes K and N with
// min(N, limbs of the shorter factor) <= max_column_terms(B - 1), so every
// column is below P0 * P1 and recovered exactly. A short factor thus allows
// wider limbs: at 10^8 digits, 6-digit limbs need a transform of 2^24 where
// 5-digit ones need 2^25, and their columns stay exact for a factor of up to
// max_column_terms(10^6 - 1) limbs, about 2.5 * 10^7 digits.
//
// The carry. The carried limbs are a number below B^N plus carries out of
// the top; each such carry c stands for c * B^N = c (mod B^N - 1) and is
// added again at limb 0. Every wrap takes B^N - 1 off the number it stands
// for, so the wraps end (after the first, what wraps is at most 1). The
// result is below B^N: a residue in [0, 10^L - 1], where 10^L - 1 itself,
// all limbs B - 1, is the residue 0 and is written as 0. So out is the
// least residue.
//
// A difference c - a * b modulo 10^L - 1 (a division's remainder check),
// for c of at most 2L cells, takes c's limbs i and i + N together with
// limb i of the product: each sum lies in [-B, 2B) with the carry from
// below, so every carry is -1, 0 or 1, and the one out of the top goes
// back in at the bottom as above (a carry that runs through every limb
// leaves them all 0, or all B - 1 for a borrow, so the one it wraps again
// stops at limb 0). The residue nearest 0
// comes from the top limb (see difference_of). WrappedMultiplier makes
// the fixed factor's transforms once (kernel/convolution.h, CyclicFactor):
// a product by it then costs one forward and one inverse transform per
// prime instead of two forward ones and an inverse.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/kernel/carry.h"
#include "number/kernel/check.h"
#include "number/kernel/convolution.h"
#include "number/kernel/limbs.h"
#include "number/kernel/working_memory.h"
#include "number/natural/multiply.h"

namespace factpow::detail {

namespace {

constexpr int kMaxDigitsPerLimb = 7;
constexpr int kMinDigitsPerLimb = 4;

// limbs[0, n) += value * B^position (mod B^n - 1), carrying around the top.
template <uint64_t Base>
void add_wrapping(uint32_t* limbs, std::size_t n, std::size_t position, uint64_t value) {
    position %= n;
    while (value != 0) {
        const uint64_t sum = limbs[position] + value;
        value = sum / Base;
        limbs[position] = static_cast<uint32_t>(sum - value * Base);
        position = position + 1 == n ? 0 : position + 1;
    }
}

// limbs[0, n) = the cyclic columns carried in base 10^K, reduced modulo
// B^n - 1 (limbs has room for whole carry stretches beyond n).
template <int K>
void carry_wrapped_columns(const LimbProduct& product, std::size_t n, std::vector<uint32_t>& limbs) {
    constexpr uint64_t kBase = power_of_ten(K);
    constexpr std::size_t kChains = kCarryChains;
    constexpr std::size_t kBlock = 64;
    // Carried as kChains stretches side by side (kernel/carry.h); columns
    // past n are zero.
    const std::size_t stretch = limb_count(limb_count(n, kChains), kBlock) * kBlock;
    limbs.resize(kChains * stretch);
    uint64_t exact[kChains][kBlock];
    uint64_t carry[kChains] = {};
    const uint64_t* const exact_rows[kChains] = {exact[0], exact[1], exact[2], exact[3]};
    for (std::size_t offset = 0; offset < stretch; offset += kBlock) {
        uint32_t* const limb_rows[kChains] = {limbs.data() + offset, limbs.data() + stretch + offset,
                                              limbs.data() + 2 * stretch + offset,
                                              limbs.data() + 3 * stretch + offset};
        for (std::size_t c = 0; c < kChains; ++c) product.columns(c * stretch + offset, kBlock, exact[c]);
        carry_chains<kBase>(exact_rows, kBlock, carry, limb_rows);
    }
    // Limbs past n (the top stretch's carry spilling over zero columns) and
    // the carry out of each stretch go back in at their places modulo n.
    for (std::size_t i = n; i < limbs.size(); ++i) {
        const uint32_t spilled = limbs[i];
        limbs[i] = 0;
        add_wrapping<kBase>(limbs.data(), n, i, spilled);
    }
    for (std::size_t c = 0; c < kChains; ++c) add_wrapping<kBase>(limbs.data(), n, (c + 1) * stretch, carry[c]);
    limbs.resize(n);
}

// limbs[0, n) = a * factor modulo B^n - 1, in [0, B^n - 1] (B^n - 1 itself
// is left as it comes: all limbs B - 1).
template <int K>
void wrapped_limbs(const CyclicFactor* factor, CellRange a, std::size_t n, std::vector<uint32_t>& limbs) {
    if (factor == nullptr || a.count == 0) {
        limbs.assign(n, 0);
        return;
    }
    LimbProduct product(limb_count(a.count, K), *factor);
    pack_limbs(a.cells, a.count, K, product.a_limbs());
    product.compute();
    carry_wrapped_columns<K>(product, n, limbs);
}

// Packs the limbs [first, first + count) of the cells of c (zero past its
// top) to out.
template <int K>
void pack_limb_block(CellRange c, std::size_t first, std::size_t count, uint32_t* out) {
    const std::size_t from = first * K;
    const std::size_t cells = from < c.count ? std::min(count * K, c.count - from) : 0;
    const std::size_t packed = limb_count(cells, K);
    if (cells > 0) pack_limbs(c.cells + from, cells, K, out);
    std::fill(out + packed, out + count, 0);
}

// limbs[0, n) = (c - limbs) modulo B^n - 1, for c of at most 2n limbs of K
// digits: limb i of the difference is c_i + c_(i+n) - limbs_i plus the
// carry from below, in [-B, 2B), so each carry is -1, 0 or 1; the one out
// of the top goes back in at the bottom (B^n = 1). The limbs of a long c
// (over 1 MiB of them) are packed a block at a time, on the stack: a
// buffer of them all would be a fifth of the dividend's cells in the
// division that asks (83 MB at 2 * 10^8 digits by 10^8); those of a
// shorter one in one pass, into a buffer of the working memory.
template <int K>
void subtract_from(CellRange c, std::size_t n, std::vector<uint32_t>& limbs) {
    constexpr int64_t kBase = static_cast<int64_t>(power_of_ten(K));
    constexpr std::size_t kBlock = 256;
    constexpr std::size_t kMostPackedAtOnce = (std::size_t{1} << 20) / sizeof(uint32_t);
    const std::size_t c_limbs = limb_count(c.count, K);
    FACTPOW_CHECK(c_limbs <= 2 * n);
    int64_t carry = 0;
    const auto step = [&](std::size_t i, int64_t c_part) {
        const int64_t value = carry + c_part - limbs[i];
        carry = static_cast<int64_t>(value >= kBase) - static_cast<int64_t>(value < 0);
        limbs[i] = static_cast<uint32_t>(value - carry * kBase);
    };
    if (c_limbs <= kMostPackedAtOnce) {
        ScratchBuffer<uint32_t> packed(c_limbs);
        packed->resize(c_limbs);
        pack_limbs(c.cells, c.count, K, packed->data());
        const uint32_t* c_limb = packed->data();
        const std::size_t both = c_limbs > n ? c_limbs - n : 0;  // limbs i with c_i and c_(i+n)
        const std::size_t low = std::min(c_limbs, n);
        std::size_t i = 0;
        for (; i < both; ++i) step(i, int64_t{c_limb[i]} + c_limb[i + n]);
        for (; i < low; ++i) step(i, c_limb[i]);
        for (; i < n; ++i) step(i, 0);
    } else {
        uint32_t low[kBlock];
        uint32_t high[kBlock];
        for (std::size_t first = 0; first < n; first += kBlock) {
            const std::size_t count = std::min(kBlock, n - first);
            pack_limb_block<K>(c, first, count, low);
            pack_limb_block<K>(c, first + n, count, high);
            for (std::size_t j = 0; j < count; ++j) step(first + j, int64_t{low[j]} + high[j]);
        }
    }
    while (carry != 0) {
        const int64_t wrapped = carry;
        carry = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const int64_t value = limbs[j] + (j == 0 ? wrapped : carry);
            carry = value < 0 ? -1 : (value >= kBase ? 1 : 0);
            limbs[j] = static_cast<uint32_t>(value - carry * kBase);
            if (carry == 0) break;
        }
    }
}

// out = the cells of the limbs, normalized. Exactly as many cells as the
// value has digits are written: a caller sizes `out` by the value's bound,
// and growing it past that would take fresh memory on every call.
// With `dropped` > 0, the value / 10^dropped: the limbs below the dropped
// digits are not unpacked, and out needs room for K - 1 cells more than
// the result only.
// The number of digits of the value of the limbs.
template <int K>
std::size_t digit_count(const std::vector<uint32_t>& limbs) {
    std::size_t count = limbs.size();
    while (count > 0 && limbs[count - 1] == 0) --count;
    if (count == 0) return 0;
    std::size_t top_digits = 1;
    for (uint32_t top = limbs[count - 1]; top >= 10; top /= 10) ++top_digits;
    return (count - 1) * K + top_digits;
}

template <int K>
void write_cells(const std::vector<uint32_t>& limbs, DigitCells& out, std::size_t dropped = 0) {
    const std::size_t cells = digit_count<K>(limbs);
    if (cells <= dropped) {
        out.assign(1, 0);
        return;
    }
    const std::size_t first_limb = dropped / K;
    out.resize(cells - first_limb * K);
    unpack_limbs(limbs.data() + first_limb, K, out.size(), out.data());
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(dropped % K));
}

// Whether every limb is B - 1: the number B^n - 1, the residue 0.
template <int K>
bool is_modulus(const std::vector<uint32_t>& limbs) {
    constexpr uint32_t kTopLimb = power_of_ten_u32(K) - 1;
    return std::all_of(limbs.begin(), limbs.end(), [](uint32_t limb) { return limb == kTopLimb; });
}

template <int K>
void product_of(const CyclicFactor* factor, CellRange a, WrapModulus modulus, std::size_t dropped, DigitCells& out) {
    const std::size_t n = std::size_t{1} << modulus.log_length;
    ScratchBuffer<uint32_t> limbs(n + kCarryChains * 64);
    wrapped_limbs<K>(factor, a, n, *limbs);
    if (is_modulus<K>(*limbs)) limbs->assign(n, 0);
    write_cells<K>(*limbs, out, dropped);
}

// The residue r of c - a * factor in [0, B^n - 1] (B^n - 1 standing for 0)
// is above m / 2 = (B / 2) * B^(n-1) - 1/2 exactly when its top limb is at
// least B / 2 (B is even); then r - m is the residue nearer 0, and its
// magnitude m - r is each limb's complement to B - 1 (no borrows).
// `write` takes the limbs of the magnitude.
template <int K, typename Write>
bool difference_of(const CyclicFactor* factor, CellRange c, CellRange a, WrapModulus modulus, Write write) {
    constexpr uint32_t kTopLimb = power_of_ten_u32(K) - 1;
    const std::size_t n = std::size_t{1} << modulus.log_length;
    ScratchBuffer<uint32_t> limbs(n + kCarryChains * 64);
    wrapped_limbs<K>(factor, a, n, *limbs);
    subtract_from<K>(c, n, *limbs);  // the last read of c: out may be its storage
    const bool negative = (*limbs)[n - 1] > kTopLimb / 2;
    if (negative) {
        for (uint32_t& limb : *limbs) limb = kTopLimb - limb;
    }
    return write(*limbs) && negative;
}

// The magnitude into out, normalized; whether it is not zero.
template <int K>
bool difference_of(const CyclicFactor* factor, CellRange c, CellRange a, WrapModulus modulus, DigitCells& out) {
    return difference_of<K>(factor, c, a, modulus, [&](const std::vector<uint32_t>& limbs) {
        write_cells<K>(limbs, out);
        return !is_zero_magnitude(out);
    });
}

// The magnitude's digits into out[0, length), at most `room` of them.
template <int K>
bool difference_of(const CyclicFactor* factor, CellRange c, CellRange a, WrapModulus modulus, int32_t* out,
                   [[maybe_unused]] std::size_t room, std::size_t& length) {
    return difference_of<K>(factor, c, a, modulus, [&](const std::vector<uint32_t>& limbs) {
        length = digit_count<K>(limbs);
        FACTPOW_CHECK(length <= room);
        unpack_limbs(limbs.data(), K, length, out);
        return length > 0;
    });
}

}  // namespace

bool wrapped_columns_exact(WrapModulus modulus, std::size_t shorter_digits) {
    const int k = modulus.digits_per_limb;
    // limb_count(SIZE_MAX, k) would overflow.
    const std::size_t shorter_limbs = shorter_digits / k + (shorter_digits % k != 0 ? 1 : 0);
    const std::size_t terms = std::min(std::size_t{1} << modulus.log_length, shorter_limbs);
    return terms <= max_column_terms(power_of_ten(k) - 1);
}

namespace {

// The modulus of `digits_per_limb`-digit limbs with the shortest transform
// of at least least_digits digits.
WrapModulus shortest_of(std::size_t least_digits, int digits_per_limb) {
    const std::size_t limbs = limb_count(least_digits, digits_per_limb);
    int log_length = 0;
    while ((std::size_t{1} << log_length) < limbs) ++log_length;
    return WrapModulus{digits_per_limb, log_length};
}

}  // namespace

WrapModulus wrap_modulus(std::size_t least_digits, std::size_t shorter_digits) {
    // The widest limbs whose columns stay exact for any factor: wider limbs
    // never need a longer transform.
    WrapModulus chosen = shortest_of(least_digits, kMinDigitsPerLimb);
    for (int k = kMaxDigitsPerLimb; k > kMinDigitsPerLimb; --k) {
        const WrapModulus modulus = shortest_of(least_digits, k);
        if (wrapped_columns_exact(modulus, SIZE_MAX)) {
            chosen = modulus;
            break;
        }
    }
    // Wider ones that a short factor allows, where they shorten the
    // transform (at an equal length, the modulus is the one for any factor).
    for (int k = kMaxDigitsPerLimb; k > chosen.digits_per_limb; --k) {
        const WrapModulus modulus = shortest_of(least_digits, k);
        if (modulus.log_length < chosen.log_length && wrapped_columns_exact(modulus, shorter_digits)) return modulus;
    }
    return chosen;
}

WrappedMultiplier::WrappedMultiplier(CellRange factor, WrapModulus modulus)
    : modulus_(modulus), factor_(nullptr), factor_digits_(factor.count) {
    const int k = modulus.digits_per_limb;
    // Columns are checked per product, where the other factor's length is
    // known (the shorter factor bounds them).
    FACTPOW_CHECK(factor.count <= modulus.digits() && modulus.log_length <= kProductMaxLogLength);
    if (factor.count == 0) return;
    ScratchBuffer<uint32_t> limbs(limb_count(factor.count, k));
    limbs->resize(limb_count(factor.count, k));
    pack_limbs(factor.cells, factor.count, k, limbs->data());
    factor_ = new CyclicFactor(limbs->data(), limbs->size(), modulus.log_length);
}

WrappedMultiplier::~WrappedMultiplier() { delete factor_; }

bool WrappedMultiplier::columns_exact(std::size_t a_count) const {
    const std::size_t factor_digits = factor_ == nullptr ? 0 : factor_digits_;
    return wrapped_columns_exact(modulus_, std::min(a_count, factor_digits));
}

void WrappedMultiplier::product(CellRange a, DigitCells& out) const { product_dropping_low(a, 0, out); }

void WrappedMultiplier::product_dropping_low(CellRange a, std::size_t dropped, DigitCells& out) const {
    FACTPOW_CHECK(a.count <= modulus_.digits() && columns_exact(a.count));
    switch (modulus_.digits_per_limb) {
        case 7: product_of<7>(factor_, a, modulus_, dropped, out); break;
        case 6: product_of<6>(factor_, a, modulus_, dropped, out); break;
        case 5: product_of<5>(factor_, a, modulus_, dropped, out); break;
        default: product_of<4>(factor_, a, modulus_, dropped, out); break;
    }
}

bool WrappedMultiplier::subtract_product(CellRange c, CellRange a, DigitCells& out) const {
    FACTPOW_CHECK(a.count <= modulus_.digits() && c.count <= 2 * modulus_.digits() && columns_exact(a.count));
    switch (modulus_.digits_per_limb) {
        case 7: return difference_of<7>(factor_, c, a, modulus_, out);
        case 6: return difference_of<6>(factor_, c, a, modulus_, out);
        case 5: return difference_of<5>(factor_, c, a, modulus_, out);
        default: return difference_of<4>(factor_, c, a, modulus_, out);
    }
}

bool WrappedMultiplier::subtract_product(CellRange c, CellRange a, int32_t* out, std::size_t room,
                                         std::size_t& length) const {
    FACTPOW_CHECK(a.count <= modulus_.digits() && c.count <= 2 * modulus_.digits() && columns_exact(a.count));
    switch (modulus_.digits_per_limb) {
        case 7: return difference_of<7>(factor_, c, a, modulus_, out, room, length);
        case 6: return difference_of<6>(factor_, c, a, modulus_, out, room, length);
        case 5: return difference_of<5>(factor_, c, a, modulus_, out, room, length);
        default: return difference_of<4>(factor_, c, a, modulus_, out, room, length);
    }
}

void wrapped_product(CellRange a, CellRange b, WrapModulus modulus, DigitCells& out) {
    WrappedMultiplier(b, modulus).product(a, out);
}

namespace {

// The butterflies of one transform of length 2^log_length.
uint64_t transform_steps(int log_length) { return (uint64_t{1} << log_length) * static_cast<uint64_t>(log_length); }

}  // namespace

bool wrapped_product_pays(std::size_t a_count, std::size_t b_count, WrapModulus modulus, std::size_t uses) {
    const int k = modulus.digits_per_limb;
    const ConvolutionLayout whole =
        choose_convolution_layout(limb_count(a_count, k), limb_count(b_count, k), kProductMaxLogLength);
    if (!whole.fits) return true;
    // Two forward transforms and an inverse, and as many of the side
    // transform's length where it has one.
    uint64_t whole_steps = 3 * transform_steps(whole.log_length);
    if (whole.fold == Fold::kLowTransform || whole.fold == Fold::kSplit) {
        whole_steps += 3 * transform_steps(whole.side_log_length);
    }
    // By a made factor: a forward and an inverse transform per product, and
    // a product's worth for making the factor.
    return (uses + 1) * 2 * transform_steps(modulus.log_length) <= uses * whole_steps;
}

}  // namespace factpow::detail
