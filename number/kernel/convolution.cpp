// Products of limb sequences by number-theoretic transforms modulo two or
// three primes, with the columns recovered exactly by the Chinese remainder
// theorem.
//
// Exactness: column j of the product of limb sequences of lengths la <= lb
// is a sum of at most la products of limbs, so with la <=
// max_column_terms(the largest limb) it is below P0 * P1, and the residues
// determine it uniquely. The same holds for three primes with
// max_wide_column_terms and Q = Q0 * Q1 * Q2.
//
// Why three primes. A transform of length 2^k modulo p needs a root of unity
// of that order, so 2^k must divide p - 1: the pair in use shares 2^25, so
// its transforms stop at 2^25 values. Their product, below 2^62, also bounds
// a column of K-digit limbs: la * (10^K - 1)^2 < P0 * P1 takes K down to 5
// digits past 4.3 * 10^6 limbs, so a product of n digits has 2n / 5
// columns, and past about 2.5 * 10^8 digits (2^25 values and a fold of the
// top columns) the operands would be split and the parts multiplied apart,
// which grows as the square of the length. Three primes with 2^26 in each
// p - 1 bound columns by Q, about 2^90.5, which 9-digit limbs leave room for
// up to la = 1.7 * 10^9: 2n / 9 columns, so a product of 6 * 10^8 digits
// is one transform of 2^26 values per prime (9 * 10^8 with a fold). Per
// digit of the operands, three transforms over 2n / 9 values against two
// over 2n / 5 is about 0.83 times the work, but the lengths round up to
// powers of two differently, and the columns take a second Garner step
// (see WideColumnRecovery): natural/multiply_ntt.cpp chooses.
//
// A column of three primes no longer fits 64 bits; it is given as Garner's
// mixed-radix digits, x = y + Q0 Q1 * t with y = x mod Q0 Q1 (recovered
// from r0, r1 as for two primes) and t = (r2 - y) * (Q0 Q1)^-1 mod Q2 < Q2.
// The decimal carry reads those two parts directly (natural/multiply_ntt.cpp).
//
// Q2 = 469762049 is below the largest 9-digit limb: the butterflies assume
// inputs below the prime, so the limbs are reduced modulo Q2 before its
// transforms (its residues are made last, in the limbs' own storage).
#include "number/kernel/convolution.h"

#include <algorithm>
#include <utility>

#include "number/kernel/check.h"
#include "number/kernel/huge_pages.h"
#include "number/kernel/twins.h"
#include "number/kernel/working_memory.h"

namespace factpow::detail {

namespace {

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
constexpr int max_negacyclic_log_length(ProductPrimes primes) { return max_log_length_of(primes) - 1; }

// The most columns that can fold onto a transform of the given length and be
// computed directly.
std::size_t max_wrapped(std::size_t length) { return std::min(length / kMaxWrapDivisor, kMaxWrappedColumns); }

// The same for a prime set: none for three primes, whose columns (up to
// 2^90) the direct sums would not hold in 64 bits.
std::size_t max_direct_wrapped(std::size_t length, ProductPrimes primes) {
    return primes == ProductPrimes::kThree ? 0 : max_wrapped(length);
}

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

}  // namespace

// The cheapest way to find the columns of operands of limbs_a and limbs_b
// limbs with transforms no longer than 2^max_log_length (fits false if there
// is none).
ConvolutionLayout choose_convolution_layout(std::size_t limbs_a, std::size_t limbs_b, int max_log_length,
                                            ProductPrimes primes) {
    max_log_length = std::min(max_log_length, max_log_length_of(primes));
    const std::size_t columns = limbs_a + limbs_b - 1;
    const int log_length = log_length_for(columns);
    ConvolutionLayout best;
    uint64_t best_work = ~uint64_t{0};
    if (log_length <= max_log_length) {
        best_work = transform_work(log_length);
        best = ConvolutionLayout{true, log_length, Fold::kNone, 0, 0, best_work};
    }
    // Folding onto half the length needs each operand to fit it whole.
    const int half_log = log_length - 1;
    if (log_length == 0 || half_log > max_log_length || std::max(limbs_a, limbs_b) > (std::size_t{1} << half_log)) {
        return best;
    }
    const std::size_t half = std::size_t{1} << half_log;
    const std::size_t wrapped = columns - half;
    if (wrapped <= max_direct_wrapped(half, primes)) {
        return ConvolutionLayout{true, half_log, Fold::kDirect, wrapped, 0, transform_work(half_log)};
    }
    const int low_log = log_length_for(2 * wrapped - 1);
    const uint64_t low_work = transform_work(half_log) + transform_work(low_log);
    if (low_log <= half_log && low_work < best_work) {
        best = ConvolutionLayout{true, half_log, Fold::kLowTransform, wrapped, low_log, low_work};
        best_work = low_work;
    }
    // The split also multiplies both inputs and the output by powers of psi.
    const int side_log = log_length_for(wrapped);
    const uint64_t split_work = transform_work(half_log) + transform_work(side_log) + 3 * half;
    if (half_log <= max_negacyclic_log_length(primes) && split_work < best_work) {
        best = ConvolutionLayout{true, half_log, Fold::kSplit, wrapped, side_log, split_work};
    }
    return best;
}

namespace {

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
    uint32_t prime = 0;
    int log_length = -1;
    std::vector<uint32_t> powers;          // psi^i, i < N
    std::vector<uint32_t> inverse_powers;  // psi^-i, i < N, scaled for NttConvolution::inverse
};

// Working storage of the transforms, kept per thread from one product to the
// next: on a fresh page the first touch costs the operating system far more
// than the arithmetic done on it, and the report's products come in a row.
struct TransformScratch {
    std::vector<uint32_t> residues[2];  // the product's columns modulo the first and the last prime
    std::vector<uint32_t> middle;       // modulo the middle one of three primes
    std::vector<uint32_t> other;        // the second operand's transform
    std::vector<uint32_t> low[2];       // the second transforms (low columns or modulo x^M - 1)
    TwistTables twists[3];              // per prime, for negacyclic transforms
};

TransformScratch& transform_scratch() {
    thread_local TransformScratch scratch;
    return scratch;
}

// Scratch vectors longer than this (4 MiB each) go to the thread's working
// memory after use (kernel/working_memory.h): the next product of the call
// takes them again with their pages touched, and the working memory's bound
// frees them once other buffers are used more recently.
constexpr std::size_t kKeptScratchValues = std::size_t{1} << 20;

void release_large_scratch(TransformScratch& scratch) {
    for (std::vector<uint32_t>* v :
         {&scratch.residues[0], &scratch.residues[1], &scratch.middle, &scratch.other, &scratch.low[0],
          &scratch.low[1]}) {
        if (v->capacity() > kKeptScratchValues) {
            give_back_buffer(std::move(*v));
            *v = std::vector<uint32_t>();
        }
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
        give_back_buffer(std::move(scratch));
        scratch = take_buffer<uint32_t>(most <= kKeptScratchValues / 2 ? 2 * most : most, SIZE_MAX, most);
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

// Where the second operand's limbs and transform are made: a scratch vector
// of the thread, or memory lent by the caller (LimbProduct::compute), which
// must hold a transform's length and the operand's limbs beyond it.
class SecondOperandStorage {
public:
    explicit SecondOperandStorage(std::vector<uint32_t>& scratch, uint32_t* lent = nullptr)
        : scratch_(&scratch), lent_(lent) {}

    // The transform's input, of `length` values: the first `count` of the n
    // limbs at `limbs` (n <= length when lent), zero padded.
    uint32_t* load(const uint32_t* limbs, std::size_t n, std::size_t count, std::size_t length) {
        if (!lent_) {
            reserve_scratch(*scratch_, length);
            load_limbs(limbs, n, count, length, *scratch_);
            return scratch_->data();
        }
        const std::size_t kept = std::min(count, n);
        std::copy(limbs, limbs + kept, lent_);  // from keep()'s copy or the operands' limbs: apart
        std::fill(lent_ + kept, lent_ + length, 0);
        return lent_;
    }

    // Room for the transform's `length` values, unfilled (the split's
    // inputs are written there twisted).
    uint32_t* room(std::size_t length) {
        if (lent_) return lent_;
        reserve_scratch(*scratch_, length);
        scratch_->resize(length);
        return scratch_->data();
    }

    // Room for `count` values (at most the transform's length) once the
    // transform is used up.
    uint32_t* work(std::size_t count) {
        if (lent_) return lent_;
        scratch_->resize(count);
        return scratch_->data();
    }

    // A copy of the n limbs at `limbs` that the next prime's load() takes
    // (the operands' limbs are overwritten by the first operand's transform).
    const uint32_t* keep(const uint32_t* limbs, std::size_t n, std::size_t length) {
        if (!lent_) {
            scratch_->assign(limbs, limbs + n);
            return scratch_->data();
        }
        std::copy(limbs, limbs + n, lent_ + length);
        return lent_ + length;
    }

private:
    std::vector<uint32_t>* scratch_;
    uint32_t* lent_;
};

// Where the first operand's transform is made and then the residues of the
// product stay: a scratch vector of the thread (with room for `extra`
// values past the transform), or memory lent by the caller, which must hold
// the transform's length and the extra values.
class ResidueStorage {
public:
    explicit ResidueStorage(std::vector<uint32_t>& scratch, uint32_t* lent = nullptr)
        : scratch_(&scratch), lent_(lent) {}

    // The transform's input, of `length` values: the first `count` of the n
    // limbs at `limbs` (which may already be at its start; otherwise they
    // lie apart from it), zero padded.
    uint32_t* load(const uint32_t* limbs, std::size_t n, std::size_t count, std::size_t length,
                   std::size_t extra) {
        if (!lent_) {
            reserve_scratch(*scratch_, length, extra);
            load_limbs(limbs, n, count, length, *scratch_);
            return scratch_->data();
        }
        const std::size_t kept = std::min(count, n);
        if (limbs != lent_) std::copy(limbs, limbs + kept, lent_);  // apart otherwise
        std::fill(lent_ + kept, lent_ + length, 0);
        return lent_;
    }

    // Room for the transform's `length` values, unfilled, with room for
    // `extra` more; limbs at its start stay there.
    uint32_t* room(std::size_t length, std::size_t extra) {
        if (lent_) return lent_;
        reserve_scratch(*scratch_, length, extra);
        scratch_->resize(length);
        return scratch_->data();
    }

    // The residues, `count` of them (the transform's and the extra values).
    uint32_t* extend(std::size_t count) {
        if (lent_) return lent_;
        scratch_->resize(count);
        return scratch_->data();
    }

private:
    std::vector<uint32_t>* scratch_;
    uint32_t* lent_;
};

// fa = the cyclic convolution of fa and fb (null: of fa with itself), both
// of the transform's length.
void cyclic_product(const NttConvolution& ntt, uint32_t* fa, uint32_t* fb) {
    ntt.forward(fa);
    if (fb) {
        ntt.forward(fb);
        ntt.multiply_pointwise(fa, fb);
    } else {
        ntt.multiply_pointwise(fa, fa);  // squaring: one forward transform
    }
    ntt.inverse(fa);
}

// fa = the cyclic convolution of length 2^log_length, modulo one prime, of
// the operands' first `count` limbs, with room for `extra` values more; fb
// takes the second operand. Returns where fa's values are.
const uint32_t* convolve_limbs(const NttPrime& prime, int log_length, LimbOperands operands, std::size_t count,
                    std::size_t extra, ResidueStorage& fa, SecondOperandStorage& fb) {
    const NttConvolution ntt(prime, log_length);
    const std::size_t length = ntt.length();
    uint32_t* a = fa.load(operands.a, operands.a_count, count, length, extra);
    uint32_t* b = operands.b ? fb.load(operands.b, operands.b_count, count, length) : nullptr;
    cyclic_product(ntt, a, b);
    return a;
}

// table[i] = root^i for i < n, n a power of two (root and table in
// Montgomery form): each block of powers is the one before times a power.
void fill_powers(const Montgomery& field, uint32_t root, std::size_t n, std::vector<uint32_t>& table) {
    reserve_prepared(table, n);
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
    if (tables.prime == prime.prime && tables.log_length == log_length) return tables;
    const Montgomery field(prime.prime);
    const std::size_t length = ntt.length();
    const uint32_t psi = field.power(field.to_form(prime.generator), (prime.prime - 1) >> (log_length + 1));
    fill_powers(field, psi, length, tables.powers);
    fill_powers(field, field.power(psi, 2 * length - 1), length, tables.inverse_powers);
    montgomery_multiply_all(field, tables.inverse_powers.data(), ntt.final_scale(), length);
    tables.prime = prime.prime;
    tables.log_length = log_length;
    return tables;
}

// values[0, length) = the n limbs (n <= length) times psi^i, zero padded;
// the limbs may already be at the start of `values`.
void load_twisted_limbs(const Montgomery& field, const uint32_t* limbs, std::size_t n, const TwistTables& twists,
                        std::size_t length, uint32_t* values) {
    montgomery_multiply_into(field, values, limbs, twists.powers.data(), n);
    std::fill(values + n, values + length, 0);
}

// fa = the operands' product modulo x^N + 1 and one prime, N = the
// transform's length: the inputs times psi^i, a cyclic convolution, and the
// output times psi^-i; fa has room for `extra` values more. fb takes the
// second operand. Returns where the product is.
uint32_t* negacyclic_product(const NttConvolution& ntt, const Montgomery& field, const TwistTables& twists,
                             LimbOperands operands, std::size_t extra, ResidueStorage& fa,
                             SecondOperandStorage& fb) {
    const std::size_t length = ntt.length();
    uint32_t* a = fa.room(length, extra);
    load_twisted_limbs(field, operands.a, operands.a_count, twists, length, a);
    ntt.forward(a);
    if (operands.b) {
        uint32_t* b = fb.room(length);
        load_twisted_limbs(field, operands.b, operands.b_count, twists, length, b);
        ntt.forward(b);
        ntt.multiply_pointwise(a, b);
    } else {
        ntt.multiply_pointwise(a, a);
    }
    ntt.inverse(a, twists.inverse_powers.data());
    return a;
}

// values[0, m) = the limbs folded modulo x^m - 1: values[j] is the sum of
// the limbs[i] with i = j modulo m, modulo the field's prime.
void load_folded_limbs(const Montgomery& field, const uint32_t* limbs, std::size_t n, std::size_t m,
                       uint32_t* values) {
    const std::size_t kept = std::min(m, n);
    std::copy(limbs, limbs + kept, values);
    std::fill(values + kept, values + m, 0);
    for (std::size_t start = m; start < n; start += m) add_each(field, values, limbs + start, std::min(m, n - start));
}

// Where the side transforms (Fold::kLowTransform, kSplit) are made: the
// thread's two scratch vectors, or memory lent by the caller (null when
// there is none), which must hold two side transforms' lengths.
struct SideStorage {
    std::vector<uint32_t> (&scratch)[2];
    uint32_t* lent;

    // Room for side transform `which` (0 or 1) of `length` values, unfilled.
    uint32_t* room(int which, std::size_t length) {
        if (lent) return lent + static_cast<std::size_t>(which) * length;
        std::vector<uint32_t>& values = scratch[which];
        reserve_scratch(values, length);
        values.resize(length);
        return values.data();
    }
};

// Sets fa to the residues modulo one prime of the N + w columns of a * b by
// the split (Fold::kSplit): W = P mod (x^N + 1), Y = P mod (x^M - 1), and
// the top columns H = (Y - fold_M(W)) / 2.
void split_convolve_modulo(const NttPrime& prime, const ConvolutionLayout& layout, LimbOperands operands,
                           ResidueStorage& fa, SecondOperandStorage& fb, SideStorage side, TwistTables& twists) {
    // The product modulo x^M - 1 first: the main transform may overwrite the
    // operands' limbs (see compute_residues).
    const Montgomery field(prime.prime);
    const NttConvolution side_ntt(prime, layout.side_log_length);
    const std::size_t m = side_ntt.length();
    uint32_t* const side_a = side.room(0, m);
    load_folded_limbs(field, operands.a, operands.a_count, m, side_a);
    uint32_t* const side_b = operands.b ? side.room(1, m) : nullptr;
    if (side_b) load_folded_limbs(field, operands.b, operands.b_count, m, side_b);
    cyclic_product(side_ntt, side_a, side_b);
    const NttConvolution ntt(prime, layout.log_length);
    const uint32_t* w = negacyclic_product(ntt, field, twist_tables(prime, ntt, layout.log_length, twists),
                                           operands, layout.wrapped, fa, fb);
    const std::size_t length = ntt.length();
    const std::size_t wrapped = layout.wrapped;
    // fb (free now) takes fold_M(W), then H; only the first `wrapped` are
    // needed.
    uint32_t* h = fb.work(wrapped);
    std::copy(w, w + wrapped, h);
    for (std::size_t start = m; start < length; start += m) add_each(field, h, w + start, wrapped);
    half_difference(field, side_a, h, wrapped);
    uint32_t* residues = fa.extend(length + wrapped);
    std::copy(h, h + wrapped, residues + length);
    add_each(field, residues, h, wrapped);
}

// Sets fa to the residues modulo one prime of the columns of a * b, for the
// transform length N plus layout.wrapped columns. For the folds other than
// the split, the cyclic convolution holds column j + N added to column j;
// the low columns, found on their own (`low` exactly, or by a transform of
// their own), separate them. fb, the side storage and the twist tables are
// working storage.
void convolve_modulo(const NttPrime& prime, const ConvolutionLayout& layout, LimbOperands operands,
                     const std::vector<uint64_t>& low, ResidueStorage& fa, SecondOperandStorage& fb,
                     SideStorage side, TwistTables& twists) {
    if (layout.fold == Fold::kSplit) return split_convolve_modulo(prime, layout, operands, fa, fb, side, twists);
    // The low columns' own transform first: the main one may overwrite the
    // operands' limbs (see compute_residues).
    const uint32_t* low_transform = nullptr;
    if (layout.fold == Fold::kLowTransform) {
        const std::size_t side_length = std::size_t{1} << layout.side_log_length;
        ResidueStorage side_a(side.scratch[0], side.lent);
        SecondOperandStorage side_b(side.scratch[1], side.lent ? side.lent + side_length : nullptr);
        low_transform = convolve_limbs(prime, layout.side_log_length, operands, layout.wrapped, 0, side_a, side_b);
    }
    const std::size_t length = std::size_t{1} << layout.log_length;
    convolve_limbs(prime, layout.log_length, operands, length, layout.wrapped, fa, fb);
    uint32_t* residues = fa.extend(length + layout.wrapped);
    const Montgomery field(prime.prime);
    for (std::size_t j = 0; j < layout.wrapped; ++j) {
        const uint32_t column =
            layout.fold == Fold::kLowTransform ? low_transform[j] : static_cast<uint32_t>(low[j] % prime.prime);
        residues[length + j] = field.subtract(residues[j], column);
        residues[j] = column;
    }
}

}  // namespace

void recover_columns_portable(const Montgomery& field1, uint32_t p0, uint32_t p0_inverse, const uint32_t* r0,
                              const uint32_t* r1, std::size_t count, uint64_t* out) {
    const uint32_t p1 = field1.prime();
    for (std::size_t j = 0; j < count; ++j) {
        const uint32_t r0_mod_p1 = r0[j] >= p1 ? r0[j] - p1 : r0[j];  // P0 < 2 * P1
        const uint32_t t = field1.multiply(field1.subtract(r1[j], r0_mod_p1), p0_inverse);
        out[j] = r0[j] + static_cast<uint64_t>(p0) * t;
    }
}

namespace {

// Recovers exact columns from their residues modulo P0 and P1 (Garner):
// x = r0 + P0 * ((r1 - r0) * P0^-1 mod P1), which is below P0 * P1.
class ColumnRecovery {
public:
    ColumnRecovery()
        : field1_(kProductPrimes[1].prime),
          // In Montgomery form, so that multiply() yields the plain product
          // (r1 - r0) * P0^-1 mod P1.
          p0_inverse_(field1_.power(field1_.to_form(kProductPrimes[0].prime % kProductPrimes[1].prime),
                                    kProductPrimes[1].prime - 2)) {}

    // out[j] = the column with residues r0[j], r1[j], for j < count: the
    // vector twin takes whole blocks of eight, the portable one the rest.
    void recover(const uint32_t* r0, const uint32_t* r1, std::size_t count, uint64_t* out) const {
        const uint32_t p0 = kProductPrimes[0].prime;
        std::size_t j = 0;
#if FACTPOW_VECTOR_KERNELS
        if (vector_kernels_enabled()) {
            j = count - count % 8;
            recover_columns_avx2(field1_, p0, p0_inverse_, r0, r1, j, out);
        }
#endif
        recover_columns_portable(field1_, p0, p0_inverse_, r0 + j, r1 + j, count - j, out + j);
    }

private:
    Montgomery field1_;
    uint32_t p0_inverse_;  // P0^-1 mod P1 in Montgomery form
};

// Recovers columns below Q from their residues modulo Q0, Q1 and Q2
// (Garner): y = r0 + Q0 * ((r1 - r0) * Q0^-1 mod Q1) is the column modulo
// Q0 Q1, below it, and t = (r2 - y) * (Q0 Q1)^-1 mod Q2 makes x = y +
// Q0 Q1 * t congruent to r2 modulo Q2 too. x < Q0 Q1 + Q0 Q1 (Q2 - 1) = Q,
// so x is the column, and (y, t) are its parts as a WideColumn.
class WideColumnRecovery {
public:
    WideColumnRecovery()
        : field1_(kQ1),
          field2_(kQ2),
          // In Montgomery form, so that multiply() yields plain products.
          q0_inverse_(field1_.power(field1_.to_form(kQ0 % kQ1), kQ1 - 2)),
          q01_inverse_(field2_.power(field2_.to_form(static_cast<uint32_t>(kWideColumnRadix % kQ2)), kQ2 - 2)) {}

    // out[j] = the column with residues r0[j], r1[j], r2[j], for j < count.
    void recover(const uint32_t* r0, const uint32_t* r1, const uint32_t* r2, std::size_t count,
                 WideColumn* out) const {
        for (std::size_t j = 0; j < count; ++j) {
            const uint32_t r0_mod_q1 = r0[j] >= kQ1 ? r0[j] - kQ1 : r0[j];  // Q0 < 2 * Q1
            const uint32_t t1 = field1_.multiply(field1_.subtract(r1[j], r0_mod_q1), q0_inverse_);
            const uint64_t y = r0[j] + uint64_t{kQ0} * t1;
            const uint32_t y_mod_q2 = static_cast<uint32_t>(y % kQ2);
            out[j] = WideColumn{y, field2_.multiply(field2_.subtract(r2[j], y_mod_q2), q01_inverse_)};
        }
    }

private:
    static constexpr uint32_t kQ0 = kWideProductPrimes[0].prime;
    static constexpr uint32_t kQ1 = kWideProductPrimes[1].prime;
    static constexpr uint32_t kQ2 = kWideProductPrimes[2].prime;

    Montgomery field1_;
    Montgomery field2_;
    uint32_t q0_inverse_;   // Q0^-1 mod Q1 in Montgomery form
    uint32_t q01_inverse_;  // (Q0 Q1)^-1 mod Q2 in Montgomery form
};

// limbs[i] mod q for i < n, in place, for limbs below 3q: each step takes q
// off the values at or above it (for x < q, x - q wraps around above x).
void reduce_limbs(uint32_t q, uint32_t* limbs, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t x = std::min(limbs[i], limbs[i] - q);
        limbs[i] = std::min(x, x - q);
    }
}

// Sums of the split's columns. A wide column's low parts are below
// kWideColumnRadix < 2^62, so their sum fits and one subtraction brings it
// back below the radix; the high parts stay below Q2, since every sum is a
// column of the whole product, below Q.
void add_column(uint64_t& sum, uint64_t column) { sum += column; }
void add_column(WideColumn& sum, WideColumn column) {
    sum.low += column.low;
    sum.high += column.high;
    if (sum.low >= kWideColumnRadix) {
        sum.low -= kWideColumnRadix;
        ++sum.high;
    }
}
void read_columns(const LimbProduct& product, std::size_t start, std::size_t count, uint64_t* out) {
    product.columns(start, count, out);
}
void read_columns(const LimbProduct& product, std::size_t start, std::size_t count, WideColumn* out) {
    product.wide_columns(start, count, out);
}

// Adds the exact columns of a[0, na) * b[0, nb) to columns[0, na + nb - 1),
// splitting the longer operand in halves until a part fits one transform.
// A part of one limb by one limb has one column, which any transform holds,
// so the splitting ends. The sums stay below P0 * P1 (Q for three primes):
// each is a column of the whole product.
template <typename Column>
void add_split_columns(const uint32_t* a, std::size_t na, const uint32_t* b, std::size_t nb, int max_log_length,
                       ProductPrimes primes, Column* columns) {
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    if (!choose_convolution_layout(na, nb, max_log_length, primes).fits) {
        const std::size_t half = na / 2;
        add_split_columns(a, half, b, nb, max_log_length, primes, columns);
        add_split_columns(a + half, na - half, b, nb, max_log_length, primes, columns + half);
        return;
    }
    LimbProduct part(na, nb, false, max_log_length, LentMemory(), primes);
    std::copy(a, a + na, part.a_limbs());
    std::copy(b, b + nb, part.b_limbs());
    part.compute();
    constexpr std::size_t kBlock = 64;
    Column block[kBlock];
    const std::size_t count = part.column_count();
    for (std::size_t start = 0; start < count; start += kBlock) {
        const std::size_t width = std::min(kBlock, count - start);
        read_columns(part, start, width, block);
        for (std::size_t k = 0; k < width; ++k) add_column(columns[start + k], block[k]);
    }
}

}  // namespace

LimbProduct::LimbProduct(std::size_t a_count, std::size_t b_count, bool squaring, int max_log_length,
                         LentMemory lent, ProductPrimes primes)
    : a_count_(a_count),
      b_count_(squaring ? a_count : b_count),
      squaring_(squaring),
      max_log_length_(std::max(0, std::min(max_log_length, max_log_length_of(primes)))),
      column_count_(a_count_ + b_count_ - 1),
      primes_(primes),
      layout_(choose_convolution_layout(a_count_, b_count_, max_log_length_, primes)),
      lent_(lent) {
    FACTPOW_CHECK(a_count_ > 0 && b_count_ > 0);
    const std::size_t stored = a_count_ + (squaring_ ? 0 : b_count_);
    if (!layout_.fits) {
        own_limbs_.resize(stored);
        limbs_ = own_limbs_.data();
        return;
    }
    // Lent memory takes, where it has the room: the first prime's residues
    // (when it lasts until the columns are read; with one value more than
    // the columns, for a caller that writes one limb per column there), then
    // the second operand's transform with, past it, a copy of its limbs, and
    // then, above the values an operand's cells may still hold, the
    // operands' limbs and the last prime's residues, and past them the middle
    // prime's residues (of three), and past all of them the side transforms
    // of the folds, which are used only during compute(). The split's twist
    // tables stay in the scratch.
    const std::size_t length = std::size_t{1} << layout_.log_length;
    const std::size_t residue_room = length + layout_.wrapped + 1;  // also holds a's and b's limbs
    const std::size_t second_room = squaring_ ? 0 : length + b_count_;
    residues_lent_ = lent.lasts_until_read && lent.count >= residue_room + second_room;
    second_lent_ = !squaring_ && lent.count - (residues_lent_ ? residue_room : 0) >= second_room;
    const std::size_t limbs_at = std::max(residue_room + second_room, lent.free_from);
    limbs_lent_ = residues_lent_ && lent.count >= limbs_at + residue_room;
    middle_lent_ = limbs_lent_ && prime_count() == 3 && lent.count >= limbs_at + 2 * residue_room;
    const bool has_side = layout_.fold == Fold::kLowTransform || layout_.fold == Fold::kSplit;
    const std::size_t side_room = has_side ? std::size_t{2} << layout_.side_log_length : 0;
    const std::size_t side_at = limbs_lent_ ? limbs_at + (middle_lent_ ? 2 : 1) * residue_room
                                            : (residues_lent_ ? residue_room : 0) + (second_lent_ ? second_room : 0);
    if (has_side && lent.count >= side_at + side_room) side_lent_ = lent.values + side_at;
    if (limbs_lent_) {
        limbs_ = lent.values + limbs_at;
        return;
    }
    use_transform_scratch(stored);
}

// A cyclic convolution is the plain layout (Fold::kNone) at a length that
// may be shorter than the product: the columns beyond it add onto the low
// ones, which is the wrap wanted here.
LimbProduct::LimbProduct(std::size_t a_count, const CyclicFactor& b)
    : a_count_(a_count),
      b_count_(b.count()),
      squaring_(false),
      max_log_length_(b.log_length()),
      column_count_(std::size_t{1} << b.log_length()),
      primes_(ProductPrimes::kTwo),
      layout_{true, b.log_length(), Fold::kNone, 0, 0, 0},
      made_factor_(&b) {
    FACTPOW_CHECK(a_count_ > 0 && a_count_ <= column_count_);
    use_transform_scratch(a_count_);
}

CyclicFactor::CyclicFactor(const uint32_t* limbs, std::size_t count, int log_length)
    : log_length_(log_length), count_(count) {
    FACTPOW_CHECK(count > 0 && count <= (std::size_t{1} << log_length) && log_length <= kProductMaxLogLength);
    for (int p = 0; p < 2; ++p) {
        const NttConvolution ntt(kProductPrimes[p], log_length);
        transforms_[p] = take_buffer<uint32_t>(ntt.length());
        load_limbs(limbs, count, count, ntt.length(), transforms_[p]);
        ntt.forward(transforms_[p]);
    }
}

CyclicFactor::~CyclicFactor() {
    for (std::vector<uint32_t>& transform : transforms_) give_back_buffer(std::move(transform));
}

// Points limbs_ at the thread's transform scratch, with room for `stored`
// limbs of the operands.
void LimbProduct::use_transform_scratch(std::size_t stored) {
    // The limbs (below either prime: residues as they are) are written once,
    // into the second prime's residue vector, which the first prime leaves
    // alone; for the second prime, b's limbs move to `other`, and each
    // transform then loads its input where it lies. That saves the memory
    // pages of vectors of their own.
    TransformScratch& scratch = transform_scratch();
    const std::size_t length = std::size_t{1} << layout_.log_length;
    std::vector<uint32_t>& limbs = scratch.residues[1];
    reserve_scratch(limbs, length, layout_.wrapped + 1);  // holds a's and b's limbs: columns + 1
    // A made factor's transforms are its own: no second operand here.
    if (!second_lent_ && made_factor_ == nullptr) reserve_scratch(scratch.other, length);
    limbs.resize(stored);
    limbs_ = limbs.data();
}

LimbProduct::~LimbProduct() {
    if (layout_.fits) release_large_scratch(transform_scratch());
}

// Fills the residues with the columns of a * b (or the split columns); this
// is the last step that reads the operands' limbs. The first and the middle
// prime's residues go to the lent memory or the scratch, and the last
// prime's take the operands' limbs' place, b's limbs moving to the second
// operand's storage first.
void LimbProduct::compute() {
    if (made_factor_) return compute_by_made_factor();
    if (!layout_.fits) return compute_split();
    TransformScratch& scratch = transform_scratch();
    const NttPrime* primes = primes_ == ProductPrimes::kThree ? kWideProductPrimes : kProductPrimes;
    const int last = prime_count() - 1;
    LimbOperands operands{limbs_, a_count_, nullptr, 0};
    if (!squaring_) operands = LimbOperands{limbs_, a_count_, limbs_ + a_count_, b_count_};
    const std::vector<uint64_t> low =
        layout_.fold == Fold::kDirect
            ? low_columns(operands.a, squaring_ ? operands.a : operands.b, layout_.wrapped)
            : std::vector<uint64_t>();
    const std::size_t length = std::size_t{1} << layout_.log_length;
    const std::size_t residue_room = length + layout_.wrapped + 1;
    ResidueStorage first(scratch.residues[0], residues_lent_ ? lent_.values : nullptr);
    SecondOperandStorage second(scratch.other,
                                second_lent_ ? lent_.values + (residues_lent_ ? residue_room : 0) : nullptr);
    const SideStorage side{scratch.low, side_lent_};
    convolve_modulo(primes[0], layout_, operands, low, first, second, side, scratch.twists[0]);
    if (last == 2) {
        uint32_t* const middle_lent = middle_lent_ ? limbs_ + residue_room : nullptr;
        ResidueStorage middle(scratch.middle, middle_lent);
        convolve_modulo(primes[1], layout_, operands, low, middle, second, side, scratch.twists[1]);
        residues_[1] = middle_lent ? middle_lent : scratch.middle.data();
        // Q2 is below the largest limbs (the limbs are below 2^30 < 3 Q2).
        reduce_limbs(primes[2].prime, limbs_, a_count_ + (squaring_ ? 0 : b_count_));
    }
    if (!squaring_) operands.b = second.keep(operands.b, b_count_, length);
    ResidueStorage in_place(scratch.residues[1], limbs_lent_ ? limbs_ : nullptr);
    convolve_modulo(primes[last], layout_, operands, low, in_place, second, side, scratch.twists[last]);
    residues_[0] = residues_lent_ ? lent_.values : scratch.residues[0].data();
    residues_[last] = limbs_lent_ ? limbs_ : scratch.residues[1].data();
}

// The columns of operands too long for one transform, by parts.
void LimbProduct::compute_split() {
    const uint32_t* a = own_limbs_.data();
    const uint32_t* b = squaring_ ? a : a + a_count_;
    if (primes_ == ProductPrimes::kThree) {
        split_wide_columns_.assign(column_count(), WideColumn{0, 0});
        add_split_columns(a, a_count_, b, b_count_, max_log_length_, primes_, split_wide_columns_.data());
    } else {
        split_columns_.assign(column_count(), 0);
        add_split_columns(a, a_count_, b, b_count_, max_log_length_, primes_, split_columns_.data());
    }
}

// The cyclic convolution of a with the made factor, one prime at a time:
// the second prime's residues take a's limbs where they lie.
void LimbProduct::compute_by_made_factor() {
    TransformScratch& scratch = transform_scratch();
    const uint32_t* limbs = scratch.residues[1].data();
    for (int p = 0; p < 2; ++p) {
        const NttConvolution ntt(kProductPrimes[p], layout_.log_length);
        std::vector<uint32_t>& values = scratch.residues[p];
        reserve_scratch(values, ntt.length());
        load_limbs(limbs, a_count_, a_count_, ntt.length(), values);
        ntt.forward(values);
        ntt.multiply_pointwise(values, made_factor_->transform(p));
        ntt.inverse(values);
    }
    residues_[0] = scratch.residues[0].data();
    residues_[1] = scratch.residues[1].data();
}

void LimbProduct::columns(std::size_t start, std::size_t count, uint64_t* out) const {
    const std::size_t total = column_count();
    const std::size_t known = start < total ? std::min(count, total - start) : 0;
    if (known > 0) {
        if (layout_.fits) {
            static const ColumnRecovery recovery;
            recovery.recover(residues_[0] + start, residues_[1] + start, known, out);
        } else {
            std::copy(split_columns_.begin() + static_cast<std::ptrdiff_t>(start),
                      split_columns_.begin() + static_cast<std::ptrdiff_t>(start + known), out);
        }
    }
    std::fill(out + known, out + count, 0);
}

void LimbProduct::wide_columns(std::size_t start, std::size_t count, WideColumn* out) const {
    const std::size_t total = column_count();
    const std::size_t known = start < total ? std::min(count, total - start) : 0;
    if (known > 0) {
        if (layout_.fits) {
            static const WideColumnRecovery recovery;
            recovery.recover(residues_[0] + start, residues_[1] + start, residues_[2] + start, known, out);
        } else {
            std::copy(split_wide_columns_.begin() + static_cast<std::ptrdiff_t>(start),
                      split_wide_columns_.begin() + static_cast<std::ptrdiff_t>(start + known), out);
        }
    }
    std::fill(out + known, out + count, WideColumn{0, 0});
}

void release_transform_scratch() {
    TransformScratch& scratch = transform_scratch();
    scratch = TransformScratch();
    release_root_tables();
}

}  // namespace factpow::detail
