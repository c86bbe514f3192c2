// Multiplication by a one-word factor in one carrying pass: a factor of up
// to kWordMultiplierCells cells through limbs of eight digits, any larger
// machine word (up to 2^64 - 1) cell by cell.
#include "number/natural/multiply.h"

#include <algorithm>

#include "number/kernel/check.h"
#include "number/kernel/vector.h"
#include "number/kernel/limbs.h"

namespace factpow::detail {

namespace {

// Limbs of eight digits go through the carry chain a block at a time.
constexpr std::size_t kBlockLimbs = 64;

// Long factors are taken in kLanes contiguous lanes at once: each lane's
// carry chain is a run of dependent steps, and several chains keep the
// processor busy where one would wait on each step. A lane's carry out is
// added at the bottom of the lane above once all are done.
constexpr std::size_t kLanes = 4;

// limbs[k] = limbs[k] * w + carry, carried on, for count limbs.
FACTPOW_ALWAYS_INLINE uint64_t multiply_limb_step(uint32_t& limb, uint32_t w, uint64_t carry) {
    const uint64_t t = static_cast<uint64_t>(limb) * w + carry;
    const uint64_t next = t / kLimbBase;
    limb = static_cast<uint32_t>(t - next * kLimbBase);
    return next;
}

// Multiplies the kLanes * lane_limbs limbs of cells from a by w into
// product (which may be a), each lane starting without a carry; the lanes'
// carries out go to `carries`.
void multiply_lanes(const int32_t* a, std::size_t lane_limbs, uint32_t w, int32_t* product, uint64_t* carries) {
    uint32_t limbs[kLanes][kBlockLimbs];
    for (std::size_t lane = 0; lane < kLanes; ++lane) carries[lane] = 0;
    for (std::size_t first = 0; first < lane_limbs; first += kBlockLimbs) {
        const std::size_t count = std::min(kBlockLimbs, lane_limbs - first);
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            pack_limbs(a + (lane * lane_limbs + first) * kLimbDigits, count * kLimbDigits, kLimbDigits, limbs[lane]);
        }
        for (std::size_t k = 0; k < count; ++k) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                carries[lane] = multiply_limb_step(limbs[lane][k], w, carries[lane]);
            }
        }
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            unpack_limbs(limbs[lane], kLimbDigits, count * kLimbDigits, product + (lane * lane_limbs + first) * kLimbDigits);
        }
    }
}

// cells from `at` on += carry, rippling up as far as the carry runs.
void add_carry_at(int32_t* cells, std::size_t at, uint64_t carry) {
    for (; carry != 0; ++at) {
        const uint64_t digit = static_cast<uint64_t>(cells[at]) + carry % 10;
        const uint64_t over = digit >= 10 ? 1 : 0;
        cells[at] = static_cast<int32_t>(digit - 10 * over);
        carry = carry / 10 + over;
    }
}

// Writes a[0, n) times the word w < 10^k to product[0, n + k), whose cells
// from n on are zero. product may be a: each block of cells is read before
// it is written. The cells are packed into limbs of eight digits, so that
// the carry chain, which bounds the speed, takes one step per eight cells:
// limb * w + carry < 10^8 * w + w <= 10^16 < 2^64, and the carry stays below
// w, so it fills the k top cells at most.
void write_word_product(const int32_t* a, std::size_t n, uint32_t w, int32_t* product) {
    uint32_t limbs[kBlockLimbs];
    const std::size_t full_limbs = n / kLimbDigits;
    const std::size_t lane_limbs = full_limbs >= kLanes * kBlockLimbs ? full_limbs / kLanes : 0;
    uint64_t lane_carries[kLanes] = {};
    if (lane_limbs != 0) multiply_lanes(a, lane_limbs, w, product, lane_carries);
    uint64_t carry = lane_carries[kLanes - 1];
    for (std::size_t first = kLanes * lane_limbs; first < full_limbs; first += kBlockLimbs) {
        const std::size_t count = std::min(kBlockLimbs, full_limbs - first);
        const std::size_t cell = first * kLimbDigits;
        pack_limbs(a + cell, count * kLimbDigits, kLimbDigits, limbs);
        for (std::size_t k = 0; k < count; ++k) carry = multiply_limb_step(limbs[k], w, carry);
        unpack_limbs(limbs, kLimbDigits, count * kLimbDigits, product + cell);
    }
    std::size_t i = full_limbs * kLimbDigits;
    for (; i < n; ++i) {
        const uint64_t t = static_cast<uint64_t>(a[i]) * w + carry;
        carry = t / 10;
        product[i] = static_cast<int32_t>(t - carry * 10);
    }
    for (; carry != 0; carry /= 10) product[i++] = static_cast<int32_t>(carry % 10);
    // The product fits its n + k cells, so no ripple runs past them.
    for (std::size_t lane = 0; lane + 1 < kLanes && lane_limbs != 0; ++lane) {
        add_carry_at(product, (lane + 1) * lane_limbs * kLimbDigits, lane_carries[lane]);
    }
}

// Writes a[0, n) times the word w >= 10^8 to product[0, n + 20), whose
// cells from n on are zero; product may be a. A cell times the word may
// pass 2^64, so the word is taken as 10 * high + low: with t = carry % 10 +
// cell * low (below 100), the cell's digit is t % 10 and the next carry is
// cell * high + carry / 10 + t / 10, which is below w as the true carry is.
void write_wide_word_product(const int32_t* a, std::size_t n, uint64_t w, int32_t* product) {
    const uint64_t high = w / 10;
    const uint64_t low = w % 10;
    uint64_t carry = 0;
    std::size_t i = 0;
    for (; i < n; ++i) {
        const auto cell = static_cast<uint64_t>(a[i]);
        const uint64_t t = carry % 10 + cell * low;
        product[i] = static_cast<int32_t>(t % 10);
        carry = cell * high + carry / 10 + t / 10;
    }
    for (; carry != 0; carry /= 10) product[i++] = static_cast<int32_t>(carry % 10);
}

// The decimal digits of w (1 for zero).
std::size_t decimal_length(uint64_t w) {
    std::size_t count = 1;
    for (; w >= 10; w /= 10) ++count;
    return count;
}

}  // namespace

void multiply_word_into(DigitCells& product, uint64_t w) {
    const std::size_t n = significant_length(product);
    if (n == 0 || w == 0) {
        product.assign(1, 0);  // one cell: never needs new storage but for an empty value
        return;
    }
    const std::size_t count = n + decimal_length(w);
    // A product that outgrows its storage takes a sixteenth more to grow on,
    // so that f *= i in a loop reallocates once in many steps.
    if (product.capacity() < count) {
        DigitCells grown;
        grown.reserve(count + count / 16);
        grown.assign(product.begin(), product.begin() + static_cast<std::ptrdiff_t>(n));
        product.swap(grown);
    }
    product.resize(n);
    product.resize(count, 0);
    // Zero cells at the bottom stay zero (a factorial's tail: 4,999 of the
    // 77,338 digits of 20000!): only the cells from the lowest nonzero one
    // are multiplied.
    const std::size_t low = low_zero_cells(product);
    int32_t* const cells = product.data() + low;
    if (w < kLimbBase) {
        write_word_product(cells, n - low, static_cast<uint32_t>(w), cells);
    } else {
        write_wide_word_product(cells, n - low, w, cells);
    }
    trim_zero_cells(product);
}

// The a.size() + word.size() cells are written in out's storage when it
// has room for them (room a caller reserved for growth is used, not
// dropped), else in new storage.
void word_product_into(const DigitCells& a, const DigitCells& word, DigitCells& out) {
    FACTPOW_CHECK(word.size() <= kWordMultiplierCells);
    const uint32_t w = static_cast<uint32_t>(word_value(word.data(), word.size()));  // below 10^8
    const std::size_t n = a.size();
    const std::size_t count = n + word.size();
    if (out.capacity() < count) {
        // A value multiplied by a word in its own place grows with a
        // sixteenth more room: a loop that multiplies it by small factors
        // (f *= i) then grows in place for many steps instead of taking
        // fresh storage at every step. The room stays within the bound a
        // value keeps (cells.h) even after the product loses a top cell,
        // so the next shortening operation does not move it again; a short
        // value gets no room it would have to give back. A product made
        // anew gets exactly its cells.
        DigitCells product;
        const bool grows_in_place = &out == &a && &word != &a;  // not a square
        product.reserve(grows_in_place ? count + count / 16 : count);
        product.resize(count);
        write_word_product(a.data(), n, w, product.data());
        out.swap(product);
    } else {
        if (&out != &a) out.assign(a.begin(), a.end());
        out.resize(count, 0);
        write_word_product(out.data(), n, w, out.data());
    }
    trim_zero_cells(out);
}

}  // namespace factpow::detail
