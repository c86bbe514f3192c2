// One operation of one library at one size, in a process of its own, as a
// new user meets it: the first call (cold: no working memory kept yet, no
// page of it touched) and then warm calls, each with its time, the minor
// page faults it took and how far it grew the process's resident memory.
//
//     scale_bench LIBRARY OPERATION DIGITS [WARM_CALLS]
//
// LIBRARY is bigint or gmp; OPERATION one of
//     multiply      n x n digits
//     divide        2n by n digits (quotient and remainder)
//     divide-short  n by n/10 digits
//     hex-out       a value of n digits to hex text
//     hex-in        the hex text of a value of n digits to the value
// GMP holds binary numbers, so its peers of the text operations are the
// same change of radix: decimal text in and hex text out for hex-out, hex
// text in and decimal text out for hex-in.
//
// The operands are the same pseudo-random digits for both libraries. Each
// result is reduced modulo two primes and printed, so that bench/scale.py,
// which runs the processes one after the other and tabulates them, checks
// the two libraries against each other without either one's text.
//
// Output: one line per call, "call=cold|warm seconds=... faults=...
// grown_kb=... peak_kb=... residues=...", where grown_kb is the peak
// resident memory during the call less the resident memory before it (the
// peak is reset through Linux's /proc/self/clear_refs before each call).
#include <gmp.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/random_digits.h"
#include "factpow/big_int.h"

using factpow::BigInt;

namespace {

constexpr uint64_t kPrimes[] = {2305843009213693951ull, 1000000007ull};  // 2^61 - 1, 10^9 + 7

long minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A field of /proc/self/status in kB (VmRSS, VmHWM), or 0 where there is none.
long status_kb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line[length] == ':') return std::atol(line.c_str() + length + 1);
    }
    return 0;
}

// Starts the peak resident memory (VmHWM) afresh from the current size.
void reset_peak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// The residue of a decimal value's magnitude modulo p, from its digit cells
// (least significant first), 18 digits at a time.
uint64_t residue_of_cells(const std::vector<int32_t>& cells, uint64_t p) {
    unsigned __int128 r = 0;
    std::size_t i = cells.size();
    while (i > 0) {
        const std::size_t count = std::min<std::size_t>(i, 18);
        uint64_t chunk = 0, scale = 1;
        for (std::size_t k = 0; k < count; ++k) {
            chunk = chunk * 10 + static_cast<uint32_t>(cells[--i]);
            scale *= 10;
        }
        r = (r * scale + chunk) % p;
    }
    return static_cast<uint64_t>(r);
}

std::string residues_of_cells(const std::vector<std::vector<int32_t>*>& values) {
    std::string text;
    for (const std::vector<int32_t>* cells : values) {
        for (uint64_t p : kPrimes) text += (text.empty() ? "" : ",") + std::to_string(residue_of_cells(*cells, p));
    }
    return text;
}

std::string residues_of_mpz(const std::vector<const __mpz_struct*>& values) {
    std::string text;
    mpz_t r, modulus;
    mpz_init(r);
    mpz_init(modulus);
    for (const __mpz_struct* value : values) {
        for (uint64_t p : kPrimes) {
            mpz_set_ui(modulus, static_cast<unsigned long>(p >> 32));
            mpz_mul_2exp(modulus, modulus, 32);
            mpz_add_ui(modulus, modulus, static_cast<unsigned long>(p & 0xffffffffu));
            mpz_tdiv_r(r, value, modulus);
            text += (text.empty() ? "" : ",") + std::to_string(mpz_get_ui(r));
        }
    }
    mpz_clear(r);
    mpz_clear(modulus);
    return text;
}

// The residues of a hex text's value: the text is the result of hex-out.
std::string residues_of_hex(const char* text) {
    mpz_t value;
    mpz_init_set_str(value, text, 16);
    std::string residues = residues_of_mpz({value});
    mpz_clear(value);
    return residues;
}

// A stream buffer that appends to a string, whose room stays from call to
// call (GMP's side writes into a buffer of mpz_sizeinbase's length).
class StringBuffer : public std::streambuf {
public:
    explicit StringBuffer(std::string& text) : text_(text) {}
    void restart() { text_.clear(); }

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) text_.push_back(static_cast<char>(c));
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize count) override {
        text_.append(s, static_cast<std::size_t>(count));
        return count;
    }

private:
    std::string& text_;
};

struct Operands {
    std::string first;   // decimal digits
    std::string second;  // decimal digits, empty for the text operations
};

Operands operands_for(const std::string& operation, std::size_t n) {
    if (operation == "multiply") return {random_digits(n, 1), random_digits(n, 2)};
    if (operation == "divide") return {random_digits(2 * n, 3), random_digits(n, 4)};
    if (operation == "divide-short") return {random_digits(n, 5), random_digits(std::max<std::size_t>(n / 10, 1), 6)};
    return {random_digits(n, 7), ""};
}

// The decimal digits as GMP's hex text.
std::string hex_of(const std::string& decimal) {
    mpz_t value;
    mpz_init_set_str(value, decimal.c_str(), 10);
    std::string hex(mpz_sizeinbase(value, 16) + 2, '\0');
    mpz_get_str(&hex[0], 16, value);
    hex.resize(std::strlen(hex.c_str()));
    mpz_clear(value);
    return hex;
}

// One call of the operation, and the residues of the result it left.
struct Call {
    std::function<void()> run;
    std::function<std::string()> residues;
};

Call bigint_call(const std::string& operation, const Operands& operands) {
    auto a = std::make_shared<BigInt>(operands.first);
    auto b = std::make_shared<BigInt>(operands.second.empty() ? std::string("1") : operands.second);
    auto result = std::make_shared<BigInt>();
    auto remainder = std::make_shared<BigInt>();
    if (operation == "multiply") {
        return {[=] {
                    result->copy_from(*a);
                    result->multiply(*b);
                },
                [=] { return residues_of_cells({&result->digits}); }};
    }
    if (operation == "divide" || operation == "divide-short") {
        return {[=] {
                    result->copy_from(*a);
                    if (!result->divide(*b, *remainder)) std::abort();
                },
                [=] { return residues_of_cells({&result->digits, &remainder->digits}); }};
    }
    if (operation == "hex-out") {
        auto text = std::make_shared<std::string>();
        auto buffer = std::make_shared<StringBuffer>(*text);
        return {[=] {
                    buffer->restart();
                    std::ostream out(buffer.get());
                    a->print(out, true);
                },
                [=] { return residues_of_hex(text->c_str()); }};
    }
    auto hex = std::make_shared<std::string>(hex_of(operands.first));
    return {[=] {
                if (!result->parse(*hex, true)) std::abort();
            },
            [=] { return residues_of_cells({&result->digits}); }};
}

// GMP's numbers live as long as the process: it ends after its calls.
Call gmp_call(const std::string& operation, const Operands& operands) {
    auto* a = new __mpz_struct;
    auto* b = new __mpz_struct;
    auto* q = new __mpz_struct;
    auto* r = new __mpz_struct;
    mpz_init(q);
    mpz_init(r);
    if (operation == "multiply" || operation == "divide" || operation == "divide-short") {
        mpz_init_set_str(a, operands.first.c_str(), 10);
        mpz_init_set_str(b, operands.second.c_str(), 10);
        if (operation == "multiply") {
            return {[=] { mpz_mul(q, a, b); }, [=] { return residues_of_mpz({q}); }};
        }
        return {[=] { mpz_tdiv_qr(q, r, a, b); }, [=] { return residues_of_mpz({q, r}); }};
    }
    if (operation == "hex-out") {
        auto decimal = std::make_shared<std::string>(operands.first);
        auto text = std::make_shared<std::string>();
        return {[=] {
                    mpz_set_str(q, decimal->c_str(), 10);
                    text->assign(mpz_sizeinbase(q, 16) + 2, '\0');
                    mpz_get_str(&(*text)[0], 16, q);
                },
                [=] { return residues_of_hex(text->c_str()); }};
    }
    auto hex = std::make_shared<std::string>(hex_of(operands.first));
    auto text = std::make_shared<std::string>();
    return {[=] {
                mpz_set_str(q, hex->c_str(), 16);
                text->assign(mpz_sizeinbase(q, 10) + 2, '\0');
                mpz_get_str(&(*text)[0], 10, q);
            },
            [=] { return residues_of_mpz({q}); }};
}

void measure(const char* label, const Call& call) {
    const long resident_before = status_kb("VmRSS");
    reset_peak();
    const long faults_before = minor_faults();
    const auto start = std::chrono::steady_clock::now();
    call.run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long faults = minor_faults() - faults_before;
    const long peak = status_kb("VmHWM");
    const std::string residues = call.residues();
    std::printf("call=%s seconds=%.6f faults=%ld grown_kb=%ld peak_kb=%ld residues=%s\n", label, seconds, faults,
                peak - resident_before, peak, residues.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s bigint|gmp multiply|divide|divide-short|hex-out|hex-in DIGITS [WARM_CALLS]\n",
                     argv[0]);
        return 2;
    }
    const std::string library = argv[1];
    const std::string operation = argv[2];
    const std::size_t digits = std::strtoull(argv[3], nullptr, 10);
    const int warm_calls = argc > 4 ? std::atoi(argv[4]) : 2;
    const Operands operands = operands_for(operation, digits);
    const Call call = library == "gmp" ? gmp_call(operation, operands) : bigint_call(operation, operands);
    measure("cold", call);
    for (int i = 0; i < warm_calls; ++i) measure("warm", call);
    return 0;
}
