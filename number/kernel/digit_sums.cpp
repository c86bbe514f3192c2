// Sums and differences of decimal digit cells, 64 columns a step, their
// carries found by one word addition (the method is explained in
// digit_sums.h). The portable twins find the masks cell by cell; the AVX2
// twins eight cells to a vector compare.
#include "number/kernel/digit_sums.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "number/kernel/twins.h"

#if FACTPOW_VECTOR_KERNELS
#include <immintrin.h>
#endif

namespace factpow::detail {

namespace {

constexpr std::size_t kColumnsPerStep = 64;  // the bits of a word of masks
constexpr std::size_t kFewestMaskedColumns = 8;  // fewer go cell by cell or two to a word

// The columns of a sum: a[i] + b[i], which generates a carry from 10 on and
// propagates one at 9; a column that received carry c becomes a digit.
struct Addition {
    static constexpr bool kDifference = false;
    static int32_t column(int32_t a, int32_t b) { return a + b; }
    static bool generates(int32_t t) { return t > 9; }
    static bool propagates(int32_t t) { return t == 9; }
    static int32_t settle(int32_t t, int32_t c) {
        t += c;
        return t - (t > 9 ? 10 : 0);
    }
};

// The columns of a difference: a[i] - b[i], which generates a borrow below
// 0 and propagates one at 0.
struct Subtraction {
    static constexpr bool kDifference = true;
    static int32_t column(int32_t a, int32_t b) { return a - b; }
    static bool generates(int32_t t) { return t < 0; }
    static bool propagates(int32_t t) { return t == 0; }
    static int32_t settle(int32_t t, int32_t c) {
        t -= c;
        return t + (t < 0 ? 10 : 0);
    }
};

// The carries into `count` <= 64 columns (bit i for column i) from the
// masks of the columns that generate and propagate one and the carry in;
// `carry` becomes the carry out of the top column. A carry entering from
// (g << 1) | carry never meets the ripple from below at the same bit (a
// column does not both generate and propagate). Bit i of the carries
// depends only on the masks' bits below and at i, so below 64 columns the
// carry out is bit `count` of the carries, whatever the masks hold above;
// for 64 columns it is the top generate or the word addition's own carry.
FACTPOW_ALWAYS_INLINE uint64_t carries_into(uint64_t g, uint64_t p, std::size_t count, uint32_t& carry) {
    const uint64_t entering = (g << 1) | carry;
    const uint64_t sum = entering + p;
    const uint64_t carries = sum ^ p;
    if (count == kColumnsPerStep) {
        carry = static_cast<uint32_t>((g >> 63) | (sum < entering ? 1u : 0u));
    } else {
        carry = static_cast<uint32_t>((carries >> count) & 1);
    }
    return carries;
}

// One step of at most 64 columns, cell by cell.
template <typename Op>
FACTPOW_ALWAYS_INLINE uint32_t step_cells(const int32_t* a, const int32_t* b, std::size_t count, uint32_t carry,
                                         int32_t* out) {
    uint64_t g = 0;
    uint64_t p = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t t = Op::column(a[i], b[i]);
        out[i] = t;  // out may be a or b: cell i of each is read already
        g |= static_cast<uint64_t>(Op::generates(t)) << i;
        p |= static_cast<uint64_t>(Op::propagates(t)) << i;
    }
    if ((g | carry) == 0) return 0;  // no carry anywhere: the columns are digits
    const uint64_t c = carries_into(g, p, count, carry);
    for (std::size_t i = 0; i < count; ++i) out[i] = Op::settle(out[i], static_cast<int32_t>((c >> i) & 1));
    return carry;
}

// A few columns, the carry taken from each to the next: for so few, the
// chain costs less than finding the masks.
template <typename Op>
FACTPOW_ALWAYS_INLINE uint32_t ripple_cells(const int32_t* a, const int32_t* b, std::size_t count, uint32_t carry,
                                           int32_t* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t t = Op::column(a[i], b[i]);
        const int32_t settled = Op::settle(t, static_cast<int32_t>(carry));
        carry = Op::generates(t) || (Op::propagates(t) && carry != 0) ? 1 : 0;
        out[i] = settled;
    }
    return carry;
}

// Two cells to a machine word, the carry taken by the processor's own add
// with carry: a few columns cost one dependent step per two cells this way,
// where a vector step waits on a chain of some thirty cycles (loads, packs,
// mask, carry word, table loads). A word
// holds cells 2j and 2j + 1 in its low and high halves (the order of a
// little-endian processor; elsewhere the columns ripple). Each half of
// a + b is a column t of 0..18; adding 2^32 - 10 to each half, with the
// carry in, carries out of a half exactly when t + carry >= 10, into the
// half above or out of the word, and leaves t + carry - 10 there. A half
// that did not carry holds 2^32 - 10 + t + carry, its top bit set, and
// gets its 2^32 - 10 back. A difference is a sum with the nines'
// complement: a - b - borrow = a + (9 - b) + (1 - borrow) - 10.
#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__)
#define FACTPOW_CELL_PAIRS (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
#elif defined(_MSC_VER)
#define FACTPOW_CELL_PAIRS 1
#else
#define FACTPOW_CELL_PAIRS 0
#endif

constexpr std::size_t kMostPairedColumns = 12;  // more go to the vector steps

FACTPOW_ALWAYS_INLINE uint64_t add_with_carry(uint64_t x, uint64_t y, uint32_t& carry) {
#if FACTPOW_VECTOR_KERNELS && defined(__x86_64__)
    unsigned long long sum;
    carry = _addcarry_u64(static_cast<unsigned char>(carry), x, y, &sum);
    return sum;
#else
    const uint64_t partial = x + y;
    const uint64_t sum = partial + carry;
    carry = (partial < x ? 1u : 0u) | (sum < partial ? 1u : 0u);
    return sum;
#endif
}

template <typename Op>
FACTPOW_ALWAYS_INLINE uint32_t paired_cells(const int32_t* a, const int32_t* b, std::size_t count, uint32_t carry,
                                           int32_t* out) {
#if FACTPOW_CELL_PAIRS
    constexpr bool kDifference = Op::kDifference;
    constexpr uint64_t kBothHalves = 0x0000000100000001;
    constexpr uint64_t kBias = 0xfffffff6;  // 2^32 - 10
    uint32_t c = kDifference ? 1 - carry : carry;
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (kDifference) y = 9 * kBothHalves - y;  // no half borrows: cells are 0..9
        uint64_t w = add_with_carry(x + y, kBias * kBothHalves, c);
        w -= ((w >> 31) & kBothHalves) * kBias;
        std::memcpy(out + i, &w, sizeof w);
    }
    if (i < count) {
        const int32_t t = a[i] + (kDifference ? 9 - b[i] : b[i]) + static_cast<int32_t>(c);
        c = t > 9 ? 1 : 0;
        out[i] = t - (t > 9 ? 10 : 0);
    }
    return kDifference ? 1 - c : c;
#else
    return ripple_cells<Op>(a, b, count, carry, out);
#endif
}

template <typename Op>
FACTPOW_ALWAYS_INLINE uint32_t columns_portable(const int32_t* a, const int32_t* b, std::size_t count,
                                               uint32_t carry, int32_t* out) {
    if (count < kFewestMaskedColumns) return ripple_cells<Op>(a, b, count, carry, out);
    for (std::size_t i = 0; i < count; i += kColumnsPerStep) {
        carry = step_cells<Op>(a + i, b + i, std::min(kColumnsPerStep, count - i), carry, out + i);
    }
    return carry;
}

// The index of the first of cells[0, count) that is not `digit`, or count:
// blocks of cells compared without a branch per cell, which the compiler
// vectorizes.
FACTPOW_ALWAYS_INLINE std::size_t first_cell_other_than(const int32_t* cells, std::size_t count, int32_t digit) {
    constexpr std::size_t kBlock = 16;
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        uint32_t other = 0;
        for (std::size_t k = 0; k < kBlock; ++k) other |= cells[i + k] != digit ? 1u : 0u;
        if (other != 0) break;
    }
    while (i < count && cells[i] == digit) ++i;
    return i;
}

// Adds `step` (+1 or -1) to cells[0, count): the run of `full` digits at the
// bottom (9s for +1, 0s for -1) turns over to `empty`, and the cell above
// it takes the step; returns 1 when the run is every cell.
FACTPOW_ALWAYS_INLINE uint32_t step_through_run(int32_t* cells, std::size_t count, int32_t full, int32_t empty,
                                               int32_t step) {
    const std::size_t run = first_cell_other_than(cells, count, full);
    std::fill(cells, cells + run, empty);
    if (run == count) return 1;
    cells[run] += step;
    return 0;
}

}  // namespace

uint32_t add_digit_cells_portable(const int32_t* a, const int32_t* b, std::size_t count, uint32_t carry,
                                  int32_t* out) {
    return columns_portable<Addition>(a, b, count, carry, out);
}

uint32_t subtract_digit_cells_portable(const int32_t* a, const int32_t* b, std::size_t count, uint32_t borrow,
                                       int32_t* out) {
    return columns_portable<Subtraction>(a, b, count, borrow, out);
}

uint32_t increment_digit_cells_portable(int32_t* cells, std::size_t count) {
    return step_through_run(cells, count, 9, 0, 1);
}

uint32_t decrement_digit_cells_portable(int32_t* cells, std::size_t count) {
    return step_through_run(cells, count, 0, 9, -1);
}

void copy_digit_cells_portable(const int32_t* from, std::size_t count, int32_t* to) {
    std::copy(from, from + count, to);
}

// Blocks of cells compared without a branch per cell (which the compiler
// vectorizes), from the top; only the block that differs cell by cell.
std::size_t cells_up_to_top_difference_portable(const int32_t* a, const int32_t* b, std::size_t count) {
    constexpr std::size_t kBlock = 32;
    std::size_t i = count;
    for (; i >= kBlock; i -= kBlock) {
        uint32_t differ = 0;
        for (std::size_t k = i - kBlock; k < i; ++k) differ |= static_cast<uint32_t>(a[k] ^ b[k]);
        if (differ != 0) break;
    }
    while (i > 0 && a[i - 1] == b[i - 1]) --i;
    return i;
}

// Four sums side by side, so that the additions do not wait on each other.
uint64_t weighted_pair_sum_portable(const int32_t* cells, const uint32_t* weights, std::size_t count) {
    const auto pair = [cells](std::size_t k) {
        return static_cast<uint64_t>(cells[2 * k]) + 10 * static_cast<uint64_t>(cells[2 * k + 1]);
    };
    const std::size_t pairs = count / 2;
    uint64_t sums[4] = {};
    std::size_t k = 0;
    for (; k + 4 <= pairs; k += 4) {
        for (std::size_t j = 0; j < 4; ++j) sums[j] += pair(k + j) * weights[k + j];
    }
    for (; k < pairs; ++k) sums[0] += pair(k) * weights[k];
    if (count % 2 != 0) sums[1] += static_cast<uint64_t>(cells[count - 1]) * weights[pairs];
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

#if FACTPOW_VECTOR_KERNELS

namespace {

struct AdditionLanes {
    using Scalar = Addition;
    FACTPOW_VECTOR_TARGET static __m256i column(__m256i a, __m256i b) { return _mm256_add_epi32(a, b); }
    FACTPOW_VECTOR_TARGET static __m256i generating_bytes(__m256i t) {
        return _mm256_cmpgt_epi8(t, _mm256_set1_epi8(9));
    }
    FACTPOW_VECTOR_TARGET static __m256i propagating_bytes(__m256i t) {
        return _mm256_cmpeq_epi8(t, _mm256_set1_epi8(9));
    }
    // u = t + c is 0..19, and the digit is u - 10 where u reaches 10: as
    // unsigned values, u - 10 is then the smaller of the two, and below 10
    // it wraps past 2^31, so the digit is the unsigned minimum.
    FACTPOW_VECTOR_TARGET static __m256i settle(__m256i t, __m256i c) {
        const __m256i u = _mm256_add_epi32(t, c);
        return _mm256_min_epu32(u, _mm256_sub_epi32(u, _mm256_set1_epi32(10)));
    }
};

struct SubtractionLanes {
    using Scalar = Subtraction;
    FACTPOW_VECTOR_TARGET static __m256i column(__m256i a, __m256i b) { return _mm256_sub_epi32(a, b); }
    FACTPOW_VECTOR_TARGET static __m256i generating_bytes(__m256i t) {
        return _mm256_cmpgt_epi8(_mm256_setzero_si256(), t);
    }
    FACTPOW_VECTOR_TARGET static __m256i propagating_bytes(__m256i t) {
        return _mm256_cmpeq_epi8(t, _mm256_setzero_si256());
    }
    // u = t - c is -10..9, and the digit is u + 10 where u is below 0: as
    // unsigned values, u is then past 2^31 and u + 10 is 0..9, the smaller;
    // from 0 on, u is.
    FACTPOW_VECTOR_TARGET static __m256i settle(__m256i t, __m256i c) {
        const __m256i u = _mm256_sub_epi32(t, c);
        return _mm256_min_epu32(u, _mm256_add_epi32(u, _mm256_set1_epi32(10)));
    }
};

// For the 64-column step: the carry (borrow) each column of a vector
// receives as lanes of 0 or 1, looked up by eight bits of the carry word, so
// that settling a vector of columns takes a load, two additions and a
// minimum.
struct LaneTable {
    alignas(32) int32_t lanes[256][8];
};

constexpr LaneTable lane_table(int32_t value) {
    LaneTable table{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int lane = 0; lane < 8; ++lane) table.lanes[bits][lane] = (bits >> lane) & 1 ? value : 0;
    }
    return table;
}

constexpr LaneTable kOnes = lane_table(1);

FACTPOW_VECTOR_TARGET inline __m256i table_lanes(const LaneTable& table, uint64_t bits) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(table.lanes[bits & 0xff]));
}

// Vector k of a step, or zeros past its last (a group of four to pack).
template <std::size_t kVectors>
FACTPOW_VECTOR_TARGET FACTPOW_ALWAYS_INLINE __m256i vector_or_zero(const __m256i (&t)[kVectors], std::size_t k) {
    return k < kVectors ? t[k] : _mm256_setzero_si256();
}

// The generate and propagate masks of the columns of t[0, kVectors), bit
// 8k + j for lane j of vector k; the bits above are clear. They are taken
// from the columns packed to bytes, 32 to a compare (the packs work within
// each 128-bit half, which the permutation puts back in order); a group of
// fewer than four vectors is packed with zeros, whose bits are cleared.
template <typename Op, std::size_t kVectors>
FACTPOW_VECTOR_TARGET FACTPOW_ALWAYS_INLINE void masks_of(const __m256i (&t)[kVectors], uint64_t& g, uint64_t& p) {
    const __m256i in_order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    g = 0;
    p = 0;
    for (std::size_t h = 0; 4 * h < kVectors; ++h) {
        const __m256i low = _mm256_packs_epi32(vector_or_zero(t, 4 * h), vector_or_zero(t, 4 * h + 1));
        const __m256i high = _mm256_packs_epi32(vector_or_zero(t, 4 * h + 2), vector_or_zero(t, 4 * h + 3));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packs_epi16(low, high), in_order);
        const auto generating = static_cast<uint32_t>(_mm256_movemask_epi8(Op::generating_bytes(bytes)));
        const auto propagating = static_cast<uint32_t>(_mm256_movemask_epi8(Op::propagating_bytes(bytes)));
        g |= static_cast<uint64_t>(generating) << (32 * h);
        p |= static_cast<uint64_t>(propagating) << (32 * h);
    }
    if (kVectors % 4 != 0) {
        constexpr uint64_t kLanes = (uint64_t{1} << (8 * kVectors % 64)) - 1;
        g &= kLanes;
        p &= kLanes;
    }
}

// The vectors of a step stored. Each path through a step stores on its
// own, so that the vectors stay in registers; the stores are a fold, not a
// loop, which the compiler would otherwise turn into a copy of the vectors
// through memory.
template <std::size_t kVectors, std::size_t... k>
FACTPOW_VECTOR_TARGET FACTPOW_ALWAYS_INLINE void store_vectors(const __m256i (&t)[kVectors], int32_t* out,
                                                              std::index_sequence<k...>) {
    (_mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * k), t[k]), ...);
}

template <std::size_t kVectors>
FACTPOW_VECTOR_TARGET FACTPOW_ALWAYS_INLINE void store_vectors(const __m256i (&t)[kVectors], int32_t* out) {
    store_vectors<kVectors>(t, out, std::make_index_sequence<kVectors>());
}

// Columns [0, 8 * kVectors) in one step of kVectors vectors. Every load
// comes before the first store, so out may be a or b.
template <typename Op, std::size_t kVectors>
FACTPOW_VECTOR_TARGET FACTPOW_ALWAYS_INLINE uint32_t step(const int32_t* a, const int32_t* b, uint32_t carry,
                                                         int32_t* out) {
    __m256i t[kVectors];
    for (std::size_t k = 0; k < kVectors; ++k) {
        t[k] = Op::column(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 8 * k)),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 8 * k)));
    }
    uint64_t g;
    uint64_t p;
    masks_of<Op, kVectors>(t, g, p);
    if ((g | carry) == 0) {  // no carry anywhere: the columns are digits
        store_vectors<kVectors>(t, out);
        return 0;
    }
    const uint64_t c = carries_into(g, p, 8 * kVectors, carry);
    for (std::size_t k = 0; k < kVectors; ++k) t[k] = Op::settle(t[k], table_lanes(kOnes, c >> (8 * k)));
    store_vectors<kVectors>(t, out);
    return carry;
}

// The whole vectors of the last 8 to 63 columns in one step.
template <typename Op>
FACTPOW_VECTOR_TARGET FACTPOW_ALWAYS_INLINE uint32_t last_step(const int32_t* a, const int32_t* b,
                                                              std::size_t vectors, uint32_t carry, int32_t* out) {
    switch (vectors) {
        case 1: return step<Op, 1>(a, b, carry, out);
        case 2: return step<Op, 2>(a, b, carry, out);
        case 3: return step<Op, 3>(a, b, carry, out);
        case 4: return step<Op, 4>(a, b, carry, out);
        case 5: return step<Op, 5>(a, b, carry, out);
        case 6: return step<Op, 6>(a, b, carry, out);
        default: return step<Op, 7>(a, b, carry, out);
    }
}

// Steps of 64 columns, then one step of the whole vectors left, then the
// last few columns two cells to a word: the pieces copy_digit_cells stores
// (see digit_sums.h). Every load and store is inside the cells, with no
// lane masks (which some processors run slowly where the lanes masked off
// reach past a cache line).
template <typename Op>
FACTPOW_VECTOR_TARGET FACTPOW_ALWAYS_INLINE uint32_t columns_avx2(const int32_t* a, const int32_t* b,
                                                                 std::size_t count, uint32_t carry, int32_t* out) {
    std::size_t i = 0;
    for (; i + kColumnsPerStep <= count; i += kColumnsPerStep) carry = step<Op, 8>(a + i, b + i, carry, out + i);
    const std::size_t vectors = (count - i) / 8;
    if (vectors != 0) {
        carry = last_step<Op>(a + i, b + i, vectors, carry, out + i);
        i += 8 * vectors;
    }
    return paired_cells<typename Op::Scalar>(a + i, b + i, count - i, carry, out + i);
}

}  // namespace

// Whole vectors, then pairs of cells, then the last cell: the pieces the
// column passes read.
FACTPOW_VECTOR_TARGET void copy_digit_cells_avx2(const int32_t* from, std::size_t count, int32_t* to) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
    }
    for (; i + 2 <= count; i += 2) std::memcpy(to + i, from + i, 2 * sizeof(int32_t));
    if (i < count) to[i] = from[i];
}

FACTPOW_VECTOR_TARGET uint32_t add_digit_cells_avx2(const int32_t* a, const int32_t* b, std::size_t count,
                                                    uint32_t carry, int32_t* out) {
    return columns_avx2<AdditionLanes>(a, b, count, carry, out);
}

FACTPOW_VECTOR_TARGET uint32_t subtract_digit_cells_avx2(const int32_t* a, const int32_t* b, std::size_t count,
                                                         uint32_t borrow, int32_t* out) {
    return columns_avx2<SubtractionLanes>(a, b, count, borrow, out);
}

FACTPOW_VECTOR_TARGET uint32_t increment_digit_cells_avx2(int32_t* cells, std::size_t count) {
    return step_through_run(cells, count, 9, 0, 1);
}

FACTPOW_VECTOR_TARGET uint32_t decrement_digit_cells_avx2(int32_t* cells, std::size_t count) {
    return step_through_run(cells, count, 0, 9, -1);
}

// Eight vectors of cells a step from the top, the differences (xor) of
// each pair joined into one test, so that a step is sixteen loads and a
// branch and runs at the speed the cache serves them. The step that
// differs is searched a vector at a time, and the top differing lane of its
// mask gives the cell. Any count.
namespace {

FACTPOW_VECTOR_TARGET FACTPOW_ALWAYS_INLINE __m256i differing_bits(const int32_t* a, const int32_t* b) {
    return _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)));
}

// Bit k set where a[k] != b[k], for k < 8.
FACTPOW_VECTOR_TARGET FACTPOW_ALWAYS_INLINE uint32_t differing_lanes(const int32_t* a, const int32_t* b) {
    const __m256i equal = _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)),
                                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)));
    return static_cast<uint32_t>(~_mm256_movemask_ps(_mm256_castsi256_ps(equal))) & 0xffu;
}

// Whether a[i - 64, i) and b[i - 64, i) are the same cells.
FACTPOW_VECTOR_TARGET FACTPOW_ALWAYS_INLINE bool same_64_cells_below(const int32_t* a, const int32_t* b,
                                                                    std::size_t i) {
    const __m256i d0 = _mm256_or_si256(differing_bits(a + i - 8, b + i - 8), differing_bits(a + i - 16, b + i - 16));
    const __m256i d1 = _mm256_or_si256(differing_bits(a + i - 24, b + i - 24), differing_bits(a + i - 32, b + i - 32));
    const __m256i d2 = _mm256_or_si256(differing_bits(a + i - 40, b + i - 40), differing_bits(a + i - 48, b + i - 48));
    const __m256i d3 = _mm256_or_si256(differing_bits(a + i - 56, b + i - 56), differing_bits(a + i - 64, b + i - 64));
    const __m256i any = _mm256_or_si256(_mm256_or_si256(d0, d1), _mm256_or_si256(d2, d3));
    return _mm256_testz_si256(any, any) != 0;
}

}  // namespace

FACTPOW_VECTOR_TARGET std::size_t cells_up_to_top_difference_avx2(const int32_t* a, const int32_t* b,
                                                                  std::size_t count) {
    std::size_t i = count;
    if (i >= 72) {
        // The top vector, then down to where a's loads are whole 32-byte
        // blocks, which never straddle a cache line (a straddling load
        // costs two).
        const auto top = differing_lanes(a + i - 8, b + i - 8);
        if (top != 0) return i - 8 + static_cast<std::size_t>(32 - __builtin_clz(top));
        i -= (reinterpret_cast<std::uintptr_t>(a + i) % 32) / sizeof(int32_t);
    }
    while (i >= 64 && same_64_cells_below(a, b, i)) i -= 64;
    for (; i >= 8; i -= 8) {
        const auto differ = differing_lanes(a + i - 8, b + i - 8);
        if (differ != 0) return i - 8 + static_cast<std::size_t>(32 - __builtin_clz(differ));
    }
    // The last few cells: the vector of the bottom eight, its lanes from i
    // on (compared already) left out.
    if (i > 0 && count >= 8) {
        const uint32_t differ = differing_lanes(a, b) & ((1u << i) - 1);
        return differ == 0 ? 0 : static_cast<std::size_t>(32 - __builtin_clz(differ));
    }
    while (i > 0 && a[i - 1] == b[i - 1]) --i;
    return i;
}

// Sixteen cells a step: packed to 16 bits, a multiply-add of adjacent
// cells by 1 and 10 makes their eight pairs (the packs work within each
// 128-bit half, so the pairs come in the order 0, 1, 4, 5, 2, 3, 6, 7, and
// the weights are permuted to match). The 32-bit multiply of even lanes
// then takes pairs 0, 4, 2, 6 with their weights into 64-bit products, and
// again after both are shifted down a lane, the others. Pairs and weights
// are not negative, so the shift brings in zeros.
FACTPOW_VECTOR_TARGET uint64_t weighted_pair_sum_avx2(const int32_t* cells, const uint32_t* weights,
                                                      std::size_t count) {
    const __m256i pair_order = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
    const __m256i one_and_ten = _mm256_set1_epi32(0x000a0001);  // 16-bit 1, 10
    __m256i even = _mm256_setzero_si256();
    __m256i odd = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + i));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + i + 8));
        const __m256i pairs = _mm256_madd_epi16(_mm256_packs_epi32(low, high), one_and_ten);
        const __m256i w = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + i / 2)), pair_order);
        even = _mm256_add_epi64(even, _mm256_mul_epu32(pairs, w));
        odd = _mm256_add_epi64(odd, _mm256_mul_epu32(_mm256_srli_epi64(pairs, 32), _mm256_srli_epi64(w, 32)));
    }
    alignas(32) uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm256_add_epi64(even, odd));
    const uint64_t rest = weighted_pair_sum_portable(cells + i, weights + i / 2, count - i);
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]) + rest;
}

#endif  // FACTPOW_VECTOR_KERNELS

// Up to kMostPairedColumns columns go two cells to a word in place of
// either twin: for so few, the call and the vector step's chain would be
// most of the time.
uint32_t add_digit_cells(const int32_t* a, const int32_t* b, std::size_t count, uint32_t carry, int32_t* out) {
    if (count <= kMostPairedColumns) return paired_cells<Addition>(a, b, count, carry, out);
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) return add_digit_cells_avx2(a, b, count, carry, out);
#endif
    return add_digit_cells_portable(a, b, count, carry, out);
}

uint32_t subtract_digit_cells(const int32_t* a, const int32_t* b, std::size_t count, uint32_t borrow,
                              int32_t* out) {
    if (count <= kMostPairedColumns) return paired_cells<Subtraction>(a, b, count, borrow, out);
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) return subtract_digit_cells_avx2(a, b, count, borrow, out);
#endif
    return subtract_digit_cells_portable(a, b, count, borrow, out);
}

// A copy of more than a few thousand cells no longer fits the processor's
// queue of stores in flight: by the time a pass reads its cells they are in
// the cache however they were stored, and memcpy copies them fastest.
void copy_digit_cells(const int32_t* from, std::size_t count, int32_t* to) {
    constexpr std::size_t kMostForwardedCells = 2048;  // 8 KiB
#if FACTPOW_VECTOR_KERNELS
    if (count <= kMostForwardedCells && vector_kernels_enabled()) return copy_digit_cells_avx2(from, count, to);
#endif
    copy_digit_cells_portable(from, count, to);
}

uint32_t increment_digit_cells(int32_t* cells, std::size_t count) {
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) return increment_digit_cells_avx2(cells, count);
#endif
    return increment_digit_cells_portable(cells, count);
}

uint32_t decrement_digit_cells(int32_t* cells, std::size_t count) {
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) return decrement_digit_cells_avx2(cells, count);
#endif
    return decrement_digit_cells_portable(cells, count);
}

std::size_t cells_up_to_top_difference(const int32_t* a, const int32_t* b, std::size_t count) {
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) return cells_up_to_top_difference_avx2(a, b, count);
#endif
    return cells_up_to_top_difference_portable(a, b, count);
}

uint64_t weighted_pair_sum(const int32_t* cells, const uint32_t* weights, std::size_t count) {
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) return weighted_pair_sum_avx2(cells, weights, count);
#endif
    return weighted_pair_sum_portable(cells, weights, count);
}

}  // namespace factpow::detail
