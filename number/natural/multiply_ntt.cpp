// Multiplication by number-theoretic transform: the decimal cells are packed
// into limbs of K digits (base 10^K), the limb sequences' product is found
// by the convolution modulo two or three primes (kernel/convolution.h), and
// its exact columns are carried back into decimal cells.
//
// Exactness: column j of the product of limb sequences of lengths la <= lb
// is a sum of at most la products of limbs below 10^K, so it is below
// la * (10^K - 1)^2. With two primes, digits_per_limb() takes the largest K
// for which that stays below P0 * P1, so the residues determine every
// column. With three primes K is 9: la * (10^9 - 1)^2 < Q for la up to
// max_wide_column_terms(10^9 - 1), about 1.7 * 10^9 limbs.
//
// Which primes. Two primes are used while their transforms (at most 2^25
// values, with a fold of the top columns) hold the product, about 2.5 * 10^8
// digits, unless from kThreePrimeMinCells cells in the shorter operand three
// transforms of 9-digit limbs are estimated the faster (kernel/tuning.h).
// Past that, three primes, whose transforms reach 2^26 values: a product of
// up to about 9 * 10^8 digits is then one transform per prime, and only
// longer ones are split into parts multiplied apart.
//
// Carrying a wide column (three primes, base B = 10^9): its parts y < Q0 Q1
// and t < Q2 give x = y + Q0 Q1 * t. With Q0 Q1 = A * B + C (A < 2^32, C <
// B), x plus the carry c into it is s + t * A * B for s = y + t * C + c: the
// limb is s mod B and the carry out floor(s / B) + t * A. The carries stay
// at most Q / (B - 1) < 1.72 * 10^18 (if c is, (x + c) / B < (Q + Q / (B -
// 1)) / B = Q / (B - 1)), so s < 3.65 * 10^18 + 4.7 * 10^17 + 1.72 * 10^18
// < 2^63: 64-bit arithmetic suffices.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "number/kernel/carry.h"
#include "number/kernel/check.h"
#include "number/kernel/convolution.h"
#include "number/kernel/limbs.h"
#include "number/kernel/tuning.h"
#include "number/kernel/working_memory.h"
#include "number/natural/multiply.h"

namespace factpow::detail {

namespace {

constexpr int kMaxDigitsPerLimb = 7;
constexpr int kMinDigitsPerLimb = 4;

// The largest limb size whose column bound stays below P0 * P1 for a
// shorter operand of `shorter` cells. 4-digit limbs serve any operand that
// fits memory: up to about 4 * 10^10 of them.
int digits_per_limb(std::size_t shorter) {
    FACTPOW_CHECK(limb_count(shorter, kMinDigitsPerLimb) <= max_column_terms(power_of_ten(kMinDigitsPerLimb) - 1));
    for (int k = kMaxDigitsPerLimb; k > kMinDigitsPerLimb; --k) {
        const uint64_t largest_limb = power_of_ten(k) - 1;
        if (limb_count(shorter, k) <= max_column_terms(largest_limb)) return k;
    }
    return kMinDigitsPerLimb;
}

template <int K>
constexpr uint32_t kLimbRadix = power_of_ten_u32(K);

// Three primes carry limbs of this many digits.
constexpr int kWideDigitsPerLimb = 9;

// Whether a product of operands of a_count and b_count cells takes three
// primes with transforms of at most 2^max_log_length values: when asked
// to, when two primes would split it, or when three are estimated faster
// (kernel/tuning.h).
bool takes_three_primes(std::size_t a_count, std::size_t b_count, int max_log_length, NttProductPrimes primes) {
    if (primes != NttProductPrimes::kChosen) return primes == NttProductPrimes::kThree;
    const std::size_t shorter = std::min(a_count, b_count);
    const int k = digits_per_limb(shorter);
    const ConvolutionLayout two =
        choose_convolution_layout(limb_count(a_count, k), limb_count(b_count, k), max_log_length);
    if (!two.fits) return true;
    if (shorter < kThreePrimeMinCells) return false;
    const ConvolutionLayout three = choose_convolution_layout(
        limb_count(a_count, kWideDigitsPerLimb), limb_count(b_count, kWideDigitsPerLimb), max_log_length,
        ProductPrimes::kThree);
    return three.fits && three.log_length <= kThreePrimeMaxChosenLogLength &&
           3 * three.work * kThreePrimeWorkPercent < 2 * two.work * 100;
}

// Reads the product's wide columns (three primes) a block at a time and
// carries them into limbs of 10^9 (see the essay at the top), the first
// limb_total of which it hands to write(first, limbs, count).
template <typename WriteLimbs>
void carry_wide_columns(const LimbProduct& product, std::size_t limb_total, WriteLimbs write) {
    constexpr uint64_t kBase = kLimbRadix<kWideDigitsPerLimb>;
    constexpr uint64_t kRadixHigh = kWideColumnRadix / kBase;  // A
    constexpr uint64_t kRadixLow = kWideColumnRadix % kBase;   // C
    static_assert(kRadixHigh < (uint64_t{1} << 32), "t * A fits 64 bits");
    constexpr std::size_t kBlock = 64;
    WideColumn columns[kBlock];
    uint32_t limbs[kBlock];
    uint64_t carry = 0;
    for (std::size_t first = 0; first < limb_total; first += kBlock) {
        const std::size_t count = std::min(kBlock, limb_total - first);
        product.wide_columns(first, count, columns);
        for (std::size_t k = 0; k < count; ++k) {
            const uint64_t high = columns[k].high;
            const uint64_t s = columns[k].low + high * kRadixLow + carry;
            const uint64_t quotient = s / kBase;
            limbs[k] = static_cast<uint32_t>(s - quotient * kBase);
            carry = quotient + high * kRadixHigh;
        }
        write(first, limbs, count);
    }
    FACTPOW_CHECK(carry == 0);  // the product fits its cells
}

// Adds value * 10^position to the cells, carrying as far as needed; the sum
// must fit the cell_count cells.
void add_at_cell(int32_t* cells, std::size_t cell_count, std::size_t position, uint64_t value) {
    for (std::size_t i = position; value != 0 && i < cell_count; ++i) {
        const uint64_t sum = static_cast<uint64_t>(cells[i]) + value;
        value = sum / 10;
        cells[i] = static_cast<int32_t>(sum - value * 10);
    }
    FACTPOW_CHECK(value == 0);  // the sum fits the cells
}

// The limbs are carried as kChains stretches side by side (kernel/carry.h),
// each from a carry of zero, and the carry out of each stretch is added into
// the cells where the next begins. A stretch's own sum is at most the
// product, so past the product's length it only meets zeros.
constexpr std::size_t kChains = kCarryChains;

// Reads the product's exact columns a block at a time and carries them into
// limbs of K digits, the first limb_total of which it hands to
// write(first, limbs, count), a block of each stretch at a time. Returns the
// stretch length; `carry` ends as the carry out of each stretch, to be
// added where the next one begins.
template <int K, typename WriteLimbs>
std::size_t carry_columns(const LimbProduct& product, std::size_t limb_total, uint64_t (&carry)[kChains],
                          WriteLimbs write) {
    if constexpr (K == kWideDigitsPerLimb) {
        // One stretch: its carries are zero.
        carry_wide_columns(product, limb_total, write);
        return limb_total;
    }
    constexpr std::size_t kBlock = 64;
    const std::size_t stretch = limb_count(limb_count(limb_total, kChains), kBlock) * kBlock;
    uint64_t exact[kChains][kBlock];
    uint32_t limbs[kChains][kBlock];
    const uint64_t* const exact_rows[kChains] = {exact[0], exact[1], exact[2], exact[3]};
    uint32_t* const limb_rows[kChains] = {limbs[0], limbs[1], limbs[2], limbs[3]};
    for (std::size_t offset = 0; offset < stretch; offset += kBlock) {
        for (std::size_t c = 0; c < kChains; ++c) product.columns(c * stretch + offset, kBlock, exact[c]);
        carry_chains<kLimbRadix<K>>(exact_rows, kBlock, carry, limb_rows);
        for (std::size_t c = 0; c < kChains; ++c) {
            const std::size_t first = c * stretch + offset;
            if (first < limb_total) write(first, limbs[c], std::min(kBlock, limb_total - first));
        }
    }
    FACTPOW_CHECK(carry[kChains - 1] == 0);  // the product fits its cells
    return stretch;
}

// Writes out[0, cell_count): the product's exact columns carried into limbs
// of K digits and split into cells.
template <int K>
void carry_columns_into_cells(const LimbProduct& product, int32_t* out, std::size_t cell_count) {
    uint64_t carry[kChains] = {};
    const auto split_into_cells = [&](std::size_t first, const uint32_t* limbs, std::size_t count) {
        const std::size_t cell = first * K;
        unpack_limbs(limbs, K, std::min(count * K, cell_count - cell), out + cell);
    };
    const std::size_t stretch = carry_columns<K>(product, limb_count(cell_count, K), carry, split_into_cells);
    for (std::size_t c = 1; c < kChains; ++c) add_at_cell(out, cell_count, c * stretch * K, carry[c - 1]);
}

// The same for a product whose first residues lie in out's own storage
// (LimbProduct::residues_lent): limb j is written where column j was read,
// as value j of out's storage, and the limbs are then split into the cells
// from `zeros` on from the top down, a block at a time, so that no cell is
// written over a limb not yet split (limb j lies at value j, its cells from
// zeros + K * j on). The zero cells below go in last.
template <int K>
void carry_columns_in_place(const LimbProduct& product, DigitCells& out, std::size_t zeros,
                            std::size_t cell_count) {
    const std::size_t limb_total = limb_count(cell_count, K);
    uint32_t* const limbs_in_place = reinterpret_cast<uint32_t*>(out.data());
    uint64_t carry[kChains] = {};
    const auto keep_in_place = [&](std::size_t first, const uint32_t* limbs, std::size_t count) {
        std::copy(limbs, limbs + count, limbs_in_place + first);
    };
    const std::size_t stretch = carry_columns<K>(product, limb_total, carry, keep_in_place);
    constexpr std::size_t kBlock = 64;
    uint32_t block[kBlock];
    for (std::size_t end = limb_total; end > 0;) {
        const std::size_t first = end > kBlock ? end - kBlock : 0;
        std::copy(limbs_in_place + first, limbs_in_place + end, block);
        const std::size_t cell = first * K;
        unpack_limbs(block, K, std::min((end - first) * K, cell_count - cell), out.data() + zeros + cell);
        end = first;
    }
    std::fill(out.begin(), out.begin() + zeros, 0);
    for (std::size_t c = 1; c < kChains; ++c) {
        add_at_cell(out.data() + zeros, cell_count, c * stretch * K, carry[c - 1]);
    }
}

// The product of a and b is made in `lent` (out's cells as values; see
// LentMemory), the operands' limbs written by pack(a_limbs, b_limbs), and
// then carried into out's cells.
template <int K, typename PackLimbs>
void transform_product_with(CellRange a, CellRange b, bool squaring, std::size_t zeros, int max_log_length,
                            const LentMemory& lent, PackLimbs pack, DigitCells& out) {
    const ProductPrimes primes = K == kWideDigitsPerLimb ? ProductPrimes::kThree : ProductPrimes::kTwo;
    LimbProduct product(limb_count(a.count, K), limb_count(b.count, K), squaring, max_log_length, lent, primes);
    pack(product.a_limbs(), product.b_limbs());
    product.compute();
    if (product.residues_lent()) return carry_columns_in_place<K>(product, out, zeros, a.count + b.count);
    make_room(out, zeros + a.count + b.count);
    std::fill(out.begin(), out.begin() + zeros, 0);
    carry_columns_into_cells<K>(product, out.data() + zeros, a.count + b.count);
}

// out = a * b with `zeros` zero cells below. The operands are read only
// while their limbs are packed, so `out` may be one of them.
//
// Until the product is written into them, out's cells hold nothing that is
// needed once the operands are packed (its old value, or an operand's), and
// they are pages touched already or about to be: the transform may work
// there. Sized for the product now when its storage has the room (which
// keeps the operands' cells where they are), they last until the product's
// columns are read, and from the old size on they are free at once.
//
// A long product without that room takes storage of its own first, and the
// transform works in that (its pages are touched anyway) instead of in
// scratch pages as well. The limbs are packed first, into a buffer of their
// own (a ninth of the cells' bytes or less, for 9-digit limbs), and out's
// old storage is freed before the product's is taken, so that the two are
// never resident together: on a first call every page the process has not
// had before costs more than the arithmetic done on it. Shorter products
// (below kOwnProductStorageMinCells) run faster in the thread's scratch,
// which stays in the cache from one product to the next.
template <int K>
void transform_product_into(CellRange a, CellRange b, bool squaring, std::size_t zeros, int max_log_length,
                            DigitCells& out) {
    const std::size_t cell_count = zeros + a.count + b.count;
    const bool lasts = out.capacity() >= cell_count;
    if (lasts || cell_count < kOwnProductStorageMinCells) {
        const std::size_t old_size = out.size();
        if (lasts) out.resize(cell_count);
        const LentMemory lent{reinterpret_cast<uint32_t*>(out.data()), out.size(), lasts, old_size};
        const auto pack_in_place = [&](uint32_t* a_limbs, uint32_t* b_limbs) {
            pack_limbs(a.cells, a.count, K, a_limbs);
            if (!squaring) pack_limbs(b.cells, b.count, K, b_limbs);
        };
        return transform_product_with<K>(a, b, squaring, zeros, max_log_length, lent, pack_in_place, out);
    }
    const std::size_t a_limbs = limb_count(a.count, K);
    const std::size_t b_limbs = squaring ? 0 : limb_count(b.count, K);
    ScratchBuffer<uint32_t> limbs(a_limbs + b_limbs);
    limbs->resize(a_limbs + b_limbs);
    pack_limbs(a.cells, a.count, K, limbs->data());
    if (!squaring) pack_limbs(b.cells, b.count, K, limbs->data() + a_limbs);
    make_room(out, cell_count);  // frees out's old cells, read no more, before taking the product's
    const LentMemory lent{reinterpret_cast<uint32_t*>(out.data()), out.size(), true, 0};
    const auto copy_packed = [&](uint32_t* a_copy, uint32_t* b_copy) {
        std::copy(limbs->data(), limbs->data() + a_limbs, a_copy);
        std::copy(limbs->data() + a_limbs, limbs->data() + a_limbs + b_limbs, b_copy);
    };
    transform_product_with<K>(a, b, squaring, zeros, max_log_length, lent, copy_packed, out);
}

// out = a * b with transforms no longer than 2^max_log_length, modulo the
// primes asked for or chosen.
void limited_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out, int max_log_length,
                          NttProductPrimes primes) {
    const bool squaring = &a == &b;
    // The zero cells at the bottom (powers of factorials have many) are left
    // out and put back below the product.
    const ProductFactors factors = product_factors(a, b);
    if (factors.zero) {
        out.assign(1, 0);
        return;
    }
    const CellRange ra = factors.a;
    const CellRange rb = factors.b;
    const std::size_t zeros = factors.low_zeros;
    const int k = takes_three_primes(ra.count, rb.count, max_log_length, primes)
                      ? kWideDigitsPerLimb
                      : digits_per_limb(std::min(ra.count, rb.count));
    switch (k) {
        case kWideDigitsPerLimb:
            FACTPOW_CHECK(limb_count(std::min(ra.count, rb.count), kWideDigitsPerLimb) <=
                          max_wide_column_terms(power_of_ten(kWideDigitsPerLimb) - 1));
            transform_product_into<kWideDigitsPerLimb>(ra, rb, squaring, zeros, max_log_length, out);
            break;
        case 7: transform_product_into<7>(ra, rb, squaring, zeros, max_log_length, out); break;
        case 6: transform_product_into<6>(ra, rb, squaring, zeros, max_log_length, out); break;
        case 5: transform_product_into<5>(ra, rb, squaring, zeros, max_log_length, out); break;
        default: transform_product_into<4>(ra, rb, squaring, zeros, max_log_length, out); break;
    }
    trim_zero_cells(out);
}

}  // namespace

DigitCells ntt_product(const DigitCells& a, const DigitCells& b) {
    DigitCells product;
    ntt_product_into(a, b, product);
    return product;
}

DigitCells ntt_product_limited(const DigitCells& a, const DigitCells& b, int max_log_length,
                               NttProductPrimes primes) {
    DigitCells product;
    limited_product_into(a, b, product, max_log_length, primes);
    return product;
}

void ntt_product_limited_into(const DigitCells& a, const DigitCells& b, DigitCells& out, int max_log_length,
                              NttProductPrimes primes) {
    limited_product_into(a, b, out, max_log_length, primes);
}

void ntt_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out) {
    limited_product_into(a, b, out, kWideProductMaxLogLength, NttProductPrimes::kChosen);
}

}  // namespace factpow::detail
