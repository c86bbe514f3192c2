// Multiplication by a one-word factor (up to kWordMultiplierCells cells) in
// one carrying pass.
#include "number/natural/multiply.h"

#include "number/kernel/check.h"

namespace {

// Writes a[0, n) times the word w < 10^k to product[0, n + k), whose cells
// from n on are zero. product may be a: each group of cells is read before
// it is written. Four cells at a time form a limb below 10^4, so the carry
// chain, which bounds the speed, is a quarter as long:
// limb * w + carry < 10^4 * w + w < 2^64, and the carry stays below w, so
// it fills the k top cells at most.
void write_word_product(const int32_t* a, std::size_t n, uint32_t w, int32_t* product) {
    uint64_t carry = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const uint64_t limb = static_cast<uint64_t>(a[i] + 10 * a[i + 1] + 100 * a[i + 2] + 1000 * a[i + 3]);
        const uint64_t t = limb * w + carry;
        carry = t / 10000;
        const uint32_t digits = static_cast<uint32_t>(t - carry * 10000);
        product[i] = static_cast<int32_t>(digits % 10);
        product[i + 1] = static_cast<int32_t>(digits / 10 % 10);
        product[i + 2] = static_cast<int32_t>(digits / 100 % 10);
        product[i + 3] = static_cast<int32_t>(digits / 1000);
    }
    for (; i < n; ++i) {
        const uint64_t t = static_cast<uint64_t>(a[i]) * w + carry;
        carry = t / 10;
        product[i] = static_cast<int32_t>(t - carry * 10);
    }
    for (; carry != 0; carry /= 10) product[i++] = static_cast<int32_t>(carry % 10);
}

}  // namespace

// The a.size() + word.size() cells are written in
// out's storage when it has room for them (room a caller reserved for
// growth is used, not dropped), else in storage of exactly that many.
void word_product_into(const DigitCells& a, const DigitCells& word, DigitCells& out) {
    NUMBER_CHECK(word.size() <= kWordMultiplierCells);
    const uint32_t w = static_cast<uint32_t>(word_value(word.data(), word.size()));  // below 10^8
    const std::size_t n = a.size();
    const std::size_t count = n + word.size();
    if (out.capacity() < count) {
        DigitCells product(count);
        write_word_product(a.data(), n, w, product.data());
        out.swap(product);
    } else {
        if (&out != &a) out.assign(a.begin(), a.end());
        out.resize(count, 0);
        write_word_product(out.data(), n, w, out.data());
    }
    trim_zero_cells(out);
}

