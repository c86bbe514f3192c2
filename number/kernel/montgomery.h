// Arithmetic modulo a prime p < 2^31 in Montgomery form (R = 2^32), using only
// 32x32->64-bit products so that it is exact and fast on 32-bit targets too.
// Internal to the number library.
#ifndef FACTPOW_KERNEL_MONTGOMERY_H
#define FACTPOW_KERNEL_MONTGOMERY_H

#include <cstddef>
#include <cstdint>

namespace factpow::detail {

class Montgomery {
public:
    explicit constexpr Montgomery(uint32_t prime)
        : p_(prime), neg_p_inverse_(negated_inverse(prime)), r_squared_(r_squared_mod(prime)) {}

    constexpr uint32_t prime() const { return p_; }
    constexpr uint32_t negated_p_inverse() const { return neg_p_inverse_; }

    // t * R^-1 mod p, for t < p * 2^32. With m chosen so t + m*p = 0 mod 2^32,
    // (t + m*p) / 2^32 < (p^2 + 2^32 p) / 2^32 < 2p, and t + m*p < 2^64
    // because p < 2^31.
    constexpr uint32_t reduce(uint64_t t) const {
        const uint32_t m = static_cast<uint32_t>(t) * neg_p_inverse_;
        const uint32_t u = static_cast<uint32_t>((t + static_cast<uint64_t>(m) * p_) >> 32);
        return below_p(u);
    }
    // a * b * R^-1 mod p, for a, b < p.
    constexpr uint32_t multiply(uint32_t a, uint32_t b) const {
        return reduce(static_cast<uint64_t>(a) * b);
    }
    constexpr uint32_t add(uint32_t a, uint32_t b) const {
        return below_p(a + b);  // a + b < 2p < 2^32
    }
    // a - b wraps around when a < b; adding p then gives the small result.
    constexpr uint32_t subtract(uint32_t a, uint32_t b) const {
        const uint32_t d = a - b;
        return min(d, d + p_);
    }

    // Montgomery form x * R mod p of a plain residue x < p, and back.
    constexpr uint32_t to_form(uint32_t x) const { return multiply(x, r_squared_); }
    constexpr uint32_t from_form(uint32_t x) const { return reduce(x); }

    // base^exponent for a base in Montgomery form; the result is too.
    constexpr uint32_t power(uint32_t base, uint64_t exponent) const {
        uint32_t result = to_form(1);
        while (exponent != 0) {
            if (exponent & 1) result = multiply(result, base);
            base = multiply(base, base);
            exponent >>= 1;
        }
        return result;
    }

private:
    static constexpr uint32_t min(uint32_t a, uint32_t b) { return a < b ? a : b; }
    // x mod p for x < 2p, without a branch (it vectorizes): when x < p,
    // x - p wraps around to a value above x.
    constexpr uint32_t below_p(uint32_t x) const { return min(x, x - p_); }

    // -p^-1 mod 2^32 by Newton's iteration; each step doubles the correct bits.
    static constexpr uint32_t negated_inverse(uint32_t p) {
        uint32_t inverse = p;  // correct to 3 bits for odd p
        for (int i = 0; i < 5; ++i) inverse *= 2 - p * inverse;
        return 0u - inverse;
    }
    static constexpr uint32_t r_squared_mod(uint32_t p) {
        const uint64_t r = (uint64_t{1} << 32) % p;
        return static_cast<uint32_t>(r * r % p);
    }

    uint32_t p_;
    uint32_t neg_p_inverse_;
    uint32_t r_squared_;
};

// Element-wise passes over arrays of residues, vectorized where the
// processor allows (montgomery.cpp).
// out[i] <- in[i] * factors[i] * R^-1 for i < n (out and in apart, or the
// same array).
void montgomery_multiply_into(const Montgomery& field, uint32_t* out, const uint32_t* in, const uint32_t* factors,
                              std::size_t n);
// values[i] <- values[i] * factors[i] * R^-1 for i < n (values and factors
// apart, or the same array: squares).
void montgomery_multiply_each(const Montgomery& field, uint32_t* values, const uint32_t* factors, std::size_t n);
// values[i] <- values[i] * factor * R^-1 for i < n.
void montgomery_multiply_all(const Montgomery& field, uint32_t* values, uint32_t factor, std::size_t n);
// x[i] <- x[i] + y[i] mod p, for residues x[i], y[i] < p and i < n.
void add_each(const Montgomery& field, uint32_t* x, const uint32_t* y, std::size_t n);
// x[i] <- (y[i] - x[i]) / 2 mod p, for residues and i < n.
void half_difference(const Montgomery& field, const uint32_t* y, uint32_t* x, std::size_t n);

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_MONTGOMERY_H
