#include "factorials.h"

BigInt factorial(unsigned n) {
    BigInt product = 1;
    for (unsigned k = 2; k <= n; ++k) product *= k;
    return product;
}
