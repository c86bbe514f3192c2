// The console calculation driven in-process through string streams: which
// entries the dialogue accepts, the exact bytes it writes, and the report.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/factpow.h"
#include "tests/big_int_test_support.h"

namespace {

// Expected prompts for n1, n2 and n3, each without a trailing newline, so the next prompt follows
// on the same line in the expected output.
const std::string P1 = "\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n1 (0<n1<=400): ";
const std::string P2 = "\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n2 (0<n2<=300): ";
const std::string P3 = "\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n3 (0<n3<1,000,000,000,000): ";
// Written after each rejected entry, just before the same prompt is repeated.
const std::string E = "\xBF\xE9\xA4\x4A\xBF\xF9\xBB\x7E!\n";

// Joins `times` copies of text; a count of zero or less gives an empty string.
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// One dialogue run: the input fed to read_entries, whether it should return true, and the exact
// output; n1, n2 and the decimal text of n3 are checked only when the run is accepted.
struct DialogueCase {
    const char* name;
    std::string input;
    bool accepted;
    int n1, n2;
    const char* n3;  // when accepted
    std::string output;
};

TEST(Dialogue, AcceptsRejectsAndAsksAgain) {
    // In "bounds", n1 sees 0, -1 and 401 rejected before 400, giving P1 + E three times and then
    // P1; n2 and n3 follow the same pattern.
    const DialogueCase cases[] = {
        {"three lines", "5\n3\n7\n", true, 5, 3, "7", P1 + P2 + P3},
        {"one line", "5 3 7", true, 5, 3, "7", P1 + P2 + P3},
        {"empty lines are no entries", "\n\n5\n\n\t\n3\n \n7\n", true, 5, 3, "7", P1 + P2 + P3},
        {"bounds", "0 -1 401 400 0 -1 301 300 0 1000000000000 999999999999", true, 400, 300, "999999999999",
         P1 + E + P1 + E + P1 + E + P1 + P2 + E + P2 + E + P2 + E + P2 + P3 + E + P3 + E + P3},
        {"smallest entries", "1 1 1", true, 1, 1, "1", P1 + P2 + P3},
        {"leading zeros and plus for integers", "010 +5 0000007", true, 10, 5, "7", P1 + P2 + P3},
        {"unreadable integers are rejected", "abc - 99999999999 2147483648 -2147483649 7 x 2 9", true, 7, 2, "9",
         P1 + E + P1 + E + P1 + E + P1 + E + P1 + E + P1 + P2 + E + P2 + P3},
        {"number then letters", "12abc 3 7", true, 12, 3, "7", P1 + P2 + E + P2 + P3},
        {"1,000 for n1 reads 1", "1,000 2 3", true, 1, 2, "3", P1 + P2 + E + P2 + P3},
        {"n3 tokens rejected as a whole", "5 3 -0 -000 000 +5 12a 1,000 1.5 - -7 0x10 7 ", true, 5, 3, "7",
         P1 + P2 + P3 + repeated(E + P3, 10)},
        {"599-byte n3 token", "5 3 " + std::string(598, '0') + "7", true, 5, 3, "7", P1 + P2 + P3},
        // Too long to judge: rejected as a whole, although its first 599
        // bytes would be accepted, and none of it is read as the next entry.
        {"600-byte n3 token", "5 3 " + std::string(595, '0') + "12345 8", true, 5, 3, "8", P1 + P2 + P3 + E + P3},
        {"5000-digit n3 token", "5 3 " + std::string(598, '0') + "7" + std::string(4401, '9') + "\n8\n", true, 5, 3,
         "8", P1 + P2 + P3 + E + P3},
        {"end at n1", "", false, 0, 0, nullptr, P1},
        {"end at n1 after spaces", " \n \n", false, 0, 0, nullptr, P1},
        {"end at n1 after a rejection", "0\n", false, 0, 0, nullptr, P1 + E + P1},
        {"end at n1 after an unreadable entry", "abc", false, 0, 0, nullptr, P1 + E + P1},
        {"end at n2", "5\n", false, 0, 0, nullptr, P1 + P2},
        {"end at n3", "5 3\n\n", false, 0, 0, nullptr, P1 + P2 + P3},
        {"end at n3 after a rejection", "5 3 1000000000000", false, 0, 0, nullptr, P1 + P2 + P3 + E + P3},
    };
    // Each case gets fresh streams and a fresh Entries, so nothing read or written carries over
    // between cases.
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        std::ostringstream out;
        Entries entries;
        const bool accepted = read_entries(in, out, entries);
        EXPECT_EQ(accepted, c.accepted) << c.name;
        EXPECT_EQ(out.str(), c.output) << c.name;
        // Entries are compared only when both the case and the call accept; after a rejection its
        // fields are not inspected.
        if (c.accepted && accepted) {
            EXPECT_EQ(entries.n1, c.n1) << c.name;
            EXPECT_EQ(entries.n2, c.n2) << c.name;
            EXPECT_EQ(state_of(entries.n3), c.n3) << c.name;
        }
    }
}

// An input stream made on the fly: head, then `count` copies of one byte,
// then tail. It can be longer than a 32-bit process could hold.
class LongRunBuffer : public std::streambuf {
public:
    // run_ holds a single chunk of the filler byte, served again and again, so the run costs one
    // chunk of memory however large count is.
    LongRunBuffer(std::string head, char filler, uint64_t count, std::string tail)
        : head_(std::move(head)), run_(kChunk, filler), left_in_run_(count), tail_(std::move(tail)) {}

protected:
    // Serves the head once, then the run in chunks of at most kChunk until left_in_run_ reaches
    // zero, then the tail once, then end of file. An empty head or tail is skipped by falling
    // through to the next part. A run of 2^32 bytes takes 4096 chunks.
    int_type underflow() override {
        if (part_ == 0) {
            part_ = 1;
            if (!head_.empty()) return serve(head_.data(), head_.size());
        }
        if (part_ == 1 && left_in_run_ > 0) {
            // The minimum is at most kChunk, so the cast to size_t loses nothing even where size_t
            // is 32 bits.
            const std::size_t size = static_cast<std::size_t>(std::min<uint64_t>(left_in_run_, kChunk));
            left_in_run_ -= size;
            return serve(run_.data(), size);
        }
        if (part_ == 1) {
            part_ = 2;
            if (!tail_.empty()) return serve(tail_.data(), tail_.size());
        }
        return traits_type::eof();
    }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 20;

    int_type serve(const char* data, std::size_t size) {
        // setg takes non-const pointers, but the stream only reads from the get area.
        char* begin = const_cast<char*>(data);
        setg(begin, begin, begin + size);
        // Returns the first byte without consuming it, as underflow must.
        return traits_type::to_int_type(*begin);
    }

    std::string head_;
    std::string run_;
    uint64_t left_in_run_;
    std::string tail_;
    int part_ = 0;  // 0: head next, 1: in the run, 2: tail served
};

// A token is judged by the count of its bytes; counted in a size_t, a token
// of 2^32 + 599 bytes would look like 599 bytes on a 32-bit system and its
// first 599 bytes (a valid n3) would be accepted.
TEST(Dialogue, RejectsAnN3TokenLongerThan4GiB) {
    const uint64_t run_length = uint64_t{1} << 32;
    // The head ends in a valid 599-byte n3 token that the run extends by 2^32 more zeros; the 8 in
    // the tail is the next entry.
    LongRunBuffer buffer("5 3 " + std::string(598, '0') + "7", '0', run_length, " 8\n");
    std::istream in(&buffer);
    std::ostringstream out;
    Entries entries;
    ASSERT_TRUE(read_entries(in, out, entries));
    // The whole long token is rejected once, the prompt is repeated, and then 8 is accepted.
    EXPECT_EQ(out.str(), P1 + P2 + P3 + E + P3);
    EXPECT_EQ(state_of(entries.n3), "8");
}

TEST(Report, WritesFourLines) {
    struct Case {
        int n1, n2;
        const char* n3;
        std::string report;
    };
    // In each case the third line is (n1!)^n2: for 4 and 5, 4! = 24 and 24^5 = 7962624.
    const Case cases[] = {
        {5, 3, "7", "n1! = 120\n. . \n(n1!)^n2=1728000\n0\n"},
        {4, 5, "1000", "n1! = 24\n. . . \n(n1!)^n2=7962624\n624\n"},
        {10, 3, "999999999999", "n1! = 3628800\n. . \n(n1!)^n2=47784725839872000000\n839919784722\n"},
        {1, 1, "7", "n1! = 1\n. \n(n1!)^n2=1\n0\n"},
        {1, 2, "7", "n1! = 1\n. . \n(n1!)^n2=1\n1\n"},
        {2, 1, "5", "n1! = 2\n. \n(n1!)^n2=2\n0\n"},
        {3, 2, "10", "n1! = 6\n. . \n(n1!)^n2=36\n5\n"},
        {3, 4, "1", "n1! = 6\n. . . \n(n1!)^n2=1296\n0\n"},
        {3, 7, "1000000", "n1! = 6\n. . . \n(n1!)^n2=279936\n279936\n"},
    };
    for (const auto& c : cases) {
        Entries entries;
        entries.n1 = c.n1;
        entries.n2 = c.n2;
        // n3 is given as decimal text, since values such as 999999999999 exceed a 32-bit int.
        entries.n3 = dec(c.n3);
        std::ostringstream out;
        write_report(entries, out);
        EXPECT_EQ(out.str(), c.report) << c.n1 << " " << c.n2 << " " << c.n3;
    }
}

// A stream buffer that refuses every byte, like a full device.
class RefusingBuffer : public std::streambuf {
protected:
    // Returning eof makes every write fail, so the stream reports an error.
    int overflow(int) override { return traits_type::eof(); }
};

// Exit status is 0 after a full report; it is 1 when input ends before n3 is read (only the
// prompts are written), and 1 when the output cannot be written.
TEST(RunFactpow, ExitStatus) {
    {
        std::istringstream in("5 3 7\n");
        std::ostringstream out;
        EXPECT_EQ(run_factpow(in, out), 0);
        EXPECT_EQ(out.str(), P1 + P2 + P3 + "n1! = 120\n. . \n(n1!)^n2=1728000\n0\n");
    }
    {
        std::istringstream in("5 3\n");
        std::ostringstream out;
        EXPECT_EQ(run_factpow(in, out), 1);
        EXPECT_EQ(out.str(), P1 + P2 + P3);
    }
    {
        std::istringstream in("5 3 7\n");
        RefusingBuffer refusing;
        std::ostream out(&refusing);
        EXPECT_EQ(run_factpow(in, out), 1);
    }
}

}  // namespace
