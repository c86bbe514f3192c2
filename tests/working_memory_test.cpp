// The working memory each thread keeps between operations: several threads
// dividing, multiplying and converting at once, each through its own kept
// buffers, get GMP's results; factpow::release_working_memory() between operations
// changes no result; and the kept memory stays within its bound.
#include <gmp.h>
#if defined(__linux__)
#include <sys/resource.h>
#endif

#include <algorithm>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "number/kernel/huge_pages.h"
#include "number/kernel/tuning.h"
#include "number/kernel/working_memory.h"
#include "number/natural/hex_text.h"
#include "number/natural/multiply.h"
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

// The pages past a buffer's size go back to the system: the cells below it
// keep their values, a page straddling the size among them, and the room
// past it can be written and read again.
TEST(WorkingMemory, PagesPastTheSizeReleased) {
    std::vector<int32_t> buffer(1 << 20);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<int32_t>(i % 10);
    for (std::size_t size : {std::size_t{1000}, std::size_t{1024}, std::size_t{300000}}) {
        buffer.resize(size);
        release_pages_past_size(buffer);
        for (std::size_t i = 0; i < size; ++i) {
            ASSERT_EQ(buffer[i], static_cast<int32_t>(i % 10)) << i << " of " << size;
        }
        buffer.resize(1 << 20, 7);
        EXPECT_EQ(buffer.capacity(), std::size_t{1} << 20);
        for (std::size_t i = size; i < buffer.size(); i += 997) ASSERT_EQ(buffer[i], 7);
        for (std::size_t i = size; i < buffer.size(); ++i) buffer[i] = static_cast<int32_t>(i % 10);
    }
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

// A loop that repeats an operation on values of the same size finds, from
// its second call on, the working memory its first call left: it allocates
// no working buffer as long as an operand, and touches no fresh pages beyond
// a few (the allocator's own bookkeeping). Shapes on both sides of every
// crossover, with the crossovers of tuning.h and with all of them cut small
// (as a calibration on another machine may set them), so that every method
// and every pair of methods that call each other is in some loop.
namespace {

enum class Operation { kDivide, kMultiply, kHexOut, kHexIn };

struct LoopShape {
    Operation operation;
    std::size_t first;   // dividend, first factor, or the value of the text
    std::size_t second;  // divisor or second factor; unused for texts
};

const char* name_of(Operation operation) {
    switch (operation) {
        case Operation::kDivide: return "divide";
        case Operation::kMultiply: return "multiply";
        case Operation::kHexOut: return "hex out";
        case Operation::kHexIn: return "hex in";
    }
    return "";
}

// Whether memory freed is handed out again at once: AddressSanitizer's
// allocator holds freed blocks back (to catch uses after free) and serves
// fresh memory meanwhile, whatever the library keeps.
#if defined(__SANITIZE_ADDRESS__)
#define FACTPOW_ALLOCATOR_REUSES_MEMORY 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FACTPOW_ALLOCATOR_REUSES_MEMORY 0
#endif
#endif
#ifndef FACTPOW_ALLOCATOR_REUSES_MEMORY
#define FACTPOW_ALLOCATOR_REUSES_MEMORY 1
#endif

// The calling thread's minor page faults so far (0 where they are not
// counted, or not the library's doing: the fault check then passes
// trivially).
long thread_page_faults() {
#if defined(__linux__) && FACTPOW_ALLOCATOR_REUSES_MEMORY
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
#else
    return 0;
#endif
}

// Text output that keeps nothing: the text's own storage is the caller's
// affair, not the working memory's.
class DiscardingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// The shorter operand's cells, in bytes: no working buffer taken after the
// first call may be this long.
std::size_t operand_bytes(const LoopShape& shape) {
    const std::size_t cells = shape.second == 0 ? shape.first : std::min(shape.first, shape.second);
    return cells * sizeof(int32_t);
}

class LoopsReuseTheirMemory : public ::testing::Test {
protected:
    void TearDown() override {
        tuning = Tuning();
        factpow::release_working_memory();
    }

    // Runs the shape's operation three times over the same values and
    // checks the second and third calls.
    void check_loop(const LoopShape& shape) {
        factpow::release_working_memory();
        const std::string x = source_.digits(shape.first, Shape::kRandom);
        const std::string y = source_.digits(std::max<std::size_t>(shape.second, 1), Shape::kRandom);
        const BigInt a = dec(x);
        const BigInt b = dec(y);
        std::string hex;
        if (shape.operation == Operation::kHexIn) hex = printed(a, true);
        BigInt result, remainder;
        DigitCells product_copy;
        DiscardingBuffer discard;
        std::ostream sink(&discard);
        const auto call = [&] {
            switch (shape.operation) {
                case Operation::kDivide:
                    result.copy_from(a);
                    ASSERT_TRUE(result.divide(b, remainder));
                    break;
                case Operation::kMultiply: {
                    // The product at the layer below the values: a value's
                    // own storage is made to fit each product, which is not
                    // working memory.
                    DigitCells product = multiply_cells(a.digits, b.digits);
                    product_copy.assign(product.begin(), product.end());
                    give_back_buffer(std::move(product));
                    break;
                }
                case Operation::kHexOut: a.print(sink, true); break;
                case Operation::kHexIn: ASSERT_TRUE(result.parse(hex, true)); break;
            }
        };
        const std::string label = std::string(name_of(shape.operation)) + " " + std::to_string(shape.first) +
                                  (shape.second ? " by " + std::to_string(shape.second) : "") + " digits";
        call();
        for (int repeat = 0; repeat < 2; ++repeat) {
            forget_fresh_buffers();
            const long faults_before = thread_page_faults();
            call();
            const long faults = thread_page_faults() - faults_before;
            EXPECT_LT(largest_fresh_buffer_bytes(), operand_bytes(shape)) << label << ", call " << repeat + 2;
            EXPECT_LE(faults, kFewPageFaults) << label << ", call " << repeat + 2;
        }
        // Results of the last call, against GMP.
        Mpz x_value(x), y_value(y), expected, expected_remainder;
        switch (shape.operation) {
            case Operation::kDivide:
                mpz_tdiv_qr(expected.get(), expected_remainder.get(), x_value.get(), y_value.get());
                EXPECT_EQ(state_of(remainder), expected_remainder.text(10)) << label;
                break;
            case Operation::kMultiply:
                mpz_mul(expected.get(), x_value.get(), y_value.get());
                result = from_cells(product_copy);
                break;
            case Operation::kHexOut: return;  // the text itself is checked by the tests above
            case Operation::kHexIn: mpz_set(expected.get(), x_value.get()); break;
        }
        EXPECT_EQ(state_of(result), expected.text(10)) << label;
    }

    static constexpr long kFewPageFaults = 8;
    Operands source_{0x5eed0026};
};

// Lengths in digits; with the default crossovers: one-word divisors
// (kWordDivisorMaxDigits), long division against recursive division
// (3,000 cells), recursive against Newton's (divisors of 3,000, or 6,000
// for quotients up to twice the divisor), long division against Newton's
// (quotient 750, divisor 3,000, work 6,000^2), Newton's whole products
// against wrap-around ones (pieces of 1,250) and its reciprocal by long
// division or by a Newton step (2,500); the products' transform (1,792 and
// 2,304 cells); the hex texts' leaves (1,024 hex digits, 6,144 digits); and
// a product and a division whose buffers pass a megabyte, which take room
// for whole huge pages.
constexpr LoopShape kDefaultShapes[] = {
    {Operation::kDivide, 40, 12},         {Operation::kDivide, 40, 13},
    {Operation::kDivide, 5900, 2950},     {Operation::kDivide, 6100, 3050},
    {Operation::kDivide, 11800, 5900},    {Operation::kDivide, 12200, 6100},
    {Operation::kDivide, 9000, 2990},     {Operation::kDivide, 9000, 3010},
    {Operation::kDivide, 3700, 2990},     {Operation::kDivide, 40000, 2400},
    {Operation::kDivide, 40000, 3100},    {Operation::kDivide, 60000, 20000},
    {Operation::kDivide, 100000, 50000},  {Operation::kDivide, 100000, 10000},
    {Operation::kDivide, 200000, 20000},  {Operation::kMultiply, 1700, 1700},
    {Operation::kMultiply, 2400, 2400},   {Operation::kMultiply, 1700, 100000},
    {Operation::kMultiply, 60000, 60000}, {Operation::kMultiply, 400000, 400000},
    {Operation::kDivide, 600000, 300000},  {Operation::kHexOut, 6000, 0},
    {Operation::kHexOut, 100000, 0},      {Operation::kHexIn, 1200, 0},
    {Operation::kHexIn, 100000, 0},
};

TEST_F(LoopsReuseTheirMemory, WithTheDefaultCrossovers) {
    for (const LoopShape& shape : kDefaultShapes) check_loop(shape);
}

// Every crossover small: most shapes now take the long operands' methods,
// and the short ones sit between the crossovers.
TEST_F(LoopsReuseTheirMemory, WithEveryCrossoverSmall) {
    tuning.ntt_threshold_cells = 64;
    tuning.ntt_threshold_balanced_cells = 96;
    tuning.square_min_limbs = 8;
    tuning.binary_transform_threshold_words = 16;
    tuning.newton_min_quotient_cells = 40;
    tuning.newton_min_divisor_cells = 40;
    tuning.newton_min_work_cells = 60;
    tuning.newton_wrapped_min_cells = 50;
    tuning.reciprocal_long_division_cells = 40;
    tuning.recursive_division_min_cells = 100;
    tuning.recursive_division_leaf_cells = 60;
    tuning.newton_over_recursive_cells = 150;
    tuning.newton_over_recursive_balanced_cells = 300;
    tuning.leaf_hex_digits = 64;
    tuning.leaf_decimal_digits = 128;
    constexpr LoopShape kShapes[] = {
        {Operation::kDivide, 90, 45},        {Operation::kDivide, 200, 100},   {Operation::kDivide, 280, 140},
        {Operation::kDivide, 600, 300},      {Operation::kDivide, 900, 450},   {Operation::kDivide, 2000, 120},
        {Operation::kDivide, 10000, 5000},   {Operation::kDivide, 20000, 2000}, {Operation::kDivide, 60000, 30000},
        {Operation::kMultiply, 200, 200},    {Operation::kMultiply, 5000, 700}, {Operation::kHexOut, 5000, 0},
        {Operation::kHexIn, 5000, 0},
    };
    for (const LoopShape& shape : kShapes) check_loop(shape);
}

}  // namespace

// The stretches of a buffer that may become huge pages: whole 2 MiB-aligned
// ones inside it, never a byte outside (the advice would reach a neighbour's
// memory). Hand-worked, in MiB from an aligned base.
TEST(HugePages, OnlyWholeAlignedStretchesInsideTheBuffer) {
    constexpr std::uintptr_t kMiB = std::uintptr_t{1} << 20;
    constexpr std::uintptr_t base = std::uintptr_t{64} << 20;
    struct Case {
        std::uintptr_t start;
        std::size_t bytes;
        std::uintptr_t first, last;  // equal: none
    };
    const Case cases[] = {
        {base, 2 * kMiB, base, base + 2 * kMiB},                     // exactly one
        {base, 2 * kMiB - 1, base, base},                             // one byte short
        {base + 16, 4 * kMiB, base + 2 * kMiB, base + 4 * kMiB},      // malloc's header: one of two
        {base + 16, 4 * kMiB - 16, base + 2 * kMiB, base + 4 * kMiB}, // ends on a boundary
        {base + 16, 4 * kMiB - 17, base + 16, base + 16},             // ends one short of it
        {base + kMiB, 3 * kMiB, base + 2 * kMiB, base + 4 * kMiB},    // from the middle of one
        {base + kMiB, 2 * kMiB, base + kMiB, base + kMiB},            // across a boundary only
        {base + 4096, 100 * kMiB, base + 2 * kMiB, base + 100 * kMiB},
        {base, 0, base, base},
        {UINTPTR_MAX - kMiB, 4 * kMiB, UINTPTR_MAX - kMiB, UINTPTR_MAX - kMiB},  // wraps: none
    };
    for (const Case& c : cases) {
        const HugePageSpan span = huge_page_span(c.start, c.bytes);
        EXPECT_EQ(span.first, c.first) << std::hex << c.start << " + " << c.bytes;
        EXPECT_EQ(span.last, c.last) << std::hex << c.start << " + " << c.bytes;
    }
}

// A block from the allocator may fill a stretch but for the allocator's own
// margin at either end (glibc's large blocks begin 16 bytes into their
// mapping): those stretches are the block's too, and none further out.
// Hand-worked, in MiB from an aligned base.
TEST(HugePages, BlockStretchesReachTheAllocatorsMarginOnly) {
    constexpr std::uintptr_t kMiB = std::uintptr_t{1} << 20;
    constexpr std::uintptr_t base = std::uintptr_t{64} << 20;
    constexpr std::size_t margin = kAllocatorMarginBytes;
    struct Case {
        std::uintptr_t start;
        std::size_t bytes;
        std::uintptr_t first, last;  // equal: none
    };
    const Case cases[] = {
        {base + 16, 4 * kMiB - 32, base, base + 4 * kMiB},                    // glibc's mapping of two
        {base + margin, 4 * kMiB - 2 * margin, base, base + 4 * kMiB},        // the margin exactly
        {base + margin + 1, 4 * kMiB - 2 * margin, base + 2 * kMiB, base + 4 * kMiB},  // one past it
        {base + 16, 4 * kMiB - 16 - margin - 1, base, base + 2 * kMiB},       // ends one short of it
        {base + 4096, 6 * kMiB, base + 2 * kMiB, base + 6 * kMiB},            // a page in: inside only
        {base + 16, kMiB, base + 16, base + 16},                              // fills none
        {base, 2 * kMiB, base, base + 2 * kMiB},
        {UINTPTR_MAX - kMiB, 4 * kMiB, UINTPTR_MAX - kMiB, UINTPTR_MAX - kMiB},  // wraps: none
    };
    for (const Case& c : cases) {
        const HugePageSpan span = block_huge_page_span(c.start, c.bytes);
        EXPECT_EQ(span.first, c.first) << std::hex << c.start << " + " << c.bytes;
        EXPECT_EQ(span.last, c.last) << std::hex << c.start << " + " << c.bytes;
    }
}

// Where huge pages are offered, a large buffer's room makes the allocator's
// mapping (room and margin) whole huge pages, at most one more than needed;
// elsewhere, and below the size, the room is what was asked.
TEST(HugePages, RoomForWholeHugePagesOnlyWhereOffered) {
    for (std::size_t bytes : {std::size_t{1000}, kHugeRoomMinBytes - 1, kHugeRoomMinBytes, kHugePageBytes - 32,
                              kHugePageBytes - 31, kHugePageBytes, std::size_t{80000000}}) {
        const std::size_t room = huge_page_room(bytes);
        if (bytes < kHugeRoomMinBytes || !huge_pages_offered()) {
            EXPECT_EQ(room, bytes);
            continue;
        }
        EXPECT_GE(room, bytes);
        EXPECT_EQ((room + kAllocatorMarginBytes) % kHugePageBytes, 0u) << bytes;
        EXPECT_LT(room - bytes, kHugePageBytes) << bytes;
    }
}

// Readying a block never changes what it holds, whether its pages are
// present already or not, huge pages or not: contents written before (the
// first stretch may be collapsed into a huge page, the written range
// populated) read back the same.
TEST(HugePages, ReadyingABlockKeepsItsContents) {
    for (std::size_t count : {std::size_t{3000}, std::size_t{300000}, std::size_t{1500000}}) {
        std::vector<uint32_t> values(count);
        for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<uint32_t>(i * 2654435761u);
        prepare_block(values.data(), count * sizeof(uint32_t), count * sizeof(uint32_t));
        populate_pages(values.data(), count * sizeof(uint32_t));
        std::size_t changed = 0;
        for (std::size_t i = 0; i < count; ++i) changed += values[i] != static_cast<uint32_t>(i * 2654435761u);
        EXPECT_EQ(changed, 0u) << count;

    }
}
