// A method suite run twice: with the vector kernels (where the processor has
// them) and with their portable twins, which a processor without AVX2 runs.
#ifndef TESTS_VECTOR_KERNELS_FIXTURE_H
#define TESTS_VECTOR_KERNELS_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "number/kernel/vector.h"

using namespace factpow::detail;

class VectorAndPortable : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { enable_vector_kernels(GetParam()); }
    void TearDown() override { enable_vector_kernels(true); }
};

inline std::string kernels_name(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Vector" : "Portable";
}

#endif  // TESTS_VECTOR_KERNELS_FIXTURE_H
