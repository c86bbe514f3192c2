// Sums and differences of magnitudes held as decimal digit cells (internal
// to the number library). add_cells and subtract_cells make new values
// through limbs of eight digits, whose carry chain is eight times shorter
// than cell by cell; add_cells_into adds in place.
#ifndef FACTPOW_NATURAL_ADD_H
#define FACTPOW_NATURAL_ADD_H

#include "number/natural/cells.h"

namespace factpow::detail {

// a + b for normalized magnitudes; normalized.
DigitCells add_cells(const DigitCells& a, const DigitCells& b);

// sum += addend for normalized magnitudes, in sum's own storage (growing it
// by the carry at most): no fresh pages for a sum that fits.
void add_cells_into(DigitCells& sum, const DigitCells& addend);

// a - b for normalized magnitudes with a >= b; normalized.
DigitCells subtract_cells(const DigitCells& a, const DigitCells& b);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_ADD_H
