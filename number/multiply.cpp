// BigInt::multiply: the sign rule, and the column-sum long multiplication.
#include "number/big_int.h"

#include <algorithm>

#include "number/multiply.h"

DigitCells column_sum_product(const DigitCells& a, const DigitCells& b) {
    BigInt product;
    product.digits.assign(a.size() + b.size() + 1, 0);
    // Cell k collects the sum of a[j] * b[i] over i + j = k, carries deferred
    // to one normalize() run; bounded by kColumnSumMaxShorterCells.
    int32_t* column = product.digits.data();
    for (std::size_t i = 0; i < b.size(); ++i) {
        const int32_t factor = b[i];
        for (std::size_t j = 0; j < a.size(); ++j) column[i + j] += a[j] * factor;
    }
    product.normalize();
    return std::move(product.digits);
}

void BigInt::multiply(const BigInt& other) {
    // The sign is the exclusive or of the flags, also for a zero product:
    // (-5) * 0 is a negative zero.
    const bool product_negative = negative != other.negative;
    digits = column_sum_product(digits, other.digits);
    negative = product_negative;
}
