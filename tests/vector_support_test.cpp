// The run-time check that chooses the AVX2 kernels: the decision from the
// CPUID and XGETBV readings (bit positions from Intel's manual, volume 1,
// 14.3: AVX2 needs OSXSAVE and AVX in leaf 1, XCR0 bits 1 and 2, and the
// AVX2 bit of leaf 7), and the reading of the processor the tests run on
// against the compiler's own check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "number/kernel/vector.h"

using namespace factpow::detail;

namespace {

constexpr uint32_t kOsxsave = 1u << 27, kAvx = 1u << 28, kAvx2 = 1u << 5;

struct Case {
    const char* processor;
    VectorSupport support;
    bool usable;
};

TEST(VectorSupport, NeedsTheProcessorsAndTheSystemsSupport) {
    const Case cases[] = {
        {"AVX2, XMM and YMM state saved", {0xd, kOsxsave | kAvx, kAvx2, 0x7}, true},
        {"AVX-512 state saved as well", {0x16, kOsxsave | kAvx, kAvx2, 0xe7}, true},
        {"system without XSAVE (Windows 7 before SP1)", {0xd, kAvx, kAvx2, 0}, false},
        {"system saves XMM state only", {0xd, kOsxsave | kAvx, kAvx2, 0x3}, false},
        {"system saves YMM without XMM state", {0xd, kOsxsave | kAvx, kAvx2, 0x5}, false},
        {"AVX without AVX2 (Sandy Bridge)", {0xd, kOsxsave | kAvx, 0, 0x7}, false},
        {"AVX2 bit without AVX", {0xd, kOsxsave, kAvx2, 0x7}, false},
        {"no leaf 7 (Pentium II: highest leaf 2)", {0x2, 0, 0, 0}, false},
        {"leaf 7 beyond the highest leaf", {0x6, kOsxsave | kAvx, kAvx2, 0x7}, false},
        {"nothing read", {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(vector_support_usable(c.support), c.usable) << c.processor;
}

#if FACTPOW_VECTOR_KERNELS
// GCC's and clang's run-time library reads CPUID and XCR0 by its own code.
TEST(VectorSupport, AgreesWithTheCompilersCheck) {
    EXPECT_EQ(processor_has_vector_kernels(), __builtin_cpu_supports("avx2") != 0);
}
#endif

// A run on a chosen processor model (an emulator's) says which kernels it
// expects in FACTPOW_EXPECT_VECTOR_KERNELS ("1" or "0"), so that a pass
// meant for one set cannot silently run the other.
TEST(VectorSupport, ChoosesTheKernelsTheRunExpects) {
    const char* expected = std::getenv("FACTPOW_EXPECT_VECTOR_KERNELS");
    if (expected == nullptr || *expected == '\0') GTEST_SKIP() << "FACTPOW_EXPECT_VECTOR_KERNELS not set";
    EXPECT_EQ(processor_has_vector_kernels(), std::strcmp(expected, "1") == 0);
    EXPECT_EQ(vector_kernels_enabled(), std::strcmp(expected, "1") == 0);
}

}  // namespace
