// powm: the signs, the checks and the exponent's bits; the power is
// natural/powm_montgomery.cpp's (in one machine word below 2^64 where
// there are 128-bit products), or natural/powm_barrett.cpp's for the
// longest moduli.
#include <stdexcept>
#include <string>
#include <utility>

#include "factpow/big_int.h"
#include "number/natural/powm.h"

namespace factpow {
using namespace detail;

namespace {

// base^e mod m in machine words, for m below 2^32 (products below 2^64).
uint64_t word_power_modulo(uint64_t base, const std::vector<uint8_t>& bits, uint64_t m) {
    // Left-to-right square-and-multiply over the exponent's bits, with the top bit at the highest
    // index. For e = 5, bits {1,0,1}: x goes 1, b, b^2, b^5.
    uint64_t x = 1 % m;
    for (std::size_t i = bits.size(); i-- > 0;) {
        // x and base are below m < 2^32, so each product stays below 2^64 without wrapping.
        x = x * x % m;
        if (bits[i]) x = x * base % m;
    }
    return x;
}

BigInt least_residue(const BigInt& x, const BigInt& m) {
    BigInt r = x % m;
    // A negative remainder is lifted into [0, m).
    if (r < 0) r += m;
    return r;
}

BigInt power_modulo_positive(const BigInt& base, const BigInt& exponent, const BigInt& modulus) {
    // The modulus 1 is checked before the zero exponent, so that 0^0 mod 1 gives 0, not 1.
    if (modulus == 1) return BigInt(0);
    const BigInt b = least_residue(base, modulus);
    if (exponent == 0) return BigInt(1);
    const std::vector<uint8_t> bits = binary_digits_of(exponent.digits);
    const std::optional<int64_t> small_modulus = to_int64(modulus);
    // Moduli up to UINT32_MAX take the plain word loop. b < m here, so b fits a word too.
    if (small_modulus && *small_modulus <= int64_t{UINT32_MAX}) {
        const auto m = static_cast<uint64_t>(*small_modulus);
        return BigInt(word_power_modulo(static_cast<uint64_t>(*to_int64(b)), bits, m));
    }
#if FACTPOW_DOUBLE_WORD
    if (const std::optional<uint64_t> m = to_uint64(modulus)) {
        const uint64_t word_base = *to_uint64(b);
        return BigInt(*m % 2 != 0 ? word_montgomery_power(word_base, bits, *m) : word_even_power(word_base, bits, *m));
    }
#endif
    BigInt result;
    // When montgomery_serves rejects the modulus, the power goes to Barrett's reduction. Otherwise
    // the modulus's parity chooses between the two Montgomery routines.
    if (!montgomery_serves(modulus.digits)) {
        result.digits = power_modulo(b.digits, bits, BarrettReducer(modulus.digits));
    } else if (modulus.digits[0] % 2 != 0) {
        result.digits = montgomery_power_modulo(b.digits, bits, modulus.digits);
    } else {
        result.digits = even_power_modulo(b.digits, bits, modulus.digits);
    }
    return result;
}

}  // namespace

BigInt powm(const BigInt& base, const BigInt& exponent, const BigInt& modulus) {
    if (modulus <= 0) throw std::domain_error("powm: modulus not positive");
    if (exponent >= 0) return power_modulo_positive(base, exponent, modulus);
    // base^-e = (base^-1)^e. For example, powm(3, -2, 7) uses 3's inverse 5 and gives 25 mod 7 =
    // 4.
    const std::optional<BigInt> inverse = invert(base, modulus);
    if (!inverse) throw std::domain_error("powm: negative exponent and no inverse");
    return power_modulo_positive(*inverse, -exponent, modulus);
}

}  // namespace factpow
