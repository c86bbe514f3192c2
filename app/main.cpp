#include <iostream>

#include "app/factpow.h"

int main() {
    // std::cin is tied to std::cout by default: each prompt is flushed before
    // the program waits for input.
    return run_factpow(std::cin, std::cout);
}
