// Short division: a divisor below 10^12 is one machine word, and the
// dividend is consumed several digits per step, each step one division of
// a machine word done by a multiplication; divisors up to 10^18 (a built-in
// integer operand) take fewer digits per division.
//
// A remainder alone needs no chain of divisions. For a divisor d below
// 2^32, a block of K cells c[0, K) stands for sum c[j] * 10^j, which is
// congruent mod d to sum (c[2k] + 10 c[2k+1]) * w[k] with w[k] = 10^(2k)
// mod d: a dot product of the pairs of cells with weights below 2^32, whose
// products are independent (a vector pass, kernel/digit_sums.h) and whose
// sum stays below K/2 * 99 * 2^32, far from 2^64. The blocks then go from
// the top by Horner's rule, r = (r * (10^K mod d) + (block sum mod d)) mod
// d, which needs r * (10^K mod d) + (d - 1) < d^2 <= 2^64: two reductions
// by d per K cells instead of one per few cells, and only one of them on
// the chain from block to block.
#include <algorithm>
#include <cstdint>

#include "number/kernel/check.h"
#include "number/kernel/digit_sums.h"
#include "number/kernel/double_word.h"
#include "number/kernel/limbs.h"
#include "number/natural/digit_groups.h"
#include "number/natural/divide.h"

namespace factpow::detail {

namespace {

// The running remainder r < d < 10^k takes 19 - k digits per step (at
// least kLeastDigitsPerStep, as k is at most kWordDivisorMaxDigits):
// r * 10^(19-k) + chunk < 10^19 < 2^64, and each step's quotient is below
// 10^(19-k). The smaller the divisor, the fewer the steps.
constexpr std::size_t kWordDigits = 19;
constexpr std::size_t kLeastDigitsPerStep = kWordDigits - kWordDivisorMaxDigits;
static_assert(kLeastDigitsPerStep >= 1, "a step must consume a digit");

// Division of words by a fixed divisor d by a multiplication with
// m = floor((2^64 - 1) / d) instead of a division instruction, which takes
// several times as long. m = 2^64 / d - e with 0 < e <= 1, so for n < 2^64
// the estimate floor(n * m / 2^64) lies within n * e / 2^64 < 1 below n / d:
// it is the quotient or one less, and one comparison corrects it. Without
// 128-bit products (32-bit builds) it is the plain division.
class WordDivisor {
public:
    explicit WordDivisor(uint64_t d) : d_(d), reciprocal_(~uint64_t{0} / d) {}

    // n / d, with `rest` = n mod d.
    FACTPOW_ALWAYS_INLINE uint64_t divide(uint64_t n, uint64_t& rest) const {
#if FACTPOW_DOUBLE_WORD
        uint64_t quotient = static_cast<uint64_t>((DoubleWord{n} * reciprocal_) >> 64);
        rest = n - quotient * d_;
        if (rest >= d_) {
            ++quotient;
            rest -= d_;
        }
        return quotient;
#else
        rest = n % d_;
        return n / d_;
#endif
    }

private:
    uint64_t d_;
    uint64_t reciprocal_;
};

// The digits a step takes for a divisor below 10^k.
std::size_t digits_per_step(uint64_t divisor) {
    std::size_t k = 1;
    while (k < kWordDivisorMaxDigits && divisor >= power_of_ten(static_cast<int>(k))) ++k;
    return kWordDigits - k;
}

// The running remainder r < d becomes r * 10^step + the next `step` cells
// below `position` (taken top first); returns the new value, below
// d * 10^step. `scale` is 10^step.
FACTPOW_ALWAYS_INLINE uint64_t take_cells(uint64_t rest, const int32_t* cells, std::size_t& position,
                                          std::size_t step, uint64_t scale) {
    uint64_t chunk = 0;
    for (std::size_t k = 0; k < step; ++k) chunk = chunk * 10 + static_cast<uint64_t>(cells[--position]);
    return rest * scale + chunk;
}

// cells[0, count) = the count digits of value < 10^count, eight at a time
// by write_limb_digits, whose digit splits overlap, then one by one.
FACTPOW_ALWAYS_INLINE void write_digits(uint64_t value, std::size_t count, int32_t* cells) {
    for (; count >= kLimbDigits; count -= kLimbDigits, cells += kLimbDigits) {
        write_limb_digits(static_cast<uint32_t>(value % kLimbBase), cells);
        value /= kLimbBase;
    }
    for (std::size_t k = 0; k < count; ++k, value /= 10) cells[k] = static_cast<int32_t>(value % 10);
}

// The first step takes the odd-sized top chunk so that later steps are
// full; at least one cell is consumed per step.
std::size_t first_step(std::size_t count, std::size_t step) {
    const std::size_t first = count % step;
    return first == 0 ? step : first;
}

// Divisors past kWordDivisorMaxDigits digits (up to 10^18) take at most
// this many digits a step, by the division instruction.
constexpr int kDigitsPerStep = 7;

// The running remainder r < divisor takes `digits_per_step` cells at a time,
// top first; each step's quotient digits go to the cells just read, so q
// may be a itself. r * 10^step + chunk < divisor * 10^step must fit 64 bits.
uint64_t divide_by_word_pass(const int32_t* a, std::size_t a_count, uint64_t divisor, int digits_per_step,
                             int32_t* q) {
    uint64_t rest = 0;
    std::size_t position = a_count;  // cells [position, a_count) are consumed
    // The first step takes the odd-sized top chunk so that later steps are
    // full; at least one cell is consumed per step.
    const auto full_step = static_cast<std::size_t>(digits_per_step);
    std::size_t step = a_count % full_step;
    if (step == 0) step = full_step;
    uint64_t scale = power_of_ten(static_cast<int>(step));
    while (position > 0) {
        uint64_t chunk = 0;
        for (std::size_t k = 0; k < step; ++k) chunk = chunk * 10 + static_cast<uint64_t>(a[--position]);
        const uint64_t current = rest * scale + chunk;
        rest = current % divisor;
        if (q) {
            uint64_t part = current / divisor;  // below 10^step
            for (std::size_t k = 0; k < step; ++k, part /= 10) q[position + k] = static_cast<int32_t>(part % 10);
        }
        step = full_step;
        scale = power_of_ten(digits_per_step);
    }
    return rest;
}

// The most cells a step takes for a divisor below 10^kWordDivisorMaxDigits
// (see kDigitsPerStep), and for a larger word: 10^19 < 2^64.
int digits_per_step_for(uint64_t divisor) {
    int digits = 1;
    for (uint64_t rest = divisor; rest >= 10; rest /= 10) ++digits;
    return std::min(kDigitsPerStep, 19 - digits);
}

// The cells a block takes in the weighted remainder, and the shortest
// dividend that repays the making of the weights (about 130 reductions).
constexpr std::size_t kWeightedBlockCells = 256;
constexpr std::size_t kWeightedRemainderMinCells = 1024;

// The remainder of cells[0, count) by d < 2^32 as weighted block sums (see
// the top of this file).
uint64_t weighted_remainder(const int32_t* cells, std::size_t count, uint32_t d) {
    const WordDivisor by(d);
    const auto reduce = [&by](uint64_t n) {
        uint64_t rest;
        static_cast<void>(by.divide(n, rest));
        return rest;
    };
    // w[k] = 10^(2k) mod d: the first eight directly, each later one from
    // the one eight below it, so that eight chains run side by side.
    constexpr std::size_t kDirect = 8;
    constexpr std::size_t kPairs = kWeightedBlockCells / 2;
    uint32_t weights[kPairs];
    for (std::size_t k = 0; k < kDirect; ++k) {
        weights[k] = static_cast<uint32_t>(reduce(power_of_ten(static_cast<int>(2 * k))));
    }
    const uint64_t step = reduce(power_of_ten(2 * kDirect));
    for (std::size_t k = kDirect; k < kPairs; ++k) {
        weights[k] = static_cast<uint32_t>(reduce(weights[k - kDirect] * step));
    }
    const uint64_t block_weight = reduce(weights[kPairs - kDirect] * step);  // 10^K mod d
    // The top block takes the odd-sized rest, so the blocks below are full.
    std::size_t top = count % kWeightedBlockCells;
    if (top == 0) top = kWeightedBlockCells;
    std::size_t position = count - top;
    uint64_t rest = reduce(weighted_pair_sum(cells + position, weights, top));
    while (position > 0) {
        position -= kWeightedBlockCells;
        const uint64_t block = reduce(weighted_pair_sum(cells + position, weights, kWeightedBlockCells));
        rest = reduce(rest * block_weight + block);
    }
    return rest;
}

#if FACTPOW_DOUBLE_WORD
// The remainder of a long dividend by any word, with the divisor's
// reciprocal in place of division instructions, over chunks of sixteen
// cells, in four lanes of the dividend at once: each lane's remainder is a
// chain of dependent steps, and four chains keep the processor busy where
// one would wait on each step. The remainders are kept shifted left as the
// divisor is (NormalizedDivisor wants its top bit set).
class WordModulus {
public:
    explicit WordModulus(uint64_t d) : shift_(leading_zeros(d)), divisor_(d << shift_) {}

    // (rest * 10^16 + chunk) mod d, shifted, for a shifted rest < d << shift
    // and chunk < 10^16: the value is below d * 2^64, so the division's
    // high word is below the shifted divisor.
    FACTPOW_ALWAYS_INLINE uint64_t step(uint64_t shifted_rest, uint64_t chunk) const {
        const DoubleWord t = DoubleWord{shifted_rest} * kChunkBase + (DoubleWord{chunk} << shift_);
        uint64_t high = static_cast<uint64_t>(t >> 64);
        divisor_.divide(high, static_cast<uint64_t>(t));
        return high;
    }
    // a * b mod d, shifted, for a shifted a < d << shift and any word b:
    // (a * b) << shift is below (d << shift) * 2^64.
    uint64_t multiply(uint64_t shifted_a, uint64_t b) const { return reduce(DoubleWord{shifted_a} * b); }
    // a + b mod d, shifted, for shifted a and b.
    uint64_t add(uint64_t shifted_a, uint64_t shifted_b) const { return reduce(DoubleWord{shifted_a} + shifted_b); }
    uint64_t unshift(uint64_t shifted) const { return shifted >> shift_; }
    // t mod (d << shift), for t below (d << shift) * 2^64.
    uint64_t reduce(DoubleWord t) const {
        uint64_t high = static_cast<uint64_t>(t >> 64);
        divisor_.divide(high, static_cast<uint64_t>(t));
        return high;
    }

    static constexpr uint64_t kChunkBase = 10000000000000000ULL;  // 10^16

private:
    static int leading_zeros(uint64_t d) {
        int count = 0;
        for (; (d & (uint64_t{1} << 63)) == 0; d <<= 1) ++count;
        return count;
    }
    int shift_;
    NormalizedDivisor divisor_;
};

constexpr std::size_t kChunkCells = 16;
constexpr std::size_t kLanes = 4;
// The shortest dividend whose remainder the lanes take, for a divisor below
// 10^kWordDivisorMaxDigits: shorter ones take the chained steps.
constexpr std::size_t kLanesMinCells = 256;

// The value of the sixteen cells from `cells` (fewer when `count` is
// less), as independent products rather than a chain of multiply-adds.
uint64_t chunk_value(const int32_t* cells, std::size_t count) {
    if (count < kChunkCells) return word_value(cells, count);
    uint64_t parts[4];
    for (int p = 0; p < 4; ++p) {
        const int32_t* c = cells + 4 * p;
        parts[p] = static_cast<uint64_t>(c[0]) + 10 * static_cast<uint64_t>(c[1]) + 100 * static_cast<uint64_t>(c[2]) +
                   1000 * static_cast<uint64_t>(c[3]);
    }
    return (parts[0] + 10000 * parts[1]) + 100000000 * (parts[2] + 10000 * parts[3]);
}

uint64_t lanes_remainder(const int32_t* a, std::size_t n, uint64_t d) {
    const WordModulus modulus(d);
    const std::size_t chunks = (n + kChunkCells - 1) / kChunkCells;
    // The lanes hold full chunks only; the top lane takes the rest, a
    // partial top chunk included, one chunk at a time.
    const std::size_t lane_chunks = n / kChunkCells / kLanes;
    const auto chunk = [&](std::size_t index) {
        const std::size_t first = index * kChunkCells;
        return chunk_value(a + first, std::min(kChunkCells, n - first));
    };
    uint64_t rest[kLanes] = {};
    // The top lane's extra chunks first, then all lanes a step at a time.
    std::size_t top = chunks;
    for (; top > kLanes * lane_chunks; --top) rest[kLanes - 1] = modulus.step(rest[kLanes - 1], chunk(top - 1));
    // The lanes' cells go into limbs of eight digits a block at a time (a
    // vectorized pass), two limbs to a chunk.
    constexpr std::size_t kBlockChunks = 32;
    uint32_t limbs[kLanes][2 * kBlockChunks];
    for (std::size_t end = lane_chunks; end > 0;) {
        const std::size_t begin = end > kBlockChunks ? end - kBlockChunks : 0;
        const std::size_t count = end - begin;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            pack_limbs(a + (lane * lane_chunks + begin) * kChunkCells, count * kChunkCells, kLimbDigits, limbs[lane]);
        }
        for (std::size_t k = count; k-- > 0;) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                const uint64_t value = uint64_t{limbs[lane][2 * k + 1]} * kLimbBase + limbs[lane][2 * k];
                rest[lane] = modulus.step(rest[lane], value);
            }
        }
        end = begin;
    }
    // Each lane stands lane_chunks chunks above the one below it:
    // (((r3 * P + r2) * P + r1) * P + r0) mod d, P = 10^(16 * lane_chunks).
    const uint64_t one = modulus.step(0, 1);  // shifted, as every value here
    uint64_t power = one;
    uint64_t square = modulus.multiply(one, WordModulus::kChunkBase);
    for (std::size_t e = lane_chunks; e != 0; e >>= 1) {
        if (e & 1) power = modulus.multiply(power, modulus.unshift(square));
        square = modulus.multiply(square, modulus.unshift(square));
    }
    uint64_t total = rest[kLanes - 1];
    for (std::size_t lane = kLanes - 1; lane-- > 0;) {
        total = modulus.add(modulus.multiply(total, modulus.unshift(power)), rest[lane]);
    }
    return modulus.unshift(total);
}
#endif

// Divisors below these take whole limbs of b = 10^8 a step: two limbs for
// r * 10^16 + chunk < 10^3 * 10^16 < 2^64, one for r * 10^8 + limb <
// 10^11 * 10^8 < 2^64. A limb's cells convert by the scalar digit groups,
// whose steps overlap, where a step of another size goes digit by digit.
constexpr uint64_t kTwoLimbStepBelow = 1000;
constexpr uint64_t kOneLimbStepBelow = power_of_ten(11);

// The running remainder takes kLimbs limbs of cells a step, top first,
// after the odd-sized top chunk. With kQuotient each step's quotient digits
// go to out, over the cells the step consumed (out may be a itself); without
// it only the remainder is kept.
template <std::size_t kLimbs, bool kQuotient>
uint64_t divide_in_limb_steps(const int32_t* a, std::size_t count, const WordDivisor& by, int32_t* out) {
    constexpr std::size_t kCells = kLimbs * kLimbDigits;
    constexpr uint64_t kScale = power_of_ten(static_cast<int>(kCells));
    std::size_t position = count - count % kCells;  // cells [position, count) are consumed
    uint64_t rest = 0;
    if (position < count) {
        uint64_t part = by.divide(word_value(a + position, count - position), rest);
        if (kQuotient) {
            for (std::size_t k = position; k < count; ++k, part /= 10) out[k] = static_cast<int32_t>(part % 10);
        }
    }
    while (position > 0) {
        position -= kCells;
        uint64_t chunk = eight_digit_value(a + position);
        if (kLimbs == 2) chunk += uint64_t{eight_digit_value(a + position + kLimbDigits)} * kLimbBase;
        const uint64_t part = by.divide(rest * kScale + chunk, rest);  // below 10^kCells
        if (kQuotient) {
            if (kLimbs == 2) {
                const uint64_t high = part / kLimbBase;
                write_eight_digits(static_cast<uint32_t>(part - high * kLimbBase), out + position);
                write_eight_digits(static_cast<uint32_t>(high), out + position + kLimbDigits);
            } else {
                write_eight_digits(static_cast<uint32_t>(part), out + position);
            }
        }
    }
    return rest;
}

// The remainder by a chain of steps, each a division by multiplication
// (WordDivisor) of the running remainder and the next cells.
uint64_t chained_word_remainder(const int32_t* cells, std::size_t count, uint64_t divisor) {
    const WordDivisor by(divisor);
    if (divisor < kTwoLimbStepBelow) return divide_in_limb_steps<2, false>(cells, count, by, nullptr);
    if (divisor < kOneLimbStepBelow) return divide_in_limb_steps<1, false>(cells, count, by, nullptr);
    const std::size_t full_step = digits_per_step(divisor);
    const uint64_t full_scale = power_of_ten(static_cast<int>(full_step));
    uint64_t rest = 0;
    std::size_t position = count;
    std::size_t step = first_step(count, full_step);
    uint64_t scale = power_of_ten(static_cast<int>(step));
    for (; position > 0; step = full_step, scale = full_scale) {
        by.divide(take_cells(rest, cells, position, step, scale), rest);
    }
    return rest;
}

}  // namespace

uint64_t divide_by_word_into(DigitCells& quotient, uint64_t divisor) {
    FACTPOW_CHECK(divisor != 0 && divisor < kLargestDividingWord);
    const std::size_t n = significant_length(quotient);
    // A divisor of up to kWordDivisorMaxDigits digits takes the pass by
    // multiplication with its reciprocal; a wider one the division instruction.
    const uint64_t rest = divisor < power_of_ten(kWordDivisorMaxDigits)
                              ? word_divide_in_place(quotient.data(), n, divisor)
                              : divide_by_word_pass(quotient.data(), n, divisor, digits_per_step_for(divisor),
                                                    quotient.data());
    const std::size_t previous = quotient.size();
    quotient.resize(n);
    trim_zero_cells(quotient);
    release_after_shrinking(quotient, previous);
    return rest;
}

uint64_t word_remainder(const DigitCells& dividend, uint64_t divisor) {
    FACTPOW_CHECK(divisor != 0 && divisor < kLargestDividingWord);
    const std::size_t n = significant_length(dividend);
    if (divisor < power_of_ten(kWordDivisorMaxDigits)) return word_remainder(dividend.data(), n, divisor);
#if FACTPOW_DOUBLE_WORD
    // Below four chunks a lane would be empty.
    if (n >= kLanes * kChunkCells) return lanes_remainder(dividend.data(), n, divisor);
#endif
    return divide_by_word_pass(dividend.data(), n, divisor, digits_per_step_for(divisor), nullptr);
}


// The quotient digits of a step go to the cells the step consumed, so the
// quotient is written over the dividend, most significant step first.
uint64_t word_divide_in_place(int32_t* cells, std::size_t count, uint64_t divisor) {
    FACTPOW_CHECK(divisor != 0 && divisor < power_of_ten(kWordDivisorMaxDigits));
    const WordDivisor by(divisor);
    if (divisor < kTwoLimbStepBelow) return divide_in_limb_steps<2, true>(cells, count, by, cells);
    if (divisor < kOneLimbStepBelow) return divide_in_limb_steps<1, true>(cells, count, by, cells);
    const std::size_t full_step = digits_per_step(divisor);
    const uint64_t full_scale = power_of_ten(static_cast<int>(full_step));
    uint64_t rest = 0;
    std::size_t position = count;  // cells [position, count) are consumed
    std::size_t step = first_step(count, full_step);
    uint64_t scale = power_of_ten(static_cast<int>(step));
    for (; position > 0; step = full_step, scale = full_scale) {
        const uint64_t part = by.divide(take_cells(rest, cells, position, step, scale), rest);  // below 10^step
        write_digits(part, step, cells + position);
    }
    return rest;
}

// A long dividend takes the weighted block sums (a divisor below 2^32) or
// the lanes (a larger one); a short one the chain of steps, which needs no
// set-up.
uint64_t word_remainder(const int32_t* cells, std::size_t count, uint64_t divisor) {
    FACTPOW_CHECK(divisor != 0 && divisor < power_of_ten(kWordDivisorMaxDigits));
    if (count >= kWeightedRemainderMinCells && divisor <= UINT32_MAX) {
        return weighted_remainder(cells, count, static_cast<uint32_t>(divisor));
    }
#if FACTPOW_DOUBLE_WORD
    // Below kLanesMinCells the chain of whole-limb steps is as fast, with no
    // set-up (and below four chunks a lane would be empty).
    if (count >= kLanesMinCells) return lanes_remainder(cells, count, divisor);
#endif
    return chained_word_remainder(cells, count, divisor);
}

std::size_t write_word_cells(uint64_t value, int32_t* cells) {
    std::size_t count = 0;
    do {
        cells[count++] = static_cast<int32_t>(value % 10);
        value /= 10;
    } while (value != 0);
    return count;
}

void word_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                 DigitCells* quotient, DigitCells& remainder) {
    FACTPOW_CHECK(d_count > 0 && d_count <= kWordDivisorMaxDigits && a_count >= d_count && d[d_count - 1] != 0);
    const uint64_t divisor = word_value(d, d_count);
    uint64_t rest;
    if (quotient) {
        quotient->assign(a, a + a_count);
        rest = word_divide_in_place(quotient->data(), a_count, divisor);
        trim_zero_cells(*quotient);
    } else {
        rest = word_remainder(a, a_count, divisor);
    }
    int32_t cells[kWordDivisorMaxDigits];
    remainder.assign(cells, cells + write_word_cells(rest, cells));
}

}  // namespace factpow::detail
