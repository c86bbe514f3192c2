// BigInt to int64_t, and the hash that agrees with ==. (Construction from
// the built-in integers is assign's, in big_int.cpp; text is in text.cpp.)
#include <limits>

#include "factpow/big_int.h"
#include "number/natural/cells.h"

namespace factpow {
using namespace detail;

std::optional<int64_t> to_int64(const BigInt& value) {
    // 19 decimal digits hold every int64_t and fit uint64_t.
    constexpr std::size_t kMostDigits = std::numeric_limits<int64_t>::digits10 + 1;
    const std::size_t length = significant_length(value.digits);
    if (length > kMostDigits) return std::nullopt;
    uint64_t magnitude = 0;
    for (std::size_t i = length; i-- > 0;) magnitude = magnitude * 10 + static_cast<uint64_t>(value.digits[i]);
    constexpr uint64_t kMostPositive = std::numeric_limits<int64_t>::max();
    if (!value.negative) {
        if (magnitude > kMostPositive) return std::nullopt;
        return static_cast<int64_t>(magnitude);
    }
    if (magnitude > kMostPositive + 1) return std::nullopt;
    // -(m - 1) - 1 stays in range for m = 2^63.
    return magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
}

// FNV-1a over the significant digits, then the sign of a non-zero value:
// padding cells, an empty value and negative zero hash as plain zero does.
std::size_t hash_value(const BigInt& value) noexcept {
    constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
    constexpr uint64_t kPrime = 1099511628211ull;
    const std::size_t length = significant_length(value.digits);
    uint64_t hash = kOffsetBasis;
    for (std::size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<uint64_t>(value.digits[i])) * kPrime;
    if (length != 0 && value.negative) hash = (hash ^ 0xFF) * kPrime;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

}  // namespace factpow
