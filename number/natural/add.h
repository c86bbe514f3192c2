// Sums and differences of magnitudes held as decimal digit cells (internal
// to the number library). add_cells and subtract_cells make new values
// through limbs of eight digits, whose carry chain is eight times shorter
// than cell by cell. The in-place forms work on the cells themselves with
// the vector passes of kernel/digit_sums.h: they read each significant cell
// of both operands once, and write into the receiver's own storage when it
// has the room.
#ifndef FACTPOW_NATURAL_ADD_H
#define FACTPOW_NATURAL_ADD_H

#include "number/natural/cells.h"

namespace factpow::detail {

// a + b for normalized magnitudes; normalized.
DigitCells add_cells(const DigitCells& a, const DigitCells& b);

// The in-place forms take operands of any state but raw: normalized,
// padded (zero cells on top, which are dropped) or empty (zero); the result
// is normalized. An operand may be the receiver itself.

// sum += addend, in sum's own storage when it has room for the result.
void add_cells_into(DigitCells& sum, const DigitCells& addend);

// minuend -= subtrahend, for |minuend| >= |subtrahend|; in place.
void subtract_cells_into(DigitCells& minuend, const DigitCells& subtrahend);

// value = minuend - value, for |minuend| >= |value|; in value's own storage
// when it has room for minuend's significant cells.
void subtract_cells_from(DigitCells& value, const DigitCells& minuend);

// a - b for normalized magnitudes with a >= b; normalized.
DigitCells subtract_cells(const DigitCells& a, const DigitCells& b);

}  // namespace factpow::detail

#endif  // FACTPOW_NATURAL_ADD_H
