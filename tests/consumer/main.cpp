// Prints (200!)^2 and its remainder modulo 999999999989, computed with
// BigInt's operators.
#include <iostream>

#include "factorials.h"

using factpow::BigInt;

int main() {
    const BigInt square = pow(factorial(200), 2);
    const BigInt divisor("999999999989");
    std::cout << square << '\n' << square % divisor << '\n';
}
