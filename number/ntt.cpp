// Radix-2 number-theoretic transform. The forward transform is decimation in
// frequency (natural order in, bit-reversed out) and the inverse is
// decimation in time (bit-reversed in, natural out), so no bit-reversal pass
// is needed between them. Both use the same table of roots w^j: the inverse
// runs with w in place of w^-1 and then reverses the order of indices 1..n-1,
// which halves the tables (and the memory pages they take).
#include "number/ntt.h"

#include "number/ntt_avx2.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>

namespace {

// Entries [h, 2h) of a table: w^0 .. w^(h-1) for w = the given root of order 2h.
void fill_half_length(const Montgomery& field, uint32_t root, std::size_t h, std::vector<uint32_t>& table) {
    uint32_t w = field.to_form(1);
    for (std::size_t j = 0; j < h; ++j) {
        table[h + j] = w;
        w = field.multiply(w, root);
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

// Tables up to this length (4 MiB) are kept from one product to the next.
constexpr std::size_t kKeptTableLength = std::size_t{1} << 20;

// The kept table for `prime`, grown to serve transforms of length n <=
// kKeptTableLength. Kept per thread, so concurrent multiplications in
// different threads stay safe.
const RootTable& kept_root_table(const NttPrime& prime, const Montgomery& field, std::size_t n) {
    thread_local std::map<uint32_t, RootTable> tables;
    RootTable& table = tables[prime.prime];
    // Room for twice the length: transforms tend to double from one product
    // to the next, and growing without moving keeps the pages already used.
    if (table.roots.capacity() < n) table.roots.reserve(std::min(2 * n, kKeptTableLength));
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
    : field_(prime.prime), n_(std::size_t{1} << log_n), table_(&own_table_), top_root_(0), final_scale_(0) {
    // From kTopPassMinLength on, the top stage makes its own twiddles, so the
    // table needs only the levels below it: half the length.
    const std::size_t table_length = n_ >= kTopPassMinLength ? n_ / 2 : n_;
    if (table_length <= kKeptTableLength) {
        table_ = &kept_root_table(prime, field_, table_length);
    } else {
        grow_root_table(prime, field_, table_length, own_table_);
    }
    const LengthConstants& constants = length_constants(prime, field_, log_n);
    top_root_ = constants.top_root;
    final_scale_ = constants.final_scale;
}

namespace {

// Butterfly passes over one block of 2h values, portable versions. They take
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

// Whether the AVX2 passes are used: where the processor has them, unless a
// test has switched them off.
#if NUMBER_HAVE_AVX2_KERNELS
std::atomic<bool>& vector_kernels_flag() {
    static std::atomic<bool> enabled(cpu_has_avx2());
    return enabled;
}
bool vector_kernels_enabled() { return vector_kernels_flag().load(std::memory_order_relaxed); }
constexpr std::size_t kVectorWidth = 8;
#endif

void forward_pass(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* w, std::size_t h) {
#if NUMBER_HAVE_AVX2_KERNELS
    if (h % kVectorWidth == 0 && vector_kernels_enabled()) return forward_pass_avx2(field, x, y, w, h);
#endif
    forward_pass_portable(field, x, y, w, h);
}

void inverse_pass(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* w, std::size_t h) {
#if NUMBER_HAVE_AVX2_KERNELS
    if (h % kVectorWidth == 0 && vector_kernels_enabled()) return inverse_pass_avx2(field, x, y, w, h);
#endif
    inverse_pass_portable(field, x, y, w, h);
}

// values[i] <- values[i] * factors[i] * R^-1 (factors null: * factor * R^-1).
void multiply_pass(const Montgomery field, uint32_t* __restrict values, const uint32_t* __restrict factors,
                   uint32_t factor, std::size_t n) {
#if NUMBER_HAVE_AVX2_KERNELS
    if (n % kVectorWidth == 0 && vector_kernels_enabled()) {
        if (factors) return multiply_pass_avx2(field, values, factors, n);
        return multiply_by_avx2(field, values, factor, n);
    }
#endif
    if (factors) {
        for (std::size_t i = 0; i < n; ++i) values[i] = field.multiply(values[i], factors[i]);
    } else {
        for (std::size_t i = 0; i < n; ++i) values[i] = field.multiply(values[i], factor);
    }
}

// The top stage of a transform (h = n/2) makes its twiddles from the table
// level below: w_n^(2m) = w_{n/2}^m, and w_n^(2m+1) is that times w_n. One
// multiplication more per odd twiddle in one stage of log n saves half the
// root table's memory pages.
uint32_t top_twiddle(const Montgomery& field, const uint32_t* half_level, uint32_t top_root, std::size_t j) {
    const uint32_t even = half_level[j / 2];
    return (j & 1) ? field.multiply(even, top_root) : even;
}

void forward_top_pass(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* half_level,
                      uint32_t top_root, std::size_t h) {
#if NUMBER_HAVE_AVX2_KERNELS
    if (h % kVectorWidth == 0 && vector_kernels_enabled()) {
        return forward_top_pass_avx2(field, x, y, half_level, top_root, h);
    }
#endif
    for (std::size_t j = 0; j < h; ++j) {
        const uint32_t u = x[j];
        const uint32_t v = y[j];
        x[j] = field.add(u, v);
        y[j] = field.multiply(field.subtract(u, v), top_twiddle(field, half_level, top_root, j));
    }
}

void inverse_top_pass(const Montgomery& field, uint32_t* x, uint32_t* y, const uint32_t* half_level,
                      uint32_t top_root, std::size_t h) {
#if NUMBER_HAVE_AVX2_KERNELS
    if (h % kVectorWidth == 0 && vector_kernels_enabled()) {
        return inverse_top_pass_avx2(field, x, y, half_level, top_root, h);
    }
#endif
    for (std::size_t j = 0; j < h; ++j) {
        const uint32_t u = x[j];
        const uint32_t v = field.multiply(y[j], top_twiddle(field, half_level, top_root, j));
        x[j] = field.add(u, v);
        y[j] = field.subtract(u, v);
    }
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
    std::size_t h = n / 2;
#if NUMBER_HAVE_AVX2_KERNELS
    if (n >= kVectorWidth && vector_kernels_enabled()) {
        for (; h >= kVectorWidth; h /= 2) forward_stage_avx2(field, values, n, roots + h, h);
        forward_last_stages_avx2(field, values, roots, n);
        return;
    }
#endif
    for (; h >= 1; h /= 2) {
        for (std::size_t start = 0; start < n; start += 2 * h) {
            forward_pass_portable(field, values + start, values + start + h, roots + h, h);
        }
    }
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
    std::size_t h = 1;
#if NUMBER_HAVE_AVX2_KERNELS
    if (n >= kVectorWidth && vector_kernels_enabled()) {
        inverse_first_stages_avx2(field, values, roots, n);
        for (h = kVectorWidth; h < n; h *= 2) inverse_stage_avx2(field, values, n, roots + h, h);
        return;
    }
#endif
    for (; h < n; h *= 2) {
        for (std::size_t start = 0; start < n; start += 2 * h) {
            inverse_pass_portable(field, values + start, values + start + h, roots + h, h);
        }
    }
}

}  // namespace

void NttConvolution::forward(std::vector<uint32_t>& a) const {
    const uint32_t* roots = table_->roots.data();
    if (n_ < kTopPassMinLength) return forward_block(field_, roots, a.data(), n_);
    const std::size_t h = n_ / 2;
    forward_top_pass(field_, a.data(), a.data() + h, roots + h / 2, top_root_, h);
    forward_block(field_, roots, a.data(), h);
    forward_block(field_, roots, a.data() + h, h);
}

void NttConvolution::multiply_pointwise(std::vector<uint32_t>& a, const std::vector<uint32_t>& b) const {
    if (&a != &b) return multiply_pass(field_, a.data(), b.data(), 0, n_);
#if NUMBER_HAVE_AVX2_KERNELS
    // Squaring: each lane reads its own value twice before the store.
    if (n_ % kVectorWidth == 0 && vector_kernels_enabled()) return multiply_pass_avx2(field_, a.data(), a.data(), n_);
#endif
    for (std::size_t i = 0; i < n_; ++i) a[i] = field_.multiply(a[i], a[i]);
}

void NttConvolution::inverse(std::vector<uint32_t>& a) const { inverse(a, nullptr); }

void NttConvolution::inverse(std::vector<uint32_t>& a, const uint32_t* scaled_factors) const {
    // Decimation in time with the forward roots gives n * x[-i mod n] at index
    // i (the transform with w instead of w^-1 runs the indices backwards):
    // reversing indices 1..n-1 puts x back in order, and the final scale
    // removes the factor n.
    const uint32_t* roots = table_->roots.data();
    if (n_ < kTopPassMinLength) {
        inverse_block(field_, roots, a.data(), n_);
    } else {
        const std::size_t h = n_ / 2;
        inverse_block(field_, roots, a.data(), h);
        inverse_block(field_, roots, a.data() + h, h);
        inverse_top_pass(field_, a.data(), a.data() + h, roots + h / 2, top_root_, h);
    }
    std::reverse(a.begin() + 1, a.begin() + static_cast<std::ptrdiff_t>(n_));
    multiply_pass(field_, a.data(), scaled_factors, final_scale_, n_);
}

void montgomery_multiply_into(const Montgomery& field, uint32_t* out, const uint32_t* in, const uint32_t* factors,
                              std::size_t n) {
    std::size_t i = 0;
#if NUMBER_HAVE_AVX2_KERNELS
    if (vector_kernels_enabled()) {
        i = n - n % kVectorWidth;
        multiply_into_avx2(field, out, in, factors, i);
    }
#endif
    for (; i < n; ++i) out[i] = field.multiply(in[i], factors[i]);
}

void montgomery_multiply_all(const Montgomery& field, uint32_t* values, uint32_t factor, std::size_t n) {
    multiply_pass(field, values, nullptr, factor, n);
}

namespace {

#if defined(__GNUC__) || defined(__clang__)
#define NTT_INLINE inline __attribute__((always_inline))
#else
#define NTT_INLINE inline
#endif

// Element-wise loops written for the compiler to vectorize; below, built
// once portable and once for AVX2.
NTT_INLINE void add_each_body(const Montgomery field, uint32_t* __restrict x, const uint32_t* __restrict y,
                              std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) x[i] = field.add(x[i], y[i]);
}

// d / 2 mod p is d / 2 for an even d and (d + p) / 2 for an odd one (p odd,
// d + p < 2^32).
NTT_INLINE void half_difference_body(const Montgomery field, const uint32_t* __restrict y, uint32_t* __restrict x,
                                     std::size_t n) {
    const uint32_t p = field.prime();
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t d = field.subtract(y[i], x[i]);
        x[i] = (d + (d & 1) * p) >> 1;
    }
}

void add_each_portable(const Montgomery& field, uint32_t* x, const uint32_t* y, std::size_t n) {
    add_each_body(field, x, y, n);
}

void half_difference_portable(const Montgomery& field, const uint32_t* y, uint32_t* x, std::size_t n) {
    half_difference_body(field, y, x, n);
}

#if NUMBER_HAVE_AVX2_KERNELS
__attribute__((target("avx2"))) void add_each_avx2(const Montgomery& field, uint32_t* x, const uint32_t* y,
                                                   std::size_t n) {
    add_each_body(field, x, y, n);
}

__attribute__((target("avx2"))) void half_difference_avx2(const Montgomery& field, const uint32_t* y, uint32_t* x,
                                                          std::size_t n) {
    half_difference_body(field, y, x, n);
}
#endif

}  // namespace

void add_each(const Montgomery& field, uint32_t* x, const uint32_t* y, std::size_t n) {
#if NUMBER_HAVE_AVX2_KERNELS
    if (vector_kernels_enabled()) return add_each_avx2(field, x, y, n);
#endif
    add_each_portable(field, x, y, n);
}

void half_difference(const Montgomery& field, const uint32_t* y, uint32_t* x, std::size_t n) {
#if NUMBER_HAVE_AVX2_KERNELS
    if (vector_kernels_enabled()) return half_difference_avx2(field, y, x, n);
#endif
    half_difference_portable(field, y, x, n);
}

void ntt_enable_vector_kernels(bool enabled) {
#if NUMBER_HAVE_AVX2_KERNELS
    vector_kernels_flag().store(enabled && cpu_has_avx2(), std::memory_order_relaxed);
#else
    (void)enabled;
#endif
}

bool ntt_vector_kernels_enabled() {
#if NUMBER_HAVE_AVX2_KERNELS
    return vector_kernels_enabled();
#else
    return false;
#endif
}

ColumnRecovery::ColumnRecovery()
    : field1_(kProductPrimes[1].prime),
      // In Montgomery form, so that multiply() yields the plain product
      // (r1 - r0) * P0^-1 mod P1.
      p0_inverse_(field1_.power(field1_.to_form(kProductPrimes[0].prime % kProductPrimes[1].prime),
                                kProductPrimes[1].prime - 2)) {}

void ColumnRecovery::recover(const uint32_t* r0, const uint32_t* r1, std::size_t count, uint64_t* out) const {
    const uint32_t p0 = kProductPrimes[0].prime;
    const uint32_t p1 = kProductPrimes[1].prime;
    std::size_t j = 0;
#if NUMBER_HAVE_AVX2_KERNELS
    if (vector_kernels_enabled()) {
        j = count - count % 8;
        recover_columns_avx2(field1_, p0, p0_inverse_, r0, r1, j, out);
    }
#endif
    for (; j < count; ++j) {
        const uint32_t r0_mod_p1 = r0[j] >= p1 ? r0[j] - p1 : r0[j];  // P0 < 2 * P1
        const uint32_t t = field1_.multiply(field1_.subtract(r1[j], r0_mod_p1), p0_inverse_);
        out[j] = r0[j] + static_cast<uint64_t>(p0) * t;
    }
}
