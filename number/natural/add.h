// Sums and differences of magnitudes held as decimal digit cells (internal
// to the number library), made as new values through limbs of eight digits,
// whose carry chain is eight times shorter than cell by cell.
#ifndef NUMBER_NATURAL_ADD_H
#define NUMBER_NATURAL_ADD_H

#include "number/natural/cells.h"

// a + b for normalized magnitudes; normalized.
DigitCells add_cells(const DigitCells& a, const DigitCells& b);

// a - b for normalized magnitudes with a >= b; normalized.
DigitCells subtract_cells(const DigitCells& a, const DigitCells& b);

#endif  // NUMBER_NATURAL_ADD_H
