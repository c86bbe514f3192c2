// Radix-2 number-theoretic transform. The forward transform is decimation in
// frequency (natural order in, bit-reversed out) and the inverse is
// decimation in time (bit-reversed in, natural out), so no bit-reversal pass
// is needed between them. Both use the same table of roots w^j: the inverse
// runs with w in place of w^-1 and then reverses the order of indices 1..n-1,
// which halves the tables (and the memory pages they take).
//
// The twiddles of the pass over blocks of 2h values are w_{2h}^j, j < h,
// where w_{2h} = g^((p - 1) / 2h) for the prime's primitive root g. One
// table per prime and thread holds them for every h below its length (the
// level of h at entries [h, 2h)), so that a table serves every transform
// up to twice its length (the top pass makes its odd twiddles from the
// level below: see top_twiddle). It is kept at most kMaxRootTableLength
// long (4 MiB): a longer transform makes the twiddles of its longer levels
// a block of B = kTwiddleBlock at a time, as w_{2h}^(j0 + k) = w_{2h}^j0 *
// w_{2h}^k for j0 a multiple of B. The first factor is w_{2h/B}^(j0/B), an
// entry of the table's level h/B; the powers w_{2h}^k, k < B, are made once
// per pass. That is one multiplication more per butterfly on those few
// levels, whose passes run at the memory's pace anyway, in place of a table
// as long as half the transform: tens of MB of fresh pages to build on
// every product of 10^8 digits.
#include "number/kernel/ntt.h"

#include "number/kernel/check.h"
#include "number/kernel/huge_pages.h"
#include "number/kernel/twins.h"

#include <algorithm>
#include <array>
#include <map>

namespace factpow::detail {

namespace {

// Entries [h, 2h) of a table: w^0 .. w^(h-1) for w = the given root of order 2h.
// Each block of powers is the one before times a power of w, in one
// vectorized pass: one multiplication after another would wait for each
// product in turn.
void fill_half_length(const Montgomery& field, uint32_t root, std::size_t h, std::vector<uint32_t>& table) {
    uint32_t* level = table.data() + h;
    level[0] = field.to_form(1);
    uint32_t step = root;  // w^length
    for (std::size_t length = 1; length < h; length *= 2) {
        std::copy(level, level + length, level + length);
        montgomery_multiply_all(field, level + length, step, length);
        step = field.multiply(step, step);
    }
}

// Grows `table` to serve transforms of length n: fills the levels it lacks.
void grow_root_table(const NttPrime& prime, const Montgomery& field, std::size_t n, RootTable& table) {
    const std::size_t old_capacity = table.roots.size();
    if (old_capacity >= n) return;
    table.roots.resize(n);
    const uint32_t g = field.to_form(prime.generator);
    for (std::size_t h = std::max<std::size_t>(old_capacity, 1); h < n; h *= 2) {
        const uint32_t root = field.power(g, (prime.prime - 1) / (2 * h));  // order 2h
        fill_half_length(field, root, h, table.roots);
    }
}

// Transforms from this length on make the top stage's twiddles themselves
// (see top_twiddle), so that the table needs only the levels below it: half
// the length, and half the memory pages. Shorter ones take every twiddle
// from the table (at most 64 KiB then), which saves the top stage a
// multiplication per odd twiddle; the vector passes for h = 4, 2, 1 read its
// smallest levels.
constexpr std::size_t kTopPassMinLength = std::size_t{1} << 15;

// The twiddles of levels past the table are made this many at a time (16
// KiB, which stays in the first-level cache beside the pass's values).
constexpr std::size_t kTwiddleBlock = std::size_t{1} << 12;

// The kept table for `prime`, grown to serve transforms of length n <=
// kMaxRootTableLength. Kept per thread, so concurrent multiplications in
// different threads stay safe.
std::map<uint32_t, RootTable>& root_tables() {
    thread_local std::map<uint32_t, RootTable> tables;
    return tables;
}

const RootTable& kept_root_table(const NttPrime& prime, const Montgomery& field, std::size_t n) {
    RootTable& table = root_tables()[prime.prime];
    // Room for twice the length: transforms tend to double from one product
    // to the next, and growing without moving keeps the pages already used.
    if (table.roots.capacity() < n) {
        reserve_prepared(table.roots, std::max(n, std::min(2 * n, kMaxRootTableLength)), SIZE_MAX, n);
    } else if (table.roots.size() < n) {
        // The roots grow_root_table writes, faulted in at once.
        populate_pages(table.roots.data() + table.roots.size(), (n - table.roots.size()) * sizeof(uint32_t));
    }
    grow_root_table(prime, field, n, table);
    return table;
}

// The constants of one transform length that take exponentiations to find.
struct LengthConstants {
    uint32_t top_root = 0;     // w_n, in Montgomery form (never 0)
    uint32_t final_scale = 0;  // see NttConvolution::final_scale_
};

// The constants for length 2^log_n modulo `prime`, found once per thread.
const LengthConstants& length_constants(const NttPrime& prime, const Montgomery& field, int log_n) {
    thread_local std::map<uint32_t, std::array<LengthConstants, 32>> kept;
    LengthConstants& constants = kept[prime.prime][static_cast<std::size_t>(log_n)];
    if (constants.top_root != 0) return constants;
    constants.top_root = field.power(field.to_form(prime.generator), (prime.prime - 1) >> log_n);  // order n
    // Plain residues go through the transforms unchanged in scale (twiddles
    // are in Montgomery form), the pointwise product leaves a factor R^-1, and
    // the final multiply leaves another: scale by n^-1 * R^2, which in
    // Montgomery form is to_form(n^-1 * R).
    const std::size_t n = std::size_t{1} << log_n;
    const uint32_t n_in_form = field.to_form(static_cast<uint32_t>(n % prime.prime));
    const uint32_t n_inverse_in_form = field.power(n_in_form, prime.prime - 2);
    constants.final_scale = field.to_form(field.to_form(field.from_form(n_inverse_in_form)));
    return constants;
}

}  // namespace

NttConvolution::NttConvolution(const NttPrime& prime, int log_n)
    : NttConvolution(prime, log_n, kMaxRootTableLength) {}

NttConvolution::NttConvolution(const NttPrime& prime, int log_n, std::size_t max_table_length)
    : field_(prime.prime),
      n_(std::size_t{1} << log_n),
      table_(nullptr),
      // From kTopPassMinLength on, the top stage makes its own twiddles, so
      // the table needs only the levels below it: half the length.
      table_length_(std::min(n_ >= kTopPassMinLength ? n_ / 2 : n_, max_table_length)),
      generator_(field_.to_form(prime.generator)),
      top_root_(0),
      final_scale_(0) {
    // The made twiddles' first factors lie in the table's level h / B.
    FACTPOW_CHECK(max_table_length <= kMaxRootTableLength &&
                  (n_ <= table_length_ || std::max<std::size_t>(n_ / 2 / kTwiddleBlock, 1) < table_length_));
    table_ = &kept_root_table(prime, field_, table_length_);
    if (n_ > table_length_) {
        int log_top = 0;
        while ((std::size_t{1} << log_top) < 2 * table_length_) ++log_top;
        top_root_ = length_constants(prime, field_, log_top).top_root;
    }
    final_scale_ = length_constants(prime, field_, log_n).final_scale;
}

// Butterfly passes over one block of 2h values, portable twins. They take
// the field by value and restrict-qualified pointers so the compiler keeps
// everything in registers.
void forward_pass_portable(const Montgomery field, uint32_t* __restrict x, uint32_t* __restrict y,
                           const uint32_t* __restrict w, std::size_t h) {
    for (std::size_t j = 0; j < h; ++j) {
        const uint32_t u = x[j];
        const uint32_t v = y[j];
        x[j] = field.add(u, v);
        y[j] = field.multiply(field.subtract(u, v), w[j]);
    }
}

void inverse_pass_portable(const Montgomery field, uint32_t* __restrict x, uint32_t* __restrict y,
                           const uint32_t* __restrict w, std::size_t h) {
    for (std::size_t j = 0; j < h; ++j) {
        const uint32_t u = x[j];
        const uint32_t v = field.multiply(y[j], w[j]);
        x[j] = field.add(u, v);
        y[j] = field.subtract(u, v);
    }
}

namespace {

// The top stage of a transform (h = n/2) makes its twiddles from the table
// level below: w_n^(2m) = w_{n/2}^m, and w_n^(2m+1) is that times w_n. One
// multiplication more per odd twiddle in one stage of log n saves half the
// root table's memory pages.
uint32_t top_twiddle(const Montgomery& field, const uint32_t* half_level, uint32_t top_root, std::size_t j) {
    const uint32_t even = half_level[j / 2];
    return (j & 1) ? field.multiply(even, top_root) : even;
}

}  // namespace

void forward_top_pass_portable(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* half_level,
                               uint32_t top_root, std::size_t h) {
    for (std::size_t j = 0; j < h; ++j) {
        const uint32_t u = x[j];
        const uint32_t v = y[j];
        x[j] = field.add(u, v);
        y[j] = field.multiply(field.subtract(u, v), top_twiddle(field, half_level, top_root, j));
    }
}

void inverse_top_pass_portable(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* half_level,
                               uint32_t top_root, std::size_t h) {
    for (std::size_t j = 0; j < h; ++j) {
        const uint32_t u = x[j];
        const uint32_t v = field.multiply(y[j], top_twiddle(field, half_level, top_root, j));
        x[j] = field.add(u, v);
        y[j] = field.subtract(u, v);
    }
}

void forward_stages_portable(const Montgomery& field, const uint32_t* roots, uint32_t* values, std::size_t n) {
    for (std::size_t h = n / 2; h >= 1; h /= 2) {
        for (std::size_t start = 0; start < n; start += 2 * h) {
            forward_pass_portable(field, values + start, values + start + h, roots + h, h);
        }
    }
}

void inverse_stages_portable(const Montgomery& field, const uint32_t* roots, uint32_t* values, std::size_t n) {
    for (std::size_t h = 1; h < n; h *= 2) {
        for (std::size_t start = 0; start < n; start += 2 * h) {
            inverse_pass_portable(field, values + start, values + start + h, roots + h, h);
        }
    }
}

namespace {

// The vector twins work on eight values at a time.
constexpr std::size_t kVectorWidth = 8;

// Whether the vector twin of a pass over `count` values can be used.
[[maybe_unused]] bool use_vector_kernels(std::size_t count) {
    return FACTPOW_VECTOR_KERNELS && count % kVectorWidth == 0 && vector_kernels_enabled();
}

void forward_pass(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* w, std::size_t h) {
#if FACTPOW_VECTOR_KERNELS
    if (use_vector_kernels(h)) return forward_pass_avx2(field, x, y, w, h);
#endif
    forward_pass_portable(field, x, y, w, h);
}

void inverse_pass(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* w, std::size_t h) {
#if FACTPOW_VECTOR_KERNELS
    if (use_vector_kernels(h)) return inverse_pass_avx2(field, x, y, w, h);
#endif
    inverse_pass_portable(field, x, y, w, h);
}

void forward_top_pass(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* half_level,
                      uint32_t top_root, std::size_t h) {
#if FACTPOW_VECTOR_KERNELS
    if (use_vector_kernels(h)) return forward_top_pass_avx2(field, x, y, half_level, top_root, h);
#endif
    forward_top_pass_portable(field, x, y, half_level, top_root, h);
}

void inverse_top_pass(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* half_level,
                      uint32_t top_root, std::size_t h) {
#if FACTPOW_VECTOR_KERNELS
    if (use_vector_kernels(h)) return inverse_top_pass_avx2(field, x, y, half_level, top_root, h);
#endif
    inverse_top_pass_portable(field, x, y, half_level, top_root, h);
}

// Blocks up to this many values (64 KiB) are transformed stage by stage; larger
// ones are split so that the work on each half stays in cache. On these
// machines (large L2) bench/number_bench BM_TransformRoundTrip measured 2^12,
// 2^14 and 2^16 alike, within noise (about 3.2 G butterflies/s at 2^20);
// 64 KiB also suits processors with smaller caches.
constexpr std::size_t kIterativeBlock = std::size_t{1} << 14;

// Decimation in frequency over values[0, n): the first stage pairs the two
// halves, then each half is a transform of its own.
void forward_block(const Montgomery& field, const uint32_t* roots, uint32_t* values, std::size_t n) {
    if (n > kIterativeBlock) {
        const std::size_t h = n / 2;
        forward_pass(field, values, values + h, roots + h, h);
        forward_block(field, roots, values, h);
        forward_block(field, roots, values + h, h);
        return;
    }
#if FACTPOW_VECTOR_KERNELS
    if (use_vector_kernels(n)) return forward_stages_avx2(field, roots, values, n);
#endif
    forward_stages_portable(field, roots, values, n);
}

// Decimation in time: the mirror image of forward_block.
void inverse_block(const Montgomery& field, const uint32_t* roots, uint32_t* values, std::size_t n) {
    if (n > kIterativeBlock) {
        const std::size_t h = n / 2;
        inverse_block(field, roots, values, h);
        inverse_block(field, roots, values + h, h);
        inverse_pass(field, values, values + h, roots + h, h);
        return;
    }
#if FACTPOW_VECTOR_KERNELS
    if (use_vector_kernels(n)) return inverse_stages_avx2(field, roots, values, n);
#endif
    inverse_stages_portable(field, roots, values, n);
}

}  // namespace

// The transform of the m values at `values` (m <= n_, a power of two):
// levels within the table by forward_block, the one just past it by the top
// pass, and longer ones with twiddles made a block at a time.
void NttConvolution::forward_levels(uint32_t* values, std::size_t m) const {
    const uint32_t* roots = table_->roots.data();
    if (m <= table_length_) return forward_block(field_, roots, values, m);
    const std::size_t h = m / 2;
    if (h <= table_length_) {
        forward_top_pass(field_, values, values + h, roots + h / 2, top_root_, h);
    } else {
        made_twiddle_pass(false, values, values + h, h);
    }
    forward_levels(values, h);
    forward_levels(values + h, h);
}

// The mirror image of forward_levels.
void NttConvolution::inverse_levels(uint32_t* values, std::size_t m) const {
    const uint32_t* roots = table_->roots.data();
    if (m <= table_length_) return inverse_block(field_, roots, values, m);
    const std::size_t h = m / 2;
    inverse_levels(values, h);
    inverse_levels(values + h, h);
    if (h <= table_length_) {
        inverse_top_pass(field_, values, values + h, roots + h / 2, top_root_, h);
    } else {
        made_twiddle_pass(true, values, values + h, h);
    }
}

// The pass over x[0, h) and y[0, h) with twiddles w_{2h}^j made a block at
// a time (see the top of the file): the block starting at j0 takes w_{2h}^k
// for k < B times the table's w_{2h/B}^(j0/B) = w_{2h}^j0.
void NttConvolution::made_twiddle_pass(bool inverse, uint32_t* x, uint32_t* y, std::size_t h) const {
    const std::size_t block = std::min(h, kTwiddleBlock);
    const uint32_t* base_level = table_->roots.data() + h / block;  // w_{2h/B}^i at i
    const uint32_t root = field_.power(generator_, static_cast<uint32_t>((field_.prime() - 1) / (2 * uint64_t{h})));
    std::vector<uint32_t> powers(block);  // w_{2h}^k, k < B
    powers[0] = field_.to_form(1);
    uint32_t step = root;  // w_{2h}^length
    for (std::size_t length = 1; length < block; length *= 2) {
        std::copy(powers.begin(), powers.begin() + static_cast<std::ptrdiff_t>(length),
                  powers.begin() + static_cast<std::ptrdiff_t>(length));
        montgomery_multiply_all(field_, powers.data() + length, step, length);
        step = field_.multiply(step, step);
    }
    std::vector<uint32_t> twiddles(block);
    for (std::size_t j0 = 0; j0 < h; j0 += block) {
        std::copy(powers.begin(), powers.end(), twiddles.begin());
        montgomery_multiply_all(field_, twiddles.data(), base_level[j0 / block], block);
        if (inverse) {
            inverse_pass(field_, x + j0, y + j0, twiddles.data(), block);
        } else {
            forward_pass(field_, x + j0, y + j0, twiddles.data(), block);
        }
    }
}

void NttConvolution::forward(uint32_t* a) const { forward_levels(a, n_); }

void NttConvolution::multiply_pointwise(uint32_t* a, const uint32_t* b) const {
    // A square reads each value twice before it writes it.
    montgomery_multiply_each(field_, a, b, n_);
}

void NttConvolution::inverse(uint32_t* a, const uint32_t* scaled_factors) const {
    // Decimation in time with the forward roots gives n * x[-i mod n] at index
    // i (the transform with w instead of w^-1 runs the indices backwards):
    // reversing indices 1..n-1 puts x back in order, and the final scale
    // removes the factor n.
    inverse_levels(a, n_);
    std::reverse(a + 1, a + n_);
    if (scaled_factors) {
        montgomery_multiply_each(field_, a, scaled_factors, n_);
    } else {
        montgomery_multiply_all(field_, a, final_scale_, n_);
    }
}

void release_root_tables() { root_tables().clear(); }

}  // namespace factpow::detail
