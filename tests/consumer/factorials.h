// A shared library of this project built on the factpow package.
#ifndef FACTORIALS_H
#define FACTORIALS_H

#include <factpow/big_int.h>

factpow::BigInt factorial(unsigned n);

#endif  // FACTORIALS_H
