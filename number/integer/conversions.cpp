// BigInt to int64_t and uint64_t, and the hash that agrees with ==. (Construction from
// the built-in integers is assign's, in big_int.cpp; text is in text.cpp.)
#include <algorithm>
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

std::optional<uint64_t> to_uint64(const BigInt& value) {
    // 20 decimal digits hold every uint64_t; past 19 the value may wrap.
    constexpr std::size_t kMostDigits = std::numeric_limits<uint64_t>::digits10 + 1;
    const std::size_t length = significant_length(value.digits);
    if (length == 0) return 0;  // a negative zero too
    if (value.negative || length > kMostDigits) return std::nullopt;
    const uint64_t low = word_value(value.digits.data(), std::min<std::size_t>(length, 19));
    if (length < kMostDigits) return low;
    // Twenty digits: d * 10^19 + low fits when d is 1 and low is at most
    // 2^64 - 1 - 10^19.
    constexpr uint64_t kTenToNineteen = 10000000000000000000ull;
    if (value.digits[19] != 1 || low > std::numeric_limits<uint64_t>::max() - kTenToNineteen) return std::nullopt;
    return kTenToNineteen + low;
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
