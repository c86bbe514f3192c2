// Prints (200!)^2 and its remainder modulo 999999999989, computed with BigInt.
#include <iostream>

#include "number/big_int.h"

int main() {
    BigInt value, factor, divisor;
    value.assign(1);
    for (int32_t k = 2; k <= 200; ++k) {
        factor.assign(k);
        value.multiply(factor);  // value *= k, in place
    }
    value.multiply(value);  // squared
    divisor.parse("999999999989", false);
    std::cout << value << '\n';
    value.modulo(divisor);  // value %= divisor
    std::cout << value << '\n';
}
