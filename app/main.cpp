#include <cstdlib>
#include <iostream>

#include "app/factpow.h"

int main() {
    // std::cin is tied to std::cout by default: each prompt is flushed before
    // the program waits for input.
    int status = run_factpow(std::cin, std::cout);
    // Every line end has flushed the output already; a failure here is one
    // more reason for status 1.
    if (!std::cout.flush()) status = 1;
    // The process ends here, without the destructors of static and
    // thread-local objects: what they would free (the working memory the
    // number library keeps for this thread, mappings of some megabytes each)
    // goes back to the operating system with the process, all at once.
    // Freed mapping by mapping first, it took about 2 ms more on these
    // virtual machines, where unmapping one costs 0.1 to 1 ms.
    std::_Exit(status);
}
