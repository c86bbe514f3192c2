// Multiplication by number-theoretic transform: the decimal cells are packed
// into limbs of k digits (base 10^k), the limb sequences are convolved modulo
// two primes, and the Chinese remainder theorem recovers each column sum
// exactly, which carrying turns back into decimal cells.
//
// Exactness: column j of the product of limb sequences of lengths la <= lb is
// a sum of at most la products of limbs below 10^k, so it is below
// la * (10^k - 1)^2. choose_layout() only accepts a layout where that bound
// is below P0 * P1, so the residues determine the column uniquely.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "number/limbs.h"
#include "number/multiply.h"
#include "number/ntt.h"
#include "number/ntt_avx2.h"

namespace {

constexpr const NttPrime (&kPrimes)[2] = kProductPrimes;
constexpr uint64_t kPrimeProduct = kProductPrimeProduct;
constexpr int kMaxLogLength = kProductMaxLogLength;
constexpr int kMaxDigitsPerLimb = 7;
constexpr int kMinDigitsPerLimb = 4;

// How the columns beyond a power-of-two transform length are found.
enum class Fold {
    kNone,          // the transform is long enough for every column
    kDirect,        // the lowest `wrapped` columns by direct products
    kLowTransform,  // the lowest `wrapped` columns by a transform of their own
    kSplit,         // the product modulo x^N + 1 and modulo x^M - 1
};

struct Layout {
    int digits_per_limb = 0;  // 0: no layout fits; the operands must be split
    int log_length = 0;       // main transform length N = 2^log_length
    Fold fold = Fold::kNone;
    std::size_t wrapped = 0;  // columns beyond N
    int side_log_length = 0;  // the second transform's length, for kLowTransform and kSplit
};

// A product a little longer than a power of two N is convolved at length N
// and its top `wrapped` = w columns are recovered separately:
//   - kDirect, kLowTransform: the cyclic convolution holds column j + N
//     added to column j. The lowest w columns depend only on the lowest w
//     limbs of each operand, so they are found on their own and subtracted:
//     directly (w^2 / 2 products) while w <= N / kMaxWrapDivisor and w <=
//     kMaxWrappedColumns (at most about 0.5 million products), or by a
//     cyclic convolution of those limbs at a length of at least 2w - 1 (so
//     that nothing wraps onto them there).
//   - kSplit: the transforms give the product P modulo x^N + 1 (a
//     negacyclic convolution: column j less column j + N) and modulo
//     x^M - 1 for the shortest M >= w (M divides N). With P = L + x^N H,
//     H holding the top w columns, these are W = L - H and Y = fold_M(L) + H,
//     where fold_M adds the columns congruent modulo M (x^N = 1 there). So
//     Y - fold_M(W) = 2H: the top columns come out, and then L = W + H. The
//     negacyclic transform multiplies its inputs by psi^i and its output by
//     psi^-i (psi^2 = the N-th root of unity, psi^N = -1).
// Each operand must fit N limbs whole. choose_fold() takes the cheapest way
// by an estimate of the modular multiplications.
constexpr std::size_t kMaxWrapDivisor = 16;
constexpr std::size_t kMaxWrappedColumns = 1024;
// A negacyclic transform of length N needs a root of unity of order 2N.
constexpr int kMaxNegacyclicLogLength = kMaxLogLength - 1;

// The most columns that can fold onto a transform of the given length and be
// computed directly.
std::size_t max_wrapped(std::size_t length) { return std::min(length / kMaxWrapDivisor, kMaxWrappedColumns); }

// The shortest transform length 2^k holding `columns` columns.
int log_length_for(std::size_t columns) {
    int log_length = 0;
    while ((std::size_t{1} << log_length) < columns) ++log_length;
    return log_length;
}

// Modular multiplications of a product's three transforms (two forward, one
// inverse) of length 2^log_length: one per butterfly.
uint64_t transform_work(int log_length) {
    return log_length == 0 ? 0 : 3 * (uint64_t{1} << (log_length - 1)) * static_cast<uint64_t>(log_length);
}

// The cheapest way to find the columns of operands of limbs_a and limbs_b
// limbs (K digits each) with transforms no longer than 2^max_log_length;
// digits_per_limb 0 if there is none.
Layout choose_fold(int k, std::size_t limbs_a, std::size_t limbs_b, int max_log_length) {
    const std::size_t columns = limbs_a + limbs_b - 1;
    const int log_length = log_length_for(columns);
    Layout best;
    uint64_t best_work = ~uint64_t{0};
    if (log_length <= max_log_length) {
        best = Layout{k, log_length, Fold::kNone, 0, 0};
        best_work = transform_work(log_length);
    }
    // Folding onto half the length needs each operand to fit it whole.
    const int half_log = log_length - 1;
    if (log_length == 0 || half_log > max_log_length || std::max(limbs_a, limbs_b) > (std::size_t{1} << half_log)) {
        return best;
    }
    const std::size_t half = std::size_t{1} << half_log;
    const std::size_t wrapped = columns - half;
    if (wrapped <= max_wrapped(half)) return Layout{k, half_log, Fold::kDirect, wrapped, 0};
    const int low_log = log_length_for(2 * wrapped - 1);
    const uint64_t low_work = transform_work(half_log) + transform_work(low_log);
    if (low_log <= half_log && low_work < best_work) {
        best = Layout{k, half_log, Fold::kLowTransform, wrapped, low_log};
        best_work = low_work;
    }
    // The split also multiplies both inputs and the output by powers of psi.
    const int side_log = log_length_for(wrapped);
    const uint64_t split_work = transform_work(half_log) + transform_work(side_log) + 3 * half;
    if (half_log <= kMaxNegacyclicLogLength && split_work < best_work) {
        best = Layout{k, half_log, Fold::kSplit, wrapped, side_log};
    }
    return best;
}

// The largest limb size whose column bound stays below P0 * P1 and whose
// product length fits a transform of length 2^max_log_length.
Layout choose_layout(std::size_t la, std::size_t lb, int max_log_length) {
    for (int k = kMaxDigitsPerLimb; k >= kMinDigitsPerLimb; --k) {
        const uint64_t largest_limb = power_of_ten(k) - 1;
        const std::size_t limbs_a = limb_count(la, k);
        const std::size_t limbs_b = limb_count(lb, k);
        const uint64_t max_terms = kPrimeProduct / (largest_limb * largest_limb);
        if (std::min(limbs_a, limbs_b) > max_terms) continue;
        const Layout layout = choose_fold(k, limbs_a, limbs_b, max_log_length);
        if (layout.digits_per_limb != 0) return layout;
    }
    return Layout{};
}

template <int K>
constexpr uint32_t kLimbRadix = power_of_ten_u32(K);

// The exact lowest `count` columns of the limb product of a and b (below
// P0 * P1 by the layout's bound, so they fit 64 bits). Each operand has at
// least `count` limbs: a layout folds fewer columns than the shorter
// operand has limbs.
std::vector<uint64_t> low_columns(const uint32_t* a, const uint32_t* b, std::size_t count) {
    std::vector<uint64_t> columns(count, 0);
    for (std::size_t j = 0; j < count; ++j) {
        for (std::size_t i = 0; i <= j; ++i) columns[j] += static_cast<uint64_t>(a[i]) * b[j - i];
    }
    return columns;
}

// Powers of psi, a root of unity of order 2N, for the negacyclic transforms
// of length N = 2^log_length modulo one prime (Montgomery form).
struct TwistTables {
    int log_length = -1;
    std::vector<uint32_t> powers;          // psi^i, i < N
    std::vector<uint32_t> inverse_powers;  // psi^-i, i < N, scaled for NttConvolution::inverse
};

// Working storage of the transforms, kept per thread from one product to the
// next: on a fresh page the first touch costs the operating system far more
// than the arithmetic done on it, and the report's products come in a row.
struct TransformScratch {
    std::vector<uint32_t> residues[2];  // the product's columns modulo each prime
    std::vector<uint32_t> other;        // the second operand's transform
    std::vector<uint32_t> low[2];       // the second transforms (low columns or modulo x^M - 1)
    TwistTables twists[2];              // per prime, for negacyclic transforms
};

TransformScratch& transform_scratch() {
    thread_local TransformScratch scratch;
    return scratch;
}

// Scratch vectors longer than this (4 MiB each) are released after use.
constexpr std::size_t kKeptScratchValues = std::size_t{1} << 20;

void release_large_scratch(TransformScratch& scratch) {
    for (std::vector<uint32_t>* v :
         {&scratch.residues[0], &scratch.residues[1], &scratch.other, &scratch.low[0], &scratch.low[1]}) {
        if (v->capacity() > kKeptScratchValues) std::vector<uint32_t>().swap(*v);
    }
    for (TwistTables& tables : scratch.twists) {
        if (tables.powers.capacity() > kKeptScratchValues) tables = TwistTables();
    }
}

// Gives a scratch vector room for a transform of `length` values plus
// `extra` folded columns (room for at least max_wrapped(length) of them
// always) and, when it must grow, for twice that: squarings double the
// length from one product to the next, and room not yet written costs no
// memory pages.
void reserve_scratch(std::vector<uint32_t>& scratch, std::size_t length, std::size_t extra = 0) {
    const std::size_t most = length + std::max(extra, max_wrapped(length));
    if (scratch.capacity() < most) {
        scratch.clear();
        scratch.reserve(most <= kKeptScratchValues / 2 ? 2 * most : most);
    }
}

// The operands' limbs for the transforms: b null for a square.
struct LimbOperands {
    const uint32_t* a;
    std::size_t a_count;
    const uint32_t* b;
    std::size_t b_count;
};

// Sets `values` to the first `count` of the n limbs at `limbs` (fewer if
// there are fewer), zero padded to `length`. The limbs may already be at the
// start of `values`: then they stay where they are.
void load_limbs(const uint32_t* limbs, std::size_t n, std::size_t count, std::size_t length,
                std::vector<uint32_t>& values) {
    const std::size_t kept = std::min(count, n);
    if (limbs == values.data()) {
        values.resize(kept);
    } else {
        values.assign(limbs, limbs + kept);
    }
    values.resize(length, 0);
}

// fa = the cyclic convolution of fa and fb (null: of fa with itself), both
// of the transform's length.
void cyclic_product(const NttConvolution& ntt, std::vector<uint32_t>& fa, std::vector<uint32_t>* fb) {
    ntt.forward(fa);
    if (fb) {
        ntt.forward(*fb);
        ntt.multiply_pointwise(fa, *fb);
    } else {
        ntt.multiply_pointwise(fa, fa);  // squaring: one forward transform
    }
    ntt.inverse(fa);
}

// fa = the cyclic convolution of length 2^log_length, modulo one prime, of
// the operands' first `count` limbs, with room for `extra` values more; fb
// is working storage.
void convolve_limbs(const NttPrime& prime, int log_length, LimbOperands operands, std::size_t count,
                    std::size_t extra, std::vector<uint32_t>& fa, std::vector<uint32_t>& fb) {
    const NttConvolution ntt(prime, log_length);
    const std::size_t length = ntt.length();
    reserve_scratch(fa, length, extra);
    load_limbs(operands.a, operands.a_count, count, length, fa);
    if (operands.b) {
        reserve_scratch(fb, length);
        load_limbs(operands.b, operands.b_count, count, length, fb);
    }
    cyclic_product(ntt, fa, operands.b ? &fb : nullptr);
}

// table[i] = root^i for i < n, n a power of two (root and table in
// Montgomery form): each block of powers is the one before times a power.
void fill_powers(const Montgomery& field, uint32_t root, std::size_t n, std::vector<uint32_t>& table) {
    table.resize(n);
    table[0] = field.to_form(1);
    uint32_t step = root;  // root^length
    for (std::size_t length = 1; length < n; length *= 2) {
        std::copy(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(length), table.begin() + length);
        montgomery_multiply_all(field, table.data() + length, step, length);
        step = field.multiply(step, step);
    }
}

// The twist tables for the negacyclic transform `ntt`.
const TwistTables& twist_tables(const NttPrime& prime, const NttConvolution& ntt, int log_length,
                                TwistTables& tables) {
    if (tables.log_length == log_length) return tables;
    const Montgomery field(prime.prime);
    const std::size_t length = ntt.length();
    const uint32_t psi = field.power(field.to_form(prime.generator), (prime.prime - 1) >> (log_length + 1));
    fill_powers(field, psi, length, tables.powers);
    fill_powers(field, field.power(psi, 2 * length - 1), length, tables.inverse_powers);
    montgomery_multiply_all(field, tables.inverse_powers.data(), ntt.final_scale(), length);
    tables.log_length = log_length;
    return tables;
}

// Sets `values` to the n limbs (n <= length) times psi^i, zero padded to
// `length`; the limbs may already be at the start of `values`.
void load_twisted_limbs(const Montgomery& field, const uint32_t* limbs, std::size_t n, const TwistTables& twists,
                        std::size_t length, std::vector<uint32_t>& values) {
    if (limbs != values.data()) values.resize(n);
    montgomery_multiply_into(field, values.data(), limbs, twists.powers.data(), n);
    values.resize(n);
    values.resize(length, 0);
}

// fa = the operands' product modulo x^N + 1 and one prime, N = the
// transform's length: the inputs times psi^i, a cyclic convolution, and the
// output times psi^-i; fa has room for `extra` values more. fb is working
// storage.
void negacyclic_product(const NttConvolution& ntt, const Montgomery& field, const TwistTables& twists,
                        LimbOperands operands, std::size_t extra, std::vector<uint32_t>& fa,
                        std::vector<uint32_t>& fb) {
    const std::size_t length = ntt.length();
    reserve_scratch(fa, length, extra);
    load_twisted_limbs(field, operands.a, operands.a_count, twists, length, fa);
    ntt.forward(fa);
    if (operands.b) {
        reserve_scratch(fb, length);
        load_twisted_limbs(field, operands.b, operands.b_count, twists, length, fb);
        ntt.forward(fb);
        ntt.multiply_pointwise(fa, fb);
    } else {
        ntt.multiply_pointwise(fa, fa);
    }
    ntt.inverse(fa, twists.inverse_powers.data());
}

// values = the limbs folded modulo x^m - 1: values[j] is the sum of the
// limbs[i] with i = j modulo m, modulo the field's prime.
void load_folded_limbs(const Montgomery& field, const uint32_t* limbs, std::size_t n, std::size_t m,
                       std::vector<uint32_t>& values) {
    load_limbs(limbs, n, m, m, values);
    for (std::size_t start = m; start < n; start += m) {
        add_each(field, values.data(), limbs + start, std::min(m, n - start));
    }
}

// Sets fa to the residues modulo one prime of the N + w columns of a * b by
// the split (Fold::kSplit): W = P mod (x^N + 1), Y = P mod (x^M - 1), and
// the top columns H = (Y - fold_M(W)) / 2.
void split_convolve_modulo(const NttPrime& prime, const Layout& layout, LimbOperands operands,
                           std::vector<uint32_t>& fa, std::vector<uint32_t>& fb, std::vector<uint32_t> (&side)[2],
                           TwistTables& twists) {
    // The product modulo x^M - 1 first: the main transform may overwrite the
    // operands' limbs (see compute_residues).
    const Montgomery field(prime.prime);
    const NttConvolution side_ntt(prime, layout.side_log_length);
    const std::size_t m = side_ntt.length();
    reserve_scratch(side[0], m);
    load_folded_limbs(field, operands.a, operands.a_count, m, side[0]);
    if (operands.b) {
        reserve_scratch(side[1], m);
        load_folded_limbs(field, operands.b, operands.b_count, m, side[1]);
    }
    cyclic_product(side_ntt, side[0], operands.b ? &side[1] : nullptr);
    const NttConvolution ntt(prime, layout.log_length);
    negacyclic_product(ntt, field, twist_tables(prime, ntt, layout.log_length, twists), operands, layout.wrapped, fa,
                       fb);
    const std::size_t length = ntt.length();
    const std::size_t wrapped = layout.wrapped;
    // fb (free now) takes fold_M(W), then H; only the first `wrapped` are
    // needed.
    fb.assign(fa.begin(), fa.begin() + static_cast<std::ptrdiff_t>(wrapped));
    for (std::size_t start = m; start < length; start += m) add_each(field, fb.data(), fa.data() + start, wrapped);
    half_difference(field, side[0].data(), fb.data(), wrapped);
    fa.resize(length + wrapped);
    std::copy(fb.begin(), fb.begin() + static_cast<std::ptrdiff_t>(wrapped), fa.begin() + length);
    add_each(field, fa.data(), fb.data(), wrapped);
}

// Sets fa to the residues modulo one prime of the columns of a * b, for the
// transform length N plus layout.wrapped columns. For the folds other than
// the split, the cyclic convolution holds column j + N added to column j;
// the low columns, found on their own (`low` exactly, or by a transform of
// their own), separate them. fb, the side vectors and the twist tables are
// working storage.
void convolve_modulo(const NttPrime& prime, const Layout& layout, LimbOperands operands,
                     const std::vector<uint64_t>& low, std::vector<uint32_t>& fa, std::vector<uint32_t>& fb,
                     std::vector<uint32_t> (&side)[2], TwistTables& twists) {
    if (layout.fold == Fold::kSplit) return split_convolve_modulo(prime, layout, operands, fa, fb, side, twists);
    // The low columns' own transform first: the main one may overwrite the
    // operands' limbs (see compute_residues).
    if (layout.fold == Fold::kLowTransform) {
        convolve_limbs(prime, layout.side_log_length, operands, layout.wrapped, 0, side[0], side[1]);
    }
    const std::size_t length = std::size_t{1} << layout.log_length;
    convolve_limbs(prime, layout.log_length, operands, length, layout.wrapped, fa, fb);
    fa.resize(length + layout.wrapped);
    const Montgomery field(prime.prime);
    for (std::size_t j = 0; j < layout.wrapped; ++j) {
        const uint32_t column =
            layout.fold == Fold::kLowTransform ? side[0][j] : static_cast<uint32_t>(low[j] % prime.prime);
        fa[length + j] = field.subtract(fa[j], column);
        fa[j] = column;
    }
}

// Fills the scratch residues with the columns of a * b. This is the last
// step that reads the operands.
template <int K>
void compute_residues(CellRange a, CellRange b, bool squaring, const Layout& layout, TransformScratch& scratch) {
    // The limbs (below 10^K: residues modulo either prime as they are) are
    // packed once, into the second prime's residue vector, which the first
    // prime leaves alone; for the second prime, b's limbs move to `other`,
    // and each transform then loads its input where it lies. That saves
    // the memory pages of vectors of their own.
    const std::size_t length = std::size_t{1} << layout.log_length;
    std::vector<uint32_t>& limbs = scratch.residues[1];
    reserve_scratch(limbs, length, layout.wrapped + 1);  // holds a's and b's limbs: columns + 1
    reserve_scratch(scratch.other, length);
    const std::size_t a_count = limb_count(a.count, K);
    const std::size_t b_count = squaring ? 0 : limb_count(b.count, K);
    limbs.resize(a_count + b_count);
    pack_limbs(a.cells, a.count, K, limbs.data());
    if (!squaring) pack_limbs(b.cells, b.count, K, limbs.data() + a_count);
    LimbOperands operands{limbs.data(), a_count, nullptr, 0};
    if (!squaring) operands = LimbOperands{limbs.data(), a_count, limbs.data() + a_count, b_count};
    const std::vector<uint64_t> low =
        layout.fold == Fold::kDirect
            ? low_columns(operands.a, squaring ? operands.a : operands.b, layout.wrapped)
            : std::vector<uint64_t>();
    convolve_modulo(kPrimes[0], layout, operands, low, scratch.residues[0], scratch.other, scratch.low,
                    scratch.twists[0]);
    if (!squaring) {
        scratch.other.assign(operands.b, operands.b + b_count);
        operands.b = scratch.other.data();
    }
    convolve_modulo(kPrimes[1], layout, operands, low, limbs, scratch.other, scratch.low, scratch.twists[1]);
}

// Adds value * 10^position to the cells, carrying as far as needed; the sum
// must fit the cell_count cells.
void add_at_cell(int32_t* cells, std::size_t cell_count, std::size_t position, uint64_t value) {
    for (std::size_t i = position; value != 0 && i < cell_count; ++i) {
        const uint64_t sum = static_cast<uint64_t>(cells[i]) + value;
        value = sum / 10;
        cells[i] = static_cast<int32_t>(sum - value * 10);
    }
}

// The carry pass is a chain (each column waits for the carry out of the one
// below), so the limbs are carried as kChains stretches side by side, each
// from a carry of zero, and the carry out of each stretch is added into the
// cells where the next begins. A stretch's own sum is at most the product,
// so past the product's length it only meets zeros.
constexpr std::size_t kChains = 4;

// Writes out[0, cell_count): the product's exact columns, recovered from
// their two residues a block at a time, carried into limbs of K digits and
// split into cells.
template <int K>
void carry_columns_into_cells(const std::vector<uint32_t>& r0, const std::vector<uint32_t>& r1,
                              std::size_t columns, int32_t* out, std::size_t cell_count) {
    const ColumnRecovery recovery;
    const std::size_t limb_total = limb_count(cell_count, K);
    constexpr std::size_t kBlock = 64;
    const std::size_t stretch = limb_count(limb_count(limb_total, kChains), kBlock) * kBlock;
    uint64_t exact[kChains][kBlock];
    uint32_t limbs[kChains][kBlock];
    uint64_t carry[kChains] = {};
    for (std::size_t offset = 0; offset < stretch; offset += kBlock) {
        for (std::size_t c = 0; c < kChains; ++c) {
            // Columns past the last (where the carries run out) are zero.
            const std::size_t start = c * stretch + offset;
            const std::size_t known = start < columns ? std::min(kBlock, columns - start) : 0;
            if (known > 0) recovery.recover(r0.data() + start, r1.data() + start, known, exact[c]);
            std::fill(exact[c] + known, exact[c] + kBlock, 0);
        }
        for (std::size_t k = 0; k < kBlock; ++k) {
            for (std::size_t c = 0; c < kChains; ++c) {
                const uint64_t value = exact[c][k] + carry[c];
                carry[c] = value / kLimbRadix<K>;
                limbs[c][k] = static_cast<uint32_t>(value - carry[c] * kLimbRadix<K>);
            }
        }
        for (std::size_t c = 0; c < kChains; ++c) {
            const std::size_t cell = (c * stretch + offset) * K;
            if (cell < cell_count) unpack_limbs(limbs[c], K, std::min(kBlock * K, cell_count - cell), out + cell);
        }
    }
    for (std::size_t c = 1; c < kChains; ++c) add_at_cell(out, cell_count, c * stretch * K, carry[c - 1]);
}

template <int K>
void carry_residues_into_cells(const TransformScratch& scratch, std::size_t a_count, std::size_t b_count,
                               int32_t* out) {
    const std::size_t columns = limb_count(a_count, K) + limb_count(b_count, K) - 1;
    carry_columns_into_cells<K>(scratch.residues[0], scratch.residues[1], columns, out, a_count + b_count);
}

template <int K>
void transform_product(CellRange a, CellRange b, bool squaring, const Layout& layout, int32_t* out) {
    TransformScratch& scratch = transform_scratch();
    compute_residues<K>(a, b, squaring, layout, scratch);
    carry_residues_into_cells<K>(scratch, a.count, b.count, out);
    release_large_scratch(scratch);
}

// out = a * b by one transform, with `zeros` zero cells below. The operands
// are read only while the residues are computed, so `out` may be one of them.
template <int K>
void transform_product_into(CellRange a, CellRange b, bool squaring, const Layout& layout, std::size_t zeros,
                            DigitCells& out) {
    TransformScratch& scratch = transform_scratch();
    compute_residues<K>(a, b, squaring, layout, scratch);
    make_room(out, zeros + a.count + b.count);
    std::fill(out.begin(), out.begin() + zeros, 0);
    carry_residues_into_cells<K>(scratch, a.count, b.count, out.data() + zeros);
    release_large_scratch(scratch);
}

// Writes the a.count + b.count cells of a * b to out. Operands too long for
// one transform are split, the longer one in halves, and the partial
// products added.
void range_product(CellRange a, CellRange b, bool squaring, int max_log_length, int32_t* out) {
    const Layout layout = choose_layout(a.count, b.count, max_log_length);
    switch (layout.digits_per_limb) {
        case 7: return transform_product<7>(a, b, squaring, layout, out);
        case 6: return transform_product<6>(a, b, squaring, layout, out);
        case 5: return transform_product<5>(a, b, squaring, layout, out);
        case 4: return transform_product<4>(a, b, squaring, layout, out);
        default: break;
    }
    if (a.count < b.count) std::swap(a, b);
    const std::size_t half = a.count / 2;
    const std::size_t high_count = a.count - half + b.count;
    range_product(CellRange{a.cells, half}, b, false, max_log_length, out);
    std::fill(out + half + b.count, out + a.count + b.count, 0);
    DigitCells high(high_count);
    range_product(CellRange{a.cells + half, a.count - half}, b, false, max_log_length, high.data());
    int32_t carry = 0;
    for (std::size_t i = 0; i < high_count; ++i) {
        const int32_t digit = out[half + i] + high[i] + carry;
        carry = digit >= 10 ? 1 : 0;
        out[half + i] = digit - 10 * carry;
    }
}

// out = a * b with transforms no longer than 2^max_log_length.
void limited_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out, int max_log_length) {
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
    // One limb by one limb fits a transform of length 1, so any limit of at
    // least that ends the splitting.
    const int max_log = std::max(0, std::min(max_log_length, kMaxLogLength));
    const Layout layout = choose_layout(ra.count, rb.count, max_log);
    switch (layout.digits_per_limb) {
        case 7: transform_product_into<7>(ra, rb, squaring, layout, zeros, out); break;
        case 6: transform_product_into<6>(ra, rb, squaring, layout, zeros, out); break;
        case 5: transform_product_into<5>(ra, rb, squaring, layout, zeros, out); break;
        case 4: transform_product_into<4>(ra, rb, squaring, layout, zeros, out); break;
        default: {
            // Split products read the operands while writing: build aside.
            DigitCells product(zeros + ra.count + rb.count);
            range_product(ra, rb, false, max_log, product.data() + zeros);
            store_cells(out, std::move(product));
            break;
        }
    }
    trim_zero_cells(out);
}

}  // namespace

DigitCells ntt_product(const DigitCells& a, const DigitCells& b) {
    DigitCells product;
    limited_product_into(a, b, product, kMaxLogLength);
    return product;
}

DigitCells ntt_product_limited(const DigitCells& a, const DigitCells& b, int max_log_length) {
    DigitCells product;
    limited_product_into(a, b, product, max_log_length);
    return product;
}

void ntt_product_into(const DigitCells& a, const DigitCells& b, DigitCells& out) {
    limited_product_into(a, b, out, kMaxLogLength);
}
