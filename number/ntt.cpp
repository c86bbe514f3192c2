// Radix-2 number-theoretic transform. The forward transform is decimation in
// frequency (natural order in, bit-reversed out) and the inverse is
// decimation in time (bit-reversed in, natural out), so no permutation pass
// is needed between them.
#include "number/ntt.h"

namespace {

void fill_root_table(const Montgomery& field, uint32_t root_of_n, std::size_t n, std::vector<uint32_t>& table) {
    table.assign(n, 0);
    // For h = n/2, n/4, ..., 1: the primitive 2h-th root is root_of_n^(n/2h).
    uint32_t root = root_of_n;  // primitive n-th root, Montgomery form
    for (std::size_t h = n / 2; h >= 1; h /= 2) {
        uint32_t w = field.to_form(1);
        for (std::size_t j = 0; j < h; ++j) {
            table[h + j] = w;
            w = field.multiply(w, root);
        }
        root = field.multiply(root, root);
    }
}

}  // namespace

NttConvolution::NttConvolution(const NttPrime& prime, int log_n)
    : field_(prime.prime), n_(std::size_t{1} << log_n), final_scale_(0) {
    const uint32_t g = field_.to_form(prime.generator);
    const uint32_t root = field_.power(g, (prime.prime - 1) >> log_n);  // order n
    const uint32_t inverse_root = field_.power(root, n_ - 1);           // root^-1
    fill_root_table(field_, root, n_, roots_);
    fill_root_table(field_, inverse_root, n_, inverse_roots_);
    // Plain residues go through the transforms unchanged in scale (twiddles
    // are in Montgomery form), the pointwise product leaves a factor R^-1, and
    // the final multiply leaves another: scale by n^-1 * R^2, which in
    // Montgomery form is to_form(n^-1 * R).
    const uint32_t n_in_form = field_.to_form(static_cast<uint32_t>(n_ % prime.prime));
    const uint32_t n_inverse_in_form = field_.power(n_in_form, prime.prime - 2);
    final_scale_ = field_.to_form(field_.to_form(field_.from_form(n_inverse_in_form)));
}

void NttConvolution::forward(std::vector<uint32_t>& a) const {
    uint32_t* values = a.data();
    for (std::size_t h = n_ / 2; h >= 1; h /= 2) {
        const uint32_t* w = roots_.data() + h;
        for (std::size_t start = 0; start < n_; start += 2 * h) {
            uint32_t* x = values + start;
            uint32_t* y = x + h;
            for (std::size_t j = 0; j < h; ++j) {
                const uint32_t u = x[j];
                const uint32_t v = y[j];
                x[j] = field_.add(u, v);
                y[j] = field_.multiply(field_.subtract(u, v), w[j]);
            }
        }
    }
}

void NttConvolution::multiply_pointwise(std::vector<uint32_t>& a, const std::vector<uint32_t>& b) const {
    for (std::size_t i = 0; i < n_; ++i) a[i] = field_.multiply(a[i], b[i]);
}

void NttConvolution::inverse(std::vector<uint32_t>& a) const {
    uint32_t* values = a.data();
    for (std::size_t h = 1; h < n_; h *= 2) {
        const uint32_t* w = inverse_roots_.data() + h;
        for (std::size_t start = 0; start < n_; start += 2 * h) {
            uint32_t* x = values + start;
            uint32_t* y = x + h;
            for (std::size_t j = 0; j < h; ++j) {
                const uint32_t u = x[j];
                const uint32_t v = field_.multiply(y[j], w[j]);
                x[j] = field_.add(u, v);
                y[j] = field_.subtract(u, v);
            }
        }
    }
    for (std::size_t i = 0; i < n_; ++i) values[i] = field_.multiply(values[i], final_scale_);
}
