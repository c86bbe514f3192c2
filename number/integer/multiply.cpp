// BigInt::multiply: the sign rule and the storage; the product of the
// magnitudes is natural/multiply.h's.
#include "factpow/big_int.h"

#include "number/natural/multiply.h"

namespace factpow {
using namespace detail;

void BigInt::multiply(const BigInt& other) {
    // The sign is the exclusive or of the flags, also for a zero product:
    // (-5) * 0 is a negative zero.
    const bool product_negative = negative != other.negative;
    const std::size_t previous = digits.size();
    multiply_cells_into(digits, other.digits);
    negative = product_negative;
    release_after_shrinking(digits, previous);  // a zero product
}

}  // namespace factpow
