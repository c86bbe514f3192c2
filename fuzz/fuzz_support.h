// Helpers shared by the fuzz targets: reading a BigInt's cells directly (not
// through print), GMP conversions, and a loud failure that libFuzzer records
// as a crash with the input that caused it.
#ifndef FUZZ_FUZZ_SUPPORT_H
#define FUZZ_FUZZ_SUPPORT_H

#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "factpow/big_int.h"
#include "tests/big_int_test_support.h"  // is_normalized

using factpow::BigInt;

#define FUZZ_CHECK(condition, ...)                                              \
    do {                                                                        \
        if (!(condition)) {                                                     \
            std::fprintf(stderr, "%s:%d: check failed: %s\n  ", __FILE__,       \
                         __LINE__, #condition);                                 \
            std::fprintf(stderr, __VA_ARGS__);                                  \
            std::fprintf(stderr, "\n");                                         \
            std::abort();                                                       \
        }                                                                       \
    } while (0)


inline bool is_zero(const BigInt& value) { return value.digits.size() == 1 && value.digits[0] == 0; }

// The magnitude's decimal digits, most significant first, read from the cells.
inline std::string magnitude_text(const BigInt& value) {
    std::string text;
    for (std::size_t i = value.digits.size(); i-- > 0;) {
        const int32_t cell = value.digits[i];
        text.push_back(cell >= 0 && cell <= 9 ? static_cast<char>('0' + cell) : '?');
    }
    return text;
}

// Short description for failure messages: sign, cell count, leading digits.
inline std::string describe(const BigInt& value) {
    std::string text = magnitude_text(value);
    const std::size_t cells = text.size();
    if (text.size() > 60) text = text.substr(0, 60) + "...";
    return (value.negative ? "-" : "+") + text + " (" + std::to_string(cells) + " cells)";
}

// A GMP integer holding |value|.
class Mpz {
public:
    Mpz() { mpz_init(v); }
    explicit Mpz(const std::string& decimal_digits) {
        mpz_init(v);
        if (mpz_set_str(v, decimal_digits.c_str(), 10) != 0) std::abort();
    }
    ~Mpz() { mpz_clear(v); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    std::string text(int base) const {
        std::string out(mpz_sizeinbase(v, base) + 2, '\0');
        mpz_get_str(out.data(), base, v);
        out.resize(std::char_traits<char>::length(out.c_str()));
        return out;
    }
    mpz_t v;
};

#endif  // FUZZ_FUZZ_SUPPORT_H
