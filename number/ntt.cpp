// Radix-2 number-theoretic transform. The forward transform is decimation in
// frequency (natural order in, bit-reversed out) and the inverse is
// decimation in time (bit-reversed in, natural out), so no permutation pass
// is needed between them.
#include "number/ntt.h"

#include <algorithm>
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

// The table for `prime`, grown to serve transforms of length n. Kept per
// thread, so concurrent multiplications in different threads stay safe.
const RootTable& root_table(const NttPrime& prime, const Montgomery& field, std::size_t n) {
    thread_local std::map<uint32_t, RootTable> tables;
    RootTable& table = tables[prime.prime];
    const std::size_t old_capacity = table.roots.size();
    if (old_capacity >= n) return table;
    table.roots.resize(n);
    table.inverse_roots.resize(n);
    const uint32_t g = field.to_form(prime.generator);
    for (std::size_t h = std::max<std::size_t>(old_capacity, 1); h < n; h *= 2) {
        const uint32_t root = field.power(g, (prime.prime - 1) / (2 * h));  // order 2h
        fill_half_length(field, root, h, table.roots);
        fill_half_length(field, field.power(root, 2 * h - 1), h, table.inverse_roots);
    }
    return table;
}

}  // namespace

NttConvolution::NttConvolution(const NttPrime& prime, int log_n)
    : field_(prime.prime),
      n_(std::size_t{1} << log_n),
      table_(root_table(prime, field_, n_)),
      final_scale_(0) {
    // Plain residues go through the transforms unchanged in scale (twiddles
    // are in Montgomery form), the pointwise product leaves a factor R^-1, and
    // the final multiply leaves another: scale by n^-1 * R^2, which in
    // Montgomery form is to_form(n^-1 * R).
    const uint32_t n_in_form = field_.to_form(static_cast<uint32_t>(n_ % prime.prime));
    const uint32_t n_inverse_in_form = field_.power(n_in_form, prime.prime - 2);
    final_scale_ = field_.to_form(field_.to_form(field_.from_form(n_inverse_in_form)));
}

// The transforms work on a local copy of the field: the stores into `values`
// could otherwise alias its members and force reloads in the inner loops.

void NttConvolution::forward(std::vector<uint32_t>& a) const {
    const Montgomery field = field_;
    uint32_t* values = a.data();
    for (std::size_t h = n_ / 2; h >= 1; h /= 2) {
        const uint32_t* w = table_.roots.data() + h;
        for (std::size_t start = 0; start < n_; start += 2 * h) {
            uint32_t* x = values + start;
            uint32_t* y = x + h;
            for (std::size_t j = 0; j < h; ++j) {
                const uint32_t u = x[j];
                const uint32_t v = y[j];
                x[j] = field.add(u, v);
                y[j] = field.multiply(field.subtract(u, v), w[j]);
            }
        }
    }
}

void NttConvolution::multiply_pointwise(std::vector<uint32_t>& a, const std::vector<uint32_t>& b) const {
    const Montgomery field = field_;
    for (std::size_t i = 0; i < n_; ++i) a[i] = field.multiply(a[i], b[i]);
}

void NttConvolution::inverse(std::vector<uint32_t>& a) const {
    const Montgomery field = field_;
    uint32_t* values = a.data();
    for (std::size_t h = 1; h < n_; h *= 2) {
        const uint32_t* w = table_.inverse_roots.data() + h;
        for (std::size_t start = 0; start < n_; start += 2 * h) {
            uint32_t* x = values + start;
            uint32_t* y = x + h;
            for (std::size_t j = 0; j < h; ++j) {
                const uint32_t u = x[j];
                const uint32_t v = field.multiply(y[j], w[j]);
                x[j] = field.add(u, v);
                y[j] = field.subtract(u, v);
            }
        }
    }
    for (std::size_t i = 0; i < n_; ++i) values[i] = field.multiply(values[i], final_scale_);
}
