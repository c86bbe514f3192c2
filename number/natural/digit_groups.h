// Eight decimal cells to one limb of b = 10^8 and back by scalar steps, for
// the short operands of division, where a vector pass's set-up would cost
// more than the conversion itself (internal to the number library).
#ifndef FACTPOW_NATURAL_DIGIT_GROUPS_H
#define FACTPOW_NATURAL_DIGIT_GROUPS_H

#include <cstdint>

namespace factpow::detail {

// The value of cells[0, 8): pairs, then pairs of pairs, so that the
// products overlap instead of each waiting for the one before (Horner's
// rule would chain eight of them).
inline uint32_t eight_digit_value(const int32_t* c) {
    const int32_t low = (c[0] + 10 * c[1]) + 100 * (c[2] + 10 * c[3]);
    const int32_t high = (c[4] + 10 * c[5]) + 100 * (c[6] + 10 * c[7]);
    return static_cast<uint32_t>(low + 10000 * high);  // below 10^8: int32 holds every step
}

// cells[0, 4) = the digits of v < 10^4, by multiplications that are exact
// in that range (v * 5243 >> 19 = v / 100 up to 43,698; r * 103 >> 10 =
// r / 10 up to 1,023).
inline void write_four_digits(uint32_t v, int32_t* cells) {
    const uint32_t hundreds = (v * 5243) >> 19;
    const uint32_t low_pair = v - hundreds * 100;
    const uint32_t low_tens = (low_pair * 103) >> 10;
    const uint32_t high_tens = (hundreds * 103) >> 10;
    cells[0] = static_cast<int32_t>(low_pair - 10 * low_tens);
    cells[1] = static_cast<int32_t>(low_tens);
    cells[2] = static_cast<int32_t>(hundreds - 10 * high_tens);
    cells[3] = static_cast<int32_t>(high_tens);
}

// cells[0, 8) = the digits of a limb below 10^8. (kernel/limbs.h's
// write_limb_digits, called in a loop, was vectorized by the compiler into
// 32-bit products that SSE2 builds up from shuffles: a fifth more
// instructions per short unpack than these plain ones.)
inline void write_eight_digits(uint32_t limb, int32_t* cells) {
    const uint32_t high = limb / 10000;
    write_four_digits(limb - high * 10000, cells);
    write_four_digits(high, cells + 4);
}

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_DIGIT_GROUPS_H
