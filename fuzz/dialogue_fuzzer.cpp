// Fuzzes the console dialogue with arbitrary bytes as standard input.
//
// A small model of the dialogue, written from the rules of the formatted
// reads (not from the program's code), predicts every byte of output, whether
// the three entries are accepted and their values. read_entries must agree
// exactly; that covers "never accepts an entry out of range", "ends at the end
// of the input" and "every error line is followed by the same prompt". When
// the accepted entries are small, the whole run_factpow is run too and its
// report checked against GMP.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/factpow.h"
#include "fuzz/fuzz_support.h"

namespace {

const std::string kPrompt1 = "\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n1 (0<n1<=400): ";
const std::string kPrompt2 = "\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n2 (0<n2<=300): ";
const std::string kPrompt3 = "\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n3 (0<n3<1,000,000,000,000): ";
const std::string kErrorLine = "\xBF\xE9\xA4\x4A\xBF\xF9\xBB\x7E!\n";

constexpr std::size_t kMaxInput = 4096;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct Model {
    explicit Model(const std::string& input) : in(input) {}

    const std::string& in;
    std::size_t p = 0;
    std::string out;

    void skip_space() {
        while (p < in.size() && is_space(in[p])) ++p;
    }
    void skip_token() {
        while (p < in.size() && !is_space(in[p])) ++p;
    }

    enum Result { kEnd, kValue, kUnreadable };

    // Formatted extraction of a 32-bit integer: optional sign, then every
    // decimal digit that follows; no digit, or a value out of the 32-bit
    // range, is unreadable, and then the rest of that token is discarded.
    Result read_integer(int64_t& value) {
        skip_space();
        if (p == in.size()) return kEnd;
        bool minus = false;
        if (in[p] == '+' || in[p] == '-') minus = in[p++] == '-';
        int64_t magnitude = 0;
        bool any = false;
        while (p < in.size() && is_digit(in[p])) {
            any = true;
            if (magnitude <= (int64_t{1} << 32)) magnitude = magnitude * 10 + (in[p] - '0');
            ++p;
        }
        value = minus ? -magnitude : magnitude;
        if (!any || value > INT32_MAX || value < INT32_MIN) {
            skip_token();
            return kUnreadable;
        }
        return kValue;
    }

    bool ask_integer(const std::string& prompt, int64_t low, int64_t high, int64_t& value) {
        for (;;) {
            out += prompt;
            const Result read = read_integer(value);
            if (read == kEnd) return false;
            if (read == kValue && value >= low && value <= high) return true;
            out += kErrorLine;
        }
    }

    // A token: an optional '-', then digits only, at most 599 bytes in all,
    // and a value from 1 to 999999999999.
    static bool acceptable_n3(const std::string& token, std::string& digits) {
        if (token.empty() || token.size() > 599) return false;
        for (char c : token) {
            if (!is_digit(c)) return false;  // a '-' anywhere (also first) means not positive
        }
        const std::size_t first = token.find_first_not_of('0');
        if (first == std::string::npos) return false;
        digits = token.substr(first);
        return digits.size() <= 12;
    }

    bool ask_n3(std::string& digits) {
        for (;;) {
            out += kPrompt3;
            skip_space();
            if (p == in.size()) return false;
            const std::size_t start = p;
            skip_token();
            if (acceptable_n3(in.substr(start, p - start), digits)) return true;
            out += kErrorLine;
        }
    }
};

std::string expected_report(int64_t n1, int64_t n2, const std::string& n3) {
    Mpz factorial, power, final_value, modulus;
    mpz_fac_ui(factorial.v, static_cast<unsigned long>(n1));
    mpz_pow_ui(power.v, factorial.v, static_cast<unsigned long>(n2));
    mpz_sub_ui(final_value.v, power.v, static_cast<unsigned long>(n1 / n2));
    mpz_set_str(modulus.v, n3.c_str(), 10);
    mpz_mod(final_value.v, final_value.v, modulus.v);
    std::string marks;
    for (int64_t bits = n2; bits > 0; bits >>= 1) marks += ". ";
    return "n1! = " + factorial.text(10) + "\n" + marks + "\n(n1!)^n2=" + power.text(10) + "\n" +
           final_value.text(10) + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);

    Model model(input);
    int64_t n1 = -1, n2 = -1;
    std::string n3;
    const bool model_accepts = model.ask_integer(kPrompt1, 1, 400, n1) && model.ask_integer(kPrompt2, 1, 300, n2) &&
                               model.ask_n3(n3);

    std::istringstream in(input);
    std::ostringstream out;
    Entries entries;
    const bool accepted = read_entries(in, out, entries);
    FUZZ_CHECK(out.str() == model.out, "dialogue output differs (%zu bytes, expected %zu)", out.str().size(),
               model.out.size());
    FUZZ_CHECK(accepted == model_accepts, "read_entries returned %d, expected %d", accepted, model_accepts);
    if (!accepted) {
        std::istringstream again(input);
        std::ostringstream whole;
        FUZZ_CHECK(run_factpow(again, whole) == 1, "run_factpow without entries did not return 1");
        FUZZ_CHECK(whole.str() == model.out, "run_factpow wrote more than the dialogue at end of input");
        return 0;
    }
    FUZZ_CHECK(entries.n1 == n1 && entries.n2 == n2, "entries %d, %d; expected %lld, %lld", entries.n1, entries.n2,
               static_cast<long long>(n1), static_cast<long long>(n2));
    FUZZ_CHECK(is_normalized(entries.n3) && !entries.n3.negative && magnitude_text(entries.n3) == n3,
               "n3 %s, expected %s", describe(entries.n3).c_str(), n3.c_str());

    // The report is quadratic in the power's length: only for small entries.
    if (n1 <= 40 && n2 <= 40) {
        std::istringstream again(input);
        std::ostringstream whole;
        FUZZ_CHECK(run_factpow(again, whole) == 0, "run_factpow did not return 0");
        FUZZ_CHECK(whole.str() == model.out + expected_report(n1, n2, n3), "report differs for %lld %lld %s",
                   static_cast<long long>(n1), static_cast<long long>(n2), n3.c_str());
    }
    return 0;
}
