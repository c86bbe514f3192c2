// The choice among the division methods by the operands' lengths.
#include "number/natural/divide.h"

#include "number/kernel/check.h"

namespace factpow::detail {

namespace {

// Whether Newton's method is the faster for these lengths (see
// kernel/tuning.h).
bool newton_division_is_faster(std::size_t quotient_cells, std::size_t divisor_cells) {
    // In 64 bits: on a 32-bit target the product of two lengths may not fit
    // std::size_t.
    const uint64_t work = uint64_t{quotient_cells} * divisor_cells;
    const uint64_t least_work = uint64_t{tuning.newton_min_work_cells} * tuning.newton_min_work_cells;
    return quotient_cells >= tuning.newton_min_quotient_cells && divisor_cells >= tuning.newton_min_divisor_cells &&
           work >= least_work;
}

// Whether recursive division beats long division and Newton's method (see
// kernel/tuning.h).
bool recursive_division_is_faster(std::size_t quotient_cells, std::size_t divisor_cells) {
    const bool long_enough =
        quotient_cells >= tuning.recursive_division_min_cells && divisor_cells >= tuning.recursive_division_min_cells;
    const bool below_newton = divisor_cells < tuning.newton_over_recursive_cells ||
                              (divisor_cells < tuning.newton_over_recursive_balanced_cells &&
                               quotient_cells / 2 <= divisor_cells);
    return long_enough && below_newton;
}

}  // namespace

bool long_division_chosen(std::size_t a_count, std::size_t d_count) {
    if (d_count <= kWordDivisorMaxDigits || a_count < d_count) return false;
    const std::size_t q_count = a_count - d_count + 1;
    return !recursive_division_is_faster(q_count, d_count) && !newton_division_is_faster(q_count, d_count);
}

bool newton_division_chosen(std::size_t a_count, std::size_t d_count) {
    if (d_count <= kWordDivisorMaxDigits || a_count < d_count) return false;
    const std::size_t q_count = a_count - d_count + 1;
    return !recursive_division_is_faster(q_count, d_count) && newton_division_is_faster(q_count, d_count);
}

void divide_cells(const int32_t* a, std::size_t a_count, const int32_t* d, std::size_t d_count,
                  DigitCells* quotient, DigitCells& remainder) {
    FACTPOW_CHECK(d_count > 0 && a_count >= d_count && d[d_count - 1] != 0);
    if (d_count <= kWordDivisorMaxDigits) {
        word_divide(a, a_count, d, d_count, quotient, remainder);
    } else if (recursive_division_is_faster(a_count - d_count + 1, d_count)) {
        recursive_divide(a, a_count, d, d_count, quotient, remainder);
    } else if (newton_division_is_faster(a_count - d_count + 1, d_count)) {
        newton_divide(a, a_count, d, d_count, quotient, remainder);
    } else {
        basecase_divide(a, a_count, d, d_count, quotient, remainder);
    }
}

// An empty dividend is zero: it has no significant cells, so it takes the
// path of a dividend below the divisor.
void divide_magnitudes(const DigitCells& dividend, const DigitCells& divisor, DigitCells* quotient,
                       DigitCells& remainder) {
    const std::size_t dividend_length = significant_length(dividend);
    const std::size_t divisor_length = significant_length(divisor);
    if (divisor_length > dividend_length) {
        // |divisor| > |dividend|: quotient 0, the dividend is the remainder.
        if (quotient) quotient->assign(1, 0);
        remainder.assign(dividend.begin(), dividend.begin() + static_cast<std::ptrdiff_t>(dividend_length));
        trim_zero_cells(remainder);
        return;
    }
    divide_cells(dividend.data(), dividend_length, divisor.data(), divisor_length, quotient, remainder);
}

}  // namespace factpow::detail
