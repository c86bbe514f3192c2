/* The benchmark peer: the same dialogue and report as factpow, computed with
 * GMP (mpz_fac_ui, mpz_pow_ui, mpz_out_str). Entries are taken as given, with
 * no validation: the benchmark feeds only valid ones. Not part of the product. */
#include <gmp.h>
#include <stdio.h>

int main(void) {
    unsigned long n1 = 0, n2 = 0;
    mpz_t n3, factorial, power, final_value;
    mpz_inits(n3, factorial, power, final_value, NULL);
    fputs("\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n1 (0<n1<=400): ", stdout);
    fflush(stdout);
    if (scanf("%lu", &n1) != 1) return 1;
    fputs("\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n2 (0<n2<=300): ", stdout);
    fflush(stdout);
    if (scanf("%lu", &n2) != 1) return 1;
    fputs("\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n3 (0<n3<1,000,000,000,000): ", stdout);
    fflush(stdout);
    if (mpz_inp_str(n3, stdin, 10) == 0) return 1;

    mpz_fac_ui(factorial, n1);
    fputs("n1! = ", stdout);
    mpz_out_str(stdout, 10, factorial);
    fputs("\n", stdout);
    for (unsigned long bits = n2; bits != 0; bits >>= 1) fputs(". ", stdout);
    fputs("\n", stdout);
    mpz_pow_ui(power, factorial, n2);
    fputs("(n1!)^n2=", stdout);
    mpz_out_str(stdout, 10, power);
    fputs("\n", stdout);
    mpz_sub_ui(final_value, power, n1 / n2);
    mpz_mod(final_value, final_value, n3);
    mpz_out_str(stdout, 10, final_value);
    fputs("\n", stdout);
    mpz_clears(n3, factorial, power, final_value, NULL);
    return 0;
}
