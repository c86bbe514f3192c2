// Products of many factors by a balanced tree: the cost of a product grows
// faster than its length (quadratically for long multiplication, as
// L log L for the transform), so joining factors of like length, level
// after level, costs a few full-length products where a running product
// would cost one product per factor.
//
// Products of machine words (the factors of n!, the primes of a binomial
// coefficient) start on limbs of eight digits (base kLimbBase = 10^8,
// least significant first), where the words are small:
//
//   - words are gathered into one multiplier m <= 10^8 while their product
//     stays that small, and each multiplier is applied to a short running
//     product in one pass (a leaf of kProductLeafCells digits or so);
//   - the leaves are joined in pairs by long multiplication on the limbs
//     (kernel/limb_arithmetic.h, whose vector loops do a limb product in a
//     fraction of the time of one step of the pass), level after level,
//     while both factors are short enough for long multiplication to be the
//     method of choice;
//   - the factors left are written out as decimal cells and joined by
//     product_of_cells, which takes the transform.
//
// The pass multiplies limb * m < 10^16, and splits it into high 10^8 + low,
// both below 10^8; the limb becomes low + the high of the limb below + a
// carry of 0 or 1 (the sum is below 2 * 10^8 + 1). Only that one-bit
// carry runs from step to step, so the processor overlaps the
// multiplications and the divisions by the constant of neighbouring limbs.
#include "number/natural/product_tree.h"

#include <algorithm>
#include <utility>

#include "number/kernel/limb_arithmetic.h"
#include "number/kernel/limbs.h"
#include "number/kernel/tuning.h"
#include "number/natural/limb_values.h"
#include "number/natural/multiply.h"

namespace factpow::detail {

namespace {

// limbs *= m for m <= 10^8 (see the top of the file).
void multiply_limbs_by(Limbs& limbs, uint32_t m) {
    uint32_t high = 0;  // of the limb below
    uint32_t carry = 0;
    for (uint32_t& limb : limbs) {
        const uint64_t t = static_cast<uint64_t>(limb) * m;
        const auto t_high = static_cast<uint32_t>(t / kLimbBase);
        const uint32_t sum = static_cast<uint32_t>(t - uint64_t{t_high} * kLimbBase) + high + carry;
        carry = sum >= kLimbBase ? 1 : 0;
        limb = sum - carry * kLimbBase;
        high = t_high;
    }
    const uint32_t top = high + carry;  // below 10^8: high <= (10^8 - 1)^2 / 10^8
    if (top != 0) limbs.push_back(top);
}

// limbs *= m for m <= floor(2^64 / 10^8): limb * m + carry < 10^8 m <= 2^64,
// the carry staying below m ((10^8 - 1) m + carry < 10^8 m), a division on
// the path from step to step.
constexpr uint64_t kWideMultiplierBound = 184467440737ULL;  // floor(2^64 / 10^8)

void multiply_limbs_by_wide(Limbs& limbs, uint64_t m) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs) {
        const uint64_t t = static_cast<uint64_t>(limb) * m + carry;
        carry = t / kLimbBase;
        limb = static_cast<uint32_t>(t - carry * kLimbBase);
    }
    for (; carry != 0; carry /= kLimbBase) limbs.push_back(static_cast<uint32_t>(carry % kLimbBase));
}

// limbs *= w for any word: beyond the wide pass's bound as w1 10^8 + w0, a
// pass for each of w1 and w0 and a sum.
void multiply_limbs_by_word(Limbs& limbs, uint64_t w) {
    if (w <= kLimbBase) return multiply_limbs_by(limbs, static_cast<uint32_t>(w));
    if (w <= kWideMultiplierBound) return multiply_limbs_by_wide(limbs, w);
    Limbs high = limbs;
    multiply_limbs_by_wide(high, w / kLimbBase);
    multiply_limbs_by(limbs, static_cast<uint32_t>(w % kLimbBase));
    limbs.resize(std::max(limbs.size(), high.size() + 1), 0);
    uint32_t carry = 0;
    for (std::size_t i = 0; i + 1 < limbs.size(); ++i) {
        const uint32_t sum = limbs[i + 1] + (i < high.size() ? high[i] : 0) + carry;
        carry = sum >= kLimbBase ? 1 : 0;
        limbs[i + 1] = sum - carry * kLimbBase;
    }
    if (carry != 0) limbs.push_back(carry);
    trim_limbs(limbs);
}

Limbs limb_product(const Limbs& a, const Limbs& b) {
    Limbs out(a.size() + b.size());
    basecase_limb_product(a.data(), a.size(), b.data(), b.size(), false, out.data());
    trim_limbs(out);
    return out;
}

// Words multiplied out from the left into a leaf, small ones gathered into
// one multiplier of at most 10^8 first.
class RunningProduct {
public:
    RunningProduct() { start(); }

    void multiply_by(uint64_t word) {
        if (word > kLimbBase) {
            flush();
            multiply_limbs_by_word(limbs_, word);
            return;
        }
        const uint64_t gathered = pending_ * word;  // at most 10^16: no overflow
        if (gathered <= kLimbBase) {
            pending_ = gathered;
            return;
        }
        flush();
        pending_ = word;
    }
    std::size_t length_in_cells() const { return limbs_.size() * kLimbDigits; }
    Limbs take() {
        flush();
        Limbs out = std::move(limbs_);
        start();
        return out;
    }

private:
    void start() {
        limbs_.clear();
        limbs_.reserve(kProductLeafCells / kLimbDigits + 2);
        limbs_.push_back(1);
    }
    void flush() {
        if (pending_ == 1) return;
        multiply_limbs_by(limbs_, static_cast<uint32_t>(pending_));
        pending_ = 1;
    }

    Limbs limbs_;
    uint64_t pending_ = 1;  // at most kLimbBase
};

// Joins the leaves in pairs on limbs while long multiplication serves both
// factors of every pair (multiply.cpp would choose it for them too), then
// by product_of_cells.
DigitCells product_of_leaves(std::vector<Limbs>&& leaves) {
    const std::size_t most_limbs = tuning.ntt_threshold_balanced_cells / kLimbDigits;
    while (leaves.size() > 1) {
        std::size_t longest = 0;
        for (const Limbs& leaf : leaves) longest = std::max(longest, leaf.size());
        if (longest > most_limbs) break;
        std::vector<Limbs> next;
        next.reserve((leaves.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < leaves.size(); i += 2) next.push_back(limb_product(leaves[i], leaves[i + 1]));
        if (leaves.size() % 2 == 1) next.push_back(std::move(leaves.back()));
        leaves = std::move(next);
    }
    std::vector<DigitCells> factors;
    factors.reserve(leaves.size());
    for (const Limbs& leaf : leaves) factors.push_back(cells_of_limbs(leaf));
    return product_of_cells(std::move(factors));
}

// The product of word_at(0), ..., word_at(count - 1).
template <typename WordAt>
DigitCells product_in_runs(std::size_t count, WordAt word_at) {
    std::vector<Limbs> leaves;
    RunningProduct run;
    for (std::size_t i = 0; i < count; ++i) {
        run.multiply_by(word_at(i));
        if (run.length_in_cells() >= kProductLeafCells) leaves.push_back(run.take());
    }
    leaves.push_back(run.take());
    return product_of_leaves(std::move(leaves));
}

}  // namespace

DigitCells cells_of_word(uint64_t word) {
    DigitCells cells;
    cells.reserve(20);  // 2^64 has 20 digits
    do {
        cells.push_back(static_cast<int32_t>(word % 10));
        word /= 10;
    } while (word != 0);
    return cells;
}

#if FACTPOW_DOUBLE_WORD
DigitCells cells_of_double_word(DoubleWord value) {
    constexpr uint64_t kTenTo19 = power_of_ten(19);
    if (static_cast<uint64_t>(value >> 64) == 0) return cells_of_word(static_cast<uint64_t>(value));
    // Divided by 10^19 while at least that, each remainder 19 digits, and
    // what is left (below 10^19) digit by digit: 39 digits at most.
    int32_t cells[3 * 19];
    std::size_t written = 0;
    for (; value >= kTenTo19; value /= kTenTo19, written += 19) {
        write_chunk_digits(static_cast<uint64_t>(value % kTenTo19), cells + written);
    }
    for (auto top = static_cast<uint64_t>(value); top != 0; top /= 10) cells[written++] = static_cast<int32_t>(top % 10);
    return DigitCells(cells, cells + written);
}
#endif

DigitCells product_of_cells(std::vector<DigitCells>&& factors) {
    if (factors.empty()) return DigitCells(1, 1);
    while (factors.size() > 1) {
        std::vector<DigitCells> next;
        next.reserve((factors.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < factors.size(); i += 2) {
            next.push_back(multiply_cells(factors[i], factors[i + 1]));
            give_back_buffer(std::move(factors[i]));
            give_back_buffer(std::move(factors[i + 1]));
        }
        if (factors.size() % 2 == 1) next.push_back(std::move(factors.back()));
        factors = std::move(next);
    }
    return std::move(factors.front());
}

DigitCells product_of_words(const uint64_t* words, std::size_t count) {
    return product_in_runs(count, [words](std::size_t i) { return words[i]; });
}

DigitCells product_of_range(uint64_t first, uint64_t last) {
    if (last < first) return DigitCells(1, 1);
    return product_in_runs(static_cast<std::size_t>(last - first) + 1, [first](std::size_t i) { return first + i; });
}

}  // namespace factpow::detail
