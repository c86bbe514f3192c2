// Exact products of limb sequences by convolutions modulo two or three
// primes (internal to the number library). The decimal transform product
// (limbs of 10^K) and the binary one (limbs of 2^16) both drive it: they
// write their operands' limbs, and read back the product's exact columns,
// which they carry in their own base.
#ifndef FACTPOW_KERNEL_CONVOLUTION_H
#define FACTPOW_KERNEL_CONVOLUTION_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/kernel/ntt.h"

namespace factpow::detail {

// The two primes whose residues determine a product's columns: a column
// below P0 * P1 (< 2^62) is recovered exactly from its two residues.
constexpr NttPrime kProductPrimes[2] = {
    {2113929217u, 5u, 25},   // 63 * 2^25 + 1
    {2013265921u, 31u, 27},  // 15 * 2^27 + 1
};
constexpr uint64_t kProductPrimeProduct = uint64_t{2113929217u} * 2013265921u;
// The longest transform both primes allow: 2^25 divides both p - 1.
constexpr int kProductMaxLogLength = 25;

// The most limb products a column may sum, for limbs up to largest_limb,
// while every column stays below P0 * P1. A product's columns each sum at
// most as many products as the shorter operand has limbs.
constexpr uint64_t max_column_terms(uint64_t largest_limb) {
    return kProductPrimeProduct / (largest_limb * largest_limb);
}

// Three primes for the longest products: each p - 1 has 2^26 as a factor, so
// transforms reach 2^26 values (a negacyclic one 2^25), and their product
// Q = Q0 * Q1 * Q2, about 1.7 * 10^27 (2^90.5), bounds columns of 9-digit
// limbs for a shorter operand of up to 1.7 * 10^9 limbs. The third is below
// 10^9: limbs are reduced modulo it before its transforms.
constexpr NttPrime kWideProductPrimes[3] = {
    {2013265921u, 31u, 27},  // 15 * 2^27 + 1
    {1811939329u, 13u, 26},  // 27 * 2^26 + 1
    {469762049u, 3u, 26},    // 7 * 2^26 + 1
};
// Q0 * Q1 (< 2^62): the radix of a wide column's high part.
constexpr uint64_t kWideColumnRadix = uint64_t{2013265921u} * 1811939329u;
constexpr int kWideProductMaxLogLength = 26;

// The most limb products a column may sum while every column stays below Q,
// for limbs up to largest_limb, which must be at least 2^27 (so that
// floor(Q0 Q1 / largest_limb) * Q2 fits 64 bits); rounded down.
constexpr uint64_t max_wide_column_terms(uint64_t largest_limb) {
    return kWideColumnRadix / largest_limb * kWideProductPrimes[2].prime / largest_limb;
}
static_assert(max_wide_column_terms(999999999) > 1700000000u, "9-digit limbs: about 1.7 * 10^9 terms");

// The prime sets a product may use.
enum class ProductPrimes {
    kTwo,    // kProductPrimes: columns below P0 * P1 < 2^62, read as uint64_t
    kThree,  // kWideProductPrimes: columns below Q, read as WideColumn
};

// A column below Q, as low + kWideColumnRadix * high with low <
// kWideColumnRadix and high < Q2 (the mixed-radix digits Garner's method
// yields).
struct WideColumn {
    uint64_t low;
    uint32_t high;
};

// The longest transform the primes allow, as a power of two.
constexpr int max_log_length_of(ProductPrimes primes) {
    return primes == ProductPrimes::kThree ? kWideProductMaxLogLength : kProductMaxLogLength;
}

// How the columns beyond a power-of-two transform length are found (see
// convolution.cpp).
enum class Fold {
    kNone,          // the transform is long enough for every column
    kDirect,        // the lowest `wrapped` columns by direct products
    kLowTransform,  // the lowest `wrapped` columns by a transform of their own
    kSplit,         // the product modulo x^N + 1 and modulo x^M - 1
};

struct ConvolutionLayout {
    bool fits = false;        // false: no transform is long enough; the operands are split
    int log_length = 0;       // main transform length N = 2^log_length
    Fold fold = Fold::kNone;
    std::size_t wrapped = 0;  // columns beyond N
    int side_log_length = 0;  // the second transform's length, for kLowTransform and kSplit
    uint64_t work = 0;        // modular multiplications per prime, estimated (one per butterfly)
};

// The cheapest layout for operands of a_limbs and b_limbs limbs with
// transforms no longer than 2^max_log_length (and than the primes allow).
ConvolutionLayout choose_convolution_layout(std::size_t a_limbs, std::size_t b_limbs, int max_log_length,
                                            ProductPrimes primes = ProductPrimes::kTwo);

// Memory lent to a product: `count` values at `values`, free for the
// product's use during compute() and, when lasts_until_read, from its
// construction until its columns have been read, except that values below
// free_from may be read (an operand's cells being packed) until compute().
struct LentMemory {
    uint32_t* values = nullptr;
    std::size_t count = 0;
    bool lasts_until_read = false;
    std::size_t free_from = 0;
};

class CyclicFactor;

// The exact columns of the product of two limb sequences, least significant
// first (a square when `squaring`: b is then a itself):
//
//     LimbProduct product(a_count, b_count, squaring, max_log_length);
//     (write the limbs at product.a_limbs() and, unless squaring, b_limbs())
//     product.compute();
//     product.columns(start, count, out);  // as often as wanted
//
// Precondition: min(a_count, b_count) <= max_column_terms(the largest limb)
// (max_wide_column_terms with three primes, whose limbs must be below
// 2^30), and both counts at least 1.
// Operands too long for one transform of at most 2^max_log_length values
// (and max_log_length_of(primes)) are split, the longer one in halves, and
// the columns of the parts added. The working
// memory is the calling thread's, kept from one product to the next (on a
// fresh page the first touch costs more than the arithmetic done on it);
// one LimbProduct at a time per thread.
class LimbProduct {
public:
    // `lent`: memory the caller lends (values it overwrites afterwards
    // anyway, such as the cells a product is about to be written in). Where
    // it has the room, the operands' limbs and the residues are made there
    // instead of in the thread's scratch, whose pages would otherwise be
    // touched as well.
    LimbProduct(std::size_t a_count, std::size_t b_count, bool squaring, int max_log_length,
                LentMemory lent = LentMemory(), ProductPrimes primes = ProductPrimes::kTwo);
    // The wrap-around product by a factor whose transforms are made (see
    // CyclicFactor): the cyclic convolution of length N = 2^b.log_length(),
    // whose column j (j < N) is the sum of the columns j, j + N, ... of the
    // product (x^N = 1). Both operands of at most N limbs, so each column
    // still sums at most min(a_count, b.count()) limb products. Only a's
    // limbs are written, at a_limbs().
    LimbProduct(std::size_t a_count, const CyclicFactor& b);
    ~LimbProduct();
    LimbProduct(const LimbProduct&) = delete;
    LimbProduct& operator=(const LimbProduct&) = delete;

    uint32_t* a_limbs() { return limbs_; }
    uint32_t* b_limbs() { return limbs_ + (squaring_ ? 0 : a_count_); }
    void compute();
    // Whether the first prime's residues are in the lent memory: then
    // column j is read from its value j (and it has room for one value past
    // the last column), which a caller may overwrite once it has read the
    // column.
    bool residues_lent() const { return residues_lent_; }

    std::size_t column_count() const { return column_count_; }
    // out[0, count) = the exact columns [start, start + count), each below
    // P0 * P1; columns past the last are zero. Two primes only.
    void columns(std::size_t start, std::size_t count, uint64_t* out) const;
    // The same for three primes, each column below Q.
    void wide_columns(std::size_t start, std::size_t count, WideColumn* out) const;

private:
    void use_transform_scratch(std::size_t stored);
    void compute_by_made_factor();
    void compute_split();
    int prime_count() const { return primes_ == ProductPrimes::kThree ? 3 : 2; }

    std::size_t a_count_;
    std::size_t b_count_;
    bool squaring_;
    int max_log_length_;
    std::size_t column_count_;
    ProductPrimes primes_;
    ConvolutionLayout layout_;
    const CyclicFactor* made_factor_ = nullptr;  // b, transformed, for the wrap-around product by it
    LentMemory lent_;
    // Which parts are made in the lent memory (see the constructor):
    bool residues_lent_ = false;  // the first prime's residues
    bool second_lent_ = false;    // the second operand's transform and its limbs' copy
    bool limbs_lent_ = false;     // the operands' limbs, then the last prime's residues
    bool middle_lent_ = false;    // the middle prime's residues, of three
    uint32_t* side_lent_ = nullptr;  // where the side transforms are made, when lent
    uint32_t* limbs_ = nullptr;   // where the operands' limbs are written
    std::vector<uint32_t> own_limbs_;  // that storage, for split operands
    std::vector<uint64_t> split_columns_;           // the split's columns, two primes
    std::vector<WideColumn> split_wide_columns_;    // the same, three primes
    const uint32_t* residues_[3] = {nullptr, nullptr, nullptr};  // where each prime's residues are
};

// A factor of many wrap-around products of one length 2^log_length (a
// divisor checked against every quotient piece): its forward transforms
// modulo both primes, made once, so that each product transforms only its
// other factor. Held in the thread's working memory. At most 2^log_length
// limbs.
class CyclicFactor {
public:
    CyclicFactor(const uint32_t* limbs, std::size_t count, int log_length);
    ~CyclicFactor();
    CyclicFactor(const CyclicFactor&) = delete;
    CyclicFactor& operator=(const CyclicFactor&) = delete;

    int log_length() const { return log_length_; }
    std::size_t count() const { return count_; }
    const std::vector<uint32_t>& transform(int prime) const { return transforms_[prime]; }

private:
    int log_length_;
    std::size_t count_;
    std::vector<uint32_t> transforms_[2];
};

// Frees the calling thread's transform working memory (residues, the second
// operand's transform, twist and root tables); the next product allocates it
// afresh. Not while a LimbProduct of this thread is alive.
void release_transform_scratch();

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_CONVOLUTION_H
