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

#include "number/multiply.h"
#include "number/ntt.h"

namespace {

constexpr NttPrime kPrimes[2] = {
    {2113929217u, 5u, 25},  // 63 * 2^25 + 1
    {2013265921u, 31u, 27},  // 15 * 2^27 + 1
};
constexpr uint64_t kPrimeProduct = uint64_t{2113929217u} * 2013265921u;  // < 2^62
constexpr int kMaxLogLength = 25;  // the largest power of two dividing both p - 1
constexpr int kMaxDigitsPerLimb = 7;
constexpr int kMinDigitsPerLimb = 4;

struct Layout {
    int digits_per_limb = 0;  // 0: no layout fits; the operands must be split
    int log_length = 0;       // transform length 2^log_length
    std::size_t wrapped = 0;  // columns beyond the transform length
};

// A product a little longer than a power of two is convolved at that power
// of two: its top `wrapped` columns fold onto the lowest ones, which are
// cheap to compute directly (wrapped^2 / 2 products) and subtract. Allowed
// while wrapped <= length / kMaxWrapDivisor, where the direct work stays far
// below the transforms it saves.
constexpr std::size_t kMaxWrapDivisor = 16;

uint64_t power_of_ten(int exponent) {
    uint64_t power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
}

std::size_t limb_count(std::size_t cells, int digits_per_limb) {
    return (cells + digits_per_limb - 1) / digits_per_limb;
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
        const std::size_t columns = limbs_a + limbs_b - 1;
        int log_length = 0;
        while ((std::size_t{1} << log_length) < columns) ++log_length;
        std::size_t wrapped = 0;
        if (log_length > 0) {
            const std::size_t half = std::size_t{1} << (log_length - 1);
            // Each operand must still fit the shorter transform whole.
            if (columns - half <= half / kMaxWrapDivisor && std::max(limbs_a, limbs_b) <= half) {
                --log_length;
                wrapped = columns - half;
            }
        }
        if (log_length > max_log_length) continue;
        return Layout{k, log_length, wrapped};
    }
    return Layout{};
}

// A factor of the product: a range of decimal cells, least significant first.
struct CellRange {
    const int32_t* cells;
    std::size_t count;
};

template <int K>
constexpr uint32_t kLimbRadix = K == 4 ? 10000 : K == 5 ? 100000 : K == 6 ? 1000000 : 10000000;

// Limbs of K digits from the range, least significant first, zero padded (or
// cut) to `length` limbs.
template <int K>
std::vector<uint32_t> pack_limbs(CellRange range, std::size_t length) {
    std::vector<uint32_t> limbs;
    limbs.reserve(length);
    const std::size_t count = std::min(range.count, length * K);
    const std::size_t full = count / K;
    for (std::size_t limb = 0; limb < full; ++limb) {
        const int32_t* digit = range.cells + limb * K;
        uint32_t value = 0;
        for (int d = K; d-- > 0;) value = value * 10 + static_cast<uint32_t>(digit[d]);
        limbs.push_back(value);
    }
    if (full * K < count) {
        uint32_t value = 0;
        for (std::size_t i = count; i-- > full * K;) value = value * 10 + static_cast<uint32_t>(range.cells[i]);
        limbs.push_back(value);
    }
    limbs.resize(length, 0);  // zeroes only the padding
    return limbs;
}

// The exact lowest `count` columns of the limb product of a and b (below
// P0 * P1 by the layout's bound, so they fit 64 bits).
template <int K>
std::vector<uint64_t> low_columns(CellRange a, CellRange b, std::size_t count) {
    const std::vector<uint32_t> limbs_a = pack_limbs<K>(a, count);
    const std::vector<uint32_t> limbs_b = pack_limbs<K>(b, count);
    std::vector<uint64_t> columns(count, 0);
    for (std::size_t j = 0; j < count; ++j) {
        for (std::size_t i = 0; i <= j; ++i) columns[j] += static_cast<uint64_t>(limbs_a[i]) * limbs_b[j - i];
    }
    return columns;
}

// Residues modulo one prime of the columns of a * b (b null: a squared), for
// the transform length plus low.size() columns. The cyclic convolution holds
// column j + length added to column j; the exact low columns separate them.
// The operands are packed afresh for each prime rather than kept, to save
// memory.
template <int K>
std::vector<uint32_t> convolve_modulo(const NttPrime& prime, int log_length, CellRange a, const CellRange* b,
                                      const std::vector<uint64_t>& low) {
    const NttConvolution ntt(prime, log_length);
    const std::size_t length = ntt.length();
    std::vector<uint32_t> fa = pack_limbs<K>(a, length);
    ntt.forward(fa);
    if (b) {
        std::vector<uint32_t> fb = pack_limbs<K>(*b, length);
        ntt.forward(fb);
        ntt.multiply_pointwise(fa, fb);
    } else {
        ntt.multiply_pointwise(fa, fa);  // squaring: one forward transform
    }
    ntt.inverse(fa);
    fa.resize(length + low.size());
    const Montgomery field(prime.prime);
    for (std::size_t j = 0; j < low.size(); ++j) {
        const uint32_t column = static_cast<uint32_t>(low[j] % prime.prime);
        fa[length + j] = field.subtract(fa[j], column);
        fa[j] = column;
    }
    return fa;
}

// The three decimal digits of each number below 1000, least significant in
// the low byte.
struct ThreeDigitTable {
    uint32_t packed[1000];
    ThreeDigitTable() : packed() {
        for (uint32_t i = 0; i < 1000; ++i) packed[i] = (i % 10) | (i / 10 % 10) << 8 | (i / 100) << 16;
    }
};

void write_three_digits(uint32_t packed, int32_t* out) {
    out[0] = static_cast<int32_t>(packed & 0xFF);
    out[1] = static_cast<int32_t>(packed >> 8 & 0xFF);
    out[2] = static_cast<int32_t>(packed >> 16);
}

// The K decimal digits of limb < 10^K into out[0, K), least significant first.
template <int K>
void write_limb_digits(uint32_t limb, int32_t* out) {
    if constexpr (K == 7) {
        // Two divisions by 1000 and table look-ups instead of seven
        // divisions by ten.
        static const ThreeDigitTable table;
        const uint32_t high = limb / 1000;
        write_three_digits(table.packed[limb - high * 1000], out);
        write_three_digits(table.packed[high % 1000], out + 3);
        out[6] = static_cast<int32_t>(high / 1000);
    } else {
        for (int d = 0; d < K; ++d, limb /= 10) out[d] = static_cast<int32_t>(limb % 10);
    }
}

// Writes out[0, cell_count): the product's exact columns, recovered from
// their two residues, carried in base 10^K and split into K cells each.
template <int K>
void carry_columns_into_cells(const std::vector<uint32_t>& r0, const std::vector<uint32_t>& r1,
                              std::size_t columns, int32_t* out, std::size_t cell_count) {
    const Montgomery field1(kPrimes[1].prime);
    const uint32_t p0 = kPrimes[0].prime;
    const uint32_t p1 = kPrimes[1].prime;
    // P0^-1 mod P1 in Montgomery form, so that multiply() yields the plain
    // product (r1 - r0) * P0^-1 mod P1.
    const uint32_t p0_inverse = field1.power(field1.to_form(p0 % p1), p1 - 2);
    uint64_t carry = 0;
    for (std::size_t j = 0, cell = 0; cell < cell_count; ++j) {
        uint64_t value = carry;
        if (j < columns) {
            // Garner: x = r0 + P0 * ((r1 - r0) / P0 mod P1), exact below P0*P1.
            const uint32_t r0_mod_p1 = r0[j] >= p1 ? r0[j] - p1 : r0[j];  // P0 < 2 * P1
            const uint32_t t = field1.multiply(field1.subtract(r1[j], r0_mod_p1), p0_inverse);
            value += r0[j] + static_cast<uint64_t>(p0) * t;
        }
        carry = value / kLimbRadix<K>;
        const uint32_t limb = static_cast<uint32_t>(value % kLimbRadix<K>);
        if (cell_count - cell >= static_cast<std::size_t>(K)) {
            write_limb_digits<K>(limb, out + cell);
            cell += K;
        } else {
            for (uint32_t rest = limb; cell < cell_count; rest /= 10) out[cell++] = static_cast<int32_t>(rest % 10);
        }
    }
}

template <int K>
void transform_product(CellRange a, CellRange b, bool squaring, const Layout& layout, int32_t* out) {
    const CellRange* second = squaring ? nullptr : &b;
    const std::vector<uint64_t> low = low_columns<K>(a, b, layout.wrapped);
    const std::vector<uint32_t> r0 = convolve_modulo<K>(kPrimes[0], layout.log_length, a, second, low);
    const std::vector<uint32_t> r1 = convolve_modulo<K>(kPrimes[1], layout.log_length, a, second, low);
    const std::size_t columns = limb_count(a.count, K) + limb_count(b.count, K) - 1;
    carry_columns_into_cells<K>(r0, r1, columns, out, a.count + b.count);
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

std::size_t low_zero_cells(const DigitCells& cells) {
    std::size_t count = 0;
    while (count < cells.size() && cells[count] == 0) ++count;
    return count;
}

}  // namespace

DigitCells ntt_product(const DigitCells& a, const DigitCells& b) {
    return ntt_product_limited(a, b, kMaxLogLength);
}

DigitCells ntt_product_limited(const DigitCells& a, const DigitCells& b, int max_log_length) {
    const bool squaring = &a == &b;
    const std::size_t la = significant_length(a);
    const std::size_t lb = significant_length(b);
    if (la == 0 || lb == 0) return DigitCells(1, 0);
    // a * 10^s times b * 10^t is (a * b) * 10^(s + t): strip the zero cells
    // at the bottom (powers of factorials have many) and shift back after.
    const std::size_t za = low_zero_cells(a);
    const std::size_t zb = low_zero_cells(b);
    DigitCells result(la + lb);
    range_product(CellRange{a.data() + za, la - za}, CellRange{b.data() + zb, lb - zb}, squaring,
                  std::min(max_log_length, kMaxLogLength), result.data() + za + zb);
    trim_zero_cells(result);
    return result;
}
