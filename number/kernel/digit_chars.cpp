// Decimal digit cells to characters and back. The compiler vectorizes a
// loop that reads bytes backwards (with a byte shuffle, which AVX2 has and
// the baseline x86-64 lacks) but not one that reads 32-bit cells backwards;
// so cells become characters in forward order first, a block at a time, and
// the block's bytes are then reversed.
#include "number/kernel/digit_chars.h"

#include <algorithm>

#include "number/kernel/twins.h"

namespace factpow::detail {

namespace {

FACTPOW_ALWAYS_INLINE void cells_of_chars_body(const char* __restrict text, std::size_t count,
                                              int32_t* __restrict cells) {
    const char* last = text + count - 1;
    for (std::size_t k = 0; k < count; ++k) {
        cells[k] = static_cast<int32_t>(static_cast<unsigned char>(last[-static_cast<std::ptrdiff_t>(k)]) - '0');
    }
}

FACTPOW_ALWAYS_INLINE void chars_of_cells_body(const int32_t* __restrict cells, std::size_t count,
                                              char* __restrict text) {
    constexpr std::size_t kBlock = 256;
    char block[kBlock];
    for (std::size_t written = 0; written < count;) {
        const std::size_t n = std::min(kBlock, count - written);
        const int32_t* low = cells + (count - written - n);  // the next n cells down, lowest first
        for (std::size_t j = 0; j < n; ++j) block[j] = static_cast<char>('0' + low[j]);
        const char* last = block + n - 1;
        for (std::size_t j = 0; j < n; ++j) text[written + j] = last[-static_cast<std::ptrdiff_t>(j)];
        written += n;
    }
}

}  // namespace

void cells_of_digit_chars_portable(const char* text, std::size_t count, int32_t* cells) {
    cells_of_chars_body(text, count, cells);
}

void digit_chars_of_cells_portable(const int32_t* cells, std::size_t count, char* text) {
    chars_of_cells_body(cells, count, text);
}

#if FACTPOW_VECTOR_KERNELS
FACTPOW_VECTOR_TARGET void cells_of_digit_chars_avx2(const char* text, std::size_t count, int32_t* cells) {
    cells_of_chars_body(text, count, cells);
}

FACTPOW_VECTOR_TARGET void digit_chars_of_cells_avx2(const int32_t* cells, std::size_t count, char* text) {
    chars_of_cells_body(cells, count, text);
}
#endif

// Branch-free over the whole text, so that it vectorizes: texts are
// accepted far more often than rejected.
bool are_decimal_digit_chars(const char* text, std::size_t count) {
    unsigned outside = 0;
    for (std::size_t i = 0; i < count; ++i) outside |= static_cast<unsigned char>(text[i] - '0') > 9 ? 1u : 0u;
    return outside == 0;
}

void cells_of_digit_chars(const char* text, std::size_t count, int32_t* cells) {
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) return cells_of_digit_chars_avx2(text, count, cells);
#endif
    cells_of_digit_chars_portable(text, count, cells);
}

void digit_chars_of_cells(const int32_t* cells, std::size_t count, char* text) {
#if FACTPOW_VECTOR_KERNELS
    if (vector_kernels_enabled()) return digit_chars_of_cells_avx2(cells, count, text);
#endif
    digit_chars_of_cells_portable(cells, count, text);
}

}  // namespace factpow::detail
