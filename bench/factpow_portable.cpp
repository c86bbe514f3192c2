// factpow with the transform's vector passes switched off: the portable
// passes that a processor without AVX2 runs, timed on a 64-bit machine with
// bench/compare.py beside the normal build.
#include <iostream>

#include "app/factpow.h"
#include "number/kernel/vector.h"

using namespace factpow::detail;

int main() {
    enable_vector_kernels(false);
    return run_factpow(std::cin, std::cout);
}
