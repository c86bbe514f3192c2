// The working memory each thread keeps between operations: several threads
// dividing, multiplying and converting at once, each through its own kept
// buffers, get GMP's results; factpow::release_working_memory() between operations
// changes no result; and the kept memory stays within its bound.
#include <gmp.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "number/kernel/working_memory.h"
#include "number/natural/hex_text.h"
#include "tests/gmp_support.h"

using namespace factpow::detail;

namespace {

// Lengths that reach every division method (one word, long division, Newton
// with its long-division and Newton reciprocals) and both radix conversions.
struct Lengths {
    std::size_t dividend;
    std::size_t divisor;
};
constexpr Lengths kLengths[] = {{40, 7}, {900, 450}, {12000, 1200}, {30000, 15000}, {60000, 29000}};

// One thread's work: in a loop that refills the same values, as a user's
// loop does, each operation checked against GMP on the same numbers.
void run_operations(uint64_t seed, bool release_between, std::vector<std::string>& failures) {
    Operands source(seed);
    BigInt q, r, m, p, parsed;
    for (int round = 0; round < 2; ++round) {
        for (const Lengths& lengths : kLengths) {
            const std::string x = source.digits(lengths.dividend, Shape::kRandom);
            const std::string d = source.digits(lengths.divisor, Shape::kRandom);
            Mpz x_value(x), d_value(d), quotient, remainder, product;
            mpz_tdiv_qr(quotient.get(), remainder.get(), x_value.get(), d_value.get());
            mpz_mul(product.get(), x_value.get(), d_value.get());
            const BigInt a = dec(x);
            const BigInt h = dec(d);
            const std::string label = std::to_string(x.size()) + " by " + std::to_string(d.size()) + " digits";

            q.copy_from(a);
            if (!q.divide(h, r)) failures.push_back(label + ": divide refused");
            if (state_of(q) != quotient.text(10)) failures.push_back(label + ": quotient");
            if (state_of(r) != remainder.text(10)) failures.push_back(label + ": remainder");
            m.copy_from(a);
            if (!m.modulo(h)) failures.push_back(label + ": modulo refused");
            if (state_of(m) != remainder.text(10)) failures.push_back(label + ": modulo");
            p.copy_from(a);
            p.multiply(h);
            if (state_of(p) != product.text(10)) failures.push_back(label + ": product");
            const std::string hex = printed(a, true);
            if (hex != upper(x_value.text(16))) failures.push_back(label + ": hex text");
            if (!parsed.parse(hex, true) || state_of(parsed) != x) failures.push_back(label + ": hex parse");
            if (release_between) factpow::release_working_memory();
        }
    }
}

TEST(WorkingMemory, ThreadsComputingAtOnceGetGmpResults) {
    constexpr int kThreads = 4;
    std::vector<std::vector<std::string>> failures(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Half the threads give their memory back after every operation,
        // while the others keep theirs.
        threads.emplace_back(run_operations, 0x7ead0000u + t, t % 2 == 1, std::ref(failures[t]));
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (const std::string& failure : failures[t]) ADD_FAILURE() << "thread " << t << ": " << failure;
    }
}

TEST(WorkingMemory, KeptWithinItsBoundAndReleasedOnRequest) {
    std::vector<std::string> failures;
    run_operations(0x7ead1000u, false, failures);
    EXPECT_TRUE(failures.empty());
    EXPECT_GT(pooled_buffer_bytes(), 0u);  // the divisions kept their buffers
    EXPECT_LE(pooled_buffer_bytes(), kKeptWorkingBytes);
    EXPECT_GT(kept_radix_power_bytes(), 0u);  // and the powers of the hex texts
    factpow::release_working_memory();
    EXPECT_EQ(pooled_buffer_bytes(), 0u);
    EXPECT_EQ(kept_radix_power_bytes(), 0u);
}

// Hex texts long enough that the tables of powers of three lengths in turn
// pass the bound: the oldest table is dropped while the third is made.
TEST(WorkingMemory, RadixPowersKeptWithinTheirBound) {
    Operands source(0x7ead2000u);
    for (std::size_t n : {1500000, 1600000, 1700000, 1500000}) {
        const std::string hex = source.digits(n, Shape::kRandom);
        Mpz value;
        mpz_set_str(value.get(), hex.c_str(), 16);
        BigInt parsed;
        ASSERT_TRUE(parsed.parse(hex, true));
        EXPECT_TRUE(same_text(state_of(parsed), value.text(10))) << n << " hex digits";
        EXPECT_LE(kept_radix_power_bytes(), kKeptRadixPowerBytes);
    }
    factpow::release_working_memory();
}

}  // namespace

// A loop that divides the same numbers again reuses what its first call left
// in the working memory: the second call takes no buffer the first did not
// already hand back (a quotient or remainder stored into a value without
// the room must not keep a working buffer for itself, leaving the next call
// one short). Lengths for long division, recursive division and Newton's.
TEST(WorkingMemory, SecondCallOfALoopTakesNoNewBuffer) {
    Operands source(0x5eed0016);
    for (const Lengths& lengths : {Lengths{900, 450}, Lengths{10000, 5000}, Lengths{60000, 30000}}) {
        factpow::release_working_memory();
        const BigInt a = dec(source.digits(lengths.dividend, Shape::kRandom));
        const BigInt h = dec(source.digits(lengths.divisor, Shape::kRandom));
        BigInt q, r;
        std::size_t kept_after[3];
        for (std::size_t& kept : kept_after) {
            q.copy_from(a);
            ASSERT_TRUE(q.divide(h, r));
            kept = pooled_buffer_bytes();
        }
        EXPECT_EQ(kept_after[1], kept_after[0]) << lengths.dividend << " by " << lengths.divisor;
        EXPECT_EQ(kept_after[2], kept_after[1]) << lengths.dividend << " by " << lengths.divisor;
    }
}
