// Binary products: the choice of method by the operands' lengths.
#include "number/binary_multiply.h"

#include <algorithm>

void trim_zero_words(Words& words) {
    while (!words.empty() && words.back() == 0) words.pop_back();
}

Words binary_product(const Words& a, const Words& b) {
    if (std::min(a.size(), b.size()) < kBinaryTransformThresholdWords) return binary_long_product(a, b);
    return binary_ntt_product(a, b);
}
