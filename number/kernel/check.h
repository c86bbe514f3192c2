// Checks of the bounds the library's proofs establish (internal to the
// number library): correction rounds, carries out of a product's top,
// preconditions such as a divisor whose top cell is not zero. The proofs say
// they hold; the sanitizer and fuzz builds, which define NUMBER_CHECK_BOUNDS
// (cmake/sanitizers.cmake), check that they do and abort with the failed
// condition if not. Other builds compile them out.
#ifndef NUMBER_KERNEL_CHECK_H
#define NUMBER_KERNEL_CHECK_H

#if NUMBER_CHECK_BOUNDS
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void number_check_failed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: proven bound does not hold: %s\n", file, line, condition);
    std::abort();
}

#define NUMBER_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : number_check_failed(#condition, __FILE__, __LINE__))
#else
#define NUMBER_CHECK(condition) static_cast<void>(0)
#endif

#endif  // NUMBER_KERNEL_CHECK_H
