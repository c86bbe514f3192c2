// Internal helpers on a magnitude held as decimal digit cells, least
// significant first. Not part of the public interface.
#ifndef NUMBER_MAGNITUDE_H
#define NUMBER_MAGNITUDE_H

#include <cstddef>
#include <cstdint>
#include <vector>

using DigitCells = std::vector<int32_t>;

// The cells a value stands for: an empty value (no cells) is zero, one cell
// 0. Members read a receiver or argument that may be empty through this.
inline const DigitCells& cells_or_zero(const DigitCells& cells) {
    static const DigitCells kZero(1, 0);
    return cells.empty() ? kZero : cells;
}

// Cell count less the run of zero cells on top; 0 for zero or no cells.
inline std::size_t significant_length(const DigitCells& cells) {
    std::size_t n = cells.size();
    while (n > 0 && cells[n - 1] == 0) --n;
    return n;
}

// -1, 0 or 1 as |a| is less than, equal to or greater than |b|. Zero cells on
// top are ignored, so padded and normalized forms of one value compare equal.
inline int compare_magnitudes(const DigitCells& a, const DigitCells& b) {
    const std::size_t la = significant_length(a);
    const std::size_t lb = significant_length(b);
    if (la != lb) return la > lb ? 1 : -1;
    for (std::size_t i = la; i-- > 0;) {
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    }
    return 0;
}

// Removes zero cells on top, keeping a single cell 0 for zero.
inline void trim_zero_cells(DigitCells& cells) {
    cells.resize(significant_length(cells));
    if (cells.empty()) cells.push_back(0);
}

#endif  // NUMBER_MAGNITUDE_H
