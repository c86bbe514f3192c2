// Long division on decimal cells: packed eight to a limb, divided by
// kernel/division_steps.cpp's long division in base b = 10^8 (one quotient
// limb of eight digits per step, borrows deferred), and unpacked.
//
// Short operands skip what costs more than it saves: below 64 cells the
// packing and unpacking are scalar loops straight between cells and limbs,
// and up to 512 limbs the limbs live on the stack.
//
// Where the compiler has 128-bit integers, a dividend of at most 38 digits
// skips all of this: both operands are below 2^127, and one division of
// two such integers gives quotient and remainder exactly.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "number/kernel/check.h"
#include "number/kernel/double_word.h"
#include "number/kernel/division_steps.h"
#include "number/kernel/limbs.h"
#include "number/kernel/working_memory.h"
#include "number/natural/digit_groups.h"
#include "number/natural/divide.h"

namespace factpow::detail {

namespace {

// Operands of up to about a thousand digits keep their limbs on the stack
// (4 KiB of them, and 2 KiB packed): a short division then takes nothing
// from the working memory.
constexpr std::size_t kStackLimbs = 512;

// Operands of fewer cells than this are packed and unpacked by scalar loops
// straight between the cells and the limbs: there the vector passes'
// set-up, and the staging of the limbs through 32 bits, cost more than the
// conversion itself.
constexpr std::size_t kScalarPackCells = 64;

// limbs[0, limb_count(count)) = the limbs of b = 10^8 of decimal cells,
// least significant first, through `packed` (room for as many) for long
// operands.
void pack(const int32_t* cells, std::size_t count, uint32_t* packed, int64_t* limbs) {
    const std::size_t packed_count = limb_count(count, kLimbDigits);
    if (count < kScalarPackCells) {
        const std::size_t full = count / kLimbDigits;
        for (std::size_t i = 0; i < full; ++i) limbs[i] = eight_digit_value(cells + kLimbDigits * i);
        // The top limb's few cells by Horner's rule, read in place (staged
        // through a zero-padded copy they cost a stalled store forward).
        if (full < packed_count) {
            int64_t top = 0;
            for (std::size_t i = count; i-- > kLimbDigits * full;) top = top * 10 + cells[i];
            limbs[full] = top;
        }
        return;
    }
    pack_limbs(cells, count, kLimbDigits, packed);
    std::copy(packed, packed + packed_count, limbs);
}

// cells = the normalized cells of the limbs[0, count), all in 0..b-1, by
// scalar steps: the length comes from the top limb that is not zero, so the
// cells are written once, with no zero cells to trim after, and the top
// limb's digits go straight to their cells.
void unpack_short(const int64_t* limbs, std::size_t count, DigitCells& cells) {
    while (count > 0 && limbs[count - 1] == 0) --count;
    if (count == 0) {
        cells.assign(1, 0);
        return;
    }
    const std::size_t full = count - 1;
    uint32_t top = static_cast<uint32_t>(limbs[full]);
    std::size_t top_digits = 1;
    for (uint32_t rest = top; rest >= 10; rest /= 10) ++top_digits;
    make_room(cells, kLimbDigits * full + top_digits);
    int32_t* out = cells.data();
    for (std::size_t i = 0; i < full; ++i) write_eight_digits(static_cast<uint32_t>(limbs[i]), out + kLimbDigits * i);
    out += kLimbDigits * full;
    for (std::size_t i = 0; i < top_digits; ++i, top /= 10) out[i] = static_cast<int32_t>(top % 10);
}

// cells = the normalized cells of a value below 10^cell_count whose limbs,
// all in 0..b-1, are at the bottom of `limbs`, through `packed` (room for
// as many) for long values; in the cells' own storage when it has the room.
// The caller's room is for the value's digits, not for whole limbs, so at
// most cell_count cells are written.
void unpack(const int64_t* limbs, std::size_t cell_count, uint32_t* packed, DigitCells& cells) {
    const std::size_t count = limb_count(cell_count, kLimbDigits);
    if (cell_count < kScalarPackCells) {
        unpack_short(limbs, count, cells);
        return;
    }
    make_room(cells, cell_count);
    std::copy(limbs, limbs + count, packed);
    unpack_limbs(packed, kLimbDigits, cell_count, cells.data());
    trim_zero_cells(cells);
}

#if FACTPOW_DOUBLE_WORD
// A dividend of at most 38 digits is below 10^38 < 2^127, and so is the
// divisor: the division is one of two 128-bit integers, with no limbs to
// pack, no steps and no fix-up; only the conversions to and from the cells.
constexpr std::size_t kDoubleWordCells = 38;
constexpr std::size_t kWordCells = 19;
constexpr uint64_t kWordScale = power_of_ten(static_cast<int>(kWordCells));  // 10^19 < 2^64

// The value of cells[0, count), count <= 19: the top count mod 8 cells by
// Horner's rule, then whole groups of eight.
uint64_t word_of_cells(const int32_t* cells, std::size_t count) {
    uint64_t value = 0;
    std::size_t i = count;
    while (i % kLimbDigits != 0) value = value * 10 + static_cast<uint64_t>(cells[--i]);
    while (i > 0) {
        i -= kLimbDigits;
        value = value * kLimbBase + eight_digit_value(cells + i);
    }
    return value;
}

DoubleWord double_word_of_cells(const int32_t* cells, std::size_t count) {
    if (count <= kWordCells) return word_of_cells(cells, count);
    return DoubleWord{word_of_cells(cells + kWordCells, count - kWordCells)} * kWordScale +
           word_of_cells(cells, kWordCells);
}

// cells[0, 20) = the digits of a word, as groups of eight, eight and four
// whose conversions overlap (a digit at a time, each division by ten would
// wait for the one before); returns the count of significant cells, at
// least one.
std::size_t write_word_groups(uint64_t value, int32_t* cells) {
    const uint64_t upper = value / kLimbBase;
    const uint64_t top = upper / kLimbBase;  // below 10^4: 2^64 < 10^20
    write_eight_digits(static_cast<uint32_t>(value - upper * kLimbBase), cells);
    write_eight_digits(static_cast<uint32_t>(upper - top * kLimbBase), cells + kLimbDigits);
    write_four_digits(static_cast<uint32_t>(top), cells + 2 * kLimbDigits);
    std::size_t count = 2 * kLimbDigits + 4;
    while (count > 1 && cells[count - 1] == 0) --count;
    return count;
}

// cells = the normalized cells of value < 10^38: below 2^64 one word's
// digits; above, split at 10^19 by one division, the low word's nineteen
// digits (its zeros on top included) under the high word's. Staged on the
// stack: the cells' own storage has room for the result only, not for the
// groups' whole width.
void store_double_word(DoubleWord value, DigitCells& cells) {
    int32_t digits[kWordCells + 2 * kLimbDigits + 4];
    std::size_t count = 0;
    if (static_cast<uint64_t>(value >> 64) == 0) {
        count = write_word_groups(static_cast<uint64_t>(value), digits);
    } else {
        const uint64_t high = static_cast<uint64_t>(value / kWordScale);
        write_word_groups(static_cast<uint64_t>(value - DoubleWord{high} * kWordScale), digits);
        count = kWordCells + write_word_groups(high, digits + kWordCells);
    }
    make_room(cells, count);
    std::copy(digits, digits + count, cells.data());
}

// Both operands are read before anything is written: the quotient or the
// remainder may go to either operand's storage.
void divide_double_words(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                         DigitCells* quotient, DigitCells* remainder) {
    const DoubleWord dividend = double_word_of_cells(a, a_count);
    const DoubleWord divisor = double_word_of_cells(d, d_count);
    const DoubleWord whole = dividend / divisor;
    if (remainder) store_double_word(dividend - whole * divisor, *remainder);
    if (quotient) store_double_word(whole, *quotient);
}
#endif

}  // namespace

void basecase_divide_limbs(int64_t* r, std::size_t m, const int64_t* d, std::size_t n, int64_t* q) {
    divide_limbs(r, m, d, n, q);
}

namespace {

// basecase_divide with the remainder optional as well (null: not written).
void divide_in_limbs(const int32_t* a, std::size_t a_count, const int32_t* d_cells, std::size_t d_count,
                     DigitCells* quotient, DigitCells* remainder) {
#if FACTPOW_DOUBLE_WORD
    if (a_count <= kDoubleWordCells) {
        divide_double_words(a, a_count, d_cells, d_count, quotient, remainder);
        return;
    }
#endif
    const std::size_t n = limb_count(d_count, kLimbDigits);
    const std::size_t m = limb_count(a_count, kLimbDigits);
    const std::size_t steps = m - n + 1;
    // The divisor's limbs, the remainder's with a zero limb on top for the
    // first window, the quotient's with one for its carry, and the packed
    // limbs on the way in and out: on the stack for short operands, else
    // one buffer each of the calling thread's working memory, kept between
    // calls.
    const std::size_t limb_total = n + (m + 1) + (steps + 1);
    int64_t limbs_on_stack[kStackLimbs];
    uint32_t packed_on_stack[kStackLimbs];
    std::optional<ScratchBuffer<int64_t>> limbs_buffer;
    std::optional<ScratchBuffer<uint32_t>> packed_buffer;
    int64_t* limbs = limbs_on_stack;
    uint32_t* packed = packed_on_stack;
    if (limb_total > kStackLimbs) {
        limbs_buffer.emplace(limb_total);
        (*limbs_buffer)->resize(limb_total);
        limbs = (*limbs_buffer)->data();
        packed_buffer.emplace(m);
        (*packed_buffer)->resize(m);
        packed = (*packed_buffer)->data();
    }
    int64_t* d = limbs;
    int64_t* r = d + n;
    int64_t* q = r + m + 1;
    // Both operands are packed before anything is written: the quotient or
    // the remainder may go to either operand's storage.
    pack(d_cells, d_count, packed, d);
    pack(a, a_count, packed, r);
    r[m] = 0;
    basecase_divide_limbs(r, m, d, n, q);
    if (remainder) unpack(r, d_count, packed, *remainder);  // below d
    if (quotient) unpack(q, a_count - d_count + 1, packed, *quotient);
}

}  // namespace

void basecase_divide(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                     DigitCells* quotient, DigitCells& remainder) {
    FACTPOW_CHECK(d_count > 0 && a_count >= d_count && d[d_count - 1] != 0);
    divide_in_limbs(a, a_count, d, d_count, quotient, &remainder);
}

void basecase_quotient(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                       DigitCells& quotient) {
    FACTPOW_CHECK(d_count > 0 && a_count >= d_count && d[d_count - 1] != 0);
    divide_in_limbs(a, a_count, d, d_count, &quotient, nullptr);
}

}  // namespace factpow::detail
