// The console calculation: a dialogue that reads n1, n2 and n3, then the
// report of n1!, (n1!)^n2 and ((n1!)^n2 - floor(n1/n2)) mod n3.
// Callable with any stream pair so that tests can drive it in-process; for
// interactive use `in` should be tied to `out` so each prompt is shown
// before the program waits.
#ifndef APP_FACTPOW_H
#define APP_FACTPOW_H

#include <cstdint>
#include <istream>
#include <ostream>

#include "factpow/big_int.h"

struct Entries {
    int32_t n1 = -1;  // 1..400
    int32_t n2 = -1;  // 1..300
    factpow::BigInt n3;  // 1..999999999999
};

// Asks for the three entries until each is accepted. Returns false, with no
// further output, when the input ends before all three are accepted.
bool read_entries(std::istream& in, std::ostream& out, Entries& entries);

// Writes the four report lines for accepted entries.
void write_report(const Entries& entries, std::ostream& out);

// The whole program: the dialogue, then the report. Returns the exit status:
// 0 once the report is written, 1 if the input ended first or the output
// stream failed.
int run_factpow(std::istream& in, std::ostream& out);

#endif  // APP_FACTPOW_H
