// The run-time check behind the vector switch (vector.h): CPUID for what the
// processor has, XGETBV for what the operating system saves. Written with
// the compilers' CPUID intrinsics (<cpuid.h> for GCC and clang, <intrin.h>
// for MSVC and clang-cl) rather than __builtin_cpu_supports, which needs a
// run-time library that clang-cl does not link.
#include "number/kernel/vector.h"

#if defined(_MSC_VER) && (defined(_M_IX86) || defined(_M_X64))
#include <intrin.h>
#define FACTPOW_CPUID_MSVC 1
#elif (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#include <immintrin.h>
#define FACTPOW_CPUID_GNU 1
#endif

namespace factpow::detail {

namespace {

constexpr uint32_t kOsxsaveBit = 1u << 27;  // leaf 1, ECX
constexpr uint32_t kAvxBit = 1u << 28;      // leaf 1, ECX
constexpr uint32_t kAvx2Bit = 1u << 5;      // leaf 7, EBX
constexpr uint64_t kXmmYmmState = 0x6;      // XCR0 bits 1 and 2

#if FACTPOW_CPUID_GNU
// XGETBV is compiled for XSAVE by attribute: the rest of the library is
// built for processors that may lack it, and it runs only under OSXSAVE.
__attribute__((target("xsave"))) uint64_t read_xcr0() { return _xgetbv(0); }
#endif

}  // namespace

bool vector_support_usable(const VectorSupport& support) {
    const uint32_t leaf1_needed = kOsxsaveBit | kAvxBit;
    return support.max_leaf >= 7 && (support.leaf1_ecx & leaf1_needed) == leaf1_needed &&
           (support.xcr0 & kXmmYmmState) == kXmmYmmState && (support.leaf7_ebx & kAvx2Bit) != 0;
}

VectorSupport read_vector_support() {
    VectorSupport support;
#if FACTPOW_CPUID_GNU
    // __get_cpuid_max also checks that the processor has CPUID at all.
    support.max_leaf = __get_cpuid_max(0, nullptr);
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (support.max_leaf >= 1) {
        __cpuid(1, a, b, c, d);
        support.leaf1_ecx = c;
    }
    if (support.max_leaf >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        support.leaf7_ebx = b;
    }
    if (support.leaf1_ecx & kOsxsaveBit) support.xcr0 = read_xcr0();
#elif FACTPOW_CPUID_MSVC
    int registers[4] = {};  // EAX, EBX, ECX, EDX
    __cpuid(registers, 0);
    support.max_leaf = static_cast<uint32_t>(registers[0]);
    if (support.max_leaf >= 1) {
        __cpuid(registers, 1);
        support.leaf1_ecx = static_cast<uint32_t>(registers[2]);
    }
    if (support.max_leaf >= 7) {
        __cpuidex(registers, 7, 0);
        support.leaf7_ebx = static_cast<uint32_t>(registers[1]);
    }
    if (support.leaf1_ecx & kOsxsaveBit) support.xcr0 = _xgetbv(0);
#endif
    return support;
}

bool processor_has_vector_kernels() {
#if FACTPOW_VECTOR_KERNELS
    static const bool usable = vector_support_usable(read_vector_support());
    return usable;
#else
    return false;
#endif
}

}  // namespace factpow::detail
