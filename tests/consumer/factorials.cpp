/*
 * Computes n! by multiplying 2 through n; an n of 0 or 1 gives 1.
 */
#include "factorials.h"

factpow::BigInt factorial(unsigned n) {
    factpow::BigInt product = 1;
    for (unsigned k = 2; k <= n; ++k) product *= k;
    return product;
}
