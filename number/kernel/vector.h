// The vector switch (internal to the number library): whether the AVX2
// kernels are built (32- and 64-bit x86 with GCC or clang, MinGW included),
// how a function is compiled for them, and whether they are in use.
//
// The rest of the library is built for the baseline processor; a kernel
// compiled with FACTPOW_VECTOR_TARGET is only called after the run-time check
// below, so the program still runs on any processor of its target, AVX2 or
// not. Each vector kernel is
// declared in kernel/twins.h beside its portable twin and computes exactly
// what that twin computes; the kernel files choose between them, and no file
// above this layer tests the switch.
#ifndef FACTPOW_KERNEL_VECTOR_H
#define FACTPOW_KERNEL_VECTOR_H

#include <atomic>
#include <cstdint>

namespace factpow::detail {

#if defined(__GNUC__) || defined(__clang__)
#define FACTPOW_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define FACTPOW_ALWAYS_INLINE inline
#endif

// In 32-bit code the kernels have eight vector registers instead of sixteen:
// the compiler spills what does not fit (a few stack moves per kernel), to
// slots it realigns or with unaligned moves where the ABI's stack is less
// than 32-byte aligned (scripts/windows-check.sh checks the Windows builds).
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define FACTPOW_VECTOR_KERNELS 1
#define FACTPOW_VECTOR_TARGET __attribute__((target("avx2")))
#else
#define FACTPOW_VECTOR_KERNELS 0
#define FACTPOW_VECTOR_TARGET
#endif

// What the processor and the operating system report for AVX2, as read by
// CPUID and XGETBV (all zero where they cannot be read, or off x86).
struct VectorSupport {
    uint32_t max_leaf = 0;   // CPUID leaf 0, EAX: the highest leaf there is
    uint32_t leaf1_ecx = 0;  // CPUID leaf 1, ECX: bit 27 OSXSAVE, bit 28 AVX
    uint32_t leaf7_ebx = 0;  // CPUID leaf 7 subleaf 0, EBX: bit 5 AVX2
    uint64_t xcr0 = 0;       // XCR0 (read only under OSXSAVE): bit 1 XMM, bit 2 YMM state saved
};

// Whether AVX2 code may run: the processor has AVX and AVX2, and the
// operating system has enabled XSAVE and saves the XMM and YMM registers on
// a task switch (a system that does not would corrupt them, so the processor
// then faults on every AVX instruction).
bool vector_support_usable(const VectorSupport& support);

// The CPUID and XGETBV readings of the processor running the program.
VectorSupport read_vector_support();

// Whether the processor running the program may run the AVX2 kernels: the
// one check (false where they are not built).
bool processor_has_vector_kernels();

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
// the portable ones, as a processor without AVX2 runs them.
inline void enable_vector_kernels(bool enabled) {
    vector_kernels_flag().store(enabled && processor_has_vector_kernels(), std::memory_order_relaxed);
}

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_VECTOR_H
