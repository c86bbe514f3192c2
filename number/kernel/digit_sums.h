// Sums and differences of decimal digit cells, with their carries resolved
// (internal to the number library). Cells hold digits 0..9, least
// significant first; a carry or borrow is 0 or 1. Each function chooses its
// AVX2 twin or its portable twin (kernel/twins.h) at run time.
//
// How a carry chain becomes a vector pass
// ---------------------------------------
// Adding digit by digit, each cell waits for the carry out of the one below:
// one dependent step per cell, about 2.6 ns a digit. The chain has a
// shorter description. Let t[i] = a[i] + b[i] (0..18) be the column sums.
// A column *generates* a carry when t[i] >= 10, whatever comes from below,
// and *propagates* one when t[i] = 9: it sends a carry on exactly when it
// receives one. Otherwise (t[i] <= 8) it absorbs any carry. So the carry
// into column i is
//
//     c[i] = g[i-1] or (p[i-1] and c[i-1]),     c[0] = the carry in.
//
// Put the g and p of 64 columns in the bits of two machine words G and P.
// The recurrence is exactly the carry of a binary addition: a set bit of
// (G << 1) | c[0] is a carry entering a column, and it ripples up through
// the run of set bits of P above it as a binary carry ripples through ones.
// Hence
//
//     C = (((G << 1) | c[0]) + P) xor P,
//
// bit i of C being c[i], and the carry out of the 64 columns is G's top bit
// or the carry out of that word addition. (The xor is correct because a
// column never both generates and propagates, so no bit of the sum receives
// a carry both from (G << 1) and from the ripple below it.) One word
// addition settles 64 carries, however long the runs of 9s: the processor's
// own carry chain does the ripple.
//
// The pass is then: load and add 64 columns, compare them with 9 into G and
// P (a vector compare and a mask extraction per eight columns), find C, and
// add C's bits back and take 10 off each column that reached 10. When G is 0
// and no carry comes in, C is 0 and the columns are stored as they are: a
// sum that needs no carry pass skips it.
//
// Subtraction is the mirror image: t[i] = a[i] - b[i] (-9..9), a column
// generates a borrow when t[i] < 0 and propagates one when t[i] = 0, and
// the columns that receive a borrow lose 1, those below 0 then gaining 10.
//
// Below 64 columns a step takes the whole vectors there are, and the last
// few columns go two cells to a machine word, each half biased by 2^32 - 10
// so that the processor's add with carry carries exactly where a column
// reaches 10 (digit_sums.cpp); so do sums of up to a dozen columns.
//
// A carry that runs on past the shorter operand only meets a run of 9s
// (a borrow, of 0s) and then one cell that takes it: those are found by a
// vector search and filled in one pass (increment_digit_cells,
// decrement_digit_cells).
#ifndef FACTPOW_KERNEL_DIGIT_SUMS_H
#define FACTPOW_KERNEL_DIGIT_SUMS_H

#include <cstddef>
#include <cstdint>

namespace factpow::detail {

// out[0, count) = the digits of a + b + carry over count cells; returns the
// carry out. out may be a or b (the same cells, not overlapping otherwise).
uint32_t add_digit_cells(const int32_t* a, const int32_t* b, std::size_t count, uint32_t carry, int32_t* out);

// out[0, count) = the digits of a - b - borrow over count cells, modulo
// 10^count; returns the borrow out. out may be a or b.
uint32_t subtract_digit_cells(const int32_t* a, const int32_t* b, std::size_t count, uint32_t borrow,
                              int32_t* out);

// cells += 1 over count cells; returns the carry out (1 when every cell was
// 9, which all become 0).
uint32_t increment_digit_cells(int32_t* cells, std::size_t count);

// cells -= 1 over count cells; returns the borrow out (1 when every cell was
// 0, which all become 9).
uint32_t decrement_digit_cells(int32_t* cells, std::size_t count);

// to[0, count) = from[0, count) (not overlapping), stored in the pieces the
// passes above load: whole vectors of 8 cells from the bottom, then pairs
// of cells, then the last cell. A sum or difference that reads the copy
// right away (a value refilled, then added to, as a loop does) then finds
// each of its loads in a single store still on its way to the cache, which
// the processor forwards to the load. memcpy's own pieces (64-byte stores,
// and stores overlapping at the end) leave loads that span two stores or
// part of one, which wait until the stores reach the cache: about as long
// again as a sum of a hundred cells.
void copy_digit_cells(const int32_t* from, std::size_t count, int32_t* to);

// The number of cells below and at the highest i < count where a[i] !=
// b[i] (that is, i + 1), or 0 where the runs are equal: the top cell that
// decides an order, found from the top a vector of cells at a time.
std::size_t cells_up_to_top_difference(const int32_t* a, const int32_t* b, std::size_t count);

// The sum of (cells[2k] + 10 * cells[2k + 1]) * weights[k] over the pairs
// of cells[0, count), for digit cells 0..9 and any 32-bit weights (an odd
// count's top cell is a pair with a zero above it): each product is below
// 100 * 2^32, so the sum fits 64 bits for counts up to 2^26. A remainder by
// a divisor d below 2^32 is such a sum with weights 10^(2k) mod d
// (natural/divide_word.cpp).
uint64_t weighted_pair_sum(const int32_t* cells, const uint32_t* weights, std::size_t count);

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_DIGIT_SUMS_H
