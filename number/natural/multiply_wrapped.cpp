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
// b) <= N products of limbs below B. wrap_modulus() takes K and N with N <=
// max_column_terms(B - 1), so every column is below P0 * P1 and recovered
// exactly.
//
// The carry. The carried limbs are a number below B^N plus carries out of
// the top; each such carry c stands for c * B^N = c (mod B^N - 1) and is
// added again at limb 0. Every wrap takes B^N - 1 off the number it stands
// for, so the wraps end (after the first, what wraps is at most 1). The
// result is below B^N: a residue in [0, 10^L - 1], where 10^L - 1 itself,
// all L cells nines, is the residue 0 and is written as 0. So out is the
// least residue.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/kernel/carry.h"
#include "number/kernel/check.h"
#include "number/kernel/convolution.h"
#include "number/kernel/limbs.h"
#include "number/kernel/tuning.h"
#include "number/kernel/working_memory.h"
#include "number/natural/multiply.h"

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

template <int K>
void wrapped_product_of(CellRange a, CellRange b, WrapModulus modulus, DigitCells& out) {
    const std::size_t n = std::size_t{1} << modulus.log_length;
    const std::size_t na = limb_count(a.count, K);
    const std::size_t nb = limb_count(b.count, K);
    ScratchBuffer<uint32_t> limbs(n + kCarryChains * 64);
    {
        LimbProduct product(na, nb, LimbProduct::WrapAround{modulus.log_length});
        pack_limbs(a.cells, a.count, K, product.a_limbs());
        pack_limbs(b.cells, b.count, K, product.b_limbs());
        product.compute();
        carry_wrapped_columns<K>(product, n, *limbs);
    }
    const std::size_t digits = modulus.digits();
    out.resize(digits);
    // 10^L - 1 is the residue 0.
    constexpr uint32_t kTopLimb = power_of_ten_u32(K) - 1;
    if (std::all_of(limbs->begin(), limbs->end(), [](uint32_t limb) { return limb == kTopLimb; })) {
        std::fill(out.begin(), out.end(), 0);
        return;
    }
    unpack_limbs(limbs->data(), K, digits, out.data());
}

}  // namespace

WrapModulus wrap_modulus(std::size_t least_digits) {
    for (int k = kMaxDigitsPerLimb; k > kMinDigitsPerLimb; --k) {
        const std::size_t limbs = limb_count(least_digits, k);
        int log_length = 0;
        while ((std::size_t{1} << log_length) < limbs) ++log_length;
        if ((std::size_t{1} << log_length) <= max_column_terms(power_of_ten(k) - 1)) return WrapModulus{k, log_length};
    }
    int log_length = 0;
    while ((std::size_t{1} << log_length) < limb_count(least_digits, kMinDigitsPerLimb)) ++log_length;
    return WrapModulus{kMinDigitsPerLimb, log_length};
}

void wrapped_product(CellRange a, CellRange b, WrapModulus modulus, DigitCells& out) {
    const std::size_t digits = modulus.digits();
    NUMBER_CHECK(a.count <= digits && b.count <= digits && modulus.log_length <= kProductMaxLogLength);
    if (a.count == 0 || b.count == 0) {
        out.assign(digits, 0);
        return;
    }
    switch (modulus.digits_per_limb) {
        case 7: wrapped_product_of<7>(a, b, modulus, out); break;
        case 6: wrapped_product_of<6>(a, b, modulus, out); break;
        case 5: wrapped_product_of<5>(a, b, modulus, out); break;
        default: wrapped_product_of<4>(a, b, modulus, out); break;
    }
}

bool wrapped_product_pays(std::size_t a_count, std::size_t b_count, WrapModulus modulus) {
    if (std::min(a_count, b_count) < tuning.ntt_threshold_cells) return false;  // long multiplication's range
    const int k = modulus.digits_per_limb;
    const ConvolutionLayout whole =
        choose_convolution_layout(limb_count(a_count, k), limb_count(b_count, k), kProductMaxLogLength);
    return !whole.fits || modulus.log_length <= whole.log_length;
}
