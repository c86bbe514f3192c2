// The product of prime powers, P = p1^e1 * p2^e2 * ... * pm^em.
//
// This is how the factorial and the binomial coefficient are computed: their
// prime factorizations are known without any arithmetic on big numbers
// (Legendre's formula for n!, Kummer's theorem for C(n, k)), so what is left
// is to multiply the powers together, and the whole question is in what
// order.
//
// Multiplying the factors one by one into a running product costs one pass
// over the product per factor: quadratic in the result's length. Computing
// each p^e on its own and multiplying the powers by a balanced tree is
// better, but a tree over m powers of very different lengths (2^e2 of n! is
// as long as n/2 bits; a prime near n appears once) is badly balanced.
//
// Sorting the exponents into their binary digits fixes both. Write each
// exponent in binary, e_i = sum over k of b_ik 2^k, and gather, for each bit
// position k, the primes whose exponent has that bit set:
//
//     Q_k = product of p_i over the i with b_ik = 1.
//
// Then P = Q_0 * Q_1^2 * Q_2^4 * ... * Q_K^(2^K), which Horner's rule
// evaluates from the top bit down:
//
//     X = Q_K;  for k = K-1 down to 0:  X = X^2 * Q_k.
//
// Each Q_k is a product of distinct small primes, found by a product tree
// over machine words (product_tree.cpp), where all the leaves are about as
// long. Each step then costs one square (which the transform does in
// about two thirds of a product's time) and one product. X grows by a factor
// of about two per step, so the cost is dominated by the last one or two
// steps: about one square of half the result's length and one unbalanced
// product, plus the trees, whose total length is that of prod p_i (far
// shorter than P: for n! about n digits' worth of primes against n log n
// digits of result). This is P. B. Borwein's method for n! ("On the
// complexity of calculating factorials", 1985); the "prime swing" form
// n! = (n/2)!^2 * swing(n) arrives at much the same squares in another
// order.
//
// One step is special to a decimal number: a factor 10 is a shift. Where
// both 2 and 5 appear, t = min(e_2, e_5) pairs of them become 10^t: those
// powers leave the product, and t zero cells are put below it at the end.
// n! has about n/4 of those (a quarter of its trailing digits' worth of
// work), and the powers of 2 and 5 that remain are short.
#include "number/natural/prime_power_product.h"

#include <algorithm>
#include <utility>

#include "number/natural/multiply.h"
#include "number/natural/product_tree.h"

namespace factpow::detail {

namespace {

// The count of zero cells that the pairs of 2 and 5 become, taken out of
// the exponents.
uint64_t take_out_tens(std::vector<PrimePower>& powers) {
    PrimePower* two = nullptr;
    PrimePower* five = nullptr;
    for (PrimePower& power : powers) {
        if (power.prime == 2) two = &power;
        if (power.prime == 5) five = &power;
    }
    if (two == nullptr || five == nullptr) return 0;
    const uint64_t tens = std::min(two->exponent, five->exponent);
    two->exponent -= tens;
    five->exponent -= tens;
    return tens;
}

int highest_bit(uint64_t x) {
    int bit = -1;
    while (x != 0) {
        ++bit;
        x >>= 1;
    }
    return bit;
}

// The primes whose exponent has bit k set.
std::vector<uint64_t> primes_with_bit(const std::vector<PrimePower>& powers, int k) {
    std::vector<uint64_t> primes;
    for (const PrimePower& power : powers) {
        if ((power.exponent >> k) & 1) primes.push_back(power.prime);
    }
    return primes;
}

}  // namespace

DigitCells prime_power_product(std::vector<PrimePower> powers, std::size_t most_digits) {
    const uint64_t tens = take_out_tens(powers);
    uint64_t largest_exponent = 0;
    for (const PrimePower& power : powers) largest_exponent = std::max(largest_exponent, power.exponent);

    // The products are made in x's own storage, reserved once for the
    // result and the zero cells below it (a kept buffer of the thread's
    // working memory when there is one): fresh storage for every step would
    // cost a page fault per 1,024 cells each time, about as much as the
    // products themselves.
    const std::size_t room = most_digits + 1;
    DigitCells x = take_buffer<int32_t>(room, most_kept_capacity(room));
    x.assign(1, 1);
    for (int k = highest_bit(largest_exponent); k >= 0; --k) {
        multiply_cells_into(x, x);
        const std::vector<uint64_t> primes = primes_with_bit(powers, k);
        if (primes.empty()) continue;
        DigitCells q = product_of_words(primes);
        multiply_cells_into(x, q);
        give_back_buffer(std::move(q));
    }
    x.insert(x.begin(), tens, 0);  // times 10^tens, within the room reserved
    return x;
}

}  // namespace factpow::detail
