// Multiplication of magnitudes held as decimal digit cells (internal to the
// number library). Each method lives in a file named after it
// (multiply_word.cpp, multiply_basecase.cpp, multiply_ntt.cpp); multiply.cpp
// chooses among them by the crossovers in tuning.h. multiply_wrapped.cpp
// gives a product modulo 10^L - 1 only, for callers that know the rest.
#ifndef FACTPOW_NATURAL_MULTIPLY_H
#define FACTPOW_NATURAL_MULTIPLY_H

#include <cstddef>
#include <cstdint>

#include "number/natural/cells.h"

namespace factpow::detail {

// A factor of a product: a run of cells, least significant first.
struct CellRange {
    const int32_t* cells;
    std::size_t count;
};

// The factors of a * b without the zero cells at their bottoms: a * 10^s
// times b * 10^t is (a * b) * 10^(s + t), so a product method multiplies
// the ranges and writes them low_zeros = s + t cells up. `zero` when either
// factor is zero (or has no cells); the ranges are empty then.
struct ProductFactors {
    CellRange a;
    CellRange b;
    std::size_t low_zeros;
    bool zero;
};

inline ProductFactors product_factors(const DigitCells& a, const DigitCells& b) {
    const std::size_t la = significant_length(a);
    const std::size_t lb = significant_length(b);
    if (la == 0 || lb == 0) return ProductFactors{{a.data(), 0}, {b.data(), 0}, 0, true};
    const std::size_t za = low_zero_cells(a);
    const std::size_t zb = low_zero_cells(b);
    return ProductFactors{{a.data() + za, la - za}, {b.data() + zb, lb - zb}, za + zb, false};
}

// product = product * other for normalized magnitudes (either may also be
// empty, which is zero), by the method their lengths call for; other may be
// product itself. The product is normalized.
void multiply_cells_into(DigitCells& product, const DigitCells& other);
// out = a * b, the same way; out may be a or b (or both), or a third value,
// whose storage the product takes when it has the room (no copy of a).
void multiply_cells_into(const DigitCells& a, const DigitCells& b, DigitCells& out);
// The same, into a value taken from the thread's working memory.
DigitCells multiply_cells(const DigitCells& a, const DigitCells& b);

// Products whose operands both have at most this many cells take
// direct_product_into, before any other method: eight limbs of eight digits
// an operand at most.
constexpr std::size_t kDirectProductMaxCells = 64;

// out = a * b for magnitudes of at most kDirectProductMaxCells cells each,
// normalized, padded or empty (zero), in registers and on the stack
// (multiply_direct.cpp); out may be a or b (or both). The product is
// normalized.
void direct_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out);

// Products of operands of at most this many cells each may take
// small_product_into (its limbs live on the stack); which ones do is
// kernel/tuning.h's small_product_cells, at most this, where those are
// longer than the direct path's.
constexpr std::size_t kSmallProductMaxCells = 128;

// out = a * b for normalized magnitudes (or no cells: zero) of at most
// kSmallProductMaxCells cells each, on the stack and with scalar loops
// (multiply_small.cpp); out may be a or b (or both).
void small_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out);

// Cells of at most kWordMultiplierCells form one machine word.
constexpr std::size_t kWordMultiplierCells = 8;

// out = a * word, word of at most kWordMultiplierCells cells, in one
// carrying pass (multiply_word.cpp); out may be either operand.
void word_product_into(const DigitCells& a, const DigitCells& word, DigitCells& out);

// product *= w for any machine word w (0 to 2^64 - 1), in one carrying pass
// over product's own cells when its storage has room for the product
// (multiply_word.cpp). product may be normalized, padded or empty (zero);
// the result is normalized.
void multiply_word_into(DigitCells& product, uint64_t w);

// out = a * b for normalized magnitudes by long multiplication of limbs of
// eight digits (kernel/limb_arithmetic.h): packs the cells (leaving out zero cells at
// the bottom), multiplies, and writes the product's cells. Operands of any
// length; out may be a or b (or both); a and b being one object is a square.
void basecase_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out);
DigitCells basecase_product(const DigitCells& a, const DigitCells& b);

// Product by number-theoretic transform, exact for operands of any size
// (longer ones are split). Recognises squaring when a and b are one object.
DigitCells ntt_product(const DigitCells& a, const DigitCells& b);
// The primes of a transform product: chosen by length (see
// multiply_ntt.cpp), or two or three whatever the length.
enum class NttProductPrimes { kChosen, kTwo, kThree };
// The same with transforms no longer than 2^max_log_length: longer operands
// are split. Lets tests reach the splitting and each prime set with small
// operands.
DigitCells ntt_product_limited(const DigitCells& a, const DigitCells& b, int max_log_length,
                               NttProductPrimes primes = NttProductPrimes::kChosen);
// The same into out, which may be a or b, as ntt_product_into.
void ntt_product_limited_into(const DigitCells& a, const DigitCells& b, DigitCells& out, int max_log_length,
                              NttProductPrimes primes);
// out = a * b, where out may be a or b (or both): the product reuses out's
// storage when it is large enough. A product of at least
// kOwnProductStorageMinCells cells (its storage whole huge pages,
// kernel/huge_pages.h) that out has no room for takes storage of its own
// before the transforms, which then work there (multiply_ntt.cpp).
constexpr std::size_t kOwnProductStorageMinCells = kHugeRoomMinBytes / sizeof(int32_t);
void ntt_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out);

// The modulus 10^L - 1 of a wrap-around product: L = K * 2^log_length
// digits, for limbs of K digits and one cyclic transform of 2^log_length
// limbs (multiply_wrapped.cpp).
struct WrapModulus {
    int digits_per_limb;
    int log_length;
    std::size_t digits() const { return static_cast<std::size_t>(digits_per_limb) << log_length; }
};
// The modulus with the shortest transform among those of at least
// least_digits digits whose columns stay exact for products with a factor
// of at most shorter_digits cells (by default, of any factor that fits).
WrapModulus wrap_modulus(std::size_t least_digits, std::size_t shorter_digits = SIZE_MAX);
// Whether a wrap-around product modulo `modulus` with a factor of
// shorter_digits cells has exact columns (see multiply_wrapped.cpp).
bool wrapped_columns_exact(WrapModulus modulus, std::size_t shorter_digits);
class CyclicFactor;

// Products by one factor modulo 10^L - 1, the factor's transforms made
// once (a divisor checked against every quotient piece). The factor of at
// most L cells, and its cells read only while it is made.
class WrappedMultiplier {
public:
    WrappedMultiplier(CellRange factor, WrapModulus modulus);
    ~WrappedMultiplier();
    WrappedMultiplier(const WrappedMultiplier&) = delete;
    WrappedMultiplier& operator=(const WrappedMultiplier&) = delete;

    WrapModulus modulus() const { return modulus_; }
    // out = a * factor mod (10^L - 1), the least residue, normalized. a of
    // at most L cells, and a or the factor short enough for the modulus's
    // columns (wrapped_columns_exact).
    void product(CellRange a, DigitCells& out) const;
    // The same divided by 10^dropped, truncated: out needs room for the
    // result's cells and six more only.
    void product_dropping_low(CellRange a, std::size_t dropped, DigitCells& out) const;
    // The residue s of c - a * factor modulo m = 10^L - 1 nearest zero,
    // -m/2 < s < m/2: out = |s|, normalized, and whether s < 0. c of at
    // most 2L cells, a of at most L; c is read before out is written, so
    // out may be c's storage.
    bool subtract_product(CellRange c, CellRange a, DigitCells& out) const;
    // The same with |s| written as its `length` digits to out, which has
    // room for `room` (|s| must fit) and may be c's own cells.
    bool subtract_product(CellRange c, CellRange a, int32_t* out, std::size_t room, std::size_t& length) const;

private:
    // Whether a product by a factor of a_count cells has exact columns.
    bool columns_exact(std::size_t a_count) const;

    WrapModulus modulus_;
    CyclicFactor* factor_;  // null for a zero factor
    std::size_t factor_digits_;
};

// out = a * b mod (10^L - 1), L = modulus.digits(): the least residue,
// below 10^L - 1, normalized. Each factor of at most L cells (either may
// have none: zero); out is neither of them.
void wrapped_product(CellRange a, CellRange b, WrapModulus modulus, DigitCells& out);
// Whether `uses` products modulo 10^L - 1 by one made factor (a
// WrappedMultiplier) take no more transform steps than as many whole
// products of factors of a_count and b_count cells by the transform: per
// prime, a forward and an inverse transform of length 2^modulus.log_length
// per product and as much again for making the factor (its forward
// transform, and the packing and carrying a product saves), against 3 per
// whole product at its layout's lengths. Long multiplication's range is
// the caller's to weigh (kernel/tuning.h).
bool wrapped_product_pays(std::size_t a_count, std::size_t b_count, WrapModulus modulus, std::size_t uses);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_MULTIPLY_H
