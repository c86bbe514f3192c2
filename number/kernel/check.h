// Checks of the bounds the library's proofs establish (internal to the
// number library): correction rounds, carries out of a product's top,
// preconditions such as a divisor whose top cell is not zero. The proofs say
// they hold; the sanitizer and fuzz builds, which define FACTPOW_CHECK_BOUNDS
// (cmake/sanitizers.cmake), check that they do and abort with the failed
// condition if not. Other builds compile them out.
#ifndef FACTPOW_KERNEL_CHECK_H
#define FACTPOW_KERNEL_CHECK_H

#if FACTPOW_CHECK_BOUNDS
#include <cstdio>
#include <cstdlib>

namespace factpow::detail {
[[noreturn]] inline void number_check_failed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: proven bound does not hold: %s\n", file, line, condition);
    std::abort();
}
}  // namespace factpow::detail

#define FACTPOW_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : factpow::detail::number_check_failed(#condition, __FILE__, __LINE__))
#else
#define FACTPOW_CHECK(condition) static_cast<void>(0)
#endif

#endif  // FACTPOW_KERNEL_CHECK_H
