// Multiplication by a one-word factor (up to kWordMultiplierCells cells) in
// one carrying pass.
#include "number/natural/multiply.h"

#include <algorithm>

#include "number/kernel/check.h"
#include "number/kernel/limbs.h"

namespace factpow::detail {

namespace {

// Limbs of eight digits go through the carry chain a block at a time.
constexpr std::size_t kBlockLimbs = 64;

// Writes a[0, n) times the word w < 10^k to product[0, n + k), whose cells
// from n on are zero. product may be a: each block of cells is read before
// it is written. The cells are packed into limbs of eight digits, so that
// the carry chain, which bounds the speed, takes one step per eight cells:
// limb * w + carry < 10^8 * w + w <= 10^16 < 2^64, and the carry stays below
// w, so it fills the k top cells at most.
void write_word_product(const int32_t* a, std::size_t n, uint32_t w, int32_t* product) {
    uint32_t limbs[kBlockLimbs];
    uint64_t carry = 0;
    const std::size_t full_limbs = n / kLimbDigits;
    for (std::size_t first = 0; first < full_limbs; first += kBlockLimbs) {
        const std::size_t count = std::min(kBlockLimbs, full_limbs - first);
        const std::size_t cell = first * kLimbDigits;
        pack_limbs(a + cell, count * kLimbDigits, kLimbDigits, limbs);
        for (std::size_t k = 0; k < count; ++k) {
            const uint64_t t = static_cast<uint64_t>(limbs[k]) * w + carry;
            carry = t / kLimbBase;
            limbs[k] = static_cast<uint32_t>(t - carry * kLimbBase);
        }
        unpack_limbs(limbs, kLimbDigits, count * kLimbDigits, product + cell);
    }
    std::size_t i = full_limbs * kLimbDigits;
    for (; i < n; ++i) {
        const uint64_t t = static_cast<uint64_t>(a[i]) * w + carry;
        carry = t / 10;
        product[i] = static_cast<int32_t>(t - carry * 10);
    }
    for (; carry != 0; carry /= 10) product[i++] = static_cast<int32_t>(carry % 10);
}

}  // namespace

// The a.size() + word.size() cells are written in out's storage when it
// has room for them (room a caller reserved for growth is used, not
// dropped), else in new storage.
void word_product_into(const DigitCells& a, const DigitCells& word, DigitCells& out) {
    FACTPOW_CHECK(word.size() <= kWordMultiplierCells);
    const uint32_t w = static_cast<uint32_t>(word_value(word.data(), word.size()));  // below 10^8
    const std::size_t n = a.size();
    const std::size_t count = n + word.size();
    if (out.capacity() < count) {
        // A value multiplied by a word in its own place grows with the
        // slack a value may keep (cells.h): a loop that multiplies it by
        // small factors (f *= i) then grows in place for many steps instead
        // of taking fresh storage at every step. A product made anew gets
        // exactly its cells.
        DigitCells product;
        const bool grows_in_place = &out == &a && &word != &a;  // not a square
        product.reserve(grows_in_place ? most_kept_capacity(count) : count);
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
