// The input dialogue: each entry is asked for until it is accepted; a
// rejected entry is answered with one error line and the same prompt again.
#include <locale>
#include <string>

#include "app/console_texts.h"
#include "app/factpow.h"

using factpow::BigInt;

namespace {

// The token for n3 is judged only if it has at most this many bytes; a longer
// one is read to its end without being stored and then rejected.
constexpr std::size_t kMaxN3TokenLength = 599;

void reject(std::ostream& out) { out << kErrorMessage << '\n' << std::flush; }

// Skips white space (flushing the tied prompt). False when the input has
// nothing left but white space.
bool entry_follows(std::istream& in) {
    in >> std::ws;
    return in.good();
}

// Reads the rest of the current token, up to the next white space or the end
// of the input (which sets eofbit), keeping at most `max_kept` of its bytes
// in `kept` when given. Returns the number of bytes read, counted no further
// than max_kept + 1: a full count could wrap (a 32-bit size_t wraps after
// 4 GiB) and make an overlong token look short.
std::size_t read_rest_of_token(std::istream& in, std::string* kept, std::size_t max_kept) {
    const auto& classes = std::use_facet<std::ctype<char>>(in.getloc());
    std::streambuf& input = *in.rdbuf();
    std::size_t length = 0;
    for (int c = input.sgetc();; c = input.snextc()) {
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return length;
        }
        const char byte = std::char_traits<char>::to_char_type(c);
        if (classes.is(std::ctype_base::space, byte)) return length;
        if (length < max_kept && kept) kept->push_back(byte);
        if (length <= max_kept) ++length;
    }
}

enum class Read { kEnd, kValue, kUnreadable };

// Reads one signed 32-bit integer by formatted extraction. An entry with no
// readable number (no digits, a lone sign, out of the 32-bit range) is
// kUnreadable; the stream is cleared and the rest of its token discarded so
// the next entry reads normally. A number followed by other characters
// ("12abc") gives the number and leaves the rest for the next read.
Read read_integer(std::istream& in, int32_t& value) {
    if (!entry_follows(in)) return Read::kEnd;
    int32_t number = 0;
    if (in >> number) {
        value = number;
        return Read::kValue;
    }
    in.clear(in.rdstate() & ~std::ios::failbit);
    read_rest_of_token(in, nullptr, 0);
    return Read::kUnreadable;
}

// Reads one white-space-delimited token, storing at most kMaxN3TokenLength
// bytes; `too_long` reports that more were there.
Read read_token(std::istream& in, std::string& token, bool& too_long) {
    if (!entry_follows(in)) return Read::kEnd;
    token.clear();
    too_long = read_rest_of_token(in, &token, kMaxN3TokenLength) > kMaxN3TokenLength;
    return Read::kValue;
}

// Asks for an integer in [low, high] until one is given. False at end of input.
bool ask_integer(std::istream& in, std::ostream& out, const char* prompt, int32_t low, int32_t high,
                 int32_t& entry) {
    for (;;) {
        out << prompt;
        const Read read = read_integer(in, entry);
        if (read == Read::kEnd) return false;
        if (read == Read::kValue && entry >= low && entry <= high) return true;
        reject(out);
    }
}

bool is_zero(const BigInt& value) { return value.digits.size() == 1 && value.digits[0] == 0; }

// Accepts exactly 0 < n3 < 10^12: n3 positive and 10^12 - n3 positive.
bool is_acceptable_n3(const BigInt& n3) {
    if (n3.is_negative() || is_zero(n3)) return false;
    BigInt limit;
    static_cast<void>(limit.parse(kN3LimitText, false));  // a fixed, valid text
    limit.subtract(n3);
    return !limit.is_negative() && !is_zero(limit);
}

bool ask_n3(std::istream& in, std::ostream& out, BigInt& n3) {
    std::string token;
    for (;;) {
        out << kPromptN3;
        bool too_long = false;
        if (read_token(in, token, too_long) == Read::kEnd) return false;
        BigInt candidate;
        if (!too_long && candidate.parse(token, false) && is_acceptable_n3(candidate)) {
            n3.copy_from(candidate);
            return true;
        }
        reject(out);
    }
}

}  // namespace

bool read_entries(std::istream& in, std::ostream& out, Entries& entries) {
    entries.n1 = -1;
    if (!ask_integer(in, out, kPromptN1, 1, 400, entries.n1)) return false;
    entries.n2 = -1;
    if (!ask_integer(in, out, kPromptN2, 1, 300, entries.n2)) return false;
    return ask_n3(in, out, entries.n3);
}
