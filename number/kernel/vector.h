// The vector switch (internal to the number library): whether the AVX2
// kernels are built (x86-64 with GCC or clang), how a function is compiled
// for them, and whether they are in use.
//
// The rest of the library is built for the baseline processor; a kernel
// compiled with FACTPOW_VECTOR_TARGET is only called after the run-time check
// below, so the program still runs on any x86-64. Each vector kernel is
// declared in kernel/twins.h beside its portable twin and computes exactly
// what that twin computes; the kernel files choose between them, and no file
// above this layer tests the switch.
#ifndef FACTPOW_KERNEL_VECTOR_H
#define FACTPOW_KERNEL_VECTOR_H

#include <atomic>

namespace factpow::detail {

#if defined(__GNUC__) || defined(__clang__)
#define FACTPOW_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define FACTPOW_ALWAYS_INLINE inline
#endif

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define FACTPOW_VECTOR_KERNELS 1
#define FACTPOW_VECTOR_TARGET __attribute__((target("avx2")))
#else
#define FACTPOW_VECTOR_KERNELS 0
#define FACTPOW_VECTOR_TARGET
#endif

// Whether the processor running the program has AVX2: the one check.
inline bool processor_has_vector_kernels() {
#if FACTPOW_VECTOR_KERNELS
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// The switch itself: on where the processor allows, unless switched off.
// It is atomic, so any thread may flip it at any time; an operation that
// sees it change halfway still gives the same result, since both twins of
// every kernel compute the same values.
inline std::atomic<bool>& vector_kernels_flag() {
    static std::atomic<bool> enabled(processor_has_vector_kernels());
    return enabled;
}

// Whether the vector kernels are in use.
inline bool vector_kernels_enabled() { return vector_kernels_flag().load(std::memory_order_relaxed); }

// Switches the vector kernels on (where the processor has them) or off, so
// that tests can check both twins against each other and benchmarks can time
// the portable ones, as a 32-bit build runs them.
inline void enable_vector_kernels(bool enabled) {
    vector_kernels_flag().store(enabled && processor_has_vector_kernels(), std::memory_order_relaxed);
}

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_VECTOR_H
