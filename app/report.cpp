// The report: n1!, (n1!)^n2 by repeated squaring with one progress mark per
// pass, and ((n1!)^n2 - floor(n1/n2)) mod n3.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/console_texts.h"
#include "app/factpow.h"

using factpow::BigInt;

namespace {

void end_line(std::ostream& out) { out << '\n' << std::flush; }

// The most cells n! needs: each of its n factors is below 10^d for the d
// digits of n, so n! < 10^(d*n) has at most d*n digits (1,200 for 400!,
// which has 869).
std::size_t most_factorial_cells(int32_t n) {
    std::size_t digits = 1;
    for (int32_t rest = n; rest >= 10; rest /= 10) ++digits;
    return n > 0 ? digits * static_cast<std::size_t>(n) : 1;
}

// n! by multiplying 1 by n, n - 1, ..., 1. The factorial's room is reserved
// once, so that its products are made in place: otherwise each of the n
// products, a few cells longer than the one before, would take new storage.
BigInt factorial_of(int32_t n) {
    BigInt zero, one, counter, factorial;
    zero.assign(0);
    one.assign(1);
    factorial.copy_from(one);
    factorial.digits.reserve(most_factorial_cells(n));
    counter.assign(n);
    while (!counter.equals(zero)) {
        factorial.multiply(counter);
        counter.subtract(one);
    }
    return factorial;
}

// The most cells a product of the power loop needs for base^exponent. A
// base of d digits is below 10^d, so base^e < 10^(d*e) has at most d*e
// digits. Each product of the loop is of two powers base^i and base^j with
// i + j <= exponent: a square base^(2^k) * base^(2^k) is formed only while a
// higher exponent bit remains, so 2^(k+1) <= exponent, and power * base
// joins disjoint bits of the exponent. A product is written in as many
// cells as its two operands have together, so in d*i + d*j <= d*exponent.
std::size_t most_power_cells(const BigInt& base, int32_t exponent) {
    return exponent > 0 ? base.digits.size() * static_cast<std::size_t>(exponent) : 0;
}

// The most cells the loop's products into `power` need. The last factor,
// for the exponent's top bit 2^t, is multiplied into base instead (see
// power_with_marks), so power only ever joins the lower bits: it is at most
// base^(exponent - 2^t), of at most d*(exponent - 2^t) digits by the bound
// above, and one cell for the 1 it starts as.
std::size_t most_partial_power_cells(const BigInt& base, int32_t exponent) {
    if (exponent <= 0) return 1;
    int32_t top_bit = 1;
    while (top_bit <= exponent / 2) top_bit *= 2;
    return std::max<std::size_t>(1, base.digits.size() * static_cast<std::size_t>(exponent - top_bit));
}

// base^exponent, lowest exponent bit first, writing one mark per pass. The
// marks are not flushed; the caller's line end does that.
BigInt power_with_marks(const BigInt& base_value, int32_t exponent, std::ostream& out) {
    BigInt zero, one, two, counter, power, base, discarded_remainder;
    zero.assign(0);
    one.assign(1);
    two.assign(2);
    power.assign(1);
    base.copy_from(base_value);
    // Room for the longest product, reserved once: the products are made in
    // place, and pages once touched serve every later, longer one. Power
    // gets only what it can need, which keeps the program's memory in fewer
    // 2 MiB page-table ranges (the first touch in a new one costs here as
    // much as ten to twenty page faults).
    base.digits.reserve(most_power_cells(base_value, exponent));
    power.digits.reserve(most_partial_power_cells(base_value, exponent));
    counter.assign(exponent);
    if (counter.equals(zero)) return power;
    for (;;) {
        out << kProgressMark;
        if (!counter.is_even()) {
            if (counter.equals(one)) {
                // The last factor: base is not needed after it, and the
                // product is the same either way round, so multiply into
                // base, whose pages the squarings have touched already.
                base.multiply(power);
                power = std::move(base);
            } else {
                power.multiply(base);
            }
        }
        static_cast<void>(counter.divide(two, discarded_remainder));
        if (counter.equals(zero)) break;
        base.multiply(base);
    }
    return power;
}

}  // namespace

void write_report(const Entries& entries, std::ostream& out) {
    const BigInt factorial = factorial_of(entries.n1);
    out << kFactorialLabel << factorial;
    end_line(out);

    BigInt power = power_with_marks(factorial, entries.n2, out);
    end_line(out);
    out << kPowerLabel << power;
    end_line(out);

    // (n1!)^n2 >= n1 >= floor(n1 / n2), so the difference is not negative
    // and the remainder lies in 0..n3-1. No divisor here is zero.
    BigInt n1_div_n2, n2_value, discarded_remainder;
    n1_div_n2.assign(entries.n1);
    n2_value.assign(entries.n2);
    static_cast<void>(n1_div_n2.divide(n2_value, discarded_remainder));
    // The power is not needed any more: it becomes the final value in place
    // rather than being copied (a megabyte at the largest entries).
    BigInt final_value = std::move(power);
    final_value.subtract(n1_div_n2);
    static_cast<void>(final_value.modulo(entries.n3));
    out << final_value;
    end_line(out);
}

int run_factpow(std::istream& in, std::ostream& out) {
    Entries entries;
    if (!read_entries(in, out, entries)) return 1;
    write_report(entries, out);
    // A failed write must not be reported as success.
    return out.fail() ? 1 : 0;
}
